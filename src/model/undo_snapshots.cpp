/*
 * Keeps the undo history of Working_table as numbered copies in the work database, with a position
 * row beside them that lets the history be picked up again. Tables run from 1 to UndoCount, and
 * UndoPos is the number the history stands at. Taking a snapshot cuts off the numbers above
 * UndoPos, undo moves down and redo moves up. Each of these steps changes the tables and the
 * stored position in one transaction and puts the counters in memory back when it fails. The last
 * function is separate and rebuilds a module's size and corners from its root element.
 */
#include "model/undo_snapshots.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <limits>

namespace vx::model {

QString UndoSnapshots::tableName(int32_t n) { return QStringLiteral("Working_Table") + QString::number(n); }

namespace {

// Each statement stands alone: a failing one (a table that is not there)
// is skipped and the next one runs. A disk or file that fails ends the
// step: what follows would fail as well.
void tryExecute(db::Database& workDb, const QString& sql)
{
    try {
        workDb.execute(sql);
    } catch (const db::DbError& e) {
        if (e.isStorageFailure())
            throw;
    } catch (const std::exception&) {
    }
}

void dropSnapshot(db::Database& workDb, int32_t n)
{
    tryExecute(workDb, QStringLiteral("DROP TABLE ") + UndoSnapshots::tableName(n));
}

}  // namespace

namespace {
// Limits only the copies held in memory; the snapshot tables are not counted against it.
constexpr std::size_t kRememberedSnapshots = 16;
const QString kPositionTable = QStringLiteral("Undo_Position");
}  // namespace

void storeUndoPosition(db::Database& workDb, const UndoPosition& p)
{
    // Made on first use, as the snapshot tables are: a work database of an
    // earlier version has none.
    if (!workDb.tableExists(kPositionTable))
        workDb.execute(QStringLiteral("CREATE TABLE ") + kPositionTable +
                       QStringLiteral(" (Id INTEGER PRIMARY KEY, Undo_Index INTEGER NOT NULL, "
                                      "MaxUndoIndex INTEGER NOT NULL, UnsavedChange INTEGER NOT NULL)"));
    // The fixed Id 1 keeps the table at a single row, which each call replaces.
    workDb.execute(QStringLiteral("INSERT OR REPLACE INTO ") + kPositionTable +
                       QStringLiteral(" (Id, Undo_Index, MaxUndoIndex, UnsavedChange) VALUES (1, ?, ?, ?)"),
                   {p.UndoPos, p.UndoCount, p.UnsavedChange ? 1 : 0});
}

// Gives a default position when the table or its row is absent, or when the counters make no
// sense, for example position 5 of 3 snapshots.
UndoPosition storedUndoPosition(db::Database& workDb)
{
    if (!workDb.tableExists(kPositionTable))
        return {};
    auto rs = workDb.openRecordset(QStringLiteral("SELECT Undo_Index, MaxUndoIndex, UnsavedChange FROM ") +
                                       kPositionTable + QStringLiteral(" WHERE Id = 1"),
                                   db::RecordsetType::Snapshot);
    if (rs->eof())
        return {};
    // Text that is no number, a negative value or one beyond int32_t comes back as -1, which the
    // check below rejects. The wide type keeps the narrowing casts at the end within range.
    auto counter = [](const QVariant& v) -> int64_t {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok && n >= 0 && n <= std::numeric_limits<int32_t>::max() ? n : -1;
    };
    const int64_t pos = counter(rs->value(0)), count = counter(rs->value(1));
    if (pos < 0 || count < 0 || pos > count)
        return {};
    return {int32_t(pos), int32_t(count), rs->value(2).toInt() != 0};
}

// Does not touch Changes, so a caller that has to take that back does it separately.
void UndoSnapshots::setPosition(const UndoPosition& p)
{
    UndoPos = p.UndoPos;
    UndoCount = p.UndoCount;
    UnsavedChange = p.UnsavedChange;
}

// The map is ordered by number, so the lowest goes first: with 1 to 16 held, remembering 17 drops
// 1.
void UndoSnapshots::remember(int32_t n, const Construction::Rows& rows, const ModuleShape& shape)
{
    m_kept[n] = Kept{rows, shape};
    while (m_kept.size() > kRememberedSnapshots)
        m_kept.erase(m_kept.begin());
}

// A null result says only that no copy is in memory; the table may still exist. The pointer holds
// until that entry is erased, which remember, forgetAbove and Working_Snapshots_Clear can do.
const UndoSnapshots::Kept* UndoSnapshots::remembered(int32_t n) const
{
    auto it = m_kept.find(n);
    return it == m_kept.end() ? nullptr : &it->second;
}

void UndoSnapshots::forgetAbove(int32_t n) { m_kept.erase(m_kept.upper_bound(n), m_kept.end()); }

// At position 2 of 4, tables 4 and 3 are dropped, the present rows become table 3 and the history
// stands at 3 of 3. The states that redo could have reached are gone after that.
void UndoSnapshots::Working_Snapshot(db::Database& workDb)
{
    const UndoPosition before = position();
    try {
        auto t = workDb.transaction();
        forgetAbove(UndoPos);
        while (UndoCount > UndoPos) {
            dropSnapshot(workDb, UndoCount);
            --UndoCount;
        }
        ++UndoPos;
        ++UndoCount;
        // A table of this number may be left from a drop that failed, and CREATE TABLE would fail
        // on it.
        dropSnapshot(workDb, UndoPos);
        tryExecute(workDb, QStringLiteral("CREATE TABLE ") + tableName(UndoPos) +
                               QStringLiteral(" AS SELECT * FROM Working_table"));
        // From here on Working_table may differ from its newest snapshot, and undo must save it
        // before going back.
        UnsavedChange = true;
        storeUndoPosition(workDb, position());
        t.commit();
    } catch (...) {
        setPosition(before);
        throw;
    }
    // Counted after the commit, so a failed snapshot leaves Changes as it was.
    ++Changes;
}

// Takes back the latest Working_Snapshot, going from 3 of 3 to 2 of 2. It drops table UndoCount
// but lowers UndoPos as well, so it fits only while the two are equal. Tables which that snapshot
// cut off do not come back.
void UndoSnapshots::Working_Snapshot_Drop_Last(db::Database& workDb)
{
    if (UndoCount <= 0)
        return;
    const UndoPosition before = position();
    try {
        auto t = workDb.transaction();
        forgetAbove(UndoCount - 1);
        dropSnapshot(workDb, UndoCount);
        --UndoCount;
        --UndoPos;
        storeUndoPosition(workDb, position());
        t.commit();
    } catch (...) {
        setPosition(before);
        throw;
    }
    --Changes;
}

void UndoSnapshots::Working_Snapshots_Clear(db::Database& workDb)
{
    // The history is gone even when a write fails. The position goes first:
    // a table a failed drop leaves behind then lies beyond it, and is
    // dropped before its number is taken again.
    const int32_t count = UndoCount;
    m_kept.clear();
    UndoPos = 0;
    UndoCount = 0;
    storeUndoPosition(workDb, position());
    // Uses the count saved above, as UndoCount is already 0. A missing table is skipped, while a
    // storage failure ends the loop and reaches the caller.
    for (int32_t n = 1; n <= count; ++n)
        dropSnapshot(workDb, n);
}

// Reports failure by a log entry and false instead of an exception, and leaves the position to its
// callers.
bool UndoSnapshots::restore(db::Database& workDb, int32_t n, EngineLog& log)
{
    const QString name = tableName(n);
    try {
        if (!workDb.tableExists(name)) {
            log.error(QStringLiteral("Error Working_Undo: ") + QStringLiteral(" - ") +
                      QStringLiteral("no table ") + name);
            return false;
        }
        // Emptying and refilling are committed together, so a failing INSERT cannot leave an
        // emptied Working_table committed.
        auto t = workDb.transaction();
        workDb.execute(QStringLiteral("DELETE FROM Working_table"));
        // Columns are matched by position, which works because the snapshot was made with SELECT *
        // from the same table.
        workDb.execute(QStringLiteral("INSERT INTO Working_table SELECT * FROM ") + name);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error Working_Undo: ") + QStringLiteral(" - ") +
                  QString::fromStdString(e.what()));
        return false;
    }
}

bool UndoSnapshots::undo(db::Database& workDb, EngineLog& log)
{
    if (UndoPos < 1)
        return false;
    const UndoPosition before = position();
    // Saved apart from the position because the Working_Snapshot call below raises Changes on its
    // own.
    const int64_t changes = Changes;
    auto putBack = [&] {
        setPosition(before);
        Changes = changes;
    };
    try {
        // The snapshot of the changed rows, the restored rows and the new
        // position: one step.
        auto t = workDb.transaction();
        // With unsaved changes at 3 of 3, the present rows become table 4, the position falls back
        // to 3 and table 3 is restored; redo can then return to 4. Without them, undo goes from 3
        // to 2.
        if (UnsavedChange) {
            Working_Snapshot(workDb);
            UnsavedChange = false;
        }
        // Position 1 is the lowest that can be restored, so a further undo there loads table 1
        // again and still returns true.
        if (UndoPos > 1)
            --UndoPos;
        if (!restore(workDb, UndoPos, log)) {
            putBack();
            return false;
        }
        storeUndoPosition(workDb, position());
        t.commit();
    } catch (...) {
        putBack();
        throw;
    }
    ++Changes;
    return true;
}

// Possible only below the newest snapshot: at 2 of 4 it loads table 3. The position moves after
// restore has succeeded, so the early return has nothing to put back.
bool UndoSnapshots::redo(db::Database& workDb, EngineLog& log)
{
    if (!(0 < UndoPos && UndoPos < UndoCount))
        return false;
    const UndoPosition before = position();
    try {
        auto t = workDb.transaction();
        if (!restore(workDb, UndoPos + 1, log))
            return false;
        ++UndoPos;
        storeUndoPosition(workDb, position());
        t.commit();
    } catch (...) {
        setPosition(before);
        throw;
    }
    ++Changes;
    return true;
}

void restoreModuleShape(const Element& root, ModuleShape& shape, EngineLog& log)
{
    try {
        shape.width = vb::CLng(root.Real_x_down);
        shape.height = vb::CLng(root.Real_y_down);
    } catch (const vb::OverflowError&) {
        // The size keeps its previous value.
    }
    // Horizontal and vertical extent of each corner, in the order of shape.corners. The left and
    // top edges lie at 0, so a coordinate there is already a length; at the other edges it takes a
    // difference, such as 1000 - 900 = 100 for the right side.
    double sizes[4][2] = {
        {root.corner[UpLeft].x2, root.corner[UpLeft].y1},
        {root.corner[UpRight].x2 - root.corner[UpRight].x1, root.corner[UpRight].y2},
        {root.corner[DownLeft].x1, root.corner[DownLeft].y1 - root.corner[DownLeft].y2},
        {root.corner[DownRight].x1 - root.corner[DownRight].x2,
         root.corner[DownRight].y2 - root.corner[DownRight].y1},
    };
    for (int k = 0; k < 4; ++k) {
        ModulCorner& mc = shape.corners[k];
        mc.r = root.corner[k].r;
        mc.b = root.corner[k].b;
        // An unknown command leaves the corner type the shape had before.
        switch (root.corner[k].command) {
        case 0: mc.corner_typ = CornerSquare; break;
        case 1: mc.corner_typ = CornerCut; break;
        case 2: mc.corner_typ = CornerArc; break;
        default: break;
        }
    }
    // Runs as a second loop because both calls receive the whole shape, whose four types, r and b
    // are set by then.
    for (int k = 0; k < 4; ++k) {
        const int16_t n = int16_t(kCornerNumberUpLeft + k);
        const ModulCorner& mc = shape.corners[k];
        // The outline columns of a square corner may still hold an old cut:
        // a square corner stays square.
        const double x = mc.corner_typ == CornerSquare ? 0 : sizes[k][0];
        const double y = mc.corner_typ == CornerSquare ? 0 : sizes[k][1];
        if (mc.corner_typ == CornerArc)
            Arc_Corner_Add(shape, x, y, n, log);
        else
            Cut_Corner_Add(shape, x, y, n, log);
    }
}

}  // namespace vx::model
