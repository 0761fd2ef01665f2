#pragma once
// The importers of the catalogue import window: one run copies the chosen
// records of one mode from the source into the open catalogue, with what
// they name. Each importer throws ImportFailure; the caller (the window's
// controller) holds the transaction and a savepoint per chosen item, so a
// failing item leaves nothing behind.
//
// Conflicts: keys ignore letter case. A chosen record that the open
// catalogue holds is overwritten only with "Update existing" ticked and the
// right to change; otherwise it gets the exists notice and stays. What an
// import brings along (profiles, accessories, refuse groups, kits) is only
// ever added.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace vx::db {
class Database;
}

namespace vx::catalogue {

class TableCopy;

// The window's language texts and the log it writes to.
struct ImportEnv {
    vx::db::Database* catalogue = nullptr;
    vx::db::Database* source = nullptr;
    // LogMessage with an empty element text and the context flag on.
    std::function<void(const QString& message, int code)> log;
    // LangText("ImportStandard", n, "").
    std::function<QString(int n)> text;
    bool update = false;            // "Update existing"
    bool mayChange = false;         // the right "Change DBase"
    bool mayChangeStandard = false; // the right "Change standard"
};

inline constexpr const char* kImportWindow = "ImportStandard";
inline constexpr int kNoticeCode = 5003;

// Texts of the window "ImportStandard" that this code uses.
enum ImportText {
    kTxtListFailed = 2,
    kTxtFrameExists = 3,
    kTxtExistsEnd = 4,
    kTxtRecordExists = 5,
    kTxtAddOnExists = 6,
    kTxtAccessoryExists = 7,
    kTxtDialogTitle = 8,
    kTxtProfileMessage = 9,
    kTxtImported = 10,
    kTxtImportedEnd = 11,
    kTxtNotFoundEnd = 22,
    kTxtSourceKit = 23,
    kTxtSourceKitEnd = 24,
    kTxtCatalogueKit = 25,
    kTxtCatalogueKitEnd = 26,
    kTxtAccessoryHeld = 27,
    kTxtAccessoryHeldEnd = 28,
    kTxtProfileNotFoundEnd = 29,
    kTxtProfileHeld = 30,
    kTxtProfileHeldEnd = 31,
    kTxtSetHeld = 32,
    kTxtSetHeldEnd = 33,
    kTxtUpdateExisting = 39,
    kTxtImportButton = 40,
    kTxtOpenTip = 41,
    kTxtOtherProfileTable = 52,
    kTxtOwnCatalogue = 53,
    kTxtUnusable = 54,
    kTxtOtherKind = 55,
    kTxtNoTable = 56,
    kTxtKitCell = 57,
    kTxtNoChangeRight = 58,
    kTxtNoAddRight = 59,
    kTxtNotSaved = 60,
    kTxtSupplierList = 61,
    kTxtReplaceFile = 62,
    kTxtOwnDatabase = 63,
    kTxtListFailed2 = 64,
    kTxtImportedBeforeKits = 65,
    kTxtKitsNotImported = 66,
};

// A failure of one importer: its name and the description.
class ImportFailure : public std::runtime_error {
public:
    ImportFailure(QString member, QString description);
    const QString& member() const { return m_member; }
    const QString& description() const { return m_description; }
    // "Error <member>:  - <description>"
    QString logLine() const;

private:
    QString m_member;
    QString m_description;
};

class ImportRun {
public:
    explicit ImportRun(ImportEnv env);
    ~ImportRun();
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // The importer of a mode (1 to 13) for one listed key: true when the
    // record was added or overwritten.
    bool importItem(int mode, const QString& key);
    // The name of a mode's importer ("ImportFrames", ...).
    static QString memberName(int mode);

    // ---- referenced records ----
    void ImportBrGr(const QString& extBrGr);
    void ImportAccessKit(const QString& Accessories_Str, const QString& MessageString);
    bool ImportKit(const QString& KitName);
    // Adds the kits that the pending lines name and the open catalogue lacks,
    // and those that their cells name in turn.
    void ImportSets();

    // ---- standards ----
    // A standard the open catalogue holds and keeps (not updated) still
    // brings what its rules name and the catalogue lacks, and notes its kits.
    bool ImportStandard(const QString& StandName);
    void ImportProfiles(const QString& Prof_Str, const QString& MessageString);

    // ---- record importers ----
    bool ImportFrames(const QString& id) { return importItem(2, id); }
    bool ImportWings(const QString& id) { return importItem(3, id); }
    bool ImportBeams(const QString& id) { return importItem(4, id); }
    bool ImportAccessories(const QString& id) { return importItem(5, id); }

    // The lines about named kits, each ended by CR LF, and the kits' names.
    QString PendingSets;
    QStringList pendingKits;

    const ImportEnv& env() const { return m_env; }
    // The open catalogue's tables that this run wrote to, by name.
    QStringList writtenTables() const;

private:
    struct RecordTable;
    bool importRecord(const RecordTable& t, const QString& id);
    void noteKit(const QString& kit, const QString& message);
    void bringWhatRulesName(const QString& StandName);
    void addPending(int before, const QString& kit, int after, const QString& message);
    TableCopy& table(const QString& name, const QString& key);
    bool heldAsProfile(const QString& id, const QString& except = QString());
    void notice(const QString& text) const;
    QString text(int n) const;

    ImportEnv m_env;
    std::map<QString, std::unique_ptr<TableCopy>> m_tables;
    bool m_groupAdded = false;  // ImportBrGr writes without a TableCopy
};

}  // namespace vx::catalogue
