#pragma once
// The columns a save writes into a stored row: only those that changed, so
// that what was left as it was keeps its stored bytes.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace vx::db {

class Database;

struct ChangedColumns {
    QStringList columns;
    QVariantList values;

    void set(bool changed, const char* column, const QVariant& value);
    bool isEmpty() const { return columns.isEmpty(); }
    // One UPDATE of the rows where selects (whereValues bound after the
    // columns' values); the rows it changed, 0 when no column changed.
    int updateRows(Database& db, const QString& table, const QString& where, const QVariantList& whereValues) const;
    void insertRow(Database& db, const QString& table) const;
};

}  // namespace vx::db
