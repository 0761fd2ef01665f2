#pragma once
// One catalogue table seen in the import's source and in the open
// catalogue. Rows travel by column name (letter case ignored): a column the
// source lacks keeps its value in an overwritten row and takes the table's
// default in an added one; a source column the open catalogue lacks is not
// read. Keys compare as the catalogue compares text, without letter case.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::catalogue {

class TableCopy {
public:
    // Throws DbError (NoSuchTable) when either database lacks the table.
    TableCopy(vx::db::Database& source, vx::db::Database& target, const QString& table, const QString& key);

    const QString& table() const { return m_table; }
    bool inTarget(const QString& key) const;
    bool inSource(const QString& key) const;
    // The source's first row of the key (the shared columns), if any.
    std::optional<QVariantList> sourceRow(const QString& key) const;
    // Every source row of the key, in stored order.
    QList<QVariantList> sourceRows(const QString& key) const;
    void add(const QVariantList& row);
    // Overwrites the open catalogue's first row of the key.
    void overwrite(const QString& key, const QVariantList& row);
    // Removes every open-catalogue row of the key.
    void removeFromTarget(const QString& key);
    // A shared column's value in a row read here; an invalid QVariant when
    // the column is not shared.
    QVariant value(const QVariantList& row, const QString& column) const;
    // Whether add, overwrite or removeFromTarget ran on the open catalogue.
    bool wrote() const { return m_wrote; }

private:
    QList<QVariantList> readSource(const QString& key, bool firstOnly) const;

    vx::db::Database& m_source;
    vx::db::Database& m_target;
    QString m_table;
    QString m_key;
    QStringList m_sourceNames;  // the shared columns as the source spells them
    QStringList m_targetNames;  // and as the open catalogue does
    QString m_select;
    QString m_insert;
    QString m_update;
    bool m_wrote = false;
};

}  // namespace vx::catalogue
