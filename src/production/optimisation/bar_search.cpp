#include "production/optimisation/bar_search.h"

#include "common/val_num.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace vx::production {

int32_t optimaPieceRoom(double a0, int32_t bladeWidth)
{
    const double room = a0 + bladeWidth;
    if (!(room > INT32_MIN - 0.5 && room < INT32_MAX + 0.5))
        return -1;
    return vb::CLng(room);
}

bool OptimaSearch::readPieces(const std::vector<OptimaPieceRow>& rowsByA0, int32_t bladeWidth, int32_t Lmax,
                              OptimaProfileResult& result)
{
    m_base.clear();
    result.Total_l_var = 0;
    result.Element_counter_var = 0;
    std::vector<int> kept;
    for (int r = 0; r < int(rowsByA0.size()); ++r) {
        const auto& row = rowsByA0[size_t(r)];
        if (!(row.a0 > 0) || !(row.A5 >= 0))
            result.skippedRows.push_back(r);
        else
            kept.push_back(r);
    }
    if (kept.empty())
        return true;
    const auto& longest = rowsByA0[size_t(kept.back())];
    if (longest.a0 > Lmax) {
        result.status = OptimaProfileStatus::PieceTooLong;
        result.longestPiece = vb::CLng(longest.a0);
        return false;
    }
    // Longest first; a length that rounds to the last entry's joins it.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        const auto& row = rowsByA0[size_t(*it)];
        const int32_t length = optimaPieceRoom(row.a0, bladeWidth);
        if (length < 0)
            throw std::overflow_error("a piece length does not fit 32 bits");
        const bool longest = m_base.empty();
        if (!longest && m_base.back().length == length)
            m_base.back().count = vb::CLng(m_base.back().count + row.A5);
        else
            m_base.push_back({vb::CLng(row.A5), length});
        // The longest row counts as its entry holds it, rounded; the others
        // as they stand.
        result.Total_l_var += longest ? double(length) * m_base.back().count : (row.a0 + bladeWidth) * row.A5;
        result.Element_counter_var = vb::CLng(result.Element_counter_var + row.A5);
    }
    return true;
}

int32_t OptimaSearch::Exist_element(int32_t start, int32_t rest) const
{
    const int32_t n = int32_t(m_base.size());
    if (start < 0 || start >= n)
        return -1;
    // Lengths decrease strictly: skip the ones longer than rest at once.
    auto first = std::partition_point(m_base.begin() + start, m_base.end(),
                                      [rest](const BaseEntry& e) { return e.length > rest; });
    for (auto it = first; it != m_base.end(); ++it)
        if (it->count > 0)
            return int32_t(it - m_base.begin());
    return -1;
}

void OptimaSearch::put(std::vector<StickEntry>& sticks, int32_t index, int32_t& rest)
{
    auto& e = m_base[size_t(index)];
    --e.count;
    rest -= e.length;
    sticks.push_back({index, e.length});
}

void OptimaSearch::giveBack(const StickEntry& s, int32_t& rest)
{
    ++m_base[size_t(s.index)].count;
    rest += s.length;
}

void OptimaSearch::completeGreedy(std::vector<StickEntry>& sticks, int32_t& rest, int32_t pieceLimit)
{
    for (;;) {
        const int32_t j = Exist_element(sticks.back().index, rest);
        if (int32_t(sticks.size()) >= pieceLimit || j < 0)
            return;
        put(sticks, j, rest);
    }
}

// The next shorter length for the last position that has one, sought against
// Lmax while the whole combination still counts as taken.
int32_t OptimaSearch::nextAlternative(const std::vector<StickEntry>& sticks, int32_t Lmax, int32_t& p) const
{
    p = int32_t(sticks.size()) - 1;
    int32_t alt = Exist_element(sticks[size_t(p)].index + 1, Lmax);
    while (alt < 0 && p > 0) {
        --p;
        alt = Exist_element(sticks[size_t(p)].index + 1, Lmax);
    }
    return alt;
}

OptimaBar OptimaSearch::cutBar(int32_t first, int32_t room, int32_t pieceLimit, int32_t Lmax, int32_t bladeWidth,
                               int64_t budget)
{
    OptimaBar bar;
    bar.room = room;
    std::vector<StickEntry> sticks;
    sticks.reserve(size_t(std::max(pieceLimit, 0)) + 1);
    int32_t rest = room;
    put(sticks, first, rest);  // even when the limit is 0
    completeGreedy(sticks, rest, pieceLimit);
    bar.pieces = sticks;
    bar.rest = rest;

    int32_t p = 0;
    int32_t alt = nextAlternative(sticks, Lmax, p);
    while (alt >= 0) {
        if (bar.alternativesTried >= budget) {
            bar.budgetReached = true;
            break;
        }
        ++bar.alternativesTried;
        // alt replaces position p; the positions after it are given back
        for (size_t k = size_t(p); k < sticks.size(); ++k)
            giveBack(sticks[k], rest);
        sticks.resize(size_t(p));
        put(sticks, alt, rest);
        completeGreedy(sticks, rest, pieceLimit);
        if (rest < bar.rest) {  // an equal rest keeps the earlier best
            bar.pieces = sticks;
            bar.rest = rest;
        }
        alt = nextAlternative(sticks, Lmax, p);
        if (bar.rest - bladeWidth <= 0)
            alt = -1;
    }
    for (const auto& s : sticks)
        giveBack(s, rest);
    for (const auto& s : bar.pieces)
        --m_base[size_t(s.index)].count;
    return bar;
}

namespace {

bool isProfileOffcut(const OptimaOffcutRow& row, const QString& code)
{
    return common::ValNum(row.count) >= 1 && row.code == code;
}

}  // namespace

OptimaProfileResult Optima_ID(const QString& code, const std::vector<OptimaPieceRow>& rowsByA0,
                              const OptimaSearchSettings& settings, std::vector<OptimaOffcutRow>& offcuts,
                              OptimaTotals& totals, OptimaBarSink& sink)
{
    OptimaProfileResult result;
    const int32_t b = settings.bladeWidth;
    const int32_t Lmax = settings.Lmax;
    if (b < 0) {
        result.status = OptimaProfileStatus::InvalidBladeWidth;
        return result;
    }
    if (Lmax <= 0) {
        result.status = OptimaProfileStatus::InvalidStockLength;
        return result;
    }
    try {
        OptimaSearch search;
        if (!search.readPieces(rowsByA0, b, Lmax, result))
            return result;
        totals.Text1 = result.Element_counter_var;
        totals.Text3 = vb::Round((result.Element_counter_var + result.Total_l_var) / Lmax, 1);
        if (totals.Text3 > 0)
            totals.progressMax = totals.Text3 * 11 / 10;
        totals.progressValue = 0;

        double remainingLength = result.Total_l_var;
        int32_t remainingPieces = result.Element_counter_var;
        size_t firstOffcutRow = 0;
        int32_t first = search.Exist_element(0, Lmax + b);
        while (first >= 0) {
            int32_t room = 0;
            int32_t extraPlaces = 0;
            int32_t offcutRow = -1;
            if (settings.useOffcuts) {
                for (size_t r = firstOffcutRow; r < offcuts.size(); ++r) {
                    auto& row = offcuts[r];
                    if (!isProfileOffcut(row, code))
                        continue;
                    const int32_t offcutRoom = vb::CLng(common::ValNum(row.length) + b);
                    const int32_t piece = search.Exist_element(0, offcutRoom);
                    if (piece < 0)
                        continue;
                    first = piece;
                    room = offcutRoom;
                    firstOffcutRow = r;
                    offcutRow = int32_t(r);
                    row.count = vb::Str(common::ValNum(row.count) - 1);
                    extraPlaces = 2;
                    break;
                }
            }
            if (offcutRow < 0) {
                room = Lmax + b;
                first = search.Exist_element(0, room);
            }
            if (remainingPieces <= 0 || !(remainingLength > 0))
                throw std::runtime_error("the pieces left do not match the pieces read");
            const int32_t pieceLimit = vb::CLng(room / (remainingLength / remainingPieces) + extraPlaces);

            OptimaBar bar = search.cutBar(first, room, pieceLimit, Lmax, b, settings.budget);
            bar.offcutRow = offcutRow;
            const int32_t r = bar.rest - b;
            bar.a0 = r > 0 ? r : 0;
            bar.scrap = r < settings.Lmin;

            if (settings.useOffcuts && offcutRow >= 0) {
                ++totals.Text5;
            } else {
                ++totals.Text2;
                if (totals.Text2 >= totals.progressMax)
                    totals.progressMax = totals.Text2 + 1;
                totals.progressValue = totals.Text2;
            }
            if (bar.budgetReached) {
                ++result.budgetBars;
                sink.searchBudgetReached(code);
            }
            if (sink.stopRequested()) {
                result.status = OptimaProfileStatus::Stopped;
                return result;
            }
            remainingLength -= room - bar.rest;
            remainingPieces -= int32_t(bar.pieces.size());
            result.placedPieces += int32_t(bar.pieces.size());
            if (bar.scrap)
                result.scrap += bar.a0;
            if (!sink.writeBar(code, bar)) {
                result.status = OptimaProfileStatus::WriteFailed;
                return result;
            }
            ++result.bars;
            first = search.Exist_element(0, Lmax + b);
        }
        if (result.Total_l_var > 0)
            totals.Text4 = vb::Round(result.scrap / result.Total_l_var * 100, 1);
        totals.progressValue = totals.progressMax;
    } catch (const std::exception& e) {
        result.status = OptimaProfileStatus::Failed;
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

}  // namespace vx::production
