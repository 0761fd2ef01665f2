#pragma once
// ReportTotal: the scratch table of the report writers in the work
// database. A writer empties it, fills it and reads it back sorted; it owns
// the table for the length of its call. Rows are column name -> value with
// the names in lower case ("s0", "a7", "m0", "i2").

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vx::db {
class Database;
}

namespace vx::reports {

using ReportTotalRow = QVariantMap;

// Deletes every row.
void emptyReportTotal(db::Database& workDb);

// Appends the rows in one transaction: a row that cannot be written (an
// unknown column, a text wider than its column) leaves the table as it was
// and throws db::DbError. Columns a row does not name keep their defaults;
// an invalid QVariant stores Null.
void appendReportTotal(db::Database& workDb, const QList<ReportTotalRow>& rows);

// Every row, ordered by the given columns (each may end in " DESC"); ties
// keep the order of entry. Throws db::DbError (NoSuchField) for a column the
// table lacks. Text columns order without letter case, as text: "12/10"
// before "12/3".
QList<ReportTotalRow> readReportTotal(db::Database& workDb, const QStringList& orderBy);

// The module text s14 ("offer/module") split as the by-module writers read
// it: only when the text is not empty and holds a "/"; offer and module are
// ValNum of the first two "/" parts (a missing or non-numeric part is 0).
// The texts are the arcs sheet's reading: before the first "/" and all
// after it.
struct ModuleKey {
    bool ok = false;
    double offer = 0;
    double module = 0;
    QString offerText;
    QString moduleText;
};
ModuleKey splitS14(const QVariant& s14);

// A module line of a by-module sheet: first word, " ", offer, five blanks,
// second word, " ", module.
QString moduleLine(const QString& offerWord, const QString& offer, const QString& moduleWord, const QString& module);
// The same with the ids as whole numbers (a23 and a24 of ReportTotal).
QString moduleLine(const QString& offerWord, double offer, const QString& moduleWord, double module);

}  // namespace vx::reports
