#pragma once
// The tools palette's state without its window: the current tool, which
// buttons can be pressed, the parameter boxes' texts (the beam texts live in
// the editing context, which the editing commands read) and the chosen
// opening. The drawing window and the command-file replay read it.

#include "drawing/draw_form_model.h"

#include <QString>
#include <array>
#include <functional>

namespace vx::model {
struct EditContext;
}

namespace vx::drawing {

// The parameter boxes, in the order of their click handlers.
enum PaletteBox : int {
    BoxH_Beam = 0, BoxV_Beam, BoxMulti_h_Beam, BoxMulti_V_Beam, BoxNull_H_Beam, BoxNull_V_Beam,
    BoxNull_Multi_h_Beam, BoxNull_Multi_V_Beam, BoxS_Wing, BoxCut_H, BoxCut_L, BoxArc_H, BoxArc_L,
    kPaletteBoxCount
};

// The box's name ("H_Beam_Text") and the tool that a click into it presses.
QString paletteBoxName(int box);
int paletteBoxTool(int box);
// The box a tool's button hands the keyboard to (its parameter), or -1.
int paletteToolBox(int code);

// Buttons outside the visible area: addressable, never shown.
bool paletteButtonHidden(int code);

constexpr int kOpeningItems = 16;

class ToolsPaletteModel {
public:
    ToolsPaletteModel(ToolsState& tools, model::EditContext& edit) : m_tools(tools), m_edit(edit) {}

    int CurTool() const { return m_tools.CurTool; }
    bool enabled(int code) const { return code >= 0 && code < kToolCount && m_enabled[size_t(code)]; }
    void setEnabled(int code, bool on);
    bool pickerEnabled() const { return m_pickerEnabled; }

    // A box's text; the beam boxes are the editing context's.
    QString& box(int which);
    QString M_Wing_Text;

    // The chosen opening picker item, 1 to 16.
    int openingItem() const { return m_tools.openingIndex; }

    // Obj_Option_Click: a button pressed by the user or by code.
    void Obj_Option_Click(int code);
    // ImageCombo1_Click: an item of the opening picker chosen.
    void ImageCombo1_Click(int item);
    // A click into a parameter box presses its tool.
    void boxClicked(int which);
    // setTollsIcons: back to SELECT; the construction tools follow the layer
    // and whether a module is open.
    void setTollsIcons(int viewMode, bool moduleOpen);
    // Zoom: button 1 multiplies the scale by 1.2, 2 divides; nothing
    // without a module. Returns the factor applied (1 for none).
    double zoom(int button, bool moduleOpen, double& drawScale) const;

    // What the drawing last asked of the palette (a distance to type first),
    // shown beside the tools until a tool or box is used; empty: nothing asked.
    QString notice;

    // Told after the tool changed (the window updates its buttons and cursor).
    std::function<void()> changed;

private:
    ToolsState& m_tools;
    model::EditContext& m_edit;
    std::array<bool, kToolCount> m_enabled = [] {
        std::array<bool, kToolCount> a{};
        a.fill(true);
        return a;
    }();
    bool m_pickerEnabled = true;
};

}  // namespace vx::drawing
