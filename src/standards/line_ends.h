#pragma once
// The line end of the standards' rule texts and of the texts built from them.

#include <QString>

namespace vx::standards {

inline const QString kCrLf = QStringLiteral("\r\n");

}  // namespace vx::standards
