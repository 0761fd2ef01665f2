/*
 * Copies rows of one table between two databases with statements the constructor builds once from
 * the columns both tables share. The two name lists run in parallel, so position i means the same
 * column in a row, in the select list and among the placeholders. A row read from the source can
 * therefore go to add or overwrite as it is, and value finds a column by that position. The
 * methods open no transaction; a caller whose writes must stand or fall together holds one around
 * them.
 */
#include "catalogue/import/table_copy.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::catalogue {

using vx::db::sqlName;

TableCopy::TableCopy(vx::db::Database& source, vx::db::Database& target, const QString& table, const QString& key)
    : m_source(source), m_target(target), m_table(table), m_key(key)
{
    const vx::db::TableDef from = source.tableDef(table);
    const vx::db::TableDef to = target.tableDef(table);
    for (const vx::db::FieldDef& f : to.fields) {
        // A Counter numbers the open catalogue's own rows.
        if (f.type == vx::db::FieldType::Counter)
            continue;
        if (const vx::db::FieldDef* s = from.field(f.name)) {
            m_sourceNames << s->name;
            m_targetNames << f.name;
        }
    }
    QStringList src;
    QStringList dst;
    QStringList marks;
    QStringList sets;
    for (int i = 0; i < m_sourceNames.size(); ++i) {
        src << sqlName(m_sourceNames.at(i));
        dst << sqlName(m_targetNames.at(i));
        marks << QStringLiteral("?");
        sets << sqlName(m_targetNames.at(i)) + QStringLiteral(" = ?");
    }
    // With no shared column NULL stands in for the list, so the select still gives one row per
    // match, each read as an empty list.
    m_select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                   .arg(src.isEmpty() ? QStringLiteral("NULL") : src.join(u','), sqlName(table), sqlName(key));
    m_insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(sqlName(table), dst.join(u','), marks.join(u','));
    // The one table name fills both %1. The inner select picks a single rowid, so further rows
    // with the same key stay unchanged.
    m_update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 WHERE %3 = ? LIMIT 1)")
                   .arg(sqlName(table), sets.join(u','), sqlName(key));
}

bool TableCopy::inTarget(const QString& key) const
{
    // Selecting the constant 1 makes a valid result mean that a row exists, whatever its columns
    // hold.
    return m_target
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(sqlName(m_table), sqlName(m_key)), {key})
        .isValid();
}

bool TableCopy::inSource(const QString& key) const
{
    return m_source
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(sqlName(m_table), sqlName(m_key)), {key})
        .isValid();
}

QList<QVariantList> TableCopy::readSource(const QString& key, bool firstOnly) const
{
    QList<QVariantList> rows;
    auto rs = m_source.openRecordset(m_select + (firstOnly ? QStringLiteral(" LIMIT 1") : QString()),
                                     vx::db::RecordsetType::Snapshot, {key});
    for (; !rs->eof(); rs->moveNext()) {
        QVariantList row;
        row.reserve(m_sourceNames.size());
        for (int i = 0; i < m_sourceNames.size(); ++i)
            row << rs->value(i);
        rows << row;
    }
    return rows;
}

std::optional<QVariantList> TableCopy::sourceRow(const QString& key) const
{
    QList<QVariantList> rows = readSource(key, true);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.takeFirst();
}

QList<QVariantList> TableCopy::sourceRows(const QString& key) const
{
    return readSource(key, false);
}

void TableCopy::add(const QVariantList& row)
{
    m_wrote = true;
    // Without shared columns m_insert would have empty brackets, so the row is made of defaults
    // alone.
    if (m_targetNames.isEmpty()) {
        m_target.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sqlName(m_table)));
        return;
    }
    m_target.execute(m_insert, row);
}

void TableCopy::overwrite(const QString& key, const QVariantList& row)
{
    // Set before the early return and the statement, so wrote() is true even when no column was
    // changed.
    m_wrote = true;
    if (m_targetNames.isEmpty())
        return;
    QVariantList params = row;
    // The key goes last because its placeholder follows those of the SET list.
    params << key;
    m_target.execute(m_update, params);
}

void TableCopy::removeFromTarget(const QString& key)
{
    m_wrote = true;
    m_target.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(sqlName(m_table), sqlName(m_key)), {key});
}

QVariant TableCopy::value(const QVariantList& row, const QString& column) const
{
    for (int i = 0; i < m_targetNames.size() && i < row.size(); ++i)
        if (m_targetNames.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return row.at(i);
    return QVariant();
}

}  // namespace vx::catalogue
