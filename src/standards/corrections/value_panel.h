#pragma once
// The value panel of the standards window as pure functions: which editor a
// node gets and with what, how a box's text goes back into the tree, and the
// corner-joint widget's zones, digit cycle and line points (in twips).
//
// Only a real edit writes: the window calls the write-backs only when a box
// holds other text than the panel put into it, so selecting a node, clicks,
// arrow keys and changes of focus change no tag.

#include "standards/corrections/standard_tree.h"

#include <QPoint>
#include <QString>
#include <array>

namespace vx::standards::corrections {

enum class PanelEditor {
    None,      // a node with children, or a values section without entries
    TwoPart,   // TxtCorVal and TxtCorVal2 with the caption (accessories, operations of kind B2)
    Text,      // TxtCorVal alone (other operations)
    Corners,   // the corner-joint widget
    Root,      // name in TxtCorValSm, comment in TxtCorVal, coefficient and picture boxes
    Rabbet,    // Combo1
    Overlap,   // Combo2
    OneLine,   // TxtCorValSm
};

struct PanelView {
    PanelEditor editor = PanelEditor::None;
    QString oneLine;        // TxtCorValSm
    QString text1, text2;   // TxtCorVal, TxtCorVal2
    int caption = 0;        // text number of LabelAddAccessories (156, 161)
    int choice = -1;        // item of Combo1 / Combo2
    int maxLength = 0;      // of TxtCorValSm; 0: no limit
    QString picture = QStringLiteral("empty");
};

// The editor of a selected node. comment: the standard's comment (root).
PanelView panelFor(const TreeNode& node, const QString& comment);

// Multi-line write-back of node (D2, D6; the root's comment). Returns true
// when a tag or the comment changed.
bool writeMultiLine(TreeNode& node, const QString& text1, const QString& text2, QString* comment, bool firstBox);
// One-line write-back of TxtCorValSm into node: display text and stored value.
// A glazing deduction (stored doubled) that is not a number is refused:
// nothing changes and the result is false. An empty box is 0.
bool writeOneLine(TreeNode& node, const QString& text);
// The glazing deductions of a cell, whose box shows half the stored value.
bool isDoubledValue(const QString& key);
// Choice write-back of Combo1 / Combo2: item index and its word.
void writeChoice(TreeNode& node, int item, const QString& word);

// --- corner-joint widget ---
struct CornerGeometry {
    int L1 = 10, T1 = 10, W1 = 1095, H1 = 1095;  // outer square
    int L0 = 250, T0 = 250, W0 = 615, H0 = 615;  // inner square
};
// Corner 1 to 4 under a click, 0 for none (edges hit nothing).
int cornerAt(const CornerGeometry& g, int x, int y);
// The code after a click on corner 1..4 (the digit runs 0, 1, 2, 0).
QString cycleCornerCode(const QString& code, int corner);
struct CornerLine {
    QPoint start, end;
};
// The four lines (upper-left, lower-left, lower-right, upper-right) for a
// code; a digit outside 0..2 keeps that line's previous start. px, py: the
// inner square's border width in twips.
std::array<CornerLine, 4> drawCornerCode(const QString& code, const CornerGeometry& g, int px, int py,
                                         const std::array<CornerLine, 4>& previous = {});

}  // namespace vx::standards::corrections
