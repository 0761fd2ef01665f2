#pragma once
// The selected bar drawn to scale (1 mm a twip) on the window's two
// picture boxes through the painter: a trapezoid per piece, the lengths
// above, the marked piece's angles below, the rest at the end; and the
// piece a click on the drawing hits.

#include "common/cut_list_text.h"

#include <QString>

#include <cstdint>

namespace vx::drawing {
class DrawTarget;
}

namespace vx::production {

// What the drawing leaves for the window and the labels.
struct BarDrawState {
    QString CurPieces;     // the drawn bar's text after "Pieces="
    int32_t CurBarNo = 0;
    int32_t CurPieceIx = 0;
    QString label1;        // profile and stick length
    QString label2;        // "N:" and the bar number
    QString label4;        // the rest
    QString text3;         // the marked piece's label
    double widthTwips = 0; // the stick length
};

struct BarDrawInput {
    QString entry;         // the selected bar entry
    QString profile;       // the selected profile entry
    QString restText;      // text 16 of the window
    vx::common::PieceTextOptions pieceOptions;
};

// DrawRoth: draws the bar with piece pieceIx (0 taken as 1) marked.
// picture1 holds the bar, picture2 the length and angle texts. A bar entry
// without "Pieces=" draws nothing and leaves state as it was (false).
bool DrawRoth(const BarDrawInput& in, int pieceIx, vx::drawing::DrawTarget& picture1,
              vx::drawing::DrawTarget& picture2, BarDrawState& state);

// The piece (from 1) whose length range holds x, counted along the pieces'
// lengths without the drawing's gaps; 0 for none.
int pieceAt(const QString& curPieces, double x);

}  // namespace vx::production
