// The saw job writers on a large plan: 5,000 bars and 20,000 pieces turned
// into each format's text (9,996 pieces for the formats that count pieces
// in four places) (the unified format with its catalogue reads,
// one per profile, from a lookup that stands in for the catalogue).

#include "production/cutting_manager/writers/job_writers.h"
#include "support/quick.h"

#include <QDateTime>
#include <benchmark/benchmark.h>

using namespace vx::production;

namespace {

// bars: 5,000 (20,000 pieces); the fixed-width formats count their pieces
// in four places, so they get 2,499 bars (9,996 pieces).
PlanBars makePlan(int fullBars)
{
    {
        PlanBars out;
        out.path = QStringLiteral("/plans/big.opt");
        out.titleLine = QStringLiteral("\"Optimization: bench");
        const int bars = vx::bench::size(fullBars, 50);
        for (int b = 0; b < bars; ++b) {
            PlanBarLine bar;
            bar.lineNo = b + 1;
            // The 40 profiles take turns, so neighbouring bars always differ in profile.
            const QString profile = QStringLiteral("P%1(9016) Frame").arg(b % 40);
            // The fifth field is the number of pieces and must follow the inner loop's 4.
            bar.fields = {QString::number(b + 1), profile, QStringLiteral("6000"), QStringLiteral("120"),
                          QStringLiteral("4"), QStringLiteral("1")};
            // Over k = 0 to 3 the angle pairs are 90/45, 45/90, 90/90 and 45/45, so each bar has
            // all four combinations. Bar index 1 with k = 2 gives
            // 406mm/90/90(101/1/3/3/0/0/0/0/4/1/2).
            for (int k = 0; k < 4; ++k)
                bar.pieceTexts << QStringLiteral("%1mm/%2/%3(%4/%5/%6/%7/0/0/0/0/4/1/2)")
                                      .arg(400 + (b * 4 + k) % 1400)
                                      .arg(k % 2 ? 45 : 90)
                                      .arg(k % 3 ? 90 : 45)
                                      .arg(100 + b % 50)
                                      .arg(b % 400)
                                      .arg(k + 1)
                                      .arg(1 + k % 8);
            out.bars << bar;
        }
        return out;
    }
}

const PlanBars& plan()
{
    // Built on the first call and shared by every later one; the const reference keeps a writer
    // from altering the input of the next.
    static const PlanBars p = makePlan(5000);
    return p;
}

const PlanBars& fourDigitPlan()
{
    // 2,499 bars of 4 pieces make 9,996. One more bar would reach 10,000 and need a fifth place.
    static const PlanBars p = makePlan(2499);
    return p;
}

// Only the machine type differs between formats; the colour, offer and side texts are the same for
// all. The name index is built from offersText, so that has to be set first.
vx::common::PieceTextOptions options(int machineType)
{
    vx::common::PieceTextOptions o;
    o.variant = vx::common::PieceTextVariant::CuttingManager;
    o.machineType = machineType;
    o.colorsText = QStringLiteral("[colors];9016=2;");
    o.offersText = QStringLiteral("[offers]1\r\n100=Client\r\n");
    o.offerNames = vx::common::indexOfferNames(o.offersText);
    for (int side = 1; side <= 8; ++side)
        o.sideNames << QStringLiteral("Side %1").arg(side);
    return o;
}

// Shared loop of all the writers. The callable gets a pointer for its error text and returns
// something that tests false on failure; its exact type is left open, so writers with different
// results fit.
template <typename F>
void run(benchmark::State& state, F build)
{
    for (auto _ : state) {
        // A fresh string per iteration, so a message cannot carry over from an earlier one.
        QString error;
        auto text = build(&error);
        if (!text)
            state.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(text);
    }
}

// The current time is read inside the callable, so each iteration passes its own.
void BM_Schuco(benchmark::State& s) { run(s, [](QString* e) { return schucoText(fourDigitPlan(), QDateTime::currentDateTime(), e); }); }
void BM_ElumatecE550(benchmark::State& s) { run(s, [](QString* e) { return elumatecE550Text(fourDigitPlan(), e); }); }
void BM_Elumatec555(benchmark::State& s)
{
    LabelTemplates t;
    t.hasPieceTemplate = true;
    t.piece = QStringLiteral("<ETNO>|<BARCODID>|<PROFID>|<PRLEN>|<A1>|<A2>|<COLORIX>|<LABLE>\r\n");
    t.remnant = QStringLiteral("R<ETNO>|<BARCODID>|<PRLEN>\r\n");
    t.base = 1658420000;
    const auto o = options(9);
    // Every bar's remnant of 120 mm gets its label.
    run(s, [&](QString* e) -> std::optional<QString> {
        // The job comes with its labels, so this case times both texts together.
        auto job = elumatec555Job(fourDigitPlan(), t, 100, o, e);
        if (!job)
            return std::nullopt;
        // Only the job text is returned, so the labels need their own guard against being
        // optimised away.
        benchmark::DoNotOptimize(job->labels);
        return std::move(job->job);
    });
}
void BM_Kombimatec(benchmark::State& s) { run(s, [](QString* e) { return kombimatecText(plan(), e); }); }
void BM_Dovir(benchmark::State& s)
{
    const auto o = options(3);
    run(s, [&](QString* e) { return dovirText(plan(), 0, o, e); });
}
void BM_Omrm(benchmark::State& s)
{
    const auto o = options(11);
    run(s, [&](QString* e) { return omrmText(plan(), o, e); });
}
void BM_SiemensTt405(benchmark::State& s)
{
    const auto o = options(10);
    run(s, [&](QString* e) { return siemensTt405Cells(fourDigitPlan(), o, e); });
}
void BM_Libra(benchmark::State& s)
{
    const auto o = options(7);
    run(s, [&](QString* e) { return libraText(plan(), o, e); });
}
void BM_V2k2(benchmark::State& s)
{
    const auto o = options(8);
    run(s, [&](QString* e) { return v2k2Text(plan(), o, e); });
}
void BM_KabanRecipes(benchmark::State& s)
{
    const auto o = options(13);
    run(s, [&](QString* e) -> std::optional<QString> {
        // Several recipes come back as a list; joining them into one text is part of the measured
        // time.
        const auto r = kabanRecipes(plan(), o, QDateTime::currentDateTime(), QStringLiteral("windows-1251"), e);
        // The explicit optional gives both branches one type, as a plain string and nullopt have
        // none in common.
        return r ? std::optional<QString>(r->join(QString())) : std::nullopt;
    });
}
void BM_UnifiedFormat(benchmark::State& s)
{
    run(s, [](QString* e) {
        // Answers 66 for every profile and never fails, so no database time enters the figure.
        return unifiedFormatText(plan(), [](const QString&, QString*) -> std::optional<qint64> { return 66; }, e);
    });
}

}  // namespace

// Schuco, the two Elumatec formats and Siemens run on the shorter plan, the others on the full
// one, so at full size their times are not directly comparable.
BENCHMARK(BM_Schuco)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElumatecE550)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Elumatec555)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kombimatec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dovir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Omrm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiemensTt405)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libra)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_V2k2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KabanRecipes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnifiedFormat)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
