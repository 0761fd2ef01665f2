#pragma once
// The ids that an accessory text's item lines name, as the catalogue import
// and the catalogue checks read them: conditions (IF, ELSE, ENDIF) are not
// evaluated, so the item lines of both branches count; section lines and
// lines without "=" name nothing.

#include <QString>
#include <QStringList>

namespace vx::catalogue {

// One id per item line, in the text's order, repeats kept. The id is the
// text before the first "=", without blanks around it, cut before its first
// "(" (a colour or comment). Lines end with CR LF (a bare LF is taken too).
// With dropLeadingControls, tabs and other control characters at the start
// of a line go as blanks do (the standard test reads its sections so).
QStringList accessoryLineIds(const QString& text, bool dropLeadingControls = false);

// Blanks (only the blank character) removed at both ends.
QString trimBlanks(const QString& text);

}  // namespace vx::catalogue
