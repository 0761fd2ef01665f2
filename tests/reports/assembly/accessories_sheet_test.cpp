// The assembly accessories sheet, cell by cell as openpyxl and odfpy read
// it from the finished workbook.

#include "reports/material_sheets/assembly/assembly_sheets.h"

#include "assembly_fixture.h"

namespace vx::test::assembly {

using vx::reports::WriterResult;

namespace {

// Builds one row for Report5. The quantity of one piece goes to a0 and the number of pieces, as
// text, to a3. The flag in a14 chooses the block: 0 for kits priced as a whole, totalled under
// heading 380, and 1 for kits priced by accessories, totalled under 381.
QVariantMap accessory(const char* code, const char* name, const char* unit, const char* position, const char* kit,
                      double one, const char* pieces, double flag)
{
    return {{QStringLiteral("s0"), QString::fromUtf8(code)},     {QStringLiteral("s1"), QString::fromUtf8(name)},
            {QStringLiteral("s2"), QString::fromUtf8(unit)},     {QStringLiteral("s3"), QString::fromUtf8(position)},
            {QStringLiteral("s10"), QString::fromUtf8(kit)},     {QStringLiteral("a0"), one},
            {QStringLiteral("a3"), QString::fromUtf8(pieces)}, {QStringLiteral("a14"), flag}};
}

// Seven headers for code, name, pieces, quantity of one, unit, position and kit. The total blocks
// reuse four of them and drop pieces, position and kit.
const QStringList kLineHeaders = {rep(97), rep(98), rep(99), rep(100), rep(101), rep(102), rep(103)};

// A total block of the accessories sheet: heading, headers (column 2
// empty), then code, name, total and unit per line. Returns the last row.
int putTotals(Cells& c, int row, int heading, const QList<QStringList>& lines)
{
    // Rows and columns passed as numbers count from 0, while names such as A4 count from 1. A
    // title in A4 is therefore on row 3, directly above headers placed on row 4.
    c.insert(cell(0, row), rep(heading));
    c.insert(cell(0, row + 1), rep(97));
    c.insert(cell(1, row + 1), rep(98));
    c.insert(cell(3, row + 1), rep(100));
    c.insert(cell(4, row + 1), rep(101));
    // Starting at the header row makes an empty list return that row: a block at 3 without lines
    // ends at 4, and the next free row is 5.
    int r = row + 1;
    for (const QStringList& l : lines) {
        ++r;
        putRow(c, r, {l[0], l[1]});
        putRow(c, r, {l[2], l[3]}, 3);
    }
    return r;
}

}  // namespace

TEST_F(AssemblyFixture, AccessoriesSheetLaysOutItsBlocks)
{
    struct Case {
        const char* what;
        QList<QVariantMap> rows;
        Cells expected;
        int nextRow;
    };
    std::vector<Case> cases;
    {
        Case c{"no accessories", {}, {}, 5};
        // With no rows at all, the title and an empty block of overall totals are still expected.
        c.expected.insert(QStringLiteral("A1"), kTitle);
        putTotals(c.expected, 3, 104, {});
        cases.push_back(c);
    }
    {
        // The name is cut before its line break; quantities are rounded
        // only when written (0.1235 shows 0.124, two of them 0.247).
        Case c{"only kits priced by accessories",
               {accessory("H-1", "Hinge", "pc", "1/2/5", "KIT-B", 1, "2", 1),
                accessory("SC-4", "Screw\r\nlong", "pc", "1/2/4", "KIT-B", 0.1235, "2", 1)},
               {},
               19};
        // The block for whole kits has no lines but its title remains in A1, and the second block
        // brings its own title in A4.
        c.expected.insert(QStringLiteral("A1"), kTitle);
        c.expected.insert(QStringLiteral("A4"), kTitle);
        putRow(c.expected, 4, kLineHeaders);
        // Lines follow the position, so 1/2/4 precedes 1/2/5 although it was added later. The
        // totals below are ordered by code instead, with H-1 ahead of SC-4.
        putRow(c.expected, 5, {"SC-4", "Screw", "2", "0.124", "pc", "1/2/4", "KIT-B"});
        putRow(c.expected, 6, {"H-1", "Hinge", "2", "1", "pc", "1/2/5", "KIT-B"});
        const QList<QStringList> totals = {{"H-1", "Hinge", "2", "pc"}, {"SC-4", "Screw", "0.247", "pc"}};
        // The inner block starts at 9 and ends at 12 with its two lines. The outer one starts
        // three rows further on, at 15, and ends at 18, which makes 19 the next row.
        putTotals(c.expected, putTotals(c.expected, 9, 104, totals) + 3, 381, totals);
        cases.push_back(c);
    }
    {
        Case c{"only kits priced as a whole",
               {accessory("G-2", "Gasket", "m", "3/1/1", "", 2.5, "2", 0)},
               {},
               15};
        c.expected.insert(QStringLiteral("A1"), kTitle);
        putRow(c.expected, 3, kLineHeaders);
        // The empty kit is written as a single blank, so its cell is present in the comparison.
        putRow(c.expected, 4, {"G-2", "Gasket", "2", "2.5", "m", "3/1/1", " "});
        // Two pieces of 2.5 give the total of 5.
        const QList<QStringList> totals = {{"G-2", "Gasket", "5", "m"}};
        putTotals(c.expected, putTotals(c.expected, 7, 104, totals) + 3, 380, totals);
        cases.push_back(c);
    }
    {
        // Both blocks; one code under two names gives two total lines.
        Case c{"both kinds of kits",
               {accessory("H-1", "Hinge", "pc", "1/1/3", "KIT-A", 1, "2", 0),
                accessory("H-1", "Hinge long", "pc", "1/1/2", "KIT-A", 1, "1", 0),
                accessory("H-1", "Hinge", "pc", "1/2/5", "KIT-B", 1, "3", 1)},
               {},
               28};
        c.expected.insert(QStringLiteral("A1"), kTitle);
        putRow(c.expected, 3, kLineHeaders);
        putRow(c.expected, 4, {"H-1", "Hinge long", "1", "1", "pc", "1/1/2", "KIT-A"});
        putRow(c.expected, 5, {"H-1", "Hinge", "2", "1", "pc", "1/1/3", "KIT-A"});
        c.expected.insert(QStringLiteral("A9"), kTitle);
        putRow(c.expected, 9, kLineHeaders);
        putRow(c.expected, 10, {"H-1", "Hinge", "3", "1", "pc", "1/2/5", "KIT-B"});
        // The overall block adds up both kinds: Hinge has 2 pieces from the whole kits and 3 from
        // the other kind, making 5. The two blocks after it split the same amounts into 2 and 3.
        int r = putTotals(c.expected, 13, 104, {{"H-1", "Hinge", "5", "pc"}, {"H-1", "Hinge long", "1", "pc"}});
        r = putTotals(c.expected, r + 3, 380, {{"H-1", "Hinge", "2", "pc"}, {"H-1", "Hinge long", "1", "pc"}});
        putTotals(c.expected, r + 3, 381, {{"H-1", "Hinge", "3", "pc"}});
        cases.push_back(c);
    }
    // Both office kinds must yield the same cells, so each case holds one expectation for the two.
    for (const int16_t kind : {int16_t(1), int16_t(0)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, office kind %2").arg(QString::fromUtf8(c.what)).arg(kind).toStdString());
            // The database lives on through the loops, so rows left from the previous case would
            // join this one. ReportTotal is not emptied here, yet its count is later expected to
            // match this case alone.
            work->execute(QStringLiteral("DELETE FROM Report5"));
            for (const QVariantMap& row : c.rows)
                addRow(QStringLiteral("Report5"), row);
            // The kind is set before the template is opened, so opening, writing and reading back
            // all run under the same one.
            office.CurOfficeKind = kind;
            run.reset();
            vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
            // Taken by reference because the writer moves the row on, and the check below reads
            // where it stopped.
            vx::reports::SheetPos& pos = run.pos(QStringLiteral("Assaccs"));
            const WriterResult r = vx::reports::Print_SpecifikaciaKit(run, pos);
            EXPECT_EQ(r.status, WriterResult::Status::Written);
            EXPECT_EQ(pos.row, c.nextRow);
            run.keep(QStringLiteral("Assaccs"));
            EXPECT_EQ(finishedSheet(kind), c.expected);
            // The working copy holds every line.
            EXPECT_EQ(work->scalar(QStringLiteral("SELECT COUNT(*) FROM ReportTotal")).toInt(), c.rows.size());
        }
    }
    // Looked at once after the loops, so an error from one of the eight runs fails the test here.
    EXPECT_TRUE(officeErrors.isEmpty()) << officeErrors.join(u'\n').toStdString();
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'\n').toStdString();
}

}  // namespace vx::test::assembly
