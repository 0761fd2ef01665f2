#pragma once
// The logic of the import window "ImportStandard": the thirteen modes, the
// source, the list of the mode's keys with its selection, the import run
// and the reload of the calling window. One controller lives for the whole
// program: the source, its path and the mode outlive the window.

#include "catalogue/import/import_source.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vx::common {
struct ProgramState;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::catalogue {

struct ImportServices {
    vx::common::ProgramState* state = nullptr;  // CatalogDb, rights, language
    std::function<void(const QString& message, int code)> log;
    std::function<QString(const QString& window, int n)> langText;
    vx::ui::Dialogs* dialogs = nullptr;
    QString tempRoot;  // where source copies go (empty: the system's)
    // ImportHardwareCatalog: reads a supplier list into a catalogue database
    // (the kits, their cells and accessories); false when it failed. Unset
    // while no reader exists: the supplier-list kind is then not offered.
    std::function<bool(const QString& listPath, const QString& catalogueDb)> ImportHardwareCatalog;
    // After a run, with the open catalogue's tables it wrote to other than
    // the listed one (the caller reads that): the refuse groups, accessories,
    // profiles and kits brought along, for the other windows that list them.
    std::function<void(const QStringList& tables)> tablesChanged;
};

// What a calling window gives: its own load (it reads its table again) and
// the options panel's filler of its list. A caller closed since it called
// is passed over.
struct ImportCaller {
    std::function<void()> load;
    std::function<void()> fillPanel;
    std::function<bool()> isOpen;
};

struct ImportMode {
    int mode;
    int caption;         // the window's text
    const char* table;
    const char* listed;  // the listed and ordering column
};
// The mode's row (modes 1 to 13), or null.
const ImportMode* importMode(int mode);

class ImportController {
public:
    explicit ImportController(ImportServices services);
    ~ImportController();
    ImportController(const ImportController&) = delete;
    ImportController& operator=(const ImportController&) = delete;

    // What an import button does once its window's right is checked: sets the
    // mode and the caller, then lists the remembered source.
    void start(int mode, ImportCaller caller);
    int StartImpFrom = 0;
    QString List2_db_Name;
    // LoadOlddb: lists the current source for the mode and sets the caption.
    void LoadOlddb();
    // Fill_List2: the mode's keys of the source.
    void Fill_List2();
    // Open_List2 with the catalogue kind: the file dialog, then openSource.
    void Open_List2_Click();
    // Takes path as the source (the dialog's choice); false when refused,
    // with a message naming the file.
    bool openSource(const QString& path);
    // The supplier-list kind: the file dialog, then openSupplierList(path).
    void openSupplierList();
    // Builds <list without extension>.mdb from the empty catalogue template
    // and the list, in a temporary file renamed into place when complete,
    // and takes it as the source. An existing file is replaced only on Yes,
    // never one of the program's own databases. False when nothing changed.
    bool openSupplierList(const QString& listPath);
    bool supplierListsReadable() const { return bool(m_s.ImportHardwareCatalog); }
    // CommImport_Click: imports the selected items.
    void CommImport_Click();

    // --- what the window shows ---
    QString caption;
    QString Text1;
    QStringList items;
    QList<bool> selected;
    bool UpdateStand = false;
    int Combo_file_type = 0;
    // The lines of the last run about named kits.
    QString PendingSets;
    const ImportSource& source() const { return m_source; }
    // A window (re)load: the list empty, "Update existing" off, kind 0.
    void Form_Load();
    QString text(int n) const;
    // The setting "Show tooltips".
    bool showTooltips() const;

    // The question after a run whose items name kits.
    static QString setsQuestion();

private:
    void reload();
    // After the kits' step failed: what the run saved and which named kits
    // the open catalogue still lacks.
    void reportKitsNotImported(const QList<int>& done, const QStringList& kits);
    void logError(const QString& where, const QString& description);

    ImportServices m_s;
    ImportCaller m_caller;
    ImportSource m_source;
};

}  // namespace vx::catalogue
