#pragma once
// The assembly writers' fixture: a work database with the report tables, a
// catalogue for the report-id look-ups, a run over a new workbook, and the
// sheets and documents read back by the outside readers.

#include "catalogue/substitution/substitution_lookup.h"
#include "common/common_fixture.h"
#include "common/office/office_output.h"
#include "database/structure_source.h"
#include "reports/run/report_run.h"
#include "support/independent_reader.h"

#include <QJsonArray>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vx::test::assembly {

using Cells = QMap<QString, QString>;

struct AssemblyFixture : ::testing::Test {
    CommonFixture common;
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> work;
    vx::common::OfficeContext office;
    vx::reports::ReportRun run;
    QStringList officeErrors;

    AssemblyFixture()
    {
        const QString workPath = dir.filePath(QStringLiteral("Zova2017.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        work = vx::db::Database::open(workPath);
        const QString catalogPath = dir.filePath(QStringLiteral("catalog.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, catalogPath);
        common.state.CatalogDb = vx::db::Database::open(catalogPath);
        vx::catalogue::reopenSubstitutionRs(common.state);

        office.programFolder = common.folder.path();
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        office.logError = [this](const QString& m, int32_t) { officeErrors << m; };
        run.office = &office;
        run.workDb = work.get();
        run.log = common.log.get();
        run.langText = [](const QString& form, int n) -> QString { return form + QLatin1Char('#') + QString::number(n); };
        run.ReportTitle = QStringLiteral("12;15");
        run.captions = {{QStringLiteral("Check1(9)"), QStringLiteral("Assembly")},
                        {QStringLiteral("Check1(10)"), QStringLiteral("Assembly - Specification")}};
        run.reset();
    }

    // One report table row; the keys are column names of the test's own.
    void addRow(const QString& table, const QVariantMap& values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        work->execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + values.keys().join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                      values.values());
    }

    void addSubstitution(const QString& id, const QString& reportId, const QString& reportName)
    {
        common.state.CatalogDb->execute(
            QStringLiteral("INSERT INTO substitution_id (id, substitution_id, substitution_name) VALUES (?, ?, ?)"),
            {id, reportId, reportName});
    }

    QStringList logLines() const { return common.log->debugForm().lines(); }

    // The run's workbook finished as the window finishes it, its one kept
    // sheet read back by openpyxl or odfpy: cell -> value as text.
    Cells finishedSheet(int16_t officeKind)
    {
        vx::common::SheetDeleteSheets(office, office.ReportBook, run.keepList());
        const QString file = vx::common::LeaveWorkbookOpen(office, office.ReportBook, QStringLiteral("Report"));
        QString error;
        const QJsonObject dump = independentDump(officeKind ? kXlsxDump : kOdsDump, file, &error);
        EXPECT_FALSE(dump.isEmpty()) << error.toStdString();
        const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
        EXPECT_EQ(sheets.size(), 1);
        Cells out;
        const QJsonObject cells = sheets.at(0).toObject().value(QStringLiteral("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonValue v = it.value().toObject().value(QStringLiteral("v"));
            out.insert(it.key(), v.isString() ? v.toString() : QString::number(v.toDouble()));
        }
        return out;
    }
};

// Cell names from 0-based column and row.
inline QString cell(int column, int row)
{
    return QString(QChar(u'A' + column)) + QString::number(row + 1);
}

inline void putRow(Cells& c, int row, const QStringList& values, int firstColumn = 0)
{
    for (int i = 0; i < values.size(); ++i)
        c.insert(cell(firstColumn + i, row), values[i]);
}

inline QString rep(int n)
{
    return QStringLiteral("Print_Rep#%1").arg(n);
}

// The sheets' title over the fixture's selection.
inline const QString kTitle = rep(96) + QStringLiteral("12;15");

}  // namespace vx::test::assembly
