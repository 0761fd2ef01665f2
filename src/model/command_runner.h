#pragma once
// Runs one editing command on the construction: the operation works on a
// working copy of the rows and the module state, the copy is recalculated,
// and the undo snapshot of the table as it stood, the new rows and the new
// undo position are stored in one transaction of the work database; only
// then does the copy replace the construction. A failure at any step logs
// its line and leaves the construction, Working_table, the module state and
// the undo position as they were. A command that changed nothing takes no
// snapshot. Each command ends with one redraw.
//
// Working_table must hold the construction when a command starts: every
// command leaves it so.

#include "model/construction_editor.h"
#include "model/undo_snapshots.h"

#include <functional>

namespace vx::db {
class Database;
}

namespace vx::model {

class CommandRunner {
public:
    CommandRunner(db::Database& workDb, Construction& c, ModuleShape& shape, int16_t& bradersIndex,
                  UndoSnapshots& undo, EditContext& ctx, StandardsFill& fill, EditGeometry& geo,
                  EngineLog& log)
        : m_db(workDb), m_c(c), m_shape(shape), m_braders(bradersIndex), m_undo(undo), m_ctx(ctx),
          m_fill(fill), m_geo(geo), m_log(log) {}

    void setRedraw(std::function<void()> redraw) { m_redraw = std::move(redraw); }
    // Off while a run opens, rebuilds and saves module after module (the
    // offer copy): commands then store their rows without an undo snapshot
    // and leave the undo position alone. Each snapshot is a table, and
    // creating one makes every statement on the work database prepare again.
    void setKeepHistory(bool keep) { m_keepHistory = keep; }
    bool keepsHistory() const { return m_keepHistory; }
    // While it lives, commands join the last undo step: a follow-up that
    // belongs to the command before it is taken back with it by one undo.
    class JoinLastStep {
    public:
        explicit JoinLastStep(CommandRunner& r) : m_r(r), m_keep(r.keepsHistory()) { r.setKeepHistory(false); }
        ~JoinLastStep() { m_r.setKeepHistory(m_keep); }
        JoinLastStep(const JoinLastStep&) = delete;
        JoinLastStep& operator=(const JoinLastStep&) = delete;

    private:
        CommandRunner& m_r;
        bool m_keep;
    };
    // A repair every command ends with on its working copy (the blinds whose
    // cells changed), so it is stored in the same transaction.
    void setRepair(std::function<void(Construction&)> repair) { m_repair = std::move(repair); }

    // False when the command failed (logged; nothing changed). name is the
    // procedure named in the line of a failure outside the operation.
    bool run(const QString& name, const std::function<void(ConstructionEditor&)>& op);
    // How many commands failed so far: a caller that ran several through
    // one click tells whether any of them did.
    int64_t failures() const { return m_failures; }
    // How many commands ran so far, failed ones included: a click that ran
    // none found nothing to act on.
    int64_t commands() const { return m_commands; }

    // The palette's and panel's commands, one command each.
    int32_t Beam_V_Add(int32_t cellId, int kind);
    int32_t Beam_H_Add(int32_t cellId, int kind);
    bool Beam_M_V_Add(int32_t cellId, int kind);
    bool Beam_M_H_Add(int32_t cellId, int kind);
    bool Frame_Add(int32_t cellId, int kind, int relation);
    bool Frame_N_Add(int32_t cellId, int kind, int count);
    // The multi-wing window: the palette's number of wings (the number
    // S_Wing_Text starts with; nothing when it rounds to no wing), a group of
    // them, then equal widths.
    bool Multi_Wings_Add(int32_t cellId);
    int16_t Beam_Remove(int32_t beamId);  // 1 also when the command failed
    bool Frame_Remove(int32_t id);
    bool Delete_Selection();
    bool Change_Corner(int32_t id, int cornerNumber);
    bool Cut_Corner_Add(double x, double y, int cornerNumber);
    bool Arc_Corner_Add(double x, double y, int cornerNumber);
    bool Corner_Remove(int cornerNumber);
    bool Opening_Type_Add(int32_t id, int code);
    bool Opening_Add(int32_t id, int side);

private:
    void storeWithSnapshot(const Construction& next);
    void store(const Construction& next);

    db::Database& m_db;
    Construction& m_c;
    ModuleShape& m_shape;
    int16_t& m_braders;
    UndoSnapshots& m_undo;
    EditContext& m_ctx;
    StandardsFill& m_fill;
    EditGeometry& m_geo;
    EngineLog& m_log;
    std::function<void()> m_redraw;
    std::function<void(Construction&)> m_repair;
    bool m_keepHistory = true;
    int64_t m_failures = 0;
    int64_t m_commands = 0;
};

}  // namespace vx::model
