#pragma once
// Reader of a standard's tagged construction rules (the Corrections text):
// nested blocks "<key>...</key>" of objects, numbered leaves and sections.

#include <QString>

namespace vx::common {

// The data of one section of one object (and leaf n for objects with
// leaves), exactly as it stands between its keys; empty when any part of
// the path is missing.
QString GetDataTxtStandard(const QString& text, const QString& tag, const QString& section, int n);
// true when the section's key occurs anywhere in the text.
bool GetDataTxtStandardTag(const QString& text, const QString& tag, const QString& section, int n);

}  // namespace vx::common
