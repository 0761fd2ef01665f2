#pragma once
// The drawing window, the tools palette and the new-module dialog in the
// workstation: the shell's peers for them, and the module commands they
// carry (new module, undo, redo, alignment, redraw). Commands of subsystems
// still to come go on to the fallback.

#include "shell/main_form_peers.h"
#include "shell/shell_context.h"

#include "geometry/modul_totals_record.h"
#include "model/addon_commands.h"

#include <QString>

#include <QRect>
#include <functional>
#include <memory>

class QWidget;

namespace vx::drawing {
class Add_Obj_Form;
class Draw_Form;
class DrawingSession;
struct DrawingState;
class ToolsPaletteModel;
}

namespace vx::model {
struct EditContext;
struct BlindRecord;
class Construction;
class StandardsFill;
}

namespace vx::standards::menus {
class Menu_form;
}

namespace vx::properties {
class FrameProperties;
}

namespace vx::shell {

struct DrawingWorkbenchServices {
    // Shows a child window of the work area, made on first use.
    std::function<void(const QString& name, const std::function<QWidget*()>& make, bool focus)> showChild;
    std::function<QWidget*(const QString& name)> childWindow;
    std::function<void(const QString& name)> closeChild;
    std::function<void()> setMainMenuEnable;
    // Module > Save of the main window.
    std::function<void()> saveModule;
    // The open module is locked (no save question then).
    std::function<bool()> moduleLocked;
    // The open module holds changes that are not saved (else no save question).
    std::function<bool()> moduleUnsaved;
    // The main window's one question before the open module is replaced
    // (MainCommands::askSaveOpenModule: Yes saved it, Cancel keeps it).
    std::function<int()> askSaveOpenModule;
    // Module storage: the recovery copy after a release in the drawing
    // window, and a new module made by the new-module dialog: its record and
    // first copy, stored in the step that makes its rows (a throw fails the
    // step). editRecord changes the new records before the copy. What it
    // returns puts the open module's record back when the step fails after it.
    std::function<void()> saveRecoveryCopy;
    std::function<std::function<void()>(int16_t modulCount, const std::function<void()>& editRecord)> moduleCreated;
    // The open module's hand heat coefficients, as its record holds them
    // now: every totals pass of the drawing's geometry reads them.
    std::function<geometry::ThermalHandValues()> thermalHand;
    // The program's one menu service, handed to the property windows.
    standards::menus::Menu_form* menus = nullptr;
};

// A module caption with the place of the title's unsaved mark.
QString withUnsavedMark(const QString& caption);

class DrawingWorkbench : public ShellCommands, public DrawWindow, public ToolsPalette {
public:
    DrawingWorkbench(ShellContext ctx, drawing::DrawingState& drawing, ShellCommands& fallback,
                     DrawingWorkbenchServices services);
    ~DrawingWorkbench() override;

    // The session over the work database; null until it is open.
    drawing::DrawingSession* session();
    // The same without making it: null until the first session() call.
    drawing::DrawingSession* openSession() const;
    // The standards' fill of new and freed elements, made over the editing
    // context of the session (the options panel's choices); set before first use.
    using StandardsFillFactory = std::function<std::unique_ptr<model::StandardsFill>(model::EditContext&)>;
    void setStandardsFill(StandardsFillFactory makeFill);
    // Called once the session exists: the options panel takes its context and commands.
    std::function<void(drawing::DrawingSession&)> sessionOpened;
    drawing::ToolsPaletteModel* paletteModel();
    // Moves the drawing window off the palette, the options panel and the
    // module information where there is room beside them.
    void keepDrawWindowBesideTools();
    // The drawing window's place kept for the next start.
    void SaveDrawPosition();
    // Narrower than this, a drawing window is of no use beside the others.
    static constexpr int kLeastDrawingWidth = 300;

    // A new module of the size as the new-module dialog makes it: the root
    // cell, the ids, the record's defaults and its recovery copy stored as
    // one step, the windows shown and drawn. editRecord: the caller's changes
    // to the new module's records, stored with them. False when it was not
    // made: the open module stays as it was, stored and shown.
    bool createModule(int32_t offer, int32_t module, int32_t width, int32_t height, int16_t count,
                      const std::function<void()>& editRecord = {});

    // Windows.
    void showDrawWindow();
    // Window > Draw: the drawing window forward and, with a module open,
    // the module drawn afresh with its selection.
    void mnu_Draw_Click();
    // The drawing window's title marks a module with unsaved changes.
    void showUnsavedMark();
    // focus: Window > Tools brings it forward with the keyboard; a new
    // module's drawing keeps the keyboard.
    void showPalette(bool focus = false);
    void showNewModuleDialog();
    void showModulDimensions();
    void showElementTree();
    // The property window of an element, from the drawing window's right
    // button or the element tree's double-click (kind as the drawing names it).
    void showProperties(int kind, int32_t id);
    void showCellProperties(int32_t id);
    // The open module's elements now stand under other numbers (stored as
    // another module, or its stored module deleted): its property windows
    // stay, as they show the same elements. When another module takes the
    // drawing they close.
    void moduleRenumbered();
    // The frame window's hooks into the group, the catalogue and the kit commands.
    void wireFrameWindow(properties::FrameProperties& frame, drawing::DrawingSession& s);
    // Set by the options panel: a cell's blind written into its group on the
    // rows being saved, and the panel's add-on list rebuilt after.
    std::function<void(model::Construction&, const model::BlindRecord&)> blindsAddSel;
    // Set by the options panel: the kit commands over the rows a save is
    // changing (the frame window's kit and opening edits).
    std::function<std::optional<model::AddOnCommands>(model::Construction&)> addOnCommands;
    std::function<void(const model::Construction&)> addOnsChanged;
    // The catalogue item's drawing: a picture in ShowCAD, a CAD file to the outside viewer.
    void CADShow(const QString& fileName);
    // Brings the drawing state in line with the program state.
    void syncState();
    // A catalogue editor saved a profile: the geometry reads that kind again.
    void forgetProfile(int profileSlot);

    // ShellCommands.
    void mnu_new_Modul_Click() override;
    void mnu_Modul_Open_Click() override
    {
        if (openModuleDialog)
            openModuleDialog();
        else
            m_fallback.mnu_Modul_Open_Click();
    }
    // Module > Open's dialog; unset: the fallback's.
    std::function<void()> openModuleDialog;
    void mnu_Modul_Save_Click() override { m_fallback.mnu_Modul_Save_Click(); }
    void Working_Snapshot() override;
    void Working_Undo() override;
    void Working_Redo() override;
    void L_Alignment() override;
    void Down_Adjust() override;
    void Up_Adjust() override;
    void Visu_modul(int penWidth, int colour, int mode, int width, int flag) override;
    void Visu_Selected(int penWidth) override;
    void showInfoForm() override
    {
        if (showInfo)
            showInfo();
        else
            m_fallback.showInfoForm();
    }
    // The module information window; unset: the fallback's.
    std::function<void()> showInfo;
    bool isAvailable(const QString& command) const override;

    // DrawWindow.
    void hideDimText() override;
    int windowState() const override;
    double height() const override;
    double width() const override;
    void setHeight(double twips) override;
    void setWidth(double twips) override;

    // ToolsPalette.
    void setTollsIcons() override;

private:
    QRect besideTools(QRect r) const;
    // The open module-dimensions dialog shows the module as it now stands.
    void followModuleInDimensions();
    struct Impl;
    std::unique_ptr<Impl> d;
    ShellCommands& m_fallback;
};

}  // namespace vx::shell
