/*
 * Puts frames and wings into cells of the element table. frameAdd does the basic step: it turns a
 * cell into a holder and adds two rows, the frame and a plain cell inside it. Frame_N_Add divides
 * a cell into brother cells side by side and calls frameAdd for each, and Uniform_Multi_Wings
 * evens out the widths of such a group. They share one numbering rule: brother cell n, its wing n
 * + 1, the wing's inner cell n + 2. A further takeId call in between would break links and
 * lookups.
 */
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "model/construction_editor.h"
#include "model/editor_support.h"

#include <limits>

namespace vx::model {

using detail::badArgument;
using detail::guarded;

void ConstructionEditor::Frame_Add(int32_t cellId, int kind, int relation)
{
    // False keeps this entry out of brother cells, which are left to Frame_N_Add.
    frameAdd(cellId, kind, relation, false);
}

// Returns the frame's id, or 0 when no cell is given. Arguments and id range are checked before
// the first write, so a call refused there leaves the table as it was.
int32_t ConstructionEditor::frameAdd(int32_t cellId, int kind, int relation, bool brotherCell)
{
    return guarded(QStringLiteral(" Error Frame_Add: "), QStringLiteral(" - "), [&]() -> int32_t {
        if (cellId == 0)
            return 0;
        if (kind < SubFrame || kind > SubWingMulti)
            badArgument();
        // Relations 4 to 7 name a corner and go with SubFrame alone; every other frame or wing has
        // 0.
        const bool cornerFrame = relation >= 4 && relation <= 7;
        if (relation != 0 && !(cornerFrame && kind == SubFrame))
            badArgument();
        Construction& c = m_s.c;
        // A copy, because the fill calls below are handed the whole table and the inner cell is
        // still built from these values after them.
        const Element holder = c.at(cellId);
        if (!(detail::isToolCell(holder) || (brotherCell && holder.Typ == TypCell && holder.subtyp == SubCellBrother)))
            badArgument();
        // A corner frame goes only into a corner the module's outline cuts straight.
        static constexpr int cornerOfRelation[4] = {UpLeft, UpRight, DownLeft, DownRight};
        // Relation 6, for example, gives index 2 and so the DownLeft corner.
        if (cornerFrame && holder.corner[cornerOfRelation[relation - 4]].command != 1)
            badArgument();
        // Two ids are taken below, one for the frame and one for its inner cell.
        if (c.IdCounter > std::numeric_limits<int32_t>::max() - 2)
            detail::overflow();

        Element& cell = c.at(cellId);
        cell.subtyp = SubCellHolding;
        // Keeps cells that had 2 apart from the others: 2 becomes 3, anything else 1, and
        // frameRemove reads the difference back.
        cell.Relation = cell.Relation == 2 ? 3 : 1;
        cell.Fill.clear();

        const int32_t f = takeId();
        Element e;
        e.Id = f;
        e.Master_Id = cellId;
        e.nivel = int16_t(holder.nivel + 1);
        raiseNivel(e.nivel);
        e.Typ = TypFrame;
        e.subtyp = int16_t(kind);
        e.Path = childPath(holder.Path, f);
        e.X_up = holder.X_up;
        e.Y_up = holder.Y_up;
        e.X_down = holder.X_down;
        e.Y_down = holder.Y_down;
        e.Braders_n = holder.Braders_n;
        e.Braders_count = holder.Braders_count;
        // A single wing or door counts as 1 of 1 even in a brother cell, but it still takes over
        // the group number, by which frameRemove finds the rows of a group.
        if (kind == SubWingSingle || kind == SubDoorSingle)
            e.Braders_n = e.Braders_count = 1;
        e.Braders_index = holder.Braders_index;
        for (int k = 0; k < 4; ++k)
            e.corner[k].b = holder.corner[k].b;
        e.up_friend = e.Down_friend = e.left_friend = e.right_friend = cellId;
        if (kind >= SubDoorSingle && kind <= SubDoorDoubleSecond)
            e.corner[DownLeft].corner_typ = e.corner[DownRight].corner_typ = 2;
        if (m_ctx.ModeTab == ModeManual) {
            const QString& prof = kind == SubFrame ? m_ctx.DBCombo_Frame : m_ctx.DBCombo_Wing;
            e.Up_prof = e.Down_prof = e.Left_prof = e.Right_prof = prof;
            for (auto& k : e.corner)
                k.prof = prof;
        }
        e.Relation = int16_t(relation);
        // Stored before the fill calls, which get the table and an id, not the row. The local e is
        // not refreshed afterwards; just its Path is read later.
        c.put(e);
        switch (m_ctx.ModeTab) {
        case ModeStandard:
            runFill(QStringLiteral("Eval_frame"), [&] { m_fill.Eval_frame(c, f, int16_t(kind), 0); });
            break;
        case ModePrototype:
            runFill(QStringLiteral("Eval_frame_p"), [&] { m_fill.Eval_frame_p(c, f, int16_t(kind), 0); });
            break;
        default: runFill(QStringLiteral("Paint"), [&] { m_fill.Paint(c, f); }); break;
        }

        Element inner;
        // Must be the very next id, since the calls below address this cell as f + 1.
        inner.Id = takeId();
        inner.Master_Id = f;
        inner.nivel = int16_t(holder.nivel + 2);
        raiseNivel(inner.nivel);
        inner.Typ = TypCell;
        inner.subtyp = SubCellPlain;
        // With 2 here, a frame put into this cell later turns it into 3, and removing that frame
        // brings the 2 back.
        inner.Relation = 2;
        inner.Path = childPath(e.Path, inner.Id);
        inner.X_up = holder.X_up;
        inner.Y_up = holder.Y_up;
        inner.X_down = holder.X_down;
        inner.Y_down = holder.Y_down;
        inner.up_friend = inner.Down_friend = inner.left_friend = inner.right_friend = f;
        if (m_ctx.ModeTab == ModeManual)
            inner.Fill = m_ctx.DBCombo_Glazing;
        c.put(inner);
        if (m_ctx.ModeTab == ModeManual)
            runFill(QStringLiteral("Paint"), [&] { m_fill.Paint(c, f + 1); });
        else
            fillCell(f + 1, 2);

        m_geo.Calc_From(m_s);
        if (kind == SubWingSingle || kind == SubDoorSingle)
            runFill(QStringLiteral("Hardware_Apply"), [&] { m_fill.Hardware_Apply(c, f); });
        return f;
    });
}

namespace {

// Turns the kind of a group into the kind of one member: for SubWingDoubleFirst, member 1 keeps it
// and member 2 gets SubWingDoubleSecond. Kinds other than the two double ones pass unchanged.
int16_t wingKind(int k, int member)
{
    if (k == SubWingDoubleFirst)
        return member == 2 ? SubWingDoubleSecond : SubWingDoubleFirst;
    if (k == SubDoorDoubleFirst)
        return member == 2 ? SubDoorDoubleSecond : SubDoorDoubleFirst;
    return int16_t(k);
}

// A count the palette could give: 16 bits, and none that divides by zero.
void checkCount(int count)
{
    if (count == 0)
        throw std::domain_error("Division by zero");
    // 32767 passes and 32768 does not, because the count is stored in a 16-bit field of each
    // brother cell.
    if (count < 0 || count > std::numeric_limits<int16_t>::max())
        detail::overflow();
}

}  // namespace

void ConstructionEditor::Frame_N_Add(int32_t cellId, int kind, int count)
{
    guarded(QStringLiteral(" Error Frame_N_Add: "), QString(), [&] {
        if (cellId == 0)
            return;
        if (kind < SubWingSingle || kind > SubWingMulti)
            badArgument();
        checkCount(count);
        Construction& c = m_s.c;
        // Each member takes three ids, so 32767 members need 98301. The sum is formed in 64 bits
        // so that it cannot wrap before the comparison.
        if (m_s.Braders_index == std::numeric_limits<int16_t>::max() ||
            int64_t(c.IdCounter) + 3 * int64_t(count) > std::numeric_limits<int32_t>::max())
            detail::overflow();
        const Element C = c.at(cellId);
        if (!detail::isToolCell(C))
            badArgument();
        const double rx = (C.Real_x_down - C.Real_x_up) / count;
        // A cell from 0 to 900 divided by 3 gives steps of 300: 0 to 300, 300 to 600 and 600 to
        // 900.
        const double dx = (C.X_down - C.X_up) / count;
        Element& divided = c.at(cellId);
        divided.subtyp = SubCellDivided;
        divided.Fill.clear();
        const int16_t group = int16_t(m_s.Braders_index + 1);
        for (int i = 1; i <= count; ++i) {
            Element b;
            b.Id = takeId();
            b.Master_Id = C.Id;
            b.nivel = int16_t(C.nivel + 1);
            b.Typ = TypCell;
            b.subtyp = SubCellBrother;
            b.Relation = 1;
            b.Braders_count = int16_t(count);
            b.Braders_n = int16_t(i);
            b.Braders_index = group;
            raiseNivel(b.nivel);
            b.Path = childPath(C.Path, b.Id);
            b.X_up = C.X_up + (i - 1) * dx;
            b.Y_up = C.Y_up;
            b.X_down = b.X_up + dx;
            b.Y_down = C.Y_down;
            b.Real_x_up = C.Real_x_up + (i - 1) * rx;
            b.Real_y_up = C.Real_y_up;
            b.Real_x_down = C.Real_x_up + i * rx;
            b.Real_y_down = C.Real_y_down;
            b.up_friend = b.Down_friend = C.Id;
            // Neighbours lie three ids apart. With brother cells 10, 13 and 16, cell 13 links left
            // to 10 and right to 16, although 16 has no row yet. The outer sides link to the
            // divided cell.
            b.left_friend = i == 1 ? C.Id : b.Id - 3;
            b.right_friend = i == count ? C.Id : b.Id + 3;
            c.put(b);
            // Comes before frameAdd, which copies the cell's box and corner values into the wing
            // as they stand at that moment.
            m_geo.Calc_Cell(m_s, b.Id, false);
            frameAdd(b.Id, wingKind(kind, i), 0, true);
            // The offset from the counter fits only while frameAdd takes exactly two ids, the
            // wing's and the inner cell's.
            m_geo.Calc_Frame(m_s, c.IdCounter - 2);
        }
        m_s.Braders_index = group;
        runFill(QStringLiteral("Hardware_Apply"), [&] { m_fill.Hardware_Apply(c, c.IdCounter - 2); });
    });
}

// Gives each wing of the group the same real width plus its own l_corr, while the outer edges of
// the group stay where they are. The whole group is checked before anything moves.
void ConstructionEditor::Uniform_Multi_Wings(int32_t firstCell, int count)
{
    guarded(QStringLiteral(" Error Uniform_Multi_Wings: "), QString(), [&] {
        if (firstCell == 0)
            return;
        checkCount(count);
        Construction& c = m_s.c;
        // The rows must be one brother group laid out as Frame_N_Add lays it
        // out; any other rows would be shifted out of shape.
        const Element& first = c.at(firstCell);
        for (int i = 1; i <= count; ++i) {
            // Formed in 64 bits, since the offset may carry it past the 32-bit limit; such an id
            // then counts as a missing row.
            const int64_t id = int64_t(firstCell) + 3 * int64_t(i - 1);
            const Element* b = id <= std::numeric_limits<int32_t>::max() ? c.find(int32_t(id)) : nullptr;
            const Element* wing = b ? c.find(b->Id + 1) : nullptr;
            if (!b || b->Typ != TypCell || b->Master_Id != first.Master_Id || b->Braders_index <= 0 ||
                b->Braders_index != first.Braders_index || b->Braders_n != i || b->Braders_count != count ||
                b->subtyp != SubCellHolding || !wing || !wing->isWing() || wing->Master_Id != b->Id)
                badArgument();
        }
        double W = 0, L = 0;
        // Each wing's correction, read once; one that is no number counts 0
        // and is told, since it moves every division point after it.
        QList<double> corrections;
        for (int i = 0; i < count; ++i) {
            const Element& wing = c.at(firstCell + 3 * i + 1);
            const QString text = common::VarGet(QStringLiteral("l_corr"), wing.Variables);
            const double l = common::ValNum(QVariant(text));
            if (!text.trimmed().isEmpty() && !common::parseEitherNumber(text))
                m_log.error(QStringLiteral(" Error Uniform_Multi_Wings: l_corr of element %1 is no number: %2")
                                .arg(wing.Id)
                                .arg(text));
            corrections.append(l);
            W += wing.realWidth();
            L += l;
        }
        const double a = (W - L) / count;
        double s = 0;
        int32_t d = firstCell;
        for (int i = 1; i < count; ++i) {
            const Element& wing = c.at(d + 1);
            // s is the shift of the division point after wing i and carries on to the next. Widths
            // 500, 400 and 300 with a correction of 30 on the last give W 1200, L 30 and a 390;
            // the points move by -110 and -120, and the wings come to 390, 390 and 420. The widths
            // read here are still the old ones, as the loop moves cells and not wings.
            s = s + a - wing.realWidth() + corrections.at(i - 1);
            Element& left = c.at(d);
            left.Real_x_down += s;
            left.X_down += s;
            Element& right = c.at(d + 3);
            right.Real_x_up += s;
            right.X_up += s;
            d += 3;
        }
        // The loop moved the brother cells alone, so the wings inside them still have their old
        // boxes until this call.
        m_geo.Calc_From(m_s);
    });
}

}  // namespace vx::model
