#pragma once
// Cut length and end angles of a beam (mullion or transom).

#include "geometry/geometry_context.h"
#include "model/working_table.h"

namespace vx::geometry {

struct BeamDim {
    bool valid = false;        // false: the beam could not be computed; use nothing of it
    bool Horizontal = false;
    QString Profile;
    double Cut_Length = 0;
    int16_t Angle1 = 90, Angle2 = 90;  // deviation from square; 90 = square end
    double Pl_t_cor = 0;
    double Base_Length = 0;
    double Position = 0;
    double Pero_corr_a1 = 0, Pero_corr_a2 = 0;
    double Up_X1 = 0, Up_X2 = 0, Down_X1 = 0, Down_X2 = 0;
    double Left_Y1 = 0, Left_Y2 = 0, Right_Y2 = 0, Right_Y1 = 0;
};

// Fill_Beam_Dim: a fresh record for the beam row id.
BeamDim Fill_Beam_Dim(const model::Construction& c, int32_t id, GeometryContext& ctx);

}  // namespace vx::geometry
