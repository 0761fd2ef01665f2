// Writing and reading a report-sized workbook: 20 sheets of 1,000 rows by
// 10 columns, half texts and half numbers. Writing is judged against the
// same workbook written straight through libxlsxwriter in constant-memory
// mode (counter x_baseline: our time over the library's own).
#include "platform/office/workbook_io.h"
#include "support/baseline.h"
#include "support/quick.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace vx::office;

namespace {

// Builds one in-memory workbook and times two directions over it: saving it to a file and loading
// such a file back. The format is picked by the file extension alone, so the xlsx and ods cases
// share the same two drivers. The hand-written libxlsxwriter path generates its cells from the
// same two functions as the workbook, which keeps both outputs alike; a change to sizes or cell
// rules has to reach both loops. Building the workbook stays outside the timed loops.
const int kSheets = vx::bench::size(20, 3), kRows = vx::bench::size(1000, 50);
constexpr int kColumns = 10;

QString text(int r, int c)
{
    return QStringLiteral("Profile %1-%2").arg(r).arg(c);
}

double number(int r, int c)
{
    // Row 3, column 1 gives 3 * 10.25 + 1 = 31.75, so the numbers have fractions in most rows.
    return r * 10.25 + c;
}

Workbook bigBook()
{
    Workbook book;
    for (int s = 0; s < kSheets; ++s) {
        Sheet& sheet = book.appendSheet(QStringLiteral("Sheet %1").arg(s + 1));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                // Odd columns take numbers and even ones texts, so column 0 is text. rawXlsx makes
                // the same choice.
                if (c % 2)
                    sheet.setValue(r, c, number(r, c));
                else
                    sheet.setValue(r, c, text(r, c));
            }
        // Runs after the rows are filled, since the fitted width depends on the texts in the
        // column.
        sheet.setOptimalWidth(0);
    }
    return book;
}

// The same cells and fitted first column, written row by row.
void rawXlsx(const QString& path, const Workbook& book)
{
    lxw_workbook_options opts{};
    // In this mode libxlsxwriter keeps just the current row in memory, so cells must arrive in
    // ascending row order; swapping the two loops below would lose cells.
    opts.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &opts);
    for (int s = 0; s < kSheets; ++s) {
        const QByteArray name = QStringLiteral("Sheet %1").arg(s + 1).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        // The width is taken from the finished workbook, the only thing read from it here, so no
        // text measuring is added to the library's time.
        worksheet_set_column(ws, 0, 0, book.sheet(s).effectiveWidth(0), nullptr);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                if (c % 2) {
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), number(r, c), nullptr);
                } else {
                    // The named byte array keeps the UTF-8 buffer alive during the call that
                    // receives its raw pointer.
                    const QByteArray t = text(r, c).toUtf8();
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), t.constData(), nullptr);
                }
            }
    }
    // Closing assembles the file and frees the workbook with its sheets, so neither wb nor a ws
    // may be used afterwards.
    workbook_close(wb);
}

void writeBook(benchmark::State& state, const char* ext)
{
    const Workbook book = bigBook();
    QTemporaryDir dir;
    const QString rawPath = dir.filePath(QStringLiteral("raw.xlsx"));
    // Measured before the timed loop and into its own file. The ods case is divided by this same
    // xlsx time.
    const double baseline = vx::bench::baselineSeconds("libxlsxwriter", [&] { rawXlsx(rawPath, book); }, 0.001);
    const QString path = dir.filePath(QStringLiteral("big.") + QLatin1String(ext));
    vx::bench::LoopTimer timer;
    timer.start();
    for (auto _ : state)
        saveWorkbook(book, path);
    vx::bench::reportRatio(state, timer.perIteration(state), baseline);
    // Counts cells: 20 sheets of 1,000 rows and 10 columns make 200,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kSheets * kRows * kColumns);
}

void readBook(benchmark::State& state, const char* ext)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.") + QLatin1String(ext));
    // The file is written once, ahead of the loop, so only loading is timed.
    saveWorkbook(bigBook(), path);
    for (auto _ : state) {
        Workbook back = loadWorkbook(path);
        benchmark::DoNotOptimize(back.sheetCount());
    }
    state.SetItemsProcessed(state.iterations() * kSheets * kRows * kColumns);
}

void BM_WriteXlsx(benchmark::State& s) { writeBook(s, "xlsx"); }
void BM_WriteOds(benchmark::State& s) { writeBook(s, "ods"); }
void BM_ReadXlsx(benchmark::State& s) { readBook(s, "xlsx"); }
void BM_ReadOds(benchmark::State& s) { readBook(s, "ods"); }

void BM_RawLibxlsxwriter(benchmark::State& state)
{
    const Workbook book = bigBook();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raw.xlsx"));
    for (auto _ : state)
        rawXlsx(path, book);
    state.SetItemsProcessed(state.iterations() * kSheets * kRows * kColumns);
}

BENCHMARK(BM_RawLibxlsxwriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
