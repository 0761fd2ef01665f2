#pragma once
// The machining-operations window's logic (Table_Accessories_Operations):
// the operations texts of the catalogue's accessories, the machining-centre
// settings file and the per-user settings of the drawing and the exports.
// The widget is a thin view over this model.

#include "common/office/office_output.h"
#include "production/operations/urban_workbook.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vx::db {
class Database;
}

namespace vx::production {

// What the window needs of the program: settings, the log, texts, the main
// window's save, the drawing, the machine-file export and the file dialog.
class OperationsWindowHost {
public:
    virtual ~OperationsWindowHost() = default;
    // A missing key is stored with its default (GetStatusSetting).
    virtual QVariant GetStatusSetting(const QString& key, const QVariant& def) = 0;
    virtual void SaveStatusSetting(const QString& key, const QVariant& value) = 0;
    virtual void LogMessage(const QString& message) = 0;  // code 0
    virtual QString languageText(int n) = 0;              // the window's texts
    virtual void saveModule() = 0;                         // the main window's save (prices the module)
    virtual void DrawModulOperations() = 0;
    // The Urban machine files of the open module under name; false when the
    // export refused or failed (it has logged why).
    virtual bool ExportUrbanMachineFile(const QString& name) = 0;
    virtual QString machineFileName() = 0;                 // offer id "-" module id
    // The main window's open dialog with a title; empty for Cancel.
    virtual QString chooseFile(const QString& title) = 0;
    // A message box with OK, and another window's language text.
    virtual void msgBox(const QString& text) = 0;
    virtual QString formText(const QString& form, int n) = 0;
};

struct OperationsWindowServices {
    db::Database* catalogDb = nullptr;
    QString utilFolder;
    bool mayAddDatabase = false;     // "Add DBase"
    bool mayChangeDatabase = false;  // "Change DBase"
    common::OfficeContext* office = nullptr;
    OperationsWindowHost* host = nullptr;
};

inline const char* kOperationsWindow = "Table_Accessories_Operations";

class OperationsWindowModel {
public:
    explicit OperationsWindowModel(OperationsWindowServices s) : m_s(std::move(s)) {}

    // --- Dovir and Settings tabs (the settings file's 17 lines) ---
    QString mullionLeftDown, mullionRightUp;                       // lines 1, 2
    int frameDirection = -1, hBeamDirection = -1, vBeamDirection = -1;  // -1: nothing chosen
    bool screwFrames = false, screwWings = false, screwMullions = false;
    QString screwMullionsMm, screwWingsMm, screwFramesMm;          // lines 9 to 11
    QString locks, cutPositionSize;                                // lines 12, 13
    bool loadWingDrainage = true;                                  // line 14 and a per-user setting
    QString screwColorMullionsMm, screwColorWingsMm, screwColorFramesMm;  // lines 15 to 17
    // --- per-user switches ---
    bool drawFrames = true, drawHBeams = true, drawVBeams = true, showToolNumbers = false;
    bool changeMullionScrewing = false, addColorIndex = false;
    int expCsvFormat = 1;  // 0 "Text", 1 "ASCII", 2 "Unicode"

    // Form_Load: the per-user switches, then the file when there is one.
    void load();
    // A direction chosen (line 3, 4 or 5): its per-user setting is saved at once.
    void chooseDirection(int line, int index);
    // A switch saved at every change: "DrawOPFr", "DrawOPHB", "DrawOPVB",
    // "showToolN", "ChangeMullScrew", "OperationScrewingFrame" ...
    void setSwitch(const QString& key, bool on);
    // The 17 lines as the controls hold them.
    QStringList settingsLines() const;
    // OK: the file written (the lock-accessory cache emptied), then the three
    // settings saved; false when the file could not be written (logged, the
    // settings then not saved).
    bool ok();
    // "^ v": the mullion lists exchanged, then OK.
    bool swapMullionLists();
    // "Draw Operations": the module saved, then drawn.
    void drawOperations();
    // "File": the module saved, then its Urban machine files written; false
    // (logged) while that export is not there.
    bool machineFile();
    // "ExportUrban" / "ImportUrban". A file of another kind is refused in a
    // box with the program's text for it (text 29 of "Tests"), a heading with
    // no rows in a box with text 97; other failures are logged.
    QString exportUrban();
    UrbanImport importUrban(const QString& path);

    // --- Accessories tab ---
    struct Accessory {
        QString id, name, group, operations;
        QStringList columns;  // the grid's columns, accessoryGridFields() in order
    };
    static const QStringList& accessoryGridFields();
    enum class Filter { All, Group, WithOperations };
    enum class Order { None, ById, ByName };
    QStringList groups() const;
    QList<Accessory> accessories(Filter filter, const QString& group, Order order) const;
    // Save: the accessory's operations text as typed (empty, not null, for
    // an empty box); a text that is what the accessory holds writes nothing,
    // so a Null shown as an empty box stays Null. Without "Change DBase"
    // text 30 is logged, nothing changes.
    bool saveOperations(const QString& accessoryId, const QString& text);
    // New (hidden): without "Add DBase" text 29 is logged.
    bool newRecord();
    bool newRecordPending() const { return m_newRecord; }

private:
    void error(const QString& label, const QString& description);
    QVariant setting(const char* key, int def);
    OperationsWindowServices m_s;
    bool m_newRecord = false;
};

}  // namespace vx::production
