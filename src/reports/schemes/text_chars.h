#pragma once
// The line feed and tab of the scheme texts (LF alone ends a line, never CR
// LF), and their error line.

#include <QChar>
#include <QString>

namespace vx::reports {

inline constexpr QChar kTab(u'\t');
inline constexpr QChar kLf(u'\n');

// The subsystem's error line for a procedure: "Error <name>:  - " and why.
inline QString errorLine(const QString& procedure, const QString& description)
{
    return QStringLiteral("Error ") + procedure + QStringLiteral(":  - ") + description;
}

}  // namespace vx::reports
