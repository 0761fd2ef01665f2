// The module price window's production dates, dimension switches and hand
// coefficients.

#include "modul_price_fixture.h"

#include <QLocale>

namespace vx::test {
namespace {

class ModulPriceDates : public ModulPriceFixture {
protected:
    void SetUp() override
    {
        ModulPriceFixture::SetUp();
        // A month/day/year locale must not change what is stored or read.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        ModulPriceFixture::TearDown();
    }
};

TEST_F(ModulPriceDates, StoredStartDatesAreReadTolerantlyAndWrittenDayMonthYear)
{
    settings.insert(QStringLiteral("ShowMakeDates"), 1);
    struct Case {
        const char* stored;
        QDate shown;
        const char* afterOk;  // the picker left alone
    };
    const Case cases[] = {
        {"5.3.2026", QDate(2026, 3, 5), "05.03.2026"},
        {"05.03.2026 10:15:00", QDate(2026, 3, 5), "05.03.2026"},
        {"2026-03-05", QDate(2026, 3, 5), "05.03.2026"},
        {"", QDate(2026, 3, 5), "05.03.2026"},  // today
        {"31.02.2026", QDate(2026, 3, 5), "31.02.2026"},
        {"soon", QDate(2026, 3, 5), "soon"},
    };
    for (const Case& c : cases) {
        sf.s.record.Modul_StartMakeDate = QString::fromLatin1(c.stored);
        logged.clear();
        m->Form_Load();
        EXPECT_TRUE(m->Check2) << c.stored;
        EXPECT_TRUE(m->datesEnabled) << c.stored;
        EXPECT_EQ(m->DTPicker1, c.shown) << c.stored;
        const bool unreadable = QString::fromLatin1(c.afterOk) != QLatin1String("05.03.2026");
        EXPECT_EQ(loggedWithCode(5000), unreadable ? 1 : 0) << c.stored;
        m->OK_Command_Click();
        EXPECT_EQ(storedKey("Modul_StartMakeDate"), QLatin1String(c.afterOk)) << c.stored;
    }
    // An unreadable date the user replaces is stored as chosen.
    m->Form_Load();
    m->setPickerDate(QDate(2026, 12, 1));
    m->OK_Command_Click();
    EXPECT_EQ(storedKey("Modul_StartMakeDate"), QStringLiteral("01.12.2026"));
}

// With the dates switched off, an OK that stores the module stores the
// period the window shows, proposed or typed (as typed, "021" over "21"
// included), so that the window, the module and its documents agree; an OK
// over a module stored as it is writes nothing, no proposal either.
TEST_F(ModulPriceDates, DatesSwitchedOffStoreThePeriodShownWhenOkStoresTheModule)
{
    sf.s.record.Modul_StartMakeDate = QStringLiteral("01.01.2026");
    sf.s.record.Modul_MakePeriod.clear();
    settings.insert(QStringLiteral("MakePeriod"), QStringLiteral("14"));
    m->Form_Load();
    EXPECT_FALSE(m->Check2);
    EXPECT_FALSE(m->datesEnabled);
    EXPECT_EQ(m->Text3, QStringLiteral("14"));
    EXPECT_FALSE(settings.contains(QStringLiteral("ShowMakeDates")));
    // A module not stored yet: OK stores it, with the period shown.
    ASSERT_TRUE(m->OK_Command_Click());
    EXPECT_EQ(storedKey("Modul_StartMakeDate"), QStringLiteral("01.01.2026"));
    EXPECT_EQ(storedKey("Modul_MakePeriod"), QStringLiteral("14"));
    EXPECT_EQ(m->Text3, QStringLiteral("14"));

    // A module stored without a period, as it is: an unedited OK writes nothing.
    sf.s.record.Modul_MakePeriod.clear();
    ASSERT_TRUE(model::Modul_save(sf.ctx, sf.s));
    markErrors(st.CurOfferId, st.CurModulId, false);
    m->Form_Load();
    EXPECT_EQ(m->Text3, QStringLiteral("14"));
    const Rows before = sf.offersState();
    m->OK_Command_Click();
    EXPECT_EQ(sf.offersState(), before);
    EXPECT_EQ(storedKey("Modul_MakePeriod"), QString());
    // An OK that stores a count stores the period shown with it.
    m->Countidade = QStringLiteral("3");
    ASSERT_TRUE(m->OK_Command_Click());
    EXPECT_EQ(stored("Modul_Count").toInt(), 3);
    EXPECT_EQ(storedKey("Modul_MakePeriod"), QStringLiteral("14"));
    // A period typed is stored as typed.
    for (const char* typed : {"21", "021", "two weeks"}) {
        m->Text3 = QLatin1String(typed);
        ASSERT_TRUE(m->OK_Command_Click()) << typed;
        EXPECT_EQ(storedKey("Modul_MakePeriod"), QLatin1String(typed));
        EXPECT_EQ(m->Text3, QLatin1String(typed));
    }

    // Ticking the box writes the setting at once and enables the dates.
    m->Check2_Click(true);
    EXPECT_EQ(settings.value(QStringLiteral("ShowMakeDates")).toInt(), 1);
    EXPECT_TRUE(m->datesEnabled);
    // The next load keeps it on; the load's own change of the box writes it back the same.
    settings.insert(QStringLiteral("ShowMakeDates"), 0);
    m->Form_Load();
    EXPECT_FALSE(m->Check2);
    EXPECT_EQ(settings.value(QStringLiteral("ShowMakeDates")).toInt(), 0);
}

TEST_F(ModulPriceDates, DimensionButtonsCycleTheirStyleAndPicture)
{
    sf.s.record.Offer_Dimensions = 0;
    sf.s.record.Scheme_Dimensions = 2;
    m->Form_Load();
    EXPECT_EQ(m->DimOfferPicture, 3);
    EXPECT_EQ(m->DimSchemPicture, 2);
    const int expected[][2] = {{1, 1}, {2, 2}, {0, 3}};
    for (const auto& e : expected) {
        m->DimOffer_Click();
        EXPECT_EQ(sf.s.record.Offer_Dimensions, e[0]);
        EXPECT_EQ(st.Dims.OfferDimensions, e[0]);
        EXPECT_EQ(m->DimOfferPicture, e[1]);
    }
    m->DimSchem_Click();
    EXPECT_EQ(sf.s.record.Scheme_Dimensions, 0);
    EXPECT_EQ(m->DimSchemPicture, 3);

    // A value the buttons do not know stays, with the picture the button had.
    sf.s.record.Offer_Dimensions = 3;
    m->Form_Load();
    EXPECT_EQ(m->DimOfferPicture, 3);
    m->DimOffer_Click();
    EXPECT_EQ(sf.s.record.Offer_Dimensions, 3);
    EXPECT_EQ(m->DimOfferPicture, 3);
}

TEST_F(ModulPriceDates, HandCoefficientsAreStoredAsNumbersOrRefused)
{
    m->Form_Load();
    EXPECT_FALSE(m->frameKtPVisible);
    m->Check_koefHotPremDog_HandFlag_Click(true);
    EXPECT_TRUE(m->dogHandEnabled);
    EXPECT_FALSE(m->glassHandEnabled);
    m->Command_SettingKooefHotPremHand_Click();
    EXPECT_TRUE(m->frameKtPVisible);

    m->Text_koefHotPremDog_Hand = QStringLiteral("abc");
    const model::ModuleRecord before = sf.s.record;
    m->CommandOK_HotPrem_Click();
    EXPECT_EQ(messages, QStringList{lang(136) + QStringLiteral(" abc")});
    EXPECT_EQ(sf.s.record, before);
    EXPECT_EQ(storedModules(), 0);

    for (const char* typed : {"1,3", "1.3"}) {
        m->Form_Load();
        m->Check_koefHotPremDog_HandFlag_Click(true);
        m->Check_koefHotPremGlass_HandFlag_Click(true);
        m->Text_koefHotPremDog_Hand = QLatin1String(typed);
        m->Text_koefHotPremGlass_Hand = QStringLiteral("0,9");
        m->CommandOK_HotPrem_Click();
        EXPECT_DOUBLE_EQ(sf.s.record.Modul_koefHotPremDog_Hand, 1.3) << typed;
        EXPECT_EQ(storedKey("Modul_koefHotPremDog_HandFlag"), QStringLiteral("1"));
        EXPECT_EQ(storedKey("Modul_koefHotPremGlass_Hand"), QStringLiteral("0.9"));
        // The reload shows the stored hand values; the thermal tab stays chosen.
        EXPECT_EQ(m->Text_koefHotPremDog_Hand, QStringLiteral("1.3"));
        EXPECT_TRUE(m->Check_koefHotPremGlass_HandFlag);
        EXPECT_EQ(m->SSTab2, 1);
    }
}

}  // namespace
}  // namespace vx::test
