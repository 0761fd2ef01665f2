#pragma once
// The main program's start-up (the main window's MDIForm_Load): refusals,
// rights and options, the work database check with repair and compaction,
// the local and the four shared databases, the shared cursors, and the
// first-start settings restore.

#include "shell/main_placement.h"
#include "shell/shell_context.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vx::database {
struct UpgradeServices;
}
namespace vx::settings {
class SettingsStore;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::shell {

class MainFormModel;

enum class StartOutcome {
    Loaded,          // the main window may be shown
    SecondInstance,  // refused: the program already runs
    AdminRunning,    // refused: the administration program runs
    NotConfigured,   // a database is not configured or missing: the administration program was started
    Refused,         // a database was refused by its test; the administration program was started
                     // unless the database is one of its place refused for its version
    FolderUnusable,  // the program folder cannot be created or prepared, or one of its own databases
                     // (language, configuration, work) cannot be used: one message, nothing else
};

// The steps that belong to the main window's widgets and to subsystems that
// come later. A hook left empty is skipped.
struct StartupHooks {
    std::function<void(const MainPlacement&)> applyPlacement;
    std::function<void(const QString&)> setCaption;
    std::function<void(bool busy)> setBusy;
    std::function<void()> clearClipboard;
    std::function<void(const QString& fontName)> applyFont;
    // Module storage: the new module's record; the module left in the work database.
    std::function<void()> Modul_Propertis_New;
    std::function<void()> Modul_propertis_Recovery_load;
    // The options panel's last choices, its mode and data controls; the tools palette's place.
    std::function<void()> restoreOptionsPanel;
    std::function<void()> placeToolsPalette;
    // The archive checks of the offers and store databases.
    std::function<void()> Check_for_Offer_Archive;
    std::function<void()> Check_for_Store_Archive;
    // Shows the settings-restore window with the focus; returns its IsRestoreFiles.
    std::function<bool()> showRestore;
    std::function<void()> hideRestore;
    std::function<void()> showInfoForm;
    std::function<void()> Uniform_if_color_in_hardware;
};

// The kind word ("catalog", "offers", "glasses", "store") that a database's
// marker names, read without changing the file; empty for a file that is no
// readable database or carries no marker.
QString databaseMarkerKind(const QString& path);

class MainStartup {
public:
    // programName: the executable's file name without its extension.
    MainStartup(ShellContext ctx, MainFormModel& form, StartupHooks hooks, QString programName);

    StartOutcome MDIForm_Load(const QString& commandLine);

    // " 1 " in the padded command line: the administration program started us.
    static bool startedByAdmin(const QString& commandLine);
    // A folder that holds none of the three local databases is a first start.
    static bool isNewProgramFolder(const QString& folder);

    // The four shared databases, in the order catalogue, offers, glazing, store.
    StartOutcome openDatabases();

    // A program folder whose settings were lost (deleted, a new user account,
    // a damaged file set aside) while its databases are still there: the
    // empty database paths are pointed at them. Returns the paths it set.
    static QStringList adoptFolderDatabases(const QString& folder, vx::settings::SettingsStore& store);

    // The steps' failures logged, in order (also written to the message log).
    const QStringList& failures() const { return m_failures; }

private:
    template <typename Fn>
    bool step(const QString& name, Fn&& fn, const QString& path = QString());
    void fail(const QString& name, const std::exception* e, const QString& path);
    vx::database::UpgradeServices upgradeServices() const;
    // The services of a step that works on one file: a failure line of the
    // database code goes to the log as it is, and the user gets one message
    // box for the file that names it and says what to do.
    vx::database::UpgradeServices upgradeServicesFor(const QString& file);
    // The one message box of a file that cannot be used at start-up; false
    // when the file was reported already. While the program folder's own
    // databases are tried the files are gathered instead, and
    // reportGatheredFiles shows them all in one box.
    bool reportUnusableFile(const QString& file, const QString& detail);
    bool reportGatheredFiles();
    bool prepareProgramFolder();
    QVariant status(const QString& key, const QVariant& def);
    // Starts the administration program with "10 1"; failures are logged.
    void askForConfiguration();

    ShellContext m_ctx;
    MainFormModel& m_form;
    StartupHooks m_hooks;
    QString m_programName;
    QStringList m_failures;
    QStringList m_reportedFiles;
    bool m_gatherFiles = false;
    QList<QPair<QString, QString>> m_gathered;  // file, detail
    std::vector<std::unique_ptr<vx::ui::Dialogs>> m_stepDialogs;
    bool m_repairWork = true;
};

}  // namespace vx::shell
