#pragma once
// The construction being edited with everything its commands need: the work
// database that keeps Working_table and the undo snapshots, the typed rows,
// the geometry's context, and the redraw the caller wants after undo/redo.
// Nothing here reads a widget.

#include "geometry/geometry_context.h"
#include "model/undo_snapshots.h"
#include "model/working_table.h"

#include <functional>

namespace vx::db {
class Database;
}

namespace vx::geometry {

class WorkingSession {
public:
    WorkingSession(db::Database& workDb, GeometryContext& ctx) : m_db(workDb), m_ctx(ctx) {}

    model::Construction& construction() { return m_construction; }
    model::UndoSnapshots& snapshots() { return m_snapshots; }
    GeometryContext& context() { return m_ctx; }
    void setRedraw(std::function<void()> redraw) { m_redraw = std::move(redraw); }
    void redraw()
    {
        if (m_redraw)
            m_redraw();
    }
    // The selection drawn again over the redrawn module (the alignments keep
    // it selected, and the user must see what the next command acts on).
    void setRedrawSelected(std::function<void()> redraw) { m_redrawSelected = std::move(redraw); }
    void redrawSelected()
    {
        if (m_redrawSelected)
            m_redrawSelected();
    }

    // Working_table from the typed rows, and back. Throw DbError.
    void store();
    void load();

    // Recalculates the whole construction and stores it.
    bool recalculate(bool quiet = false);

    // Runs a step that changes the construction in place and stores it (a
    // new module, an alignment, an undo) as one: its writes to the work
    // database in one transaction, the undo position it moves included
    // (the snapshots store it). When the step returns false or throws,
    // the rows, the module's shape and the undo history are as they were,
    // in memory and in the database; what it threw goes on to the caller.
    bool atomically(const std::function<bool()>& step);

    // Stores the rows, then takes the snapshot. Throws DbError when the rows
    // cannot be stored: the command that wanted the snapshot ends there.
    void Working_Snapshot();
    void Working_Snapshot_Drop_Last();
    void Working_Snapshots_Clear();
    // Restore a snapshot, take the module's size and corners from its root
    // cell, recalculate, store and redraw, as one step. False when nothing
    // was restored (a failure is logged and changes nothing).
    bool Working_Undo();
    bool Working_Redo();

private:
    bool undoStep();
    void afterRestore();
    // Undo's or redo's step, atomically: a failure is logged and nothing
    // changes; the drawing is redrawn when it was done.
    bool restoreStep(const std::function<bool()>& step);

    db::Database& m_db;
    GeometryContext& m_ctx;
    model::Construction m_construction;
    model::UndoSnapshots m_snapshots;
    std::function<void()> m_redraw;
    std::function<void()> m_redrawSelected;
};

}  // namespace vx::geometry
