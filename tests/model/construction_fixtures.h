#pragma once
// Test fixtures: constructions built row by row the way the adders lay
// them out (a frame and its inner cell at consecutive ids, brother groups
// three ids per member), so the model and geometry tests can start from a
// realistic module without the editing commands.

#include "model/working_table.h"

namespace vx::test {

using model::Construction;
using model::Element;

inline Element cellRow(const Construction& c, int32_t id, int32_t master, int16_t subtyp)
{
    const Element& m = c.at(master);
    Element e;
    e.Id = id;
    e.Typ = model::TypCell;
    e.subtyp = subtyp;
    e.Master_Id = master;
    e.nivel = int16_t(m.nivel + 1);
    e.Path = model::childPath(m.Path, id);
    e.X_up = m.X_up;
    e.Y_up = m.Y_up;
    e.X_down = m.X_down;
    e.Y_down = m.Y_down;
    e.up_friend = e.Down_friend = e.left_friend = e.right_friend = master;
    return e;
}

// A frame or wing put into a cell: the element and its inner cell take two
// consecutive ids; the cell becomes a holding cell.
inline int32_t placeFrame(Construction& c, int32_t cellId, int16_t subtyp, const QString& prof = {})
{
    Element& cell = c.at(cellId);
    cell.subtyp = model::SubCellHolding;
    cell.Relation = cell.Relation == 2 ? 3 : 1;
    cell.Fill.clear();
    const int32_t id = c.takeId();
    Element f = cellRow(c, id, cellId, subtyp);
    f.Typ = model::TypFrame;
    f.Up_prof = f.Down_prof = f.Left_prof = f.Right_prof = prof;
    f.Braders_index = cell.Braders_index;
    f.Braders_n = cell.Braders_n;
    f.Braders_count = cell.Braders_count;
    if (subtyp == model::SubWingSingle || subtyp == model::SubDoorSingle)
        f.Braders_n = f.Braders_count = 1;
    c.put(f);
    Element inner = cellRow(c, c.takeId(), id, model::SubCellPlain);
    inner.Relation = 2;
    c.put(inner);
    c.CurNivel = std::max<int16_t>(c.CurNivel, inner.nivel);
    return id;
}

// A beam splitting a plain cell into two pieces (left/right or top/bottom);
// returns the beam id; the pieces follow at id + 1 and id + 2.
inline int32_t splitCell(Construction& c, int32_t cellId, bool vertical, double at,
                         const QString& prof = {})
{
    Element& cell = c.at(cellId);
    cell.subtyp = model::SubCellDivided;
    const int32_t beamId = c.takeId();
    Element beam = cellRow(c, beamId, cellId, vertical ? model::SubBeamV : model::SubBeamH);
    beam.Typ = model::TypBeam;
    beam.Up_prof = prof;
    if (vertical)
        beam.X_up = beam.X_down = at;
    else
        beam.Y_up = beam.Y_down = at;
    c.put(beam);
    Element first = cellRow(c, c.takeId(), cellId, model::SubCellPlain);
    Element second = cellRow(c, c.takeId(), cellId, model::SubCellPlain);
    if (vertical) {
        first.X_down = at;
        first.right_friend = beamId;
        second.X_up = at;
        second.left_friend = beamId;
        beam.left_friend = first.Id;  // along the line it runs between the divided cell's edges
    } else {
        first.Y_down = at;
        first.Down_friend = beamId;
        second.Y_up = at;
        second.up_friend = beamId;
    }
    c.put(first);
    c.put(second);
    return beamId;
}

// A brother group of n wings in a cell (the layout of a double window):
// each member takes three ids, brother cell, wing, wing's inner cell.
inline int32_t placeWingGroup(Construction& c, int32_t cellId, int n, int16_t firstSubtyp,
                              int16_t groupIndex, const QString& prof = {})
{
    Element& cell = c.at(cellId);
    cell.subtyp = model::SubCellDivided;
    const double x0 = cell.X_up, width = cell.X_down - cell.X_up;
    const int32_t first = c.IdCounter;
    for (int i = 1; i <= n; ++i) {
        const int32_t id = c.takeId();
        Element b = cellRow(c, id, cellId, model::SubCellBrother);
        b.Relation = 1;
        b.Braders_index = groupIndex;
        b.Braders_n = int16_t(i);
        b.Braders_count = int16_t(n);
        b.X_up = b.Real_x_up = x0 + width * (i - 1) / n;
        b.X_down = b.Real_x_down = x0 + width * i / n;
        b.left_friend = i == 1 ? cellId : id - 3;
        b.right_friend = i == n ? cellId : id + 3;
        c.put(b);
        int16_t subtyp = n == 1 ? firstSubtyp : (i == 1 ? firstSubtyp : int16_t(firstSubtyp + 1));
        if (firstSubtyp == model::SubWingMulti)
            subtyp = model::SubWingMulti;
        placeFrame(c, id, subtyp, prof);
        Element& bc = c.at(id);
        bc.subtyp = model::SubCellBrother;  // a brother cell keeps its kind while it holds its wing
        bc.Relation = 1;
    }
    return first;
}

}  // namespace vx::test
