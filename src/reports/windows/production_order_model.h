#pragma once
// The production order window's logic without widgets (Gen_report_string2):
// the tree of offers and modules with the locked ones bold and ticked, the
// production dates and period with their settings, the "Sch" button and the
// order run. Every step of the run goes through ProductionOrderHost, which
// the shell implements over the program's services and tests fake.
//
// The run stops before the materials sheet when a recalculation or an
// optimisation pass did not complete: the store documents and the locks
// must never come from an incomplete plan.

#include "reports/materials/material_sheets.h"
#include "reports/run/report_tree.h"
#include "reports/schemes/gen_report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace vx::common {
struct ProgramState;
class MessageLog;
class UserSettings;
}  // namespace vx::common
namespace vx::db {
class Database;
}

namespace vx::reports {

// How an optimisation pass ended, as the order reads it.
enum class OrderPassStatus { Completed, Incomplete, Stopped, Failed, Refused };

// The program's services the order uses, one per step of the run.
class ProductionOrderHost {
public:
    virtual ~ProductionOrderHost() = default;

    // MsgBoxOrLog: the answer; silentAnswer when questions are off.
    virtual int ask(const QString& message, int buttons, int silentAnswer) = 0;
    // LogMessage(message, "", code, context on).
    virtual void logMessage(const QString& message, int32_t code) = 0;
    virtual void logEvent(const QString& message) = 0;
    // Hourglass and no input while the run goes on.
    virtual void blockInput(bool blocked) = 0;

    // The open module: its ids (0: none) and its lock mark.
    virtual int32_t openOfferId() const = 0;
    virtual int32_t openModulId() const = 0;
    virtual bool openModuleLocked() const = 0;
    // Modul_save without asking; false when nothing was stored (logged).
    virtual bool Modul_save() = 0;

    // Gen_Report in mode 1 with the production-line flag set: the report
    // tables of the whole selection, the modules' production dates. Like
    // every Gen_Report below, it keeps the user's construction and puts it
    // back however it ends, so no step leaves another module open.
    virtual GenReportResult recalculate(const QString& selection, const QString& start, const QString& period) = 0;
    // Set by the recalculation when it met a robot module.
    virtual bool robotModulFound() const = 0;
    // Optima_l_Form loaded afresh with the export filter on: the pieces of
    // the report tables gathered. False when they could not be (logged).
    virtual bool showOptimisation() = 0;
    // Start_Optima(1, mode, -1): 2 paired bars, 1 single bars.
    virtual OrderPassStatus runOptimisation(int mode) = 0;
    // A new workbook, Print_Materiali(pos, " ", 1, 0) titled sheetTitle with
    // the store documents when storeDocuments, and the workbook left for the
    // user. The store step locks the modules the selection names.
    virtual MaterialsResult printMaterials(const QString& selection, const QString& sheetTitle,
                                           bool storeDocuments) = 0;
    // ExportAutoLineFiles; false on a failure (logged).
    virtual bool ExportAutoLineFiles() = 0;
    // SaveOptinizationIn_opt(-1, type, name): name in is the single-bar
    // file's name for the paired call, out the file's name (empty when the
    // plan had no bars). False when a file could not be written (logged).
    virtual bool SaveOptinizationIn_opt(int type, QString& name) = 0;
    // Print_OfertaOOficeTab(mode); false on a failure (logged).
    virtual bool Print_OfertaOOficeTab(int mode) = 0;
    // Gen_Report in mode 4 over the selection's robot modules, without dates.
    virtual GenReportResult robotScheme(const QString& selection) = 0;
    // The s14 texts of the single-bar plan (table Report), in row order.
    virtual QStringList planSawTags() = 0;
    // The saw centres' job files of the selection; false when the file was
    // not written, for a failure or because no piece could be sent (logged).
    virtual bool ExportDovirMachineFile(const QString& selection) = 0;
    virtual bool ExportUrbanMachineFile(const QString& selection) = 0;
    virtual bool ExportKabanMachineFile(const QString& selection) = 0;
    // Gen_Report in mode 4 over the selection with the production dates,
    // saving the open module first and putting it back at the end.
    virtual GenReportResult schemeDocument(const QString& selection, const QString& start, const QString& period) = 0;
};

// The saw centres a plan names, in the order their job files are written:
// each row counts for the first of ";1001;", ";1002;", ";1004;" it holds.
QStringList sawCentreTags(const QStringList& s14Texts);

// A period of whole days from 0, as typed (blanks around it allowed).
bool isWholePeriod(const QString& text);

struct ProductionOrderRun {
    enum class Status {
        Busy,                    // an order or a scheme is running: refused
        EmptySelection,          // text 8, or that the ticked ones are ordered already; nothing changed
        BadPeriod,               // the period is not a whole number from 0: refused naming its box
        SaveFailed,              // the open module could not be saved: nothing else done
        Declined,                // the answer was not Yes: only the save happened
        RecalcFailed,            // the report tables of the selection are not whole: no optimisation
        OptimisationIncomplete,  // a pass did not complete: no materials, store documents or locks
        MaterialsFailed,         // Print_Materiali gave a result other than 0
        Done,                    // every step ran (see the flags for what the steps came to)
        Failed,                  // ended at an error (logged)
    } status = Status::EmptySelection;
    MaterialsResult::StoreDocument storeDocument = MaterialsResult::StoreDocument::NotAsked;
    QStringList failedSteps;  // steps that failed (logged by them); the order went on after each
    QStringList sawCentres;   // tags whose job files were asked for
    QString notice;           // the closing notice, empty when none
};

class ProductionOrderModel {
public:
    static constexpr const char* kForm = "Gen_report_string2";
    // The texts this build adds beside the window's own.
    static constexpr const char* kOwnTexts = "ProductionOrder";

    struct Services {
        db::Database* offersDb = nullptr;
        common::UserSettings* settings = nullptr;
        common::MessageLog* log = nullptr;  // the tree's error lines
        std::function<QString(const QString& form, int number)> langText;
    };

    ProductionOrderModel(common::ProgramState& state, ProductionOrderHost& host, Services services);

    // Form_Load: the tree afresh, the date settings, today's date.
    void Form_Load();
    QString text(int number) const;
    QString ownText(int number) const;

    const ReportTree& tree() const { return m_tree; }
    QString Label1() const { return m_label1; }
    // TreeView1_NodeCheck: the tick rules and the selection.
    void TreeView1_NodeCheck(int node, bool ticked);
    // TreeView1_NodeClick: the comment of the offer or module.
    QString TreeView1_NodeClick(int node) const;

    // Check2: production dates on or off (the setting only; whether this
    // program writes dates follows the value it started with).
    bool Check2() const { return m_check2; }
    void Check2_Click(bool on);
    // Text3: the period as typed, stored as typed.
    QString Text3() const { return m_text3; }
    void Text3_Change(const QString& text);
    // DTPicker1: the start date; today at every load.
    QDate DTPicker1() const { return m_start; }
    void setStartDate(const QDate& date) { m_start = date; }
    // The start date as it travels to the modules.
    QString startDateText() const;

    // Check1(4), Check1(6), Check1(10): ticked from a run's start to its end.
    bool Check1(int index) const;
    static QString Check1Caption(int index);

    bool running() const { return m_running; }
    // Gen_Comm_MouseDown.
    ProductionOrderRun Gen_Comm_MouseDown();
    // Shema_Click: the scheme document of the selection with the dates.
    GenReportResult::Status Shema_Click();

private:
    void logError(const QString& procedure, const QString& description);
    bool periodRefused();
    void setBoxes(bool ticked);

    common::ProgramState& m_state;
    ProductionOrderHost& m_host;
    Services m_services;
    ReportTree m_tree;
    QString m_label1;
    bool m_check2 = false;
    QString m_text3;
    QDate m_start;
    bool m_boxes = false;
    bool m_running = false;
};

}  // namespace vx::reports
