/*
 * Runs each editing command on a working copy of the construction and takes the result over only
 * after it has been stored. The public commands wrap one editor call each in run, which edits,
 * repairs, compares, recalculates, stores and then updates the members. With history on, the state
 * before the command goes into a numbered snapshot table and the undo position moves on by one. A
 * failure at any step is logged, puts shape, context and geometry back and leaves the construction
 * as it was.
 */
#include "model/command_runner.h"

#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <limits>
#include <optional>

namespace vx::model {

void CommandRunner::storeWithSnapshot(const Construction& next)
{
    auto t = m_db.transaction();
    // The snapshot is the construction as it stands; a table a failed step
    // could not put back is brought in line first (else nothing is written).
    saveWorkingTable(m_db, m_c);
    // The redo steps above the position go; the table as it stands (the
    // state before this command) becomes the next snapshot.
    for (int32_t n = m_undo.UndoCount; n > m_undo.UndoPos; --n)
        m_db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + UndoSnapshots::tableName(n));
    // At position 2 of 4 the loop drops snapshots 4 and 3, this one becomes 3, and position and
    // count are both stored as 3. m_undo itself is not changed here; run does that after the
    // commit.
    const QString snapshot = UndoSnapshots::tableName(m_undo.UndoPos + 1);
    // CREATE TABLE would fail on a table of that name left over beyond the count.
    m_db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + snapshot);
    m_db.execute(QStringLiteral("CREATE TABLE ") + snapshot + QStringLiteral(" AS SELECT * FROM Working_table"));
    // Must follow the copy above, or the snapshot would hold the new state instead of the one to
    // go back to.
    saveWorkingTable(m_db, next);
    storeUndoPosition(m_db, {m_undo.UndoPos + 1, m_undo.UndoPos + 1, true});
    t.commit();
}

void CommandRunner::store(const Construction& next)
{
    auto t = m_db.transaction();
    saveWorkingTable(m_db, next);
    // No snapshot is made, so position and count are stored unchanged.
    storeUndoPosition(m_db, {m_undo.UndoPos, m_undo.UndoCount, true});
    t.commit();
}

bool CommandRunner::run(const QString& name, const std::function<void(ConstructionEditor&)>& op)
{
    ++m_commands;
    // The operation edits work.c, so m_c still holds the old state for the comparison, the
    // snapshot and a failure.
    EditState work{m_c, m_shape, m_braders};
    const ModuleShape shapeBefore = m_shape;
    const EditContext ctxBefore = m_ctx;
    // The shared way out for both handlers. m_ctx is handed to the editor directly, so it has to
    // be put back here along with the shape.
    auto fail = [&](const QString& line) {
        ++m_failures;
        m_log.error(line);
        m_geo.rollbackCommand();
        m_shape = shapeBefore;
        m_ctx = ctxBefore;
        if (m_redraw)
            m_redraw();
        return false;
    };
    m_geo.beginCommand();
    try {
        ConstructionEditor editor(work, m_ctx, m_fill, m_geo, m_log);
        op(editor);
        // Runs before the comparison, so a change made by the repair alone is also stored.
        if (m_repair)
            m_repair(work.c);
        const bool changed = work.c.rows != m_c.rows || work.c.IdCounter != m_c.IdCounter ||
                             work.c.CurNivel != m_c.CurNivel || !(work.shape == shapeBefore) ||
                             work.Braders_index != m_braders;
        if (changed) {
            // Calculated before storing, so the tables receive the recalculated construction.
            m_geo.Calc_From(work);
            if (m_keepHistory) {
                // Storing comes before any change to m_undo or m_c: if it throws, memory still
                // matches the state before the command.
                storeWithSnapshot(work.c);
                m_undo.forgetAbove(m_undo.UndoPos);
                ++m_undo.UndoPos;
                m_undo.UndoCount = m_undo.UndoPos;
                // m_c.rows are still the old rows at this point; the move of work.c below must
                // come later.
                m_undo.remember(m_undo.UndoPos, m_c.rows, shapeBefore);
            } else {
                store(work.c);
            }
            m_undo.UnsavedChange = true;
            ++m_undo.Changes;
            m_c = std::move(work.c);
            m_shape = work.shape;
            m_braders = work.Braders_index;
        } else {
            // Nothing is stored and no undo step is made, yet the command succeeds. Changes the
            // operation made to m_ctx stay.
            m_shape = shapeBefore;
        }
    } catch (const EditError& e) {
        return fail(e.text());
    } catch (const std::exception& e) {
        return fail(QStringLiteral(" Error ") + name + QStringLiteral(": ") + QStringLiteral(" - ") +
                    QString::fromStdString(e.what()));
    }
    if (m_redraw)
        m_redraw();
    return true;
}

int32_t CommandRunner::Beam_V_Add(int32_t cellId, int kind)
{
    int32_t b = 0;
    run(QStringLiteral("Beam_V_Add"), [&](ConstructionEditor& e) { b = e.Beam_V_Add(cellId, kind); });
    // The editor may have given an id before a later step failed; checking the kept construction
    // returns 0 then.
    return m_c.contains(b) ? b : 0;
}

int32_t CommandRunner::Beam_H_Add(int32_t cellId, int kind)
{
    int32_t b = 0;
    run(QStringLiteral("Beam_H_Add"), [&](ConstructionEditor& e) { b = e.Beam_H_Add(cellId, kind); });
    return m_c.contains(b) ? b : 0;
}

bool CommandRunner::Beam_M_V_Add(int32_t cellId, int kind)
{
    // The result says only that nothing failed; it is also true when the command changed nothing.
    return run(QStringLiteral("Beam_M_V_Add"), [&](ConstructionEditor& e) { e.Beam_M_V_Add(cellId, kind); });
}

bool CommandRunner::Beam_M_H_Add(int32_t cellId, int kind)
{
    return run(QStringLiteral("Beam_M_H_Add"), [&](ConstructionEditor& e) { e.Beam_M_H_Add(cellId, kind); });
}

bool CommandRunner::Frame_Add(int32_t cellId, int kind, int relation)
{
    return run(QStringLiteral("Frame_Add"), [&](ConstructionEditor& e) { e.Frame_Add(cellId, kind, relation); });
}

bool CommandRunner::Frame_N_Add(int32_t cellId, int kind, int count)
{
    return run(QStringLiteral("Frame_N_Add"), [&](ConstructionEditor& e) { e.Frame_N_Add(cellId, kind, count); });
}

bool CommandRunner::Multi_Wings_Add(int32_t cellId)
{
    // The number the text starts with ("3 wings" is 3), as the palette box
    // shows it; a count that rounds to no wing does nothing.
    std::optional<double> number;
    try {
        number = vb::Val(m_ctx.S_Wing_Text);
    } catch (const vb::OverflowError&) {
        // Too large for any count: refused below as an overflow.
    }
    // Zero, negative numbers and a fraction such as 0.4 return here without a command being
    // counted or a redraw.
    if (number && (!(*number > 0) || vb::Round(*number) < 1))
        return true;
    return run(QStringLiteral("Frame_N_Add"), [&](ConstructionEditor& e) {
        // The overflow is thrown inside the operation so that run logs it and rolls back like any
        // other failure. The largest count let through is 32767.
        const double rounded = number ? vb::Round(*number) : 0;
        if (!number || rounded > std::numeric_limits<int16_t>::max())
            throw std::overflow_error("Overflow");
        const int count = int(rounded);
        // Read before the wings are added, so it holds the counter from before Frame_N_Add; with
        // cellId 0, Uniform_Multi_Wings gets 0 instead.
        const int32_t first = e.construction().IdCounter;
        e.Frame_N_Add(cellId, SubWingMulti, count);
        e.Uniform_Multi_Wings(cellId == 0 ? 0 : first, count);
    });
}

int16_t CommandRunner::Beam_Remove(int32_t beamId)
{
    // 1 is also returned when run fails after the editor has set another result, since the removal
    // was then not kept.
    int16_t result = 1;
    if (!run(QStringLiteral("Beam_Remove"), [&](ConstructionEditor& e) { result = e.Beam_Remove(beamId); }))
        return 1;
    return result;
}

bool CommandRunner::Frame_Remove(int32_t id)
{
    return run(QStringLiteral("Frame_Remove"), [&](ConstructionEditor& e) { e.Frame_Remove(id); });
}

bool CommandRunner::Delete_Selection()
{
    // The whole selection goes through one run, so it is one undo step and fails or succeeds
    // together.
    return run(QStringLiteral("Delete_Selection"), [&](ConstructionEditor& e) { e.Delete_Selection(); });
}

bool CommandRunner::Change_Corner(int32_t id, int cornerNumber)
{
    return run(QStringLiteral("Change_Corner"), [&](ConstructionEditor& e) { e.Change_Corner(id, cornerNumber); });
}

bool CommandRunner::Cut_Corner_Add(double x, double y, int cornerNumber)
{
    return run(QStringLiteral("Cut_Corner_Add"), [&](ConstructionEditor& e) { e.Cut_Corner_Add(x, y, cornerNumber); });
}

bool CommandRunner::Arc_Corner_Add(double x, double y, int cornerNumber)
{
    return run(QStringLiteral("Arc_Corner_Add"), [&](ConstructionEditor& e) { e.Arc_Corner_Add(x, y, cornerNumber); });
}

bool CommandRunner::Corner_Remove(int cornerNumber)
{
    return run(QStringLiteral("Corner_Remove"), [&](ConstructionEditor& e) { e.Corner_Remove(cornerNumber); });
}

bool CommandRunner::Opening_Type_Add(int32_t id, int code)
{
    return run(QStringLiteral("Opening_Type_Add"), [&](ConstructionEditor& e) { e.Opening_Type_Add(id, code); });
}

bool CommandRunner::Opening_Add(int32_t id, int side)
{
    return run(QStringLiteral("Opening_Add"), [&](ConstructionEditor& e) { e.Opening_Add(id, side); });
}

}  // namespace vx::model
