#pragma once
// Undo and redo over whole copies of Working_table, kept as the tables
// Working_Table1, Working_Table2, ... of the work database.

#include "model/model_log.h"
#include "model/modul_corners.h"

namespace vx::db {
class Database;
}

namespace vx::model {

// Where undo stands: kept in the work database beside the snapshot tables and
// written in the transaction of every step that moves it, so that the rows
// and the position found after a crash belong to one and the same step.
struct UndoPosition {
    int32_t UndoPos = 0;
    int32_t UndoCount = 0;
    bool UnsavedChange = false;
    bool operator==(const UndoPosition&) const = default;
};
// Throws DbError.
void storeUndoPosition(db::Database& workDb, const UndoPosition& p);
// The position the last committed step stored; 0, 0 and no change when none
// was stored or what is stored is no position.
UndoPosition storedUndoPosition(db::Database& workDb);

class UndoSnapshots {
public:
    int32_t UndoPos = 0;         // the snapshot the last snapshot, undo or redo stands at
    int32_t UndoCount = 0;       // the highest snapshot kept
    bool UnsavedChange = false;  // the table holds a state no snapshot has
    // Goes up with every change of the table (a snapshot before a change,
    // an undo, a redo) and down with a change that changed nothing: equal
    // counts mean the table was not changed in between.
    int64_t Changes = 0;

    UndoPosition position() const { return {UndoPos, UndoCount, UnsavedChange}; }
    // Each operation that moves the position stores it with its tables, in
    // one transaction; when it throws, the position in memory is as before.

    // Before a change: the current table becomes the next snapshot; the
    // redo steps above the position are dropped.
    void Working_Snapshot(db::Database& workDb);
    // Right after Working_Snapshot, when the change changed nothing.
    void Working_Snapshot_Drop_Last(db::Database& workDb);
    void Working_Snapshots_Clear(db::Database& workDb);

    // Put the previous or next snapshot into Working_table. False when
    // there is nothing to restore, or when the snapshot is missing or
    // cannot be copied: then the table and the position stay as they were
    // and the failure is logged (the construction is never left empty). A
    // position that cannot be stored throws, with everything as it was.
    bool undo(db::Database& workDb, EngineLog& log);
    bool redo(db::Database& workDb, EngineLog& log);

    static QString tableName(int32_t n);

    // The rows a snapshot table holds and the module's shape with them,
    // kept by whoever made it from what it knew, so a restore need not read
    // them back (nor rebuild the corners from the root cell's outline, which
    // gives their sizes back rounded). Taking, dropping or clearing a
    // snapshot forgets what it held; only the latest few are kept.
    struct Kept {
        Construction::Rows rows;
        ModuleShape shape;
    };
    void remember(int32_t n, const Construction::Rows& rows, const ModuleShape& shape);
    const Kept* remembered(int32_t n) const;
    void forgetAbove(int32_t n);

private:
    bool restore(db::Database& workDb, int32_t n, EngineLog& log);
    void setPosition(const UndoPosition& p);
    std::map<int32_t, Kept> m_kept;
};

// After a restore: ModulSize and ModulCorners from the restored root cell.
// A corner whose outline command says square is kept square.
void restoreModuleShape(const Element& root, ModuleShape& shape, EngineLog& log);

}  // namespace vx::model
