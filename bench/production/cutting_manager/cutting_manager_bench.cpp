// The cutting manager's hot paths: parsing the piece texts of a plan
// (100,000 texts, the cutting manager's reader with the plan's colour and
// offer texts) and loading a 5,000-bar plan with a profile selected (its
// bar list read again from the file, as every selection does).

#include "common/cut_list_text.h"
#include "platform/files/legacy_text_file.h"
#include "production/cutting_manager/cut_plan.h"
#include "support/quick.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vx::production;

namespace {

// Generates numbered piece texts and uses them in two measurements. One parses a list of them in
// memory with a fixed set of options; the other writes a whole plan file around them and then
// times loading it and reading one profile's bars. All input is derived from loop counters, so
// every run works on the same data, and preparing it is not timed.
QString pieceText(int i)
{
    // The differing divisors vary the fields independently. For i = 7 the text is
    // 407mm/45/90(107/7/7/8/0/507/3/1/5/2/7).
    return QStringLiteral("%1mm/%2/%3(%4/%5/%6/%7/0/%8/3/%9/5/2/7)")
        .arg(400 + i % 2000)
        .arg(i % 3 ? 45 : 90)
        .arg(i % 5 ? 90 : 45)
        .arg(100 + i % 50)
        .arg(i % 400)
        .arg(i % 30)
        .arg(1 + i % 8)
        .arg(500 + i % 900)
        .arg(i % 2);
}

void BM_ParsePieceTexts(benchmark::State& state)
{
    const int n = vx::bench::size(100000, 1000);
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << pieceText(i);
    vx::common::PieceTextOptions o;
    o.variant = vx::common::PieceTextVariant::CuttingManager;
    o.machineType = 3;
    o.colorsText = QStringLiteral("[colors];RAL=7;9016=white;");
    QString offers = QStringLiteral("[offers]50\r\n");
    for (int i = 100; i < 150; ++i)
        offers += QStringLiteral("%1=Client %1\r\n").arg(i);
    o.offersText = offers;
    // Indexed once from the same text that goes into offersText, so the two must be changed
    // together.
    o.offerNames = vx::common::indexOfferNames(offers);
    for (int side = 1; side <= 8; ++side)
        o.sideNames << QStringLiteral("Side %1").arg(side);
    for (auto _ : state) {
        int64_t sum = 0;
        for (const QString& t : texts)
            sum += vx::common::parsePieceText(t, QStringLiteral("1234(RAL/9016) Frame"), 1, o).piece.PrLen;
        // Using the sum of the lengths keeps the parsing from being optimised away.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ParsePieceTexts)->Unit(benchmark::kMillisecond);

void BM_LoadPlanAndSelectProfile(benchmark::State& state)
{
    const int bars = vx::bench::size(5000, 100);
    QStringList profiles;
    for (int p = 0; p < 30; ++p)
        profiles << QStringLiteral("%1(9016) Profile %1").arg(6000 + p);
    // Five leading lines: title, profile list, two section lines and the bar count. The count has
    // to equal the number of bar lines appended next.
    QStringList lines{QStringLiteral("\"Optimization 1"), profiles.join(u';') + u';', QStringLiteral("stat"),
                      QStringLiteral("rests"), QString::number(bars)};
    // Bar b takes pieces b * 6 to b * 6 + 5, so bar 2 holds 12 to 17 and no index is used twice.
    // The profiles repeat every 30 bars.
    for (int b = 0; b < bars; ++b) {
        QString l = QStringLiteral("%1;%2;6000;120;6;1;Pieces=").arg(b + 1).arg(profiles[b % 30]);
        for (int k = 0; k < 6; ++k)
            l += pieceText(b * 6 + k) + QStringLiteral(";  ");
        lines << l;
    }
    lines << QString() << QStringLiteral("[colors];9016=white;") << QStringLiteral("[offers]1") << QStringLiteral("100=Client")
          << QStringLiteral("[Hardware]") << QString() << QStringLiteral("MachineType=3") << QStringLiteral("\"");
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("plan.opt"));
    // Written in the same encoding that both reads below are given.
    if (!vx::files::writeLegacyTextFile(path, lines, QStringLiteral("windows-1251"))) {
        state.SkipWithError("plan not written");
        return;
    }
    for (auto _ : state) {
        QString error;
        const auto plan = loadCutPlan(path, QStringLiteral("windows-1251"), &error);
        // Index 7 in the written list is 6007(9016) Profile 6007, carried by 167 of 5,000 bars. A
        // failed load yields an empty result here, so the single check below covers both steps.
        const auto entries = plan ? barEntriesOf(*plan, plan->profiles[7], QStringLiteral("windows-1251"), &error)
                                  : std::nullopt;
        if (!entries) {
            state.SkipWithError("plan not read");
            return;
        }
        benchmark::DoNotOptimize(entries->size());
    }
}
BENCHMARK(BM_LoadPlanAndSelectProfile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
