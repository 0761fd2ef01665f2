#pragma once
// Helpers shared by the editing operations' files.

#include "model/construction_editor.h"

#include <stdexcept>

namespace vx::model::detail {

// Failure descriptions, in the words the former run time used.
[[noreturn]] inline void badArgument() { throw std::invalid_argument("Invalid procedure call or argument"); }
[[noreturn]] inline void overflow() { throw std::overflow_error("Overflow"); }

// Runs an operation's body; any failure but an EditError from a called
// operation becomes the operation's own line: prefix, separator, description.
template <typename F>
auto guarded(const QString& prefix, const QString& separator, F&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const EditError&) {
        throw;
    } catch (const std::exception& e) {
        throw EditError(prefix + separator + QString::fromStdString(e.what()));
    }
}

// The targets a cell tool may act on: a cell the hit test offers.
inline bool isToolCell(const Element& e)
{
    return e.Typ == TypCell && (e.subtyp == SubCellPlain || e.subtyp == 14 || e.subtyp == 15);
}

inline int16_t toInt16(double v)
{
    if (!(v >= -32768.0 && v <= 32767.0))
        overflow();
    return int16_t(v);
}

}  // namespace vx::model::detail
