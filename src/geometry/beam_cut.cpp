/*
 * Works out how long a beam must be cut and at which angles, from the outline coordinates already
 * stored in its element row. Each of the two ends is reduced to an End, from which endAngle gets
 * the angle and endAllowance the extra length that angle costs. Fill_Beam_Dim picks the axis by
 * subtype, adds both allowances to the base length and then the Pl correction. The angle has to
 * come first, because the allowance is derived from it.
 */
#include "geometry/beam_cut.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "geometry/cut_dimensions.h"
#include "geometry/outline_polygon.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cmath>

namespace vx::geometry {

using model::Element;

namespace {

// One end of the beam in a form that does not depend on the axis, so that left, right, up and down
// ends share the same two functions.
struct End {
    int16_t cornerA, cornerB;  // the commands of the two corner parts at this end
    int16_t side;              // the end's own side command
    // Signed distance along the beam between the end points of its two long edges; 0 means they
    // lie level.
    double offset;
};

// The end's angle: computed only when the whole end is one straight cut.
int16_t endAngle(const End& end, double dimIn)
{
    // One cut corner is enough to go on; with neither cut the end is square.
    if (end.cornerA == 0 && end.cornerB == 0)
        return 90;
    // A nonzero side command means the end still has a side of its own, so the cut does not span
    // it.
    if (end.side != 0)
        return 90;
    if (end.cornerA == 2 || end.cornerB == 2 || end.offset == 0 || dimIn == 0)
        return 90;
    // With an offset of -50 and dimIn 50 the arctangent is -45 degrees, returned as 45. A slight
    // slope can come out as 0 rather than 90: offset 0.1 over 50 is about 0.11 degrees.
    const double degrees = std::atan(end.offset / dimIn) * 180 / kPi;
    return int16_t(std::abs(vb::CInt(degrees)));
}

double endAllowance(const End& end, int16_t angle, double dimOut)
{
    if (end.side != 0 || angle == 0 || angle == 90)
        return 0;
    // Equals dimOut times the tangent of the angle: dimOut 20 at 45 degrees adds 20. An angle of
    // 90 must not get here, as the divisor would be the tangent of 0.
    return std::fabs(dimOut / std::tan(kPi / 2 - angle * kPi / 180));
}

}  // namespace

BeamDim Fill_Beam_Dim(const model::Construction& c, int32_t id, GeometryContext& ctx)
{
    BeamDim d;
    try {
        const Element& e = c.at(id);
        d.Profile = e.Up_prof;
        const ProfileRec profile = ctx.findProfile(d.Profile);
        double length = 0;
        double allowances = 0;
        const auto& k = e.corner;
        if (e.subtyp == model::SubBeamH || e.subtyp == model::SubBeamUpClose ||
            e.subtyp == model::SubBeamDownClose) {
            d.Horizontal = true;
            // The lower edge runs the other way, with Down_X1 at the right and Down_X2 at the
            // left, so this spans the outermost points of both edges. Upper edge 0 to 1000 and
            // lower edge 50 to 1000 give 1000.
            length = std::max(e.Up_X2, e.Down_X1) - std::min(e.Up_X1, e.Down_X2);
            d.Up_X1 = e.Up_X1;
            d.Up_X2 = e.Up_X2;
            d.Down_X1 = e.Down_X1;
            d.Down_X2 = e.Down_X2;
            d.Base_Length = length;
            d.Position = (e.Real_y_down + e.Real_y_up) / 2;
            const End left{k[model::UpLeft].command, k[model::DownLeft].command, e.Left_command,
                           e.Up_X1 - e.Down_X2};
            const End right{k[model::DownRight].command, k[model::UpRight].command, e.Right_command,
                            e.Up_X2 - e.Down_X1};
            d.Angle1 = endAngle(left, profile.Dim_in);
            d.Angle2 = endAngle(right, profile.Dim_in);
            d.Pero_corr_a2 = endAllowance(right, d.Angle2, profile.Dim_out);
            d.Pero_corr_a1 = endAllowance(left, d.Angle1, profile.Dim_out);
            allowances = d.Pero_corr_a2 + d.Pero_corr_a1;
        } else if (e.subtyp == model::SubBeamV || e.subtyp == model::SubBeamLeftClose ||
                   e.subtyp == model::SubBeamRightClose) {
            d.Horizontal = false;
            // Left_Y1 and Right_Y2 are the lower ends and have the larger values; Left_Y2 and
            // Right_Y1 are the upper ends.
            length = std::max(e.Left_Y1, e.Right_Y2) - std::min(e.Left_Y2, e.Right_Y1);
            d.Base_Length = length;
            d.Left_Y1 = e.Left_Y1;
            d.Left_Y2 = e.Left_Y2;
            d.Right_Y1 = e.Right_Y1;
            d.Right_Y2 = e.Right_Y2;
            d.Position = (e.Real_x_down + e.Real_x_up) / 2;
            const End up{k[model::UpLeft].command, k[model::UpRight].command, e.Up_command,
                         e.Left_Y2 - e.Right_Y1};
            const End down{k[model::DownRight].command, k[model::DownLeft].command, e.Down_command,
                           e.Left_Y1 - e.Right_Y2};
            // Angle1 and Pero_corr_a1 belong to the upper end here and to the left end of a
            // horizontal beam.
            d.Angle1 = endAngle(up, profile.Dim_in);
            d.Angle2 = endAngle(down, profile.Dim_in);
            d.Pero_corr_a1 = endAllowance(up, d.Angle1, profile.Dim_out);
            d.Pero_corr_a2 = endAllowance(down, d.Angle2, profile.Dim_out);
            allowances = d.Pero_corr_a1 + d.Pero_corr_a2;
        }
        length += allowances;
        d.Pl_t_cor = variableNumber(e.Variables, QStringLiteral("Pl"), id, ctx);
        // Pl is added after the rounding to one decimal and keeps its own decimals. A base of 1000
        // with one allowance of 20 and a Pl of 3 gives 1023.
        d.Cut_Length = vb::Round(length, 1) + d.Pl_t_cor;
        d.valid = true;
    } catch (const std::exception& ex) {
        ctx.log.error(QStringLiteral("Error Fill_Beam_Dim: ") + QStringLiteral(" - ") +
                      QString::fromStdString(ex.what()));
        // Drops whatever was filled before the failure, so valid is false and no half-computed
        // lengths leave the function.
        d = BeamDim{};
    }
    return d;
}

}  // namespace vx::geometry
