#include "drawing/element_tree.h"

#include "drawing/draw_form_model.h"
#include "drawing/renderer.h"

namespace vx::drawing {

QList<ElementTreeGroup> Load_Tree_From_DB(const model::Construction& c)
{
    ElementTreeGroup cells{QStringLiteral("\u041a1"), 3, QStringLiteral("S"), {}};
    ElementTreeGroup beams{QStringLiteral("B1"), 4, QStringLiteral("D"), {}};
    ElementTreeGroup frames{QStringLiteral("R1"), 5, QStringLiteral("RR1"), {}};
    QList<int32_t> cornerFrames;
    for (const auto& [id, e] : c.rows) {
        if (e.subtyp == 12)
            cells.ids.append(id);
        if (e.Typ == model::TypBeam)
            beams.ids.append(id);
        else if (e.Typ == model::TypFrame && e.Relation != 0)
            cornerFrames.append(id);
        else if (e.Typ == model::TypFrame)
            frames.ids.append(id);
    }
    beams.ids.append(cornerFrames);
    return {cells, beams, frames};
}

int subtypTextNumber(int16_t subtyp)
{
    switch (subtyp) {
    case 0: return 6;
    case 1: return 7;
    case 2: return 8;
    case 3: return 12;
    case 4: return 9;
    case 5: return 10;
    case 6: return 13;
    case 7: return 11;
    case 10: return 14;
    case 11: return 15;
    case 12: return 16;
    case 13: return 17;
    case 14: return 18;
    case 16: return 19;
    case 20: return 20;
    case 21: return 21;
    case 22: return 22;
    case 23: case 24: case 25: case 26: return 23;
    default: return 0;
    }
}

void ElementTreeModel::setSelection(int32_t id)
{
    if (select)
        select(selectionToken(id));
    else
        m_state.SelectedIds = selectionToken(id);
}

void ElementTreeModel::highlight(const model::Element& e, bool cornerFrameAsBeam)
{
    if (!m_renderer)
        return;
    const int pen = m_state.DrawPenWidth;
    if (e.Typ == model::TypFrame && !(cornerFrameAsBeam && e.Relation != 0))
        m_renderer->Visu_Frame(e.Id, pen, kRed, ModeScreen);
    else if (e.Typ == model::TypFrame || e.Typ == model::TypBeam)
        m_renderer->Visu_beam(e.Id, pen, kRed, ModeScreen);
    else if (e.Typ == model::TypCell)
        m_renderer->Visu_Cell_N(e.Id, kRed, ModeScreen);
}

void ElementTreeModel::TreeView1_NodeClick(int32_t id)
{
    const model::Element* e = m_c.find(id);
    if (!e)
        return;
    if (redraw)
        redraw();
    if (const int n = subtypTextNumber(e->subtyp); n != 0 && langText)
        Text1 = langText(n);
    setSelection(id);
    highlight(*e, false);
}

void ElementTreeModel::TreeView1_DblClick(int32_t id)
{
    const model::Element* e = m_c.find(id);
    if (!e)
        return;
    setSelection(id);
    highlight(*e, true);
    int kind = 0;
    if (e->Typ == model::TypFrame)
        kind = e->Relation == 0 ? KindFrame : KindBeam;
    else if (e->Typ == model::TypCell)
        kind = KindCell;
    else if (e->Typ == model::TypBeam)
        kind = KindBeam;
    if (kind != 0 && showProperties)
        showProperties(kind, id);
}

}  // namespace vx::drawing
