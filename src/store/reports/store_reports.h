#pragma once
// The store's movement reports (StoreReports), without widgets: the
// movement totals of every item over a date range and the movement card of
// one item, each written into a new one-sheet workbook. Both only read the
// store; the totals pass through ReportTotal of the work database.

#include "store/documents/store_doc_print.h"

#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::common {
struct OfficeContext;
}

namespace vx::store {

// A document's date as the reports read it: day from characters 1-2, month
// from 4-5, year from the last four; a day or month beyond its range is
// carried into the next month or year.
QDate movementDate(const QString& text);

struct MovementTotalsRow {
    QString nom_N, Name, cod_m;
    double a1 = 0;  // closing stock, end of DateTo
    double a2 = 0;  // received within the range
    double a3 = 0;  // issued within the range, less returned remnants
    double a4 = 0;  // opening stock, before DateFrom
};

// The totals of every item (in the item table's order), both range ends
// inclusive. Throws DbError.
QList<MovementTotalsRow> movementTotals(db::Database& store, const QDate& DateFrom, const QDate& DateTo);

// The window's state: the range, the choice and the item handed over.
struct StoreReportsState {
    QDate DateFrom;
    QDate DateTo;
    int choice = 0;  // 0 items that moved, 1 all items, 2 one item
    QString SelStockId;
    QString SelStockName;
    int16_t SelStockMode = 0;
    QString TextSelStock;
    int16_t changeIdMode = 0;  // CheckChangeID
};

class StoreReportsModel {
public:
    // today: the first of its month to it is the range at load.
    explicit StoreReportsModel(const QDate& today);
    StoreReportsState& state() { return m_state; }
    // The stock list hands over its current item (a blank id changes nothing).
    void LoadItemName(const QString& id, const QString& name);
    // Combo1_Click: true when the stock list is to be shown as the picker.
    bool chooseReport(int index);

private:
    StoreReportsState m_state;
};

struct StoreReportJob {
    std::function<QString(int)> text;           // StoreReports language texts
    std::function<void(const QString&, int32_t)> log;  // LogMessage(message, "", code)
    SubstitutionLookups* lookups = nullptr;
};

// Com_Print_Click: the card when SelStockMode is 1, else the totals.
// Returns the written workbook's path, empty when none was written (a
// notice or an error, logged).
QString Com_Print_Click(db::Database& store, db::Database& work, common::OfficeContext& office,
                        const StoreReportsState& state, const StoreReportJob& job);

}  // namespace vx::store
