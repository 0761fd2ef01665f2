#pragma once
// Moving whole offers between two offers databases (the program's own, an
// exchange database, an archive) and deleting them, and copying the rows of
// one table under new key values. Rows are matched by column name, never by
// position, so databases whose columns stand in another order still copy
// right; a column of the source that the destination lacks refuses the copy
// and names the column. Every operation runs in one transaction of the
// database it writes: it completes or leaves that database as it was.

#include <QMap>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace vx::db {
class Database;
}

namespace vx::offers {

// The four tables that hold one offer, and the column that holds its number.
struct OfferTable {
    const char* name;
    const char* offerColumn;
};
inline constexpr OfferTable kOfferTables[] = {
    {"Offerta_propertis", "Offerta_id"},
    {"Modul_propertis", "Offerta_id"},
    {"Main", "Offerta_id"},
    {"AddCostsList", "offerid"},
};

// A copy that was refused before or while it wrote; nothing of it stays.
class OfferCopyError : public std::runtime_error {
public:
    enum class Kind { NumberTaken, MissingColumn, Failed };
    OfferCopyError(Kind kind, const QString& message);
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// Copies the rows of table in source chosen by `column = key` into dest,
// column by column name; the columns named in set take the given values
// instead, and the destination's Counter columns are left to its own
// numbering. Runs inside the caller's transaction of dest when there is one.
// Returns the rows copied. Throws OfferCopyError (MissingColumn) or DbError.
int copyTableRows(db::Database& source, db::Database& dest, const QString& table, const QString& column,
                  const QVariant& key, const QMap<QString, QVariant>& set = {},
                  const QString& extraColumn = QString(), const QVariant& extraKey = QVariant());

// Whether an offer number is in use in an offers database: held by an
// offer record or by module rows alone (an offer whose record was lost
// still owns its modules). Every new offer number is checked with it.
bool offerNumberTaken(db::Database& offers, int32_t offerId);

// Offer `from` of source into dest as offer `to`: its offer record, module
// records, element rows and extra charges, in one transaction of dest. A
// number taken in dest (offerNumberTaken) is refused (NumberTaken): an offer
// is never overwritten nor merged into. An offer without rows copies nothing and
// succeeds. source and dest may be the same database (a copy under another
// number).
void copyOffer(db::Database& source, db::Database& dest, int32_t from, int32_t to);

// Offer n's rows of the four tables, in one transaction.
void deleteOffer(db::Database& db, int32_t offerId);

}  // namespace vx::offers
