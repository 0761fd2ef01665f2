#pragma once
// The outline of a cell's glass, and the outline texts of glass and cells.

#include "geometry/geometry_context.h"
#include "model/working_table.h"

#include <array>

namespace vx::geometry {

// One corner part of an outline (the same meaning as an element row's
// corner columns) with the glass's own bevel intercept and arc radius.
struct OutlineCorner {
    double b = 0, r = 0;
    int16_t command = 0;  // 0 none, 1 straight cut, 2 arc
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double alpha1 = 0, alpha2 = 0;
};

// GlassPoly: the glass outline of one cell, in the outline form of the
// element rows.
struct GlassPoly {
    double Real_x_up = 0, Real_y_up = 0, Real_x_down = 0, Real_y_down = 0;
    std::array<OutlineCorner, 4> corner;  // indexed by model::Corner
    bool Outline_flag = false;
    bool Shaped_flag = false;
    int16_t Up_command = 0;
    double Up_X1 = 0, Up_X2 = 0;
    int16_t Down_command = 0;
    double Down_X1 = 0, Down_X2 = 0;
    int16_t Left_command = 0;
    double Left_Y1 = 0, Left_Y2 = 0;
    int16_t Right_command = 0;
    double Right_Y1 = 0, Right_Y2 = 0;
    bool valid = false;  // false: the cell could not be computed
};

// Calc_Glass_Poligon: the cell's box shrunk by half its glass clearances
// (dist_h_gl, dist_l_gl), its shaped corners moved inwards by the larger half.
GlassPoly Calc_Glass_Poligon(const model::Construction& c, int32_t cellId, GeometryContext& ctx);

// GeometryInfo: the outline text and the overall width and height.
struct GeometryInfo {
    double L = 0;
    double H = 0;
    QString Text;
};

// The names of the eight outline positions (language texts 82 to 89 of
// Main_form), in the order up-left corner, left side, down-left corner,
// down side, down-right corner, right side, up-right corner, up side.
using OutlineTexts = std::array<QString, 8>;
OutlineTexts loadOutlineTexts(const LangTextFunction& langText);

// Fill_Glazing_Geometry and Fill_Cell_Geometry: the outline text of a glass
// outline and of a cell row. The numbers use the decimal separator given
// (for a cell, none: the context's).
GeometryInfo Fill_Glazing_Geometry(const GlassPoly& glass, const OutlineTexts& names,
                                   QChar decimalSeparator);
GeometryInfo Fill_Cell_Geometry(const model::Construction& c, int32_t cellId,
                                const OutlineTexts& names, GeometryContext& ctx, QChar decimalSeparator = QChar());

}  // namespace vx::geometry
