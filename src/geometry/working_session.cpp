/*
 * Keeps the typed rows, the module's shape and the undo history in step with the work database.
 * Undo and redo both run through restoreStep, which wraps the step in atomically and redraws
 * afterwards; the step moves the undo position, then afterRestore rebuilds memory from it.
 */
#include "geometry/working_session.h"

#include "geometry/recalculation.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"

namespace vx::geometry {

void WorkingSession::store() { model::saveWorkingTable(m_db, m_construction); }

void WorkingSession::load() { model::loadWorkingTable(m_db, m_construction); }

bool WorkingSession::recalculate(bool quiet)
{
    // The rows are stored even when Calc_From returns false; the result is only passed on.
    const bool ok = Calc_From(m_construction, quiet, m_ctx);
    store();
    return ok;
}

namespace {

QString errorText(const std::exception& e) { return QString::fromStdString(e.what()); }

}  // namespace

void WorkingSession::Working_Snapshot()
{
    store();
    // The snapshot is taken from the database, so the rows must be stored first. The in-memory
    // copy follows, filed under the position current after the snapshot.
    m_snapshots.Working_Snapshot(m_db);
    m_snapshots.remember(m_snapshots.UndoPos, m_construction.rows, m_ctx.module);
}

void WorkingSession::Working_Snapshot_Drop_Last() { m_snapshots.Working_Snapshot_Drop_Last(m_db); }

void WorkingSession::Working_Snapshots_Clear() { m_snapshots.Working_Snapshots_Clear(m_db); }

bool WorkingSession::atomically(const std::function<bool()>& step)
{
    // The transaction covers only the database, so memory needs its own copies. Of the context
    // only the module's shape is put back.
    const model::Construction rows = m_construction;
    const model::ModuleShape shape = m_ctx.module;
    const model::UndoSnapshots snapshots = m_snapshots;
    auto putBack = [&] {
        m_construction = rows;
        m_ctx.module = shape;
        m_snapshots = snapshots;
    };
    try {
        auto t = m_db.transaction();
        if (!step()) {
            putBack();
            // Leaving without a commit drops the step's writes.
            return false;
        }
        t.commit();
        return true;
    } catch (...) {
        putBack();
        throw;
    }
}

bool WorkingSession::Working_Undo()
{
    if (m_snapshots.UndoPos < 1)
        return false;
    return restoreStep([this] { return undoStep(); });
}

bool WorkingSession::restoreStep(const std::function<bool()>& step)
{
    bool done = false;
    try {
        done = atomically(step);
    } catch (const std::exception& e) {
        m_ctx.log.error(QStringLiteral("Error Working_Undo: ") + QStringLiteral(" - ") + errorText(e));
    }
    // Outside the try block: a redraw that throws reaches the caller, with the restore already
    // committed.
    if (done && m_redraw)
        m_redraw();
    return done;
}

bool WorkingSession::undoStep()
{
    // The changed state goes into the snapshot undo takes first, in the
    // same step: undo never loses it.
    const bool snapshotFirst = m_snapshots.UnsavedChange;
    if (snapshotFirst)
        store();
    // Read before undo moves the position: at 3, the changed rows are remembered as 4.
    const int32_t next = m_snapshots.UndoPos + 1;
    if (!m_snapshots.undo(m_db, m_ctx.log))
        return false;
    // Undo kept the changed rows, stored just above, as the next snapshot.
    if (snapshotFirst)
        m_snapshots.remember(next, m_construction.rows, m_ctx.module);
    afterRestore();
    return true;
}

bool WorkingSession::Working_Redo()
{
    return restoreStep([this] {
        if (!m_snapshots.redo(m_db, m_ctx.log))
            return false;
        afterRestore();
        return true;
    });
}

void WorkingSession::afterRestore()
{
    const model::UndoSnapshots::Kept* kept = m_snapshots.remembered(m_snapshots.UndoPos);
    if (kept)
        m_construction.rows = kept->rows;
    else
        load();
    // The table holds the restored rows: it is written again only when
    // the recalculation changed them.
    const model::Construction::Rows restored = m_construction.rows;
    if (kept)
        m_ctx.module = kept->shape;
    else if (const model::Element* root = m_construction.find(1))
        model::restoreModuleShape(*root, m_ctx.module, m_ctx.log);
    // Not recalculate(), which would store every time.
    Calc_From(m_construction, false, m_ctx);
    if (m_construction.rows != restored)
        store();
}

}  // namespace vx::geometry
