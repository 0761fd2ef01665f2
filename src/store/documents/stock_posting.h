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

// Remnant rows are matched on nom_N and on razm rounded to 6 decimals, so a
// length typed as 6,5 and one computed as 6500 / 1000 meet.
double remnantKey(double razm);

// Stock keeps its totals to the thousandth (col_all is rounded to 3
// decimals). A double tells thousandths apart only up to about 2^53 / 1000,
// and a total must stay well inside that for a posting to be undone
// exactly; a line beyond this limit is refused.
inline constexpr int kStockDecimals = 3;
inline constexpr double kMaxStockQuantity = 1e9;

// True when quantity is a number no further from 0 than kMaxStockQuantity.
bool withinStockRange(double quantity);
// True when stock holds quantity exactly: a whole number of thousandths,
// within the range.
bool stockHoldsExactly(double quantity);

// A line as stock keeps it, rounded once where it is stored: its count and
// its size or quantity to the thousandth (Round, a tie to the even digit).
// A length that names a remnant row of an item kept in pieces is that row's
// length as it is stored, since older rows keep more decimals (an offcut of
// 62.5 mm): the line then takes the row it names. Posting what is stored
// moves stock by exactly what a delete takes back, as long as Col x razm is
// itself held exactly. Throws DbError on a failed read.
DocLine stockLine(db::Database& db, DocLine line);

class StockPosting {
public:
    // roundTotal: col_all goes through Round at 3 decimals after each line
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
