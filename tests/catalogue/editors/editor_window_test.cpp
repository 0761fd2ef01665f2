// The editor windows offscreen: the texts they take from the language table
// by number, the tool tips that follow the setting, the pages and frames
// their boxes sit on, and the controls that show only for some values.

#include "catalogue_fixture.h"

#include "catalogue/Adm_Color_Group_Form.h"
#include "catalogue/Group2_Form.h"
#include "catalogue/Group_Form.h"
#include "catalogue/Table_Accessories_Form.h"
#include "catalogue/catalogue_editor_window.h"
#include "catalogue/glasses_editor.h"
#include "catalogue/machine_group_editor.h"
#include "catalogue/profile_editors.h"
#include "catalogue/scrap_group_editors.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_keys.h"
#include "platform/vb/vb_number.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace vx::catalogue::test {
namespace {

using Make = std::function<QWidget*(EditorServices)>;

// Returns a maker, not a window. Each call builds a controller of the given kind and a window
// around it; the raw pointer belongs to the caller, and the tests put it into a unique_ptr or hand
// it to an MDI area.
Make profileWindow(ProfileKind kind)
{
    return [kind](EditorServices s) { return new CatalogueEditorWindow(makeProfileEditor(kind, std::move(s))); };
}
// For windows without a class of their own: the maker wraps the controller in the common window.
// The factory is captured by copy because the lambda lives on in the static list of windows()
// after this call has returned.
Make plainWindow(std::function<std::unique_ptr<EditorController>(EditorServices)> make)
{
    return [make](EditorServices s) { return new CatalogueEditorWindow(make(std::move(s))); };
}
// For windows with a class of their own, which take the services themselves. The result is a plain
// QWidget because Adm_Color_Group_Form is not a CatalogueEditorWindow but holds two of them.
template <class Form>
Make formWindow()
{
    return [](EditorServices s) -> QWidget* { return new Form(std::move(s)); };
}

// The windows the table-driven tests go through, by form name. The list is built at the first call
// and holds makers only, so no widget exists until a test calls one. The name is also the prefix
// of the window's language texts: the title of Table_Glasses is Table_Glasses#1.
const QList<std::pair<const char*, Make>>& windows()
{
    static const QList<std::pair<const char*, Make>> list = {
        {"Table_Frame_Form", profileWindow(ProfileKind::Frame)},
        {"Table_Win_Form", profileWindow(ProfileKind::Wing)},
        {"Table_Beam_Form", profileWindow(ProfileKind::Beam)},
        {"Table_Accessories_Form", formWindow<Table_Accessories_Form>()},
        {"Group_Form", formWindow<Group_Form>()},
        {"Group2_Form", formWindow<Group2_Form>()},
        {"Adm_Color_Group_Form", formWindow<Adm_Color_Group_Form>()},
        {"Table_Glasses", plainWindow([](EditorServices s) { return makeGlassesEditor(std::move(s)); })},
        {"Adm_Brak_Group_Form", plainWindow([](EditorServices s) { return makeScrapGroupEditor(false, std::move(s)); })},
        {"Adm_Brak_Group_Glass_Form", plainWindow([](EditorServices s) { return makeScrapGroupEditor(true, std::move(s)); })},
    };
    return list;
}

// A name that is not in the list gives an empty Make, and calling that throws
// std::bad_function_call; a misspelt window in a case table shows up that way, not as a null
// pointer.
Make windowNamed(const QString& name)
{
    for (const auto& w : windows())
        if (name == QLatin1String(w.first))
            return w.second;
    return {};
}

// What a control shows: a label's or button's text, a frame's title, a
// tab page's title, or (tip) its tool tip.
QString shownText(QWidget* w, bool tip)
{
    if (tip)
        return w->toolTip();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    // A tab page has no title of its own, the tab widget holds it. The loop climbs because
    // QTabWidget keeps its pages in an inner stack and so is not their direct parent. indexOf(w)
    // matches only when w itself is a page, not a control somewhere on one.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p); tabs && tabs->indexOf(w) >= 0)
            return tabs->tabText(tabs->indexOf(w));
    return QStringLiteral("<no text>");
}

// The text a box shows.
QString boxText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    return QStringLiteral("<not a text box>");
}

// What the user types replaces the box's text.
void typeInto(QWidget* w, const QString& text)
{
    // Goes through key events, so the box's limit and its edit signals act as they do for a user;
    // QLineEdit's setText sends no textEdited. Ctrl+A selects the old text and the first typed
    // character replaces it, so an empty text would leave the box as it was.
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
}

class EditorWindows : public CatalogueFixture {
protected:
    vx::db::Database& database(EditorDb db)
    {
        return db == EditorDb::Glazing ? *state.GlazingDb : db == EditorDb::Config ? *state.ConfigDb : *state.CatalogDb;
    }
};

// Builds a fresh window for each row of the table and looks the control up by its object name.
// Language texts come back as the window's name and the text number, so a label showing
// Table_Frame_Form#8 proves that the window asked for text 8 under its own name.
TEST_F(EditorWindows, TextsComeFromTheLanguageByTheWindowsOwnNumbers)
{
    struct Case {
        const char* window;
        const char* control;
        bool tip;
        QString expected;  // "#n": the window's language text n
    };
    // Object names are matched letter by letter, so the import buttons stand here as each window
    // spells them: Comimport2, Cominport2, Comimpirt2, Comimpirt2CG. Rows without a # expect the
    // given text as it is.
    const QList<Case> cases = {
        {"Table_Frame_Form", "Label1(0)", false, "#8"},
        {"Table_Frame_Form", "Label1(2)", false, "#7"},
        {"Table_Frame_Form", "Check3", false, "#33"},
        {"Table_Frame_Form", "Label4", false, "#35"},
        {"Table_Frame_Form", "Frame1", false, "#36"},
        {"Table_Frame_Form", "SSTab2(0)", false, "#5"},
        {"Table_Frame_Form", "SSTab2(1)", false, "#4"},
        {"Table_Frame_Form", "SSTab3(1)", false, "#32"},
        {"Table_Frame_Form", "Text1(5)", true, "#13"},
        {"Table_Frame_Form", "Text1(6)", true, "#14"},
        {"Table_Frame_Form", "Command1(0)", true, "#21"},
        {"Table_Frame_Form", "Comimport2", true, "#23"},
        {"Table_Win_Form", "Cominport2", true, "#23"},
        {"Table_Win_Form", "SSTab3(0)", false, "#31"},
        // The beam window's numbers are shifted.
        {"Table_Beam_Form", "Check3", false, "#30"},
        {"Table_Beam_Form", "Label4", false, "#32"},
        {"Table_Beam_Form", "Frame1", false, "#33"},
        {"Table_Beam_Form", "Text1(5)", true, "#14"},
        {"Table_Beam_Form", "Command1(0)", true, "#12"},
        {"Table_Beam_Form", "DBGrid1", true, "#20"},
        {"Table_Beam_Form", "Comimpirt2", true, "#23"},
        {"Table_Accessories_Form", "Option1(0)", false, "#12"},
        {"Table_Accessories_Form", "Option1(1)", false, "#8"},
        {"Table_Accessories_Form", "Check2", false, "#7"},
        {"Table_Accessories_Form", "Combo1(1)_label", false, "#9"},
        {"Table_Accessories_Form", "SSTab1(1)", false, "#27"},
        {"Table_Accessories_Form", "Frame1", false, "#37"},
        {"Table_Accessories_Form", "Combo2", true, "#34"},
        {"Table_Accessories_Form", "Check3", true, "gasket"},
        {"Table_Accessories_Form", "Command_new", true, "#19"},
        {"Group_Form", "Label1(0)", false, "#4"},
        {"Group_Form", "Label1(1)", false, "#5"},
        {"Group_Form", "Label1(3)", false, "#6"},
        {"Group_Form", "Frame1", false, "#3"},
        {"Group_Form", "Command1", false, "#18"},
        {"Group_Form", "Label2", false, "+"},
        {"Group_Form", "ColorDisc", true, "#12"},
        {"Group_Form", "Comimport2", true, "Import"},
        {"Group2_Form", "Label3", false, "#18"},
        {"Group2_Form", "Check_Change_Ang", false, "#13"},
        {"Group2_Form", "Label27", false, "#16"},
        {"Group2_Form", "SSTab1(1)", false, "#12"},
        {"Group2_Form", "PortString", true, "Speed, Parity, Data bit, Stop bit"},
        {"Group2_Form", "DBList1", true, "#7"},
        {"Adm_Color_Group_Form", "Label3", false, "#13"},
        {"Adm_Color_Group_Form", "Label5", false, "#15"},
        {"Adm_Color_Group_Form", "Text(0)", true, "#5"},
        {"Adm_Color_Group_Form", "Text(2)", true, "Unique number"},
        {"Adm_Color_Group_Form", "Comimpirt2CG", true, "Import"},
        {"Table_Glasses", "Label3", false, "#7"},
        {"Table_Glasses", "Check2", false, "#13"},
        {"Table_Glasses", "Label1(5)", false, "/ m2"},
        {"Table_Glasses", "ScrapTxt", true, "#9"},
        {"Adm_Brak_Group_Glass_Form", "Text(1)", true, "#5"},
        {"Adm_Brak_Group_Glass_Form", "Label1", false, "%"},
        {"Adm_Brak_Group_Form", "Comimport2", true, "Import"},
    };
    state.ShowTooltips = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.window) + " " + k.control);
        std::unique_ptr<QWidget> w(windowNamed(QString::fromLatin1(k.window))(services()));
        auto* control = w->findChild<QWidget*>(QString::fromLatin1(k.control));
        ASSERT_NE(control, nullptr);
        const QString expected = k.expected.startsWith(u'#') ? QString::fromLatin1(k.window) + k.expected : k.expected;
        EXPECT_EQ(shownText(control, k.tip), expected);
    }
}

TEST_F(EditorWindows, ADescriptorWithoutTextsOfItsOwnLabelsEachBoxWithItsColumn)
{
    EditorDescriptor d = scrapGroupDescriptor(false);
    d.ownLabels = false;
    // Adds the mark column as an ordinary flag box. Its control is called Check9, so the label has
    // to come from the column name, del_flag, and not from the control.
    d.fields.append(field("del_flag", "Check9", FieldKind::Flag));
    CatalogueEditorWindow w(std::make_unique<EditorController>(d, services()));
    for (const char* box : {"Id", "Brak", "del_flag"}) {
        SCOPED_TRACE(box);
        QLabel* label = w.labelOf(QString::fromLatin1(box));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromLatin1(box));
    }
}

TEST_F(EditorWindows, ToolTipsOffClearsEveryControlAndTheFontIsTheProgramsOne)
{
    state.ShowTooltips = false;
    // No such font need be installed: QFont::family() gives back the name that was asked for, not
    // the font the system picked in its place.
    state.FontName = QStringLiteral("Zelmar Test");
    for (const auto& [name, make] : windows()) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> w(make(services()));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(name) + QStringLiteral("#1"));
        // The search is recursive, so it also reaches the controls inside tab pages and frames and
        // those of both editors in the colour window; one tool tip left anywhere fails the window.
        const QList<QWidget*> all = w->findChildren<QWidget*>();
        for (QWidget* c : all)
            EXPECT_TRUE(c->toolTip().isEmpty()) << c->objectName().toStdString();
        QWidget* box = w->findChild<QWidget*>(QStringLiteral("Command_Save"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->font().family(), state.FontName);
    }
}

// Asks for an ancestor, not a parent, because panels nest: PortN sits on FrameKaban, which itself
// sits on SSTab1(0).
TEST_F(EditorWindows, BoxesSitOnTheirPagesAndFrames)
{
    struct Case {
        const char* window;
        const char* box;
        const char* panel;
    };
    const QList<Case> cases = {
        {"Table_Frame_Form", "Text1(1)", "SSTab2(0)"},
        {"Table_Frame_Form", "HelpFile", "SSTab2(1)"},
        {"Table_Frame_Form", "ComOpen", "SSTab2(1)"},
        {"Table_Frame_Form", "Text1(3)", "SSTab1(0)"},
        {"Table_Frame_Form", "Combo1", "SSTab1(0)"},
        {"Table_Frame_Form", "tColor", "SSTab1(1)"},
        {"Table_Frame_Form", "DBCombo4", "Frame1"},
        {"Table_Frame_Form", "Text1(6)", "Dims"},
        {"Table_Beam_Form", "DBCombo3", "Frame1"},
        {"Table_Accessories_Form", "Combo1(1)", "SSTab1(0)"},
        {"Table_Accessories_Form", "tColor", "SSTab1(1)"},
        {"Table_Accessories_Form", "DBCombo4", "Frame1"},
        {"Group2_Form", "CutMachines", "SSTab1(0)"},
        {"Group2_Form", "PortN", "FrameKaban"},
        {"Group2_Form", "FrameKaban", "SSTab1(0)"},
        {"Group2_Form", "CentMachineFolder", "SSTab1(1)"},
        {"Group2_Form", "CentMachineFolderCommand", "SSTab1(1)"},
        {"Group_Form", "BaseDiscC", "Frame1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.window) + " " + k.box);
        std::unique_ptr<QWidget> w(windowNamed(QString::fromLatin1(k.window))(services()));
        auto* box = w->findChild<QWidget*>(QString::fromLatin1(k.box));
        auto* panel = w->findChild<QWidget*>(QString::fromLatin1(k.panel));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isAncestorOf(box));
    }
}

// One window goes through the whole list, so a frame shown for saw 1 has to vanish again for saw
// 2. The frame and the two check boxes follow separate rules: saw 3 shows the frame without them.
TEST_F(EditorWindows, TheSawLinkShowsOnlyForTheSawsThatHaveOne)
{
    struct Case {
        int saw;
        bool frame, checks;
    };
    const QList<Case> cases = {{0, false, false}, {1, true, true}, {2, false, false}, {3, true, false},
                               {8, true, true},   {13, false, false}};
    Group2_Form w(services());
    // isVisible() is false for the children of a window that is not shown, so without show() the
    // rows expecting something hidden would pass for the wrong reason. The frame's page,
    // SSTab1(0), has to be the current one as well.
    w.show();
    // The comment is loaded and saved, never shown.
    EXPECT_FALSE(w.boxWidget(QStringLiteral("comment"))->isVisible());
    auto* saws = qobject_cast<QComboBox*>(w.boxWidget(QStringLiteral("CutMachines")));
    ASSERT_NE(saws, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.saw);
        saws->setCurrentText(cutMachines().at(k.saw));
        EXPECT_EQ(w.panel(QStringLiteral("FrameKaban"))->isVisible(), k.frame);
        EXPECT_EQ(w.boxWidget(QStringLiteral("Check_Change_Ang"))->isVisible(), k.checks);
        EXPECT_EQ(w.boxWidget(QStringLiteral("CheckSkipKabanCheck"))->isVisible(), k.checks);
    }
}

TEST_F(EditorWindows, TheMachineTabFollowsTheGroupShown)
{
    // Goes in before the window is built, so that its list already holds the row. LINE gives the
    // test a group whose machine belongs to the second tab page, beside the two saw groups.
    state.CatalogDb->execute(QStringLiteral("INSERT INTO Group2 (id, comment, MachineID, del_flag, variables) "
                                            "VALUES ('LINE', '', 1002, 0, 'CentMachineFolder=/jobs')"));
    Group2_Form w(services());
    QTabWidget* tabs = w.tabControl(QStringLiteral("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    const QStringList keys = w.controller().list().keys();
    struct Step {
        const char* id;
        int tab;
    };
    // No machine leaves the tab as it was.
    const Step steps[] = {{"SAW-PVC", 0}, {"LINE", 1}, {"SAW-ST", 0}, {"LINE", 1}};
    // The steps alternate between the pages, so from the second one on each has to turn the tab; a
    // tab that merely stayed where it was would fail.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        w.list()->setCurrentIndex(w.controller().list().index(int(keys.indexOf(QString::fromLatin1(s.id)))));
        EXPECT_EQ(tabs->currentIndex(), s.tab);
    }
    // Called on the controller, past the window's button, so refresh() has to bring the window in
    // line. The new record has no machine yet, and the tab stays on page 1 where LINE left it.
    w.controller().Command_new_Click();
    w.refresh();
    EXPECT_EQ(tabs->currentIndex(), 1);
}

// The tab is turned to the group's machine when the group is shown; the
// page the user turns to afterwards stays through a tick, a Save and the mark.
TEST_F(EditorWindows, TheMachineTabStaysWhereTheUserTurnedIt)
{
    Group2_Form w(services());
    w.show();
    QTabWidget* tabs = w.tabControl(QStringLiteral("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    w.list()->setCurrentIndex(w.controller().list().index(w.controller().list().rowOf(QStringLiteral("SAW-PVC"))));
    ASSERT_EQ(tabs->currentIndex(), 0);
    // The machine of SAW-PVC belongs to page 0, so the page turned to here is at odds with it: a
    // refresh that followed the machine once more would send the tab back to 0 at one of the
    // checks below.
    tabs->setCurrentIndex(1);
    qobject_cast<QCheckBox*>(w.boxWidget(QStringLiteral("Optim2pc")))->click();
    EXPECT_EQ(tabs->currentIndex(), 1);
    w.Command_Save()->click();
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
    EXPECT_EQ(tabs->currentIndex(), 1);
    w.Check1()->click();
    EXPECT_EQ(tabs->currentIndex(), 1);
    // Another saw group shown turns it back.
    w.list()->setCurrentIndex(w.controller().list().index(w.controller().list().rowOf(QStringLiteral("SAW-ST"))));
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// In these cases the line shows where the two units differ: kg against m gives "kg / m", while m
// against m hides it. A profile window sets no second unit; its label ends in a fixed M, and the
// unit m hides the line there too.
TEST_F(EditorWindows, TheRelationLineFollowsTheUnits)
{
    struct Case {
        const char* window;
        QString unit, calc;  // calc empty: a profile window
        bool shown;
        QString units;       // the labels after the relation box
    };
    const QList<Case> cases = {
        {"Table_Frame_Form", "kg", "", true, "kg / M"},
        {"Table_Frame_Form", "m", "", false, ""},
        {"Table_Accessories_Form", "kg", "m", true, "kg / m"},
        {"Table_Accessories_Form", "m2", "n", true, "m2 / n"},
        {"Table_Accessories_Form", "m", "m", false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.window) + " " + k.unit.toStdString() + " " + k.calc.toStdString());
        std::unique_ptr<QWidget> w(windowNamed(QString::fromLatin1(k.window))(services()));
        auto* window = qobject_cast<CatalogueEditorWindow*>(w.get());
        ASSERT_NE(window, nullptr);
        w->show();
        window->controller().setBox(QStringLiteral("val_kod_m"), k.unit);
        if (!k.calc.isEmpty())
            window->controller().setBox(QStringLiteral("calc_kod_m"), k.calc);
        window->refresh();
        EXPECT_EQ(window->boxWidget(QStringLiteral("Relation"))->isVisible(), k.shown);
        QLabel* units = window->suffixOf(QStringLiteral("Relation"));
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(units->isVisible(), k.shown);
        if (k.shown)
            EXPECT_EQ(units->text(), k.units);
    }
}

// A stored text longer than its box (an imported Id of 20 characters, a
// catalogue of 25) is shown and saved whole: the box's limit holds for what
// the user types, the column's width is the only hard limit. A Save with no
// edit changes no byte, and an edit of another box keeps them.
TEST_F(EditorWindows, StoredTextsLongerThanTheirBoxesAreShownAndSavedWhole)
{
    // The editors of a window (the colour window holds two).
    auto editorsOf = [](QWidget* w) {
        if (auto* e = qobject_cast<CatalogueEditorWindow*>(w))
            return QList<CatalogueEditorWindow*>{e};
        return w->findChildren<CatalogueEditorWindow*>();
    };
    for (const auto& [name, make] : windows()) {
        // The window is a temporary that dies at the end of the statement, so only the number of
        // editors is taken from it, not the pointers.
        const int editors = int(editorsOf(std::unique_ptr<QWidget>(make(services())).get()).size());
        ASSERT_GT(editors, 0) << name;
        for (int i = 0; i < editors; ++i) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(i));
            logged.clear();
            // This first window only tells which table the editor works on and which row comes
            // first. The descriptor is copied and the window is gone before the table changes, so
            // that the window under test reads the changed row.
            std::unique_ptr<QWidget> probe(make(services()));
            const EditorDescriptor d = editorsOf(probe.get()).at(i)->controller().descriptor();
            QString key = editorsOf(probe.get()).at(i)->controller().list().key(0);
            probe.reset();

            // The editor's first row with every limited text past its box.
            vx::db::Database& db = database(d.db);
            // Sorted by box name, so lastKey() and last() further down speak of the same entry.
            QMap<QString, QString> stored;  // box -> stored text
            for (const EditorField& f : d.fields) {
                if (f.kind != FieldKind::Text || f.maxLength <= 0 || f.column.isEmpty())
                    continue;
                // Starts with the row's key and is cut five characters past the limit: a box of 20
                // gets a text of 25. The key in front keeps a changed Id apart from those of the
                // other rows.
                const QString text = QString(key + QStringLiteral("-stored-past-the-box-limit-").repeated(20)).left(f.maxLength + 5);
                try {
                    db.execute(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE Id = ?").arg(d.table, f.column), {text, key});
                } catch (const vx::db::DbError&) {
                    continue;  // the column itself is no wider than the box
                }
                stored.insert(f.box, text);
                // The first field is the row's Id. Once it is rewritten, the updates and reads
                // that follow have to look for the new key. The fields are compared by address,
                // which works because f refers into d.fields itself and is not a copy.
                if (&f == &d.fields.first())
                    key = text;
            }
            ASSERT_FALSE(stored.isEmpty());
            const QString before = dump(db, d.table);
            auto storedText = [&](const EditorField& f) {
                return db.scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE Id = ?")
                                     .arg(&f == &d.fields.first() ? QStringLiteral("Id") : f.column, d.table),
                                 {key});
            };

            std::unique_ptr<QWidget> w(make(services()));
            w->show();
            CatalogueEditorWindow* window = editorsOf(w.get()).at(i);
            // The colour window keeps its editors on tab pages. Boxes on a page that is not
            // current are not visible, and the steps below that ask for isVisible() would skip
            // them. In the other windows a tab widget found here holds panels, not the editor, and
            // is left alone.
            if (auto* tabs = w->findChild<QTabWidget*>(); tabs && tabs->indexOf(window) >= 0)
                tabs->setCurrentWidget(window);
            ASSERT_EQ(window->controller().shownKey(), key);
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                EXPECT_EQ(boxText(window->boxWidget(it.key())), it.value()) << it.key().toStdString();
            window->Command_Save()->click();
            EXPECT_EQ(dump(db, d.table).toStdString(), before.toStdString());
            EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
            for (const EditorField& g : d.fields) {
                if (stored.contains(g.box))
                    EXPECT_EQ(storedText(g).toString(), stored.value(g.box)) << g.box.toStdString();
            }

            // (The price group window empties its Id box after a Save.)
            window->controller().pick(window->controller().list().rowOf(key));
            window->refresh();
            // Typing cannot lengthen a stored text past its box.
            auto* longBox = qobject_cast<QLineEdit*>(window->boxWidget(stored.lastKey()));
            if (longBox && longBox->isVisible() && !longBox->isReadOnly()) {
                longBox->setFocus();
                // End puts the cursor behind the stored text, where a box already over its limit
                // takes no further character.
                QTest::keyClick(longBox, Qt::Key_End);
                QTest::keyClicks(longBox, QStringLiteral("zz"));
                EXPECT_EQ(longBox->text(), stored.last());
            }

            // An edit of a number box saves the number and every long text whole.
            for (const EditorField& f : d.fields) {
                auto* box = qobject_cast<QLineEdit*>(window->boxWidget(f.box));
                // Takes the first number box a user could type into and stops after it. One edit
                // is enough to show that writing the row does not shorten the texts beside it.
                if (f.kind != FieldKind::Number || f.column.isEmpty() || !box || !box->isVisible() || box->isReadOnly())
                    continue;
                typeInto(box, QStringLiteral("7"));
                window->Command_Save()->click();
                EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
                EXPECT_EQ(storedText(f).toDouble(), 7) << f.box.toStdString();
                for (const EditorField& g : d.fields) {
                    if (stored.contains(g.box))
                        EXPECT_EQ(storedText(g).toString(), stored.value(g.box)) << g.box.toStdString();
                }
                break;
            }
        }
    }
}

// The demo accessory HW-HANDLE-C with a new price: its name of 23 characters
// (the box takes 20) is kept. Every demo accessory saved without an edit
// keeps every byte.
TEST_F(EditorWindows, AnAccessorysNewPriceKeepsItsName)
{
    Table_Accessories_Form w(services());
    w.show();
    const QString before = dump(*state.CatalogDb, QStringLiteral("Accessories"));
    // Selecting a row refills the boxes, and the Save then writes back what they show. The table
    // is compared once, after the last row, so a text cut in any of them shows.
    for (int row = 0; row < w.controller().list().rowCount(); ++row) {
        w.list()->setCurrentIndex(w.controller().list().index(row));
        w.Command_Save()->click();
    }
    EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("Accessories")).toStdString(), before.toStdString());
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
    w.list()->setCurrentIndex(w.controller().list().index(w.controller().list().rowOf(QStringLiteral("HW-HANDLE-C"))));
    ASSERT_EQ(w.controller().shownKey(), QStringLiteral("HW-HANDLE-C"));
    typeInto(w.boxWidget(QStringLiteral("Price")), QStringLiteral("7"));
    w.Command_Save()->click();
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Name FROM Accessories WHERE Id = 'HW-HANDLE-C'")).toString(),
              QStringLiteral("Window handle, coloured"));
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Price FROM Accessories WHERE Id = 'HW-HANDLE-C'")).toDouble(), 7);
}

// A colour line typed into HW-HANDLE-C's colour prices is stored with the
// CR LF line ends every stored text has, so that pricing, which reads the
// text line by line, finds each colour's own price.
TEST_F(EditorWindows, TypedColourLinesAreStoredLineByLine)
{
    Table_Accessories_Form w(services());
    w.show();
    w.list()->setCurrentIndex(w.controller().list().index(w.controller().list().rowOf(QStringLiteral("HW-HANDLE-C"))));
    ASSERT_EQ(w.controller().shownKey(), QStringLiteral("HW-HANDLE-C"));
    auto* colours = qobject_cast<QPlainTextEdit*>(w.boxWidget(QStringLiteral("Color")));
    ASSERT_TRUE(colours);
    colours->setFocus();
    // Ctrl+End goes to the end of the whole text, not just of the line. The last line,
    // FOIL/Walnut, ends in a price of three characters, which the backspaces remove so that 7.2
    // takes its place.
    QTest::keyClick(colours, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(colours, Qt::Key_Backspace);
    QTest::keyClicks(colours, QStringLiteral("7.2"));
    // Return starts a new block in a QPlainTextEdit, and toPlainText() parts blocks with a bare
    // line feed. The CR has to be added on the way to the table.
    QTest::keyClick(colours, Qt::Key_Return);
    QTest::keyClicks(colours, QStringLiteral("WHITE=5.5"));
    w.Command_Save()->click();
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Color FROM Accessories WHERE Id = 'HW-HANDLE-C'")).toString(),
              QStringLiteral("FOIL/Anthracite=6.9\r\nFOIL/GoldenOak=6.9\r\nFOIL/Walnut=7.2\r\nWHITE=5.5"));
}

// New puts the keyboard into the Id box once: the list walked with the
// arrow keys afterwards keeps it, in a grid window and in a list window.
TEST_F(EditorWindows, AFocusRequestIsCarriedOutOnce)
{
    for (const char* name : {"Table_Frame_Form", "Adm_Brak_Group_Form", "Table_Accessories_Form"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> top(windowNamed(QString::fromLatin1(name))(services()));
        auto* w = qobject_cast<CatalogueEditorWindow*>(top.get());
        ASSERT_TRUE(w);
        w->show();
        w->activateWindow();
        // Keyboard focus needs an active window: hasFocus() is false in one that is not, so the
        // checks wait here first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_GE(w->controller().list().rowCount(), 2);
        w->Command_new()->click();
        EXPECT_TRUE(w->boxWidget(w->controller().descriptor().fields.at(0).box)->hasFocus());
        w->list()->setFocus();
        // The key changes the row, and the window then shows the new one. Were the request made by
        // New still pending, it would pull the focus into the Id box and the next arrow key would
        // find the list without the keyboard.
        QTest::keyClick(w->list(), Qt::Key_Down);
        EXPECT_EQ(w->controller().shownKey(), w->controller().list().key(1));
        EXPECT_TRUE(w->list()->hasFocus());
        QTest::keyClick(w->list(), Qt::Key_Up);
        EXPECT_EQ(w->controller().shownKey(), w->controller().list().key(0));
        EXPECT_TRUE(w->list()->hasFocus());
    }
}

// A Save refused for a number or a colour line gives the keyboard back to
// its box, bringing up the box's page when another page is shown, with a
// typed number selected so that what the user types next replaces it.
TEST_F(EditorWindows, ARefusedBoxGetsTheKeyboardBackOnItsPage)
{
    Table_Accessories_Form w(services());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.list()->setCurrentIndex(w.controller().list().index(w.controller().list().rowOf(QStringLiteral("HW-HANDLE-C"))));
    QTabWidget* tabs = w.tabControl(QStringLiteral("SSTab1"));
    ASSERT_TRUE(tabs);
    const QString before = dump(*state.CatalogDb, QStringLiteral("Accessories"));
    auto* price = qobject_cast<QLineEdit*>(w.boxWidget(QStringLiteral("Price")));
    ASSERT_TRUE(price);
    // 7,5x is no number. The page is then turned away from Price, so the refusal has to bring
    // SSTab1(0) back before the box can take the keyboard.
    typeInto(price, QStringLiteral("7,5x"));
    tabs->setCurrentWidget(w.panel(QStringLiteral("SSTab1(1)")));
    w.Command_Save()->click();
    EXPECT_EQ(logged.size(), 1);
    EXPECT_EQ(tabs->currentWidget(), w.panel(QStringLiteral("SSTab1(0)")));
    EXPECT_TRUE(price->hasFocus());
    EXPECT_EQ(price->selectedText(), QStringLiteral("7,5x"));
    // Typed without selecting anything first. The refusal has left the bad text selected, so the
    // result is 7,5 and not 7,5x7,5.
    QTest::keyClicks(price, QStringLiteral("7,5"));
    EXPECT_EQ(price->text(), QStringLiteral("7,5"));

    tabs->setCurrentWidget(w.panel(QStringLiteral("SSTab1(1)")));
    auto* colours = qobject_cast<QPlainTextEdit*>(w.boxWidget(QStringLiteral("Color")));
    ASSERT_TRUE(colours);
    colours->setFocus();
    QTest::keyClick(colours, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(colours, Qt::Key_Return);
    // Price now holds 7,5, which passes, so the next Save gets as far as this colour line and
    // refuses its 5,5x. The page is turned the other way this time, and the Save has to come back
    // to SSTab1(1).
    QTest::keyClicks(colours, QStringLiteral("WHITE=5,5x"));
    tabs->setCurrentWidget(w.panel(QStringLiteral("SSTab1(0)")));
    w.Command_Save()->click();
    EXPECT_EQ(logged.size(), 2);
    // The table is unchanged although the 7,5 in Price was acceptable: one refused box holds back
    // the whole record.
    EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("Accessories")), before);
    EXPECT_EQ(tabs->currentWidget(), w.panel(QStringLiteral("SSTab1(1)")));
    EXPECT_TRUE(colours->hasFocus());
}

// A fixed list is chosen from, not typed into: the unit list of a profile
// and the saw list of a machine group take no typed text. A stored value off
// the list shows while its row is shown and goes back as stored; the next
// row's list no longer holds it.
TEST_F(EditorWindows, AFixedListTakesNoTypingAndShowsAStoredValueOffIt)
{
    state.CatalogDb->execute(QStringLiteral("UPDATE Frame SET val_kod_m = 'lfm' WHERE Id = 'VF7002'"));
    CatalogueEditorWindow w(makeProfileEditor(ProfileKind::Frame, services()));
    w.show();
    auto* unit = qobject_cast<QComboBox*>(w.boxWidget(QStringLiteral("val_kod_m")));
    ASSERT_TRUE(unit);
    EXPECT_FALSE(unit->isEditable());
    const QString before = dump(*state.CatalogDb, QStringLiteral("Frame"));
    w.list()->setCurrentIndex(w.controller().list().index(w.controller().list().rowOf(QStringLiteral("VF7002"))));
    EXPECT_EQ(unit->currentText(), QStringLiteral("lfm"));
    w.Command_Save()->click();
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
    EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("Frame")), before);
    w.list()->setCurrentIndex(w.controller().list().index(w.controller().list().rowOf(QStringLiteral("VF7001"))));
    EXPECT_EQ(unit->currentText(), QStringLiteral("m"));
    // The two fixed entries are left. lfm was there for its own row alone; kept in the list, it
    // could be chosen for VF7001 as well.
    EXPECT_EQ(unit->count(), 2);
    EXPECT_EQ(unit->findText(QStringLiteral("lfm")), -1);

    Group2_Form g(services());
    g.show();
    auto* saws = qobject_cast<QComboBox*>(g.boxWidget(QStringLiteral("CutMachines")));
    ASSERT_TRUE(saws);
    EXPECT_FALSE(saws->isEditable());
    saws->setFocus();
    // On a combo box that is not editable, typed letters only search the entries. The saw shown
    // may change, but the value has to stay one of cutMachines(). It is read from the controller,
    // which holds what a Save stores.
    QTest::keyClicks(saws, QStringLiteral("ZZ"));
    EXPECT_TRUE(cutMachines().contains(g.controller().box(QStringLiteral("CutMachines"))))
        << g.controller().box(QStringLiteral("CutMachines")).toStdString();
}

// The glasses window's Save leaves the focus where it is, but an Id it
// refuses gets the keyboard back, its text selected.
TEST_F(EditorWindows, TheGlassesWindowGivesARefusedIdTheKeyboard)
{
    std::unique_ptr<QWidget> top(windowNamed(QStringLiteral("Table_Glasses"))(services()));
    auto* w = qobject_cast<CatalogueEditorWindow*>(top.get());
    ASSERT_TRUE(w);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QString before = dump(*state.GlazingDb, QStringLiteral("glasses"));
    w->Command_new()->click();
    auto* id = qobject_cast<QLineEdit*>(w->boxWidget(QStringLiteral("Id")));
    auto* price = qobject_cast<QLineEdit*>(w->boxWidget(QStringLiteral("Price")));
    ASSERT_TRUE(id && price);
    // An Id with brackets is refused here, as F(4) is in the controller test. The price typed
    // beside it is a proper number, so the Id is the only reason left for the refusal.
    typeInto(id, QStringLiteral("4(16)4"));
    typeInto(price, QStringLiteral("27,35"));
    w->Command_Save()->click();
    EXPECT_EQ(logged, QStringList{QStringLiteral("Table_Glasses#12")});
    EXPECT_EQ(dump(*state.GlazingDb, QStringLiteral("glasses")), before);
    EXPECT_TRUE(id->hasFocus());
    EXPECT_EQ(id->selectedText(), QStringLiteral("4(16)4"));
    // The record is still a new one, so a Save after the Id is corrected adds a row and does not
    // count as renaming a stored one.
    EXPECT_TRUE(w->controller().NewRecord);
}

// Where the decimal separator is a comma, a stored number shows as 2,5 and
// a number typed either way is stored; a Save without an edit changes no byte.
TEST_F(EditorWindows, NumbersShowInTheSystemsNotation)
{
    // The separator set here outlives any one window. The destructor takes it back at the end of
    // the scope, also when an ASSERT leaves the test early, so that the tests after this one do
    // not run with a comma.
    struct SeparatorOverride {
        SeparatorOverride() { vx::vb::setDecimalSeparatorOverride(u','); }
        ~SeparatorOverride() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    } comma;
    state.CatalogDb->execute(QStringLiteral("UPDATE Brak_group SET Brak = 2.5 WHERE Id = 'PVC'"));
    state.CatalogDb->execute(QStringLiteral("UPDATE Frame SET Dim_in = 63.5, Price = 1273.35 WHERE Id = 'VF7002'"));
    struct Case {
        const char* window;
        const char* table;
        const char* id;
        const char* box;
        const char* shown;
        const char* typed;
        const char* column;
        double stored;
    };
    // The first box shows a comma and is typed into with a point: 2,5 is replaced by 3.75. The
    // thousand in 1273,35 shows without a grouping sign. Both frame cases use the same row, so the
    // second starts with the 64.25 stored by the first.
    const Case cases[] = {
        {"Adm_Brak_Group_Form", "Brak_group", "PVC", "Brak", "2,5", "3.75", "Brak", 3.75},
        {"Table_Frame_Form", "Frame", "VF7002", "Dim_in", "63,5", "64,25", "Dim_in", 64.25},
        {"Table_Frame_Form", "Frame", "VF7002", "Price", "1273,35", "1437,1", "Price", 1437.1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.window) + " " + k.box);
        logged.clear();
        std::unique_ptr<QWidget> top(windowNamed(QString::fromLatin1(k.window))(services()));
        auto* w = qobject_cast<CatalogueEditorWindow*>(top.get());
        ASSERT_TRUE(w);
        w->show();
        const QString table = QString::fromLatin1(k.table);
        w->list()->setCurrentIndex(w->controller().list().index(w->controller().list().rowOf(QString::fromLatin1(k.id))));
        ASSERT_EQ(w->controller().shownKey(), QString::fromLatin1(k.id));
        auto* box = qobject_cast<QLineEdit*>(w->boxWidget(QString::fromLatin1(k.box)));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QString::fromLatin1(k.shown));
        const QString before = dump(*state.CatalogDb, table);
        // Here the box texts are turned back into numbers without an edit. Were 63,5 read as 63 or
        // 635, the stored value would change.
        w->Command_Save()->click();
        EXPECT_EQ(dump(*state.CatalogDb, table), before);
        typeInto(box, QString::fromLatin1(k.typed));
        w->Command_Save()->click();
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
        EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(QString::fromLatin1(k.column), table),
                         {QString::fromLatin1(k.id)})
                      .toDouble(),
                  k.stored);
    }
}

// Esc closes a catalogue window at once while nothing is typed; with a
// record typed or changed and not saved it asks first: Cancel keeps the
// window and what was typed, Yes saves and closes, No closes without it.
TEST_F(EditorWindows, EscAsksBeforeAnUnsavedRecordGoes)
{
    // Answers are queued before the key is pressed, and each question is recorded in calls. The
    // object is declared ahead of the windows, which are given a pointer to it, and so outlives
    // them.
    vx::ui::ScriptedDialogs dialogs;
    const QString question = QStringLiteral("Save the changes before closing?");
    auto open = [&](const char* name) {
        auto* w = windowNamed(QString::fromLatin1(name))(services());
        vx::ui::followWindowKeys(w, &dialogs, question);
        w->show();
        return std::unique_ptr<QWidget>(w);
    };
    // Nothing typed: no question.
    for (const char* name : {"Adm_Brak_Group_Form", "Adm_Color_Group_Form"}) {
        SCOPED_TRACE(name);
        auto w = open(name);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(dialogs.calls.isEmpty());
    }
    // A scrap percentage typed with a decimal comma.
    auto w = open("Adm_Brak_Group_Form");
    auto* editor = qobject_cast<CatalogueEditorWindow*>(w.get());
    ASSERT_TRUE(editor);
    auto* brak = qobject_cast<QLineEdit*>(editor->boxWidget(QStringLiteral("Brak")));
    ASSERT_TRUE(brak);
    const QString shownId = editor->controller().shownKey();
    typeInto(brak, QStringLiteral("12,5"));
    // Cancel keeps the window with 12,5 still in the box, and the second Esc has to ask again
    // because the record is still unsaved.
    dialogs.queueMsgBox(vx::ui::vbCancel);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(brak->text(), QStringLiteral("12,5"));
    ASSERT_EQ(dialogs.calls.size(), 1);
    dialogs.queueMsgBox(vx::ui::vbYes);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Yes stores the record on its way out, with the comma read as the decimal sign: 12,5 arrives
    // as 12.5.
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Brak FROM Brak_group WHERE Id = ?"), {shownId}).toDouble(), 12.5);
    // A colour type marked for deletion, answered No: the mark is not stored.
    auto c = open("Adm_Color_Group_Form");
    auto* colours = qobject_cast<Adm_Color_Group_Form*>(c.get());
    ASSERT_TRUE(colours);
    const QString before = dump(*state.CatalogDb, QStringLiteral("ColorType"));
    // The mark alone, without a typed text, already counts as an unsaved change. It is pressed in
    // one of the window's two editors, while Esc goes to the window around them.
    colours->colourTypes()->Check1()->click();
    dialogs.queueMsgBox(vx::ui::vbNo);
    QTest::keyClick(c.get(), Qt::Key_Escape);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(dialogs.calls.size(), 3);
    EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("ColorType")), before);
}

// The program's end deletes the windows of its work area as they stand. A
// window going with a drop-down of its boxes still open, while the window
// the program opened last has the keyboard, closes the drop-down on its
// way: the keyboard it hands back must not reach the half-gone box area.
TEST_F(EditorWindows, AWindowGoesWithADropDownOpenWhileAnotherHasTheKeyboard)
{
    // PortN sits on FrameKaban, so the click below reaches it only if the group shown first has a
    // saw that shows that frame.
    const struct {
        const char* window;
        const char* box;
    } cases[] = {
        {"Group2_Form", "PortN"},
        {"Table_Frame_Form", "Combo1"},  // its boxes scroll beside the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(1273, 737);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        // A QPointer turns null when the sub-window is deleted, which the check after the delete
        // relies on. The MDI area takes over the raw pointer from the maker, so no unique_ptr
        // holds the window here.
        QPointer<QMdiSubWindow> sub = area->addSubWindow(windowNamed(QString::fromLatin1(c.window))(services()));
        sub->show();
        auto* w = qobject_cast<CatalogueEditorWindow*>(sub->widget());
        ASSERT_TRUE(w);
        auto* box = qobject_cast<QComboBox*>(w->boxWidget(QString::fromLatin1(c.box)));
        ASSERT_TRUE(box);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->view()->isVisible());
        // A window opened now comes up with the keyboard; the drop-down stays open.
        auto* next = new QLineEdit;
        area->addSubWindow(next)->show();
        // Lets the new sub-window's activation and focus events arrive. The two checks after it
        // make sure of the state to be tested: the keyboard in next and the drop-down still open.
        QApplication::processEvents();
        ASSERT_TRUE(next->hasFocus());
        ASSERT_TRUE(box->view()->isVisible());

        // Deletes the window while its popup is open. Afterwards no popup may be left, and the
        // keyboard has to be in next, the one sub-window remaining.
        delete sub.data();
        EXPECT_FALSE(sub);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(next->hasFocus());
        EXPECT_EQ(area->subWindowList().size(), 1);
    }
}

}  // namespace
}  // namespace vx::catalogue::test
