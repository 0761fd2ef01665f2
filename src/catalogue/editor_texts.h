#pragma once
// Numbers of the catalogue editors' shared texts (the language table's
// editor window texts), one list for every editor.

namespace vx::catalogue {

enum EditorText {
    kNotANumber = 3,
    kCurrencyNotListed = 6,
    kRepriced = 7,
    kNoApplyRight = 8,
    kBadPortString = 9,
    kBadColourLine = 10,
    kRowSkipped = 11,
    kImported = 12,
};

}  // namespace vx::catalogue
