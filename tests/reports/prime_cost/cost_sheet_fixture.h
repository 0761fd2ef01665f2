/*
 * Gives the cost sheet tests a ready report run over two new, empty databases in a temporary
 * folder. SetUp creates and opens the databases, opens a template workbook and points the run at
 * them, so that a test only adds rows, calls a writer and reads the cells back. Office and service
 * errors go to one shared list, which tests compare with what they expect. freshRun renews the run
 * and the workbook alone; database rows and logged errors stay.
 */
#pragma once
// A work and a store database, a new report workbook and a run whose texts
// read "T<number>", for the cost sheet writers.

#include "reports/prime_cost/cost_sheets.h"

#include "common/office/office_output.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets GoogleTest print a QString as readable text in failure messages. It stands in the global
// namespace beside QString, because the lookup by argument type would not find it inside the test
// namespace.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vx::reports::cost_sheet_test {

class CostSheetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString work = folder.filePath(QStringLiteral("Zova2017.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, work);
        workDb = vx::db::Database::open(work);
        const QString store = folder.filePath(QStringLiteral("store.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, store);
        storeDb = vx::db::Database::open(store);

        office.CurOfficeKind = 1;
        office.programFolder = folder.path();
        office.reportsFolder = folder.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        office.logError = [this](const QString& m, int32_t) { errors << m; };
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);

        run.office = &office;
        run.workDb = workDb.get();
        run.storeDb = storeDb.get();
        // Texts of Print_Rep read T141, those of another form its name and #141, so a caption
        // taken from the wrong form shows up in a comparison.
        run.langText = [](const QString& form, int n) {
            return form == QLatin1String("Print_Rep") ? QStringLiteral("T%1").arg(n) : QStringLiteral("%1#%2").arg(form).arg(n);
        };
        run.ReportTitle = QStringLiteral("12;15");
        run.reset();
        run.loadCaptions();

        services.currency = [] { return QStringLiteral("EUR"); };
        services.logError = [this](const QString& m) { errors << m; };
    }

    // A new run into a new workbook.
    void freshRun()
    {
        run.reset();
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
    }

    // One row of a bill-of-materials table; columns not named keep their defaults.
    void add(const QString& table, const QVariantMap& row)
    {
        // Names, marks and values grow in the same pass, so each bound value meets its own column.
        // Table and column names go into the SQL as they are. An invalid QVariant is bound as NULL
        // and so overrides the column's default.
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        workDb->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')),
                        values);
    }

    QVariant cell(const SheetPos& pos, int column, int row)
    {
        return vx::common::SheetGetCell(office, office.ReportBook, int16_t(pos.index), column, row, false);
    }
    // The cells of one row from column 0 to last, as texts ("" for an empty cell).
    QStringList rowTexts(const SheetPos& pos, int row, int last)
    {
        QStringList out;
        for (int c = 0; c <= last; ++c) {
            const QVariant v = cell(pos, c, row);
            out << (v.isValid() && !v.isNull() ? v.toString() : QString());
        }
        return out;
    }
    // The rows from first to last that hold anything, as "row:cells joined by |".
    QStringList usedRows(const SheetPos& pos, int first, int last, int lastColumn)
    {
        // A row counts as used only by the columns asked for: with lastColumn 0, a totals row that
        // starts at column 8 is passed over.
        QStringList out;
        for (int r = first; r <= last; ++r) {
            const QStringList cells = rowTexts(pos, r, lastColumn);
            bool any = false;
            for (const QString& c : cells)
                any = any || !c.isEmpty();
            if (any)
                out << QStringLiteral("%1:").arg(r) + cells.join(u'|');
        }
        return out;
    }

    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> workDb;
    std::unique_ptr<vx::db::Database> storeDb;
    vx::common::OfficeContext office;
    ReportRun run;
    CostSheetServices services;
    QStringList errors;
};

}  // namespace vx::reports::cost_sheet_test
