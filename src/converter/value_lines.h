#pragma once
// The values lines of an element kind: the D3 section of a version-8
// standard's object or leaf, and the whole version-8 Variables text of an
// element of that kind, are the same lines from the same keys.

#include <QString>
#include <QStringList>
#include <functional>

namespace vx::converter {

// The element kinds that own values lines; a wing or door leaf is one kind.
enum class ValueKind {
    Frame,
    Wing,
    DoubleWingLeft,
    DoubleWingRight,
    Door,
    DoubleDoorLeft,
    DoubleDoorRight,
    SlideWing,
    Beam,
    Cell,
};

// Where the lines take their values from. The caller says how a negated
// number is written: the standards and the element rows do not write it
// alike (see their negated helpers).
struct ValueSource {
    std::function<QString(const char* key)> value;    // the value of a key
    std::function<QString(const char* key)> negated;  // its negated number as text
};

// The lines of kind, each "key=value", in their order, without line breaks.
QStringList valueLines(ValueKind kind, const ValueSource& source);

}  // namespace vx::converter
