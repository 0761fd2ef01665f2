// Writing and reading a report-sized workbook: 20 sheets of 1,000 rows by
// 10 columns, half texts and half numbers.
#include "platform/office/workbook_io.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vx::office;

namespace {

Workbook bigBook()
{
    Workbook book;
    for (int s = 0; s < 20; ++s) {
        Sheet& sheet = book.appendSheet(QStringLiteral("Sheet %1").arg(s + 1));
        for (int r = 0; r < 1000; ++r)
            for (int c = 0; c < 10; ++c) {
                if (c % 2)
                    sheet.setValue(r, c, r * 10.25 + c);
                else
                    sheet.setValue(r, c, QStringLiteral("Profile %1-%2").arg(r).arg(c));
            }
        sheet.setOptimalWidth(0);
    }
    return book;
}

void writeBook(benchmark::State& state, const char* ext)
{
    const Workbook book = bigBook();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.") + QLatin1String(ext));
    for (auto _ : state)
        saveWorkbook(book, path);
    state.SetItemsProcessed(state.iterations() * 20 * 1000 * 10);
}

void readBook(benchmark::State& state, const char* ext)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.") + QLatin1String(ext));
    saveWorkbook(bigBook(), path);
    for (auto _ : state) {
        Workbook back = loadWorkbook(path);
        benchmark::DoNotOptimize(back.sheetCount());
    }
    state.SetItemsProcessed(state.iterations() * 20 * 1000 * 10);
}

void BM_WriteXlsx(benchmark::State& s) { writeBook(s, "xlsx"); }
void BM_WriteOds(benchmark::State& s) { writeBook(s, "ods"); }
void BM_ReadXlsx(benchmark::State& s) { readBook(s, "xlsx"); }
void BM_ReadOds(benchmark::State& s) { readBook(s, "ods"); }

BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
