// Resolving a hardware kit's accessory text with the quantity of every line,
// and evaluating a full price scheme, 10,000 times each: the bill of
// materials does the first for every wing and frame, the module and offer
// prices the second for every module. Targets: under 150 ms and under 300 ms
// for the 10,000.

#include "formula/accessory_text.h"
#include "formula/price_scheme.h"

#include <benchmark/benchmark.h>

using namespace vx::pricing;

namespace {

// 20 lines of a turn-tilt kit with three IF blocks.
const QString kKitText = QStringLiteral(
    "HINGE-UP=1\r\n"
    "HINGE-DOWN=1\r\n"
    "GEAR (turn-tilt)=1\r\n"
    "IF H > 1200\r\n"
    "  LOCK-MID=2\r\n"
    "  KEEPER=2\r\n"
    "ELSE\r\n"
    "  LOCK-MID=1\r\n"
    "  KEEPER=1\r\n"
    "ENDIF\r\n"
    "IF COLOR = WHITE AND OPEN = TRUE\r\n"
    "  COVER-WHITE=2\r\n"
    "ELSE\r\n"
    "  COVER-BROWN=2\r\n"
    "ENDIF\r\n"
    "IF GW >= 24 OR L > 1500\r\n"
    "  SPACER=4\r\n"
    "ENDIF\r\n"
    "GASKET=2X(L+H)/1000\r\n"
    "SCREW=(L+H)/150\r\n");

// The values steer the three IF blocks. H = 1450 passes H > 1200, so the two-piece LOCK-MID and
// KEEPER lines apply. GW = 24 satisfies GW >= 24, so SPACER=4 stays although L = 1200 is not above
// 1500.
Formula_Vars kitVars()
{
    Formula_Vars v;
    v.L = 1200;
    v.H = 1450;
    v.GW = 24;
    v.OPEN = QStringLiteral("1");
    return v;
}

void BM_KitText10k(benchmark::State& state)
{
    const Formula_Vars v = kitVars();
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < 10000; ++i) {
            const ResolvedAccessories r = SerchIFs(kKitText, v, u'.', true);
            qsizetype from = 0;
            for (;;) {
                const qsizetype end = r.text.indexOf(QLatin1String("\r\n"), from);
                // A line counts only when \r\n ends it, so text after the last terminator would be
                // left out of the total. Every line of kKitText, the last included, ends that way.
                if (end < 0)
                    break;
                const qsizetype eq = r.text.indexOf(u'=', from);
                // The search for '=' is not bounded by the line. For a line without one it finds
                // the '=' of a later line, and eq < end rejects that hit.
                if (eq >= 0 && eq < end) {
                    // For "HINGE-UP=1", eq is 8 and end is 10, so mid(9, 1) gives "1".
                    QString quantity = r.text.mid(eq + 1, end - eq - 1);
                    const Accessory_Qty q = GetAccesoriesCol_Count(quantity, v, u'.');
                    total += q.Count * q.Value;
                }
                from = end + 2;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_KitText10k)->Unit(benchmark::kMillisecond);

Price_Scheme fullScheme()
{
    Price_Scheme s;
    for (SchemeCategory c : {SchemeCategory::Const, SchemeCategory::Hardware, SchemeCategory::Glaz,
                             SchemeCategory::Blind, SchemeCategory::Mosq, SchemeCategory::Sill}) {
        Price_Scheme_Category& k = category(s, c);
        // Decimal comma and decimal point are mixed on purpose of coverage. With both read as
        // decimals and the quantities of BM_CalcTpM10k, this is 908.5*1.25 + 210*1.1 = 1366.625.
        k.Mat = QStringLiteral("(PR+ACC)*1,25+HW*1.1");
        k.Labour = QStringLiteral("LT*0.8+F*12");
        k.Mont = QStringLiteral("M2*15+MONTL*2");
        k.Tax = 20;
        // Two categories take their profit from a formula and the other four from a plain number,
        // so one evaluation covers both forms.
        if (c == SchemeCategory::Glaz || c == SchemeCategory::Sill)
            k.ProfitFormula = QStringLiteral("MAT*0.1");
        else
            k.Profit = QStringLiteral("12,5");
    }
    return s;
}

void BM_CalcTpM10k(benchmark::State& state)
{
    Formula_Vars v;
    v.PR = 812.4;
    v.ACC = 96.1;
    v.HW = 210;
    v.MAT = 1450;
    v.LT = 12.4;
    v.F = 2;
    v.M2 = 1.74;
    v.MONTL = 5.3;
    const Price_Scheme base = fullScheme();
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < 10000; ++i) {
            // Calc_TpM writes its results into the scheme it is given, so each pass starts from a
            // fresh copy of base. The copying is part of the measured time.
            Price_Scheme s = base;
            Calc_TpM(s, v, u',');
            total += s.Const.Total + s.Sill.Total;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CalcTpM10k)->Unit(benchmark::kMillisecond);

}  // namespace
