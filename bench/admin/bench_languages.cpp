// The languages workbook with 20,000 rows: the export to a written file and
// the import of that file in place of the table. Target: at most 2 s each.

#include "admin/languages_workbook.h"
#include "platform/db/database.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"
#include "support/quick.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const int kRows = vx::bench::size(20000, 400);

std::unique_ptr<vx::db::Database> languageDatabase(const QString& path)
{
    auto db = vx::db::Database::create(path);
    db->execute(QStringLiteral("CREATE TABLE Languages (form_id TEXT NOT NULL, msg_id INTEGER NOT NULL, note TEXT, "
                               "En TEXT, Bg TEXT, Rus TEXT, Sr TEXT)"));
    auto tx = db->transaction();
    for (int i = 0; i < kRows; ++i)
        db->execute(QStringLiteral("INSERT INTO Languages VALUES (?, ?, '', ?, ?, ?, ?)"),
                    {QStringLiteral("Form%1").arg(i / 100), i % 100 + 1, QStringLiteral("Text number %1").arg(i),
                     QStringLiteral("\u0422\u0435\u043a\u0441\u0442 %1").arg(i), QStringLiteral("Rus %1").arg(i), QString()});
    tx.commit();
    return db;
}

void exportLanguages(benchmark::State& st, const char* ext)
{
    QTemporaryDir dir;
    auto db = languageDatabase(dir.filePath(QStringLiteral("Lang2017.mdb")));
    const QString file = dir.filePath(QStringLiteral("Languages") + QLatin1String(ext));
    for (auto _ : st) {
        const vx::office::Workbook book = vx::admin::languagesWorkbook(*db);
        vx::office::saveWorkbook(book, file);
    }
}
BENCHMARK_CAPTURE(exportLanguages, xlsx, ".xlsx")->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));
BENCHMARK_CAPTURE(exportLanguages, ods, ".ods")->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

void importLanguages(benchmark::State& st, const char* ext)
{
    QTemporaryDir dir;
    auto db = languageDatabase(dir.filePath(QStringLiteral("Lang2017.mdb")));
    const QString file = dir.filePath(QStringLiteral("Languages") + QLatin1String(ext));
    vx::office::saveWorkbook(vx::admin::languagesWorkbook(*db), file);
    for (auto _ : st) {
        const vx::office::Workbook book = vx::office::loadWorkbook(file);
        const int rows = vx::admin::importLanguagesWorkbook(*db, book);
        if (rows != kRows)
            st.SkipWithError("rows lost");
    }
}
BENCHMARK_CAPTURE(importLanguages, xlsx, ".xlsx")->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));
BENCHMARK_CAPTURE(importLanguages, ods, ".ods")->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace
