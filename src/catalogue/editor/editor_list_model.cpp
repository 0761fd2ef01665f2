/*
 * Holds the rows of a one-column list as two parallel string lists: the Id keys and, when another
 * column is to be shown, its texts. requery fills both from one query, data hands out the shown
 * text for display and the key under Qt::UserRole, and rowOf leads from a key back to its row.
 * m_shown is either empty, so that the keys themselves are shown, or as long as m_keys.
 */
#include "catalogue/editor/editor_list_model.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::catalogue {

int EditorListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_keys.size()); }

QVariant EditorListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_keys.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_shown.isEmpty() ? m_keys.at(index.row()) : m_shown.at(index.row());
    if (role == Qt::UserRole)
        return m_keys.at(index.row());
    return {};
}

QVariant EditorListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return QStringLiteral("id");
    return {};
}

void EditorListModel::requery(vx::db::Database& db, const QString& table, const QString& orderBy,
                              const QString& display)
{
    QStringList keys, shown;
    // The names come from the window's descriptor, never from data.
    const QString column = display.isEmpty() ? QStringLiteral("Id") : QStringLiteral("[%1]").arg(display);
    // Equal values in the order column fall back to rowid, so their order does not depend on the
    // query plan.
    const QString order = orderBy.isEmpty() ? QStringLiteral("rowid") : QStringLiteral("[%1], rowid").arg(orderBy);
    auto rs = db.openRecordset(QStringLiteral("SELECT Id, %1 FROM [%2] ORDER BY %3").arg(column, table, order),
                               vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        keys << rs->value(0).toString();
        if (!display.isEmpty())
            shown << rs->value(1).toString();
    }
    // The rows are read before the reset begins, so an exception from the query leaves the old
    // list whole.
    beginResetModel();
    m_keys = std::move(keys);
    m_shown = std::move(shown);
    endResetModel();
}

void EditorListModel::clear()
{
    beginResetModel();
    m_keys.clear();
    m_shown.clear();
    endResetModel();
}

int EditorListModel::rowOf(const QString& key) const
{
    // An exact match wins: with keys "ab" and "AB", "AB" finds row 1, while "Ab" reaches the
    // second pass and finds row 0.
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i) == key)
            return i;
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace vx::catalogue
