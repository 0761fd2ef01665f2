#pragma once
// Cut dimensions of the profiles of a frame or wing (four sides and up to
// four corner pieces) and of a beam. Every call returns a fresh result: a
// piece that is absent is all zeros, and a result whose computation failed
// is marked invalid (and logged and counted), so no value of an earlier
// element can reach a total, a document or a saw.

#include "geometry/geometry_context.h"
#include "model/working_table.h"

#include <array>

namespace vx::geometry {

struct FrameDim {
    bool Present = false;
    QString Command;   // "line" or "arc"
    QString Profile;
    double Cut_Length = 0;
    double Base_Length = 0;
    double Angle1 = 0, Angle2 = 0;  // degrees, at end 1 and end 2
    double Radius = 0;
    double Arc_Angle = 0;
    double Pl_a1 = 0, Pl_a2 = 0;
    double Left_Y1 = 0, Left_Y1_In = 0, Left_Y2 = 0, Left_Y2_In = 0;
    double Down_X1 = 0, Down_X1_In = 0, Down_X2 = 0, Down_X2_In = 0;
    double Right_Y1 = 0, Right_Y1_In = 0, Right_Y2 = 0, Right_Y2_In = 0;
    double Up_X1 = 0, Up_X1_In = 0, Up_X2 = 0, Up_X2_In = 0;
};

// Positions: 0 up-left corner piece, 1 left side, 2 down-left corner piece,
// 3 down side, 4 down-right corner piece, 5 right side, 6 up-right corner
// piece, 7 up side.
enum FramePiece {
    PieceUpLeft = 0, PieceLeft, PieceDownLeft, PieceDown, PieceDownRight, PieceRight,
    PieceUpRight, PieceUp
};

struct FrameDims {
    std::array<FrameDim, 8> piece;
    double FramePl = 0;
    bool valid = false;  // false: do not use any piece of it
};

// Fill_Frame_Dim for the frame or wing row id (its inner cell at id + 1).
// Invalid when either row has a Null coordinate or size, or when a present
// piece has no length.
FrameDims Fill_Frame_Dim(const model::Construction& c, int32_t id, GeometryContext& ctx);

// "element N has no value in COLUMN, ..." for a record with Null coordinates.
QString nullNumbersText(const model::Element& e);

// A number kept under key in an element's Variables, read with either
// separator; a text that is no number is 0, as always, but told in the log
// with the key, the text and the element's id.
double variableNumber(const QString& variables, const QString& key, int32_t id, GeometryContext& ctx);

// Ang: the angle in radians at (x2, y2) between the rays to (x1, y1) and
// (x3, y3); 0 when either ray has no length.
double Ang(double x1, double y1, double x2, double y2, double x3, double y3);

// Radians to degrees as the cut lists always have: |a x 180 / 3.14159265|.
double toDegrees(double radians);

}  // namespace vx::geometry
