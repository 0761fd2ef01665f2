// The switch for missing heat coefficients is the user's status setting,
// read at every recalculation of the drawn module.

#include "workstation_fixture.h"

#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "model/module_record.h"
#include "platform/vb/vb_number.h"
#include "pricing/window/Modul_price_form.h"
#include "shell/module_storage_shell.h"
#include "shell/options_panel_host.h"
#include "standards/Eval_obj_Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace vx::shell::test;

namespace {

int linesWith(const QStringList& lines, const QString& text)
{
    int n = 0;
    for (const QString& l : lines)
        n += l.contains(text) ? 1 : 0;
    return n;
}

TEST_F(WorkstationFixture, MissingHeatCoefficientsAreToldWhenTheUserSwitchedThemOn)
{
    const QString frameMissing = QStringLiteral("The profiles have no heat transmission coefficient");
    newModule("1273", "1437");
    vx::model::EditContext& e = session().edit();
    e.ModeTab = vx::model::ModeManual;
    e.DBCombo_Frame = QStringLiteral("VF7001");
    use(vx::drawing::FRAME, 600, 700);
    ASSERT_EQ(session().construction().size(), 3);
    // Off by default: the demo profiles carry no coefficient, and nothing is said.
    EXPECT_EQ(linesWith(logged(), frameMissing), 0);
    EXPECT_EQ(setting(QStringLiteral("KoefHotPriemAllMSG")), QStringLiteral("0"));

    setSetting(QStringLiteral("KoefHotPriemAllMSG"), QStringLiteral("1"));
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("517,3"));
    use(vx::drawing::V_BEAM, 517, 700);
    ASSERT_EQ(session().construction().size(), 6);
    EXPECT_GE(linesWith(logged(), frameMissing), 1);
}

}  // namespace

namespace {

class HandHeatCoefficients : public WorkstationFixture {
protected:
    vx::pricing::Modul_price_form* priceForm() { return child<vx::pricing::Modul_price_form>("Modul_price_form"); }
    QString shown(int row)
    {
        const QAbstractItemModel* grid = priceForm()->GridModulAddInfo->model();
        return grid->data(grid->index(row, 1)).toString();
    }
};

// The hand values typed on the thermal page of Module > Price replace the
// catalogue's coefficients in the module's heat transmission value once OK
// is pressed; clearing a switch brings the catalogue's value back.
TEST_F(HandHeatCoefficients, TheThermalPagesOkRecomputesTheValueWithTheHandCoefficients)
{
    auto* host = dynamic_cast<vx::shell::OptionsPanelHost*>(program->window().model().peers().optionsPanel);
    ASSERT_NE(host, nullptr);
    QComboBox* glazing = host->window()->DBCombo_Glazing;
    const int pack = glazing->findText(QStringLiteral("4-16-4LE"));
    ASSERT_GE(pack, 0);
    newModule("1273", "1437");
    glazing->setCurrentIndex(pack);
    emit glazing->textActivated(glazing->itemText(pack));
    // The demo standard's window: frame, a mullion at 611,5, a pair of
    // sashes on the left and one on the right, glazed.
    use(vx::drawing::FRAME, 600, 700);
    type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("611,5"));
    clickAt(600, 700);
    use(vx::drawing::DOWBLE_WINDOW, 300, 700);
    use(vx::drawing::WINDOW, 900, 700);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Propertis"));
    settle();
    vx::pricing::Modul_price_form* f = priceForm();
    ASSERT_NE(f, nullptr);
    const vx::model::ModuleRecord& rec = program->moduleStorage().session().record;
    // The catalogue's coefficients: the standard's 1,3 and the glass pack's 1,1.
    const double catalogueUf = rec.Modul_koefHotPremDog;
    ASSERT_DOUBLE_EQ(catalogueUf, 1.3);
    ASSERT_DOUBLE_EQ(rec.Modul_koefHotPremGlass, 1.1);
    const double af = rec.Modul_koefHotPrem_M2_Dograma, ag = rec.Modul_koefHotPrem_M2_GL_Vizi,
                 lg = rec.Modul_koefHotPrem_L_GL_Dista;
    ASSERT_GT(af, 0);
    ASSERT_GT(ag, 0);
    ASSERT_GT(lg, 0);

    f->SSTab2->setCurrentIndex(1);
    settle();
    click(f->Check_koefHotPremDog_HandFlag);
    type(f->Text_koefHotPremDog_Hand, QStringLiteral("0,9"));
    click(f->Command_SettingKooefHotPremHand);
    click(f->Check_koefHotPremGlass_HandFlag);
    type(f->Text_koefHotPremGlass_Hand, QStringLiteral("0,7"));
    type(f->Text_koefHotPremGlassHold_Hand, QStringLiteral("0.04"));
    click(f->CommandOK_HotPrem);
    f = priceForm();
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(rec.Modul_koefHotPremDog, 0.9);
    EXPECT_DOUBLE_EQ(rec.Modul_koefHotPremGlass, 0.7);
    EXPECT_DOUBLE_EQ(rec.Modul_koefHotPremGlassHold, 0.04);
    EXPECT_NEAR(rec.Modul_KoefHotPriemAll, (af * 0.9 + ag * 0.7 + lg * 0.04) / (af + ag), 1e-9);
    EXPECT_EQ(shown(6), vx::vb::Str(0.9));
    EXPECT_EQ(shown(7), vx::vb::Str(0.7));

    // The frame's switch cleared: the standard's value again, the typed one kept in its box.
    f->SSTab2->setCurrentIndex(1);
    settle();
    click(f->Check_koefHotPremDog_HandFlag);
    click(f->CommandOK_HotPrem);
    f = priceForm();
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(rec.Modul_koefHotPremDog, catalogueUf);
    EXPECT_NEAR(rec.Modul_KoefHotPriemAll, (af * catalogueUf + ag * 0.7 + lg * 0.04) / (af + ag), 1e-9);
    EXPECT_EQ(shown(6), vx::vb::Str(catalogueUf));
    EXPECT_EQ(f->Text_koefHotPremDog_Hand->text(), vx::vb::Str(0.9));

    // The module brought back after a restart is recalculated with its own hand values.
    restart();
    const vx::model::ModuleRecord& back = program->moduleStorage().session().record;
    EXPECT_DOUBLE_EQ(back.Modul_koefHotPremGlass_HandFlag, 1);
    EXPECT_DOUBLE_EQ(back.Modul_koefHotPremGlass, 0.7);
    EXPECT_NEAR(back.Modul_KoefHotPriemAll, (af * catalogueUf + ag * 0.7 + lg * 0.04) / (af + ag), 1e-9);
}

}  // namespace
