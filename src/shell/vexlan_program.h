#pragma once
// The workstation put together: settings, program state, message log, the
// main window with its commands, the start-up and the shutdown.

#include "shell/main_commands.h"
#include "shell/shell_context.h"
#include "shell/startup.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace vx::production {
class OptimaModel;
struct OptimaWindowHooks;
}
namespace vx::catalogue::price_lists {
struct PriceListCommandServices;
}

class QMdiSubWindow;
class QWidget;

namespace vx::settings {
class SettingsStore;
}
namespace vx::ui {
class ProgressModel;
}

namespace vx::shell {

class CatalogueImportHost;
class DrawingWorkbench;
class Main_form;
class MainCommands;
class MainShutdown;
class ModuleStorageShell;
class ModulePriceShell;
class ReportRunShell;
class OfferDocumentsShell;
class ProductionOrderShell;
enum class OfferExport;

// The program folder: $VEXLAN_HOME, else the user's data folder for the program.
QString vexlanProgramFolder();

// The real process services: a per-user lock for the one instance, the
// process list, and the administration program beside this executable.
class DesktopSystemServices : public SystemServices {
public:
    DesktopSystemServices(const QString& programName, const QString& programFolder);
    ~DesktopSystemServices() override;
    bool isPreviousInstance() override;
    bool isProgramRunning(const QString& folder, const QString& programName) override;
    bool startProgram(const QString& program, const QStringList& args, QString* error) override;
    QString adminProgramPath() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class VexlanProgram {
public:
    struct Setup {
        QString programFolder;
        QString commandLine;
        QString programName = QStringLiteral("vexlan2017");
        SystemServices* system = nullptr;          // required
        vx::ui::Dialogs* dialogs = nullptr;        // null: the real message boxes and file dialogs
        vx::sys::DesktopOpener* opener = nullptr;  // null: the desktop's default applications
        // Ends the event loop; unset: the application's quit.
        std::function<void()> quit;
    };

    explicit VexlanProgram(Setup setup);
    ~VexlanProgram();

    // The start-up steps of later subsystems (module record, recovery, options
    // panel, tools palette, archive checks, information window, hardware
    // colours): set before start(); the window's own steps are filled in there.
    StartupHooks& startupHooks();
    StartOutcome start();

    Main_form& window();
    ShellContext context();
    vx::common::ProgramState& state();
    vx::common::UserSettings& settings();
    vx::common::MessageLog& log();
    MainCommands& commands();
    MainShutdown& shutdown();
    // The drawing window, tools palette and module commands.
    DrawingWorkbench& drawingWorkbench();
    // Module storage: the open module's record; the open dialog opens through it.
    ModuleStorageShell& moduleStorage();
    ModulePriceShell& modulePrice();
    // Gen_Report, the recalculation run of the reports.
    ReportRunShell& reportRun();
    // The progress of long runs (the closing compaction among them).
    vx::ui::ProgressModel& progress();

    // Module storage hands in the open module (null: none changed) and its
    // save (unset: the Module > Save command).
    void setOpenModule(const OpenModule* module, std::function<void()> saveModule = nullptr);
    // The steps of the Module > Save command that other subsystems own; with
    // the storage step the command can be chosen.
    void setModuleSaveSteps(ModuleSaveSteps steps);

    // Menu Exit and a close through the window system: asks about a changed
    // module, runs the shutdown and ends the program. False when the
    // question was cancelled: the program runs on as it was.
    bool exitProgram(bool throughWindowSystem);
    // True once the program has ended (shutdown or hand-over).
    bool ended() const { return m_ended; }

    // The optimisation window's state: one for the program, its settings read
    // at start; the window and the stock-length look-ups use it.
    vx::production::OptimaModel& optimaModel();
    // What the optimisation window's buttons hand over (the run, the import,
    // the offcuts, the plan outputs); read when the window loads.
    vx::production::OptimaWindowHooks& optimaHooks();

    // The child windows the commands show (null while not loaded).
    QWidget* childWindow(const QString& objectName) const;
    // Offer > Price: the offer window, loaded afresh or refreshed, while a
    // module is open.
    void showOfferWindow();
    // The kit import window beside the kit window (its double click);
    // loaded on the first show, brought forward afterwards.
    void showKitImportWindow();
    // Locks the modules a report selection text names (the store documents
    // of an order call it); the open module's lock follows once committed.
    // A failure locks nothing and is logged.
    bool set_Lock_Offer(const QString& selection);
    // Module > Open, Save as, Prototype and Delete: the module dialog loaded
    // afresh with the operation (OpenOfferMode 0, 2, 3, 4).
    void showModuleDialog(int16_t mode);
    // Offer > Import/Export: the exchange window.
    void showExportWindow();
    // Offer > GenFromFile: the command-file import window.
    void showGenFromFile();
    // Offer > Save Offer as...: the offer copy with replacements.
    void showSaveOfferAs();
    // Reports > Generate: the Generate reports window, one instance.
    void showGenerateReports();
    // Reports > Extended Price: the extended-price window, one instance.
    void showExtendedPrice();
    // Offer > Print > Compare offers: the comparison window, loaded afresh.
    void showCompareOffers();
    // Offer > Order: the production order window, one instance.
    void showProductionOrder();
    // Offer > Export to Word: the documents and the comparison's run.
    OfferDocumentsShell& offerDocuments();

private:
    vx::catalogue::price_lists::PriceListCommandServices priceListServices();
    // The module price window and the offer window, where loaded, shown
    // again with the open module's stored values. keepTyped: a window that
    // holds what the user typed and has not confirmed keeps it (a save of
    // the same module), unless its own OK started the save; otherwise (another
    // module opened or saved under other numbers) each is loaded afresh.
    void refreshPriceWindows(bool keepTyped);
    // The question of the module price window (and of the offer window) over
    // what is typed in it, before another module replaces the one it shows.
    bool priceWindowsMayGo(bool offerWindowToo);
    void uniformKitColours();
    // The catalogue's kits changed: the options panel and the kit windows
    // (but except, which follows on its own) list them, each keeping its kit.
    void refreshKitLists(const QWidget* except = nullptr);
    void wireCommands();
    // Offer > Export to AutoCad.
    void mnuDXF_Export_Click();
    // Brings the office operations' context in line with the program state
    // and the settings before a document or workbook is written.
    void syncOfficeContext();
    // The editors of the rows a catalogue import writes show what it stored.
    void reloadCatalogueEditors();
    void wireOptimaPlans();
    // A plan file was written: the plan chooser, when open, lists it.
    void plansChanged(const QString& path);
    // The optimisation window loaded afresh (the one open closed first);
    // true when its load gathered the pieces.
    bool showOptimaWindow();
    // The production order's steps, made at their first use (null until the
    // module storage, the report run and the optimisation are there).
    ProductionOrderShell* productionOrderShell();
    // The price-scheme choice before an Export to Word document.
    void showExportOfferDialog(OfferExport kind);
    void showChild(const QString& name, const std::function<QWidget*()>& make, Qt::WindowFlags flags,
                   bool focus = true);
    CatalogueImportHost& catalogueImport();
    // The windows over Config.mdb tables closed as their own close does,
    // before the program ends: what they marked for deletion goes.
    void closeConfigTableWindows();
    void endProcess();
    void setBusy(bool busy);
    bool infoFormLoaded() const;
    // The message window; without the focus it leaves the keyboard where it is.
    void showMessageWindow(bool focus);
    void placeMessageWindow();
    // The window the user is in moves out of the message window's way.
    void keepClearOfMessages();
    void fitChildren();

    struct Impl;
    std::unique_ptr<Impl> d;
    bool m_ended = false;
};

// main() of the workstation.
int runVexlan(int argc, char** argv);

}  // namespace vx::shell
