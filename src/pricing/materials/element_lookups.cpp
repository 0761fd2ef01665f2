/*
 * Answers read-only questions about a construction by finding rows by id and following the ids
 * stored in them: a master, its holder, or a chain of side links. A row that is not found gives an
 * empty or zero result and no message. BeamFriends instead scans the rows and compares their
 * stored boxes. Nothing is kept between calls, so their order does not matter.
 */
#include "pricing/materials/element_lookups.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "model/model_log.h"
#include "model/working_table.h"

#include <QSet>
#include <cmath>

namespace vx::pricing {

Element_Ref GetObjSubType(const model::Construction& c, int32_t masterId, int32_t subtyp, model::EngineLog& log)
{
    // The two groups decide how far up the lookup goes; a subtyp outside both ends here, empty and
    // unlogged.
    const bool single = subtyp == 1 || subtyp == 4;
    const bool grouped = subtyp == 2 || subtyp == 5 || subtyp == 7;
    if (!single && !grouped)
        return {};
    const model::Element* row = c.find(masterId);
    if (!row)
        return {};
    if (row->Typ != model::TypCell) {
        log.message(QStringLiteral("GetObjSubType: the master ") + QString::number(masterId) +
                        QStringLiteral(" of a wing is no cell"),
                    1, QString::number(masterId));
        return {};
    }
    if (single)
        return {row->Id, row->subtyp};
    // One level further up: if cell 12 has Master_Id 4, subtyp 2 answers row 4 where subtyp 1
    // answers row 12.
    const model::Element* holder = c.find(row->Master_Id);
    return holder ? Element_Ref{holder->Id, holder->subtyp} : Element_Ref{};
}

Element_Ref GetSideNeighbour(const model::Construction& c, int32_t /*ownId*/, int32_t friendId,
                             int32_t /*subtyp*/, const QString& side)
{
    const model::Element* row = c.find(friendId);
    if (!row)
        return {};
    // Links can lead back: from cell 5 to cell 8 and back to 5, the second step finds 5 in the set
    // and the walk ends on 8.
    QSet<int32_t> passed;
    while (row->Typ == model::TypCell) {
        passed.insert(row->Id);
        // Stays 0 for any other side letter, so the walk then ends on the friend itself.
        int32_t next = 0;
        if (side == QStringLiteral("U"))
            next = row->up_friend;
        else if (side == QStringLiteral("L"))
            next = row->left_friend;
        else if (side == QStringLiteral("D"))
            next = row->Down_friend;
        else if (side == QStringLiteral("R"))
            next = row->right_friend;
        if (next == 0 || passed.contains(next))
            break;
        const model::Element* n = c.find(next);
        if (!n)  // a link to no row: the walk ends on the last cell found
            break;
        row = n;
    }
    return {row->Id, row->subtyp};
}

Handle_Values GetHandleRecord(const model::Construction& c, int32_t id)
{
    Handle_Values h;
    const model::Element* row = c.find(id);
    if (!row || (row->subtyp != 3 && row->subtyp != 6))
        return h;
    using common::ValNum;
    using common::VarGet;
    h.Handle_Flag = ValNum(VarGet(QStringLiteral("Handle_Flag"), row->Variables));
    h.Handle_Side = ValNum(VarGet(QStringLiteral("Handle_Side"), row->Variables));
    h.Handle_Edit = ValNum(VarGet(QStringLiteral("Handle_Edit"), row->Variables));
    h.Handle_Poss = ValNum(VarGet(QStringLiteral("Handle_Poss"), row->Variables));
    return h;
}

Formula_Vars GetSideRecord(const model::Construction& c, int32_t id, const QString& side)
{
    Formula_Vars v;
    const model::Element* row = c.find(id);
    if (!row)
        return v;
    // The ends swap between the sides: OPAL is X1 above but X2 below. Down_X1 0 and Down_X2 800
    // give OPAL 800, OPAR 0 and L 800.
    if (side == QStringLiteral("U")) {
        v.OPAL = row->Up_X1;
        v.OPAR = row->Up_X2;
        v.L = std::fabs(row->Up_X2 - row->Up_X1);
    } else if (side == QStringLiteral("D")) {
        v.OPAL = row->Down_X2;
        v.OPAR = row->Down_X1;
        v.L = std::fabs(row->Down_X2 - row->Down_X1);
    }
    return v;
}

QString BeamFriends(const model::Construction& c, int32_t beamId, const QString& direction, double x_up,
                    double y_up, double x_down, double y_down, model::EngineLog& log)
{
    const bool horizontal = direction == QStringLiteral("Hup");
    if (!horizontal && direction != QStringLiteral("VLeft")) {
        log.error(QStringLiteral("Error BeamFriends: ") + QStringLiteral(" - ") +
                  QStringLiteral("no such direction: ") + direction);
        return {};
    }
    // Whether a wing lies against the first (above / left) or the second side.
    auto wingAgainst = [&](bool first) {
        for (const auto& [id, e] : c.rows) {
            if (id == beamId || !(e.subtyp > 0 && e.subtyp < 10))
                continue;
            bool touches = false;
            // The span must lie wholly within the beam's: for a beam from X 0 to 1400, a wing from
            // 50 to 650 counts, but one from 1300 to 1500 does not, even where the edges meet.
            if (horizontal)
                touches = (first ? e.Y_down == y_up : e.Y_up == y_down) && e.X_up >= x_up && e.X_down <= x_down;
            else
                touches = (first ? e.X_down == x_up : e.X_up == x_down) && e.Y_up >= y_up && e.Y_down <= y_down;
            if (touches)
                return true;
        }
        return false;
    };
    if (!wingAgainst(true))
        return direction;
    if (wingAgainst(false))
        return {};
    return horizontal ? QStringLiteral("Hdown") : QStringLiteral("VRight");
}

}  // namespace vx::pricing
