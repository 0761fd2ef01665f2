// The beam property window opened from the drawing window with the right
// mouse button, edited with mouse and keys, saved with OK and All, and its
// settings menu used; a picture of it is kept beside the test program.

#include "workstation_fixture.h"

#include "drawing/Add_Obj_Form.h"
#include "drawing/Draw_Form.h"
#include "drawing/New_Modul_Form.h"
#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "geometry/working_session.h"
#include "model/edit_context.h"
#include "model/working_table_db.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "properties/Propertis_Beam_form.h"
#include "properties/Propertis_Frame_form.h"
#include "properties/frame_sketch_widgets.h"
#include "properties/property_form.h"
#include "properties/Propertis_Cell_form.h"
#include "shell/drawing_workbench.h"
#include "shell/module_storage_shell.h"
#include "standards/editor/Adm_Standart_form.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>

#include <QPointer>
#include <QMdiArea>
#include <QRegularExpression>
#include <QMdiSubWindow>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class PropertyWindows : public WorkstationFixture {
protected:
    vx::model::Construction stored()
    {
        vx::model::Construction c;
        vx::model::loadWorkingTable(*program->state().WorkDb, c);
        return c;
    }
    // A new module whose elements take the demo profiles chosen by hand.
    void newModuleWithProfiles(const char* width, const char* height)
    {
        newModule(width, height);
        OptionsPanel* panel = program->window().model().peers().optionsPanel;
        ASSERT_NE(panel, nullptr);
        panel->setModeTab(vx::model::ModeManual);
        panel->ModeTab_Click(0);
        vx::model::EditContext& e = session().edit();
        e.DBCombo_Frame = QStringLiteral("VF7001");
        e.DBCombo_Wing = QStringLiteral("VW7101");
        e.DBCombo_Beam = QStringLiteral("VM7201");
    }
    // A 1200 x 1500 frame with a mullion at 600 (id 4), drawn with the palette.
    void frameWithMullion(const char* width = "1200", const char* height = "1500", const char* at = "600")
    {
        ASSERT_NO_FATAL_FAILURE(newModuleWithProfiles(width, height));
        click(palette()->button(vx::drawing::FRAME));
        clickAt(600, 750);
        click(palette()->box(vx::drawing::BoxV_Beam));
        type(palette()->box(vx::drawing::BoxV_Beam), QString::fromLatin1(at));
        clickAt(600, 750);
        ASSERT_TRUE(session().construction().contains(4));
        ASSERT_EQ(session().construction().at(4).Typ, vx::model::TypBeam);
    }
    // On the open module: a frame, a mullion at 611,5 and a wing on either
    // side, drawn with the palette; then the selection tool.
    void twoLeafWindow()
    {
        click(palette()->button(vx::drawing::FRAME));
        clickAt(600, 700);
        click(palette()->box(vx::drawing::BoxV_Beam));
        type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("611,5"));
        clickAt(600, 700);
        use(vx::drawing::WINDOW, 300, 700);
        use(vx::drawing::WINDOW, 900, 700);
        click(palette()->button(vx::drawing::SELECT));
    }
    // A 1273 x 1437 frame split by a mullion typed at that place, a wing
    // drawn on either side; the wings in Id order.
    void wingsBesideTheMullion(const char* at, QList<int32_t>& wings)
    {
        ASSERT_NO_FATAL_FAILURE(frameWithMullion("1273", "1437", at));
        use(vx::drawing::WINDOW, 300, 718);
        use(vx::drawing::WINDOW, 950, 718);
        click(palette()->button(vx::drawing::SELECT));
        for (const auto& [rowId, row] : session().construction().rows)
            if (row.isWing())
                wings.append(rowId);
        ASSERT_EQ(wings.size(), 2);
    }
    // The cell window's filling typed over and stored with OK.
    void storeFill(vx::properties::Propertis_Cell_form* w, const char* pack)
    {
        clickNode(w, "NC1");
        ASSERT_TRUE(w->TxtCorValSm->isVisible());
        type(w->TxtCorValSm, QString::fromLatin1(pack));
        click(w->OK_Command);
        ASSERT_EQ(session().construction().at(w->model().Selected_Cell_Id).Fill, QString::fromLatin1(pack));
    }
    // A 1273 x 1437 module of that offer with a two-wing window whose kit is
    // made of one-wing kits; its wings by their place in the group.
    QMap<int, int32_t> twoWingWindow(int offer)
    {
        EXPECT_TRUE(importCommands(
            QStringLiteral("[OFFER]\r\nOFFER=%1\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=1273\r\nHEIGHT=1437\r\n"
                           "STANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(636;718)\r\n"
                           "DOWBLE_WINDOW(636;718;TT-2W-C)\r\nSAVE\r\n")
                .arg(offer)
                .toUtf8()));
        click(palette()->button(vx::drawing::SELECT));
        QMap<int, int32_t> byPlace;
        for (const auto& [rowId, row] : session().construction().rows)
            if (row.isWing())
                byPlace[row.Braders_n] = rowId;
        return byPlace;
    }
};

TEST_F(PropertyWindows, BeamWindowFromTheDrawingWindow)
{
    frameWithMullion();
    click(palette()->button(vx::drawing::SELECT));
    const int undoBefore = session().working().snapshots().UndoPos;
    clickAt(600, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    ASSERT_NE(w, nullptr) << "the right button on the mullion opens its window";
    EXPECT_EQ(w->model().Selected_Beam_Id, 4);
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(4)"));
    EXPECT_TRUE(w->OK_Command->isEnabled());
    EXPECT_FALSE(w->TxtCorValSm->isVisible()) << "no editor before a node is clicked";

    // OK without an edit: nothing written, no undo step.
    const vx::model::Construction::Rows before = session().construction().rows;
    click(w->OK_Command);
    EXPECT_TRUE(session().construction().rows == before);
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore);

    // A position that is no number is refused with a message.
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    clickNode(w, "A1");
    ASSERT_TRUE(w->TxtCorValSm->isVisible());
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("600"));
    type(w->TxtCorValSm, QStringLiteral("5x0"));
    click(w->OK_Command);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(session().construction().at(4).X_up, 600);

    // Typed as a number: the mullion moves, one undo step.
    type(w->TxtCorValSm, QStringLiteral("500"));
    click(w->OK_Command);
    EXPECT_EQ(session().construction().at(4).X_up, 500);
    EXPECT_EQ(stored().at(4).X_up, 500);
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore + 1);

    // The settings menu adds a cleaning value; it is typed and saved with All.
    QStringList offered;
    QString choice;  // the menu closed without a choice first
    w->popup = [&](const QList<QPair<QString, QString>>& items) -> QString {
        offered.clear();
        for (const auto& i : items)
            offered.append(i.first);
        return choice;
    };
    clickNode(w, "D1", Qt::RightButton);
    EXPECT_EQ(w->model().tree.indexOf(QStringLiteral("VarE7D1")), 0);
    choice = QStringLiteral("PMmSettingsBeamCleaning");
    clickNode(w, "D1", Qt::RightButton);
    EXPECT_TRUE(offered.contains(QStringLiteral("PMmSettingsBeamCleaning")));
    EXPECT_FALSE(offered.contains(QStringLiteral("PMmSettingsBeamNodesOverlap")));
    ASSERT_GT(w->model().tree.indexOf(QStringLiteral("VarE7D1")), 0);
    clickNode(w, "VarE7D1");
    type(w->TxtCorValSm, QStringLiteral("3"));
    click(w->ApplySelected);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Pl_mr"), session().construction().at(4).Variables),
              QStringLiteral("3"));
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore + 2);

    settle();
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("beam_properties.png"));
    ASSERT_TRUE(w->grab().toImage().save(png));

    // An edit and closing without saving: nothing changes.
    clickNode(w, "B0");
    type(w->TxtCorValSm, QStringLiteral("VM9999"));
    const vx::model::Construction::Rows saved = session().construction().rows;
    // The close asks about the typed value; No drops it.
    const QPointer<QWidget> open = w;
    dialogs.queueMsgBox(vx::ui::vbNo);
    (w->parentWidget() ? w->parentWidget() : static_cast<QWidget*>(w))->close();
    settle();
    EXPECT_TRUE(open.isNull()) << "No closes";
    EXPECT_TRUE(session().construction().rows == saved);
    EXPECT_EQ(session().construction().at(4).Up_prof, QStringLiteral("VM7201"));
}

// The beam's list box takes its look at every node click: the outline
// read-only, flat and tall; the accessory and operation lists editable, 3-D
// and of their own height, also right after the outline.
TEST_F(PropertyWindows, BeamWindowsListBoxTakesItsLookAtEveryNodeClick)
{
    frameWithMullion("1273", "1437", "611,5");
    click(palette()->button(vx::drawing::SELECT));
    clickAt(611.5, 700, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    ASSERT_NE(w, nullptr);
    w->TreeView2->expandAll();
    settle();
    using vx::properties::PropertyForm;
    struct Look {
        const char* node;
        bool readOnly;
        int heightTwips;
        const char* background;
    };
    const Look looks[] = {
        {"A3", true, 3090, "#AEB5BB"}, {"C2", false, 1545, "#B6C9C2"}, {"A3", true, 3090, "#AEB5BB"},
        {"C1", false, 1545, "#B6C9C2"}, {"A3", true, 3090, "#AEB5BB"},
    };
    for (const Look& l : looks) {
        clickNode(w, l.node);
        ASSERT_TRUE(w->TxtCorVal->isVisible()) << l.node;
        EXPECT_EQ(w->TxtCorVal->isReadOnly(), l.readOnly) << l.node;
        EXPECT_EQ(w->TxtCorVal->height(), PropertyForm::px(l.heightTwips)) << l.node;
        EXPECT_EQ(w->TxtCorVal->frameShadow(), l.readOnly ? QFrame::Plain : QFrame::Sunken) << l.node;
        EXPECT_TRUE(w->TxtCorVal->styleSheet().contains(QLatin1String(l.background))) << l.node;
        EXPECT_EQ(w->TxtCorVal2->isVisible(), QLatin1String(l.node) == QLatin1String("C1")) << l.node;
    }
}

// The frame's cut-dimension list shows the element as stored: an edit not
// yet saved leaves it, OK shows it again rebuilt, and so does coming back
// to the window after another window moved the wing.
TEST_F(PropertyWindows, FrameWindowsCutListShowsTheStoredElementAgainAfterARebuild)
{
    // The demo standard's frame, with its overlap among the settings.
    ASSERT_NO_FATAL_FAILURE(newModule("1273", "1437"));
    twoLeafWindow();
    clickAt(10, 700, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    w->TreeView2->expandAll();
    settle();
    clickNode(w, "A3");
    ASSERT_TRUE(w->TextAddAcc->isVisible());
    const QString stored = w->TextAddAcc->toPlainText();
    ASSERT_EQ(stored.count(u'\n'), 4) << stored.toStdString();

    clickNode(w, "VarE5D1");
    type(w->TxtCorValSm, QStringLiteral("15"));
    clickNode(w, "A3");
    EXPECT_EQ(w->TextAddAcc->toPlainText(), stored) << "an edit not saved is not in the list";
    click(w->OK_Command);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    EXPECT_TRUE(w->TextAddAcc->isVisible()) << "OK places the list again";
    EXPECT_NE(w->TextAddAcc->toPlainText(), stored) << "the list shows the overlap saved";
    EXPECT_EQ(w->TextAddAcc->toPlainText().count(u'\n'), 4) << w->TextAddAcc->toPlainText().toStdString();

    // The wing's window shows its list; the mullion moved in the beam
    // window; back in the frame window the list shows the wing as it is now.
    const vx::model::Construction& c = session().construction();
    int32_t wing = 0;
    for (const auto& [rowId, row] : c.rows)
        if (row.isWing() && !wing)
            wing = rowId;
    clickAt(c.at(wing).Real_x_up + 20, 700, Qt::RightButton);
    ASSERT_EQ(w->model().Selected_Frame_Id, wing);
    w->TreeView2->expandAll();
    settle();
    clickNode(w, "A3");
    const QString before = w->TextAddAcc->toPlainText();
    clickAt(611.5, 300, Qt::RightButton);
    auto* beam = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    ASSERT_NE(beam, nullptr);
    beam->showMessage = [&](const QString& m) { messages.append(m); };
    clickNode(beam, "A1");
    type(beam->TxtCorValSm, QStringLiteral("633,5"));
    click(beam->OK_Command);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    program->window().mdiArea()->setActiveSubWindow(frame);
    settle();
    EXPECT_TRUE(w->TextAddAcc->isVisible());
    EXPECT_NE(w->TextAddAcc->toPlainText(), before);
    EXPECT_EQ(w->TextAddAcc->toPlainText().count(u'\n'), 4) << w->TextAddAcc->toPlainText().toStdString();
}

// A value typed into the tree is stored by OK only: Esc, and the close box,
// ask before they drop it, and Yes stores it.
TEST_F(PropertyWindows, EscAndTheCloseBoxAskBeforeDroppingATypedValue)
{
    frameWithMullion();
    click(palette()->button(vx::drawing::SELECT));
    const QString question = vx::common::LangText(program->state(), QStringLiteral("Window_keys"), 1);
    for (const bool byCloseBox : {false, true})
    for (const int answer : {int(vx::ui::vbNo), int(vx::ui::vbYes)}) {
        SCOPED_TRACE(testing::Message() << answer << (byCloseBox ? " by the close box" : " by Esc"));
        const int before = int(session().construction().at(4).X_up);
        const int typed = byCloseBox ? 567 : 550;
        clickAt(before, 750, Qt::RightButton);
        auto* w = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
        ASSERT_NE(w, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        clickNode(w, "A1");
        ASSERT_TRUE(w->TxtCorValSm->isVisible());
        type(w->TxtCorValSm, QString::number(typed));
        const qsizetype calls = dialogs.calls.size();
        dialogs.queueMsgBox(answer);
        if (byCloseBox)
            ASSERT_TRUE(clickCloseBox(sub));
        else
            key(w->TxtCorValSm, Qt::Key_Escape);
        settle();
        ASSERT_EQ(dialogs.calls.size(), calls + 1);
        EXPECT_EQ(dialogs.calls.last().prompt, question);
        EXPECT_EQ(child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form"), nullptr);
        EXPECT_EQ(session().construction().at(4).X_up, answer == vx::ui::vbYes ? typed : before);
    }
}

// The tree is walked with the keys as with the mouse: a node reached by the
// arrows shows its editor while the keyboard stays in the tree, Tab takes it
// to the editor, and Enter there applies the window. A refresh from the
// model keeps the group the user closed, the node and the keyboard.
TEST_F(PropertyWindows, TheTreeIsWalkedByTheKeysAndEnterApplies)
{
    frameWithMullion("1273", "1437", "637");
    click(palette()->button(vx::drawing::SELECT));
    clickAt(637, 700, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Beam_Id, 4);
    program->window().activateWindow();
    QApplication::setActiveWindow(&program->window());
    w->TreeView2->setFocus(Qt::TabFocusReason);
    settle();
    auto press = [](int k) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        settle();
    };
    auto currentKey = [&] {
        QTreeWidgetItem* item = w->TreeView2->currentItem();
        int n = 0;
        for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it) {
            ++n;
            if (*it == item)
                return w->model().tree.at(n).key;
        }
        return QString();
    };
    // Down from the top to the profile, then up to the position.
    press(Qt::Key_Home);
    for (int i = 0; i < 20 && currentKey() != QLatin1String("B0"); ++i)
        press(Qt::Key_Down);
    ASSERT_EQ(currentKey(), QStringLiteral("B0"));
    EXPECT_TRUE(w->TxtCorValSm->isVisible()) << "the arrows show the node's editor";
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("VM7201"));
    EXPECT_EQ(QApplication::focusWidget(), w->TreeView2) << "the keyboard stays in the tree";
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    ASSERT_EQ(currentKey(), QStringLiteral("A1"));
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("637"));

    // Tab to the editor: what is typed replaces the value; Enter applies it.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->TxtCorValSm);
    EXPECT_EQ(w->TxtCorValSm->selectedText(), QStringLiteral("637"));
    for (const char* c = "641"; *c; ++c)
        press(*c);
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("641"));
    press(Qt::Key_Return);
    EXPECT_EQ(session().construction().at(4).X_up, 641) << "Enter in the editor applies it";
    EXPECT_EQ(stored().at(4).X_up, 641);

    // A value in the group D1 (the settings menu), so that it can be closed.
    w->popup = [](const QList<QPair<QString, QString>>&) { return QStringLiteral("PMmSettingsBeamCleaning"); };
    clickNode(w, "D1", Qt::RightButton);
    clickNode(w, "VarE7D1");
    type(w->TxtCorValSm, QStringLiteral("3"));
    click(w->OK_Command);
    w->Load_Variables();
    settle();
    ASSERT_GT(w->model().tree.indexOf(QStringLiteral("VarE7D1")), 0);

    // D1 closed with the keys, the keyboard back on the position.
    w->TreeView2->setFocus(Qt::TabFocusReason);
    settle();
    press(Qt::Key_Home);
    for (int i = 0; i < 20 && currentKey() != QLatin1String("D1"); ++i)
        press(Qt::Key_Down);
    ASSERT_EQ(currentKey(), QStringLiteral("D1"));
    press(Qt::Key_Left);
    ASSERT_FALSE(w->TreeView2->currentItem()->isExpanded());
    for (int i = 0; i < 20 && currentKey() != QLatin1String("A1"); ++i)
        press(Qt::Key_Up);
    ASSERT_EQ(currentKey(), QStringLiteral("A1"));
    w->Load_Variables();
    settle();
    EXPECT_EQ(currentKey(), QStringLiteral("A1")) << "the node stays selected";
    EXPECT_EQ(QApplication::focusWidget(), w->TreeView2) << "the keyboard stays in the tree";
    QTreeWidgetItem* d1 = nullptr;
    int n = 0;
    for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
        if (w->model().tree.at(++n).key == QLatin1String("D1"))
            d1 = *it;
    ASSERT_NE(d1, nullptr);
    EXPECT_FALSE(d1->isExpanded()) << "the group the user closed stays closed";
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("641"));

    // In the editor, a refresh leaves the keyboard and the text there.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->TxtCorValSm);
    w->Load_Variables();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), w->TxtCorValSm);
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("641"));
}

TEST_F(PropertyWindows, FrameWindowFromTheDrawingWindow)
{
    frameWithMullion();
    click(palette()->button(vx::drawing::SELECT));
    const int undoBefore = session().working().snapshots().UndoPos;
    clickAt(20, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr) << "the right button on the frame opens its window";
    const int32_t id = w->model().Selected_Frame_Id;
    ASSERT_TRUE(session().construction().contains(id));
    ASSERT_TRUE(session().construction().at(id).isFrame());
    EXPECT_TRUE(w->OK_Command->isEnabled());
    EXPECT_FALSE(w->TxtCorValSm->isVisible()) << "no editor before a node is clicked";

    // OK without an edit: nothing written, no undo step.
    const vx::model::Construction::Rows before = session().construction().rows;
    click(w->OK_Command);
    EXPECT_TRUE(session().construction().rows == before);
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore);

    // The left profile typed with keys and saved: one undo step, stored.
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    w->TreeView2->expandAll();  // the tree opens with its groups closed
    settle();
    clickNode(w, "B1");
    ASSERT_TRUE(w->TxtCorValSm->isVisible());
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("VF7001"));
    type(w->TxtCorValSm, QStringLiteral("VF7002"));
    click(w->OK_Command);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    EXPECT_EQ(session().construction().at(id).Left_prof, QStringLiteral("VF7002"));
    EXPECT_EQ(stored().at(id).Left_prof, QStringLiteral("VF7002"));
    EXPECT_EQ(session().construction().at(id).Up_prof, QStringLiteral("VF7001"));
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore + 1);
    // The rebuilt tree reopens the editor on the stored value.
    EXPECT_TRUE(w->TxtCorValSm->isVisible());
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("VF7002"));

    settle();
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("frame_properties.png"));
    ASSERT_TRUE(w->grab().toImage().save(png));

    // An edit and closing without saving: nothing changes.
    w->TreeView2->expandAll();
    settle();
    clickNode(w, "B0");
    ASSERT_EQ(w->model().memory.LastSelectedNodKey, QStringLiteral("B0"));
    type(w->TxtCorValSm, QStringLiteral("VF9999"));
    const vx::model::Construction::Rows saved = session().construction().rows;
    // The close asks about the typed value; No drops it.
    const QPointer<QWidget> open = w;
    dialogs.queueMsgBox(vx::ui::vbNo);
    (w->parentWidget() ? w->parentWidget() : static_cast<QWidget*>(w))->close();
    settle();
    EXPECT_TRUE(open.isNull()) << "No closes";
    EXPECT_TRUE(session().construction().rows == saved);
    EXPECT_EQ(session().construction().at(id).Up_prof, QStringLiteral("VF7001"));
}

// Accessory lines typed into the frame's list are stored with CR LF line
// ends, as the bill of materials reads them line by line.
TEST_F(PropertyWindows, FrameWindowStoresTypedListsLineByLine)
{
    frameWithMullion();
    click(palette()->button(vx::drawing::SELECT));
    clickAt(20, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    const int32_t id = w->model().Selected_Frame_Id;
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    clickNode(w, "C1");
    ASSERT_TRUE(w->TxtCorVal->isVisible());
    w->TxtCorVal->setFocus();
    QTest::keyClicks(w->TxtCorVal, QStringLiteral("FS-SCREW=8"));
    QTest::keyClick(w->TxtCorVal, Qt::Key_Return);
    QTest::keyClicks(w->TxtCorVal, QStringLiteral("GL-BLOCK=4"));
    click(w->OK_Command);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    EXPECT_EQ(session().construction().at(id).accessories, QStringLiteral("FS-SCREW=8\r\nGL-BLOCK=4"));
    EXPECT_EQ(stored().at(id).accessories, QStringLiteral("FS-SCREW=8\r\nGL-BLOCK=4"));
}

TEST_F(PropertyWindows, CellWindowFromTheDrawingWindow)
{
    frameWithMullion();
    click(palette()->button(vx::drawing::SELECT));
    const int undoBefore = session().working().snapshots().UndoPos;
    clickAt(300, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(w, nullptr) << "the right button on the left field opens its window";
    const int32_t cell = w->model().Selected_Cell_Id;
    ASSERT_TRUE(session().construction().at(cell).isCell());

    const vx::model::Construction::Rows before = session().construction().rows;
    click(w->OK_Command);
    EXPECT_TRUE(session().construction().rows == before) << "no edit, no change";
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore);

    // A glazing distance typed through the tree's node and the one-line box.
    auto clickCellNode = [&](const char* key) {
        const int index = w->model().tree.indexOf(QString::fromLatin1(key));
        ASSERT_GT(index, 0) << key;
        int n = 0;
        for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
            if (++n == index)
                click(w->TreeView2->viewport(), w->TreeView2->visualItemRect(*it).center());
    };
    clickCellNode("CorE00D1");
    ASSERT_TRUE(w->TxtCorValSm->isVisible());
    type(w->TxtCorValSm, QStringLiteral("5"));
    click(w->OK_Command);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Dist_h_gl"), session().construction().at(cell).Variables),
              QStringLiteral("10"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Dist_h_gl"), stored().at(cell).Variables), QStringLiteral("10"));
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore + 1);

    // A width that is no number is refused with a message.
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    clickCellNode("A1");
    type(w->TxtCorValSm, QStringLiteral("wide"));
    const vx::model::Construction::Rows kept = session().construction().rows;
    click(w->OK_Command);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(session().construction().rows == kept);
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("wide")) << "the refused value stays in view";

    settle();
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("cell_properties.png"));
    ASSERT_TRUE(w->grab().toImage().save(png));
    (w->parentWidget() ? w->parentWidget() : static_cast<QWidget*>(w))->close();
    settle();
    EXPECT_TRUE(session().construction().rows == kept);
}

// A cell whose glass pack the glazing catalogue no longer holds: the cell
// window opened on it from the drawing tells it once, in the message window
// that the line opens, and still has the keyboard afterwards; the first click
// in its tree tells it once more, as every click on the filling does, and
// brings no second fill of the tree with it.
TEST_F(PropertyWindows, CellWindowKeepsTheKeyboardWhenItsFillTellsAMissingGlassPack)
{
    frameWithMullion("1273", "1437", "611,5");
    click(palette()->button(vx::drawing::SELECT));
    clickAt(950, 718, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(w, nullptr);
    const int32_t cell = w->model().Selected_Cell_Id;
    ASSERT_NO_FATAL_FAILURE(storeFill(w, "4-16-4LE"));
    clickNode(w, "A1");  // the node the next fill selects again
    program->state().GlazingDb->execute(QStringLiteral("DELETE FROM gl_packed WHERE Id = '4-16-4LE'"));
    QMdiArea* area = program->window().mdiArea();
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("Debug_form"))
            ASSERT_TRUE(clickCloseBox(sub));
    ASSERT_TRUE(logged().isEmpty());

    clickAt(950, 718, Qt::RightButton);
    ASSERT_EQ(w->model().Selected_Cell_Id, cell);
    ASSERT_EQ(logged().size(), 1) << logged().join(u'\n').toStdString();
    EXPECT_TRUE(logged().first().contains(QStringLiteral("4-16-4LE"))) << logged().first().toStdString();
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget(), w) << area->activeSubWindow()->objectName().toStdString();
    QWidget* keyboard = QApplication::focusWidget();
    EXPECT_TRUE(keyboard && (keyboard == w || w->isAncestorOf(keyboard)))
        << (keyboard ? keyboard->objectName().toStdString() : "none");

    clickNode(w, "NC1");
    EXPECT_EQ(logged().size(), 2) << logged().join(u'\n').toStdString();
    EXPECT_TRUE(w->TxtCorValSm->hasFocus());
}

// An OK whose fresh fill tells a missing glass pack opens the message window
// over the cell window: the cell window keeps the keyboard all the same, so
// the next click in its tree is no return to the window that fills it again
// and tells the pack once more; a click on the filling tells it, as ever.
TEST_F(PropertyWindows, CellWindowKeepsTheKeyboardAfterAnOkThatTellsAMissingGlassPack)
{
    frameWithMullion("1273", "1437", "611,5");
    click(palette()->button(vx::drawing::SELECT));
    clickAt(950, 718, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(logged().isEmpty()) << logged().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(storeFill(w, "4-16-4XX"));
    ASSERT_FALSE(logged().isEmpty()) << "the fill after OK tells the pack";

    QMdiArea* area = program->window().mdiArea();
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget(), w) << area->activeSubWindow()->widget()->objectName().toStdString();
    QWidget* keyboard = QApplication::focusWidget();
    EXPECT_TRUE(keyboard && (keyboard == w || w->isAncestorOf(keyboard)))
        << (keyboard ? keyboard->objectName().toStdString() : "none");

    const qsizetype told = logged().size();
    clickNode(w, "A2");
    EXPECT_EQ(logged().size(), told) << logged().join(u'\n').toStdString();
    EXPECT_TRUE(w->TxtCorValSm->hasFocus());
    clickNode(w, "NC1");
    EXPECT_EQ(logged().size(), told + 1) << logged().join(u'\n').toStdString();
}

// A glazing or blind catalogue that cannot be read is an error of the cell
// window, told as such: not the switchable warning of a glass pack or blind
// the catalogue does not hold, which the user's switches may silence.
TEST_F(PropertyWindows, CellWindowTellsACatalogueItCannotReadAsAnError)
{
    setSetting(QStringLiteral("CANTFINDELEMENT_Glazing"), QStringLiteral("0"));
    setSetting(QStringLiteral("CANTFINDELEMENT_BLIND"), QStringLiteral("0"));
    setSetting(QStringLiteral("DisableWarnings"), QStringLiteral("1"));
    frameWithMullion("1273", "1437", "611,5");
    click(palette()->button(vx::drawing::SELECT));
    ASSERT_TRUE(addOnsOnOpenModule(true));
    int32_t cell = 0;
    for (const auto& [rowId, row] : session().construction().rows)
        if (!vx::common::VarGet(QStringLiteral("BlindS00"), row.exNodes).isEmpty())
            cell = rowId;
    ASSERT_GT(cell, 0);
    const vx::model::Element& e = session().construction().at(cell);
    const double x = (e.Real_x_up + e.Real_x_down) / 2, y = (e.Real_y_up + e.Real_y_down) / 2;
    clickAt(x, y, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Cell_Id, cell);
    ASSERT_NO_FATAL_FAILURE(storeFill(w, "4-16-4LE"));
    program->state().GlazingDb->execute(QStringLiteral("ALTER TABLE gl_packed RENAME TO gl_packed_gone"));
    program->state().CatalogDb->execute(QStringLiteral("ALTER TABLE Blinds RENAME TO Blinds_gone"));

    struct Case {
        const char* node;
        const char* line;
    } cases[] = {{"NC1", "Error LoadObkov = "}, {"NC2", "Error FillBlindS = "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const int errors = program->state().ErrorCount;
        const qsizetype before = logged().size();
        clickNode(w, c.node);
        const QStringList told = loggedSince(before);
        EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                                [&](const QString& l) { return l.contains(QLatin1String(c.line)); }))
            << told.join(u'\n').toStdString();
        EXPECT_GT(program->state().ErrorCount, errors);
    }
}

// The outline texts of a shaped cell and of its glass, read in the cell
// window, write their figures with the system's decimal separator: under a
// comma the same figures as under a point, each with a comma.
TEST_F(PropertyWindows, TheCellWindowsOutlineTextsUseTheSystemsSeparator)
{
    ASSERT_NO_FATAL_FAILURE(newModuleWithProfiles("1273", "1437"));
    session().edit().DBCombo_Glazing = QStringLiteral("4-16-4LE");
    use(vx::drawing::FRAME, 636, 718);
    type(palette()->box(vx::drawing::BoxArc_L), QStringLiteral("400,5"));
    type(palette()->box(vx::drawing::BoxArc_H), QStringLiteral("300"));
    use(vx::drawing::ARC, 10, 10);
    type(palette()->box(vx::drawing::BoxCut_L), QStringLiteral("200"));
    type(palette()->box(vx::drawing::BoxCut_H), QStringLiteral("150,5"));
    use(vx::drawing::CUT, 1263, 10);
    click(palette()->button(vx::drawing::SELECT));

    // The texts of the cell's outline node and of its glass node.
    auto texts = [&](QChar separator) {
        vx::vb::setDecimalSeparatorOverride(separator);
        clickAt(636, 718, Qt::RightButton);
        QStringList out;
        auto* w = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
        if (!w)
            return out;
        for (const char* tag : {"valA", "valB"})
            for (int i = 1; i <= w->model().tree.count(); ++i)
                if (w->model().tree.at(i).tag == QLatin1String(tag)) {
                    clickNode(w, w->model().tree.at(i).key.toLatin1().constData());
                    out << w->TextAddAcc->toPlainText();
                }
        (w->parentWidget() ? w->parentWidget() : static_cast<QWidget*>(w))->close();
        settle();
        return out;
    };
    const QStringList point = texts(u'.');
    const QStringList comma = texts(u',');
    vx::vb::setDecimalSeparatorOverride(QChar());
    ASSERT_EQ(point.size(), 2);
    ASSERT_EQ(comma.size(), 2);
    const QRegularExpression fraction(QStringLiteral("\\d[.,]\\d"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(comma[i].toStdString());
        EXPECT_TRUE(point[i].contains(fraction)) << "the shaped corners give figures with tenths";
        EXPECT_FALSE(comma[i].contains(QRegularExpression(QStringLiteral("\\d\\.\\d"))));
        QString back = comma[i];
        EXPECT_EQ(back.replace(u',', u'.'), point[i]);
    }
}

// A height typed for a field beside a mullion, with no transom above or
// below it, moves nothing: OK says so and keeps what is typed; a width the
// mullion takes up is stored.
TEST_F(PropertyWindows, CellWindowSaysWhenNoNeighbourTakesUpATypedSize)
{
    frameWithMullion("1273", "1437", "611,5");
    click(palette()->button(vx::drawing::SELECT));
    clickAt(300, 700, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(w, nullptr);
    const int32_t cell = w->model().Selected_Cell_Id;
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    const vx::model::Construction::Rows before = session().construction().rows;
    const int undoBefore = session().working().snapshots().UndoPos;
    clickNode(w, "A2");
    type(w->TxtCorValSm, QStringLiteral("1000"));
    click(w->OK_Command);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toStdString(),
              QString(vx::common::LangText(program->state(), QStringLiteral("Propertis_Cell_form"), 105) +
                      QStringLiteral(" 1000"))
                  .toStdString());
    EXPECT_TRUE(session().construction().rows == before);
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore);
    EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("1000"));

    messages.clear();
    clickNode(w, "A2");
    type(w->TxtCorValSm, QStringLiteral("1297"));  // the present height again
    clickNode(w, "A1");
    type(w->TxtCorValSm, QStringLiteral("450,5"));
    click(w->OK_Command);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(session().construction().at(cell).Real_x_down - session().construction().at(cell).Real_x_up, 450.5);
    EXPECT_EQ(stored().at(4).X_up, 562.5);  // the mullion, 70 + 450,5 + 42 from the left
}

TEST_F(PropertyWindows, CellWindowBlindGoesToItsGroup)
{
    frameWithMullion();
    click(palette()->button(vx::drawing::SELECT));
    // A blind over both fields, led by the left one.
    for (int32_t cell : {5, 6}) {
        ASSERT_EQ(session().construction().at(cell).subtyp, vx::model::SubCellPlain);
        session().construction().at(cell).exNodes = QStringLiteral(
            "\r\nBlindS00=RB-37\r\nBlindS00AccColor=\r\nBlindS00SelStr=(5)(6)\r\nBlindS00CrC=0;0;0;0\r\n");
    }
    session().working().store();
    clickAt(300, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Cell_Id, 5);
    ASSERT_TRUE(w->model().isBlindLeader());
    const int index = w->model().tree.indexOf(QStringLiteral("NC2"));
    int n = 0;
    for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
        if (++n == index)
            click(w->TreeView2->viewport(), w->TreeView2->visualItemRect(*it).center());
    ASSERT_TRUE(w->TxtCorValSm->isVisible());
    EXPECT_EQ(w->LabelSillName->text(), QStringLiteral("Roller blind 37")) << "the blind's name from the catalogue";
    type(w->TxtCorValSm, QStringLiteral("RB-MIN"));
    click(w->OK_Command);
    for (int32_t cell : {5, 6}) {
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("BlindS00"), session().construction().at(cell).exNodes),
                  QStringLiteral("RB-MIN")) << cell;
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("BlindS00"), stored().at(cell).exNodes), QStringLiteral("RB-MIN"))
            << cell;
    }

    // A correction typed on the leading field goes to the group as well.
    const int upper = w->model().tree.indexOf(QStringLiteral("BlindS00CrCUp"));
    ASSERT_GT(upper, 0);
    n = 0;
    for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
        if (++n == upper)
            click(w->TreeView2->viewport(), w->TreeView2->visualItemRect(*it).center());
    ASSERT_TRUE(w->TxtCorValSm->isVisible());
    type(w->TxtCorValSm, QStringLiteral("12"));
    click(w->OK_Command);
    for (int32_t cell : {5, 6}) {
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("BlindS00CrC"), session().construction().at(cell).exNodes),
                  QStringLiteral("12;0;0;0")) << cell;
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("BlindS00CrC"), stored().at(cell).exNodes),
                  QStringLiteral("12;0;0;0")) << cell;
    }
}

// Collapsing a group while a node with children shows its editor (the
// glass pack, the blind of the cell that leads its group) hides the editor
// and its panels, as a click on any other group does.
TEST_F(PropertyWindows, CellWindowCollapseHidesTheEditorOfAGroupNode)
{
    frameWithMullion("1273", "1437", "611.7");
    click(palette()->button(vx::drawing::SELECT));
    for (int32_t cell : {5, 6}) {
        session().construction().at(cell).Fill = QStringLiteral("4-16-4LE");
        session().construction().at(cell).exNodes = QStringLiteral(
            "\r\nBlindS00=RB-37\r\nBlindS00AccColor=\r\nBlindS00SelStr=(5)(6)\r\nBlindS00CrC=0;0;0;0\r\n");
    }
    session().working().store();
    clickAt(300, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Cell_Id, 5);
    auto item = [&](const char* key) -> QTreeWidgetItem* {
        const int index = w->model().tree.indexOf(QString::fromLatin1(key));
        int n = 0;
        for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
            if (++n == index)
                return *it;
        return nullptr;
    };
    // The group whose arrow is clicked, with the group node shown before it.
    struct Case {
        const char* shown;
        const char* collapsed;
    };
    for (const Case& c : {Case{"NC1", "NC1"}, Case{"NC2", "NC2"}, Case{"NC1", "NC0"}}) {
        SCOPED_TRACE(std::string(c.shown) + " shown, " + c.collapsed + " collapsed");
        for (const char* key : {"NC0", "NC1", "NC2"})
            item(key)->setExpanded(true);
        clickNode(w, c.shown);
        ASSERT_TRUE(w->TxtCorValSm->isVisible());
        ASSERT_TRUE(std::strcmp(c.shown, "NC1") ? w->LabelSillName->isVisible() : w->F_obkov->isVisible());
        QTreeWidgetItem* group = item(c.collapsed);
        const QRect r = w->TreeView2->visualItemRect(group);
        // The arrow sits in the indentation left of the item's text.
        click(w->TreeView2->viewport(), QPointF(r.left() - w->TreeView2->indentation() / 2.0, r.center().y()));
        ASSERT_FALSE(group->isExpanded());
        EXPECT_FALSE(w->TxtCorValSm->isVisible());
        EXPECT_FALSE(w->F_obkov->isVisible());
        EXPECT_FALSE(w->TextAddAcc->isVisible());
        EXPECT_FALSE(w->LabelSillName->isVisible());
    }
    // The refill after OK closes again the group the user closed, and the
    // glass pack's editor stays.
    clickNode(w, "NC1");
    type(w->TxtCorValSm, QStringLiteral("4-16-ORN4"));
    click(w->OK_Command);
    EXPECT_EQ(session().construction().at(5).Fill, QStringLiteral("4-16-ORN4"));
    EXPECT_FALSE(item("NC0")->isExpanded());
    EXPECT_TRUE(w->TxtCorValSm->isVisible());
    EXPECT_TRUE(w->F_obkov->isVisible());
}

// After a save the drawing shows the selection the commands act on: the
// beam window's OK and the All of the cell and frame windows keep the
// selection and draw it again; the cell window's OK with a change leaves
// nothing selected.
TEST_F(PropertyWindows, SelectionDrawnAsItStandsAfterASave)
{
    frameWithMullion("1273", "1437", "611.7");
    click(palette()->button(vx::drawing::SELECT));
    // Pixels of the drawing in the selection's red.
    auto highlighted = [&] {
        settle();
        const QImage img = form()->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return n;
    };
    clickAt(611.7, 750, Qt::RightButton);
    auto* beam = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    ASSERT_NE(beam, nullptr);
    ASSERT_GT(highlighted(), 0) << "the beam is drawn selected";
    clickNode(beam, "A1");
    type(beam->TxtCorValSm, QStringLiteral("640,3"));
    click(beam->OK_Command);
    ASSERT_EQ(session().construction().at(4).X_up, 640.3);
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(4)"));
    EXPECT_GT(highlighted(), 0) << "beam OK: the beam is still selected and drawn so";

    clickAt(300, 750, Qt::RightButton);
    auto* cell = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(cell, nullptr);
    const int32_t id = cell->model().Selected_Cell_Id;
    ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(%1)").arg(id));
    ASSERT_GT(highlighted(), 0);
    clickNode(cell, "C2");
    QTest::keyClicks(cell->TxtCorVal, QStringLiteral("drill 8"));
    click(cell->ApplySelected);
    ASSERT_EQ(session().construction().at(id).MachineOperations, QStringLiteral("drill 8"));
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(%1)").arg(id));
    EXPECT_GT(highlighted(), 0) << "cell All: the cell is still selected and drawn so";

    clickNode(cell, "CorE00D1");
    type(cell->TxtCorValSm, QStringLiteral("6,25"));
    click(cell->OK_Command);
    ASSERT_EQ(vx::common::VarGet(QStringLiteral("Dist_h_gl"), session().construction().at(id).Variables).replace(u',', u'.'),
              QStringLiteral("12.5"));
    EXPECT_EQ(session().state().SelectedIds, QString()) << "cell OK with a change: nothing selected";
    EXPECT_EQ(highlighted(), 0);

    clickAt(20, 750, Qt::RightButton);
    auto* frame = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(frame, nullptr);
    const int32_t frameId = frame->model().Selected_Frame_Id;
    ASSERT_GT(highlighted(), 0);
    clickNode(frame, "C2");
    QTest::keyClicks(frame->TxtCorVal, QStringLiteral("mill 4"));
    click(frame->ApplySelected);
    ASSERT_EQ(session().construction().at(frameId).MachineOperations, QStringLiteral("mill 4"));
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(%1)").arg(frameId));
    EXPECT_GT(highlighted(), 0) << "frame All: the frame is still selected and drawn so";
}

// A wing whose stored opening code the list has no item for: the click on
// the opening node says so in the message log, naming the wing, and OK
// without a choice keeps the code.
TEST_F(PropertyWindows, WingWindowTellsAnUnknownOpeningCode)
{
    frameWithMullion();
    use(vx::drawing::WINDOW, 300, 750);
    click(palette()->button(vx::drawing::SELECT));
    int32_t wing = 0;
    for (const auto& [rowId, row] : session().construction().rows)
        if (row.isWing())
            wing = rowId;
    ASSERT_GT(wing, 0);
    vx::model::Element& e = session().construction().at(wing);
    e.Variables = vx::common::VarSet(QStringLiteral("Opening"), QStringLiteral("17"), e.Variables);
    session().working().store();
    clickAt(e.Real_x_up + 20, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Frame_Id, wing);
    w->TreeView2->expandAll();
    settle();
    program->log().debugForm().setOpen(false);  // closing discards the lines
    clickNode(w, "VarEopen");
    const QStringList lines = program->log().debugForm().lines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("opening code 17"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(QString::number(wing))) << lines.first().toStdString();
    EXPECT_EQ(w->ImageCombo1->currentIndex(), -1);
    const vx::model::Construction::Rows before = session().construction().rows;
    click(w->OK_Command);
    EXPECT_TRUE(session().construction().rows == before);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Opening"), stored().at(wing).Variables), QStringLiteral("17"));
}

TEST_F(PropertyWindows, WingWindowSketchesMenusAndAll)
{
    frameWithMullion();
    use(vx::drawing::WINDOW, 300, 750);
    use(vx::drawing::WINDOW, 900, 750);
    click(palette()->button(vx::drawing::SELECT));
    const vx::model::Construction& c = session().construction();
    QList<int32_t> wings;
    for (const auto& [rowId, row] : c.rows)
        if (row.isWing())
            wings.append(rowId);
    ASSERT_EQ(wings.size(), 2);
    // The left wing carries a handle on its left side.
    session().construction().at(wings[0]).Variables =
        vx::common::VarSet(QStringLiteral("Handle_Side"), 1,
                           vx::common::VarSet(QStringLiteral("Handle_Flag"), 1, c.at(wings[0]).Variables));
    session().working().store();
    const int undoBefore = session().working().snapshots().UndoPos;
    // The left wing's own band, inside the frame's.
    const vx::model::Element& left = c.at(wings[0]);
    clickAt(left.Real_x_up + 20, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Frame_Id, wings[0]) << "the right button on the wing opens its window";
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    w->TreeView2->expandAll();
    settle();

    // The corner sketch: a press on the upper-left corner square steps it.
    clickNode(w, "F1Nodes");
    ASSERT_TRUE(w->FrameU->isVisible());
    EXPECT_FALSE(w->TxtCorValSm->isVisible());
    click(w->FrameU, QPointF(100 / 15.0, 100 / 15.0));
    EXPECT_EQ(w->model().tree.find(QStringLiteral("F1Nodes"))->tag, QStringLiteral("1000"));

    // The kit node shows the kit panel, the colour list where it can be used.
    clickNode(w, "VarEobkov");
    ASSERT_TRUE(w->TxtCorValSm->isVisible());
    EXPECT_EQ(w->F_obkov->isVisible(), !w->TxtCorValSm->text().trimmed().isEmpty()) << "a blank kit looks up nothing";
    EXPECT_TRUE(w->rect().contains(w->Hardware_Color->geometry())) << "the colour list lies inside the window";

    // The wing menu adds a bottom correction; it is typed and saved with All
    // into both selected wings, and the corner type with it.
    QStringList offered;
    w->popup = [&](const QList<QPair<QString, QString>>& items) -> QString {
        offered.clear();
        for (const auto& i : items)
            offered.append(i.first);
        return QStringLiteral("Mnu_Wing_Bottom_Additional_corr");
    };
    clickNode(w, "D1B1", Qt::RightButton);
    EXPECT_FALSE(offered.contains(QStringLiteral("Mnu_L_corr")));
    ASSERT_GT(w->model().tree.indexOf(QStringLiteral("VarE13D3B1")), 0);
    w->TreeView2->expandAll();
    settle();
    clickNode(w, "VarE13D3B1");
    type(w->TxtCorValSm, QStringLiteral("4"));
    session().state().SelectedIds = QStringLiteral("(%1)(%2)").arg(wings[0]).arg(wings[1]);
    click(w->ApplySelected);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    for (int32_t wing : wings) {
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("Bottom_Add_corr"), c.at(wing).Variables), QStringLiteral("4"))
            << wing;
        EXPECT_EQ(c.at(wing).corner[vx::model::UpLeft].corner_typ, 1) << wing;
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("Bottom_Add_corr"), stored().at(wing).Variables),
                  QStringLiteral("4"));
    }
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore + 1) << "All is one undo step";

    // The delete menu takes the correction off again with OK.
    w->popup = [](const QList<QPair<QString, QString>>&) -> QString { return QStringLiteral("PMDelete"); };
    clickNode(w, "VarE13D3B1", Qt::RightButton);
    EXPECT_EQ(w->model().tree.indexOf(QStringLiteral("VarE13D3B1")), 0);
    click(w->OK_Command);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Bottom_Add_corr"), c.at(wings[0]).Variables), QString());
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Bottom_Add_corr"), c.at(wings[1]).Variables), QStringLiteral("4"));

    // The handle sketch: a press on the bottom band moves the handle there,
    // clearing the centre box shows the position, typed and saved.
    clickNode(w, "VarHandle_Flag");
    ASSERT_TRUE(w->Frame2->isVisible());
    EXPECT_TRUE(w->Frame2->Handle_Center->isChecked());
    EXPECT_FALSE(w->Frame2->Handle_Poss->isVisible());
    click(w->Frame2, QPointF(1000 / 15.0, 1600 / 15.0));
    EXPECT_EQ(w->model().HandleSide, 2);
    click(w->Frame2->Handle_Center);
    ASSERT_TRUE(w->Frame2->Handle_Poss->isVisible());
    type(w->Frame2->Handle_Poss, QStringLiteral("120"));
    settle();
    const QString handle = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wing_handle.png"));
    ASSERT_TRUE(w->grab().toImage().save(handle));
    click(w->OK_Command);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Handle_Side"), c.at(wings[0]).Variables), QStringLiteral("2"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Handle_Poss"), c.at(wings[0]).Variables), QStringLiteral("120"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Handle_Edit"), c.at(wings[0]).Variables), QStringLiteral("1"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Handle_Side"), c.at(wings[1]).Variables),
              vx::common::VarGet(QStringLiteral("Handle_Side"), stored().at(wings[1]).Variables));
    settle();
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wing_properties.png"));
    ASSERT_TRUE(w->grab().toImage().save(png));
    clickNode(w, "F1Nodes");
    settle();
    const QString corners = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wing_corners.png"));
    ASSERT_TRUE(w->grab().toImage().save(corners));
    std::cout << "screenshots: " << png.toStdString() << ' ' << corners.toStdString() << ' ' << handle.toStdString()
              << '\n';
}

// The kit box of a wing emptied and OK: the refusal is told once, and the
// wing, its group, the module's price and the undo history stay as they were.
TEST_F(PropertyWindows, WingWindowRefusesAnEmptiedKitAndChangesNothing)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(41)));
    ASSERT_NE(form(), nullptr);
    const vx::model::Construction& c = session().construction();
    int32_t wing = 0;
    for (const auto& [rowId, row] : c.rows)
        if (row.isWing())
            wing = rowId;
    ASSERT_GT(wing, 0);
    const QString kit = vx::common::VarGet(QStringLiteral("Obkov"), c.at(wing).Variables);
    ASSERT_FALSE(kit.isEmpty());
    auto hardwarePrice = [this]() -> double {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Propertis"));
        settle();
        QWidget* price = program->childWindow(QStringLiteral("Modul_price_form"));
        if (!price)
            return -1;
        const double v = program->moduleStorage().session().record.Modul_Hardware_price;
        (price->parentWidget() ? price->parentWidget() : price)->close();
        settle();
        return v;
    };
    const double priceBefore = hardwarePrice();
    ASSERT_GT(priceBefore, 0);
    const vx::model::Construction::Rows rowsBefore = c.rows;
    const vx::model::Construction::Rows storedBefore = stored().rows;
    const int undoBefore = session().working().snapshots().UndoPos;

    click(palette()->button(vx::drawing::SELECT));
    const vx::model::Element& e = c.at(wing);
    clickAt(e.Real_x_up + 20, (e.Real_y_up + e.Real_y_down) / 2, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Frame_Id, wing);
    QStringList boxes;
    w->showMessage = [&](const QString& m) { boxes.append(m); };
    w->TreeView2->expandAll();
    settle();
    clickNode(w, "VarEobkov");
    ASSERT_TRUE(w->TxtCorValSm->isVisible());
    click(w->TxtCorValSm);
    key(w->TxtCorValSm, Qt::Key_A, QString(), Qt::ControlModifier);
    key(w->TxtCorValSm, Qt::Key_Delete);
    settle();
    ASSERT_TRUE(w->TxtCorValSm->text().isEmpty());
    const qsizetype loggedBefore = logged().size();
    click(w->OK_Command);

    const QStringList told = logged().mid(0, logged().size() - loggedBefore);
    EXPECT_EQ(told.size() + boxes.size(), 1) << (told + boxes).join(u'\n').toStdString();
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Obkov"), c.at(wing).Variables), kit);
    EXPECT_TRUE(c.rows == rowsBefore);
    EXPECT_TRUE(stored().rows == storedBefore);
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore);
    EXPECT_EQ(hardwarePrice(), priceBefore);
}

TEST_F(PropertyWindows, CornerFrameRowOpensTheBeamWindow)
{
    frameWithMullion();
    click(palette()->button(vx::drawing::SELECT));
    // The frame row made a corner frame: its right button opens the beam
    // window, not the frame window.
    int32_t frame = 0;
    for (const auto& [rowId, row] : session().construction().rows)
        if (row.Typ == vx::model::TypFrame && row.subtyp == vx::model::SubFrame)
            frame = rowId;
    ASSERT_GT(frame, 0);
    session().construction().at(frame).Relation = 4;
    session().working().store();
    clickAt(20, 750, Qt::RightButton);
    EXPECT_EQ(child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form"), nullptr);
    auto* beam = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->model().Selected_Beam_Id, frame);
}

// A right click alone on a node the user did not click before: the node
// under the pointer is the one highlighted, and the menu acts on it, not
// on the node clicked earlier.
TEST_F(PropertyWindows, WingWindowRightClickActsOnTheNodeUnderThePointer)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(42)));
    click(palette()->button(vx::drawing::SELECT));
    int32_t wing = 0;
    for (const auto& [rowId, row] : session().construction().rows)
        if (row.isWing())
            wing = rowId;
    ASSERT_GT(wing, 0);
    const vx::model::Element& e = session().construction().at(wing);
    clickAt(e.Real_x_up + 20, (e.Real_y_up + e.Real_y_down) / 2, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    w->TreeView2->expandAll();
    settle();
    ASSERT_GT(w->model().tree.indexOf(QStringLiteral("VarE1D1")), 0) << "the standard gives the wing its distances";
    auto rightOnly = [w](const char* key) {
        const int index = w->model().tree.indexOf(QString::fromLatin1(key));
        int n = 0;
        for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
            if (++n == index) {
                click(w->TreeView2->viewport(), w->TreeView2->visualItemRect(*it).center(), Qt::RightButton);
                return;
            }
        ADD_FAILURE() << key;
    };
    QStringList offered;
    QString answer;
    w->popup = [&](const QList<QPair<QString, QString>>& items) -> QString {
        offered.clear();
        for (const auto& i : items)
            offered.append(i.first);
        return answer;
    };

    // The upper distance clicked, then the settings section right-clicked:
    // the section's menu, and its item adds under the section.
    clickNode(w, "VarE1D1");
    answer = QStringLiteral("Mnu_Wing_Bottom_Additional_corr");
    rightOnly("D1B1");
    EXPECT_FALSE(offered.contains(QStringLiteral("PMDelete"))) << offered.join(u' ').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Mnu_Wing_Bottom_Additional_corr"))) << offered.join(u' ').toStdString();
    EXPECT_GT(w->model().tree.indexOf(QStringLiteral("VarE1D1")), 0) << "the node clicked before stays";
    EXPECT_GT(w->model().tree.indexOf(QStringLiteral("VarE13D3B1")), 0);

    // The hardware size clicked (it has no menu), the lower distance
    // right-clicked: it is the one deleted.
    w->TreeView2->expandAll();
    settle();
    clickNode(w, "VarE6D1");
    answer = QStringLiteral("PMDelete");
    rightOnly("VarE2D1");
    EXPECT_EQ(offered, QStringList{QStringLiteral("PMDelete")});
    EXPECT_EQ(w->model().tree.indexOf(QStringLiteral("VarE2D1")), 0);
    EXPECT_GT(w->model().tree.indexOf(QStringLiteral("VarE6D1")), 0);
    EXPECT_GT(w->model().tree.indexOf(QStringLiteral("VarE1D1")), 0);
}

// A two-wing window with a kit made of one-wing kits: the kit box of the
// first wing takes the keyboard, that of the second wing shows the kit but
// leaves the keyboard in the tree (its kit is chosen on the first wing).
TEST_F(PropertyWindows, WingWindowKitBoxTakesTheKeysOnTheFirstWingOnly)
{
    const QMap<int, int32_t> byPlace = twoWingWindow(43);
    ASSERT_EQ(byPlace.keys(), (QList<int>{1, 2}));
    for (int place : {2, 1}) {
        const vx::model::Element& e = session().construction().at(byPlace[place]);
        clickAt(e.Real_x_up + 20, (e.Real_y_up + e.Real_y_down) / 2, Qt::RightButton);
        auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->model().Selected_Frame_Id, byPlace[place]);
        w->activateWindow();
        settle();
        clickNode(w, "VarEobkov");
        ASSERT_TRUE(w->TxtCorValSm->isVisible()) << place;
        EXPECT_EQ(w->TxtCorValSm->text(), QStringLiteral("TT-2W-C")) << place;
        EXPECT_EQ(w->TxtCorValSm->hasFocus(), place == 1) << place;
    }
}

TEST_F(PropertyWindows, PropertyAndEditorMenusComeFromTheOneMenuService)
{
    frameWithMullion();
    click(palette()->button(vx::drawing::SELECT));
    clickAt(600, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->popup) << "the window pops the service's own menus";
    const vx::common::ProgramState& st = program->state();
    auto text = [&st](const char* form, int n) -> QString { return vx::common::LangText(st, QLatin1String(form), n); };

    // The beam's settings menu: the window's captions, the hidden item left
    // out, and the chosen item adds its value node.
    const Popped settings = popAndChoose([&] { clickNode(w, "D1", Qt::RightButton); },
                                         QStringLiteral("PMmSettingsBeamCleaning"));
    ASSERT_NE(settings.menu, nullptr) << "a right click on D1 pops the settings menu";
    EXPECT_EQ(settings.menu->objectName(), QStringLiteral("PMmSettingsBeam"));
    EXPECT_EQ(settings.names, (QStringList{"PMmSettingsBeamLenghtCor", "PMmSettingsBeamCleaning",
                                           "PMmSettingsBeamReinfCorr"}));
    EXPECT_EQ(settings.texts, (QStringList{text("Propertis_Beam_form", 13), text("Propertis_Beam_form", 21),
                                           text("Adm_Standart_form", 162)}));
    ASSERT_GT(w->model().tree.indexOf(QStringLiteral("VarE7D1")), 0);
    // Popped again the added value is still offered, greyed out, as the
    // frame's menus do.
    const Popped again = popAndChoose([&] { clickNode(w, "D1", Qt::RightButton); }, QString());
    EXPECT_EQ(again.menu, settings.menu);
    EXPECT_EQ(again.names, settings.names);
    EXPECT_EQ(again.disabled, QStringList{"PMmSettingsBeamCleaning"});

    // The delete menu takes the value off again.
    const Popped remove = popAndChoose([&] { clickNode(w, "VarE7D1", Qt::RightButton); }, QStringLiteral("PMDelete"));
    ASSERT_NE(remove.menu, nullptr);
    EXPECT_EQ(remove.menu->objectName(), QStringLiteral("PMtoDelete"));
    EXPECT_EQ(remove.names, QStringList{"PMDelete"});
    EXPECT_EQ(w->model().tree.indexOf(QStringLiteral("VarE7D1")), 0);

    // The standards editor pops its menus from the same instance: its
    // delete menu is the very widget the beam window popped.
    program->window().model().runMenuCommand(QStringLiteral("mnuStandarts"));
    settle();
    auto* editor = child<vx::standards::editor::Adm_Standart_form>("Adm_Standart_form");
    ASSERT_NE(editor, nullptr);
    click(editor->Command_new);
    auto node = [editor](const char* key) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(editor->TreeView2); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String(key))
                return *it;
        return nullptr;
    };
    auto rightClick = [editor](QTreeWidgetItem* at) {
        const QPoint pos = editor->TreeView2->visualItemRect(at).center();
        click(editor->TreeView2->viewport(), pos);
        QContextMenuEvent e(QContextMenuEvent::Mouse, pos, editor->TreeView2->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(editor->TreeView2->viewport(), &e);
    };
    ASSERT_NE(node("A1"), nullptr);
    const Popped objects = popAndChoose([&] { rightClick(node("A1")); }, QStringLiteral("PMwing"));
    ASSERT_NE(objects.menu, nullptr);
    EXPECT_EQ(objects.menu->objectName(), QStringLiteral("PMAddObjects"));
    ASSERT_NE(node("B1"), nullptr) << "the editor's item acts";
    const Popped editorDelete = popAndChoose([&] { rightClick(node("B1")); }, QString());
    EXPECT_EQ(editorDelete.menu, remove.menu);
    ASSERT_EQ(editorDelete.texts.size(), 1);
    EXPECT_NE(editorDelete.texts.first(), remove.texts.first()) << "each pop shows its own caption";
    EXPECT_NE(node("B1"), nullptr) << "closed without a choice";

    // The beam window's next pops take nothing from the editor's.
    const Popped after = popAndChoose([&] { clickNode(w, "D1", Qt::RightButton); },
                                      QStringLiteral("PMmSettingsBeamCleaning"));
    EXPECT_EQ(after.texts, settings.texts);
    ASSERT_GT(w->model().tree.indexOf(QStringLiteral("VarE7D1")), 0);
    const Popped kept = popAndChoose([&] { clickNode(w, "VarE7D1", Qt::RightButton); }, QString());
    EXPECT_EQ(kept.texts, remove.texts);
    EXPECT_GT(w->model().tree.indexOf(QStringLiteral("VarE7D1")), 0) << "closed without a choice";
}

}  // namespace

// OK that stored and recalculated leaves nothing selected; an OK that found
// nothing changed and All keep the selection.
TEST_F(PropertyWindows, FrameWindowOkEmptiesTheSelection)
{
    QList<int32_t> wings;
    ASSERT_NO_FATAL_FAILURE(wingsBesideTheMullion("611.5", wings));
    const vx::model::Element& e = session().construction().at(wings[0]);
    clickAt(e.Real_x_up + 20, 718, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Frame_Id, wings[0]);
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    const QString both = QStringLiteral("(%1)(%2)").arg(wings[0]).arg(wings[1]);
    auto select = [&] { session().form().setSelectedIds(both); };
    auto selection = [&] {
        return QString(session().state().SelectedIds + u'|' + session().edit().SelectedIds);
    };

    select();
    click(w->OK_Command);
    EXPECT_EQ(selection(), both + u'|' + both) << "nothing changed";

    w->TreeView2->expandAll();
    settle();
    clickNode(w, "B0");
    type(w->TxtCorValSm, QStringLiteral("VW7102"));
    click(w->ApplySelected);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    EXPECT_EQ(session().construction().at(wings[1]).Up_prof, QStringLiteral("VW7102"));
    EXPECT_EQ(selection(), both + u'|' + both) << "All";

    w->TreeView2->expandAll();
    settle();
    clickNode(w, "B1");
    type(w->TxtCorValSm, QStringLiteral("VW7102"));
    click(w->OK_Command);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    EXPECT_EQ(session().construction().at(wings[0]).Left_prof, QStringLiteral("VW7102"));
    EXPECT_EQ(selection(), QStringLiteral("|"));
}

// All carries a value on, never its absence: a value typed as 0 or emptied
// leaves every selected wing its own value of that key, the shown wing too.
// The removal waits for OK, which takes the key from the shown wing alone.
TEST_F(PropertyWindows, AllLeavesAValueClearedInTheTreeToEachWing)
{
    QList<int32_t> wings;
    ASSERT_NO_FATAL_FAILURE(wingsBesideTheMullion("611,5", wings));
    const vx::model::Construction& c = session().construction();
    auto reinforcement = [](const vx::model::Element& e) {
        return vx::common::VarGet(QStringLiteral("Reinforcement"), e.Variables);
    };
    clickAt(c.at(wings[0]).Real_x_up + 20, 718, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Frame_Id, wings[0]);
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    session().form().setSelectedIds(QStringLiteral("(%1)(%2)").arg(wings[0]).arg(wings[1]));
    w->TreeView2->expandAll();
    settle();
    clickNode(w, "VarEReinforcement");
    type(w->TxtCorValSm, QStringLiteral("RF-7"));
    click(w->ApplySelected);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    ASSERT_EQ(reinforcement(c.at(wings[1])), QStringLiteral("RF-7"));

    for (const char* cleared : {"0", ""}) {
        w->TreeView2->expandAll();
        settle();
        clickNode(w, "VarEReinforcement");
        type(w->TxtCorValSm, QString::fromLatin1(cleared));
        click(w->ApplySelected);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
        for (int32_t wing : wings) {
            EXPECT_EQ(reinforcement(c.at(wing)), QStringLiteral("RF-7")) << wing << " after '" << cleared << "'";
            EXPECT_EQ(reinforcement(stored().at(wing)), QStringLiteral("RF-7")) << wing;
        }
    }
    click(w->OK_Command);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    EXPECT_EQ(reinforcement(c.at(wings[0])), QString()) << "OK stores the cleared value";
    EXPECT_EQ(reinforcement(c.at(wings[1])), QStringLiteral("RF-7"));
}

namespace {

// After an OK or All that stored what was typed, the window shows what is
// stored: Esc closes it without a question. What is typed after that is
// asked about again, and No leaves the stored value.
TEST_F(PropertyWindows, EscAfterAStoredOkOrAllClosesWithoutAQuestion)
{
    frameWithMullion("1273", "1437", "600");
    click(palette()->button(vx::drawing::SELECT));
    const QString question = vx::common::LangText(program->state(), QStringLiteral("Window_keys"), 1);
    const auto asked = [&] {
        int n = 0;
        for (const auto& c : dialogs.calls)
            n += c.kind == QLatin1String("msgBox") && c.prompt == question ? 1 : 0;
        return n;
    };
    const auto typeHere = [](const char* text) {
        for (const char* c = text; *c; ++c) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), *c);
            settle();
        }
    };
    const auto pressHere = [](Qt::Key k) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), k);
        settle();
    };
    program->window().activateWindow();
    QApplication::setActiveWindow(&program->window());
    settle();
    const int32_t frame = [&] {
        for (const auto& [id, row] : session().construction().rows)
            if (row.isFrame() && row.Relation == 0)
                return id;
        return 0;
    }();
    ASSERT_GT(frame, 0);
    int32_t cellField = 0;  // the cell the cell window shows

    struct Case {
        const char* name;
        double x, y;         // the right click on the drawing
        const char* window;  // the window it opens
        const char* node;
        const char* typed;
        bool all;                        // All instead of OK (Enter)
        std::function<QString()> value;  // the stored value, after the store
        const char* expected;
    };
    const QList<Case> cases = {
        {"beam, OK", 600, 750, "Propertis_Beam_form", "A1", "611", false,
         [&] { return QString::number(stored().at(4).X_up); }, "611"},
        {"beam, All", 611, 750, "Propertis_Beam_form", "A1", "623", true,
         [&] { return QString::number(stored().at(4).X_up); }, "623"},
        {"frame, All", 20, 750, "Propertis_Frame_form", "B1", "VF7002", true,
         [&] { return stored().at(frame).Left_prof; }, "VF7002"},
        // Typed back to what is stored: OK has nothing to write.
        {"frame, OK of the stored value", 20, 750, "Propertis_Frame_form", "B1", "VF7002", false,
         [&] { return stored().at(frame).Left_prof; }, "VF7002"},
        {"cell, OK", 300, 750, "Propertis_Cell_form", "CorE00D1", "7", false,
         [&] { return vx::common::VarGet(QStringLiteral("Dist_h_gl"), stored().at(cellField).Variables); }, "14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickAt(c.x, c.y, Qt::RightButton);
        auto* w = dynamic_cast<vx::properties::PropertyForm*>(program->childWindow(QLatin1String(c.window)));
        ASSERT_NE(w, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        w->TreeView2->expandAll();
        settle();
        QLineEdit* oneLine = nullptr;
        if (auto* beam = dynamic_cast<vx::properties::Propertis_Beam_form*>(w)) {
            clickNode(beam, c.node);
            oneLine = beam->TxtCorValSm;
        } else if (auto* f = dynamic_cast<vx::properties::Propertis_Frame_form*>(w)) {
            clickNode(f, c.node);
            oneLine = f->TxtCorValSm;
        } else if (auto* cell = dynamic_cast<vx::properties::Propertis_Cell_form*>(w)) {
            cellField = cell->model().Selected_Cell_Id;
            clickNode(cell, c.node);
            oneLine = cell->TxtCorValSm;
        }
        ASSERT_NE(oneLine, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), oneLine);
        if (QLatin1String(c.name).contains(QLatin1String("stored value"))) {
            typeHere("VF7003");
            for (int i = 0; i < 6; ++i)
                pressHere(Qt::Key_Backspace);
        }
        typeHere(c.typed);
        if (c.all)
            click(w->ApplySelected);
        else
            pressHere(Qt::Key_Return);
        ASSERT_EQ(c.value(), QLatin1String(c.expected)) << "stored";
        const int before = asked();
        program->window().mdiArea()->setActiveSubWindow(sub);
        pressHere(Qt::Key_Escape);
        EXPECT_EQ(asked(), before) << "nothing is left to ask about";
        EXPECT_EQ(program->childWindow(QLatin1String(c.window)), nullptr) << "Esc closes it";
    }

    // After a stored OK, a value typed again is asked about; No keeps what is stored.
    clickAt(623, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    ASSERT_NE(w, nullptr);
    clickNode(w, "A1");
    typeHere("631");
    pressHere(Qt::Key_Return);
    ASSERT_EQ(stored().at(4).X_up, 631);
    clickNode(w, "A1");
    typeHere("640");
    const int before = asked();
    dialogs.queueMsgBox(vx::ui::vbNo);
    pressHere(Qt::Key_Escape);
    EXPECT_EQ(asked(), before + 1);
    EXPECT_EQ(child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form"), nullptr);
    EXPECT_EQ(stored().at(4).X_up, 631);
}

}  // namespace

// A property window belongs to the module it was opened on: when another
// module takes the drawing (Module > New, or an open), the windows of the
// module that went close, so that no OK of theirs writes the old module's
// values into the element of the new one that has the same Id.
TEST_F(PropertyWindows, PropertyWindowsCloseWhenAnotherModuleTakesTheDrawing)
{
    const char* const windows[] = {"Propertis_Frame_form", "Propertis_Beam_form", "Propertis_Cell_form"};
    auto openAll = [&] {
        click(palette()->button(vx::drawing::SELECT));
        clickAt(20, 750, Qt::RightButton);
        clickAt(300, 750, Qt::RightButton);
        clickAt(session().construction().at(4).X_up, 750, Qt::RightButton);
        for (const char* name : windows)
            ASSERT_NE(program->childWindow(QLatin1String(name)), nullptr) << name;
    };
    frameWithMullion("1273", "1437", "611,5");
    const int32_t first = program->state().CurModulId;
    openAll();
    // The mullion's window, with a position typed and not yet applied.
    auto* beam = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    clickNode(beam, "A1");
    type(beam->TxtCorValSm, QStringLiteral("700"));

    // The typed position is work of the module being left: asked about with
    // it, and Yes stores it with that module, not in the new one.
    const qsizetype asked = dialogs.calls.size();
    dialogs.queueMsgBox(vx::ui::vbYes);
    frameWithMullion("1273", "1437", "400");
    ASSERT_GT(dialogs.calls.size(), asked);
    EXPECT_EQ(dialogs.calls[asked].prompt, vx::common::LangText(program->state(), QStringLiteral("Main_form"), 75));
    ASSERT_NE(program->state().CurModulId, first);
    for (const char* name : windows)
        EXPECT_EQ(program->childWindow(QLatin1String(name)), nullptr) << name << " outlived its module";
    EXPECT_EQ(session().construction().at(4).X_up, 400);

    // The same when a stored module is opened.
    openAll();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    ASSERT_TRUE(program->moduleStorage().openModule(program->state().CurOfferId, first));
    settle();
    EXPECT_EQ(program->state().CurModulId, first);
    for (const char* name : windows)
        EXPECT_EQ(program->childWindow(QLatin1String(name)), nullptr) << name << " outlived its module";
    EXPECT_DOUBLE_EQ(session().construction().at(4).X_up, 700);
}

// A wing's window stays open while the wing is removed on the drawing: back
// in the window, the build finds no row. It is told in the message window,
// the tree stays as it was and OK is refused.
TEST_F(PropertyWindows, WingWindowTellsAWingRemovedUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(newModuleWithProfiles("1273", "1437"));
    twoLeafWindow();
    // The wing right of the mullion, picked on its profile.
    int32_t wing = 0;
    for (const auto& [rowId, row] : session().construction().rows)
        if (row.isWing())
            wing = rowId;
    ASSERT_GT(wing, 0);
    const double x = session().construction().at(wing).Real_x_up + 20;
    clickAt(x, 700, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Frame_Id, wing);
    const QList<vx::properties::PropertyNode> shown = w->model().tree.nodes();
    ASSERT_TRUE(w->OK_Command->isEnabled());

    const qsizetype before = logged().size();
    const QStringList boxesBefore = boxes();
    // The drawing takes the activation, as a click on it does.
    auto* drawing = qobject_cast<QMdiSubWindow*>(form()->parentWidget());
    ASSERT_NE(drawing, nullptr);
    program->window().mdiArea()->setActiveSubWindow(drawing);
    settle();
    click(palette()->button(vx::drawing::REMOVE));
    clickAt(x, 700);
    ASSERT_FALSE(session().construction().contains(wing));
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    program->window().mdiArea()->setActiveSubWindow(frame);
    settle();
    const QStringList lines = loggedSince(before);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Error Propertis_Frame_form  Load_Variables - "));
    })) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(w->model().tree.nodes() == shown);
    EXPECT_FALSE(w->OK_Command->isEnabled());
    EXPECT_EQ(boxes(), boxesBefore) << "told in the message window, not in a box";
}

// While OK stores, the program's action text names it ("PropertiesFrameOK - "
// and a number, "PropertiesCellOK - " ...): every event-log row written
// meanwhile carries it, and it is empty again afterwards.
TEST_F(PropertyWindows, OkNamesItselfInTheEventLogRowsItWrites)
{
    setSetting(QStringLiteral("AutoChangeHardware"), QStringLiteral("1"));
    restart();
    ASSERT_TRUE(importCommands(oneWindowOffer(47)));
    vx::common::ProgramState& st = program->state();
    auto actionsSince = [&](qint64 row) {
        QStringList out;
        auto rs = st.WorkDb->openRecordset(QStringLiteral("SELECT evaction FROM ErrorLog WHERE rowid > ? ORDER BY rowid"),
                                           vx::db::RecordsetType::Snapshot, {row});
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    };
    auto lastRow = [&] { return st.WorkDb->scalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM ErrorLog")).toLongLong(); };
    click(palette()->button(vx::drawing::SELECT));
    int32_t wing = 0, glass = 0;
    for (const auto& [rowId, row] : session().construction().rows) {
        if (row.isWing())
            wing = rowId;
        else if (row.isCell() && row.subtyp == vx::model::SubCellPlain)
            glass = rowId;
    }
    ASSERT_GT(wing, 0);
    ASSERT_GT(glass, 0);

    // The wing's opening chosen with the keys: its kit is chosen again (a notice).
    const vx::model::Element& e = session().construction().at(wing);
    clickAt(e.Real_x_up + 20, (e.Real_y_up + e.Real_y_down) / 2, Qt::RightButton);
    auto* frame = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(frame, nullptr);
    frame->TreeView2->expandAll();
    settle();
    clickNode(frame, "VarEopen");
    ASSERT_TRUE(frame->ImageCombo1->isVisible());
    ASSERT_EQ(frame->ImageCombo1->currentText(), QStringLiteral("6"));
    frame->ImageCombo1->setFocus();
    key(frame->ImageCombo1, Qt::Key_Up);
    key(frame->ImageCombo1, Qt::Key_Up);
    settle();
    ASSERT_EQ(frame->ImageCombo1->currentText(), QStringLiteral("4"));
    qint64 before = lastRow();
    click(frame->OK_Command);
    ASSERT_EQ(vx::common::VarGet(QStringLiteral("obkov"), session().construction().at(wing).Variables),
              QStringLiteral("TT-1W-L"));
    QStringList actions = actionsSince(before);
    ASSERT_FALSE(actions.isEmpty()) << "the kit chosen again is told";
    for (const QString& a : actions)
        EXPECT_TRUE(a.startsWith(QLatin1String("PropertiesFrameOK - "))) << a.toStdString();
    EXPECT_TRUE(st.CurAction.isEmpty());

    // A glass pack the glazing catalogue does not hold, told by the cell's refill.
    const vx::model::Element& g = session().construction().at(glass);
    clickAt((g.Real_x_up + g.Real_x_down) / 2, (g.Real_y_up + g.Real_y_down) / 2, Qt::RightButton);
    auto* cell = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->model().Selected_Cell_Id, glass);
    clickNode(cell, "NC1");
    type(cell->TxtCorValSm, QStringLiteral("4-15-4XX"));
    before = lastRow();
    click(cell->OK_Command);
    ASSERT_EQ(session().construction().at(glass).Fill, QStringLiteral("4-15-4XX"));
    actions = actionsSince(before);
    ASSERT_FALSE(actions.isEmpty()) << "the unknown pack is told";
    for (const QString& a : actions)
        EXPECT_TRUE(a.startsWith(QLatin1String("PropertiesCellOK - "))) << a.toStdString();
    EXPECT_TRUE(st.CurAction.isEmpty());
}

// Stored under other numbers (Save as) the module keeps its elements: its
// property windows stay and store into it, and stay open after their OK.
TEST_F(PropertyWindows, PropertyWindowsStayWhenTheirModuleIsStoredUnderOtherNumbers)
{
    frameWithMullion("1273", "1437", "611,5");
    click(palette()->button(vx::drawing::SELECT));
    clickAt(611.5, 750, Qt::RightButton);
    ASSERT_NE(child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form"), nullptr);
    vx::common::ProgramState& st = program->state();
    const int32_t offer = st.CurOfferId, first = st.CurModulId;
    ASSERT_EQ(program->moduleStorage().saveModuleAs(offer, first + 6, false, {}, {}),
              vx::model::OpenModuleNumbers::Done);
    ASSERT_EQ(st.CurModulId, first + 6);
    session().redraw();
    settle();
    auto* w = child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form");
    ASSERT_NE(w, nullptr) << "the module's own window closed";
    clickNode(w, "A1");
    type(w->TxtCorValSm, QStringLiteral("623"));
    click(w->OK_Command);
    EXPECT_EQ(session().construction().at(4).X_up, 623);
    EXPECT_NE(child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form"), nullptr) << "closed by its own OK";
}

// A catalogue table that cannot be read while the kit, the sill or the net
// node is clicked: the failure is told as an error of the procedure that
// looked it up, not passed over or taken for an item that is missing.
TEST_F(PropertyWindows, FrameWindowTellsACatalogueItCannotRead)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(43)));
    ASSERT_TRUE(addOnsOnOpenModule(false));
    click(palette()->button(vx::drawing::SELECT));
    int32_t wing = 0;
    for (const auto& [rowId, row] : session().construction().rows)
        if (row.isWing())
            wing = rowId;
    ASSERT_GT(wing, 0);
    const vx::model::Element e = session().construction().at(wing);
    struct Case {
        const char* table;
        bool onWing;
        const char* node;  // its key, or the start of it (the first node so keyed)
        const char* told;
    };
    const Case cases[] = {
        {"Kits", true, "VarEobkov", "Error LoadObkov = "},
        {"Kit_types", true, "VarEobkov", "Error LoadObkov = "},
        {"Sill", false, "G1Sill", "Error FillSill = "},
        {"Mosquito", true, "G2Mosquito00", "Error FillMosquito = "},
    };
    vx::db::Database& catalog = *program->state().CatalogDb;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        if (c.onWing)
            clickAt(e.Real_x_up + 20, (e.Real_y_up + e.Real_y_down) / 2, Qt::RightButton);
        else
            clickAt(20, 500, Qt::RightButton);
        auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
        ASSERT_NE(w, nullptr);
        w->TreeView2->expandAll();
        settle();
        QString key;
        for (const auto& n : w->model().tree.nodes())
            if (key.isEmpty() && n.key.startsWith(QLatin1String(c.node)))
                key = n.key;
        ASSERT_FALSE(key.isEmpty()) << c.node;
        const QString table = QString::fromLatin1(c.table);
        catalog.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table));
        const qsizetype before = logged().size();
        clickNode(w, key.toLatin1().constData());
        catalog.execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));
        const QStringList told = logged().mid(0, logged().size() - before);  // newest first
        // (The window's first activation looks the kit up once more.)
        ASSERT_FALSE(told.isEmpty());
        for (const QString& line : told)
            EXPECT_TRUE(line.contains(QLatin1String(c.told))) << line.toStdString();
        EXPECT_TRUE(w->LabelSillName->text().isEmpty());
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
        settle();
    }
}

// The settings menus of the frame and wing windows show every correction of
// their section: those the section holds already, and on a later wing of a
// group those only its first wing carries, are there greyed out.
TEST_F(PropertyWindows, SettingsMenusGreyTheCorrectionsThatCannotBeAdded)
{
    const QMap<int, int32_t> byPlace = twoWingWindow(44);
    ASSERT_EQ(byPlace.keys(), (QList<int>{1, 2}));
    const QStringList frameItems = {"PMmSettingsFrameLenghtKor", "PMmSettingsFrameCleaning",
                                    "PMmSettingsFrameNodesOverlap", "PMmSettingsFrameReinfCorr",
                                    "Mnu_Frame_Bottom_Additional_corr"};
    const QStringList firstWingOnly = {"PMmSettingsWingsLenghtCor", "PMmSettingsWingsNodesOverlap",
                                       "PMmSettingsWingsHardwareSize", "PMmSettingsWingsCleaning"};
    struct Case {
        const char* element;
        std::function<void()> open;
        const char* section;
        const char* added;        // the item chosen in the first menu
        QStringList greyedAlways;  // whatever the section holds
    };
    auto openWing = [this, &byPlace](int place) {
        const vx::model::Element e = session().construction().at(byPlace[place]);
        clickAt(e.Real_x_up + 20, (e.Real_y_up + e.Real_y_down) / 2, Qt::RightButton);
    };
    const Case cases[] = {
        {"frame", [this] { clickAt(20, 718, Qt::RightButton); }, "D1B0", "Mnu_Frame_Bottom_Additional_corr", {}},
        {"second wing", [&] { openWing(2); }, "D1B1", "Mnu_Wing_Bottom_Additional_corr",
         firstWingOnly + QStringList{"Mnu_L_corr"}},
        {"first wing", [&] { openWing(1); }, "D1B1", "Mnu_Wing_Bottom_Additional_corr", {"Mnu_L_corr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        c.open();
        auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(w->popup) << "the window pops the service's own menus";
        const Popped first = popAndChoose([&] { clickNode(w, c.section, Qt::RightButton); }, QLatin1String(c.added));
        ASSERT_NE(first.menu, nullptr);
        for (const QString& item : c.greyedAlways) {
            EXPECT_TRUE(first.names.contains(item)) << item.toStdString();
            EXPECT_TRUE(first.disabled.contains(item)) << item.toStdString();
        }
        ASSERT_TRUE(first.names.contains(QLatin1String(c.added)));
        EXPECT_FALSE(first.disabled.contains(QLatin1String(c.added)));
        if (QLatin1String(c.section) == QLatin1String("D1B0"))
            EXPECT_EQ(first.names.join(u' ').toStdString(), frameItems.join(u' ').toStdString());
        // The correction just added is still offered, greyed.
        const Popped again = popAndChoose([&] { clickNode(w, c.section, Qt::RightButton); }, QString());
        EXPECT_EQ(again.names.join(u' ').toStdString(), first.names.join(u' ').toStdString());
        EXPECT_TRUE(again.disabled.contains(QLatin1String(c.added))) << again.disabled.join(u' ').toStdString();
        for (const QString& item : first.disabled)
            EXPECT_TRUE(again.disabled.contains(item)) << item.toStdString();
        click(w->OK_Command);  // stored: the window closes without a question
        w->parentWidget()->close();
        settle();
        if (child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form")) {
            ADD_FAILURE() << "the window did not close";
            return;
        }
    }
}

// Blank lines and blanks typed at the head of the accessory list leave the
// box itself at the next key, as they leave the stored text; further on
// they stay.
TEST_F(PropertyWindows, CellWindowsAccessoryBoxLosesItsLeadingBlanksAsTyped)
{
    frameWithMullion("1273", "1437", "611,5");
    click(palette()->button(vx::drawing::SELECT));
    clickAt(300, 750, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(w, nullptr);
    const int index = w->model().tree.indexOf(QStringLiteral("C1"));
    ASSERT_GT(index, 0);
    int n = 0;
    for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
        if (++n == index)
            click(w->TreeView2->viewport(), w->TreeView2->visualItemRect(*it).center());
    ASSERT_TRUE(w->TxtCorVal->isVisible());
    click(w->TxtCorVal);
    const struct {
        int key;
        const char* text;
    } keys[] = {{Qt::Key_Return, "\r"}, {Qt::Key_Space, " "}, {Qt::Key_A, "a"},
                {Qt::Key_Return, "\r"}, {Qt::Key_Space, " "}, {Qt::Key_B, "b"}};
    for (const auto& k : keys)
        key(w->TxtCorVal, k.key, QString::fromLatin1(k.text));
    settle();
    EXPECT_EQ(w->TxtCorVal->toPlainText(), QStringLiteral("a\n b"));
    key(w->TxtCorVal, Qt::Key_C, QStringLiteral("c"));
    settle();
    EXPECT_EQ(w->TxtCorVal->toPlainText(), QStringLiteral("a\n bc")) << "typing goes on where it stood";
    click(w->OK_Command);
    EXPECT_EQ(session().construction().at(w->model().Selected_Cell_Id).accessories, QStringLiteral("a\r\n bc"));
}

// A length allowance or a cleaning allowance added from the settings menu
// keeps the name the menu gave it once OK has stored it: the window names
// it again as the same setting, never as one of the overlaps.
TEST_F(PropertyWindows, AValueAddedFromTheSettingsMenuKeepsItsNameAfterOk)
{
    QList<int32_t> wings;
    ASSERT_NO_FATAL_FAILURE(wingsBesideTheMullion("611,5", wings));
    const vx::model::Element wing = session().construction().at(wings[0]);
    auto openFrame = [this] { clickAt(20, 718, Qt::RightButton); };
    auto openWing = [this, &wing] { clickAt(wing.Real_x_up + 20, (wing.Real_y_up + wing.Real_y_down) / 2, Qt::RightButton); };
    struct Case {
        const char* element;
        std::function<void()> open;
        const char* section;
        const char* item;
        const char* name;  // the value's key in the element's text
    };
    const Case cases[] = {
        {"frame length", openFrame, "D1B0", "PMmSettingsFrameLenghtKor", "Pl"},
        {"frame cleaning", openFrame, "D1B0", "PMmSettingsFrameCleaning", "Pl_mr"},
        {"wing length", openWing, "D1B1", "PMmSettingsWingsLenghtCor", "Pl"},
        {"wing cleaning", openWing, "D1B1", "PMmSettingsWingsCleaning", "Pl_mr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        c.open();
        auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
        ASSERT_NE(w, nullptr);
        // The label the window shows for the node holding the value.
        auto shown = [w, &c]() -> QString {
            const QString head = QLatin1String(c.name) + u'=';
            int n = 0;
            for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
                if (w->model().tree.at(++n).tag.startsWith(head))
                    return (*it)->text(0);
            return {};
        };
        ASSERT_TRUE(shown().isEmpty()) << shown().toStdString();
        const Popped p = popAndChoose([&] { clickNode(w, c.section, Qt::RightButton); }, QLatin1String(c.item));
        const qsizetype at = p.names.indexOf(QLatin1String(c.item));
        ASSERT_GE(at, 0);
        const QString caption = p.texts.at(at);
        ASSERT_TRUE(shown().startsWith(caption + QStringLiteral(" ="))) << shown().toStdString();

        const int index = [&] {
            for (int i = 1; i <= w->model().tree.count(); ++i)
                if (w->model().tree.at(i).tag.startsWith(QLatin1String(c.name) + u'='))
                    return i;
            return 0;
        }();
        ASSERT_GT(index, 0);
        clickNode(w, w->model().tree.at(index).key.toLatin1().constData());
        ASSERT_TRUE(w->TxtCorValSm->isVisible());
        type(w->TxtCorValSm, QStringLiteral("6,5"));
        click(w->OK_Command);
        ASSERT_EQ(vx::common::VarGet(QLatin1String(c.name), session().construction().at(w->model().Selected_Frame_Id).Variables),
                  QStringLiteral("6.5"));
        EXPECT_EQ(shown().toStdString(), caption.toStdString() + " = 6.5");

        w->parentWidget()->close();
        settle();
        ASSERT_EQ(child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form"), nullptr);
    }
}
