#pragma once
// A construction drawn on recording surfaces: rows laid out by hand (boxes
// with their sides stored clockwise) or computed by the geometry, a
// catalogue in memory, and the log lines the drawers wrote.

#include "drawing/renderer.h"
#include "model/construction_fixtures.h"

#include <gtest/gtest.h>
#include <vector>

namespace vx::test {

using drawing::RecordingTarget;
using Prim = RecordingTarget::Primitive;

struct Seg {
    double x1, y1, x2, y2;
    bool operator==(const Seg&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Seg& s)
{
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

inline std::vector<Seg> lines(const RecordingTarget& t)
{
    std::vector<Seg> out;
    for (const Prim& p : t.of(Prim::Line))
        out.push_back({p.x1, p.y1, p.x2, p.y2});
    return out;
}

// The sides and box of an element from (x1, y1) to (x2, y2), each side
// drawn, its ends stored clockwise.
inline void setBox(model::Element& e, double x1, double y1, double x2, double y2)
{
    e.X_up = e.Real_x_up = x1;
    e.Y_up = e.Real_y_up = y1;
    e.X_down = e.Real_x_down = x2;
    e.Y_down = e.Real_y_down = y2;
    e.Up_command = e.Right_command = e.Down_command = e.Left_command = 1;
    e.Up_X1 = x1, e.Up_X2 = x2;
    e.Right_Y1 = y1, e.Right_Y2 = y2;
    e.Down_X1 = x2, e.Down_X2 = x1;
    e.Left_Y1 = y2, e.Left_Y2 = y1;
}

inline model::Element boxRow(int32_t id, int16_t typ, int16_t subtyp, double x1, double y1, double x2, double y2)
{
    model::Element e;
    e.Id = id;
    e.Typ = typ;
    e.subtyp = subtyp;
    setBox(e, x1, y1, x2, y2);
    return e;
}

struct DrawFixture {
    model::Construction c;
    geometry::GeometryContext ctx;
    drawing::DrawingState state;
    RecordingTarget screen;
    RecordingTarget picture;
    drawing::MemoryCatalogue catalogue;
    std::vector<model::LogLine> log;
    drawing::Renderer r;

    DrawFixture(int32_t width = 1000, int32_t height = 800) : r(c, ctx, state)
    {
        ctx.module.width = width;
        ctx.module.height = height;
        ctx.log = model::EngineLog([this](const model::LogLine& l) { log.push_back(l); });
        r.screen = &screen;
        r.picture = &picture;
        r.catalogue = &catalogue;
        state.DrawScale = 1;  // surface units are then module millimetres
    }

    // The root cell over the whole module.
    model::Element& root()
    {
        return c.put(boxRow(1, model::TypCell, model::SubCellPlain, 0, 0, ctx.module.width, ctx.module.height));
    }
    // A frame or wing row and its inner cell at id + 1.
    void frame(int32_t id, int16_t subtyp, double inset = 60)
    {
        const double w = ctx.module.width, h = ctx.module.height;
        c.put(boxRow(id, model::TypFrame, subtyp, 0, 0, w, h));
        c.put(boxRow(id + 1, model::TypCell, model::SubCellPlain, inset, inset, w - inset, h - inset));
    }
    QStringList errors() const
    {
        QStringList out;
        for (const auto& l : log)
            if (l.code == 0)
                out.append(l.text);
        return out;
    }
};

}  // namespace vx::test
