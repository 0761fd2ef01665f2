#pragma once
// What the three blocks of the optimised prime-cost sheet share: the bar
// counts of the cutting optimisation's plan, the costing of an article by
// its bars, and the sheet's row layout.

#include "reports/prime_cost/cost_lines.h"
#include "reports/prime_cost/cost_sheets.h"
#include "reports/prime_cost/sheet_cells.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>

namespace vx::common {
class MaterialGroups;
}

namespace vx::reports::prime_cost_detail {

// Bars of one article and one length in mm (the bar's, or what is left of
// it), counted from the plan: each bar of Report once, of Report0 (paired
// cutting) twice.
struct BarCount {
    double length = 0;
    double bars = 0;
};

enum class CountBy { BarLength, Rest };

// The counts of both plan tables by article code (folded case), in one
// statement: by code and length, Report's row before Report0's.
QHash<QString, QList<BarCount>> readBarCounts(db::Database& workDb, CountBy by);

// Which bars a block costs, against the article's stock length and its
// shortest usable piece.
enum class BarBlock {
    FullBars,  // length = stock length; an article not cut keeps its sums
    Pieces,    // shortest usable <= length < stock length
    Rests,     // rest > shortest usable
};

// Costs a cut article by its bars. Every counted length of an article is
// costed once, on the first group that reaches it; an accessory that
// Report1 holds as a profile has its bars costed with the profiles.
class BarCosting : public GroupCosting {
public:
    // missingRateText: the Print_Rep text of the missing-rate warning.
    BarCosting(ReportRun& run, const CostSheetServices& services, BarBlock block, int missingRateText, bool raw);
    ~BarCosting() override;

    bool take(const CostLine& group, const PriceBasis& basis, GroupKind kind, QList<CostLine>& out) override;

    // Currencies without an exchange rate, once each.
    const QStringList& unrated() const { return m_unrated; }
    // A price had no rate: its row's amount is unknown and the sheet's
    // total leaves it out.
    bool incomplete() const { return m_incomplete; }

private:
    bool costsLength(const QString& code, double length);
    CostLine barLine(const CostLine& group, const PriceBasis& basis, GroupKind kind, const BarCount& count);
    Amount price(double quantity, const PriceBasis& basis, bool& noRate);

    ReportRun& m_run;
    const CostSheetServices& m_services;
    BarBlock m_block;
    int m_missingRateText;
    QString m_currency;
    QHash<QString, QList<BarCount>> m_counts;
    QSet<QString> m_profiles;  // Report1 codes (and raw materials), folded
    QSet<QString> m_costed;    // articles whose bars are costed, folded
    QHash<QString, std::pair<int32_t, int32_t>> m_lengths;     // stock, shortest usable
    QHash<QString, std::optional<double>> m_rates;             // by folded currency
    std::unique_ptr<common::MaterialGroups> m_groups;
    QStringList m_unrated;
    bool m_incomplete = false;
};

// The sheet's ReportTotal row of a line: a7 quantity, a8 bars, a9 bar
// length, s8 their unit, a11 group percentage, s14 block letter, and i0 1
// when the price's currency had no rate.
ReportTotalRow optimisedRow(const CostLine& line);

// Writes the cells of one row as read back from ReportTotal (by the names
// of optimisedRow). The first block's rows show the quantity and its unit
// and round the price quantity to 3 decimals; the pieces and rests leave
// both empty and the price quantity as it is.
struct SheetTotals {
    double cost = 0;       // unrounded amounts
    double withGroup = 0;  // rounded amounts with the group percentage
};
void writeOptimisedRow(ReportRun& run, const CostSheetServices& services, SheetCells& cells, int32_t row,
                       const ReportTotalRow& r, bool firstBlock, SheetTotals& totals);
// The total row: its label in column 11, the two totals and the currency.
void writeOptimisedTotals(ReportRun& run, const CostSheetServices& services, SheetCells& cells, int32_t row,
                          int labelText, const SheetTotals& totals);

// The sheet's short name.
inline const QString kOptimisedSheet = QStringLiteral("PrCost");

}  // namespace vx::reports::prime_cost_detail
