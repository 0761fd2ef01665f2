#pragma once
// The main window's own commands: help files and the maker's web pages, the
// hand-over to the administration program, the duplicate-id check of the
// catalogue, and the check and choice of the four database files.

#include "shell/shell_context.h"

#include <functional>

namespace vx::shell {

// The setting that names the maker's web host (section Status); there is no
// built-in host, and without one the web commands are not offered.
inline constexpr const char* kWebHostKey = "Web host";

// The main window's question before a locked module's unsaved work would go.
inline constexpr int kTextLockedModuleQuestion = 164;

// The steps of the module save that other subsystems own: the construction
// test, the module price, the storage of the module, the reload of the open
// offer and module price windows, and the mark of a module saved with
// problems. An unset step is skipped.
struct ModuleSaveSteps {
    std::function<void()> TestConstruction;
    std::function<void()> Calc_Modul_price;
    // False when nothing was stored; failure then holds the logged line.
    std::function<bool(QString& failure)> Modul_save;
    // After the pricing: true when the offers database holds the open module
    // and its offer as the storage would write them (unset: it may not).
    std::function<bool()> writesNothing;
    std::function<void()> RefreshForm;
    // False when the mark could not be written (logged).
    std::function<bool(qint32 offerId, qint32 modulId, int errorCount)> Set_IsErrors;
};

class MainCommands {
public:
    // opener: the desktop's default application (a recording one in tests).
    MainCommands(ShellContext ctx, vx::sys::DesktopOpener& opener);

    // Hooks of module storage: the open module (null: nothing unsaved) and its save.
    const OpenModule* openModule = nullptr;
    std::function<void()> saveModule;
    // Module > Save as of the open module, once the command that asked is over.
    std::function<void()> saveModuleAs;
    // Ends the program at once, without the shutdown sequence.
    std::function<void()> endProcess;
    // The main window's hourglass pointer.
    std::function<void(bool busy)> setBusy;
    ModuleSaveSteps saveSteps;
    // -1 while the save's storage step runs, else 0.
    int ModulBusy = 0;

    // The construction test of a save, while its switch "ConstructionTest"
    // is on: the one rule of every path that prices and stores a module
    // (Module > Save, the module dialog's save as, the offer's repricing),
    // each running it after the log's reset and before the price, so that
    // what it finds marks the module the same way on each.
    void testConstructionForSave();

    // The one question before the open module is replaced or closed (New,
    // Open, Exit, Admin > Options, Admin > Restore Settings, Save offer as):
    // asked only while the module holds what its stored rows lack, with Yes,
    // No and Cancel. Yes saves it first; a save that did not store it answers
    // Cancel (its box said why), so no unsaved work goes. A locked module is
    // asked about in words of its own: Yes opens Module > Save as and
    // answers Cancel. 0: nothing asked.
    int askSaveOpenModule();

    // Module > Save: tests, prices and stores the open module and records
    // whether problems were reported meanwhile. A locked module is refused,
    // and so is one that would replace a locked module or join a locked
    // offer (with Module > Delete's box);
    // a module that was not stored is told of in a box (logged as well).
    void mnu_Modul_Save_Click();
    // The same save, started by the OK of the window named: that window is
    // shown afresh after it (its edits are what was stored), while another
    // window keeps what the user is typing in it.
    void saveFromWindow(const QString& window);
    // The window whose OK runs the save now; empty otherwise.
    const QString& savingWindow() const { return m_savingWindow; }

    bool Openpdf(const QString& path);
    // "http://" is put in front of an address that does not begin with "http".
    bool OpenBrowser(const QString& address);

    // The maker's pages: "https://" host and the path; empty without a host.
    QString webPage(const QString& path) const;
    bool hasWebHost() const { return !webPage(QString()).isEmpty(); }

    // Help > Help-pdf: the manual of the language; without it the
    // documentation page when there is a web host, else the user is told.
    void mnu_help_manual_Click();
    void mnu_help_website_Click();
    void mnuAdmin_ZelmarSupport_Click();
    // Admin > Options: offers to save the open module, starts the
    // administration program with "0 1" and ends. Returns false when the
    // program runs on: the question was cancelled, or the administration
    // program could not be started (logged).
    bool mnu_Options_Click();
    // Catalog > Duplicate Records.
    void mnu_DR_Click();

    // Database codes: 1 catalogue, 2 offers, 3 glazing, 4 store.
    bool Check_Right_DB(int code);
    // Asks for the file of a database whose configured file is unusable and
    // stores the choice when the database test accepts it.
    void Check_DbS1111111111(int code);

private:
    void tellNoWebHost();
    void tellNotSaved(const QString& failure);

    ShellContext m_ctx;
    vx::sys::DesktopOpener& m_opener;
    QString m_savingWindow;
};

}  // namespace vx::shell
