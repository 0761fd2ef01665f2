// The price-policy check's category totals: the offer's scheme evaluated
// over the quantities of the module being saved.

#include "pricing/prices/price_categories.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::pricing;

// Glazing comes to 62: G+GB is 40 + 2 = 42 and M2*10 is (1.5 + 0.5) x 10 = 20. Hardware is 15 plus
// 20 % tax, 18, and mosquito is 7 x 2 = 14. The own-priced totals 55 and 9 arrive unchanged, with
// no formula of the scheme.
TEST(PriceCategories, SchemeTotalsOverTheModulesQuantities)
{
    model::ModuleRecord r;
    r.Gl_packed_price = 40;
    r.Gl_packed_brack = 2;
    r.Modul_Hardware_price = 15;
    r.Modul_Blinds_price = 0;
    r.Modul_Mosquito_price = 7;
    r.Modul_Gl_packedOwn_Total = 55;
    r.Modul_BlindOwn_Total = 9;
    r.m2_fix = 1.5;
    r.m2_open = 0.5;
    model::OfferPriceScheme scheme;
    scheme.Glaz.Mat = QStringLiteral("G+GB");
    scheme.Glaz.Labour = QStringLiteral("M2*10");
    scheme.Hardware.Mat = QStringLiteral("HW");
    scheme.Hardware.Tax = 20;
    scheme.Blind.Mat = QStringLiteral("BL");
    scheme.Mosq.Mat = QStringLiteral("MOS*2");
    // The totals must not depend on which decimal separator is passed in.
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        const model::CategoryTotals t = priceCategories(r, scheme, sep);
        EXPECT_DOUBLE_EQ(t[0], 62);
        EXPECT_DOUBLE_EQ(t[1], 55);
        EXPECT_DOUBLE_EQ(t[2], 18);
        EXPECT_DOUBLE_EQ(t[3], 0);
        EXPECT_DOUBLE_EQ(t[4], 9);
        EXPECT_DOUBLE_EQ(t[5], 14);
    }
    // The blinds have items but no price: the check names them.
    r.Modul_N_Blinds = 2;
    r.Modul_N_GL = 1;
    // Glazing has an item as well, but its total is 62, so only the blinds are reported.
    EXPECT_EQ(model::pricePolicyWarnings(r, priceCategories(r, scheme, u'.')), QList<int>{9});
}

// The prices are distinct powers of two, so a sum shows exactly which fields went into it. A is
// 118, which leaves out the profiles (1) and the glazing (8); MAT is 127 and has both. Likewise AB
// is 0.5 + 0.25, and MATB adds the glazing's 0.125.
TEST(PriceCategories, SumsOfTheQuantities)
{
    model::ModuleRecord r;
    r.Base_profiles_price = 1;
    r.Accessories_price = 2;
    r.Modul_Hardware_price = 4;
    r.Gl_packed_price = 8;
    r.Modul_Blinds_price = 16;
    r.Modul_Mosquito_price = 32;
    r.Modul_Sill_price = 64;
    r.Accessories_brack = 0.5;
    r.Modul_Sill_brack = 0.25;
    r.Gl_packed_brack = 0.125;
    const Formula_Vars v = moduleQuantities(r);
    EXPECT_EQ(v.A, 2 + 4 + 16 + 32 + 64);
    EXPECT_EQ(v.MAT, 127);
    EXPECT_EQ(v.AB, 0.75);
    EXPECT_EQ(v.MATB, 0.875);
}
