// The element options panel and the module information window in the
// workstation: first start, mode and layer switches, the panel's buttons over
// the drawing, the kept placement, and elements drawn taking the standard.

#include "workstation_fixture.h"

#include "catalogue/Adm_Color_Group_Form.h"
#include "catalogue/addons/addon_editor_window.h"
#include "catalogue/catalogue_editor_window.h"
#include "catalogue/kits/import_window/Table_KitsImp.h"
#include "catalogue/kits/window/Table_Kits.h"
#include "catalogue/substitution/window/Replace_Form.h"
#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/val_num.h"
#include "drawing/Add_Obj_Form.h"
#include "drawing/Draw_Form.h"
#include "drawing/Modul_dimensions_form.h"
#include "drawing/New_Modul_Form.h"
#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "geometry/working_session.h"
#include "model/edit_context.h"
#include "shell/drawing_workbench.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "offers/windows/Open_offerta_Form.h"
#include "platform/db/database.h"
#include "properties/Propertis_Cell_form.h"
#include "shell/module_storage_shell.h"
#include "shell/options_panel_host.h"
#include "shell/status_bars.h"
#include "standards/Eval_obj_Form.h"
#include "standards/InfoForm.h"
#include "standards/options_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QMdiArea>
#include <QAbstractButton>
#include <QPointer>

using namespace vx::shell;
using namespace vx::shell::test;
using vx::common::VarGet;

namespace {

class OptionsPanelWindow : public WorkstationFixture {
protected:
    vx::standards::Eval_obj_Form* panel() { return child<vx::standards::Eval_obj_Form>("Eval_obj_Form"); }
    QMdiSubWindow* sub(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        settle();
    }
    // A click on the kit list's row of that kit.
    void clickKit(vx::standards::Eval_obj_Form* w, const QString& kit)
    {
        const QModelIndexList found =
            w->DBGrid1->model()->match(w->DBGrid1->model()->index(0, 0), Qt::DisplayRole, kit, 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << kit.toStdString();
        click(w->DBGrid1->viewport(), QPointF(w->DBGrid1->visualRect(found.first()).center()));
    }
    QString currentKit(vx::standards::Eval_obj_Form* w) { return w->DBGrid1->currentIndex().data().toString(); }
    // A frame with a window at that point; the window's wing (0 without one).
    int32_t windowAt(double x, double y)
    {
        use(vx::drawing::FRAME, x, y);
        use(vx::drawing::WINDOW, x, y);
        int32_t wingId = 0;
        for (const auto& [id, e] : session().construction().rows)
            if (e.Typ == 0 && e.subtyp == 1)
                wingId = id;
        return wingId;
    }
    // A click on the wing's profile band.
    void pickWing(int32_t wingId)
    {
        const vx::model::Element& wing = session().construction().at(wingId);
        const double s = session().state().DrawScale;
        click(form(), form()->toPixels((wing.Real_x_up + 20) * s, (wing.Real_y_up + wing.Real_y_down) / 2 * s));
        settle();
    }
    QString lang(int n) { return vx::common::LangText(program->state(), QStringLiteral("Eval_obj_Form"), n); }
    // A module 1273 x 1437, its frame split by a mullion at that position.
    void frameWithMullion(const char* at)
    {
        newModule("1273", "1437");
        use(vx::drawing::FRAME, 636, 718);
        type(palette()->box(vx::drawing::BoxV_Beam), QString::fromLatin1(at));
        use(vx::drawing::V_BEAM, 636, 718);
    }
    // The first wing of a pair of sashes right of a mullion at 611,5 (with a
    // sash on the left when asked); 0 when none was drawn.
    int32_t pairRightOfMullion(bool sashOnTheLeft)
    {
        frameWithMullion("611,5");
        if (sashOnTheLeft)
            use(vx::drawing::WINDOW, 300, 718);
        use(vx::drawing::DOWBLE_WINDOW, 950, 718);
        for (const auto& [id, e] : session().construction().rows)
            if (e.isWing() && e.Braders_count == 2 && e.Braders_n == 1)
                return id;
        return 0;
    }
    // Nothing picked: no add button offered, the whole kit list, and a kit
    // chosen and applied leaves the wing with the kit it had.
    void expectNothingOffered(int allKits, int32_t wing, const QString& kitBefore)
    {
        vx::standards::Eval_obj_Form* w = panel();
        EXPECT_EQ(session().state().SelectedIds, QString());
        for (QPushButton* add : {w->CommandAdd_Hardware, w->CommandAddSill, w->CommandAddBlinds, w->CommandAddRollScr})
            EXPECT_FALSE(add->isEnabled()) << add->objectName().toStdString();
        EXPECT_EQ(w->DBGrid1->model()->rowCount(), allKits);
        clickKit(w, QStringLiteral("TT-2W-LR"));
        click(w->CommandAdd_Hardware);
        if (session().construction().contains(wing))
            EXPECT_EQ(VarGet(QStringLiteral("obkov"), session().construction().at(wing).Variables), kitBefore);
    }
};

TEST_F(OptionsPanelWindow, FirstStartShowsTheStandardModeAtItsPlace)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    // At the top of the work area, clear of the palette and the module information.
    EXPECT_EQ(sub(w)->y(), 0);
    for (QWidget* other : {static_cast<QWidget*>(palette()), program->childWindow(QStringLiteral("InfoForm"))}) {
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(sub(w)->geometry().intersects(sub(other)->geometry())) << other->objectName().toStdString();
    }
    EXPECT_EQ(w->width(), 2800 / 15);
    EXPECT_GE(w->height(), 8329 / 15);
    EXPECT_EQ(w->ModeTab->currentIndex(), 0);
    EXPECT_FALSE(w->ModeTab->isTabVisible(1));
    EXPECT_FALSE(w->ModeTab->isTabVisible(2));
    EXPECT_FALSE(program->window().model().menu().item(QStringLiteral("mnu_Modul_Prototype"))->visible);
    // A first start takes the catalogue's first standard, and its comment as tool tip.
    EXPECT_EQ(w->DBCombo_Standart->currentText(), QStringLiteral("VX70 Window"));
    EXPECT_TRUE(w->DBCombo_Standart->toolTip().endsWith(QStringLiteral("VX70 window: frame 70, sash 78, tilt-turn hardware")))
        << w->DBCombo_Standart->toolTip().toStdString();
    EXPECT_EQ(program->state().StdAllComment, QStringLiteral("VX70 window: frame 70, sash 78, tilt-turn hardware"));
    // A double click on the box shows the whole comment, as "?" does.
    mouse(w->DBCombo_Standart, QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    settle();
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last(), QStringLiteral("VX70 window: frame 70, sash 78, tilt-turn hardware"));
    EXPECT_FALSE(w->TextComment->isVisible());
    EXPECT_TRUE(w->ComboSill->findText(QStringLiteral("SL-150")) > 0);
    EXPECT_EQ(setting(QStringLiteral("Selected mode")), QLatin1String("0"));
    // The information window opens at the first start too, empty while no module is open.
    auto* info = child<vx::standards::InfoForm>("InfoForm");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Text1->toPlainText(), QString());
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Module"));
}

TEST_F(OptionsPanelWindow, ElementsDrawnTakeTheChosenStandardAndColour)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    choose(w->ComTypeColor, QStringLiteral("FOIL"));
    choose(w->Color_Descr, QStringLiteral("Anthracite"));
    newModule("1200", "1500");
    // The standard's tools: frame and window usable, no door.
    EXPECT_TRUE(palette()->button(vx::drawing::FRAME)->isEnabled());
    EXPECT_TRUE(palette()->button(vx::drawing::WINDOW)->isEnabled());
    EXPECT_FALSE(palette()->button(vx::drawing::DOOR)->isEnabled());

    use(vx::drawing::FRAME, 600, 750);
    use(vx::drawing::WINDOW, 600, 750);
    const vx::model::Construction& c = session().construction();
    const vx::model::Element& frame = c.at(2);
    EXPECT_EQ(frame.subtyp, 0);
    EXPECT_EQ(frame.Up_prof, QStringLiteral("VF7001(FOIL/Anthracite)"));
    EXPECT_EQ(frame.Left_prof, QStringLiteral("VF7001(FOIL/Anthracite)"));
    EXPECT_EQ(VarGet(QStringLiteral("StandardID"), frame.Variables), QStringLiteral("VX70 Window"));
    const vx::model::Element* wing = nullptr;
    for (const auto& [id, e] : c.rows)
        if (e.Typ == 0 && e.subtyp == 1)
            wing = &e;
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(wing->Up_prof, QStringLiteral("VW7101(FOIL/Anthracite)"));
    EXPECT_EQ(VarGet(QStringLiteral("obkov"), wing->Variables), QStringLiteral("TT-1W"));

    // The information window follows the drawing: the standard with its comment.
    auto* info = child<vx::standards::InfoForm>("InfoForm");
    ASSERT_NE(info, nullptr);
    const QString text = info->Text1->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("VX70 Window - VX70 window: frame 70, sash 78, tilt-turn hardware")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("VF7001(FOIL/Anthracite)"))) << text.toStdString();

    // The picture of the panel beside the drawing, kept in the test output.
    sub(w)->raise();
    settle();
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("options_panel.png"));
    ASSERT_TRUE(program->window().grab().toImage().save(png));
}

TEST_F(OptionsPanelWindow, ANewWingGroupGetsItsKitFittedInThePanelsKitColour)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1000", "1200");
    const int row = w->DBGrid1->model()->match(w->DBGrid1->model()->index(0, 0), Qt::DisplayRole,
                                                QStringLiteral("TT-1W-L")).value(0).row();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(row, 0));
    settle();
    choose(w->Hardware_Color, QStringLiteral("FOIL/Anthracite"));
    use(vx::drawing::FRAME, 500, 600);
    use(vx::drawing::WINDOW, 500, 600);
    const vx::model::Element* wing = nullptr;
    for (const auto& [id, e] : session().construction().rows)
        if (e.Typ == 0 && e.subtyp == 1)
            wing = &e;
    ASSERT_NE(wing, nullptr);
    // The standard names the kit; the hardware step puts it on with the panel's kit colour.
    EXPECT_EQ(VarGet(QStringLiteral("obkov"), wing->Variables), QStringLiteral("TT-1W(FOIL/Anthracite)"));
}

TEST_F(OptionsPanelWindow, ASillOnThePickedFrameOnItsChosenSide)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1000", "1200");
    use(vx::drawing::FRAME, 500, 600);
    EXPECT_FALSE(w->CommandAddSill->isEnabled());
    // The frame picked on its profile band.
    const vx::model::Element& frame = session().construction().at(2);
    const double s = session().state().DrawScale;
    click(form(), form()->toPixels((frame.Real_x_up + 30) * s, 600 * s));
    ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(2)"));
    ASSERT_TRUE(w->CommandAddSill->isEnabled());
    choose(w->ComboSill, QStringLiteral("SL-225"));
    click(w->Sill_Direction);  // bottom -> right
    click(w->CommandAddSill);
    const QString exNodes = session().construction().at(2).exNodes;
    EXPECT_EQ(VarGet(QStringLiteral("Sill00"), exNodes), QStringLiteral("SL-225"));
    EXPECT_EQ(VarGet(QStringLiteral("Sill_Direction00"), exNodes), QStringLiteral("2"));
    // The width the catalogue holds for the sill.
    const double width = program->state()
                             .CatalogDb->scalar(QStringLiteral("SELECT Sillwidth FROM Sill WHERE Id = ?"),
                                                {QStringLiteral("SL-225")})
                             .toDouble();
    ASSERT_FALSE(VarGet(QStringLiteral("Sill_dist00"), exNodes).isEmpty());
    EXPECT_EQ(vx::common::ValNum(VarGet(QStringLiteral("Sill_dist00"), exNodes)), width);
    // The information window lists it after the drawing.
    auto* info = child<vx::standards::InfoForm>("InfoForm");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->Text1->toPlainText().contains(QStringLiteral("Sills:\nSL-225")))
        << info->Text1->toPlainText().toStdString();
}

// The sill button tells what it does: with a sill chosen it puts it on, with
// the empty item it takes the frame's last sill off; its tip follows.
TEST_F(OptionsPanelWindow, TheSillButtonsCaptionAndTipFollowTheSillChosen)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    const QString putOn = vx::common::LangText(program->state(), QStringLiteral("Eval_obj_Form"), 25);
    const QString takeOff = vx::common::LangText(program->state(), QStringLiteral("Eval_obj_Form"), 31);
    ASSERT_FALSE(putOn.isEmpty());
    ASSERT_FALSE(takeOff.isEmpty());
    newModule("1273", "1437");
    use(vx::drawing::FRAME, 600, 700);
    const vx::model::Element& frame = session().construction().at(2);
    const double s = session().state().DrawScale;
    click(form(), form()->toPixels((frame.Real_x_up + 30) * s, 700 * s));
    ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(2)"));
    choose(w->ComboSill, QStringLiteral("SL-150"));
    EXPECT_EQ(w->CommandAddSill->text(), QStringLiteral("<"));
    EXPECT_EQ(w->CommandAddSill->toolTip(), putOn);
    EXPECT_TRUE(w->Sill_Direction->isEnabled());
    click(w->CommandAddSill);
    ASSERT_EQ(VarGet(QStringLiteral("Sill00"), session().construction().at(2).exNodes), QStringLiteral("SL-150"));

    choose(w->ComboSill, QString());
    EXPECT_EQ(w->CommandAddSill->text(), QStringLiteral(">"));
    EXPECT_EQ(w->CommandAddSill->toolTip(), takeOff);
    EXPECT_FALSE(w->Sill_Direction->isEnabled());
    click(w->CommandAddSill);
    EXPECT_EQ(VarGet(QStringLiteral("Sill00"), session().construction().at(2).exNodes).trimmed(), QString());

    choose(w->ComboSill, QStringLiteral("SL-225"));
    EXPECT_EQ(w->CommandAddSill->text(), QStringLiteral("<"));
    EXPECT_EQ(w->CommandAddSill->toolTip(), putOn);
}

// The panel starts with no sill chosen: its sill button then says it takes
// the last sill off, which is what a press does, not that it puts one on;
// the side button waits for a sill.
TEST_F(OptionsPanelWindow, WithNoSillChosenAtTheStartTheSillButtonSaysItTakesTheSillOff)
{
    const QString takeOff = vx::common::LangText(program->state(), QStringLiteral("Eval_obj_Form"), 31);
    ASSERT_FALSE(takeOff.isEmpty());
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "the next start" : "the first start");
        if (again) {
            newModule("1273", "1437");
            use(vx::drawing::FRAME, 600, 700);
            clickAt(30, 700);
            choose(panel()->ComboSill, QStringLiteral("SL-150"));
            click(panel()->CommandAddSill);
            ASSERT_EQ(VarGet(QStringLiteral("Sill00"), session().construction().at(2).exNodes), QStringLiteral("SL-150"));
            restart();
        }
        vx::standards::Eval_obj_Form* w = panel();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->ComboSill->currentText(), QString());
        EXPECT_EQ(w->CommandAddSill->text(), QStringLiteral(">"));
        EXPECT_EQ(w->CommandAddSill->toolTip(), takeOff);
        EXPECT_FALSE(w->Sill_Direction->isEnabled());
    }
}

// Only a frame in the selection decides the sill side button: a click on a
// glass, on the mullion or beside the module leaves it as the sill list set
// it, so it never offers a side for a sill that is not chosen.
TEST_F(OptionsPanelWindow, TheSillSideButtonFollowsTheSillListWhenNoFrameIsPicked)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    frameWithMullion("611,5");
    struct Step {
        const char* what;
        const char* sill;  // chosen in the sill list first (null: left as it is)
        double x, y;       // then a click there
        bool sideButton;
    };
    const Step steps[] = {
        {"a sill chosen, the left glass picked", "SL-150", 300, 718, true},
        {"the mullion picked", nullptr, 611.5, 718, true},
        {"beside the module", nullptr, 1400, 1500, true},
        {"the frame picked", nullptr, 30, 718, true},
        {"no sill, the frame picked", "", 30, 718, false},
        {"the right glass picked", nullptr, 950, 718, false},
        {"beside the module", nullptr, 1400, 1500, false},
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.what);
        if (k.sill)
            choose(w->ComboSill, QString::fromLatin1(k.sill));
        clickAt(k.x, k.y);
        EXPECT_EQ(w->Sill_Direction->isEnabled(), k.sideButton);
    }
}

// A module made or opened replaces what was picked: the panel then offers
// nothing for it, so Add hardware cannot put a kit on a wing of the new
// module that happens to have the id of the wing picked before.
TEST_F(OptionsPanelWindow, ANewOrOpenedModuleLeavesNothingPickedInThePanel)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    const int allKits = w->DBGrid1->model()->rowCount();
    const int32_t first = pairRightOfMullion(true);
    ASSERT_GT(first, 0);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    const int32_t offer = program->state().CurOfferId;
    const QString kitBefore = VarGet(QStringLiteral("obkov"), session().construction().at(first).Variables);
    struct Step {
        const char* what;
        std::function<void()> replace;
    };
    const Step steps[] = {
        {"Module > New",
         [&] {
             WorkstationFixture::choose({QStringLiteral("mnu_modul"), QStringLiteral("mnu_New_Modul")});
             auto* dlg = child<vx::drawing::New_Modul_Form>("New_Modul_Form");
             ASSERT_NE(dlg, nullptr);
             click(dlg->New_command);
         }},
        {"Module > Open",
         [&] {
             WorkstationFixture::choose({QStringLiteral("mnu_modul"), QStringLiteral("mnu_Modul_Open")});
             auto* open = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
             ASSERT_NE(open, nullptr);
             type(open->Text2(), QString::number(offer));
             type(open->Text3(), QStringLiteral("1"));
             click(open->OK_Command());
             ASSERT_EQ(program->state().CurModulId, 1);
         }},
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.what);
        if (!session().construction().contains(first)) {
            ASSERT_EQ(program->state().CurModulId, 2);
            program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
            settle();
        }
        ASSERT_TRUE(program->moduleStorage().openModule(offer, 1));
        settle();
        const vx::model::Element& wing = session().construction().at(first);
        clickAt(wing.Real_x_up + 20, (wing.Real_y_up + wing.Real_y_down) / 2);
        ASSERT_TRUE(w->CommandAdd_Hardware->isEnabled());
        ASSERT_LT(w->DBGrid1->model()->rowCount(), allKits);
        k.replace();
        if (HasFatalFailure())
            return;
        expectNothingOffered(allKits, first, kitBefore);
    }
}

// A command that empties the selection without a click in the drawing (the
// Delete key, the module dimensions' OK) leaves the panel offering nothing:
// Add hardware no longer acts for the wing picked before (deleted, its press
// logged an error), and the other add buttons wait for a new pick.
TEST_F(OptionsPanelWindow, ASelectionEmptiedByACommandLeavesThePanelOfferingNothing)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    const int allKits = w->DBGrid1->model()->rowCount();
    const int32_t first = pairRightOfMullion(false);
    ASSERT_GT(first, 0);
    const QString kitBefore = VarGet(QStringLiteral("obkov"), session().construction().at(first).Variables);
    struct Step {
        const char* what;
        std::function<void()> empty;
    };
    const Step steps[] = {
        {"the Delete key", [&] { key(form(), Qt::Key_Delete); }},
        {"the module dimensions' OK",
         [&] {
             auto* dims = child<vx::drawing::Modul_dimensions_form>("Modul_dimensions_form");
             ASSERT_NE(dims, nullptr);
             type(dims->X_Dim, QStringLiteral("1274"));
             click(dims->OK_Command);
         }},
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.what);
        if (!session().construction().contains(first)) {
            QAction* undo = program->window().keyAction(QStringLiteral("Undo"));
            ASSERT_NE(undo, nullptr);
            undo->trigger();
            settle();
            ASSERT_TRUE(session().construction().contains(first));
            clickAt(1400, 200, Qt::RightButton);  // beside the module: the dimensions dialog
        }
        const vx::model::Element& wing = session().construction().at(first);
        clickAt(wing.Real_x_up + 20, (wing.Real_y_up + wing.Real_y_down) / 2);
        ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(%1)").arg(first));
        ASSERT_TRUE(w->CommandAdd_Hardware->isEnabled());
        ASSERT_TRUE(w->CommandAddRollScr->isEnabled());
        const qsizetype lines = logged().size();
        k.empty();
        if (HasFatalFailure())
            return;
        settle();
        expectNothingOffered(allKits, first, kitBefore);
        EXPECT_EQ(loggedSince(lines), QStringList());
    }
}

TEST_F(OptionsPanelWindow, TheGlassPackButtonFillsTheSelectedGlazedCells)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1000", "1200");
    use(vx::drawing::FRAME, 500, 600);
    use(vx::drawing::WINDOW, 500, 600);
    int32_t glass = 0;
    for (const auto& [id, e] : session().construction().rows)
        if (e.Typ == 10 && e.subtyp == 12)
            glass = id;
    ASSERT_GT(glass, 0);
    ASSERT_GE(w->DBCombo_Glazing->count(), 2);
    const QString pack = w->DBCombo_Glazing->itemText(1);
    w->DBCombo_Glazing->setCurrentIndex(1);
    emit w->DBCombo_Glazing->textActivated(pack);
    settle();
    EXPECT_EQ(setting(QStringLiteral("Last glazing")), pack);
    session().form().setSelectedIds(QLatin1Char('(') + QString::number(glass) + QLatin1Char(')'));
    const int undoBefore = session().working().snapshots().UndoPos;
    click(w->Command_glazing);
    EXPECT_EQ(session().construction().at(glass).Fill, pack);
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore + 1);
}

TEST_F(OptionsPanelWindow, TheAllButtonPutsTheStandardOnTheSelection)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1000", "1000");
    use(vx::drawing::FRAME, 500, 500);
    ASSERT_EQ(session().construction().at(2).Up_prof, QStringLiteral("VF7001"));
    const int undoBefore = session().working().snapshots().UndoPos;
    choose(w->ComTypeColor, QStringLiteral("FOIL"));
    choose(w->Color_Descr, QStringLiteral("Walnut"));
    session().form().setSelectedIds(QStringLiteral("(2)"));
    ASSERT_TRUE(w->All_Command->isEnabled());
    click(w->All_Command);
    EXPECT_EQ(session().construction().at(2).Up_prof, QStringLiteral("VF7001(FOIL/Walnut)"));
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore + 1);
}

TEST_F(OptionsPanelWindow, ModeAndLayerSwitchesLayTheWindowOut)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    OptionsPanel* peer = program->window().model().peers().optionsPanel;
    ASSERT_NE(peer, nullptr);
    peer->setModeTab(2);
    peer->ModeTab_Click(0);
    settle();
    EXPECT_FALSE(w->Add_Command->isEnabled());
    EXPECT_TRUE(w->All_Command->isEnabled());
    EXPECT_EQ(w->Frame2m->y(), 1430 / 15);
    EXPECT_TRUE(w->DBCombo_Frame->isVisibleTo(w));
    EXPECT_EQ(setting(QStringLiteral("Selected mode")), QLatin1String("2"));

    // The blinds layer: only the blinds frame and the add-on list in the window; mode 0 again.
    program->window().model().statusBarTop().PanelClick(StatusBarTopModel::PanelBlinds);
    settle();
    EXPECT_EQ(w->ModeTab->currentIndex(), 0);
    EXPECT_EQ(setting(QStringLiteral("Selected mode")), QLatin1String("0"));
    EXPECT_EQ(w->height(), 3500 / 15);
    EXPECT_EQ(w->FrameBlinds->pos(), QPoint(2, 2));
    EXPECT_GE(w->FrameMosquito->x(), 3000 / 15);
    EXPECT_EQ(w->TreeViewAddElem->pos(), QPoint(2, 1050 / 15));
    EXPECT_GE(w->Frame2m->x(), 3000 / 15);
    program->window().model().statusBarTop().PanelClick(StatusBarTopModel::PanelMosquitoNets);
    settle();
    EXPECT_EQ(w->FrameMosquito->pos(), QPoint(2, 2));
    EXPECT_GE(w->FrameBlinds->x(), 3000 / 15);
    program->window().model().statusBarTop().PanelClick(StatusBarTopModel::PanelConstruction);
    settle();
    EXPECT_EQ(w->Frame2m->pos(), QPoint(2, 830 / 15));
    EXPECT_GE(w->height(), 8329 / 15);

    // The kit comment toggle shows the comment box and keeps the choice for the next start.
    click(w->Image5);
    EXPECT_TRUE(w->TextComment->isVisibleTo(w));
    sub(w)->move(40, 30);
    program->exitProgram(false);
    EXPECT_EQ(setting(QStringLiteral("EvalObLeft")), QLatin1String("600"));
    EXPECT_EQ(setting(QStringLiteral("EvalObTop")), QLatin1String("450"));
    EXPECT_EQ(setting(QStringLiteral("EvalMeMode")), QLatin1String("1"));
}

TEST_F(OptionsPanelWindow, TheNextStartComesBackWithTheKeptChoices)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    choose(w->DBCombo_Standart, QStringLiteral("VX70 Door"));
    EXPECT_EQ(program->state().StdAllComment, QStringLiteral("VX70 entrance door: door frame, door sash 116"));
    sub(w)->move(50, 20);
    program->exitProgram(false);
    program.reset();
    ASSERT_EQ(start(), StartOutcome::Loaded);
    settle();
    w = panel();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DBCombo_Standart->currentText(), QStringLiteral("VX70 Door"));
    EXPECT_EQ(sub(w)->pos(), QPoint(50, 20));
    EXPECT_EQ(program->drawingWorkbench().session()->edit().DBCombo_Standart, QStringLiteral("VX70 Door"));
}

TEST_F(OptionsPanelWindow, DeletingFromTheAddOnListIsOneEditingCommand)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1000", "1200");
    const int32_t wingId = windowAt(500, 600);
    ASSERT_GT(wingId, 0);
    // In the roller-screen layer: the wing picked, a screen chosen and put on with the panel's button.
    program->window().model().statusBarTop().PanelClick(StatusBarTopModel::PanelMosquitoNets);
    settle();
    EXPECT_EQ(w->TreeViewAddElem->topLevelItemCount(), 0);
    pickWing(wingId);
    ASSERT_EQ(session().state().SelectedIds, QLatin1Char('(') + QString::number(wingId) + QLatin1Char(')'));
    ASSERT_TRUE(w->CommandAddRollScr->isEnabled());
    choose(w->ComboMosquito, QStringLiteral("MN-FIX"));
    click(w->CommandAddRollScr);
    EXPECT_EQ(VarGet(QStringLiteral("Mosquito00"), session().construction().at(wingId).exNodes), QStringLiteral("MN-FIX"));
    ASSERT_EQ(w->TreeViewAddElem->topLevelItemCount(), 1);
    EXPECT_TRUE(w->TreeViewAddElem->topLevelItem(0)->text(0).startsWith(QStringLiteral("MN-FIX - ")))
        << w->TreeViewAddElem->topLevelItem(0)->text(0).toStdString();

    // A click selects the wing; Delete takes its screen off as one undo step with its event line.
    const int undoBefore = session().working().snapshots().UndoPos;
    const QRect r = w->TreeViewAddElem->visualItemRect(w->TreeViewAddElem->topLevelItem(0));
    click(w->TreeViewAddElem->viewport(), QPointF(r.center()));
    EXPECT_EQ(session().state().SelectedIds, QLatin1Char('(') + QString::number(wingId) + QLatin1Char(')'));
    key(w->TreeViewAddElem, Qt::Key_Delete);
    settle();
    EXPECT_EQ(VarGet(QStringLiteral("Mosquito00"), session().construction().at(wingId).exNodes).trimmed(), QString());
    EXPECT_EQ(session().working().snapshots().UndoPos, undoBefore + 1);
    EXPECT_EQ(w->TreeViewAddElem->topLevelItemCount(), 0);
    EXPECT_EQ(session().state().SelectedIds, QString());
    const QVariant events = program->state().WorkDb->scalar(
        QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE Message = ?"),
        {QVariant(QStringLiteral("Delete_Selection; SelStr=(%1)").arg(wingId))});
    EXPECT_EQ(events.toInt(), 1);
}

TEST_F(OptionsPanelWindow, TheKitButtonPutsTheKitAndColourOnTheClickedWingGroup)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1000", "1200");
    const int32_t wingId = windowAt(500, 600);
    ASSERT_GT(wingId, 0);
    ASSERT_FALSE(w->CommandAdd_Hardware->isEnabled());
    // A click on the wing's profile band: the kit list keeps the one-wing kits.
    pickWing(wingId);
    ASSERT_EQ(session().state().SelectedIds, QLatin1Char('(') + QString::number(wingId) + QLatin1Char(')'));
    ASSERT_TRUE(w->CommandAdd_Hardware->isEnabled());
    const int row = w->DBGrid1->model()->match(w->DBGrid1->model()->index(0, 0), Qt::DisplayRole,
                                                QStringLiteral("TT-1W-L")).value(0).row();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(row, 0));
    settle();
    // The one-wing kits only, in name order.
    QStringList listed;
    for (int i = 0; i < w->DBGrid1->model()->rowCount(); ++i)
        listed << w->DBGrid1->model()->index(i, 0).data().toString();
    EXPECT_EQ(listed, (QStringList{"DOOR-1", "TT-1W", "TT-1W-C", "TT-1W-L", "TT-1W-R"}));
    // The kit's colours come from its price lines; its pictogram shows its opening.
    EXPECT_EQ(w->TextComment->toPlainText(), QStringLiteral("Tilt-turn, hinged left, colour prices"));
    EXPECT_EQ(w->Hardware_Color->findText(QStringLiteral("WHITE")), -1);
    choose(w->Hardware_Color, QStringLiteral("FOIL/Anthracite"));
    click(w->CommandAdd_Hardware);
    EXPECT_EQ(VarGet(QStringLiteral("obkov"), session().construction().at(wingId).Variables),
              QStringLiteral("TT-1W-L(FOIL/Anthracite)"));
    EXPECT_FALSE(w->CommandAdd_Hardware->isEnabled());  // a second kit needs a new selection
}

TEST_F(OptionsPanelWindow, TheInformationWindowKeepsItsPlaceWhenClosed)
{
    auto* info = child<vx::standards::InfoForm>("InfoForm");
    ASSERT_NE(info, nullptr);
    sub(info)->setGeometry(30, 40, 200, 300);
    sub(info)->close();
    settle();
    EXPECT_EQ(setting(QStringLiteral("InfoForm_L")), QLatin1String("450"));
    EXPECT_EQ(setting(QStringLiteral("InfoForm_T")), QLatin1String("600"));
    EXPECT_EQ(setting(QStringLiteral("InfoForm_W")), QLatin1String("3000"));
    EXPECT_EQ(setting(QStringLiteral("InfoForm_H")), QLatin1String("4500"));
    EXPECT_EQ(setting(QStringLiteral("InfoForm_Show")), QLatin1String("1"));
    // The menu item opens it again at that place.
    program->window().model().runMenuCommand(QStringLiteral("mnuWindowInfo"));
    settle();
    info = child<vx::standards::InfoForm>("InfoForm");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(sub(info)->pos(), QPoint(30, 40));
}

// New Module's root cell takes what the panel's tab chooses: on the
// prototype tab the prototype module's cell (its standard, accessories and
// glass pack), on the profiles tab only the glass pack of the glass-pack box,
// on the standard tab the standard.
TEST_F(OptionsPanelWindow, ANewModulesRootCellTakesTheChoiceOfThePanelsTab)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->DBCombo_Glazing->count(), 2);
    const QString boxPack = w->DBCombo_Glazing->itemText(1);
    w->DBCombo_Glazing->setCurrentIndex(1);
    emit w->DBCombo_Glazing->textActivated(boxPack);
    settle();
    // The prototype: a saved module whose root cell has a standard and an accessory of its own.
    newModule("1000", "800");
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    const int32_t protoOffer = program->state().CurOfferId, protoModule = program->state().CurModulId;
    program->state().OffersDb->execute(
        QStringLiteral("UPDATE Main SET Variables = ?, accessories = ?, Fill = ? WHERE Offerta_id = ? AND Modul_id = ? AND Id = 1"),
        {QStringLiteral("StandardID=P7\r\n"), QStringLiteral("CA=1"), QStringLiteral("GP-PROTO"), protoOffer, protoModule});
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Prototype"));
    settle();
    auto* choice = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
    ASSERT_NE(choice, nullptr);
    type(choice->Text2(), QString::number(protoOffer));
    type(choice->Text3(), QString::number(protoModule));
    click(choice->OK_Command());
    ASSERT_EQ(session().edit().ModeTab, vx::model::ModePrototype);

    const vx::model::Element* root = nullptr;
    newModule("1200", "1500");
    root = session().construction().find(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(VarGet(QStringLiteral("StandardID"), root->Variables), QStringLiteral("P7"));
    EXPECT_TRUE(root->accessories.contains(QStringLiteral("CA=1"))) << root->accessories.toStdString();
    EXPECT_EQ(root->Fill, QStringLiteral("GP-PROTO"));

    OptionsPanel* peer = program->window().model().peers().optionsPanel;
    ASSERT_NE(peer, nullptr);
    peer->setModeTab(vx::model::ModeManual);
    peer->ModeTab_Click(vx::model::ModePrototype);
    settle();
    newModule("1200", "1500");
    root = session().construction().find(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Fill, boxPack);
    EXPECT_TRUE(VarGet(QStringLiteral("StandardID"), root->Variables).isEmpty()) << root->Variables.toStdString();
    EXPECT_TRUE(root->accessories.trimmed().isEmpty()) << root->accessories.toStdString();

    peer->setModeTab(vx::model::ModeStandard);
    peer->ModeTab_Click(vx::model::ModeManual);
    settle();
    newModule("1200", "1500");
    root = session().construction().find(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(VarGet(QStringLiteral("StandardID"), root->Variables), w->DBCombo_Standart->currentText());
    EXPECT_EQ(root->Fill, boxPack);
}


// With tool tips off the start-up's mode switch leaves no tip on the panel,
// also none of the comment tips it restored from the last choices.
TEST_F(OptionsPanelWindow, ToolTipsOffLeaveEveryTipOfThePanelEmpty)
{
    setSetting(QStringLiteral("Show tooltips"), QStringLiteral("0"));
    restart();
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->DBCombo_Standart->currentText().isEmpty());
    // The sill side button shows only a picture: its tip is its name, kept.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c != w->Sill_Direction)
            EXPECT_EQ(c->toolTip(), QString()) << c->metaObject()->className() << " " << c->toolTip().toStdString();
}

// Typing inside the panel's two typing boxes (the colour and the kit group):
// every key goes where the cursor stands, the box showing exactly what was
// typed, and the panel takes that text.
TEST_F(OptionsPanelWindow, TypingInsideABoxKeepsTheCursorWhereItIs)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    auto* host = dynamic_cast<OptionsPanelHost*>(program->window().model().peers().optionsPanel);
    ASSERT_NE(host, nullptr);
    choose(w->ComTypeColor, QStringLiteral("FOIL"));
    vx::standards::PanelChoice& chosen = host->model().choice();
    const std::pair<QComboBox*, QString*> boxes[] = {{w->Color_Descr, &chosen.Color_Descr},
                                                     {w->Kit_Group_DBCombo, &chosen.Kit_Group_DBCombo}};
    for (const auto& [box, choice] : boxes) {
        ASSERT_GE(box->count(), 2);
        const QString item = box->itemText(box->count() - 1);
        ASSERT_GE(item.size(), 2) << item.toStdString();
        choose(box, item);
        QLineEdit* e = box->lineEdit();
        ASSERT_NE(e, nullptr);
        click(e);
        key(e, Qt::Key_Home);
        key(e, Qt::Key_Right);
        for (QChar c : QStringLiteral("xy")) {
            key(e, c.unicode(), QString(c));
            settle();
        }
        const QString typed = item.left(1) + QStringLiteral("xy") + item.mid(1);
        EXPECT_EQ(e->text(), typed) << item.toStdString();
        EXPECT_EQ(e->cursorPosition(), 3) << item.toStdString();
        EXPECT_EQ(*choice, typed) << item.toStdString();
    }
}

// The information window follows every drawing without losing the place
// the user scrolled to; what was typed into its box goes at the next drawing.
TEST_F(OptionsPanelWindow, TheInformationWindowKeepsItsScrollThroughARedraw)
{
    newModule("1273", "1437");
    use(vx::drawing::FRAME, 600, 700);
    use(vx::drawing::WINDOW, 600, 700);
    auto* info = child<vx::standards::InfoForm>("InfoForm");
    ASSERT_NE(info, nullptr);
    sub(info)->resize(200, 90);
    settle();
    QScrollBar* bar = info->Text1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2);
    bar->setValue(bar->maximum() - 1);
    settle();
    const int scrolled = bar->value();
    const QString text = info->Text1->toPlainText();
    clickAt(100, 100);  // a selection click: the module is drawn again
    settle();
    EXPECT_EQ(info->Text1->toPlainText(), text);
    EXPECT_EQ(bar->value(), scrolled);

    info->Text1->setFocus();
    key(info->Text1, Qt::Key_Z, QStringLiteral("z"));
    ASSERT_NE(info->Text1->toPlainText(), text);
    clickAt(100, 100);
    settle();
    EXPECT_EQ(info->Text1->toPlainText(), text);
}

// A profile removed in its catalogue window (purged when the window closes)
// leaves the panel's profile box without it: the panel's choice goes too,
// so no element takes a profile the catalogue no longer holds.
TEST_F(OptionsPanelWindow, AProfilePurgedFromTheCatalogueLeavesThePanelsChoice)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    OptionsPanel* peer = program->window().model().peers().optionsPanel;
    ASSERT_NE(peer, nullptr);
    peer->setModeTab(2);
    peer->ModeTab_Click(0);
    settle();
    choose(w->DBCombo_Frame, QStringLiteral("VF7001"));
    ASSERT_EQ(session().edit().DBCombo_Frame, QStringLiteral("VF7001"));
    program->state().CatalogDb->execute(QStringLiteral("UPDATE Frame SET del_flag = 1 WHERE id = 'VF7001'"));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Frame"));
    settle();
    QWidget* editor = program->childWindow(QStringLiteral("Table_Frame_Form"));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(sub(editor), nullptr);
    sub(editor)->close();
    settle();
    ASSERT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Frame WHERE id = 'VF7001'")).toInt(), 0);
    EXPECT_EQ(w->DBCombo_Frame->findText(QStringLiteral("VF7001")), -1);
    EXPECT_EQ(w->DBCombo_Frame->currentText(), QString());
    EXPECT_EQ(session().edit().DBCombo_Frame, QString());
}

// A sill, blind or roller screen removed in its catalogue window (purged
// when the window closes) is no longer offered by the panel, and the panel's
// choice of it goes: its apply button must not put on an item the catalogue
// no longer holds.
TEST_F(OptionsPanelWindow, AnAddOnPurgedFromTheCatalogueLeavesThePanelsList)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* menu;
        const char* window;
        const char* table;
        const char* id;
        QComboBox* box;
    };
    const Case cases[] = {
        {"mnuCatalogueSill", "Table_Sill_form", "Sill", "SL-225", w->ComboSill},
        {"mnu_Catalogue_Blinds", "Table_Blind_form", "Blinds", "RB-MIN", w->ComboBlinds},
        {"mnu_Catalogue_Mosquito", "Table_Mosquito_form", "Mosquito", "MN-ROLL", w->ComboMosquito},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString id = QLatin1String(c.id);
        choose(c.box, id);
        ASSERT_EQ(c.box->currentText(), id);
        program->state().CatalogDb->execute(
            QStringLiteral("UPDATE %1 SET del_flag = 1 WHERE id = ?").arg(QLatin1String(c.table)), {id});
        program->window().model().runMenuCommand(QLatin1String(c.menu));
        settle();
        QWidget* editor = program->childWindow(QLatin1String(c.window));
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(sub(editor), nullptr);
        sub(editor)->close();
        settle();
        ASSERT_EQ(program->state().CatalogDb
                      ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(QLatin1String(c.table)), {id})
                      .toInt(),
                  0);
        EXPECT_EQ(c.box->findText(id), -1);
        EXPECT_EQ(c.box->currentText(), QString());
    }
}

// A colour marked and saved in Catalog › Types Color is removed when the
// window closes; the panel's colour list must lose it with the colour type
// list, or the panel offers a colour the catalogue no longer holds.
TEST_F(OptionsPanelWindow, AColourPurgedFromTheCatalogueLeavesThePanelsColourList)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->Color_Descr->findText(QStringLiteral("Walnut")), 0);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Catalog_Color"));
    settle();
    auto* form = dynamic_cast<vx::catalogue::Adm_Color_Group_Form*>(program->childWindow(QStringLiteral("Adm_Color_Group_Form")));
    ASSERT_NE(form, nullptr);
    form->tabs()->setCurrentIndex(1);
    settle();
    vx::catalogue::CatalogueEditorWindow* colours = form->colours();
    QListView* list = colours->list();
    QModelIndex walnut;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        if (list->model()->index(r, 0).data().toString() == u"Walnut")
            walnut = list->model()->index(r, 0);
    ASSERT_TRUE(walnut.isValid());
    desktopClick(list->viewport(), list->visualRect(walnut).center());
    ASSERT_EQ(qobject_cast<QLineEdit*>(colours->boxWidget(QStringLiteral("Text(2)")))->text(), QStringLiteral("Walnut"));
    click(colours->Check1());
    click(colours->Command_Save());
    // Marked, it stays listed until the window closes.
    EXPECT_GE(w->Color_Descr->findText(QStringLiteral("Walnut")), 0);
    ASSERT_NE(sub(form), nullptr);
    sub(form)->close();
    settle();
    ASSERT_EQ(program->childWindow(QStringLiteral("Adm_Color_Group_Form")), nullptr);
    ASSERT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Colors WHERE id = 'Walnut'")).toInt(), 0);
    EXPECT_EQ(w->Color_Descr->findText(QStringLiteral("Walnut")), -1);
    EXPECT_GE(w->Color_Descr->findText(QStringLiteral("White")), 0);
}

// Picking in the drawing a wing that carries a roller screen marks its entry
// in the panel's add-on list; picking elsewhere clears the mark.
TEST_F(OptionsPanelWindow, AWingPickedInTheDrawingMarksItsScreenInTheList)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1273", "1437");
    use(vx::drawing::FRAME, 636, 718);
    use(vx::drawing::WINDOW, 636, 718);
    int32_t wingId = 0;
    for (const auto& [id, e] : session().construction().rows)
        if (e.Typ == 0 && e.subtyp == 1)
            wingId = id;
    ASSERT_GT(wingId, 0);
    program->window().model().statusBarTop().PanelClick(StatusBarTopModel::PanelMosquitoNets);
    settle();
    const vx::model::Element& wing = session().construction().at(wingId);
    const double s = session().state().DrawScale;
    const QPointF onWing = form()->toPixels((wing.Real_x_up + 20) * s, (wing.Real_y_up + wing.Real_y_down) / 2 * s);
    click(form(), onWing);
    settle();
    ASSERT_TRUE(w->CommandAddRollScr->isEnabled());
    choose(w->ComboMosquito, QStringLiteral("MN-FIX"));
    click(w->CommandAddRollScr);
    ASSERT_EQ(w->TreeViewAddElem->topLevelItemCount(), 1);
    QTreeWidgetItem* entry = w->TreeViewAddElem->topLevelItem(0);
    EXPECT_FALSE(entry->font(0).bold());

    click(form(), onWing);
    settle();
    entry = w->TreeViewAddElem->topLevelItem(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->font(0).bold());

    clickAt(5, 5);  // outside the frame: nothing picked
    settle();
    entry = w->TreeViewAddElem->topLevelItem(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->font(0).bold());
}

// In the blinds layer a click on a cell under a blind selects the blind's
// cells and marks the blind's entry in the panel's add-on list.
TEST_F(OptionsPanelWindow, ACellPickedUnderABlindSelectsItsCellsAndMarksItsEntry)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    // A mullion at 600: the blind goes over the right cell.
    frameWithMullion("600");
    program->window().model().statusBarTop().PanelClick(StatusBarTopModel::PanelBlinds);
    settle();
    clickAt(950, 718);
    int32_t cellId = 0;
    for (const auto& [id, e] : session().construction().rows)
        if (e.Typ == 10 && e.subtyp == 12 && session().state().SelectedIds == QStringLiteral("(%1)").arg(id))
            cellId = id;
    ASSERT_GT(cellId, 0) << session().state().SelectedIds.toStdString();
    ASSERT_TRUE(w->CommandAddBlinds->isEnabled());
    ASSERT_GE(w->ComboBlinds->count(), 2);
    choose(w->ComboBlinds, w->ComboBlinds->itemText(1));
    click(w->CommandAddBlinds);
    ASSERT_EQ(w->TreeViewAddElem->topLevelItemCount(), 1);
    EXPECT_FALSE(w->TreeViewAddElem->topLevelItem(0)->font(0).bold());

    clickAt(5, 5);  // outside the frame: nothing picked
    ASSERT_EQ(session().state().SelectedIds, QString());
    clickAt(950, 718);
    const QString cells = VarGet(QStringLiteral("BlindS00SelStr"), session().construction().at(cellId).exNodes);
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(session().state().SelectedIds, cells);
    ASSERT_EQ(w->TreeViewAddElem->topLevelItemCount(), 1);
    EXPECT_TRUE(w->TreeViewAddElem->topLevelItem(0)->font(0).bold());
}

// The kit windows refresh the panel's kit list when they save or close: the
// kit that was current stays current with its colour, so the next Add
// hardware puts the kit the panel shows on the wing.
TEST_F(OptionsPanelWindow, TheKitWindowsKeepThePanelsKitAndItsColour)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1273", "1437");
    const int32_t wingId = windowAt(636, 718);
    ASSERT_GT(wingId, 0);
    pickWing(wingId);
    ASSERT_TRUE(w->CommandAdd_Hardware->isEnabled());
    clickKit(w, QStringLiteral("TT-1W-L"));
    ASSERT_EQ(currentKit(w), QStringLiteral("TT-1W-L"));
    ASSERT_NE(w->DBGrid1->model()->index(0, 0).data().toString(), QStringLiteral("TT-1W-L"));
    choose(w->Hardware_Color, QStringLiteral("FOIL/Anthracite"));

    auto kits = [this] { return child<vx::catalogue::kits::Table_Kits>("Table_Kits"); };
    auto openKits = [this, kits] {
        program->window().model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
        settle();
        return kits();
    };
    struct Case {
        const char* gesture;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the kit window saves", [&] {
             vx::catalogue::kits::Table_Kits* k = openKits();
             ASSERT_NE(k, nullptr);
             auto* save = k->findChild<QPushButton*>(QStringLiteral("Command_Save"));
             ASSERT_NE(save, nullptr);
             click(save);
         }},
        {"the kit window closes", [&] {
             vx::catalogue::kits::Table_Kits* k = kits() ? kits() : openKits();
             ASSERT_NE(k, nullptr);
             sub(k)->close();
             settle();
             ASSERT_EQ(kits(), nullptr);
         }},
        {"the kit import window closes", [&] {
             vx::catalogue::kits::Table_Kits* k = openKits();
             ASSERT_NE(k, nullptr);
             mouse(k, QEvent::MouseButtonDblClick, QPointF(4, 4), Qt::LeftButton, Qt::LeftButton);
             settle();
             auto* imp = child<vx::catalogue::kits::Table_KitsImp>("Table_KitsImp");
             ASSERT_NE(imp, nullptr);
             sub(imp)->close();
             settle();
             ASSERT_EQ(child<vx::catalogue::kits::Table_KitsImp>("Table_KitsImp"), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        c.run();
        EXPECT_EQ(currentKit(w), QStringLiteral("TT-1W-L"));
        EXPECT_EQ(w->Hardware_Color->currentText(), QStringLiteral("FOIL/Anthracite"));
        EXPECT_EQ(w->TextComment->toPlainText(), QStringLiteral("Tilt-turn, hinged left, colour prices"));
    }
    if (kits())
        sub(kits())->close();
    settle();
    ASSERT_TRUE(w->CommandAdd_Hardware->isEnabled());
    click(w->CommandAdd_Hardware);
    EXPECT_EQ(VarGet(QStringLiteral("obkov"), session().construction().at(wingId).Variables),
              QStringLiteral("TT-1W-L(FOIL/Anthracite)"));
}

// Each of the panel's commands redraws the module with its selection still
// in red: the elements stay selected, and the user sees what the next
// command, or Delete, acts on.
TEST_F(OptionsPanelWindow, ThePanelsCommandsShowTheSelectionStillSelected)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1273", "1437");
    const int32_t wingId = windowAt(636, 718);
    ASSERT_GT(wingId, 0);
    const int32_t glassId = wingId + 1;
    const double wingLeft = session().construction().at(wingId).Real_x_up;
    const double midY = (session().construction().at(wingId).Real_y_up + session().construction().at(wingId).Real_y_down) / 2;
    const auto frameBand = [] { return std::pair{30.0, 700.0}; };
    const auto wingBand = [wingLeft, midY] { return std::pair{wingLeft + 20, midY}; };
    const auto glass = [midY] { return std::pair{636.0, midY}; };
    struct Case {
        const char* command;
        std::function<std::pair<double, double>()> at;
        QComboBox* choice;
        const char* chosen;
        QPushButton* button;
        int32_t selected;
    };
    const Case cases[] = {
        {"colour", frameBand, w->ComTypeColor, "WHITE", w->CommandApplyColor, 2},
        {"glass pack", glass, w->DBCombo_Glazing, "4-16-ORN4", w->Command_glazing, glassId},
        {"all", wingBand, nullptr, nullptr, w->All_Command, wingId},
        {"add", wingBand, nullptr, nullptr, w->Add_Command, wingId},
        {"sill", frameBand, w->ComboSill, "SL-225", w->CommandAddSill, 2},
        {"blinds", glass, w->ComboBlinds, "RB-37", w->CommandAddBlinds, glassId},
        {"roller screen", wingBand, w->ComboMosquito, "MN-FIX", w->CommandAddRollScr, wingId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto [x, y] = c.at();
        clickAt(x, y);
        const QString token = QStringLiteral("(%1)").arg(c.selected);
        ASSERT_EQ(session().state().SelectedIds, token);
        ASSERT_GT(redPixels(session().image()), 0);
        if (c.choice) {
            choose(c.choice, QLatin1String(c.chosen));
            emit c.choice->textActivated(c.choice->currentText());  // picked from its list
            settle();
        }
        ASSERT_TRUE(c.button->isEnabled());
        const int undoBefore = session().working().snapshots().UndoPos;
        click(c.button);
        EXPECT_GT(session().working().snapshots().UndoPos, undoBefore);
        EXPECT_EQ(session().state().SelectedIds, token);
        EXPECT_GT(redPixels(session().image()), 0);
    }
}

// A colour block written into a kit is brought into one form when the kit
// window closes, or by the Replace window's hardware check: the panel's
// hardware colour list then offers the word the rewrite puts in the ELSE
// branch's place, as it offers the block's own word, without the kit being
// chosen again; the kit stays chosen.
TEST_F(OptionsPanelWindow, TheHardwareColoursFollowTheKitsColourBlocksBroughtIntoOneForm)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    clickKit(w, QStringLiteral("TT-1W"));
    ASSERT_EQ(currentKit(w), QStringLiteral("TT-1W"));
    auto colours = [w] {
        QStringList out;
        for (int i = 0; i < w->Hardware_Color->count(); ++i)
            out << w->Hardware_Color->itemText(i);
        return out;
    };
    auto writeBlock = [this](const char* word) {
        program->state().CatalogDb->execute(
            QStringLiteral("UPDATE Kit_types SET accessories = ? WHERE kit_name = 'TT-1W'"),
            {QStringLiteral("HW-TT-BASE=1\r\nIF COLOR = %1\r\nHW-HANDLE=1\r\nELSE\r\nHW-HANDLE-C=1\r\nENDIF\r\n")
                 .arg(QLatin1String(word))});
    };
    struct Case {
        const char* gesture;
        const char* word;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the kit window closes", "K5", [this] {
             program->window().model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
             settle();
             auto* k = child<vx::catalogue::kits::Table_Kits>("Table_Kits");
             ASSERT_NE(k, nullptr);
             sub(k)->close();
             settle();
         }},
        {"the replace window checks the hardware", "RAL9016", [this] {
             program->window().model().runMenuCommand(QStringLiteral("mnuReplace"));
             settle();
             auto* r = child<vx::catalogue::Replace_Form>("Replace_Form");
             ASSERT_NE(r, nullptr);
             click(r->Check_hardware());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        writeBlock(c.word);
        c.run();
        const QString stored = program->state().CatalogDb
                                   ->scalar(QStringLiteral("SELECT accessories FROM Kit_types WHERE kit_name = 'TT-1W'"))
                                   .toString();
        ASSERT_TRUE(stored.contains(QStringLiteral("if color = NOT") + QLatin1String(c.word))) << stored.toStdString();
        EXPECT_EQ(currentKit(w), QStringLiteral("TT-1W"));
        EXPECT_TRUE(colours().contains(QLatin1String(c.word))) << colours().join(u'|').toStdString();
        EXPECT_TRUE(colours().contains(QStringLiteral("NOT") + QLatin1String(c.word)))
            << colours().join(u'|').toStdString();
    }
}

// A new sill saved in Catalog > Sill is listed by the panel at once, and the
// panel keeps the sill, colour type and colour it had chosen.
TEST_F(OptionsPanelWindow, ANewCatalogueRowKeepsThePanelsChoices)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    choose(w->ComTypeColor, QStringLiteral("FOIL"));
    choose(w->Color_Descr, QStringLiteral("Anthracite"));
    choose(w->ComboSill, QStringLiteral("SL-225"));
    program->window().model().runMenuCommand(QStringLiteral("mnuCatalogueSill"));
    settle();
    auto* sills = child<vx::catalogue::AddonEditorWindow>("Table_Sill_form");
    ASSERT_NE(sills, nullptr);
    click(sills->Command_new());
    type(qobject_cast<QLineEdit*>(sills->control(QStringLiteral("Text(0)"))), QStringLiteral("SL-611"));
    type(qobject_cast<QLineEdit*>(sills->control(QStringLiteral("TextSillwidth"))), QStringLiteral("61,5"));
    click(sills->Command_Save());
    ASSERT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Sill WHERE Id = 'SL-611'")).toInt(), 1);
    EXPECT_GE(w->ComboSill->findText(QStringLiteral("SL-611")), 0);
    EXPECT_EQ(w->ComboSill->currentText(), QStringLiteral("SL-225"));
    EXPECT_EQ(w->ComTypeColor->currentText(), QStringLiteral("FOIL"));
    EXPECT_EQ(w->Color_Descr->currentText(), QStringLiteral("Anthracite"));
}

// A double click on a sill in Catalog > Sill chooses it in the panel as the
// box does: the sill button puts it on, and with a frame selected the side
// button is usable.
TEST_F(OptionsPanelWindow, ASillChosenInTheCatalogueIsChosenAsInTheBox)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    newModule("1273", "1437");
    use(vx::drawing::FRAME, 636, 718);
    const vx::model::Element& frame = session().construction().at(2);
    const double s = session().state().DrawScale;
    const QPointF band = form()->toPixels((frame.Real_x_up + 30) * s, 718 * s);
    click(form(), band);
    ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(2)"));
    choose(w->ComboSill, QStringLiteral("SL-150"));
    choose(w->ComboSill, QString());
    ASSERT_EQ(w->CommandAddSill->text(), QStringLiteral(">"));
    ASSERT_FALSE(w->Sill_Direction->isEnabled());

    program->window().model().runMenuCommand(QStringLiteral("mnuCatalogueSill"));
    settle();
    auto* sills = child<vx::catalogue::AddonEditorWindow>("Table_Sill_form");
    ASSERT_NE(sills, nullptr);
    const int row = sills->controller().list().rowOf(QStringLiteral("SL-225"));
    ASSERT_GE(row, 0);
    const QModelIndex index = sills->controller().list().index(row);
    sills->list()->scrollTo(index);
    settle();
    desktopDoubleClick(sills->list()->viewport(), sills->list()->visualRect(index).center());
    EXPECT_EQ(w->ComboSill->currentText(), QStringLiteral("SL-225"));
    EXPECT_EQ(w->CommandAddSill->text(), QStringLiteral("<"));
    EXPECT_EQ(w->CommandAddSill->toolTip(), lang(25));
    EXPECT_TRUE(w->Sill_Direction->isEnabled());
    // The frame picked again: the drawing's selection knows the sill too.
    click(form(), band);
    ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(2)"));
    EXPECT_TRUE(w->Sill_Direction->isEnabled());
    click(w->Sill_Direction);  // bottom -> right
    click(w->CommandAddSill);
    const QString exNodes = session().construction().at(2).exNodes;
    EXPECT_EQ(VarGet(QStringLiteral("Sill00"), exNodes), QStringLiteral("SL-225"));
    EXPECT_EQ(VarGet(QStringLiteral("Sill_Direction00"), exNodes), QStringLiteral("2"));
}

// An OK in the cell window that changes the blind shows the new blind in the
// panel's add-on list at once, without another click in the drawing.
TEST_F(OptionsPanelWindow, TheCellWindowsBlindShowsInTheAddOnListAtOnce)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    frameWithMullion("611,5");
    click(palette()->button(vx::drawing::SELECT));
    auto& bar = program->window().model().statusBarTop();
    bar.PanelClick(StatusBarTopModel::PanelBlinds);
    settle();
    clickAt(950, 718);
    ASSERT_TRUE(w->CommandAddBlinds->isEnabled());
    choose(w->ComboBlinds, QStringLiteral("RB-37"));
    click(w->CommandAddBlinds);
    ASSERT_EQ(w->TreeViewAddElem->topLevelItemCount(), 1);
    ASSERT_TRUE(w->TreeViewAddElem->topLevelItem(0)->text(0).startsWith(QStringLiteral("RB-37 - ")));

    // The cell's window opened in the construction layer, kept open in the blinds layer.
    bar.PanelClick(StatusBarTopModel::PanelConstruction);
    settle();
    clickAt(950, 718, Qt::RightButton);
    auto* cell = child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form");
    ASSERT_NE(cell, nullptr);
    bar.PanelClick(StatusBarTopModel::PanelBlinds);
    settle();
    ASSERT_NE(child<vx::properties::Propertis_Cell_form>("Propertis_Cell_form"), nullptr);
    ASSERT_TRUE(w->TreeViewAddElem->topLevelItem(0)->text(0).startsWith(QStringLiteral("RB-37 - ")));
    clickNode(cell, "NC2");
    ASSERT_TRUE(cell->TxtCorValSm->isVisible());
    type(cell->TxtCorValSm, QStringLiteral("RB-MIN"));
    click(cell->OK_Command);
    ASSERT_EQ(w->TreeViewAddElem->topLevelItemCount(), 1);
    EXPECT_TRUE(w->TreeViewAddElem->topLevelItem(0)->text(0).startsWith(QStringLiteral("RB-MIN - ")))
        << w->TreeViewAddElem->topLevelItem(0)->text(0).toStdString();
}

// A double click on the standard box, as a desktop delivers it (the first
// press opens the drop-down), shows the standard's whole comment.
TEST_F(OptionsPanelWindow, ADoubleClickOnTheStandardBoxShowsItsComment)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    sub(w)->raise();
    settle();
    const qsizetype before = messages().size();
    desktopDoubleClick(w->DBCombo_Standart, QRect(QPoint(), w->DBCombo_Standart->size()).center());
    ASSERT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().last(), QStringLiteral("VX70 window: frame 70, sash 78, tilt-turn hardware"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the drop-down closes";
    EXPECT_EQ(w->DBCombo_Standart->currentText(), QStringLiteral("VX70 Window"));
}

// A roller screen whose accessory lines all test its colour, each line ended
// by CR LF, offers those colours only: no white from after the last line end.
TEST_F(OptionsPanelWindow, ANetsColourLinesEndedByLineBreaksOfferNoWhite)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Catalogue_Mosquito"));
    settle();
    auto* nets = child<vx::catalogue::AddonEditorWindow>("Table_Mosquito_form");
    ASSERT_NE(nets, nullptr);
    const int row = nets->controller().list().rowOf(QStringLiteral("MN-FIX"));
    ASSERT_GE(row, 0);
    click(nets->list()->viewport(), QPointF(nets->list()->visualRect(nets->controller().list().index(row)).center()));
    ASSERT_EQ(nets->controller().shownKey(), QStringLiteral("MN-FIX"));
    auto* use = qobject_cast<QComboBox*>(nets->control(QStringLiteral("Use_price")));
    ASSERT_NE(use, nullptr);
    use->setCurrentIndex(0);  // the price from the accessories
    emit use->activated(0);
    auto* lines = qobject_cast<QPlainTextEdit*>(nets->control(QStringLiteral("Attrib_Text")));
    ASSERT_NE(lines, nullptr);
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_A, Qt::ControlModifier);
    for (const char* line : {"IF COLOR = Anthracite", "IF COLOR <> Golden Oak"}) {
        QTest::keyClicks(lines, QString::fromLatin1(line));
        QTest::keyClick(lines, Qt::Key_Return);
    }
    click(nets->Command_Save());
    ASSERT_EQ(program->state()
                  .CatalogDb->scalar(QStringLiteral("SELECT accessories FROM Mosquito WHERE Id = 'MN-FIX'"))
                  .toString(),
              QStringLiteral("IF COLOR = Anthracite\r\nIF COLOR <> Golden Oak\r\n"));

    program->window().model().statusBarTop().PanelClick(StatusBarTopModel::PanelMosquitoNets);
    settle();
    choose(w->ComboMosquito, QStringLiteral("MN-FIX"));
    QStringList offered;
    for (int i = 0; i < w->MosquitosColors->count(); ++i)
        offered << w->MosquitosColors->itemText(i);
    EXPECT_EQ(offered, (QStringList{lang(18), QStringLiteral("Anthracite"), QStringLiteral("Golden Oak")}));
}


// The panel has no close box and stays for the whole run: Esc pressed in one
// of its boxes (a sill list just closed, say) leaves it where it is.
TEST_F(OptionsPanelWindow, EscInThePanelLeavesItOpen)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    QPointer<QMdiSubWindow> frame = sub(w);
    ASSERT_NE(frame, nullptr);
    const std::pair<const char*, QWidget* (*)(vx::standards::Eval_obj_Form*)> boxes[] = {
        {"sill list", [](vx::standards::Eval_obj_Form* p) -> QWidget* { return p->ComboSill; }},
        {"kit list", [](vx::standards::Eval_obj_Form* p) -> QWidget* { return p->DBGrid1; }},
        {"mode tabs", [](vx::standards::Eval_obj_Form* p) -> QWidget* { return p->ModeTab; }}};
    for (const auto& [name, box] : boxes) {
        box(w)->setFocus();
        settle();
        key(box(w), Qt::Key_Escape);
        settle();
        ASSERT_TRUE(frame && frame->isVisible()) << name;
        ASSERT_EQ(panel(), w) << name;
    }
    // The panel still takes the choices.
    choose(w->ComboSill, QStringLiteral("SL-150"));
    EXPECT_EQ(program->drawingWorkbench().session()->panelFilters().ComboSill, QStringLiteral("SL-150"));
}

// A hidden mode (the prototype and profile tabs by default) is not reached
// from the tab bar by the arrow keys or the mouse wheel either; once shown,
// it is.
TEST_F(OptionsPanelWindow, TheKeysAndTheWheelPassOverAHiddenMode)
{
    auto wheel = [](QWidget* on, int delta) {
        const QPointF at(10, 5);
        QWheelEvent e(at, on->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(on, &e);
        settle();
    };
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->ModeTab->isTabVisible(1));
    ASSERT_FALSE(w->ModeTab->isTabVisible(2));
    w->ModeTab->setFocus();
    key(w->ModeTab, Qt::Key_Right);
    settle();
    EXPECT_EQ(w->ModeTab->currentIndex(), 0);
    wheel(w->ModeTab, -120);
    EXPECT_EQ(w->ModeTab->currentIndex(), 0);
    EXPECT_EQ(session().edit().ModeTab, 0);
    EXPECT_EQ(setting(QStringLiteral("Selected mode")), QLatin1String("0"));
    EXPECT_TRUE(w->Add_Command->isEnabled());

    // The profile tab shown: the keys reach it, and back.
    setSetting(QStringLiteral("HideWingBeamFrame"), QStringLiteral("0"));
    restart();
    w = panel();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ModeTab->isTabVisible(2));
    w->ModeTab->setFocus();
    key(w->ModeTab, Qt::Key_Right);
    settle();
    EXPECT_EQ(w->ModeTab->currentIndex(), 2);
    EXPECT_EQ(setting(QStringLiteral("Selected mode")), QLatin1String("2"));
    EXPECT_TRUE(w->DBCombo_Frame->isVisibleTo(w));
    wheel(w->ModeTab, 120);
    EXPECT_EQ(w->ModeTab->currentIndex(), 0);
    EXPECT_EQ(setting(QStringLiteral("Selected mode")), QLatin1String("0"));
}

// From the start the sill button says what a click on it does: while the
// sill list shows its empty item it takes the last sill off (">"), and the
// side button, which only a new sill uses, waits.
TEST_F(OptionsPanelWindow, FromTheStartTheSillButtonFollowsTheSillList)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ComboSill->currentText(), QString());
    EXPECT_EQ(w->CommandAddSill->text(), QStringLiteral(">"));
    EXPECT_EQ(w->CommandAddSill->toolTip(), lang(31));
    EXPECT_FALSE(w->Sill_Direction->isEnabled());
    choose(w->ComboSill, QStringLiteral("SL-225"));
    EXPECT_EQ(w->CommandAddSill->text(), QStringLiteral("<"));
    EXPECT_EQ(w->CommandAddSill->toolTip(), lang(25));
    EXPECT_TRUE(w->Sill_Direction->isEnabled());
}

// The Info panel of the top bar opens the module information window and
// gives it the keyboard; the window's close box takes the tick off
// Window › Construction Information, whose next choice opens it again.
TEST_F(OptionsPanelWindow, TheInfoPanelAndTheMenuOpenTheInformationWindow)
{
    auto ticked = [this] { return program->window().model().menu().item(QStringLiteral("mnuWindowInfo"))->checked; };
    auto* info = child<vx::standards::InfoForm>("InfoForm");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(ticked());
    sub(info)->close();
    settle();
    ASSERT_EQ(child<vx::standards::InfoForm>("InfoForm"), nullptr);
    EXPECT_FALSE(ticked());

    auto* panel16 = program->window().findChild<QAbstractButton*>(QStringLiteral("StatusBarTopPanel16"));
    ASSERT_NE(panel16, nullptr);
    EXPECT_TRUE(panel16->isEnabled());
    click(panel16);
    info = child<vx::standards::InfoForm>("InfoForm");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(sub(info)->isVisible());
    EXPECT_EQ(program->window().mdiArea()->activeSubWindow(), sub(info));
    EXPECT_TRUE(ticked());

    sub(info)->close();
    settle();
    program->window().model().runMenuCommand(QStringLiteral("mnuWindowInfo"));
    settle();
    ASSERT_NE(child<vx::standards::InfoForm>("InfoForm"), nullptr);
    EXPECT_TRUE(ticked());
}

// Undo and redo in a layer of add-ons: the list shows what the drawing holds
// after each step, not the roller screen that was just undone.
TEST_F(OptionsPanelWindow, UndoAndRedoKeepTheAddOnListWithTheDrawing)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    frameWithMullion("611,5");
    use(vx::drawing::WINDOW, 300, 718);
    int32_t wingId = 0;
    for (const auto& [id, e] : session().construction().rows)
        if (e.Typ == 0 && e.subtyp == 1)
            wingId = id;
    ASSERT_GT(wingId, 0);
    auto* nets = program->window().findChild<QAbstractButton*>(QStringLiteral("StatusBarTopPanel15"));
    ASSERT_NE(nets, nullptr);
    click(nets);
    pickWing(wingId);
    choose(w->ComboMosquito, QStringLiteral("MN-FIX"));
    click(w->CommandAddRollScr);
    ASSERT_EQ(w->TreeViewAddElem->topLevelItemCount(), 1);

    auto* undo = program->window().findChild<QAbstractButton*>(QStringLiteral("StatusBarTopPanel10"));
    auto* redo = program->window().findChild<QAbstractButton*>(QStringLiteral("StatusBarTopPanel11"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    click(undo);
    ASSERT_EQ(VarGet(QStringLiteral("Mosquito00"), session().construction().at(wingId).exNodes).trimmed(), QString());
    EXPECT_EQ(w->TreeViewAddElem->topLevelItemCount(), 0);
    click(redo);
    ASSERT_EQ(VarGet(QStringLiteral("Mosquito00"), session().construction().at(wingId).exNodes), QStringLiteral("MN-FIX"));
    ASSERT_EQ(w->TreeViewAddElem->topLevelItemCount(), 1);
    EXPECT_TRUE(w->TreeViewAddElem->topLevelItem(0)->text(0).startsWith(QStringLiteral("MN-FIX - ")));
}

}  // namespace

namespace {

// The module information window is a sizable tool window: a close box, no
// minimise or maximise box, however it was opened.
TEST_F(OptionsPanelWindow, TheInformationWindowHasNoMinimiseOrMaximiseBox)
{
    auto reopen = [this](const std::function<void()>& open) {
        if (auto* info = child<vx::standards::InfoForm>("InfoForm")) {
            sub(info)->close();
            settle();
        }
        open();
        settle();
    };
    struct Case {
        const char* opened;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"at the start", [] {}},
        {"by the menu", [&] { reopen([this] { program->window().model().runMenuCommand(QStringLiteral("mnuWindowInfo")); }); }},
        {"by the status bar", [&] {
             reopen([this] {
                 click(program->window().findChild<QAbstractButton*>(QStringLiteral("StatusBarTopPanel16")));
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        c.open();
        auto* info = child<vx::standards::InfoForm>("InfoForm");
        ASSERT_NE(info, nullptr);
        const Qt::WindowFlags f = sub(info)->windowFlags();
        EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(f & Qt::MSWindowsFixedSizeDialogHint) << "the window can be sized";
    }
}

}  // namespace

// A wing picked, then another module opened or a new one started: that
// module has nothing selected, so the kit button and a double click on the
// kit list put no kit on the wing that happens to carry the same Id.
TEST_F(OptionsPanelWindow, AWingPickedInTheModuleBeforeGetsNoKitInTheNextOne)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(importCommands(threeModuleOffer(77)));
    auto openModule = [this](int32_t offer, int32_t modul) {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Open"));
        settle();
        auto* dlg = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
        ASSERT_NE(dlg, nullptr);
        type(dlg->Text2(), QString::number(offer));
        type(dlg->Text3(), QString::number(modul));
        click(dlg->OK_Command());
        if ((dlg = child<vx::offers::Open_offerta_Form>("Open_offerta_Form")))
            sub(dlg)->close();
        settle();
        ASSERT_EQ(program->state().CurModulId, modul);
    };
    auto wingOf = [this] {
        for (const auto& [id, e] : session().construction().rows)
            if (e.isWing())
                return id;
        return 0;
    };
    struct Case {
        const char* next;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"another module opened", [&] { openModule(77, 2); }},
        {"a new module started", [&] { newModule("1273", "1437"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        openModule(77, 1);
        click(palette()->button(vx::drawing::SELECT));
        const int32_t picked = wingOf();
        ASSERT_GT(picked, 0);
        pickWing(picked);
        ASSERT_TRUE(w->CommandAdd_Hardware->isEnabled());
        c.replace();
        const vx::model::Construction::Rows before = session().construction().rows;
        EXPECT_TRUE(session().state().SelectedIds.isEmpty());
        EXPECT_FALSE(w->CommandAdd_Hardware->isEnabled());
        click(w->CommandAdd_Hardware);
        desktopDoubleClick(w->DBGrid1->viewport(), w->DBGrid1->visualRect(w->DBGrid1->model()->index(0, 0)).center());
        EXPECT_TRUE(session().construction().rows == before);
    }
}

// A kit that came into the catalogue without the composite key (a catalogue
// import of an older one) gets its keys at the next kit list, and from then
// on the list offers it for a wing group of its wing count.
TEST_F(OptionsPanelWindow, AKitWithoutTheCompositeKeyIsOfferedForItsWingCount)
{
    vx::standards::Eval_obj_Form* w = panel();
    ASSERT_NE(w, nullptr);
    vx::db::Database& cat = *program->state().CatalogDb;
    cat.execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Catalog, name, comment, Variables) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("TT-OLD"), QStringLiteral("VX70"), QStringLiteral("TT"), QStringLiteral("older kit"),
                 QStringLiteral("WngsCount=1\r\nOpeningString=6\r\n")});
    newModule("1273", "1437");
    const int32_t wingId = windowAt(636, 718);
    ASSERT_GT(wingId, 0);
    pickWing(wingId);
    ASSERT_TRUE(w->CommandAdd_Hardware->isEnabled());
    QStringList listed;
    for (int i = 0; i < w->DBGrid1->model()->rowCount(); ++i)
        listed << w->DBGrid1->model()->index(i, 0).data().toString();
    EXPECT_TRUE(listed.contains(QStringLiteral("TT-OLD"))) << listed.join(u',').toStdString();
    const QString v =
        cat.scalar(QStringLiteral("SELECT Variables FROM Kits WHERE Kit_Name = ?"), {QStringLiteral("TT-OLD")}).toString();
    for (const char* key : {"Composite_Flag", "Handle_Flag", "Handle_Side"})
        EXPECT_EQ(VarGet(QString::fromLatin1(key), v), QStringLiteral("0")) << key;
    EXPECT_EQ(VarGet(QStringLiteral("WngsCount"), v), QStringLiteral("1"));
    clickKit(w, QStringLiteral("TT-OLD"));
    click(w->CommandAdd_Hardware);
    EXPECT_EQ(VarGet(QStringLiteral("obkov"), session().construction().at(wingId).Variables), QStringLiteral("TT-OLD"));
}
