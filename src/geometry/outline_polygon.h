#pragma once
// The outline of an axis-parallel rectangle inside a module whose corners
// may be cut straight or rounded: which parts of its sides remain and the
// segment that replaces each cut corner.

#include "model/model_log.h"
#include "model/modul_corners.h"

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

// pi as the system has always computed with it.
inline constexpr double kPi = 3.14159265;
inline constexpr double kTwoPi = 6.2831853;

}  // namespace vx::geometry
