/*
 * Turns presses on palette buttons, the opening picker and the parameter boxes into the current
 * tool. The tool and the cut and arc texts live in the shared tools state, the beam texts in the
 * editing context, so other code sees a change at once. Clicks end in Obj_Option_Click or
 * ImageCombo1_Click, which set the tool first and then call changed.
 */
#include "drawing/tools_palette.h"

#include "model/edit_context.h"

namespace vx::drawing {

namespace {

struct BoxInfo {
    const char* name;
    int tool;
};

// Indexed by PaletteBox, so the rows must keep the order of that enum. The cut and the arc have
// two boxes for one tool.
const BoxInfo kBoxes[kPaletteBoxCount] = {
    {"H_Beam_Text", H_BEAM}, {"V_Beam_Text", V_BEAM}, {"Multi_h_Beam_Text", MULTI_H_BEAM},
    {"Multi_V_Beam_Text", MULTI_V_BEAM}, {"Null_H_Beam_Text", NULL_H_BEAM}, {"Null_V_Beam_Text", NULL_V_BEAM},
    {"Null_Multi_h_Beam_Text", NULL_MULTI_H_BEAM}, {"Null_Multi_V_Beam_Text", NULL_MULTI_V_BEAM},
    {"S_Wing_Text", MULTI_WINDOW}, {"Cut_H_Text", CUT}, {"Cut_L_Text", CUT}, {"Arc_H_text", ARC},
    {"Arc_L_text", ARC},
};

}  // namespace

QString paletteBoxName(int box)
{
    return box >= 0 && box < kPaletteBoxCount ? QString::fromLatin1(kBoxes[box].name) : QString();
}

int paletteBoxTool(int box) { return box >= 0 && box < kPaletteBoxCount ? kBoxes[box].tool : -1; }

int paletteToolBox(int code)
{
    // The first box of a tool: the cut and the arc take their height first.
    for (int box = 0; box < kPaletteBoxCount; ++box)
        if (kBoxes[box].tool == code)
            return box;
    return -1;
}

bool paletteButtonHidden(int code)
{
    return code == CORNER_TYPE || code == SLIDING_WINDOW || code == HARDWARE || (code >= UP_LEFT_FRAME && code <= DOWN_RIGHT_FRAME);
}

void ToolsPaletteModel::setEnabled(int code, bool on)
{
    if (code >= 0 && code < kToolCount)
        m_enabled[size_t(code)] = on;
}

// Hands out the stored text itself, so the caller writes straight into the state. A number outside
// the enum gives the M_Wing_Text box.
QString& ToolsPaletteModel::box(int which)
{
    switch (which) {
    case BoxH_Beam: return m_edit.H_Beam_Text;
    case BoxV_Beam: return m_edit.V_Beam_Text;
    case BoxMulti_h_Beam: return m_edit.Multi_h_Beam_Text;
    case BoxMulti_V_Beam: return m_edit.Multi_V_Beam_Text;
    case BoxNull_H_Beam: return m_edit.Null_H_Beam_Text;
    case BoxNull_V_Beam: return m_edit.Null_V_Beam_Text;
    case BoxNull_Multi_h_Beam: return m_edit.Null_Multi_h_Beam_Text;
    case BoxNull_Multi_V_Beam: return m_edit.Null_Multi_V_Beam_Text;
    case BoxS_Wing: return m_edit.S_Wing_Text;
    case BoxCut_H: return m_tools.Cut_H_Text;
    case BoxCut_L: return m_tools.Cut_L_Text;
    case BoxArc_H: return m_tools.Arc_H_text;
    case BoxArc_L: return m_tools.Arc_L_text;
    default: return M_Wing_Text;
    }
}

void ToolsPaletteModel::Obj_Option_Click(int code)
{
    if (code < 0 || code >= kToolCount)
        return;
    if (code == OPENING) {
        // The opening tool goes through the picker, so that tool and opening are set together; an
        // index below 1 becomes 1. The picker calls changed itself, hence the return.
        ImageCombo1_Click(m_tools.openingIndex < 1 ? 1 : m_tools.openingIndex);
        return;
    }
    m_tools.CurTool = code;
    if (changed)
        changed();
}

void ToolsPaletteModel::ImageCombo1_Click(int item)
{
    if (item < 1 || item > kOpeningItems)
        return;
    m_tools.openingIndex = item;
    m_tools.CurTool = OPENING;
    if (changed)
        changed();
}

void ToolsPaletteModel::boxClicked(int which)
{
    const int tool = paletteBoxTool(which);
    // Moving between two boxes of the current tool, such as Cut_H and Cut_L, does not announce a
    // change.
    if (tool >= 0 && tool != m_tools.CurTool)
        Obj_Option_Click(tool);
}

void ToolsPaletteModel::setTollsIcons(int viewMode, bool moduleOpen)
{
    m_tools.CurTool = SELECT;
    const bool on = viewMode == 0 && moduleOpen;
    // HANDLE is set apart from this run of codes. Tools in neither keep what setEnabled gave them.
    for (int code = 1; code <= REMOVE; ++code)
        m_enabled[size_t(code)] = on;
    m_enabled[HANDLE] = on;
    m_pickerEnabled = on;
    if (changed)
        changed();
}

double ToolsPaletteModel::zoom(int button, bool moduleOpen, double& drawScale) const
{
    if (!moduleOpen)
        return 1;
    // The caller's scale and the returned factor change alike: two presses of button 1 take a
    // scale of 0.5 to 0.72.
    const double f = button == 1 ? 1.2 : button == 2 ? 1 / 1.2 : 1;
    if (button == 1)
        drawScale *= 1.2;
    else if (button == 2)
        drawScale /= 1.2;
    return f;
}

}  // namespace vx::drawing
