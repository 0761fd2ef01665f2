// The assembly sheet, cell by cell as openpyxl and odfpy read it from the
// finished workbook, and the failures of both assembly sheets.

#include "reports/material_sheets/assembly/assembly_sheets.h"

#include "assembly_fixture.h"

namespace vx::test::assembly {

using vx::reports::WriterResult;

namespace {

// One Report5 row. The split argument goes to s13, where "1" marks a broken-down kit and "0" keeps
// the row off the sheet. The pieces are passed as text, yet the sheet must still add them up as
// numbers.
QVariantMap assemblyAccessory(const char* code, const char* name, const char* catalogue, const char* comment,
                              const char* module, const char* pieces, const char* split = "1")
{
    return {{QStringLiteral("s0"), QString::fromUtf8(code)},   {QStringLiteral("s1"), QString::fromUtf8(name)},
            {QStringLiteral("s2"), QStringLiteral("pc")},      {QStringLiteral("s3"), QStringLiteral("1/1/1")},
            {QStringLiteral("s8"), QString::fromUtf8(catalogue)}, {QStringLiteral("s10"), QStringLiteral("KIT")},
            {QStringLiteral("s13"), QString::fromUtf8(split)}, {QStringLiteral("s14"), QString::fromUtf8(module)},
            {QStringLiteral("s17"), QString::fromUtf8(comment)}, {QStringLiteral("a0"), 1.0},
            {QStringLiteral("a3"), QString::fromUtf8(pieces)}, {QStringLiteral("a14"), 1.0}};
}

// The four single spaces are real cell contents in G to J, past the six columns the lines fill.
// The sheets are compared as whole maps, so leaving them out here would be a mismatch.
void putAssemblyHeaders(Cells& c, int row)
{
    putRow(c, row, {rep(97), rep(98), rep(100), rep(101), rep(253), rep(344), " ", " ", " ", " "});
}

}  // namespace

TEST_F(AssemblyFixture, AssemblySheetListsBrokenDownKitsAsChosen)
{
    // H-1 alone gets a replacement. It is in the catalogue for every case, so the cases with
    // changeId 0 also show that stored codes stay when no replacement is asked for.
    addSubstitution(QStringLiteral("H-1"), QStringLiteral("HR-1"), QStringLiteral("Hinge right"));
    // The CAT-9 rows lie in two modules with a CAT-1 row between them, to show both summing and
    // sorting. X-0 has split "0" and must appear in no expected sheet.
    const QList<QVariantMap> mixed = {
        assemblyAccessory("H-1", "Hinge", "CAT-9", "grease", "1/2", "2"),
        assemblyAccessory("H-1", "Hinge", "CAT-1", "", "1/3", "1"),
        assemblyAccessory("H-1", "Hinge", "CAT-9", "grease", "1/3", "4"),
        assemblyAccessory("X-0", "Whole kit part", "CAT-0", "", "1/2", "1", "0"),
    };
    // nextRow is the 0-based row after the last one written: lines ending in row index 5, which is
    // sheet row 6, leave it at 6.
    struct Case {
        const char* what;
        QList<QVariantMap> rows;
        bool byModule;
        int16_t changeId;
        Cells expected;
        int nextRow;
    };
    std::vector<Case> cases;
    {
        // With nothing to list the title is still written and the status is still Written, unlike
        // the kit document, which reports Nothing. No headers follow, so the next row is 1.
        Case c{"no broken-down kit", {mixed[3]}, false, 0, {}, 1};
        c.expected.insert(QStringLiteral("A1"), kTitle);
        cases.push_back(c);
    }
    {
        // One code, name and unit under two catalogue numbers: two lines.
        Case c{"whole selection", mixed, false, 0, {}, 6};
        c.expected.insert(QStringLiteral("A1"), kTitle);
        putAssemblyHeaders(c.expected, 3);
        putRow(c.expected, 4, {"H-1", "Hinge", "1", "pc", "CAT-1", " "});
        // The CAT-9 pieces of modules 1/2 and 1/3 add up, 2 + 4 = 6. CAT-1 stands above although
        // it was stored later, and its empty comment comes back as a single space.
        putRow(c.expected, 5, {"H-1", "Hinge", "6", "pc", "CAT-9", "grease"});
        cases.push_back(c);
    }
    {
        // The first module's line right under the headers; three empty
        // rows before the next module.
        Case c{"by module", mixed, true, 0, {}, 12};
        c.expected.insert(QStringLiteral("A1"), kTitle);
        putAssemblyHeaders(c.expected, 3);
        // The module "1/2" is split at its slash into the two numbers of this line. By module the
        // CAT-9 pieces stay apart, as 2 here and 4 in the next block.
        c.expected.insert(QStringLiteral("A5"), rep(263) + QStringLiteral(" 1     ") + rep(264) + QStringLiteral(" 2"));
        putRow(c.expected, 5, {"H-1", "Hinge", "2", "pc", "CAT-9", "grease"});
        // The first block ends at row index 5; indexes 6 to 8 stay empty, so the next module line
        // has index 9, which is A10.
        c.expected.insert(QStringLiteral("A10"), rep(263) + QStringLiteral(" 1     ") + rep(264) + QStringLiteral(" 3"));
        putRow(c.expected, 10, {"H-1", "Hinge", "1", "pc", "CAT-1", " "});
        putRow(c.expected, 11, {"H-1", "Hinge", "4", "pc", "CAT-9", "grease"});
        cases.push_back(c);
    }
    // One code with a replacement and one without, so a single sheet shows both outcomes.
    const QList<QVariantMap> two = {assemblyAccessory("H-1", "Hinge", "CAT-1", "", "1/2", "1"),
                                    assemblyAccessory("P-7", "Plate", "CAT-2", "", "1/2", "1")};
    {
        // The replaced code and name where there is one, else the stored.
        Case c{"replaced codes", two, false, 1, {}, 6};
        c.expected.insert(QStringLiteral("A1"), kTitle);
        putAssemblyHeaders(c.expected, 3);
        putRow(c.expected, 4, {"HR-1", "Hinge right", "1", "pc", "CAT-1", " "});
        putRow(c.expected, 5, {"P-7", "Plate", "1", "pc", "CAT-2", " "});
        cases.push_back(c);
    }
    {
        // Both codes and no name.
        Case c{"replaced and stored codes", two, false, 2, {}, 6};
        c.expected.insert(QStringLiteral("A1"), kTitle);
        putAssemblyHeaders(c.expected, 3);
        putRow(c.expected, 4, {"HR-1", "H-1", "1", "pc", "CAT-1", " "});
        // P-7 has no replacement, so its stored code fills both columns.
        putRow(c.expected, 5, {"P-7", "P-7", "1", "pc", "CAT-2", " "});
        cases.push_back(c);
    }
    for (const int16_t kind : {int16_t(1), int16_t(0)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, office kind %2").arg(QString::fromUtf8(c.what)).arg(kind).toStdString());
            work->execute(QStringLiteral("DELETE FROM Report5"));
            for (const QVariantMap& row : c.rows)
                addRow(QStringLiteral("Report5"), row);
            office.CurOfficeKind = kind;
            // The reset comes before the case's own choices, so nothing it clears can undo them.
            run.reset();
            run.byModuleArg = c.byModule ? -1 : 0;
            run.ChangeIdChoice = c.changeId;
            // A new workbook for each pass, opened after the office kind is set because it is made
            // through the same context.
            vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
            // A reference to the run's own position for this sheet, so the row the writer reaches
            // can be read back from it afterwards.
            vx::reports::SheetPos& pos = run.pos(QStringLiteral("Ass"));
            const WriterResult r = vx::reports::Print_SpecifikaciaAssembly(run, pos, common.state);
            EXPECT_EQ(r.status, WriterResult::Status::Written);
            EXPECT_EQ(pos.row, c.nextRow);
            // Finishing the workbook deletes the sheets that are not on the keep list, so the
            // sheet has to be put there first.
            run.keep(QStringLiteral("Ass"));
            EXPECT_EQ(finishedSheet(kind), c.expected);
        }
    }
    EXPECT_TRUE(officeErrors.isEmpty()) << officeErrors.join(u'\n').toStdString();
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'\n').toStdString();
}

// A writer that cannot go on logs its error line and keeps the row it reached.
TEST_F(AssemblyFixture, SheetWritersLogTheirFailures)
{
    // The two writers take different arguments; the wrapped call hides that, so one loop can check
    // both.
    struct Case {
        const char* what;
        const char* logged;
        std::function<WriterResult(vx::reports::SheetPos&)> write;
    };
    const Case cases[] = {
        {"accessories", "Error Print_SpecifikaciaKit: ",
         [this](vx::reports::SheetPos& pos) { return vx::reports::Print_SpecifikaciaKit(run, pos); }},
        {"assembly", "Error Print_SpecifikaciaAssembly: ",
         [this](vx::reports::SheetPos& pos) { return vx::reports::Print_SpecifikaciaAssembly(run, pos, common.state); }},
    };
    // The work database lost its kit accessories table.
    work->execute(QStringLiteral("DROP TABLE Report5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.reset();
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
        vx::reports::SheetPos pos;
        // The log is not cleared between the cases, so the check is for one line more than before.
        const qsizetype before = logLines().size();
        const WriterResult r = c.write(pos);
        EXPECT_EQ(r.status, WriterResult::Status::Failed);
        // Row 0 shows that the writer failed before it moved past the title.
        EXPECT_EQ(pos.row, 0);
        ASSERT_EQ(logLines().size(), before + 1);
        // The first line is read in both passes although the earlier one is still in the log, so
        // this relies on the log listing its newest line first.
        EXPECT_TRUE(logLines().first().contains(QString::fromUtf8(c.logged) + QStringLiteral(" - ")))
            << logLines().first().toStdString();
    }
}

}  // namespace vx::test::assembly
