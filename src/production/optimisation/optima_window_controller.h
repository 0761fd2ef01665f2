#pragma once
// The logic of the optimisation window (Optima_l_Form) over the one
// OptimaModel: filling, the profile list, the two grids with their editors
// and line commands, Save, and the buttons that start, stop and hand over to
// other subsystems. The widget only shows the model and forwards clicks.

#include "production/optimisation/cut_list.h"
#include "production/optimisation/optima_model.h"
#include "production/optimisation/optima_run.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::common {
class MessageLog;
}

namespace vx::production {

// LoadList: List1 from the distinct profile codes of Report60 (paired) or
// Report6, unticked; under "OptimMetalByProfiles" 1 Report6 offers only
// profiles that have pieces of their own (a18 = 0). Throws db::DbError.
void LoadList(OptimaModel& model, db::Database& work, bool paired, bool metalByProfiles);

struct OptimaWindowServices {
    db::Database* work = nullptr;     // Report6, Report60, Report
    db::Database* catalog = nullptr;  // Group2: which groups cut in pairs (null: none)
    common::MessageLog* log = nullptr;
    bool metalByProfiles = false;     // "OptimMetalByProfiles" = 1
    bool automaticExport = false;     // "AutomaticExport" = 1
    bool useRawMaterials = false;     // "Use raw materials" = 1
};

// What the window's buttons hand over to other subsystems; an empty hook
// tells the user the command is not available.
struct OptimaWindowHooks {
    // Start_Optima(automatic, mode) over the model.
    std::function<OptimaRunResult(int16_t automatic, int16_t mode)> startRun;
    // Import_Command: true when the pieces of Report6 were replaced.
    std::function<bool()> importPieces;
    // Sticks_load_Comm: the store's offcuts of the listed profiles into Sticks_Grid.
    std::function<void()> loadOffcuts;
    std::function<void()> showPlan;        // Print1Btn "Show"
    std::function<void()> storeDocuments;  // GenScladDoc "Store", after its question
    std::function<void()> savePlan;        // SaveOptInList "Save"
};

// The read-out boxes and the progress bar.
struct OptimaTotalsTexts {
    QString Text1, Text2, Text3, Text4, Text5;
    int progressPercent = 0;
};

class OptimaWindowController {
public:
    static constexpr int kGridLines = 8;  // data lines of an empty grid

    OptimaWindowController(OptimaModel& model, OptimaWindowServices services, OptimaWindowHooks hooks = {});

    OptimaModel& model() { return m_model; }
    // A text of the window (Optima_l_Form) by its number.
    QString text(int number) const;
    // A text the window adds to those (messages, the tip of OptionSZ1).
    QString ownText(int number) const;

    // Form_Load: the grids emptied, the settings read, the pieces gathered
    // and paired afresh (Report and Report6 emptied first) and listed; the
    // plan buttons off. One transaction: a failure is logged and changes no
    // table. Pieces that cannot be cut are named in a message.
    bool Fill_Optima_L_form();
    // Form_Unload: the five settings saved.
    void Form_Unload();

    // Option1 "x 1" / Option2 "x 2": the list follows the mode. The grid
    // showed rows of the other table: it is emptied.
    bool setMode(OptimaCutMode mode);
    // List1_Click: the chosen profile's rows, by length, into the pieces grid.
    bool List1_Click(int entry);

    // Grid_text_Change: a cell of a data line of List_Razkroi (columns 0..3
    // numbers, 4 the piece's text). An empty text leaves the cell.
    bool setPieceCell(int line, int column, const QString& text);
    // Sticks_Grid_Text_Change: column 0 text, 1 and 3 numbers (1 also into
    // 2), column 2 not editable.
    bool setStickCell(int line, int column, const QString& text);

    // Line commands; current is the data line (0 = the first).
    bool Ins_comm_Click(int current);
    bool Add_comm_Click();
    bool Del_comm_Click(int current);
    bool Sticks_ins_Comm_Click(int current);
    bool Sticks_add_Comm_Click();
    bool Sticks_del_Comm_Click(int current);

    // Save_Comm_Click: the chosen profile's rows shown in "x 1" replaced by
    // the grid's lines, in one transaction. Refused in "x 2".
    bool Save_Comm_Click();

    // The selection whose pieces the window holds: the report title at the
    // fill (what was calculated last), or a note that a workbook's pieces
    // replaced them.
    const QString& piecesSource() const { return m_piecesSource; }

    // Start: a manual run of the ticked profiles in the chosen mode; its
    // status is told. With no profile listed, or none ticked, there is
    // nothing to cut: it says so, empties the counters and runs nothing
    // (Refused).
    OptimaRunResult Start_Click();
    void Stop_Command_Click();
    bool Import_Command_Click();
    bool Sticks_load_Comm_Click();
    void Print1Btn_Click();
    void GenScladDoc_Click();
    void SaveOptInList_Click();

    OptimaTotalsTexts totalsTexts() const;

private:
    void initGrids();
    void padPieceLines();
    void padSticks();
    void message(const QString& text);
    void logError(const QString& procedure, const QString& description);
    void notAvailable();

    OptimaModel& m_model;
    OptimaWindowServices m_services;
    OptimaWindowHooks m_hooks;
    // The table the pieces grid was filled from.
    bool m_linesPaired = false;
    QString m_piecesSource;
};

}  // namespace vx::production
