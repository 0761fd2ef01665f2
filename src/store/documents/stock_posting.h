#pragma once
// Posting store document lines to stock: Update_Col_IN_Sclad adds (goods
// in) or takes (goods out) the lines' quantities, Back_Col_IN_Sclad undoes
// what stored lines did. No widgets: the document windows, the stock item
// window's corrections and the documents of a cutting plan share it. The
// caller owns the transaction; every failure is a thrown DbError.

#include "store/tables/store_tables.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vx::db {
class Database;
}

namespace vx::store {

enum class Direction { In, Out };
inline Direction directionOf(DocKind kind) { return kind == DocKind::In ? Direction::In : Direction::Out; }

// A stock total or remnant count that a posting took below zero.
struct StockBelowZero {
    QString nom_N;
    bool remnant = false;  // a razb_col row (razm) rather than the item's col_all
    double razm = 0;
    double value = 0;      // the quantity it was left with
};

// The notice of what a posting took below zero: the heading, then one line
// per item (a remnant with its length); empty when nothing went below zero.
QString belowZeroNotice(const QString& heading, const QList<StockBelowZero>& items);

// What a user types is kept to the thousandth (kStockDecimals). Stock
// totals are kept to the millionth (kTotalDecimals), the grain at which
// remnant lengths are told apart: a length the older system stored with
// more decimals (an offcut of 62.5 mm) is then held exactly in any count of
// its pieces. A double tells millionths apart only up to about 2^53 / 10^6,
// and a total must stay well inside that for a posting to be undone
// exactly; a line beyond this limit is refused.
inline constexpr int kStockDecimals = 3;
inline constexpr int kTotalDecimals = 6;
inline constexpr double kMaxStockQuantity = 1e9;

// Remnant rows are matched on nom_N and on razm rounded to kTotalDecimals,
// so a length typed as 6,5 and one computed as 6500 / 1000 meet.
double remnantKey(double razm);

// True when quantity is a number no further from 0 than kMaxStockQuantity.
bool withinStockRange(double quantity);
// True when stock holds quantity exactly: a whole number of millionths,
// within the range.
bool stockHoldsExactly(double quantity);
// True when stock holds what the line moves exactly: its count, its size
// and their product.
bool stockHoldsLine(const DocLine& line);
// The refusal of a line stock cannot hold: sentence (a language text) with
// %1 the item, %2 the count and %3 the size or quantity filled in.
QString lineRefusal(const QString& sentence, const DocLine& line);

// A line as stock keeps it, rounded once where it is stored: its size or
// quantity to the thousandth (Round, a tie to the even digit), its count to
// the thousandth, or to a whole number for an item kept in pieces (2.5
// pieces are 2). A length that names a remnant length of an item kept in
// pieces is that length as it is stored, since older rows keep more
// decimals: the length of a remnant row in stock, else of one of own (the
// lines the document stores now, whose pieces a re-save gives back to that
// length whatever the store holds meanwhile). The line then takes the row
// it names. Throws DbError on a failed read.
DocLine stockLine(db::Database& db, DocLine line, const QList<DocLine>& own = {});

class StockPosting {
public:
    // roundTotal: col_all goes through Round at kTotalDecimals after each line
    // (the document windows); the documents of a cutting plan post unrounded.
    explicit StockPosting(db::Database& db, bool roundTotal = true);

    // Posts each line: Col pieces of razm for an item kept in pieces (its
    // remnant row first, then col_all += Col × razm), Col × razm to col_all
    // of any other item. A line whose item is missing posts nothing.
    void Update_Col_IN_Sclad(const QList<DocLine>& lines, Direction dir);
    // Undoes what lines posted in direction dir.
    void Back_Col_IN_Sclad(const QList<DocLine>& lines, Direction dir);
    // Removes remnant rows left with no pieces, and those of no size too.
    void purgeEmptyRemnants(bool zeroSizeToo);

    // Items and remnant rows this posting lowered and left below zero, in
    // the order first touched.
    QList<StockBelowZero> belowZero() const;

private:
    void post(const DocLine& line, double sign);
    struct Touched {
        StockBelowZero now;
        double before = 0;
    };
    void touch(const QString& key, const StockBelowZero& now, double before);

    db::Database& m_db;
    bool m_roundTotal;
    QList<QString> m_order;
    QHash<QString, Touched> m_touched;
};

}  // namespace vx::store
