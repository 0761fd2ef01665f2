// The module price as the module save's price step: a frame drawn in the
// workstation and saved stores the price of its profiles.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "platform/db/database.h"
#include "shell/drawing_workbench.h"
#include "shell/module_price_shell.h"
#include "shell/module_storage_shell.h"
#include "shell/main_commands.h"
#include "platform/ui/dialogs.h"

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
    // VF7001 at 6.4 a metre, cut at its outline, the module's 1200 x 1500,
    // scrap 4 %, discount 5 %.
    const auto price = [&](const char* column) {
        return st.OffersDb
            ->scalar(QStringLiteral("SELECT ") + QLatin1String(column) +
                         QStringLiteral(" FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = 1"),
                     {st.CurOfferId})
            .toDouble();
    };
    EXPECT_NEAR(price("Base_profiles_price"), 5.4 * 6.4, 1e-9);
    EXPECT_NEAR(price("Base_profiles_brack"), 5.4 * 6.4 * 0.04, 1e-9);
    EXPECT_NEAR(price("price_correction"), 5.4 * 6.4 * 1.04 * 0.05, 1e-9);
    EXPECT_NEAR(program->moduleStorage().session().record.Base_profiles_price, 5.4 * 6.4, 1e-9);
    EXPECT_EQ(st.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Report1")).toInt(), 4);
}

TEST_F(WorkstationFixture, RepricingTheOfferFollowsTheCatalogueAndLeavesLockedModules)
{
    auto& st = program->state();
    st.CurrencyText = QStringLiteral("EUR");
    auto drawAndSave = [&](const char* width, const char* height) {
        newModule(width, height);
        vx::model::EditContext& e = session().edit();
        e.ModeTab = vx::model::ModeManual;
        e.DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 300, 300);
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
        settle();
    };
    drawAndSave("1200", "1500");
    drawAndSave("900", "600");
    ASSERT_EQ(st.CurModulId, 2);
    const int32_t offer = st.CurOfferId;
    const auto stored = [&](int32_t modul) {
        return st.OffersDb
            ->scalar(QStringLiteral("SELECT Base_profiles_price FROM Modul_propertis WHERE Offerta_id = ? AND "
                                    "Modul_id = ?"),
                     {offer, modul})
            .toDouble();
    };
    ASSERT_NEAR(stored(2), 3 * 6.4, 1e-9);
    const QString variables =
        st.OffersDb->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Modul_id = 2")).toString();
    st.OffersDb->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Modul_id = 2"),
                         {vx::common::VarSet(QStringLiteral("lock_flag"), 1, variables)});
    st.CatalogDb->execute(QStringLiteral("UPDATE Frame SET Price = 10 WHERE Id = 'VF7001'"));

    // The open module is saved as it stands: no question, and no save first
    // that would unlock it again.
    const qsizetype shown = messages().size();
    const vx::pricing::RepricingResult r = program->modulePrice().Calc_Offera_Price();
    settle();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(messages().mid(shown), QStringList());
    EXPECT_EQ(r.saved, QList<int32_t>{1});
    EXPECT_EQ(r.locked, QList<int32_t>{2});
    EXPECT_NEAR(stored(1), 5.4 * 10, 1e-9);
    EXPECT_NEAR(stored(2), 3 * 6.4, 1e-9);
    EXPECT_EQ(st.CurModulId, 1);
    EXPECT_TRUE(program->window().isEnabled());
    EXPECT_EQ(program->commands().ModulBusy, 0);
}
