#pragma once
// ValNum: a number from a text or value written with either decimal separator.

#include <QVariant>

namespace vx::common {

// Reads value as a number whatever decimal separator it was written with.
// The caller's variable receives the text that was read (a Null stays
// unchanged), as the callers of the former routine expect.
// Anything that is not a number gives 0.
double ValNum(QVariant& value);
// For expressions and field values: the caller's value is not changed.
double ValNum(const QVariant& value);

}  // namespace vx::common
