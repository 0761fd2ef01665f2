// Store documents over a store of 10,000 items and 50,000 remnant rows:
// saving a new 500-line document (half of them remnant lines, over 100
// items) and re-saving it, at most 100 ms each; opening the item picker
// (its list and a search), at most 200 ms.

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "store/documents/stock_select_model.h"
#include "store/documents/store_documents.h"
#include "support/quick.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Must stay a multiple of 200: lines() steps by kItems / 100 and needs that step to be even.
const int kItems = vx::bench::size(10000, 200);
const int kRemnantsPerItem = 5;
const int kLines = vx::bench::size(500, 20);

// dir is declared before db, so the database is destroyed first and its folder removed after it.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> db;
    Store()
    {
        const QString path = dir.filePath(QStringLiteral("Stock.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, path);
        db = vx::db::Database::open(path);
        auto tx = db->transaction();
        for (int i = 0; i < kItems; ++i) {
            vx::store::NomenRow r;
            r.nom_N = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
            // Names count down while numbers count up: P00000 is Item 10000 at full size, so
            // sorting by name and by number give different orders.
            r.Name = QStringLiteral("Item %1").arg(kItems - i);
            r.f_razb = i % 2 == 0 ? 1 : 0;
            r.cod_m = r.f_razb ? QStringLiteral("m") : QStringLiteral("kg");
            r.col_all = 100;
            vx::store::insertNomen(*db, r);
            // Every item gets lengths 0.5, 1.75, 3, 4.25 and 5.5, four pieces of each, whether or
            // not f_razb is set.
            for (int k = 0; k < kRemnantsPerItem; ++k)
                db->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES (?,?,?)"),
                            {r.nom_N, 0.5 + k * 1.25, 4});
        }
        tx.commit();
    }
    // Half remnant lines, half ordinary ones, over 100 items.
    QList<vx::store::DocLine> lines() const
    {
        QList<vx::store::DocLine> out;
        for (int i = 0; i < kLines; ++i) {
            const int item = (i % 100) * (kItems / 100);
            vx::store::DocLine l;
            l.nom_N = QStringLiteral("P%1").arg(item + (i % 2), 5, 10, QLatin1Char('0'));
            // The same even-number rule as in the constructor. With an even step the parity is
            // that of i, which gives the half and half split; an odd step would make every line a
            // remnant line.
            const bool pieces = (item + (i % 2)) % 2 == 0;
            l.Col = pieces ? 2 : 1;
            l.razm = pieces ? 0.5 + (i % kRemnantsPerItem) * 1.25 : 1.5;
            l.cod_m = pieces ? QStringLiteral("m") : QStringLiteral("kg");
            out << l;
        }
        return out;
    }
};

Store& store()
{
    // Built on first use and shared, so documents saved by one benchmark are still there for the
    // next.
    static Store s;
    return s;
}

void saveNewDocument(benchmark::State& st)
{
    Store& s = store();
    vx::store::SaveRequest r;
    r.kind = vx::store::DocKind::Out;
    r.date = QStringLiteral("05.03.2017");
    r.lines = s.lines();
    // The request never changes, so each pass adds another document. The fixed iteration count
    // limits how far the store grows.
    for (auto _ : st) {
        const vx::store::WriteOutcome o = vx::store::saveDocument(*s.db, r);
        if (o.status != vx::store::WriteStatus::Done)
            st.SkipWithError("the save failed");
    }
}
BENCHMARK(saveNewDocument)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(20));

void resaveDocument(benchmark::State& st)
{
    Store& s = store();
    vx::store::SaveRequest r;
    r.kind = vx::store::DocKind::In;
    r.date = QStringLiteral("05.03.2017");
    r.lines = s.lines();
    const vx::store::WriteOutcome first = vx::store::saveDocument(*s.db, r);
    r.isNew = false;
    r.number = first.number;
    r.loaded = first.stored;
    for (auto _ : st) {
        const vx::store::WriteOutcome o = vx::store::saveDocument(*s.db, r);
        if (o.status != vx::store::WriteStatus::Done)
            st.SkipWithError("the re-save failed");
        // The next re-save has to start from the lines as last stored, so the outcome is handed
        // on.
        r.loaded = o.stored;
    }
}
BENCHMARK(resaveDocument)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(20));

// Answers each setting with the caller's default and keeps nothing, so every picker starts alike.
struct QuietHost : vx::store::StockSelectHost {
    QVariant GetStatusSetting(const QString&, const QVariant& def) override { return def; }
    void SaveStatusSetting(const QString&, const QVariant&) override {}
    void LogMessage(const QString&) override {}
};

void openPicker(benchmark::State& st)
{
    Store& s = store();
    QuietHost host;
    for (auto _ : st) {
        vx::store::StockSelectModel picker(*s.db, host);
        picker.ActivateFrom = 2;
        picker.Form_Load();
        // Item 42 exists at the reduced size of 200 items too.
        picker.setSearchText(QStringLiteral("P00042"));
        benchmark::DoNotOptimize(picker.currentRow());
    }
}
BENCHMARK(openPicker)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(10));

}  // namespace

BENCHMARK_MAIN();
