#pragma once
// The drawing window's logic without a widget: the point under a mouse
// release, what lies there (hit tests), the rubber-band selection, and the
// release itself, which applies the current tool of the palette through the
// editing commands or changes the selection. Everything is in module
// millimetres or in the window's twips; the widget only converts pixels.

#include "drawing/drawing_state.h"
#include "model/working_table.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace vx::model {
class CommandRunner;
struct EditContext;
struct EditState;
class EngineLog;
}

namespace vx::geometry {
struct GeometryContext;
}

namespace vx::drawing {

class Renderer;

// The palette's tools: the value of CurTool. Codes 1 to 10 and 12 to 22 are
// also the keywords of the command files.
enum ToolCode : int {
    SELECT = 0, H_BEAM = 1, V_BEAM = 2, MULTI_H_BEAM = 3, MULTI_V_BEAM = 4, WINDOW = 5,
    DOWBLE_WINDOW = 6, DOOR = 7, DOWBLE_DOOR = 8, MULTI_WINDOW = 9, FRAME = 10, CORNER_TYPE = 11,
    OPENING = 12, CUT = 13, ARC = 14, NULL_H_BEAM = 15, NULL_V_BEAM = 16, NULL_MULTI_H_BEAM = 17,
    NULL_MULTI_V_BEAM = 18, UP_CLOSE_BEAM = 19, DOWN_CLOSE_BEAM = 20, LEFT_CLOSE_BEAM = 21,
    RIGHT_CLOSE_BEAM = 22, REMOVE = 23, SLIDING_WINDOW = 24, HARDWARE = 25, HANDLE = 26,
    UP_LEFT_FRAME = 27, DOWN_LEFT_FRAME = 28, UP_RIGHT_FRAME = 29, DOWN_RIGHT_FRAME = 30,
};
constexpr int kToolCount = 31;
// The tool's name ("H_BEAM"); empty outside 0..30.
QString toolName(int code);
// The code of a name, without letter case; -1 for none.
int toolCode(const QString& name);

// What lies under the point: Kind 0 nothing, 2 frame or wing, 6 cell, 14 beam.
enum : int16_t { KindNone = 0, KindFrame = 2, KindCell = 6, KindBeam = 14 };

struct Selected_Object {
    int32_t Id = 0;
    int16_t Kind = KindNone;
    int16_t subtyp = 0;
    int16_t Braders_count = 0;
    int16_t Braders_index = 0;
    int16_t Up_left_command = 0;
    int16_t Down_left_command = 0;
    int16_t Up_right_command = 0;
    int16_t Down_right_command = 0;
    bool operator==(const Selected_Object&) const = default;
};

struct Frame_Pick {
    int32_t Id = 0;
    int16_t Code = 0;
    bool operator==(const Frame_Pick&) const = default;
};

struct SelectionRect {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool operator==(const SelectionRect&) const = default;
};

struct LastSelInfo {
    int16_t Count = 0;
    int32_t WingId = 0;
    int16_t GroupSize = 0;
    int16_t Source = 0;  // 1 taken by a rectangle, 2 by a click
    bool operator==(const LastSelInfo&) const = default;
};

// One line of the rubber band, in window units.
struct BandLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The typed-dimension box as the hit test leaves it.
struct DimTextBox {
    bool visible = false;
    double left = 0, top = 0;  // window units
    QString text;
};

// Hit tests over the construction's rows (module millimetres, the point in
// whole millimetres). The empty construction gives the empty result.
Selected_Object hitObject(const model::Construction& c, int32_t x, int32_t y, int viewMode);
int32_t Define_Selected_Frame(const model::Construction& c, int32_t x, int32_t y);
Frame_Pick Define_Selected_Frame_Corner(const model::Construction& c, int32_t x, int32_t y);
Frame_Pick Define_Selected_Frame_Side(const model::Construction& c, int32_t x, int32_t y);
int16_t Define_Selected_Modul_Corner(const model::Construction& c, int32_t x, int32_t y);
// The box of the elements the selection names, in whole millimetres.
SelectionRect GetNewSelsctionReac(const model::Construction& c, const QString& selectedIds);
// "(id)" appended / taken out of a selection text.
QString selectionToken(int32_t id);
QString withoutToken(const QString& selectedIds, int32_t id);

// The next stops of a horizontal beam above and below its position: the
// sides and shaped corners of the cells touching it, bounded so that each of
// them keeps the profile's Dim_out. found is false when the beam's profile
// is unknown.
struct BeamStops {
    bool found = false;
    double up = 0;
    double down = 100000;
};
BeamStops beamStops(const model::Construction& c, int32_t beamId, geometry::GeometryContext& ctx);

// Throws EditError (head + "... leaves element n no room") when the state,
// recalculated, leaves an element without room that had room before.
void refuseNoRoom(const model::EditState& st, geometry::GeometryContext& ctx, const QString& head);

// The palette's values the release reads (its window shows them).
struct ToolsState {
    int CurTool = SELECT;
    QString Cut_L_Text, Cut_H_Text, Arc_L_text, Arc_H_text;
    int openingIndex = 0;     // ImageCombo1's chosen item
    QString kitName;          // the options panel's kit grid, current row
    int AutoChangeHardwareFlag = 0;
};

// What a release reaches outside the window. Unset hooks do nothing.
struct DrawFormHooks {
    // The property window of a frame or wing (2), cell (6) or beam (14).
    std::function<void(int kind, int32_t id)> showProperties;
    std::function<void()> showModulDimensions;
    // A left-button tool was used once: the palette goes back to SELECT.
    std::function<void()> toolDone;
    std::function<void(int32_t id)> markAddOnNode;   // SelectFromTreeViewAddElemNode
    // The panel's filters and the blind check, after every release.
    std::function<void()> afterRelease;
    // The selection was emptied outside a release: the panel's filters follow.
    std::function<void()> selectionDropped;
    std::function<void()> saveRecoveryCopy;          // Modul_propertis_save
    std::function<void(const QString& message)> logEvent;
    // CurAction of the message log: set for a release or key, emptied after.
    std::function<void(const QString& action)> setCurAction;
    // Hardware follow-up of an opening: (opening codes, kit of the first wing).
    std::function<std::pair<QString, QString>(int32_t frameId)> Hardware_GetOpening;
    std::function<QString(const QString& kit, const QString& opening)> Hardware_Add;
    std::function<void(int32_t frameId, const QString& kit)> Hardware_Add_Wings;
    std::function<QString(int id)> langText;          // Draw_Form's texts
    std::function<QString(int id)> paletteText;       // Add_Obj_Form's texts
    // What the palette shows beside its tools (empty: the notice goes).
    std::function<void(const QString& notice)> paletteNotice;
    // The blind keys of a cell: (blind id, cell list, corrections); unset,
    // the cell's own keys are read.
    std::function<std::array<QString, 3>(const QString& cellId)> GetBlindsType;
};

class DrawFormModel {
public:
    DrawFormModel(const model::Construction& c, DrawingState& drawing, model::EditContext& edit,
                  model::EngineLog& log)
        : m_c(c), m_drawing(drawing), m_edit(edit), m_log(log) {}

    void setRunner(model::CommandRunner* runner) { m_runner = runner; }
    void setRenderer(Renderer* r) { m_renderer = r; }
    void setGeometry(geometry::GeometryContext* ctx) { m_geo = ctx; }
    // The full redraw: Visu_modul, black, nothing highlighted.
    void setRedraw(std::function<void()> redraw) { m_redraw = std::move(redraw); }
    // The selected elements drawn in red over the picture (Visu_Selected).
    void setRedrawSelected(std::function<void()> f) { m_redrawSelected = std::move(f); }
    DrawFormHooks hooks;
    ToolsState tools;

    // Whether a module is open (CurOfferId and CurModulId both set).
    std::function<bool()> moduleOpen;

    // Form's state.
    int32_t Mouse_X = 0, Mouse_Y = 0;
    int32_t DimEditIndex = 0;
    int16_t DimEditVertical = 0;
    bool CtrlSelect = false;
    bool Start_Selection = false;
    BandLine Line_up, Line_down, Line_left, Line_right;
    LastSelInfo lastSel;
    DimTextBox Dim_Text;

    // The selection, shared with the editing context.
    const QString& SelectedIds() const { return m_drawing.SelectedIds; }
    void setSelectedIds(const QString& ids);
    // Nothing picked any more, by a command rather than a click: the
    // selection and the pick the panel acts on are emptied together.
    void dropSelection();

    // Hit tests at Mouse_X, Mouse_Y.
    Selected_Object Define_Selected_object();

    // Takes the elements caught by the rubber band (Line_up's first corner,
    // Line_down's second) into the selection.
    void Multi_select();

    // The press and the drag: the band is shown beyond 200 twips from the
    // press point (window units).
    void pressAt(double x, double y);
    void dragTo(double x, double y);

    // Form_MouseUp: button 1 left, 2 right, 0 a replayed call; x, y in window
    // units (module millimetres times DrawScale).
    void Form_MouseUp(int button, int shift, double x, double y);

    // Keys, as Windows key codes: 8, 12, 46 delete the selection; 17 Ctrl;
    // 27 puts the tool down; 37 to 40 the arrows.
    void Form_KeyDown(int keyCode);
    void Form_KeyUp(int keyCode);
    void lostFocus() { CtrlSelect = false; }
    void Move_Selected_Beem(int keyCode);
    void Move_Up_Down_Beem(int keyCode, int32_t beamId);

    // Enter in the dimension box: the typed text becomes the dimension.
    // False when it was refused (logged) or failed; nothing changed then.
    bool Dim_Text_Enter(const QString& text);
    void Dim_Text_LostFocus() { Dim_Text.visible = false; }

private:
    void applyTool(int button, const Selected_Object& o, int32_t counterBefore);
    // False (after asking for it) when the beam tool's distance box holds no
    // number, or one on or beyond the edges of the cell clicked.
    bool beamPositionTyped(int tool, int32_t cellId);
    // The corner tools' sizes: an empty box is 0 (no cut); a text that is
    // no number is told and nothing changes.
    bool cornerSizesTyped(const QString& l, const QString& h);
    bool m_positionAsked = false;  // the tool stays chosen for the distance
    void selectTool(int button, const Selected_Object& o);
    void removeTool(const Selected_Object& o);
    void redraw();
    void drawBeam(int32_t id, int32_t colour);
    void drawCell(int32_t id, int32_t colour);
    void drawFrame(int32_t id, int32_t colour, bool hatch);
    bool isIn(int32_t id) const;
    void append(int32_t id);
    QString text(int n) const;
    // GetBlindsType: (blind id, cell list, corrections) of a cell, by the
    // hook when one is set, else from the cell's own keys.
    std::array<QString, 3> blindOf(int32_t cellId) const;

    const model::Construction& m_c;
    DrawingState& m_drawing;
    model::EditContext& m_edit;
    model::EngineLog& m_log;
    model::CommandRunner* m_runner = nullptr;
    Renderer* m_renderer = nullptr;
    std::function<void()> m_redraw;
    std::function<void()> m_redrawSelected;
    geometry::GeometryContext* m_geo = nullptr;
    double m_pressX = 0, m_pressY = 0;
    bool m_pressed = false;
};

}  // namespace vx::drawing
