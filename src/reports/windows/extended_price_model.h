#pragma once
// The Extended price window's logic without widgets: the selection tree
// with tags, client and date, the selection label, and the run that refuses
// offers holding modules marked with errors and otherwise writes the
// extended-price workbook. The window (Gen_report_string6) shows this state
// and forwards the user's ticks, clicks and the button.

#include "reports/offer_documents/extended_price_report.h"
#include "reports/run/report_tree.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace vx::common {
struct OfficeContext;
struct ProgramState;
class MessageLog;
}  // namespace vx::common
namespace vx::db {
class Database;
}

namespace vx::reports {

// The program's services the run uses.
class ExtendedPriceHost {
public:
    virtual ~ExtendedPriceHost() = default;
    virtual void logMessage(const QString& message, int32_t code) = 0;
    // Hourglass and no input while the run runs.
    virtual void blockInput(bool blocked) = 0;
};

struct ExtendedPriceServices {
    db::Database* offersDb = nullptr;
    common::OfficeContext* office = nullptr;
    common::MessageLog* log = nullptr;  // the tree's and the workbook's log lines
    std::function<QString(const QString& form, int n)> langText;
    QChar decimalSeparator = u'.';
};

struct ExtendedPriceRun {
    enum class Status {
        Nothing,   // no selection: nothing done, nothing logged
        Refused,   // offers with modules marked with errors (notice 5001): nothing written
        Written,   // the workbook (see report for a partial one)
        Failed,    // the workbook was refused or ended at an error (logged)
    } status = Status::Nothing;
    QString refusal;  // the offers named in the notice, "15(3,4)(2); "
    ExtendPriceResult report;
};

class ExtendedPriceModel {
public:
    static constexpr const char* kForm = "Gen_report_string6";

    ExtendedPriceModel(common::ProgramState& state, ExtendedPriceHost& host, ExtendedPriceServices services);

    // Form_Load: the tree read once, pre-ticked from ReportTitle; Label1 is
    // ReportTitle itself, whether or not its ids matched nodes.
    void Form_Load();
    QString text(int number) const;
    QString Label1() const { return m_label1; }
    const ReportTree& tree() const { return m_tree; }

    // TreeView1_NodeCheck: the tick rules, then Label1 from the ticks.
    void TreeView1_NodeCheck(int node, bool ticked);
    // TreeView1_NodeClick: the comment of the offer or module.
    QString TreeView1_NodeClick(int node) const;

    bool running() const { return m_running; }
    // Gen_Comm_MouseDown.
    ExtendedPriceRun Gen_Comm_MouseDown();

private:
    void logError(const QString& label, const QString& description);

    common::ProgramState& m_state;
    ExtendedPriceHost& m_host;
    ExtendedPriceServices m_services;
    ReportTree m_tree;
    QString m_label1;
    bool m_running = false;
};

}  // namespace vx::reports
