/*
 * Lists, edits and purges the rows of the groups table, addressing each by its rowid. Selecting a
 * row remembers it in m_chosen, and a later Save writes there unless New was called first, in
 * which case it inserts. Marked groups stay in the table and in the list until closeWindow deletes
 * them.
 */
#include "store/stock/store_groups_model.h"

#include "common/message_log.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <stdexcept>

namespace vx::store {

StoreGroupsModel::StoreGroupsModel(db::Database& store, common::MessageLog& log) : m_db(store), m_log(log) {}

QList<StoreGroupRow> StoreGroupsModel::rows() const
{
    QList<StoreGroupRow> out;
    auto rs = m_db.openRecordset(QStringLiteral("SELECT rowid, Id, del_flag FROM groups ORDER BY rowid"),
                                 db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->value(0).toLongLong(), rs->value(1).toString(), rs->value(2).toInt() != 0});
    return out;
}

std::optional<StoreGroupRow> StoreGroupsModel::select(qint64 bookmark)
{
    try {
        auto rs = m_db.openRecordset(QStringLiteral("SELECT rowid, Id, del_flag FROM groups WHERE rowid = ?"),
                                     db::RecordsetType::Snapshot, {bookmark});
        if (rs->eof())
            return std::nullopt;
        // Set only once the row is found, so a failed selection leaves the earlier choice as the
        // target of Save.
        m_chosen = bookmark;
        return StoreGroupRow{rs->value(0).toLongLong(), rs->value(1).toString(), rs->value(2).toInt() != 0};
    } catch (const std::exception& e) {
        m_log.LogMessage(QStringLiteral("Error DBList1_Click - ") + QString::fromUtf8(e.what()), QString(), 0);
        return std::nullopt;
    }
}

bool StoreGroupsModel::Save(const QString& Id, bool del_flag)
{
    // The flag is taken and cleared before the write, so after a failed insert the next Save
    // updates the chosen row unless New is called again.
    const bool wasNew = m_new;
    m_new = false;
    try {
        if (wasNew) {
            m_db.execute(QStringLiteral("INSERT INTO groups (Id, del_flag) VALUES (?, ?)"), {Id, del_flag ? -1 : 0});
            // The inserted row becomes the chosen one, so a second Save updates it instead of
            // adding another.
            m_chosen = m_db.lastInsertId();
        } else {
            if (!m_chosen)
                throw std::runtime_error("No current record");
            // Zero rows changed means the chosen row no longer exists; it is reported like having
            // no choice at all.
            if (m_db.execute(QStringLiteral("UPDATE groups SET Id = ?, del_flag = ? WHERE rowid = ?"),
                             {Id, del_flag ? -1 : 0, *m_chosen}) == 0)
                throw std::runtime_error("No current record");
        }
        return true;
    } catch (const std::exception& e) {
        m_log.LogMessage(QStringLiteral("Error Command_save_Click - ") + QString::fromUtf8(e.what()), QString(), 0);
        return false;
    }
}

bool StoreGroupsModel::closeWindow()
{
    try {
        // Save stores a mark as -1, but any nonzero value counts as marked, as in rows().
        m_db.execute(QStringLiteral("DELETE FROM groups WHERE del_flag <> 0"));
        return true;
    } catch (const std::exception& e) {
        m_log.LogMessage(QStringLiteral("Error in Store_Groups - Unload ") + QString::fromUtf8(e.what()), QString(), 0);
        return false;
    }
}

}  // namespace vx::store
