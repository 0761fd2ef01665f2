#pragma once
// The outline of an axis-parallel rectangle inside a module whose corners
// may be cut straight or rounded: which parts of its sides remain and the
// segment that replaces each cut corner.

#include "model/model_log.h"
#include "model/modul_corners.h"
#include "platform/vb/vb_number.h"

#include <QVariant>
#include <array>

namespace vx::geometry {

struct CornerItem {
    int16_t Command = 0;  // 0 none, 1 straight, 2 arc
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double Alpha1 = 0, Alpha2 = 0;
    bool operator==(const CornerItem&) const = default;
};

// The outline work record of one rectangle (returned, never shared).
struct OutlinePoly {
    CornerItem Up_left, Down_left, Down_right, Up_right;
    double Up_x_left = 0, Up_x_right = 0;
    double Down_x_left = 0, Down_x_right = 0;
    double Left_y_up = 0, Left_y_down = 0;
    double Right_y_up = 0, Right_y_down = 0;
    bool Up_left_cut = false, Up_right_cut = false, Down_right_cut = false, Down_left_cut = false;
    bool Left_present = true, Up_present = true, Right_present = true, Down_present = true;
};

// The box and, per corner (up-left, up-right, down-left, down-right), the
// bevel intercept b and arc radius r that apply to it.
struct OutlineInput {
    double X_up = 0, Y_up = 0, X_down = 0, Y_down = 0;
    std::array<double, 4> b{};  // indexed by model::Corner
    std::array<double, 4> r{};
};

// Calc_poligon. A run-time failure (a bevel of slope 0, equal slopes of a
// bevel pair, an overflow) is logged as "Error Calc_poligon  - ..." and the
// record comes back as far as it was filled.
OutlinePoly Calc_poligon(const OutlineInput& in, const model::ModuleShape& module,
                         model::EngineLog& log);

// Point_In: low <= value <= high after rounding all three to 2 decimals.
bool Point_In(double value, double low, double high);

// Calc_Distance: not rounded.
double Calc_Distance(double x1, double y1, double x2, double y2);

// The angles of A and B about the centre C, smaller first, for an arc in
// quadrant 1 (up-right), 2 (up-left), 3 (down-left) or 4 (down-right);
// (0, 0) for any other quadrant.
struct ArcAngles {
    double first = 0;
    double second = 0;
};
ArcAngles Calc_Ang(double ax, double ay, double cx, double cy, double bx, double by,
                   int16_t quadrant);

// The outline input of a row's real box (Real_x_up ... Real_y_down) and of
// its corners' bevel intercepts and arc radii (corner[k].b, corner[k].r).
template <class Row>
OutlineInput outlineInputOf(const Row& row)
{
    OutlineInput in;
    in.X_up = row.Real_x_up;
    in.Y_up = row.Real_y_up;
    in.X_down = row.Real_x_down;
    in.Y_down = row.Real_y_down;
    for (int k = 0; k < 4; ++k) {
        in.b[k] = row.corner[k].b;
        in.r[k] = row.corner[k].r;
    }
    return in;
}

// What storeOutline took: a corner part, a side.
struct OutlineTaken {
    bool corner = false;
    bool side = false;
};

// Writes a computed outline into a row laid out like the working table's
// (corner[k].command, x1, y1, x2, y2, alpha1, alpha2; Up_command, Up_X1 ...).
// Every corner command is cleared, then each corner part that is cut and of
// positive length is taken. Each side: present with a positive length (1),
// absent or of zero length (0), or with its ends crossed by overlapping cuts
// (3); a present side's ends are written unless they crossed.
template <class Row>
OutlineTaken storeOutline(const OutlinePoly& p, Row& row)
{
    OutlineTaken taken;
    for (auto& k : row.corner)
        k.command = 0;
    struct {
        int corner;
        bool cut;
        const CornerItem& item;
    } parts[] = {
        {model::UpLeft, p.Up_left_cut, p.Up_left},
        {model::UpRight, p.Up_right_cut, p.Up_right},
        {model::DownRight, p.Down_right_cut, p.Down_right},
        {model::DownLeft, p.Down_left_cut, p.Down_left},
    };
    for (const auto& part : parts) {
        const CornerItem& it = part.item;
        if (!part.cut || !(vb::Round(Calc_Distance(it.X1, it.Y1, it.X2, it.Y2), 2) > 0))
            continue;
        taken.corner = true;
        auto& k = row.corner[part.corner];
        k.command = it.Command;
        k.x1 = it.X1;
        k.x2 = it.X2;
        k.y1 = it.Y1;
        k.y2 = it.Y2;
        k.alpha1 = it.Alpha1;
        k.alpha2 = it.Alpha2;
    }
    auto side = [&taken](bool present, double from, double to, int16_t& command, double& end1,
                         double& end2, double v1, double v2) {
        if (!present) {
            command = 0;
            return;
        }
        taken.side = true;
        const double length = vb::Round(to - from, 2);
        command = length > 0 ? 1 : length < 0 ? 3 : 0;
        // A side of zero length gets its ends too, so no end of an earlier
        // outline reaches a neighbour's cut angle; crossed ends (3) are kept
        // as they were and the cut dimensions refuse them.
        if (length >= 0) {
            end1 = v1;
            end2 = v2;
        }
    };
    side(p.Up_present, p.Up_x_left, p.Up_x_right, row.Up_command, row.Up_X1, row.Up_X2,
         p.Up_x_left, p.Up_x_right);
    side(p.Left_present, p.Left_y_up, p.Left_y_down, row.Left_command, row.Left_Y1, row.Left_Y2,
         p.Left_y_down, p.Left_y_up);
    side(p.Right_present, p.Right_y_up, p.Right_y_down, row.Right_command, row.Right_Y1,
         row.Right_Y2, p.Right_y_up, p.Right_y_down);
    side(p.Down_present, p.Down_x_left, p.Down_x_right, row.Down_command, row.Down_X1,
         row.Down_X2, p.Down_x_right, p.Down_x_left);
    return taken;
}

// pi as the system has always computed with it.
inline constexpr double kPi = 3.14159265;
inline constexpr double kTwoPi = 6.2831853;

}  // namespace vx::geometry
