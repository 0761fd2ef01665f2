#pragma once
// The editing operations on the construction: beams and multiple beams,
// frames, wings and brother groups, removal, corners, openings and handles.
// They work on one EditState (the command runner hands them a working copy)
// and throw EditError when they fail; the runner logs the line and drops the
// copy, so a failed command leaves nothing behind. Fills run through the
// StandardsFill interface; a fill that throws is logged and the operation
// goes on.

#include "model/edit_context.h"

#include <functional>

namespace vx::model {

class ConstructionEditor {
public:
    ConstructionEditor(EditState& s, EditContext& ctx, StandardsFill& fill, EditGeometry& geo,
                       EngineLog& log)
        : m_s(s), m_ctx(ctx), m_fill(fill), m_geo(geo), m_log(log) {}

    EditState& state() { return m_s; }
    Construction& construction() { return m_s.c; }

    // Split a cell by a beam: vertical kinds 22, 28, 25, 26; horizontal 21,
    // 27, 23, 24. The position comes from the palette's text of the kind.
    // Returns the beam's id; 0 for cell id 0.
    int32_t Beam_V_Add(int32_t cellId, int kind);
    int32_t Beam_H_Add(int32_t cellId, int kind);
    // Divide a cell into the palette's count of equal clear parts (kinds 22
    // and 28; 21 and 27). A count below 2, or no room, inserts nothing.
    void Beam_M_V_Add(int32_t cellId, int kind);
    void Beam_M_H_Add(int32_t cellId, int kind);

    // A frame (kind 0) or wing (1 to 7) with its inner cell at id + 1.
    // relation 0, or 4 to 7 for a frame in a cell's cut corner.
    void Frame_Add(int32_t cellId, int kind, int relation);
    // A brother group of count members, three ids each.
    void Frame_N_Add(int32_t cellId, int kind, int count);
    // Equal wing widths less each wing's l_corr over a brother group.
    void Uniform_Multi_Wings(int32_t firstCell, int count);

    // 0 removed; 1 a beam ends on it; 2 a cell beside it is not plain.
    int16_t Beam_Remove(int32_t beamId);
    void Remove_From(int32_t id);
    void Frame_Remove(int32_t id);
    void Cell_clear(int32_t id);
    void Delete_Selection();

    // Steps a frame's or wing's joint type at corner 9 to 12: 0, 1, 2, 0.
    void Change_Corner(int32_t id, int cornerNumber);
    // The module outline's corners.
    void Cut_Corner_Add(double x, double y, int cornerNumber);
    void Arc_Corner_Add(double x, double y, int cornerNumber);
    void Corner_Remove(int cornerNumber);

    void Opening_Type_Add(int32_t id, int code);
    void Opening_Add(int32_t id, int side);

private:
    int32_t beamAdd(int32_t cellId, int kind, bool vertical);
    void beamMultiAdd(int32_t cellId, int kind, bool vertical);
    int32_t frameAdd(int32_t cellId, int kind, int relation, bool brotherCell);
    int16_t beamRemove(int32_t beamId);
    void frameRemove(int32_t id);
    void cellClear(int32_t id);
    void deleteSelection();

    int32_t takeId();
    void raiseNivel(int16_t nivel);
    void fillCell(int32_t id, int16_t standardMode);
    // Runs one fill; a failure is logged and the operation goes on.
    void runFill(const QString& name, const std::function<void()>& fill);
    // Every link naming one of the removed rows now names its replacement.
    void redirectLinks(int32_t from, int32_t to);
    // An operation of Delete_Selection on its own copy: all or nothing.
    bool tryAlone(const std::function<void()>& op);

    EditState& m_s;
    EditContext& m_ctx;
    StandardsFill& m_fill;
    EditGeometry& m_geo;
    EngineLog& m_log;
};

// The options panel's choice on a new or freed cell: the chosen standard
// (Eval_Cell in the caller's mode) on the standard tab, the chosen prototype
// module's cell (Eval_Cell_p, mode 0) on the prototype tab, nothing on the
// profiles tab. run gets the fill's name and the call, so that each caller
// logs a fill that throws in its own way.
void fillCellOfPanel(StandardsFill& fill, Construction& c, int16_t modeTab, int32_t id, int16_t standardMode,
                     const std::function<void(const QString& name, const std::function<void()>& call)>& run);

// Whether the selection text names the id: "(" id ")".
bool isSelected(const QString& selectedIds, int32_t id);

}  // namespace vx::model
