#pragma once
// Shows a failing QStringList comparison as its texts, not as bytes.

#include <QStringList>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral("; ")).toStdString() << ']';
}
QT_END_NAMESPACE
