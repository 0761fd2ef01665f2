/*
 * Feeds small in-memory sheets to the kit generators and checks both the result they return and
 * the rows they leave in the catalogue database. A sheet passes through runKitGenerator with one
 * strategy object, which decides how headings, quantities and articles are read, and the kit is
 * then read back with readCells, readKit or plain SQL. Accessory texts are compared with their
 * line breaks, because the expected strings fix the order of plain lines, colour blocks and
 * catalogue blocks. Refused or failed runs are checked by comparing a text dump of three tables
 * taken before and after. The tests share the fixture's catalogue and the options field, so both
 * must be in the wanted state before a run.
 */
#include "kit_fixture.h"

#include "catalogue/kits/generators/kit_generator.h"
#include "common/key_value_text.h"
#include "common/office/office_output.h"
#include "platform/office/workbook_io.h"

namespace vx::catalogue::kits::test {

// GoogleTest builds a new object for each test, so changes to options do not leak from one test to
// the next. Within a test they do persist: calling SetUp again replaces the databases but leaves
// options as they were.
class KitGeneratorTest : public KitFixture {
protected:
    // Rows of columns A, B, C from the first row down.
    static vx::office::Workbook sheetOf(const QList<QStringList>& rows)
    {
        vx::office::Workbook book;
        // The sheet is appended first because sheet(0) is then taken by reference and filled in
        // place.
        book.appendSheet(QStringLiteral("Sheet1"));
        vx::office::Sheet& s = book.sheet(0);
        // Empty strings are skipped, so such a cell stays unset instead of holding empty text. A
        // row given as {""} thus puts nothing on the sheet yet still takes up a row number, which
        // the row counts and the "row N" messages depend on.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty())
                    s.setValue(r, c, rows[r][c]);
        return book;
    }
    // Uses a new Fill Diap generator for each call and the current options, so rights and
    // separator must be set beforehand. A refusal comes back in the result's done and error
    // fields, which the caller has to check.
    KitGeneratorResult run(const QList<QStringList>& rows, const QString& name = QStringLiteral("GEN"))
    {
        FillDiapGenerator g;
        return runKitGenerator(sheetOf(rows), g, name, *catalog, options);
    }
    // Joins the three tables into one string, so a single equality check shows a kit, type or
    // accessory row left behind by a run that should have written nothing.
    QString catalogueDump()
    {
        return dump(*catalog, "Kits") + u'\n' + dump(*catalog, "Kit_types") + u'\n' + dump(*catalog, "Accessories");
    }
    // The defaults let a run succeed: prices in EUR, both rights granted and a point as decimal
    // separator. Tests that need a refusal or a comma change the field before running.
    KitGeneratorOptions options{QStringLiteral("EUR"), true, true, u'.'};
};

// Headings stand in column A; article rows hold quantity, article and description. The width
// heading stays in force across both height headings, so the sheet describes two cells: 401 - 600
// by 501 - 800 with three articles, and 401 - 600 by 801 - 1200 with one.
const QList<QStringList> kWorkedExample = {
    {"ШКФ: 401 - 600", "", ""}, {"ВКФ: 501 - 800", "", ""}, {"2", "A100", "hinge"}, {"1", "42083", "corner drive"},
    {"1", "33460", "keeper"},   {"ВКФ: 801 - 1200", "", ""}, {"3", "A100", "hinge"},
};

TEST_F(KitGeneratorTest, TheWorkedExampleByteForByte)
{
    // The name is passed with blanks around it and looked up below as plain GEN, which shows that
    // it is trimmed before it is stored.
    const KitGeneratorResult r = run(kWorkedExample, QStringLiteral("  GEN  "));
    ASSERT_TRUE(r.done) << r.error.toStdString();
    // A lower limit is stored one less, so that ranges which follow each other share a break: 401
    // - 600 gives 400|600, and 501 - 800 with 801 - 1200 gives 500|800|1200.
    EXPECT_EQ(r.widthList, QStringLiteral("400|600"));
    EXPECT_EQ(r.heightList, QStringLiteral("500|800|1200"));
    const QList<KitCell> cells = readCells(*catalog, QStringLiteral("GEN"));
    ASSERT_EQ(cells.size(), 2);
    // The bounds are width from, width to, height from, height to, and the two cells come back in
    // the order of their height headings.
    EXPECT_EQ(cells[0].bounds, (CellBounds{400, 600, 500, 800}));
    // The leading empty entry makes the text start with a line break, and the last one makes a
    // closing block end with one. The plain article comes first, then 42083 with its brown version
    // 42189, then 33460 once per catalogue, where КМG6 and VEKA get other article numbers.
    const QStringList lines = {"",          "A100=2",        "if color=кафяв", "42189=1",
                               "else",      "42083=1",       "endif",          "",
                               "if catalogue = КМG4",        "33460=1",        "endif",
                               "",          "if catalogue = Schuco",           "33460=1",
                               "endif",     "",              "if catalogue = КМG6",
                               "359276=1",  "endif",         "",               "if catalogue = VivaPlast",
                               "33460=1",   "endif",         "",               "if catalogue = VEKA",
                               "33483=1",   "endif",         ""};
    EXPECT_EQ(cells[0].accessories, lines.join(QStringLiteral("\r\n")));
    EXPECT_EQ(cells[1].bounds, (CellBounds{400, 600, 800, 1200}));
    // With only a plain article there is no block, so the text has the leading line break but none
    // at the end.
    EXPECT_EQ(cells[1].accessories, QStringLiteral("\r\nA100=3"));
    EXPECT_EQ(cells[0].money, QStringLiteral("EUR"));
    EXPECT_EQ(cells[0].Price.toDouble(), 1);

    // Dereferencing the result needs the kit to exist, which the ASSERT on r.done has established.
    // The trimmed name is expected in both Name and Catalog.
    const KitRow k = *readKit(*catalog, QStringLiteral("GEN"));
    EXPECT_EQ(k.Name, QStringLiteral("GEN"));
    EXPECT_EQ(k.Catalog, QStringLiteral("GEN"));
    EXPECT_EQ(k.R_L, QStringLiteral("400|600"));
    // Keys through VarSet: the one-wing lists find the kit.
    EXPECT_TRUE(primitiveKits(*catalog).contains(QStringLiteral("GEN")));
    EXPECT_EQ(KitKeys::read(k.Variables).OpeningString, QStringLiteral("1"));
    // 42189, 359276 and 33483 are not on the sheet; they come in as versions of 42083 and 33460.
    // They need accessory rows as well, since the cell texts refer to them.
    for (const char* id : {"A100", "42083", "42189", "33460", "359276", "33483"})
        EXPECT_TRUE(catalog->scalar(QStringLiteral("SELECT 1 FROM Accessories WHERE Id = ?"), {QString::fromLatin1(id)})
                        .isValid())
            << id;
    EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT Name FROM Accessories WHERE Id = 'A100'")).toString(),
              QStringLiteral("hinge"));
    EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT money FROM Accessories WHERE Id = 'A100'")).toString(),
              QStringLiteral("EUR"));
}

TEST_F(KitGeneratorTest, HeadingsRangesAndCells)
{
    // Each case pins one rule. In the decimal case 401,5 less 1 is 400,5 and is stored as 400,
    // while the upper limit 800,5 becomes 800. In the width heading case the second range adds the
    // break 800 but has no articles, so only one cell text is expected.
    const struct {
        const char* name;
        QList<QStringList> rows;
        const char* widths;
        QStringList texts;  // the cells' accessory texts in order
    } cases[] = {
        {"a single blank before the range", {{"ШКФ 401 - 600"}, {"ВКФ: 1 - 500"}, {"1", "A1", "x"}}, "400|600",
         {"\r\nA1=1"}},
        {"a range from 1 gives 0 and counts", {{"ШКФ: 1 - 600"}, {"ВКФ: 1 - 500"}, {"1", "A1", "x"}}, "0|600",
         {"\r\nA1=1"}},
        {"a range in decimals steps down before it is rounded",
         {{"ШКФ: 401,5 - 800,5"}, {"ВКФ: 1 - 500"}, {"1", "A1", "x"}}, "400|800", {"\r\nA1=1"}},
        {"two ranges share a break", {{"ШКФ: 401 - 600"}, {"ВКФ: 1 - 500"}, {"1", "A1", "x"}, {"ШКФ: 601 - 800"},
                                      {"1", "A2", "x"}},
         "400|600|800", {"\r\nA1=1", "\r\nA2=1"}},
        {"a cell of versioned articles only is written", {{"ШКФ: 401 - 600"}, {"ВКФ: 1 - 500"}, {"1", "33460", "k"}},
         "400|600",
         {"\r\nif catalogue = КМG4\r\n33460=1\r\nendif\r\n\r\nif catalogue = Schuco\r\n33460=1\r\nendif\r\n"
          "\r\nif catalogue = КМG6\r\n359276=1\r\nendif\r\n\r\nif catalogue = VivaPlast\r\n33460=1\r\nendif\r\n"
          "\r\nif catalogue = VEKA\r\n33483=1\r\nendif\r\n"}},
        {"written at a width heading keeps the second block",
         {{"ВКФ: 1 - 500"}, {"ШКФ: 401 - 600"}, {"1", "33461", "k"}, {"ШКФ: 601 - 800"}}, "400|600|800",
         {"\r\nif catalogue = КМG4\r\n33461=1\r\nendif\r\n\r\nif catalogue = Schuco\r\n33461=1\r\nendif\r\n"
          "\r\nif catalogue = КМG6\r\n359277=1\r\nendif\r\n\r\nif catalogue = VivaPlast\r\n33461=1\r\nendif\r\n"
          "\r\nif catalogue = VEKA\r\n33484=1\r\nendif\r\n"}},
        {"a version met alone is a plain line", {{"ШКФ: 401 - 600"}, {"ВКФ: 1 - 500"}, {"1", "42189", "x"}},
         "400|600", {"\r\n42189=1"}},
        {"the quantity takes the system's separator",
         {{"ШКФ: 401 - 600"}, {"ВКФ: 1 - 500"}, {"0.5", "A1", "x"}}, "400|600", {"\r\nA1=0,5"}},
    };
    // Set once for the whole table, as SetUp does not reset it. The last case depends on it: 0.5
    // on the sheet is written as 0,5, while whole quantities look the same with either separator.
    options.decimalSeparator = u',';
    int n = 0;
    for (const auto& c : cases) {
        // Recreates the databases, so kits and accessories from earlier cases cannot affect this
        // one.
        SetUp();
        QList<QStringList> rows = c.rows;
        const KitGeneratorResult r = run(rows, QStringLiteral("K%1").arg(++n));
        ASSERT_TRUE(r.done) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(r.widthList, QString::fromLatin1(c.widths)) << c.name;
        QStringList texts;
        for (const KitCell& cell : readCells(*catalog, QStringLiteral("K%1").arg(n)))
            texts << cell.accessories;
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST_F(KitGeneratorTest, TwentyEmptyRowsEndTheSheet)
{
    // The first article keeps the kit a kit when the reading ends before the second.
    QList<QStringList> rows = {{"ШКФ: 401 - 600"}, {"ВКФ: 1 - 500"}, {"2", "A0", "x"}};
    // Nineteen blank rows, one short of the limit, fill sheet rows 4 to 22, and A1 stands in row
    // 23.
    for (int i = 0; i < 19; ++i)
        rows << QStringList{""};
    rows << QStringList{"1", "A1", "x"};
    auto texts = [this](const QString& kit) {
        QStringList out;
        for (const KitCell& cell : readCells(*catalog, kit))
            out << cell.accessories;
        return out;
    };
    ASSERT_TRUE(run(rows, QStringLiteral("N19")).done);
    // Both articles land in one cell text: the blank rows neither end the reading nor close the
    // cell opened by the headings.
    EXPECT_EQ(texts(QStringLiteral("N19")), QStringList{QStringLiteral("\r\nA0=2\r\nA1=1")});
    // Inserting one more blank after A0 makes twenty in a row, so A1 is no longer reached. The run
    // still succeeds with what was read up to there.
    rows.insert(3, QStringList{""});
    ASSERT_TRUE(run(rows, QStringLiteral("N20")).done);
    EXPECT_EQ(texts(QStringLiteral("N20")), QStringList{QStringLiteral("\r\nA0=2")});
}

TEST_F(KitGeneratorTest, RefusalsAndFailuresWriteNothing)
{
    const QString before = catalogueDump();
    // The name NEW can serve several cases because none of them may write it. The last case
    // repeats the height range 1 - 500 under the same width after A1 has already been read, so the
    // refusal must also discard the cell that was complete.
    const struct {
        const char* name;
        QString kit;
        QList<QStringList> rows;
        bool add, change;
    } cases[] = {
        {"empty name", QStringLiteral("   "), kWorkedExample, true, true},
        {"name with a parenthesis", QStringLiteral("G(1)"), kWorkedExample, true, true},
        {"name in use, case ignored", QStringLiteral("tt-1w"), kWorkedExample, true, true},
        {"no Add right", QStringLiteral("NEW"), kWorkedExample, false, true},
        {"no Change right", QStringLiteral("NEW"), kWorkedExample, true, false},
        {"heading without a range", QStringLiteral("NEW"), {{"ШКФ: 401"}}, true, true},
        // No size sheet: nothing names a cell, so no empty kit is written.
        {"no headings", QStringLiteral("NEW"), {{"2", "A1", "x"}}, true, true},
        {"headings without articles", QStringLiteral("NEW"), {{"ШКФ: 401 - 600"}, {"ВКФ: 501 - 800"}}, true, true},
        {"an empty sheet", QStringLiteral("NEW"), {}, true, true},
        {"a cell twice", QStringLiteral("NEW"),
         {{"ШКФ: 401 - 600"}, {"ВКФ: 1 - 500"}, {"1", "A1", "x"}, {"ВКФ: 1 - 500"}, {"1", "A2", "x"}}, true, true},
    };
    for (const auto& c : cases) {
        options.mayAdd = c.add;
        options.mayChange = c.change;
        FillDiapGenerator g;
        const KitGeneratorResult r = runKitGenerator(sheetOf(c.rows), g, c.kit, *catalog, options);
        EXPECT_FALSE(r.done) << c.name;
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
        EXPECT_EQ(catalogueDump(), before) << c.name;
    }
    // Both rights are needed for the loop below: a refused run would return without throwing and
    // end the loop at its first pass.
    options.mayAdd = options.mayChange = true;
    // Makes the first write fail, then the second, and so on, until a run has fewer than n writes
    // and completes. If a run makes 12 writes, passes 1 to 12 throw and pass 13 succeeds.
    for (int64_t n = 1; n <= 40; ++n) {
        vx::db::failNthWrite(n);
        FillDiapGenerator g;
        bool threw = false;
        try {
            runKitGenerator(sheetOf(kWorkedExample), g, QStringLiteral("GEN"), *catalog, options);
        } catch (const std::exception&) {
            threw = true;
        }
        // Taken before the fault is switched off, so that the number belongs to this run.
        const int64_t writes = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        // A run that did not throw has stored GEN, so the comparison with the old dump no longer
        // applies and the loop must stop here. The check n > 8 guards against a run that makes too
        // few writes to prove much.
        if (!threw) {
            EXPECT_LT(writes, n);  // every write of the run has failed once
            EXPECT_GT(n, 8);
            break;
        }
        // The n - 1 writes that went through before the failure must be undone too. This also lets
        // the next pass use the name GEN again.
        EXPECT_EQ(catalogueDump(), before) << n;
    }
}

TEST_F(KitGeneratorTest, AQuantityThatIsNoNumberLeavesItsRowOutAndSaysSo)
{
    // The row is neither read as 0 nor the run refused: the kit is written
    // without it and the row is named.
    options.decimalSeparator = u',';
    // Rows in the messages count from 1 and include headings, so "2 St" after two headings is row
    // 3. With a comma as separator both 1,5 and 1.5 are read as numbers, and both are written as
    // 1,5.
    const struct {
        const char* name;
        QList<QStringList> rows;
        // A lambda without captures converts to this plain function pointer, so the table can name
        // a generator type per case and build the object only when the case runs.
        std::unique_ptr<KitGeneratorStrategy> (*make)();
        QStringList texts;
        QStringList leftOut;
    } cases[] = {
        {"Fill Diap",
         {{"ШКФ: 401 - 600"}, {"ВКФ: 501 - 800"}, {"2 St", "A100", "hinge"}, {"1,5", "A200", "keeper"},
          {"zwei", "33460", "keeper"}},
         [] { return std::unique_ptr<KitGeneratorStrategy>(new FillDiapGenerator); }, {"\r\nA200=1,5"},
         {"row 3: the quantity \"2 St\" of A100 is no number", "row 5: the quantity \"zwei\" of 33460 is no number"}},
        {"Fill Diap CiN Arr", {{"ШКФ: 401 - 600"}, {"ВКФ: 501 - 800"}, {"1.5", "A200", "x"}, {"x", "42083", "x"}},
         [] { return std::unique_ptr<KitGeneratorStrategy>(new FillDiapPairsGenerator); }, {"\r\nA200=1,5"},
         {"row 4: the quantity \"x\" of 42083 is no number"}},
        {"X / Y", {{"", "1273 / 1437"}, {"", "3", "hinge", "", "A100"}, {"", "drei", "hinge", "", "A300"}},
         [] { return std::unique_ptr<KitGeneratorStrategy>(new XYGenerator); }, {"\r\nA100=3"},
         {"row 3: the quantity \"drei\" of A300 is no number"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The database is not recreated between these cases, so each kit needs a name of its own.
        const QString kit = QStringLiteral("Q%1").arg(++n);
        const auto g = c.make();
        const KitGeneratorResult r = runKitGenerator(sheetOf(c.rows), *g, kit, *catalog, options);
        ASSERT_TRUE(r.done) << c.name << ": " << r.error.toStdString();
        QStringList texts;
        for (const KitCell& cell : readCells(*catalog, kit))
            texts << cell.accessories;
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(r.leftOut, c.leftOut) << c.name;
    }
    // A title row before the first heading is no article row: nothing to tell.
    EXPECT_TRUE(run({{"Qty", "Article", "Description"}, {"ШКФ: 401 - 600"}, {"ВКФ: 1 - 500"}, {"1", "A1", "x"}},
                    QStringLiteral("TITLED"))
                    .leftOut.isEmpty());
}

TEST_F(KitGeneratorTest, ARunReadsAFileByItsPath)
{
    const QString path = dir.filePath(QStringLiteral("sizes.xlsx"));
    // Saves the worked example as a real workbook in the fixture's temporary folder, so the
    // overload taking a path is expected to give the same two cells as the in-memory sheet.
    vx::office::saveWorkbook(sheetOf(kWorkedExample), path);
    vx::common::OfficeContext office;
    FillDiapGenerator g;
    const KitGeneratorResult r = runKitGenerator(office, path, g, QStringLiteral("FROMFILE"), *catalog, options);
    ASSERT_TRUE(r.done) << r.error.toStdString();
    EXPECT_EQ(readCells(*catalog, QStringLiteral("FROMFILE")).size(), 2);
    // A file that does not exist is reported through done and error, not by an exception, which
    // would fail the test here.
    const KitGeneratorResult missing =
        runKitGenerator(office, dir.filePath(QStringLiteral("none.xlsx")), g, QStringLiteral("X2"), *catalog, options);
    EXPECT_FALSE(missing.done);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST_F(KitGeneratorTest, TheWidthHeightPairsExampleByteForByte)
{
    // In this layout column A stays empty. Column B holds either a "width / height" heading or a
    // quantity, followed by name, comment and article.
    const QList<QStringList> rows = {
        {"", "600 / 500"},          {"", "2", "hinge", "white", "A100"}, {"", "1", "handle", "", "2845285"},
        {"", "600 / 800"},          {"", "3", "hinge", "", "A100"},      {"", "800 / 500"},
        {"", "4", "hinge", "", "A100"},
    };
    XYGenerator g;
    const KitGeneratorResult r = runKitGenerator(sheetOf(rows), g, QStringLiteral("XY"), *catalog, options);
    ASSERT_TRUE(r.done) << r.error.toStdString();
    // Headings give upper sizes only, so the lists hold 600|800 and 500|800 without a starting 0.
    // A cell begins at the next smaller size in the list, or at 0 for the smallest: 800 / 500
    // becomes widths 600 to 800 and heights 0 to 500.
    EXPECT_EQ(r.widthList, QStringLiteral("600|800"));
    EXPECT_EQ(r.heightList, QStringLiteral("500|800"));
    const QList<KitCell> cells = readCells(*catalog, QStringLiteral("XY"));
    // Two widths and two heights would allow four cells, but 800 / 800 has no heading and is not
    // written.
    ASSERT_EQ(cells.size(), 3);
    // The handle 2845285 gets one block per colour: the block with the blank colour keeps its own
    // number and the other three use different articles. The two blanks after the equals sign
    // there are part of the expected text.
    const QStringList first = {"",      "A100=2",  "if color =  ", "2845285=1", "endif", "",
                               "if color = Кафяв", "4927421=1",    "endif",     "",      "if color = Бронз",
                               "4933296=1",        "endif",        "",          "if color = Сребро",
                               "4928484=1",        "endif",        ""};
    EXPECT_EQ(cells[0].bounds, (CellBounds{0, 600, 0, 500}));
    EXPECT_EQ(cells[0].accessories, first.join(QStringLiteral("\r\n")));
    EXPECT_EQ(cells[1].bounds, (CellBounds{0, 600, 500, 800}));
    EXPECT_EQ(cells[1].accessories, QStringLiteral("\r\nA100=3"));
    EXPECT_EQ(cells[2].bounds, (CellBounds{600, 800, 0, 500}));
    EXPECT_EQ(cells[2].accessories, QStringLiteral("\r\nA100=4"));
    // A100 appears three times and only its first row has a comment; the later empty ones must not
    // wipe it.
    EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT comment FROM Accessories WHERE Id = 'A100'")).toString(),
              QStringLiteral("white"));
    // This article is not on the sheet, so its name is taken from the row of 2845285, which it
    // stands in for.
    EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT Name FROM Accessories WHERE Id = '4933296'")).toString(),
              QStringLiteral("handle"));
}

// An "X / Y" heading whose size is no number is refused, naming the row, as
// one out of range is: read as 0 it would drop the articles under it.
TEST_F(KitGeneratorTest, AnXYHeadingSizeThatIsNoNumberIsRefused)
{
    const QString before = catalogueDump();
    // The bad heading follows a complete block, so the refusal must drop cells already read. The
    // first size is spelled with letters O in place of zeros, and the third has no height at all.
    for (const char* heading : {"600 / 5OO", "x / 500", "600 /", "600 / 40000"}) {
        const QList<QStringList> rows = {
            {"", "1273 / 1437"}, {"", "2", "hinge", "", "A100"}, {"", heading}, {"", "1", "hinge", "", "A200"}};
        XYGenerator g;
        const KitGeneratorResult r = runKitGenerator(sheetOf(rows), g, QStringLiteral("XYBAD"), *catalog, options);
        EXPECT_FALSE(r.done) << heading;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("row 3: "))) << heading << ": " << r.error.toStdString();
        EXPECT_EQ(catalogueDump(), before) << heading;
    }
    XYGenerator g;
    // The counterpart to the refusals: 1273,0 passes as a number even though the options hold a
    // point as separator.
    const KitGeneratorResult r = runKitGenerator(
        sheetOf({{"", "1273 / 1437"}, {"", "2", "hinge", "", "A100"}, {"", "1273,0 / 1500"}, {"", "1", "x", "", "A2"}}),
        g, QStringLiteral("XYGOOD"), *catalog, options);
    ASSERT_TRUE(r.done) << r.error.toStdString();
    EXPECT_EQ(r.heightList, QStringLiteral("1437|1500"));
}

TEST_F(KitGeneratorTest, ThePairedVariantsExampleByteForByte)
{
    const QList<QStringList> rows = {
        {"ШКФ: 400 - 600"},       {"ВКФ: 500 - 800"}, {"2", "A100", "hinge"}, {"1", "42083", "corner drive"},
        {"1", "33460", "keeper"}, {"ШКФ: 601 - 800"},
    };
    FillDiapPairsGenerator g;
    const KitGeneratorResult r = runKitGenerator(sheetOf(rows), g, QStringLiteral("PAIRS"), *catalog, options);
    ASSERT_TRUE(r.done) << r.error.toStdString();
    // The limits again step down by one, 400 to 399 and 500 to 499. The closing heading 601 - 800
    // has no articles, so it adds the break 800 but no cell.
    EXPECT_EQ(r.widthList, QStringLiteral("399|600|800"));
    EXPECT_EQ(r.heightList, QStringLiteral("499|800"));
    const QList<KitCell> cells = readCells(*catalog, QStringLiteral("PAIRS"));
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0].bounds, (CellBounds{399, 600, 499, 800}));
    // The rules differ from Fill Diap for the same articles: the colour condition is spelled with
    // blanks and a capital, and 33460 gets only two catalogue blocks, with 33623 for KBE.
    const QStringList lines = {"",        "A100=2", "if color = Кафяв",      "42189=1", "else",
                               "42083=1", "endif",  "",                      "if catalogue = VivaPlast",
                               "33460=1", "endif",  "",                      "if catalogue = KBE",
                               "33623=1", "endif",  ""};
    EXPECT_EQ(cells[0].accessories, lines.join(QStringLiteral("\r\n")));
    for (const char* id : {"A100", "42083", "42189", "33460", "33623"})
        EXPECT_TRUE(catalog->scalar(QStringLiteral("SELECT 1 FROM Accessories WHERE Id = ?"), {QString::fromLatin1(id)})
                        .isValid())
            << id;
    // A brown version alone is a plain line; a cell of pair articles alone is written too.
    const QList<QStringList> more = {{"ШКФ: 401 - 600"}, {"ВКФ: 1 - 500"}, {"1", "42189", "x"}, {"ВКФ: 501 - 800"},
                                     {"1", "42084", "x"}};
    // The same generator object runs a second time, so nothing read for PAIRS may carry over into
    // PAIRS2.
    const KitGeneratorResult r2 = runKitGenerator(sheetOf(more), g, QStringLiteral("PAIRS2"), *catalog, options);
    ASSERT_TRUE(r2.done);
    const QList<KitCell> c2 = readCells(*catalog, QStringLiteral("PAIRS2"));
    ASSERT_EQ(c2.size(), 2);
    EXPECT_EQ(c2[0].accessories, QStringLiteral("\r\n42189=1"));
    EXPECT_EQ(c2[1].accessories, QStringLiteral("\r\nif color = Кафяв\r\n42192=1\r\nelse\r\n42084=1\r\nendif\r\n"));
}

}  // namespace vx::catalogue::kits::test
