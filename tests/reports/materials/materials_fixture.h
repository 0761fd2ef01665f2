/*
 * Gives the materials tests a complete report run to call the sheet writers on. SetUp creates and
 * opens the two databases, opens a workbook and ties them to the run and its services; a test then
 * inserts report rows with put() or module(), calls a writer and reads the cells back through
 * cell(), text(), number() or line(). The run and the services point into the fixture's own
 * members, so a change a test makes to the settings, the store or the tables is seen by the next
 * writer call. Error lines of the writers and of the office layer are collected in two separate
 * lists.
 */
#pragma once
// A report run over temporary work and offers databases and a new workbook
// in memory: report-table rows go in by column, sheet cells come back by
// (column, row), error lines are collected.

#include "reports/materials/material_sheets.h"
#include "reports/run/report_total.h"

#include "common/office/office_output.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"
#include "support/temp_program_folder.h"

#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace materials_test {

using namespace vx::reports;

// Language texts as "T<number>", so a test sees which text stands where.
inline QString langT(const QString& form, int n)
{
    // These two are real words because module lines are built from them, as in "Offer 12
    // Module 1"; numbers there would make the expected rows hard to read.
    if (form == QLatin1String("Print_Rep") && n == 263)
        return QStringLiteral("Offer");
    if (form == QLatin1String("Print_Rep") && n == 264)
        return QStringLiteral("Module");
    return QStringLiteral("T%1").arg(n);
}

// Stands in for the store: records what it was asked and what ReportTotal
// held then, and puts 2 bars of 6 m on the code barCode.
class RecordingStore : public MaterialsStore {
public:
    // In call order, so a test can check that bars are pasted before the document is made.
    QStringList calls;
    QStringList codesAtDocument;
    QString barCode = QStringLiteral("BAR-1");
    // The two answers are set by a test to play a failing or stopped store; by default both steps
    // succeed.
    StoreDocument answer = StoreDocument::Made;
    BarUpdate barAnswer = BarUpdate::Done;

    BarUpdate Paste_Optima_Result(vx::db::Database& workDb) override
    {
        // Noted before the answer is looked at, so a refused call is recorded too.
        calls << QStringLiteral("Paste_Optima_Result");
        if (barAnswer != BarUpdate::Done)
            return barAnswer;
        // On a row without bars this gives 2 bars of 6 m, which the sheet shows as 12 m. The match
        // is on the code as it stands in ReportTotal; if no row has it, nothing changes.
        workDb.execute(QStringLiteral("UPDATE ReportTotal SET s8 = 'm', a8 = a8 + 2, a9 = 6 WHERE s0 = ?"), {barCode});
        return BarUpdate::Done;
    }
    StoreDocument FillScladDoc(vx::db::Database& workDb, bool flag) override
    {
        calls << QStringLiteral("FillScladDoc(%1)").arg(flag);
        // Taken at the moment of the call, since the writer goes on adding rows to ReportTotal
        // afterwards.
        for (const QVariantMap& r : readReportTotal(workDb, {QStringLiteral("s0")}))
            codesAtDocument << r.value(QStringLiteral("s0")).toString();
        return answer;
    }
};

class MaterialsRun : public ::testing::Test {
public:
    void SetUp() override
    {
        const QString workPath = folder.filePath(QStringLiteral("Zova2017.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        work = vx::db::Database::open(workPath);
        const QString offersPath = folder.filePath(QStringLiteral("Offers.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Offers, offersPath);
        offers = vx::db::Database::open(offersPath);
        office.CurOfficeKind = 1;
        office.programFolder = folder.path();
        office.reportsFolder = folder.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        // Kept apart from the writers' own error lines, so that tests counting those are not
        // disturbed.
        office.logError = [this](const QString& m, int32_t) { officeErrors << m; };
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
        run.office = &office;
        run.workDb = work.get();
        run.offersDb = offers.get();
        run.langText = &langT;
        // Captions by the name of the tick box. The one of the materials sheet, "Stuff", comes
        // back in the error line of a sheet that runs out of rows.
        run.captions = {{"Check1(6)", "Stuff"},     {"CheckMaterialiGroup", "Materiali Group"},
                        {"Check1(2)", "Cut scheme"}, {"CheckArcs", "Arc"},
                        {"CheckMedial_Result", "Medial Result"}};
        run.reset();
        run.ReportTitle = QStringLiteral("12");
        // Read anew at each call, so a test may change settings after SetUp or between two
        // writers.
        services.settings = [this] { return settings; };
        // The code goes in front of the text: code 0 gives lines that begin with "0|".
        services.log = [this](const QString& m, int32_t code) { errors << QStringLiteral("%1|%2").arg(code).arg(m); };
        // A test sets this to null to play a program built without a store.
        services.store = &store;
    }

    // One row of a report table; columns not named keep their defaults.
    void put(const QString& table, const QVariantMap& columns)
    {
        QStringList names, marks;
        QVariantList values;
        // Names and values are collected in one pass, so they stay paired. Values are bound, so a
        // code with quotes needs no escaping; table and column names become part of the statement.
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        work->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), values);
    }

    void module(int offer, int modul, int count, double m2Open, double m2Fix, double frames, const QString& variables)
    {
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Modul_Count, m2_open, m2_fix, "
                                       "Frames, Nuts, Variables) VALUES (?,?,?,?,?,?,?,?)"),
                        {offer, modul, count, m2Open, m2Fix, frames, 0, variables});
    }

    // Takes the column first and then the row, both from 0; line() below takes the row first.
    QVariant cell(const SheetPos& pos, int column, int row)
    {
        return vx::common::SheetGetCell(office, office.ReportBook, int16_t(pos.index), column, row, false);
    }
    QString text(const SheetPos& pos, int column, int row) { return cell(pos, column, row).toString(); }
    // An empty cell and a text that is no number both read 0 here; use text() to tell them apart.
    double number(const SheetPos& pos, int column, int row) { return cell(pos, column, row).toDouble(); }
    // The texts of columns first..last of a row, "|"-joined; unwritten cells empty.
    QString line(const SheetPos& pos, int row, int first, int last)
    {
        QStringList out;
        for (int c = first; c <= last; ++c)
            out << cell(pos, c, row).toString();
        return out.join(QLatin1Char('|'));
    }
    int totalRows() { return work->scalar(QStringLiteral("SELECT COUNT(*) FROM ReportTotal")).toInt(); }

    // Declared before the databases and so destroyed after them, which lets the files be closed
    // before their folder goes.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> work, offers;
    vx::common::OfficeContext office;
    ReportRun run;
    MaterialsSettings settings;
    MaterialsServices services;
    RecordingStore store;
    QStringList errors;
    QStringList officeErrors;
};

}  // namespace materials_test
