#pragma once
// The administration window's logic without widgets: the settings its
// controls show (loaded, checked, written back by OK), the backup of the
// named configurations, and the close with the workstation's restart.

#include "admin/admin_context.h"
#include "admin/admin_password.h"
#include "admin/config_tree.h"
#include "admin/convert_older.h"
#include "admin/version_test.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vx::sys {
class DesktopOpener;
}

namespace vx::admin {

// How a control's value is stored.
enum class SettingForm {
    Text,       // the text unchanged
    Whole,      // a whole number; anything else is refused before a write
    Position,   // list position from 0, "-1" for none
    Check,      // "1" ticked, "0" not
    Option,     // option 0, 1 or 2 of a group of three
    Protected,  // a secret text, sealed before it is stored
};

struct ConvSetting {
    const char* key;
    const char* control;
    int tab;
    SettingForm form;
    const char* def;     // the default; "@" starts a folder under the program folder
    QStringList items;   // the list of a Position control, the options' captions
    bool shown = true;   // false: the control exists but is never visible
};

// An entry of the rights tree: its code, its setting, its text number, its
// default (1 on, 0 off) and its root (0 rights, 1 options).
struct RightEntry {
    const char* code;
    const char* key;
    int text;
    int def;
    int root;
};
// The entries in the order the tree shows them.
const std::vector<RightEntry>& rightsEntries();

// Every setting with a control, in the order of the table the window shows.
const std::vector<ConvSetting>& convSettings();

// The tab positions of the window.
enum ConvTab {
    TabOptions = 0,
    TabDBases = 1,
    TabImport = 2,
    TabArchive = 3,
    TabStore = 4,
    TabSettings = 5,
    TabInstall = 6,
    TabMachines = 7,
};

class ConvModel {
public:
    explicit ConvModel(AdminContext ctx);
    // The tree calls back into this model.
    ConvModel(const ConvModel&) = delete;
    ConvModel& operator=(const ConvModel&) = delete;

    // The load: opens what the start-up has not, imports an earlier
    // installation's rows, fills every value from the settings (a stored
    // value the control cannot show takes its default, with a message), and
    // says which main databases are not configured. Returns the opening tab.
    int Form_Load();

    // A control's value in its stored form ("1"/"0" for a check, the
    // position's number for a list, the clear text of a protected one).
    QString value(const QString& control) const { return m_values.value(control); }
    void setValue(const QString& control, const QString& v) { m_values.insert(control, v); }

    // InitTreeOptions: every entry from its stored setting (a missing one
    // stored with its default); checked when the stored number is not 0.
    void InitTreeOptions();
    // SaveTreeOption: every entry written as "1" or "0".
    void SaveTreeOption();
    bool right(const QString& key) const { return m_rights.value(key); }
    void setRight(const QString& key, bool on) { m_rights.insert(key, on); }

    // The language columns of table Languages (the list Lang_Combo).
    const QStringList& languages() const { return m_languages; }
    // The currency IDs of Config.mdb (the list DBCombo1).
    const QStringList& currencies() const { return m_currencies; }

    // The four database paths in the order catalogue, offers, glazing, store.
    QStringList databasePaths() const;
    // "" when the path names a database of its kind; else why not (missing,
    // not configured, another kind).
    QString databaseProblem(int kind) const;

    // The OK button: checks every value first (a value that is not what its
    // setting needs is named in a message and nothing is written), then
    // writes the settings, applies the archive folder rule, reads the four
    // paths back and writes the backup of section Config. false after a
    // refusal or a failure (reported).
    bool Command_OK_Click();
    // The control whose value the last OK refused; empty when none was.
    const QString& refusedControl() const { return m_refused; }
    // The four path settings read back into the program state.
    void Command_OK_paths();

    // The backup's file name for a moment and its text for section Config.
    static QString backupFileName(const QString& utilFolder, const QDateTime& when);
    static QString Config_Backup_Reg(const QList<QPair<QString, QString>>& config);

    // The close: closes the databases, reads the four paths back (storing
    // the defaults of glazing and store), and starts the workstation with
    // "1" when it handed over ("Program started" 1) or when this start came
    // from its refusal (" 10 ") and the four databases now are of their
    // kinds. A " 10 " start whose databases are still not usable says so and
    // starts nothing. Returns true when the workstation was started.
    bool Form_Unload();

    // The password change of the settings tab; shows its own messages.
    // Returns true when the password changed.
    bool Command1_Click(const QString& oldEntry, const QString& newEntry, const QString& newAgain);

    // Languages Export: the table as a workbook in the reports folder, opened
    // for the user (.ods for OpenOffice/LibreOffice, else .xlsx). An empty
    // table gives nothing. Returns the file written.
    QString LangExport_Click();
    // Languages Import: the chosen workbook (.xlsx, .ods, .csv, .xls) checked
    // whole, then put in place of the table in one transaction; the texts
    // and the language list follow. false when nothing changed.
    bool LangImport_Click();
    // Load Default, after the user agrees: the whole section Status goes
    // (rights and options return to their defaults) but for the program
    // folder, the currency and the four database paths. true when done: the
    // program then ends at once, without its close.
    bool CommLoadDef_Click();
    // Import main settings: rows 4, 8 and 68 of another work database's
    // options (never the password row). false when cancelled or failed.
    bool CommLoadSeting_Click();
    // The program ends without its close (Load Default).
    void endWithoutClose() { m_closed = true; }
    // The close ran, or the program ends without it.
    bool ended() const { return m_closed; }

    // The store tab's commands on the store database of StoreDbPath, after
    // the user agrees; both statements of a command in one transaction.
    // Names: "Del_Nomen", "Null_Nomen", "Null_In_Doc", "Null_Out_Doc".
    // true when the store changed.
    bool storeCommand(const QString& name);

    // The structure listing of the database at path as a workbook in the
    // reports folder, opened for the user; a failure is shown and the lines
    // written so far are still left. Returns the file written.
    QString ExportDBStructura_Click(const QString& path);
    // Export DB Format: the user chooses an existing database to list.
    QString Command8_Click();

    // Open Database of the older-languages frame: lists the language columns
    // of the chosen work database (a table without rows keeps the list).
    // false when cancelled or refused.
    bool Command6_Click();
    // The list ImportOlMainList and the database that filled it (its tag).
    const QStringList& oldLanguages() const { return m_oldLanguages; }
    const QString& oldLanguagesPath() const { return m_oldLanguagesPath; }
    // Copies one language column of the source into table Languages in one
    // transaction; the texts and the language list follow. false (with a
    // message) when nothing changed.
    bool ImportLangOldMAIN(const QString& sourcePath, const QString& language);
    // Import selected: each chosen entry of the list, one after the other.
    int ImportOldLangCo_Click(const QStringList& selected);

    // The store items made from the catalogue, after the user agrees, in one
    // transaction on the store. true when the run completed.
    bool Fill_From_Vexlan_Click();

    // ClrOiD: the variable "oID" of every offer of the offers database at
    // path emptied, in one transaction. A path that is empty, missing or no
    // offers database of the current structure changes nothing. true when
    // the offers were written.
    bool ClrOiD(const QString& path);
    // MastAdmClr of the node menu: ClrOiD on the path after the "=" of the
    // node's text.
    bool MastAdmClr_Click(const QString& nodeText);
    // Install a database by internet: starts this program again (from the
    // folder of the programs) with "10 2" and ends this one at once. A start
    // that fails is said and this one stays. true: end.
    bool Command16_Click();
    // Upgrade the databases of a folder (convDir): each "*.mdb" file of
    // folder passes the structure check with the upgrade allowed (the user
    // asked for each); the upgrade's own backups are passed over. Returns the
    // files checked.
    int Command18_Click(const QString& folder);

    // Convert Databases: an older or Jet database picked by the user (or
    // given by Connect) converted by the converter program in place, into
    // a new file, or appended into configuration config's database of its
    // kind; then the offer to point that configuration's node at the result.
    ConvertOlderResult Convert6To7_Click(int config, const QString& source = QString());
    // The converter program; null: Convert Databases says it cannot start.
    ConverterProgram* converter = nullptr;
    // The append into a database of the same kind; null: not offered.
    CopyDatabaseInto copyDatabaseInto;

    // What the version test of the catalogue table import needs: this
    // window's dialogs, the texts of "Convert_VarFunction", the program
    // folder's Convert.log, the clock and the program's version.
    VersionTestServices versionTestServices() const;

    // The folder buttons ("..." beside a folder field): the chosen folder
    // into the field; a cancel leaves what was typed. Names: the buttons
    // CentMachineFolderCommand, Command10, Command11Ar, Command17, Command19.
    bool folderButton(const QString& button);
    // The field a folder button fills; empty for another name.
    static QString folderField(const QString& button);
    // The viewer program: chosen, shown and stored at once (OK does not).
    bool Command11_Click();
    // A font dialog preset with a family and size; false when cancelled.
    // Null: no dialog, every font command ends at once.
    std::function<bool(QString& family, double& size)> chooseFont;
    // The window's font: the chosen name shown and made the program's.
    bool Command4_Click();
    // The label font: preset from the two label texts (a size that is no
    // number ends it before the dialog); the chosen name (when not empty)
    // and size become the texts. true when changed.
    bool Command14_Click();
    // Command14's caption: the label font name, a blank and its size.
    QString labelFontCaption() const;
    // What a cutting machine's choice shows: the port frame, and for the
    // machines with a serial line their port string (set again) and whether
    // the angle and check boxes show.
    struct MachineView {
        bool portFrame = false;
        bool machineChecks = false;
    };
    MachineView CutMachines_Click(int index);
    static MachineView machineView(int index);

    // The hidden diagnostic listing: every entry of section Status, then of
    // section Config, as "key=", three tabs, the value and CR LF.
    QString settingsListing() const;
    // The archive folder's write test: the store template copied into the
    // folder and removed again; false, with a message, when that fails.
    bool TestArchivePath(const QString& folder);
    // The hidden archive button: a file chosen in the archive folder makes
    // its folder the archive folder, which is then tested.
    bool Arch_Rath_Com_Click();

    // Opens a finished workbook for the user; null: saved only.
    vx::sys::DesktopOpener* opener = nullptr;

    // The configuration tree of the database tab.
    ConfigTree& tree() { return m_tree; }
    // The kind the database commands act on: -1 none, else 0..3.
    int SelectedDbKind = -1;

    AdminPassword& password() { return m_password; }
    void setPassword(const AdminPassword& p) { m_password = p; }
    const AdminContext& context() const { return m_ctx; }
    // The Conv text number n in the current language.
    QString text(int number) const;
    QString programPath(const QString& defOrFolder) const;

private:
    QVariant status(const QString& key, const QVariant& def);
    QString defaultOf(const ConvSetting& s) const;
    void loadValue(const ConvSetting& s);
    bool checkValues();
    void followLanguageTable();

    AdminContext m_ctx;
    ConfigTree m_tree;
    AdminPassword m_password = AdminPassword::none();
    QHash<QString, QString> m_values;
    QHash<QString, bool> m_rights;
    QString m_refused;
    QStringList m_languages;
    QStringList m_currencies;
    bool m_closed = false;
    QStringList m_oldLanguages;
    QString m_oldLanguagesPath;
};

}  // namespace vx::admin
