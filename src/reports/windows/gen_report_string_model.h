#pragma once
// The Generate reports window's logic without widgets: the texts it shows,
// the Change ID combo, the report boxes, and the report run. The window
// (Gen_report_string) shows this state and forwards the user's actions; the
// program's services come through GenerateReportsHost, the sheet and
// document writers through their registries, so later writers plug in by
// registering and the run stays as it is.

#include "reports/run/report_run.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace vx::common {
struct ProgramState;
class UserSettings;
}  // namespace vx::common

namespace vx::reports {

// What a recalculation of the report tables came to.
enum class RecalcStatus {
    Completed,   // every module's rows are in the tables
    Incomplete,  // some modules or items were left out (logged): the reports go on
    Failed,      // nothing usable (refused, not available, ended at an error; logged)
};

// The program's services the run uses.
class GenerateReportsHost {
public:
    virtual ~GenerateReportsHost() = default;
    // MsgBoxOrLog: the answer (vbYes, vbNo, vbCancel), silentAnswer when
    // questions are off.
    virtual int ask(const QString& message, int buttons, int silentAnswer) = 0;
    // Gen_Report(selection, 0, 0, 0, "", "") in report mode 2: refills the
    // report tables, keeping and putting back the user's construction.
    virtual RecalcStatus recalculate(const QString& selection) = 0;
    virtual void logMessage(const QString& message, int32_t code) = 0;
    virtual void logEvent(const QString& message) = 0;
    // Hourglass and no input while the run runs.
    virtual void blockInput(bool blocked) = 0;
};

// The cutting optimisation as the run uses it (Optima_l_Form). A host that
// gives none leaves the optimisation box disabled.
class ReportOptimisation {
public:
    virtual ~ReportOptimisation() = default;
    // Shows the optimisation window with the pieces of the report tables (Fill_Optima_L_form(0)).
    virtual void show() = 0;
    // Start_Optima(1, bars, 0): 2 paired bars, 1 single bars; false when
    // the pass did not complete.
    virtual bool runPass(int bars) = 0;
    // Print1_Click(kind): the cutting plan of the pass.
    virtual void printPlan(int kind) = 0;
};

// The documents of the run, by the box that orders them
// ("CheckIrGlazing", "CheckBlindsDetails", "CheckMosquitoDetails"), and the
// assembly's kit-range document written before the assembly sheet
// ("Print_SpecifikaciaKitDiap").
using DocumentWriter = std::function<WriterResult(ReportRun& run)>;
class DocumentRegistry {
public:
    void add(const QString& name, DocumentWriter writer) { m_writers.insert(name, std::move(writer)); }
    bool has(const QString& name) const { return m_writers.contains(name); }
    const DocumentWriter* writer(const QString& name) const;

private:
    QHash<QString, DocumentWriter> m_writers;
};

// One report box of the window.
struct ReportBox {
    QString name;        // "Check1(0)", "CheckArcs", ...
    int captionText;     // language text of window Gen_report_string
    QString produces;    // sheet short name, or the document's name; empty for the optimisation
    bool document = false;
};
// The report boxes from top to bottom, then the optimisation and by-module boxes.
const QList<ReportBox>& reportBoxes();

struct GenerateRunResult {
    enum class Status {
        Done,                // the run went through (writers may have failed: see failed)
        Busy,                // a run is already going: this one is refused
        NothingToDo,         // no offer or module ticked, or no report ticked for the selection already calculated: the user is told
        BadSelection,        // the selection cannot be read: nothing recalculated
        Cancelled,           // Cancel at the recalculation question
        RecalcFailed,        // the report tables could not be refilled: no reports
        OptimisationFailed,  // a pass did not complete: notice 23, no workbook
        Failed,              // the run ended at an error (logged); a workbook started is finished
    } status = Status::Done;
    bool recalculated = false;
    QString workbookPath;    // the finished workbook, empty when none
    QStringList written;     // sheets and documents written, in run order
    QStringList failed;      // writers that failed or were incomplete
    QStringList skipped;     // what the writers left out
};

class GenerateReportsModel {
public:
    static constexpr const char* kForm = "Gen_report_string";
    static constexpr const char* kOptimisationBox = "Check1(4)";
    static constexpr const char* kByModuleBox = "CheckbyModul";

    GenerateReportsModel(common::ProgramState& state, common::UserSettings& settings, GenerateReportsHost& host);

    // The services and registries the run hands on (office, databases,
    // texts, clock); set before Form_Load.
    ReportRun& run() { return m_run; }
    SheetRegistry& sheets() { return m_sheets; }
    DocumentRegistry& documents() { return m_documents; }
    void setOptimisation(ReportOptimisation* optimisation) { m_optimisation = optimisation; }

    // Label7, Label9, Label1 and the combo from the state and the setting;
    // the captions of the boxes.
    void Form_Load();
    // Label7 and Label9 again: other windows open modules and refill the
    // report tables while this one stays loaded.
    void showOpenModuleAndTitle();

    QString text(int number) const;
    QString Label7() const { return m_label7; }
    QString Label9() const { return m_label9; }
    QString Label1() const { return m_label1; }
    // The tree's selection text (Label1).
    void setSelection(const QString& selection) { m_label1 = selection; }

    static QStringList changeIdItems();
    int changeIdIndex() const { return m_changeId; }
    // Change_ID_Combo_Click.
    void Change_ID_Combo_Click(int index);

    // A box can be ticked only when what it orders is built.
    bool isAvailable(const QString& box) const;
    // 0 clear, 1 ticked, 2 grey (counts as ticked where the run says so).
    int boxValue(const QString& box) const { return m_boxes.value(box, 0); }
    // The user's click; refused (false) for a box that is not available.
    // The optimisation and by-module boxes untick each other.
    bool setBox(const QString& box, int value);

    bool running() const { return m_running; }
    // Gen_Comm_MouseDown. When it ends, the user is told which sheets and
    // documents failed.
    GenerateRunResult Gen_Comm_MouseDown();

    // A procedure of the window that failed: "Error   Gen_report_string  <procedure> - <description>", code 2.
    void logFormError(const QString& procedure, const QString& description);

    // The run's state after the last run (keep list, sheet positions).
    const ReportRun& lastRun() const { return m_run; }

private:
    bool ticked(const QString& box) const { return boxValue(box) == 1; }
    bool tickedOrGrey(const QString& box) const { return boxValue(box) == 1 || boxValue(box) == 2; }
    bool anySheetBox() const;
    // Any report, document or the optimisation; the per-module box alone does nothing.
    bool anyBoxTicked() const;
    // The run itself: input blocked, CurAction set, until it ends.
    void runReports(GenerateRunResult& result);
    // The name the user knows a sheet or document by: its box's caption.
    QString reportName(const QString& name) const;
    bool recalculateTables(GenerateRunResult& result);
    void runWriters(GenerateRunResult& result);
    void runDocument(const QString& name, GenerateRunResult& result);
    void finishWorkbook(GenerateRunResult& result);
    void logError(const QString& what);

    common::ProgramState& m_state;
    common::UserSettings& m_settings;
    GenerateReportsHost& m_host;
    ReportOptimisation* m_optimisation = nullptr;
    ReportRun m_run;
    SheetRegistry m_sheets;
    DocumentRegistry m_documents;
    QHash<QString, int> m_boxes;
    QString m_label7, m_label9, m_label1;
    int m_changeId = 0;
    bool m_busyClick = false;
    bool m_running = false;
};

}  // namespace vx::reports
