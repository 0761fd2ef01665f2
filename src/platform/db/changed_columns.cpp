/*
 * Gathers column names and their values in two parallel lists, then writes them as one UPDATE or
 * INSERT with a bound placeholder per value.
 */
#include "platform/db/changed_columns.h"

#include "platform/db/database.h"

namespace vx::db {

void ChangedColumns::set(bool changed, const char* column, const QVariant& value)
{
    if (!changed)
        return;
    columns << QString::fromLatin1(column);
    values << value;
}

int ChangedColumns::updateRows(Database& db, const QString& table, const QString& where,
                               const QVariantList& whereValues) const
{
    if (columns.isEmpty())
        return 0;
    // For columns A and B the text reads "SET A = ?, B = ? WHERE ...": the separator completes A,
    // the literal after the join completes B.
    return db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                          columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE ") + where,
                      QVariantList(values) << whereValues);
}

void ChangedColumns::insertRow(Database& db, const QString& table) const
{
    db.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(u',') +
                   QStringLiteral(")"),
               values);
}

}  // namespace vx::db
