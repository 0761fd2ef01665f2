// The prime-cost sheet as written: rows of a plain and a by-module sheet,
// totals of the rounded cells, codes by ChangeIdChoice, a sheet continued
// from a given row, and an absent amount.

#include "cost_sheet_fixture.h"

#include "platform/vb/vb_number.h"

#include <map>

namespace vx::reports::cost_sheet_test {
namespace {

using PrimeCostSheet = CostSheetFixture;

// An accessory of Report4 with one piece at the given amount.
QVariantMap accessory(const QString& code, double amount, const QString& module = QString())
{
    // With a count of 1 the unit price in a4 and the line amount in a8 are the same figure, so a
    // test can expect its amount unchanged in both the price and the total columns. Left out, the
    // module is an empty s14, which is enough for a plain sheet.
    return {{"s0", code}, {"s1", QString(code + QStringLiteral("-name"))}, {"s2", "pcs"}, {"s7", "pcs"}, {"s4", "EUR"}, {"a0", 1}, {"a3", 1},
            {"a4", amount}, {"a7", 1}, {"a8", amount}, {"s14", module}};
}

// One set of five material rows goes through the plain and then the by-module layout. The amounts
// 2, 1, 1, 3 and 1 add up to 8 either way; by module they split into 3 for 12/7 and 5 for 12/9,
// and the sheet closes with the same 8.
TEST_F(PrimeCostSheet, PlainAndByModuleRows)
{
    struct Case {
        bool byModule;
        QStringList usedRows;  // column 0, 8, 9 and 15 of the used rows
        int32_t next;
    } cases[] = {
        // Five lines: ordered by block letter (A, B, D, G), then code.
        {false,
         {"0:T12212;15", "3:T123|T131|T132|T138", "4:P|EUR/m|2|2", "5:A1|EUR/pcs|1|1", "6:A2|EUR/pcs|1|1",
          "7:GP|EUR/m2|3|3", "8:A3|EUR/pcs|1|1", "9:|T262|8|8", "11:|T142|8|8"},
         12},
        // Two modules of two and three lines.
        {true,
         {"0:T12212;15", "3:T123|T131|T132|T138", "4:T263 12     T264 7|||", "5:A1|EUR/pcs|1|1", "6:P|EUR/m|2|2",
          "7:|T262|3|3", "10:T263 12     T264 9|||", "11:A2|EUR/pcs|1|1", "12:A3|EUR/pcs|1|1", "13:GP|EUR/m2|3|3",
          "14:|T262|5|5", "16:|T142|8|8"},
         17},
    };
    // The unit cell joins a currency and a unit that sit in different columns from table to table:
    // s7 and s6 here give EUR/m, while an accessory keeps its currency in s4.
    add("Report1", {{"s0", "P"}, {"s2", "line"}, {"s6", "m"}, {"s7", "EUR"}, {"a0", 1}, {"a5", 1}, {"a6", 1}, {"a7", 2},
                    {"a8", 2}, {"a9", 1}, {"s14", "12/7"}});
    add("Report4", accessory("A1", 1, "12/7"));
    add("Report4", accessory("A2", 1, "12/9"));
    add("Report10", accessory("A3", 1, "12/9"));
    // This row names only the currency, in s2; the m2 of the expected EUR/m2 comes from the
    // writer, not from the data.
    add("Report3", {{"s0", "GP"}, {"s2", "EUR"}, {"s7", "3"}, {"a0", 1}, {"a2", 1}, {"a3", 3}, {"a10", 1}, {"s14", "12/9"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byModule);
        // Each layout has to start on an untouched position. With the row left at 12 by the plain
        // case, the writer would continue below it and leave out the title the second case expects
        // in row 0.
        freshRun();
        run.byModuleArg = c.byModule ? -1 : 0;
        SheetPos& pos = run.pos(QStringLiteral("PrCostS"));
        EXPECT_EQ(Print_Self_Price1(run, pos, services).status, WriterResult::Status::Written);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        QStringList got;
        // Rows and columns count from 0, and row 20 lies past the last row either case uses, so a
        // stray line below the closing total would show up in the comparison. Blank spacer rows
        // are skipped, which is why the expected numbers jump, as from 9 to 11.
        for (int r = 0; r <= 20; ++r) {
            const QStringList cells = rowTexts(pos, r, 19);
            if (cells.join(QString()).trimmed().isEmpty())
                continue;
            got << QStringLiteral("%1:").arg(r)
                    + (r == 0 ? cells[0] : QStringList{cells[0], cells[8], cells[9], cells[15]}.join(u'|'));
        }
        EXPECT_EQ(got, c.usedRows);
        EXPECT_EQ(pos.row, c.next);
        // The cell helper takes the column before the row: this is column 19 of the heading row 3.
        EXPECT_EQ(cell(pos, 19, 3).toString(), QStringLiteral("T344"));
    }
}

// Under a decimal comma the unit-price column holds number cells, whatever
// form the bill of materials kept the price in: a profile's number, the
// catalogue's price texts of packs, glasses, blinds and nets with a point;
// a price formula stays its text. The glass order list's column likewise.
TEST_F(PrimeCostSheet, UnitPricesAreNumberCellsUnderADecimalComma)
{
    // The override is global to the process. Clearing it in a destructor covers the early return
    // of a failed ASSERT too, so the comma does not reach the tests that run afterwards.
    struct CommaScope {
        CommaScope() { vb::setDecimalSeparatorOverride(u','); }
        ~CommaScope() { vb::setDecimalSeparatorOverride(QChar()); }
    } comma;
    add("Report1", {{"s0", "VF7001"}, {"s2", "line"}, {"s6", "m"}, {"s7", "EUR"}, {"a0", 1.273}, {"a5", 1}, {"a6", 1},
                    {"a7", 6.4}, {"a8", 8.15}, {"a9", 1.273}});
    add("Report3", {{"s0", "4-16-4LE"}, {"s1", "pack"}, {"s2", "EUR"}, {"s7", "38.50"}, {"s3", "12/7/1"}, {"a0", 1.5}, {"a2", 1},
                    {"a3", 57.75}, {"a7", 1103}, {"a8", 1367}, {"a10", 1}});
    add("Report7", {{"s0", "FLOAT4"}, {"s1", "glass"}, {"s2", "EUR"}, {"s7", "9.5"}, {"a0", 1.5}, {"a2", 1}, {"a3", 14.25},
                    {"a10", 1}});
    // The formula holds a decimal comma of its own, yet it has to come through letter for letter,
    // not as a number read from part of it.
    add("Report7", {{"s0", "FLOAT6"}, {"s1", "glass"}, {"s2", "EUR"}, {"s7", "S*12+P*1,5"}, {"a0", 1}, {"a2", 1},
                    {"a3", 20}, {"a10", 1}});
    add("Report11", {{"s0", "BL-ROLL"}, {"s1", "blind"}, {"s2", "EUR"}, {"s7", "42.00"}, {"a0", 1.829}, {"a2", 1},
                     {"a3", 76.82}, {"a10", 1}});
    // This price text is written with a comma, unlike the other catalogue prices, and has to end
    // as the number 16.5 just as 38.50 ends as 38.5.
    add("Report13", {{"s0", "NET-STD"}, {"s1", "net"}, {"s2", "EUR"}, {"s7", "16,50"}, {"a0", 1.2}, {"a2", 1}, {"a3", 19.8},
                     {"a10", 1}});
    SheetPos& pos = run.pos(QStringLiteral("PrCostS"));
    ASSERT_EQ(Print_Self_Price1(run, pos, services).status, WriterResult::Status::Written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const std::map<QString, QVariant> expected = {
        {"VF7001", 6.4},   {"4-16-4LE", 38.5}, {"FLOAT4", 9.5}, {"FLOAT6", QStringLiteral("S*12+P*1,5")},
        {"BL-ROLL", 42.0}, {"NET-STD", 16.5},
    };
    std::map<QString, QVariant> got;
    // Lines are found by their code, so the test does not depend on the order of the blocks. Total
    // rows carry no expected code in column 0 and drop out.
    for (int r = 4; r < pos.row; ++r)
        if (const QString code = cell(pos, 0, r).toString(); expected.count(code))
            got[code] = cell(pos, 7, r);
    // Stopping here on a missing line matters: the lookups below use operator[], which would
    // quietly insert an empty value for a code that was not found.
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [code, value] : expected) {
        SCOPED_TRACE(code.toStdString());
        // QVariant promotes numbers when it compares them, so an int 42 would equal 42.0; the type
        // check holds the cell to a double, and the formula to a text.
        EXPECT_EQ(got[code].typeId(), value.typeId());
        EXPECT_EQ(got[code], value);
    }

    SheetPos& glass = run.pos(QStringLiteral("Glaz"));
    ASSERT_EQ(Print_GlassesList(run, glass, services).status, WriterResult::Status::Written);
    const QVariant price = cell(glass, 10, 4);
    EXPECT_EQ(price.typeId(), QMetaType::Double) << usedRows(glass, 0, 12, 13).join(u'\n').toStdString();
    EXPECT_EQ(price.toDouble(), 38.5);
}

// Both amounts are 10.004 and show as 10. Adding the unrounded values would give 20.008, so a
// total of exactly 20 proves that the rounded cells were added. Row 6 is the block's total and row
// 8 the closing one.
TEST_F(PrimeCostSheet, TotalsAddTheRoundedCells)
{
    add("Report4", accessory("A", 10.004));
    add("Report4", accessory("B", 10.004));
    SheetPos& pos = run.pos(QStringLiteral("PrCostS"));
    EXPECT_EQ(Print_Self_Price1(run, pos, services).status, WriterResult::Status::Written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(cell(pos, 9, 4).toDouble(), 10);
    EXPECT_EQ(cell(pos, 9, 5).toDouble(), 10);
    for (int row : {6, 8}) {
        EXPECT_EQ(cell(pos, 9, row).toDouble(), 20) << row;
        EXPECT_EQ(cell(pos, 12, row).toDouble(), 20) << row;
        EXPECT_EQ(cell(pos, 15, row).toDouble(), 20) << row;
        EXPECT_EQ(cell(pos, 10, row).toString(), QStringLiteral("EUR"));
    }
    EXPECT_EQ(pos.row, 9);
}

// A line whose amount its table holds as absent: its cells stay empty, and
// so do the totals it reaches, rather than totals that leave it out; the
// sheet is finished, its error line names the line and the run hears
// Incomplete. Both sheets of this layout, plain and by module.
TEST_F(PrimeCostSheet, AnUnknownAmountLeavesItsTotalsEmptyAndIsTold)
{
    struct Case {
        QString sheet;
        bool byModule;
        int unknownRow;   // the line without an amount
        // It is -1 for a plain sheet, where no total is free of the unknown line and the check is
        // passed over.
        int knownTotal;   // the total of the module that has none
        int emptyTotals[2];
    } cases[] = {
        {"PrCostS", false, 5, -1, {6, 8}},
        {"PrCostS", true, 10, 6, {11, 13}},
        {"GlMat", false, 5, -1, {6, 8}},
        {"GlMat", true, 10, 6, {11, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet.toStdString() + (c.byModule ? " by module" : ""));
        // The cases share one database and add their rows anew, so rows left from the case before
        // would be printed again and shift the row numbers.
        for (const char* t : {"Report4", "Report8"})
            workDb->execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        const QString table = c.sheet == QLatin1String("PrCostS") ? QStringLiteral("Report4") : QStringLiteral("Report8");
        QVariantMap known = accessory("A", 12.73, "12/7");
        QVariantMap absent = accessory("C", 14.37, "12/9");
        // Only the line amount goes; the unit price in a4 stays at 14.37. The writer must not fill
        // the gap by working the amount out from the price.
        absent.insert("a8", QVariant());
        for (QVariantMap* r : {&known, &absent})
            r->insert("s13", "1");
        add(table, known);
        add(table, absent);
        freshRun();
        errors.clear();
        run.byModuleArg = c.byModule ? -1 : 0;
        SheetPos& pos = run.pos(c.sheet);
        const WriterResult result =
            c.sheet == QLatin1String("PrCostS") ? Print_Self_Price1(run, pos, services) : Print_Razb_Glass_pack(run, pos, services);
        EXPECT_EQ(result.status, WriterResult::Status::Incomplete);
        EXPECT_EQ(result.skipped, QStringList{"C"});
        // The empty totals bring no error lines of their own: one unknown amount gives one line.
        // The ASSERT also guards the access to errors[0].
        ASSERT_EQ(errors.size(), 1);
        const QString prefix = c.sheet == QLatin1String("PrCostS") ? QStringLiteral("Error Print_Self_Price1:  - ")
                                                                   : QStringLiteral("Error Print_Razb_Glass_pack:  - ");
        // Neither prefix contains a capital C, so the one found must stand in the text after it.
        EXPECT_TRUE(errors[0].startsWith(prefix) && errors[0].contains(u'C')) << errors[0].toStdString();
        EXPECT_EQ(cell(pos, 0, c.unknownRow).toString(), QStringLiteral("C"));
        // A null cell is asked for, not a zero, since a zero would read as a known amount.
        for (int col : {9, 12, 15})
            EXPECT_TRUE(cell(pos, col, c.unknownRow).isNull()) << col;
        if (c.knownTotal >= 0)
            EXPECT_EQ(cell(pos, 9, c.knownTotal).toDouble(), 12.73);
        for (int row : c.emptyTotals) {
            // The second of the two rows is the closing total with its own caption. The captions
            // and the currency are still written; only the amounts stay away.
            EXPECT_EQ(cell(pos, 8, row).toString(), QString::fromLatin1(row == c.emptyTotals[1] ? "T142" : "T262")) << row;
            for (int col : {9, 12, 15})
                EXPECT_TRUE(cell(pos, col, row).isNull()) << row << ":" << col << " " << cell(pos, col, row).toString().toStdString();
            EXPECT_EQ(cell(pos, 10, row).toString(), QStringLiteral("EUR"));
        }
        EXPECT_EQ(pos.row, c.emptyTotals[1] + 1);
    }
}

TEST_F(PrimeCostSheet, CodesAndNamesByChangeIdChoice)
{
    add("Report4", accessory("A", 1));
    add("Report4", accessory("NOSUB", 1));
    services.substitutionId = [](const QString& id, int16_t mode) {
        return mode >= 1 && id == QLatin1String("A") ? QStringLiteral("A-report") : id;
    };
    services.substitutionName = [](const QString& id, int16_t mode, const QString& name) {
        return mode >= 1 && id == QLatin1String("A") ? QStringLiteral("A report name") : name;
    };
    // Choice 1 replaces both code and name; choice 2 replaces the code and puts the line's own
    // code where the name was. A and A-report both sort before NOSUB, so the lines stay in rows 4
    // and 5.
    struct Case {
        int16_t choice;
        QStringList a;
        QStringList nosub;
    } cases[] = {
        {0, {"A", "A-name"}, {"NOSUB", "NOSUB-name"}},
        {1, {"A-report", "A report name"}, {"NOSUB", "NOSUB-name"}},
        {2, {"A-report", "A"}, {"NOSUB", "NOSUB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        freshRun();
        run.ChangeIdChoice = c.choice;
        SheetPos& pos = run.pos(QStringLiteral("PrCostS"));
        Print_Self_Price1(run, pos, services);
        EXPECT_EQ(rowTexts(pos, 4, 1), c.a);
        EXPECT_EQ(rowTexts(pos, 5, 1), c.nosub);
    }
}

TEST_F(PrimeCostSheet, AGivenRowContinuesTheSheetWithoutTitle)
{
    add("Report4", accessory("A", 1));
    SheetPos& pos = run.pos(QStringLiteral("PrCostS"));
    Print_Self_Price1(run, pos, services);
    // Copied before the second call because pos is a reference into the run; an unchanged index
    // shows that the writer took no new sheet.
    const int32_t index = pos.index;
    pos.row = 20;
    Print_Self_Price1(run, pos, services);
    EXPECT_EQ(pos.index, index);
    EXPECT_EQ(cell(pos, 0, 21).toString(), QStringLiteral("A"));
    // The total follows directly below A, so the second call printed the line once and did not add
    // it to the one gathered by the first call.
    EXPECT_EQ(cell(pos, 8, 22).toString(), QStringLiteral("T262"));
    EXPECT_EQ(cell(pos, 8, 24).toString(), QStringLiteral("T142"));
    EXPECT_EQ(pos.row, 25);
}

TEST_F(PrimeCostSheet, NoMaterialGivesTitleAndHeadingsOnly)
{
    // Having nothing to print counts as success: the status is Written, no total rows appear, and
    // the next free row is 4, right below the headings.
    SheetPos& pos = run.pos(QStringLiteral("PrCostS"));
    EXPECT_EQ(Print_Self_Price1(run, pos, services).status, WriterResult::Status::Written);
    EXPECT_EQ(usedRows(pos, 0, 10, 0), (QStringList{"0:T12212;15", "3:T123"}));
    EXPECT_EQ(pos.row, 4);
}

TEST_F(PrimeCostSheet, AFailingBlockEndsTheSheetWithItsErrorLineAndKeepsTheLinesBefore)
{
    add("Report4", accessory("A", 1));
    // Report4 is gathered before Report5, so the accessory is already in ReportTotal when the
    // missing table stops the run. Nothing is rolled back, hence the count of 1 at the end, while
    // the sheet itself is only taken after gathering.
    workDb->execute(QStringLiteral("DROP TABLE Report5"));
    SheetPos& pos = run.pos(QStringLiteral("PrCostS"));
    EXPECT_EQ(Print_Self_Price1(run, pos, services).status, WriterResult::Status::Failed);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error Print_Self_Price1:  - "))) << errors[0].toStdString();
    EXPECT_EQ(pos.row, 0) << "no sheet was taken";
    EXPECT_EQ(workDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ReportTotal")).toInt(), 1);
}

}  // namespace
}  // namespace vx::reports::cost_sheet_test
