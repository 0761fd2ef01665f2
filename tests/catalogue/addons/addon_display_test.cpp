// What the add-on editors show for a stored row and what New puts into
// the boxes, in all four windows.

#include "addon_fixture.h"

namespace vx::catalogue::test {
namespace {

using Boxes = QMap<QString, QString>;

class AddonDisplay : public AddonFixture {
protected:
    // The boxes a case names, read from the editor.
    Boxes read(const AddonEditor& e, const Boxes& expected)
    {
        Boxes got;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            got.insert(it.key(), e.box(it.key()));
        return got;
    }
};

TEST_F(AddonDisplay, StoredRowsShowAsTheirConversionsSay)
{
    struct Case {
        const char* what;
        AddonTable table;
        QVariant variables;
        QVariantMap columns;
        Boxes expected;
        QMap<QString, bool> enabled;
    };
    const QList<Case> cases = {
        {"blind without settings", AddonTable::Blinds, QString(), {{"Price", "12.5"}},
         {{"ScrapTxt", "0"}, {"ImageComboFill", "1"}, {"ColorBox", "16777181"}, {"Use_price", "1"}, {"Sprav_price", "1"},
          {"TextCrcU", "0"}, {"TextCrcR", "0"}, {"CheckSmalGlFlag", "0"}, {"TextSmalGlass", "0.5"},
          {"CheckOwnFormula", "0"}, {"Option9", "0"}, {"Text(3)", "12.5"}},
         {{"CheckSmalGlFlag", true}, {"Text(3)", true}, {"TextSmalGlass", false}, {"TextBlindsLabour", false}}},
        {"blind with a Null settings column", AddonTable::Blinds, QVariant(), {},
         {{"ScrapTxt", "0"}, {"Use_price", "1"}, {"TextSmalGlass", "0.5"}}, {}},
        {"net: its scrap is empty when absent", AddonTable::Mosquito, QString(), {},
         {{"ScrapTxt", ""}, {"ImageComboFill", "1"}}, {}},
        // Numbers in the system's notation, whichever separator they were stored with.
        {"net: corrections and scrap of both separators", AddonTable::Mosquito,
         "\r\nCrC=5;-2;0;1,5;9\r\nBrak_group=2,5\r\n", {},
         {{"TextCrcU", "5"}, {"TextCrcB", "-2"}, {"TextCrcL", "0"}, {"TextCrcR", "1.5"}, {"ScrapTxt", "2.5"}}, {}},
        {"two correction items: the others read 0 and the display goes on", AddonTable::Blinds,
         "\r\nCrC=5;2\r\nOwnFormula=1\r\nBlindTax=20\r\n", {},
         {{"TextCrcU", "5"}, {"TextCrcB", "2"}, {"TextCrcL", "0"}, {"TextCrcR", "0"}, {"CheckOwnFormula", "1"},
          {"TextBlindsTax", "20"}},
         {{"TextBlindsTax", true}}},
        {"glass pack with Null columns", AddonTable::GlPacked, QString(),
         {{"Brak_group", QVariant()}, {"GWidth", QVariant()}},
         {{"ScrapTxt", ""}, {"GWidth", "0"}, {"KoefGlass", ""}, {"KoefGlasHolder", ""}}, {}},
        {"glass pack: the price box stays enabled on the accessories", AddonTable::GlPacked, "\r\nUse_price_flag=0\r\n",
         {{"Brak_group", 3}, {"GWidth", 24}},
         {{"ScrapTxt", "3"}, {"GWidth", "24"}, {"Use_price", "0"}}, {{"Text(3)", true}, {"CheckSmalGlFlag", false}}},
        {"sill without price, currency or show-as", AddonTable::Sill, QString(), {{"Sillwidth", QVariant()}},
         {{"Text(3)", "0"}, {"DBCombo1", ""}, {"ExtenderShowAs", "0"}, {"TextSillwidth", "0"},
          {"TextPriceLabor", "0"}}, {}},
        {"sill: price numbers from PriceCrC", AddonTable::Sill,
         "\r\nPrice=8,6\r\nmoney=EUR\r\nExtenderShowAs=1\r\nPriceCrC=1;2;3,5;20\r\n", {{"Sillwidth", 150}},
         {{"Text(3)", "8.6"}, {"DBCombo1", "EUR"}, {"ExtenderShowAs", "1"}, {"TextPriceProfit", "3.5"},
          {"TextPriceVat", "20"}, {"TextSillwidth", "150"}}, {}},
        {"odd values: fill 9 kept, list positions out of range read as the defaults", AddonTable::Blinds,
         "\r\nFill_type=9\r\nUse_price_flag=7\r\nSprav_price_flag=1\r\n", {},
         {{"ImageComboFill", "9"}, {"Use_price", "1"}, {"Sprav_price", "0"}}, {}},
        {"sill show-as out of range", AddonTable::Sill, "\r\nExtenderShowAs=5\r\n", {}, {{"ExtenderShowAs", "0"}}, {}},
        {"fill 0 shows entry 1", AddonTable::GlPacked, "\r\nFill_type=0\r\nFill_color=255\r\n", {},
         {{"ImageComboFill", "1"}, {"ColorBox", "255"}}, {}},
        {"both profits: the formula is chosen and the percent kept", AddonTable::Blinds,
         "\r\nOwnFormula=1\r\nBlindProfit=10\r\nBlindProfitFormula=BL*0.2\r\n", {},
         {{"Option9", "1"}, {"TextBlindsProfit", "10"}, {"TextBlindsProfitFormula", "BL*0.2"}},
         {{"TextBlindsProfit", true}, {"TextBlindsProfitFormula", true}}},
        {"a profit formula of blanks chooses the percent", AddonTable::Mosquito, "\r\nProfitFormula=   \r\nProfit=5\r\n", {},
         {{"Option9", "0"}, {"TextProfit", "5"}}, {}},
        {"small area ticked on the accessories: both disabled", AddonTable::Blinds,
         "\r\nSmalGlFlag=1\r\nUse_price_flag=0\r\nTextSmalGlass=0,3\r\n", {},
         {{"CheckSmalGlFlag", "1"}, {"TextSmalGlass", "0.3"}, {"Use_price", "0"}},
         {{"CheckSmalGlFlag", false}, {"TextSmalGlass", false}, {"Text(3)", false}}},
        {"small area ticked on its own price", AddonTable::Mosquito, "\r\nSmalGlFlag=1\r\n", {},
         {{"CheckSmalGlFlag", "1"}}, {{"TextSmalGlass", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.table, QStringLiteral("CASE"), c.variables, c.columns);
        auto e = open(c.table);
        show(*e, QStringLiteral("CASE"));
        EXPECT_EQ(read(*e, c.expected), c.expected);
        for (auto it = c.enabled.cbegin(); it != c.enabled.cend(); ++it)
            EXPECT_EQ(e->enabled(it.key()), it.value()) << it.key().toStdString();
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
        db(c.table).execute(QStringLiteral("DELETE FROM %1 WHERE Id = 'CASE'").arg(addonTableName(c.table)));
    }
}

TEST_F(AddonDisplay, ARecordShownAfterAnotherTakesNothingFromIt)
{
    const QString full = QStringLiteral(
        "\r\nBrak_group=4\r\nFill_type=3\r\nFill_color=255\r\nUse_price_flag=0\r\nSprav_price_flag=1\r\nSmalGlFlag=1"
        "\r\nTextSmalGlass=0.3\r\nCrC=1;2;3;4\r\nPriceCrC=1;2;3;4\r\nPrice=7\r\nmoney=USD\r\nExtenderShowAs=1"
        "\r\nKoefGlass=1.1\r\nKoefGlasHolder=0.04\r\nOwnFormula=1\r\nLabour=1\r\nMont=2\r\nProfit=3\r\nProfitFormula=4"
        "\r\nTax=5\r\nBlindLabour=1\r\nBlindMont=2\r\nBlindProfit=3\r\nBlindProfitFormula=4\r\nBlindTax=5\r\n");
    for (AddonTable t : kAddonTables) {
        SCOPED_TRACE(addonTableName(t).toStdString());
        QVariantMap cols{{"comment", "c"}, {"accessories", "X=1"}};
        if (t == AddonTable::GlPacked)
            cols.insert({{"Brak_group", 4}, {"GWidth", 24}, {"description", "d"}});
        put(t, QStringLiteral("FULL"), full, cols);
        put(t, QStringLiteral("EMPTY"), QVariant());
        auto direct = open(t);
        show(*direct, QStringLiteral("EMPTY"));
        auto after = open(t);
        show(*after, QStringLiteral("FULL"));
        show(*after, QStringLiteral("EMPTY"));
        EXPECT_EQ(after->controller().boxes, direct->controller().boxes);
        EXPECT_FALSE(after->controller().mark);
        for (const char* b : {"TextSmalGlass", "CheckSmalGlFlag", "Text(3)", "TextLabour", "TextBlindsLabour"})
            EXPECT_EQ(after->enabled(QString::fromLatin1(b)), direct->enabled(QString::fromLatin1(b))) << b;
    }
}

// Where the system writes numbers with a decimal comma, every number the
// window shows is in that notation: the glass pack's scrap column, the
// sill's width and price alike; an unedited Save writes none of them anew.
TEST_F(AddonDisplay, NumbersShowInTheSystemsNotation)
{
    vx::vb::setDecimalSeparatorOverride(u',');
    put(AddonTable::GlPacked, QStringLiteral("GP-1273"), QStringLiteral("\r\nKoefGlass=1.1\r\n"),
        {{"Brak_group", 2.5}, {"GWidth", 24.5}, {"money", "EUR"}});
    auto glass = open(AddonTable::GlPacked);
    show(*glass, QStringLiteral("GP-1273"));
    EXPECT_EQ(glass->box(QStringLiteral("ScrapTxt")), QStringLiteral("2,5"));
    EXPECT_EQ(glass->box(QStringLiteral("GWidth")), QStringLiteral("24,5"));
    const QString before = rows(AddonTable::GlPacked);
    EXPECT_TRUE(glass->controller().Command_Save_Click());
    EXPECT_EQ(rows(AddonTable::GlPacked), before);

    put(AddonTable::Sill, QStringLiteral("SL-1437"), QStringLiteral("\r\nPrice=8.65\r\nmoney=EUR\r\n"), {{"Sillwidth", 225.5}});
    auto sill = open(AddonTable::Sill);
    show(*sill, QStringLiteral("SL-1437"));
    EXPECT_EQ(sill->box(QStringLiteral("TextSillwidth")), QStringLiteral("225,5"));
    EXPECT_EQ(sill->box(QStringLiteral("Text(3)")), QStringLiteral("8,65"));
}

TEST_F(AddonDisplay, AnEmptyTableLeavesTheBoxesAsTheyAre)
{
    db(AddonTable::Blinds).execute(QStringLiteral("DELETE FROM Blinds"));
    auto e = open(AddonTable::Blinds);
    EXPECT_EQ(e->controller().list().rowCount(), 0);
    EXPECT_TRUE(e->controller().shownKey().isEmpty());
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(AddonDisplay, NewPutsEachWindowsValues)
{
    struct Case {
        AddonTable table;
        Boxes expected;
    };
    const QList<Case> cases = {
        {AddonTable::Blinds,
         {{"Text(0)", ""}, {"Text(3)", "0"}, {"DBCombo1", "EUR"}, {"ScrapTxt", "0"}, {"ColorBox", "13158600"},
          {"ImageComboFill", "1"}, {"TextCrcU", "0"}, {"Attrib_Text", ""}, {"Sprav_price", "0"}, {"CheckSmalGlFlag", "0"},
          {"Use_price", "0"}, {"TextBlindsLabour", ""}, {"CheckOwnFormula", "0"}, {"GWidth", "0"}}},
        {AddonTable::Mosquito, {{"ColorBox", "7303023"}, {"ScrapTxt", "0"}, {"TextCrcR", "0"}, {"TextProfit", ""}}},
        {AddonTable::GlPacked,
         {{"ColorBox", "16777181"}, {"ScrapTxt", "0"}, {"GWidth", "0"}, {"Attrib_Text", "X=1"}, {"Sprav_price", "0"},
          {"CheckSmalGlFlag", "1"}, {"KoefGlass", "1.1"}, {"TextSmalGlass", "0.3"}, {"Use_price", "0"}, {"TextTax", ""}}},
        {AddonTable::Sill,
         {{"Text(3)", "0"}, {"DBCombo1", "EUR"}, {"ExtenderShowAs", "0"}, {"TextSillwidth", "0"},
          {"TextPriceLabor", "0"}, {"Attrib_Text", ""}, {"Sprav_price", "0"}, {"TextSmalGlass", "0.3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(addonTableName(c.table).toStdString());
        put(c.table, QStringLiteral("SHOWN"),
            QStringLiteral("\r\nSprav_price_flag=1\r\nSmalGlFlag=1\r\nTextSmalGlass=0.3\r\nKoefGlass=1.1\r\nOwnFormula=1"
                           "\r\nProfitFormula=G\r\nBlindProfitFormula=BL\r\n"),
            {{"accessories", "X=1"}, {"comment", "c"}});
        auto e = open(c.table);
        show(*e, QStringLiteral("SHOWN"));
        const QString option = e->box(QStringLiteral("Option9"));
        e->controller().Command_new_Click();
        EXPECT_TRUE(e->controller().NewRecord);
        EXPECT_EQ(read(*e, c.expected), c.expected);
        // The profit option stays as it was; the panel closes.
        EXPECT_EQ(e->box(QStringLiteral("Option9")), option);
        EXPECT_FALSE(e->formulaExpanded());
        EXPECT_FALSE(e->enabled(QStringLiteral("CheckSmalGlFlag")));
        EXPECT_EQ(e->enabled(QStringLiteral("Text(3)")), c.table == AddonTable::GlPacked);
    }
}

TEST_F(AddonDisplay, NewWithoutTheRightChangesNothing)
{
    state.Rights.AddDBase = 0;
    auto e = open(AddonTable::Mosquito);
    const QStringList before = e->controller().boxes;
    e->controller().Command_new_Click();
    EXPECT_FALSE(e->controller().NewRecord);
    EXPECT_EQ(e->controller().boxes, before);
    EXPECT_EQ(e->controller().focus, QStringLiteral("Text(0)"));
    EXPECT_EQ(logged, QStringList{QStringLiteral("Table_Mosquito_form#16")});
}

TEST_F(AddonDisplay, NewProposesTheEuroWhenTheCurrencyListHasIt)
{
    state.ConfigDb->execute(QStringLiteral("INSERT INTO money_group (Id, Relation, del_flag) VALUES (?, 1, 0)"),
                            {QString::fromUtf8("€")});
    auto e = open(AddonTable::Blinds);
    e->controller().Command_new_Click();
    EXPECT_EQ(e->box(QStringLiteral("DBCombo1")), QString::fromUtf8("€"));
}

}  // namespace
}  // namespace vx::catalogue::test
