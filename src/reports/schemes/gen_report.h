#pragma once
// Gen_Report: the recalculation run behind the reports, the production order
// and the scheme documents. Each module of a selection is opened into the
// work table, recalculated, stamped with its production dates when asked and
// its bill of materials added to the report tables.
//
// The user's construction is kept before the first module opens and put
// back at the end, whatever the run met, with input blocked meanwhile: the
// run never leaves another module in the user's drawing. The selection is
// read whole first, so a bad item refuses the run before anything changes.

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace vx::db {
class Database;
}

namespace vx::reports {

class ReportRun;

struct ModuleRef {
    int32_t offerId = 0;
    int32_t modulId = 0;
    bool operator==(const ModuleRef&) const = default;
};

// An item the bill of materials left out of a module (logged there).
struct ReportSkippedItem {
    ModuleRef module;
    int32_t elementId = 0;
    int32_t code = 0;
    QString item;
    bool operator==(const ReportSkippedItem&) const = default;
};

// A step on the report tables: the rows of the module in the work table
// added, or the tables priced.
struct TablesStep {
    bool ok = false;  // false: the tables are as before the step (logged)
    QList<ReportSkippedItem> skipped;  // the pricing's carry no module
};

// What the run uses of the workstation; the shell implements it, tests fake it.
class GenReportHost {
public:
    virtual ~GenReportHost() = default;

    virtual db::Database* offersDb() = 0;
    // The open module (0 or less: none) and its lock.
    virtual int32_t currentOfferId() const = 0;
    virtual int32_t currentModulId() const = 0;
    virtual bool openModuleLocked() const = 0;
    // The settings the run reads: GetStatusSetting, and the program's
    // "ShowMakeDates" and automatic export mode.
    virtual QVariant statusSetting(const QString& key, const QVariant& defaultValue) = 0;
    virtual int32_t ShowMakeDates() const = 0;
    virtual bool AutomaticExportMode() const = 0;
    // ReportTitle: what the report tables hold. Set once the run is over,
    // and only when it changed the tables: the selection; empty when a
    // failure left them half-filled; after a scheme document, the last
    // module whose priced rows are in them ("12(3)"), or empty.
    virtual void setReportTitle(const QString& title) = 0;

    virtual void blockInput(bool blocked) = 0;
    // The user's construction as it stands (record, rows, selection, changed
    // flag); put back recalculated and drawn.
    virtual void keepUserModule() = 0;
    virtual void putBackUserModule() = 0;

    // Module storage; false when nothing was stored or opened (logged).
    virtual bool Modul_save() = 0;
    virtual bool Modul_open(int32_t offerId, int32_t modulId) = 0;
    // Calc_From(1, 0): the whole open module.
    virtual void Calc_From() = 0;
    // False when the dates could not be written (logged).
    virtual bool setModulDates(int32_t offerId, int32_t modulId, const QString& start, const QString& period) = 0;
    // False when the tables could not be emptied (logged).
    virtual bool Clear_Report_Tables() = 0;
    // The module's rows, not priced yet.
    virtual TablesStep Fill_Report_Tables(bool cars) = 0;
    // The pricing pass over every row in the tables. It ends each fill in
    // the single-module runs; here it runs once after the last module, as
    // each module's own pass would price all rows before it again.
    virtual TablesStep priceReportTables() = 0;

    // LogMessage(text, "", 0, true).
    virtual void logError(const QString& text) = 0;
};

// The scheme document of ReportKind 4: opened from the Scheme template
// before the first module, one module written by the procedure of the
// document kind, the end template appended after the last.
class SchemeDocumentWriter {
public:
    virtual ~SchemeDocumentWriter() = default;
    virtual bool open() = 0;
    // SchemeTableNo: the module's first table number; the writer adds the
    // further tables it made. False: the module's text failed (logged there).
    virtual bool writeModule(int16_t documentKind, int32_t& SchemeTableNo) = 0;
    virtual void appendEnd() = 0;
    // A run that ended at an error: the document is left for the user as far
    // as it got, without the end template.
    virtual void leaveAsWritten() = 0;
};

// The production-line offer files of the automatic export mode: gathered
// module by module before each opens, written after the last.
class ProductionLineExport {
public:
    virtual ~ProductionLineExport() = default;
    struct Gathered {
        enum class Status {
            Gathered,
            // The run ends (error says why): a read failed, or the module
            // has no row in the offers database.
            Failed,
        } status = Status::Failed;
        // The module's Modul_Robot as a whole number: 1 a robot-line module,
        // 0 (or missing) none, left out by a robot-only run.
        int32_t Modul_Robot = 0;
        // False: the price line holds what the price scheme gave before a
        // failure (logged).
        bool priceComplete = true;
        QString error;
    };
    // A run starts: whatever an earlier run gathered is dropped.
    virtual void begin(db::Database* offersDb) = 0;
    // The module's robot line, and with OfferFilesExport its price and
    // contents lines.
    virtual Gathered gather(int32_t offerId, int32_t modulId, bool OfferFilesExport) = 0;
    // Writes the files under the selection's name. False on a failure, with
    // *error naming it; files written before it stay.
    virtual bool write(const QString& selection, QString* error) = 0;
};

struct GenReportOptions {
    int16_t ReportKind = 2;    // 1 production order, 2 report dialog, 4 scheme document
    int16_t documentKind = 0;  // kind 4: 2 objects, 3 brief scheme, else the scheme
    int16_t restore = 0;       // 0: the open unlocked module is saved first
    int16_t robotOnly = 0;     // -1: in the automatic export mode, robot modules only
    QString start;             // production start date; empty: no dates
    QString period;
    SchemeDocumentWriter* document = nullptr;   // none: kind 4 is not available
    ProductionLineExport* lineExport = nullptr; // none: nothing gathered
    // The caller's report run: its OfferFilesExport asks for the offer files;
    // its RobotModulesFound is set when a robot-line module is met (the run
    // never clears it). None: no files, and the robot flag is not kept.
    ReportRun* context = nullptr;
};

struct GenReportResult {
    enum class Status {
        Completed,     // every module's rows are in the report tables
        Incomplete,    // some modules failed or left items out (see failed, skipped, linePriceIncomplete)
        Refused,       // a bad selection, or a run already going: nothing changed
        NotAvailable,  // the document or production-line part is not built: nothing run
        Failed,        // the run ended at an error (logged); the user's module is back
    } status = Status::Failed;
    QString reason;              // Refused, NotAvailable, Failed: why
    QList<ModuleRef> run;        // modules whose rows went into the report tables, in order
    QList<ModuleRef> failed;     // opened, filled or stamped without success
    QList<ModuleRef> notRobot;   // left out by the robot-only flag
    QList<ModuleRef> linePriceIncomplete;  // their offer-file price lines hold partial values (logged)
    QList<ReportSkippedItem> skipped;
    bool userModuleSaved = false;  // the open module was saved before the run
    // Not empty: the production line's offer files were not written (logged),
    // though the report tables are as the status says; why.
    QString lineFilesError;
};

GenReportResult Gen_Report(GenReportHost& host, const QString& selection, const GenReportOptions& options);

// The run's own error line: "Error Gen_Report:  - " and why.
QString genReportError(const QString& description);

}  // namespace vx::reports
