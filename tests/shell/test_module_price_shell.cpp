// The module price as the module save's price step: a frame drawn in the
// workstation and saved stores the price of its profiles.

#include "workstation_fixture.h"

#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "platform/db/database.h"
#include "shell/drawing_workbench.h"
#include "shell/module_storage_shell.h"

using namespace vx::shell;
using namespace vx::shell::test;

TEST_F(WorkstationFixture, SavingAModuleStoresItsPrice)
{
    auto& st = program->state();
    st.CurrencyText = QStringLiteral("EUR");
    newModule("1200", "1500");
    vx::model::EditContext& e = session().edit();
    e.ModeTab = vx::model::ModeManual;
    e.DBCombo_Frame = QStringLiteral("VF7001");
    use(vx::drawing::FRAME, 600, 750);
    ASSERT_EQ(session().construction().size(), 3);

    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    // VF7001 at 6.4 a metre, cut at its outline 1340 x 1640 (70 mm outside
    // the module on every side), scrap 4 %, discount 5 %.
    const auto price = [&](const char* column) {
        return st.OffersDb
            ->scalar(QStringLiteral("SELECT ") + QLatin1String(column) +
                         QStringLiteral(" FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = 1"),
                     {st.CurOfferId})
            .toDouble();
    };
    EXPECT_NEAR(price("Base_profiles_price"), 5.96 * 6.4, 1e-9);
    EXPECT_NEAR(price("Base_profiles_brack"), 5.96 * 6.4 * 0.04, 1e-9);
    EXPECT_NEAR(price("price_correction"), 5.96 * 6.4 * 1.04 * 0.05, 1e-9);
    EXPECT_NEAR(program->moduleStorage().session().record.Base_profiles_price, 5.96 * 6.4, 1e-9);
    EXPECT_EQ(st.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Report1")).toInt(), 4);
}
