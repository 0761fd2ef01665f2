// The specification sheet: which rows each source gives, how lines are
// ordered and grouped under module headings, and what an outside reader
// finds in the written .xlsx and .ods.

#include "reports/material_sheets/specification_sheet.h"

#include "sheets_fixture.h"
#include "support/independent_reader.h"

#include <QJsonArray>

using namespace vx::reports;

namespace sheets_test {

// Fills the report tables by hand, runs the specification writer and compares the sheet line by
// line. The tables feed one sheet in fixed sections, and within these the tests pin down summing,
// order, substituted codes and the headings by module. As on the glass sheet, lines start at row 4
// and pos.row ends one past the last. A new SheetPos starts again with title and headers, while a
// used one goes on below its last line, which lets one test run the writer several times on the
// same data.
class SpecSheet : public SheetsFixture {
protected:
    WriterResult write(SheetPos& pos, bool byModule = false)
    {
        // The report run takes the flag as -1 for yes and 0 for no.
        run.byModuleArg = byModule ? -1 : 0;
        return Print_Specifikacia(run, pos, host);
    }
    // Column 0 of rows from..to.
    QStringList codes(const SheetPos& pos, int from, int to)
    {
        QStringList out;
        for (int r = from; r <= to; ++r)
            out << text(pos, 0, r);
        return out;
    }
};

TEST_F(SpecSheet, AnEmptySelectionGivesTitleAndHeadersAndEndsAtRowFour)
{
    SheetPos pos;
    EXPECT_EQ(write(pos).status, WriterResult::Status::Written);
    EXPECT_EQ(pos.row, 4);
    EXPECT_EQ(text(pos, 0, 0), QStringLiteral("T115") + run.ReportTitle);
    // The text numbers are not consecutive: the last three columns take T39, T40 and T344.
    const char* headers[] = {"T116", "T117", "T118", "T119", "T120", "T121", "T39", "T40", "T344"};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(text(pos, c, 3), QLatin1String(headers[c]));
    EXPECT_EQ(text(pos, 0, 1), QString());
    EXPECT_TRUE(host.logged.isEmpty()) << host.logged.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SpecSheet, EachSourceGivesItsColumnsInItsSection)
{
    // Five characters longer than the 40 that a profile name may fill, so the cut is visible in
    // column 1 while the long text in column 8 keeps all 45.
    const QString longName = QString(45, QLatin1Char('n'));
    // This row and the next are identical, so they come out as one line with quantity 2.
    add("Report1", {{"s0", "P1"}, {"s1", longName}, {"s3", "12/3/1/2"}, {"s14", "12/3"}, {"s8", "cat"}, {"s9", "grp"}, {"a0", 1.235}, {"a5", 1}});
    add("Report1", {{"s0", "P1"}, {"s1", longName}, {"s3", "12/3/1/2"}, {"s14", "12/3"}, {"s8", "cat"}, {"s9", "grp"}, {"a0", 1.235}, {"a5", 1}});
    add("Report2", {{"s0", "K1"}, {"s1", "kit"}, {"s2", "pcs"}, {"s3", "12/3/5"}, {"s11", "RAW"}, {"s9", "kitgroup"}, {"a3", 1}, {"a6", 1}});
    // With a6 at 0 the kit gives no line.
    add("Report2", {{"s0", "K2"}, {"s1", "kit not taken"}, {"a3", 1}, {"a6", 0}});
    add("Report3", {{"s0", "G1"}, {"s1", longName}, {"s3", "12/3/7"}, {"s17", "pack text"}, {"a2", 2}, {"a7", 600}, {"a8", 1200.5}, {"a11", 1}});
    // This row gives no line either: the six expected ones come from the other tables.
    add("Report5", {{"s0", "KA"}, {"s1", "kit acc"}, {"s2", "pcs"}, {"s13", "0"}, {"a3", 1}});
    add("Report7", {{"s0", "L1"}, {"s1", "layer\r\nsecond line"}, {"s3", "12/3/7"}, {"s17", "ignored"}, {"a2", 1}, {"a7", 600}, {"a8", 1200}, {"a11", 1}});
    // Added before the Report4 row with the same code, yet expected after it, because position
    // 12/3/1 sorts before 12/3/9.
    add("Report10", {{"s0", "C1"}, {"s1", "sill acc"}, {"s2", "pcs"}, {"s3", "12/3/9"}, {"s17", "long sill"}, {"a0", 0.5}, {"a3", 3}});
    add("Report4", {{"s0", "C1"}, {"s1", "acc"}, {"s2", "pcs"}, {"s3", "12/3/1"}, {"s17", "long acc"}, {"a0", 0.5}, {"a3", 4}});
    host.sep = QLatin1Char(',');
    SheetPos pos;
    ASSERT_EQ(write(pos).status, WriterResult::Status::Written);
    // Six lines from row 4 end at row 10. The check stops the test here, since with another count
    // the rows below would be compared with the wrong lines.
    ASSERT_EQ(pos.row, 10);

    struct Line {
        const char* code;
        QString name;
        double quantity;
        const char* size;
        const char* unit;
        const char* position;
        const char* catalogue;
        const char* group;
        QString longText;
    } expected[] = {
        // Profiles: pieces summed, the length in the user's format, "m".
        {"P1", QString(40, QLatin1Char('n')), 2, "1,235", "m", "12/3/1/2", "cat", "grp", longName},
        // Construction and sill accessories together, by position.
        {"C1", "acc", 4, "0,5", "pcs", "12/3/1", "", "", "long acc"},
        {"C1", "sill acc", 3, "0,5", "pcs", "12/3/9", "", "", "long sill"},
        // A kit has no group.
        {"K1", "kit", 1, "0", "pcs", "12/3/5", "", "", ""},
        // Glass packs unshortened, width x height in mm.
        {"G1", longName, 2, "600 x 1200,5", "mm", "12/3/7", "", "", "pack text"},
        // A glazing item's long text is its whole name.
        {"L1", "layer\nsecond line", 1, "600 x 1200", "mm", "12/3/7", "", "", "layer\nsecond line"},
    };
    // Entry i stands in row 4 + i, so the table also fixes the order of the sections: profiles,
    // accessories, kits, glass packs, glazing items. The name is read untrimmed, so the cut to 40
    // characters is checked exactly.
    for (int i = 0; i < 6; ++i) {
        const Line& e = expected[i];
        const int r = 4 + i;
        SCOPED_TRACE(e.code);
        EXPECT_EQ(text(pos, 0, r), QLatin1String(e.code));
        EXPECT_EQ(cell(pos, 1, r).toString(), e.name);
        EXPECT_EQ(cell(pos, 2, r).toDouble(), e.quantity);
        EXPECT_EQ(text(pos, 3, r), QLatin1String(e.size));
        EXPECT_EQ(text(pos, 4, r), QLatin1String(e.unit));
        EXPECT_EQ(text(pos, 5, r), QLatin1String(e.position));
        EXPECT_EQ(cell(pos, 8, r).toString().trimmed(), e.longText);
    }
    EXPECT_EQ(text(pos, 6, 4), QStringLiteral("cat"));
    EXPECT_EQ(text(pos, 7, 4), QStringLiteral("grp"));
    // Row 7 is the kit K1, the fourth line. Its row in Report2 does carry a group, kitgroup, which
    // must not show.
    EXPECT_EQ(text(pos, 7, 7), QString()) << "a kit line shows no group";
}

TEST_F(SpecSheet, RawMaterialsNameTheRawItemOnlyUnderTheSetting)
{
    // Under setting 1 the raw item is added to the position: 1/1/1 with RAW1 becomes 1/1/1/RAW1.
    add("Report1", {{"s0", "P1"}, {"s3", "1/1/1"}, {"s10", "RAW1"}, {"a5", 1}});
    // The raw item equals the code itself, so it adds nothing and the position stays 1/1/2.
    add("Report1", {{"s0", "P2"}, {"s3", "1/1/2"}, {"s10", "P2"}, {"a5", 1}});
    // Accessories keep their raw item in s11, where profiles use s10.
    add("Report4", {{"s0", "A1"}, {"s3", "1/1/3"}, {"s11", "RAW2"}, {"a3", 1}});
    // A kit may name a raw item too, but its position stays plain under both settings.
    add("Report2", {{"s0", "K1"}, {"s3", "1/1/4"}, {"s11", "RAW3"}, {"a3", 1}, {"a6", 1}});
    const struct {
        const char* setting;
        QStringList positions;
    } cases[] = {
        {"1", {"1/1/1/RAW1", "1/1/2", "1/1/3/RAW2", "1/1/4"}},
        {"0", {"1/1/1", "1/1/2", "1/1/3", "1/1/4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        host.raw = QLatin1String(c.setting);
        SheetPos pos;
        write(pos);
        QStringList got;
        // The loop runs to pos.row, so a line too many or too few also fails the comparison.
        for (int r = 4; r < pos.row; ++r)
            got << text(pos, 5, r);
        EXPECT_EQ(got, c.positions);
    }
}

TEST_F(SpecSheet, ReportIdsReplaceCodeAndNameForChoicesOneAndTwoAlike)
{
    add("Report1", {{"s0", "P1"}, {"s1", "own name"}, {"a5", 1}});
    add("Report1", {{"s0", "P9"}, {"s1", "no substitute"}, {"a5", 1}});
    // Only P1 has a substitute; P9 has to keep its own code and name for all three choices.
    host.ids.insert(QStringLiteral("P1"), QStringLiteral("R-1"));
    host.names.insert(QStringLiteral("P1"), QStringLiteral("report name"));
    const struct {
        int16_t choice;
        const char* code;
        const char* name;
    } cases[] = {{0, "P1", "own name"}, {1, "R-1", "report name"}, {2, "R-1", "report name"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // Choice 0 turns substitution off, while 1 and 2 must give the same result.
        run.ChangeIdChoice = c.choice;
        SheetPos pos;
        write(pos);
        // R-1 stays in row 4 ahead of P9, although it would sort after it. The order therefore
        // follows the code in the table, not the one shown.
        EXPECT_EQ(text(pos, 0, 4), QLatin1String(c.code));
        EXPECT_EQ(text(pos, 1, 4), QLatin1String(c.name));
        EXPECT_EQ(text(pos, 0, 5), QStringLiteral("P9"));
        EXPECT_EQ(text(pos, 1, 5), QStringLiteral("no substitute"));
    }
}

TEST_F(SpecSheet, ByModuleHeadingsGapsAndRowsWithoutAModule)
{
    // B is added before A in the same module, so the result shows that lines are sorted by code
    // within a module.
    add("Report1", {{"s0", "B"}, {"s14", "12/3"}, {"a5", 1}});
    add("Report1", {{"s0", "A"}, {"s14", "12/3"}, {"a5", 1}});
    // Module 12/10 must follow 12/3: the parts are compared as numbers, where text order would put
    // 10 first.
    add("Report1", {{"s0", "C"}, {"s14", "12/10"}, {"a5", 1}});
    // The value has no slash and so names no module.
    add("Report4", {{"s0", "X"}, {"s14", "loose"}, {"a3", 1}});
    SheetPos pos;
    write(pos, true);
    // The row without a module sorts first and has no heading; the first
    // module's heading follows it without a gap.
    const QStringList rows = codes(pos, 4, 12);
    EXPECT_EQ(rows, (QStringList{"X", "T263 12     T264 3", "A", "B", "", "", "", "T263 12     T264 10", "C"}));
    // Three blank rows, 8 to 10, part the modules. The second heading is in row 11 and C in row
    // 12, so the end is row 13.
    EXPECT_EQ(pos.row, 13);

    // A second call goes on one row below, without a second title.
    SheetPos again = pos;
    write(again, true);
    // The copied position leads to the same sheet. Row 13 stays blank, and the lines start again
    // in row 14 with X and no headers above them.
    EXPECT_EQ(again.index, pos.index);
    EXPECT_EQ(text(again, 0, 13), QString());
    EXPECT_EQ(text(again, 0, 14), QStringLiteral("X"));
    EXPECT_EQ(text(again, 0, 15), QStringLiteral("T263 12     T264 3"));
}

TEST_F(SpecSheet, WithoutTheFlagLinesStartBelowTheHeaders)
{
    // The two rows are in different modules, and B is in the one that would come first. Without
    // the flag the module has no effect: A precedes B by code, with no heading or gap between
    // them.
    add("Report1", {{"s0", "B"}, {"s14", "12/3"}, {"a5", 1}});
    add("Report1", {{"s0", "A"}, {"s14", "12/10"}, {"a5", 1}});
    SheetPos pos;
    write(pos, false);
    EXPECT_EQ(codes(pos, 4, 5), (QStringList{"A", "B"}));
    EXPECT_EQ(pos.row, 6);
}

TEST_F(SpecSheet, AWrittenWorkbookReadsBackInBothFormats)
{
    add("Report1", {{"s0", "P1"}, {"s1", "Профиль"}, {"s3", "12/3/1"}, {"s14", "12/3"}, {"a0", 1.5}, {"a5", 2}});
    // A blind gives a width and height and no length, so its size cell reads 800 x 900 with mm as
    // the unit.
    add("Report11", {{"s0", "BL"}, {"s1", "blind"}, {"s3", "12/3/2"}, {"s14", "12/3"}, {"a2", 1}, {"a7", 800}, {"a8", 900}, {"a11", 1}});
    // Kind 1 writes .xlsx and kind 0 writes .ods; the closing, opening and reset below give each
    // kind a workbook and run state of its own.
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(kind);
        office.CurOfficeKind = kind;
        vx::common::DocClose(office.ReportBook);
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
        run.reset();
        SheetPos& pos = run.pos(QStringLiteral("Spec"));
        write(pos, true);
        // The keep list protects this sheet from the deletion that follows, so it stands at index
        // 0 of the dump.
        run.keep(QStringLiteral("Spec"));
        vx::common::SheetDeleteSheets(office, office.ReportBook, run.keepList());
        const QString file = vx::common::LeaveWorkbookOpen(office, office.ReportBook, QStringLiteral("Spec"));
        QString error;
        const QJsonObject dump = vx::test::independentDump(kind ? vx::test::kXlsxDump : vx::test::kOdsDump, file, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        const QJsonObject sheet = dump.value("sheets").toArray().at(0).toObject();
        // The sheet carries the caption set in the fixture, not the key Spec under which the run
        // knows it.
        EXPECT_EQ(sheet.value("name").toString(), QStringLiteral("Specification"));
        const QJsonObject cells = sheet.value("cells").toObject();
        auto v = [&](const char* a) { return cells.value(QLatin1String(a)).toObject().value("v").toVariant(); };
        EXPECT_EQ(v("A1").toString(), QStringLiteral("T11512(3,4)"));
        // The module heading takes row 4, which is A5 in the file, so the profile follows in row 6
        // of the file and the blind in row 7.
        EXPECT_EQ(v("A5").toString(), QStringLiteral("T263 12     T264 3"));
        EXPECT_EQ(v("A6").toString(), QStringLiteral("P1"));
        EXPECT_EQ(v("B6").toString(), QStringLiteral("Профиль"));
        EXPECT_EQ(v("C6").toDouble(), 2.0);
        // The size is text even for a single length: 1.5 is written with the host's separator,
        // here the default point, while the quantity in C6 is a real number.
        EXPECT_EQ(v("D6").toString(), QStringLiteral("1.5"));
        EXPECT_EQ(v("D7").toString(), QStringLiteral("800 x 900"));
        EXPECT_EQ(v("E7").toString(), QStringLiteral("mm"));
    }
}

}  // namespace sheets_test
