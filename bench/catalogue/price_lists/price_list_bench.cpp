// A price list of 10,000 accessories with five colour prices each, out to an
// .xlsx file and back: unedited (nothing to write) and with every price
// changed (10,000 rows written in one transaction).

#include "catalogue/price_lists/price_lists.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "platform/office/workbook_io.h"
#include "support/quick.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace vx::catalogue::price_lists;

// Used both to fill the table and to check the changed import, so the two stay in step in a quick
// run.
const int kRows = vx::bench::size(10000, 300);

// services holds a plain pointer to the database that db owns, so it is valid only as long as this
// object lives.
struct Catalogue {
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> db;
    PriceListServices services;

    Catalogue()
    {
        const QString path = dir.filePath(QStringLiteral("Vexlan.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
        db = vx::db::Database::open(path);
        auto t = db->transaction();
        // Prices run from 1 to 97 and the last colour price from 3 to 15. Row 100 becomes B000100
        // with price 4 and RAL/9016=12.
        for (int i = 0; i < kRows; ++i)
            db->execute(QStringLiteral("INSERT INTO Accessories (Id, Name, comment, Price, money, Color) VALUES (?, ?, ?, ?, 'EUR', ?)"),
                        {QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Bench part"),
                         QStringLiteral("Accessory for the price list benchmark"), 1.0 + i % 97,
                         QStringLiteral("WHITE=1.5\r\nFOIL/GoldenOak=2.5\r\nFOIL/Anthracite=2.6\r\nFOIL/Walnut=2.7\r\nRAL/9016=%1\r\n")
                             .arg(3 + i % 13)});
        t.commit();
        services.catalog = db.get();
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

void BM_ExportPriceList(benchmark::State& st)
{
    Catalogue cat;
    for (auto _ : st) {
        // Times both halves together: reading the catalogue into a workbook and writing the file,
        // which each pass replaces.
        const vx::office::Workbook book = exportPricesWorkbook(*cat.db);
        vx::office::writeXlsx(book, cat.file("prices.xlsx"));
    }
}
BENCHMARK(BM_ExportPriceList)->Unit(benchmark::kMillisecond);

void BM_ImportUneditedPriceList(benchmark::State& st)
{
    Catalogue cat;
    // Written once before the loop. An import that changes nothing leaves file and catalogue
    // equal, so every pass does the same work.
    vx::office::writeXlsx(exportPricesWorkbook(*cat.db), cat.file("prices.xlsx"));
    for (auto _ : st) {
        const PriceImportResult r = UpdatePrices(cat.services, cat.file("prices.xlsx"));
        if (!r.done || r.changed != 0)
            st.SkipWithError("the unedited import changed something");
    }
}
BENCHMARK(BM_ImportUneditedPriceList)->Unit(benchmark::kMillisecond);

void BM_ImportChangedPriceList(benchmark::State& st)
{
    Catalogue cat;
    vx::office::Workbook book = exportPricesWorkbook(*cat.db);
    // A reference into book, so edits to the sheet are what writeXlsx saves; book must stay alive
    // through the loop.
    vx::office::Sheet& s = book.sheet(0);
    // Starts at 0 on each call of the benchmark, together with a new Catalogue.
    int round = 0;
    for (auto _ : st) {
        st.PauseTiming();
        ++round;
        // Row 0 is left as exported. Adding round makes each price differ from the one the last
        // pass stored: row 7 gets 108 in the first pass and 109 in the second.
        for (int r = 1; r <= s.lastRow(); ++r)
            s.setValue(r, 4, QString::number(100 + r % 50 + round));  // above every stored price
        vx::office::writeXlsx(book, cat.file("changed.xlsx"));
        st.ResumeTiming();
        const PriceImportResult r = UpdatePrices(cat.services, cat.file("changed.xlsx"));
        // At least kRows, not exactly, because the demo catalogue may bring rows of its own to the
        // list.
        if (!r.done || r.changed < kRows)
            st.SkipWithError("the import did not change every row");
    }
}
BENCHMARK(BM_ImportChangedPriceList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The application object is in place before the first catalogue is opened.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
