#pragma once
// The logic of the window ChangeID without a display: the rows of
// substitution_id in a read-only grid, the current row in three boxes, Save
// and Delete of that row, the fill from the catalogue and the workbook
// exchanges. ChangeID (the widget) is a thin view over it.
//
// Beyond the former window: Save and Delete act on the row the boxes show
// (never on another current record), writes need "Change DBase" and new rows
// "Add DBase", every fill and import is one transaction, and the import
// reads .xlsx, .ods, .csv and .xls by their contents.

#include "catalogue/substitution/substitution_workbooks.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vx::common {
struct OfficeContext;
struct ProgramState;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::catalogue {

inline constexpr const char* kChangeIdWindow = "ChangeID";

// Language texts of "ChangeID".
enum ChangeIdText : int {
    kTextCaption = 1,
    kTextCheckChangeNumbers = 2,
    kTextLoadFromCatalogue = 3,
    kTextExport = 4,
    kTextImport = 5,
    kTextId = 6,
    kTextReportId = 7,
    kTextDeleteTip = 8,
    kTextSaveTip = 9,
    kTextDeleteQuestion = 10,
    kTextImportTitle = 11,
    kTextImported = 12,
    kTextNameInReports = 13,
    kTextImportPrices = 14,
    kTextExportPrices = 15,
    kTextNotAWorkbook = 16,
    kTextNoChangeRight = 17,
    kTextNoAddRight = 18,
    kTextNotAvailable = 19,
    kTextNoRowShown = 20,
    kTextIdTooLong = 21,
    kTextImportPricesTitle = 95,
    kTextPricesImported = 96,
};

struct ChangeIdServices {
    vx::common::ProgramState* state = nullptr;
    // LogMessage(message, "", code, withContext).
    std::function<void(const QString& message, int32_t code, bool withContext)> log;
    std::function<QString(const QString& form, int number)> langText;
    vx::ui::Dialogs* dialogs = nullptr;  // questions, message boxes, the file dialog
    vx::common::OfficeContext* office = nullptr;
    // The price workbook by substitution id of the catalogue checks; unset
    // until they are wired in, and then the buttons say so.
    std::function<void()> exportPricesByID;
    std::function<bool(const QString& fileName)> UpdatePricesByID;
    // The hourglass on (true) or off while an import reads its workbook.
    std::function<void(bool busy)> setBusy;
};

class ChangeIdController {
public:
    struct Row {
        QString id;
        QString substitutionId;
        QString substitutionName;
    };

    explicit ChangeIdController(ChangeIdServices services);

    // --- the window's operations ---
    void Form_Load();
    void DBGrid1_RowColChange(int row);
    bool Command_Save_Click();
    bool Command1_Click();  // Delete
    void Command_new_Click();  // "Load from catalogue"
    void Command2_Click();  // "P": the price layout, shown
    void CommandChangeNumbersExport_Click();
    void CommandChangeNumbersImport_Click();
    void CommandExportPrices_Click();
    void CommandImportPrices_Click();
    void CheckChangeNumbers_Click(bool checked);

    // --- the workbook operations (true when they ran to their end) ---
    bool ExportSubstitutionID(bool showSheet);
    bool ExportSubstitutionIDPrice(bool showSheet);
    bool UpdateSubsID(const QString& fileName);

    // --- what the window shows ---
    const QList<Row>& rows() const { return m_rows; }
    int currentRow() const { return m_current; }
    QString Text1;  // the shown row's id (locked)
    QString Text2;  // its report id
    QString Text3;  // its name in reports
    bool CheckChangeNumbers = true;
    bool workbookButtonsEnabled = true;
    // The path of the last workbook written for the user (empty: none).
    QString lastWorkbook;
    // The counts of the last import.
    SubstitutionImport lastImport;

    QString text(int n) const;
    vx::common::ProgramState* state() const { return m_s.state; }

private:
    void load();
    void requery();
    void showRow(int row);
    bool granted(bool add);
    bool fill(const QString& operation);
    // The plain or the price workbook of the substitution ids.
    bool exportSubstitution(const QString& operation, bool showSheet, bool withPrices);
    void fail(const QString& procedure, const QString& description);
    void operationFailed(const QString& operation, const QString& description);
    void log(const QString& message, int32_t code = 0, bool withContext = true) const;
    QString chooseFile(int titleText);
    void busy(bool on) const;

    ChangeIdServices m_s;
    QList<Row> m_rows;
    int m_current = -1;
};

}  // namespace vx::catalogue
