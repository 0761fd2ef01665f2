// The glass-pack materials sheet and the pack rows under the blind and net
// cost sheets: their worked lines, totals of the exact amounts, the merge
// rule and their row arithmetic.

#include "cost_sheet_fixture.h"

#include "platform/vb/vb_number.h"

namespace vx::reports::cost_sheet_test {
namespace {

using GlassPackSheet = CostSheetFixture;
using PackRows = CostSheetFixture;

// A glazing accessory of a pack whose materials are listed (s13 "1").
QVariantMap glazingAccessory(const QString& code, double amount, double percent = 0, double price = 1,
                             const QString& module = QString())
{
    // Quantity and factor are 1 and no scrap is given, so amount alone drives the money columns.
    // It goes straight into a8; price fills the price cell and takes part in matching articles.
    return {{"s0", code}, {"s2", "pcs"}, {"s7", "pcs"}, {"s4", "EUR"}, {"s13", "1"}, {"a0", 1}, {"a3", 1},
            {"a4", price}, {"a7", 1}, {"a8", amount}, {"a13", percent}, {"s14", module}};
}

TEST_F(GlassPackSheet, TheWorkedLinesAndTotalsOfTheExactAmounts)
{
    // 4 pieces of 1.2 m priced per kg at 0.5 kg/m, 7.2, 10 % scrap, group 5 %.
    add("Report8", {{"s0", "SPACER"}, {"s1", "Spacer"}, {"s2", "m"}, {"s7", "kg"}, {"s4", "EUR"}, {"s13", "1"},
                    {"a0", 1.2}, {"a3", 4}, {"a4", 1.5}, {"a7", 0.5}, {"a8", 7.2}, {"a10", 10}, {"a13", 5}});
    // Left out: an accessory of a pack whose materials are not listed.
    add("Report8", {{"s0", "OTHER"}, {"s13", "0"}, {"a0", 1}, {"a3", 1}, {"a8", 1}});
    // A glass of 1.2 m2 twice at 30 per m2, 5 % scrap.
    add("Report7", {{"s0", "GLASS4"}, {"s1", "Float 4 mm, a comment longer than forty characters"}, {"s2", "EUR"},
                    {"s7", "30"}, {"a0", 1.2}, {"a2", 2}, {"a3", 72}, {"a4", 5}, {"a5", 3.6}, {"a11", 1}});
    add("Report7", {{"s0", "GLASS6"}, {"a0", 1}, {"a2", 1}, {"a3", 10}, {"a11", 0}});
    // Two amounts of 10.004: the total adds the exact amounts.
    add("Report8", glazingAccessory("X1", 10.004));
    add("Report8", glazingAccessory("X2", 10.004));
    SheetPos& pos = run.pos(QStringLiteral("GlMat"));
    EXPECT_EQ(Print_Razb_Glass_pack(run, pos, services).status, WriterResult::Status::Written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(cell(pos, 0, 0).toString(), QStringLiteral("T7712;15"));
    EXPECT_EQ(cell(pos, 18, 3).toString(), QStringLiteral("T141"));
    EXPECT_FALSE(cell(pos, 19, 3).isValid() && !cell(pos, 19, 3).isNull()) << "no long-text column";
    const QStringList expected[] = {
        {"GLASS4", "Float 4 mm, a comment longer than forty characters", "2.4", "m2", "1", "2.4", "m2", "30", "EUR/m2",
         "72", "EUR", "5", "75.6", "EUR", "0", "75.6", "EUR", " ", " "},
        {"SPACER", "Spacer", "4.8", "m", "0.5", "2.4", "kg", "1.5", "EUR/kg", "7.2", "EUR", "10", "7.92", "EUR", "5",
         "8.32", "EUR", " ", " "},
        {"X1", " ", "1", "pcs", "1", "1", "pcs", "1", "EUR/pcs", "10", "EUR", "0", "10", "EUR", "0", "10", "EUR", " ", " "},
    };
    // The glass makes 1.2 * 2 = 2.4 m2, at 30 that is 72, plus 5 % 75.6. The spacer's 7.2 grows to
    // 7.92 with scrap and to 8.316 with the group percentage, shown as 8.32. The glass stands
    // first although its row was added after the spacer, and its name is shown whole beyond forty
    // characters.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rowTexts(pos, 4 + i, 18), expected[i]) << i;
    // Row 8 closes the lines and row 10 repeats the sums as the grand total. Column 9 is 72 + 7.2
    // + 20.008 = 99.208, shown as 99.21; adding the cells as shown, with two tens, would give
    // 99.2.
    for (int row : {8, 10}) {
        EXPECT_EQ(cell(pos, 9, row).toDouble(), vx::vb::Round(72 + 7.2 + 20.008, 2)) << row;
        EXPECT_EQ(cell(pos, 12, row).toDouble(), vx::vb::Round(75.6 + 7.92 + 20.008, 2)) << row;
        EXPECT_EQ(cell(pos, 15, row).toDouble(), vx::vb::Round(75.6 + 8.316 + 20.008, 2)) << row;
    }
    EXPECT_EQ(cell(pos, 8, 10).toString(), QStringLiteral("T142"));
    EXPECT_EQ(pos.row, 11);
}

TEST_F(GlassPackSheet, TwentyPointZeroOneFromTwoLinesOfTenPointZeroZeroFour)
{
    add("Report8", glazingAccessory("X1", 10.004));
    add("Report8", glazingAccessory("X2", 10.004));
    SheetPos& pos = run.pos(QStringLiteral("GlMat"));
    Print_Razb_Glass_pack(run, pos, services);
    // Each line shows 10, yet the exact sum is 20.008 and shows as 20.01: rounding applies to the
    // cell, not to the amount that is added up.
    EXPECT_EQ(cell(pos, 9, 4).toDouble(), 10);
    EXPECT_EQ(cell(pos, 9, 5).toDouble(), 10);
    EXPECT_EQ(cell(pos, 9, 6).toDouble(), 20.01);
    EXPECT_EQ(cell(pos, 9, 8).toDouble(), 20.01);
}

TEST_F(GlassPackSheet, GroupsOfOneArticleMergeAndOthersStayApart)
{
    // Same article, percentages 5 and 10: one line, a4 = 105 + 220.
    add("Report8", glazingAccessory("A", 100, 5));
    add("Report8", glazingAccessory("a", 200, 10));
    // Same code at another unit price: a line of its own.
    add("Report8", glazingAccessory("B", 100, 0, 1));
    add("Report8", glazingAccessory("B", 50, 0, 2));
    SheetPos& pos = run.pos(QStringLiteral("GlMat"));
    Print_Razb_Glass_pack(run, pos, services);
    EXPECT_EQ(usedRows(pos, 4, 7, 0), (QStringList{"4:A", "5:B", "6:B"}));
    // Codes A and a make one line of 100 + 200 = 300. Its percentage cell keeps the 5 of the first
    // part, while the final amount adds each part at its own percentage, 105 + 220 = 325. The
    // cells of a merged row therefore do not multiply out: 300 plus 5 % would be 315.
    EXPECT_EQ(cell(pos, 9, 4).toDouble(), 300);
    EXPECT_EQ(cell(pos, 14, 4).toDouble(), 5);
    EXPECT_EQ(cell(pos, 15, 4).toDouble(), 325);
    // The two B lines are checked by their sum, which leaves their order among themselves open.
    EXPECT_EQ(cell(pos, 9, 5).toDouble() + cell(pos, 9, 6).toDouble(), 150);
}

TEST_F(GlassPackSheet, ByModuleHeadingsInTheTextOrderAndNoModuleFirst)
{
    add("Report8", glazingAccessory("A", 1, 0, 1, "12/9"));
    add("Report8", glazingAccessory("B", 2, 0, 1, "12/9"));
    add("Report8", glazingAccessory("C", 3, 0, 1, "12/10"));
    add("Report8", glazingAccessory("D", 4, 0, 1, "12/10"));
    add("Report8", glazingAccessory("E", 5, 0, 1, "12/10"));
    // No "/": first, under no heading, outside the module totals.
    add("Report8", glazingAccessory("Z", 100, 0, 1, "13"));
    // Turns on the grouping by module, so it has to be set before the writer is called.
    run.byModuleArg = -1;
    SheetPos& pos = run.pos(QStringLiteral("GlMat"));
    EXPECT_EQ(Print_Razb_Glass_pack(run, pos, services).status, WriterResult::Status::Written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    QStringList got;
    for (int r = 4; r <= 20; ++r) {
        const QStringList cells = rowTexts(pos, r, 9);
        if (!cells.join(QString()).isEmpty())
            got << QStringLiteral("%1:%2|%3|%4").arg(r).arg(cells[0], cells[8], cells[9]);
    }
    // Headings follow the text order, in which 12/10 comes before 12/9 because 1 sorts before 9.
    // The module totals are 3 + 4 + 5 = 12 and 1 + 2 = 3; the grand total also takes in the 100 of
    // Z, which makes 115. Two free rows part the modules, and one stands before the grand total.
    EXPECT_EQ(got, (QStringList{"4:Z|EUR/pcs|100", "5:T263 12     T264 10||", "6:C|EUR/pcs|3", "7:D|EUR/pcs|4",
                                "8:E|EUR/pcs|5", "9:|T262|12", "12:T263 12     T264 9||", "13:A|EUR/pcs|1",
                                "14:B|EUR/pcs|2", "15:|T262|3", "17:|T142|115"}));
    EXPECT_EQ(pos.row, 18);
}

TEST_F(GlassPackSheet, NoMaterialsAndAbsentAmounts)
{
    SheetPos& pos = run.pos(QStringLiteral("GlMat"));
    Print_Razb_Glass_pack(run, pos, services);
    // Without materials only the title and the headings are written. usedRows looks at column 0
    // alone here, so it is the row of 4 below that shows no totals followed.
    EXPECT_EQ(usedRows(pos, 0, 8, 0), (QStringList{"0:T7712;15", "3:T123"}));
    EXPECT_EQ(pos.row, 4);

    freshRun();
    QVariantMap absent = glazingAccessory("N", 0);
    // Replaces the 0 already under a8, so the stored amount is NULL and not zero.
    absent.insert("a8", QVariant());
    add("Report8", absent);
    add("Report8", glazingAccessory("M", 2.5));
    SheetPos& again = run.pos(QStringLiteral("GlMat"));
    // The unknown amount leaves its cell and the totals it reaches empty.
    EXPECT_EQ(Print_Razb_Glass_pack(run, again, services).status, WriterResult::Status::Incomplete);
    EXPECT_EQ(rowTexts(again, 5, 0), QStringList{"N"});
    EXPECT_FALSE(cell(again, 9, 5).isValid() && !cell(again, 9, 5).isNull());
    // M keeps its 2.5, but the grand total is empty, as 2.5 alone would pass for a complete sum.
    // The position still moves on past the total, and the Incomplete status tells the caller.
    EXPECT_EQ(cell(again, 9, 4).toDouble(), 2.5);
    EXPECT_EQ(cell(again, 8, 8).toString(), QStringLiteral("T142"));
    EXPECT_FALSE(cell(again, 9, 8).isValid() && !cell(again, 9, 8).isNull());
    EXPECT_EQ(again.row, 9);
}

// A priced accessory of a blind (Report12) or net (Report14).
QVariantMap packAccessory(const QString& code, double amount, double price = 1, const QString& unit = QStringLiteral("pcs"))
{
    // Two pieces with 10 % scrap, marked as priced by a14 = 1. The amount is stored as given and
    // is not worked out from price and quantity.
    return {{"s0", code}, {"s1", QString(code + QStringLiteral(" name"))}, {"s2", unit}, {"s7", unit}, {"s4", "EUR"},
            {"a0", 1}, {"a3", 2}, {"a4", price}, {"a7", 1}, {"a8", amount}, {"a10", 10}, {"a14", 1}};
}

TEST_F(PackRows, RowArithmeticMergeAndTotals)
{
    // Both writers share one signature and one layout and differ here only in table and title
    // text, so one set of checks serves both. The second writes over the cells of the first on the
    // same sheet.
    struct Case {
        const char* table;
        WriterResult (*writer)(ReportRun&, SheetPos&, int32_t, const CostSheetServices&);
        int title;
    } cases[] = {{"Report12", &Print_Blinds_pack, 300}, {"Report14", &Print_Mosquito_pack, 305}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        workDb->execute(QStringLiteral("DELETE FROM %1").arg(table));
        add(table, packAccessory("b", 10.004));
        add(table, packAccessory("B", 10.004));      // another case: the same line
        add(table, packAccessory("A", 1, 1, "m"));
        add(table, packAccessory("A", 1, 1, "pcs")); // another unit: a line of its own
        add(table, {{"s0", "NOT"}, {"a0", 1}, {"a3", 1}, {"a8", 99}, {"a14", 0}});
        SheetPos pos;
        pos.index = 1;
        EXPECT_EQ(c.writer(run, pos, 7, services).status, WriterResult::Status::Written);
        EXPECT_EQ(cell(pos, 0, 7).toString(), QStringLiteral("T%1").arg(c.title) + run.ReportTitle);
        EXPECT_EQ(rowTexts(pos, 8, 13).join(u','), QStringLiteral("T123,T124,T125,T126,T127,T128,T129,T130,T131,"
                                                                   "T132,T133,T134,T135,T136"));
        EXPECT_EQ(usedRows(pos, 9, 11, 1), (QStringList{"9:A|A name", "10:A|A name", "11:b|b name"}));
        // The rows b and B merge under the first spelling: 2 + 2 = 4 pieces, 20.008 shown as
        // 20.01, and with 10 % scrap 22.0088 shown as 22.01. The totals below add the exact
        // amounts, 22.0088 + 1.1 + 1.1 = 24.2088, shown as 24.21.
        EXPECT_EQ(rowTexts(pos, 11, 13),
                  (QStringList{"b", "b name", "4", "pcs", "1", "4", "pcs", "1", "EUR/pcs", "20.01", "EUR", "10", "22.01",
                               "EUR"}));
        EXPECT_EQ(rowTexts(pos, 12, 13), (QStringList{"", "", "", "", "", "", "", "", "T262", "22.01", "EUR", "",
                                                      "24.21", "EUR"}));
        EXPECT_EQ(pos.row, 13);
        EXPECT_TRUE(errors.isEmpty());
    }
}

// An accessory amount the bill of materials left unknown: its cells and the
// totals of the pack rows stay empty instead of counting 0, the error line
// names it and the cost sheet is Incomplete to the run.
TEST_F(PackRows, AnUnknownAmountLeavesTheTotalsEmptyAndIsTold)
{
    // The sheet writers take no start row and pass the result of their pack block on: the logged
    // error carries the name of the block, while the status and the skipped codes come back from
    // the sheet writer.
    struct Case {
        const char* sheet;
        const char* table;
        WriterResult (*writer)(ReportRun&, SheetPos&, const CostSheetServices&);
        const char* prefix;
    } cases[] = {{"BlindAcc", "Report12", &Print_BlindsAcc_Sheet, "Error Print_Blinds_pack:  - "},
                 {"MosqAcc", "Report14", &Print_MosquitoAcc_Sheet, "Error Print_Mosquito_pack:  - "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        freshRun();
        // freshRun keeps the logged errors, so they are cleared here for the count of one below to
        // hold in the second case too.
        errors.clear();
        const QString table = QLatin1String(c.table);
        add(table, packAccessory("HK-12", 14.37));
        QVariantMap absent = packAccessory("HK-31", 0);
        absent.insert("a8", QVariant());
        add(table, absent);
        SheetPos& pos = run.pos(QLatin1String(c.sheet));
        const WriterResult r = c.writer(run, pos, services);
        EXPECT_EQ(r.status, WriterResult::Status::Incomplete);
        EXPECT_EQ(r.skipped, QStringList{"HK-31"});
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QLatin1String(c.prefix)) && errors[0].contains(QLatin1String("HK-31")))
            << errors[0].toStdString();
        // Title at 0, the pack rows from row 3: title, headings, two lines, totals.
        EXPECT_EQ(usedRows(pos, 5, 6, 0), (QStringList{"5:HK-12", "6:HK-31"}));
        EXPECT_EQ(cell(pos, 9, 5).toDouble(), 14.37);
        EXPECT_EQ(cell(pos, 8, 7).toString(), QStringLiteral("T262"));
        // Columns 9 and 12 hold the amount without and with scrap. Counting the unknown amount as
        // 0 would put 14.37 and 15.81 into the totals row, which would look complete.
        for (int col : {9, 12}) {
            EXPECT_TRUE(cell(pos, col, 6).isNull()) << col;
            EXPECT_TRUE(cell(pos, col, 7).isNull()) << col << " " << cell(pos, col, 7).toString().toStdString();
        }
        EXPECT_EQ(pos.row, 8);
        workDb->execute(QStringLiteral("DELETE FROM %1").arg(table));
    }
}

TEST_F(PackRows, NoAccessoriesWriteNothing)
{
    SheetPos pos;
    pos.index = 1;
    // With no accessories not even the title is written, yet the position moves from the start row
    // 5 to 6 and the status is Written: an empty block is not an error.
    EXPECT_EQ(Print_Blinds_pack(run, pos, 5, services).status, WriterResult::Status::Written);
    EXPECT_EQ(usedRows(pos, 0, 10, 13), QStringList());
    EXPECT_EQ(pos.row, 6);
    // Without its table the block fails. Each test has its own databases, so the drop does not
    // reach the others.
    workDb->execute(QStringLiteral("DROP TABLE Report14"));
    EXPECT_EQ(Print_Mosquito_pack(run, pos, 5, services).status, WriterResult::Status::Failed);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error Print_Mosquito_pack:  - "))) << errors[0].toStdString();
    EXPECT_EQ(pos.row, 6) << "a failed block leaves the row as it was";
}

}  // namespace
}  // namespace vx::reports::cost_sheet_test
