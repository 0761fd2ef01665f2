// The report workbook as the run leaves it: each writer takes its sheet of
// the template (or the next free sheet of a new workbook), the keep list
// deletes the rest, and an outside reader finds exactly the written sheets.

#include "reports/run/report_run.h"

#include "common/office/office_output.h"
#include "common/office/office_templates.h"
#include "support/independent_reader.h"
#include "support/temp_program_folder.h"
#include "support/test_paths.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace vx::reports;
using vx::common::OfficeContext;

namespace {

// The names keep the order of the dump's array, so comparing the result with a list checks order
// and number of sheets as well as names. A dump without "sheets" gives an empty list.
QStringList sheetNames(const QJsonObject& dump)
{
    QStringList out;
    for (const QJsonValue& s : dump.value(QStringLiteral("sheets")).toArray())
        out << s.toObject().value(QStringLiteral("name")).toString();
    return out;
}

// The sheet is chosen by its 0-based place in the dump, not by name. A missing cell or a value
// that is not a string reads as an empty string, so the comparison with a short name fails.
QString cellA1(const QJsonObject& dump, int sheet)
{
    const QJsonObject s = dump.value(QStringLiteral("sheets")).toArray().at(sheet).toObject();
    return s.value(QStringLiteral("cells")).toObject().value(QStringLiteral("A1")).toObject().value(QStringLiteral("v")).toString();
}

}  // namespace

TEST(ReportWorkbook, SharedIndexSheetsTakeTheFirstSheetsTemplateName)
{
    EXPECT_EQ(templateSheetName(QStringLiteral("PrCost")), QStringLiteral("PrCostS"));
    EXPECT_EQ(templateSheetName(QStringLiteral("PrCostS")), QStringLiteral("PrCostS"));
    EXPECT_EQ(templateSheetName(QStringLiteral("MatGrp")), QStringLiteral("MatGrp"));
    EXPECT_EQ(templateSheetName(QStringLiteral("Other")), QStringLiteral("Other"));
}

TEST(ReportWorkbook, AnOutsideReaderFindsExactlyTheWrittenSheetsWithAndWithoutTheTemplate)
{
    struct Case {
        bool withTemplate;
        int16_t officeKind;
        QStringList expected;  // in workbook order
    } cases[] = {
        // The template's order: Mat 1, PrCost on PrCostS's sheet 2, MatGrp 12.
        {true, 1, {"Stuff", "Prime_cost", "Materiali_Group"}},
        {true, 0, {"Stuff", "Prime_cost", "Materiali_Group"}},
        // A new workbook: the sheets in the order the writers ran.
        {false, 1, {"Stuff", "Materiali_Group", "Prime_cost"}},
        {false, 0, {"Stuff", "Materiali_Group", "Prime_cost"}},
    };
    // Folder, office context and run are built anew for each case, so no sheet position or message
    // carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("template %1, kind %2").arg(c.withTemplate).arg(c.officeKind).toStdString());
        vx::test::TempProgramFolder folder;
        if (c.withTemplate)
            vx::common::InstallOfficeTemplates(vx::test::dataDir() + QStringLiteral("/templates"), folder.filePath(QStringLiteral("Config")));
        OfficeContext office;
        office.CurOfficeKind = c.officeKind;
        office.programFolder = folder.path();
        office.reportsFolder = folder.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        QStringList errors;
        // Messages are gathered through the whole run and checked once after the workbook is
        // saved, so an error in an early step still fails the case.
        office.logError = [&](const QString& m, int32_t) { errors << m; };

        ReportRun run;
        run.office = &office;
        // The captions give the sheet names, with a space turned into an underscore: "Prime cost"
        // is expected as "Prime_cost".
        run.captions = {{"Check1(6)", "Stuff"}, {"CheckMaterialiGroup", "Materiali Group"}, {"Check1(0)", "Prime cost"}};
        run.reset();
        vx::common::SheetOpenTemplate(office, office.ReportBook, -1);
        ASSERT_TRUE(office.ReportBook.isOpen());
        // This order differs from the template's on purpose of the check: with the template PrCost
        // must land before MatGrp, without it after.
        for (const char* name : {"Mat", "MatGrp", "PrCost"}) {
            const QString shortName = QString::fromLatin1(name);
            // A reference, because takeSheet fills in the position that the cell write below uses;
            // on a copy the repeated takeSheet after the loop would find nothing taken.
            SheetPos& pos = run.pos(shortName);
            ASSERT_TRUE(run.takeSheet(shortName, pos));
            QVariant v = shortName;
            // A fresh position starts at row 0, so column 0 makes this cell A1, the one cellA1
            // reads back.
            vx::common::SheetSetCell(office, office.ReportBook, int16_t(pos.index), 0, pos.row, v, false, false);
            ++pos.row;
            run.keep(shortName);
        }
        // A writer going on does not take a second sheet.
        const int32_t before = run.pos(QStringLiteral("Mat")).index;
        EXPECT_TRUE(run.takeSheet(QStringLiteral("Mat"), run.pos(QStringLiteral("Mat"))));
        EXPECT_EQ(run.pos(QStringLiteral("Mat")).index, before);

        // Deleting has to wait until the writers have called keep: a sheet not yet on the list
        // would go with the unused ones.
        vx::common::SheetDeleteSheets(office, office.ReportBook, run.keepList());
        const QString file = vx::common::LeaveWorkbookOpen(office, office.ReportBook, QStringLiteral("Report"));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

        QString error;
        // Kind 1 is read back as xlsx and kind 0 as ods, so the reader must follow the case's
        // kind.
        const QJsonObject dump = vx::test::independentDump(c.officeKind ? vx::test::kXlsxDump : vx::test::kOdsDump, file, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        EXPECT_EQ(sheetNames(dump), c.expected);
        // Each sheet holds what its writer wrote.
        const QStringList order = c.withTemplate ? QStringList{"Mat", "PrCost", "MatGrp"} : QStringList{"Mat", "MatGrp", "PrCost"};
        // The short name in A1 ties content to place: right sheet names over swapped contents
        // would pass the check above but fail here.
        for (int i = 0; i < order.size(); ++i)
            EXPECT_EQ(cellA1(dump, i), order[i]);
    }
}
