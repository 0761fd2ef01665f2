// The switch for missing heat coefficients is the user's status setting,
// read at every recalculation of the drawn module.

#include "workstation_fixture.h"

#include "drawing/tools_palette.h"
#include "model/edit_context.h"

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
