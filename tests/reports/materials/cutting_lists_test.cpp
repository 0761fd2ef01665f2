// The cutting scheme, the arc pieces and the medial results: their sources,
// millimetre lengths, module blocks, amounts and error lines.

#include "materials_fixture.h"

namespace materials_test {

namespace {

// A straight Report1 piece: s14 holds the offer/module text, s3 the place, and lengths go in as
// metres. The medial results read a14, which is 10 mm shorter than a0, so a 1 m piece shows 1000
// on the cutting scheme and 990 on the medial sheet; a writer reading the wrong column is noticed.
QVariantMap piece(const QString& s14, const QString& place, double metres, int count)
{
    return {{"s0", "VF7001"}, {"s1", "Frame 70"}, {"s2", "line"}, {"s3", place}, {"s8", "VX70"}, {"s9", "PVC"},
            {"s14", s14},     {"a0", metres},     {"a1", 45},     {"a2", 45},     {"a5", count}, {"a14", metres - 0.01}};
}

// A bar of module 12/1 for Report4, Report5 or Report8. Unlike piece(), the count stands in a3 and
// the angles in a5 and a6. The text in s6 decides whether the cutting scheme takes the bar, and
// for Report5 the listed mark in s13 does too.
QVariantMap bar(const QString& code, const QString& listed, double metres, int count)
{
    return {{"s0", code},    {"s1", QStringLiteral("Bar %1").arg(code)}, {"s3", "12/1/2/1"}, {"s6", "optima"}, {"s13", listed},
            {"s14", "12/1"}, {"s17", "steel"},      {"a0", metres},     {"a5", 90},         {"a6", 90},
            {"a3", count}};
}

// An arc piece whose amount, value, goes straight into a8. The percentages a10 and a13 keep their
// defaults, so the tests of the sums depend on a8 alone. An empty s14 makes a piece without a
// module.
QVariantMap arc(const QString& code, const QString& s14, double value)
{
    return {{"s0", code}, {"s1", "Arc frame"}, {"s2", "arc"}, {"s3", QStringLiteral("%1/2/TL").arg(s14)}, {"s6", "m"}, {"s7", "EUR"},
            {"s14", s14}, {"a0", 0.5}, {"a3", 90}, {"a4", 500}, {"a5", 1}, {"a6", 1}, {"a7", 1}, {"a8", value},
            {"a9", 0.5}};
}

// Eleven rows that come out as seven on the cutting scheme: two equal pieces become one row, and
// the arc piece, the screw and KB-0 are left out.
void fillCutting(MaterialsRun& t)
{
    t.put("Report1", piece("12/1", "12/1/2/L", 1.23456, 2));
    // Equal to the row before on purpose: the two merge and their counts add up, 2 + 2 = 4.
    t.put("Report1", piece("12/1", "12/1/2/L", 1.23456, 2));
    t.put("Report1", piece("12/1", "12/1/2/T", 0.8, 1));
    t.put("Report1", piece("2/1", "2/1/1/L", 1, 1));
    t.put("Report1", piece("10/1", "10/1/1/L", 1, 1));
    // Differs from the straight pieces of its module by s2, which is what keeps it off the cutting
    // scheme and the medial results.
    QVariantMap arcPiece = piece("12/1", "12/1/2/R", 0.3, 1);
    arcPiece.insert("s2", "arc");
    t.put("Report1", arcPiece);
    t.put("Report4", bar("ST-F70", "0", 1.23456, 2));  // construction bars whatever their mark
    // Marked as listed, but with an empty s6, so it is no bar to cut and must not appear.
    QVariantMap screw = bar("SCREW", "1", 1, 1);
    screw.insert("s6", "");
    t.put("Report4", screw);
    t.put("Report5", bar("KB-0", "0", 0.4, 1));  // its kit is listed as a whole
    t.put("Report5", bar("KB-1", "1", 0.5, 1));
    t.put("Report8", bar("GB-1", "1", 0.6, 4));
}

}  // namespace

TEST_F(MaterialsRun, CuttingSchemeListsPiecesInMillimetresByModuleTextBlockAndCode)
{
    fillCutting(*this);
    SheetPos& pos = run.pos("CutSch");
    ASSERT_TRUE(Print_Razkroj(run, pos, false, services));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The title is language text 164 followed by the run's title "12" from SetUp.
    EXPECT_EQ(text(pos, 0, 0), "T16412");
    EXPECT_EQ(line(pos, 3, 0, 10), "T165|T166|T167|T168|T169|T170|T171|T172|T39|T40|T344");
    // Module texts as text ("10/1" before "12/1" before "2/1"); in a module
    // block "A" by code, longest first, then the glazing bars ("M").
    EXPECT_EQ(line(pos, 4, 0, 10), "VF7001|Frame 70|1000|mm|45|45|1|10/1/1/L|VX70|PVC|Frame 70");
    // Texts the bar does not have, s8 and s9, come out as one blank, not as empty cells.
    EXPECT_EQ(line(pos, 5, 0, 10), "KB-1|Bar KB-1|500|mm|90|90|1|12/1/2/1| | |steel");
    EXPECT_EQ(text(pos, 0, 6), "ST-F70");
    // 1.23456 m is 1234.56 mm, shown as 1234.6; the count 4 is the merged pair.
    EXPECT_EQ(line(pos, 7, 0, 7), "VF7001|Frame 70|1234.6|mm|45|45|4|12/1/2/L");
    EXPECT_EQ(line(pos, 8, 0, 7), "VF7001|Frame 70|800|mm|45|45|1|12/1/2/T");
    // GB-1 would come before KB-1 by code alone; the block letter puts it behind the profiles.
    EXPECT_EQ(line(pos, 9, 0, 7), "GB-1|Bar GB-1|600|mm|90|90|4|12/1/2/1");
    EXPECT_EQ(text(pos, 7, 10), "2/1/1/L");
    // Seven rows from row 4 fill rows 4 to 10, so the next free row is 11. A piece wrongly let in
    // would move this number.
    EXPECT_EQ(pos.row, 11);
    // A bar's length is not rounded; a profile's is, to one decimal.
    EXPECT_NEAR(number(pos, 2, 6), 1234.56, 1e-9);
}

// Both writers run over the same tables in one run, each on its own sheet position.
TEST_F(MaterialsRun, CuttingSchemeAndMedialResultsByModule)
{
    fillCutting(*this);
    SheetPos& cut = run.pos("CutSch");
    ASSERT_TRUE(Print_Razkroj(run, cut, true, services));
    // A module line, the module's rows, then three empty rows before the next module line; none
    // follow the last module. That makes 16 rows from row 4, so the sheet ends at row 20.
    const QStringList expected = {"Offer 10     Module 1", "VF7001", "", "", "",
                                  "Offer 12     Module 1", "KB-1", "ST-F70", "VF7001", "VF7001", "GB-1", "", "", "",
                                  "Offer 2     Module 1", "VF7001"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(text(cut, 0, 4 + i), expected[i]) << "row " << 4 + i;
    EXPECT_EQ(cut.row, 20);

    SheetPos& medial = run.pos("MedRes");
    ASSERT_TRUE(Print_MedialResult(run, medial, true, services));
    EXPECT_EQ(text(medial, 0, 0), "T24812");
    EXPECT_EQ(line(medial, 3, 0, 8), "T165|T166|T167|T168|T169|T170|T171|T172|");
    // The bars are gone, as the medial results list the straight Report1 pieces only. Lengths come
    // from a14: 1.23456 - 0.01 = 1.22456 m, shown as 1224.6.
    const QStringList medialRows = {"Offer 10     Module 1", "VF7001|Frame 70|990|mm|45|45|1|10/1/1/L", "", "", "",
                                    "Offer 12     Module 1", "VF7001|Frame 70|1224.6|mm|45|45|4|12/1/2/L",
                                    "VF7001|Frame 70|790|mm|45|45|1|12/1/2/T", "", "", "",
                                    "Offer 2     Module 1", "VF7001|Frame 70|990|mm|45|45|1|2/1/1/L"};
    for (int i = 0; i < medialRows.size(); ++i) {
        // A module line fills column 0 alone and an empty row nothing, yet line() still joins
        // eight cells. Cutting the trailing separators lets the expected texts stay short.
        QString l = line(medial, 4 + i, 0, 7);
        while (l.endsWith('|'))
            l.chop(1);
        EXPECT_EQ(l, medialRows[i]) << "row " << 4 + i;
    }
    EXPECT_EQ(medial.row, 17);
}

TEST_F(MaterialsRun, CuttingListsShowTheRawMaterialBehindThePlaceWhereItDiffers)
{
    // The raw code is added to the place only when the setting is on and the code differs from the
    // piece's own, with case ignored. An empty raw code counts as different and leaves a bare
    // slash at the end.
    const struct {
        bool useRaw;
        const char* raw;
        const char* place;
    } cases[] = {{true, "VF7001", "12/1/2/L"}, {true, "vf7001", "12/1/2/L"}, {true, "RAW-9", "12/1/2/L/RAW-9"},
                 {true, "", "12/1/2/L/"},       {false, "RAW-9", "12/1/2/L"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.useRaw).arg(c.raw).toStdString());
        // Without this the pieces of earlier cases would stay in the table and row 4 might show
        // one of them.
        work->execute(QStringLiteral("DELETE FROM Report1"));
        settings.useRawMaterials = c.useRaw;
        QVariantMap p = piece("12/1", "12/1/2/L", 1, 1);
        p.insert("s10", c.raw);
        put("Report1", p);
        // The same piece once more as an arc, so that the arc writer has a row to show under the
        // same setting.
        p.insert("s2", "arc");
        put("Report1", p);
        // The two writers share one signature and put the place in column 7; the arc sheet has it
        // in column 5.
        for (auto writer : {&Print_Razkroj, &Print_MedialResult}) {
            SheetPos pos;
            ASSERT_TRUE(writer(run, pos, false, services));
            EXPECT_EQ(text(pos, 7, 4), c.place);
        }
        SheetPos arcs;
        ASSERT_TRUE(Print_ArcRazkroj(run, arcs, false, services));
        EXPECT_EQ(text(arcs, 5, 4), c.place);
    }
}

TEST_F(MaterialsRun, ArcPiecesRowAmountsWithScrapAndGroupPercentage)
{
    settings.currencyText = "EUR";
    // A quarter circle of radius 500 mm is 0.5 x 1.5708 = 0.7854 m, and two pieces make the 1.5708
    // in a9. The amount is taken from a8 as stored: 1.5708 m at 12.5 would give 19.64, not 10.
    put("Report1", {{"s0", "ARC-1"}, {"s1", "Arc frame"}, {"s2", "arc"}, {"s3", "12/1/2/TL"}, {"s6", "m"},
                    {"s7", "EUR"},   {"s8", "VX70"},      {"s9", "PVC"}, {"s14", "12/1"},     {"a0", 0.7854},
                    {"a3", 90},      {"a4", 500},         {"a5", 2},     {"a6", 1},           {"a7", 12.5},
                    {"a8", 10},      {"a9", 1.5708},      {"a10", 5},    {"a11", 0.07854},    {"a13", 10}});
    SheetPos& pos = run.pos("Arcs");
    ASSERT_TRUE(Print_ArcRazkroj(run, pos, false, services));
    EXPECT_EQ(text(pos, 0, 0), "T24012");
    EXPECT_EQ(line(pos, 3, 0, 24), "T165|T166|T167|T168|T171|T172|T169|R|T125|T126|T127|T128|T129|T130|T131|T132|T133|"
                                   "T134|T135|T136|T137|T138|T139|T140|T141");
    // With scrap: the value and 5 % of it, 10.5 (not the value plus the
    // scrap length); with the group's 10 %: 11.55.
    EXPECT_EQ(line(pos, 4, 0, 24),
              "ARC-1|Arc frame|785.4|mm|2|12/1/2/TL|90|500|1.5708|m|1|1.57|m|12.5|EUR/m|10|EUR|5|10.5|EUR|10|11.55|EUR|"
              "VX70|PVC");
    // The module subtotal follows its last piece directly; after one empty row comes the sheet
    // total, and the writer stops on row 8.
    EXPECT_EQ(line(pos, 5, 14, 22), "T262|10|EUR||10.5|EUR||11.55|EUR");
    EXPECT_EQ(line(pos, 7, 14, 22), "T142|10|EUR||10.5|EUR||11.55|EUR");
    EXPECT_EQ(pos.row, 8);
}

TEST_F(MaterialsRun, ArcPiecesSumTheRoundedCellsPerModuleAndForTheSheet)
{
    struct Case {
        const char* what;
        bool byModule;
        QList<QVariantMap> arcs;
        QStringList rows;  // column 0 and 14 and 15 from row 4
        int end;
    };
    // 0.125 rounds to the even 0.12, so two of them sum to 0.24 where the unrounded values would
    // give 0.25. Without arcs both total lines are still written, with 0. By module, two empty
    // rows separate a subtotal from the next block, but one stands before the sheet total. "12/10"
    // sorts before "12/3" because module texts compare as text.
    const Case cases[] = {
        {"no arcs", false, {}, {"|T262|0", "||", "|T142|0"}, 7},
        {"two arcs of 0.125: the sums add the rounded cells",
         false,
         {arc("A-1", "12/1", 0.125), arc("A-2", "12/1", 0.125)},
         {"A-1|EUR/m|0.12", "A-2|EUR/m|0.12", "|T262|0.24", "||", "|T142|0.24"},
         9},
        {"by module, module texts in text order",
         true,
         {arc("A-1", "12/3", 1), arc("A-2", "12/10", 2)},
         {"Offer 12     Module 10||", "A-2|EUR/m|2", "|T262|2", "||", "||", "Offer 12     Module 3||", "A-1|EUR/m|1",
          "|T262|1", "||", "|T142|3"},
         14},
        {"by module, pieces without a module first, in a block of their own",
         true,
         {arc("A-1", "12/1", 1), arc("A-0", "", 4)},
         {"A-0|EUR/m|4", "|T262|4", "||", "||", "Offer 12     Module 1||", "A-1|EUR/m|1", "|T262|1", "||", "|T142|5"},
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        work->execute(QStringLiteral("DELETE FROM Report1"));
        for (const QVariantMap& a : c.arcs)
            put("Report1", a);
        SheetPos pos;
        ASSERT_TRUE(Print_ArcRazkroj(run, pos, c.byModule, services));
        for (int i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(text(pos, 0, 4 + i) + "|" + text(pos, 14, 4 + i) + "|" + text(pos, 15, 4 + i), c.rows[i])
                << "row " << 4 + i;
        EXPECT_EQ(pos.row, c.end);
    }
}

// Unlike the arc sheet, these two lists write no total lines, so an empty run stops right below
// the header in row 3.
TEST_F(MaterialsRun, EmptyCuttingListsHoldTitleAndHeader)
{
    for (auto writer : {&Print_Razkroj, &Print_MedialResult}) {
        SheetPos pos;
        ASSERT_TRUE(writer(run, pos, true, services));
        EXPECT_EQ(text(pos, 0, 3), "T165");
        EXPECT_EQ(text(pos, 0, 4), "");
        EXPECT_EQ(pos.row, 4);
    }
}

TEST_F(MaterialsRun, AFailingQueryEndsEachWriterWithItsOwnErrorLine)
{
    // The five writers registered here all read Report1, so one dropped table makes each of them
    // fail.
    work->execute(QStringLiteral("DROP TABLE Report1"));
    SheetRegistry registry;
    registerMaterialsSheets(registry, services);
    const struct {
        const char* sheet;
        const char* error;
    } cases[] = {
        {"Mat", "0|Error Print_Materiali:  - "},
        {"MatGrp", "0|Error Print_MaterialiGroup:  - "},
        {"CutSch", "0| Erorr Print_Razkroj:  - "},
        {"Arcs", "0| Erorr Print_ArcRazkroj:  - "},
        {"MedRes", "0| Erorr Print_Razkroj:  - "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        // Cleared per writer, so that the size check proves one line for each failure and not a
        // sum over the cases.
        errors.clear();
        SheetPos& pos = run.pos(c.sheet);
        EXPECT_EQ((*registry.writer(c.sheet))(run, pos).status, WriterResult::Status::Failed);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(c.error)) << errors[0].toStdString();
        // The query fails before a sheet is begun, so the position has not moved.
        EXPECT_EQ(pos.row, 0);
    }
}

}  // namespace materials_test
