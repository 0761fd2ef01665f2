#pragma once
// ValNum: a number from a text or value written with either decimal separator.

#include <QVariant>

namespace vx::common {

// Reads value as a number whatever decimal separator it was written with:
// "12,5" and "12.5" are 12.5 on every system, "1,234" is 1.234, a text with
// both separators, an empty text, Null or any other text that is not wholly
// a number gives 0. Nothing depends on the process locale. The caller's
// value is left as it is (the former routine wrote the text it read back
// into a variable passed to it; no caller needs that).
double ValNum(const QVariant& value);

}  // namespace vx::common
