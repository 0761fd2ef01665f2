// The settings keys of the add-on tables read with their defaults and
// written in each table's order; the area price rule.

#include "catalogue/addons/addon_keys.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

namespace vx::catalogue::test {
namespace {

// Numbers are written in the system's notation: the tests fix it.
class Separator : public ::testing::Test {
protected:
    // Expected texts below use a point. A test that needs a comma sets its own override in its
    // body, and TearDown clears that one too.
    void SetUp() override { vx::vb::setDecimalSeparatorOverride(u'.'); }
    void TearDown() override { vx::vb::setDecimalSeparatorOverride(QChar()); }
};

using OwnPriceKeysRead = Separator;
using OwnPriceKeysWrite = Separator;
using AreaPrice = Separator;

TEST_F(OwnPriceKeysRead, MissingAndBlankKeysReadAsTheirDefaults)
{
    for (AddonTable t : {AddonTable::Blinds, AddonTable::Mosquito, AddonTable::Sill, AddonTable::GlPacked}) {
        SCOPED_TRACE(addonTableName(t).toStdString());
        // The null text stands for a row without settings, the second for keys present but blank.
        // A value of spaces only counts as blank as well: Use_price_flag reads 1 here, while a
        // text that is no number reads 0 in the next test.
        for (const QString& text : {QString(), QStringLiteral("\r\nFill_type=\r\nUse_price_flag=  \r\nFill_color=\r\n")}) {
            const Own_Price_Keys k = readOwnPriceKeys(t, text);
            EXPECT_EQ(k, Own_Price_Keys{});
            EXPECT_EQ(k.Fill_type, 1);
            EXPECT_EQ(k.Fill_color, 16777181);
            EXPECT_EQ(k.Use_price_flag, 1);
            EXPECT_EQ(k.Sprav_price_flag, 0);
            EXPECT_EQ(k.CrC, (std::array<double, 4>{0, 0, 0, 0}));
            EXPECT_TRUE(k.TextSmalGlass.isEmpty());
        }
    }
}

TEST_F(OwnPriceKeysRead, StoredValues)
{
    struct Case {
        const char* what;
        AddonTable table;
        QString text;
        // Each case checks just the fields its text sets, so a new key with a default does not
        // disturb the list.
        std::function<void(const Own_Price_Keys&)> expect;
    };
    const QList<Case> cases = {
        {"a key in other letter case", AddonTable::Blinds, "\r\nfill_type=2\r\nBRAK_GROUP=2,5\r\n",
         [](const Own_Price_Keys& k) {
             EXPECT_EQ(k.Fill_type, 2);
             // The comma reads as a decimal sign although the fixture fixed the point: reading
             // takes both signs, only writing follows the system.
             EXPECT_EQ(k.Brak_group, 2.5);
         }},
        {"a stored fill 0 reads as 1, a fill 9 as 9", AddonTable::GlPacked, "\r\nFill_type=0\r\n",
         [](const Own_Price_Keys& k) { EXPECT_EQ(k.Fill_type, 1); }},
        {"fill 9 kept", AddonTable::Mosquito, "\r\nFill_type=9\r\n", [](const Own_Price_Keys& k) { EXPECT_EQ(k.Fill_type, 9); }},
        {"corrections of both separators, a fifth item ignored", AddonTable::Mosquito, "\r\nCrC=5;-2;0;1,5;7\r\n",
         [](const Own_Price_Keys& k) { EXPECT_EQ(k.CrC, (std::array<double, 4>{5, -2, 0, 1.5})); }},
        {"missing correction items read 0", AddonTable::Blinds, "\r\nCrC=5;2\r\n",
         [](const Own_Price_Keys& k) { EXPECT_EQ(k.CrC, (std::array<double, 4>{5, 2, 0, 0})); }},
        {"the sill's price numbers under PriceCrC", AddonTable::Sill, "\r\nPriceCrC=1;2;3;4\r\nCrC=9;9;9;9\r\nPrice=8,6\r\nmoney=EUR\r\n",
         [](const Own_Price_Keys& k) {
             // The sill's four numbers come from PriceCrC; the CrC line with its nines is present
             // to show that it is ignored for this table.
             EXPECT_EQ(k.CrC, (std::array<double, 4>{1, 2, 3, 4}));
             EXPECT_EQ(k.Price, 8.6);
             EXPECT_EQ(k.money, QStringLiteral("EUR"));
         }},
        {"blinds' formula keys carry their prefix", AddonTable::Blinds,
         "\r\nLabour=1\r\nBlindLabour=BL*0.1\r\nBlindProfitFormula= BL \r\n",
         [](const Own_Price_Keys& k) {
             // The plain Labour=1 loses to BlindLabour, since the blinds read only the prefixed
             // key. The spaces around BL in the next check are trimmed.
             EXPECT_EQ(k.Labour, QStringLiteral("BL*0.1"));
             EXPECT_EQ(k.ProfitFormula, QStringLiteral("BL"));
         }},
        {"whole numbers round half to even", AddonTable::GlPacked, "\r\nUse_price_flag=0.5\r\nOwnFormula=1.5\r\nFill_color=255.5\r\n",
         [](const Own_Price_Keys& k) {
             // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 255.5 gives 256.
             // Rounding halves up would turn the first into 1 and so switch the flag.
             EXPECT_EQ(k.Use_price_flag, 0);
             EXPECT_EQ(k.OwnFormula, 2);
             EXPECT_EQ(k.Fill_color, 256);
         }},
        {"no number reads 0", AddonTable::Blinds, "\r\nUse_price_flag=x\r\nBrak_group=abc\r\n",
         [](const Own_Price_Keys& k) {
             // Unreadable text gives 0 and not the default 1; the default is for missing or blank
             // keys.
             EXPECT_EQ(k.Use_price_flag, 0);
             EXPECT_EQ(k.Brak_group, 0);
         }},
        {"a huge whole number is held in range", AddonTable::Blinds, "\r\nFill_type=1e30\r\n",
         [](const Own_Price_Keys& k) { EXPECT_EQ(k.Fill_type, std::numeric_limits<int32_t>::max()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.expect(readOwnPriceKeys(c.table, c.text));
    }
}

TEST_F(OwnPriceKeysWrite, ANewRowListsTheWholeSetInTheTablesOrder)
{
    Own_Price_Keys k;
    // A third has no finite decimal form, so the expected text pins the written precision at
    // fifteen digits.
    k.Brak_group = 1.0 / 3;
    k.TextSmalGlass = QStringLiteral("0.5");
    k.CrC = {5, 2.5, 0, -1};
    k.Labour = QStringLiteral("BL*0.1");
    // The text opens and closes with a line break and lists empty formula keys too. The unset keys
    // appear with their defaults, so a new row is complete from its first write.
    EXPECT_EQ(writeOwnPriceKeys(AddonTable::Blinds, k, QString()),
              QStringLiteral("\r\nBrak_group=0.333333333333333\r\nFill_type=1\r\nFill_color=16777181\r\nUse_price_flag=1"
                             "\r\nSprav_price_flag=0\r\nSmalGlFlag=0\r\nTextSmalGlass=0.5\r\nCrC=5;2.5;0;-1\r\nOwnFormula=0"
                             "\r\nBlindLabour=BL*0.1\r\nBlindMont=\r\nBlindProfit=\r\nBlindProfitFormula=\r\nBlindTax=\r\n"));
    // The orders differ between tables: the sill has Price and money in its text and no fill keys,
    // the glass pack has neither Brak_group nor CrC, and the net puts Brak_group fourth where the
    // blinds put it first.
    const QStringList sill = {"Price", "money", "Use_price_flag", "ExtenderShowAs", "Sprav_price_flag", "SmalGlFlag",
                              "TextSmalGlass", "PriceCrC", "OwnFormula", "Labour", "Mont", "Profit", "ProfitFormula", "Tax"};
    const QStringList glass = {"Fill_type", "Fill_color", "Use_price_flag", "Sprav_price_flag", "SmalGlFlag", "TextSmalGlass",
                               "KoefGlass", "KoefGlasHolder", "OwnFormula", "Labour", "Mont", "Profit", "ProfitFormula", "Tax"};
    const QStringList net = {"Fill_type", "Fill_color", "Use_price_flag", "Brak_group", "Sprav_price_flag", "SmalGlFlag",
                             "TextSmalGlass", "CrC", "OwnFormula", "Labour", "Mont", "Profit", "ProfitFormula", "Tax"};
    const QList<std::pair<AddonTable, QStringList>> orders = {
        {AddonTable::Sill, sill}, {AddonTable::GlPacked, glass}, {AddonTable::Mosquito, net}};
    for (const auto& [table, keys] : orders) {
        QStringList written;
        // The breaks at both ends would give empty parts, which are skipped here. Only the name
        // before the equals sign is compared, because the values are covered above.
        for (const QString& line : writeOwnPriceKeys(table, k, QString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            written << line.section(u'=', 0, 0);
        EXPECT_EQ(written, keys) << addonTableName(table).toStdString();
    }
}

TEST_F(OwnPriceKeysWrite, ExistingLinesStayInPlaceAndTakeTheKeysSpelling)
{
    // Note is a key the table does not know, and fill_type is spelt differently from the table's
    // key. The first must survive the write, the second must be found and respelt in place.
    const QString stored = QStringLiteral("\r\nNote=kept\r\nfill_type=2\r\nOwnFormula=1\r\n");
    Own_Price_Keys k = readOwnPriceKeys(AddonTable::GlPacked, stored);
    k.OwnFormula = 0;
    // Empty parts are kept this time, so index 0 is the empty text before the leading break and
    // the stored lines start at index 1.
    const QStringList lines = writeOwnPriceKeys(AddonTable::GlPacked, k, stored).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"", "Note=kept", "Fill_type=2", "OwnFormula=0"}));
    // Keys the row lacked follow its own lines in the table's order. Fill_type is already there,
    // so Fill_color is the first one added.
    EXPECT_EQ(lines.at(4), QStringLiteral("Fill_color=16777181"));
    // The changed key must replace its line; a second OwnFormula line would leave two values for
    // one key.
    EXPECT_EQ(lines.filter(QStringLiteral("OwnFormula"), Qt::CaseInsensitive).size(), 1);
    // Written again, the text is the same.
    const QString once = writeOwnPriceKeys(AddonTable::GlPacked, k, stored);
    EXPECT_EQ(writeOwnPriceKeys(AddonTable::GlPacked, readOwnPriceKeys(AddonTable::GlPacked, once), once), once);
}

TEST_F(OwnPriceKeysWrite, NumbersFollowTheSystemsSeparator)
{
    Own_Price_Keys k;
    k.Price = 12.5;
    k.CrC = {1.5, 0, 0, 0};
    // This replaces the fixture's point. The semicolon between the corrections stays a semicolon,
    // so 1,5;0;0;0 can still be split into four items.
    vx::vb::setDecimalSeparatorOverride(u',');
    const QString text = writeOwnPriceKeys(AddonTable::Sill, k, QString());
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nPrice=12,5\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nPriceCrC=1,5;0;0;0\r\n")));
    // Read back on any system.
    EXPECT_EQ(readOwnPriceKeys(AddonTable::Sill, text).Price, 12.5);
}

TEST_F(AreaPrice, TypedPricesAreStoredAsNumberOrFormula)
{
    // The separator is the system's at the time of typing; stored is the text expected in the row.
    struct Case {
        QChar separator;
        QString typed;
        QString stored;
    };
    // A number is stored in the system's notation whichever sign was typed, and 1e2 becomes 100. A
    // text with S or P in either case is kept as typed. What is neither gives 0, and that includes
    // 0.1+0.2, a sum without S or P.
    const QList<Case> cases = {
        {u'.', "12,5", "12.5"},       {u'.', "12.5", "12.5"},         {u',', "12.5", "12,5"},
        {u',', "12,5", "12,5"},       {u'.', "", "0"},                {u'.', "abc", "0"},
        {u'.', "10*s", "10*s"},       {u'.', "18*S+6*P", "18*S+6*P"}, {u'.', "p", "p"},
        {u'.', "0.1+0.2", "0"},       {u'.', "1e2", "100"},
    };
    for (const Case& c : cases) {
        vx::vb::setDecimalSeparatorOverride(c.separator);
        EXPECT_EQ(Area_Price_Text(c.typed), c.stored) << c.typed.toStdString() << " on " << QString(c.separator).toStdString();
    }
}

TEST_F(AreaPrice, AFormulaIsEvaluatedAndANumberTimesTheArea)
{
    // The area is 2 and the value for P is 6. A plain number is multiplied by the area, 20 * 2 =
    // 40.
    EXPECT_DOUBLE_EQ(areaPrice(QStringLiteral("20"), 2, 6, u'.'), 40);
    EXPECT_DOUBLE_EQ(areaPrice(QStringLiteral("20,5"), 2, 6, u'.'), 41);
    // A formula is not multiplied by the area again: 18 * 2 + 6 * 6 = 72.
    EXPECT_DOUBLE_EQ(areaPrice(QStringLiteral("18*S+6*P"), 2, 6, u'.'), 72);
    EXPECT_DOUBLE_EQ(areaPrice(QStringLiteral("18*s"), 0.5, 0, u','), 9);
}

}  // namespace
}  // namespace vx::catalogue::test
