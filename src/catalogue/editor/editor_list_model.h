#pragma once
// The list of an editor window: the keys of its table, read in one query.
// The picked row itself is read by the controller by its key.

#include <QAbstractListModel>
#include <QStringList>

namespace vx::db {
class Database;
}

namespace vx::catalogue {

class EditorListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reads the Id column of table, in the table's order or by orderBy;
    // display (empty: the Id) is the column the list shows.
    void requery(vx::db::Database& db, const QString& table, const QString& orderBy = QString(),
                 const QString& display = QString());
    void clear();

    const QStringList& keys() const { return m_keys; }
    QString key(int row) const { return row >= 0 && row < m_keys.size() ? m_keys.at(row) : QString(); }
    // The row of key, without letter case as the database compares; -1 when absent.
    int rowOf(const QString& key) const;

private:
    QStringList m_keys;
    QStringList m_shown;
};

}  // namespace vx::catalogue
