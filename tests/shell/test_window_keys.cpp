// The keys every window follows: Esc closes a window that holds no unsaved
// edits and asks first when it does (Yes stores and closes, No closes
// without storing, Cancel keeps the window and what was typed); OK stores
// and closes. A window opened with the focus has it in its first box, Enter
// is OK, and Tab goes through every box in reading order, into a grid and
// out of it again.

#include "child_windows.h"

#include "catalogue/catalogue_editor_window.h"
#include "common/language_texts.h"
#include "common/val_num.h"
#include "drawing/Modul_dimensions_form.h"
#include "geometry/working_session.h"
#include "model/edit_context.h"
#include "offers/windows/Open_offerta_Form.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"
#include "pricing/window/Modul_price_form.h"
#include "properties/property_form.h"
#include "shell/store_windows_shell.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTableWidget>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class WindowKeys : public ChildWindowsFixture {
protected:
    // A module of the demo catalogue with one frame, saved into its offer.
    void savedModule()
    {
        newModule("1200", "1500");
        session().edit().ModeTab = vx::model::ModeManual;
        session().edit().DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 600, 750);
        run("mnu_Modul_Save");
    }
    void run(const char* command)
    {
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
    }
    // Esc where the keyboard is in the window.
    void escape(QMdiSubWindow* s)
    {
        program->window().mdiArea()->setActiveSubWindow(s);
        QWidget* target = s->widget()->focusWidget() ? s->widget()->focusWidget() : s->widget();
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
    }
    // Ctrl+W where the keyboard is in the window.
    void ctrlW(QMdiSubWindow* s)
    {
        program->window().mdiArea()->setActiveSubWindow(s);
        QWidget* target = s->widget()->focusWidget() ? s->widget()->focusWidget() : s->widget();
        QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
        settle();
    }
    QString question() const
    {
        return vx::common::LangText(program->state(), QStringLiteral("Window_keys"), 1);
    }
    int questionsAsked() const
    {
        int n = 0;
        for (const auto& c : dialogs.calls)
            n += c.kind == QLatin1String("msgBox") && c.prompt == question() ? 1 : 0;
        return n;
    }
    QVariant offerValue(const char* sql)
    {
        const auto& st = program->state();
        return st.OffersDb->scalar(QString::fromLatin1(sql), {st.CurOfferId, st.CurModulId});
    }
    // The keyboard goes to the workstation, as when the user works in it.
    void activate()
    {
        program->window().activateWindow();
        QApplication::setActiveWindow(&program->window());
        settle();
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), Qt::Key(key), mods);
        settle();
    }
    // Each key to where the keyboard is then: the first may open an editor.
    static void typeHere(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            ASSERT_NE(focused(), nullptr);
            QTest::keyClick(focused(), *c);
            settle();
        }
    }
};

// Where the keyboard is: a box, or a cell of a grid.
struct Place {
    QWidget* w = nullptr;
    QModelIndex cell;
    bool operator==(const Place& o) const { return w == o.w && cell == o.cell; }
};

Place here()
{
    QWidget* f = QApplication::focusWidget();
    auto* grid = qobject_cast<QTableView*>(f);
    return {f, grid ? grid->currentIndex() : QModelIndex()};
}

// Tab from where the keyboard is until it comes back there: every place it
// stopped at, in order; empty when it never came back. A box may take a
// few Tabs itself (a date box goes from day to month to year).
QList<Place> tabRound()
{
    const Place start = here();
    QList<Place> round{start};
    bool left = false;
    for (int i = 0; i < 400; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        vx::test::settle();
        if (here() == start && left)
            return round;
        left = left || !(here() == start);
        if (!(here() == round.last()))
            round << here();
    }
    return {};
}

// The box a place belongs to: a grid for its cells and the widgets in them.
QWidget* boxOf(QWidget* w, QWidget* window)
{
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (auto* grid = qobject_cast<QAbstractItemView*>(p); grid && grid != w)
            return grid;
    return w;
}

// b comes after a as the user reads the window: on the same line further
// right, else lower down. A frame or a tab control is read as a whole, so
// boxes in two frames side by side compare as their frames do.
bool readsAfter(QWidget* a, QWidget* b)
{
    while (!a->parentWidget()->isAncestorOf(b))
        a = a->parentWidget();
    while (b->parentWidget() != a->parentWidget())
        b = b->parentWidget();
    const QRect ra = a->geometry(), rb = b->geometry();
    const int overlap = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top());
    if (overlap >= std::min(ra.height(), rb.height()) / 2)
        return rb.left() > ra.left();
    return rb.center().y() > ra.center().y();
}

// Every box of the window the user can reach: the controls that Tab stops
// at and the widgets shown in grid cells.
QList<QWidget*> reachableBoxes(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->isWindow())
            continue;
        auto* grid = qobject_cast<QTableView*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        const bool inCell = grid && grid->indexWidget(grid->indexAt(w->geometry().center())) == w;
        if (inCell || ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()))
            out << w;
    }
    return out;
}

// Tab reached w, or, for a group of buttons of which one is chosen (option
// buttons, the palette's tools), one of them: the arrows choose among them.
bool reached(QWidget* w, const QList<QWidget*>& visited)
{
    if (visited.contains(w))
        return true;
    auto exclusive = [](const QAbstractButton* b) {
        return b && b->isCheckable() && (b->autoExclusive() || (b->group() && b->group()->exclusive()));
    };
    const auto* option = qobject_cast<QAbstractButton*>(w);
    if (!exclusive(option))
        return false;
    for (QWidget* v : visited)
        if (auto* other = qobject_cast<QAbstractButton*>(v); exclusive(other) &&
            (option->group() ? other->group() == option->group() : other->parentWidget() == option->parentWidget()))
            return true;
    return false;
}

// A window with edits typed into it, and where its store shows them.
struct EditedWindow {
    const char* name;
    const char* command;
    std::function<void(QWidget*, const QString&)> edit;
    const char* stored;  // SQL over offer and module number; null: not checked
};

TEST_F(WindowKeys, EscTheCloseBoxAndCtrlWAskBeforeDroppingEditsAndYesStoresThem)
{
    savedModule();
    ASSERT_GT(program->state().CurModulId, 0);
    ASSERT_FALSE(question().isEmpty());
    const EditedWindow windows[] = {
        {"Modul_price_form", "mnu_Modul_Propertis",
         [](QWidget* w, const QString& typed) { type(static_cast<vx::pricing::Modul_price_form*>(w)->Countidade, typed); },
         "SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"},
        {"Propertis_Offerta_Form", "mnu_Offerta_Propertis",
         [](QWidget* w, const QString& typed) {
             type(static_cast<vx::offers::Propertis_Offerta_Form*>(w)->clientBox(), typed);
         },
         "SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ? AND ? > 0"},
        {"Sclad_Doc_In_List", "In_Docs",
         [](QWidget* w, const QString& typed) {
             auto* comment = w->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
             ASSERT_NE(comment, nullptr);
             comment->setFocus();
             comment->setPlainText(typed);
         },
         nullptr},
        {"Table_Frame_Form", "mnu_Frame",
         [](QWidget* w, const QString& typed) {
             auto* weight = qobject_cast<QLineEdit*>(
                 static_cast<vx::catalogue::CatalogueEditorWindow*>(w)->boxWidget(QStringLiteral("Relation")));
             ASSERT_NE(weight, nullptr);
             type(weight, typed);
         },
         nullptr},
    };
    // The add-on editors: a comment typed and not saved.
    auto comment = [](QWidget* w, const QString& typed) {
        auto* box = w->findChild<QPlainTextEdit*>(QStringLiteral("Text(1)"));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->setPlainText(typed);
    };
    const EditedWindow addOns[] = {
        {"Table_Sill_form", "mnuCatalogueSill", comment, nullptr},
        {"Table_Blind_form", "mnu_Catalogue_Blinds", comment, nullptr},
        {"Table_Mosquito_form", "mnu_Catalogue_Mosquito", comment, nullptr},
        {"Table_Gl_packed_form", "mnu_Gl_packed", comment, nullptr},
    };
    std::vector<EditedWindow> all(std::begin(windows), std::end(windows));
    all.insert(all.end(), std::begin(addOns), std::end(addOns));
    // Every way the user closes a window asks alike.
    const std::pair<const char*, std::function<void(QMdiSubWindow*)>> gestures[] = {
        {"Esc", [this](QMdiSubWindow* s) { escape(s); }},
        {"the close box", [](QMdiSubWindow* s) { ASSERT_TRUE(clickCloseBox(s)); }},
        {"Ctrl+W", [this](QMdiSubWindow* s) { ctrlW(s); }}};
    int typed = 5;
    for (const auto& [how, gesture] : gestures)
    for (const EditedWindow& c : all) {
        SCOPED_TRACE(std::string(c.name) + " by " + how);
        run(c.command);
        QMdiSubWindow* s = sub(c.name);
        ASSERT_NE(s, nullptr);
        const QVariant before = c.stored ? offerValue(c.stored) : QVariant();

        // Cancel keeps the window and what was typed.
        c.edit(s->widget(), QStringLiteral("3"));
        int asked = questionsAsked();
        dialogs.queueMsgBox(vx::ui::vbCancel);
        gesture(s);
        EXPECT_EQ(questionsAsked(), asked + 1);
        ASSERT_EQ(sub(c.name), s) << "Cancel keeps the window";
        ASSERT_TRUE(s->isVisible()) << "Cancel keeps the window";

        // No closes it and stores nothing.
        dialogs.queueMsgBox(vx::ui::vbNo);
        gesture(s);
        EXPECT_EQ(questionsAsked(), asked + 2) << "asked once again";
        EXPECT_EQ(sub(c.name), nullptr) << "No closes";
        if (c.stored)
            EXPECT_EQ(offerValue(c.stored), before) << "No stores nothing";

        // Opened again, nothing typed: it closes without a question.
        run(c.command);
        s = sub(c.name);
        ASSERT_NE(s, nullptr);
        asked = questionsAsked();
        gesture(s);
        EXPECT_EQ(sub(c.name), nullptr);
        EXPECT_EQ(questionsAsked(), asked);

        if (!c.stored)
            continue;
        // Yes stores the edits and closes.
        run(c.command);
        s = sub(c.name);
        ASSERT_NE(s, nullptr);
        const QString value = QString::number(++typed);
        c.edit(s->widget(), value);
        asked = questionsAsked();
        dialogs.queueMsgBox(vx::ui::vbYes);
        gesture(s);
        EXPECT_EQ(questionsAsked(), asked + 1);
        EXPECT_EQ(sub(c.name), nullptr) << "Yes closes";
        EXPECT_EQ(offerValue(c.stored).toString(), value);
    }
}

// Esc in the module price window asks over whatever was typed and is not
// stored, as the offer window does: a count its OK refused, and an
// additional cost alone, while its amount is typed and once its cell is
// left. Cancel keeps the window and what was typed; No stores nothing.
TEST_F(WindowKeys, EscInTheModulePriceWindowAsksAfterARefusedOkAndOverATypedCost)
{
    savedModule();
    const QVariant count = offerValue("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?");
    const auto costs = [&] {
        return offerValue("SELECT COUNT(*) || '/' || COALESCE(SUM(Price), 0) FROM AddCostsList "
                          "WHERE offerid = ? AND modulid = ?")
            .toString();
    };
    const auto form = [this] { return child<vx::pricing::Modul_price_form>("Modul_price_form"); };
    const auto cancelKeeps = [&](QMdiSubWindow* s) {
        const int asked = questionsAsked();
        dialogs.queueMsgBox(vx::ui::vbCancel);
        escape(s);
        EXPECT_EQ(questionsAsked(), asked + 1) << "Esc asks";
        return sub("Modul_price_form") == s;
    };

    // A count OK refused (a fraction) stays typed and unstored.
    run("mnu_Modul_Propertis");
    QMdiSubWindow* s = sub("Modul_price_form");
    ASSERT_NE(s, nullptr);
    vx::pricing::Modul_price_form* f = form();
    type(f->Countidade, QStringLiteral("2,5"));
    click(f->OK_Command);
    ASSERT_EQ(sub("Modul_price_form"), s) << "OK refuses the count";
    ASSERT_TRUE(cancelKeeps(s)) << "Cancel keeps the window";
    EXPECT_EQ(f->Countidade->text(), QStringLiteral("2,5"));
    dialogs.queueMsgBox(vx::ui::vbNo);
    escape(s);
    EXPECT_EQ(sub("Modul_price_form"), nullptr);
    EXPECT_EQ(offerValue("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"), count);

    // An additional cost alone: its kind chosen, its amount being typed.
    const auto typeCost = [&](const char* amount) {
        run("mnu_Modul_Propertis");
        s = sub("Modul_price_form");
        ASSERT_NE(s, nullptr);
        activate();
        f = form();
        QTableWidget* grid = f->MSFlexGrid1;
        click(grid->viewport(), QRectF(grid->visualRect(grid->model()->index(0, 0))).center());
        ASSERT_TRUE(f->Combo1->isVisible());
        QTest::keyClicks(f->Combo1->lineEdit(), QStringLiteral("Mounting"));
        QTest::keyClick(f->Combo1->lineEdit(), Qt::Key_Return);
        settle();
        ASSERT_TRUE(f->Text1->isVisible()) << "the amount is next";
        // What is typed replaces the kind's price.
        QTest::keyClicks(f->Text1, QLatin1String(amount));
        settle();
    };
    const QString before = costs();
    typeCost("12,5");
    ASSERT_TRUE(cancelKeeps(s)) << "Cancel keeps the window";
    EXPECT_EQ(f->Text1->text(), QStringLiteral("12,5"));
    // Its cell left, the cost is still not stored.
    QTest::keyClick(f->Text1, Qt::Key_Tab);
    settle();
    EXPECT_EQ(f->MSFlexGrid1->item(0, 1)->text(), vx::vb::Str(12.5));
    ASSERT_TRUE(cancelKeeps(s)) << "Cancel keeps the window";
    EXPECT_EQ(f->MSFlexGrid1->item(0, 0)->text(), QStringLiteral("Mounting"));
    dialogs.queueMsgBox(vx::ui::vbNo);
    escape(s);
    EXPECT_EQ(sub("Modul_price_form"), nullptr);
    EXPECT_EQ(costs(), before) << "No stores nothing";

    // Yes over an amount still being typed stores it as typed.
    typeCost("7.25");
    dialogs.queueMsgBox(vx::ui::vbYes);
    escape(s);
    EXPECT_EQ(sub("Modul_price_form"), nullptr) << "Yes stores and closes";
    EXPECT_EQ(costs(), QStringLiteral("1/7.25"));
}

// OK stores what was typed and closes the window.
TEST_F(WindowKeys, OkStoresAndCloses)
{
    savedModule();
    run("mnu_Offerta_Propertis");
    auto* offer = dynamic_cast<vx::offers::Propertis_Offerta_Form*>(program->childWindow(QStringLiteral("Propertis_Offerta_Form")));
    ASSERT_NE(offer, nullptr);
    type(offer->clientBox(), QStringLiteral("Vera Lind"));
    click(offer->OK_Command());
    settle();
    EXPECT_EQ(sub("Propertis_Offerta_Form"), nullptr);
    EXPECT_EQ(offerValue("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ? AND ? > 0").toString(),
              QStringLiteral("Vera Lind"));

    // A count OK refuses keeps the window open with what was typed.
    run("mnu_Modul_Propertis");
    auto* price = dynamic_cast<vx::pricing::Modul_price_form*>(program->childWindow(QStringLiteral("Modul_price_form")));
    ASSERT_NE(price, nullptr);
    type(price->Countidade, QStringLiteral("40000"));
    click(price->OK_Command);
    ASSERT_NE(sub("Modul_price_form"), nullptr);
    type(price->Countidade, QStringLiteral("2"));
    click(price->OK_Command);
    EXPECT_EQ(sub("Modul_price_form"), nullptr);
    EXPECT_EQ(offerValue("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?").toInt(), 2);
}

// Esc that a control of the window does not use closes the window, whichever
// control has the keyboard; in a store document it first ends the cell being
// edited.
TEST_F(WindowKeys, EscClosesFromEveryControl)
{
    for (const auto& [name, command] : {std::pair{"Sclad_nomen", "Nomenclatura"}, std::pair{"Sclad_Doc_In_List", "In_Docs"},
                                        std::pair{"CutingManagerLoader", "Mnu_OptimizationList"}}) {
        SCOPED_TRACE(name);
        run(command);
        QMdiSubWindow* s = sub(name);
        ASSERT_NE(s, nullptr);
        QList<QWidget*> controls;
        for (QWidget* w : s->widget()->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
                controls << w;
        ASSERT_FALSE(controls.isEmpty());
        for (int i = 0; i < controls.size(); ++i) {
            if (!sub(name))
                run(command);
            s = sub(name);
            ASSERT_NE(s, nullptr);
            QList<QWidget*> now;
            for (QWidget* w : s->widget()->findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
                    now << w;
            if (i >= now.size())
                break;
            SCOPED_TRACE(now[i]->objectName().isEmpty() ? now[i]->metaObject()->className() : now[i]->objectName().toStdString());
            program->window().mdiArea()->setActiveSubWindow(s);
            now[i]->setFocus();
            QTest::keyClick(now[i], Qt::Key_Escape);
            settle();
            EXPECT_EQ(sub(name), nullptr);
        }
    }
}

// Module > New, Module > Open and Module > Dimensions open with the focus in
// their first box: what is typed at once fills it, Tab goes on to the next,
// and Enter is New, Open or OK.
TEST_F(WindowKeys, TheSizeAndOpenDialogsTakeTheTypingAtTheirFirstBoxAndEnterIsOk)
{
    activate();
    QTest::keyClick(&program->window(), Qt::Key_N, Qt::ControlModifier);
    settle();
    auto* created = child<vx::drawing::New_Modul_Form>("New_Modul_Form");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(focused(), created->L_Dim_Text);
    typeHere("1100");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), created->H_Dim_Text);
    typeHere("1300");
    press(Qt::Key_Return);
    ASSERT_NE(form(), nullptr) << "Enter is New";
    EXPECT_EQ(session().geometry().module.width, 1100);
    EXPECT_EQ(session().geometry().module.height, 1300);
    const int32_t offer = program->state().CurOfferId, first = program->state().CurModulId;
    run("mnu_Modul_Save");

    // The dimensions: the width first, then the height; Enter is OK.
    run("mnu_Modul_dim");
    auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(focused(), dims->X_Dim);
    typeHere("1150");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), dims->Y_Dim);
    press(Qt::Key_Return);
    EXPECT_EQ(session().geometry().module.width, 1150) << "Enter is OK";
    EXPECT_EQ(session().geometry().module.height, 1300);
    run("mnu_Modul_Save");

    // A second module, saved, then the first opened by its numbers and Enter.
    newModule("900", "1200");
    run("mnu_Modul_Save");
    ASSERT_NE(program->state().CurModulId, first);
    QTest::keyClick(&program->window(), Qt::Key_O, Qt::ControlModifier);
    settle();
    auto* open = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(focused(), open->Text2());
    typeHere(QByteArray::number(offer).constData());
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), open->Text3());
    typeHere(QByteArray::number(first).constData());
    press(Qt::Key_Return);
    EXPECT_EQ(program->state().CurOfferId, offer);
    EXPECT_EQ(program->state().CurModulId, first) << "Enter is Open";
    EXPECT_EQ(session().geometry().module.width, 1150);
}

// In Module > Open a node reached with the arrow keys fills the numbers as
// a click does, so Enter opens the module the user moved to, not the one
// the boxes held before.
TEST_F(WindowKeys, EnterOpensTheModuleReachedInTheTreeByTheKeys)
{
    newModule("1100", "1300");
    run("mnu_Modul_Save");
    const int32_t offer = program->state().CurOfferId, first = program->state().CurModulId;
    newModule("900", "1200");
    run("mnu_Modul_Save");
    ASSERT_NE(program->state().CurModulId, first);
    activate();
    QTest::keyClick(&program->window(), Qt::Key_O, Qt::ControlModifier);
    settle();
    auto* open = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
    ASSERT_NE(open, nullptr);
    QTreeWidget* tree = open->TreeView1();
    for (int i = 0; i < 12 && focused() != tree; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focused(), tree) << "Tab reaches the tree";
    // Down through the offers, and into each, until the first module of
    // the offer is the current node.
    press(Qt::Key_Home);
    for (int i = 0; i < 200 && open->Text3()->text() != QString::number(first); ++i) {
        QTreeWidgetItem* at = tree->currentItem();
        press(at && !at->parent() && !at->isExpanded() ? Qt::Key_Right : Qt::Key_Down);
    }
    ASSERT_EQ(open->Text2()->text(), QString::number(offer));
    ASSERT_EQ(open->Text3()->text(), QString::number(first)) << "the keys fill the numbers";
    press(Qt::Key_Return);
    EXPECT_EQ(program->state().CurOfferId, offer);
    EXPECT_EQ(program->state().CurModulId, first) << "Enter opens the node moved to";
    EXPECT_EQ(session().geometry().module.width, 1100);
}

// Esc in the box typed over a dimension on the drawing closes it and
// changes nothing: not the module, not the tool, not the window.
TEST_F(WindowKeys, EscInTheDimensionBoxDropsWhatWasTyped)
{
    newModule("1500", "1300");
    activate();
    const int tool = session().form().tools.CurTool;
    const int undo = session().working().snapshots().UndoPos;
    const vx::drawing::DimEdge overall = session().state().dimEdges.X.last();
    clickAt((overall.Text_x1 + overall.Text_x2) / 2.0, (overall.Text_y1 + overall.Text_y2) / 2.0);
    QLineEdit* box = form()->dimText();
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(focused(), box);
    typeHere("1450");
    press(Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(session().geometry().module.width, 1500);
    EXPECT_EQ(session().working().snapshots().UndoPos, undo);
    EXPECT_EQ(session().form().tools.CurTool, tool);
    EXPECT_NE(sub("Draw_Form"), nullptr);
    // The next Esc is the drawing window's own again.
    EXPECT_EQ(focused(), form());
}

// Tab goes through every box of the offer window and of the module price
// window, their grids and the charges in their cells included, in reading
// order, and comes back to the first: no grid keeps it.
TEST_F(WindowKeys, TabReachesEveryBoxInReadingOrder)
{
    savedModule();
    for (const auto& [name, command] : {std::pair{"Propertis_Offerta_Form", "mnu_Offerta_Propertis"},
                                        std::pair{"Modul_price_form", "mnu_Modul_Propertis"}}) {
        SCOPED_TRACE(name);
        run(command);
        QMdiSubWindow* s = sub(name);
        ASSERT_NE(s, nullptr);
        activate();
        QWidget* window = s->widget();
        ASSERT_TRUE(window->isAncestorOf(focused()));
        const QList<Place> round = tabRound();
        ASSERT_FALSE(round.isEmpty()) << "Tab stays in " << here().w->objectName().toStdString();

        QList<QWidget*> boxes;  // in the order Tab reached them, a grid once
        QList<QWidget*> visited;
        for (const Place& p : round) {
            visited << p.w;
            QWidget* box = boxOf(p.w, window);
            if (boxes.isEmpty() || boxes.last() != box) {
                EXPECT_FALSE(boxes.contains(box)) << box->objectName().toStdString() << " reached twice";
                boxes << box;
            }
        }
        for (QWidget* w : reachableBoxes(window))
            EXPECT_TRUE(reached(w, visited)) << w->objectName().toStdString() << " (" << w->metaObject()->className()
                                             << ") never reached";
        // Round the window once: a single step back up, from the last box to the first.
        QStringList backwards;
        for (qsizetype i = 0; i < boxes.size(); ++i)
            if (QWidget* next = boxes[(i + 1) % boxes.size()]; !readsAfter(boxes[i], next))
                backwards << boxes[i]->objectName() + QStringLiteral(" then ") + next->objectName();
        EXPECT_EQ(backwards.size(), 1) << backwards.join(QStringLiteral(", ")).toStdString();
        s->close();
        settle();
    }
}

// In every window Tab goes round and comes back to where it started, having
// reached each of the window's boxes: no grid or box keeps it.
TEST_F(WindowKeys, TabGoesRoundEveryWindow)
{
    const int32_t frameId = drawOneFrame();
    ASSERT_GT(frameId, 0);
    for (const Opening& c : openings(frameId)) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow* s = open(c);
        ASSERT_NE(s, nullptr);
        activate();
        const QList<QWidget*> boxes = reachableBoxes(s->widget());
        if (boxes.size() < 2)
            continue;  // nowhere to go
        // A window that opens beside the drawing leaves the keyboard there.
        if (!s->widget()->isAncestorOf(focused())) {
            program->window().mdiArea()->setActiveSubWindow(s);
            const auto stop =
                std::find_if(boxes.begin(), boxes.end(), [](QWidget* w) { return w->focusPolicy() & Qt::TabFocus; });
            ASSERT_NE(stop, boxes.end());
            (*stop)->setFocus(Qt::TabFocusReason);
            settle();
        }
        const QList<Place> round = tabRound();
        ASSERT_FALSE(round.isEmpty()) << "Tab stays in " << here().w->objectName().toStdString();
        QList<QWidget*> visited;
        for (const Place& p : round)
            visited << p.w;
        for (QWidget* w : boxes)
            EXPECT_TRUE(reached(w, visited)) << w->objectName().toStdString() << " (" << w->metaObject()->className()
                                             << ") never reached";
        if (c.dialog) {
            s->close();
            settle();
        }
    }
}

// Every window of the workstation that opens with the keyboard has it in a
// box that takes typing where it has one, its proposed text selected so
// that typing replaces it, and never on a tab control's tabs while its
// page has a control.
TEST_F(WindowKeys, EveryWindowOpensWithTheKeyboardInABox)
{
    const int32_t frameId = drawOneFrame();
    ASSERT_GT(frameId, 0);
    auto typing = [](const QWidget* w) {
        if (const auto* line = qobject_cast<const QLineEdit*>(w))
            return !line->isReadOnly();
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            return combo->isEditable();
        if (const auto* grid = qobject_cast<const QTableView*>(w))
            return grid->editTriggers() != QAbstractItemView::NoEditTriggers;
        return false;
    };
    int looked = 0;
    for (const Opening& c : openings(frameId)) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow* s = open(c);
        ASSERT_NE(s, nullptr);
        activate();
        QWidget* window = s->widget();
        QWidget* f = focused();
        if (!f || !window->isAncestorOf(f)) {
            if (c.dialog) {
                s->close();
                settle();
            }
            continue;  // opened beside the drawing, which keeps the keyboard
        }
        ++looked;
        bool hasTypingBox = false, hasControl = false;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
                continue;
            hasTypingBox = hasTypingBox || typing(w);
            hasControl = hasControl || !qobject_cast<QTabBar*>(w);
        }
        QWidget* box = f;
        while (box->parentWidget() && box->parentWidget() != window && !typing(box))
            box = box->parentWidget();  // a combo's line, a grid's editor
        if (hasTypingBox)
            EXPECT_TRUE(typing(box)) << f->objectName().toStdString() << " (" << f->metaObject()->className() << ")";
        if (hasControl)
            EXPECT_EQ(qobject_cast<QTabBar*>(f), nullptr) << "the keyboard is on the tabs";
        if (auto* line = qobject_cast<QLineEdit*>(f); line && !line->text().isEmpty())
            EXPECT_EQ(line->selectedText(), line->text()) << f->objectName().toStdString();
        if (c.dialog) {
            s->close();
            settle();
        }
    }
    EXPECT_GT(looked, 10);
}

// A store document's lines are walked cell by cell; Tab after the last cell
// goes on to the next box and Shift+Tab before the first back to the
// document list.
TEST_F(WindowKeys, TabWalksAStoreDocumentsLinesAndLeavesThemAtEitherEnd)
{
    run("In_Docs");
    QMdiSubWindow* s = sub("Sclad_Doc_In_List");
    ASSERT_NE(s, nullptr);
    auto* doc = static_cast<StoreDocWindow*>(s->widget());
    QTableWidget* grid = doc->grid();
    auto* list = doc->findChild<QListWidget*>(QStringLiteral("DBList1"));
    ASSERT_NE(list, nullptr);
    activate();
    QList<QModelIndex> cells;  // shown, in reading order
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isRowHidden(r) && !grid->isColumnHidden(c))
                cells << grid->model()->index(r, c);
    ASSERT_GT(cells.size(), 10);

    list->setFocus(Qt::OtherFocusReason);
    for (const QModelIndex& cell : cells) {
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), grid);
        ASSERT_EQ(grid->currentIndex(), cell);
    }
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), doc->findChild<QPushButton*>(QStringLiteral("Add_line"))) << "the box under the lines";
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), grid);
    EXPECT_EQ(grid->currentIndex(), cells.last());
    for (qsizetype i = cells.size() - 1; i > 0; --i)
        press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentIndex(), cells.first());
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), list);
}

// An amount typed into the last extra charge is kept when Tab leaves the
// grid from it.
TEST_F(WindowKeys, TabOutOfTheLastExtraChargeKeepsWhatWasTyped)
{
    savedModule();
    run("mnu_Offerta_Propertis");
    auto* offer = child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    ASSERT_NE(offer, nullptr);
    activate();
    QTableWidget* charges = offer->MSFlexGrid1();
    const int last = charges->rowCount() - 1;
    ASSERT_GE(last, 0);
    // Shift+Tab from the box after the grid comes back at its last cell.
    offer->Command1()->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), charges);
    ASSERT_EQ(charges->currentIndex(), charges->model()->index(last, 1));
    typeHere("37.5");
    ASSERT_NE(focused(), charges) << "typing opens the cell";
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), offer->Command1()) << "Tab leaves the grid";
    EXPECT_EQ(offer->model().charges().rows().value(last).Price, 37.5);
}

// The price follows a correction as it is typed, before OK, as OK then
// stores and shows it, the extra charges included.
TEST_F(WindowKeys, ThePriceFollowsTheCorrectionAsItIsTyped)
{
    program->state().ConfigDb->execute(
        QStringLiteral("INSERT INTO AddCosts1 (id, name, Price, money) VALUES ('Transport', 'Transport', '83', 'USD')"));
    savedModule();
    run("mnu_Offerta_Propertis");
    auto* offer = child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    ASSERT_NE(offer, nullptr);
    auto* sum = offer->findChild<QLineEdit*>(QStringLiteral("TextOfferPriceCorrecSum"));
    ASSERT_NE(sum, nullptr);
    const QString uncorrected = offer->Price()->text();
    ASSERT_NE(vx::common::ValNum(QVariant(uncorrected)), 0);
    const char* storedOffer = "SELECT Variables FROM Offerta_propertis WHERE Offerta_id = ? AND ? > 0";
    const QVariant before = offerValue(storedOffer);

    type(offer->correctionBox(), QStringLiteral("-5.5"));
    EXPECT_NE(offer->Price()->text(), uncorrected);
    EXPECT_NE(sum->text(), QStringLiteral("0"));
    // A charge chosen after it is priced with the correction too.
    auto* kind = qobject_cast<QComboBox*>(offer->MSFlexGrid1()->cellWidget(0, 0));
    ASSERT_NE(kind, nullptr);
    kind->setCurrentIndex(kind->findText(QStringLiteral("Transport")));
    emit kind->activated(kind->currentIndex());
    settle();
    const QString typedPrice = offer->Price()->text(), typedSum = sum->text();
    EXPECT_EQ(offerValue(storedOffer), before) << "nothing is stored before OK";

    click(offer->OK_Command());
    ASSERT_EQ(sub("Propertis_Offerta_Form"), nullptr);
    run("mnu_Offerta_Propertis");
    offer = child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Price()->text(), typedPrice);
    EXPECT_EQ(offer->findChild<QLineEdit*>(QStringLiteral("TextOfferPriceCorrecSum"))->text(), typedSum);

    // The stored correction typed again shows the stored price again.
    type(offer->correctionBox(), QStringLiteral("-5"));
    type(offer->correctionBox(), QStringLiteral("-5.5"));
    EXPECT_EQ(offer->Price()->text(), typedPrice);
}

// A box a window refuses takes the typing again: the message is shown, and
// the keyboard is back in the refused box with its text selected, so that
// what is typed next replaces it and Enter tries again.
TEST_F(WindowKeys, ARefusedBoxTakesTheTypingAgain)
{
    activate();
    // New Module: a width that is no whole number, the height after it.
    QTest::keyClick(&program->window(), Qt::Key_N, Qt::ControlModifier);
    settle();
    auto* created = child<vx::drawing::New_Modul_Form>("New_Modul_Form");
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(focused(), created->L_Dim_Text);
    typeHere("1470.5");
    press(Qt::Key_Tab);
    typeHere("1420");
    press(Qt::Key_Return);
    ASSERT_EQ(form(), nullptr) << "the width is refused";
    EXPECT_NE(sub("Debug_form"), nullptr) << "the refusal is told";
    ASSERT_EQ(focused(), created->L_Dim_Text);
    EXPECT_EQ(created->L_Dim_Text->selectedText(), QStringLiteral("1470.5"));
    typeHere("1473");
    press(Qt::Key_Return);
    ASSERT_NE(form(), nullptr) << "Enter is New again";
    EXPECT_EQ(session().geometry().module.width, 1473);
    EXPECT_EQ(session().geometry().module.height, 1420);
    run("mnu_Modul_Save");

    // Module > Dimensions: the height refused, the width typed before it kept.
    run("mnu_Modul_dim");
    auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    ASSERT_EQ(focused(), dims->X_Dim);
    typeHere("1273");
    press(Qt::Key_Tab);
    typeHere("1437,5");
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(session().geometry().module.width, 1473) << "nothing changes";
    ASSERT_EQ(focused(), dims->Y_Dim);
    EXPECT_EQ(dims->Y_Dim->selectedText(), QStringLiteral("1437,5"));
    typeHere("1437");
    press(Qt::Key_Return);
    EXPECT_EQ(session().geometry().module.width, 1273);
    EXPECT_EQ(session().geometry().module.height, 1437);
    run("mnu_Modul_Save");

    // Module > Price: a count above what a module holds.
    run("mnu_Modul_Propertis");
    auto* price = child<vx::pricing::Modul_price_form>("Modul_price_form");
    ASSERT_NE(price, nullptr);
    type(price->Countidade, QStringLiteral("40000"));
    click(price->OK_Command);
    ASSERT_NE(sub("Modul_price_form"), nullptr);
    ASSERT_EQ(focused(), price->Countidade);
    EXPECT_EQ(price->Countidade->selectedText(), QStringLiteral("40000"));
    typeHere("3");
    press(Qt::Key_Return);
    EXPECT_EQ(sub("Modul_price_form"), nullptr) << "Enter is OK";
    EXPECT_EQ(offerValue("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?").toInt(), 3);
}

// A window shown again keeps the box the user was in, and what was typed
// there: the next key goes on from it.
TEST_F(WindowKeys, AWindowShownAgainKeepsTheBoxTheUserWasIn)
{
    newModule("1273", "1437");
    activate();
    run("mnu_Modul_dim");
    auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), dims->Y_Dim);
    press(Qt::Key_End);
    run("mnu_Modul_dim");
    ASSERT_EQ(child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form"), dims);
    EXPECT_EQ(focused(), dims->Y_Dim);
    typeHere("5");
    EXPECT_EQ(dims->Y_Dim->text(), QStringLiteral("14375"));
    EXPECT_EQ(dims->X_Dim->text(), QStringLiteral("1273"));
}

// Enter clicks the command button that has the keyboard, in every window;
// elsewhere it is the window's OK, but a multi-line box keeps its Enter.
TEST_F(WindowKeys, EnterClicksTheFocusedButtonElseOk)
{
    savedModule();
    activate();
    // OK by Enter in a box: the offer window and the module price window.
    run("mnu_Offerta_Propertis");
    auto* offer = child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    ASSERT_NE(offer, nullptr);
    type(offer->clientBox(), QStringLiteral("Vera Lind"));
    press(Qt::Key_Return);
    EXPECT_EQ(sub("Propertis_Offerta_Form"), nullptr) << "Enter is the offer window's OK";
    EXPECT_EQ(offerValue("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ? AND ? > 0").toString(),
              QStringLiteral("Vera Lind"));

    run("mnu_Modul_Propertis");
    auto* price = child<vx::pricing::Modul_price_form>("Modul_price_form");
    ASSERT_NE(price, nullptr);
    price->comment->setFocus(Qt::OtherFocusReason);
    typeHere("2 wings");
    press(Qt::Key_Return);
    ASSERT_NE(sub("Modul_price_form"), nullptr) << "the comment keeps its Enter";
    typeHere("oak");
    EXPECT_EQ(price->comment->toPlainText(), QStringLiteral("2 wings\noak"));
    // So does the charges' amount editor: the amount goes into its cell.
    ASSERT_GT(price->MSFlexGrid1->rowCount(), 0);
    emit price->MSFlexGrid1->cellClicked(0, 0);
    settle();
    typeHere("Mounting");
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), price->Text1);
    typeHere("37");
    press(Qt::Key_Return);
    ASSERT_NE(sub("Modul_price_form"), nullptr) << "the amount editor keeps its Enter";
    EXPECT_EQ(price->MSFlexGrid1->item(0, 1) ? price->MSFlexGrid1->item(0, 1)->text() : QString(), QStringLiteral("37"));
    price->Countidade->setFocus(Qt::TabFocusReason);
    typeHere("2");
    press(Qt::Key_Return);
    EXPECT_EQ(sub("Modul_price_form"), nullptr) << "Enter is the module price window's OK";
    EXPECT_EQ(offerValue("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?").toInt(), 2);

    // A focused button: Enter does what a click does, in windows that are
    // no dialogs.
    const int32_t frameId = idOf(vx::model::TypFrame);
    ASSERT_GT(frameId, 0);
    struct Case {
        const char* window;
        std::function<void()> open;
        const char* button;
    };
    const Case cases[] = {
        {"Propertis_Frame_form", [&] { program->drawingWorkbench().showProperties(vx::drawing::KindFrame, frameId); },
         "OK_Command"},
        {"Propertis_Offerta_Form", [&] { run("mnu_Offerta_Propertis"); }, "OK_Command"},
        {"Modul_price_form", [&] { run("mnu_Modul_Propertis"); }, "OK_Command"},
        {"Modul_price_form", [&] { run("mnu_Modul_Propertis"); }, "DimOffer"},  // a tool button
        {"Restore", [&] { run("mnuAdminRestore"); }, "Gen_Comm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.button);
        c.open();
        settle();
        QMdiSubWindow* s = sub(c.window);
        ASSERT_NE(s, nullptr);
        auto* button = s->widget()->findChild<QAbstractButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        program->window().mdiArea()->setActiveSubWindow(s);
        button->setFocus(Qt::TabFocusReason);
        settle();
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        press(Qt::Key_Return);
        EXPECT_EQ(clicked.size(), 1);
        if (QMdiSubWindow* left = sub(c.window)) {
            left->close();
            settle();
        }
    }
}

}  // namespace
