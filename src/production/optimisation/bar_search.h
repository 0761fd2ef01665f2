#pragma once
// The bar-by-bar search of the cutting optimisation (Optima_ID and its
// Exist_element), in memory: it reads a profile's pieces once, fills one bar
// after the other and hands each chosen bar to a sink that writes it.

#include <QString>
#include <cstdint>
#include <vector>

namespace vx::production {

// One distinct piece length of the profile: length = piece length + blade
// width, strictly decreasing from entry 0; count = pieces not yet on a bar.
struct BaseEntry {
    int32_t count = 0;
    int32_t length = 0;
};

// A position of a bar's combination: index into Base_Array and that entry's length.
struct StickEntry {
    int32_t index = 0;
    int32_t length = 0;
};

// The room a piece of length a0 takes on a bar: a0 plus one blade width,
// rounded half to even. The search and the bar writer both go through it, so
// a length with decimals finds its row again; -1 when it does not fit 32 bits.
int32_t optimaPieceRoom(double a0, int32_t bladeWidth);

// A row of the pieces table as the search reads it (a0 length, A5 count).
struct OptimaPieceRow {
    double a0 = 0;
    double A5 = 0;
};

// A data row of the stock-bars grid (Sticks_Grid), as the grid's texts.
struct OptimaOffcutRow {
    QString code;
    QString total;   // column 1: bars of this length
    QString count;   // column 2: still free, counted down by the search
    QString length;  // column 3
};

// Alternatives tried on one bar before it cuts the best found so far. Random
// window orders (67 pieces of up to 67 lengths, 400 to 2400 mm on 6000 mm)
// needed at most about 41,000; many distinct short lengths with a high piece
// limit would otherwise enumerate for hours.
inline constexpr int64_t kOptimaSearchBudget = 100000;

struct OptimaSearchSettings {
    int32_t bladeWidth = 12;   // BladeWidth
    int32_t Lmax = 6000;       // stock length of the profile
    int32_t Lmin = 300;        // shortest usable rest
    bool useOffcuts = false;   // Sklad_Sticks_Check
    int64_t budget = kOptimaSearchBudget;
};

// The window's totals boxes and progress bar as the search leaves them.
// The run resets Text1, Text2 and Text5 before its first profile.
struct OptimaTotals {
    int32_t Text1 = 0;      // Parts: pieces read for the profile
    int32_t Text2 = 0;      // Real Sticks: stock bars started
    double Text3 = 0;       // Opt. Sticks
    double Text4 = 0;       // Scrap, per cent
    int32_t Text5 = 0;      // Pieces: offcuts started
    double progressMax = 0;
    double progressValue = 0;
};

// A chosen bar.
struct OptimaBar {
    std::vector<StickEntry> pieces;  // the best combination, positions in order
    int32_t rest = 0;                // room minus the pieces' lengths
    int32_t room = 0;                // bar length + blade width
    int32_t a0 = 0;                  // rest after the last cut, 0 when below 0
    bool scrap = false;              // the rest is shorter than Lmin
    int32_t offcutRow = -1;          // row of the offcut used, -1 for a stock bar
    int64_t alternativesTried = 0;
    bool budgetReached = false;      // the search stopped at its budget
};

// What the search needs of its host, once per bar.
class OptimaBarSink {
public:
    virtual ~OptimaBarSink() = default;
    // Called after each bar's search with the totals updated (events are pumped
    // here); true ends the profile before the bar is written.
    virtual bool stopRequested() = 0;
    // Writes the bar; false ends the profile (the sink has reported why).
    virtual bool writeBar(const QString& profile, const OptimaBar& bar) = 0;
    // A bar's search reached its budget and cut the best combination found.
    virtual void searchBudgetReached(const QString& profile) = 0;
};

enum class OptimaProfileStatus {
    Completed,         // every piece is on a bar (also a profile without pieces)
    PieceTooLong,      // the longest piece is longer than the stock length: no bars
    Stopped,           // the stop flag ended it between bars
    WriteFailed,       // the sink could not write a bar
    InvalidStockLength,
    InvalidBladeWidth,
    Failed,            // a number out of range or an inconsistent count
};

struct OptimaProfileResult {
    OptimaProfileStatus status = OptimaProfileStatus::Completed;
    int32_t longestPiece = 0;         // a0 of the longest piece (PieceTooLong)
    int32_t Element_counter_var = 0;  // pieces read
    int32_t placedPieces = 0;         // pieces on written bars
    int32_t bars = 0;                 // bars written
    int32_t budgetBars = 0;           // bars whose search reached the budget
    int32_t scrap = 0;                // sum of the rests too short to keep
    double Total_l_var = 0;
    std::vector<int> skippedRows;     // rows left out: length 0 or below, or a negative count
    QString error;                    // Failed: what went wrong
};

class OptimaSearch {
public:
    // Reads the pieces (shortest first, as ordered by a0) into Base_Array.
    // Rows of length 0 or below or of a negative count are left out and listed.
    // Returns false, with result.status PieceTooLong, when the longest piece
    // is longer than Lmax.
    bool readPieces(const std::vector<OptimaPieceRow>& rowsByA0, int32_t bladeWidth, int32_t Lmax,
                    OptimaProfileResult& result);

    // The first index i from start to n - 1 whose length is at most rest and
    // whose count is above 0, else -1.
    int32_t Exist_element(int32_t start, int32_t rest) const;

    // The search of one bar of the given room starting with entry first:
    // chooses the best combination and takes its pieces off Base_Array.
    OptimaBar cutBar(int32_t first, int32_t room, int32_t pieceLimit, int32_t Lmax, int32_t bladeWidth,
                     int64_t budget);

    const std::vector<BaseEntry>& baseArray() const { return m_base; }
    std::vector<BaseEntry>& baseArray() { return m_base; }

private:
    void put(std::vector<StickEntry>& sticks, int32_t index, int32_t& rest);
    void giveBack(const StickEntry& s, int32_t& rest);
    void completeGreedy(std::vector<StickEntry>& sticks, int32_t& rest, int32_t pieceLimit);
    int32_t nextAlternative(const std::vector<StickEntry>& sticks, int32_t Lmax, int32_t& p) const;

    std::vector<BaseEntry> m_base;
};

// Optima_ID: cuts one profile's pieces onto bars, offcuts of the grid first
// when useOffcuts is set (their free counts are lowered in the grid).
OptimaProfileResult Optima_ID(const QString& code, const std::vector<OptimaPieceRow>& rowsByA0,
                              const OptimaSearchSettings& settings, std::vector<OptimaOffcutRow>& offcuts,
                              OptimaTotals& totals, OptimaBarSink& sink);

}  // namespace vx::production
