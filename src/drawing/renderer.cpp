/*
 * Draws the construction's rows on one of two surfaces, chosen by mode: below 10 the drawing
 * window, from 10 on the picture form. Visu_modul paints the whole module in layers, and
 * Visu_Selected then paints the selected rows in red on top of the window's image. Both refuse to
 * start while the shared state is busy, and both read the view layer from that state. The element
 * drawers reach a surface through the primitives here, which scale module millimetres by DrawScale
 * and log their own failures. The free functions at the end answer net and blind questions from
 * the rows when no hook is set.
 */
#include "drawing/renderer.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "geometry/cut_dimensions.h"
#include "model/addon_records.h"
#include "platform/vb/vb_number.h"

#include <stdexcept>

namespace vx::drawing {

using model::Element;

namespace {

QString token(int32_t id)
{
    // The brackets make a search for an id exact: "(12)" is not found inside "(112)", while a bare
    // 12 would be.
    return QStringLiteral("(") + QString::number(id) + QStringLiteral(")");
}

}  // namespace

DrawTarget& Renderer::target(int mode)
{
    // A surface that is not set ends in an exception. The callers here ask for it inside their try
    // blocks, so the user gets a log line and not a crash.
    DrawTarget* t = mode < 10 ? screen : picture;
    if (!t)
        throw std::runtime_error(mode < 10 ? "The drawing window is not open" : "No picture surface");
    return *t;
}

PixelMapping Renderer::mapping(const DrawTarget& t) const
{
    // One scale serves both axes, since the surface gives a single twips-per-pixel value.
    PixelMapping m;
    m.DrawScale = m_state.DrawScale;
    m.twipsPerPixelX = m.twipsPerPixelY = t.twipsPerPixel();
    return m;
}

void Renderer::fail(const char* head, const std::exception& e)
{
    // The heads passed in already end in a colon, so a line reads "Error My_Line:  - reason".
    m_ctx.log.error(QString::fromLatin1(head) + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
}

const model::Element& Renderer::drawable(int32_t id) const
{
    const model::Element& e = m_c.at(id);
    if (!e.nullNumbers.isEmpty())
        throw std::runtime_error(geometry::nullNumbersText(e).toStdString());
    return e;
}

bool Renderer::skipNull(int32_t id, const char* head)
{
    // An id without a row gives false as well, so that case is left to the drawers that run next.
    const model::Element* e = m_c.find(id);
    if (!e || e->nullNumbers.isEmpty())
        return false;
    fail(head, std::runtime_error(geometry::nullNumbersText(*e).toStdString()));
    return true;
}

void Renderer::My_Line(double x1, double y1, double x2, double y2, Rgb colour, int mode)
{
    try {
        // The surface is fetched before the DXF test, so an export also needs the surface of its
        // mode to be set; otherwise the line is logged and not written. The DXF file gets plain
        // module millimetres, and DrawScale applies to the surface alone.
        DrawTarget& t = target(mode);
        if (dxf) {
            dxf->line(x1, y1, x2, y2);
            return;
        }
        const double s = m_state.DrawScale;
        t.line(x1 * s, y1 * s, x2 * s, y2 * s, colour);
    } catch (const std::exception& e) {
        fail("Error My_Line: ", e);
    }
}

void Renderer::My_Arc(double cx, double cy, double r, double start, double end, Rgb colour, int mode)
{
    try {
        DrawTarget& t = target(mode);
        if (dxf) {
            dxf->arc(cx, cy, r, start, end);
            return;
        }
        // Centre and radius are scaled, the two angles are not.
        const double s = m_state.DrawScale;
        t.arc(cx * s, cy * s, r * s, start, end, colour);
    } catch (const std::exception& e) {
        fail("Error My_Arc: ", e);
    }
}

void Renderer::My_Circle(double cx, double cy, double r, Rgb colour, int mode)
{
    try {
        const double s = m_state.DrawScale;
        // A circle is an arc from 0 to two pi, so the angles of arc are in radians.
        target(mode).arc(cx * s, cy * s, r * s, 0, 2 * 3.14159265358979, colour);
    } catch (const std::exception& e) {
        fail("Error My_Circle: ", e);
    }
}

void Renderer::My_Line_Scaled(double x1, double y1, double x2, double y2, Rgb colour, int mode)
{
    try {
        const double s = m_state.DrawScale;
        target(mode).line(x1 * s, y1 * s, x2 * s, y2 * s, colour);
    } catch (const std::exception& e) {
        fail("Error My_Line_Scaled: ", e);
    }
}

void Renderer::My_Print(double x, double y, const QString& text, int mode)
{
    try {
        const double s = m_state.DrawScale;
        // The scale moves the position but not the letters, whose size is that of the surface's
        // font.
        target(mode).text(x * s, y * s, text, kBlack);
    } catch (const std::exception& e) {
        fail("Error My_Print: ", e);
    }
}

int32_t Renderer::profileColour(const QString& profileCode)
{
    return vb::CLng(GetColors(common::Extract_Color(profileCode), catalogue, &m_ctx.log));
}

void Renderer::setDimStyle(int mode)
{
    // A mode that is none of these three keeps the DimStyle left by the drawing before it.
    if (mode == ModeScreen)
        m_state.DimStyle = m_state.dimFlags.Draw_Dimensions;
    else if (mode == ModeOffer)
        m_state.DimStyle = m_state.dimFlags.Offer_Dimensions;
    else if (mode == ModeScheme)
        m_state.DimStyle = m_state.dimFlags.Scheme_Dimensions;
}

// The passes run from back to front: root cell, blinds or glazing, colour fills, outlines with
// cell numbers, dimensions, additional elements. A pass moved forward would be painted over by
// those after it.
bool Renderer::Visu_modul(int width, Rgb colour, int mode, int& highlightWidth, int32_t highlightId)
{
    // One drawing at a time: the drawers share the surfaces and the state.
    if (m_state.busy)
        return false;
    // Taken before the try block, so the state stays busy through the error path too.
    BusyScope busy(m_state);
    if (catalogue)
        catalogue->beginDrawing();
    DrawTarget* pictureTarget = nullptr;
    double pictureFontSize = 0;
    try {
        if (highlightWidth < 1)
            highlightWidth = 1;
        DrawTarget& t = target(mode);
        if (mode < 10) {
            t.clear();
        } else {
            t.setVisible(false);
            pictureTarget = &t;
            // Kept so that the offer's or the scheme's text size, set below, can be replaced by
            // the form's own size after the last element is drawn.
            pictureFontSize = vb::Round(t.fontSize());
            auto setting = [this](const char* key) {
                const QString def = QStringLiteral("8");
                // Without the hook the text size is the default, 8.
                const QString v = hooks.GetStatusSetting ? hooks.GetStatusSetting(QString::fromLatin1(key), def) : def;
                return common::ValNum(v);
            };
            if (mode == ModeOffer)
                t.setFontSize(setting("DimSizeOffer"));
            else if (mode == ModeScheme)
                t.setFontSize(setting("DimSizeSchem"));
            t.clear();
        }
        t.setLineWidth(width);

        Visu_Cell(1, width, colour, mode);

        const int layer = m_state.ViewMode;
        // The rows are sorted by id, so this is the lowest one. The fill and outline passes skip
        // it, because the root is drawn as a cell above. An empty construction gives 0.
        const int32_t firstId = m_c.rows.empty() ? 0 : m_c.rows.begin()->first;
        // Frames and beams show the highlight by their line width and keep the caller's colour;
        // the red goes to the blind or glazing of a highlighted cell.
        auto w = [&](int32_t id) { return id == highlightId ? highlightWidth : width; };

        // Blinds or glazing, the root cell included.
        for (const auto& [id, e] : m_c.rows) {
            if (e.subtyp != model::SubCellPlain)
                continue;
            if (layer == LayerBlinds) {
                const model::BlindRecord blind = model::readBlind(e.exNodes);
                // A blind over several cells is stored with each of them, so it is painted from
                // the cell that opens its selection. With "(5)(8)" row 5 paints it and row 8
                // passes, which keeps it from being drawn twice.
                if (!blind.Id.trimmed().isEmpty() && blind.SelStr.startsWith(token(id)))
                    Paint_Blinds(blind.Id, blind.SelStr, blind.CrC, mode, id == highlightId ? kRed : kBlack);
            } else if (layer != LayerNets) {
                if (e.Fill.isEmpty())
                    continue;
                // The highlighted cell is filled in red even when PaintGlazing is off; the other
                // cells need PaintGlazing to be 1.
                if (id == highlightId)
                    Visu_Cell_Glazing(id, highlightWidth, kRed, mode, true);
                else if (m_state.PaintGlazing == 1)
                    Visu_Cell_Glazing(id, width, kBlack, mode, true);
            }
        }

        // Colour fills of frames, wings and beams.
        if (m_state.PaintGlazing == 1 && layer == LayerConstruction) {
            // A pass of its own before the outlines: filling and outlining row by row could let a
            // later fill cover the outline of a neighbour already drawn.
            for (const auto& [id, e] : m_c.rows) {
                if (id == firstId)
                    continue;
                if (e.Typ == model::TypFrame)
                    Visu_Frame_Color(id, w(id), colour, mode);
                else if (e.Typ == model::TypBeam)
                    Visu_beam_Color(id, w(id), colour, mode);
            }
        }

        // Outlines and cell numbers.
        for (const auto& [id, e] : m_c.rows) {
            if (id == firstId)
                continue;
            if (e.Typ == model::TypFrame) {
                // On the net layer a frame is hatched when it carries a net itself or when its
                // group shares one. The highlighted frame is left out and gets a plain outline in
                // the highlight width.
                if (layer == LayerNets && id != highlightId) {
                    const bool net = !model::readMosquito(e.exNodes).Id.trimmed().isEmpty() ||
                                     !(hooks.GetMosquBrothersOf
                                           ? hooks.GetMosquBrothersOf(QString::number(id), e.Braders_index)
                                           : mosquitoNetOf(m_c, QString::number(id), e.Braders_index, m_ctx.log))
                                          .isEmpty();
                    if (net)
                        Visu_Frame_Hatch(id, width, colour, mode);
                    else
                        Visu_Frame(id, width, colour, mode);
                } else {
                    Visu_Frame(id, w(id), colour, mode);
                }
            } else if (e.Typ == model::TypBeam) {
                Visu_beam(id, w(id), colour, mode);
            } else if (e.subtyp == model::SubCellPlain && layer == LayerConstruction) {
                Visu_Cell_N(id, kBlack, mode);
            }
        }

        Visu_Dim(kBlack, mode);
        Visu_AddElements(colour, mode, 0);
        if (pictureTarget)
            pictureTarget->setFontSize(pictureFontSize);
        // Flushed after the last drawer, and before the hook that refreshes the information
        // window.
        t.flush();
        if (hooks.LoadModInfo)
            hooks.LoadModInfo();
    } catch (const std::exception& e) {
        fail("Error Visu_modul: ", e);
    }
    // True says that the drawing was not refused. A failure on the way is found in the log, not in
    // this result.
    return true;
}

// Nothing is cleared here, so the red lies over what the window already shows. A selection that
// shrinks needs a new Visu_modul to lose its old marks.
bool Renderer::Visu_Selected(int width)
{
    if (m_state.busy)
        return false;
    BusyScope busy(m_state);
    if (catalogue)
        catalogue->beginDrawing();
    try {
        const int layer = m_state.ViewMode;
        const int pen = m_state.DrawPenWidth;
        // Walks the rows and not the selection text, so ids in the selection that have no row are
        // passed over.
        for (const auto& [id, e] : m_c.rows) {
            if (!m_state.SelectedIds.contains(token(id)))
                continue;
            if (e.Typ == model::TypFrame) {
                // On the net layer the wings are marked by their nets: a wing without one gets no
                // red outline from this branch. Frames of subtype SubFrame take the plain outline
                // below.
                if (e.subtyp != model::SubFrame && layer == LayerNets) {
                    const QString idText = QString::number(id);
                    const QString net = hooks.GetMosquBrothersOf
                                            ? hooks.GetMosquBrothersOf(idText, e.Braders_index)
                                            : mosquitoNetOf(m_c, idText, e.Braders_index, m_ctx.log);
                    if (!net.isEmpty()) {
                        Visu_Frame_Hatch(id, pen, kRed, ModeScreen);
                        Visu_Frame(id, width, kRed, ModeScreen);
                    }
                    if (e.Braders_count > 1) {
                        const QString brothers = hooks.GetMosquBrothers
                                                     ? hooks.GetMosquBrothers(idText, e.Braders_index)
                                                     : mosquitoBrothers(m_c, idText, e.Braders_index, m_ctx.log);
                        if (!brothers.isEmpty()) {
                            for (const QString& b : brothers.split(u'|')) {
                                const QString t = QStringLiteral("(") + b + QStringLiteral(")");
                                // A brother already in the selection is painted by the outer loop
                                // in its own turn. This also skips the wing itself, which is part
                                // of its own range.
                                if (m_state.SelectedIds.contains(t))
                                    continue;
                                // The selection grows while the outer loop runs. A brother with a
                                // higher id is met again there, but one with a lower id has
                                // already been passed, so both are painted here at once.
                                m_state.SelectedIds += t;
                                const int32_t bid = b.toInt();
                                Visu_Frame_Hatch(bid, pen, kRed, ModeScreen);
                                Visu_Frame(bid, pen, kRed, ModeScreen);
                            }
                        }
                    }
                } else {
                    Visu_Frame(id, width, kRed, ModeScreen);
                }
            } else if (e.Typ == model::TypBeam) {
                Visu_beam(id, width, kRed, ModeScreen);
            } else if (e.Typ == model::TypCell && e.subtyp == model::SubCellPlain) {
                Visu_Cell_N(id, kRed, ModeScreen);
                if (layer == LayerBlinds) {
                    const model::BlindRecord blind = model::readBlind(e.exNodes);
                    // Selecting one cell of a blind marks the whole blind, so the selection's
                    // first cell is not tested here as it is in Visu_modul.
                    if (!blind.Id.trimmed().isEmpty())
                        Paint_Blinds(blind.Id, blind.SelStr, blind.CrC, ModeScreen, kRed);
                }
            }
        }
        target(ModeScreen).flush();
    } catch (const std::exception& e) {
        fail("Error Visu_Selected: ", e);
    }
    return true;
}

// ---- stand-ins of the net and blind look-ups ----

std::array<int32_t, 4> blindExtent(const model::Construction& c, const QString& selection,
                                   model::EngineLog& log)
{
    // Left, top, right, bottom. All four stay 0 when the selection is empty or holds no usable
    // cell.
    std::array<int32_t, 4> r{0, 0, 0, 0};
    try {
        bool first = true;
        QString s = selection;
        if (s.startsWith(u'('))
            s.remove(0, 1);
        if (s.endsWith(u')'))
            s.chop(1);
        if (s.isEmpty())
            return r;
        // With the outer brackets gone, "(5)(8)" has become "5)(8", which splits into the bare ids
        // 5 and 8.
        for (const QString& part : s.split(QStringLiteral(")("))) {
            bool ok = false;
            const int32_t id = part.trimmed().toInt(&ok);
            const Element* e = ok ? c.find(id) : nullptr;
            // Text that is no number, ids without a row and cells that are no longer plain do not
            // widen the blind.
            if (!e || e->Typ != model::TypCell || e->subtyp != model::SubCellPlain)
                continue;
            if (!e->nullNumbers.isEmpty()) {
                // Its place is unknown: the blind spans the other cells.
                log.error(QStringLiteral("Error Paint_Blinds: ") + QStringLiteral(" - ") +
                          geometry::nullNumbersText(*e));
                continue;
            }
            const std::array<int32_t, 4> v{vb::CLng(e->Real_x_up), vb::CLng(e->Real_y_up),
                                           vb::CLng(e->Real_x_down), vb::CLng(e->Real_y_down)};
            // The first usable cell sets the rectangle, since a minimum taken against the starting
            // zeros would pull left and top to 0. Cells (100, 200, 500, 900) and (500, 200, 800,
            // 900) give (100, 200, 800, 900).
            if (first) {
                r = v;
                first = false;
                continue;
            }
            r[0] = std::min(r[0], v[0]);
            r[1] = std::min(r[1], v[1]);
            r[2] = std::max(r[2], v[2]);
            r[3] = std::max(r[3], v[3]);
        }
    } catch (const std::exception& e) {
        log.error(QStringLiteral(" Error BlindSMinMaxP: ") + QString::fromUtf8(e.what()));
    }
    return r;
}

namespace {
// The net range (first id, last id) of the group's wing that covers id.
std::pair<int32_t, int32_t> netRange(const model::Construction& c, int32_t id, int index, QString* net)
{
    // First id 0 means that no range covers the wing. The range starts at the row that holds the
    // net record and ends at the id in that record's Max.
    std::pair<int32_t, int32_t> found{0, 0};
    for (const auto& [wid, w] : c.rows) {
        if (w.Typ != model::TypFrame || w.Braders_index != index)
            continue;
        const model::MosquitoRecord rec = model::readMosquito(w.exNodes);
        const QString code = rec.Id.trimmed();
        const QString maxText = rec.Max.trimmed();
        if (code.isEmpty() || maxText.isEmpty())
            continue;
        const int32_t max = vb::CLng(common::ValNum(maxText));
        // Wing 7 with Max 13 covers id 10. The search does not stop at a hit, so of several ranges
        // that cover the id the one with the highest start wins.
        if (wid <= id && max >= id) {
            found = {wid, max};
            if (net)
                *net = code;
        }
    }
    return found;
}
}  // namespace

QString mosquitoBrothers(const model::Construction& c, const QString& wingId, int brotherIndex,
                         model::EngineLog& log)
{
    try {
        const int32_t id = vb::CLng(common::ValNum(wingId));
        auto [from, to] = netRange(c, id, brotherIndex, nullptr);
        // Past this test a row was found, so there is a last row for rbegin below.
        if (from == 0)
            return {};
        // A stored end beyond the construction names no wing.
        to = std::min(to, c.rows.rbegin()->first);
        QStringList ids;
        // The ids of a group's wings lie three apart: the range 7 to 13 gives "7|10|13". The
        // 64-bit counter cannot overflow when the end is close to the largest 32-bit id.
        for (int64_t i = from; i <= to; i += 3)
            ids.append(QString::number(i));
        return ids.join(u'|');
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error GetMosquBrothers: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

QString mosquitoNetOf(const model::Construction& c, const QString& wingId, int brotherIndex,
                      model::EngineLog& log)
{
    try {
        const int32_t id = vb::CLng(common::ValNum(wingId));
        const Element* w = c.find(id);
        QString net = w ? model::readMosquito(w->exNodes).Id.trimmed() : QString();
        // A group index above 0 lets the shared net replace the wing's own. When no range of the
        // group covers the wing, its own net stands.
        if (brotherIndex > 0) {
            QString shared;
            if (netRange(c, id, brotherIndex, &shared).first != 0)
                net = shared;
        }
        return net;
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error GetMosquBrothersOf: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

std::array<int32_t, 4> Renderer::blindRect(const QString& cells)
{
    // The hook, when set, replaces the built-in extent completely; the two results are not
    // combined.
    return hooks.BlindSMinMaxP ? hooks.BlindSMinMaxP(cells) : blindExtent(m_c, cells, m_ctx.log);
}

}  // namespace vx::drawing
