// The report selection tree over 1,000 offers of 10 modules: loading it
// (target 200 ms) and one tick change with half the offers selected
// (target 5 ms). Every module row carries a full Variables text, every 7th
// module is locked, so the order window's load reads what it reads in use.

#include "reports/run/report_tree.h"

#include "database/structure_source.h"
#include "model/module_record.h"
#include "platform/db/database.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace vx;
using vx::reports::ReportTree;

namespace {

struct OffersFile {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    int offers = 0;
    int modules = 10;

    OffersFile()
    {
        offers = vx::bench::size(1000, 20);
        const QString path = dir.filePath(QStringLiteral("Offers.mdb"));
        database::createEmptyDatabase(database::DbKind::Offers, path);
        db = db::Database::open(path);
        const QString plain = model::moduleVariablesText(model::ModuleRecord{});
        model::ModuleRecord lockedRecord;
        lockedRecord.lock_flag = 1;
        const QString locked = model::moduleVariablesText(lockedRecord);
        auto t = db->transaction();
        int n = 0;
        for (int o = 1; o <= offers; ++o) {
            db->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name, Offerta_cr_day, "
                                       "Offerta_cr_month, Offerta_cr_year, comment) VALUES (?, ?, ?, ?, ?, ?)"),
                        {o, QStringLiteral("Client %1").arg(o), 1 + o % 28, 1 + o % 12, 2016 + o % 10,
                         QStringLiteral("offer %1").arg(o)});
            for (int m = 1; m <= modules; ++m)
                db->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, comment, Variables) "
                                           "VALUES (?, ?, ?, ?)"),
                            {o, m, QStringLiteral("module %1/%2").arg(o).arg(m), ++n % 7 == 0 ? locked : plain});
        }
        t.commit();
    }
};

OffersFile& offersFile()
{
    static OffersFile f;
    return f;
}

void BM_ReportTreeLoad(benchmark::State& state)
{
    OffersFile& f = offersFile();
    const auto variant = ReportTree::Variant(state.range(0));
    for (auto _ : state) {
        ReportTree tree(variant, nullptr);
        tree.Load_From_DB(*f.db);
        if (tree.roots().size() != f.offers)
            state.SkipWithError("offers missing from the tree");
        benchmark::DoNotOptimize(tree.nodes().data());
    }
    state.counters["nodes"] = double(f.offers) * (variant == ReportTree::Variant::Comparison ? 1 : f.modules + 1);
}
BENCHMARK(BM_ReportTreeLoad)
    ->ArgName("variant")
    ->Arg(int(ReportTree::Variant::Generate))
    ->Arg(int(ReportTree::Variant::ProductionOrder))
    ->Arg(int(ReportTree::Variant::Comparison))
    ->Arg(int(ReportTree::Variant::ExtendedPrice))
    ->Unit(benchmark::kMillisecond);

// Every other offer selected whole, so the selection text is long; the user
// then ticks and unticks a module of the middle offer (range 0 == 0) or the
// middle offer itself (range 0 == 1).
void BM_ReportTreeTick(benchmark::State& state)
{
    OffersFile& f = offersFile();
    ReportTree tree(ReportTree::Variant::Generate, nullptr);
    tree.Load_From_DB(*f.db);
    for (int o = 1; o <= f.offers; o += 2)
        tree.userTicked(tree.find(QStringLiteral("F1%1").arg(o)), true);
    const int middle = f.offers / 2 - (f.offers / 2) % 2;  // an even offer: not ticked
    const int node = state.range(0) == 0 ? tree.find(QStringLiteral("S%1x5").arg(middle))
                                         : tree.find(QStringLiteral("F1%1").arg(middle));
    if (node < 0) {
        state.SkipWithError("no such node");
        return;
    }
    bool ticked = false;
    qsizetype length = 0;
    for (auto _ : state) {
        ticked = !ticked;
        const QString selection = tree.userTicked(node, ticked);
        length = std::max(length, selection.size());
        benchmark::DoNotOptimize(selection.constData());
    }
    state.counters["selection_chars"] = double(length);
}
BENCHMARK(BM_ReportTreeTick)->ArgName("offer_node")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
