/*
 * Turns mouse and key input of the drawing window into selection changes and construction edits. A
 * press and drag stretch a band; the release divides screen coordinates by DrawScale, hit-tests
 * the rows and passes the object found to the current tool, which changes the selection or calls
 * the command runner. The hit tests walk the rows in id order, so ids decide which of two
 * overlapping elements wins. Arrow-key moves and typed dimensions also run as commands, checked on
 * a recalculated copy before they stand. The selection is a text of "(id)" tokens kept in two
 * places that must change together.
 */
#include "drawing/draw_form_model.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "drawing/new_module.h"
#include "drawing/renderer.h"
#include "geometry/cut_dimensions.h"
#include "geometry/glass_outline.h"
#include "geometry/recalculation.h"
#include "formula/formula.h"
#include "model/addon_records.h"
#include "model/command_runner.h"
#include "model/edit_context.h"
#include "platform/vb/vb_number.h"

#include <QRandomGenerator>
#include <cmath>
#include <limits>
#include <optional>

namespace vx::drawing {

namespace {

// The position in this table is the tool's code, so the order has to follow the tool constants.
// toolCode compares against these spellings as they stand, so changing one changes which names are
// recognised.
const char* const kToolNames[kToolCount] = {
    "SELECT", "H_BEAM", "V_BEAM", "MULTI_H_BEAM", "MULTI_V_BEAM", "WINDOW", "DOWBLE_WINDOW", "DOOR",
    "DOWBLE_DOOR", "MULTI_WINDOW", "FRAME", "CORNER_TYPE", "OPENING", "CUT", "ARC", "NULL_H_BEAM",
    "NULL_V_BEAM", "NULL_MULTI_H_BEAM", "NULL_MULTI_V_BEAM", "UP_CLOSE_BEAM", "DOWN_CLOSE_BEAM",
    "LEFT_CLOSE_BEAM", "RIGHT_CLOSE_BEAM", "REMOVE", "SLIDING_WINDOW", "HARDWARE", "HANDLE",
    "UP_LEFT_FRAME", "DOWN_LEFT_FRAME", "UP_RIGHT_FRAME", "DOWN_RIGHT_FRAME",
};

const QString kDrawWindow = QStringLiteral("Draw_Form");

// All four edges are excluded, so a point on the line shared by two boxes belongs to neither.
bool strictlyIn(const model::Element& e, double x, double y)
{
    return e.Real_x_up < x && x < e.Real_x_down && e.Real_y_up < y && y < e.Real_y_down;
}

// Edges count as inside. For a frame's inner cell this gives the border line to the cell, not to
// the frame around it.
bool inWithEdges(const model::Element& e, double x, double y)
{
    return e.Real_x_up <= x && x <= e.Real_x_down && e.Real_y_up <= y && y <= e.Real_y_down;
}

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// MinDbl: b when both are equal.
double minDbl(double a, double b) { return a < b ? a : b; }

// The row after it in id order: a frame's or wing's inner cell.
const model::Element* nextRow(const model::Construction& c, int32_t id)
{
    // upper_bound finds the first id greater than the given one, so gaps in the numbering do not
    // matter. The last row has no successor and gives null.
    auto it = c.rows.upper_bound(id);
    return it == c.rows.end() ? nullptr : &it->second;
}

// Rounds first and checks the range afterwards, so a value is judged by the integer it would
// become.
int32_t roundToInt32(double v)
{
    const double r = vb::Round(v);
    // The test is written as a negated "in range" because NaN fails every comparison and so ends
    // in the exception too, instead of reaching the cast.
    if (!(r >= double(std::numeric_limits<int32_t>::min()) && r <= double(std::numeric_limits<int32_t>::max())))
        throw std::overflow_error("Overflow");
    return int32_t(r);
}

// A row read with a Null box holds 0 there; a walk over boxes must not
// take it for one reaching the module's edge.
void requireBox(const model::Element& e)
{
    // One Null among the four coordinates is enough to throw. The exception ends the caller's
    // whole walk, not just this row.
    for (const char* field : {"Real_x_up", "Real_x_down", "Real_y_up", "Real_y_down"})
        if (e.nullNumbers.contains(QLatin1String(field)))
            throw std::runtime_error(geometry::nullNumbersText(e).toStdString());
}

// The ids a selection text names, in its order.
QList<int32_t> selectionIds(const QString& selectedIds)
{
    // The outer brackets are cut off and the rest is split at ")(": "(3)(7)" becomes "3)(7" and
    // then 3 and 7. Empty pieces and pieces that are no integer are skipped without a message, and
    // repeated ids are kept.
    QList<int32_t> ids;
    const QString t = selectedIds.trimmed();
    if (t.size() < 2)
        return ids;
    const QString inner = t.mid(1, t.size() - 2);
    if (inner.trimmed().isEmpty())
        return ids;
    for (const QString& piece : inner.split(QStringLiteral(")("))) {
        if (piece.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int32_t id = piece.trimmed().toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

}  // namespace

QString toolName(int code)
{
    // A code outside the table gives a null string, so the array is not read out of bounds.
    if (code < 0 || code >= kToolCount)
        return {};
    return QString::fromLatin1(kToolNames[code]);
}

// Case is ignored. An unknown name gives -1, which toolName in turn answers with a null string.
int toolCode(const QString& name)
{
    for (int i = 0; i < kToolCount; ++i)
        if (name.compare(QLatin1String(kToolNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The brackets are part of the token so that ids cannot match inside one another: "(1)" is not
// found in "(12)", while a bare "1" would be.
QString selectionToken(int32_t id) { return u'(' + QString::number(id) + u')'; }

// Works on a copy and removes each occurrence of the token, so an id that got in twice is gone
// afterwards as well.
QString withoutToken(const QString& selectedIds, int32_t id)
{
    QString s = selectedIds;
    s.remove(selectionToken(id));
    return s;
}

// ---- hit tests ----

Selected_Object hitObject(const model::Construction& c, int32_t x, int32_t y, int viewMode)
{
    // Tries the element kinds in a fixed order for the given layer and returns the first hit; a
    // miss leaves the default object. In the construction layer frames come before beams and beams
    // before cells, so a click that would fit several kinds goes to the first of these.
    Selected_Object o;
    if (c.rows.empty())
        return o;
    const model::Element& root = c.rows.begin()->second;
    // Only the left and top edges of the first row limit the search here. The right and bottom
    // stay open because a sub-frame's hit box can be stretched downwards below.
    if (!(x >= root.Real_x_up && y >= root.Real_y_up))
        return o;
    auto take = [&o](const model::Element& e, int16_t kind) {
        o.Id = e.Id;
        o.Kind = kind;
        o.subtyp = e.subtyp;
        o.Braders_count = e.Braders_count;
        o.Braders_index = e.Braders_index;
    };
    if (viewMode == LayerConstruction) {
        // Walks from the highest id down, so of two frames that both fit the point the one with
        // the higher id is taken.
        for (auto it = c.rows.rbegin(); it != c.rows.rend(); ++it) {
            const model::Element& e = it->second;
            if (e.Typ != model::TypFrame)
                continue;
            // A copy is stretched, not the row itself, since this is a test only. With Real_y_down
            // 1000 and a first sill of Index 0 and Dist 30 the box reaches down to 1055, so a
            // click on the sill picks the sub-frame.
            model::Element box = e;
            if (e.subtyp == model::SubFrame) {
                const QList<model::SillRecord> sills = model::readSills(e.exNodes);
                if (!sills.isEmpty() && sills.first().Index == 0)
                    box.Real_y_down = e.Real_y_down + 20 + sills.first().Dist + 5;
            }
            // A frame is hit only on its border: inside its box but outside the next row's box,
            // edges included. A click within the opening falls through to the beams and cells.
            const model::Element* inner = nextRow(c, e.Id);
            if (strictlyIn(box, x, y) && !(inner && inWithEdges(*inner, x, y))) {
                take(e, KindFrame);
                return o;
            }
        }
    }
    // In this layer the whole area of a frame counts, opening included, and sub-frames are passed
    // over. The return after the loop keeps beams and cells from being found here.
    if (viewMode == LayerNets) {
        for (auto it = c.rows.rbegin(); it != c.rows.rend(); ++it) {
            const model::Element& e = it->second;
            if (e.Typ == model::TypFrame && e.subtyp != model::SubFrame && strictlyIn(e, x, y)) {
                take(e, KindFrame);
                // Frames with Relation 4 to 7 are reported as beams, so the caller takes its beam
                // branch for them although the row is a frame.
                if (e.Relation >= 4 && e.Relation <= 7)
                    o.Kind = KindBeam;
                return o;
            }
        }
        return o;
    }
    if (viewMode == LayerConstruction) {
        for (auto it = c.rows.rbegin(); it != c.rows.rend(); ++it) {
            const model::Element& e = it->second;
            if (e.Typ == model::TypBeam && strictlyIn(e, x, y)) {
                take(e, KindBeam);
                return o;
            }
        }
    }
    if (viewMode == LayerConstruction || viewMode == LayerBlinds) {
        for (auto it = c.rows.rbegin(); it != c.rows.rend(); ++it) {
            const model::Element& e = it->second;
            if ((e.subtyp == 12 || e.subtyp == 14 || e.subtyp == 15) && strictlyIn(e, x, y)) {
                take(e, KindCell);
                using model::Corner;
                // Each corner's command is reduced to 1 or 0, with other values counting as 0.
                // applyTool offers the four corner-frame tools only where the flag is 1.
                o.Up_left_command = e.corner[model::UpLeft].command == 1 ? 1 : 0;
                o.Down_left_command = e.corner[model::DownLeft].command == 1 ? 1 : 0;
                o.Up_right_command = e.corner[model::UpRight].command == 1 ? 1 : 0;
                o.Down_right_command = e.corner[model::DownRight].command == 1 ? 1 : 0;
                return o;
            }
        }
    }
    return o;
}

// Unlike hitObject, a click anywhere inside the frame counts, the opening included. The highest id
// wins, and 0 means that no frame was found.
int32_t Define_Selected_Frame(const model::Construction& c, int32_t x, int32_t y)
{
    if (c.rows.empty() || !inWithEdges(c.rows.begin()->second, x, y))
        return 0;
    for (auto it = c.rows.rbegin(); it != c.rows.rend(); ++it)
        if (it->second.Typ == model::TypFrame && strictlyIn(it->second, x, y))
            return it->first;
    return 0;
}

// Finds the frame whose border was clicked and, if the point is near enough, which of its corners.
// A hit away from the corners still returns the frame's id, with Code left at its default.
Frame_Pick Define_Selected_Frame_Corner(const model::Construction& c, int32_t x, int32_t y)
{
    Frame_Pick p;
    if (c.rows.empty() || !inWithEdges(c.rows.begin()->second, x, y))
        return p;
    for (auto it = c.rows.begin(); it != c.rows.end(); ++it) {
        const model::Element& e = it->second;
        if (e.Typ != model::TypFrame)
            continue;
        auto innerIt = std::next(it);
        const model::Element* inner = innerIt == c.rows.end() ? nullptr : &innerIt->second;
        // A frame that is not hit on its border is left together with the row after it, its inner
        // cell. Moving the iterator here and again in the loop head skips that cell.
        if (!strictlyIn(e, x, y) || (inner && inWithEdges(*inner, x, y))) {
            if (inner)
                it = innerIt;  // the walk goes on after the inner cell
            continue;
        }
        p.Id = inner ? inner->Id - 1 : e.Id;
        // The catch radius is a fifth of the shorter side: 100 for a frame of 500 by 1000. Circles
        // of that size around the four corners cannot overlap, so the order of the table below
        // does not affect the result.
        const double t = minDbl(e.realWidth() / 5, e.realHeight() / 5);
        const struct { double x, y; int16_t code; } corners[] = {
            {e.Real_x_up, e.Real_y_up, 9}, {e.Real_x_down, e.Real_y_up, 10},
            {e.Real_x_down, e.Real_y_down, 12}, {e.Real_x_up, e.Real_y_down, 11}};
        for (const auto& k : corners)
            if (distance(k.x, k.y, x, y) < t) {
                p.Code = k.code;
                break;
            }
        return p;
    }
    return p;
}

// Finds the side of a frame whose midpoint lies near the point. A frame that contains the point
// but has no midpoint in reach is passed over, and the walk goes on to frames with lower ids.
Frame_Pick Define_Selected_Frame_Side(const model::Construction& c, int32_t x, int32_t y)
{
    Frame_Pick p;
    if (c.rows.empty() || !inWithEdges(c.rows.begin()->second, x, y))
        return p;
    for (auto it = c.rows.rbegin(); it != c.rows.rend(); ++it) {
        const model::Element& e = it->second;
        if (e.Typ != model::TypFrame || !strictlyIn(e, x, y))
            continue;
        // The radius is half the shorter side, so the circles can overlap and the table's order
        // decides. In a frame from 0 to 1000 both ways, the point 200, 200 is about 361 from both
        // the left and the top midpoint; left is tested first, so code 3 is returned.
        const double t = minDbl(e.realWidth(), e.realHeight()) / 2;
        const double mx = (e.Real_x_up + e.Real_x_down) / 2, my = (e.Real_y_up + e.Real_y_down) / 2;
        const struct { double x, y; int16_t code; } sides[] = {
            {e.Real_x_up, my, 3}, {e.Real_x_down, my, 1}, {mx, e.Real_y_up, 0}, {mx, e.Real_y_down, 2}};
        for (const auto& s : sides)
            if (distance(s.x, s.y, x, y) < t)
                return Frame_Pick{e.Id, s.code};
    }
    return p;
}

// Picks the nearest of the module's four corners, however far away it is, and returns 9 to 12, or
// 0 for a point outside the root box. The comparisons are strict, so on a tie the corner tested
// earlier stays: the exact centre gives 9.
int16_t Define_Selected_Modul_Corner(const model::Construction& c, int32_t x, int32_t y)
{
    if (c.rows.empty())
        return 0;
    const model::Element& r = c.rows.begin()->second;
    if (!inWithEdges(r, x, y))
        return 0;
    int16_t code = 9;
    double d = distance(x, y, r.Real_x_up, r.Real_y_up);
    if (const double v = distance(x, y, r.Real_x_down, r.Real_y_up); v < d)
        code = 10, d = v;
    if (const double v = distance(x, y, r.Real_x_down, r.Real_y_down); v < d)
        code = 12, d = v;
    if (const double v = distance(x, y, r.Real_x_up, r.Real_y_down); v < d)
        code = 11, d = v;
    return code;
}

// Builds the smallest rectangle around the selected rows, in whole drawing units. Ids without a
// row are skipped, and a selection without any known row gives the default rectangle.
SelectionRect GetNewSelsctionReac(const model::Construction& c, const QString& selectedIds)
{
    SelectionRect r;
    bool found = false;
    for (int32_t id : selectionIds(selectedIds)) {
        const model::Element* e = c.find(id);
        if (!e)
            continue;
        const int32_t x1 = roundToInt32(e->Real_x_up), y1 = roundToInt32(e->Real_y_up);
        const int32_t x2 = roundToInt32(e->Real_x_down), y2 = roundToInt32(e->Real_y_down);
        // The first row found sets the rectangle as a whole. Starting the minimum from the default
        // values instead could pull the rectangle towards a point that no element covers.
        if (!found) {
            r = {x1, y1, x2, y2};
            found = true;
        } else {
            r.X1 = std::min(r.X1, x1);
            r.Y1 = std::min(r.Y1, y1);
            r.X2 = std::max(r.X2, x2);
            r.Y2 = std::max(r.Y2, y2);
        }
    }
    return r;
}

// ---- the window's logic ----

void DrawFormModel::setSelectedIds(const QString& ids)
{
    // The drawing and the edit context each hold the selection text. Changes go through here so
    // that the two cannot drift apart.
    m_drawing.SelectedIds = ids;
    m_edit.SelectedIds = ids;
}

// Besides the text this clears the record of the last selected wing and tells the window, so
// neither keeps pointing at an element that is no longer selected.
void DrawFormModel::dropSelection()
{
    setSelectedIds(QString());
    lastSel = {};
    if (hooks.selectionDropped)
        hooks.selectionDropped();
}

bool DrawFormModel::isIn(int32_t id) const { return model::isSelected(m_drawing.SelectedIds, id); }

// Adds the token without looking for it first; callers test isIn beforehand to keep the text free
// of duplicates.
void DrawFormModel::append(int32_t id) { setSelectedIds(m_drawing.SelectedIds + selectionToken(id)); }

QString DrawFormModel::text(int n) const { return hooks.langText ? hooks.langText(n) : QString(); }

std::array<QString, 3> DrawFormModel::blindOf(int32_t cellId) const
{
    // The hook has priority when it is set. Otherwise the blind is read from the cell's own
    // record. Callers use the second entry as the selection text of the covered cells and take an
    // empty one to mean that there is no blind.
    if (hooks.GetBlindsType)
        return hooks.GetBlindsType(QString::number(cellId));
    // The blind keys of an ordinary cell; none for any other row.
    const model::Element* e = m_c.find(cellId);
    if (!e || e->Typ != model::TypCell || e->subtyp != 12)
        return {};
    const model::BlindRecord b = model::readBlind(e->exNodes);
    return {b.Id, b.SelStr, b.CrC};
}

void DrawFormModel::redraw()
{
    if (m_redraw)
        m_redraw();
}

// Without a renderer the draw helpers do nothing, so the selection logic runs the same with no
// picture behind it.
void DrawFormModel::drawBeam(int32_t id, int32_t colour)
{
    if (m_renderer)
        m_renderer->Visu_beam(id, m_drawing.DrawPenWidth, colour, ModeScreen);
}

void DrawFormModel::drawCell(int32_t id, int32_t colour)
{
    if (m_renderer)
        m_renderer->Visu_Cell_N(id, colour, ModeScreen);
}

// The hatch is drawn before the frame so that the frame's lines lie on top of it. The added
// elements follow in the same colour, so the whole frame changes colour together.
void DrawFormModel::drawFrame(int32_t id, int32_t colour, bool hatch)
{
    if (!m_renderer)
        return;
    if (hatch)
        m_renderer->Visu_Frame_Hatch(id, m_drawing.DrawPenWidth, colour, ModeScreen);
    m_renderer->Visu_Frame(id, m_drawing.DrawPenWidth, colour, ModeScreen);
    m_renderer->Visu_AddElements(colour, ModeScreen, id);
}

// Looks for a dimension label before any element. A hit on a label fills the edit box, remembers
// which dimension it belongs to for Dim_Text_Enter, and returns an empty object, so the tools see
// a click on nothing.
Selected_Object DrawFormModel::Define_Selected_object()
{
    if (m_c.rows.empty())
        return {};
    const model::Element& root = m_c.rows.begin()->second;
    if (m_drawing.ViewMode == LayerConstruction) {
        const QList<DimEdge>* list = nullptr;
        bool vertical = false;
        // Right of the module lie the labels of the Y list, below it those of the X list. A point
        // that is both right and below is looked up in the Y list only.
        if (Mouse_X > root.Real_x_down) {
            list = &m_drawing.dimEdges.Y;
            vertical = true;
        } else if (Mouse_Y > root.Real_y_down) {
            list = &m_drawing.dimEdges.X;
        }
        if (list) {
            for (qsizetype i = 0; i < list->size(); ++i) {
                const DimEdge& d = list->at(i);
                if (!(d.Text_x1 < Mouse_X && Mouse_X < d.Text_x2 && d.Text_y1 < Mouse_Y && Mouse_Y < d.Text_y2))
                    continue;
                // The last entry shows its full position, as do all entries when Draw_Dimensions
                // is 1. The others show the distance from the previous one: with Prev_Pos 400 and
                // Pos 1000 the box reads 600.
                const bool whole = i == list->size() - 1 || m_drawing.dimFlags.Draw_Dimensions == 1;
                // Label boxes are stored in drawing units, so they are scaled back to screen units
                // to place the edit box over the label.
                Dim_Text.left = d.Text_x1 * m_drawing.DrawScale;
                Dim_Text.top = d.Text_y1 * m_drawing.DrawScale;
                Dim_Text.text = QString::number(whole ? d.Pos : d.Pos - d.Prev_Pos, 'g', 15);
                Dim_Text.visible = true;
                DimEditIndex = int32_t(i);
                DimEditVertical = vertical ? 1 : 0;
                return {};
            }
        }
    }
    // A click beside the labels closes an edit box left open by an earlier click.
    Dim_Text.visible = false;
    return hitObject(m_c, Mouse_X, Mouse_Y, m_drawing.ViewMode);
}

// Adds to the selection what the band touches, and paints it red. It does not clear the existing
// selection; that is up to the caller, which is what lets selectTool repeat it in the blinds
// layer. Errors are logged here and do not reach the caller, and elements added before the error
// stay selected.
void DrawFormModel::Multi_select()
{
    try {
        if (m_drawing.DrawScale == 0)
            throw std::runtime_error("Division by zero");
        // The start of the upper line and the end of the lower line are opposite corners of the
        // band. A drag to the left or upwards gives them in reverse order, so they are swapped to
        // keep x1, y1 the smaller pair.
        double x1 = Line_up.X1 / m_drawing.DrawScale, y1 = Line_up.Y1 / m_drawing.DrawScale;
        double x2 = Line_down.X2 / m_drawing.DrawScale, y2 = Line_down.Y2 / m_drawing.DrawScale;
        if (x2 < x1)
            std::swap(x1, x2);
        if (y2 < y1)
            std::swap(y1, y2);
        lastSel = {};
        const int view = m_drawing.ViewMode;
        // The net lookups write to a throwaway log, so a question asked only for selecting puts no
        // message before the user.
        model::EngineLog quiet;
        for (auto it = m_c.rows.begin(); it != m_c.rows.end(); ++it) {
            const model::Element& e = it->second;
            requireBox(e);
            // dx and dy are the lengths that band and box have in common. A band from 100 to 300
            // and a box from 250 to 600 give 50; a negative value means that there is a gap
            // between them.
            const double dx = std::min(x2, e.Real_x_down) - std::max(x1, e.Real_x_up);
            const double dy = std::min(y2, e.Real_y_down) - std::max(y1, e.Real_y_up);
            const bool strict = dx > 0 && dy > 0;
            if (e.Typ == model::TypFrame && strict) {
                auto innerIt = std::next(it);
                if (innerIt != m_c.rows.end()) {
                    const model::Element& in = innerIt->second;
                    requireBox(in);
                    // A band lying wholly within the opening does not touch the frame's profile,
                    // so the frame is left out and only what is inside it can be selected.
                    if (x1 > in.Real_x_up && y1 > in.Real_y_up && x2 < in.Real_x_down && y2 < in.Real_y_down)
                        continue;
                }
                if (!(view == LayerConstruction || (view == LayerNets && e.isWing())))
                    continue;
                const QString idText = QString::number(e.Id);
                if (!isIn(e.Id)) {
                    append(e.Id);
                    // Only the wing with Braders_n 1 is counted, so a group of several wings adds
                    // one to Count and its size goes to GroupSize. Source 1 marks a wing taken by
                    // the band; a click sets 2.
                    if (e.isWing() && e.Braders_n == 1) {
                        // Count is a 16-bit number, so the limit is tested before the increment
                        // rather than letting it wrap.
                        if (lastSel.Count == std::numeric_limits<int16_t>::max())
                            throw std::overflow_error("Overflow");
                        ++lastSel.Count;
                        lastSel.WingId = e.Id;
                        lastSel.GroupSize = e.Braders_count;
                        lastSel.Source = 1;
                    }
                    const bool net = view == LayerNets && !mosquitoNetOf(m_c, idText, e.Braders_index, quiet).isEmpty();
                    drawFrame(e.Id, kRed, net);
                }
                // A net can be shared by several wings of a group, so its other wings join the
                // selection even if the band missed them. When the walk reaches one of them later,
                // isIn keeps it from being added again.
                if (view == LayerNets && e.isWing() && e.Braders_count > 1) {
                    const QString list = mosquitoBrothers(m_c, idText, e.Braders_index, quiet);
                    if (!list.isEmpty())
                        for (const QString& b : list.split(u'|')) {
                            const int32_t bid = roundToInt32(common::ValNum(QVariant(b)));
                            if (!isIn(bid)) {
                                append(bid);
                                if (m_renderer) {
                                    m_renderer->Visu_Frame_Hatch(bid, m_drawing.DrawPenWidth, kRed, ModeScreen);
                                    m_renderer->Visu_Frame(bid, m_drawing.DrawPenWidth, kRed, ModeScreen);
                                }
                            }
                        }
                }
            } else if (e.Typ == model::TypBeam) {
                // For a beam, touching is enough: dx or dy may be 0. This also lets a beam whose
                // box has no thickness be picked, which a test for common area would rule out.
                if (view == LayerConstruction && dx >= 0 && dy >= 0 && !isIn(e.Id)) {
                    append(e.Id);
                    drawBeam(e.Id, kRed);
                }
            } else if (e.Typ == model::TypCell && e.subtyp == 12 && strict &&
                       (view == LayerConstruction || view == LayerBlinds)) {
                // A blind is selected as a whole, so each cell named in its selection text is
                // added, including those outside the band. The cell itself follows below if that
                // text did not name it.
                if (view == LayerBlinds && !isIn(e.Id)) {
                    const std::array<QString, 3> blind = blindOf(e.Id);
                    if (!blind[1].isEmpty()) {
                        if (m_renderer)
                            m_renderer->Paint_Blinds(blind[0], blind[1], blind[2], ModeScreen, kRed);
                        for (int32_t id : selectionIds(blind[1]))
                            if (!isIn(id))
                                append(id);
                    }
                }
                if (!isIn(e.Id)) {
                    append(e.Id);
                    drawCell(e.Id, kRed);
                }
            }
        }
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error  ") + kDrawWindow + QStringLiteral("  Multi_select - ") +
                    QString::fromStdString(ex.what()));
    }
}

// Starts a band by collapsing its four lines onto the pressed point. The flag is cleared first, so
// a press refused for a closed module, a zero scale or another tool also leaves dragTo without
// effect.
void DrawFormModel::pressAt(double x, double y)
{
    m_pressed = false;
    if ((moduleOpen && !moduleOpen()) || m_drawing.DrawScale == 0 || tools.CurTool != SELECT)
        return;
    m_pressed = true;
    for (BandLine* l : {&Line_up, &Line_down, &Line_left, &Line_right})
        *l = BandLine{x, y, x, y};
}

void DrawFormModel::dragTo(double x, double y)
{
    if (!m_pressed || (moduleOpen && !moduleOpen()) || m_drawing.DrawScale == 0 || tools.CurTool != SELECT)
        return;
    // Until the band has started the lines still hold the pressed point, so this is the distance
    // from there in screen units. A move of 100 by 150 gives about 180 and is still a click; 150
    // by 150 gives about 212 and starts the band.
    const double d = std::sqrt(vb::Round((y - Line_down.Y2) * (y - Line_down.Y2) + (x - Line_up.X1) * (x - Line_up.X1)));
    if (!(d > 200 || Start_Selection))
        return;
    // Once set, the band follows the pointer even when it comes back within 200 of the start.
    Start_Selection = true;
    // The pressed point stays in the start of the upper and left lines while the other ends move,
    // so the four lines keep forming one rectangle.
    Line_up.X2 = x;
    Line_down.X2 = x;
    Line_down.Y1 = y;
    Line_down.Y2 = y;
    Line_left.Y2 = y;
    Line_right.X1 = x;
    Line_right.X2 = x;
    Line_right.Y2 = y;
}

// Carries out the current tool at the release point. The coordinates become whole drawing units,
// the object under them is found, the tool is applied, and the follow-up hooks run only if no
// command failed in between.
void DrawFormModel::Form_MouseUp(int button, int /*shift*/, double x, double y)
{
    m_pressed = false;
    if (hooks.setCurAction)
        hooks.setCurAction(QStringLiteral("Draw - ") +
                           QString::number(std::lround(QRandomGenerator::global()->generateDouble() * 999999)));
    lastSel = {};
    if ((moduleOpen && !moduleOpen()) || m_drawing.DrawScale == 0 || m_c.rows.empty())
        return;
    // The runner's failure count is compared before and after, which shows a failed command even
    // where the tool code ignores what the command returned.
    const int64_t failuresBefore = m_runner ? m_runner->failures() : 0;
    try {
        Mouse_X = roundToInt32(x / m_drawing.DrawScale);
        Mouse_Y = roundToInt32(y / m_drawing.DrawScale);
        const Selected_Object o = Define_Selected_object();
        const int32_t counterBefore = m_c.IdCounter;
        if (hooks.markAddOnNode)
            hooks.markAddOnNode(0);
        // beamPositionTyped sets this flag when it has to ask for a distance, so it must be
        // cleared before the tool runs.
        m_positionAsked = false;
        applyTool(button, o, counterBefore);
        if (hooks.logEvent)
            hooks.logEvent(QStringLiteral("Obj_pointer=") + QString::number(tools.CurTool) +
                           QStringLiteral("; Selected_Object.Id=") + QString::number(o.Id));
        // A left click uses the tool up and goes back to SELECT; a right click keeps it for
        // another use. It is also kept when a distance was asked for, so the user can type it and
        // click again.
        if (button == 1 && !m_positionAsked) {
            tools.CurTool = SELECT;
            if (hooks.toolDone)
                hooks.toolDone();
        }
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error  ") + kDrawWindow + QStringLiteral("  Form_Mouseup - ") +
                    QString::fromStdString(ex.what()));
        if (hooks.setCurAction)
            hooks.setCurAction(QString());
        return;
    }
    // A command that failed left the construction as it was, and the
    // recovery copy holds it already: its failure is the one message.
    const bool failed = m_runner && m_runner->failures() != failuresBefore;
    if (!failed && hooks.afterRelease)
        hooks.afterRelease();
    if (!failed && hooks.saveRecoveryCopy)
        hooks.saveRecoveryCopy();
    if (hooks.setCurAction)
        hooks.setCurAction(QString());
}

// Tells whether a single-beam tool has a usable position for this cell. Tools that need no typed
// position pass at once. On false applyTool issues no command.
bool DrawFormModel::beamPositionTyped(int tool, int32_t cellId)
{
    // The palette's box and the text that asks for it.
    const QString* box = nullptr;
    int asking = 0;
    switch (tool) {
    case H_BEAM: box = &m_edit.H_Beam_Text; asking = 28; break;
    case V_BEAM: box = &m_edit.V_Beam_Text; asking = 29; break;
    case NULL_H_BEAM: box = &m_edit.Null_H_Beam_Text; asking = 32; break;
    case NULL_V_BEAM: box = &m_edit.Null_V_Beam_Text; asking = 33; break;
    default: return true;
    }
    QString t = box->trimmed();
    // A decimal comma is accepted as well: "450,5" is read as 450.5.
    t.replace(u',', u'.');
    bool ok = false;
    const double line = t.toDouble(&ok);
    // A line on or beyond the cell's edges would leave a piece without area.
    const bool vertical = tool == V_BEAM || tool == NULL_V_BEAM;
    // An unreadable number counts as inside here, since the next test refuses it anyway. An
    // unknown cell is not judged either. Otherwise the line must lie strictly between the edges:
    // in a cell from 0 to 1000, 999 passes and 1000 does not.
    const bool inside = !ok || !m_c.contains(cellId) ||
                        (vertical ? m_c.at(cellId).X_up < line && line < m_c.at(cellId).X_down
                                  : m_c.at(cellId).Y_up < line && line < m_c.at(cellId).Y_down);
    if (ok && inside) {
        if (hooks.paletteNotice)
            hooks.paletteNotice(QString());
        return true;
    }
    // An empty, mistyped or misplaced distance asks for the distance and
    // changes nothing; the palette, where it is typed, says so too, and what
    // to do.
    const QString notice = hooks.paletteText
                               ? hooks.paletteText(asking) + QStringLiteral(" - ") + hooks.paletteText(ok ? 40 : 39)
                               : QString();
    m_log.message(notice, 5003);
    if (hooks.paletteNotice)
        hooks.paletteNotice(notice);
    // Keeps the tool in hand after this click; see the test in Form_MouseUp.
    m_positionAsked = true;
    return false;
}

// Checks both boxes before CUT or ARC reads them. An empty box is accepted, and the first one that
// holds unreadable text is named in the notice. The position flag stays unset, so a left click
// refused here still puts the tool down.
bool DrawFormModel::cornerSizesTyped(const QString& l, const QString& h)
{
    for (const QString& box : {l, h}) {
        const QString t = box.trimmed();
        if (t.isEmpty() || common::parseEitherNumber(t))
            continue;
        // Read as 0 it would take the corner's cut away without a word.
        const QString notice = (hooks.paletteText ? hooks.paletteText(38) : QString()) + QStringLiteral(" - ") + t;
        m_log.message(notice, 5003);
        if (hooks.paletteNotice)
            hooks.paletteNotice(notice);
        return false;
    }
    if (hooks.paletteNotice)
        hooks.paletteNotice(QString());
    return true;
}

// Maps the current tool to its command. SELECT and REMOVE are handled ahead of the runner test
// because they change the selection even without a runner. Tools that work on a cell do nothing
// when the click hit something else.
void DrawFormModel::applyTool(int button, const Selected_Object& o, int32_t counterBefore)
{
    (void)counterBefore;  // the runner recalculates the whole module after each command
    const int tool = tools.CurTool;
    if (tool == SELECT) {
        selectTool(button, o);
        return;
    }
    if (tool == REMOVE) {
        removeTool(o);
        return;
    }
    if (!m_runner)
        return;
    model::CommandRunner& r = *m_runner;
    const bool cell = o.Kind == KindCell;
    if (cell && !beamPositionTyped(tool, o.Id))
        return;
    switch (tool) {
    // The numbers passed for beams, such as 21 and 27 for horizontal or 22 and 28 for vertical
    // ones, are those that Move_Selected_Beem and Dim_Text_Enter later test as a beam's subtyp.
    // They have to stay the same in these places.
    case H_BEAM: if (cell) r.Beam_H_Add(o.Id, 21); break;
    case V_BEAM: if (cell) r.Beam_V_Add(o.Id, 22); break;
    case MULTI_H_BEAM: if (cell) r.Beam_M_H_Add(o.Id, 21); break;
    case MULTI_V_BEAM: if (cell) r.Beam_M_V_Add(o.Id, 22); break;
    case WINDOW: if (cell) r.Frame_Add(o.Id, 1, 0); break;
    case DOWBLE_WINDOW: if (cell) r.Frame_N_Add(o.Id, 2, 2); break;
    case DOOR: if (cell) r.Frame_N_Add(o.Id, 4, 1); break;
    case DOWBLE_DOOR: if (cell) r.Frame_N_Add(o.Id, 5, 2); break;
    case MULTI_WINDOW: if (cell) r.Multi_Wings_Add(o.Id); break;  // it reads the count
    case FRAME: if (cell) r.Frame_Add(o.Id, 0, 0); break;
    case CORNER_TYPE: {
        // The frame is looked up again from the mouse point, because the hit object does not say
        // which corner was meant.
        const Frame_Pick p = Define_Selected_Frame_Corner(m_c, Mouse_X, Mouse_Y);
        if (p.Id >= 1)
            r.Change_Corner(p.Id, p.Code);
        break;
    }
    case OPENING: {
        const int32_t f = Define_Selected_Frame(m_c, Mouse_X, Mouse_Y);
        if (f < 1)
            break;
        // The hardware is looked at only after the opening has been accepted; a refused opening
        // leaves the kit alone.
        if (!r.Opening_Type_Add(f, tools.openingIndex))
            break;
        if (tools.AutoChangeHardwareFlag != 1 || !hooks.Hardware_GetOpening || !hooks.Hardware_Add)
            break;
        const auto [opening, kit] = hooks.Hardware_GetOpening(f);
        if (opening.isEmpty() || kit.isEmpty())
            break;
        // The returned kit decides what follows. An empty one brings only a message, a different
        // one is fitted and the change is reported, and the same one needs nothing.
        const QString k = hooks.Hardware_Add(kit, opening);
        if (k.isEmpty()) {
            m_log.message(text(6), 5003, QString::number(f));
        } else if (k != kit) {
            if (hooks.Hardware_Add_Wings) {
                // The kit that fits belongs to the opening's own step.
                model::CommandRunner::JoinLastStep joined(r);
                hooks.Hardware_Add_Wings(f, k);
            }
            m_log.message(text(4) + kit + text(5) + k, 5003, QString::number(f));
        }
        break;
    }
    case CUT:
        if (!cornerSizesTyped(tools.Cut_L_Text, tools.Cut_H_Text))
            break;
        // The corner code is the nearest corner of the whole module, not of the frame that was
        // clicked. Outside the module it is 0, and that is passed on to the command as well.
        r.Cut_Corner_Add(common::ValNum(QVariant(tools.Cut_L_Text)), common::ValNum(QVariant(tools.Cut_H_Text)),
                         Define_Selected_Modul_Corner(m_c, Mouse_X, Mouse_Y));
        break;
    case ARC:
        if (!cornerSizesTyped(tools.Arc_L_text, tools.Arc_H_text))
            break;
        r.Arc_Corner_Add(common::ValNum(QVariant(tools.Arc_L_text)), common::ValNum(QVariant(tools.Arc_H_text)),
                         Define_Selected_Modul_Corner(m_c, Mouse_X, Mouse_Y));
        break;
    case NULL_H_BEAM: if (cell) r.Beam_H_Add(o.Id, 27); break;
    case NULL_V_BEAM: if (cell) r.Beam_V_Add(o.Id, 28); break;
    case NULL_MULTI_H_BEAM: if (cell) r.Beam_M_H_Add(o.Id, 27); break;
    case NULL_MULTI_V_BEAM: if (cell) r.Beam_M_V_Add(o.Id, 28); break;
    case UP_CLOSE_BEAM: if (cell) r.Beam_H_Add(o.Id, 23); break;
    case DOWN_CLOSE_BEAM: if (cell) r.Beam_H_Add(o.Id, 24); break;
    case LEFT_CLOSE_BEAM: if (cell) r.Beam_V_Add(o.Id, 25); break;
    case RIGHT_CLOSE_BEAM: if (cell) r.Beam_V_Add(o.Id, 26); break;
    case HARDWARE: {
        const int32_t f = Define_Selected_Frame(m_c, Mouse_X, Mouse_Y);
        // The kit is fitted through a hook and not by a runner command, so the redraw is asked for
        // here.
        if (f >= 1 && hooks.Hardware_Add_Wings) {
            hooks.Hardware_Add_Wings(f, tools.kitName);
            redraw();
        }
        break;
    }
    case HANDLE: {
        const Frame_Pick p = Define_Selected_Frame_Side(m_c, Mouse_X, Mouse_Y);
        if (p.Id >= 1)
            r.Opening_Add(p.Id, p.Code);
        break;
    }
    // Each of these tools needs a cell whose matching corner flag hitObject has set. The last
    // argument, 4 to 7, lies in the same range that hitObject tests in Relation.
    case UP_LEFT_FRAME: if (cell && o.Up_left_command == 1) r.Frame_Add(o.Id, 0, 4); break;
    case DOWN_LEFT_FRAME: if (cell && o.Down_left_command == 1) r.Frame_Add(o.Id, 0, 6); break;
    case UP_RIGHT_FRAME: if (cell && o.Up_right_command == 1) r.Frame_Add(o.Id, 0, 5); break;
    case DOWN_RIGHT_FRAME: if (cell && o.Down_right_command == 1) r.Frame_Add(o.Id, 0, 7); break;
    default: break;  // SLIDING_WINDOW and unknown codes
    }
}

void DrawFormModel::removeTool(const Selected_Object& o)
{
    // The selection goes first, so the id of an element that is about to disappear does not remain
    // in it.
    setSelectedIds(QString());
    if (!m_runner)
        return;
    if (o.Kind == KindFrame) {
        m_runner->Frame_Remove(o.Id);
    } else if (o.Kind == KindBeam) {
        drawBeam(o.Id, kWhite);
        // A removed beam is drawn away by the command's redraw; a refused
        // one stays, selected alone.
        if (m_runner->Beam_Remove(o.Id) != 0) {
            m_log.error(text(2));
            setSelectedIds(selectionToken(o.Id));
            drawBeam(o.Id, kRed);
        }
    }
}

// Handles a click or a finished band with the selection tool. A right click in the construction
// layer selects the one object and opens its properties. The other cases share the code below,
// where Ctrl adds or removes elements, and in the net and blind layers a right click opens
// properties at the end.
void DrawFormModel::selectTool(int button, const Selected_Object& o)
{
    const int view = m_drawing.ViewMode;
    model::EngineLog quiet;
    if (button == 2 && view != LayerBlinds && view != LayerNets) {
        // The redraw comes before the new element is painted; the other way round it would wipe
        // out the red marking just drawn.
        redraw();
        setSelectedIds(QString());
        if (o.Kind == KindNone) {
            if (hooks.showModulDimensions)
                hooks.showModulDimensions();
            return;
        }
        setSelectedIds(selectionToken(o.Id));
        if (o.Kind == KindFrame) {
            lastSel.WingId = o.Id;
            lastSel.Source = 2;
            drawFrame(o.Id, kRed, false);
        } else if (o.Kind == KindCell) {
            drawCell(o.Id, kRed);
        } else if (o.Kind == KindBeam) {
            drawBeam(o.Id, kRed);
        }
        if (hooks.showProperties)
            hooks.showProperties(o.Kind, o.Id);
        return;
    }
    if (button != 1 && button != 2)
        return;
    // These hold the frame or cell whose properties a right click opens at the end. They stay 0
    // unless a net or a blind was found, so a bare element opens nothing.
    int32_t frameWindow = 0, cellWindow = 0;
    // Without Ctrl each click starts from an empty selection. The branches below that take an
    // element out again are therefore reached only with Ctrl held.
    if (!CtrlSelect) {
        redraw();
        setSelectedIds(QString());
    }
    if (Start_Selection) {
        Multi_select();
        if (view == LayerBlinds) {
            QString p;
            // A blind can bring in cells beyond the band, so the band is widened to the box around
            // the selection and the search repeated until the text stays the same. If cells 5 and
            // 9 share a blind, a cell 7 between them is found in the next pass. Passes only add
            // ids, so the loop ends; an empty selection does not enter it.
            while (m_drawing.SelectedIds != p) {
                p = m_drawing.SelectedIds;
                const SelectionRect r = GetNewSelsctionReac(m_c, m_drawing.SelectedIds);
                // Multi_select divides by DrawScale, so the rectangle is put back into screen
                // units first.
                Line_up.X1 = r.X1 * m_drawing.DrawScale;
                Line_up.Y1 = r.Y1 * m_drawing.DrawScale;
                Line_down.X2 = r.X2 * m_drawing.DrawScale;
                Line_down.Y2 = r.Y2 * m_drawing.DrawScale;
                Multi_select();
            }
        }
        // The band is used up. Left standing, the flag would turn the next plain click into
        // another band selection.
        Line_up = Line_down = Line_left = Line_right = BandLine{};
        Start_Selection = false;
    } else if (o.Kind == KindBeam) {
        if (isIn(o.Id)) {
            setSelectedIds(withoutToken(m_drawing.SelectedIds, o.Id));
            drawBeam(o.Id, kBlack);
        } else {
            append(o.Id);
            drawBeam(o.Id, kRed);
        }
    } else if (o.Kind == KindCell) {
        if (isIn(o.Id)) {
            setSelectedIds(withoutToken(m_drawing.SelectedIds, o.Id));
            drawCell(o.Id, kBlack);
        } else {
            append(o.Id);
            drawCell(o.Id, kRed);
        }
        if (view == LayerBlinds) {
            const std::array<QString, 3> blind = blindOf(o.Id);
            if (!blind[1].isEmpty()) {
                if (m_renderer)
                    m_renderer->Paint_Blinds(blind[0], blind[1], blind[2], ModeScreen, kRed);
                // The blind's own text replaces the selection, so exactly its cells are selected,
                // whichever of them was clicked. The first of them stands for the blind in the
                // hook and in the properties.
                setSelectedIds(blind[1]);
                const QList<int32_t> ids = selectionIds(blind[1]);
                if (!ids.isEmpty()) {
                    if (hooks.markAddOnNode)
                        hooks.markAddOnNode(ids.first());
                    cellWindow = ids.first();
                }
            }
        }
    } else if (o.Kind == KindFrame) {
        const QString idText = QString::number(o.Id);
        if (isIn(o.Id)) {
            setSelectedIds(withoutToken(m_drawing.SelectedIds, o.Id));
            if (m_renderer)
                m_renderer->Visu_Frame(o.Id, m_drawing.DrawPenWidth, kBlack, ModeScreen);
        } else {
            append(o.Id);
            lastSel.WingId = o.Id;
            lastSel.Source = 2;
            bool hatch = false;
            if (view == LayerNets && o.subtyp != 0 &&
                !mosquitoNetOf(m_c, idText, o.Braders_index, quiet).isEmpty()) {
                // Only a wing that has a net is hatched and remembered for the properties. One
                // without a net is selected with a plain outline.
                frameWindow = o.Id;
                hatch = true;
                if (hooks.markAddOnNode)
                    hooks.markAddOnNode(o.Id);
            }
            drawFrame(o.Id, kRed, hatch);
        }
        // Wings that share the net are selected along with the clicked one. The first wing in the
        // list then stands for the whole net and replaces the clicked wing as the one whose
        // properties open.
        if (view == LayerNets && o.subtyp != 0 && o.Braders_count > 1) {
            const QString list = mosquitoBrothers(m_c, idText, o.Braders_index, quiet);
            if (!list.isEmpty()) {
                const QStringList ids = list.split(u'|');
                frameWindow = roundToInt32(common::ValNum(QVariant(ids.first())));
                for (const QString& b : ids) {
                    const int32_t bid = roundToInt32(common::ValNum(QVariant(b)));
                    if (isIn(bid))
                        continue;
                    append(bid);
                    if (m_renderer) {
                        m_renderer->Visu_Frame_Hatch(bid, m_drawing.DrawPenWidth, kRed, ModeScreen);
                        m_renderer->Visu_Frame(bid, m_drawing.DrawPenWidth, kRed, ModeScreen);
                    }
                }
                if (hooks.markAddOnNode)
                    hooks.markAddOnNode(frameWindow);
            }
        }
    }
    if (button == 2 && view == LayerNets && frameWindow > 0 && hooks.showProperties)
        hooks.showProperties(KindFrame, frameWindow);
    if (button == 2 && view == LayerBlinds && cellWindow > 0 && hooks.showProperties)
        hooks.showProperties(KindCell, cellWindow);
}

// ---- keys ----

namespace {

double round2(double v) { return vb::Round(v, 2); }

// The frame or wing that owns a cell: the nearest one above it.
int32_t owningFrame(const model::Construction& c, int32_t cellId)
{
    // Climbs by Master_Id until a frame is met. A row that is its own master or has master 0 ends
    // the climb with 0, as does a missing row, and the guard ends it if the links form a ring.
    const model::Element* e = c.find(cellId);
    for (int guard = 0; e && guard < 10000; ++guard) {
        if (e->Typ == model::TypFrame)
            return e->Id;
        if (e->Master_Id == e->Id || e->Master_Id == 0)
            return 0;
        e = c.find(e->Master_Id);
    }
    return 0;
}

}  // namespace

// Works out where a horizontal beam would stop next above and below its present position.
// Candidates come from the edges and shaped corners of the cells that touch the beam, and two
// limits from the glass heights cap the result. Without profile data, or with an unknown profile,
// found stays unset and the caller moves nothing. Y grows downwards, so up means a smaller value.
BeamStops beamStops(const model::Construction& c, int32_t beamId, geometry::GeometryContext& ctx)
{
    BeamStops r;
    const model::Element& beam = c.at(beamId);
    if (!ctx.profiles)
        return r;
    model::EngineLog quiet;
    // Only the part before the first bracket is the profile code: "A12(3)" is looked up as "A12".
    const QString code = beam.Up_prof.section(u'(', 0, 0).trimmed();
    if (code.isEmpty())
        return r;
    const geometry::ProfileRec p = ctx.profiles->Find_Profile(code, ctx.profileRecs, quiet);
    if (p.Id.isEmpty())
        return r;
    r.found = true;
    const double h = p.Dim_in / 2 + p.Dim_out;
    const double y0 = beam.Y_up;
    // Starting limits for the case that no cell narrows them. Each neighbouring cell may tighten
    // them, never loosen them.
    double lower = 0, upper = 100000;
    std::vector<double> stops;
    const geometry::OutlineTexts names{};
    geometry::GeometryContext quietCtx = ctx;
    // The geometry calls below work with a copy of the context that has its own log, so probing
    // for stops leaves no messages in the real one.
    quietCtx.log = model::EngineLog();
    for (auto it = c.rows.find(beamId); it != c.rows.end(); ++it) {
        const model::Element& e = it->second;
        if (e.Typ != model::TypCell || (e.Down_friend != beamId && e.up_friend != beamId))
            continue;
        const double g = geometry::Fill_Cell_Geometry(c, e.Id, names, quietCtx).H;
        // The beam is this cell's lower neighbour, so the cell lies above. With the beam at 1000,
        // a glass height of 400 and Dim_out 20, it may not rise above 620. Of several cells the
        // largest such value holds, since it is the tightest.
        if (e.Down_friend == beamId) {
            if (y0 - g + p.Dim_out > lower)
                lower = round2(y0 - g + p.Dim_out);
            // A cell edge with a command offers a stop at the distance h: an edge at 600 with
            // Dim_in 40 and Dim_out 20 gives 640.
            if (e.Up_command != 0)
                stops.push_back(round2(e.Real_y_up + h));
        }
        // The same for a cell below the beam, with the signs reversed and the smallest value as
        // the limit.
        if (e.up_friend == beamId) {
            if (y0 + g - p.Dim_out < upper)
                upper = round2(y0 + g - p.Dim_out);
            if (e.Down_command != 0)
                stops.push_back(round2(e.Real_y_down - h));
        }
        const bool shaped = e.corner[model::UpLeft].command != 0 || e.corner[model::DownLeft].command != 0 ||
                            e.corner[model::UpRight].command != 0 || e.corner[model::DownRight].command != 0;
        const int32_t frame = shaped ? owningFrame(c, e.Id) : 0;
        if (frame == 0)
            continue;  // no frame around the cell: its corners give no stops
        const geometry::FrameDims dims = geometry::Fill_Frame_Dim(c, frame, quietCtx);
        if (!dims.valid)
            continue;
        auto cornerStops = [&](double angle, double at, double sign) {
            // A slanted frame piece shifts the stop by the length t along Y. At 45 degrees and
            // Dim_out 20 t is 20, so with h 40 a corner at 500 and sign 1 gives the stops 480 and
            // 560. At an angle of 0 the quotient is not finite, and the corner gives no stop.
            const double t = std::abs(p.Dim_out / std::tan(angle * 3.14159265 / 180));
            if (!std::isfinite(t))
                return;
            stops.push_back(round2(at - h + sign * t));
            stops.push_back(round2(at + h + sign * t));
        };
        if (e.corner[model::UpLeft].command != 0)
            cornerStops(dims.piece[geometry::PieceLeft].Angle1, e.Left_Y2, 1);
        if (e.corner[model::DownLeft].command != 0)
            cornerStops(dims.piece[geometry::PieceLeft].Angle2, e.Left_Y1, -1);
        if (e.corner[model::UpRight].command != 0)
            cornerStops(dims.piece[geometry::PieceRight].Angle2, e.Right_Y1, 1);
        if (e.corner[model::DownRight].command != 0)
            cornerStops(dims.piece[geometry::PieceRight].Angle1, e.Right_Y2, -1);
    }
    double up = 0, down = 100000;
    for (double s : stops) {
        // Takes the nearest stop on each side. A stop equal to the present position is left out,
        // so pressing the key again moves on instead of sticking there. With stops 640, 800 and
        // 1200 and the beam at 1000 the results are 800 and 1200.
        if (s > up && s < y0)
            up = s;
        if (s < down && s > y0)
            down = s;
    }
    // The limits have the last word. If no stop was found on a side, the limit itself becomes the
    // stop.
    r.up = up < lower ? lower : up;
    r.down = down > upper ? upper : down;
    return r;
}

// Sends a key code to its action. The three delete keys share one path, the arrow keys move a
// selected beam, and other codes are ignored. An exception ends in the log.
void DrawFormModel::Form_KeyDown(int keyCode)
{
    try {
        switch (keyCode) {
        case 8:
        case 12:
        case 46:
            if (hooks.setCurAction)
                hooks.setCurAction(QStringLiteral("Draw KeyDawn Delete"));
            if (hooks.logEvent)
                hooks.logEvent(m_drawing.SelectedIds);
            // The command keeps its undo step only when a row changed.
            if (m_runner)
                m_runner->Delete_Selection();
            // Only after the command: Delete_Selection is given no ids and has to find the
            // selection still in place.
            dropSelection();
            if (hooks.setCurAction)
                hooks.setCurAction(QString());
            break;
        case 17:
            CtrlSelect = true;
            break;
        case 27:
            // Esc puts the tool down, as a left-button use of it does.
            if (tools.CurTool != SELECT) {
                tools.CurTool = SELECT;
                if (hooks.toolDone)
                    hooks.toolDone();
            }
            break;
        case 37:
        case 38:
        case 39:
        case 40:
            Move_Selected_Beem(keyCode);
            break;
        default:
            break;
        }
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error  ") + kDrawWindow + QStringLiteral("  Form_KeyDown - ") +
                    QString::fromStdString(ex.what()));
    }
}

void DrawFormModel::Form_KeyUp(int keyCode)
{
    if (keyCode == 17)
        CtrlSelect = false;
}

// Passes the key on only when exactly one element is selected and it is a beam of subtyp 21.
void DrawFormModel::Move_Selected_Beem(int keyCode)
{
    const QString& s = m_drawing.SelectedIds;
    if (!s.contains(u'('))
        return;
    // With one token the first closing bracket is also the last character. In "(12)(15)" it stands
    // at index 3 of 8 characters, so the method returns.
    if (s.indexOf(u')') < s.size() - 1)
        return;  // more than one element
    bool ok = false;
    const int32_t id = s.mid(1, s.size() - 2).trimmed().toInt(&ok);
    const model::Element* e = ok ? m_c.find(id) : nullptr;
    if (e && e->Typ == model::TypBeam && e->subtyp == 21)
        Move_Up_Down_Beem(keyCode, id);
}

// Moves the beam to the next stop for the up and down keys. The left and right keys only draw
// again, and the selection is repainted afterwards in either case.
void DrawFormModel::Move_Up_Down_Beem(int keyCode, int32_t beamId)
{
    if (!m_geo || !m_runner)
        return;
    try {
        const BeamStops stops = beamStops(m_c, beamId, *m_geo);
        if (!stops.found)
            return;
        if (keyCode == 38 || keyCode == 40) {
            const double pos = keyCode == 38 ? stops.up : stops.down;
            // One command: an undo step when the beam moved. A stop that
            // leaves an element (a sash in the cell) no room is refused, as
            // a typed dimension is.
            m_runner->run(QStringLiteral("Move_Up_Down_Beem"), [&](model::ConstructionEditor& ed) {
                model::Element& b = ed.construction().at(beamId);
                // Both ends get the same value, which keeps the beam horizontal.
                b.Y_up = b.Y_down = pos;
                refuseNoRoom(ed.state(), *m_geo, QStringLiteral("Move_Up_Down_Beem: ") + QStringLiteral(" - "));
            });
        } else {
            redraw();
        }
        if (m_redrawSelected)
            m_redrawSelected();
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Move_Up_Down_Beem: ") + QStringLiteral(" - ") + QString::fromStdString(ex.what()));
    }
}

// ---- typed dimensions ----

void refuseNoRoom(const model::EditState& st, geometry::GeometryContext& ctx, const QString& head)
{
    // The same room rule as the size commands: no element may lose its room.
    model::Construction trial = st.c;
    geometry::GeometryContext quiet = ctx;
    quiet.log = model::EngineLog();
    // The edited outline is used, since the context may still describe the module before the
    // change.
    quiet.module = st.shape;
    // The recalculation works on the trial copy, so the edited state keeps its earlier Real_ boxes
    // and can serve as the comparison below.
    geometry::Calc_From(trial, true, quiet);
    for (const auto& [id, after] : trial.rows) {
        const model::Element* before = st.c.find(id);
        auto bad = [](const model::Element& e) {
            // A beam may shrink to zero thickness but not turn inside out. Other elements need a
            // real width and height.
            return e.isBeam() ? (e.Real_x_down < e.Real_x_up || e.Real_y_down < e.Real_y_up)
                              : !(e.Real_x_down > e.Real_x_up && e.Real_y_down > e.Real_y_up);
        };
        // Only an element that loses its room through this edit is refused. One that had none
        // before does not block changes elsewhere.
        if (bad(after) && !(before && bad(*before)))
            throw model::EditError(head + QStringLiteral("the new size leaves element %1 no room").arg(id));
    }
}

// Applies a value typed over the dimension that Define_Selected_object picked last. It returns
// true when the edit is finished, also when the value was unchanged, and false when it was
// refused. Checks that can be made beforehand come before the command, so they leave no undo step.
bool DrawFormModel::Dim_Text_Enter(const QString& typed)
{
    const QString head = QStringLiteral("Error  ") + kDrawWindow + QStringLiteral("  Dim_Text_KeyPress - ");
    const QList<DimEdge>& list = DimEditVertical != 0 ? m_drawing.dimEdges.Y : m_drawing.dimEdges.X;
    if (DimEditIndex < 0 || DimEditIndex >= list.size()) {
        m_log.error(head + QStringLiteral("no dimension"));
        return false;
    }
    // Taken as a copy, because it is still needed while the command runs and the list of
    // dimensions may be rebuilt.
    const DimEdge e = list.at(DimEditIndex);
    const bool last = DimEditIndex == list.size() - 1;
    pricing::FormulaMessages messages;
    // The entry is evaluated as a formula without variables. A message from the evaluator or a
    // result that is not finite refuses it.
    const double v = pricing::evaluateFormula(typed, pricing::Formula_Vars{},
                                              m_geo ? m_geo->decimalSeparator : QChar(u'.'), &messages);
    if (!messages.isEmpty() || !std::isfinite(v)) {
        QString why = QStringLiteral("\"%1\" is no dimension").arg(typed);
        if (!messages.isEmpty())
            why += QStringLiteral(": ") + pricing::formulaCauseText(messages, [this](const QString& form, int n) {
                       return m_geo ? m_geo->text(form, n) : QString();
                   });
        m_log.error(head + why);
        return false;
    }
    // In DimStyle 1 and for the last entry the typed value is a position; otherwise it is a length
    // from the previous one. With Prev_Pos 400 and Pos 1000, typing 650 gives position 1050 and a
    // delta of 50.
    const double p = (m_drawing.DimStyle == 1 || last) ? v : e.Prev_Pos + v;
    const double delta = p - e.Pos;
    if (delta == 0) {
        Dim_Text.visible = false;
        return true;
    }
    if (!m_runner) {
        Dim_Text.visible = false;
        return false;
    }
    // A segment or size of nothing is refused before anything changes.
    if (!last && m_drawing.DimStyle == 2 && !(v > 0)) {
        m_log.error(head + QStringLiteral("the size must be above 0"));
        return false;
    }
    const bool vertical = DimEditVertical != 0;
    // Horizontal beams move along Y and vertical ones along X. Other subtypes and ids without a
    // row are left as they are.
    auto moveBeam = [&](model::EditState& st, int32_t id, double to) {
        model::Element* b = st.c.find(id);
        if (!b)
            return;
        if (b->subtyp == 21 || b->subtyp == 27)
            b->Y_up = b->Y_down = to;
        else if (b->subtyp == 22 || b->subtyp == 28)
            b->X_up = b->X_down = to;
    };
    auto roomCheck = [&](const model::EditState& st) {
        if (m_geo)
            refuseNoRoom(st, *m_geo, head);
    };
    // The module's own size is whole millimetres, by New Module's rule.
    std::optional<int32_t> moduleSize;
    // The size is checked before the command starts, so the lambda below can rely on it having a
    // value whenever the last entry of row 1 is edited.
    if (e.Id == 1 && last) {
        moduleSize = wholeNumberAtLeastOne(p);
        if (!moduleSize) {
            const auto text = [this](int n) { return m_geo ? m_geo->text(QLatin1String(kNewModuleForm), n) : QString(); };
            m_log.error(wholeNumbersRefusal(text, !vertical, vertical));
            return false;
        }
    }
    const bool ok = m_runner->run(QStringLiteral("Dim_Text_KeyPress"), [&](model::ConstructionEditor& ed) {
        model::EditState& st = ed.state();
        if (e.Id != 1) {
            if (!(p > 0))
                throw model::EditError(head + QStringLiteral("the position must be above 0"));
            moveBeam(st, e.Id, p);
        } else if (last) {
            const int32_t size = *moduleSize;
            if (vertical)
                st.shape.height = size;
            else
                st.shape.width = size;
            // The outline's corners are cut again with their own legs.
            const std::array<model::ModulCorner, 4> corners = st.shape.corners;
            const int order[4] = {model::UpLeft, model::UpRight, model::DownLeft, model::DownRight};
            // The order makes 9 + k the corner code used by the mouse tools: 9 upper left, 10
            // upper right, 11 lower left and 12 lower right. Square corners need no cut.
            for (int k = 0; k < 4; ++k) {
                const model::ModulCorner& mc = corners[order[k]];
                if (mc.corner_typ == model::CornerSquare)
                    continue;
                if (mc.x < 0 || mc.y < 0)
                    throw model::EditError(head + QStringLiteral("a corner has a negative leg"));
                if (mc.corner_typ == model::CornerArc)
                    ed.Arc_Corner_Add(mc.x, mc.y, 9 + k);
                else
                    ed.Cut_Corner_Add(mc.x, mc.y, 9 + k);
            }
            // The root row repeats the module's size, so it has to follow the shape or the two
            // would disagree.
            model::Element& root = st.c.at(1);
            if (vertical)
                root.Y_down = size;
            else
                root.X_down = size;
        } else {
            // The end of this segment belongs to the module and stays put, so the beam at its
            // start moves the opposite way. With Prev_Pos 400, Pos 1000 and 650 typed as a length,
            // delta is 50 and the beam goes to 350, leaving 650.
            const double to = e.Prev_Pos - delta;
            if (!(to > 0))
                throw model::EditError(head + QStringLiteral("the position must be above 0"));
            moveBeam(st, e.Prev_Id, to);
        }
        // Checked inside the command, so the exception makes the whole edit fail, corners and
        // outline included.
        roomCheck(st);
    });
    if (!ok)
        return false;
    dropSelection();
    Dim_Text.visible = false;
    return true;
}

}  // namespace vx::drawing
