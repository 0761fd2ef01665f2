#pragma once

// The font the sheets of the OpenDocument workbooks name for their cells, and
// the widths its texts take, so that a column fitted to a text shows it whole
// as the office program draws it.

#include <QString>
#include <QStringView>

namespace vx::office {

inline const QString kSheetFontName = QStringLiteral("Liberation Sans");
constexpr double kSheetFontPt = 10;

// The width of a line of text in the sheet font at 96 dpi, in pixels. A
// character the tables do not hold counts as wide as a full em.
double sheetTextPixels(QStringView line, bool bold);

}  // namespace vx::office
