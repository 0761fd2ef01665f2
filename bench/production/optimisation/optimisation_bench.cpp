// The bar-by-bar search over an order's profiles: a realistic order (2,000
// pieces of windows over 30 profiles, 400 to 2,400 mm, stock 6,000 mm, blade
// 12 mm) and an adversarial one (300 distinct lengths of 200 to 700 mm, one
// piece each, on one profile) that only the per-bar budget keeps short.
// The search alone hands its bars to a sink in memory; the whole run reads
// the pieces table, cuts, stores the plan and numbers it. The largest runs
// the limits let through (windows over 30 profiles up to the most bars, and
// the most pieces on the most bars) show the memory a run takes at most:
// peak_MB is the resident peak over what the process held before the run.

#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"
#include "production/optimisation/bar_search.h"
#include "production/optimisation/optima_run.h"
#include "support/quick.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using namespace vx::production;

namespace {

struct CountingSink : OptimaBarSink {
    int32_t bars = 0;
    int32_t budgetBars = 0;
    bool stopRequested() override { return false; }
    bool writeBar(const QString&, const OptimaBar&) override
    {
        ++bars;
        return true;
    }
    void searchBudgetReached(const QString&) override { ++budgetBars; }
};

struct Profile {
    QString code;
    std::vector<OptimaPieceRow> rows;  // by a0
    int32_t pieces = 0;
    double lengthWithBlades = 0;
};

constexpr int32_t kStock = 6000;
constexpr int32_t kBlade = 12;

std::vector<Profile> profilesOf(const std::vector<std::map<int32_t, int>>& counts)
{
    std::vector<Profile> profiles;
    for (size_t p = 0; p < counts.size(); ++p) {
        Profile prof;
        prof.code = QStringLiteral("%1 (white)").arg(1000 + int(p));
        for (const auto& [length, n] : counts[p]) {
            prof.rows.push_back({double(length), double(n)});
            prof.pieces += n;
            prof.lengthWithBlades += double(length + kBlade) * n;
        }
        profiles.push_back(prof);
    }
    return profiles;
}

// Windows of 400 to 2,400 mm (to 10 mm): two pieces of the width and two of
// the height each, mitred at 45 or butted at 90 (the angles do not reach the search).
std::vector<Profile> realisticOrder(int pieces, int profileCount)
{
    QRandomGenerator rng(51);
    std::vector<std::map<int32_t, int>> counts;
    counts.resize(size_t(profileCount));
    for (int w = 0; w < pieces / 4; ++w) {
        auto& c = counts[size_t(w % profileCount)];
        c[400 + 10 * int32_t(rng.bounded(201))] += 2;
        c[400 + 10 * int32_t(rng.bounded(201))] += 2;
    }
    return profilesOf(counts);
}

std::vector<Profile> adversarialOrder(int distinct)
{
    QRandomGenerator rng(7);
    std::map<int32_t, int> c;
    while (int(c.size()) < distinct)
        c[200 + int32_t(rng.bounded(501))] = 1;
    return profilesOf({c});
}

struct OrderRun {
    int32_t bars = 0;
    int32_t lowerBound = 0;
    int32_t budgetBars = 0;
};

OrderRun cutOrder(const std::vector<Profile>& profiles, bool report)
{
    OptimaSearchSettings s;
    s.bladeWidth = kBlade;
    s.Lmax = kStock;
    s.Lmin = 300;
    OrderRun run;
    for (const auto& p : profiles) {
        std::vector<OptimaOffcutRow> offcuts;
        OptimaTotals totals;
        CountingSink sink;
        const auto result = Optima_ID(p.code, p.rows, s, offcuts, totals, sink);
        if (result.status != OptimaProfileStatus::Completed || result.placedPieces != p.pieces)
            std::fprintf(stderr, "profile %s not completed\n", qPrintable(p.code));
        const auto bound = int32_t(std::ceil(p.lengthWithBlades / kStock));
        if (report)
            std::printf("  %-14s pieces %4d  bars %3d  bound %3d  budget bars %d\n", qPrintable(p.code), p.pieces,
                        sink.bars, bound, sink.budgetBars);
        run.bars += sink.bars;
        run.lowerBound += bound;
        run.budgetBars += sink.budgetBars;
    }
    if (report)
        std::printf("  total: bars %d, bound %d, budget bars %d\n", run.bars, run.lowerBound, run.budgetBars);
    return run;
}

void benchOrder(benchmark::State& state, const std::vector<Profile>& profiles, const char* name)
{
    static std::map<std::string, bool> reported;
    const bool report = !vx::bench::quick() && !reported[name];
    if (report) {
        std::printf("%s:\n", name);
        reported[name] = true;
    }
    OrderRun run = cutOrder(profiles, report);
    for (auto _ : state)
        benchmark::DoNotOptimize(run = cutOrder(profiles, false));
    state.counters["bars"] = run.bars;
    state.counters["bound"] = run.lowerBound;
    state.counters["budget_bars"] = run.budgetBars;
}

void BM_RealisticOrder(benchmark::State& state)
{
    static const auto profiles = realisticOrder(vx::bench::size(2000, 200), vx::bench::size(30, 3));
    benchOrder(state, profiles, "realistic order");
}
BENCHMARK(BM_RealisticOrder)->Unit(benchmark::kMillisecond);

void BM_AdversarialOrder(benchmark::State& state)
{
    static const auto profiles = adversarialOrder(vx::bench::size(300, 40));
    benchOrder(state, profiles, "adversarial order");
}
BENCHMARK(BM_AdversarialOrder)->Unit(benchmark::kMillisecond);

// The whole run of the window's Start over the order in the pieces table.
struct RunFixture {
    explicit RunFixture(const std::vector<Profile>& order, const QString& position = QStringLiteral("pos"))
        : store(dir.filePath(QStringLiteral("settings.ini"))), settings(store, nullptr), log(state, settings),
          model(settings)
    {
        const QString workPath = dir.filePath(QStringLiteral("Zova2017.mdb"));
        const QString catalogPath = dir.filePath(QStringLiteral("catalog.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, catalogPath);
        work = vx::db::Database::open(workPath);
        catalog = vx::db::Database::open(catalogPath);
        vx::db::Transaction tx = work->transaction();
        for (const Profile& p : order) {
            model.profiles.append({p.code, true});
            for (const OptimaPieceRow& r : p.rows)
                work->execute(QStringLiteral("INSERT INTO Report6 (s0, s3, a0, A1, A2, a5) VALUES (?, ?, ?, 45, 90, ?)"),
                              {p.code, position, r.a0, r.A5});
        }
        tx.commit();
        model.setCut_Text(QString::number(kBlade));
        model.setLen_Text(QString::number(kStock));
        context.work = work.get();
        context.catalog = catalog.get();
        context.log = &log;
    }

    QTemporaryDir dir;
    vx::settings::SettingsStore store;
    vx::common::UserSettings settings;
    vx::common::ProgramState state;
    vx::common::MessageLog log;
    OptimaModel model;
    std::unique_ptr<vx::db::Database> work, catalog;
    OptimaRunContext context;
};

void benchRun(benchmark::State& state, const std::vector<Profile>& order)
{
    RunFixture f(order);
    OptimaRunResult result;
    for (auto _ : state) {
        result = Start_Optima(f.model, f.context, 0, 0);
        if (result.status != OptimaRunStatus::Completed || !result.skipped.isEmpty()) {
            state.SkipWithError("the run did not complete");
            break;
        }
    }
    int32_t bound = 0;
    for (const Profile& p : order)
        bound += int32_t(std::ceil(p.lengthWithBlades / kStock));
    state.counters["bars"] = f.work->scalar(QStringLiteral("SELECT count(*) FROM Report")).toInt();
    state.counters["bound"] = bound;
}

void BM_RealisticRunStoringItsPlan(benchmark::State& state)
{
    static const auto profiles = realisticOrder(vx::bench::size(2000, 200), vx::bench::size(30, 3));
    benchRun(state, profiles);
}
BENCHMARK(BM_RealisticRunStoringItsPlan)->Unit(benchmark::kMillisecond);

void BM_AdversarialRunStoringItsPlan(benchmark::State& state)
{
    static const auto profiles = adversarialOrder(vx::bench::size(300, 40));
    benchRun(state, profiles);
}
BENCHMARK(BM_AdversarialRunStoringItsPlan)->Unit(benchmark::kMillisecond);

// The run's bound, as Start_Optima takes it before cutting.
double runBound(const std::vector<Profile>& order)
{
    double bars = 0;
    for (const Profile& p : order)
        bars += optimaMostBars(p.rows, kBlade, kStock);
    return bars;
}

// The most windows of the realistic mix whose run the limit lets through.
std::vector<Profile> windowsAtLimit(int limit)
{
    int fits = 4, beyond = 4;
    while (runBound(realisticOrder(beyond, 30)) <= limit) {
        fits = beyond;
        beyond *= 2;
    }
    while (beyond - fits > 4) {
        const int mid = (fits + beyond) / 8 * 4;
        (runBound(realisticOrder(mid, 30)) <= limit ? fits : beyond) = mid;
    }
    return realisticOrder(fits, 30);
}

// The most pieces the limit lets through, of the longest length whose bars
// it lets through too: the most piece texts on the most bars.
std::vector<Profile> mostPiecesAtLimit(int limit, int pieces)
{
    const auto order = [pieces](int length) { return profilesOf({{{length, pieces}}}); };
    int fits = 1, beyond = kStock;
    if (runBound(order(fits)) > limit)
        return order(fits);
    while (beyond - fits > 1) {
        const int mid = fits + (beyond - fits) / 2;
        (runBound(order(mid)) <= limit ? fits : beyond) = mid;
    }
    return order(fits);
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 where there is none.
double statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Starts the resident high-water mark afresh (Linux 4.0 and later).
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

void benchLargestRun(benchmark::State& state, const std::vector<Profile>& order)
{
    RunFixture f(order, QStringLiteral("501/12/3456/Left side"));
    double peakKb = 0;
    for (auto _ : state) {
        const double before = statusKb("VmRSS");
        const bool reset = resetPeak();
        const OptimaRunResult result = Start_Optima(f.model, f.context, 0, 0);
        peakKb = std::max(peakKb, reset ? statusKb("VmHWM") - before : statusKb("VmHWM"));
        if (result.status != OptimaRunStatus::Completed) {
            state.SkipWithError(("the run did not complete: " + result.error.toStdString()).c_str());
            break;
        }
    }
    double pieces = 0;
    for (const Profile& p : order)
        pieces += p.pieces;
    state.counters["bars"] = f.work->scalar(QStringLiteral("SELECT count(*) FROM Report")).toInt();
    state.counters["bound"] = runBound(order);
    state.counters["pieces"] = pieces;
    state.counters["peak_MB"] = peakKb / 1024;
}

// The limits' own sizes, or small ones in a quick run.
int barLimit()
{
    return vx::bench::size(kOptimaMaxBars, 40);
}
int pieceLimit()
{
    return vx::bench::size(kOptimaMaxPieces, 300);
}

void BM_LargestWindowRunTheLimitLetsThrough(benchmark::State& state)
{
    static const auto order = windowsAtLimit(barLimit());
    benchLargestRun(state, order);
}
BENCHMARK(BM_LargestWindowRunTheLimitLetsThrough)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MostPiecesTheLimitLetsThrough(benchmark::State& state)
{
    static const auto order = mostPiecesAtLimit(barLimit(), pieceLimit());
    benchLargestRun(state, order);
}
BENCHMARK(BM_MostPiecesTheLimitLetsThrough)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
