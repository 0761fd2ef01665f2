#include "shell/vexlan_program.h"

#include "catalogue/checks/construction_test.h"
#include "model/module_marks.h"
#include "catalogue/checks/references/catalogue_tests.h"
#include "catalogue/checks/window/ConstructionTest.h"
#include "drawing/drawing_session.h"
#include "platform/db/db_types.h"
#include "shell/module_storage_shell.h"
#include "shell/module_price_shell.h"
#include "shell/report_recalculation.h"
#include "shell/report_run_shell.h"
#include "shell/scheme_shell.h"
#include "pricing/prices/price_categories.h"
#include "platform/vb/vb_number.h"
#include "shell/options_panel_host.h"
#include "shell/catalogue_import_host.h"
#include "catalogue/import/ImportStandard.h"
#include "catalogue/import/supplier_list.h"
#include "catalogue/archives/archives.h"
#include "standards/InfoForm.h"
#include "standards/options_panel.h"

#include <algorithm>

#include "common/About_frm.h"
#include "common/Debug_form.h"
#include "pricing/windows/Adm_Standart_price_form.h"
#include "pricing/windows/Adm_money_Form.h"
#include "pricing/windows/Table_AddCosts.h"
#include "pricing/window/Modul_price_form.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "offers/windows/Export.h"
#include "offers/windows/Open_offerta_Form.h"
#include "database/upgrade_services.h"
#include "drawing/drawing_session.h"
#include "geometry/working_session.h"
#include "offers/windows/FormSaveOfferAs.h"
#include "offers/windows/GenFromFile.h"
#include "shell/offer_build_shell.h"
#include "shell/price_workbook_command.h"
#include "shell/offer_documents_shell.h"
#include "offers/windows/ExportOfferDialog.h"
#include "reports/windows/Gen_report_string4.h"
#include "shell/report_windows_shell.h"
#include "reports/prime_cost/cost_sheets.h"
#include "reports/run/report_tree.h"
#include "reports/schemes/production_files.h"
#include "reports/material_sheets/specification_writers.h"
#include "reports/windows/Gen_report_string.h"
#include "reports/windows/Gen_report_string6.h"
#include "common/Restore.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/office/event_log/ErrorLogForm.h"
#include "common/val_num.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "common/running_program.h"
#include "common/user_settings.h"
#include "drawing/drawing_catalogue.h"
#include "drawing/dxf_export.h"
#include "geometry/catalogue_db.h"
#include "geometry/message_log_sink.h"
#include "geometry/module_totals.h"
#include "database/program_folder.h"
#include "model/undo_snapshots.h"
#include "platform/files/atomic_file.h"
#include "platform/settings/settings_store.h"
#include "platform/system/system_services.h"
#include "platform/vb/vb_number.h"
#include "platform/ui/dialogs.h"
#include "catalogue/Adm_Color_Group_Form.h"
#include "production/optimisation/optima_window_controller.h"
#include "shell/Optima_l_Form.h"
#include "shell/optima_shell.h"
#include "shell/production_order_shell.h"
#include "reports/windows/Gen_report_string2.h"
#include "catalogue/Group2_Form.h"
#include "catalogue/Group_Form.h"
#include "catalogue/substitution/substitution_lookup.h"
#include "catalogue/substitution/window/ChangeID.h"
#include "catalogue/substitution/window/Replace_Form.h"
#include "catalogue/Table_Accessories_Form.h"
#include "catalogue/addons/addon_editor_window.h"
#include "catalogue/kits/import_window/Table_KitsImp.h"
#include "catalogue/kits/window/Table_Kits.h"
#include "catalogue/catalogue_editor_window.h"
#include "catalogue/glasses_editor.h"
#include "catalogue/machine_group_editor.h"
#include "catalogue/profile_editors.h"
#include "catalogue/price_lists/id_replacement.h"
#include "catalogue/price_lists/price_list_commands.h"
#include "catalogue/scrap_group_editors.h"
#include "platform/ui/progress.h"
#include "platform/ui/window_fit.h"
#include "platform/ui/window_keys.h"
#include "platform/ui/window_tab.h"
#include "shell/Main_form.h"
#include "shell/common_wiring.h"
#include "shell/drawing_workbench.h"
#include "production/operations/operations_drawing.h"
#include "production/operations/operations_window.h"
#include "production/optimisation/optima_model.h"
#include "production/plans/machine_exports.h"
#include "production/plans/plan_document.h"
#include "store/plan/plan_documents.h"
#include "production/plans/plan_file.h"
#include "production/plans/program_plan_host.h"
#include "production/cutting_manager/cutting_manager_window.h"
#include "shell/cutting_manager_shell.h"
#include "shell/main_commands.h"
#include "shell/shutdown.h"
#include "database/structure_upgrade.h"
#include "shell/stock_items_window.h"
#include "shell/store_items_windows.h"
#include "shell/store_windows_shell.h"
#include "model/working_table_db.h"
#include "standards/Eval_obj_Form.h"
#include "standards/editor/Adm_Standart_form.h"
#include "properties/image_list.h"
#include "standards/menus/Menu_form.h"
#include "standards/menus/editor_menus.h"
#include "standards/kit_colours.h"

#include <QApplication>
#include <cmath>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMdiArea>
#include <algorithm>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace vx::shell {

QString vexlanProgramFolder()
{
    return vx::database::programFolder();
}

// ---- DesktopSystemServices ----

struct DesktopSystemServices::Impl {
    QString programName;
    QString programFolder;
    std::unique_ptr<vx::sys::SingleInstanceGuard> guard;
};

DesktopSystemServices::DesktopSystemServices(const QString& programName, const QString& programFolder)
    : d(std::make_unique<Impl>())
{
    d->programName = programName;
    d->programFolder = programFolder;
}

DesktopSystemServices::~DesktopSystemServices() = default;

bool DesktopSystemServices::isPreviousInstance()
{
    // The lock is held for the life of the program.
    if (!d->guard) {
        d->guard = std::make_unique<vx::sys::SingleInstanceGuard>(d->programName, d->programFolder);
        // Temporary files of a killed run: in the program folder and the
        // folders it writes into (Util, Reports, Config).
        if (d->guard->isFirst()) {
            vx::files::removeLeftoverTempFiles(d->programFolder);
            for (const QString& sub : QDir(d->programFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                vx::files::removeLeftoverTempFiles(QDir(d->programFolder).filePath(sub));
        }
    }
    return !d->guard->isFirst();
}

bool DesktopSystemServices::isProgramRunning(const QString& folder, const QString& programName)
{
    return vx::common::IsProgramRunning(folder, programName);
}

bool DesktopSystemServices::startProgram(const QString& program, const QStringList& args, QString* error)
{
    return vx::sys::startProgram(program, args, error);
}

QString DesktopSystemServices::adminProgramPath() const
{
    return vx::sys::siblingProgramPath(QStringLiteral("ostrel2017"));
}

// ---- VexlanProgram ----

namespace {

// The question every window asks before what is typed in it goes.
QString closeQuestion(const vx::common::ProgramState& st)
{
    return vx::common::LangText(st, QStringLiteral("Window_keys"), 1);
}

// The status bar's commands: its Save panel is the Module > Save command once
// the save's storage step is there; the rest wait for their subsystems.
class PanelCommands : public NotAvailableCommands {
public:
    using NotAvailableCommands::NotAvailableCommands;
    MainCommands* commands = nullptr;
    void mnu_Modul_Save_Click() override
    {
        if (commands && commands->saveSteps.Modul_save)
            commands->mnu_Modul_Save_Click();
        else
            NotAvailableCommands::mnu_Modul_Save_Click();
    }
    bool isAvailable(const QString& command) const override
    {
        return command == QLatin1String("mnu_Modul_Save_Click") && commands && commands->saveSteps.Modul_save;
    }
};

// The work area's windows fit it again whenever it changes size; the message
// window's first placement waits until the area has a size of its own.
class AreaWatcher : public QObject {
public:
    AreaWatcher(QMdiArea* area, std::function<void()> onResize)
        : QObject(area), m_viewport(area->viewport()), m_onResize(std::move(onResize))
    {
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the pointer is compared: the area may be half destroyed when
        // its last events arrive.
        if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    QObject* m_viewport;
    std::function<void()> m_onResize;
};

// A press in a window of the work area brings it to the front, also when it
// is the active one: a window shown on top without the keyboard (the message
// window) must not keep covering the window the user clicks.
class FrontOnPress : public QObject {
public:
    explicit FrontOnPress(QMdiArea* area) : QObject(area), m_area(area) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            && watched->isWidgetType()) {
            // Qt brings an inactive one forward itself as it activates it.
            QMdiSubWindow* active = m_area->activeSubWindow();
            for (auto* w = static_cast<QWidget*>(watched); active && w && !w->isWindow(); w = w->parentWidget())
                if (w == active) {
                    active->raise();
                    break;
                }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMdiArea* m_area;
};

// The program's boxes all carry its one title.
const QString kProgramTitle = QStringLiteral("Vexlan");

// Each press or key the user gives starts a step of the message log (one
// failed step, one message), which ends once its release is handled; an
// answer in a modal box a command shows belongs to that command's step.
class StepWatcher : public QObject {
public:
    StepWatcher(vx::common::MessageLog& log, QObject* parent) : QObject(parent), m_log(log) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            if (watched->isWidgetType() && !insideCommandBox(static_cast<QWidget*>(watched)))
                m_log.beginStep();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
            if (watched->isWidgetType() && !insideCommandBox(static_cast<QWidget*>(watched)))
                m_log.inputArrived();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A box, a file chooser or a progress window shown in the middle of a
    // command holds the input until the command goes on.
    static bool insideCommandBox(QWidget* w) { return w->window()->windowModality() != Qt::NonModal; }

    vx::common::MessageLog& m_log;
};

}  // namespace

struct VexlanProgram::Impl {
    Setup setup;
    std::unique_ptr<vx::settings::SettingsStore> store;
    std::unique_ptr<vx::ui::Dialogs> ownDialogs;
    std::unique_ptr<vx::sys::DesktopOpener> ownOpener;
    vx::ui::Dialogs* dialogs = nullptr;
    vx::sys::DesktopOpener* opener = nullptr;
    std::unique_ptr<vx::common::UserSettings> settings;
    vx::common::ProgramState state;
    std::unique_ptr<vx::common::MessageLog> log;
    std::unique_ptr<ProgramShellState> shellState;
    std::unique_ptr<PanelCommands> notAvailable;
    vx::model::UndoSnapshots undo;
    vx::common::OfficeContext office;
    std::unique_ptr<Main_form> window;
    std::unique_ptr<MainCommands> commands;
    std::unique_ptr<MainShutdown> shutdown;
    const OpenModule* openModule = nullptr;
    QHash<QString, QPointer<QMdiSubWindow>> children;
    bool busy = false;
    StartupHooks subsystemHooks;
    vx::ui::ProgressModel progress;
    std::unique_ptr<vx::ui::ProgressDialog> progressDialog;
    bool placeMessageWindow = false;
    // The windows placed during the start-up are placed again beside each
    // other once the work area has its size.
    bool areaShown = false;
    bool clearOfMessagesQueued = false;
    // The drawing's shared state; busy while a drawing or an export runs.
    vx::drawing::DrawingState drawing;
    // The drawing window, the tools palette and the module commands.
    std::unique_ptr<DrawingWorkbench> workbench;
    // The open module's record, its save, open and recovery copy.
    std::unique_ptr<ModuleStorageShell> storage;
    std::unique_ptr<ModulePriceShell> modulePrice;
    // The production line's offer files of the report run.
    std::unique_ptr<vx::reports::ProductionLineExport> offerFiles;
    std::unique_ptr<ReportRunShell> reportRun;
    // The scheme commands and documents; they use the report run.
    std::unique_ptr<SchemeShell> schemes;
    // What the offer window asks of the module storage and the main window,
    // and the offer window's calls for the price-scheme window.
    std::unique_ptr<vx::offers::OfferModuleHost> offerHost;
    std::unique_ptr<vx::pricing::OfferWindowCalls> offerCalls;
    // The command-file import and the offer copy drive the workstation through it.
    std::unique_ptr<OfferBuildShell> offerBuild;
    // The element options panel and the module information window.
    std::unique_ptr<OptionsPanelHost> panel;
    // The shared pop-up menus of the standard tree and the kit windows.
    std::unique_ptr<vx::standards::menus::Menu_form> menuForm;
    std::unique_ptr<vx::standards::menus::EditorTreeMenus> editorMenus;
    // Module > Price: loads the module price window or reloads it.
    std::function<void()> showModulPrice;
    // The catalogue import: made at its first use, kept to the end.
    std::unique_ptr<CatalogueImportHost> import;
    // What the module dialog asks of storage, drawing and options panel.
    std::unique_ptr<vx::offers::ModuleDialogHost> dialogHost;
    // The database test's services of the exchange window.
    vx::database::UpgradeServices exchangeUpgrade;
    // The exchange database chosen last; kept while the program runs.
    QString exchangeDbPath;
    // What the report windows ask of the workstation.
    std::unique_ptr<ReportWindowsShell> reportWindows;
    // The store document windows and their item picker.
    std::unique_ptr<StoreWindowsShell> storeWindows;
    // Runs block input and may nest (the report run recalculates through
    // another blocking run): input comes back when the outermost ends.
    int inputBlocks = 0;
    // Where the keyboard was when the first block began.
    QPointer<QWidget> focusBeforeBlock;
    std::function<void(bool)> blockInput;
    // Export to Word and the offer comparison's document.
    std::unique_ptr<OfferDocumentsShell> offerDocuments;
    // The optimisation window's state, the program's one, and what its
    // buttons hand over to other subsystems.
    std::unique_ptr<vx::production::OptimaModel> optima;
    vx::production::OptimaWindowHooks optimaHooks;
    // Offer > Order's steps over the services above.
    std::unique_ptr<ProductionOrderShell> productionOrder;
    std::unique_ptr<vx::reports::ReportOptimisation> generateOptimisation;
    std::unique_ptr<GenerateBars> generateBars;
};

namespace {

class OfferHostShell : public vx::offers::OfferModuleHost {
public:
    OfferHostShell(ModuleStorageShell& storage, MainCommands& commands, ModulePriceShell& price)
        : m_storage(storage), m_commands(commands), m_price(price)
    {
    }
    bool moduleLocked() const override { return m_storage.locked(); }
    bool saveModule() override
    {
        m_storage.forgetLastSave();
        m_commands.saveFromWindow(QStringLiteral("Propertis_Offerta_Form"));
        return m_storage.lastSaveStored();
    }
    vx::offers::OfferSave saveOfferRecord() override { return m_storage.Offerta_propertis_save(); }
    void saveRecoveryCopy() override { m_storage.saveRecoveryCopy(false); }
    // Every unlocked module of the offer priced and saved again; a failure is
    // logged by the re-pricing itself.
    bool repriceOffer() override { return m_price.Calc_Offera_Price().ok; }
    void setModuleLockFlag(int16_t flag) override { m_storage.setModuleLockFlag(flag); }

private:
    ModuleStorageShell& m_storage;
    MainCommands& m_commands;
    ModulePriceShell& m_price;
};

class ModuleDialogHostShell : public vx::offers::ModuleDialogHost {
public:
    // menuEnable: the main window's SetMainMenuEnable; reloadPriceWindows:
    // the module price and offer windows loaded afresh for the module now open;
    // modulesDeleted: the offer window's sheet shown again after a delete.
    ModuleDialogHostShell(ModuleStorageShell& storage, MainCommands& commands, DrawingWorkbench& bench,
                          OptionsPanelHost& panel, QString& reportTitle, std::function<void()> menuEnable,
                          std::function<void()> reloadPriceWindows, std::function<bool()> priceWindowsMayGo,
                          std::function<void()> modulesDeleted)
        : m_storage(storage), m_commands(commands), m_bench(bench), m_panel(panel), m_reportTitle(reportTitle),
          m_menuEnable(std::move(menuEnable)), m_reloadPriceWindows(std::move(reloadPriceWindows)),
          m_priceWindowsMayGo(std::move(priceWindowsMayGo)), m_modulesDeleted(std::move(modulesDeleted))
    {
    }
    bool openModule(int32_t offerId, int32_t modulId) override
    {
        if (!m_storage.openModule(offerId, modulId))
            return false;
        // The opened module is seen, as after New: in a drawing window that
        // was closed or never shown, fitted to it.
        m_bench.showDrawWindow();
        m_reportTitle = vx::pricing::moduleReportTitle(offerId, modulId);
        // The palette's tools and the module menus follow the opened module, as after New.
        if (m_menuEnable)
            m_menuEnable();
        if (m_reloadPriceWindows)
            m_reloadPriceWindows();
        return true;
    }
    bool openModuleLocked() const override { return m_storage.locked(); }
    // What is typed in the module price and offer windows, which show the
    // module opened instead, is asked about first.
    int askSaveOpenModule() override
    {
        if (m_priceWindowsMayGo && !m_priceWindowsMayGo())
            return vx::ui::vbCancel;
        return m_commands.askSaveOpenModule();
    }
    void TestConstruction() override { m_commands.testConstructionForSave(); }
    void Calc_Modul_price() override
    {
        if (m_commands.saveSteps.Calc_Modul_price)
            m_commands.saveSteps.Calc_Modul_price();
    }
    vx::model::OpenModuleNumbers saveModuleAs(int32_t offerId, int32_t modulId, bool takeOfferRecord, int problemCount,
                                              const std::function<void()>& withinOffers) override
    {
        m_commands.ModulBusy = -1;
        const vx::model::OpenModuleNumbers saved =
            m_storage.saveModuleAs(offerId, modulId, takeOfferRecord, withinOffers, [&] {
                return !m_commands.saveSteps.Set_IsErrors ||
                       m_commands.saveSteps.Set_IsErrors(offerId, modulId, problemCount);
            });
        m_commands.ModulBusy = 0;
        if (saved != vx::model::OpenModuleNumbers::NotDone && m_reloadPriceWindows)
            m_reloadPriceWindows();
        return saved;
    }
    bool deleteModule(int32_t offerId, int32_t modulId) override
    {
        return afterDelete(m_storage.deleteModule(offerId, modulId));
    }
    bool deleteOffer(int32_t offerId) override { return afterDelete(m_storage.deleteOffer(offerId)); }
    QString setPrototype(int32_t offerId, int32_t modulId, const QString& caption, const QString* toolTip) override
    {
        vx::standards::OptionsPanelModel& m = m_panel.model();
        m.Prototype_Label = caption;
        if (toolTip)
            m.Prototype_ToolTip = *toolTip;
        m.choice().ProtoOfferId = offerId;
        m.choice().ProtoModulId = modulId;
        const int previous = m_panel.modeTab();
        m_panel.setModeTab(1);
        m_panel.ModeTab_Click(previous);
        return m.Prototype_ToolTip;
    }
    void Working_Snapshots_Clear() override
    {
        if (vx::drawing::DrawingSession* s = m_bench.openSession())
            s->working().Working_Snapshots_Clear();
    }
    void Modul_propertis_save() override { m_storage.saveRecoveryCopy(false); }
    void InitTreeViewAddElem() override { m_panel.InitTreeViewAddElem(); }

private:
    // A delete that took the open module leaves it without numbers: the
    // palette and the module menus follow, as after an open.
    bool afterDelete(bool deleted)
    {
        const vx::model::ModuleSession& s = m_storage.session();
        if (deleted && (s.CurOfferId() <= 0 || s.CurModulId() <= 0) && m_menuEnable)
            m_menuEnable();
        if (deleted && m_modulesDeleted)
            m_modulesDeleted();
        return deleted;
    }

    ModuleStorageShell& m_storage;
    MainCommands& m_commands;
    DrawingWorkbench& m_bench;
    OptionsPanelHost& m_panel;
    QString& m_reportTitle;  // ProgramState::ReportTitle
    std::function<void()> m_menuEnable;
    std::function<void()> m_reloadPriceWindows;
    std::function<bool()> m_priceWindowsMayGo;
    std::function<void()> m_modulesDeleted;
};

class OfferWindowCallsShell : public vx::pricing::OfferWindowCalls {
public:
    explicit OfferWindowCallsShell(VexlanProgram& program) : m_program(program) {}
    // A price scheme applied shows the offer again; what the user typed in
    // an open offer window stays for the OK the scheme's apply runs next.
    void Form_Load() override
    {
        if (auto* f = form())
            f->reloadKeepingTyping();
        else
            m_program.showOfferWindow();
    }
    void Gen_Price_Command_Click() override
    {
        if (auto* f = form())
            f->Gen_Price_Command_Click();
    }
    void OK_Command_Click() override
    {
        if (auto* f = form())
            f->OK_Command_Click();
    }

private:
    vx::offers::Propertis_Offerta_Form* form() const
    {
        return qobject_cast<vx::offers::Propertis_Offerta_Form*>(
            m_program.childWindow(QStringLiteral("Propertis_Offerta_Form")));
    }
    VexlanProgram& m_program;
};

}  // namespace

VexlanProgram::VexlanProgram(Setup setup) : d(std::make_unique<Impl>())
{
    d->setup = std::move(setup);
    Q_ASSERT(d->setup.system);
    // Every window and dialog fits the screen, scrolling what does not.
    vx::ui::fitEveryWindow();
    if (!d->setup.quit)
        d->setup.quit = [] { QCoreApplication::quit(); };
    d->store = std::make_unique<vx::settings::SettingsStore>(vx::settings::SettingsStore::defaultPath());
    if (d->setup.dialogs) {
        d->dialogs = d->setup.dialogs;
    } else {
        d->ownDialogs = vx::ui::makeQtDialogs(nullptr, kProgramTitle);
        d->dialogs = d->ownDialogs.get();
    }
    if (d->setup.opener) {
        d->opener = d->setup.opener;
    } else {
        d->ownOpener = vx::sys::makeDesktopOpener();
        d->opener = d->ownOpener.get();
    }
    d->settings = std::make_unique<vx::common::UserSettings>(*d->store, d->dialogs, kProgramTitle);
    d->state.setProgramFolder(d->setup.programFolder);
    d->log = std::make_unique<vx::common::MessageLog>(d->state, *d->settings);
    d->optima = std::make_unique<vx::production::OptimaModel>(*d->settings);
    d->optimaHooks = optimaWindowHooks(*d->optima, d->state, *d->log, d->dialogs);
    wireOptimaPlans();
    {
        vx::common::ProgramState& st = d->state;
        vx::common::MessageLog* log = d->log.get();
        d->menuForm = std::make_unique<vx::standards::menus::Menu_form>(
            [&st](const QString& form, int n, const QString& suffix) {
                return vx::common::LangText(st, form, n, suffix);
            },
            [log](const QString& message, const QString& element, int code) {
                log->LogMessage(message, element, code);
            });
        d->editorMenus = std::make_unique<vx::standards::menus::EditorTreeMenus>(*d->menuForm);
    }

    d->shellState = std::make_unique<ProgramShellState>(d->state);
    d->shellState->drawScale = &d->drawing.DrawScale;
    d->shellState->selectedIds = &d->drawing.SelectedIds;
    vx::common::MessageLog* log = d->log.get();
    // The status-bar commands of subsystems still to come say so in the message window.
    d->notAvailable = std::make_unique<PanelCommands>(
        [log](const QString& what) { log->LogMessage(what, QString(), 5000, false); });
    DrawingWorkbenchServices services;
    services.showChild = [this](const QString& name, const std::function<QWidget*()>& make, bool focus) {
        // The new-module and dimensions dialogs, the element tree and the
        // property windows keep their designed size; they and the drawing
        // window have no minimise and maximise boxes (the drawing follows a
        // size given by hand or by the zoom), nor has the catalogue picture's window.
        static const QStringList fixed = {QStringLiteral("New_Modul_Form"), QStringLiteral("Modul_dimensions_form"),
                                          QStringLiteral("Browse_Tree_Form"), QStringLiteral("Propertis_Frame_form"),
                                          QStringLiteral("Propertis_Beam_form"), QStringLiteral("Propertis_Cell_form")};
        const Qt::WindowFlags noMinMax = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        const Qt::WindowFlags flags = fixed.contains(name) ? noMinMax | Qt::MSWindowsFixedSizeDialogHint
                                      : name == QLatin1String("Draw_Form") || name == QLatin1String("ShowCAD")
                                          ? noMinMax
                                          : Qt::WindowFlags();
        showChild(name, make, flags, focus);
    };
    services.childWindow = [this](const QString& name) { return childWindow(name); };
    services.closeChild = [this](const QString& name) {
        if (QMdiSubWindow* sub = d->children.value(name))
            vx::ui::closeWithoutQuestion(sub);
    };
    services.setMainMenuEnable = [this] {
        d->window->SetMainMenuEnable();
        d->window->refreshPanels();
    };
    services.saveModule = [this] {
        if (d->commands->saveModule)
            d->commands->saveModule();
        else
            d->commands->mnu_Modul_Save_Click();
    };
    services.moduleLocked = [this] { return d->openModule && d->openModule->locked(); };
    services.moduleUnsaved = [this] { return d->storage && d->storage->unsaved(); };
    services.askSaveOpenModule = [this] { return d->commands->askSaveOpenModule(); };
    services.saveRecoveryCopy = [this] {
        if (d->storage)
            d->storage->saveRecoveryCopy();
    };
    services.moduleCreated = [this](int16_t count, const std::function<void()>& editRecord) -> std::function<void()> {
        return d->storage ? d->storage->newModuleCreated(count, editRecord) : std::function<void()>();
    };
    services.thermalHand = [this] {
        return d->storage ? vx::geometry::thermalHandOf(d->storage->session().record) : vx::geometry::ThermalHandValues{};
    };
    services.menus = d->menuForm.get();
    d->workbench = std::make_unique<DrawingWorkbench>(context(), d->drawing, *d->notAvailable, std::move(services));
    OptionsPanelServices panelServices;
    panelServices.showChild = [this](const QString& name, const std::function<QWidget*()>& make, bool focus) {
        // The panel stays for the whole run: no close, minimise or maximise box.
        const Qt::WindowFlags flags = name == QLatin1String("Eval_obj_Form")
                                          ? Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                      : name == QLatin1String("InfoForm") ? vx::standards::InfoForm::kWindowFlags
                                                                          : Qt::WindowFlags();
        showChild(name, make, flags, focus);
    };
    panelServices.childWindow = [this](const QString& name) { return childWindow(name); };
    panelServices.hidePrototypeMenu = [this](bool hidden) {
        d->window->model().menu().setVisible(QStringLiteral("mnu_Modul_Prototype"), !hidden);
    };
    panelServices.mainSize = [this] { return d->window->size() * 15; };
    // Window › Construction Information is ticked while the window is open.
    panelServices.infoShown = [this](bool open) {
        if (d->window)
            d->window->model().menu().setChecked(QStringLiteral("mnuWindowInfo"), open);
    };
    panelServices.workArea = [this] {
        QMdiArea* area = d->window ? d->window->mdiArea() : nullptr;
        return area && area->isVisible() ? area->viewport()->size() : QSize();
    };
    d->panel = std::make_unique<OptionsPanelHost>(context(), *d->workbench, std::move(panelServices));
    d->workbench->showInfo = [this] { d->panel->showInfoForm(); };
    d->workbench->openModuleDialog = [this] { showModuleDialog(vx::offers::OpenOfferModel::Open); };
    MainFormPeers peers;
    peers.state = d->shellState.get();
    peers.commands = d->workbench.get();
    peers.drawWindow = d->workbench.get();
    peers.palette = d->workbench.get();
    peers.optionsPanel = d->panel.get();
    d->window = std::make_unique<Main_form>(peers, commonServices(d->state, *d->settings, d->log.get()));

    d->office.programFolder = d->state.ProgramFolder;
    d->office.reportsFolder = QDir(d->state.ProgramFolder).filePath(QStringLiteral("Reports"));
    d->office.opener = d->opener;
    d->office.logError = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code, true); };
    vx::ui::Dialogs* dialogs = d->dialogs;
    d->office.showMessage = [dialogs](const QString& message) {
        dialogs->msgBox(message, vx::ui::vbOKOnly + vx::ui::vbInformation, kProgramTitle);
    };
    vx::common::ProgramState* state = &d->state;
    d->office.now = [state] { return state->now(); };
    // Where each finished file went, whether or not an application opens it.
    d->office.resultWritten = [log, state](const QString& path) {
        log->LogMessage(vx::common::LangText(*state, QStringLiteral("Main_form"), 161) + u' ' +
                            QDir::toNativeSeparators(path),
                        QString(), 5000, false);
    };
    if (d->opener) {
        const vx::common::OfficeContext* office = &d->office;
        d->opener->failedLater = [office](const QString& path) { vx::common::TellResultNotOpened(*office, path); };
    }

    d->commands = std::make_unique<MainCommands>(context(), *d->opener);
    d->commands->endProcess = [this] { endProcess(); };
    // Opened once the asking command is over: it may be Module > Open's own window.
    d->commands->saveModuleAs = [this] {
        QTimer::singleShot(0, d->window.get(), [this] {
            if (!m_ended)
                showModuleDialog(vx::offers::OpenOfferModel::SaveAs);
        });
    };
    d->commands->setBusy = [this](bool busy) { setBusy(busy); };
    // What is typed in the offer, module price and property windows belongs
    // to the open module and offer: the question about them covers it.
    const auto typedWindows = [this] {
        QList<vx::ui::WindowEdits*> out;
        for (const char* name : {"Modul_price_form", "Propertis_Offerta_Form", "Propertis_Frame_form",
                                 "Propertis_Beam_form", "Propertis_Cell_form"})
            if (auto* w = dynamic_cast<vx::ui::WindowEdits*>(childWindow(QLatin1String(name))); w && w->hasUnsavedEdits())
                out << w;
        return out;
    };
    d->commands->windowEditsPending = [typedWindows] { return !typedWindows().isEmpty(); };
    d->commands->applyWindowEdits = [typedWindows] {
        bool applied = true;
        for (vx::ui::WindowEdits* w : typedWindows())
            applied = w->applyEdits() && applied;
        return applied;
    };
    d->notAvailable->commands = d->commands.get();
    d->progressDialog = std::make_unique<vx::ui::ProgressDialog>(d->progress, d->window.get());
    ShutdownHooks hooks;
    hooks.undo = &d->undo;
    hooks.savePlacement = [this] { d->window->SaveMainPlacement(); };
    hooks.progress = &d->progress;
    d->shutdown = std::make_unique<MainShutdown>(context(), hooks);
    new AreaWatcher(d->window->mdiArea(), [this] { fitChildren(); });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new FrontOnPress(d->window->mdiArea()));

    // The message window opens with the first line logged while it is closed,
    // without the keyboard: the next keys belong to the window the user is in.
    QObject::connect(&d->log->debugForm(), &vx::common::DebugFormModel::openRequested, d->window.get(), [this] {
        if (!m_ended)
            showMessageWindow(false);
    });
    // A line stands clear of the window it speaks about, once the step that
    // logged it has given that window the keyboard back.
    QObject::connect(&d->log->debugForm(), &vx::common::DebugFormModel::lineAdded, d->window.get(), [this] {
        if (m_ended || d->clearOfMessagesQueued)
            return;
        d->clearOfMessagesQueued = true;
        QTimer::singleShot(0, d->window.get(), [this] {
            d->clearOfMessagesQueued = false;
            if (!m_ended)
                keepClearOfMessages();
        });
    });
    d->window->setCloseHandler([this] { return exitProgram(true); });
    wireCommands();

    d->storage = std::make_unique<ModuleStorageShell>(context(), d->window->model(), *d->workbench,
                                                      [this] { return childWindow(QStringLiteral("Draw_Form")); });
    ModuleStorageShell* storage = d->storage.get();
    d->subsystemHooks.Modul_Propertis_New = [storage] { storage->Modul_Propertis_New(); };
    d->subsystemHooks.Modul_propertis_Recovery_load = [storage] { storage->Modul_propertis_Recovery_load(); };
    setOpenModule(storage);
    storage->priceCategories = [](const vx::model::ModuleRecord& r, const vx::model::OfferPriceScheme& scheme) {
        return vx::pricing::priceCategories(r, scheme, vx::vb::decimalSeparator());
    };
    d->modulePrice = std::make_unique<ModulePriceShell>(context(), *d->workbench, *storage);
    ModulePriceShell* price = d->modulePrice.get();
    price->setModulBusy = [this](int16_t busy) { d->commands->ModulBusy = busy; };
    price->testConstruction = [this] { d->commands->testConstructionForSave(); };
    // The offer window starts the run and keeps its own typing through it.
    price->priceWindowMayGo = [this] { return priceWindowsMayGo(false); };
    price->showOpenModule = [this] {
        if (auto* f = qobject_cast<vx::pricing::Modul_price_form*>(childWindow(QStringLiteral("Modul_price_form"))))
            f->reload();
    };
    price->askLockedOpenModule = [this] { return d->commands->askSaveOpenModule(); };
    d->blockInput = [this](bool blocked) {
        const int before = d->inputBlocks;
        d->inputBlocks = std::max(0, d->inputBlocks + (blocked ? 1 : -1));
        if (before == 0 && d->inputBlocks > 0)
            d->focusBeforeBlock = QApplication::focusWidget();
        d->window->setEnabled(d->inputBlocks == 0);
        setBusy(d->inputBlocks > 0);
        if (before == 0 || d->inputBlocks > 0)
            return;
        // The disabled window dropped the keyboard; it goes back where the
        // user left it, unless a window the run opened has taken it.
        QPointer<QWidget> back = std::exchange(d->focusBeforeBlock, nullptr);
        if (QApplication::focusWidget() || !back || !back->isVisible() || !back->isEnabled())
            return;
        for (QWidget* p = back; p; p = p->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
                d->window->mdiArea()->setActiveSubWindow(sub);
                break;
            }
        back->setFocus(Qt::OtherFocusReason);
    };
    price->blockInput = d->blockInput;
    d->reportRun = std::make_unique<ReportRunShell>(context(), *d->workbench, *storage, *price);
    d->reportRun->blockInput = d->blockInput;
    d->offerFiles = vx::reports::makeProductionOfferFiles(d->state, *d->settings, *log);
    d->reportRun->lineExport = d->offerFiles.get();
    d->offerHost = std::make_unique<OfferHostShell>(*storage, *d->commands, *price);
    d->offerCalls = std::make_unique<OfferWindowCallsShell>(*this);
    d->offerBuild = std::make_unique<OfferBuildShell>(context(), *d->workbench, *d->panel, *storage, *d->commands);
    d->window->setMenuCommand(QStringLiteral("mnuOfferGenFromFile"), [this] { showGenFromFile(); });
    d->window->setMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"), [this] { showSaveOfferAs(); });
    d->reportWindows = std::make_unique<ReportWindowsShell>(*log, d->blockInput);
    useReportRun(*d->reportWindows, *d->reportRun);
    d->window->setMenuCommand(QStringLiteral("mnuGen"), [this] { showGenerateReports(); });
    d->window->setMenuCommand(QStringLiteral("mnu_ExtendedPrice"), [this] { showExtendedPrice(); });
    d->schemes = std::make_unique<SchemeShell>(context(), d->office, *d->workbench, *storage, *price, *d->reportRun);
    d->schemes->blockInputHook = d->blockInput;
    for (auto [command, kind, offer] : {std::tuple{"mnu_Modul_print1", 0, false},
                                        {"mnu_modul_brief_scheme", 3, false},
                                        {"SchemeObjectsDescription", 2, false},
                                        {"mnu_offer_exportScheme", 0, true},
                                        {"mnu_sheme_brief", 3, true},
                                        {"OfferSchemeObjectsDescription", 2, true}}) {
        d->window->setMenuCommand(QLatin1String(command), [this, kind = int16_t(kind), offer = offer] {
            syncOfficeContext();
            if (offer)
                d->schemes->offerScheme(kind);
            else
                d->schemes->moduleScheme(kind);
        });
    }
    d->window->setMenuCommand(QStringLiteral("mnu_offer_exportPrice"), [this] {
        syncOfficeContext();
        runPriceWorkbookCommand(d->state, d->office, *d->log);
    });
    d->offerDocuments = std::make_unique<OfferDocumentsShell>(context(), d->office, *d->workbench, *storage, *price,
                                                              *d->commands);
    d->offerDocuments->blockInputHook = d->blockInput;
    d->offerDocuments->syncOffice = [this] { syncOfficeContext(); };
    d->offerDocuments->showSchemeChoice = [this](OfferExport kind) { showExportOfferDialog(kind); };
    for (const auto& [command, kind] : {std::pair{"mnu_Offer_export1", OfferExport::Offer},
                                        std::pair{"mnu_Offer_export2", OfferExport::OfferDetails},
                                        std::pair{"mnu_Offer_export3", OfferExport::OfferDetailsPlus},
                                        std::pair{"mnu_offer_printOferPrice", OfferExport::OfferDetailsPrice}}) {
        OfferDocumentsShell* docs = d->offerDocuments.get();
        const OfferExport k = kind;
        d->window->setMenuCommand(QLatin1String(command), [docs, k] { docs->runExport(k, false); });
    }
    d->window->setMenuCommand(QStringLiteral("mnu_offer_copmare"), [this] { showCompareOffers(); });
    d->window->setMenuCommand(QStringLiteral("Generate2"), [this] { showProductionOrder(); });
    ModuleSaveSteps steps;
    DrawingWorkbench* bench = d->workbench.get();
    vx::common::UserSettings* settings = d->settings.get();
    steps.TestConstruction = [bench, log, settings] {
        if (vx::drawing::DrawingSession* s = bench->session())
            vx::catalogue::TestConstruction(s->construction(), *log, *settings);
    };
    // The module save, the module dialog's save as, and through the module
    // save the offer copy and the command files: one mark for every save.
    steps.Set_IsErrors = [price](qint32 offerId, qint32 modulId, int count) {
        return price->Set_IsErrors(offerId, modulId, count).has_value();
    };
    steps.Calc_Modul_price = [price] { price->Calc_Modul_price(); };
    steps.Modul_save = [storage](QString& failure) {
        if (storage->Modul_save())
            return true;
        failure = storage->lastSaveFailure();
        return false;
    };
    steps.writesNothing = [storage] { return storage->savesNothing(); };
    // The save ends by reloading the module price window and the offer
    // window, each when it is loaded; what the user is typing in one stays.
    steps.RefreshForm = [this] { refreshPriceWindows(true); };
    setModuleSaveSteps(std::move(steps));
}

// The services of the price lists and the catalogue texts workbook, for the
// Catalog menu and the substitution window's buttons.
vx::catalogue::price_lists::PriceListCommandServices VexlanProgram::priceListServices()
{
    vx::common::ProgramState& st = d->state;
    vx::catalogue::price_lists::PriceListCommandServices s;
    s.prices.catalog = st.CatalogDb.get();
    s.prices.mayChange = st.Rights.ChangeDBase != 0;
    vx::common::MessageLog* log = d->log.get();
    s.prices.log = [log](const QString& m, int32_t code) { log->LogMessage(m, QString(), code, true); };
    s.prices.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
    s.prices.colourTypesAdded = [this] {
        if (OptionsPanelHost* panel = d->panel.get())
            panel->refillList(QStringLiteral("ColorType"));
    };
    // The kit, standards and add-on windows hold a copy of a text, whose save would bring the old id back.
    s.prices.accessoryRenamed = [this](const QString& oldId, const QString& newId) {
        const auto rewrite = [oldId, newId](const QString& text) {
            return vx::catalogue::price_lists::ChangeAccess(text, oldId, newId);
        };
        if (auto* kits = qobject_cast<vx::catalogue::kits::Table_Kits*>(childWindow(QStringLiteral("Table_Kits"))))
            kits->accessoriesRenamed(rewrite);
        if (auto* imp = qobject_cast<vx::catalogue::kits::Table_KitsImp*>(childWindow(QStringLiteral("Table_KitsImp"))))
            imp->accessoriesRenamed(rewrite);
        if (auto* standards =
                qobject_cast<vx::standards::editor::Adm_Standart_form*>(childWindow(QStringLiteral("Adm_Standart_form"))))
            standards->accessoriesRenamed([oldId, newId](const QString& text) {
                return vx::catalogue::price_lists::changeAccessInStandardText(text, oldId, newId);
            });
        // The price lists rewrite the texts of sills, screens and blinds, not of glass packs.
        for (const char* name : {"Table_Sill_form", "Table_Mosquito_form", "Table_Blind_form"})
            if (auto* addon = qobject_cast<vx::catalogue::AddonEditorWindow*>(childWindow(QLatin1String(name))))
                addon->accessoriesRenamed(rewrite);
    };
    syncOfficeContext();
    s.office = &d->office;
    s.prices.legacyCodePage = d->office.legacyCodePage;
    s.glazing = st.GlazingDb.get();
    vx::ui::Dialogs* dialogs = d->dialogs;
    // The workbooks these commands read are the ones their exports wrote.
    const QString reports = d->office.reportsFolder;
    s.openFileName = [dialogs, reports](const QString& title) -> QString {
        return dialogs ? dialogs->openFileName(title, reports,
                                               QStringLiteral("Workbooks (*.xlsx *.ods *.csv *.xls)"))
                       : QString();
    };
    s.message = [dialogs](const QString& m) {
        if (dialogs)
            dialogs->msgBox(m, vx::ui::vbOKOnly, kProgramTitle);
    };
    s.setBusy = [this](bool busy) { setBusy(busy); };
    return s;
}

// Closing the kit window or a replacement run brings the kits' colour
// conditions into one form.
void VexlanProgram::uniformKitColours()
{
    vx::common::ProgramState& st = d->state;
    if (!st.CatalogDb)
        return;
    const double silent =
        vx::common::ValNum(d->settings->GetStatusSetting(QStringLiteral("Silently change hardware"), 1));
    vx::common::MessageLog* log = d->log.get();
    const vx::model::LogSink sink = [log](const vx::model::LogLine& l) {
        log->LogMessage(l.text, l.elementText, l.code, l.withContext);
    };
    vx::standards::Uniform_if_color_in_hardware(*st.CatalogDb, vx::standards::KitColourWords::forLanguage(st.LangIndex),
                                                std::nearbyint(silent) != 0, sink);
    // The panel offers the words the rewrite put in, for the kit it shows.
    if (OptionsPanelHost* panel = d->panel.get())
        panel->refillList(QStringLiteral("Kits"));
}

void VexlanProgram::refreshKitLists(const QWidget* except)
{
    if (OptionsPanelHost* panel = d->panel.get())
        panel->refillList(QStringLiteral("Kits"));
    auto* kits = qobject_cast<vx::catalogue::kits::Table_Kits*>(childWindow(QStringLiteral("Table_Kits")));
    if (kits && kits != except)
        kits->catalogueKitsChanged();
    auto* imp = qobject_cast<vx::catalogue::kits::Table_KitsImp*>(childWindow(QStringLiteral("Table_KitsImp")));
    if (imp && imp != except)
        imp->catalogueKitsChanged();
}

void VexlanProgram::showKitImportWindow()
{
    vx::common::ProgramState& st = d->state;
    if (!st.WorkDb)
        return;
    showChild(QStringLiteral("Table_KitsImp"), [this, &st]() -> QWidget* {
        vx::common::MessageLog* log = d->log.get();
        vx::catalogue::kits::KitImportServices s;
        s.state = &st;
        s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code, code == 0); };
        s.langText = [&st](const QString& form, int n) -> QString { return vx::common::LangText(st, form, n); };
        vx::ui::Dialogs* dialogs = d->dialogs;
        s.ask = [dialogs](const QString& q) { return dialogs && dialogs->msgBox(q, vx::ui::vbYesNo) == vx::ui::vbYes; };
        vx::common::UserSettings* settings = d->settings.get();
        s.getSetting = [settings](const QString& key, const QVariant& def) { return settings->GetStatusSetting(key, def); };
        s.saveSetting = [settings](const QString& key, const QVariant& value) { settings->SaveStatusSetting(key, value); };
        s.openCatalogueImport = [this] {
            vx::catalogue::ImportCaller caller;
            caller.isOpen = [this] { return childWindow(QStringLiteral("Table_KitsImp")) != nullptr; };
            // The imported kits are listed; the kit shown and its typing stay.
            caller.load = [this] { refreshKitLists(); };
            catalogueImport().openMode(6, std::move(caller));
        };
        // The options panel and the kit window list what the catalogue holds
        // now, each keeping its kit.
        s.kitsChanged = [this] { refreshKitLists(childWindow(QStringLiteral("Table_KitsImp"))); };
        s.kitSaved = [this](const QString& kit) {
            if (auto* kits = qobject_cast<vx::catalogue::kits::Table_Kits*>(childWindow(QStringLiteral("Table_Kits"))))
                kits->catalogueKitSaved(kit);
        };
        // The former dialog's "*.xls" name meant the current folder; the
        // workbooks of the catalogue lie in the reports folder.
        const QString reports = d->office.reportsFolder;
        s.openFileName = [dialogs, reports](const QString& title, const QString&) -> QString {
            return dialogs ? dialogs->openFileName(title, reports,
                                                   QStringLiteral("Workbooks (*.xlsx *.ods *.csv *.xls)"))
                           : QString();
        };
        syncOfficeContext();
        s.office = &d->office;
        s.decimalSeparator = vx::vb::decimalSeparator();
        try {
            vx::catalogue::kits::ensureImportWorkingPair(*st.WorkDb);
        } catch (const std::exception& e) {
            log->LogMessage(QStringLiteral("Error Form_Load ") + QString::fromUtf8(e.what()), QString(), 0);
        }
        auto c = std::make_unique<vx::catalogue::kits::KitImportController>(std::move(s), *st.WorkDb);
        return new vx::catalogue::kits::Table_KitsImp(std::move(c), d->menuForm.get());
    }, vx::catalogue::kits::Table_KitsImp::kWindowFlags);
}

bool VexlanProgram::set_Lock_Offer(const QString& selection)
{
    vx::common::ProgramState& st = d->state;
    if (!st.OffersDb)
        return false;
    const vx::catalogue::LockOutcome r =
        vx::catalogue::set_Lock_Offer(*st.OffersDb, selection.trimmed(), st.CurOfferId, st.CurModulId);
    if (!r.ok) {
        d->log->LogMessage(QStringLiteral("Error in set_Lock_Offer   ") + r.error, QString(), 0, true);
        return false;
    }
    if (r.openModuleLocked && d->storage)
        d->storage->setModuleLockFlag(1);
    return true;
}

void VexlanProgram::refreshPriceWindows(bool keepTyped)
{
    const QString saving = d->commands ? d->commands->savingWindow() : QString();
    auto keeps = [&](const QString& name, const vx::ui::WindowEdits& edits) {
        return keepTyped && saving != name && edits.hasUnsavedEdits();
    };
    const QString priceName = QStringLiteral("Modul_price_form");
    if (auto* price = qobject_cast<vx::pricing::Modul_price_form*>(childWindow(priceName))) {
        if (!keeps(priceName, *price)) {
            if (d->showModulPrice)
                d->showModulPrice();
        } else if (QMdiSubWindow* sub = d->children.value(priceName)) {
            // Brought to the front as the reload would, with what is typed,
            // and the module as the save priced it.
            price->refreshFigures();
            sub->show();
            d->window->mdiArea()->setActiveSubWindow(sub);
        }
    }
    const QString offerName = QStringLiteral("Propertis_Offerta_Form");
    if (auto* offer = qobject_cast<vx::offers::Propertis_Offerta_Form*>(childWindow(offerName))) {
        // What is typed stays for its OK; the sheet shows the modules as stored.
        if (keeps(offerName, *offer))
            offer->reloadSheet();
        else
            offer->Form_Load();
    }
}

void VexlanProgram::showOfferWindow()
{
    vx::common::ProgramState& st = state();
    if (st.CurModulId <= 0 || st.CurOfferId <= 0 || !st.OffersDb || !d->offerHost)
        return;
    const QString name = QStringLiteral("Propertis_Offerta_Form");
    if (auto* f = qobject_cast<vx::offers::Propertis_Offerta_Form*>(childWindow(name)))
        f->Form_Load();
    vx::offers::OfferWindowServices s;
    s.state = &st;
    vx::common::MessageLog* log = d->log.get();
    s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code); };
    s.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
    s.ask = [log](const QString& message, int buttons, int silent) { return log->MsgBoxOrLog(message, buttons, silent); };
    s.host = d->offerHost.get();
    showChild(name, [s] {
        auto* f = new vx::offers::Propertis_Offerta_Form(s);
        f->Form_Load();
        return f;
    }, vx::offers::Propertis_Offerta_Form::kWindowFlags);
}

bool VexlanProgram::priceWindowsMayGo(bool offerWindowToo)
{
    QStringList names{QStringLiteral("Modul_price_form")};
    if (offerWindowToo)
        names << QStringLiteral("Propertis_Offerta_Form");
    for (const QString& name : std::as_const(names)) {
        QMdiSubWindow* sub = d->children.value(name);
        auto* edits = sub ? dynamic_cast<vx::ui::WindowEdits*>(sub->widget()) : nullptr;
        if (!edits || !edits->hasUnsavedEdits())
            continue;
        if (!vx::ui::mayClose(sub, *edits, d->dialogs, closeQuestion(d->state)))
            return false;
        // Stored or given up: the window no longer holds it, so that a
        // refresh that keeps typing does not keep it for another module.
        if (auto* price = qobject_cast<vx::pricing::Modul_price_form*>(sub->widget()))
            price->reload();
        else if (auto* offer = qobject_cast<vx::offers::Propertis_Offerta_Form*>(sub->widget()))
            offer->Form_Load();
    }
    return true;
}

void VexlanProgram::showModuleDialog(int16_t mode)
{
    vx::common::ProgramState& st = state();
    const QString name = QStringLiteral("Open_offerta_Form");
    // The window loads afresh, so its captions follow the operation.
    if (QMdiSubWindow* sub = d->children.take(name))
        sub->close();
    if (mode == vx::offers::OpenOfferModel::SaveAs && !(st.CurOfferId > 0 && st.CurModulId > 0))
        return;
    if (mode == vx::offers::OpenOfferModel::Open)
        if (QMdiSubWindow* sub = d->children.take(QStringLiteral("Modul_dimensions_form")))
            sub->close();
    if (!st.OffersDb || !d->storage || !d->panel)
        return;
    if (!d->dialogHost)
        d->dialogHost = std::make_unique<ModuleDialogHostShell>(*d->storage, *d->commands, *d->workbench, *d->panel,
                                                                st.ReportTitle, [this] {
            d->window->SetMainMenuEnable();
            d->window->refreshPanels();
        }, [this] { refreshPriceWindows(false); }, [this] { return priceWindowsMayGo(true); }, [this] {
            // The open offer's sheet without the deleted modules; a window
            // left on an offer no longer open stays as it is.
            auto* offer = qobject_cast<vx::offers::Propertis_Offerta_Form*>(
                childWindow(QStringLiteral("Propertis_Offerta_Form")));
            const int32_t open = state().CurOfferId;
            if (offer && open > 0 && offer->model().Offerta_id == QString::number(open))
                offer->reloadSheet();
        });
    vx::offers::ModuleDialogServices s;
    s.state = &st;
    vx::common::MessageLog* log = d->log.get();
    s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code); };
    s.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
    s.ask = [log](const QString& message, int buttons, int silent) { return log->MsgBoxOrLog(message, buttons, silent); };
    vx::ui::Dialogs* dialogs = d->dialogs;
    s.question = [dialogs](const QString& message, int buttons) { return dialogs->msgBox(message, buttons, kProgramTitle); };
    s.stepFailed = [log] { return log->stepFailed(); };
    vx::common::UserSettings* settings = d->settings.get();
    s.getStatusSetting = [settings](const QString& key, const QVariant& def) { return settings->GetStatusSetting(key, def); };
    s.saveStatusSetting = [settings](const QString& key, const QVariant& v) { settings->SaveStatusSetting(key, v); };
    s.host = d->dialogHost.get();
    s.setBusy = [this](bool busy) { setBusy(busy); };
    const bool hourglass = mode == vx::offers::OpenOfferModel::Open || mode == vx::offers::OpenOfferModel::Delete;
    if (hourglass)
        setBusy(true);
    showChild(name, [s, mode] { return new vx::offers::Open_offerta_Form(s, mode); },
              vx::offers::Open_offerta_Form::kWindowFlags);
    if (hourglass)
        setBusy(false);
}

void VexlanProgram::showExportWindow()
{
    vx::common::ProgramState& st = state();
    d->exchangeUpgrade.dialogs = d->dialogs;
    d->exchangeUpgrade.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
    d->exchangeUpgrade.now = [&st] { return st.now(); };
    d->exchangeUpgrade.title = kProgramTitle;
    vx::offers::ExchangeServices s;
    s.state = &st;
    vx::common::MessageLog* log = d->log.get();
    s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code); };
    s.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
    s.ask = [log](const QString& message, int buttons, int silent) { return log->MsgBoxOrLog(message, buttons, silent); };
    s.dialogs = d->dialogs;
    s.upgrade = &d->exchangeUpgrade;
    s.chosenExchange = &d->exchangeDbPath;
    s.setBusy = [this](bool busy) { setBusy(busy); };
    showChild(QStringLiteral("Export"), [s] { return new vx::offers::Export(s); }, vx::offers::Export::kWindowFlags);
}

void VexlanProgram::showGenFromFile()
{
    vx::common::ProgramState& st = state();
    if (!d->offerBuild)
        return;
    vx::offers::GenFromFileServices s;
    vx::common::MessageLog* log = d->log.get();
    s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code); };
    s.langText = [&st](int n) { return vx::common::LangText(st, QStringLiteral("GenFromFile"), n); };
    s.showTooltips = st.ShowTooltips;
    s.formText = [&st](const QString& window, int n) { return vx::common::LangText(st, window, n); };
    s.ask = [log](const QString& message, int buttons, int silent) { return log->MsgBoxOrLog(message, buttons, silent); };
    vx::ui::Dialogs* dialogs = d->dialogs;
    auto choose = [dialogs, &st](const QString& title) {
        return dialogs->openFileName(title, st.ProgramFolder, QStringLiteral("*.txt"));
    };
    OfferBuildShell* host = d->offerBuild.get();
    showChild(QStringLiteral("GenFromFile"), [host, s, choose] { return new vx::offers::GenFromFile(*host, s, choose); },
              vx::offers::GenFromFile::kWindowFlags);
}

void VexlanProgram::showSaveOfferAs()
{
    vx::common::ProgramState& st = state();
    if (!d->offerBuild || !st.OffersDb)
        return;
    // The copy runs from the stored modules: the open one's changes are saved first, or not.
    if (d->commands->askSaveOpenModule() == vx::ui::vbCancel)
        return;
    vx::offers::SaveOfferAsServices s;
    s.catalog = st.CatalogDb.get();
    s.glazing = st.GlazingDb.get();
    vx::common::MessageLog* log = d->log.get();
    s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code); };
    s.langText = [&st](int n) { return vx::common::LangText(st, QStringLiteral("FormSaveOfferAs"), n); };
    s.tell = [log](const QString& message) { log->MsgBoxOrLog(message, vx::ui::vbOKOnly); };
    s.today = [&st] { return st.now().date(); };
    OptionsPanelHost* panel = d->panel.get();
    s.hardwareColours = [panel] { return panel->model().Hardware_ColorItems; };
    s.showTooltips = st.ShowTooltips;
    OfferBuildShell* host = d->offerBuild.get();
    showChild(QStringLiteral("FormSaveOfferAs"), [host, s] {
        auto* f = new vx::offers::FormSaveOfferAs(*host, s);
        f->Form_Load();
        return f;
    }, vx::offers::FormSaveOfferAs::kWindowFlags);
}

namespace {
// The cutting optimisation as Reports › Generate runs it: the production
// order's own passes (automatic, each waited for) and plan documents. Its
// window is shown without making later fills leave out the robot line's
// modules: only the Optimization menu and the production order do that.
class GenerateOptimisation : public vx::reports::ReportOptimisation {
public:
    GenerateOptimisation(ProductionOrderShell& order, std::function<bool()> showWindow)
        : m_order(order), m_showWindow(std::move(showWindow))
    {
    }
    void show() override { m_showWindow(); }
    bool runPass(int bars) override
    {
        return m_order.runOptimisation(bars) == vx::reports::OrderPassStatus::Completed;
    }
    void printPlan(int kind) override { m_order.Print_OfertaOOficeTab(kind); }

private:
    ProductionOrderShell& m_order;
    std::function<bool()> m_showWindow;
};
}  // namespace

void VexlanProgram::showGenerateReports()
{
    vx::common::ProgramState& st = state();
    syncOfficeContext();
    vx::common::UserSettings& settings = *d->settings;
    ReportWindowsShell* host = d->reportWindows.get();
    vx::common::OfficeContext* office = &d->office;
    vx::common::MessageLog* log = d->log.get();
    SchemeShell* schemes = d->schemes.get();
    vx::production::OptimaModel* optima = d->optima.get();
    if (!d->generateOptimisation)
        if (ProductionOrderShell* order = productionOrderShell())
            d->generateOptimisation = std::make_unique<GenerateOptimisation>(*order, [this] { return showOptimaWindow(); });
    vx::reports::ReportOptimisation* optimisation = d->generateOptimisation.get();
    if (!d->generateBars && optima)
        d->generateBars = std::make_unique<GenerateBars>(st, *optima, *d->log);
    GenerateBars* bars = d->generateBars.get();
    showChild(QStringLiteral("Gen_report_string"), [&st, &settings, host, office, log, schemes, optima,
                                                    optimisation, bars]() -> QWidget* {
        auto model = std::make_unique<vx::reports::GenerateReportsModel>(st, settings, *host);
        model->setOptimisation(optimisation);
        registerReportWriters(*model, st, *log, bars);
        // The optimised prime-cost sheet takes the stick lengths as the optimisation window gives them.
        vx::reports::CostSheetServices optimised = vx::reports::costSheetServices(st);
        if (optima) {
            const vx::production::OptimaRunContext lengths = optimaRunContext(*optima, st, *log);
            optimised.maxStickLength = lengths.stockLength;
            optimised.minStickLength = lengths.minLength;
        }
        vx::reports::registerOptimisedCostSheet(model->sheets(), optimised);
        vx::reports::ReportRun& run = model->run();
        run.office = office;
        run.workDb = st.WorkDb.get();
        run.offersDb = st.OffersDb.get();
        run.catalogDb = st.CatalogDb.get();
        run.storeDb = st.StoreDb.get();
        run.settings = &settings;
        run.log = log;
        run.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
        run.clock = [&st] { return st.now(); };
        for (auto& [name, writer] : vx::reports::schemeReportDocuments(*schemes, schemes->services()))
            model->documents().add(name, writer);
        vx::reports::registerSpecificationSheets(model->sheets(), st, settings, *log);
        auto tree = std::make_unique<vx::reports::ReportTree>(vx::reports::ReportTree::Variant::Generate, log);
        return new vx::reports::Gen_report_string(std::move(model), std::move(tree), st.OffersDb.get(), st.ShowTooltips,
                                                    st.FontName);
    }, vx::reports::Gen_report_string::kWindowFlags);
}

void VexlanProgram::showExtendedPrice()
{
    vx::common::ProgramState& st = state();
    syncOfficeContext();
    ReportWindowsShell* host = d->reportWindows.get();
    vx::reports::ExtendedPriceServices services;
    services.offersDb = st.OffersDb.get();
    services.office = &d->office;
    services.log = d->log.get();
    services.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
    services.decimalSeparator = vx::vb::decimalSeparator();
    showChild(QStringLiteral("Gen_report_string6"), [&st, host, services]() -> QWidget* {
        auto model = std::make_unique<vx::reports::ExtendedPriceModel>(st, *host, services);
        return new vx::reports::Gen_report_string6(std::move(model), st.ShowTooltips, st.FontName);
    }, vx::reports::Gen_report_string6::kWindowFlags);
}

void VexlanProgram::showCompareOffers()
{
    vx::common::ProgramState& st = state();
    const QString name = QStringLiteral("Gen_report_string4");
    // A fresh tree with nothing ticked every time.
    if (QMdiSubWindow* sub = d->children.take(name))
        sub->close();
    if (!d->offerDocuments)
        return;
    OfferDocumentsShell* docs = d->offerDocuments.get();
    vx::common::MessageLog* log = d->log.get();
    showChild(name, [&st, docs, log]() -> QWidget* {
        auto model = std::make_unique<vx::reports::CompareOffersModel>(
            st, *docs, st.OffersDb.get(), [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); },
            log);
        return new vx::reports::Gen_report_string4(std::move(model), st.ShowTooltips, st.FontName);
    }, vx::reports::Gen_report_string4::kWindowFlags);
}

bool VexlanProgram::showOptimaWindow()
{
    vx::common::ProgramState& st = state();
    // Closing saves the window's settings; a window whose run lasts stays as it is.
    if (QMdiSubWindow* open = d->children.value(QStringLiteral("Optima_l_Form")))
        open->close();
    showChild(QStringLiteral("Optima_l_Form"), [this, &st]() -> QWidget* {
        vx::production::OptimaWindowServices s;
        s.work = st.WorkDb.get();
        s.catalog = st.CatalogDb.get();
        s.log = d->log.get();
        s.metalByProfiles = st.OptimMetalByProfiles == 1;
        s.automaticExport = st.AutomaticExportMode == 1;
        s.useRawMaterials = vx::common::ValNum(st.UseRawMaterials) == 1;
        return new Optima_l_Form(*d->optima, s, d->optimaHooks, st.ShowTooltips);
    }, Optima_l_Form::kWindowFlags);
    auto* form = qobject_cast<Optima_l_Form*>(childWindow(QStringLiteral("Optima_l_Form")));
    return form && form->loaded();
}

ProductionOrderShell* VexlanProgram::productionOrderShell()
{
    if (!d->storage || !d->reportRun || !d->schemes || !d->optima)
        return nullptr;
    if (!d->productionOrder) {
        ProductionOrderShell::Services s;
        // The order's fill leaves the robot line's modules out, as the menu's does.
        s.showOptimisation = [this] {
            d->optima->OptimaOpenedFlag = true;
            return showOptimaWindow();
        };
        s.lockOffers = [this](const QString& selection) { return set_Lock_Offer(selection); };
        s.blockInput = d->blockInput;
        s.plansChanged = [this](const QString& path) { plansChanged(path); };
        s.office = [this]() -> vx::common::OfficeContext* {
            syncOfficeContext();
            return &d->office;
        };
        d->productionOrder = std::make_unique<ProductionOrderShell>(context(), *d->storage, *d->reportRun,
                                                                    *d->schemes, *d->optima, std::move(s));
    }
    return d->productionOrder.get();
}

void VexlanProgram::showProductionOrder()
{
    vx::common::ProgramState& st = state();
    ProductionOrderShell* host = productionOrderShell();
    if (!host)
        return;
    vx::common::MessageLog* log = d->log.get();
    vx::common::UserSettings* settings = d->settings.get();
    showChild(QStringLiteral("Gen_report_string2"), [&st, host, log, settings]() -> QWidget* {
        vx::reports::ProductionOrderModel::Services services;
        services.offersDb = st.OffersDb.get();
        services.settings = settings;
        services.log = log;
        services.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
        auto model = std::make_unique<vx::reports::ProductionOrderModel>(st, *host, services);
        return new vx::reports::Gen_report_string2(std::move(model), st.ShowTooltips, st.FontName);
    }, vx::reports::Gen_report_string2::kWindowFlags);
}

void VexlanProgram::showExportOfferDialog(OfferExport kind)
{
    vx::common::ProgramState& st = state();
    const QString name = QStringLiteral("ExportOfferDialog");
    if (QMdiSubWindow* sub = d->children.take(name))
        sub->close();
    vx::offers::ExportOfferServices s;
    s.state = &st;
    vx::common::MessageLog* log = d->log.get();
    s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code); };
    s.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
    vx::common::UserSettings* settings = d->settings.get();
    s.saveStatusSetting = [settings](const QString& key, const QVariant& value) { settings->SaveStatusSetting(key, value); };
    vx::pricing::OfferWindowCalls* calls = d->offerCalls.get();
    s.offerFormLoad = [calls] { calls->Form_Load(); };
    s.offerRecompute = [calls] { calls->Gen_Price_Command_Click(); };
    s.offerOk = [this] {
        auto* f = qobject_cast<vx::offers::Propertis_Offerta_Form*>(childWindow(QStringLiteral("Propertis_Offerta_Form")));
        return f && f->OK_Command_Click();
    };
    OfferDocumentsShell* docs = d->offerDocuments.get();
    s.writeDocument = [docs](vx::offers::ExportType t) {
        if (t != vx::offers::ExportType::None)
            docs->runExport(OfferExport(int(t)), true);
    };
    showChild(name, [s, kind]() -> QWidget* {
        auto* dialog = new vx::offers::ExportOfferDialog(s);
        dialog->model().exportType = vx::offers::ExportType(int(kind));
        return dialog;
    }, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
           | Qt::MSWindowsFixedSizeDialogHint);
}

OfferDocumentsShell& VexlanProgram::offerDocuments() { return *d->offerDocuments; }

VexlanProgram::~VexlanProgram()
{
    d->progressDialog.reset();
    if (QApplication::overrideCursor() && d->busy)
        QApplication::restoreOverrideCursor();
    // Child windows hold references into the state: they go first.
    for (const QPointer<QMdiSubWindow>& sub : std::as_const(d->children))
        delete sub.data();
    d->window.reset();
    // Module storage works through the drawing workbench: it goes first. The
    // drawing session's fill reads the options panel's choices: the session
    // goes before the panel.
    d->schemes.reset();
    d->offerDocuments.reset();
    d->reportRun.reset();
    d->modulePrice.reset();
    d->storage.reset();
    d->workbench.reset();
    d->panel.reset();
}

ShellContext VexlanProgram::context()
{
    return ShellContext{d->state, *d->settings, *d->log, *d->dialogs, *d->setup.system};
}

Main_form& VexlanProgram::window() { return *d->window; }
vx::common::ProgramState& VexlanProgram::state() { return d->state; }
vx::common::UserSettings& VexlanProgram::settings() { return *d->settings; }
vx::common::MessageLog& VexlanProgram::log() { return *d->log; }
MainCommands& VexlanProgram::commands() { return *d->commands; }
MainShutdown& VexlanProgram::shutdown() { return *d->shutdown; }
vx::ui::ProgressModel& VexlanProgram::progress() { return d->progress; }
DrawingWorkbench& VexlanProgram::drawingWorkbench() { return *d->workbench; }
ModuleStorageShell& VexlanProgram::moduleStorage() { return *d->storage; }
ModulePriceShell& VexlanProgram::modulePrice() { return *d->modulePrice; }
ReportRunShell& VexlanProgram::reportRun() { return *d->reportRun; }

void VexlanProgram::setOpenModule(const OpenModule* module, std::function<void()> saveModule)
{
    if (!saveModule) {
        MainCommands* c = d->commands.get();
        saveModule = [c] { c->mnu_Modul_Save_Click(); };
    }
    d->openModule = module;
    d->commands->openModule = module;
    ShutdownHooks hooks;
    hooks.undo = &d->undo;
    hooks.savePlacement = [this] { d->window->SaveMainPlacement(); };
    hooks.progress = &d->progress;
    d->shutdown = std::make_unique<MainShutdown>(context(), hooks);
    d->commands->saveModule = std::move(saveModule);
}

void VexlanProgram::setModuleSaveSteps(ModuleSaveSteps steps)
{
    MainCommands* c = d->commands.get();
    const bool stores = bool(steps.Modul_save);
    c->saveSteps = std::move(steps);
    d->window->setMenuCommand(QStringLiteral("mnu_Modul_Save"),
                              stores ? std::function<void()>([c] { c->mnu_Modul_Save_Click(); }) : nullptr);
    d->window->refreshPanels();
}

StartupHooks& VexlanProgram::startupHooks() { return d->subsystemHooks; }

void VexlanProgram::setBusy(bool busy)
{
    if (busy == d->busy)
        return;
    d->busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

StartOutcome VexlanProgram::start()
{
    Main_form* w = d->window.get();
    StartupHooks hooks = d->subsystemHooks;
    if (!hooks.placeToolsPalette) {
        DrawingWorkbench* bench = d->workbench.get();
        hooks.placeToolsPalette = [bench] { bench->showPalette(); };
    }
    OptionsPanelHost* panel = d->panel.get();
    if (!hooks.restoreOptionsPanel)
        hooks.restoreOptionsPanel = [panel] { panel->restoreOptionsPanel(); };
    // The start shows it beside the windows it gives the keyboard (the
    // settings-restore window at a first start): it takes none.
    if (!hooks.showInfoForm)
        hooks.showInfoForm = [panel] { panel->showInfoForm(false); };
    hooks.applyPlacement = [w](const MainPlacement&) { w->LoadMainPlacement(); };
    hooks.setCaption = [w](const QString& caption) { w->setWindowTitle(caption); };
    hooks.setBusy = [this](bool busy) { setBusy(busy); };
    hooks.clearClipboard = [] {
        if (QClipboard* c = QGuiApplication::clipboard())
            c->clear();
    };
    hooks.applyFont = [w](const QString& family) {
        // A font the system does not have keeps the desktop's.
        if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
            QFont f = w->font();
            f.setFamily(family);
            w->setFont(f);
        }
    };
    hooks.showRestore = [this]() -> bool {
        d->window->model().runMenuCommand(QStringLiteral("mnuAdminRestore"));
        auto* r = qobject_cast<vx::common::Restore*>(childWindow(QStringLiteral("Restore")));
        return r && r->IsRestoreFiles();
    };
    hooks.hideRestore = [this] {
        if (QMdiSubWindow* sub = d->children.value(QStringLiteral("Restore")))
            sub->hide();
    };
    // The kits' colour conditions are brought into one form once per catalogue.
    if (!hooks.Uniform_if_color_in_hardware)
        hooks.Uniform_if_color_in_hardware = [this] {
            vx::common::ProgramState& st = d->state;
            if (!st.CatalogDb)
                return;
            const double silent = vx::common::ValNum(
                d->settings->GetStatusSetting(QStringLiteral("Silently change hardware"), 1));
            vx::common::MessageLog* log = d->log.get();
            const vx::model::LogSink sink = [log](const vx::model::LogLine& l) {
                log->LogMessage(l.text, l.elementText, l.code, l.withContext);
            };
            vx::standards::Uniform_if_color_upgrade(
                *st.CatalogDb, vx::standards::KitColourWords::forLanguage(st.LangIndex), std::nearbyint(silent) != 0,
                sink);
            // Kits without the composite key get their keys once, so the kit list only reads.
            vx::standards::Kit_keys_upgrade(*st.CatalogDb, sink);
        };
    // The archive checks run inside the start-up, once their databases are open.
    vx::catalogue::ArchiveServices archives;
    archives.state = &d->state;
    vx::common::MessageLog* log = d->log.get();
    archives.log = [log](const QString& message, int code) { log->LogMessage(message, QString(), code); };
    vx::common::ProgramState* st = &d->state;
    archives.langText = [st](const QString& form, int n) { return vx::common::LangText(*st, form, n); };
    if (!hooks.Check_for_Offer_Archive)
        hooks.Check_for_Offer_Archive = [archives] { vx::catalogue::Check_for_Offer_Archive(archives); };
    if (!hooks.Check_for_Store_Archive)
        hooks.Check_for_Store_Archive = [archives] { vx::catalogue::Check_for_Store_Archive(archives); };
    MainStartup startup(context(), w->model(), hooks, d->setup.programName);
    const StartOutcome outcome = startup.MDIForm_Load(d->setup.commandLine);
    hooks.setBusy(false);
    if (outcome != StartOutcome::Loaded) {
        m_ended = true;
    } else {
        d->optima->loadSettings();
        // From here on each command or click is a step that tells its failure once.
        vx::common::MessageLog* stepLog = d->log.get();
        stepLog->enableSteps();
        d->settings->setWriteFailureSink([stepLog](const QString& text) { stepLog->noteStepFailure(text); });
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(new StepWatcher(*stepLog, d->window.get()));
    }
    // The About window's link and the web commands follow the web host setting.
    wireCommands();
    // The module commands are there once the work database is open.
    d->window->refreshPanels();
    return outcome;
}

void VexlanProgram::plansChanged(const QString& path)
{
    if (auto* loader = qobject_cast<vx::production::CutingManagerLoader*>(childWindow(QStringLiteral("CutingManagerLoader"))))
        loader->plansChanged();
    // What the manager shows is what Transmit sends: a plan saved over the
    // one it shows is shown anew.
    if (auto* manager = qobject_cast<vx::production::CutingManager*>(childWindow(QStringLiteral("CutingManager"))))
        manager->planSaved(path);
}

// Show and Save of the optimisation window: the plan document and the plan
// files of the mode shown, over the program's one model; a saved plan
// refreshes the plan chooser when it is open.
void VexlanProgram::wireOptimaPlans()
{
    auto withPlanContext = [this](const std::function<void(const vx::production::PlanContext&)>& call) {
        vx::production::OptimaModel& m = *d->optima;
        vx::production::ProgramPlanHost host(d->state, *d->settings, *d->log, d->dialogs, [&m] {
            return m.stockLengthBoxes();
        });
        host.onPlansChanged = [this](const QString& path) { plansChanged(path); };
        call(vx::production::programPlanContext(d->state, host));
    };
    auto modeShown = [this] { return d->optima->mode() == vx::production::OptimaCutMode::Paired ? 2 : 1; };
    d->optimaHooks.showPlan = [this, withPlanContext, modeShown] {
        syncOfficeContext();
        const int mode = modeShown();
        withPlanContext([this, mode](const vx::production::PlanContext& ctx) {
            // Failures are logged by the document itself; a plan without bars has nothing to show.
            if (vx::production::Print_OfertaOOficeTab(ctx, d->office, mode).status ==
                vx::production::PlanStatus::Nothing)
                d->log->MsgBoxOrLog(vx::common::LangText(d->state, QStringLiteral("OptimaWindow"), 10),
                                    vx::ui::vbOKOnly);
        });
    };
    d->optimaHooks.savePlan = [this, withPlanContext, modeShown] {
        const int type = modeShown();
        withPlanContext([this, type](const vx::production::PlanContext& ctx) {
            // Refusals, failures and a plan left out by a cancelled dialog are logged by the writer.
            if (vx::production::SaveOptinizationIn_opt(ctx, 0, type, QString()).status ==
                vx::production::PlanStatus::Nothing)
                d->log->MsgBoxOrLog(vx::common::LangText(d->state, QStringLiteral("OptimaWindow"), 10),
                                    vx::ui::vbOKOnly);
        });
    };
    // Store: the plans' bars go out of stock and their rests come back as
    // remnants, in two store documents.
    d->optimaHooks.storeDocuments = [this] {
        vx::common::ProgramState& st = d->state;
        const QString form = QStringLiteral("OptimaWindow");
        if (!st.WorkDb || !st.StoreDb) {
            d->log->MsgBoxOrLog(vx::common::LangText(st, form, 13), vx::ui::vbOKOnly);
            return;
        }
        vx::store::FillScladDocInput in;
        in.lenStick = d->settings->GetStatusSetting(QStringLiteral("Optima len stick"), QStringLiteral("6000")).toString();
        in.minStick = d->settings->GetStatusSetting(QStringLiteral("Optima min stick"), QStringLiteral("300")).toString();
        in.ReportTitle = st.ReportTitle;
        in.today = st.now().date();
        const vx::store::FillScladDocResult r = vx::store::FillScladDoc(*st.WorkDb, *st.StoreDb, in, {}, *d->log);
        // A failure and the unit stop are logged by the store itself.
        if (r.result != 0)
            return;
        const QString notice = vx::store::belowZeroNotice(
            vx::common::LangText(st, QStringLiteral("Sclad_Doc_Out_List"), 40), r.belowZero);
        if (!notice.isEmpty())
            d->log->LogMessage(notice, QString(), 5003);
        if (r.outNumber == 0)
            d->log->MsgBoxOrLog(vx::common::LangText(st, form, 10), vx::ui::vbOKOnly);
        else
            d->log->MsgBoxOrLog(vx::common::LangText(st, form, 11)
                                    .arg(r.outNumber)
                                    .arg(r.inNumber ? QString::number(r.inNumber) : QStringLiteral("-")),
                                vx::ui::vbOKOnly);
    };
}

vx::production::OptimaModel& VexlanProgram::optimaModel() { return *d->optima; }

vx::production::OptimaWindowHooks& VexlanProgram::optimaHooks() { return d->optimaHooks; }

QWidget* VexlanProgram::childWindow(const QString& objectName) const
{
    QMdiSubWindow* sub = d->children.value(objectName);
    return sub ? sub->widget() : nullptr;
}

void VexlanProgram::showChild(const QString& name, const std::function<QWidget*()>& make, Qt::WindowFlags flags,
                              bool focus)
{
    QPointer<QMdiSubWindow>& sub = d->children[name];
    // A window closed a moment ago may still wait for its deletion.
    if (sub && !d->window->mdiArea()->subWindowList().contains(sub.data()))
        sub = nullptr;
    const bool made = !sub;
    if (!sub) {
        QWidget* widget = make();
        // Every window follows the same keyboard rules: Tab through its
        // boxes, its grids included, and Enter.
        vx::ui::followKeyRules(widget);
        sub = d->window->mdiArea()->addSubWindow(widget, flags);
        // Closing unloads the window; the next command loads it afresh.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setObjectName(name + QStringLiteral("_Sub"));
        // Every window follows the same keys: Esc closes it, asking first
        // when it holds unsaved edits.
        const QString question = closeQuestion(d->state);
        vx::ui::followWindowKeys(sub, d->dialogs, question);
        // Its close box and Ctrl+W ask as its Esc does: they are the user's
        // closes too. The program's own closes go without the question.
        if (dynamic_cast<vx::ui::WindowEdits*>(widget))
            vx::ui::askBeforeClosing(sub, d->dialogs, question);
        // A QDialog ended by Esc or its buttons hides only itself: its frame goes too.
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            QObject::connect(dialog, &QDialog::finished, sub, &QMdiSubWindow::close);
    }
    // Shown without the focus while the main window is still hidden (the
    // start), it leaves the keyboard, and the top, to the window that had
    // them: the work area activates its top window as it shows.
    QMdiArea* area = d->window->mdiArea();
    const QPointer<QMdiSubWindow> keyboard = focus || area->isVisible() ? nullptr : area->activeSubWindow();
    // Shown without the focus in the running program, it comes up on top
    // but inactive: the window the user works in keeps the keyboard and is
    // never activated again (its activation would fill it afresh). A
    // sub-window that is disabled as it shows is not activated.
    const bool inactive = !focus && area->isVisible() && !sub->isVisible();
    if (inactive)
        sub->setEnabled(false);
    sub->show();
    if (inactive) {
        sub->setEnabled(true);
        sub->raise();
    }
    vx::ui::fitIntoArea(sub, area);
    if (keyboard && keyboard != sub) {
        // On top as well: a work area not yet shown activates its top window.
        keyboard->raise();
        if (area->activeSubWindow() != keyboard)
            area->setActiveSubWindow(keyboard);
    }
    if (focus) {
        // Still the active window but covered (by a window another run
        // showed without the focus): activating alone would leave it there.
        sub->raise();
        d->window->mdiArea()->setActiveSubWindow(sub);
        // A window shown again keeps the box the user was in.
        if (made || !sub->widget()->focusWidget())
            vx::ui::focusFirstBox(sub->widget());
    }
}

CatalogueImportHost& VexlanProgram::catalogueImport()
{
    if (!d->import) {
        vx::common::ProgramState& st = d->state;
        vx::catalogue::ImportServices s;
        s.state = &st;
        vx::common::MessageLog* log = d->log.get();
        s.log = [log](const QString& message, int code) { log->LogMessage(message, QString(), code); };
        s.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
        s.dialogs = d->dialogs;
        vx::ui::Dialogs* dialogs = d->dialogs;
        s.ImportHardwareCatalog = [&st, log, dialogs](const QString& list, const QString& target) {
            vx::catalogue::SupplierListServices r;
            r.workDb = st.WorkDb.get();
            r.log = [log](const QString& message, int code) { log->LogMessage(message, QString(), code); };
            r.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
            r.dialogs = dialogs;
            return vx::catalogue::ImportHardwareCatalog(list, target, r);
        };
        s.tablesChanged = [this](const QStringList& tables) {
            reloadCatalogueWindows(d->window->mdiArea(), tables);
            if (tables.contains(QStringLiteral("Kits"), Qt::CaseInsensitive))
                refreshKitLists();
        };
        CatalogueImportHost::Hooks h;
        h.area = d->window->mdiArea();
        h.showWindow = [this](const std::function<QWidget*()>& make) {
            showChild(QStringLiteral("ImportStandard"), make, vx::catalogue::ImportStandard::kWindowFlags);
        };
        h.fillPanel = [this](int mode) {
            OptionsPanelHost* panel = d->panel.get();
            if (!panel)
                return;
            if (mode == 6) {
                panel->model().Fill_Hardware_Colors();
                if (vx::standards::Eval_obj_Form* form = panel->window())
                    form->showModel();
                return;
            }
            static const char* const tables[] = {"Sill", "Mosquito", "Blinds", "Colors", "ColorType"};
            if (mode >= 7 && mode <= 11)
                panel->refillList(QString::fromLatin1(tables[mode - 7]));
            else if (mode <= 1 || mode > 13)  // standards
                panel->refillList(QStringLiteral("Standart"));
        };
        d->import = std::make_unique<CatalogueImportHost>(std::move(s), std::move(h));
    }
    return *d->import;
}

void VexlanProgram::showMessageWindow(bool focus)
{
    vx::common::ProgramState& st = d->state;
    vx::common::DebugFormModel& model = d->log->debugForm();
    const bool loaded = d->children.value(QStringLiteral("Debug_form"));
    showChild(QStringLiteral("Debug_form"), [&st, &model] { return new vx::common::Debug_form(st, model); },
              vx::common::Debug_form::kWindowFlags, focus);
    // At its first showing it lies along the bottom of the work area.
    if (!loaded)
        placeMessageWindow();
}

void VexlanProgram::placeMessageWindow()
{
    QMdiSubWindow* sub = d->children.value(QStringLiteral("Debug_form"));
    QMdiArea* area = d->window->mdiArea();
    if (!sub || !area->isVisible()) {
        // Shown during the start-up, before the work area has its size:
        // placed once it has.
        d->placeMessageWindow = sub != nullptr;
        return;
    }
    d->placeMessageWindow = false;
    // Along the bottom of the work area, in the widest column that the
    // palette, the options panel and the module information leave free, and
    // below the drawing where there is room.
    const QRect room(QPoint(0, 0), area->viewport()->size());
    auto placeOf = [this](const char* name) {
        QMdiSubWindow* other = d->children.value(QString::fromLatin1(name));
        return other && other->isVisible() ? other->geometry() : QRect();
    };
    int h = qMin(room.height(), vx::ui::twipsToPixels(2400));
    QRect r(0, room.height() - h, room.width(), h);
    const QRect free = vx::ui::widestFreeColumn(
        room, {placeOf("Add_Obj_Form"), placeOf("Eval_obj_Form"), placeOf("InfoForm")}, r.top(), r.bottom());
    if (free.width() >= DrawingWorkbench::kLeastDrawingWidth)
        r = free;
    const QRect drawing = placeOf("Draw_Form");
    if (drawing.intersects(r) && room.bottom() - drawing.bottom() >= vx::ui::twipsToPixels(1200))
        r.setTop(drawing.bottom() + 1);
    sub->setGeometry(r);
}

void VexlanProgram::keepClearOfMessages()
{
    QMdiArea* area = d->window->mdiArea();
    QMdiSubWindow* messages = d->children.value(QStringLiteral("Debug_form"));
    QMdiSubWindow* active = area->activeSubWindow();
    if (!messages || !messages->isVisible() || !active || active == messages || active->isMaximized())
        return;
    const QRect strip = messages->geometry();
    QRect r = active->geometry();
    if (!r.intersects(strip))
        return;
    // Above the messages where it fits, else below them; a window too tall
    // for either stays where it is.
    const QRect room(QPoint(0, 0), area->viewport()->size());
    if (strip.top() - r.height() >= room.top())
        r.moveBottom(strip.top() - 1);
    else if (strip.bottom() + r.height() <= room.bottom())
        r.moveTop(strip.bottom() + 1);
    else
        return;
    active->move(r.topLeft());
}

void VexlanProgram::fitChildren()
{
    // The window's last events may come while it is being destroyed.
    if (!d->window || m_ended)
        return;
    QMdiArea* area = d->window->mdiArea();
    for (const QPointer<QMdiSubWindow>& sub : std::as_const(d->children))
        if (sub && sub->isVisible())
            vx::ui::fitIntoArea(sub, area);
    // Placed by their sizes as fitted.
    if (!d->areaShown && area->isVisible() && !area->viewport()->size().isEmpty()) {
        d->areaShown = true;
        d->panel->placeUnplacedWindows();
        d->workbench->keepDrawWindowBesideTools();
    }
    if (d->placeMessageWindow)
        placeMessageWindow();
}

void VexlanProgram::reloadCatalogueEditors()
{
    for (const char* name : {"Table_Frame_Form", "Table_Win_Form", "Table_Beam_Form", "Table_Accessories_Form"})
        if (auto* e = qobject_cast<vx::catalogue::CatalogueEditorWindow*>(childWindow(QLatin1String(name))))
            e->reloadStored();
}

void VexlanProgram::syncOfficeContext()
{
    d->office.CurOfficeKind = d->state.CurOfficeKind;
    // Our own switch for offices that only want the files in the reports
    // folder: "0" saves finished documents without opening them.
    d->office.openResults = vx::common::ValNum(d->settings->GetStatusSetting(QStringLiteral("Open office results"), 1)) != 0;
}

void VexlanProgram::wireCommands()
{
    Main_form& w = *d->window;
    vx::common::ProgramState& st = d->state;

    w.setMenuCommand(QStringLiteral("mnu_exit"), [this] { exitProgram(false); });
    w.setMenuCommand(QStringLiteral("mnu_about"), [this, &st] {
        MainCommands* commands = d->commands.get();
        showChild(QStringLiteral("About_frm"), [&st, commands] {
            return new vx::common::About_frm(st, commands->webPage(QString()),
                                             [commands](const QString& page) { commands->OpenBrowser(page); });
        }, vx::common::About_frm::kWindowFlags);
    });
    // Construction Information: the module information window, or closed when it is open.
    // The check mark follows the window (the panel host tells it).
    w.setMenuCommand(QStringLiteral("mnuWindowInfo"), [this] {
        if (QMdiSubWindow* sub = d->children.value(QStringLiteral("InfoForm"))) {
            d->panel->unload();
            sub->close();
            return;
        }
        d->panel->showInfoForm();
    });
    w.setMenuCommand(QStringLiteral("mnu_Message"), [this] { showMessageWindow(true); });
    w.setMenuCommand(QStringLiteral("mnuAdminRestore"), [this, &st] {
        auto endProgram = [this] {
            closeConfigTableWindows();
            d->shutdown->MDIForm_Unload();
            endProcess();
        };
        // The end clears the open module's recovery copy: its work is asked
        // about first, and Cancel restores nothing.
        auto mayEnd = [this] { return d->commands->askSaveOpenModule() != vx::ui::vbCancel; };
        // The window the first start hid lists the backups of that moment:
        // loaded afresh, it lists those put into Util since.
        QPointer<QMdiSubWindow>& hidden = d->children[QStringLiteral("Restore")];
        if (hidden && !hidden->isVisible()) {
            hidden->close();
            hidden = nullptr;
        }
        showChild(QStringLiteral("Restore"), [this, &st, endProgram, mayEnd] {
            return new vx::common::Restore(st, *d->settings, d->log.get(), *d->dialogs, endProgram, mayEnd);
        }, vx::common::Restore::kWindowFlags);
    });
    w.setMenuCommand(QStringLiteral("mnu_Admin_ErrorLog"), [this, &st] {
        syncOfficeContext();
        showChild(QStringLiteral("ErrorLogForm"),
                  [this, &st] { return new vx::common::ErrorLogForm(st, *d->log, d->office); },
                  vx::common::ErrorLogForm::kWindowFlags);
    });

    // The machining operations of the open module: saved (so priced), then
    // drawn over its picture; Load Operations first takes them again from
    // the standards. Each step goes on whatever the one before did.
    auto drawOperations = [this, &st](bool load, bool save = true) {
        if (load && !d->panel->LoadOperations())
            d->log->LogMessage(QStringLiteral("Error mnuModuleLoadOperations - the operations were not loaded"),
                               QString(), 0);
        if (save)
            d->commands->mnu_Modul_Save_Click();
        drawing::DrawingSession* s = d->workbench->openSession();
        if (!s)
            return;
        vx::model::EngineLog engineLog([log = d->log.get()](const vx::model::LogLine& l) {
            log->LogMessage(l.text, l.elementText, l.code, l.withContext);
        });
        vx::production::OperationsContext ops;
        ops.workDb = st.WorkDb.get();
        ops.construction = &s->construction();
        ops.log = &engineLog;
        ops.CurOfferId = st.CurOfferId;
        ops.CurModulId = st.CurModulId;
        ops.decimalSeparator = vx::vb::decimalSeparator();
        vx::common::UserSettings* settings = d->settings.get();
        ops.statusSetting = [settings](const QString& k, const QVariant& def) { return settings->GetStatusSetting(k, def); };
        ops.utilFolder = st.utilFolder();
        // A failure is logged by the drawing; what it drew stays shown.
        const bool complete = vx::production::DrawModulOperations(ops, s->renderer(), s->state().DrawScale);
        if (s->changed)
            s->changed();
        if (!complete)
            d->log->LogMessage(QStringLiteral("Error MnuModulDrawOperations - the drawing is incomplete"), QString(), 0);
    };
    w.setMenuCommand(QStringLiteral("MnuModulDrawOperations"), [drawOperations] { drawOperations(false); });
    w.setMenuCommand(QStringLiteral("mnuModuleLoadOperations"), [drawOperations] { drawOperations(true); });
    // Store > goods-in and goods-out documents.
    for (auto [command, kind] : {std::pair{"In_Docs", vx::store::DocKind::In}, std::pair{"Out_Docs", vx::store::DocKind::Out}}) {
        w.setMenuCommand(QLatin1String(command), [this, &st, kind = kind] {
            if (!d->storeWindows) {
                StoreWindowsServices s;
                s.state = &st;
                s.settings = d->settings.get();
                s.log = d->log.get();
                s.dialogs = d->dialogs;
                s.office = &d->office;
                s.syncOffice = [this] { syncOfficeContext(); };
                s.showChild = [this](const QString& name, const std::function<QWidget*()>& make, Qt::WindowFlags flags) {
                    showChild(name, make, flags);
                };
                s.childWindow = [this](const QString& name) { return childWindow(name); };
                d->storeWindows = std::make_unique<StoreWindowsShell>(std::move(s));
            }
            d->storeWindows->open(kind);
        });
    }
    // Store > stock items; also the movement reports' item picker.
    auto stockItems = [this, &st]() -> StockItemsWindow* {
        if (!st.StoreDb)
            return nullptr;
        showChild(QStringLiteral("Sclad_nomen"), [this, &st]() -> QWidget* {
            StockItemsWindowServices s;
            s.store = st.StoreDb.get();
            s.work = [&st] { return st.WorkDb.get(); };
            s.log = d->log.get();
            s.settings = d->settings.get();
            s.rights = &st.Rights;
            s.office = &d->office;
            s.syncOffice = [this] { syncOfficeContext(); };
            s.today = [&st] { return st.now().date(); };
            s.ask = [this](const QString& q) {
                return d->log->MsgBoxOrLog(q, vx::ui::vbYesNo, vx::ui::vbNo) == vx::ui::vbYes;
            };
            s.showTooltips = st.ShowTooltips;
            auto* w = new StockItemsWindow(std::move(s));
            w->storeValid = [&st, db = st.StoreDb.get()] { return st.StoreDb.get() == db; };
            w->handOver = [this](const QString& id, const QString& name, bool byKeyboard) {
                auto* reports = dynamic_cast<StoreReportsWindow*>(childWindow(QStringLiteral("StoreReports")));
                if (!reports)
                    return;
                reports->LoadItemName(id, name);
                // Keys still being typed in the list go on to the list: in
                // the reports window a letter would choose another report.
                if (byKeyboard)
                    return;
                if (auto* sub = qobject_cast<QMdiSubWindow*>(reports->parentWidget()); sub && sub->mdiArea())
                    sub->mdiArea()->setActiveSubWindow(sub);
            };
            return w;
        }, StockItemsWindow::kWindowFlags);
        return dynamic_cast<StockItemsWindow*>(childWindow(QStringLiteral("Sclad_nomen")));
    };
    w.setMenuCommand(QStringLiteral("Nomenclatura"), [stockItems] { stockItems(); });
    // Store > groups and movement reports.
    w.setMenuCommand(QStringLiteral("Sclad_Groups"), [this, &st] {
        if (!st.StoreDb) {
            d->log->LogMessage(QStringLiteral("Error Form_Load - "), QString(), 0);
            return;
        }
        showChild(QStringLiteral("Store_Groups"), [this, &st]() -> QWidget* {
            const auto text = [&st](int n) { return vx::common::LangText(st, QStringLiteral("Store_Groups"), n); };
            return new StoreGroupsWindow(*st.StoreDb, *d->log, text, st.ShowTooltips);
        }, StoreGroupsWindow::kWindowFlags);
    });
    w.setMenuCommand(QStringLiteral("mnu_Store_Reports"), [this, &st, stockItems] {
        showChild(QStringLiteral("StoreReports"), [this, &st, stockItems]() -> QWidget* {
            const auto text = [&st](int n) { return vx::common::LangText(st, QStringLiteral("StoreReports"), n); };
            auto* reports = new StoreReportsWindow(st.now().date(), text, [this, &st, text](const vx::store::StoreReportsState& r) {
                if (!st.StoreDb || !st.WorkDb) {
                    // told as any failure of the report is, not passed over in silence
                    d->log->LogMessage(QStringLiteral("Error Com_Print_Click - ") +
                                           (st.StoreDb ? QStringLiteral("the work database is not open")
                                                       : QStringLiteral("the store database is not open")),
                                       QString(), 0);
                    return;
                }
                syncOfficeContext();
                // The codes and names the catalogue substitutes, for the ticked box.
                CatalogueSubstitutions lookups(st);
                vx::store::StoreReportJob job;
                job.text = text;
                job.log = [this](const QString& m, int32_t code) { d->log->LogMessage(m, QString(), code); };
                job.lookups = &lookups;
                vx::store::Com_Print_Click(*st.StoreDb, *st.WorkDb, d->office, r, job);
            });
            reports->pickItem = [this, reports, stockItems](bool pick) {
                if (!pick) {
                    // Released only when it is open: not loaded just for that.
                    if (auto* list = dynamic_cast<StockItemsWindow*>(childWindow(QStringLiteral("Sclad_nomen"))))
                        list->LoadIDToStoreReports = false;
                    return;
                }
                StockItemsWindow* list = stockItems();
                if (!list)
                    return;
                // Beside the reports window, its top at the same height.
                auto* mine = qobject_cast<QMdiSubWindow*>(reports->parentWidget());
                auto* theirs = qobject_cast<QMdiSubWindow*>(list->parentWidget());
                if (mine && theirs) {
                    // and kept inside the work area when there is no room there
                    theirs->move(mine->x() + mine->width(), mine->y());
                    vx::ui::fitIntoArea(theirs, d->window->mdiArea());
                }
                list->LoadIDToStoreReports = true;
            };
            return reports;
        }, StoreReportsWindow::kWindowFlags);
    });
    w.setMenuCommand(QStringLiteral("mnu_Store_Export"), [this, &st] {
        showChild(QStringLiteral("Store_Export"), [this, &st]() -> QWidget* {
            const auto text = [&st](int n) { return vx::common::LangText(st, QStringLiteral("Store_Export"), n); };
            StoreExchangeWindowServices s;
            s.text = text;
            s.show = [this](const QString& m) { d->log->MsgBoxOrLog(m, vx::ui::vbOKOnly, vx::ui::vbNo); };
            const QString filter = QStringLiteral("*.mdb");
            s.openFile = [this, filter](const QString& title, const QString& dir) {
                return d->dialogs ? d->dialogs->openFileName(title, dir, filter) : QString();
            };
            s.saveFile = [this, filter](const QString& title, const QString& start) {
                return d->dialogs ? d->dialogs->saveFileName(title, start, filter) : QString();
            };
            s.archiveFolder = st.Archive.ArchivePath;
            s.templatePath = QDir(st.ProgramFolder).filePath(QStringLiteral("Util/Stock.tmp"));
            s.now = [&st] { return st.now(); };
            s.showTooltips = st.ShowTooltips;
            auto gate = [this](const QString& path, bool allow, bool silent) {
                return vx::database::TestDatabases(path, allow, silent, d->exchangeUpgrade);
            };
            auto ask = [this, text](const QString& numbers) {
                return d->log->MsgBoxOrLog(text(32) + numbers, vx::ui::vbYesNo, vx::ui::vbNo) == vx::ui::vbYes;
            };
            auto* w = new StoreExchangeWindow(st.StoreDbPath, gate, ask, std::move(s));
            // The document windows' rights and refusals: the exchange writes the same rows.
            vx::store::ExchangeRights rights;
            rights.add = [this] {
                return vx::common::ValNum(d->settings->GetStatusSetting(QStringLiteral("Add Store Documents"), 1)) != 0;
            };
            rights.remove = [&st] { return st.Rights.DeleteStoreDocuments != 0; };
            rights.noAdd = vx::common::LangText(st, QStringLiteral("Sclad_Doc_In_List"), 22);
            rights.noRemove = vx::common::LangText(st, QStringLiteral("Sclad_Doc_In_List"), 14);
            w->model().setRights(std::move(rights));
            return w;
        }, StoreExchangeWindow::kWindowFlags);
    });
    // The machining-operations window; its Draw Operations saves, then draws.
    w.setMenuCommand(QStringLiteral("mnu_Admin_MachineOperations"), [this, &st, drawOperations] {
        syncOfficeContext();
        showChild(QStringLiteral("Table_Accessories_Operations"), [this, &st, drawOperations]() -> QWidget* {
            // The program as the machining-operations window uses it.
            class Host : public vx::production::OperationsWindowHost {
            public:
                Host(vx::common::ProgramState& st, vx::common::UserSettings& settings, vx::common::MessageLog& log,
                     MainCommands& commands, vx::ui::Dialogs& dialogs, vx::production::OptimaModel& optima,
                     std::function<void()> draw)
                    : m_st(st), m_settings(settings), m_log(log), m_commands(commands), m_dialogs(dialogs),
                      m_optima(optima), m_draw(std::move(draw))
                {
                }
                QVariant GetStatusSetting(const QString& k, const QVariant& def) override
                {
                    return m_settings.GetStatusSetting(k, def);
                }
                void SaveStatusSetting(const QString& k, const QVariant& v) override { m_settings.SaveStatusSetting(k, v); }
                void LogMessage(const QString& m) override { m_log.LogMessage(m, QString(), 0); }
                QString languageText(int n) override
                {
                    return vx::common::LangText(m_st, QStringLiteral("Table_Accessories_Operations"), n);
                }
                void saveModule() override { m_commands.mnu_Modul_Save_Click(); }
                void DrawModulOperations() override { m_draw(); }
                bool ExportUrbanMachineFile(const QString& name) override
                {
                    // The optimisation window's boxes as they stand, shown or not.
                    vx::production::ProgramPlanHost host(m_st, m_settings, m_log, &m_dialogs, [this] {
                        return m_optima.stockLengthBoxes();
                    });
                    const vx::production::PlanStatus s =
                        vx::production::ExportUrbanMachineFile(vx::production::programPlanContext(m_st, host), name);
                    return s == vx::production::PlanStatus::Written || s == vx::production::PlanStatus::Nothing;
                }
                QString machineFileName() override
                {
                    return QString::number(m_st.CurOfferId) + u'-' + QString::number(m_st.CurModulId);
                }
                QString chooseFile(const QString& title) override { return m_dialogs.openFileName(title, QString(), QString()); }
                void msgBox(const QString& text) override { m_dialogs.msgBox(text, vx::ui::vbOKOnly); }
                QString formText(const QString& form, int n) override { return vx::common::LangText(m_st, form, n); }

            private:
                vx::common::ProgramState& m_st;
                vx::common::UserSettings& m_settings;
                vx::common::MessageLog& m_log;
                MainCommands& m_commands;
                vx::ui::Dialogs& m_dialogs;
                vx::production::OptimaModel& m_optima;
                std::function<void()> m_draw;
            };
            vx::production::OperationsWindowServices s;
            s.catalogDb = st.CatalogDb.get();
            s.utilFolder = st.utilFolder();
            s.mayAddDatabase = st.Rights.AddDBase != 0;
            s.mayChangeDatabase = st.Rights.ChangeDBase != 0;
            s.office = &d->office;
            return new vx::production::Table_Accessories_Operations(
                std::move(s), std::make_unique<Host>(st, *d->settings, *d->log, *d->commands, *d->dialogs, *d->optima,
                                                     [drawOperations] { drawOperations(false, false); }));
        }, vx::production::Table_Accessories_Operations::kWindowFlags);
    });

    // The optimisation window, loaded afresh: the one open is closed first
    // (which saves its settings; a window whose run lasts stays as it is),
    // and its fills are restricted from now on.
    w.setMenuCommand(QStringLiteral("mnuOptima"), [this] {
        d->optima->OptimaOpenedFlag = true;
        showOptimaWindow();
    });

    // Optimization List: the plan chooser, which opens plans in the cutting manager.
    w.setMenuCommand(QStringLiteral("Mnu_OptimizationList"), [this, &st] {
        auto office = [this]() -> vx::common::OfficeContext* {
            syncOfficeContext();
            return &d->office;
        };
        auto openPlan = [this, &st, office](const QString& path, const QString& name) {
            showChild(QStringLiteral("CutingManager"), [this, &st, path, office] {
                return new vx::production::CutingManager(makeCuttingManagerHost(st, *d->settings, *d->log, *d->dialogs, office), path);
            }, vx::production::CutingManager::kWindowFlags);
            if (auto* m = qobject_cast<vx::production::CutingManager*>(childWindow(QStringLiteral("CutingManager"))))
                m->openPlan(path, name);
        };
        showChild(QStringLiteral("CutingManagerLoader"), [this, &st, openPlan, office] {
            // A plan copied over the one the manager shows is shown anew.
            return new vx::production::CutingManagerLoader(makeCuttingManagerHost(st, *d->settings, *d->log, *d->dialogs, office),
                                                           openPlan, [this](const QString& path) { plansChanged(path); });
        }, vx::production::CutingManagerLoader::kWindowFlags);
    });

    // The standards of the catalogue and their construction rules.
    w.setMenuCommand(QStringLiteral("mnuStandarts"), [this, &st] {
        if (!st.CatalogDb) {
            d->log->LogMessage(QStringLiteral("Error  Adm_Standart_form  Form_Load - "), QString(), 0);
            return;
        }
        showChild(QStringLiteral("Adm_Standart_form"), [this, &st]() -> QWidget* {
            vx::standards::editor::StandardsWindowServices s;
            s.catalog = st.CatalogDb.get();
            s.rights.addStandard = st.Rights.AddStandard != 0;
            s.rights.changeStandard = st.Rights.ChangeStandard != 0;
            s.showTooltips = st.ShowTooltips;
            s.menus = d->editorMenus.get();
            s.labels = [&st](int n, const QString& suffix) {
                return vx::common::LangText(st, QStringLiteral("Adm_Standart_form"), n, suffix);
            };
            vx::common::MessageLog* log = d->log.get();
            s.hooks.log = [log](const QString& m) { log->LogMessage(m, QString(), 0); };
            s.hooks.confirm = [log](const QString& q) { return log->MsgBoxOrLog(q, 1, 1) == 1; };
            OptionsPanelHost* panel = d->panel.get();
            s.hooks.standardsChanged = [panel] { panel->refillList(QStringLiteral("Standart")); };
            s.chooseStandard = [panel](const QString& name) {
                panel->model().DBCombo_Standart_Change(name);
                if (auto* pw = panel->window())
                    pw->showModel();
            };
            s.importer = &catalogueImport();
            DrawingWorkbench* bench = d->workbench.get();
            s.showPicture = [bench](const QString& f) { bench->CADShow(f); };
            s.explanatoryPicture = [](const QString& key, const QSize& size) { return vx::properties::ImageList1(key, size); };
            vx::ui::Dialogs* dialogs = d->dialogs;
            const QString helpDir = QFileInfo(st.CatalogDbPath).absolutePath() + QStringLiteral("/Help");
            s.choosePicture = [dialogs, helpDir](const QString& title) {
                return dialogs ? dialogs->openFileName(title, helpDir, QString()) : QString();
            };
            s.construction = [&st]() -> std::optional<vx::model::Construction> {
                if (st.CurModulId <= 0 || st.CurOfferId <= 0 || !st.WorkDb)
                    return std::nullopt;
                vx::model::Construction c;
                vx::model::loadWorkingTable(*st.WorkDb, c);
                return c;
            };
            return new vx::standards::editor::Adm_Standart_form(std::move(s));
        }, vx::standards::editor::Adm_Standart_form::kWindowFlags);
    });

    // The price schemes, currencies and additional-cost kinds of Config.mdb.
    if (st.ConfigDb) {
        auto pricing = [this, &st] {
            vx::pricing::PricingWindowServices s;
            s.state = &st;
            vx::common::MessageLog* log = d->log.get();
            s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code); };
            s.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
            s.dialogs = d->dialogs;
            vx::common::UserSettings* settings = d->settings.get();
            s.saveStatusSetting = [settings](const QString& key, const QVariant& v) { settings->SaveStatusSetting(key, v); };
            s.offerWindow = d->offerCalls.get();
            return s;
        };
        w.setMenuCommand(QStringLiteral("mnuStandartPrice"), [this, pricing] {
            showChild(QStringLiteral("Adm_Standart_price_form"),
                      [pricing] { return new vx::pricing::Adm_Standart_price_form(pricing()); },
                      vx::pricing::Adm_Standart_price_form::kWindowFlags);
        });
        w.setMenuCommand(QStringLiteral("mnu_Money"), [this, pricing] {
            showChild(QStringLiteral("Adm_money_Form"), [pricing] { return new vx::pricing::Adm_money_Form(pricing()); },
                      vx::pricing::Adm_money_Form::kWindowFlags);
        });
        w.setMenuCommand(QStringLiteral("mnuAdmin_AddCosts"), [this, pricing] {
            showChild(QStringLiteral("Table_AddCosts"), [pricing] { return new vx::pricing::Table_AddCosts(pricing()); },
                      vx::pricing::Table_AddCosts::kWindowFlags);
        });
    }

    // The catalogue table editors.
    if (st.CatalogDb) {
        DrawingWorkbench* workbench = d->workbench.get();
        auto editorServices = [this, &st, workbench] {
            vx::catalogue::EditorServices s;
            s.state = &st;
            vx::common::MessageLog* log = d->log.get();
            s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code); };
            s.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
            s.dialogs = d->dialogs;
            s.clearProfileSlot = [workbench](int slot) { workbench->forgetProfile(slot); };
            s.CADShow = [workbench](const QString& fileName) { workbench->CADShow(fileName); };
            s.chooseInPanel = [this](const QString& table, const QString& id) {
                OptionsPanelHost* panel = d->panel.get();
                if (!panel)
                    return;
                if (table == u"Frame")
                    panel->model().DBCombo_Frame_Change(id);
                else if (table == u"wing")
                    panel->model().DBCombo_Wing_Change(id);
                else if (table == u"Beam")
                    panel->model().DBCombo_Beam_Change(id);
                // The add-on lists select only an id they list.
                else if (table == u"Blinds" && panel->model().ComboBlindsItems.contains(id))
                    panel->model().ComboBlinds_Change(id);
                else if (table == u"Mosquito" && panel->model().ComboMosquitoItems.contains(id))
                    panel->model().ComboMosquito_Click(id);
                else if (table == u"Sill" && panel->model().ComboSillItems.contains(id))
                    panel->ComboSill_Change(id);
                else if (table == u"gl_packed")
                    panel->model().DBCombo_Glazing_Change(id);
                if (vx::standards::Eval_obj_Form* form = panel->window())
                    form->showModel();
            };
            s.storedRowsChanged = [this] { reloadCatalogueEditors(); };
            // The options panel lists what the editors changed.
            s.requeryPanel = [this](const QString& table) {
                OptionsPanelHost* panel = d->panel.get();
                if (!panel)
                    return;
                panel->refillList(table);
                // A standard, profile or glass pack removed leaves the panel's choice.
                panel->model().dropUnlistedChoices();
                if (vx::standards::Eval_obj_Form* form = panel->window())
                    form->showModel();
            };
            s.trace = [log](const QString& line) { log->debugForm().prependLine(line); };
            s.openImport = [this](int mode, vx::catalogue::EditorController& caller) {
                catalogueImport().openFromEditor(mode, caller);
            };
            syncOfficeContext();
            s.office = &d->office;
            return s;
        };
        using Make = std::function<std::unique_ptr<vx::catalogue::EditorController>()>;
        auto editor = [this, &w](const char* item, const char* window, Make make) {
            w.setMenuCommand(QString::fromLatin1(item), [this, window, make] {
                showChild(QString::fromLatin1(window),
                          [make] { return new vx::catalogue::CatalogueEditorWindow(make()); },
                          vx::catalogue::CatalogueEditorWindow::kWindowFlags);
            });
        };
        using vx::catalogue::ProfileKind;
        editor("mnu_Frame", "Table_Frame_Form",
               [editorServices] { return vx::catalogue::makeProfileEditor(ProfileKind::Frame, editorServices()); });
        editor("mnu_Wing", "Table_Win_Form",
               [editorServices] { return vx::catalogue::makeProfileEditor(ProfileKind::Wing, editorServices()); });
        editor("mnu_Beam", "Table_Beam_Form",
               [editorServices] { return vx::catalogue::makeProfileEditor(ProfileKind::Beam, editorServices()); });
        editor("mnu_Brak_Group", "Adm_Brak_Group_Form",
               [editorServices] { return vx::catalogue::makeScrapGroupEditor(false, editorServices()); });
        w.setMenuCommand(QStringLiteral("mnuCatalogGroup2"), [this, editorServices] {
            showChild(QStringLiteral("Group2_Form"), [editorServices] { return new vx::catalogue::Group2_Form(editorServices()); },
                      vx::catalogue::CatalogueEditorWindow::kWindowFlags);
        });
        editor("mnu_Gl_packed_Glass", "Table_Glasses",
               [editorServices] { return vx::catalogue::makeGlassesEditor(editorServices()); });
        w.setMenuCommand(QStringLiteral("mnu_Accessor"), [this, editorServices] {
            showChild(QStringLiteral("Table_Accessories_Form"),
                      [editorServices] { return new vx::catalogue::Table_Accessories_Form(editorServices()); },
                      vx::catalogue::CatalogueEditorWindow::kWindowFlags);
        });
        w.setMenuCommand(QStringLiteral("mnuCatalogGroup"), [this, editorServices] {
            showChild(QStringLiteral("Group_Form"), [editorServices] { return new vx::catalogue::Group_Form(editorServices()); },
                      vx::catalogue::CatalogueEditorWindow::kWindowFlags);
        });
        w.setMenuCommand(QStringLiteral("mnu_Catalog_Color"), [this, editorServices] {
            showChild(QStringLiteral("Adm_Color_Group_Form"),
                      [editorServices] { return new vx::catalogue::Adm_Color_Group_Form(editorServices()); },
                      vx::catalogue::CatalogueEditorWindow::kWindowFlags);
        });
        // Catalog > Assembly: the hardware kits, edited in the work database's working pair.
        w.setMenuCommand(QStringLiteral("mnuMaster_Accessor"), [this, &st] {
            if (!st.WorkDb)
                return;
            showChild(QStringLiteral("Table_Kits"), [this, &st] {
                vx::catalogue::kits::KitWindowServices s;
                s.state = &st;
                vx::common::MessageLog* log = d->log.get();
                s.log = [log](const QString& message, int32_t code) { log->LogMessage(message, QString(), code); };
                s.langText = [&st](const QString& form, int n) -> QString { return vx::common::LangText(st, form, n); };
                vx::ui::Dialogs* dialogs = d->dialogs;
                s.ask = [dialogs](const QString& q) {
                    return dialogs && dialogs->msgBox(q, vx::ui::vbYesNo) == vx::ui::vbYes;
                };
                // The options panel and the import window beside list what
                // the catalogue holds now, each keeping its kit.
                s.kitsChanged = [this] { refreshKitLists(childWindow(QStringLiteral("Table_Kits"))); };
                s.kitSaved = [this](const QString& kit) {
                    if (auto* imp = qobject_cast<vx::catalogue::kits::Table_KitsImp*>(
                            childWindow(QStringLiteral("Table_KitsImp"))))
                        imp->catalogueKitSaved(kit);
                };
                s.decimalSeparator = vx::vb::decimalSeparator();
                // Closing the window brings the kits' colour conditions into one form.
                s.uniformColours = [this] { uniformKitColours(); };
                syncOfficeContext();
                s.office = &d->office;
                const QString reports = d->office.reportsFolder;
                s.openFileName = [dialogs, reports]() -> QString {
                    return dialogs ? dialogs->openFileName(QStringLiteral("Open"), reports,
                                                           QStringLiteral("Workbooks (*.xlsx *.ods *.csv *.xls)"))
                                   : QString();
                };
                // The catalogue import on kits; the kit window is read again after a run.
                s.openCatalogueImport = [this] {
                    vx::catalogue::ImportCaller caller;
                    caller.isOpen = [this] { return childWindow(QStringLiteral("Table_Kits")) != nullptr; };
                    // The imported kits are listed; the kit shown and its typing stay.
                    caller.load = [this] { refreshKitLists(); };
                    catalogueImport().openMode(6, std::move(caller));
                };
                s.openKitImportWindow = [this] { showKitImportWindow(); };
                auto c = std::make_unique<vx::catalogue::kits::KitWindowController>(std::move(s), *st.WorkDb);
                return new vx::catalogue::kits::Table_Kits(std::move(c), d->menuForm.get());
            }, vx::catalogue::kits::Table_Kits::kWindowFlags);
        });
        // Catalog > Change ID in reports: the substitution ids.
        w.setMenuCommand(QStringLiteral("mnu_catalogue_changeID"), [this, &st] {
            showChild(QString::fromLatin1(vx::catalogue::kChangeIdWindow), [this, &st] {
                vx::catalogue::ChangeIdServices s;
                s.state = &st;
                vx::common::MessageLog* log = d->log.get();
                s.log = [log](const QString& message, int32_t code, bool withContext) {
                    log->LogMessage(message, QString(), code, withContext);
                };
                s.langText = [&st](const QString& form, int n) -> QString { return vx::common::LangText(st, form, n); };
                s.dialogs = d->dialogs;
                syncOfficeContext();
                s.office = &d->office;
                s.exportPricesByID = [this] {
                    auto p = priceListServices();
                    vx::catalogue::price_lists::CommandExportPrices_Click(p);
                };
                // The window asks for the file and tells of success; a refusal is told here.
                s.UpdatePricesByID = [this](const QString& fileName) {
                    auto p = priceListServices();
                    setBusy(true);
                    const auto r = vx::catalogue::price_lists::UpdatePricesByID(p.prices, fileName);
                    setBusy(false);
                    if (!r.done && p.message)
                        p.message(r.refusal);
                    if (r.done)
                        reloadCatalogueEditors();
                    return r.done;
                };
                s.setBusy = [this](bool busy) { setBusy(busy); };
                return new vx::catalogue::ChangeID(std::make_unique<vx::catalogue::ChangeIdController>(std::move(s)));
            }, vx::catalogue::ChangeID::kWindowFlags);
        });
        // Catalog > Replace: an accessory code replaced in every kit.
        w.setMenuCommand(QStringLiteral("mnuReplace"), [this, &st] {
            showChild(QString::fromLatin1(vx::catalogue::kReplaceFormWindow), [this, &st] {
                vx::catalogue::ReplaceFormServices s;
                s.state = &st;
                vx::common::MessageLog* log = d->log.get();
                s.log = [log](const QString& message, int32_t code, bool withContext) {
                    log->LogMessage(message, QString(), code, withContext);
                };
                s.langText = [&st](const QString& form, int n) -> QString { return vx::common::LangText(st, form, n); };
                vx::ui::Dialogs* dialogs = d->dialogs;
                s.showMessage = [dialogs](const QString& m) {
                    if (dialogs)
                        dialogs->msgBox(m, vx::ui::vbOKOnly);
                };
                s.uniformColours = [this] { uniformKitColours(); };
                vx::common::MessageLog& logRef = *d->log;
                // The accessories it adds are listed by an open accessory editor.
                s.TestKits = [this, &st, &logRef](bool addMissing) {
                    vx::catalogue::TestKits(vx::catalogue::CatalogueTestContext::fromState(st, logRef), addMissing);
                    if (addMissing)
                        reloadCatalogueEditors();
                };
                return new vx::catalogue::Replace_Form(std::make_unique<vx::catalogue::ReplaceFormController>(std::move(s)));
            }, vx::catalogue::Replace_Form::kWindowFlags);
        });
        // Its menu item stays hidden; the command is there for when it shows.
        editor("mnu_Glas_Brak_groups", "Adm_Brak_Group_Glass_Form",
               [editorServices] { return vx::catalogue::makeScrapGroupEditor(true, editorServices()); });
        // The add-on tables; the glass packs are read again by the panel's next showing.
        auto addon = [this, &w, editorServices](const char* item, vx::catalogue::AddonTable table) {
            w.setMenuCommand(QString::fromLatin1(item), [this, table, editorServices] {
                showChild(vx::catalogue::addonConfig(table).window,
                          [table, editorServices] {
                              return new vx::catalogue::AddonEditorWindow(vx::catalogue::makeAddonEditor(table, editorServices()));
                          },
                          vx::catalogue::AddonEditorWindow::kWindowFlags);
            });
        };
        addon("mnu_Catalogue_Blinds", vx::catalogue::AddonTable::Blinds);
        addon("mnu_Catalogue_Mosquito", vx::catalogue::AddonTable::Mosquito);
        addon("mnuCatalogueSill", vx::catalogue::AddonTable::Sill);
        addon("mnu_Gl_packed", vx::catalogue::AddonTable::GlPacked);
    }

    MainCommands* c = d->commands.get();
    w.setMenuCommand(QStringLiteral("mnu_help_manual"), [c] { c->mnu_help_manual_Click(); });
    // Without a web host the commands say so.
    w.setMenuCommand(QStringLiteral("mnu_help_website"), [c] { c->mnu_help_website_Click(); });
    w.setMenuCommand(QStringLiteral("mnuAdmin_ZelmarSupport"), [c] { c->mnuAdmin_ZelmarSupport_Click(); });
    // Options hands the user over to the administration program and ends this one.
    w.setMenuCommand(QStringLiteral("mnu_Options"), [c] { c->mnu_Options_Click(); });
    w.setMenuCommand(QStringLiteral("mnu_Offerta_Propertis"), [this] { showOfferWindow(); });
    w.setMenuCommand(QStringLiteral("mnu_Oferta_Inport"), [this] { showExportWindow(); });
    w.setMenuCommand(QStringLiteral("mnu_DR"), [c] { c->mnu_DR_Click(); });
    w.setMenuCommand(QStringLiteral("mnu_catalog_TestDatabases"), [this] {
        setBusy(true);
        const qsizetype before = d->log->debugForm().lines().size();
        vx::catalogue::mnu_catalog_TestDatabases(vx::catalogue::CatalogueTestContext::fromState(d->state, *d->log));
        setBusy(false);
        // A clean catalogue logs nothing; the user still learns that the test ran.
        if (d->log->debugForm().lines().size() == before)
            d->log->LogMessage(vx::common::LangText(d->state, QStringLiteral("Tests"), 74), QString(), 5000, false);
    });
    w.setMenuCommand(QStringLiteral("mnu_admin_ConstructionTest"), [this] {
        showChild(QStringLiteral("ConstructionTest"),
                  [this] { return new vx::catalogue::ConstructionTest(*d->settings, d->state); },
                  vx::catalogue::ConstructionTest::kWindowFlags);
    });
    // The price lists and the catalogue texts workbook.
    auto priceLists = [this] { return priceListServices(); };
    w.setMenuCommand(QStringLiteral("mnu_catalog_updatePrice"), [this, priceLists] {
        auto s = priceLists();
        if (vx::catalogue::price_lists::mnu_catalog_updatePrice_Click(s))
            reloadCatalogueEditors();
    });
    w.setMenuCommand(QStringLiteral("mnu_expCatPrices"), [priceLists] {
        auto s = priceLists();
        vx::catalogue::price_lists::mnu_expCatPrices_Click(s);
    });
    w.setMenuCommand(QStringLiteral("mnu_catalogue_ExtpotTxtS"), [priceLists] {
        auto s = priceLists();
        vx::catalogue::price_lists::mnu_catalogue_ExtpotTxtS(s);
    });
    w.setMenuCommand(QStringLiteral("mnu_catalog_ImportTxt"), [this, priceLists] {
        auto s = priceLists();
        if (vx::catalogue::price_lists::mnu_catalog_ImportTxt(s))
            reloadCatalogueEditors();
    });
    w.setMenuCommand(QStringLiteral("mnuDXF_Export"), [this] { mnuDXF_Export_Click(); });
    DrawingWorkbench* bench = d->workbench.get();
    if (st.WorkDb) {
        d->showModulPrice = [this, &st] {
            if (st.CurModulId <= 0 || st.CurOfferId <= 0 || !d->storage)
                return;
            const QString name = QStringLiteral("Modul_price_form");
            if (auto* loaded = qobject_cast<vx::pricing::Modul_price_form*>(childWindow(name)))
                loaded->reload();
            showChild(name, [this, &st]() -> QWidget* {
                vx::model::ModuleSession& s = d->storage->session();
                vx::pricing::ModulPriceServices p;
                p.state = &st;
                p.record = &s.record;
                p.lockRequest = &s.LockRequest;
                p.offer = &s.offer;
                p.scheme = &s.scheme;
                p.offersDb = st.OffersDb.get();
                p.configDb = st.ConfigDb.get();
                vx::common::MessageLog* log = d->log.get();
                p.log = [log](const QString& m, int32_t code) { log->LogMessage(m, QString(), code, true); };
                p.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
                vx::ui::Dialogs* dialogs = d->dialogs;
                p.message = [dialogs, log](const QString& m) {
                    if (!log->tellIfStepFailed(m))
                        dialogs->msgBox(m, vx::ui::vbOKOnly + vx::ui::vbExclamation, kProgramTitle);
                };
                vx::common::UserSettings* settings = d->settings.get();
                p.getStatusSetting = [settings](const QString& key, const QVariant& def) {
                    return settings->GetStatusSetting(key, def);
                };
                p.saveStatusSetting = [settings](const QString& key, const QVariant& v) {
                    settings->SaveStatusSetting(key, v);
                };
                MainCommands* c = d->commands.get();
                // The module price of its own subsystem, once that is connected.
                p.Calc_Modul_price = [c] {
                    if (c->saveSteps.Calc_Modul_price)
                        c->saveSteps.Calc_Modul_price();
                };
                ModuleStorageShell* storage = d->storage.get();
                DrawingWorkbench* workbench = d->workbench.get();
                p.takeQuantities = [workbench, storage] {
                    if (vx::drawing::DrawingSession* session = workbench->openSession())
                        vx::geometry::storeTotals(session->geometry().totals, storage->session().record);
                };
                p.Modul_propertis_save = [storage] {
                    storage->saveRecoveryCopy(false);
                    return true;
                };
                p.saveWritesNothing = [storage] { return storage->savesNothing(); };
                p.saveModule = [c, storage] {
                    storage->forgetLastSave();
                    c->saveFromWindow(QStringLiteral("Modul_price_form"));
                    return storage->lastSaveStored();
                };
                vx::common::ProgramState* state = &st;
                p.today = [state] { return state->now().date(); };
                return new vx::pricing::Modul_price_form(std::move(p), [](int picture) { return dimensionStyleIcon(picture); });
            }, vx::pricing::Modul_price_form::kWindowFlags);
        };
        w.setMenuCommand(QStringLiteral("mnu_Modul_Propertis"), [this] {
            // The window open with typing in it comes up as it is: a reload would drop it.
            const QString name = QStringLiteral("Modul_price_form");
            auto* loaded = qobject_cast<vx::pricing::Modul_price_form*>(childWindow(name));
            if (QMdiSubWindow* sub = d->children.value(name); sub && loaded && loaded->hasUnsavedEdits()) {
                sub->show();
                d->window->mdiArea()->setActiveSubWindow(sub);
                return;
            }
            d->showModulPrice();
        });
        // A new module unloads the module price and dimensions windows first.
        w.setMenuCommand(QStringLiteral("mnu_New_Modul"), [this, bench] {
            // Forgotten at once: a save the new module asks for must not reload it.
            // Its question's Cancel keeps it, and the open module.
            const QString price = QStringLiteral("Modul_price_form");
            if (QPointer<QMdiSubWindow> sub = d->children.take(price); sub && !sub->close()) {
                if (sub)
                    d->children.insert(price, sub);
                return;
            }
            for (const char* name : {"Open_offerta_Form", "Modul_dimensions_form"})
                if (QMdiSubWindow* sub = d->children.take(QLatin1String(name)))
                    sub->close();
            bench->mnu_new_Modul_Click();
        });
        w.setMenuCommand(QStringLiteral("mnu_Modul_Open"), [this] { showModuleDialog(vx::offers::OpenOfferModel::Open); });
        w.setMenuCommand(QStringLiteral("mnu_Modul_Save_as"), [this] { showModuleDialog(vx::offers::OpenOfferModel::SaveAs); });
        w.setMenuCommand(QStringLiteral("mnu_Modul_Prototype"), [this] { showModuleDialog(vx::offers::OpenOfferModel::Prototype); });
        w.setMenuCommand(QStringLiteral("mnu_Modul_Del"), [this] { showModuleDialog(vx::offers::OpenOfferModel::Delete); });
        w.setMenuCommand(QStringLiteral("mnu_Draw"), [bench] { bench->mnu_Draw_Click(); });
        w.setMenuCommand(QStringLiteral("mnuAdd_obj"), [bench] { bench->showPalette(true); });
        w.setMenuCommand(QStringLiteral("mnu_Modul_dim"), [bench] { bench->showModulDimensions(); });
        w.setMenuCommand(QStringLiteral("mnu_Modul_Tree_browse"), [bench] { bench->showElementTree(); });
    }
}

void VexlanProgram::mnuDXF_Export_Click()
{
    vx::common::ProgramState& st = d->state;
    vx::drawing::DrawingCatalogueDb catalogue(st.CatalogDb.get(), st.GlazingDb.get());
    std::unique_ptr<vx::geometry::CatalogueDb> profiles;
    if (st.CatalogDb)
        profiles = std::make_unique<vx::geometry::CatalogueDb>(
            *st.CatalogDb, st.GlazingDb.get(),
            [&st](const QString& form, int id) { return vx::common::LangText(st, form, id); });

    vx::drawing::DxfExportServices s;
    s.offersDb = st.OffersDb.get();
    s.dialogs = d->dialogs;
    s.catalogue = &catalogue;
    s.text = [this](int n) { return mainText(context(), n); };
    MainCommands* c = d->commands.get();
    s.saveModule = [c] {
        if (c->saveModule)
            c->saveModule();
        else
            c->mnu_Modul_Save_Click();
    };
    s.moduleUnsaved = [this] { return d->openModule && d->openModule->unsaved(); };
    s.setBusy = [this](bool busy) { setBusy(busy); };
    vx::common::UserSettings* settings = d->settings.get();
    s.lastFolder = [settings] { return settings->GetStatusSettingQuietly(QStringLiteral("DXF folder"), QString()).toString(); };
    s.setLastFolder = [settings](const QString& f) { settings->SaveStatusSetting(QStringLiteral("DXF folder"), f); };
    s.exportFolder = QDir(st.ProgramFolder).filePath(QStringLiteral("Export"));
    vx::geometry::CatalogueDb* lookups = profiles.get();
    s.prepareGeometry = [lookups, &st](vx::geometry::GeometryContext& ctx) {
        ctx.profiles = lookups;
        ctx.catalogue = lookups;
        ctx.langText = [&st](const QString& form, int id) { return vx::common::LangText(st, form, id); };
    };
    s.log = vx::geometry::messageLogSink(*d->log);

    d->drawing.ViewMode = st.ViewMode;
    d->drawing.PaintGlazing = st.PaintGlazing;
    vx::drawing::DxfExportCommand(std::move(s), d->drawing).run(st.CurOfferId, st.CurModulId);
}

bool VexlanProgram::exitProgram(bool throughWindowSystem)
{
    if (m_ended)
        return true;
    // Cancel leaves the program as it was.
    if (!priceWindowsMayGo(true) || d->commands->askSaveOpenModule() == vx::ui::vbCancel)
        return false;
    if (throughWindowSystem) {
        d->shutdown->QueryUnload(infoFormLoaded());
        // The window system unloads the drawing window first: its place is
        // kept (its save question was the one asked above).
        if (d->children.value(QStringLiteral("Draw_Form")))
            d->workbench->SaveDrawPosition();
    }
    d->panel->unload();
    closeConfigTableWindows();
    d->shutdown->MDIForm_Unload();
    endProcess();
    return true;
}

void VexlanProgram::closeConfigTableWindows()
{
    for (const char* name : {"Adm_Standart_price_form", "Adm_money_Form", "Table_AddCosts"})
        if (const QPointer<QMdiSubWindow> sub = d->children.value(QLatin1String(name)))
            sub->close();
}

bool VexlanProgram::infoFormLoaded() const
{
    // The module information window belongs to another subsystem: it is
    // known by its name among the loaded child windows.
    const QString name = QStringLiteral("InfoForm");
    if (d->children.value(name))
        return true;
    const QList<QMdiSubWindow*> subs = d->window->mdiArea()->subWindowList();
    return std::any_of(subs.cbegin(), subs.cend(),
                       [&name](const QMdiSubWindow* sub) { return sub->widget() && sub->widget()->objectName() == name; });
}

void VexlanProgram::endProcess()
{
    if (m_ended)
        return;
    m_ended = true;
    // No later window event may reach the closed databases.
    for (const QPointer<QMdiSubWindow>& sub : std::as_const(d->children))
        if (sub)
            sub->hide();
    d->setup.quit();
}

namespace {

// The last net under every handler: a failure one let escape is told (a
// storage failure in the box) and the program goes on. The commands catch
// their own, and leave their data as it was; this is for one that did not.
class VexlanApplication : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(QObject* receiver)> escaped;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (escaped)
                escaped(receiver);
            return false;
        }
    }
};

}  // namespace

int runVexlan(int argc, char** argv)
{
    VexlanApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlan2017"));
    // The start-up creates the folder, and stops with a message when it cannot.
    const QString folder = vexlanProgramFolder();
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    DesktopSystemServices system(programName, folder);

    VexlanProgram::Setup setup;
    setup.programFolder = folder;
    setup.commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    setup.programName = programName;
    setup.system = &system;
    VexlanProgram program(std::move(setup));
    app.escaped = [&program](QObject* receiver) {
        QString where = receiver ? receiver->objectName() : QString();
        if (where.isEmpty())
            where = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("event");
        program.log().commandFailed(where);
    };
    if (program.start() != StartOutcome::Loaded)
        return 0;
    program.window().show();
    const int rc = app.exec();
    app.escaped = nullptr;  // the program goes before the application
    return rc;
}

}  // namespace vx::shell
