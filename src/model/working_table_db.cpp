/*
 * Moves the construction's rows between memory and Working_table through one list of column
 * bindings, which also supplies the names and the order for the INSERT and UPDATE texts. Saving
 * remembers, per database object, the rows it last wrote and the table's change stamp. While that
 * stamp still matches, only differing rows and columns are written; otherwise the table is emptied
 * and filled again. The remembered rows are shared by the whole process behind a mutex, which is
 * held only while their map is used, not during database work.
 */
#include "model/working_table_db.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <map>
#include <mutex>
#include <optional>

namespace vx::model {

namespace {

// Binders for one member, by kind.
#define VX_SAME(member) [](const Element& a, const Element& b) { return a.member == b.member; }
#define VX_COL_D(name, member)                                                     \
    WorkingColumn { name, [](const Element& e) { return QVariant(e.member); },     \
                    [](Element& e, const QVariant& v) { e.member = v.toDouble(); }, VX_SAME(member), true }
// The value is narrowed to 16 bits, so what the column holds must lie between -32768 and 32767 to
// come back unchanged.
#define VX_COL_I(name, member)                                                              \
    WorkingColumn { name, [](const Element& e) { return QVariant(int(e.member)); },         \
                    [](Element& e, const QVariant& v) { e.member = int16_t(v.toInt()); }, VX_SAME(member) }
#define VX_COL_L(name, member)                                                     \
    WorkingColumn { name, [](const Element& e) { return QVariant(e.member); },     \
                    [](Element& e, const QVariant& v) { e.member = v.toInt(); }, VX_SAME(member) }
#define VX_COL_T(name, member)                                                     \
    WorkingColumn { name, [](const Element& e) { return QVariant(e.member); },     \
                    [](Element& e, const QVariant& v) { e.member = v.toString(); }, VX_SAME(member) }
#define VX_COL_B(name, member)                                                     \
    WorkingColumn { name, [](const Element& e) { return QVariant(e.member); },     \
                    [](Element& e, const QVariant& v) { e.member = v.toBool(); }, VX_SAME(member) }
// The prefix is joined to each ending as adjacent literals, "Up_left" and "_r" giving "Up_left_r".
// The corner's profile and corner_typ are not included and need their own entries in the list.
#define VX_CORNER(prefix, k)                                                        \
    VX_COL_I(prefix "_command", corner[k].command),                                 \
    VX_COL_I(prefix "_corner_typ1", corner[k].corner_typ1),                         \
    VX_COL_I(prefix "_corner_typ2", corner[k].corner_typ2),                         \
    VX_COL_D(prefix "_r", corner[k].r), VX_COL_D(prefix "_b", corner[k].b),         \
    VX_COL_D(prefix "_x1", corner[k].x1), VX_COL_D(prefix "_y1", corner[k].y1),     \
    VX_COL_D(prefix "_x2", corner[k].x2), VX_COL_D(prefix "_y2", corner[k].y2),     \
    VX_COL_D(prefix "_alpha1", corner[k].alpha1), VX_COL_D(prefix "_alpha2", corner[k].alpha2)

}  // namespace

// A column's place in this list is its index everywhere below: in the field lookup, in the mask of
// changed columns and in the order of the parameters. A member of Element without an entry here is
// neither loaded nor saved.
const std::vector<WorkingColumn>& workingColumns()
{
    static const std::vector<WorkingColumn> columns = {
        VX_COL_L("Id", Id),
        VX_COL_I("Typ", Typ),
        VX_COL_I("subtyp", subtyp),
        VX_COL_L("Master_Id", Master_Id),
        VX_COL_I("nivel", nivel),
        VX_COL_T("Path", Path),
        VX_COL_I("Relation", Relation),
        VX_COL_D("X_up", X_up),
        VX_COL_D("Y_up", Y_up),
        VX_COL_D("X_down", X_down),
        VX_COL_D("Y_down", Y_down),
        VX_COL_D("Real_x_up", Real_x_up),
        VX_COL_D("Real_y_up", Real_y_up),
        VX_COL_D("Real_x_down", Real_x_down),
        VX_COL_D("Real_y_down", Real_y_down),
        VX_COL_I("Up_command", Up_command),
        VX_COL_D("Up_X1", Up_X1),
        VX_COL_D("Up_X2", Up_X2),
        VX_COL_I("Left_command", Left_command),
        VX_COL_D("Left_Y1", Left_Y1),
        VX_COL_D("Left_Y2", Left_Y2),
        VX_COL_I("Down_command", Down_command),
        VX_COL_D("Down_X1", Down_X1),
        VX_COL_D("Down_X2", Down_X2),
        VX_COL_I("Right_command", Right_command),
        VX_COL_D("Right_Y1", Right_Y1),
        VX_COL_D("Right_Y2", Right_Y2),
        VX_COL_T("Up_prof", Up_prof),
        VX_COL_T("Down_prof", Down_prof),
        VX_COL_T("Left_prof", Left_prof),
        VX_COL_T("Right_prof", Right_prof),
        VX_COL_T("up_left_prof", corner[UpLeft].prof),
        VX_COL_T("up_right_prof", corner[UpRight].prof),
        VX_COL_T("down_left_prof", corner[DownLeft].prof),
        VX_COL_T("down_right_prof", corner[DownRight].prof),
        VX_COL_I("Up_left_corner_typ", corner[UpLeft].corner_typ),
        VX_COL_I("Up_right_corner_typ", corner[UpRight].corner_typ),
        VX_COL_I("Down_left_corner_typ", corner[DownLeft].corner_typ),
        VX_COL_I("Down_right_corner_typ", corner[DownRight].corner_typ),
        VX_CORNER("Up_left", UpLeft),
        VX_CORNER("Up_right", UpRight),
        VX_CORNER("Down_left", DownLeft),
        VX_CORNER("Down_right", DownRight),
        VX_COL_L("up_friend", up_friend),
        VX_COL_L("Down_friend", Down_friend),
        VX_COL_L("left_friend", left_friend),
        VX_COL_L("right_friend", right_friend),
        VX_COL_D("Dist2bottom", Dist2bottom),
        VX_COL_T("Open_dir_up", Open_dir_up),
        VX_COL_T("Open_dir_down", Open_dir_down),
        VX_COL_T("Open_dir_left", Open_dir_left),
        VX_COL_T("Open_dir_right", Open_dir_right),
        VX_COL_I("Braders_count", Braders_count),
        VX_COL_I("Braders_n", Braders_n),
        VX_COL_I("Braders_index", Braders_index),
        VX_COL_B("Out_open_flag", Out_open_flag),
        VX_COL_T("Fill", Fill),
        VX_COL_T("accessories", accessories),
        VX_COL_B("del_flag", del_flag),
        VX_COL_T("Variables", Variables),
        VX_COL_T("exNodes", exNodes),
        VX_COL_T("Operations", Operations),
        VX_COL_T("MachineOperations", MachineOperations),
    };
    return columns;
}

void loadWorkingTable(db::Database& workDb, Construction& c)
{
    const auto& columns = workingColumns();
    auto rs = workDb.openRecordset(QStringLiteral("SELECT * FROM Working_table ORDER BY Id"),
                                   db::RecordsetType::Snapshot);
    std::vector<int> index;
    index.reserve(columns.size());
    for (const auto& col : columns)
        index.push_back(rs->fieldIndex(QString::fromLatin1(col.name)));
    Construction::Rows rows;
    for (; !rs->eof(); rs->moveNext()) {
        Element e;
        for (size_t i = 0; i < columns.size(); ++i) {
            // A column the recordset does not have leaves its member at the default and is not
            // noted as Null.
            if (index[i] < 0)
                continue;
            const QVariant v = rs->value(index[i]);
            columns[i].set(e, v);
            // The member already reads 0 by now; the noted name is what lets storedNull tell this
            // row from one with a real 0.
            if (columns[i].coordinate && (!v.isValid() || v.isNull()))
                e.nullNumbers.append(QString::fromLatin1(columns[i].name));
        }
        rows[e.Id] = std::move(e);
    }
    c.rows = std::move(rows);
}

namespace {

// What this process last wrote to each work database's Working_table, with
// the table's change stamp at that moment. While the stamp holds, the table
// still has exactly those rows, and a store writes only what differs.
struct Stored {
    db::TableStamp stamp;
    Construction::Rows rows;
};

constexpr std::size_t kRememberedDatabases = 8;

std::mutex& storedMutex()
{
    static std::mutex m;
    return m;
}

// The map is reached only with storedMutex held. The address serves purely as a key and is not
// followed from here.
std::map<const db::Database*, Stored>& storedTables()
{
    static std::map<const db::Database*, Stored> tables;
    return tables;
}

const QString& workingTableName()
{
    static const QString name = QStringLiteral("Working_table");
    return name;
}

// The UPDATE for one set of changed columns (a '1' per column written),
// built once per set: a recalculation changes the same columns row after row.
const QString& updateSql(const QByteArray& changed)
{
    // One cache per thread, so no lock is needed. The returned reference points into it and is
    // good only until the next call on the same thread, which may insert or clear.
    thread_local QHash<QByteArray, QString> known;
    auto it = known.constFind(changed);
    if (it != known.constEnd())
        return *it;
    if (known.size() > 256)
        known.clear();
    const auto& columns = workingColumns();
    QString sql = QStringLiteral("UPDATE Working_table SET ");
    bool first = true;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (changed[qsizetype(i)] != '1')
            continue;
        if (!first)
            sql += u',';
        first = false;
        sql += QLatin1String(columns[i].name) + QStringLiteral(" = ?");
    }
    // The id is the last placeholder, so it must follow the column values in the parameters. With
    // only X_up and Y_up marked the text is "UPDATE Working_table SET X_up = ?,Y_up = ? WHERE Id =
    // ?".
    sql += QStringLiteral(" WHERE Id = ?");
    return *known.insert(changed, sql);
}

// Names and marks come from one loop over workingColumns, the same order in which insertRow lists
// its values.
const QString& insertSql()
{
    static const QString sql = []() -> QString {
        QStringList names;
        QStringList marks;
        for (const auto& col : workingColumns()) {
            names.append(QString::fromLatin1(col.name));
            marks.append(QStringLiteral("?"));
        }
        return QStringLiteral("INSERT INTO Working_table (") + names.join(u',') + QStringLiteral(") VALUES (") +
               marks.join(u',') + QStringLiteral(")");
    }();
    return sql;
}

// A coordinate or size read as Null goes back as Null, never as the 0 it holds.
bool storedNull(const WorkingColumn& col, const Element& e)
{
    // The noted name alone decides: a member that has since been given a number is still written
    // as Null until its name is taken out of nullNumbers.
    return col.coordinate && e.nullNumbers.contains(QLatin1String(col.name));
}

QVariant storedValue(const WorkingColumn& col, const Element& e)
{
    return storedNull(col, e) ? QVariant() : col.get(e);
}

void insertRow(db::Database& workDb, const Element& e)
{
    const auto& columns = workingColumns();
    QVariantList params;
    params.reserve(qsizetype(columns.size()));
    for (const auto& col : columns)
        params.append(storedValue(col, e));
    workDb.execute(insertSql(), params);
}

// Has to run inside the caller's transaction, since between the DELETE and the last INSERT the
// table is incomplete.
void writeAll(db::Database& workDb, const Construction::Rows& rows)
{
    workDb.execute(QStringLiteral("DELETE FROM Working_table"));
    for (const auto& [id, e] : rows)
        insertRow(workDb, e);
}

// Writes the difference between the rows the table holds (before) and the
// construction's; false when the table turned out not to hold them.
bool writeChanges(db::Database& workDb, const Construction::Rows& before, const Construction::Rows& rows)
{
    // Every DELETE and UPDATE must hit exactly one record. Any other count means the table does
    // not match before; part of the difference may then already be written, and the caller has to
    // replace the whole table in the same transaction.
    const auto& columns = workingColumns();
    for (const auto& [id, old] : before)
        if (!rows.count(id)
            && workDb.execute(QStringLiteral("DELETE FROM Working_table WHERE Id = ?"), {old.Id}) != 1)
            return false;
    QVariantList params;
    // Shared by all rows without a reset, because the column loop sets every position again for
    // each row it compares.
    QByteArray changed(qsizetype(columns.size()), '0');
    for (const auto& [id, e] : rows) {
        const auto it = before.find(id);
        if (it == before.end()) {
            insertRow(workDb, e);
            continue;
        }
        if (it->second == e)
            continue;
        // The statement names the changed columns; each distinct set is
        // prepared once and kept with the connection.
        params.clear();
        for (size_t i = 0; i < columns.size(); ++i) {
            // The second test catches a Null that became a real 0, or the reverse: both members
            // read 0, so same() alone would see no difference.
            const bool differs = !columns[i].same(e, it->second)
                                 || storedNull(columns[i], e) != storedNull(columns[i], it->second);
            changed[qsizetype(i)] = differs ? '1' : '0';
            if (differs)
                params.append(storedValue(columns[i], e));
        }
        // Rows can be unequal with no column to write, for instance when nullNumbers lists the
        // same names in another order; an UPDATE with nothing to set would not be valid SQL.
        if (params.isEmpty())
            continue;
        // The record is found by the Id it was stored with, since Id is itself one of the columns
        // the statement may change.
        params.append(it->second.Id);
        if (workDb.execute(updateSql(changed), params) != 1)
            return false;
    }
    return true;
}

}  // namespace

void saveWorkingTable(db::Database& workDb, const Construction& c)
{
    const db::Database* key = &workDb;
    std::optional<Stored> known;
    {
        std::lock_guard lock(storedMutex());
        auto& tables = storedTables();
        if (auto it = tables.find(key); it != tables.end()) {
            // The entry leaves the map for the length of this save. If anything below throws, it
            // stays out, and the next save writes the whole table instead of building on rows that
            // may not have been committed.
            known = std::move(it->second);
            tables.erase(it);
        }
    }
    // Nothing changed on either side: nothing to write.
    if (known && known->rows == c.rows && known->stamp == workDb.changeStamp(workingTableName())) {
        std::lock_guard lock(storedMutex());
        // Rows and stamp are still true, so the entry taken out above goes back and the next save
        // can compare against it.
        storedTables()[key] = std::move(*known);
        return;
    }
    auto t = workDb.transaction();
    // Inside the transaction nobody else can write: the stamp tells for sure
    // whether the table still holds what was stored last.
    const bool diff = known && known->stamp == workDb.changeStamp(workingTableName());
    // known is read only when diff is true, which implies that it is set. When writeChanges gives
    // up halfway, writeAll first deletes everything, including what was just written.
    if (!diff || !writeChanges(workDb, known->rows, c.rows))
        writeAll(workDb, c.rows);
    // The stamp is read after the last write but before the commit. Read later, it could already
    // cover another writer's change and would then vouch for rows the table no longer holds.
    Stored now{workDb.changeStamp(workingTableName()), c.rows};
    t.commit();
    // Remembered only once the commit has gone through, so a failed one leaves no entry behind.
    std::lock_guard lock(storedMutex());
    auto& tables = storedTables();
    // This database's own entry was taken out at the start, so a full map means eight others. The
    // first in key order is dropped, not the oldest; its database only loses the shortcut and is
    // written in full at its next save.
    if (tables.size() >= kRememberedDatabases)
        tables.erase(tables.begin());
    tables[key] = std::move(now);
}

}  // namespace vx::model
