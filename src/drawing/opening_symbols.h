#pragma once
// Opening symbols and handle marks of wings, and the line routine that puts
// them on a chosen target.
//
// The symbol and the mark are pure functions of the wing's rows (the wing
// and its inner cell, the row after it) to strokes in module millimetres;
// drawing them is a separate step, so the same strokes go to the drawing
// window, the picture form or the offer preview, and tests read them one by
// one. Rows come from the construction being edited or from a stored module
// loaded once; no cursor is moved.

#include "drawing/draw_target.h"
#include "model/model_log.h"
#include "model/working_table.h"

#include <QString>
#include <vector>

namespace vx::drawing {

class DxfWriter;

// One stroke of a symbol. Arc: centre (x1, y1), radius r, counter-clockwise
// on screen from start to end (radians).
struct SymbolStroke {
    enum Kind { Line, Arc } kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double r = 0, start = 0, end = 0;
    bool operator==(const SymbolStroke&) const = default;
};
using Strokes = std::vector<SymbolStroke>;

// The wing's opening code: "opening" of its Variables, to the nearest whole
// number (half to even); absent, unreadable or out of range reads 0.
int openingCode(const QString& variables);

// The twelve drawers, each from the inner cell's row; a side it needs that
// has no straight part gives no strokes.
Strokes Visu_Right_Opening(const model::Element& cell);
Strokes Visu_Left_Opening(const model::Element& cell);
Strokes Visu_Up_Opening(const model::Element& cell);
Strokes Visu_Down_Opening(const model::Element& cell);
Strokes Visu_Right_Fix_Opening(const model::Element& cell);
Strokes Visu_Left_Fix_Opening(const model::Element& cell);
Strokes Visu_Right_WV_Opening(const model::Element& cell);
Strokes Visu_Left_WV_Opening(const model::Element& cell);
Strokes Visu_Fix_Opening(const model::Element& cell);
Strokes Visu_X_Slide_Opening(const model::Element& cell);
Strokes Visu_Y_Slide_Opening(const model::Element& cell);

// The strokes of an opening code (1..15) in drawing order; any other code
// gives none.
Strokes openingSymbol(int code, const model::Element& cell);

// The handle mark from the wing's Variables, its box and its inner cell's
// box: base circle (two half arcs), the grip's end arc, its two edges. No
// strokes without a handle or on a side other than 1..4. A "Handle_Poss"
// that is no number centres the handle on its side.
Strokes handleMark(const model::Element& wing, const model::Element& cell);

// LineTarget codes: 1 the drawing window, 2 the offer preview, 3 the DXF
// export, 10..12 the picture form; any other code draws nothing.
struct LineTargets {
    DrawTarget* drawForm = nullptr;
    DrawTarget* preview = nullptr;
    DxfWriter* dxf = nullptr;
    DrawTarget* picture = nullptr;
    DrawTarget* screen(int target) const;  // null for 3 and unknown codes
};

// One line. Screen targets: (x * scale + xOffset, y * scale + yOffset) with
// the given pen width, the target's own width put back after. DXF: the
// export's LINE record; colour, width, scale and offsets play no part.
// Throws when the chosen target is not there.
void My_Line_Target(const LineTargets& targets, double x1, double y1, double x2, double y2, Rgb colour,
                    int target, int drawWidth, double scale, double xOffset, double yOffset);

// The strokes on a target: lines through My_Line_Target with width 1, arcs
// mapped the same way.
void drawStrokes(const LineTargets& targets, const Strokes& strokes, Rgb colour, int target, double scale,
                 double xOffset, double yOffset);

// The wing's symbol and mark from a construction (the open one or a stored
// module). A missing row is logged under the procedure's name; nothing of
// that procedure is drawn.
void Visu_Opening(const model::Construction& c, int32_t wingId, Rgb colour, int target, double scale,
                  double xOffset, double yOffset, const LineTargets& targets, model::EngineLog& log);
void Visu_Handle(const model::Construction& c, int32_t wingId, Rgb colour, int target, double scale,
                 double xOffset, double yOffset, const LineTargets& targets, model::EngineLog& log);

}  // namespace vx::drawing
