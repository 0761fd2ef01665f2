#include "production/optimisation/bar_search.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <map>

using namespace vx::production;

namespace {

// Records what the search hands over; may ask to stop or fail at a bar.
struct RecordingSink : OptimaBarSink {
    struct Written {
        QString profile;
        std::vector<int32_t> lengths;  // piece lengths (without the blade)
        OptimaBar bar;
    };
    std::vector<Written> bars;
    QStringList budgetNotices;
    int32_t blade = 0;
    int stopAt = -1;  // stop before writing this bar (0-based), -1 never
    int failAt = -1;
    int asked = 0;
    std::vector<OptimaTotals> totalsSeen;
    const OptimaTotals* totals = nullptr;

    bool stopRequested() override
    {
        if (totals)
            totalsSeen.push_back(*totals);
        return asked++ == stopAt;
    }
    bool writeBar(const QString& profile, const OptimaBar& bar) override
    {
        if (int(bars.size()) == failAt)
            return false;
        Written w{profile, {}, bar};
        for (const auto& s : bar.pieces)
            w.lengths.push_back(s.length - blade);
        bars.push_back(w);
        return true;
    }
    void searchBudgetReached(const QString& profile) override { budgetNotices << profile; }
};

std::vector<OptimaPieceRow> rowsOf(std::vector<int32_t> lengths)
{
    std::sort(lengths.begin(), lengths.end());
    std::vector<OptimaPieceRow> rows;
    for (int32_t l : lengths)
        rows.push_back({double(l), 1});
    return rows;
}

struct SearchRun {
    OptimaProfileResult result;
    RecordingSink sink;
    OptimaTotals totals;
    std::vector<OptimaOffcutRow> offcuts;
};

void run(SearchRun& r, const std::vector<OptimaPieceRow>& rows, const OptimaSearchSettings& s, const QString& code = "P")
{
    r.sink.blade = s.bladeWidth;
    r.sink.totals = &r.totals;
    r.result = Optima_ID(code, rows, s, r.offcuts, r.totals, r.sink);
}

OptimaSearchSettings settings(int32_t blade, int32_t Lmax, int32_t Lmin = 300)
{
    OptimaSearchSettings s;
    s.bladeWidth = blade;
    s.Lmax = Lmax;
    s.Lmin = Lmin;
    return s;
}

TEST(OptimaSearch, ExistElementFindsTheFirstLengthThatFitsAndIsLeft)
{
    OptimaSearch search;
    search.baseArray() = {{2, 1012}, {0, 800}, {1, 500}, {3, 312}};
    struct Case {
        int32_t start, rest, expected;
    } cases[] = {
        {0, 2000, 0}, {0, 1012, 0}, {0, 1011, 2},  // 800 has none left
        {1, 2000, 2}, {2, 499, 3},  {0, 312, 3},   {0, 311, -1},
        {3, 312, 3},  {4, 9999, -1}, {9, 9999, -1}, {-1, 9999, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search.Exist_element(c.start, c.rest), c.expected) << c.start << " " << c.rest;
}

TEST(OptimaSearch, WorkedExamplesCutTheirBars)
{
    struct Case {
        const char* name;
        std::vector<int32_t> pieces;
        int32_t blade, Lmax;
        std::vector<std::vector<int32_t>> bars;  // piece lengths in bar order
        std::vector<int32_t> a0;                 // rest after the last cut, as written
    } cases[] = {
        // room 3036 takes three pieces of 1012; the rest after the last cut, -12, is written as 0
        {"three pieces fill the bar", {1000, 1000, 1000}, 12, 3024, {{1000, 1000, 1000}}, {0}},
        // 2000+1500 (500), 2000+1000 (1000), then 1500+1500+1000 (0) wins
        {"a later alternative wins", {2000, 1500, 1500, 1000}, 0, 4000, {{1500, 1500, 1000}, {2000}}, {0, 2000}},
        // 600+400 and 500+500 both leave 0: the one found first stays
        {"equal rests keep the first", {600, 500, 500, 400}, 0, 1000, {{600, 400}, {500, 500}}, {0, 0}},
        {"a piece as long as the bar", {6000}, 12, 6000, {{6000}}, {0}},
        // the piece limit (6000 / 1188 -> 5) stops each bar at five pieces, 60 mm left
        {"the piece limit caps a bar",
         {5900, 5900, 5900, 5900, 5900, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
         0, 6000,
         {{5900, 10, 10, 10, 10}, {5900, 10, 10, 10, 10}, {5900, 10, 10, 10, 10}, {5900, 10, 10, 10, 10},
          {5900, 10, 10, 10, 10}},
         {60, 60, 60, 60, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchRun r;
        run(r, rowsOf(c.pieces), settings(c.blade, c.Lmax));
        EXPECT_EQ(r.result.status, OptimaProfileStatus::Completed);
        ASSERT_EQ(r.sink.bars.size(), c.bars.size());
        for (size_t i = 0; i < c.bars.size(); ++i) {
            EXPECT_EQ(r.sink.bars[i].lengths, c.bars[i]) << "bar " << i;
            EXPECT_EQ(r.sink.bars[i].bar.a0, c.a0[i]) << "bar " << i;
            EXPECT_EQ(r.sink.bars[i].bar.room, c.Lmax + c.blade);
        }
        EXPECT_EQ(r.result.placedPieces, int32_t(c.pieces.size()));
        EXPECT_EQ(r.result.Element_counter_var, int32_t(c.pieces.size()));
        EXPECT_EQ(r.sink.budgetNotices.size(), 0);
    }
}

TEST(OptimaSearch, AlternativesAreTriedInTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<BaseEntry> base;
        int32_t room, limit, Lmax, blade;
        int64_t tried;
        std::vector<int32_t> lengths;
        int32_t rest;
    } cases[] = {
        // 600+400 fills the bar at once, yet 500+500 is still tried before the stop
        {"perfect fit tested after an alternative", {{1, 600}, {2, 500}, {1, 400}}, 1000, 2, 1000, 0, 1,
         {600, 400}, 0},
        // 2000+1000, then 1500+1500+1000, which fills the bar
        {"stop at the first perfect alternative", {{1, 2000}, {2, 1500}, {1, 1000}}, 4000, 3, 4000, 0, 2,
         {1500, 1500, 1000}, 0},
        // the 200 lies on the bar, so position 0 is offered no shorter length
        {"pieces of the combination count as taken", {{1, 500}, {1, 200}}, 1000, 3, 1000, 0, 0, {500, 200}, 300},
        // 1002 is longer than Lmax, though it would fit the room of 1012
        {"alternatives sought against Lmax", {{1, 1007}, {1, 1002}}, 1012, 3, 1000, 12, 0, {1007}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptimaSearch search;
        search.baseArray() = c.base;
        const OptimaBar bar = search.cutBar(0, c.room, c.limit, c.Lmax, c.blade, kOptimaSearchBudget);
        EXPECT_EQ(bar.alternativesTried, c.tried);
        EXPECT_EQ(bar.rest, c.rest);
        std::vector<int32_t> lengths;
        for (const auto& s : bar.pieces)
            lengths.push_back(s.length);
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_FALSE(bar.budgetReached);
        // The chosen pieces are taken off, the others given back.
        for (size_t i = 0; i < c.base.size(); ++i) {
            const auto taken = std::count_if(bar.pieces.begin(), bar.pieces.end(),
                                             [&](const StickEntry& s) { return s.index == int32_t(i); });
            EXPECT_EQ(search.baseArray()[i].count, c.base[i].count - taken) << "entry " << i;
        }
    }
}

TEST(OptimaSearch, TotalsOfARun)
{
    // 2000, 1500, 1500, 1000 at blade 0 on 4000: Opt. Sticks (4 + 6000) / 4000 = 1.501 -> 1.5
    SearchRun r;
    run(r, rowsOf({2000, 1500, 1500, 1000}), settings(0, 4000, 300));
    EXPECT_EQ(r.totals.Text1, 4);
    EXPECT_EQ(r.totals.Text2, 2);
    EXPECT_DOUBLE_EQ(r.totals.Text3, 1.5);
    EXPECT_EQ(r.totals.Text5, 0);
    // the 2000 mm rest is usable, the 0 of the first bar is scrap of 0 mm
    EXPECT_EQ(r.result.scrap, 0);
    EXPECT_DOUBLE_EQ(r.totals.Text4, 0);
    // Max 1.65 grows past the bars started: 1 -> Max 1.65, 2 -> Max 3
    ASSERT_EQ(r.sink.totalsSeen.size(), 2u);
    EXPECT_DOUBLE_EQ(r.sink.totalsSeen[0].progressValue, 1);
    EXPECT_DOUBLE_EQ(r.sink.totalsSeen[0].progressMax, 1.65);
    EXPECT_DOUBLE_EQ(r.sink.totalsSeen[1].progressMax, 3);
    EXPECT_DOUBLE_EQ(r.totals.progressValue, 3);

    // A short rest is scrap: 1000 + 900 on 2000 at blade 0 leaves 100 < 300.
    SearchRun s;
    run(s, rowsOf({1000, 900}), settings(0, 2000, 300));
    ASSERT_EQ(s.sink.bars.size(), 1u);
    EXPECT_TRUE(s.sink.bars[0].bar.scrap);
    EXPECT_EQ(s.result.scrap, 100);
    EXPECT_DOUBLE_EQ(s.totals.Text4, 5.3);  // 100 / 1900 * 100 = 5.26
}

TEST(OptimaSearch, AProfileWithoutPiecesKeepsTheBoxesItDoesNotSet)
{
    SearchRun r;
    r.totals.progressMax = 7;
    r.totals.Text4 = 3.5;
    r.totals.Text3 = 9;
    run(r, {}, settings(12, 6000));
    EXPECT_EQ(r.result.status, OptimaProfileStatus::Completed);
    EXPECT_TRUE(r.sink.bars.empty());
    EXPECT_DOUBLE_EQ(r.totals.Text3, 0);
    EXPECT_DOUBLE_EQ(r.totals.progressMax, 7);
    EXPECT_DOUBLE_EQ(r.totals.Text4, 3.5);
    EXPECT_DOUBLE_EQ(r.totals.progressValue, 7);
}

TEST(OptimaSearch, ProfilesThatCannotBeCutGetNoBars)
{
    struct Case {
        const char* name;
        std::vector<int32_t> pieces;
        int32_t blade, Lmax;
        OptimaProfileStatus status;
    } cases[] = {
        {"a piece longer than the bar", {500, 6001}, 12, 6000, OptimaProfileStatus::PieceTooLong},
        {"a stock length of 0", {500}, 12, 0, OptimaProfileStatus::InvalidStockLength},
        {"a negative stock length", {500}, 12, -6000, OptimaProfileStatus::InvalidStockLength},
        {"a negative blade width", {500}, -1, 6000, OptimaProfileStatus::InvalidBladeWidth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchRun r;
        run(r, rowsOf(c.pieces), settings(c.blade, c.Lmax));
        EXPECT_EQ(r.result.status, c.status);
        EXPECT_TRUE(r.sink.bars.empty());
        EXPECT_EQ(r.sink.asked, 0);
        EXPECT_EQ(r.totals.Text2, 0);
    }
    SearchRun r;
    run(r, rowsOf({500, 6001}), settings(12, 6000));
    EXPECT_EQ(r.result.longestPiece, 6001);
}

TEST(OptimaSearch, BadRowsAreLeftOutAndNamed)
{
    const std::vector<OptimaPieceRow> rows = {{-5, 1}, {0, 2}, {700, -1}, {800, 2}, {900, 0}, {1000, 1}};
    SearchRun r;
    run(r, rows, settings(0, 2000));
    EXPECT_EQ(r.result.skippedRows, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r.result.placedPieces, 3);
    ASSERT_EQ(r.sink.bars.size(), 2u);
    EXPECT_EQ(r.sink.bars[0].lengths, (std::vector<int32_t>{1000, 800}));
    EXPECT_EQ(r.sink.bars[1].lengths, (std::vector<int32_t>{800}));
}

TEST(OptimaSearch, HalvedPairCountsAreRoundedHalfToEven)
{
    struct Case {
        double count;
        int32_t pieces;
    } cases[] = {{1.5, 2}, {2.5, 2}, {3.5, 4}, {3, 3}};
    for (const auto& c : cases) {
        SearchRun r;
        run(r, {{1000, c.count}}, settings(0, 6000));
        EXPECT_EQ(r.result.Element_counter_var, c.pieces) << c.count;
        EXPECT_EQ(r.result.placedPieces, c.pieces) << c.count;
        // The longest row enters the total as its entry holds it: rounded.
        EXPECT_DOUBLE_EQ(r.result.Total_l_var, 1000 * c.pieces);
    }
    // The longest length rounded (1437,5 + 12 -> 1450, half to even), the
    // shorter ones as they stand: 1450 x 3 + 623,5 x 2 + 1273,25 x 7.
    {
        SearchRun r;
        run(r, {{611.5, 2}, {1261.25, 7}, {1437.5, 3}}, settings(12, 6000));
        EXPECT_DOUBLE_EQ(r.result.Total_l_var, 1450.0 * 3 + 623.5 * 2 + 1273.25 * 7);
    }
    // Equal lengths of two rows join one entry, their counts added before rounding.
    OptimaSearch search;
    OptimaProfileResult result;
    ASSERT_TRUE(search.readPieces({{500, 1.5}, {1000, 1.5}, {1000, 1}}, 12, 6000, result));
    ASSERT_EQ(search.baseArray().size(), 2u);
    EXPECT_EQ(search.baseArray()[0].length, 1012);
    EXPECT_EQ(search.baseArray()[0].count, 2);  // 1 + 1.5 = 2.5 -> 2
    EXPECT_EQ(search.baseArray()[1].count, 2);
}

TEST(OptimaSearch, OffcutsAreTakenFirstInGridOrder)
{
    SearchRun r;
    r.offcuts = {
        {"Q", "3", "3", "5000"},  // another profile
        {"P", "0", "0", "3000"},  // none left
        {"P", "1", "1", "800"},   // holds none of the pieces: kept
        {"p", "1", "1", "3000"},  // the code compares exactly
        {"P", "1", "1", "2500"},
        {"P", "x", "x", "9000"},  // a count that is no number reads 0
    };
    auto s = settings(0, 6000, 300);
    s.useOffcuts = true;
    run(r, rowsOf({1200, 1200, 900}), s);
    EXPECT_EQ(r.result.status, OptimaProfileStatus::Completed);
    ASSERT_EQ(r.sink.bars.size(), 2u);
    EXPECT_EQ(r.sink.bars[0].bar.offcutRow, 4);
    EXPECT_EQ(r.sink.bars[0].bar.room, 2500);
    EXPECT_EQ(r.sink.bars[0].lengths, (std::vector<int32_t>{1200, 1200}));
    EXPECT_EQ(r.sink.bars[0].bar.a0, 100);
    EXPECT_EQ(r.sink.bars[1].bar.offcutRow, -1);
    EXPECT_EQ(r.sink.bars[1].lengths, (std::vector<int32_t>{900}));
    EXPECT_EQ(r.offcuts[4].count, "0");
    EXPECT_EQ(r.offcuts[2].count, "1");
    EXPECT_EQ(r.offcuts[0].count, "3");
    EXPECT_EQ(r.totals.Text5, 1);
    EXPECT_EQ(r.totals.Text2, 1);
    EXPECT_EQ(r.result.scrap, 100);
    EXPECT_DOUBLE_EQ(r.totals.Text4, 3.0);  // 100 / 3300

    // Unticked, the same grid is not looked at.
    SearchRun u;
    u.offcuts = r.offcuts;
    u.offcuts[4].count = "1";
    run(u, rowsOf({1200, 1200, 900}), settings(0, 6000, 300));
    ASSERT_EQ(u.sink.bars.size(), 1u);
    EXPECT_EQ(u.sink.bars[0].bar.offcutRow, -1);
    EXPECT_EQ(u.offcuts[4].count, "1");
}

TEST(OptimaSearch, StopAndWriteFailureEndTheProfileBetweenBars)
{
    const auto rows = rowsOf({2000, 2000, 2000, 2000});
    SearchRun stopped;
    stopped.sink.stopAt = 1;
    run(stopped, rows, settings(0, 4000));
    EXPECT_EQ(stopped.result.status, OptimaProfileStatus::Stopped);
    EXPECT_EQ(stopped.sink.bars.size(), 1u);
    EXPECT_EQ(stopped.result.placedPieces, 2);
    EXPECT_EQ(stopped.totals.Text2, 2);  // the unwritten bar is already counted

    SearchRun failed;
    failed.sink.failAt = 1;
    run(failed, rows, settings(0, 4000));
    EXPECT_EQ(failed.result.status, OptimaProfileStatus::WriteFailed);
    EXPECT_EQ(failed.sink.bars.size(), 1u);
    EXPECT_EQ(failed.result.bars, 1);
}

// Random orders of window-sized pieces over a few profiles' worth of lengths.
std::vector<OptimaPieceRow> randomRows(quint32 seed, int distinct, int maxCount)
{
    QRandomGenerator rng(seed);
    std::map<int32_t, int> counts;
    for (int i = 0; i < distinct; ++i)
        counts[rng.bounded(400, 2401)] += rng.bounded(1, maxCount + 1);
    std::vector<OptimaPieceRow> rows;
    for (const auto& [length, count] : counts)
        rows.push_back({double(length), double(count)});
    return rows;
}

TEST(OptimaSearch, RandomOrdersPutEachPieceOnExactlyOneBar)
{
    for (quint32 seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        const auto rows = randomRows(seed, 1 + int(seed % 12), 1 + int(seed % 7));
        auto s = settings(12, 6000, 300);
        s.useOffcuts = seed % 3 == 0;
        SearchRun a;
        a.offcuts = {{"P", "2", "2", "2500"}, {"P", "1", "1", "1300"}};
        run(a, rows, s);
        ASSERT_EQ(a.result.status, OptimaProfileStatus::Completed);
        std::map<int32_t, int> expected, placed;
        int total = 0;
        for (const auto& row : rows) {
            expected[int32_t(row.a0)] += int(row.A5);
            total += int(row.A5);
        }
        for (const auto& w : a.sink.bars) {
            int32_t used = 0;
            for (int32_t l : w.lengths) {
                ++placed[l];
                used += l;
            }
            // n pieces fit when their lengths and n - 1 cuts fit the bar
            EXPECT_LE(used + s.bladeWidth * (int32_t(w.lengths.size()) - 1), w.bar.room - s.bladeWidth);
            EXPECT_GE(w.bar.rest, 0);
        }
        EXPECT_EQ(placed, expected);
        EXPECT_EQ(a.result.placedPieces, total);
        EXPECT_EQ(a.result.budgetBars, 0);

        // The same input gives the same plan, and an unbounded search the same one.
        SearchRun b;
        b.offcuts = {{"P", "2", "2", "2500"}, {"P", "1", "1", "1300"}};
        s.budget = std::numeric_limits<int64_t>::max();
        run(b, rows, s);
        ASSERT_EQ(b.sink.bars.size(), a.sink.bars.size());
        for (size_t i = 0; i < a.sink.bars.size(); ++i) {
            EXPECT_EQ(b.sink.bars[i].lengths, a.sink.bars[i].lengths);
            EXPECT_EQ(b.sink.bars[i].bar.offcutRow, a.sink.bars[i].bar.offcutRow);
            EXPECT_EQ(b.sink.bars[i].bar.alternativesTried, a.sink.bars[i].bar.alternativesTried);
        }
        EXPECT_EQ(b.offcuts[0].count, a.offcuts[0].count);
    }
}

TEST(OptimaSearch, ABarThatReachesTheBudgetCutsTheBestFoundSoFar)
{
    // Many distinct lengths, one piece each, all multiples of 7 so that none
    // fills 6000 mm exactly: without a bound the enumeration has no end in sight.
    std::vector<int32_t> pieces;
    for (int32_t l = 203; l < 700; l += 7)
        pieces.push_back(l);
    const auto rows = rowsOf(pieces);

    struct Case {
        int64_t budget;
    } cases[] = {{0}, {1}, {50}, {2000}};
    int32_t previousRest = std::numeric_limits<int32_t>::max();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        auto s = settings(0, 6000, 300);
        s.budget = c.budget;
        SearchRun r;
        run(r, rows, s, "Profile 7");
        ASSERT_EQ(r.result.status, OptimaProfileStatus::Completed);
        ASSERT_FALSE(r.sink.bars.empty());
        const auto& first = r.sink.bars.front().bar;
        EXPECT_TRUE(first.budgetReached);
        EXPECT_EQ(first.alternativesTried, c.budget);
        // a larger budget never cuts a worse first bar
        EXPECT_LE(first.rest, previousRest);
        previousRest = first.rest;
        EXPECT_EQ(r.result.budgetBars, int32_t(r.sink.budgetNotices.size()));
        EXPECT_GE(r.sink.budgetNotices.size(), 1);
        for (const auto& name : r.sink.budgetNotices)
            EXPECT_EQ(name, "Profile 7");
        // Every piece is still cut once.
        std::vector<int32_t> placed;
        for (const auto& w : r.sink.bars)
            placed.insert(placed.end(), w.lengths.begin(), w.lengths.end());
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(placed, pieces);
    }
    // The greedy first combination stands when no alternative may be tried.
    EXPECT_LT(previousRest, 6000);
}

}  // namespace
