#pragma once
// The report tables of the bill of materials: the rows a run builds, the
// counters that number carts and pairs across runs, and the clearing that
// starts a new set. A run builds all its rows in memory and writes them in
// one transaction, so a failed write leaves the tables and counters as they
// were.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>

namespace vx::db {
class Database;
}
namespace vx::model {
class EngineLog;
}

namespace vx::pricing {

// The tables the run fills, in the order they are cleared.
const QStringList& reportTableNames();

// Cart counters by kind of piece on the production line.
enum CartKind { CartFrames = 0, CartWings = 1, CartBeams = 2, CartCells = 3 };

// Kept by the caller from one clear to the next, so that several runs
// without a clear continue one numbering of carts and pairs.
struct ReportState {
    std::array<int32_t, 4> CartCounters{};
    int32_t PairCounter = 0;
    bool operator==(const ReportState&) const = default;
};

// One row for a report table; columns in the order they were set.
struct ReportRow {
    QString table;
    QList<QPair<QString, QVariant>> columns;

    void set(const QString& column, const QVariant& value);
    QVariant value(const QString& column) const;  // invalid when not set
    bool has(const QString& column) const;
};

// Cart number and slot of the n-th piece of a kind, with "CarCells" slots a
// cart: the slot that comes out 0 is the last slot of the cart before.
struct CartPlace {
    int32_t cart = 0;
    int32_t slot = 0;
};
CartPlace cartPlace(int32_t index, int32_t carCells);

// Empties the report tables in one transaction and zeroes the counters. On a
// database failure nothing changes: logged with code 0, false returned.
bool Clear_Report_Tables(db::Database& workDb, ReportState& state, model::EngineLog& log);

// Appends the rows with prepared inserts; the caller owns the transaction.
void writeReportRows(db::Database& workDb, const QList<ReportRow>& rows);

}  // namespace vx::pricing
