#pragma once
// A standard's rules from the open construction: the objects, leaves and
// beam kinds that the construction's elements show, built as rule text and
// merged into the stored Corrections text.
//
// The merge keeps what the construction cannot say: a replaced object or
// beam kind keeps its stored D5 to D8 sections and its cell in a wing.

#include "model/working_table.h"

#include <QString>
#include <optional>

namespace vx::standards::corrections {

enum class UpdateRefusal {
    None,
    OpenTagWithoutClose,  // a stored object or beam kind has no closing tag
    WingWithoutGroup,     // a multi-window wing has no positive group number
};

struct UpdateResult {
    QString text;
    UpdateRefusal refusal = UpdateRefusal::None;
    QString refusedKey;  // the object or beam kind refused
};

// The stored text with the objects built from the construction's rows.
UpdateResult updateFromConstruction(const QString& stored, const vx::model::Construction& c);

}  // namespace vx::standards::corrections
