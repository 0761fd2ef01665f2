#pragma once
// The line feed and tab of the scheme texts: LF alone ends a line, never CR LF.

#include <QChar>

namespace vx::reports {

inline constexpr QChar kTab(u'\t');
inline constexpr QChar kLf(u'\n');

}  // namespace vx::reports
