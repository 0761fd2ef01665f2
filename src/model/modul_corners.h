#pragma once
// The module outline: its size and its four corners (square, straight cut
// or arc), and the operations that shape one corner.

#include "model/model_log.h"
#include "model/working_table.h"

#include <array>

namespace vx::model {

struct ModulCorner {
    int16_t corner_typ = 0;  // 0 square, 1 arc, 2 straight cut
    double r = 0;            // arc radius
    double b = 0;            // intercept of the cut line y = a x + b
    double x = 0;            // size along the horizontal side
    double y = 0;            // size along the vertical side
    double rx = 0, ry = 0;   // arc centre
    double a = 0;            // slope of the cut line
    double alpha = 0;        // |atan(-a)|, radians
    bool operator==(const ModulCorner&) const = default;
};

enum : int16_t { CornerSquare = 0, CornerArc = 1, CornerCut = 2 };

// ModulSize and ModulCorners of the open module.
struct ModuleShape {
    int32_t width = 0;
    int32_t height = 0;
    std::array<ModulCorner, 4> corners;  // indexed by Corner
    bool operator==(const ModuleShape&) const = default;
};

// Corner numbers 9 up-left, 10 up-right, 11 down-left, 12 down-right; any
// other number changes nothing.
void Cut_Corner_Add(ModuleShape& m, double x, double y, int16_t cornerNumber, EngineLog& log);
void Arc_Corner_Add(ModuleShape& m, double x, double y, int16_t cornerNumber, EngineLog& log);
void Corner_Remove(ModuleShape& m, int16_t cornerNumber);

}  // namespace vx::model
