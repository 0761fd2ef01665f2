// The standards window in the workstation, opened from its menu item and
// driven with the mouse and keys as a desktop delivers them: values typed
// into the tree's nodes, the list walked, the tree's menus, New, Save,
// Delete and Import, and what the options panel shows of them.

#include "shell/workstation_fixture.h"

#include "catalogue/import/ImportStandard.h"
#include "database/demo_catalogue.h"
#include "drawing/Add_Obj_Form.h"
#include "drawing/draw_form_model.h"
#include "platform/db/database.h"
#include "properties/image_list.h"
#include "standards/Eval_obj_Form.h"
#include "standards/editor/Adm_Standart_form.h"
#include "standards/qstring_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace vx::shell::test;
using vx::standards::editor::Adm_Standart_form;

namespace {

class StandardsWindow : public WorkstationFixture {
protected:
    Adm_Standart_form* open()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuStandarts"));
        settle();
        return child<Adm_Standart_form>("Adm_Standart_form");
    }
    // A click on the tree's line of a node.
    void clickNode(Adm_Standart_form* w, const QString& key)
    {
        QTreeWidgetItem* found = nullptr;
        for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                found = *it;
        ASSERT_NE(found, nullptr) << key.toStdString();
        for (QTreeWidgetItem* p = found->parent(); p; p = p->parent())
            p->setExpanded(true);
        w->TreeView2->scrollToItem(found);
        settle();
        click(w->TreeView2->viewport(), w->TreeView2->visualItemRect(found).center());
    }
    QTreeWidgetItem* item(Adm_Standart_form* w, const QString& key)
    {
        for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }
    // A press and release as the window system delivers them, to whatever
    // takes the mouse there.
    static void desktopClick(QWidget* w, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* top = w->window();
        QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, w->mapTo(top, at));
        settle();
    }
    QPoint nodeCentre(Adm_Standart_form* w, const QString& key)
    {
        QTreeWidgetItem* found = item(w, key);
        if (!found)
            return {};
        for (QTreeWidgetItem* p = found->parent(); p; p = p->parent())
            p->setExpanded(true);
        w->TreeView2->scrollToItem(found);
        settle();
        return w->TreeView2->visualItemRect(found).center();
    }
    QPoint rowCentre(Adm_Standart_form* w, int row)
    {
        return w->DBGrid1->visualItemRect(w->DBGrid1->item(row, 0)).center();
    }
    // A right click on the tree as a desktop delivers it; inMenu runs once
    // the pop-up shows and has taken the keyboard. False when no menu showed.
    bool desktopRightClick(Adm_Standart_form* w, const QPoint& at, const std::function<void(QMenu*)>& inMenu)
    {
        bool shown = false;
        auto* poll = new QTimer(w);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, inMenu, &shown] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                poll->stop();
                shown = true;
                // The window system's news of the menu taking the keyboard
                // may still wait behind this timer (a slow machine): it comes
                // first, as on a desktop, or it would arrive after the menu
                // closed and leave the window without the keyboard.
                QApplication::processEvents();
                inMenu(m);
            }
        });
        // Polled at every turn of the menu's loop: the slow machine's order
        // (this timer before the window system's news) every time.
        poll->start(0);
        desktopClick(w->TreeView2->viewport(), at, Qt::RightButton);
        delete poll;
        return shown;
    }
    static void chooseItem(QMenu* m, const char* name)
    {
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String(name))
                m->setActiveAction(a);
        QTest::keyClick(m, Qt::Key_Return);
    }
    // The catalogue import from the window's Import button: the standard
    // named is chosen in the file and imported, the "update" box ticked as
    // asked. False when the import window or the standard did not show.
    bool importStandard(Adm_Standart_form* w, const QString& file, const QString& name, bool replace = false)
    {
        click(w->ComImport1);
        auto* import = child<vx::catalogue::ImportStandard>("ImportStandard");
        if (!import)
            return false;
        if (import->UpdateStand->isChecked() != replace)
            click(import->UpdateStand, QPointF(8, import->UpdateStand->height() / 2.0));
        if (import->UpdateStand->isChecked() != replace)
            return false;
        dialogs.queueText(file);
        click(import->Open_List2);
        QListWidgetItem* chosen = nullptr;
        for (int i = 0; i < import->ListExStand->count(); ++i)
            if (import->ListExStand->item(i)->text() == name)
                chosen = import->ListExStand->item(i);
        if (!chosen)
            return false;
        click(import->ListExStand->viewport(), import->ListExStand->visualItemRect(chosen).center());
        if (replace)
            dialogs.queueMsgBox(vx::ui::vbYes);
        click(import->CommImport);
        return true;
    }
    void closeImport()
    {
        if (auto* import = child<vx::catalogue::ImportStandard>("ImportStandard"))
            qobject_cast<QMdiSubWindow*>(import->parentWidget())->close();
        settle();
    }
    QString stored(const QString& name)
    {
        return program->state().CatalogDb->scalar(QStringLiteral("SELECT Corrections FROM Standart WHERE Name = ?"), {name})
            .toString();
    }
};

TEST_F(StandardsWindow, OpenEditSaveReopen)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->DBGrid1->rowCount(), 1);
    const QString name = w->DBGrid1->item(0, 0)->text();
    const QString before = stored(name);
    ASSERT_TRUE(before.contains(QStringLiteral("<D1C0B1>TT-1W</D1C0B1>")));

    // Selecting nodes and saving without an edit changes no byte.
    clickNode(w, QStringLiteral("D4B0"));
    clickNode(w, QStringLiteral("VarE6D3C0B1"));
    clickNode(w, QStringLiteral("D1C0B1"));
    EXPECT_TRUE(w->TxtCorValSm->isVisible());
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("TT-1W"));
    click(w->Save_Command);
    EXPECT_EQ(stored(name), before);
    // Update from construction with no module open does nothing.
    click(w->Update_Command);
    EXPECT_EQ(stored(name), before);

    clickNode(w, QStringLiteral("D1C0B1"));
    type(w->TxtCorValSm, QStringLiteral("TT-2W"));
    click(w->Save_Command);
    QString expected = before;
    expected.replace(QStringLiteral("<D1C0B1>TT-1W</D1C0B1>"), QStringLiteral("<D1C0B1>TT-2W</D1C0B1>"));
    EXPECT_EQ(stored(name), expected);
    // After the save the same node is shown again.
    EXPECT_EQ(w->LastSelectedNodKey(), QStringLiteral("D1C0B1"));

    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("standards_editor.png"));
    ASSERT_TRUE(w->grab().toImage().save(png));

    qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
    settle();
    EXPECT_EQ(child<Adm_Standart_form>("Adm_Standart_form"), nullptr);
    Adm_Standart_form* again = open();
    ASSERT_NE(again, nullptr);
    clickNode(again, QStringLiteral("D1C0B1"));
    EXPECT_EQ(again->TxtCorValSm->text(), QStringLiteral("TT-2W"));
}

// An accessory line typed under the mullion's list is stored with the CR LF
// line end the standard's lists are read by.
TEST_F(StandardsWindow, TypedListLinesEndInCrLf)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    const QString name = w->DBGrid1->item(0, 0)->text();
    const QString before = stored(name);
    const QString list = QStringLiteral("<D2B20>");
    const qsizetype at = before.indexOf(list);
    ASSERT_GE(at, 0);
    // The upper list, before the character 11 that ends it.
    const QString first = before.mid(at + list.size(), before.indexOf(QChar(11), at) - at - list.size());
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(first.contains(u'<'));
    clickNode(w, QStringLiteral("D2B20"));
    ASSERT_TRUE(w->TxtCorVal->isVisible());
    w->TxtCorVal->setFocus();
    QTest::keyClick(w->TxtCorVal, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w->TxtCorVal, Qt::Key_Return);
    QTest::keyClicks(w->TxtCorVal, QStringLiteral("FS-SCREW=4"));
    click(w->Save_Command);
    EXPECT_TRUE(stored(name).contains(list + first + QStringLiteral("\r\nFS-SCREW=4") + QChar(11)))
        << stored(name).toStdString();
}

// A save reads the saved standard back into the tree; the branches the user
// had opened stay open, so the node shown again can be seen.
TEST_F(StandardsWindow, SaveKeepsOpenBranches)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    auto item = [w](const char* key) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String(key))
                return *it;
        return nullptr;
    };
    clickNode(w, QStringLiteral("D4B0"));
    clickNode(w, QStringLiteral("D1C0B1"));
    type(w->TxtCorValSm, QStringLiteral("TT-3W"));
    click(w->Save_Command);
    ASSERT_EQ(w->LastSelectedNodKey(), QStringLiteral("D1C0B1"));
    ASSERT_NE(item("B0"), nullptr);
    EXPECT_TRUE(item("B0")->isExpanded());
    EXPECT_TRUE(item("B1")->isExpanded());
    EXPECT_TRUE(item("C0B1")->isExpanded());
    EXPECT_EQ(w->TreeView2->currentItem(), item("D1C0B1"));
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("TT-3W"));
}

// A cell's glazing deduction typed as no number is said when the box is
// left and not stored as 0: the save keeps the stored value; a number typed
// with the decimal comma is stored doubled.
TEST_F(StandardsWindow, GlazingDeductionThatIsNoNumber)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    const QString name = w->DBGrid1->item(0, 0)->text();
    const QString before = stored(name);
    ASSERT_TRUE(before.contains(QStringLiteral("<D3B10>\r\nDist_h_gl=10\r\nDist_l_gl=10</D3B10>")));
    clickNode(w, QStringLiteral("VarE9D3B10"));
    ASSERT_TRUE(w->TxtCorValSm->isVisible());
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("5"));
    auto said = [this] {
        return program->state().WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE instr(Message, ?) > 0"),
                                                 {QStringLiteral("The glazing deduction is not a number; it keeps the "
                                                                 "value it had: 6,5x")})
            .toInt();
    };
    w->TxtCorValSm->setFocus();
    QTest::keyClick(w->TxtCorValSm, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->TxtCorValSm, QStringLiteral("6,5x"));
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("6,5x"));
    QTest::keyClick(w->TxtCorValSm, Qt::Key_Tab);
    settle();
    EXPECT_EQ(said(), 1);
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("5"));
    click(w->Save_Command);
    EXPECT_EQ(stored(name), before);

    clickNode(w, QStringLiteral("VarE10D3B10"));
    w->TxtCorValSm->setFocus();
    QTest::keyClick(w->TxtCorValSm, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->TxtCorValSm, QStringLiteral("6,35"));
    QTest::keyClick(w->TxtCorValSm, Qt::Key_Tab);
    click(w->Save_Command);
    QString expected = before;
    expected.replace(QStringLiteral("Dist_l_gl=10</D3B10>"), QStringLiteral("Dist_l_gl=12.7</D3B10>"));
    EXPECT_EQ(stored(name), expected);
}

// The arrow keys walk the whole tree: a one-line value on the way does not
// take the focus from it; a click on such a value puts the focus in its box.
TEST_F(StandardsWindow, ArrowKeysWalkPastOneLineValues)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    clickNode(w, QStringLiteral("D4B0"));  // opens the frame
    w->TreeView2->setFocus();
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        key(w->TreeView2, Qt::Key_Down);
        settle();
        walked << w->TreeView2->currentItem()->data(0, Qt::UserRole).toString();
    }
    EXPECT_EQ(walked, (QStringList{"D6B0", "D7B0", "D8B0", "B1"}));
    EXPECT_TRUE(w->TreeView2->hasFocus());
    // D7B0's box showed its value on the way, and nothing was written.
    clickNode(w, QStringLiteral("D7B0"));
    EXPECT_TRUE(w->TxtCorValSm->hasFocus());
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("ST-F70"));
}


// A right click pops the node's menu and hides its value; after the menu is
// closed without a choice, a click on the same node shows its value again.
TEST_F(StandardsWindow, AClickOnTheSelectedNodeShowsItsValueAgainAfterItsMenu)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    const QPoint at = nodeCentre(w, QStringLiteral("VarE5D3B0"));
    desktopClick(w->TreeView2->viewport(), at);
    ASSERT_TRUE(w->TxtCorValSm->isVisible());
    QString menu;
    ASSERT_TRUE(desktopRightClick(w, at, [&](QMenu* m) {
        menu = m->objectName();
        QTest::keyClick(m, Qt::Key_Escape);
    }));
    EXPECT_EQ(menu, QStringLiteral("PMtoDelete"));
    EXPECT_FALSE(w->TxtCorValSm->isVisible());
    ASSERT_NE(item(w, QStringLiteral("VarE5D3B0")), nullptr);

    desktopClick(w->TreeView2->viewport(), at);
    EXPECT_TRUE(w->TxtCorValSm->isVisible());
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("6"));
    EXPECT_TRUE(w->TxtCorValSm->hasFocus());
}

// Walking the list of standards with the keys: each row shows its standard
// and the node shown before, and the keys stay in the list (the root's name
// box, shown again, does not take them).
TEST_F(StandardsWindow, TheListKeepsTheKeysWhileItsRowsShowTheirStandards)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    desktopClick(w->TreeView2->viewport(), nodeCentre(w, QStringLiteral("A1")));
    ASSERT_TRUE(w->TxtCorValSm->hasFocus());

    desktopClick(w->DBGrid1->viewport(), rowCentre(w, 1));
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("VX70 Door"));
    EXPECT_TRUE(w->DBGrid1->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    settle();
    EXPECT_EQ(w->DBGrid1->currentRow(), 0);
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("VX70 Window"));
    EXPECT_TRUE(w->DBGrid1->hasFocus());
    // A letter typed now is no new name for the standard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::NoModifier);
    settle();
    EXPECT_EQ(w->editor().name(), QStringLiteral("VX70 Window"));
    EXPECT_EQ(item(w, QStringLiteral("A1"))->text(0), QStringLiteral("Standard = VX70 Window"));
}


class StandardsAndPanel : public StandardsWindow {
protected:
    vx::standards::Eval_obj_Form* panel() { return child<vx::standards::Eval_obj_Form>("Eval_obj_Form"); }
    QStringList panelStandards()
    {
        QStringList out;
        for (int i = 0; i < panel()->DBCombo_Standart->count(); ++i)
            out << panel()->DBCombo_Standart->itemText(i);
        return out;
    }
    bool toolEnabled(int tool) { return palette()->button(tool)->isEnabled(); }
    // The door standard made the panel's choice by a double click on its row.
    Adm_Standart_form* openWithDoorChosen()
    {
        Adm_Standart_form* w = open();
        if (!w || w->DBGrid1->rowCount() != 2)
            return nullptr;
        desktopDoubleClick(w->DBGrid1->viewport(), rowCentre(w, 1));
        return w;
    }
};

// Deleting the standard the panel has chosen: the panel chooses none, as its
// box shows, and its element tools wait for a standard; new elements never
// take the deleted one's name.
TEST_F(StandardsAndPanel, DeletingThePanelsStandardLeavesThePanelWithoutOne)
{
    Adm_Standart_form* w = openWithDoorChosen();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(panel()->DBCombo_Standart->currentText(), QStringLiteral("VX70 Door"));
    ASSERT_TRUE(toolEnabled(vx::drawing::FRAME));
    dialogs.queueMsgBox(vx::ui::vbOK);
    click(w->Del_Command);
    ASSERT_EQ(panelStandards(), QStringList{QStringLiteral("VX70 Window")});
    EXPECT_EQ(panel()->DBCombo_Standart->currentText(), QString());
    EXPECT_EQ(session().edit().DBCombo_Standart, QString());
    EXPECT_FALSE(toolEnabled(vx::drawing::FRAME));
    EXPECT_FALSE(toolEnabled(vx::drawing::DOOR));
}

// Saving the panel's standard with an object added: the palette offers the
// tool of that object at once, and the tool chosen stays chosen.
TEST_F(StandardsAndPanel, SavingThePanelsStandardOffersTheToolOfItsNewObject)
{
    Adm_Standart_form* w = openWithDoorChosen();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(toolEnabled(vx::drawing::DOOR));
    ASSERT_FALSE(toolEnabled(vx::drawing::WINDOW));
    click(palette()->button(vx::drawing::DOOR));
    ASSERT_TRUE(palette()->button(vx::drawing::DOOR)->isChecked());
    const QPoint root = nodeCentre(w, QStringLiteral("A1"));
    desktopClick(w->TreeView2->viewport(), root);
    ASSERT_TRUE(desktopRightClick(w, root, [](QMenu* m) { chooseItem(m, "PMwing"); }));
    ASSERT_NE(item(w, QStringLiteral("B1")), nullptr);
    click(w->Save_Command);
    EXPECT_TRUE(stored(QStringLiteral("VX70 Door")).contains(QStringLiteral("<B1>")));
    EXPECT_TRUE(toolEnabled(vx::drawing::WINDOW));
    EXPECT_TRUE(toolEnabled(vx::drawing::DOOR));
    // The tool the user had chosen stays chosen.
    EXPECT_TRUE(palette()->button(vx::drawing::DOOR)->isChecked());
    EXPECT_EQ(panel()->DBCombo_Standart->currentText(), QStringLiteral("VX70 Door"));
    // The new wing's empty sections are no rules the tree hides.
    EXPECT_FALSE(w->LabelUnshown->isVisible());
}

// Standards brought in by the catalogue import from the window's Import
// button are in the panel's list at once.
TEST_F(StandardsAndPanel, ImportedStandardsAreInThePanelsListAtOnce)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("Other.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, other);
    vx::db::Database::open(other)->execute(
        QStringLiteral("UPDATE Standart SET Name = 'VX70 Terrace' WHERE Name = 'VX70 Door'"));
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(importStandard(w, other, QStringLiteral("VX70 Terrace")));
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);
    EXPECT_TRUE(panelStandards().contains(QStringLiteral("VX70 Terrace")));
    EXPECT_EQ(panel()->DBCombo_Standart->currentText(), QStringLiteral("VX70 Window"));
}


// New starts from the standard shown: its name and comment on the root, its
// coefficient in the box; saved under its own name it is a further row.
TEST_F(StandardsWindow, NewStartsFromTheStandardShown)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    desktopClick(w->DBGrid1->viewport(), rowCentre(w, 1));
    const QString comment = program->state().CatalogDb
                                ->scalar(QStringLiteral("SELECT comment FROM Standart WHERE Name = 'VX70 Door'"))
                                .toString();
    click(w->Command_new);
    ASSERT_EQ(w->TreeView2->topLevelItemCount(), 1);
    EXPECT_EQ(item(w, QStringLiteral("A1"))->text(0), QStringLiteral("Standard = VX70 Door"));
    EXPECT_EQ(w->koefDog->text(), QStringLiteral("1.5"));
    desktopClick(w->TreeView2->viewport(), nodeCentre(w, QStringLiteral("A1")));
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("VX70 Door"));
    EXPECT_EQ(w->TxtCorVal->toPlainText(), comment);

    // Its name is taken: the save is refused and no row is added.
    click(w->Save_Command);
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    type(w->TxtCorValSm, QStringLiteral("VX70 Door 2"));
    click(w->Save_Command);
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);
    EXPECT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT comment FROM Standart WHERE Name = 'VX70 Door 2'"))
                  .toString(),
              comment);
    EXPECT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT help_id_f FROM Standart WHERE Name = 'VX70 Door 2'"))
                  .toDouble(),
              1.5);
}


// The demo window standard's own blocks for vertical beams, for beams in a
// wing and for the cell in a wing stand under its beam and its cell, where
// the window shows them and a change of their values is seen; the drawing
// still takes them.
TEST_F(StandardsWindow, TheDemoBeamKindsAndCellInAWingShowUnderTheirObjects)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DBGrid1->item(0, 0)->text(), QStringLiteral("VX70 Window"));
    const std::pair<const char*, const char*> parts[] = {{"F22B20", "B20"}, {"F27B20", "B20"}, {"G11B10", "B10"}};
    for (const auto& [key, object] : parts) {
        QTreeWidgetItem* kind = item(w, QLatin1String(key));
        ASSERT_NE(kind, nullptr) << key;
        ASSERT_NE(kind->parent(), nullptr) << key;
        EXPECT_EQ(kind->parent()->data(0, Qt::UserRole).toString(), QLatin1String(object));
    }
    desktopClick(w->TreeView2->viewport(), nodeCentre(w, QStringLiteral("VarE9D3G11B10")));
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("4"));
    desktopClick(w->TreeView2->viewport(), nodeCentre(w, QStringLiteral("P0D0F22B20")));
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("VM7201"));
}


// The picture beside a value is the main window's picture of what the value
// means, drawn to the picture box (no word in its place), and it follows a
// choice made in the list.
TEST_F(StandardsWindow, TheValuesPictureExplainsIt)
{
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    auto shows = [w](const char* key) {
        if (QLatin1String(key) == QLatin1String("empty"))
            return w->Image1->text().isEmpty() && w->Image1->pixmap().isNull();
        const QImage expected = vx::properties::ImageList1(QLatin1String(key), w->Image1->size());
        const QImage shown = w->Image1->pixmap().toImage().convertToFormat(expected.format());
        return w->Image1->text().isEmpty() && shown == expected;
    };
    struct Case {
        const char* node;
        const char* picture;
    };
    const Case cases[] = {{"VarE1D3C0B1", "OverlapU"}, {"VarE4D3C0B1", "OverlapR"}, {"VarE9D3B10", "Glazing2"},
                          {"VarE6D3C0B1", "Pero"},     {"VarE5D3C0B1", "empty"}};
    for (const Case& c : cases) {
        desktopClick(w->TreeView2->viewport(), nodeCentre(w, QLatin1String(c.node)));
        EXPECT_TRUE(shows(c.picture)) << c.node << " " << w->Image1->text().toStdString();
    }
    desktopClick(w->TreeView2->viewport(), nodeCentre(w, QStringLiteral("VarE6D3C0B1")));
    ASSERT_TRUE(w->Combo1->isVisible());
    w->Combo1->setFocus();
    QTest::keyClick(w->Combo1, Qt::Key_Down);
    settle();
    EXPECT_EQ(w->Combo1->currentIndex(), 1);
    EXPECT_TRUE(shows("Rabbet"));
}

}  // namespace

namespace {

// A catalogue import from the window's Import button refreshes its list:
// the standard being edited stays the current row with what the user typed
// into it; only when the import replaced that standard's stored row is the
// row shown again as the import left it.
TEST_F(StandardsWindow, AnImportKeepsTheStandardBeingEditedAndItsTyping)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("Other.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, other);
    {
        auto src = vx::db::Database::open(other);
        src->execute(QStringLiteral("UPDATE Standart SET Name = 'VX70 Terrace' WHERE Name = 'VX70 Window'"));
        src->execute(QStringLiteral("UPDATE Standart SET comment = 'from the other catalogue' WHERE Name = 'VX70 Door'"));
    }
    struct Case {
        const char* imported;
        bool replace;          // the import's "update" box: an existing standard is overwritten
        const char* type;      // typed into the Door's value before the import
        const char* typed;     // what the box shows afterwards
        const char* comment;   // the Door's stored comment afterwards
    };
    const Case cases[] = {{"VX70 Terrace", false, "8,5", "8,5", nullptr},
                          {"VX70 Door", true, "7,5", "6", "from the other catalogue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imported);
        Adm_Standart_form* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->DBGrid1->item(1, 0)->text(), QStringLiteral("VX70 Door"));
        desktopClick(w->DBGrid1->viewport(), rowCentre(w, 1));
        desktopClick(w->TreeView2->viewport(), nodeCentre(w, QStringLiteral("VarE5D3B0")));
        type(w->TxtCorValSm, QLatin1String(c.type));

        ASSERT_TRUE(importStandard(w, other, QLatin1String(c.imported), c.replace));
        closeImport();

        ASSERT_EQ(child<Adm_Standart_form>("Adm_Standart_form"), w);
        ASSERT_GE(w->DBGrid1->currentRow(), 0);
        EXPECT_EQ(w->DBGrid1->item(w->DBGrid1->currentRow(), 0)->text(), QStringLiteral("VX70 Door"));
        EXPECT_EQ(item(w, QStringLiteral("A1"))->text(0), QStringLiteral("Standard = VX70 Door"));
        EXPECT_EQ(w->LastSelectedNodKey(), QStringLiteral("VarE5D3B0"));
        EXPECT_TRUE(w->TxtCorValSm->isVisible());
        EXPECT_EQ(w->TxtCorValSm->text(), QLatin1String(c.typed));
        if (c.comment)
            EXPECT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT comment FROM Standart WHERE Name = 'VX70 Door'"))
                          .toString(),
                      QLatin1String(c.comment));
        // Saved now, the Door keeps what the box shows.
        click(w->Save_Command);
        EXPECT_TRUE(stored(QStringLiteral("VX70 Door")).contains(QStringLiteral("=") + QLatin1String(c.typed)))
            << stored(QStringLiteral("VX70 Door")).toStdString();
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
        settle();
    }
}

// A new standard begun and named, not yet saved, is still there after an
// import of another standard, and its save adds it.
TEST_F(StandardsWindow, AnImportKeepsANewStandardNotYetSaved)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("Other.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, other);
    vx::db::Database::open(other)->execute(
        QStringLiteral("UPDATE Standart SET Name = 'VX70 Terrace' WHERE Name = 'VX70 Window'"));
    Adm_Standart_form* w = open();
    ASSERT_NE(w, nullptr);
    click(w->Command_new);
    desktopClick(w->TreeView2->viewport(), nodeCentre(w, QStringLiteral("A1")));
    type(w->TxtCorValSm, QStringLiteral("VX70 Porch"));

    ASSERT_TRUE(importStandard(w, other, QStringLiteral("VX70 Terrace")));
    closeImport();

    ASSERT_EQ(w->DBGrid1->rowCount(), 3);
    EXPECT_EQ(w->TreeView2->topLevelItemCount(), 1);
    EXPECT_EQ(item(w, QStringLiteral("A1"))->text(0), QStringLiteral("Standard = VX70 Porch"));
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("VX70 Porch"));
    click(w->Save_Command);
    EXPECT_EQ(w->DBGrid1->rowCount(), 4);
    EXPECT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Standart WHERE Name = 'VX70 Porch'"))
                  .toInt(),
              1);
}

}  // namespace
