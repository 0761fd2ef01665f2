/*
 * Costs the articles of a cutting plan by their bars and lays the results out as sheet rows.
 * BarCosting loads the bar counts and the Report1 codes when it is built; take then turns each
 * group it is offered into one line per bar length that suits the block, using costsLength to
 * choose and barLine and price to compute. optimisedRow stages such a line under the ReportTotal
 * column names, and writeOptimisedRow reads the same names back, adding to the totals that
 * writeOptimisedTotals prints last. A price without an exchange rate travels the whole way as an
 * absent amount plus a flag, never as 0.
 */
#include "reports/prime_cost/optimised_bars.h"

#include "common/message_log.h"
#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "store/stock_lengths/stock_lengths.h"

namespace vx::reports::prime_cost_detail {

namespace optimised_bars {

QString rowText(const ReportTotalRow& r, const char* column)
{
    return valueText(r.value(QLatin1String(column)));
}

// Keeps a null apart from 0: an absent amount is left out of the totals, while rowNumber reads a
// null as 0.
Amount rowAmount(const ReportTotalRow& r, const char* column)
{
    const QVariant v = r.value(QLatin1String(column));
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDouble();
}

double rowNumber(const ReportTotalRow& r, const char* column)
{
    return r.value(QLatin1String(column)).toDouble();
}

QVariant stored(const Amount& a)
{
    return a ? QVariant(*a) : QVariant();
}

// The mark of an amount that a missing exchange rate left unknown.
QString noRateMark(const ReportRun& run)
{
    return run.langText ? run.langText(QStringLiteral("OptimisedCost"), 1) : QStringLiteral("?");
}

}  // namespace optimised_bars

using namespace optimised_bars;

// Bars from the two tables stay separate entries even at the same length. An article with 3 rows
// of 6000 in Report and 2 in Report0 gets {6000, 3} and then {6000, 4}, which later become two
// lines.
QHash<QString, QList<BarCount>> readBarCounts(db::Database& workDb, CountBy by)
{
    // The length column is one of two fixed names, never a value.
    const QString length = by == CountBy::BarLength ? QStringLiteral("a3") : QStringLiteral("a0");
    auto rs = workDb.openRecordset(
        QStringLiteral("SELECT s0, len, col FROM ("
                       "SELECT s0, %1 AS len, COUNT(s0) AS col, 0 AS pass FROM Report GROUP BY s0, %1 "
                       "UNION ALL "
                       "SELECT s0, %1 AS len, COUNT(s0) * 2 AS col, 1 AS pass FROM Report0 GROUP BY s0, %1) "
                       "ORDER BY s0, len, pass")
            .arg(length),
        db::RecordsetType::Snapshot);
    QHash<QString, QList<BarCount>> counts;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant code = rs->value(0);
        if (code.isNull())
            continue;
        counts[code.toString().toCaseFolded()].append({rs->value(1).toDouble(), rs->value(2).toDouble()});
    }
    return counts;
}

BarCosting::BarCosting(ReportRun& run, const CostSheetServices& services, BarBlock block, int missingRateText, bool raw)
    : m_run(run), m_services(services), m_block(block), m_missingRateText(missingRateText),
      m_currency(currencyOf(services))
{
    // The work database must be open and Report1 filled before this runs: both are read once here
    // and not again, so later changes to the plan go unnoticed.
    db::Database& db = *run.workDb;
    m_counts = readBarCounts(db, block == BarBlock::Rests ? CountBy::Rest : CountBy::BarLength);
    auto rs = db.openRecordset(raw ? QStringLiteral("SELECT s0, s10 FROM Report1") : QStringLiteral("SELECT s0 FROM Report1"),
                               db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        m_profiles.insert(valueText(rs->value(0)).toCaseFolded());
        if (raw)
            m_profiles.insert(valueText(rs->value(1)).toCaseFolded());
    }
    // Only the full-bar block asks for a material group, in barLine, so the other blocks do
    // without the store look-up.
    if (block == BarBlock::FullBars && run.storeDb)
        m_groups = std::make_unique<common::MaterialGroups>(*run.storeDb);
}

// Defined here because the header only forward-declares MaterialGroups, and unique_ptr needs the
// whole type to delete it.
BarCosting::~BarCosting() = default;

// Returns true when the group is settled here, with its lines, possibly none, appended to out.
// False leaves the group to be costed by its sums.
bool BarCosting::take(const CostLine& group, const PriceBasis& basis, GroupKind kind, QList<CostLine>& out)
{
    const QString key = group.s0.toCaseFolded();
    const auto counts = m_counts.constFind(key);
    if (counts == m_counts.cend())
        // Not cut: the first block costs it by its sums, the others not at all.
        return m_block != BarBlock::FullBars;
    if (kind != GroupKind::Profile && m_profiles.contains(key))
        return true;
    // A second group of the article (another price, unit or text) or the
    // article again in a later table: its bars are costed already.
    if (m_costed.contains(key))
        return true;
    // Marked before the lengths are tested, so an article with no bar in this block's range is
    // settled as well and its later groups add nothing.
    m_costed.insert(key);
    for (const BarCount& count : *counts)
        if (costsLength(group.s0, count.length))
            out << barLine(group, basis, kind, count);
    return true;
}

// Decides by the block's range, with the limits cached per folded code. With a stock length of
// 6000 and a shortest piece of 500, a 6000 bar is a full bar, a 500 bar is a piece, and a rest
// must be over 500 to count.
bool BarCosting::costsLength(const QString& code, double length)
{
    const QString key = code.toCaseFolded();
    auto found = m_lengths.constFind(key);
    if (found == m_lengths.cend()) {
        // Only the look-ups the block needs: each may reach the store.
        const store::StockLengthBoxes boxes;
        // A limit the block does not look up stays 0; the switch below does not read it for that
        // block.
        int32_t stock = 0;
        int32_t shortest = 0;
        if (m_block != BarBlock::Rests)
            stock = m_services.maxStickLength ? m_services.maxStickLength(code) : boxes.boxLength;
        if (m_block != BarBlock::FullBars)
            shortest = m_services.minStickLength ? m_services.minStickLength(code) : boxes.boxMinLength;
        found = m_lengths.insert(key, {stock, shortest});
    }
    const double stock = found->first;
    const double shortest = found->second;
    switch (m_block) {
    case BarBlock::FullBars:
        return length == stock;
    case BarBlock::Pieces:
        // A bar of exactly the shortest usable length is a piece too.
        return shortest <= length && length < stock;
    case BarBlock::Rests:
        return length > shortest;
    }
    return false;
}

// Multiplies quantity, unit price and, for a foreign currency, its rate: 12 units at 2.5 with a
// rate of 40 give 1200. Without a rate it returns no amount, sets noRate for the row and marks the
// whole costing incomplete.
Amount BarCosting::price(double quantity, const PriceBasis& basis, bool& noRate)
{
    noRate = false;
    const double unitPrice = common::ValNum(basis.unitPrice);
    const QString currency = valueText(basis.currency);
    // A price without a currency is in the report currency.
    if (currency.isEmpty() || currency == m_currency)
        return quantity * unitPrice;
    const QString key = currency.toCaseFolded();
    auto rate = m_rates.constFind(key);
    // A missing rate is cached too, so each currency is looked up once; the warning below is still
    // logged for every line that needs the rate.
    if (rate == m_rates.cend())
        rate = m_rates.insert(key, m_services.exchangeRate ? m_services.exchangeRate(currency) : std::nullopt);
    if (*rate)
        return quantity * unitPrice * **rate;

    noRate = true;
    const QString message = repText(m_run, m_missingRateText) + currency;
    if (m_services.logWarning)
        m_services.logWarning(message, 1103);
    else if (m_run.log)
        m_run.log->LogMessage(message, QString(), 1103, true);
    // The total leaves this row out whatever the warning's switch says: the
    // switch governs the message, not whether the sum is whole.
    m_incomplete = true;
    if (!m_unrated.contains(currency))
        m_unrated << currency;
    return std::nullopt;
}

// Starts from a copy of the group, so texts and percentage carry over, and replaces its amounts by
// those of the bars. Four bars of 6000 mm give 24 m; priced by another unit with relation 1.5 they
// make a price quantity of 36, which at 2 costs 72.
CostLine BarCosting::barLine(const CostLine& group, const PriceBasis& basis, GroupKind kind, const BarCount& count)
{
    CostLine l = group;
    l.s4 = QStringLiteral("m");
    l.bars = count.bars;
    l.barLength = count.length / 1000.0;
    l.a0 = l.bars * l.barLength;
    const double metres = count.bars * count.length / 1000.0;
    const QString priceUnit = valueText(basis.priceUnit);
    l.s9 = priceUnit;
    // An absent price unit is no "m": the relation applies.
    l.a10 = priceUnit != QLatin1String("m") ? common::ValNum(basis.relation) : 1;
    l.a5 = metres * l.a10;
    l.a2 = price(*l.a5, basis, l.noRate);
    if (m_block == BarBlock::FullBars) {
        // A merged accessory takes its group from the store, or an empty one without a store
        // database. Other kinds keep the group text they came with.
        if (kind == GroupKind::Merging)
            l.s11 = m_groups ? m_groups->Get_Material_Group(group.s0) : QString();
    } else {
        // The pieces and rests are listed as gathered, under no letter.
        l.s13.clear();
    }
    return l;
}

// The column names differ from the line's field names: a0 goes to a7, a9 to a11 and s13 to s14. A
// change here must be matched in writeOptimisedRow and in the grouping query of the materials
// block.
ReportTotalRow optimisedRow(const CostLine& l)
{
    ReportTotalRow r;
    r.insert(QStringLiteral("s0"), l.s0);
    r.insert(QStringLiteral("s1"), l.s1);
    r.insert(QStringLiteral("s17"), l.s17);
    r.insert(QStringLiteral("s10"), l.s10);
    r.insert(QStringLiteral("s11"), l.s11);
    r.insert(QStringLiteral("s4"), l.s4);
    r.insert(QStringLiteral("a7"), stored(l.a0));
    r.insert(QStringLiteral("a8"), l.bars);
    r.insert(QStringLiteral("a9"), l.barLength);
    r.insert(QStringLiteral("s8"), l.bars != 0 ? QStringLiteral("m") : QString());
    r.insert(QStringLiteral("a10"), l.a10);
    r.insert(QStringLiteral("a5"), stored(l.a5));
    r.insert(QStringLiteral("s9"), l.s9);
    r.insert(QStringLiteral("s6"), l.s6);
    r.insert(QStringLiteral("s7"), l.s7);
    r.insert(QStringLiteral("a2"), stored(l.a2));
    r.insert(QStringLiteral("s3"), l.s3);
    r.insert(QStringLiteral("a11"), l.a9);
    r.insert(QStringLiteral("s14"), l.s13);
    r.insert(QStringLiteral("i0"), l.noRate ? 1 : 0);
    return r;
}

void writeOptimisedRow(ReportRun& run, const CostSheetServices& sv, SheetCells& cells, int32_t row,
                       const ReportTotalRow& r, bool firstBlock, SheetTotals& totals)
{
    const CodeAndName ids = codeAndName(run, sv, rowText(r, "s0"), rowText(r, "s1"));
    cells.text(0, row, ids.code);
    cells.text(1, row, ids.name);
    if (firstBlock) {
        cells.amount(2, row, rowAmount(r, "a7"), 3);
        cells.text(3, row, rowText(r, "s4"));
    }
    const double bars = rowNumber(r, "a8");
    const double barLength = rowNumber(r, "a9");
    // A row costed by its sums has no bars, so these three cells are blank instead of showing
    // zeros.
    if (bars == 0 || barLength == 0) {
        for (int c : {4, 5, 6})
            cells.text(c, row, QString());
    } else {
        cells.number(4, row, bars);
        cells.number(5, row, barLength);
        cells.text(6, row, rowText(r, "s8"));
    }
    cells.number(7, row, rowNumber(r, "a10"));
    const Amount quantity = rowAmount(r, "a5");
    if (firstBlock)
        cells.amount(8, row, quantity, 3);
    else if (quantity)
        cells.number(8, row, *quantity);
    cells.text(9, row, rowText(r, "s9"));
    cells.unitPrice(10, row, rowText(r, "s6"));
    cells.text(11, row, rowText(r, "s7"));
    const double percent = rowNumber(r, "a11");
    const Amount cost = rowAmount(r, "a2");
    // Tested before the amount, because a grouped row carries the flag if any of its lines had no
    // rate. Such a row adds to neither total.
    if (rowNumber(r, "i0") != 0) {
        // The amount is unknown: a mark, not a 0 that reads as free.
        cells.text(12, row, noRateMark(run));
        cells.text(17, row, noRateMark(run));
    } else if (cost) {
        // This total adds unrounded amounts, the other one rounded. Two rows of 10.004 without a
        // percentage both show 10.00, yet the cost total is 20.01 and the total with percentage
        // 20.00.
        totals.cost += *cost;
        cells.number(12, row, vb::Round(*cost, 2));
        const double withGroup = vb::Round(*cost + *cost * percent / 100.0, 2);
        cells.number(17, row, withGroup);
        totals.withGroup += withGroup;
    }
    cells.text(13, row, rowText(r, "s3"));
    cells.text(14, row, rowText(r, "s10"));
    cells.text(15, row, rowText(r, "s11"));
    cells.number(16, row, percent);
    cells.text(18, row, rowText(r, "s3"));
    cells.text(19, row, rowText(r, "s17"));
}

void writeOptimisedTotals(ReportRun& run, const CostSheetServices& sv, SheetCells& cells, int32_t row, int labelText,
                          const SheetTotals& totals)
{
    const QString currency = currencyOf(sv);
    cells.text(11, row, repText(run, labelText));
    // The cost sum is rounded only here, so it can differ by a cent or so from the sum of the
    // cells above it.
    cells.number(12, row, vb::Round(totals.cost, 2));
    cells.text(13, row, currency);
    cells.number(17, row, vb::Round(totals.withGroup, 2));
    cells.text(18, row, currency);
}

}  // namespace vx::reports::prime_cost_detail
