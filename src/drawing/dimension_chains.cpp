// Dimension chains under and right of the module, and the sills (node
// add-ons) along the frames' outer edges.

#include "drawing/renderer.h"

#include "common/helpers.h"
#include "geometry/cut_dimensions.h"
#include "geometry/frame_geometry.h"
#include "platform/vb/vb_number.h"

#include <algorithm>

namespace vx::drawing {

namespace {

// A length of zero or more gets one blank in front, so 1200 is written with a leading blank.
QString lengthText(double v)
{
    const QString s = vb::Str(v, u'.');
    return v < 0 ? s : QStringLiteral(" ") + s;
}

}  // namespace

// Collects the beam positions across the width (X) and down the height (Y), sorts them into rows,
// places the texts and draws. Positions are in module units and are multiplied by DrawScale for
// the target; text sizes come in target units and are divided by it. Exceptions end in fail and do
// not leave the method.
void Renderer::Visu_Dim(Rgb colour, int mode)
{
    try {
        // Comes before DimStyle and the text sizes are read, since both are meant for this mode.
        setDimStyle(mode);
        const int style = m_state.DimStyle;
        // Only what the drawing window shows is clicked there: a picture's
        // chains (another style, another text size) never replace them.
        const bool screenChains = mode < 10;
        if (style == 0) {
            // No chains on this drawing: none may be hit either.
            if (screenChains)
                m_state.dimEdges.clear();
            return;
        }
        DrawTarget& t = target(mode);
        t.setLineWidth(1);
        const double S = m_state.DrawScale;
        const double W = m_ctx.module.width;
        const double H = m_ctx.module.height;

        // Each list starts with the module's own edge under Id 1, so neither is ever empty and
        // arrange can rely on last().
        DimEdges d;
        DimEdge module;
        module.Id = 1;
        module.Pos = W;
        d.X.append(module);
        module.Pos = H;
        d.Y.append(module);
        for (const auto& [id, e] : m_c.rows) {
            DimEdge edge;
            edge.Id = id;
            const bool beam = e.subtyp == model::SubBeamV || e.subtyp == model::SubBeamNullV ||
                              e.subtyp == model::SubBeamH || e.subtyp == model::SubBeamNullH;
            if (beam && !e.nullNumbers.isEmpty()) {
                // No chain mark at 0 for a beam whose place is unknown.
                m_ctx.log.error(QStringLiteral("Error Visu_Dim: ") + QStringLiteral(" - ") +
                                geometry::nullNumbersText(e));
                continue;
            }
            if (e.subtyp == model::SubBeamV || e.subtyp == model::SubBeamNullV) {
                // The mean of both ends gives a slanting beam one mark at its middle: ends at 598
                // and 602 give 600.
                edge.Pos = vb::CLng((e.Real_x_up + e.Real_x_down) / 2);
                d.X.append(edge);
            } else if (e.subtyp == model::SubBeamH || e.subtyp == model::SubBeamNullH) {
                edge.Pos = vb::CLng((e.Real_y_up + e.Real_y_down) / 2);
                d.Y.append(edge);
            }
        }
        // Style 2 shows the gaps between beams and then the total, so the module's edge is needed
        // twice: once to close the last gap, once for the total. With no beam the single entry
        // already is the total. For a width of 1000 and a beam at 400 the sorted list is 400,
        // 1000, 1000, which gives 400 and 600 in row 1 and 1000 in row 2.
        if (style == 2) {
            module.Pos = W;
            if (d.X.size() > 1)
                d.X.append(module);
            module.Pos = H;
            if (d.Y.size() > 1)
                d.Y.append(module);
        }

        const double tw0 = t.textSize(QStringLiteral("0")).width();
        const double th0 = t.textSize(QStringLiteral("0")).height();
        const double tw00 = t.textSize(QStringLiteral("00")).width();
        const double tw0000 = t.textSize(QStringLiteral("0000")).width();
        const double tw00000 = t.textSize(QStringLiteral("00000")).width();
        const double tw000 = t.textSize(QStringLiteral("000")).width();

        auto arrange = [&](QList<DimEdge>& list, bool alongX) -> int32_t {
            // Stable, so entries at the same position keep the order in which they were added.
            std::stable_sort(list.begin(), list.end(),
                             [](const DimEdge& a, const DimEdge& b) { return a.Pos < b.Pos; });
            const qsizetype n = list.size();
            for (qsizetype i = 0; i < n; ++i) {
                DimEdge& e = list[i];
                // In style 1 each new position opens a row of its own and equal positions share
                // one. With 400, 400 and 1000 the levels are 1, 1 and 2, all measured from 0.
                if (i == 0)
                    e.Level = 1;
                else if (style == 1)
                    e.Level = list[i].Pos == list[i - 1].Pos ? list[i - 1].Level : list[i - 1].Level + 1;
                else
                    e.Level = i == n - 1 ? 2 : 1;
                e.Prev_Pos = 0;
                e.Prev_Id = 0;
                if (style == 2 && i < n - 1) {
                    // Looks back past entries at the same position, so two beams at 400 both
                    // measure from the one before them and neither shows a length of 0. The last
                    // entry is left out and keeps 0 as its start, which makes it the total.
                    for (qsizetype j = i - 1; j >= 0; --j) {
                        if (list[j].Pos != e.Pos) {
                            e.Prev_Pos = list[j].Pos;
                            e.Prev_Id = list[j].Id;
                            break;
                        }
                    }
                }
                const double mid = e.Prev_Pos + (e.Pos - e.Prev_Pos) / 2;
                if (alongX) {
                    // The text box starts two digits left of the middle and is five digits wide.
                    e.Text_x1 = vb::CLng(mid - tw00 / S);
                    // With a height of 1000 and a text 50 units high, row 2 starts at 1000 + 40 +
                    // 50 + 10 = 1100.
                    e.Text_y1 = vb::CLng(H + 40 + (e.Level - 1) * th0 / S + th0 / S / 5);
                } else {
                    e.Text_x1 = vb::CLng(W + 40 + (e.Level - 1) * tw0000 / S + tw0 / S);
                    // Puts the lower edge of the text box at the middle of the measured stretch.
                    e.Text_y1 = vb::CLng(mid - th0 / S);
                }
                e.Text_x2 = vb::CLng(e.Text_x1 + tw00000 / S);
                e.Text_y2 = vb::CLng(e.Text_y1 + th0 / S);
            }
            // The last entry has the highest level, so its level is also the number of rows.
            return list.last().Level;
        };
        d.XRows = arrange(d.X, true);
        d.YRows = arrange(d.Y, false);
        if (screenChains)
            m_state.dimEdges = d;

        if (mode >= 10) {
            // The size depends on the row counts, so it can be set only after both lists are
            // arranged. Two rows each way reserve three columns of four digits at the right and
            // six text heights below, plus the fixed margins.
            t.setVisible(true);
            t.setSize(W * S + (d.YRows + 1) * tw0000 + tw000 + 40, H * S + (d.XRows + 4) * th0 + 40);
        }

        for (const DimEdge& e : std::as_const(d.X)) {
            t.text(e.Text_x1 * S, e.Text_y1 * S, lengthText(e.Pos - e.Prev_Pos), kBlack);
            const double ym = e.Text_y1 * S + th0 / 2;
            const double far = e.Text_y1 * S + th0;
            // The dimension line is drawn in two parts, from the text's left edge to the start and
            // from its right edge to the end, leaving the number free.
            t.line(e.Text_x1 * S, ym, e.Prev_Pos * S, ym, colour);
            t.line(e.Text_x2 * S, ym, e.Pos * S, ym, colour);
            // The two extension lines run from the module's lower edge to the bottom of this
            // entry's text, so higher rows get longer ones.
            t.line(e.Prev_Pos * S, H * S, e.Prev_Pos * S, far, colour);
            t.line(e.Pos * S, H * S, e.Pos * S, far, colour);
        }
        for (const DimEdge& e : std::as_const(d.Y)) {
            t.text(e.Text_x1 * S, e.Text_y1 * S, lengthText(e.Pos - e.Prev_Pos), kBlack);
            // Same scheme turned upright: the line runs at half the column's width and is broken
            // above and below the text.
            const double xm = e.Text_x1 * S + tw0000 / 2;
            const double far = e.Text_x1 * S + tw0000;
            t.line(xm, e.Text_y1 * S, xm, e.Prev_Pos * S, colour);
            t.line(xm, e.Text_y1 * S + th0, xm, e.Pos * S, colour);
            t.line(W * S, e.Prev_Pos * S, far, e.Prev_Pos * S, colour);
            t.line(W * S, e.Pos * S, far, e.Pos * S, colour);
        }
    } catch (const std::exception& ex) {
        fail("Error Visu_Dim: ", ex);
    }
}

// Draws the sills of one frame, or of all frames when frameId is 0. Each record gives an edge and
// a depth, from which the outline is built on the side its direction tells.
void Renderer::Visu_AddElements(Rgb colour, int mode, int32_t frameId)
{
    try {
        setDimStyle(mode);
        DrawTarget& t = target(mode);
        t.setLineWidth(1);
        // Sills are filled only in the construction view with glazing painted; otherwise just
        // their outline is drawn.
        const bool filled = m_state.PaintGlazing == 1 && m_state.ViewMode == LayerConstruction;
        const PixelMapping map = mapping(t);
        for (const auto& [id, e] : m_c.rows) {
            if ((frameId != 0 && id != frameId) || e.subtyp != model::SubFrame || e.Typ != model::TypFrame ||
                e.exNodes.isEmpty())
                continue;
            if (!e.nullNumbers.isEmpty()) {
                m_ctx.log.error(QStringLiteral("Error Visu_AddElements: ") + QStringLiteral(" - ") +
                                geometry::nullNumbersText(e));
                continue;
            }
            geometry::GetExtentionCorrections(e.exNodes, id, m_ctx);
            // The results come back through the shared context, so the loop runs over its own copy
            // of the list.
            const QList<geometry::ExtRec> recs = m_ctx.ExtRecs;
            for (const geometry::ExtRec& r : recs) {
                const double d = r.Dist;
                if (d <= 0)
                    continue;
                // The first two points are the edge itself. A flat sill needs two more, the
                // slanted one all eight.
                QPointF p[8];
                p[0] = QPointF(r.X1, r.Y1);
                p[1] = QPointF(r.X2, r.Y2);
                int count = 4;
                // With y growing downwards, 1 extends the edge down, 2 to the right, 3 up and 4 to
                // the left. Only 1 has the slanted form.
                switch (r.Direction) {
                case 1:
                    if (r.Show != 0) {
                        p[2] = QPointF(p[1].x(), p[1].y() + d);
                        p[3] = QPointF(p[0].x(), p[0].y() + d);
                    } else {
                        // Seen at a slant: top face, front face 5 mm deeper, end.
                        count = 8;
                        // For an edge from (0, 0) to (1000, 0) and d = 30 the points 2 to 7 are
                        // (1020, 20), (1020, 55), (20, 55), (20, 50), (0, 30) and (20, 20).
                        p[2] = QPointF(p[1].x() + 20, p[1].y() + 20);
                        p[3] = QPointF(p[2].x(), p[2].y() + d + 5);
                        p[4] = QPointF(p[0].x() + 20, p[0].y() + 20 + d + 5);
                        p[5] = QPointF(p[0].x() + 20, p[0].y() + 20 + d);
                        p[6] = QPointF(p[0].x(), p[0].y() + d);
                        p[7] = QPointF(p[0].x() + 20, p[0].y() + 20);
                    }
                    break;
                case 2:
                    p[2] = QPointF(p[1].x() + d, p[1].y());
                    p[3] = QPointF(p[0].x() + d, p[0].y());
                    break;
                case 3:
                    p[2] = QPointF(p[1].x(), p[1].y() - d);
                    p[3] = QPointF(p[0].x(), p[0].y() - d);
                    break;
                case 4:
                    p[2] = QPointF(p[1].x() - d, p[1].y());
                    p[3] = QPointF(p[0].x() - d, p[0].y());
                    break;
                default:
                    // Continues the loop over the records, so an unknown direction never reaches
                    // the drawing with points left unset.
                    continue;
                }
                if (filled) {
                    Figure f(map);
                    f.moveTo(vb::CLng(p[0].x()), vb::CLng(p[0].y()));
                    // Point 7 is the inner corner where the three faces meet. The outline of the
                    // slanted sill runs through 0 to 6 and leaves it out.
                    const int last = count == 4 ? 3 : 6;
                    for (int i = 1; i <= last; ++i)
                        f.lineTo(vb::CLng(p[i].x()), vb::CLng(p[i].y()));
                    // Filled before the edges are drawn, so the lines stay visible on top.
                    t.fill(f, vb::CLng(GetColors(common::Extract_Color(r.Sill_Id), catalogue, &m_ctx.log)), SolidFill);
                }
                auto seg = [&](int a, int b) {
                    My_Line(p[a].x(), p[a].y(), p[b].x(), p[b].y(), colour, mode);
                };
                if (count == 4) {
                    seg(0, 1), seg(1, 2), seg(2, 3), seg(3, 0);
                } else {
                    // Besides the outline this draws the inner edges that meet at point 7, which
                    // part the top face, the front face and the end.
                    seg(0, 1), seg(1, 2), seg(2, 3), seg(3, 4), seg(4, 7), seg(7, 0), seg(2, 7), seg(5, 6),
                        seg(6, 0);
                }
            }
        }
    } catch (const std::exception& ex) {
        fail("Error Visu_AddElements: ", ex);
    }
}

}  // namespace vx::drawing
