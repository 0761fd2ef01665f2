#pragma once
// The module's record for the bill of materials, and the entries of an
// element's accessory texts.

#include "formula/formula_vars.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace vx::geometry {
struct ModulTotals;
}

namespace vx::pricing {

// LoadF_Arg1: a new record holding the module's measured totals (lengths,
// areas, counts); every price field stays 0.
Formula_Vars LoadF_Arg1(const geometry::ModulTotals& totals);

struct Accessory_Entry {
    QString Key;     // left of the first "=", trimmed
    QString Value;   // right of it, untrimmed
    int16_t Source = 0;  // 0 first text, 1 second text
    int32_t Wing = 1;    // the [WING n] section; 1 before any
    bool operator==(const Accessory_Entry&) const = default;
};

// Fill_Accessories_Array: the "key=value" lines of both texts in order, the
// second text's with Source 1. A "[WING n]" line opens section n of its text.
QList<Accessory_Entry> Fill_Accessories_Array(const QString& first, const QString& second);

}  // namespace vx::pricing
