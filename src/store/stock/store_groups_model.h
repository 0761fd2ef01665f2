#pragma once
// The logic of the store groups editor (Store_Groups), without widgets: the
// list of groups, New, Save of the edited group and the purge of the marked
// ones when the window closes. A renamed group leaves its items on the old
// name, as before.

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace vx::db {
class Database;
}
namespace vx::common {
class MessageLog;
}

namespace vx::store {

struct StoreGroupRow {
    qint64 bookmark = 0;
    QString Id;
    bool del_flag = false;
};

class StoreGroupsModel {
public:
    StoreGroupsModel(db::Database& store, common::MessageLog& log);

    QList<StoreGroupRow> rows() const;  // the table's order
    // The list selection: remembers the row and gives it back to show.
    std::optional<StoreGroupRow> select(qint64 bookmark);
    // New: the next save adds a row. The caller empties the name box.
    void New() { m_new = true; }
    bool isNew() const { return m_new; }
    // The row a Save without New writes to.
    std::optional<qint64> chosen() const { return m_chosen; }
    // Save of the edited name and mark: a new row after New, else the row
    // chosen last (none chosen: nothing to save, logged). false when the
    // store refused it (logged); the new-group flag is cleared either way.
    bool Save(const QString& Id, bool del_flag);
    // The window closes: every marked group is removed.
    bool closeWindow();

private:
    db::Database& m_db;
    common::MessageLog& m_log;
    bool m_new = false;
    std::optional<qint64> m_chosen;
};

}  // namespace vx::store
