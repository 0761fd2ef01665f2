#pragma once
// The former run time's message box codes on QMessageBox: which buttons and
// icon a code shows, and which result a pressed button gives.

#include <QMessageBox>

namespace vx::ui {

// The button set of a code (its low bits; icon bits are ignored).
QMessageBox::StandardButtons messageBoxButtons(int buttons);
// The first button of the set, which the run time made the default.
QMessageBox::StandardButton messageBoxDefaultButton(int buttons);
// The icon of a code; a code without one gets the icon of its kind: a
// question for Yes/No sets, information otherwise.
QMessageBox::Icon messageBoxIcon(int buttons);
// The result code of the pressed button; a box closed without a button
// (Escape, window closed) answers Cancel, or No, or OK when those are all it has.
int messageBoxResult(QMessageBox::StandardButton pressed, int buttons);

}  // namespace vx::ui
