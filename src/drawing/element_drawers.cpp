// Outlines of cells, frames, wings and beams, their colour and hatch fills,
// and the cell numbers.

#include "drawing/renderer.h"
#include "drawing/opening_symbols.h"

#include "geometry/vb_math.h"
#include "platform/vb/vb_number.h"

namespace vx::drawing {

using model::Element;
using model::ElementCorner;

namespace {

struct Pt {
    double x, y;
};

enum Side { Left = 0, Right = 1, Up = 2, Down = 3 };
constexpr Side kSides[4] = {Left, Right, Up, Down};

int16_t sideCommand(const Element& e, Side s)
{
    switch (s) {
    case Left: return e.Left_command;
    case Right: return e.Right_command;
    case Up: return e.Up_command;
    default: return e.Down_command;
    }
}

// The stored ends of a side, first end first (clockwise on screen).
std::pair<Pt, Pt> sideEnds(const Element& e, Side s)
{
    switch (s) {
    case Left: return {{e.Real_x_up, e.Left_Y1}, {e.Real_x_up, e.Left_Y2}};
    case Right: return {{e.Real_x_down, e.Right_Y1}, {e.Real_x_down, e.Right_Y2}};
    case Up: return {{e.Up_X1, e.Real_y_up}, {e.Up_X2, e.Real_y_up}};
    default: return {{e.Down_X1, e.Real_y_down}, {e.Down_X2, e.Real_y_down}};
    }
}

// The corners at the start and at the end of each side.
constexpr model::Corner kStartCorner[4] = {model::DownLeft, model::UpRight, model::UpLeft, model::DownRight};
constexpr model::Corner kEndCorner[4] = {model::UpLeft, model::DownRight, model::UpRight, model::DownLeft};

const QString& sideProfile(const Element& e, Side s)
{
    switch (s) {
    case Left: return e.Left_prof;
    case Right: return e.Right_prof;
    case Up: return e.Up_prof;
    default: return e.Down_prof;
    }
}

int32_t mm(double v)
{
    return vb::CLng(v);
}

}  // namespace

// One element's outline: its drawn corners (cuts and arcs) and its sides.
void Renderer::drawOutline(const Element& e, Rgb colour, int mode)
{
    for (int k = 0; k < 4; ++k) {
        const ElementCorner& c = e.corner[k];
        if (c.command == 1) {
            My_Line(c.x1, c.y1, c.x2, c.y2, colour, mode);
        } else if (c.command == 2) {
            const model::ModulCorner& mc = m_ctx.module.corners[k];
            My_Arc(mc.rx, mc.ry, c.r, c.alpha1, c.alpha2, colour, mode);
        }
    }
    for (Side s : kSides) {
        if (sideCommand(e, s) != 1)
            continue;
        const auto [a, b] = sideEnds(e, s);
        My_Line(a.x, a.y, b.x, b.y, colour, mode);
    }
}

// The wing's opening symbol and handle mark; never into a DXF file (the
// caller checks), whose content the renderer owns.
void Renderer::drawOpeningAndHandle(int32_t id, int width, Rgb colour, int mode)
{
    if (hooks.Visu_Opening || hooks.Visu_Handle) {
        if (hooks.Visu_Opening)
            hooks.Visu_Opening(id, width, colour, mode, m_state.DrawScale);
        if (hooks.Visu_Handle)
            hooks.Visu_Handle(id, width, colour, mode, m_state.DrawScale);
        return;
    }
    LineTargets targets;
    targets.drawForm = screen;
    targets.picture = picture;
    const int target = mode < ModePicture ? 1 : mode;
    Visu_Opening(m_c, id, colour, target, m_state.DrawScale, 0, 0, targets, m_ctx.log);
    Visu_Handle(m_c, id, colour, target, m_state.DrawScale, 0, 0, targets, m_ctx.log);
}

void Renderer::Visu_Cell(int32_t id, int width, Rgb colour, int mode)
{
    try {
        DrawTarget& t = target(mode);
        t.setLineWidth(id == 1 ? 1 : width);
        if (mode >= 10)
            t.setVisible(true);
        const Element& e = drawable(id);
        if (mode >= 10) {
            const double s = m_state.DrawScale;
            t.setSize(float(1000 + s * e.Real_x_down), float(1000 + s * e.Real_y_down));
        }
        drawOutline(e, colour, mode);
    } catch (const std::exception& ex) {
        fail("Error Visu_Cell: ", ex);
    }
}

void Renderer::Visu_Frame(int32_t id, int width, Rgb colour, int mode)
{
    // The inner contour's id comes before the drawer's own error handling.
    const int32_t innerId = geometry::checkedAdd32(id, 1);
    try {
        DrawTarget& t = target(mode);
        t.setLineWidth(width);
        const Element& o = drawable(id);
        // Read only when a piece needs it, so a missing inner cell stops the
        // outline where the first read of it falls; one with a Null value
        // stops it before its first line.
        if (m_c.find(innerId))
            drawable(innerId);
        auto inner = [&]() -> const Element& { return m_c.at(innerId); };

        for (int k = 0; k < 4; ++k) {
            const ElementCorner& oc = o.corner[k];
            const model::ModulCorner& mc = m_ctx.module.corners[k];
            if (oc.command == 1) {
                My_Line(oc.x1, oc.y1, oc.x2, oc.y2, colour, mode);
                const ElementCorner& ic = inner().corner[k];
                if (ic.command == 1) {
                    My_Line(ic.x1, ic.y1, ic.x2, ic.y2, colour, mode);
                    My_Line(oc.x1, oc.y1, ic.x1, ic.y1, colour, mode);
                    My_Line(oc.x2, oc.y2, ic.x2, ic.y2, colour, mode);
                }
            } else if (oc.command == 2) {
                My_Arc(mc.rx, mc.ry, oc.r, oc.alpha1, oc.alpha2, colour, mode);
                const ElementCorner& ic = inner().corner[k];
                if (ic.command == 2)
                    My_Arc(mc.rx, mc.ry, ic.r, ic.alpha1, ic.alpha2, colour, mode);
            }
        }

        auto joint = [&](Pt f, Pt i, model::Corner k) {
            const ElementCorner& c = o.corner[k];
            if (c.corner_typ == 0 || c.command != 0)
                My_Line(f.x, f.y, i.x, i.y, colour, mode);
            else if (c.corner_typ == 1)
                My_Line(f.x, i.y, i.x, i.y, colour, mode);
            else if (c.corner_typ == 2)
                My_Line(i.x, f.y, i.x, i.y, colour, mode);
        };
        for (Side s : kSides) {
            if (sideCommand(o, s) != 1)
                continue;
            const auto [os, oe] = sideEnds(o, s);
            My_Line(os.x, os.y, oe.x, oe.y, colour, mode);
            const Element& i = inner();
            if (sideCommand(i, s) != 1)
                continue;
            const auto [is, ie] = sideEnds(i, s);
            My_Line(is.x, is.y, ie.x, ie.y, colour, mode);
            joint(os, is, kStartCorner[s]);
            joint(oe, ie, kEndCorner[s]);
        }

        if (!dxf && o.subtyp != model::SubFrame)
            drawOpeningAndHandle(id, width, colour, mode);
    } catch (const std::exception& ex) {
        fail("Error Visu_Frame: ", ex);
    }
}

void Renderer::Visu_Frame_Hatch(int32_t id, int width, Rgb colour, int mode)
{
    geometry::checkedAdd32(id, 1);
    if (skipNull(id, "Error Visu_Frame: "))
        return;
    Fill_Frame_Hatch(id, width, colour, mode);
    try {
        DrawTarget& t = target(mode);
        t.setLineWidth(width);
        const Element& o = drawable(id);
        drawOutline(o, colour, mode);
    } catch (const std::exception& ex) {
        fail("Error Visu_Frame: ", ex);
    }
}

void Renderer::Fill_Frame_Hatch(int32_t id, int width, Rgb colour, int mode)
{
    geometry::checkedAdd32(id, 1);
    try {
        DrawTarget& t = target(mode);
        t.setLineWidth(width);
        const Element& o = drawable(id);
        Figure f(mapping(t));
        bool begun = false;
        auto straight = [&](Pt p, Pt q) {
            if (!begun) {
                f.moveTo(mm(p.x), mm(p.y));
                begun = true;
            }
            f.lineTo(mm(q.x), mm(q.y));
        };
        auto corner = [&](model::Corner k) {
            const ElementCorner& c = o.corner[k];
            if (c.command == 1) {
                straight({c.x1, c.y1}, {c.x2, c.y2});
            } else if (c.command == 2) {
                const model::ModulCorner& mc = m_ctx.module.corners[k];
                if (!begun) {
                    f.moveTo(mm(mc.rx), mm(mc.ry));
                    begun = true;
                }
                f.arcAngle(mm(mc.rx), mm(mc.ry), mm(c.r), float(c.alpha2), float(c.alpha1 - c.alpha2));
            }
        };
        auto side = [&](Side s) {
            if (sideCommand(o, s) == 1) {
                const auto [a, b] = sideEnds(o, s);
                straight(a, b);
            }
        };
        side(Up);
        corner(model::UpRight);
        side(Right);
        corner(model::DownRight);
        side(Down);
        corner(model::DownLeft);
        side(Left);
        corner(model::UpLeft);
        t.fill(f, colour, HatchDiagCross);
    } catch (const std::exception& ex) {
        fail("Error Visu_Frame: ", ex);
    }
}

void Renderer::Visu_Frame_Color(int32_t id, int width, Rgb colour, int mode)
{
    const int32_t innerId = geometry::checkedAdd32(id, 1);
    try {
        DrawTarget& t = target(mode);
        t.setLineWidth(width);
        const PixelMapping map = mapping(t);
        const Element& o = drawable(id);
        if (m_c.find(innerId))
            drawable(innerId);
        auto inner = [&]() -> const Element& { return m_c.at(innerId); };

        for (int k = 0; k < 4; ++k) {
            const ElementCorner& oc = o.corner[k];
            if (oc.command != 1 && oc.command != 2)
                continue;
            const int32_t fillColour = profileColour(oc.prof);
            const ElementCorner& ic = inner().corner[k];
            if (ic.command != oc.command)
                continue;
            Figure f(map);
            if (oc.command == 1) {
                f.moveTo(mm(oc.x1), mm(oc.y1));
                f.lineTo(mm(oc.x2), mm(oc.y2));
                f.lineTo(mm(ic.x2), mm(ic.y2));
                f.lineTo(mm(ic.x1), mm(ic.y1));
                f.lineTo(mm(oc.x1), mm(oc.y1));
            } else {
                // Two pies around the module corner's centre; even-odd leaves
                // the ring sector between the radii.
                const model::ModulCorner& mc = m_ctx.module.corners[k];
                const float start = float(oc.alpha2);
                const float sweep = float(oc.alpha1 - oc.alpha2);
                f.moveTo(mm(mc.rx), mm(mc.ry));
                f.arcAngle(mm(mc.rx), mm(mc.ry), mm(oc.r), start, sweep);
                f.moveTo(mm(mc.rx), mm(mc.ry));
                f.arcAngle(mm(mc.rx), mm(mc.ry), mm(ic.r), start, sweep);
            }
            t.fill(f, fillColour, SolidFill);
        }

        for (Side s : kSides) {
            if (sideCommand(o, s) != 1)
                continue;
            const int32_t fillColour = profileColour(sideProfile(o, s));
            const auto [p1, p2] = sideEnds(o, s);
            const Element& i = inner();
            if (sideCommand(i, s) != 1)
                continue;
            const auto [q1, q2] = sideEnds(i, s);
            Figure f(map);
            f.moveTo(mm(p1.x), mm(p1.y));
            f.lineTo(mm(p2.x), mm(p2.y));
            f.lineTo(mm(q2.x), mm(q2.y));
            f.lineTo(mm(q1.x), mm(q1.y));
            f.lineTo(mm(p1.x), mm(p1.y));
            t.fill(f, fillColour, SolidFill);
        }

        if (!dxf && o.subtyp != model::SubFrame)
            drawOpeningAndHandle(id, width, colour, mode);
    } catch (const std::exception& ex) {
        fail("Error Visu_Frame: ", ex);
    }
}

void Renderer::Visu_beam(int32_t id, int width, Rgb colour, int mode)
{
    beamEdges(id, width, colour, mode);
}

// The beam's two long edges; its row, or null when it failed (logged) or
// is no beam, so that the colour drawer ends with the outline's message.
const Element* Renderer::beamEdges(int32_t id, int width, Rgb colour, int mode)
{
    try {
        DrawTarget& t = target(mode);
        t.setLineWidth(width);
        const Element& e = drawable(id);
        if (e.isHorizontalBeam()) {
            if (e.Up_command == 1)
                My_Line(e.Up_X1, e.Real_y_up, e.Up_X2, e.Real_y_up, colour, mode);
            if (e.Down_command == 1)
                My_Line(e.Down_X1, e.Real_y_down, e.Down_X2, e.Real_y_down, colour, mode);
        } else if (e.isVerticalBeam()) {
            if (e.Left_command == 1)
                My_Line(e.Real_x_up, e.Left_Y1, e.Real_x_up, e.Left_Y2, colour, mode);
            if (e.Right_command == 1)
                My_Line(e.Real_x_down, e.Right_Y1, e.Real_x_down, e.Right_Y2, colour, mode);
        } else {
            return nullptr;
        }
        return &e;
    } catch (const std::exception& ex) {
        fail("Error Visu_beam: ", ex);
        return nullptr;
    }
}

void Renderer::Visu_beam_Color(int32_t id, int width, Rgb colour, int mode)
{
    const Element* row = beamEdges(id, width, colour, mode);
    if (!row)
        return;
    try {
        const Element& e = *row;
        Figure f(mapping(target(mode)));
        if (e.isHorizontalBeam()) {
            f.moveTo(mm(e.Up_X1), mm(e.Real_y_up));
            f.lineTo(mm(e.Up_X2), mm(e.Real_y_up));
            f.lineTo(mm(e.Down_X1), mm(e.Real_y_down));
            f.lineTo(mm(e.Down_X2), mm(e.Real_y_down));
            f.lineTo(mm(e.Up_X1), mm(e.Real_y_up));
        } else {
            f.moveTo(mm(e.Real_x_up), mm(e.Left_Y1));
            f.lineTo(mm(e.Real_x_up), mm(e.Left_Y2));
            f.lineTo(mm(e.Real_x_down), mm(e.Right_Y1));
            f.lineTo(mm(e.Real_x_down), mm(e.Right_Y2));
            f.lineTo(mm(e.Real_x_up), mm(e.Left_Y1));
        }
        target(mode).fill(f, profileColour(e.Up_prof), SolidFill);
    } catch (const std::exception& ex) {
        fail("Error Visu_beam: ", ex);
    }
}

void Renderer::Visu_Cell_N(int32_t id, Rgb colour, int mode)
{
    if (mode == ModeOffer)
        return;
    try {
        DrawTarget& t = target(mode);
        const Element& e = drawable(id);
        if (!e.Out_open_flag)
            return;
        const double s = m_state.DrawScale;
        const double cx = (e.Real_x_up + e.Real_x_down) / 2 * s;
        const double cy = (e.Real_y_up + e.Real_y_down) / 2 * s;
        const QString text = QStringLiteral(" ") + QString::number(id);
        const QSizeF size = t.textSize(text);
        t.text(cx - size.width() / 2, cy - size.height() / 2, text, colour);
    } catch (const std::exception& ex) {
        fail("Error Visu_Cell_N: ", ex);
    }
}

}  // namespace vx::drawing
