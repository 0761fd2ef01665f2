#pragma once
// The store's side of a cutting plan, without widgets: the documents of a
// plan (FillScladDoc), the new-bar counts on the materials sheet
// (Paste_Optima_Result) and the give-back of an outgoing document
// (p_Back_Col_IN_Sclad). The optimisation window and the materials sheet
// pass in what they hold; the lock of the order's modules is a callback,
// since it writes the offers database, not the store.

#include "store/documents/stock_posting.h"
#include "store/stock_lengths/stock_lengths.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::common {
class MessageLog;
}

namespace vx::store {

struct FillScladDocInput {
    int16_t From_Order = 0;   // 0: the plan alone; any other value: a production order
    QString lenStick;         // "Optima len stick" as read from the settings
    QString minStick;         // "Optima min stick"
    QString ReportTitle;      // the order's selection text in a production order
    QString selection;        // the production-order window's selection text
    QDate today;
};

// set_Lock_Offer over the order's selection text: true when every module
// was locked; on false, error says why.
using LockOffers = std::function<bool(const QString& selection, QString& error)>;

struct FillScladDocResult {
    int16_t result = 1;               // 0 done, -1 unit stop, 1 failed
    int32_t outNumber = 0;            // the documents made (0: none kept)
    int32_t inNumber = 0;
    QStringList createdItems;         // nom_N of the items made
    QList<StockBelowZero> belowZero;  // for the caller's notice
};

// Reads Report, Report0 and (for an order) ReportTotal of workDb and writes
// the store in one transaction. A failure rolls the store back, is logged
// and gives 1. The unit stop gives the outgoing document back, keeps the
// items made so far and gives -1. The lock runs after the commit; an
// order's posting is recorded with its documents until its lock is done,
// so that an order whose run stopped in between is locked by the next run
// of its modules and never posted twice: the same selection gives 0 with
// the recorded documents, one sharing some of its modules is refused (1).
// A recorded posting whose documents the user deleted since locks nothing:
// with all of them gone it is dropped (the same order is posted anew), with
// some left an order sharing its modules is refused, naming the rest.
FillScladDocResult FillScladDoc(db::Database& workDb, db::Database& storeDb, const FillScladDocInput& input,
                                const LockOffers& lockOffers, common::MessageLog& log);

// Adds the plan's new stock bars to the ReportTotal rows of their profile
// (s8 "m", a8 += count, a9 = bar length in m). One transaction on workDb;
// false when it failed (logged, nothing changed).
bool Paste_Optima_Result(db::Database& workDb, db::Database* storeDb, const StockLengthBoxes& boxes,
                         common::MessageLog& log);

// Gives every line of outgoing document number back to stock and deletes
// the document (and any other marked deleted), in one transaction. false
// when it failed (logged, the store unchanged).
bool p_Back_Col_IN_Sclad(db::Database& storeDb, int32_t number, common::MessageLog& log);

}  // namespace vx::store
