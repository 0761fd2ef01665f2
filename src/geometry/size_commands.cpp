/*
 * Changes the width or height of an element by moving the boundary it shares with a neighbour, and
 * lines up edges or evens out widths with the same kind of move. findMovable follows the neighbour
 * links to a beam or to the seam between two wings. L_Change and H_Change turn the wanted size
 * into a shift, and tryMove applies it to a copy, recalculates and adopts the copy only if no
 * element lost its room. The session commands take their ids from the selection text, run these
 * steps inside session.atomically and then store and redraw. In the commands a std::exception ends
 * as a line in the context's log.
 */
#include "geometry/size_commands.h"

#include "geometry/recalculation.h"
#include "geometry/working_session.h"
#include "platform/vb/vb_number.h"

#include <QSet>
#include <cmath>

namespace vx::geometry {

using model::Construction;
using model::Element;

namespace {

// Error numbers of the former run time that the messages start with.
constexpr int kNoCurrentRecord = 3021;

// The run time's number in front of a command's error line: 3021 for a row
// that is not there, 0 for anything else.
int errorNumber(const std::exception& ex)
{
    return dynamic_cast<const model::MissingElement*>(&ex) ? kNoCurrentRecord : 0;
}

enum class Direction { Right, Left, Up, Down };

// Follows one neighbour link from element to element until something can move. Typ 20 means a beam
// across the walk, Typ 10 the seam between two brother wings, given by the id of the cell holding
// the wing; a default result means nothing was found. The start element is tested too, so a
// vertical beam asked about its right side returns itself.
Movable_Element findMovable(const Construction& c, int32_t id, Direction dir, const char* name,
                            GeometryContext& ctx)
{
    QSet<int32_t> seen;
    int32_t current = id;
    for (;;) {
        const Element* e = c.find(current);
        if (!e) {
            ctx.log.error(QString::number(kNoCurrentRecord) + QStringLiteral("Error ") +
                          QString::fromLatin1(name) + QStringLiteral(" - No current record"));
            return {};
        }
        // Links that lead back to a visited element would otherwise keep the loop running for
        // ever.
        if (seen.contains(current)) {
            ctx.log.error(QStringLiteral("0Error ") + QString::fromLatin1(name) +
                          QStringLiteral(" - the neighbour links of element %1 form a cycle").arg(id));
            return {};
        }
        seen.insert(current);
        const bool horizontalWalk = dir == Direction::Right || dir == Direction::Left;
        if (horizontalWalk && (e->subtyp == model::SubBeamV || e->subtyp == model::SubBeamNullV) &&
            e->isBeam())
            return {e->Id, 20};
        if (!horizontalWalk && (e->subtyp == model::SubBeamH || e->subtyp == model::SubBeamNullH) &&
            e->isBeam())
            return {e->Id, 20};
        // A walk that reaches element 1 ends without a find; the links of that element are not
        // followed.
        if (e->Id == 1)
            return {};
        if (dir == Direction::Right && e->isFrameOrWing()) {
            // A wing has a seam on its right only if it is not the last brother: the first of a
            // double, or one of several whose Braders_n is not the count. For the last one the
            // walk goes on through right_friend. The holding cell has the id just before the
            // wing's.
            if (e->subtyp == model::SubWingDoubleFirst || e->subtyp == model::SubDoorDoubleFirst ||
                (e->subtyp == model::SubWingMulti && e->Braders_n != e->Braders_count))
                return {e->Id - 1, 10};
        }
        if (dir == Direction::Left && e->isFrameOrWing()) {
            if (e->subtyp == model::SubWingDoubleSecond || e->subtyp == model::SubDoorDoubleSecond ||
                (e->subtyp == model::SubWingMulti && e->Braders_n != 1))
                return {e->Id - 1, 10};
        }
        switch (dir) {
        case Direction::Right: current = e->right_friend; break;
        case Direction::Left: current = e->left_friend; break;
        case Direction::Up: current = e->up_friend; break;
        case Direction::Down: current = e->Down_friend; break;
        }
    }
}

// The holding cell of the neighbouring brother, three rows on or back.
int32_t brotherCell(const Construction& c, int32_t holding, int step)
{
    // Counts rows, not ids, so gaps in the numbering do not matter: with rows 4, 5, 6, 7 the
    // brother of cell 4 is 7, with rows 4, 5, 8, 9 it is 9. Running off either end throws
    // MissingElement, which L_Change logs with 3021.
    auto it = c.rows.find(holding);
    for (int i = 0; i < 3; ++i) {
        if (it == c.rows.end())
            throw model::MissingElement(holding);
        if (step > 0) {
            ++it;
        } else {
            if (it == c.rows.begin())
                throw model::MissingElement(holding);
            --it;
        }
    }
    // The third step forward can land on end(), and the loop has no further turn to notice it.
    if (it == c.rows.end())
        throw model::MissingElement(holding);
    return it->first;
}

bool degenerate(const Element& e)
{
    // A beam may have zero extent in a direction, while any other element needs a positive width
    // and height.
    if (e.isBeam())
        return e.Real_x_down < e.Real_x_up || e.Real_y_down < e.Real_y_up;
    return !(e.Real_x_down > e.Real_x_up && e.Real_y_down > e.Real_y_up);
}

// Tries a move on a copy; adopts it only when no element lost its room.
// refusal begins the log line of a refused move ("... leaves element n no room").
bool tryMove(Construction& c, const std::function<void(Construction&)>& move,
             const QString& refusal, GeometryContext& ctx)
{
    // c stays untouched until the trial has passed, so a move that throws or is refused leaves it
    // as it was.
    Construction trial = c;
    move(trial);
    // The trial runs on a copy of the context with an empty log, so the messages and totals of a
    // refused move do not reach ctx.
    GeometryContext quiet = ctx;
    quiet.log = model::EngineLog();
    Calc_From(trial, true, quiet);
    for (const auto& [rowId, after] : trial.rows) {
        const Element* before = c.find(rowId);
        // An element that was already degenerate before the move does not block it; only one that
        // becomes so does. A row without a counterpart in c is judged by its new state alone.
        if (degenerate(after) && !(before && degenerate(*before))) {
            ctx.log.error(refusal + QStringLiteral(" leaves element %1 no room").arg(rowId));
            return false;
        }
    }
    // Adopting the trial replaces the rows, so Element pointers taken from c earlier must not be
    // used after this. The second recalculation puts the totals and messages into ctx itself.
    c = std::move(trial);
    Calc_From(c, true, ctx);
    return true;
}

QString newSizeRefusal(const QString& operation, int32_t id)
{
    // tryMove appends the element that lost its room, giving for instance "0Error L_Change - the
    // new size of element 7 leaves element 9 no room".
    return QStringLiteral("0Error ") + operation + QStringLiteral(" - the new size of element %1").arg(id);
}

QString sizeRefusal(const QString& operation, double size)
{
    return QStringLiteral("0Error ") + operation +
           QStringLiteral(" - the size %1 is not above 0").arg(vb::Str(size, u'.'));
}

}  // namespace

Movable_Element Right_Movable_ID(const Construction& c, int32_t id, GeometryContext& ctx)
{
    return findMovable(c, id, Direction::Right, "Right_Movable_ID", ctx);
}
Movable_Element Left_Movable_ID(const Construction& c, int32_t id, GeometryContext& ctx)
{
    return findMovable(c, id, Direction::Left, "Left_Movable_ID", ctx);
}
Movable_Element Up_Movable_ID(const Construction& c, int32_t id, GeometryContext& ctx)
{
    return findMovable(c, id, Direction::Up, "Up_Movable_ID", ctx);
}
Movable_Element Down_Movable_ID(const Construction& c, int32_t id, GeometryContext& ctx)
{
    return findMovable(c, id, Direction::Down, "Down_Movable_ID", ctx);
}

// side 0 moves the right boundary, 1 the left one, and any other value picks one of them. False
// means that the width is already right, or that the change was refused or failed. With nothing
// movable found, the move is empty and the construction is only recalculated.
bool L_Change(Construction& c, int32_t id, double newWidth, int16_t side, GeometryContext& ctx)
{
    const QString op = QStringLiteral("L_Change");
    const Element* e = c.find(id);
    if (!e) {
        ctx.log.error(QString::number(kNoCurrentRecord) + QStringLiteral("Error L_Change - No current record"));
        return false;
    }
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(newWidth > 0)) {
        ctx.log.error(sizeRefusal(op, newWidth));
        return false;
    }
    // Both widths are rounded to one decimal before they are subtracted: a wanted 520 against a
    // real 500.04 gives a shift of 20, and a wanted 500 gives 0 and ends the command.
    const double diff = vb::Round(newWidth, 1) - vb::Round(e->Real_x_down - e->Real_x_up, 1);
    if (diff == 0)
        return false;
    Movable_Element right, left;
    if (side == 0) {
        right = Right_Movable_ID(c, id, ctx);
    } else if (side == 1) {
        left = Left_Movable_ID(c, id, ctx);
    } else {
        right = Right_Movable_ID(c, id, ctx);
        left = Left_Movable_ID(c, id, ctx);
        // Exactly one move: brother edges before beams, right before left.
        if (right.Typ == 10) left = {};
        else if (left.Typ == 10) right = {};
        else if (right.Typ == 20) left = {};
    }
    // Elements are looked up by id inside the move because it runs on the trial copy, whose rows
    // are other objects than those of c.
    auto move = [&](Construction& t) {
        if (right.Typ == 10) {
            Element& a = t.at(right.Id);
            a.X_down += diff;
            a.Real_x_down += diff;
            // The brother's left edge takes the same shift, so one wing gains what the other loses
            // and the gap between them stays. For these cells the Real_ coordinates are moved
            // along, while for a beam only X_up and X_down are.
            Element& b = t.at(brotherCell(t, right.Id, +1));
            b.X_up += diff;
            b.Real_x_up += diff;
        } else if (right.Typ == 20) {
            Element& beam = t.at(right.Id);
            beam.X_up += diff;
            beam.X_down += diff;
        } else if (left.Typ == 10) {
            Element& a = t.at(left.Id);
            // Widening to the left lowers the x value, hence the minus: going from 500 to 520, a
            // left edge at 100 moves to 80.
            a.X_up -= diff;
            a.Real_x_up -= diff;
            Element& b = t.at(brotherCell(t, left.Id, -1));
            b.X_down -= diff;
            b.Real_x_down -= diff;
        } else if (left.Typ == 20) {
            Element& beam = t.at(left.Id);
            beam.X_up -= diff;
            beam.X_down -= diff;
        }
    };
    try {
        return tryMove(c, move, newSizeRefusal(op, id), ctx);
    } catch (const std::exception& ex) {
        ctx.log.error(QString::number(errorNumber(ex)) + QStringLiteral("Error L_Change - ") +
                      QString::fromStdString(ex.what()));
        return false;
    }
}

// Works like L_Change along y, where side 0 is the lower and 1 the upper boundary. Vertical walks
// in findMovable return beams only, so Typ 10 does not occur here.
bool H_Change(Construction& c, int32_t id, double newHeight, int16_t side, GeometryContext& ctx)
{
    const QString op = QStringLiteral("H_Change");
    const Element* e = c.find(id);
    if (!e) {
        ctx.log.error(QString::number(kNoCurrentRecord) + QStringLiteral("Error H_Change - No current record"));
        return false;
    }
    if (!(newHeight > 0)) {
        ctx.log.error(sizeRefusal(op, newHeight));
        return false;
    }
    const double diff = vb::Round(newHeight, 1) - vb::Round(e->Real_y_down - e->Real_y_up, 1);
    if (diff == 0)
        return false;
    Movable_Element up, down;
    if (side == 0) {
        down = Down_Movable_ID(c, id, ctx);
    } else if (side == 1) {
        up = Up_Movable_ID(c, id, ctx);
    } else {
        // With a free choice the lower beam is moved; the upper one serves only when the downward
        // walk finds no beam.
        up = Up_Movable_ID(c, id, ctx);
        down = Down_Movable_ID(c, id, ctx);
        if (down.Typ == 20)
            up = {};
    }
    auto move = [&](Construction& t) {
        if (down.Typ == 20) {
            Element& beam = t.at(down.Id);
            beam.Y_up += diff;
            beam.Y_down += diff;
        } else if (up.Typ == 20) {
            Element& beam = t.at(up.Id);
            beam.Y_up -= diff;
            beam.Y_down -= diff;
        }
    };
    try {
        return tryMove(c, move, newSizeRefusal(op, id), ctx);
    } catch (const std::exception& ex) {
        ctx.log.error(QString::number(errorNumber(ex)) + QStringLiteral("Error H_Change - ") +
                      QString::fromStdString(ex.what()));
        return false;
    }
}

// Reads the ids in brackets in their order and keeps duplicates: "(12) (7)" gives 12 and 7. Text
// between the pieces is ignored, and a piece that is not an integer, such as "(x)", is skipped.
QList<int32_t> selectedIdList(const QString& selectedIds)
{
    QList<int32_t> ids;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = selectedIds.indexOf(u'(', pos);
        if (open < 0)
            break;
        const qsizetype close = selectedIds.indexOf(u')', open + 1);
        if (close < 0)
            break;  // a piece without ")" ends the selection
        bool ok = false;
        const int32_t id = selectedIds.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
        if (ok)
            ids.append(id);
        pos = close + 1;
    }
    return ids;
}

namespace {

// One selected element as it was before the alignment moves anything: its sides, and what
// Left_Movable_ID and Right_Movable_ID found next to it. The coordinates are not refreshed after a
// move, so width() keeps giving the old width; only Done changes.
struct AlignRec {
    int32_t Id = 0;
    double Real_x_up = 0, Real_x_down = 0;
    int32_t Left_Id = 0;
    int16_t Left_Typ = 0;
    int32_t Right_Id = 0;
    int16_t Right_Typ = 0;
    bool Done = false;
    double width() const { return Real_x_down - Real_x_up; }
};

// The entry that continues a chain from `from` on the given side.
int nextEntry(const QList<AlignRec>& recs, const AlignRec& from, bool toRight)
{
    // Two entries are neighbours when they share a beam or when their holding cells are brothers.
    // Wing 5 has Right_Id 4 and its brother, wing 8, has Left_Id 7, which is 4 + 3; unlike
    // brotherCell, this match needs ids exactly three apart. The first match wins, and -1 means
    // the chain ends.
    for (int b = 0; b < recs.size(); ++b) {
        const AlignRec& k = recs[b];
        if (toRight) {
            if ((from.Right_Typ == 10 && k.Left_Id == from.Right_Id + 3) ||
                (from.Right_Typ == 20 && k.Left_Id == from.Right_Id))
                return b;
        } else {
            if ((from.Left_Typ == 10 && k.Right_Id + 3 == from.Left_Id) ||
                (from.Left_Typ == 20 && k.Right_Id == from.Left_Id))
                return b;
        }
    }
    return -1;
}

void Krenvirsh_L_Average(Construction& c, QList<AlignRec>& recs, int start, int stop, int16_t side,
                         double width, GeometryContext& ctx)
{
    // Side 0 walks to the right and side 1 to the left, in the direction of the edge being moved,
    // so each step settles one element and passes the difference on to the next. With widths 400
    // and 600, a target of 500 and side 0, the beam between them moves by 100 and the second
    // element is at 500 already.
    int current = start;
    // Each entry is visited at most once per walk, so the walk ends.
    QSet<int> visited;
    while (current >= 0 && !visited.contains(current)) {
        visited.insert(current);
        // L_Change measures the element in c, not in recs, so it sees the shifts of earlier steps.
        // A refused change is logged there and the walk goes on.
        L_Change(c, recs[current].Id, width, side, ctx);
        recs[current].Done = true;
        if (recs[current].Id == recs[stop].Id)
            return;
        current = nextEntry(recs, recs[current], side == 0);
    }
    if (current < 0)
        ctx.log.error(QStringLiteral("0 Error Krenvirsh_L_Average - the run ends before its last element"));
}

// Sorts elements by how their edge is found: 0 for frames and cells, 1 and 2 for the horizontal
// kinds of beam, -1 for what cannot be aligned, such as a vertical beam.
int16_t edgeKindOf(const Element& e)
{
    if (e.Typ == model::TypFrame || e.Typ == model::TypCell)
        return 0;
    if (e.isBeam() && (e.subtyp == model::SubBeamH || e.subtyp == model::SubBeamUpClose ||
                       e.subtyp == model::SubBeamDownClose))
        return 1;
    if (e.isBeam() && e.subtyp == model::SubBeamNullH)
        return 2;
    return -1;
}

// The lower (or upper) edge of an element as the alignments use it.
std::optional<double> alignEdge(const Element& e, bool lower, GeometryContext& ctx)
{
    switch (edgeKindOf(e)) {
    case 0:
        return lower ? e.Real_y_down : e.Real_y_up;
    case 1: {
        // The edge used lies Dim_out beyond the beam's real edge on either side. With real edges
        // at 790 and 810 and a Dim_out of 5, the lower edge is 815 and the upper one 785.
        const double out = ctx.findProfile(e.Up_prof).Dim_out;
        return lower ? e.Real_y_down + out : e.Real_y_up - out;
    }
    case 2:
        // This kind has one line for both edges, so lower plays no part.
        return e.Y_up;
    default:
        return std::nullopt;
    }
}

void adjustSteps(WorkingSession& session, const QString& selectedIds, bool lower);

void adjust(WorkingSession& session, const QString& selectedIds, bool lower)
{
    // A failing step (the work database refusing the snapshot or the rows)
    // ends the command with its line in the log and the construction as it
    // was; nothing escapes to the window.
    try {
        // The lambda returns true after an early return of adjustSteps as well; only an exception
        // takes the path to the log below.
        session.atomically([&] {
            adjustSteps(session, selectedIds, lower);
            return true;
        });
    } catch (const std::exception& ex) {
        session.context().log.error(QString::number(errorNumber(ex)) +
                                    QStringLiteral(" Error L_Adjust - ") +
                                    QString::fromStdString(ex.what()));
    }
}

void adjustSteps(WorkingSession& session, const QString& selectedIds, bool lower)
{
    GeometryContext& ctx = session.context();
    // Without a readable id nothing happens, not even a snapshot.
    if (selectedIdList(selectedIds).isEmpty())
        return;
    session.Working_Snapshot();
    const QList<int32_t> ids = selectedIdList(selectedIds);
    // Exactly two pieces and nothing after the second.
    if (ids.size() != 2 || !selectedIds.trimmed().endsWith(u')'))
        return;
    Construction& c = session.construction();
    // The second selected element gives the line; the first is the one brought to it.
    const Element* second = c.find(ids[1]);
    const Element* first = c.find(ids[0]);
    if (!first || !second) {
        ctx.log.error(QString::number(kNoCurrentRecord) + QStringLiteral(" Error L_Adjust - No current record"));
        return;
    }
    const std::optional<double> target = alignEdge(*second, lower, ctx);
    if (!target)
        return;
    const int16_t kind = edgeKindOf(*first);
    if (kind < 0)
        return;
    if (kind == 0) {
        const double height = first->Real_y_down - first->Real_y_up;
        // An element from 100 to 900 with a lower target of 950 gets the height 800 + 50 = 850
        // through its lower side; with an upper target of 80 it gets 800 + 20 = 820 through its
        // upper side.
        const double newHeight = lower ? height + (*target - first->Real_y_down)
                                       : height - (*target - first->Real_y_up);
        H_Change(c, ids[0], newHeight, lower ? 0 : 1, ctx);
    } else {
        // alignEdge has a value here because kind is 1 or 2. The difference of the edges is the
        // shift of the whole beam: from 815 to a target of 840 both Y values grow by 25.
        const double shift = *target - *alignEdge(*first, lower, ctx);
        const int32_t beamId = ids[0];
        // As a height change: a shift that leaves a neighbour no room is refused.
        tryMove(
            c,
            [beamId, shift](Construction& t) {
                Element& beam = t.at(beamId);
                beam.Y_up += shift;
                beam.Y_down += shift;
            },
            QStringLiteral("0 Error L_Adjust - moving element %1").arg(beamId), ctx);
    }
    session.store();
    session.redraw();
    session.redrawSelected();
}

}  // namespace

namespace {
void alignmentSteps(WorkingSession& session, const QString& selectedIds);
}

void L_Alignment(WorkingSession& session, const QString& selectedIds)
{
    // As the alignments: a failing step is logged and ends the command,
    // leaving the construction as it was.
    try {
        session.atomically([&] {
            alignmentSteps(session, selectedIds);
            return true;
        });
    } catch (const std::exception& ex) {
        session.context().log.error(QString::number(errorNumber(ex)) +
                                    QStringLiteral(" Error L_Alignment - ") +
                                    QString::fromStdString(ex.what()));
    }
}

namespace {
// Groups the selected frames or cells into runs of direct neighbours and lets Krenvirsh_L_Average
// bring each run to one width. A selected id without a row ends the command before anything has
// moved.
void alignmentSteps(WorkingSession& session, const QString& selectedIds)
{
    GeometryContext& ctx = session.context();
    Construction& c = session.construction();
    QList<int32_t> ids = selectedIdList(selectedIds);
    if (ids.isEmpty())
        return;
    session.Working_Snapshot();
    QList<AlignRec> recs;
    // 99 means that no kind is chosen yet. The first frame or cell in the selection sets it and
    // elements of another kind are skipped, so frames and cells are not mixed.
    int16_t kind = 99;
    for (int32_t id : ids) {
        const Element* e = c.find(id);
        if (!e) {
            ctx.log.error(QString::number(kNoCurrentRecord) + QStringLiteral(" Error L_Alignment - No current record"));
            return;
        }
        if (e->Typ != model::TypFrame && e->Typ != model::TypCell)
            continue;
        if (kind == 99)
            kind = e->Typ;
        if (e->Typ != kind)
            continue;
        AlignRec r;
        r.Id = id;
        r.Real_x_up = e->Real_x_up;
        r.Real_x_down = e->Real_x_down;
        // Both neighbours are looked up before the first move. The moves shift coordinates, not
        // ids, so the results serve for the whole command.
        const Movable_Element left = Left_Movable_ID(c, id, ctx);
        const Movable_Element right = Right_Movable_ID(c, id, ctx);
        r.Left_Id = left.Id;
        r.Left_Typ = left.Typ;
        r.Right_Id = right.Id;
        r.Right_Typ = right.Typ;
        recs.append(r);
    }
    if (recs.size() < 2)
        return;
    // Sorted from left to right so that the loop below meets a run at its leftmost entry. Equal
    // left edges keep the order of the selection.
    std::stable_sort(recs.begin(), recs.end(),
                     [](const AlignRec& a, const AlignRec& b) { return a.Real_x_up < b.Real_x_up; });
    double total = 0;
    for (const AlignRec& r : recs)
        total += r.width();
    // The mean over all the entries, not per run: widths 400, 600 and 800 give 600.
    const double target = total / recs.size();
    for (int i = 0; i < recs.size(); ++i) {
        if (recs[i].Done)
            continue;
        int last = i;
        int n = 1;
        double w = recs[i].width();
        const bool leftFree = recs[i].Left_Id > 0;
        QSet<int> inRun{i};
        for (;;) {
            // The run grows to the right as long as the next neighbour is selected too; inRun ends
            // it when the chain leads back to an entry already counted.
            const int k = nextEntry(recs, recs[last], true);
            if (k < 0 || inRun.contains(k))
                break;
            inRun.insert(k);
            ++n;
            w += recs[k].width();
            last = k;
        }
        const bool rightFree = recs[last].Right_Id > 0;
        // A run closed on both sides cannot change its total, so its own mean w / n is used: 400
        // and 600 become 500 each. With a free right side the walk goes left to right and its last
        // step moves that boundary; with only the left side free it starts at the last entry and
        // goes back with side 1.
        if (!leftFree && !rightFree)
            Krenvirsh_L_Average(c, recs, i, last, 0, w / n, ctx);
        else if (rightFree)
            Krenvirsh_L_Average(c, recs, i, last, 0, target, ctx);
        else
            Krenvirsh_L_Average(c, recs, last, i, 1, target, ctx);
    }
    session.store();
    session.redraw();
    session.redrawSelected();
}
}  // namespace

void Down_Adjust(WorkingSession& session, const QString& selectedIds) { adjust(session, selectedIds, true); }
void Up_Adjust(WorkingSession& session, const QString& selectedIds) { adjust(session, selectedIds, false); }

}  // namespace vx::geometry
