#pragma once
// The pictures of the panel: the 18 opening pictograms (20 by 20 pixels),
// the kit's pictogram strip and the four sill directions (16 by 16).

#include "standards/options_panel.h"

#include <QImage>

namespace vx::standards {

// Picture n of the opening pictograms; any n outside 1 to 18 gives picture 16.
QImage openingPicture(int n);
// The strip as DrawString lays it out, height pixels high, on the window colour.
QImage pictogramStripImage(const PictogramStrip& strip, int height, QColor background);
// The sill direction picture 1 to 4 (bottom, right, top, left).
QImage sillDirectionPicture(int n);

}  // namespace vx::standards
