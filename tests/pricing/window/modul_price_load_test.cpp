// The module price window's load, price line, lock, error mark and OK with
// its refusals, over the real module save.

#include "modul_price_fixture.h"

#include "model/module_storage.h"
#include "platform/db/write_fault.h"

using vx::pricing::ModulPriceModel;

namespace vx::test {
namespace {

class ModulPriceLoad : public ModulPriceFixture {};

TEST_F(ModulPriceLoad, PriceIsExtraMoneyPlusTheSchemeTotalsWithTheOfferCorrection)
{
    struct Case {
        double addMoney, profiles, correction;
        const char* sum;
        const char* price;
    };
    const Case cases[] = {
        {100, 0, 0, "0", "100"},
        {100, 0, 10, "10", "110"},
        {60, 40, -5, "-5", "95"},
        {10.125, 0, 0, "0", "10.12"},
        // S is rounded first: 10.12 + 1.012.
        {10, 0.125, 10, "1.01", "11.13"},
    };
    clearPrices();
    sf.s.scheme.Const.Mat = QStringLiteral("PR");
    for (const Case& c : cases) {
        sf.s.record.Add_money = c.addMoney;
        sf.s.record.Base_profiles_price = c.profiles;
        sf.s.offer.Offerta_PriceCorrPr = c.correction;
        m->Form_Load();
        EXPECT_EQ(m->TextOfferPriceCorrecSum, QLatin1String(c.sum)) << c.addMoney << " " << c.correction;
        EXPECT_EQ(m->Price, QLatin1String(c.price)) << c.addMoney << " " << c.correction;
        EXPECT_EQ(m->PriceBack, ModulPriceModel::readOnlyColour());
    }
    EXPECT_EQ(m->TextOfferPriceCorrec, QStringLiteral("10"));
}

TEST_F(ModulPriceLoad, ThePriceTakesTheTenTotalsOfAFreshSchemeCopyAndLeavesTheOfferSchemeAlone)
{
    clearPrices();
    // Results left in the offer's scheme by an earlier evaluation must not count.
    sf.s.scheme.Const.Total = 500;
    sf.s.scheme.Glaz.OwnTotal = 70;
    sf.s.record.Modul_Gl_packedOwn_Total = 3;
    sf.s.record.Modul_SillOwn_Total = 4;
    sf.s.record.Add_money = 1;
    const pricing::Price_Scheme offerScheme = sf.s.scheme;
    m->Form_Load();
    EXPECT_EQ(m->Price, QStringLiteral("8"));
    EXPECT_EQ(sf.s.scheme, offerScheme);
    EXPECT_EQ(m->schemeCopy().Glaz.OwnTotal, 3);
}

TEST_F(ModulPriceLoad, AFailedSchemeEvaluationShowsTheErrorMarkNotAPrice)
{
    clearPrices();
    sf.s.record.Add_money = 100;
    sf.s.scheme.Const.Mat = QStringLiteral("5");
    sf.s.scheme.Const.Profit = QStringLiteral("10");
    sf.s.scheme.Const.Tax = -100;
    m->Form_Load();
    EXPECT_EQ(m->Price, QStringLiteral("0 "));
    EXPECT_EQ(m->PriceBack, ModulPriceModel::errorColour());
    EXPECT_GE(loggedWithCode(0), 1);
}

TEST_F(ModulPriceLoad, AFailingStepIsLoggedAndTheLoadGoesOn)
{
    sf.s.record.Modul_Robot = 2;
    m->Form_Load();
    ASSERT_EQ(loggedWithCode(0), 1);
    EXPECT_TRUE(logged[0].text.startsWith(QStringLiteral("Error Modul_price_form  Form_Load - ")));
    EXPECT_EQ(m->CheckRobot, -1);
    // Steps after it ran.
    EXPECT_FALSE(m->Price.isEmpty());
    EXPECT_EQ(m->Text3, sf.s.record.Modul_MakePeriod);
    EXPECT_EQ(m->ModulPriceFormOpen, -1);
}

TEST_F(ModulPriceLoad, EveryLoadWritesTheControlsOfTheModuleShown)
{
    sf.s.record.price_correction = 12.346;
    sf.s.record.Modul_Count = 3;
    m->Form_Load();
    EXPECT_EQ(m->Label_additional, lang(26) + QStringLiteral(" 12.35 EUR"));
    EXPECT_EQ(m->Countidade, QStringLiteral("3"));
    EXPECT_EQ(m->Label1_0, lang(24) + QStringLiteral(": 41        ") + lang(25) + QStringLiteral(": 1"));
    EXPECT_EQ(m->caption, lang(24) + QStringLiteral(" 41     ") + lang(25) + QStringLiteral(" 1"));
    EXPECT_EQ(m->captions.value(QStringLiteral("SSTab1/0")), lang(70) + QStringLiteral(" - Retail"));
    EXPECT_EQ(m->toolTips.value(QStringLiteral("Command2")), lang(95));
    EXPECT_EQ(priced, 1);

    sf.s.record.price_correction = 0;
    st.ShowTooltips = false;
    m->Form_Load();
    EXPECT_TRUE(m->Label_additional.isEmpty());
    EXPECT_TRUE(m->toolTips.isEmpty());
}

TEST_F(ModulPriceLoad, TheErrorMarkGivesOneNoticePerLoadAndTwoAfterOk)
{
    ASSERT_TRUE(model::Modul_save(sf.ctx, sf.s));
    markErrors(st.CurOfferId, st.CurModulId);
    m->Form_Load();
    EXPECT_EQ(loggedWithCode(5003), 1);
    EXPECT_EQ(logged.last().text, QStringLiteral("[Main_form 145]41(1); "));
    EXPECT_EQ(m->Price, QStringLiteral("0 "));
    EXPECT_EQ(m->PriceBack, ModulPriceModel::errorColour());

    logged.clear();
    markAfterSave = true;
    m->OK_Command_Click();
    EXPECT_EQ(loggedWithCode(5003), 2);

    // A save without errors takes the mark away.
    logged.clear();
    markAfterSave = false;
    m->OK_Command_Click();
    EXPECT_EQ(loggedWithCode(5003), 0);
    EXPECT_EQ(m->PriceBack, ModulPriceModel::readOnlyColour());
    EXPECT_NE(m->Price, QStringLiteral("0 "));
}

// The count is read as typed, with either decimal separator: a whole
// number is stored, a fraction is refused (not rounded or cut).
TEST_F(ModulPriceLoad, OkStoresAWholeCountAndRefusesAFractionOrACountOutOfRange)
{
    struct Case {
        const char* typed;
        int stored;  // 0: refused
        bool takenAsOne = false;  // stored as 1, and the user is told
    };
    const Case cases[] = {
        {"0", 1, true}, {"", 1, true}, {"abc", 1, true}, {"7", 7}, {"1", 1}, {"32767", 32767}, {" 12 ", 12},
        {"3,0", 3}, {"3.0", 3},
        {"2.6", 0}, {"2,5", 0}, {"2.4", 0}, {"0,4", 0}, {"0.4", 0}, {"-3", 0}, {"40000", 0}, {"32767.5", 0},
    };
    for (const Case& c : cases) {
        sf.s.record.Modul_Count = 5;
        m->Form_Load();
        messages.clear();
        const int before = storedModules();
        const QVariant storedBefore = before ? stored("Modul_Count") : QVariant();
        m->Countidade = QString::fromLatin1(c.typed);
        m->OK_Command_Click();
        if (c.stored) {
            EXPECT_EQ(messages, c.takenAsOne ? QStringList{lang(141)} : QStringList()) << c.typed;
            EXPECT_EQ(sf.s.record.Modul_Count, c.stored) << c.typed;
            EXPECT_EQ(stored("Modul_Count").toInt(), c.stored) << c.typed;
        } else {
            ASSERT_EQ(messages.size(), 1) << c.typed;
            EXPECT_TRUE(messages[0].startsWith(lang(134))) << c.typed;
            EXPECT_EQ(sf.s.record.Modul_Count, 5) << c.typed;
            EXPECT_EQ(storedModules(), before) << c.typed;
            if (before)
                EXPECT_EQ(stored("Modul_Count"), storedBefore) << c.typed;
        }
    }
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(st.CurAction.isEmpty());
}

TEST_F(ModulPriceLoad, OkClosesWithoutStoringForALockedModuleOrAnotherModulesNumbers)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"locked", [this] {
             sf.s.record.lock_flag = 1;
             m->Form_Load();
         }},
        {"other module shown", [this] {
             m->Form_Load();
             m->showOtherModule(41, 2, QStringLiteral("4"), QStringLiteral("other"), QStringLiteral("9"),
                                QStringLiteral("99"));
         }},
        {"other offer shown", [this] {
             m->Form_Load();
             m->showOtherModule(40, 1, QStringLiteral("4"), QString(), QString(), QString());
         }},
        {"no module open", [this] {
             m->Form_Load();
             st.CurModulId = 0;
             m->Modul_id = QStringLiteral("0");
         }},
    };
    for (const Case& c : cases) {
        sf.s.record.lock_flag = 0;
        st.CurModulId = 1;
        unloads = 0;
        c.arrange();
        const model::ModuleRecord before = sf.s.record;
        m->comment = QStringLiteral("changed");
        m->OK_Command_Click();
        EXPECT_EQ(unloads, 1) << c.what;
        EXPECT_EQ(m->ModulPriceFormOpen, 0) << c.what;
        EXPECT_EQ(storedModules(), 0) << c.what;
        EXPECT_EQ(sf.s.record, before) << c.what;
    }
}

TEST_F(ModulPriceLoad, OkStoresTheWindowsValuesSavesAndReloads)
{
    m->Form_Load();
    m->comment = QStringLiteral("north wall");
    m->Countidade = QStringLiteral("4");
    m->CheckRobot = 1;
    m->Text3 = QStringLiteral("12 days");
    m->OK_Command_Click();
    EXPECT_EQ(stored("comment").toString(), QStringLiteral("north wall"));
    EXPECT_EQ(storedKey("Modul_Robot"), QStringLiteral("1"));
    EXPECT_EQ(storedKey("Modul_MakePeriod"), QStringLiteral("12 days"));
    EXPECT_EQ(settings.value(QStringLiteral("Module Robot")).toInt(), 1);
    // The reload that ends the save shows the stored state.
    EXPECT_EQ(m->Countidade, QStringLiteral("4"));
    EXPECT_FALSE(m->LabelModified.endsWith(QStringLiteral(": ")));
    EXPECT_EQ(unloads, 0);
    EXPECT_EQ(m->captions.value(QStringLiteral("SSTab1/0")), lang(70) + QStringLiteral(" - Retail"));
}

TEST_F(ModulPriceLoad, TheLockIsAskedByAClickAppliedByTheSaveAndEndsWithIt)
{
    m->Form_Load();
    EXPECT_FALSE(m->Check1);
    m->Check1_Click(true);
    EXPECT_EQ(sf.s.LockRequest, 1);
    EXPECT_EQ(sf.s.record.lock_flag, 0);
    const int pricedBefore = priced;
    m->OK_Command_Click();
    EXPECT_EQ(storedKey("lock_flag"), QStringLiteral("1"));
    EXPECT_EQ(sf.s.record.lock_flag, 1);
    EXPECT_EQ(sf.s.LockRequest, 0);
    // The reload inside the save shows the lock and does not price the locked module.
    EXPECT_TRUE(m->Check1);
    EXPECT_EQ(priced, pricedBefore);

    // A locked load ticks the box without asking for anything.
    m->Form_Load();
    EXPECT_TRUE(m->Check1);
    EXPECT_EQ(sf.s.LockRequest, 0);
    EXPECT_EQ(sf.s.record.lock_flag, 1);

    // A click that unlocks lets OK save the module unlocked.
    m->Check1_Click(false);
    m->OK_Command_Click();
    EXPECT_EQ(storedKey("lock_flag"), QStringLiteral("0"));
    EXPECT_EQ(unloads, 0);
}

TEST_F(ModulPriceLoad, ALockRequestEndsWhenAnotherModuleOpens)
{
    ASSERT_TRUE(model::Modul_save(sf.ctx, sf.s));
    m->Form_Load();
    m->Check1_Click(true);
    ASSERT_EQ(sf.s.LockRequest, 1);
    ASSERT_TRUE(model::Modul_open(sf.ctx, sf.s, 41, 1));
    EXPECT_EQ(sf.s.LockRequest, 0);
    // Its save then does not lock it.
    ASSERT_TRUE(model::Modul_save(sf.ctx, sf.s));
    EXPECT_EQ(storedKey("lock_flag"), QStringLiteral("0"));
}

TEST_F(ModulPriceLoad, AFailedSaveStoresNothingOfTheOkAndSaysSo)
{
    config->execute(QStringLiteral("INSERT INTO AddCosts1 (id, Price) VALUES ('MOUNT', '50')"));
    m->Form_Load();
    const model::ModuleRecord before = sf.s.record;
    m->MSFlexGrid1_Click(0, ModulPriceModel::ColKind);
    ASSERT_TRUE(m->chooseKind(QStringLiteral("MOUNT")));
    m->comment = QStringLiteral("not kept");
    m->Check1_Click(true);
    saveFails = true;
    m->OK_Command_Click();
    EXPECT_EQ(messages, QStringList{lang(135)});
    EXPECT_EQ(storedModules(), 0);
    EXPECT_EQ(sf.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM AddCostsList")).toInt(), 0);
    EXPECT_EQ(sf.s.record, before);
    EXPECT_EQ(m->comment, before.comment);
    // The lock asked for waits for a save that stores.
    EXPECT_EQ(sf.s.LockRequest, 1);
}

TEST_F(ModulPriceLoad, AWriteThatFailsInTheOkShowsABoxWithItsReason)
{
    config->execute(QStringLiteral("INSERT INTO AddCosts1 (id, Price) VALUES ('MOUNT', '50')"));
    m->Form_Load();
    m->MSFlexGrid1_Click(0, ModulPriceModel::ColKind);
    ASSERT_TRUE(m->chooseKind(QStringLiteral("MOUNT")));
    // The additional costs' write is the OK's first.
    db::failNthWrite(1, db::DbError::Kind::DiskFull);
    m->OK_Command_Click();
    db::failNthWrite(0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(lang(135) + QStringLiteral("\r\n\r\n"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("The disk is full"))) << messages[0].toStdString();
    EXPECT_EQ(storedModules(), 0);
    EXPECT_EQ(sf.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM AddCostsList")).toInt(), 0);
}

}  // namespace
}  // namespace vx::test
