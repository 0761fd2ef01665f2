#pragma once
// Group_Form: the price groups of the catalogue (groups), and Apply, which
// reprices every profile and accessory of the shown group by an amount or a
// percentage in one transaction.

#include "catalogue/editor/editor_controller.h"

namespace vx::catalogue {

EditorDescriptor priceGroupDescriptor();
std::unique_ptr<EditorController> makePriceGroupEditor(EditorServices services);

// A colour price text with every price changed by change (per cent when
// is_percentage), rounded to two decimals half to even. Lines of blanks go;
// IF, ELSE and ENDIF lines, notes without "=" and lines whose price is no
// number stay as they are. Every kept line ends with CR LF.
QString Change_Color_Prices(double change, const QString& text, bool is_percentage);

// A change typed into Apply's boxes: a number, or a number and "%". A blank
// box is no change. False when the text is neither.
struct PriceChange {
    double value = 0;
    bool percentage = false;
};
bool parsePriceChange(const QString& text, PriceChange& change);

// The records Apply changed, per table in the order it visits them.
struct ApplyCounts {
    int32_t wing = 0, Frame = 0, Beam = 0, Accessories = 0;
};

// Command1_Click: reprices the group picked in the list. baseText and
// colorText are the boxes BaseDiscC and ColorCDisc. Needs "Change DBase" and
// a Yes to the question; false when nothing was written.
bool Command1_Click(EditorController& c, const QString& baseText, const QString& colorText, ApplyCounts* counts = nullptr);

}  // namespace vx::catalogue
