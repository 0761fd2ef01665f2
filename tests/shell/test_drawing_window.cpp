// The workstation drawn with the mouse and keys: a module created in the
// new-module dialog, then a frame, a mullion and wings placed from the tools
// palette onto the drawing window, all through input events.

#include "workstation_fixture.h"

#include "catalogue/catalogue_editor_window.h"

#include "drawing/Add_Obj_Form.h"
#include "drawing/Draw_Form.h"
#include "drawing/Modul_dimensions_form.h"
#include "drawing/ShowCAD.h"
#include "drawing/New_Modul_Form.h"
#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "geometry/working_session.h"
#include "geometry/beam_cut.h"
#include "geometry/cut_dimensions.h"
#include "common/language_texts.h"
#include "model/addon_records.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "model/edit_context.h"
#include "shell/drawing_workbench.h"
#include "common/key_value_text.h"
#include "standards/options_panel.h"
#include "standards/Eval_obj_Form.h"
#include "standards/opening_pictures.h"
#include "shell/options_panel_host.h"
#include "model/working_table_db.h"
#include "offers/windows/Open_offerta_Form.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "properties/Propertis_Beam_form.h"
#include "properties/Propertis_Cell_form.h"
#include "properties/Propertis_Frame_form.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "platform/vb/vb_number.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <functional>

using namespace vx::shell;
using namespace vx::shell::test;
using vx::model::Element;

namespace {

class DrawingWindow : public WorkstationFixture {
protected:
    // The options panel's profile mode (every element tool usable) with the demo system's profiles.
    void chooseDemoProfiles()
    {
        OptionsPanel* panel = program->window().model().peers().optionsPanel;
        ASSERT_NE(panel, nullptr);
        panel->setModeTab(vx::model::ModeManual);
        panel->ModeTab_Click(0);
        vx::model::EditContext& e = session().edit();
        ASSERT_EQ(e.ModeTab, vx::model::ModeManual);
        e.DBCombo_Frame = QStringLiteral("VF7001");
        e.DBCombo_Wing = QStringLiteral("VW7101");
        e.DBCombo_Beam = QStringLiteral("VM7201");
    }
    vx::model::Construction stored()
    {
        vx::model::Construction c;
        vx::model::loadWorkingTable(*program->state().WorkDb, c);
        return c;
    }
    // Module > Open, the offer and module typed, OK clicked.
    void openModule(const QString& offer, const QString& module)
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Open"));
        settle();
        auto* open = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
        ASSERT_NE(open, nullptr);
        type(open->Text2(), offer);
        type(open->Text3(), module);
        click(open->OK_Command());
        settle();
    }
    // A left click at module millimetres with Ctrl held, as a desktop sends
    // it: the key to whatever has the keyboard, the mouse to the drawing.
    void ctrlClickAt(double x, double y)
    {
        const double s = session().state().DrawScale;
        const QPointF at = form()->toPixels(x * s, y * s);
        QWidget* keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(keys, &down);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, at, form()->mapToGlobal(at), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::ControlModifier);
            QApplication::sendEvent(form(), &e);
        }
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &up);
        settle();
    }
};

struct Row {
    int32_t id;
    int16_t typ, subtyp;
    int32_t master;
    double x1, y1, x2, y2;
};

void expectRows(const vx::model::Construction& c, const std::vector<Row>& rows)
{
    ASSERT_EQ(c.size(), int(rows.size()));
    for (const Row& r : rows) {
        const Element* e = c.find(r.id);
        ASSERT_NE(e, nullptr) << r.id;
        EXPECT_EQ(e->Typ, r.typ) << r.id;
        EXPECT_EQ(e->subtyp, r.subtyp) << r.id;
        EXPECT_EQ(e->Master_Id, r.master) << r.id;
        EXPECT_EQ(e->Real_x_up, r.x1) << r.id;
        EXPECT_EQ(e->Real_y_up, r.y1) << r.id;
        EXPECT_EQ(e->Real_x_down, r.x2) << r.id;
        EXPECT_EQ(e->Real_y_down, r.y2) << r.id;
    }
}

// The side lengths of a frame or wing: left, bottom, right, top.
std::array<double, 4> sides(vx::drawing::DrawingSession& s, int32_t id)
{
    const auto dims = vx::geometry::Fill_Frame_Dim(s.construction(), id, s.geometry());
    EXPECT_TRUE(dims.valid) << id;
    return {dims.piece[vx::geometry::PieceLeft].Cut_Length, dims.piece[vx::geometry::PieceDown].Cut_Length,
            dims.piece[vx::geometry::PieceRight].Cut_Length, dims.piece[vx::geometry::PieceUp].Cut_Length};
}

// Profiles of the demo system: frame VF7001 Dim_in 70, Dim_out 0; mullion
// VM7201 Dim_in 84; sash VW7101 Dim_in 70, Dim_out 8.
TEST_F(DrawingWindow, ATwoWingWindowWithAMullionDrawnWithTheMouse)
{
    newModule("1200", "1500");
    EXPECT_GT(program->state().CurOfferId, 0);
    EXPECT_EQ(program->state().CurModulId, 1);
    ASSERT_NE(form(), nullptr);
    ASSERT_NE(palette(), nullptr);
    EXPECT_TRUE(palette()->button(vx::drawing::V_BEAM)->isEnabled());
    chooseDemoProfiles();

    use(vx::drawing::FRAME, 600, 750);
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("600"));
    clickAt(600, 750);  // the click into the box chose the mullion
    use(vx::drawing::WINDOW, 300, 750);
    use(vx::drawing::WINDOW, 900, 750);
    EXPECT_EQ(palette()->button(vx::drawing::SELECT)->isChecked(), true);

    // The frame fills the outline, its opening 70 inside; the mullion is 84
    // wide on 600; each sash fills its half, glass 70 + 8 in.
    const std::vector<Row> rows = {
        {1, 10, 16, 0, 0, 0, 1200, 1500},       {2, 0, 0, 1, 0, 0, 1200, 1500},
        {3, 10, 11, 2, 70, 70, 1130, 1430},     {4, 20, 22, 3, 558, 70, 642, 1430},
        {5, 10, 16, 3, 70, 70, 558, 1430},      {6, 10, 16, 3, 642, 70, 1130, 1430},
        {7, 0, 1, 5, 70, 70, 558, 1430},        {8, 10, 12, 7, 148, 148, 480, 1352},
        {9, 0, 1, 6, 642, 70, 1130, 1430},      {10, 10, 12, 9, 720, 148, 1052, 1352},
    };
    expectRows(session().construction(), rows);
    expectRows(stored(), rows);  // Working_table holds what is drawn
    EXPECT_EQ(session().construction().at(4).left_friend, 5);
    EXPECT_EQ(session().construction().at(4).right_friend, 6);
    EXPECT_TRUE(vx::model::checkWorkingTable(session().construction()).isEmpty());
    // Mitred cuts: the outer lengths of each side.
    EXPECT_EQ(sides(session(), 2), (std::array<double, 4>{1500, 1200, 1500, 1200}));
    EXPECT_EQ(sides(session(), 7), (std::array<double, 4>{1360, 488, 1360, 488}));
    EXPECT_EQ(vx::geometry::Fill_Beam_Dim(session().construction(), 4, session().geometry()).Cut_Length, 1360);
    EXPECT_EQ(session().working().snapshots().UndoPos, 4);

    // The picture, kept beside the test program.
    settle();
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("two_wing_window.png"));
    ASSERT_TRUE(program->window().grab().toImage().save(png));

    // The right sash selected with a click on its profile band, deleted by
    // key, and brought back by Ctrl+Z.
    clickAt(680, 750);
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(9)"));
    key(form(), Qt::Key_Delete);
    EXPECT_FALSE(session().construction().contains(9));
    EXPECT_EQ(session().working().snapshots().UndoPos, 5);
    QAction* undo = program->window().keyAction(QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    settle();
    expectRows(session().construction(), rows);
}

TEST_F(DrawingWindow, ADoorWithASideLightAndADoubleWindowBeside)
{
    newModule("2400", "2100");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 1200, 1000);
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("500"));
    clickAt(1200, 1000);   // mullion 4, cells 5 and 6
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("1500"));
    clickAt(1800, 1000);   // mullion 7 in cell 6, cells 8 and 9
    use(vx::drawing::DOOR, 1000, 1000);          // the door in the middle cell 8
    use(vx::drawing::DOWBLE_WINDOW, 2000, 1000); // a pair of sashes in cell 9
    const vx::model::Construction& c = session().construction();
    // The door is a group of one: its holding cell 10, the leaf 11, its glass 12.
    ASSERT_TRUE(c.contains(10) && c.contains(12));
    EXPECT_EQ(c.at(10).Typ, 10);
    EXPECT_EQ(c.at(10).Master_Id, 8);
    EXPECT_EQ(c.at(11).subtyp, 4);
    EXPECT_EQ(c.at(11).Master_Id, 10);
    EXPECT_EQ(c.at(11).corner[vx::model::DownLeft].corner_typ, 2);
    // The brother pair: holding cells and sashes three ids apart.
    ASSERT_TRUE(c.contains(13) && c.contains(16));
    EXPECT_EQ(c.at(13).Typ, 10);
    EXPECT_EQ(c.at(14).Typ, 0);
    EXPECT_EQ(c.at(17).Typ, 0);
    EXPECT_EQ(c.at(17).Id - c.at(14).Id, 3);
    EXPECT_EQ(c.at(14).Braders_count, 2);
    EXPECT_EQ(c.at(14).Braders_n, 1);
    EXPECT_EQ(c.at(17).Braders_n, 2);
    // The side light left of the first mullion stays a glazed cell.
    EXPECT_EQ(c.at(5).subtyp, 12);
    EXPECT_EQ(c.at(5).Real_x_up, 70);
    EXPECT_EQ(c.at(5).Real_x_down, 458);
    // The door leaf fills the cell between the mullions, 542 to 1458 (916),
    // and 70 to 2030 high; its bottom corners are butt joints, so the
    // bottom piece lies between the sides: 916 - 2 x (70 + 8) = 760.
    EXPECT_EQ(c.at(11).Real_x_up, 542);
    EXPECT_EQ(c.at(11).Real_x_down, 1458);
    EXPECT_EQ(sides(session(), 11), (std::array<double, 4>{1960, 760, 1960, 916}));
    EXPECT_TRUE(vx::model::checkWorkingTable(c).isEmpty()) << vx::model::checkWorkingTable(c).join(u'\n').toStdString();
    EXPECT_EQ(session().working().snapshots().UndoPos, 5);
}

TEST_F(DrawingWindow, TypedDimensionAndRubberBand)
{
    newModule("1200", "1500");
    chooseDemoProfiles();
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("600"));
    // A mullion straight in the root cell (beam 2, cells 3 and 4) with the
    // right button: the tool and its pointer stay until Sel is pressed.
    clickAt(600, 750, Qt::RightButton);
    ASSERT_TRUE(session().construction().contains(2));
    EXPECT_EQ(form()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(session().form().tools.CurTool, vx::drawing::V_BEAM);
    click(palette()->button(vx::drawing::SELECT));
    ASSERT_FALSE(session().state().dimEdges.X.isEmpty());

    // A click on the first width dimension opens the box over it.
    const vx::drawing::DimEdge first = session().state().dimEdges.X.first();
    clickAt((first.Text_x1 + first.Text_x2) / 2.0, (first.Text_y1 + first.Text_y2) / 2.0);
    QLineEdit* box = form()->dimText();
    ASSERT_TRUE(box->isVisible());
    // Its whole text is selected: typing replaces it.
    for (QChar ch : QStringLiteral("450"))
        key(box, ch.unicode(), QString(ch));
    key(box, Qt::Key_Return, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(session().construction().at(2).X_up, 450);
    EXPECT_FALSE(box->isVisible());

    // A drag over the whole module selects every element in it.
    vx::drawing::Draw_Form* f = form();
    const double s = session().state().DrawScale;
    mouse(f, QEvent::MouseButtonPress, f->toPixels(-50 * s, -50 * s), Qt::LeftButton, Qt::LeftButton);
    mouse(f, QEvent::MouseMove, f->toPixels(600 * s, 700 * s), Qt::NoButton, Qt::LeftButton);
    mouse(f, QEvent::MouseMove, f->toPixels(1250 * s, 1550 * s), Qt::NoButton, Qt::LeftButton);
    mouse(f, QEvent::MouseButtonRelease, f->toPixels(1250 * s, 1550 * s), Qt::LeftButton, Qt::NoButton);
    settle();
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(2)(3)(4)"));
}

// The dimension box keeps the keys it is typed with: one it has no use for
// (an arrow, the keypad's Clear) must not reach the drawing window, where it
// would move or remove the elements still selected behind the box.
TEST_F(DrawingWindow, KeysInTheDimensionBoxLeaveTheConstruction)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    type(palette()->box(vx::drawing::BoxH_Beam), QStringLiteral("611,5"));
    use(vx::drawing::H_BEAM, 600, 700);  // transom 2
    click(palette()->button(vx::drawing::SELECT));
    ASSERT_TRUE(session().construction().contains(2));
    ASSERT_EQ(session().construction().at(2).Y_up, 611.5);
    clickAt(600, 611.5);
    ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(2)"));

    // Ctrl held over the drawing keeps the selection while the click on the
    // transom's height opens the box.
    auto ctrlClickDimension = [this] {
        const vx::drawing::DimEdge d = session().state().dimEdges.Y.first();
        ctrlClickAt((d.Text_x1 + d.Text_x2) / 2.0, (d.Text_y1 + d.Text_y2) / 2.0);
    };
    QLineEdit* box = form()->dimText();
    const vx::model::Construction before = session().construction();
    const int undo = session().working().snapshots().UndoPos;
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Clear}) {
        SCOPED_TRACE(k);
        ctrlClickDimension();
        ASSERT_TRUE(box->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), box);
        ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(2)"));
        key(box, k);
        settle();
        EXPECT_TRUE(session().construction().rows == before.rows);
        EXPECT_EQ(session().working().snapshots().UndoPos, undo);
        EXPECT_TRUE(box->isVisible());
        key(box, Qt::Key_Escape);
        settle();
    }

    // Enter still takes what was typed.
    ctrlClickDimension();
    ASSERT_TRUE(box->isVisible());
    for (QChar ch : QStringLiteral("700"))
        key(box, ch.unicode(), QString(ch));
    key(box, Qt::Key_Return, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(session().construction().at(2).Y_up, 700);
    EXPECT_EQ(session().working().snapshots().UndoPos, undo + 1);
}

TEST_F(DrawingWindow, ModuleDimensionsAndTheElementTreeFollowTheModule)
{
    newModule("1200", "1500");
    chooseDemoProfiles();
    // A right click beside every element opens the dimensions dialog.
    clickAt(1350, 200, Qt::RightButton);
    auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(dims->X_Dim->text(), QStringLiteral("1200"));
    type(dims->X_Dim, QStringLiteral("1200+300"));
    click(dims->OK_Command);
    EXPECT_EQ(program->state().CurModulId, 1);
    EXPECT_EQ(session().geometry().module.width, 1500);
    EXPECT_EQ(session().construction().at(1).Real_x_down, 1500);
    EXPECT_EQ(dims->X_Dim->text(), QStringLiteral("1500"));
    EXPECT_EQ(session().working().snapshots().UndoPos, 1);

    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Tree_browse"));
    settle();
    auto* tree = child<vx::drawing::Browse_Tree_Form>("Browse_Tree_Form");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->TreeView1->topLevelItemCount(), 3);
    ASSERT_EQ(tree->TreeView1->topLevelItem(0)->childCount(), 1);  // the root cell, glazed
    EXPECT_EQ(tree->TreeView1->topLevelItem(0)->child(0)->text(0), QStringLiteral("1"));
    use(vx::drawing::WINDOW, 700, 750);  // wing 2, glass 3
    ASSERT_EQ(tree->TreeView1->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->TreeView1->topLevelItem(0)->child(0)->text(0), QStringLiteral("3"));
    EXPECT_EQ(tree->TreeView1->topLevelItem(2)->child(0)->text(0), QStringLiteral("2"));

    // A new module closes the dialog; shown again, it shows the new module.
    newModule("900", "800");
    EXPECT_EQ(program->childWindow(QStringLiteral("Modul_dimensions_form")), nullptr);
    EXPECT_EQ(tree->TreeView1->topLevelItem(2)->childCount(), 0);
    clickAt(1350, 200, Qt::RightButton);
    dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(dims->X_Dim->text(), QStringLiteral("900"));
}

// Module > New closes the dimensions dialog before it asks to save, as
// Module > Open does: left open beside the new-module dialog it showed the
// module being left, and its OK still resized that one.
TEST_F(DrawingWindow, ModuleNewClosesTheDimensionsDialogFirst)
{
    newModule("1273", "1437");
    use(vx::drawing::FRAME, 636, 718);
    clickAt(1400, 200, Qt::RightButton);
    auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    type(dims->X_Dim, QStringLiteral("1500"));  // typed, not applied

    const qsizetype asked = dialogs.calls.size();
    dialogs.queueMsgBox(vx::ui::vbNo);
    program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
    settle();
    ASSERT_GT(dialogs.calls.size(), asked);
    EXPECT_EQ(dialogs.calls[asked].prompt, QStringLiteral("Save the open module?"));
    auto* dlg = child<vx::drawing::New_Modul_Form>("New_Modul_Form");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(program->childWindow(QStringLiteral("Modul_dimensions_form")), nullptr);
    EXPECT_EQ(session().geometry().module.width, 1273);

    type(dlg->L_Dim_Text, QStringLiteral("900"));
    type(dlg->H_Dim_Text, QStringLiteral("800"));
    click(dlg->New_command);
    ASSERT_EQ(session().geometry().module.width, 900);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_dim"));
    settle();
    dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(dims->X_Dim->text(), QStringLiteral("900"));
    EXPECT_EQ(dims->Y_Dim->text(), QStringLiteral("800"));
}

// On a German desktop the corner legs are shown with its decimal comma, and
// an OK that changes nothing reads them back as they were.
TEST_F(DrawingWindow, TheDimensionsDialogShowsCornerLegsWithTheSystemsSeparator)
{
    struct CommaScope {
        CommaScope() { vx::vb::setDecimalSeparatorOverride(u','); }
        ~CommaScope() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    } comma;
    newModule("1273", "1437");
    ASSERT_TRUE(session().runner().run(QStringLiteral("Cut_Corner_Add"), [](vx::model::ConstructionEditor& ed) {
        ed.Cut_Corner_Add(150.5, 200, 10);
    }));
    clickAt(1350, 200, Qt::RightButton);
    auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(dims->legs[1][0]->text(), QStringLiteral("150,5"));
    EXPECT_EQ(dims->legs[1][1]->text(), QStringLiteral("200"));
    const int undo = session().working().snapshots().UndoPos;
    click(dims->OK_Command);
    EXPECT_EQ(session().working().snapshots().UndoPos, undo);
    EXPECT_EQ(session().geometry().module.corners[1].x, 150.5);
    EXPECT_EQ(session().geometry().module.corners[1].corner_typ, 2);
}

// Shown again before OK, the dialog keeps what was typed into it; the boxes
// not typed into show the module as it stands. A box whose OK was refused
// keeps its typing too.
TEST_F(DrawingWindow, TheDimensionsDialogShownAgainKeepsWhatIsTyped)
{
    newModule("1273", "1437");
    clickAt(1350, 200, Qt::RightButton);
    auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    type(dims->X_Dim, QStringLiteral("1300"));
    clickAt(1350, 200, Qt::RightButton);
    ASSERT_EQ(child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form"), dims);
    EXPECT_EQ(dims->X_Dim->text(), QStringLiteral("1300"));
    EXPECT_EQ(dims->Y_Dim->text(), QStringLiteral("1437"));
    click(dims->OK_Command);
    EXPECT_EQ(session().geometry().module.width, 1300);

    type(dims->Y_Dim, QStringLiteral("1437.5"));
    click(dims->OK_Command);
    EXPECT_EQ(session().geometry().module.height, 1437);
    clickAt(1400, 200, Qt::RightButton);
    EXPECT_EQ(dims->Y_Dim->text(), QStringLiteral("1437.5"));
    EXPECT_EQ(dims->X_Dim->text(), QStringLiteral("1300"));
}

// Sizes are whole millimetres: the typed overall width and the dimensions
// dialog refuse a fraction as New Module refuses it, naming the size typed
// (not the offer, module and count no one typed there), and change nothing.
TEST_F(DrawingWindow, AModuleSizeWithAFractionIsRefusedAsNewModuleRefusesIt)
{
    const QString widthRefused = vx::common::LangText(program->state(), QStringLiteral("New_Modul_Form"), 12);
    const QString heightRefused = vx::common::LangText(program->state(), QStringLiteral("New_Modul_Form"), 13);
    ASSERT_EQ(widthRefused, QStringLiteral("The width must be a whole number of 1 or more."));
    ASSERT_EQ(heightRefused, QStringLiteral("The height must be a whole number of 1 or more."));
    // New Module's own refusal, no module open yet: the line ends with what
    // to type again, no numbers of a module after it.
    program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
    settle();
    auto* created = child<vx::drawing::New_Modul_Form>("New_Modul_Form");
    ASSERT_NE(created, nullptr);
    type(created->L_Dim_Text, QStringLiteral("1200.5"));
    click(created->New_command);
    ASSERT_EQ(logged().filter(widthRefused).size(), 1);
    const QString line = logged().filter(widthRefused).first();
    EXPECT_TRUE(line.endsWith(widthRefused)) << line.toStdString();

    newModule("1200", "1500");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 750);
    const vx::model::Construction before = session().construction();
    const int undoBefore = session().working().snapshots().UndoPos;
    const qsizetype linesBefore = logged().size();
    const qsizetype refusedBefore = logged().filter(widthRefused).size() + logged().filter(heightRefused).size();
    auto refusals = [&] { return logged().filter(widthRefused).size() + logged().filter(heightRefused).size() - refusedBefore; };

    const vx::drawing::DimEdge overall = session().state().dimEdges.X.last();
    clickAt((overall.Text_x1 + overall.Text_x2) / 2.0, (overall.Text_y1 + overall.Text_y2) / 2.0);
    QLineEdit* box = form()->dimText();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("1200"));
    for (QChar ch : QStringLiteral("1234.5"))
        key(box, ch.unicode(), QString(ch));
    key(box, Qt::Key_Return, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(logged().filter(widthRefused).size(), 2);
    EXPECT_EQ(session().geometry().module.width, 1200);
    EXPECT_TRUE(session().construction().rows == before.rows);
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore);
    // A whole number is taken.
    clickAt((overall.Text_x1 + overall.Text_x2) / 2.0, (overall.Text_y1 + overall.Text_y2) / 2.0);
    ASSERT_TRUE(box->isVisible());
    for (QChar ch : QStringLiteral("1234"))
        key(box, ch.unicode(), QString(ch));
    key(box, Qt::Key_Return, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(session().geometry().module.width, 1234);
    EXPECT_FALSE(box->isVisible());

    clickAt(1350, 200, Qt::RightButton);
    auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    const int undoDims = session().working().snapshots().UndoPos;
    type(dims->Y_Dim, QStringLiteral("1500,5"));
    click(dims->OK_Command);
    EXPECT_EQ(refusals(), 2);
    EXPECT_EQ(logged().filter(heightRefused).size(), 1);
    for (const QString& line : logged().mid(0, logged().size() - linesBefore))
        EXPECT_FALSE(line.contains(QStringLiteral("offer"), Qt::CaseInsensitive)) << line.toStdString();
    EXPECT_EQ(session().geometry().module.height, 1500);
    EXPECT_EQ(session().working().snapshots().UndoPos, undoDims);
    EXPECT_EQ(dims->Y_Dim->text(), QStringLiteral("1500,5")) << "what was typed stays to be corrected";
}

// The event log tells which action a line came from: New's refusals are
// stored under a "Modul_New - " action, which the module made ends.
TEST_F(DrawingWindow, NewModulesEventLinesCarryItsAction)
{
    auto actionsOf = [this](const QString& message) {
        QStringList out;
        auto rs = program->state().WorkDb->openRecordset(
            QStringLiteral("SELECT evaction FROM ErrorLog WHERE Message LIKE ? ORDER BY rowid"),
            vx::db::RecordsetType::Snapshot, {QVariant(QStringLiteral("%") + message + QStringLiteral("%"))});
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    };
    const QString widthRefused = vx::common::LangText(program->state(), QStringLiteral("New_Modul_Form"), 12);
    ASSERT_FALSE(widthRefused.isEmpty());
    choose({QStringLiteral("mnu_modul"), QStringLiteral("mnu_New_Modul")});
    auto* dlg = child<vx::drawing::New_Modul_Form>("New_Modul_Form");
    ASSERT_NE(dlg, nullptr);
    type(dlg->L_Dim_Text, QStringLiteral("0"));
    click(dlg->New_command);
    ASSERT_NE(child<vx::drawing::New_Modul_Form>("New_Modul_Form"), nullptr);
    const QStringList actions = actionsOf(widthRefused);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_TRUE(actions.first().startsWith(QStringLiteral("Modul_New - "))) << actions.first().toStdString();
    type(dlg->L_Dim_Text, QStringLiteral("1273"));
    type(dlg->H_Dim_Text, QStringLiteral("1437"));
    click(dlg->New_command);
    ASSERT_EQ(child<vx::drawing::New_Modul_Form>("New_Modul_Form"), nullptr);
    EXPECT_EQ(program->state().CurModulId, 1);
    EXPECT_TRUE(program->state().CurAction.isEmpty()) << program->state().CurAction.toStdString();
}

// A catalogue item's picture opens in its own window, which has no
// minimise or maximise box; a second picture replaces the first.
TEST_F(DrawingWindow, TheCataloguePictureWindowShowsEachPictureWithoutMinimiseOrMaximise)
{
    const QString help = QFileInfo(program->state().CatalogDbPath).absolutePath() + QStringLiteral("/Help");
    ASSERT_TRUE(QDir().mkpath(help + QStringLiteral("/VF 70")));
    QImage wide(40, 20, QImage::Format_RGB32), high(30, 60, QImage::Format_RGB32);
    wide.fill(Qt::red);
    high.fill(Qt::blue);
    ASSERT_TRUE(wide.save(help + QStringLiteral("/VF 70/section.jpg"), "JPG"));
    ASSERT_TRUE(high.save(help + QStringLiteral("/VW7101.jpg"), "JPG"));
    program->drawingWorkbench().CADShow(QStringLiteral("VF 70/section.jpg"));
    settle();
    auto* w = dynamic_cast<vx::drawing::ShowCAD*>(program->childWindow(QStringLiteral("ShowCAD")));
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CAD file - ") + help + QStringLiteral("/VF 70/section.jpg"));
    program->drawingWorkbench().CADShow(QStringLiteral("VW7101.jpg"));
    settle();
    EXPECT_EQ(program->childWindow(QStringLiteral("ShowCAD")), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CAD file - ") + help + QStringLiteral("/VW7101.jpg"));
    EXPECT_EQ(w->Picture1->pixmap().size(), QSize(30, 60));
}

// A profile's picture file that is no picture, is empty, holds one line of
// text or is cut short is refused by the catalogue window's drawing button
// with a line naming the file: no picture window opens for it, and the
// window showing an earlier picture keeps it.
TEST_F(DrawingWindow, APictureFileThatIsNoPictureOrIsCutShortIsRefused)
{
    const QString help = QFileInfo(program->state().CatalogDbPath).absolutePath() + QStringLiteral("/Help");
    ASSERT_TRUE(QDir().mkpath(help));
    QImage section(300, 200, QImage::Format_RGB32);
    section.fill(Qt::darkGreen);
    QByteArray jpg;
    {
        QBuffer b(&jpg);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        ASSERT_TRUE(section.save(&b, "JPG"));
    }
    const std::pair<const char*, QByteArray> files[] = {
        {"whole.jpg", jpg},
        {"text.jpg", "VF7001 section drawing\r\nsee the maker's sheet\r\n"},
        {"empty.jpg", {}},
        {"line.jpg", "VF7001"},
        {"cut.jpg", jpg.left(jpg.size() * 2 / 3)},
    };
    for (const auto& [name, bytes] : files) {
        QFile f(help + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The drawing button of Catalog > Frame shows the stored picture of the row shown.
    auto press = [this](const char* name) {
        program->state().CatalogDb->execute(QStringLiteral("UPDATE Frame SET PDF_Help_File = ? WHERE id = 'VF7001'"),
                                            {QString::fromLatin1(name)});
        program->window().model().runMenuCommand(QStringLiteral("mnu_Frame"));
        settle();
        auto* editor = child<vx::catalogue::CatalogueEditorWindow>("Table_Frame_Form");
        ASSERT_NE(editor, nullptr);
        click(editor->Command1());
        qobject_cast<QMdiSubWindow*>(editor->parentWidget())->close();
        settle();
    };
    auto shown = [this] { return dynamic_cast<vx::drawing::ShowCAD*>(program->childWindow(QStringLiteral("ShowCAD"))); };
    for (const bool afterAPicture : {false, true}) {
        if (afterAPicture) {
            press("whole.jpg");
            ASSERT_NE(shown(), nullptr);
            ASSERT_EQ(shown()->Picture1->pixmap().size(), QSize(300, 200));
        }
        for (const char* bad : {"text.jpg", "empty.jpg", "line.jpg", "cut.jpg"}) {
            SCOPED_TRACE(bad);
            press(bad);
            const QString path = QDir::toNativeSeparators(help + u'/' + QLatin1String(bad));
            ASSERT_FALSE(logged().isEmpty());
            EXPECT_TRUE(logged().first().contains(QStringLiteral("ShowCAD -CADShow- ")))
                << logged().first().toStdString();
            EXPECT_TRUE(logged().first().contains(path)) << logged().first().toStdString();
            if (!afterAPicture) {
                EXPECT_EQ(shown(), nullptr);
                continue;
            }
            ASSERT_NE(shown(), nullptr);
            EXPECT_EQ(shown()->windowTitle(),
                      QStringLiteral("CAD file - ") + QDir::toNativeSeparators(help + QStringLiteral("/whole.jpg")));
            EXPECT_EQ(shown()->Picture1->pixmap().size(), QSize(300, 200));
        }
    }
}

TEST_F(DrawingWindow, ClosingTheDrawingWindowAsksToSaveTheOpenModule)
{
    int saves = 0;
    newModule("1200", "1500");
    program->commands().saveModule = [&saves] { ++saves; };
    for (int answer : {vx::ui::vbNo, vx::ui::vbYes}) {
        dialogs.queueMsgBox(answer);
        auto* sub = dynamic_cast<QMdiSubWindow*>(form()->parentWidget());
        ASSERT_NE(sub, nullptr);
        sub->close();
        settle();
        EXPECT_EQ(messages().last(), QStringLiteral("Save the module?"));
        EXPECT_EQ(saves, answer == vx::ui::vbYes ? 1 : 0);
        program->window().model().runMenuCommand(QStringLiteral("mnu_Draw"));
        settle();
    }
}

// Module > New while its dialog is open brings the dialog forward as it is:
// what was typed stays, and the open module is not asked about again.
TEST_F(DrawingWindow, NewModuleChosenAgainBringsItsDialogForwardAsTyped)
{
    newModule("1273", "1437");
    program->commands().saveModule = [] {};
    program->state().ShowStdMessage = 0;
    const int asked = messages().size();
    dialogs.queueMsgBox(vx::ui::vbNo);
    program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
    settle();
    QPointer<vx::drawing::New_Modul_Form> dlg = child<vx::drawing::New_Modul_Form>("New_Modul_Form");
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(messages().size(), asked + 1);
    type(dlg->L_Dim_Text, QStringLiteral("1190"));
    type(dlg->Modul_Text, QStringLiteral("7"));
    dlg->Modul_Text->setFocus(Qt::TabFocusReason);  // where the user went on to

    program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
    settle();
    EXPECT_EQ(messages().size(), asked + 1) << "asked again";
    ASSERT_FALSE(dlg.isNull()) << "made afresh";
    EXPECT_EQ(child<vx::drawing::New_Modul_Form>("New_Modul_Form"), dlg);
    EXPECT_EQ(dlg->L_Dim_Text->text(), QStringLiteral("1190"));
    EXPECT_EQ(dlg->H_Dim_Text->text(), QStringLiteral("1437"));
    EXPECT_EQ(dlg->Modul_Text->text(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), dlg->Modul_Text);

    click(dlg->New_command);
    EXPECT_EQ(program->state().CurModulId, 7);
    EXPECT_EQ(session().geometry().module.width, 1190);
}

// With a standard chosen on the options panel, New Module shows the
// standard's comment once it is open, unless that message is switched off.
TEST_F(DrawingWindow, NewModuleShowsTheStandardsCommentWhenAStandardIsChosen)
{
    const QString comment = QStringLiteral("VX70: glazing 4-16-4, sills under every frame");
    struct Case {
        const char* name;
        int16_t modeTab;
        int16_t show;
        bool shown;
    };
    for (const Case& c : {Case{"standard", vx::model::ModeStandard, 1, true},
                          Case{"message off", vx::model::ModeStandard, 0, false},
                          Case{"prototype", vx::model::ModePrototype, 1, false}}) {
        SCOPED_TRACE(c.name);
        program->state().StdAllComment = comment;
        program->state().ShowStdMessage = c.show;
        session().edit().ModeTab = c.modeTab;
        const int before = messages().count(comment);
        program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
        settle();
        auto* dlg = child<vx::drawing::New_Modul_Form>("New_Modul_Form");
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(messages().count(comment) - before, c.shown ? 1 : 0);
        dynamic_cast<QMdiSubWindow*>(dlg->parentWidget())->close();
        settle();
    }
}

// Esc in the drawing window puts the tool down: the next click selects.
TEST_F(DrawingWindow, EscInTheDrawingWindowPutsTheToolDown)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 700);
    const int rows = session().construction().size();
    click(palette()->button(vx::drawing::WINDOW));
    clickAt(10, 10, Qt::RightButton);  // on the frame: the tool stays and the drawing has the keys
    ASSERT_EQ(session().form().tools.CurTool, vx::drawing::WINDOW);
    key(form(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(session().form().tools.CurTool, vx::drawing::SELECT);
    EXPECT_TRUE(palette()->button(vx::drawing::SELECT)->isChecked());
    EXPECT_EQ(form()->cursor().shape(), Qt::ArrowCursor);
    clickAt(600, 700);
    EXPECT_EQ(session().construction().size(), rows);
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(3)"));
}

// The palette's opening picker shows each opening's picture, as the frame
// window's picker does, so the user sees which opening an item is; the
// opening tool's button shows the picture of the item chosen.
TEST_F(DrawingWindow, TheOpeningPickerShowsTheOpeningsPictures)
{
    newModule("1273", "1437");
    QComboBox* picker = palette()->picker();
    ASSERT_EQ(picker->count(), 16);
    auto shown = [](const QIcon& icon) { return icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32); };
    auto picture = [](int n) { return vx::standards::openingPicture(n).convertToFormat(QImage::Format_ARGB32); };
    for (int i = 0; i < picker->count(); ++i)
        EXPECT_EQ(shown(picker->itemIcon(i)), picture(i + 1)) << i + 1;
    EXPECT_NE(picture(6), picture(7));
    picker->setCurrentIndex(6);
    emit picker->activated(6);
    settle();
    EXPECT_EQ(session().form().tools.CurTool, vx::drawing::OPENING);
    EXPECT_EQ(shown(palette()->button(vx::drawing::OPENING)->icon()), picture(7));
}

// The drawing's dialogs opened from the Module menu have no minimise or
// maximise box: the new-module and dimensions dialogs and the element tree.
TEST_F(DrawingWindow, TheModuleMenusDialogsHaveNoMinimiseOrMaximiseBox)
{
    newModule("1273", "1437");
    for (const auto& [command, window] : {std::pair{"mnu_Modul_dim", "Modul_dimensions_form"},
                                          std::pair{"mnu_Modul_Tree_browse", "Browse_Tree_Form"},
                                          std::pair{"mnu_New_Modul", "New_Modul_Form"}}) {
        SCOPED_TRACE(window);
        dialogs.queueMsgBox(vx::ui::vbNo);  // New asks about the open module
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
        QWidget* w = program->childWindow(QLatin1String(window));
        ASSERT_NE(w, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    }
}

// Ctrl held down while clicking the drawing adds to the selection, also when
// the keyboard was in the tools palette, where the Ctrl key went; a click
// without Ctrl replaces the selection again.
TEST_F(DrawingWindow, ACtrlClickAddsToTheSelectionWhereverTheKeyboardWas)
{
    newModule("1273", "1437");
    use(vx::drawing::FRAME, 636, 718);
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("611,5"));
    use(vx::drawing::V_BEAM, 636, 718);
    use(vx::drawing::WINDOW, 300, 718);
    use(vx::drawing::WINDOW, 900, 718);
    auto wingAt = [this](double x) {
        for (const auto& [id, e] : session().construction().rows)
            if (e.Typ == 0 && e.subtyp == 1 && e.Real_x_up < x && x < e.Real_x_down)
                return id;
        return 0;
    };
    const int32_t left = wingAt(300), right = wingAt(900);
    ASSERT_GT(left, 0);
    ASSERT_GT(right, 0);
    const auto band = [this](int32_t wing) {
        const vx::model::Element& e = session().construction().at(wing);
        return std::pair{e.Real_x_up + 20, (e.Real_y_up + e.Real_y_down) / 2};
    };
    const auto [lx, ly] = band(left);
    clickAt(lx, ly);
    ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(%1)").arg(left));
    click(palette()->button(vx::drawing::SELECT));
    ASSERT_FALSE(form()->hasFocus());
    const auto [rx, ry] = band(right);
    ctrlClickAt(rx, ry);
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(%1)(%2)").arg(left).arg(right));
    clickAt(lx, ly);
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(%1)").arg(left));
}

// The arrow keys move a transom to its next stop only where every element
// keeps its room, as a typed dimension does: the window above keeps its sash.
TEST_F(DrawingWindow, AnArrowKeyDoesNotMoveATransomWhereAWingLosesItsRoom)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 700);
    type(palette()->box(vx::drawing::BoxH_Beam), QStringLiteral("611,5"));
    clickAt(600, 700);
    use(vx::drawing::WINDOW, 600, 300);
    const vx::model::Construction before = session().construction();
    const int32_t beam = 4;
    ASSERT_EQ(before.at(beam).subtyp, 21);
    ASSERT_EQ(before.at(beam).Y_up, 611.5);
    ASSERT_EQ(before.at(7).subtyp, 1);  // the sash in the cell above
    clickAt(600, 611);
    ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(4)"));
    const int undo = session().working().snapshots().UndoPos;
    const qsizetype lines = logged().size();

    key(form(), Qt::Key_Up);
    settle();
    EXPECT_EQ(session().construction().at(beam).Y_up, 611.5);
    EXPECT_EQ(session().construction().at(7).Real_y_down, before.at(7).Real_y_down);
    EXPECT_EQ(session().working().snapshots().UndoPos, undo);
    const QStringList told = logged().mid(lines);
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("Move_Up_Down_Beem"))) << told.first().toStdString();
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(4)"));

    // Down, over the glazed cell alone: the beam goes to the cell's bottom stop.
    key(form(), Qt::Key_Down);
    settle();
    EXPECT_EQ(session().construction().at(beam).Y_up, 1317);  // 1367 - (84 / 2 + 8)
    EXPECT_EQ(session().working().snapshots().UndoPos, undo + 1);
}

// A cut corner of the cell above gives the transom two more stops on the way
// up, each half the beam (84 / 2 + 8 = 50) either side of the corner's foot
// on the left side (185,43), shifted by 8 / tan 63 (the left side's cut) =
// 4,08: 239,51 and 139,51, before the frame's stop at 70 + 50.
TEST_F(DrawingWindow, TheArrowKeysStopAtTheCutCornerOfTheCellAboveTheTransom)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    click(palette()->button(vx::drawing::CUT));
    type(palette()->box(vx::drawing::BoxCut_L), QStringLiteral("200"));
    type(palette()->box(vx::drawing::BoxCut_H), QStringLiteral("150,5"));
    clickAt(30, 30);
    use(vx::drawing::FRAME, 600, 700);
    type(palette()->box(vx::drawing::BoxH_Beam), QStringLiteral("611,5"));
    use(vx::drawing::H_BEAM, 600, 700);
    click(palette()->button(vx::drawing::SELECT));
    const int32_t beam = 4;
    ASSERT_EQ(session().construction().at(beam).subtyp, 21);
    clickAt(600, 611);
    ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(4)"));
    const qsizetype lines = logged().size();

    struct Step {
        Qt::Key key;
        double to;
    };
    const Step steps[] = {
        {Qt::Key_Up, 239.51}, {Qt::Key_Up, 139.51}, {Qt::Key_Up, 120},   {Qt::Key_Up, 120},
        {Qt::Key_Down, 139.51}, {Qt::Key_Down, 239.51}, {Qt::Key_Down, 1317},
    };
    for (const Step& st : steps) {
        key(form(), st.key);
        settle();
        EXPECT_EQ(session().construction().at(beam).Y_up, st.to);
        EXPECT_EQ(session().construction().at(beam).Y_down, st.to);
        EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(4)"));
    }
    EXPECT_EQ(logged().mid(lines), QStringList());
}

// Backspace, the keypad's Clear and Delete with Shift or Ctrl held all delete
// the selection: one undo step, and an event row naming what was deleted.
TEST_F(DrawingWindow, EveryDeleteKeyRemovesTheSelectedTransomAsOneStep)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 700);
    type(palette()->box(vx::drawing::BoxH_Beam), QStringLiteral("611,5"));
    use(vx::drawing::H_BEAM, 600, 700);
    click(palette()->button(vx::drawing::SELECT));
    const vx::model::Construction drawn = session().construction();
    ASSERT_EQ(drawn.at(4).subtyp, 21);
    vx::common::ProgramState& st = program->state();
    auto lastRow = [&] { return st.WorkDb->scalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM ErrorLog")).toLongLong(); };
    auto rowsSince = [&](qint64 row) {
        QStringList out;
        auto rs = st.WorkDb->openRecordset(
            QStringLiteral("SELECT evaction, Message FROM ErrorLog WHERE rowid > ? ORDER BY rowid"),
            vx::db::RecordsetType::Snapshot, {row});
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString() + u'|' + rs->value(1).toString();
        return out;
    };
    QAction* undo = program->window().keyAction(QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Case cases[] = {
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Clear", Qt::Key_Clear, Qt::KeypadModifier},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickAt(600, 611);
        ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(4)"));
        const int steps = session().working().snapshots().UndoPos;
        const qint64 row = lastRow();
        key(form(), c.key, {}, c.mods);
        settle();
        EXPECT_FALSE(session().construction().contains(4));
        EXPECT_EQ(session().state().SelectedIds, QString());
        EXPECT_EQ(session().working().snapshots().UndoPos, steps + 1);
        EXPECT_EQ(rowsSince(row), QStringList{QStringLiteral("Draw KeyDawn Delete|(4)")});
        EXPECT_TRUE(st.CurAction.isEmpty());
        undo->trigger();
        settle();
        ASSERT_TRUE(session().construction().rows == drawn.rows);
    }
}

// In the blinds view a click on a cell under a blind takes every cell of the
// blind, and a right click opens the property window of the blind's first cell.
TEST_F(DrawingWindow, InTheBlindsViewAClickTakesEveryCellOfTheBlind)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("611,5"));
    use(vx::drawing::V_BEAM, 600, 700);
    ASSERT_EQ(session().construction().at(3).subtyp, 12);
    ASSERT_EQ(session().construction().at(4).subtyp, 12);
    ASSERT_TRUE(session().runner().run(QStringLiteral("a blind over both cells"), [](vx::model::ConstructionEditor& ed) {
        for (int32_t id : {3, 4})
            vx::model::writeBlind(ed.construction().at(id).exNodes,
                                  vx::model::BlindRecord{QStringLiteral("B1"), QString(), QStringLiteral("(3)(4)"),
                                                         QStringLiteral("0;0;0;0")});
    }));
    program->state().ViewMode = 1;
    program->drawingWorkbench().syncState();

    clickAt(900, 700);
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(3)(4)"));
    clickAt(900, 700, Qt::RightButton);
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(3)(4)"));
    auto* cell = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(cell, nullptr);
}

// A click marks the blind it took in the options panel's list of add-ons, in
// bold; a click beside every blind marks none.
TEST_F(DrawingWindow, AClickInTheBlindsViewMarksItsBlindInThePanelsAddOnList)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("611,5"));
    use(vx::drawing::V_BEAM, 600, 700);
    ASSERT_TRUE(session().runner().run(QStringLiteral("a blind over the right cell"), [](vx::model::ConstructionEditor& ed) {
        vx::model::writeBlind(ed.construction().at(4).exNodes,
                              vx::model::BlindRecord{QStringLiteral("B1"), QString(), QStringLiteral("(4)"),
                                                     QStringLiteral("0;0;0;0")});
    }));
    program->state().ViewMode = 1;
    program->drawingWorkbench().syncState();
    auto* host = dynamic_cast<OptionsPanelHost*>(program->window().model().peers().optionsPanel);
    ASSERT_NE(host, nullptr);
    host->InitTreeViewAddElem();
    settle();
    QTreeWidget* list = host->window()->TreeViewAddElem;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    ASSERT_FALSE(list->topLevelItem(0)->font(0).bold());

    clickAt(900, 700);
    EXPECT_TRUE(list->topLevelItem(0)->font(0).bold());
    clickAt(300, 700);
    EXPECT_FALSE(list->topLevelItem(0)->font(0).bold());
}

// The kit tool puts the kit chosen in the options panel's kit list on the
// wings of the frame clicked.
TEST_F(DrawingWindow, TheKitToolPutsTheKitChosenInThePanelOnTheFramesWings)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 700);
    use(vx::drawing::WINDOW, 600, 700);
    const int32_t wing = 4;
    ASSERT_EQ(session().construction().at(wing).subtyp, 1);
    auto* host = dynamic_cast<OptionsPanelHost*>(program->window().model().peers().optionsPanel);
    ASSERT_NE(host, nullptr);
    vx::standards::Eval_obj_Form* panel = host->window();
    ASSERT_NE(panel, nullptr);
    const auto& kits = host->model().kits;
    ASSERT_GE(kits.size(), 2u);
    // A one-wing kit other than the list's first row.
    int row = 1;
    for (int i = 1; i < int(kits.size()); ++i)
        if (kits[size_t(i)].Kit_Name.endsWith(QLatin1String("1W"))) {
            row = i;
            break;
        }
    panel->DBGrid1->setCurrentIndex(panel->DBGrid1->model()->index(row, 0));
    settle();
    ASSERT_EQ(host->model().currentKit, row);
    const QString kit = kits[size_t(row)].Kit_Name;

    use(vx::drawing::HARDWARE, 600, 700);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("obkov"), session().construction().at(wing).Variables), kit)
        << logged().join(u'\n').toStdString();
}

// With the per-user setting that changes kits with the opening, an opening
// that the wing's kit does not fit brings the kit that fits, and both are one
// step: one undo takes the opening and the kit back together, one redo both.
TEST_F(DrawingWindow, AnOpeningThatChangesTheKitIsOneUndoStep)
{
    setSetting(QStringLiteral("AutoChangeHardware"), QStringLiteral("1"));
    restart();
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 700);
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("611,5"));
    clickAt(600, 700);
    use(vx::drawing::WINDOW, 300, 700);
    use(vx::drawing::WINDOW, 900, 700);
    auto* host = dynamic_cast<OptionsPanelHost*>(program->window().model().peers().optionsPanel);
    ASSERT_NE(host, nullptr);
    vx::standards::Eval_obj_Form* panel = host->window();
    ASSERT_NE(panel, nullptr);
    const auto& kits = host->model().kits;
    int row = -1;
    for (int i = 0; i < int(kits.size()); ++i)
        if (kits[size_t(i)].Kit_Name == QLatin1String("TT-1W"))
            row = i;
    ASSERT_GE(row, 0);
    panel->DBGrid1->setCurrentIndex(panel->DBGrid1->model()->index(row, 0));
    settle();
    use(vx::drawing::HARDWARE, 300, 700);
    int32_t wing = 0;
    for (const auto& [id, e] : session().construction().rows)
        if (e.isWing() && e.Real_x_up < 611.5)
            wing = id;
    ASSERT_GT(wing, 0);
    auto kitOf = [&] { return vx::common::VarGet(QStringLiteral("obkov"), session().construction().at(wing).Variables); };
    auto openingOf = [&] {
        return vx::common::VarGet(QStringLiteral("Opening"), session().construction().at(wing).Variables);
    };
    ASSERT_EQ(kitOf(), QStringLiteral("TT-1W"));
    const auto before = session().construction().rows;
    const QString openingBefore = openingOf();
    const int32_t undoPos = session().working().snapshots().UndoPos;

    QComboBox* picker = palette()->picker();
    picker->setCurrentIndex(1);
    emit picker->activated(1);
    settle();
    clickAt(300, 700);
    ASSERT_EQ(openingOf(), QStringLiteral("2"));
    const QString newKit = kitOf();
    ASSERT_NE(newKit, QStringLiteral("TT-1W")) << logged().join(u'\n').toStdString();
    const auto after = session().construction().rows;
    EXPECT_EQ(session().working().snapshots().UndoPos, undoPos + 1);

    program->window().keyAction(QStringLiteral("Undo"))->trigger();
    settle();
    EXPECT_EQ(kitOf(), QStringLiteral("TT-1W"));
    EXPECT_EQ(openingOf(), openingBefore);
    EXPECT_TRUE(session().construction().rows == before);
    program->window().keyAction(QStringLiteral("Redo"))->trigger();
    settle();
    EXPECT_EQ(kitOf(), newKit);
    EXPECT_EQ(openingOf(), QStringLiteral("2"));
    EXPECT_TRUE(session().construction().rows == after);
}

// The palette's boxes stay reachable: the drawing window does not open over
// the palette, and it stays inside the work area.
TEST_F(DrawingWindow, TheDrawingWindowOpensBesideThePalette)
{
    newModule("1200", "1500");
    auto* drawSub = dynamic_cast<QMdiSubWindow*>(form()->parentWidget());
    auto* toolsSub = dynamic_cast<QMdiSubWindow*>(palette()->parentWidget());
    ASSERT_NE(drawSub, nullptr);
    ASSERT_NE(toolsSub, nullptr);
    ASSERT_TRUE(toolsSub->isVisible());
    EXPECT_FALSE(drawSub->geometry().intersects(toolsSub->geometry()));
    EXPECT_TRUE(drawSub->mdiArea()->rect().contains(drawSub->geometry()));
    // Nor over the options panel, which stands right of the palette on a first start.
    QWidget* panel = program->childWindow(QStringLiteral("Eval_obj_Form"));
    ASSERT_NE(panel, nullptr);
    auto* panelSub = dynamic_cast<QMdiSubWindow*>(panel->parentWidget());
    ASSERT_NE(panelSub, nullptr);
    ASSERT_TRUE(panelSub->isVisible());
    EXPECT_FALSE(drawSub->geometry().intersects(panelSub->geometry()))
        << "drawing " << drawSub->x() << "," << drawSub->width() << " panel " << panelSub->x() << ","
        << panelSub->width();
    EXPECT_GE(drawSub->width(), 300);
}

// A beam tool hands the keyboard to its position box with the old text
// selected, so the position typed next replaces it before the click.
TEST_F(DrawingWindow, ABeamToolTakesItsPositionTypedRightAfterItsButton)
{
    newModule("1200", "1500");
    use(vx::drawing::FRAME, 600, 750);
    settle();
    QLineEdit* vBox = palette()->box(vx::drawing::BoxV_Beam);
    type(vBox, QStringLiteral("100"));
    click(palette()->button(vx::drawing::V_BEAM));
    QWidget* focused = palette()->focusWidget();
    ASSERT_EQ(focused, vBox);
    EXPECT_EQ(vBox->selectedText(), QStringLiteral("100"));
    for (QChar ch : QStringLiteral("450"))
        key(focused, ch.unicode(), QString(ch));
    EXPECT_EQ(vBox->text(), QStringLiteral("450"));
    clickAt(600, 750);
    settle();
    bool found = false;
    for (const auto& [id, e] : stored().rows)
        if (e.Typ == vx::model::TypBeam && e.X_up == 450)
            found = true;
    EXPECT_TRUE(found) << "a mullion at 450";
    // A tool without a parameter leaves the boxes alone.
    EXPECT_EQ(vx::drawing::paletteToolBox(vx::drawing::WINDOW), -1);
    EXPECT_EQ(vx::drawing::paletteToolBox(vx::drawing::CUT), vx::drawing::BoxCut_H);
}

// The demo system's window as a new user draws it: the module's size is the
// frame's outer size, in the frame window and in the DXF file, and the sash
// laps 8 over the frame's 70 wide opening edge.
TEST_F(DrawingWindow, TheDemoWindowsFrameIsAsLargeAsItsModule)
{
    newModule("2000", "2000");
    use(vx::drawing::FRAME, 1000, 1000);
    use(vx::drawing::WINDOW, 1000, 1000);
    const vx::model::Construction& c = session().construction();
    ASSERT_TRUE(c.contains(2) && c.at(2).isFrame());
    const Element& frame = c.at(2);
    EXPECT_EQ(frame.Up_prof, QStringLiteral("VF7001"));
    EXPECT_EQ((std::array<double, 4>{frame.Real_x_up, frame.Real_y_up, frame.Real_x_down, frame.Real_y_down}),
              (std::array<double, 4>{0, 0, 2000, 2000}));
    EXPECT_EQ(c.at(3).Real_x_up, 70);
    EXPECT_EQ(c.at(3).Real_x_down, 1930);
    const Element* sash = nullptr;
    for (const auto& [id, e] : c.rows)
        if (e.isWing())
            sash = &e;
    ASSERT_NE(sash, nullptr);
    EXPECT_EQ(sash->Real_x_up, 62);
    EXPECT_EQ(sash->Real_y_down, 1938);
    // Cut at the module's size and the standard's welding allowance (Pl 6).
    EXPECT_EQ(sides(session(), 2), (std::array<double, 4>{2006, 2006, 2006, 2006}));

    // The frame window shows the module's size.
    clickAt(30, 1000, Qt::RightButton);
    auto* w = dynamic_cast<vx::properties::Propertis_Frame_form*>(program->childWindow(QStringLiteral("Propertis_Frame_form")));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Frame_Id, 2);
    ASSERT_NE(w->model().tree.find(QStringLiteral("A1")), nullptr);
    EXPECT_EQ(w->model().tree.find(QStringLiteral("A1"))->text, QStringLiteral("L = 2000"));
    EXPECT_EQ(w->model().tree.find(QStringLiteral("A2"))->text, QStringLiteral("H = 2000"));
    (w->parentWidget() ? w->parentWidget() : static_cast<QWidget*>(w))->close();
    settle();

    // The DXF file spans the module, 0 to 2 m both ways.
    QTemporaryDir out;
    dialogs.queueMsgBox(vx::ui::vbYes);  // save the module first
    dialogs.queueText(out.filePath(QStringLiteral("Window")));
    program->window().model().runMenuCommand(QStringLiteral("mnuDXF_Export"));
    QFile file(out.filePath(QStringLiteral("Window.dxf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << logged().join(u'\n').toStdString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    int values = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed();
        const double v = lines[i + 1].trimmed().toDouble();
        if (code == "10" || code == "11") {
            minX = std::min(minX, v);
            maxX = std::max(maxX, v);
            ++values;
        } else if (code == "20" || code == "21") {
            minY = std::min(minY, v);
            maxY = std::max(maxY, v);
        }
    }
    EXPECT_GT(values, 8);
    EXPECT_EQ((std::array<double, 4>{minX, minY, maxX, maxY}), (std::array<double, 4>{0, 0, 2, 2}));
}

}  // namespace

namespace {

// A beam tool whose distance box is empty or holds no number asks for the
// distance in the message window and beside the palette, where it is typed,
// and leaves the construction and the tool as they were.
// A gable: the cut tool on both top corners of a narrow module, the two cuts
// meeting over its middle, then the frame. The frame is cut from its two
// corner pieces and three sides, without an error line, and the module saves.
TEST_F(DrawingWindow, AGableOfTwoMeetingCutsIsCutWithoutAnError)
{
    newModule("1073", "1437");
    chooseDemoProfiles();
    const qsizetype lines = logged().size();
    for (const double x : {30.0, 1043.0}) {
        click(palette()->button(vx::drawing::CUT));
        type(palette()->box(vx::drawing::BoxCut_H), QStringLiteral("611,5"));
        type(palette()->box(vx::drawing::BoxCut_L), QStringLiteral("611,5"));
        clickAt(x, 30);
    }
    use(vx::drawing::FRAME, 536, 1000);
    ASSERT_TRUE(session().construction().contains(2));
    ASSERT_EQ(session().construction().at(2).Up_command, 3) << "the cuts overlap along the top";
    click(palette()->button(vx::drawing::SELECT));
    clickAt(20, 1000, Qt::RightButton);
    auto* w = child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model().Selected_Frame_Id, 2);
    auto name = [&](int n) { return vx::common::LangText(program->state(), QStringLiteral("Main_form"), n); };
    QStringList names;
    for (const QString& line : w->model().AdvancedList.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names << line.left(line.indexOf(u':'));
    // Up-left corner, left, bottom, right, up-right corner: no top side.
    EXPECT_EQ(names.join(u'|').toStdString(),
              QStringList({name(82), name(83), name(85), name(87), name(88)}).join(u'|').toStdString());
    (w->parentWidget() ? w->parentWidget() : static_cast<QWidget*>(w))->close();
    settle();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    EXPECT_EQ(loggedSince(lines).join(u'\n').toStdString(), "");
}

TEST_F(DrawingWindow, ABeamWithoutADistanceAsksForItAndChangesNothing)
{
    newModule("1200", "1500");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 750);
    settle();
    struct Case {
        int tool;
        int box;
        const char* typed;
        int asking;  // the palette's text that names the box
        int reason;  // the palette's text that says what is wrong and what to do
    };
    const Case cases[] = {
        {vx::drawing::H_BEAM, vx::drawing::BoxH_Beam, "", 28, 39},
        {vx::drawing::H_BEAM, vx::drawing::BoxH_Beam, "abc", 28, 39},
        {vx::drawing::V_BEAM, vx::drawing::BoxV_Beam, " ", 29, 39},
        {vx::drawing::NULL_H_BEAM, vx::drawing::BoxNull_H_Beam, "", 32, 39},
        {vx::drawing::NULL_V_BEAM, vx::drawing::BoxNull_V_Beam, "x1", 33, 39},
        // A distance beyond the cell clicked.
        {vx::drawing::V_BEAM, vx::drawing::BoxV_Beam, "1273", 29, 40},
        {vx::drawing::H_BEAM, vx::drawing::BoxH_Beam, "1611,5", 28, 40},
        {vx::drawing::NULL_V_BEAM, vx::drawing::BoxNull_V_Beam, "-7", 33, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SCOPED_TRACE(c.tool);
        const int rows = stored().size();
        QLineEdit* box = palette()->box(c.box);
        type(box, QString());
        key(box, Qt::Key_Backspace);
        type(box, QString::fromLatin1(c.typed));
        ASSERT_EQ(box->text(), QString::fromLatin1(c.typed));
        click(palette()->button(c.tool));
        program->log().debugForm().setOpen(false);  // closing discards the lines
        const int errors = program->state().ErrorCount;
        clickAt(600, 750);
        settle();
        EXPECT_EQ(stored().size(), rows);
        const QStringList lines = program->log().debugForm().lines();
        const QString asking = vx::common::LangText(program->state(), QStringLiteral("Add_Obj_Form"), c.asking);
        ASSERT_FALSE(asking.isEmpty());
        // The box's caption, then what is wrong and what to do.
        const QString reason = vx::common::LangText(program->state(), QStringLiteral("Add_Obj_Form"), c.reason);
        ASSERT_FALSE(reason.isEmpty());
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.first().contains(asking + QStringLiteral(" - ") + reason)) << lines.first().toStdString();
        EXPECT_FALSE(lines.first().contains(QStringLiteral("Type mismatch")));
        EXPECT_EQ(program->state().ErrorCount, errors);
        EXPECT_EQ(session().form().tools.CurTool, c.tool) << "the tool waits for the distance";
        ASSERT_NE(palette()->notice(), nullptr);
        EXPECT_TRUE(palette()->notice()->isVisible());
        EXPECT_EQ(palette()->notice()->text(), asking + QStringLiteral(" - ") + reason);
    }
    // Typing the distance takes the notice away.
    type(palette()->box(vx::drawing::BoxH_Beam), QStringLiteral("7"));
    EXPECT_FALSE(palette()->notice()->isVisible());
    // The distance typed, the same click splits the cell.
    type(palette()->box(vx::drawing::BoxH_Beam), QStringLiteral("700"));
    click(palette()->button(vx::drawing::H_BEAM));
    const int rows = stored().size();
    clickAt(600, 750);
    settle();
    EXPECT_GT(stored().size(), rows);
}

}  // namespace

namespace {

// Where the drawing put ink on the window's image.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The ink stops short of the window's edges: nothing of the drawing is cut.
bool uncut(const QRect& ink, const QSize& window)
{
    return !ink.isEmpty() && QRect(QPoint(1, 1), window - QSize(2, 2)).contains(ink);
}

}  // namespace

// The drawing fits its window whenever the window's size changes: maximised,
// made normal again and sized by hand, the module and its dimensions take the
// window's room as they do when it is opened there, and none of it is cut.
TEST_F(DrawingWindow, TheDrawingFitsTheWindowWheneverItsSizeChanges)
{
    newModule("1100", "1300");
    use(vx::drawing::FRAME, 550, 650);
    settle();
    auto* sub = dynamic_cast<QMdiSubWindow*>(form()->parentWidget());
    ASSERT_NE(sub, nullptr);
    const double normal = session().state().DrawScale;
    const QRect normalInk = inkBox(session().image());
    ASSERT_FALSE(normalInk.isEmpty());
    const struct {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"maximised", [&] { sub->showMaximized(); }},
        {"normal again", [&] { sub->showNormal(); }},
        {"sized by hand", [&] { sub->resize(sub->width() + 317, sub->height() + 211); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        settle();
        const double scale = session().state().DrawScale;
        const QImage& image = session().image();
        EXPECT_EQ(image.size(), form()->size());
        const QRect ink = inkBox(image);
        EXPECT_TRUE(uncut(ink, form()->size()));
        // As the module is fitted when it is opened in a window of this size.
        session().fitScale();
        EXPECT_DOUBLE_EQ(session().state().DrawScale, scale);
        if (std::string(s.step) == "normal again") {
            EXPECT_DOUBLE_EQ(scale, normal);
            EXPECT_EQ(ink, normalInk);
        } else {
            EXPECT_GT(scale, normal * 1.15);
            EXPECT_GT(ink.height(), normalInk.height() * 1.15);
        }
    }
}

// Zooming sizes a normal window by its step and the drawing by the same
// step, which the fit to the new size leaves as the zoom set it.
TEST_F(DrawingWindow, ZoomingInAndOutKeepsItsStepWhileTheWindowFollows)
{
    newModule("1100", "1300");
    use(vx::drawing::FRAME, 550, 650);
    settle();
    auto* sub = dynamic_cast<QMdiSubWindow*>(form()->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(500, 400);
    settle();
    const double before = session().state().DrawScale;
    const QSize size = sub->size();
    auto& bar = program->window().model().statusBarTop();
    auto* zoom = palette()->findChild<QPushButton*>(QStringLiteral("Zoom_in_Command"));
    ASSERT_NE(zoom, nullptr);
    const struct {
        const char* way;
        std::function<void(bool in)> zoom;
    } ways[] = {
        {"palette", [&](bool in) { click(zoom, QRectF(zoom->rect()).center(), in ? Qt::LeftButton : Qt::RightButton); }},
        {"status bar", [&](bool in) {
             bar.PanelClick(in ? 4 : 5);
             bar.Click();
             settle();
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        w.zoom(true);
        EXPECT_NEAR(session().state().DrawScale, before * 1.2, 1e-9);
        EXPECT_NEAR(sub->height(), size.height() * 1.2, 1);
        w.zoom(false);
        EXPECT_NEAR(session().state().DrawScale, before, 1e-9);
        EXPECT_NEAR(sub->height(), size.height(), 1);
        EXPECT_NEAR(sub->width(), size.width(), 1);
    }
}

// After a start that brought no module back, Module > Open shows the module
// in the drawing window, fitted to the window it opens in.
TEST_F(DrawingWindow, ModuleOpenAfterAStartShowsTheDrawingFitted)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    // Exit, then a start that finds no module to bring back.
    program->exitProgram(false);
    ASSERT_TRUE(program->ended());
    restart();
    ASSERT_EQ(program->state().CurModulId, 0);
    ASSERT_TRUE(form() == nullptr || !form()->isVisible());
    openModule(QStringLiteral("41"), QStringLiteral("3"));
    ASSERT_EQ(program->state().CurModulId, 3);
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    const double scale = session().state().DrawScale;
    EXPECT_EQ(session().image().size(), form()->size());
    const QRect ink = inkBox(session().image());
    EXPECT_TRUE(uncut(ink, form()->size()));
    session().fitScale();
    EXPECT_DOUBLE_EQ(session().state().DrawScale, scale);
}

// An opened module's limiting side takes 83 % of the drawing window's
// matching side: the width for a wide module, the height for a tall one.
TEST_F(DrawingWindow, AnOpenedModulesLimitingSideTakes83PercentOfTheWindow)
{
    ASSERT_TRUE(importCommands(QByteArrayLiteral(
        "[OFFER]\r\nOFFER=43\r\n"
        "[MODULE]\r\nMODULE=1\r\nWIDTH=1273\r\nHEIGHT=1437\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
        "[COMMANDS]\r\nFRAME(636;718)\r\nSAVE\r\n"
        "[MODULE]\r\nMODULE=2\r\nWIDTH=2473\r\nHEIGHT=611\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
        "[COMMANDS]\r\nFRAME(1236;305)\r\nSAVE\r\n")));
    const struct {
        const char* module;
        double width, height;
        bool byWidth;
    } cases[] = {{"1", 1273, 1437, false}, {"2", 2473, 611, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        openModule(QStringLiteral("43"), QString::fromLatin1(c.module));
        ASSERT_EQ(program->state().CurModulId, QByteArray(c.module).toInt());
        ASSERT_NE(form(), nullptr);
        const QSize window = form()->size();
        ASSERT_EQ(c.byWidth, c.width / c.height > double(window.width()) / window.height());
        const double expected = c.byWidth ? window.width() * 15.0 * 0.83 / c.width : window.height() * 15.0 * 0.83 / c.height;
        EXPECT_NEAR(session().state().DrawScale, expected, 1e-9);
        EXPECT_TRUE(uncut(inkBox(session().image()), window));
    }
}

namespace {

// A click into a parameter box makes its tool current and hands the keyboard
// to the tool's first box with its text selected, so what is typed next
// replaces it; with the tool already current the click only places the caret.
TEST_F(DrawingWindow, AClickIntoAParameterBoxSelectsTheToolsFirstBox)
{
    using namespace vx::drawing;
    newModule("1273", "1437");
    struct Case {
        int clicked, tool, first;
        const char* old;
    } cases[] = {{BoxCut_L, CUT, BoxCut_H, "120,5"}, {BoxArc_L, ARC, BoxArc_H, "300"},
                 {BoxV_Beam, V_BEAM, BoxV_Beam, "636,5"}, {BoxMulti_h_Beam, MULTI_H_BEAM, BoxMulti_h_Beam, "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(paletteBoxName(c.clicked).toStdString());
        type(palette()->box(c.first), QString::fromLatin1(c.old));
        click(palette()->button(SELECT));
        click(palette()->box(c.clicked));
        EXPECT_EQ(palette()->button(c.tool)->isChecked(), true);
        ASSERT_EQ(palette()->focusWidget(), palette()->box(c.first));
        EXPECT_EQ(palette()->box(c.first)->selectedText(), QString::fromLatin1(c.old));
        // The tool is current now: the next click only places the caret.
        QTest::mouseClick(palette()->box(c.clicked), Qt::LeftButton);
        settle();
        EXPECT_EQ(palette()->focusWidget(), palette()->box(c.clicked));
        EXPECT_TRUE(palette()->box(c.clicked)->selectedText().isEmpty());
    }
}

class PaletteTips : public WorkstationFixture {
protected:
    void SetUp() override { prepareFolder(); }
    void startWithTips(const char* on)
    {
        setSetting(QStringLiteral("Show tooltips"), QString::fromLatin1(on));
        ASSERT_EQ(start(), StartOutcome::Loaded);
        program->window().show();
        settle();
    }
};

// The palette's tool tips are its language texts, the parameter boxes'
// included; with tool tips off no control keeps one, not even the design
// ones ("L=", "H=", "Zoom in/out").
TEST_F(PaletteTips, ToolTipsComeFromTheLanguageTextsOrAreAllEmptied)
{
    using namespace vx::drawing;
    startWithTips("1");
    ASSERT_NE(palette(), nullptr);
    auto text = [this](int n) { return vx::common::LangText(program->state(), QStringLiteral("Add_Obj_Form"), n); };
    EXPECT_EQ(palette()->windowTitle(), text(1));
    const std::pair<int, int> boxes[] = {{BoxH_Beam, 28}, {BoxV_Beam, 29}, {BoxMulti_V_Beam, 30}, {BoxMulti_h_Beam, 31},
                                         {BoxNull_H_Beam, 32}, {BoxNull_V_Beam, 33}, {BoxNull_Multi_V_Beam, 34},
                                         {BoxNull_Multi_h_Beam, 35}, {BoxS_Wing, 36}};
    for (const auto& [which, n] : boxes) {
        ASSERT_FALSE(text(n).isEmpty()) << n;
        EXPECT_EQ(palette()->box(which)->toolTip(), text(n)) << paletteBoxName(which).toStdString();
    }
    EXPECT_EQ(palette()->box(BoxCut_L)->toolTip(), QStringLiteral("L="));
    EXPECT_EQ(palette()->button(HANDLE)->toolTip(), text(37));
    EXPECT_EQ(palette()->button(REMOVE)->toolTip(), text(27));

    program.reset();
    startWithTips("0");
    ASSERT_NE(palette(), nullptr);
    EXPECT_EQ(palette()->windowTitle(), text(1));
    for (QWidget* w : palette()->findChildren<QWidget*>())
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString() << ": " << w->toolTip().toStdString();
}

// The dialog's captions and tool tips are its language texts; with tool
// tips off none of its controls keeps one, not even "L=" and "H=".
TEST_F(PaletteTips, NewModuleTipsComeFromTheLanguageTextsOrAreAllEmptied)
{
    auto text = [this](int n) { return vx::common::LangText(program->state(), QStringLiteral("New_Modul_Form"), n); };
    auto open = [this] {
        program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
        settle();
        return child<vx::drawing::New_Modul_Form>("New_Modul_Form");
    };
    startWithTips("1");
    auto* dlg = open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), text(1));
    EXPECT_EQ(dlg->New_command->text(), text(2));
    EXPECT_EQ(dlg->Countidade->toolTip(), text(6));
    EXPECT_EQ(dlg->Offerta_Text->toolTip(), text(7));
    EXPECT_EQ(dlg->Modul_Text->toolTip(), text(8));
    EXPECT_EQ(dlg->H_Dim_Text->toolTip(), QStringLiteral("H="));
    EXPECT_EQ(dlg->L_Dim_Text->toolTip(), QStringLiteral("L="));

    program.reset();
    startWithTips("0");
    dlg = open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), text(1));
    for (QWidget* w : dlg->findChildren<QWidget*>())
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString() << ": " << w->toolTip().toStdString();
}

}  // namespace

namespace {

// The tree takes in each edit, but keeps the groups the user opened and the
// node chosen, after an edit and when shown again.
TEST_F(DrawingWindow, TheTreeKeepsItsOpenGroupsAndChosenNodeWhenItTakesInAnEdit)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("636,5"));
    use(vx::drawing::V_BEAM, 636, 700);
    type(palette()->box(vx::drawing::BoxH_Beam), QStringLiteral("700"));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Tree_browse"));
    settle();
    auto* tree = child<vx::drawing::Browse_Tree_Form>("Browse_Tree_Form");
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* cells = tree->TreeView1->topLevelItem(0);
    ASSERT_GE(cells->childCount(), 2);
    cells->setExpanded(true);
    QTreeWidgetItem* second = cells->child(1);
    const QString chosen = second->text(0);
    tree->TreeView1->setCurrentItem(second);

    auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(tree->TreeView1->topLevelItemCount(), 3);
        EXPECT_TRUE(tree->TreeView1->topLevelItem(0)->isExpanded());
        EXPECT_FALSE(tree->TreeView1->topLevelItem(1)->isExpanded());
        ASSERT_NE(tree->TreeView1->currentItem(), nullptr);
        EXPECT_EQ(tree->TreeView1->currentItem()->text(0), chosen);
        EXPECT_EQ(tree->TreeView1->currentItem()->parent(), tree->TreeView1->topLevelItem(0));
    };
    // A beam in the other glazed cell: the tree is built again with it.
    const int beamsBefore = tree->TreeView1->topLevelItem(1)->childCount();
    const double otherX = chosen == QStringLiteral("3") ? 1000 : 300;
    use(vx::drawing::H_BEAM, otherX, 700);
    ASSERT_EQ(tree->TreeView1->topLevelItem(1)->childCount(), beamsBefore + 1);
    check("an edit");
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Tree_browse"));
    settle();
    check("shown again");
}

// Equal widths and the two alignments, from the palette's buttons and from
// the top bar's panels, draw the module again with the selection still in
// red: it stays selected, and the user sees what the next command acts on.
TEST_F(DrawingWindow, EqualWidthsAndAlignmentsShowTheSelectionStillSelected)
{
    struct Case {
        const char* name;
        const char* button;  // on the palette, else the top bar's panel
        int panel;
    };
    const Case cases[] = {
        {"equal widths, palette", "Average_Command", 0},  {"bottoms, palette", "Down_Adjust_command", 0},
        {"tops, palette", "Up_Adjust_Command", 0},        {"equal widths, top bar", nullptr, 6},
        {"bottoms, top bar", nullptr, 7},                 {"tops, top bar", nullptr, 8},
    };
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 700);
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("411,5"));
    clickAt(600, 700);
    type(palette()->box(vx::drawing::BoxH_Beam), QStringLiteral("700,5"));
    use(vx::drawing::H_BEAM, 900, 700);
    const vx::model::Construction& c = session().construction();
    ASSERT_TRUE(c.contains(5) && c.at(5).isCell());
    ASSERT_TRUE(c.contains(9) && c.at(9).isCell());  // under the transom, right of the mullion
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cell left of the mullion, then with Ctrl the one under the transom.
        clickAt(200, 1000);
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(form(), &ctrl);
        clickAt(900, 1000);
        QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QApplication::sendEvent(form(), &ctrlUp);
        ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(5)(9)"));
        ASSERT_GT(redPixels(session().image()), 0);
        const int undoBefore = session().working().snapshots().UndoPos;
        if (k.button)
            click(palette()->findChild<QPushButton*>(QLatin1String(k.button)));
        else
            click(program->window().topPanel(k.panel));
        settle();
        EXPECT_GT(session().working().snapshots().UndoPos, undoBefore);
        EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(5)(9)"));
        EXPECT_GT(redPixels(session().image()), 0);
    }
}

// The entries of the options panel's add-on list, in order.
QStringList addOnTexts(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// In the blinds layer the panel's list of blinds follows Ctrl+Z and Ctrl+Y
// as it follows Delete: it lists the blinds the drawing shows, never one
// that is gone, and the entry marked by a click keeps its mark.
TEST_F(DrawingWindow, ThePanelsBlindListFollowsUndoAndRedo)
{
    auto* host = dynamic_cast<OptionsPanelHost*>(program->window().model().peers().optionsPanel);
    ASSERT_NE(host, nullptr);
    vx::standards::Eval_obj_Form* panel = host->window();
    ASSERT_NE(panel, nullptr);
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 700);
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("611,5"));
    clickAt(600, 700);  // the mullion: cells 5 and 6
    click(program->window().topPanel(14));  // Show Blinds
    settle();
    const int blind = panel->ComboBlinds->findText(QStringLiteral("RB-37"));
    ASSERT_GE(blind, 0);
    panel->ComboBlinds->setCurrentIndex(blind);
    settle();
    clickAt(900, 700);
    click(panel->CommandAddBlinds);
    clickAt(300, 700);
    click(panel->CommandAddBlinds);
    QTreeWidget* list = panel->TreeViewAddElem;
    const QStringList both = addOnTexts(list);
    ASSERT_EQ(both.size(), 2) << logged().join(u'\n').toStdString();
    const vx::model::Construction& c = session().construction();
    auto blinded = [&c](int32_t id) { return !vx::common::VarGet(QStringLiteral("BlindS00"), c.at(id).exNodes).isEmpty(); };

    clickAt(900, 700);
    key(form(), Qt::Key_Delete);  // the right cell's blind
    ASSERT_FALSE(blinded(6));
    const QStringList leftOnly = addOnTexts(list);
    ASSERT_EQ(leftOnly.size(), 1);

    QAction* undo = program->window().keyAction(QStringLiteral("Undo"));
    QAction* redo = program->window().keyAction(QStringLiteral("Redo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    undo->trigger();
    settle();
    ASSERT_TRUE(blinded(6));
    EXPECT_EQ(addOnTexts(list), both);
    redo->trigger();
    settle();
    ASSERT_FALSE(blinded(6));
    EXPECT_EQ(addOnTexts(list), leftOnly);
    undo->trigger();
    settle();
    undo->trigger();  // before the left cell's blind: the right one alone
    settle();
    ASSERT_TRUE(blinded(6));
    ASSERT_FALSE(blinded(5));
    const QStringList rightOnly = addOnTexts(list);
    ASSERT_EQ(rightOnly.size(), 1);
    EXPECT_NE(rightOnly, leftOnly);

    // A click on the blind marks its entry; the redraw of a zoom keeps the mark.
    clickAt(900, 700);
    ASSERT_TRUE(list->topLevelItem(0)->font(0).bold());
    click(program->window().topPanel(4));
    settle();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_TRUE(list->topLevelItem(0)->font(0).bold());
}

// The dimensions dialog left open follows the module when something else
// changes it (Ctrl+Z, Ctrl+Y, the palette's corner tools): an OK there for
// another size applies that size only and never brings back what it showed
// before. A box typed into and not yet applied keeps the typing.
TEST_F(DrawingWindow, TheOpenDimensionsDialogFollowsUndoAndTheCornerTools)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 600, 700);
    clickAt(1400, 200, Qt::RightButton);  // beside every element
    auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
    ASSERT_NE(dims, nullptr);
    const vx::model::ModuleShape& shape = session().geometry().module;
    type(dims->X_Dim, QStringLiteral("1500"));
    click(dims->OK_Command);
    ASSERT_EQ(shape.width, 1500);

    QAction* undo = program->window().keyAction(QStringLiteral("Undo"));
    QAction* redo = program->window().keyAction(QStringLiteral("Redo"));
    undo->trigger();
    settle();
    ASSERT_EQ(shape.width, 1273);
    EXPECT_EQ(dims->X_Dim->text(), QStringLiteral("1273"));
    type(dims->Y_Dim, QStringLiteral("1400"));
    click(dims->OK_Command);
    EXPECT_EQ(shape.width, 1273) << "the undone width stays undone";
    EXPECT_EQ(shape.height, 1400);

    // Typed and not yet applied: an undo keeps it, and shows the restored width.
    type(dims->Y_Dim, QStringLiteral("1350"));
    undo->trigger();
    settle();
    ASSERT_EQ(shape.height, 1437);
    EXPECT_EQ(dims->Y_Dim->text(), QStringLiteral("1350"));
    EXPECT_EQ(dims->X_Dim->text(), QStringLiteral("1273"));
    redo->trigger();
    settle();
    EXPECT_EQ(dims->Y_Dim->text(), QStringLiteral("1350"));
    type(dims->Y_Dim, QStringLiteral("1437"));
    click(dims->OK_Command);
    ASSERT_EQ(shape.height, 1437);

    // A corner cut with the palette shows in the dialog, and its OK for the height keeps it.
    click(palette()->button(vx::drawing::CUT));
    type(palette()->box(vx::drawing::BoxCut_L), QStringLiteral("200"));
    type(palette()->box(vx::drawing::BoxCut_H), QStringLiteral("150,5"));
    clickAt(30, 30);
    ASSERT_EQ(shape.corners[vx::model::UpLeft].corner_typ, vx::model::CornerCut);
    EXPECT_TRUE(dims->legs[vx::model::UpLeft][0]->isVisibleTo(dims));
    EXPECT_EQ(dims->legs[vx::model::UpLeft][0]->text(), QStringLiteral("200"));
    EXPECT_EQ(dims->legs[vx::model::UpLeft][1]->text(), vx::vb::Str(150.5));
    type(dims->Y_Dim, QStringLiteral("1400"));
    click(dims->OK_Command);
    EXPECT_EQ(shape.height, 1400);
    EXPECT_EQ(shape.corners[vx::model::UpLeft].corner_typ, vx::model::CornerCut);
    EXPECT_EQ(shape.corners[vx::model::UpLeft].x, 200);
    EXPECT_EQ(shape.corners[vx::model::UpLeft].y, 150.5);
}

// A double click on an element of the tree, as a desktop delivers it, opens
// the element's property window: the first click's redraw leaves the tree's
// items in place, so the second press and the double click find theirs.
TEST_F(DrawingWindow, ADoubleClickInTheTreeOpensTheElementsPropertyWindow)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 636, 718);
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("611,5"));
    use(vx::drawing::V_BEAM, 611, 718);
    click(palette()->button(vx::drawing::SELECT));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Tree_browse"));
    settle();
    auto* tree = child<vx::drawing::Browse_Tree_Form>("Browse_Tree_Form");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->TreeView1->topLevelItemCount(), 3);

    struct Case {
        int group;
        const char* window;
        std::function<int32_t()> shown;
    };
    const Case cases[] = {
        {0, "Propertis_Cell_form",
         [this] { return child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form")->model().Selected_Cell_Id; }},
        {1, "Propertis_Beam_form",
         [this] { return child<vx::properties::Propertis_Beam_form>("Propertis_Beam_form")->model().Selected_Beam_Id; }},
        {2, "Propertis_Frame_form",
         [this] { return child<vx::properties::Propertis_Frame_form>("Propertis_Frame_form")->model().Selected_Frame_Id; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QTreeWidgetItem* group = tree->TreeView1->topLevelItem(c.group);
        ASSERT_GE(group->childCount(), 1);
        group->setExpanded(true);
        QTreeWidgetItem* node = group->child(group->childCount() - 1);
        const int32_t id = node->text(0).toInt();
        ASSERT_GT(id, 0);
        tree->TreeView1->scrollToItem(node);
        settle();
        const QPoint at = tree->TreeView1->visualItemRect(node).center();
        desktopDoubleClick(tree->TreeView1->viewport(), at);
        ASSERT_NE(program->childWindow(QLatin1String(c.window)), nullptr) << "no property window for element " << id;
        EXPECT_EQ(c.shown(), id);
        EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(%1)").arg(id));
        program->childWindow(QLatin1String(c.window))->parentWidget()->close();
        settle();
    }
}

// A size typed on the drawing that is refused leaves its box open with what
// was typed, selected, so that typing again puts it right at once.
TEST_F(DrawingWindow, ARefusedTypedSizeKeepsItsBoxOpenWithTheTypedText)
{
    newModule("1273", "1437");
    chooseDemoProfiles();
    use(vx::drawing::FRAME, 636, 718);
    struct Case {
        const char* typed;
        const char* again;
    };
    int32_t width = 1273;
    for (const Case& c : {Case{"1273,5", "1301"}, Case{"12*(", "1311"}}) {
        const QString typed = QString::fromLatin1(c.typed);
        SCOPED_TRACE(c.typed);
        const vx::drawing::DimEdge overall = session().state().dimEdges.X.last();
        clickAt((overall.Text_x1 + overall.Text_x2) / 2.0, (overall.Text_y1 + overall.Text_y2) / 2.0);
        QLineEdit* box = form()->dimText();
        ASSERT_TRUE(box->isVisible());
        const int undo = session().working().snapshots().UndoPos;
        for (QChar ch : typed)
            QTest::keyClick(box, ch.toLatin1());
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        EXPECT_EQ(session().geometry().module.width, width);
        EXPECT_EQ(session().working().snapshots().UndoPos, undo);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), typed);
        EXPECT_EQ(box->selectedText(), typed);
        EXPECT_TRUE(box->hasFocus());
        // Typed over at once: the size is taken and the box closes.
        for (QChar ch : QString::fromLatin1(c.again))
            QTest::keyClick(box, ch.toLatin1());
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        width = QString::fromLatin1(c.again).toInt();
        EXPECT_EQ(session().geometry().module.width, width);
        EXPECT_FALSE(box->isVisible());
    }
}

}  // namespace

// A stored module whose sash lost a coordinate (it reads 0, the drawing
// leaves the sash out): a rubber band beside it must not take it as if it
// reached the module's left edge. The walk stops at the broken row with its
// line; what it took before stays.
TEST_F(DrawingWindow, ARubberBandStopsAtARowWithoutItsBox)
{
    ASSERT_TRUE(importCommands(mullionWindowOffer(64)));
    ASSERT_TRUE(program->state().OffersDb);
    program->state().OffersDb->execute(
        QStringLiteral("UPDATE Main SET Real_x_up = NULL WHERE Offerta_id = 64 AND Modul_id = 1 AND Id = 9"));
    openModule(QStringLiteral("64"), QStringLiteral("1"));
    ASSERT_EQ(program->state().CurModulId, 1);
    ASSERT_TRUE(session().construction().at(9).nullNumbers.contains(QStringLiteral("Real_x_up")));

    // Over the frame's left profile only, from top to bottom.
    vx::drawing::Draw_Form* f = form();
    const double s = session().state().DrawScale;
    const qsizetype before = logged().size();
    mouse(f, QEvent::MouseButtonPress, f->toPixels(20 * s, 300 * s), Qt::LeftButton, Qt::LeftButton);
    mouse(f, QEvent::MouseMove, f->toPixels(40 * s, 600 * s), Qt::NoButton, Qt::LeftButton);
    mouse(f, QEvent::MouseMove, f->toPixels(60 * s, 900 * s), Qt::NoButton, Qt::LeftButton);
    mouse(f, QEvent::MouseButtonRelease, f->toPixels(60 * s, 900 * s), Qt::LeftButton, Qt::NoButton);
    settle();
    EXPECT_EQ(session().state().SelectedIds, QStringLiteral("(2)"));
    const QStringList lines = loggedSince(before);
    const QStringList stopped = lines.filter(QStringLiteral("Error  Draw_Form  Multi_select - "));
    ASSERT_EQ(stopped.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(stopped.first().contains(QStringLiteral("element 9 has no value in Real_x_up"))) << stopped.first().toStdString();
}
