#pragma once
// The program state and the windows of other subsystems that the main
// window's menus and status bars drive. Each window is reached through a
// small interface; a window that does not exist yet is a null pointer and its
// steps are skipped.

#include <QString>

#include <functional>

namespace vx::shell {

// The values of the program state that the main window reads and writes.
// The program hands in an adapter over its state object; nothing is kept here.
class ShellState {
public:
    virtual ~ShellState() = default;
    virtual qint32 CurOfferId() const = 0;
    virtual qint32 CurModulId() const = 0;
    virtual int ViewMode() const = 0;
    virtual void setViewMode(int layer) = 0;
    virtual int DrawDimensions() const = 0;
    virtual void setDrawDimensions(int style) = 0;
    virtual double DrawScale() const = 0;
    virtual void setDrawScale(double scale) = 0;
    virtual int DrawPenWidth() const = 0;
    virtual void setSelectedIds(const QString& ids) = 0;

    // A command that needs an open module does nothing without one.
    bool moduleOpen() const { return CurOfferId() > 0 && CurModulId() > 0; }
};

// The state held in plain members: for tests, and for a program that has no
// state object of its own yet.
class PlainShellState : public ShellState {
public:
    qint32 curOfferId = 0;
    qint32 curModulId = 0;
    int viewMode = 0;
    int drawDimensions = 1;
    double drawScale = 1.0;
    int drawPenWidth = 1;
    QString selectedIds;

    qint32 CurOfferId() const override { return curOfferId; }
    qint32 CurModulId() const override { return curModulId; }
    int ViewMode() const override { return viewMode; }
    void setViewMode(int layer) override { viewMode = layer; }
    int DrawDimensions() const override { return drawDimensions; }
    void setDrawDimensions(int style) override { drawDimensions = style; }
    double DrawScale() const override { return drawScale; }
    void setDrawScale(double scale) override { drawScale = scale; }
    int DrawPenWidth() const override { return drawPenWidth; }
    void setSelectedIds(const QString& ids) override { selectedIds = ids; }
};

// Draw_Form: the drawing window.
class DrawWindow {
public:
    virtual ~DrawWindow() = default;
    virtual void hideDimText() = 0;          // the typed-dimension box
    virtual int windowState() const = 0;     // 0 normal, 1 minimised, 2 maximised
    virtual double height() const = 0;       // twips
    virtual double width() const = 0;
    virtual void setHeight(double twips) = 0;
    virtual void setWidth(double twips) = 0;
};

// Add_Obj_Form: the drawing tools palette.
class ToolsPalette {
public:
    virtual ~ToolsPalette() = default;
    virtual void setTollsIcons() = 0;
};

// Eval_obj_Form: the element options panel, and its tool filter.
class OptionsPanel {
public:
    virtual ~OptionsPanel() = default;
    virtual int modeTab() const = 0;              // ModeTab's current tab, 0 first
    virtual void setModeTab(int tab) = 0;
    virtual void ModeTab_Click(int previousTab) = 0;
    virtual QString standardText() const = 0;     // text of DBCombo_Standart
    virtual void InitTreeViewAddElem() = 0;
    virtual void ToolsHideIcons(const QString& standardName) = 0;
};

// Commands of other subsystems started from the menus and the top status bar.
class ShellCommands {
public:
    virtual ~ShellCommands() = default;
    virtual void mnu_new_Modul_Click() = 0;
    virtual void mnu_Modul_Open_Click() = 0;
    virtual void mnu_Modul_Save_Click() = 0;
    virtual void Working_Snapshot() = 0;
    virtual void Working_Undo() = 0;
    virtual void Working_Redo() = 0;
    virtual void L_Alignment() = 0;
    virtual void Down_Adjust() = 0;
    virtual void Up_Adjust() = 0;
    virtual void Visu_modul(int penWidth, int colour, int mode, int width, int flag) = 0;
    virtual void Visu_Selected(int penWidth) = 0;
    virtual void showInfoForm() = 0;   // InfoForm shown modeless with the focus
    // Whether the subsystem behind a command (named as its method) is there;
    // a control whose command is not stays disabled.
    virtual bool isAvailable(const QString& command) const { return true; }
};

// What a command of a subsystem still to come tells the user.
inline QString notAvailableText()
{
    return QStringLiteral("This function is not available in this version.");
}

// Stands in for the subsystems a host does not give: none is available, and
// a command reached anyway only tells, through report, that it is not.
class NotAvailableCommands : public ShellCommands {
public:
    explicit NotAvailableCommands(std::function<void(const QString&)> report = {})
        : m_report(std::move(report)) {}

    void mnu_new_Modul_Click() override { notAvailable(QStringLiteral("mnu_new_Modul_Click")); }
    void mnu_Modul_Open_Click() override { notAvailable(QStringLiteral("mnu_Modul_Open_Click")); }
    void mnu_Modul_Save_Click() override { notAvailable(QStringLiteral("mnu_Modul_Save_Click")); }
    void Working_Snapshot() override { notAvailable(QStringLiteral("Working_Snapshot")); }
    void Working_Undo() override { notAvailable(QStringLiteral("Working_Undo")); }
    void Working_Redo() override { notAvailable(QStringLiteral("Working_Redo")); }
    void L_Alignment() override { notAvailable(QStringLiteral("L_Alignment")); }
    void Down_Adjust() override { notAvailable(QStringLiteral("Down_Adjust")); }
    void Up_Adjust() override { notAvailable(QStringLiteral("Up_Adjust")); }
    void Visu_modul(int, int, int, int, int) override { notAvailable(QStringLiteral("Visu_modul")); }
    void Visu_Selected(int) override { notAvailable(QStringLiteral("Visu_Selected")); }
    void showInfoForm() override { notAvailable(QStringLiteral("InfoForm")); }
    bool isAvailable(const QString&) const override { return false; }

private:
    void notAvailable(const QString&)
    {
        if (m_report)
            m_report(notAvailableText());
    }
    std::function<void(const QString&)> m_report;
};

// Everything the main window's logic reaches outside itself.
struct MainFormPeers {
    ShellState* state = nullptr;
    ShellCommands* commands = nullptr;
    DrawWindow* drawWindow = nullptr;       // null until the drawing window exists
    ToolsPalette* palette = nullptr;        // null until the tools palette exists
    OptionsPanel* optionsPanel = nullptr;   // null until the options panel exists
};

}  // namespace vx::shell
