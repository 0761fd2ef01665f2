// Glazing outlines with their glass pack's colour and hatch, and blinds.

#include "drawing/renderer.h"

#include "common/val_num.h"
#include "geometry/glass_outline.h"
#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::drawing {

namespace {

int32_t fillMm(double v)
{
    return vb::CLng(v);
}

// Fill types 2..7 name the six hatch styles; others draw the colour alone.
int hatchOf(int32_t fillType)
{
    return fillType >= 2 && fillType <= 7 ? fillType - 2 : SolidFill;
}

// The glass outline as one figure, clockwise from the up-left corner.
Figure glassFigure(const geometry::GlassPoly& g, const model::ModuleShape& module, const PixelMapping& map)
{
    Figure f(map);
    bool open = false;
    auto straight = [&](double x1, double y1, double x2, double y2) {
        if (!open) {
            f.moveTo(fillMm(x1), fillMm(y1));
            open = true;
        }
        f.lineTo(fillMm(x2), fillMm(y2));
    };
    auto corner = [&](model::Corner k) {
        const geometry::OutlineCorner& c = g.corner[k];
        if (c.command == 1) {
            straight(c.x1, c.y1, c.x2, c.y2);
        } else if (c.command == 2) {
            const model::ModulCorner& mc = module.corners[k];
            if (!open) {
                // Where an angle arc starting at alpha2 begins.
                f.moveTo(fillMm(mc.rx + c.r * std::cos(c.alpha2)), fillMm(mc.ry - c.r * std::sin(c.alpha2)));
                open = true;
            }
            f.arcAngle(fillMm(mc.rx), fillMm(mc.ry), fillMm(c.r), float(c.alpha2), float(c.alpha1 - c.alpha2));
        }
    };
    corner(model::UpLeft);
    if (g.Up_command == 1)
        straight(g.Up_X1, g.Real_y_up, g.Up_X2, g.Real_y_up);
    corner(model::UpRight);
    if (g.Right_command == 1)
        straight(g.Real_x_down, g.Right_Y1, g.Real_x_down, g.Right_Y2);
    corner(model::DownRight);
    if (g.Down_command == 1)
        straight(g.Down_X1, g.Real_y_down, g.Down_X2, g.Real_y_down);
    corner(model::DownLeft);
    if (g.Left_command == 1)
        straight(g.Real_x_up, g.Left_Y1, g.Real_x_up, g.Left_Y2);
    return f;
}

}  // namespace

FillSettings Renderer::GetGlassColor(const QString& packId)
{
    FillSettings out;
    try {
        const std::optional<QString> vars = catalogue ? catalogue->glassPackVariables(packId) : std::nullopt;
        if (!vars)
            return out;
        readFillSettings(*vars, out);
    } catch (const std::exception& e) {
        fail("Error    GetGlassColor", e);
    }
    if (out.type == 1)
        out.type = 0;
    return out;
}

void Renderer::Visu_Cell_Glazing(int32_t id, int width, Rgb colour, int mode, bool fill)
{
    try {
        DrawTarget& t = target(mode);
        t.setLineWidth(width);
        drawable(id);
        const geometry::GlassPoly g = geometry::Calc_Glass_Poligon(m_c, id, m_ctx);
        if (!g.valid)
            return;
        if (m_state.ViewMode != LayerBlinds && g.Outline_flag) {
            if (!m_c.at(id).Fill.isEmpty() && fill)
                paintGlass(id, g, width, colour, mode, fill);
        }
        for (int k = 0; k < 4; ++k) {
            const geometry::OutlineCorner& c = g.corner[k];
            if (c.command == 1) {
                My_Line(c.x1, c.y1, c.x2, c.y2, colour, mode);
            } else if (c.command == 2) {
                const model::ModulCorner& mc = m_ctx.module.corners[k];
                My_Arc(mc.rx, mc.ry, c.r, c.alpha1, c.alpha2, colour, mode);
            }
        }
        if (g.Left_command == 1)
            My_Line(g.Real_x_up, g.Left_Y1, g.Real_x_up, g.Left_Y2, colour, mode);
        if (g.Right_command == 1)
            My_Line(g.Real_x_down, g.Right_Y1, g.Real_x_down, g.Right_Y2, colour, mode);
        if (g.Up_command == 1)
            My_Line(g.Up_X1, g.Real_y_up, g.Up_X2, g.Real_y_up, colour, mode);
        if (g.Down_command == 1)
            My_Line(g.Down_X1, g.Real_y_down, g.Down_X2, g.Real_y_down, colour, mode);
    } catch (const std::exception& e) {
        fail("Error  Visu_Cell_Glazing: ", e);
    }
}

void Renderer::Visu_Cell_Glazing_Color(int32_t id, int width, Rgb colour, int mode, bool fill)
{
    try {
        drawable(id);
        const geometry::GlassPoly g = geometry::Calc_Glass_Poligon(m_c, id, m_ctx);
        if (g.valid)
            paintGlass(id, g, width, colour, mode, fill);
    } catch (const std::exception& e) {
        fail("Error  Visu_Cell_Glazing: ", e);
    }
}

// The glass pack's colour and hatch over a glass outline already computed.
void Renderer::paintGlass(int32_t id, const geometry::GlassPoly& g, int width, Rgb colour, int mode, bool fill)
{
    try {
        DrawTarget& t = target(mode);
        t.setLineWidth(width);
        FillSettings s;
        if (g.Outline_flag) {
            const QString pack = m_c.at(id).Fill;
            if (!pack.isEmpty())
                s = GetGlassColor(pack);
        }
        if (!fill)
            return;
        const PixelMapping map = mapping(t);
        if (s.colour != 0)
            t.fill(glassFigure(g, m_ctx.module, map), s.colour, SolidFill);
        if (s.type > 1 && hatchOf(s.type) != SolidFill)
            t.fill(glassFigure(g, m_ctx.module, map), colour, hatchOf(s.type));
    } catch (const std::exception& e) {
        fail("Error  Visu_Cell_Glazing: ", e);
    }
}

void Renderer::Paint_Blinds(const QString& blindId, const QString& cells, const QString& corrections, int mode,
                            Rgb colour)
{
    try {
        DrawTarget& t = target(mode);
        std::array<int32_t, 4> r = blindRect(cells);
        const std::optional<QString> vars = catalogue ? catalogue->blindVariables(blindId) : std::nullopt;
        if (!vars)
            return;
        const FillSettings s = fillSettings(*vars);
        const QStringList parts =
            (corrections.isEmpty() ? QStringLiteral("0;0;0;0") : corrections).split(u';');
        if (parts.size() < 4)
            throw std::runtime_error("Subscript out of range");
        auto part = [&](int i) { return common::ValNum(parts.at(i)); };
        const int32_t left = fillMm(r[0] - part(2));
        const int32_t top = fillMm(r[1] - part(0));
        const int32_t right = fillMm(r[2] + part(3));
        const int32_t bottom = fillMm(r[3] + part(1));

        const PixelMapping map = mapping(t);
        auto rect = [&] {
            Figure f(map);
            f.moveTo(left, top);
            f.lineTo(right, top);
            f.lineTo(right, bottom);
            f.lineTo(left, bottom);
            f.lineTo(left, top);
            return f;
        };
        t.fill(rect(), s.colour, SolidFill);
        if (s.type > 1 && hatchOf(s.type) != SolidFill)
            t.fill(rect(), colour, hatchOf(s.type));
        My_Line(left, top, right, top, colour, mode);
        My_Line(right, top, right, bottom, colour, mode);
        My_Line(right, bottom, left, bottom, colour, mode);
        My_Line(left, bottom, left, top, colour, mode);
    } catch (const std::exception& e) {
        fail("Error    Paint_Blinds", e);
    }
}

}  // namespace vx::drawing
