#include "catalogue/checks/references/catalogue_tests.h"
#include "checks_fixture.h"

#include "platform/db/recordset.h"

namespace vx::catalogue::test {
namespace {

struct CatalogueTestsTest : ChecksFixture {
    std::unique_ptr<db::Database> catalog = make(vx::database::DbKind::Catalog, "Vexlan.mdb");
    std::unique_ptr<db::Database> glazing = make(vx::database::DbKind::Glazing, "Glasses.mdb");
    std::unique_ptr<db::Database> config = make(vx::database::DbKind::Config, "Config.mdb");

    CatalogueTestContext ctx()
    {
        CatalogueTestContext c;
        c.catalog = catalog.get();
        c.glazing = glazing.get();
        c.config = config.get();
        c.log = f.log.get();
        c.currency = QStringLiteral("EUR");
        return c;
    }
    void insert(db::Database& db, const QString& table, const QStringList& columns, const QVariantList& values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')), values);
    }
    void accessory(const QString& id, const QVariant& money = QStringLiteral("EUR"))
    {
        insert(*catalog, QStringLiteral("Accessories"), {QStringLiteral("Id"), QStringLiteral("money")}, {id, money});
    }
    void kit(const QString& name, const QVariant& variables)
    {
        insert(*catalog, QStringLiteral("Kits"), {QStringLiteral("Kit_Name"), QStringLiteral("Variables")}, {name, variables});
    }
    void kitSize(const QString& name, int lmin, int lmax, int hmin, int hmax, const QString& accessories,
                 const QVariant& money = QStringLiteral("EUR"), const QVariant& price = 10)
    {
        insert(*catalog, QStringLiteral("Kit_types"),
               {QStringLiteral("Kit_name"), QStringLiteral("Lmin"), QStringLiteral("Lmax"), QStringLiteral("Hmin"),
                QStringLiteral("Hmax"), QStringLiteral("accessories"), QStringLiteral("money"), QStringLiteral("Price")},
               {name, lmin, lmax, hmin, hmax, accessories, money, price});
    }
    void profile(const char* table, const QString& id, const QVariant& money = QStringLiteral("EUR"))
    {
        insert(*catalog, QLatin1String(table), {QStringLiteral("Id"), QStringLiteral("money")}, {id, money});
    }
    void standard(const QString& name, const QVariant& corrections)
    {
        insert(*catalog, QStringLiteral("Standart"), {QStringLiteral("Name"), QStringLiteral("Corrections")}, {name, corrections});
    }
    void currency(const QString& id)
    {
        insert(*config, QStringLiteral("money_group"), {QStringLiteral("Id")}, {id});
    }
    QStringList accessoryIds()
    {
        QStringList ids;
        auto rs = catalog->openRecordset(QStringLiteral("SELECT Id FROM Accessories ORDER BY Id"), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            ids << rs->value(0).toString();
        return ids;
    }
};

TEST_F(CatalogueTestsTest, AccessoryLinesAreReadAsTheFormulaTestsDo)
{
    for (const char* id : {"A1", "b2", "Äx"})
        accessory(QString::fromUtf8(id));
    kit(QStringLiteral("K1"), QString());
    insert(*glazing, QStringLiteral("glasses"), {QStringLiteral("Id")}, {QStringLiteral("G4")});
    CatalogueTests tests(ctx());
    tests.TestGlassPac();  // loads the sets of the glass-pack test
    clearLog();
    struct Case {
        const char* name;
        const char* text;
        const char* access;   // ids AccessTest reports
        const char* kitGlas;  // ids AccessKitGlasTest reports
    };
    const Case cases[] = {
        {"empty", "", "", ""},
        {"conditions and sections", "IF a=1\r\nELSE\r\n  ENDIF\r\n[WING1]\r\n   \r\n", "", ""},
        {"letter case ignored", "a1=1\r\nB2 = 2\r\näX=1", "", ""},
        {"colour behind the id", "A1(red)=1", "", ""},
        {"blank before the colour stays", "A1 (red)=1", "A1 ", "A1 "},
        {"tab stays part of the id", "\tA1=1", "\tA1", "\tA1"},
        {"ELSE-words are condition lines", "ELSEWHERE=1\r\nif x=1\r\nENDIFX=2", "", ""},
        {"line beginning with =", "=4", "", ""},
        {"repeats reported each time", "X9=1\r\nx9=2", "X9|x9", "X9|x9"},
        {"kits and glasses pass only glass packs", "K1=1\r\ng4=1", "K1|g4", ""},
        {"line without =", "A1\r\nZZ", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(tests.AccessTest(text, QStringLiteral("L")).join(u'|'), QLatin1String(c.access));
        EXPECT_EQ(tests.AccessKitGlasTest(text, QStringLiteral("L")).join(u'|'), QLatin1String(c.kitGlas));
    }
    // "=4" names the empty id, which no accessory has.
    clearLog();
    EXPECT_EQ(tests.AccessTest(QStringLiteral("=4"), QStringLiteral("L")), QStringList{QString()});
    EXPECT_EQ(findings(), QStringList{QStringLiteral("L -  ")});
    // The accessory test's message ends with a blank, the glass pack's does not.
    clearLog();
    tests.AccessTest(QStringLiteral("X9=1"), QStringLiteral("L"));
    tests.AccessKitGlasTest(QStringLiteral("X9=1"), QStringLiteral("M"));
    EXPECT_EQ(findings(), (QStringList{QStringLiteral("L - X9 "), QStringLiteral("M - X9")}));
    EXPECT_EQ(prefixes(), (QStringList{QStringLiteral("T72"), QStringLiteral("T72")}));
}

TEST_F(CatalogueTestsTest, StandardLinesAndProfileLists)
{
    accessory(QStringLiteral("A1"));
    kit(QStringLiteral("K1"), QString());
    profile("Frame", QStringLiteral("F1"));
    profile("wing", QStringLiteral("W1"));
    profile("Beam", QStringLiteral("B1"));
    CatalogueTests tests(ctx());
    tests.TestStandard();
    struct Case {
        const char* text;
        const char* reported;
    };
    const Case accessoryCases[] = {
        {"\tA1=1\r\n\r\n\r\n  K1=2", ""},       // a leading tab is dropped here
        {"k1 (x)=1", ""},                       // the kit, before its colour
        {"X1=1\r\nIF q\r\nW1=1", "X1|W1"},     // profiles are no accessories
        {"\x01" "A1=1", ""},
    };
    for (const Case& c : accessoryCases)
        EXPECT_EQ(tests.AccessKitTest(QLatin1String(c.text), QStringLiteral("L")).join(u'|'), QLatin1String(c.reported)) << c.text;
    const Case profileCases[] = {
        {"F1;W1;B1;F1", ""},
        {"F1;W1;B1;ZZ", "ZZ"},
        {"X1;X2;X3;X4;X5", "X1|X3|X2|X4"},  // first, third, second, fourth; a fifth is not read
        {"X1;X2", "X1|X2"},
        {"F1(white);  ;W9(red)", "W9"},
        {"", ""},
    };
    for (const Case& c : profileCases)
        EXPECT_EQ(tests.ProfileTest(QLatin1String(c.text), QStringLiteral("L")).join(u'|'), QLatin1String(c.reported)) << c.text;
}

TEST(SplitToFields, SlotsAndRest)
{
    struct Case {
        const char* text;
        const char* fields;  // the eight slots joined by |
    };
    const Case cases[] = {
        {"a;b;c", "a|b||||||c"},
        {"a;b;c;", "a|b|c|||||"},
        {"abc", "|||||||abc"},
        {"1;2;3;4;5;6;7;8;9", "1|2|3|4|5|6|7|8;9"},
        {" x ; y", " x ||||||| y"},
        {"", "|||||||"},
    };
    for (const Case& c : cases) {
        QString text = QLatin1String(c.text);
        const std::array<QString, 8> f = Split_To_Fields(text);
        EXPECT_EQ(QStringList(f.begin(), f.end()).join(u'|'), QLatin1String(c.fields)) << c.text;
        EXPECT_EQ(text, f[7]);
    }
}

TEST_F(CatalogueTestsTest, KitTestChecksKitSizesNotPricedByThemselves)
{
    accessory(QStringLiteral("A1"));
    kit(QStringLiteral("K"), QStringLiteral("Use_price_flag=0"));
    kit(QStringLiteral("P"), QStringLiteral("Use_price_flag=1"));
    kit(QStringLiteral("Q"), QStringLiteral("Use_price_flag=2"));
    kit(QStringLiteral("N"), QVariant());  // Null Variables: no flag, not the end of the test
    kitSize(QStringLiteral("K"), 400, 800, 500, 1200, QStringLiteral("A1=1\r\nX1=2"));
    kitSize(QStringLiteral("K"), 801, 900, 500, 1200, QStringLiteral("   "));
    kitSize(QStringLiteral("P"), 1, 2, 3, 4, QStringLiteral("X2=1"));
    kitSize(QStringLiteral("Q"), 1, 2, 3, 4, QStringLiteral("X3=1"));
    kitSize(QStringLiteral("N"), 1, 2, 3, 4, QStringLiteral("X4=1\r\nN=1"));
    // After a priced kit: a kit size without its kit is reported and checked.
    kitSize(QStringLiteral("R"), 5, 6, 7, 8, QStringLiteral("X5=1"));

    const KitTestResult r = TestKits(ctx(), false);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.missing, (QStringList{QStringLiteral("X1"), QStringLiteral("X4"), QStringLiteral("N"), QStringLiteral("X5")}));
    EXPECT_TRUE(r.added.isEmpty());
    EXPECT_EQ(findings(), (QStringList{
                              QStringLiteral("T2K -> L400-800 x H500-1200:   - X1 "),
                              QStringLiteral("T2N -> L1-2 x H3-4:   - X4 "),
                              QStringLiteral("T2N -> L1-2 x H3-4:   - N "),
                              QStringLiteral("T2R -> L5-6 x H7-8:  T15"),
                              QStringLiteral("T2R -> L5-6 x H7-8:   - X5 "),
                          }));
    EXPECT_EQ(accessoryIds(), QStringList{QStringLiteral("A1")});
}

TEST_F(CatalogueTestsTest, KitTestAddsEachMissingAccessoryOnce)
{
    accessory(QStringLiteral("A1"));
    kit(QStringLiteral("K"), QString());
    const QString longId(60, u'L');  // longer than the table takes: left out
    kitSize(QStringLiteral("K"), 1, 2, 3, 4, QStringLiteral("X1=1\r\nx1=1\r\n") + longId + QStringLiteral("=1"));
    kitSize(QStringLiteral("K"), 5, 6, 7, 8, QStringLiteral("X1=1\r\nY1(blue)=3"));

    CatalogueTestContext c = ctx();
    c.mayAdd = false;
    KitTestResult r = TestKits(c, true);
    EXPECT_TRUE(r.refused);
    EXPECT_TRUE(r.added.isEmpty());
    EXPECT_EQ(accessoryIds(), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(findings().last(), QStringLiteral("T22"));

    // With the right; what the run read first is reported at each kit size.
    clearLog();
    r = TestKits(ctx(), true);
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.missing, (QStringList{QStringLiteral("X1"), QStringLiteral("x1"), longId, QStringLiteral("X1"), QStringLiteral("Y1")}));
    EXPECT_EQ(r.added, (QStringList{QStringLiteral("X1"), QStringLiteral("Y1")}));
    EXPECT_EQ(accessoryIds(), (QStringList{QStringLiteral("A1"), QStringLiteral("X1"), QStringLiteral("Y1")}));
    auto rs = catalog->openRecordset(QStringLiteral("SELECT val_kod_m, calc_kod_m, Relation, Price, money FROM Accessories WHERE Id = 'Y1'"),
                                     db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("n"));
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral("n"));
    EXPECT_EQ(rs->value(2).toDouble(), 1);
    EXPECT_EQ(rs->value(3).toDouble(), 1);
    EXPECT_EQ(rs->value(4).toString(), QStringLiteral("EUR"));

    // Whichever write fails (the log's own writes included), the adds are
    // all there or none is, and the result says which.
    bool failedAdding = false;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        catalog->execute(QStringLiteral("DELETE FROM Accessories WHERE Id <> 'A1'"));
        clearLog();
        vx::db::failNthWrite(n);
        r = TestKits(ctx(), true);
        vx::db::failNthWrite(0);
        QStringList ids = accessoryIds();
        ids.removeOne(QStringLiteral("A1"));
        EXPECT_EQ(ids, r.added);
        EXPECT_TRUE(ids.isEmpty() || ids == (QStringList{QStringLiteral("X1"), QStringLiteral("Y1")}));
        if (r.failed) {
            EXPECT_TRUE(ids.isEmpty());
            failedAdding = true;
        }
    }
    EXPECT_TRUE(failedAdding);
}

TEST_F(CatalogueTestsTest, StandardTestWalksEveryElement)
{
    accessory(QStringLiteral("A1"));
    kit(QStringLiteral("K1"), QString());
    for (const char* id : {"F1", "F2", "F3"})
        profile("Frame", QLatin1String(id));
    profile("wing", QStringLiteral("W1"));
    profile("Beam", QStringLiteral("B1"));
    standard(QStringLiteral("S1"),
             QStringLiteral("<B0><D0B0>F1;F2;F3;F9</D0B0><D2B0>A1=1\r\nX0=1</D2B0></B0>"
                            "<B1><C0B1><D1C0B1>K1</D1C0B1><D0C0B1>W1;W1;W1;W1</D0C0B1></C0B1>"
                            "<C3B1><D1C3B1>A1</D1C3B1><D2C3B1>X3=1</D2C3B1></C3B1></B1>"
                            "<B8><C0B8><D1C0B8>HW</D1C0B8></C0B8></B8>"
                            "<F21B20><D0F21B20>B1(red)</D0F21B20></F21B20>"
                            "<F27B20><D0F27B20>B7(red)</D0F27B20><D2F27B20>X7=1</D2F27B20></F27B20>"
                            "<B20><D0B20>  </D0B20></B20>"));
    standard(QStringLiteral("S0"), QVariant());
    standard(QStringLiteral("S2"), QString());
    CatalogueTests(ctx()).TestStandard();
    EXPECT_EQ(findings(), (QStringList{
                              QStringLiteral("T3S1T5 - X0"),
                              QStringLiteral("T4S1T5 - F9"),
                              QStringLiteral("T3S1T6 - X3"),
                              QStringLiteral("T50S1T16 - HW"),
                              QStringLiteral("T3S1T13(T18) - X7"),
                              QStringLiteral("T4S1T13(T18)- B7(red)"),
                          }));
}

TEST_F(CatalogueTestsTest, CurrencyTestFindsMissingCurrenciesAndPrices)
{
    currency(QStringLiteral("EUR"));
    accessory(QStringLiteral("A1"), QStringLiteral("eur"));  // letter case ignored
    accessory(QStringLiteral("A2"), QVariant());
    accessory(QStringLiteral("A3"), QStringLiteral(" "));   // blanks are a currency
    profile("Beam", QStringLiteral("B1"), QStringLiteral("USD"));
    kit(QStringLiteral("K"), QStringLiteral("Use_price_flag=1,0"));
    kit(QStringLiteral("U"), QStringLiteral("Use_price_flag=0"));
    kitSize(QStringLiteral("K"), 400, 800, 500, 1200, QString(), QString(), QVariant());
    kitSize(QStringLiteral("U"), 1, 2, 3, 4, QString(), QString(), QVariant());
    kitSize(QStringLiteral("Z"), 1, 2, 3, 4, QString(), QString(), QVariant());
    insert(*glazing, QStringLiteral("glasses"), {QStringLiteral("Id"), QStringLiteral("money")}, {QStringLiteral("G1"), QStringLiteral("GBP")});
    insert(*catalog, QStringLiteral("Sill"), {QStringLiteral("Id"), QStringLiteral("Variables")},
           {QStringLiteral("S1"), QStringLiteral("Use_price_flag=1\r\nmoney=EUR")});
    insert(*catalog, QStringLiteral("Sill"), {QStringLiteral("Id"), QStringLiteral("Variables")}, {QStringLiteral("S2"), QVariant()});
    insert(*catalog, QStringLiteral("Blinds"), {QStringLiteral("Id"), QStringLiteral("money"), QStringLiteral("Price"), QStringLiteral("Variables")},
           {QStringLiteral("BL"), QString(), QString(), QStringLiteral("Use_price_flag=1.0")});
    f.setStatus(QStringLiteral("CANTFINDPrice"), QStringLiteral("0"));  // price lines show as switched off

    CatalogueTests(ctx()).TestMoney();
    EXPECT_EQ(findings(), (QStringList{
                              QStringLiteral("T36A2T33"),
                              QStringLiteral("T36A3T34 T35"),
                              QStringLiteral("T32B1T34USDT35"),
                              QStringLiteral("T39K(L400 - 800  H500 - 1200) T33"),
                              QStringLiteral("T39K(L400 - 800  H500 - 1200) T42"),
                              QStringLiteral("T39Z(L1 - 2  H3 - 4) T15"),
                              QStringLiteral("T41G1T34GBPT35"),
                              QStringLiteral("T68S1 - T42"),
                              QStringLiteral("T70BL - T33"),
                              QStringLiteral("T70BL - T42"),
                          }));
    EXPECT_EQ(prefixes(), (QStringList{QStringLiteral("T72"), QStringLiteral("T72"), QStringLiteral("T72"), QStringLiteral("T72"),
                                       QStringLiteral("T71"), QStringLiteral("T72"), QStringLiteral("T72"), QStringLiteral("T71"),
                                       QStringLiteral("T72"), QStringLiteral("T71")}));

    // No currency at all: one error, then every named currency is unlisted.
    config->execute(QStringLiteral("DELETE FROM money_group"));
    catalog->execute(QStringLiteral("DELETE FROM Kit_types"));
    catalog->execute(QStringLiteral("DELETE FROM Sill"));
    catalog->execute(QStringLiteral("DELETE FROM Blinds"));
    clearLog();
    CatalogueTests(ctx()).TestMoney();
    EXPECT_EQ(findings(), (QStringList{QStringLiteral("T43"), QStringLiteral("T36A1T34eurT35"), QStringLiteral("T36A2T33"),
                                       QStringLiteral("T36A3T34 T35"), QStringLiteral("T32B1T34USDT35"),
                                       QStringLiteral("T41G1T34GBPT35")}));
}

TEST_F(CatalogueTestsTest, AddOnTestsSkipThoseWithTheirOwnPrice)
{
    accessory(QStringLiteral("A1"));
    const QStringList cols{QStringLiteral("Id"), QStringLiteral("Accessories"), QStringLiteral("Variables")};
    insert(*catalog, QStringLiteral("Sill"), cols, {QStringLiteral("S1"), QStringLiteral("X1=1"), QVariant()});
    insert(*catalog, QStringLiteral("Sill"), cols, {QStringLiteral("S2"), QStringLiteral("X2=1"), QStringLiteral("Use_price_flag=3")});
    insert(*catalog, QStringLiteral("Blinds"), cols, {QStringLiteral("B1"), QStringLiteral("A1=1\r\nX3=1"), QStringLiteral("Use_price_flag=abc")});
    insert(*catalog, QStringLiteral("Mosquito"), cols, {QStringLiteral("M1"), QStringLiteral("  "), QString()});
    insert(*catalog, QStringLiteral("Mosquito"), cols, {QStringLiteral("M2"), QStringLiteral("X4=1"), QString()});
    CatalogueTests t(ctx());
    t.TestSill();
    t.TestBlinds();
    t.TestMosquito();
    EXPECT_EQ(findings(), (QStringList{QStringLiteral("T65S1 - X1 "), QStringLiteral("T66B1 - X3 "), QStringLiteral("T67M2 - X4 ")}));
}

TEST_F(CatalogueTestsTest, TheRunGoesOnAfterAFailedTest)
{
    currency(QStringLiteral("EUR"));
    accessory(QStringLiteral("A1"));
    insert(*catalog, QStringLiteral("Sill"), {QStringLiteral("Id"), QStringLiteral("Accessories")}, {QStringLiteral("S1"), QStringLiteral("X1=1")});
    CatalogueTestContext c = ctx();
    c.glazing = nullptr;  // the glass-pack test and the currency test's glazing tables fail
    mnu_catalog_TestDatabases(c);
    const QStringList got = findings();
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("Error TestGlassPac:  - "))) << got[0].toStdString();
    EXPECT_EQ(got[1], QStringLiteral("T65S1 - X1 "));
    EXPECT_TRUE(got[2].startsWith(QStringLiteral("Error TestMoney:  - "))) << got[2].toStdString();
    EXPECT_EQ(f.state.ErrorCount, 3);
}

}  // namespace
}  // namespace vx::catalogue::test
