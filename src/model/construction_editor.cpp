/*
 * Splits a cell by one beam, or divides it into equal clear parts by a run of beams. The work sits
 * in beamAdd: it checks the cell and position, stores the beam row, adds the one or two pieces
 * beside it and then mends the links of neighbouring rows. beamMultiAdd works out the positions,
 * passes them through the palette's text and calls beamAdd again on the remaining piece,
 * calculating geometry after each insertion. Both depend on consecutive ids in the order beam,
 * first piece, second piece. Fills run through a wrapper that logs a failure, so an unfilled
 * element does not stop the edit.
 */
#include "model/construction_editor.h"

#include "common/val_num.h"
#include "model/editor_support.h"
#include "platform/vb/vb_number.h"

#include <limits>

namespace vx::model {

using detail::badArgument;
using detail::guarded;

bool isSelected(const QString& selectedIds, int32_t id)
{
    // The parentheses belong to the search: in "(5)(9)|(12)" the id 2 looks for "(2)" and is not
    // found inside "(12)".
    return selectedIds.contains(QStringLiteral("(") + QString::number(id) + QStringLiteral(")"));
}

int32_t ConstructionEditor::takeId()
{
    // Tested before the counter moves, because stepping a signed 32-bit value past its maximum is
    // undefined.
    if (m_s.c.IdCounter == std::numeric_limits<int32_t>::max())
        detail::overflow();
    return m_s.c.takeId();
}

void ConstructionEditor::raiseNivel(int16_t nivel)
{
    // CurNivel is a running maximum; a shallower level leaves it alone.
    if (nivel > m_s.c.CurNivel)
        m_s.c.CurNivel = nivel;
}

// Rows the fill changed before it threw keep those changes, since nothing is rolled back here.
// Exceptions not derived from std::exception pass through to the caller.
void ConstructionEditor::runFill(const QString& name, const std::function<void()>& fill)
{
    try {
        fill();
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral(" Error ") + name + QStringLiteral(": ") + QStringLiteral(" - ") +
                    QString::fromStdString(e.what()));
    }
}

// The calls handed to run capture this function's parameters by reference, so run has to invoke
// them before it returns and must not store them. standardMode reaches the standard fill alone.
void fillCellOfPanel(StandardsFill& fill, Construction& c, int16_t modeTab, int32_t id, int16_t standardMode,
                     const std::function<void(const QString& name, const std::function<void()>& call)>& run)
{
    switch (modeTab) {
    case ModeStandard: run(QStringLiteral("Eval_Cell"), [&] { fill.Eval_Cell(c, id, standardMode); }); break;
    case ModePrototype: run(QStringLiteral("Eval_Cell_p"), [&] { fill.Eval_Cell_p(c, id, 0); }); break;
    default: break;
    }
}

void ConstructionEditor::fillCell(int32_t id, int16_t standardMode)
{
    fillCellOfPanel(m_fill, m_s.c, m_ctx.ModeTab, id, standardMode,
                    [this](const QString& name, const std::function<void()>& call) { runFill(name, call); });
}

// Scans all rows, as one element can be the neighbour of several others. Just the four side links
// are rewritten; Master_Id and Path still name the old row.
void ConstructionEditor::redirectLinks(int32_t from, int32_t to)
{
    for (auto& [id, e] : m_s.c.rows) {
        for (int32_t* link : {&e.up_friend, &e.Down_friend, &e.left_friend, &e.right_friend})
            if (*link == from)
                *link = to;
    }
}

// ---- beams -------------------------------------------------------------

namespace {

// A position text as the user typed it: a number with either separator.
bool isNumberText(const QString& text)
{
    // "12,5" is tested as "12.5". Empty or blank text does not convert and so counts as no number.
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

}  // namespace

int32_t ConstructionEditor::Beam_V_Add(int32_t cellId, int kind) { return beamAdd(cellId, kind, true); }
int32_t ConstructionEditor::Beam_H_Add(int32_t cellId, int kind) { return beamAdd(cellId, kind, false); }

// Core of both insertions. The return value is the beam's id b; the pieces get the ids directly
// after it, which beamMultiAdd uses to find them.
int32_t ConstructionEditor::beamAdd(int32_t cellId, int kind, bool vertical)
{
    const QString prefix = vertical ? QStringLiteral(" Error Beam_V_Add: ") : QStringLiteral(" Error Beam_H_Add: ");
    return guarded(prefix, QStringLiteral(" - "), [&]() -> int32_t {
        if (cellId == 0)
            return 0;
        const int center = vertical ? SubBeamV : SubBeamH;
        const int nullKind = vertical ? SubBeamNullV : SubBeamNullH;
        const int closeFirst = vertical ? SubBeamLeftClose : SubBeamUpClose;
        const int closeSecond = vertical ? SubBeamRightClose : SubBeamDownClose;
        if (kind != center && kind != nullKind && kind != closeFirst && kind != closeSecond)
            badArgument();
        Construction& c = m_s.c;
        // A copy, so the old edges and links stay readable while rows are added and fills run on
        // the construction.
        const Element cell = c.at(cellId);
        if (!detail::isToolCell(cell))
            badArgument();
        // Relation 0 marks a piece of an already divided cell: its replacements hang under the
        // same master and the piece's row goes. Any other tool cell becomes the master itself and
        // keeps its row.
        const bool piece = cell.Relation == 0;
        const Element parent = piece ? c.at(cell.Master_Id) : cell;
        const double lo = vertical ? cell.X_up : cell.Y_up;
        const double hi = vertical ? cell.X_down : cell.Y_down;
        double line = 0;
        if (kind == center || kind == nullKind) {
            const QString& text = vertical ? (kind == center ? m_ctx.V_Beam_Text : m_ctx.Null_V_Beam_Text)
                                           : (kind == center ? m_ctx.H_Beam_Text : m_ctx.Null_H_Beam_Text);
            if (!isNumberText(text))
                throw std::invalid_argument("Type mismatch");
            line = common::ValNum(QVariant(text));
            // A beam on or outside the cell's edge would leave a piece without area.
            if (!(lo < line && line < hi))
                badArgument();
        } else {
            // A closing beam lies on the cell's edge, so the single piece beside it spans the full
            // cell. With edges 0 and 600 the first closing kind puts the beam at 0 and leaves a
            // piece from 0 to 600.
            line = kind == closeFirst ? lo : hi;
        }
        // Links on the four sides beyond the cell.
        const int32_t outerUp = piece ? cell.up_friend : parent.Id;
        const int32_t outerDown = piece ? cell.Down_friend : parent.Id;
        const int32_t outerLeft = piece ? cell.left_friend : parent.Id;
        const int32_t outerRight = piece ? cell.right_friend : parent.Id;
        const bool hasFirst = kind != closeFirst;
        const bool hasSecond = kind != closeSecond;

        // What the beam and its pieces have in common: a place one level below the parent, and the
        // parent's b and r values at the four corners.
        auto child = [&](int32_t id) {
            Element e;
            e.Id = id;
            e.Master_Id = parent.Id;
            e.nivel = int16_t(parent.nivel + 1);
            e.Path = childPath(parent.Path, id);
            for (int k = 0; k < 4; ++k) {
                e.corner[k].b = parent.corner[k].b;
                e.corner[k].r = parent.corner[k].r;
            }
            return e;
        };

        const int32_t b = takeId();
        Element beam = child(b);
        beam.Typ = TypBeam;
        beam.subtyp = int16_t(kind);
        if (vertical) {
            beam.X_up = beam.X_down = line;
            beam.Y_up = cell.Y_up;
            beam.Y_down = cell.Y_down;
        } else {
            beam.Y_up = beam.Y_down = line;
            beam.X_up = cell.X_up;
            beam.X_down = cell.X_down;
        }
        if (m_ctx.ModeTab == ModeManual && kind != nullKind)
            beam.Up_prof = m_ctx.DBCombo_Beam;
        // The piece ids are predicted here because the beam row is stored before the pieces exist.
        // With b = 40 the pieces are 41 and 42, or just 41 for a closing kind. Taking another id
        // before the pieces are added would leave these links pointing at the wrong rows.
        const int32_t firstId = hasFirst ? b + 1 : 0;
        const int32_t secondId = hasSecond ? (hasFirst ? b + 2 : b + 1) : 0;
        if (vertical) {
            beam.left_friend = hasFirst ? firstId : outerLeft;
            beam.right_friend = hasSecond ? secondId : outerRight;
            beam.up_friend = outerUp;
            beam.Down_friend = outerDown;
        } else {
            beam.up_friend = hasFirst ? firstId : outerUp;
            beam.Down_friend = hasSecond ? secondId : outerDown;
            beam.left_friend = outerLeft;
            beam.right_friend = outerRight;
        }
        c.put(beam);
        switch (m_ctx.ModeTab) {
        // The prototype fill also runs for a null beam; the other two modes skip it.
        case ModePrototype: runFill(QStringLiteral("Eval_beam_p"), [&] { m_fill.Eval_beam_p(c, b, 0); }); break;
        case ModeStandard:
            if (kind != nullKind)
                runFill(QStringLiteral("Eval_beam"), [&] { m_fill.Eval_beam(c, b, 0); });
            break;
        case ModeManual:
            if (kind != nullKind)
                runFill(QStringLiteral("Paint"), [&] { m_fill.Paint(c, b); });
            break;
        default: break;
        }

        // A piece starts with the outer links on all four sides, then the side facing the beam is
        // pointed at b. The Real_ edge on that side is not set here; beamMultiAdd has it
        // calculated through Calc_Cell.
        auto addPiece = [&](bool first) {
            Element p = child(takeId());
            p.Typ = TypCell;
            p.subtyp = SubCellPlain;
            p.Relation = 0;
            p.up_friend = outerUp;
            p.Down_friend = outerDown;
            p.left_friend = outerLeft;
            p.right_friend = outerRight;
            if (vertical) {
                p.Y_up = p.Real_y_up = cell.Y_up;
                p.Y_down = p.Real_y_down = cell.Y_down;
                if (first) {
                    p.X_up = p.Real_x_up = cell.X_up;
                    p.X_down = line;
                    p.right_friend = b;
                } else {
                    p.X_up = line;
                    p.X_down = p.Real_x_down = cell.X_down;
                    p.left_friend = b;
                }
            } else {
                p.X_up = p.Real_x_up = cell.X_up;
                p.X_down = p.Real_x_down = cell.X_down;
                if (first) {
                    p.Y_up = p.Real_y_up = cell.Y_up;
                    p.Y_down = line;
                    p.Down_friend = b;
                } else {
                    p.Y_up = line;
                    p.Y_down = p.Real_y_down = cell.Y_down;
                    p.up_friend = b;
                }
            }
            // Both sides must exceed 50 for the piece to take the chosen glazing. A beam at 40 in
            // a cell from 0 to 600 leaves the first piece without Fill, while the second, 560
            // wide, gets it if it is high enough.
            if (p.X_down - p.X_up > 50 && p.Y_down - p.Y_up > 50)
                p.Fill = m_ctx.DBCombo_Glazing;
            c.put(p);
            if (m_ctx.ModeTab == ModeManual)
                runFill(QStringLiteral("Paint"), [&] { m_fill.Paint(c, p.Id); });
            else
                fillCell(p.Id, 2);
        };
        // The first piece must be added before the second to match the ids predicted above.
        if (hasFirst)
            addPiece(true);
        if (hasSecond)
            addPiece(false);

        if (piece) {
            c.rows.erase(cellId);
            // The rows that named the split piece name what took its place on
            // their side: the piece there, else the new beam.
            for (auto& [id, e] : c.rows) {
                // Ids from b upward belong to the rows just added, whose links are already set.
                if (id >= b)
                    continue;
                int32_t* before = vertical ? &e.right_friend : &e.Down_friend;  // the row lies before the piece
                int32_t* after = vertical ? &e.left_friend : &e.up_friend;
                int32_t* along1 = vertical ? &e.up_friend : &e.left_friend;
                int32_t* along2 = vertical ? &e.Down_friend : &e.right_friend;
                // Example for a vertical split of piece 30 into beam 40 and pieces 41 and 42: the
                // left neighbour's right link changes from 30 to 41, the right neighbour's left
                // link to 42.
                if (*before == cellId)
                    *before = hasFirst ? firstId : b;
                if (*after == cellId)
                    *after = hasSecond ? secondId : b;
                // A row above or below a vertical split borders both pieces but has one link for
                // that side, so it names the first piece, or the second when there is no first.
                for (int32_t* l : {along1, along2})
                    if (*l == cellId)
                        *l = hasFirst ? firstId : secondId;
            }
        } else {
            // The whole cell stays as the container the pieces refer to. Its Fill is cleared
            // because the pieces now carry their own.
            Element& divided = c.at(cellId);
            divided.subtyp = SubCellDivided;
            divided.Fill.clear();
        }
        return b;
    });
}

void ConstructionEditor::Beam_M_V_Add(int32_t cellId, int kind) { beamMultiAdd(cellId, kind, true); }
void ConstructionEditor::Beam_M_H_Add(int32_t cellId, int kind) { beamMultiAdd(cellId, kind, false); }

// Dividing into n parts takes n - 1 beams. Closing kinds are refused, as the loop needs a piece on
// both sides of each beam.
void ConstructionEditor::beamMultiAdd(int32_t cellId, int kind, bool vertical)
{
    const QString prefix = vertical ? QStringLiteral(" Error Beam_M_V_Add: ") : QStringLiteral(" Error Beam_M_H_Add: ");
    guarded(prefix, QStringLiteral(" - "), [&] {
        if (cellId == 0)
            return;
        const int center = vertical ? SubBeamV : SubBeamH;
        const int nullKind = vertical ? SubBeamNullV : SubBeamNullH;
        if (kind != center && kind != nullKind)
            badArgument();
        const QString& countText = vertical ? (kind == center ? m_ctx.Multi_V_Beam_Text : m_ctx.Null_Multi_V_Beam_Text)
                                            : (kind == center ? m_ctx.Multi_h_Beam_Text : m_ctx.Null_Multi_h_Beam_Text);
        // A writable reference: the palette's text is overwritten for each beam and holds the last
        // position afterwards.
        QString& positionText = vertical ? (kind == center ? m_ctx.V_Beam_Text : m_ctx.Null_V_Beam_Text)
                                         : (kind == center ? m_ctx.H_Beam_Text : m_ctx.Null_H_Beam_Text);
        const int16_t n = detail::toInt16(vb::Round(vb::Val(countText)));
        if (n < 2)
            return;
        const Element cell = m_s.c.at(cellId);
        if (!detail::isToolCell(cell))
            badArgument();
        // Measured between the Real_ edges rather than the X and Y edges, so the clear parts come
        // out equal.
        const double up = vertical ? cell.Real_x_up : cell.Real_y_up;
        double room = (vertical ? cell.Real_x_down : cell.Real_y_down) - up;
        double w = 0;
        if (kind == center) {
            QString code;
            switch (m_ctx.ModeTab) {
            case ModeStandard: code = m_fill.Standart_beam_id(int16_t(kind)); break;
            case ModePrototype: code = m_fill.Prototip_beam_id(); break;
            default: code = m_ctx.DBCombo_Beam; break;
            }
            w = m_geo.findBeamProfile(code);
            // The beams' own widths come off first. A room of 1000 with n = 3 and w = 50 leaves
            // 900, which makes a step of 300.
            room -= (n - 1) * w;
        }
        const double step = room / n;
        // Written as a negation so that a NaN room also ends here.
        if (!(room > 0))
            return;
        // The position is the beam's middle, hence half a width extra. In the example the beams
        // sit at 325 and 675 from the edge, leaving 0 to 300, 350 to 650 and 700 to 1000. Null
        // beams add no width.
        double x = up + step + (kind == center ? w / 2 : 0);
        int32_t cur = cellId;
        // The second round splits what the first left over: after beam 40 with pieces 41 and 42,
        // piece 42 gives way to beam 43 with pieces 44 and 45.
        for (int k = 1; k < n; ++k) {
            // The single insertion reads the position from the palette,
            // as the user would have typed it.
            positionText = vb::Str(x);
            const int32_t b = beamAdd(cur, kind, vertical);
            m_geo.Calc_beam(m_s, b);
            m_geo.Calc_Cell(m_s, b + 1, false);
            m_geo.Calc_Cell(m_s, b + 2, false);
            // The width is read from the beam slot again after Calc_beam, so it is that of the
            // record held there now, not necessarily w.
            x += step + (kind == center ? m_geo.beamSlotDimIn() : 0);
            cur = b + 2;  // the rest of the cell, right of (below) the beam
        }
    });
}

}  // namespace vx::model
