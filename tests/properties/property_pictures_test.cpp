// The pictures of the property windows, the frame window's opening list,
// and their reload when the window becomes active again.
#include "property_fixtures.h"
#include "common/key_value_text.h"
#include "model/construction_fixtures.h"
#include "platform/vb/vb_number.h"
#include "platform/ui/stored_text.h"
#include "properties/Propertis_Cell_form.h"
#include "properties/Propertis_Frame_form.h"
#include "properties/Propertis_TreeEdit.h"
#include "properties/image_list.h"
#include "standards/opening_pictures.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vx::properties;
using namespace vx::model;
using vx::test::PropertySession;

namespace {

// The separator is fixed around each test because values such as 12.5 and 6.25 are written with a
// point. TearDown also runs when an assertion ends a test early, so the override cannot leak into
// the next one.
class PropertyPictures : public ::testing::Test {
protected:
    void SetUp() override { vx::vb::setDecimalSeparatorOverride(u'.'); }
    void TearDown() override { vx::vb::setDecimalSeparatorOverride(QChar()); }
};

// Counts pixels that are not fully transparent, so faint edge pixels count too. The bounds are
// inclusive because the bottom and right of a QRect name its last row and column, and the area
// must lie within the image.
int opaquePixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

// Pixels of the marking colour (the red the overlap and assembly marks use).
int markPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Only fully opaque pixels with strong red and weak green and blue count, so blended
            // edge pixels may drop out. The tests therefore ask for a minimum number rather than
            // an exact one.
            n += c.alpha() == 255 && c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

// Both sides of a comparison are brought to one pixel format, because images in different formats
// can compare as unequal although they look alike.
QImage shown(const QLabel* box) { return box->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// Draws the key again at the label's present size and compares every pixel, so a picture made for
// another size fails. With the key empty it proves that the box is blank.
bool shows(const QLabel* box, const QString& key)
{
    return shown(box) == ImageList1(key, box->size()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST_F(PropertyPictures, EveryKeyDrawsItsOwnPictureAndUnknownKeysAreBlank)
{
    const QSize size(110, 159);
    const QRect all(QPoint(0, 0), size);
    // Each picture is compared with those drawn before it, which covers every pair once.
    QList<QImage> drawn;
    for (const QString& key : imageListKeys()) {
        const QImage image = ImageList1(key, size);
        ASSERT_EQ(image.size(), size) << key.toStdString();
        // The empty picture is checked for being blank and then left out of the list, as it has to
        // meet neither the coverage rule nor the comparison.
        if (key == QLatin1String("empty")) {
            EXPECT_EQ(opaquePixels(image, all), 0);
            continue;
        }
        // A tenth of the 110 by 159 box is 1749 pixels, so a key that draws next to nothing fails.
        EXPECT_GT(opaquePixels(image, all), size.width() * size.height() / 10) << key.toStdString();
        for (const QImage& other : drawn)
            EXPECT_NE(image, other) << key.toStdString();
        drawn.append(image);
    }
    // The lower-case pero stands for a near miss: keys are matched with their case, and a wrong
    // one gives a blank picture instead of an error.
    for (const char* unknown : {"", "pero", "Glazing", "Nothing"}) {
        EXPECT_FALSE(imageListHas(QString::fromLatin1(unknown)));
        EXPECT_EQ(opaquePixels(ImageList1(QString::fromLatin1(unknown), size), all), 0) << unknown;
    }
    // Degenerate boxes give a picture all the same.
    EXPECT_FALSE(ImageList1(QStringLiteral("Pero"), QSize(0, 0)).isNull());
    EXPECT_FALSE(ImageList1(QStringLiteral("toFloor2"), QSize(1, 3)).isNull());
}

TEST_F(PropertyPictures, OverlapPicturesMarkTheirOwnSide)
{
    const QSize size(100, 150);
    // Bands along the middle of each side.
    const QRect top(30, 0, 40, 30), bottom(30, 120, 40, 30), left(0, 45, 30, 60), right(70, 45, 30, 60);
    struct Case {
        const char* key;
        QRect marked;
    } cases[] = {{"OverlapU", top}, {"OverlapB", bottom}, {"OverlapL", left}, {"OverlapR", right}};
    for (const Case& c : cases) {
        const QImage image = ImageList1(QString::fromLatin1(c.key), size);
        EXPECT_GT(markPixels(image, c.marked), 20) << c.key;
        for (const QRect& other : {top, bottom, left, right}) {
            // A single marked pixel in another side's band fails, which catches a picture drawn
            // turned or mirrored.
            if (other != c.marked) {
                EXPECT_EQ(markPixels(image, other), 0) << c.key;
            }
        }
    }
}

// A frame holding one wing whose values have a picture each.
Construction wingWithValues()
{
    Construction c;
    c.newModule(1200, 1500, QStringLiteral("4-16-4"));
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
    const int32_t wing = vx::test::placeFrame(c, frame + 1, SubWingSingle, QStringLiteral("W70"));
    // Each key becomes a node that the tests click: the assembly choice is VarE6D1, the node
    // overlap VarE8D1, dist_u VarE1D1, dist_r VarE4D1 and ReinfCorr VarE10D1.
    c.at(wing).Variables = QStringLiteral("Assembly_Use_Rabbet=0\r\nNodesOverlap=1\r\ndist_u=5\r\ndist_r=8\r\n"
                                          "ReinfCorr=2");
    return c;
}

// Returns the first single wing in the order of the rows, or 0 when there is none. The modules
// used here hold one such wing, so the order does not matter to them.
int32_t firstWing(const Construction& c)
{
    for (const auto& [id, e] : c.rows)
        if (e.Typ == TypFrame && e.subtyp == SubWingSingle)
            return id;
    return 0;
}

// Clicks a node by finding the widget item with the same text, so that text has to be unique among
// the items before it. A failed assertion leaves only this helper, and the calling test goes on.
void clickNode(PropertyForm& form, const PropertyTree& tree, const char* key)
{
    const int index = tree.indexOf(QString::fromLatin1(key));
    // Tree positions start at 1, so anything not above 0 means that the key was not found.
    ASSERT_GT(index, 0) << key;
    // The clicked item is the one showing the node's text.
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(form.TreeView2); *it && !item; ++it)
        if ((*it)->text(0) == tree.at(index).text)
            item = *it;
    ASSERT_NE(item, nullptr) << key;
    // The signal is emitted directly, so the window gets the click without being shown or
    // receiving a mouse event.
    emit form.TreeView2->itemClicked(item, 0);
}

TEST_F(PropertyPictures, FrameWindowShowsThePictureOfTheClickedValue)
{
    PropertySession p(wingWithValues());
    FrameProperties model(p.ctx);
    // The wing is chosen on the model before the window loads, since the window shows what its
    // model has selected.
    model.Selected_Frame_Id = firstWing(p.s.c());
    Propertis_Frame_form w(model);
    w.Load_Variables();
    struct Row {
        const char* key;
        const char* picture;
    } rows[] = {
        {"VarE6D1", "Pero"},   {"VarE1D1", "OverlapU"}, {"VarE4D1", "OverlapR"},
        {"VarE10D1", "ArmCorr"}, {"B0", "empty"},         {"VarE8D1", "empty"},
    };
    // One window goes through all the rows, so the two nodes without a picture also prove that the
    // picture of the click before is cleared.
    for (const Row& r : rows) {
        clickNode(w, model.tree, r.key);
        EXPECT_TRUE(shows(w.Image1, QString::fromLatin1(r.picture))) << r.key;
    }
    // The assembly choice turns the picture with it.
    clickNode(w, model.tree, "VarE6D1");
    // Qt sends this signal for a user's choice and not when code sets the index, so the test emits
    // it by hand.
    emit w.Combo1->activated(1);
    EXPECT_TRUE(shows(w.Image1, QStringLiteral("Rabbet")));
    emit w.Combo1->activated(0);
    EXPECT_TRUE(shows(w.Image1, QStringLiteral("Pero")));
    // The picture lets the mouse through to the editors it lies under.
    EXPECT_TRUE(w.Image1->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The opening choice shows opening picture n for code n.
    ASSERT_EQ(w.ImageCombo1->count(), 16);
    for (int n = 1; n <= 16; ++n) {
        // Codes start at 1 and list positions at 0, so code n is the item at n - 1. Both images
        // are converted to one format before the comparison.
        const QImage icon = w.ImageCombo1->itemIcon(n - 1).pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(icon, vx::standards::openingPicture(n).convertToFormat(QImage::Format_ARGB32)) << n;
        EXPECT_EQ(w.ImageCombo1->itemData(n - 1).toInt(), n);
    }
}

// A stored opening code the list has no item for is told, naming the wing;
// the list then shows no item (not the one chosen before), and the stored
// code stays until the user picks another.
TEST_F(PropertyPictures, FrameWindowTellsAnUnknownOpeningCodeAndKeepsIt)
{
    // The list has the codes 1 to 16, so 17 is just past its end and -2 lies below it. Code 3 is
    // the known case and sits at index 2.
    struct Case {
        const char* stored;
        bool unknown;
        int item;            // the list's current index after the click
        const char* picked;  // "" none
        const char* after;   // the stored Opening after OK
    } cases[] = {
        {"17", true, -1, "", "17"},
        {"17", true, -1, "5", "5"},
        {"-2", true, -1, "", "-2"},
        {"3", false, 2, "", "3"},
        {"3", false, 2, "16", "16"},
    };
    for (const Case& c : cases) {
        Construction module = wingWithValues();
        const int32_t wing = firstWing(module);
        // The line break has to come first, since the text being extended does not end with one.
        module.at(wing).Variables += QStringLiteral("\r\nOpening=") + QString::fromLatin1(c.stored);
        PropertySession p(module);
        struct Notice {
            int code;
            QString text, element;
        };
        QList<Notice> notices;
        // The notices are collected in a list, which lets the test count them as well as read
        // them.
        p.ctx.warn = [&](int code, const QString& text, const QString& element) {
            notices.append({code, text, element});
        };
        // A full copy of the rows is taken before the window exists, so it can show that opening,
        // clicking and pressing OK changed nothing.
        const Construction::Rows before = p.s.c().rows;
        FrameProperties model(p.ctx);
        model.Selected_Frame_Id = wing;
        Propertis_Frame_form w(model);
        w.Load_Variables();
        // A leftover index of 6 makes the check meaningful: -1 for an unknown code can come only
        // from the window clearing the choice.
        w.ImageCombo1->setCurrentIndex(6);  // what another wing showed before
        clickNode(w, model.tree, "VarEopen");
        // The window is never shown, so the test asks whether the box would be visible within it;
        // plain visibility would be false for every widget.
        EXPECT_TRUE(w.ImageCombo1->isVisibleTo(&w)) << c.stored;
        EXPECT_EQ(w.ImageCombo1->currentIndex(), c.item) << c.stored;
        ASSERT_EQ(notices.size(), c.unknown ? 1 : 0) << c.stored;
        if (c.unknown) {
            EXPECT_TRUE(notices[0].text.contains(QString::fromLatin1(c.stored))) << notices[0].text.toStdString();
            EXPECT_EQ(notices[0].element, QString::number(wing));
        }
        ASSERT_NE(model.tree.find(QStringLiteral("VarEopen")), nullptr) << "the node stays";
        // The signal carries the list position, so picking code 5 sends 4, and the window has to
        // turn that back into a stored 5.
        if (*c.picked)
            emit w.ImageCombo1->activated(QString::fromLatin1(c.picked).toInt() - 1);
        w.OK_Command->click();
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("Opening"), p.s.c().at(wing).Variables),
                  QString::fromLatin1(c.after))
            << c.stored;
        if (!*c.picked) {
            EXPECT_TRUE(p.s.c().rows == before) << c.stored << ": nothing picked, nothing changed";
        }
    }
}

// A frame split by a transom: the upper cell.
Construction transomCells()
{
    Construction c;
    c.newModule(1200, 1400, QStringLiteral("4-16-4"));
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
    // The split returns the transom's row, and the row after it is one of the cells it made. That
    // is where the filling and the two corrections go.
    const int32_t transom = vx::test::splitCell(c, frame + 1, false, 700, QStringLiteral("M80"));
    c.at(transom + 1).Fill = QStringLiteral("4-16-4");
    c.at(transom + 1).Variables = QStringLiteral("Dist_h_gl=12.5\r\nDist_l_gl=10");
    return c;
}

TEST_F(PropertyPictures, CellWindowShowsTheGlazingSketchUntilTheTreeIsBuiltAgain)
{
    PropertySession p(transomCells());
    // The cell is found through the first beam in the rows, relying on the same rule that a cell's
    // row follows its beam.
    int32_t cell = 0;
    for (const auto& [id, e] : p.s.c().rows)
        if (e.isBeam()) {
            cell = id + 1;
            break;
        }
    CellProperties model(p.ctx);
    Propertis_Cell_form w(model);
    model.Selected_Cell_Id = cell;
    w.Load_Variables();
    EXPECT_TRUE(shows(w.Image1, QStringLiteral("empty")));
    for (const char* key : {"CorE00D1", "CorE01D1"}) {
        clickNode(w, model.tree, key);
        EXPECT_TRUE(shows(w.Image1, QStringLiteral("Glazing2"))) << key;
    }
    // Clicking a node without a sketch has to clear the one left by the glazing nodes.
    clickNode(w, model.tree, "NC1");
    EXPECT_TRUE(shows(w.Image1, QStringLiteral("empty")));
    // A rebuild selects the glazing node again but shows no sketch.
    clickNode(w, model.tree, "CorE00D1");
    // The selection survives the reload but the sketch does not, so the picture follows clicks
    // rather than the selected key.
    w.Load_Variables();
    EXPECT_EQ(model.tree.selectedKey(), QStringLiteral("CorE00D1"));
    EXPECT_TRUE(shows(w.Image1, QStringLiteral("empty")));
}

// The in-place editor window shows what its model chose, sized to it, and
// its edits reach the node.
TEST_F(PropertyPictures, InPlaceEditorShowsItsBoxListAndPicture)
{
    // Names the one editor expected to be visible. The four visibility checks compare against it,
    // so a second editor left open fails too.
    enum Shown { Line, Multi, Wing, Switch };
    struct Case {
        const char* text;
        const char* tag;
        Shown shown;
        const char* picture;  // "" no picture area
    } cases[] = {
        {"Assembly = Wing", "Assembly_Use_Rabbet", Wing, "Pero"},
        {"Overlap = No", "NodesOverlap", Switch, ""},
        {"Glass = 6", "Dist_h_gl", Line, "Glazing2"},
        {"Floor = 900", "Dist2bottom", Line, "toFloor2"},
        {"Mullion = 30", "Dist_m_w2", Line, "Fly_Beam2"},
        {"Accessories = A", "accessories", Multi, ""},
        {"Plate = 3", "Pl_t", Line, ""},
    };
    for (const Case& c : cases) {
        PropertyTree tree;
        tree.add(QStringLiteral("G"), QStringLiteral("Group"), QString());
        tree.add(QStringLiteral("N"), QString::fromLatin1(c.text), QString::fromLatin1(c.tag), QStringLiteral("G"));
        // Positions start at 1, so 2 is the value node and 1 its group.
        tree.select(2);
        Propertis_TreeEdit w;
        // The second argument is the element's stored text, here with the rabbet switched off,
        // which goes with the Pero picture expected for the assembly row.
        w.ShowEditBox(tree, QStringLiteral("Assembly_Use_Rabbet=0"));
        EXPECT_EQ(w.TxtCorValSm->isVisibleTo(&w), c.shown == Line) << c.tag;
        EXPECT_EQ(w.TxtCorVal->isVisibleTo(&w), c.shown == Multi) << c.tag;
        EXPECT_EQ(w.Combo1->isVisibleTo(&w), c.shown == Wing) << c.tag;
        EXPECT_EQ(w.Combo2->isVisibleTo(&w), c.shown == Switch) << c.tag;
        const bool area = *c.picture != 0;
        EXPECT_EQ(w.Image1->isVisibleTo(&w), area) << c.tag;
        if (area) {
            EXPECT_TRUE(shows(w.Image1, QString::fromLatin1(c.picture))) << c.tag;
        }
        // The model's sizes are in units of which 15 make one pixel, and the division drops any
        // remainder.
        EXPECT_EQ(w.size(), QSize(w.model().look.width / 15, w.model().look.height / 15)) << c.tag;
    }

    PropertyTree tree;
    tree.add(QStringLiteral("A"), QStringLiteral("Assembly = Wing"), QStringLiteral("Assembly_Use_Rabbet"));
    tree.add(QStringLiteral("D"), QStringLiteral("Glass = 6"), QStringLiteral("Dist_h_gl"));
    tree.select(1);
    Propertis_TreeEdit w;
    int edits = 0;
    // Counts how often the editor reports an edit. Showing a box must not count, so the total at
    // the end is 2: one choice and one typed text.
    w.edited = [&] { ++edits; };
    w.ShowEditBox(tree, QString());
    // A choice rewrites the part of the node's text after the equals sign and changes the picture
    // with it.
    emit w.Combo1->activated(1);
    EXPECT_TRUE(shows(w.Image1, QStringLiteral("Rabbet")));
    EXPECT_EQ(tree.at(1).text, QStringLiteral("Assembly = Rabbet"));
    tree.select(2);
    w.ShowEditBox(tree, QString());
    // The width is taken after the box has been laid out for the short text, so the later
    // comparison measures growth caused by typing alone.
    const int narrow = w.width();
    w.TxtCorValSm->setText(QStringLiteral("6.25 mm wide"));
    // Setting the text from code does not send this signal, which stands for typing, so it is
    // emitted separately. The text is no number, and the editor passes it on unchanged.
    emit w.TxtCorValSm->textEdited(w.TxtCorValSm->text());
    EXPECT_EQ(tree.at(2).text, QStringLiteral("Glass = 6.25 mm wide"));
    EXPECT_EQ(w.TxtCorValSm->text(), QStringLiteral("6.25 mm wide"));  // what is typed stays
    EXPECT_GT(w.width(), narrow);
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(tree.at(2).tag, QStringLiteral("Dist_h_gl"));  // the tag is never written
}

// The multi-line box of the in-place editor: a read-only value is locked and
// flat, an editable one unlocked and three-dimensional, whichever came first.
TEST_F(PropertyPictures, InPlaceEditorsReadOnlyBoxIsFlat)
{
    // The order goes from read-only to editable and back, and one editor window serves all three,
    // so a state left over from the previous node fails in either direction.
    struct Case {
        const char* tag;
        bool readOnly;
    } cases[] = {{"valA", true}, {"Accessories_Add accessories", false}, {"valA", true}};
    PropertyTree tree;
    // The number of nodes so far serves as the key, which keeps the keys distinct: 0, 1 and 2.
    for (const Case& c : cases)
        tree.add(QString::number(tree.count()), QStringLiteral("List = a"), QString::fromLatin1(c.tag));
    Propertis_TreeEdit w;
    for (int i = 0; i < tree.count(); ++i) {
        tree.select(i + 1);
        w.ShowEditBox(tree, QString());
        ASSERT_TRUE(w.TxtCorVal->isVisibleTo(&w)) << i;
        EXPECT_EQ(w.TxtCorVal->isReadOnly(), cases[i].readOnly) << i;
        // The shadow is checked as well as the lock, since the two are separate settings of the
        // box and both have to be set on every showing.
        EXPECT_EQ(w.TxtCorVal->frameShadow(), cases[i].readOnly ? QFrame::Plain : QFrame::Sunken) << i;
    }
}

// Becoming the active window again (on its own, or as a sub-window of the
// main window's area) shows the element as stored now, but never throws
// away what was typed and not saved.
TEST_F(PropertyPictures, ActiveAgainReloadsOnlyAnUneditedTree)
{
    struct Case {
        const char* name;
        bool inArea;
        bool edit;
        bool reloads;
    } cases[] = {
        {"alone, unedited", false, false, true},
        {"alone, edited", false, true, false},
        {"in the area, unedited", true, false, true},
        {"in the area, edited", true, true, false},
    };
    for (const Case& c : cases) {
        PropertySession p(wingWithValues());
        FrameProperties model(p.ctx);
        const int32_t wing = firstWing(p.s.c());
        model.Selected_Frame_Id = wing;
        QMdiArea area;
        // Ownership depends on the case. In the area the sub-window takes the form over; otherwise
        // the unique pointer below holds it. Holding it in both places would delete it twice.
        auto* w = new Propertis_Frame_form(model);
        QMdiSubWindow* sub = nullptr;
        QMdiSubWindow* other = nullptr;
        if (c.inArea) {
            sub = area.addSubWindow(w);
            // A second sub-window is needed so that the first can lose activation and get it back.
            other = area.addSubWindow(new QWidget);
            area.show();
            QApplication::setActiveWindow(&area);
            sub->show();
            other->show();
        }
        std::unique_ptr<Propertis_Frame_form> alone(c.inArea ? nullptr : w);
        w->Load_Variables();
        clickNode(*w, model.tree, "VarE1D1");
        if (c.edit) {
            w->TxtCorValSm->setText(QStringLiteral("9"));
            emit w->TxtCorValSm->textEdited(QStringLiteral("9"));
        }
        // Elsewhere (an undo in the drawing) the stored value changes.
        p.s.c().at(wing).Variables =
            vx::common::VarSet(QStringLiteral("dist_u"), QStringLiteral("6"), p.s.c().at(wing).Variables);
        if (c.inArea) {
            // Activation moves away and back, and events are processed after each step so that the
            // window sees two separate changes.
            area.setActiveSubWindow(other);
            QApplication::processEvents();
            area.setActiveSubWindow(sub);
            QApplication::processEvents();
            ASSERT_EQ(area.activeSubWindow(), sub) << c.name;
        } else {
            // A window on its own has not been shown until now, so showing and activating it gives
            // the one activation under test.
            w->show();
            w->activateWindow();
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
            ASSERT_TRUE(w->isActiveWindow()) << c.name;
        }
        const PropertyNode* n = model.tree.find(QStringLiteral("VarE1D1"));
        ASSERT_NE(n, nullptr);
        // The tag holds the key with its value. An unedited tree must have taken over the 6 from
        // the store, while an edited one must still have the typed 9.
        EXPECT_EQ(n->tag, c.reloads ? QStringLiteral("dist_u=6") : QStringLiteral("dist_u=9")) << c.name;
        // Reloading must not mark the window as changed, and skipping the reload must not lose the
        // mark.
        EXPECT_EQ(model.flag.IsChanged, c.edit) << c.name;
    }
}

// OK refused for a value that is no number: the editor of the node clicked
// last still shows what the user typed or chose, as the node does, so the
// value can be mended where it stands.
TEST_F(PropertyPictures, RefusedOkKeepsWhatTheEditorShows)
{
    // Each case brings its own way to edit and to read back, because the nodes use different
    // editors: a line, a list, or one or two text boxes.
    struct Case {
        const char* node;
        std::function<void(Propertis_Frame_form&)> edit;
        std::function<QString(const Propertis_Frame_form&)> shown;
        const char* expected;
    } cases[] = {
        {"VarE1D1",
         [](Propertis_Frame_form& w) {
             // Text and signal are both needed here, since the line box reports only typing. The
             // text boxes further down signal a change when their text is set, so they need no
             // extra step.
             w.TxtCorValSm->setText(QStringLiteral("12a"));
             emit w.TxtCorValSm->textEdited(QStringLiteral("12a"));
         },
         [](const Propertis_Frame_form& w) { return w.TxtCorValSm->text(); }, "12a"},
        {"VarE6D1", [](Propertis_Frame_form& w) { emit w.Combo1->activated(1); },
         [](const Propertis_Frame_form& w) { return QString::number(w.Combo1->currentIndex()); }, "1"},
        {"VarE8D1", [](Propertis_Frame_form& w) { emit w.Combo2->activated(0); },
         [](const Propertis_Frame_form& w) { return QString::number(w.Combo2->currentIndex()); }, "0"},
        {"VarEopen", [](Propertis_Frame_form& w) { emit w.ImageCombo1->activated(4); },
         [](const Propertis_Frame_form& w) { return QString::number(w.ImageCombo1->currentIndex()); }, "4"},
        {"C1",
         [](Propertis_Frame_form& w) {
             w.TxtCorVal->setPlainText(QStringLiteral("FS-SCREW=8"));
             w.TxtCorVal2->setPlainText(QStringLiteral("D;101;Drain slot;L/3;0;0"));
         },
         [](const Propertis_Frame_form& w) {
             // Both boxes are joined with a bar, so one comparison shows that neither lost its
             // text.
             return QString(vx::ui::plainText(w.TxtCorVal) + u'|' + vx::ui::plainText(w.TxtCorVal2));
         },
         "FS-SCREW=8|D;101;Drain slot;L/3;0;0"},
        {"C2",
         [](Propertis_Frame_form& w) { w.TxtCorVal->setPlainText(QStringLiteral("M;5;Slot")); },
         [](const Propertis_Frame_form& w) { return vx::ui::plainText(w.TxtCorVal); }, "M;5;Slot"},
    };
    for (const Case& c : cases) {
        PropertySession p(wingWithValues());
        FrameProperties model(p.ctx);
        model.Selected_Frame_Id = firstWing(p.s.c());
        Propertis_Frame_form w(model);
        QStringList told;
        // Messages are collected instead of shown, so the test can count them and no dialog waits
        // for an answer.
        w.showMessage = [&](const QString& m) { told.append(m); };
        w.Load_Variables();
        // A correction that is no number refuses the save.
        clickNode(w, model.tree, "VarE4D1");
        // This bad value belongs to a node other than the one checked, so OK is refused in every
        // case, also where the edit that follows is valid.
        w.TxtCorValSm->setText(QStringLiteral("8,5x"));
        emit w.TxtCorValSm->textEdited(QStringLiteral("8,5x"));
        clickNode(w, model.tree, c.node);
        c.edit(w);
        // The copy is taken after the edits and just before OK, so equality afterwards means that
        // the refused save wrote no part of them.
        const Construction::Rows before = p.s.c().rows;
        w.OK_Command->click();
        ASSERT_EQ(told.size(), 1) << c.node;
        // The fixture's language table turns form and number into the text, so the prefix Pro102
        // identifies the message without its wording.
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("Pro102 "))) << told[0].toStdString();
        EXPECT_TRUE(p.s.c().rows == before) << c.node;
        // Emitting a signal does not move a list's own index, so the 1 and the 4 expected for two
        // of the lists appear only if the window's code sets them to match the node.
        EXPECT_EQ(c.shown(w), QString::fromLatin1(c.expected)) << c.node;
    }
}

}  // namespace
