#pragma once
// Arithmetic that fails the way the system's former run time did, so the
// geometry reports the same failures: division by zero, overflow.

#include <QString>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace vx::geometry {

class VbRuntimeError : public std::runtime_error {
public:
    explicit VbRuntimeError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    QString description() const { return m_description; }
private:
    QString m_description;
};

inline VbRuntimeError divisionByZero() { return VbRuntimeError(QStringLiteral("Division by zero")); }
inline VbRuntimeError overflow() { return VbRuntimeError(QStringLiteral("Overflow")); }

// x / y with the former failures: 0 / 0 overflows, x / 0 divides by zero.
inline double vbDivide(double x, double y)
{
    if (y == 0)
        throw x == 0 ? overflow() : divisionByZero();
    const double q = x / y;
    if (!std::isfinite(q))
        throw overflow();
    return q;
}

inline int32_t checkedAdd32(int32_t a, int32_t b)
{
    const int64_t s = int64_t(a) + b;
    if (s > INT32_MAX || s < INT32_MIN)
        throw overflow();
    return int32_t(s);
}

}  // namespace vx::geometry
