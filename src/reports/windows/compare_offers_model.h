#pragma once
// The Compare offers window's logic without widgets: a flat tree of the
// offers that have modules, the selection of whole offers, the offer's
// comment, and the run: the refusals (nothing ticked, one offer, modules
// marked with errors, offers without their offer row, offers that are not
// comparable) and then the comparison document. The window
// (Gen_report_string4) shows this state and forwards the user's ticks,
// clicks and the button.

#include "reports/offer_documents/offer_document.h"
#include "reports/run/report_tree.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace vx::common {
struct ProgramState;
class MessageLog;
}  // namespace vx::common
namespace vx::db {
class Database;
}

namespace vx::reports {

// The program's services the run uses.
class CompareOffersHost {
public:
    virtual ~CompareOffersHost() = default;
    virtual void logMessage(const QString& message, int32_t code) = 0;
    // Hourglass and no input while the run runs.
    virtual void blockInput(bool blocked) = 0;
    // Print_CompareOffers with the program's document services; the user's
    // module is back as it was when it returns.
    virtual OfferDocumentResult Print_CompareOffers(const QString& selection) = 0;
};

struct CompareOffersRun {
    enum class Status {
        NothingTicked,  // notice 4
        OneOffer,       // notice 6
        Marked,         // Main_form 145 and the offers with their marked modules
        MissingOffer,   // notice 8 and the offers without their offer row
        NotComparable,  // notice 7
        Ran,            // the document run; see report
    } status = Status::NothingTicked;
    QString notice;  // what the notice named after its text
    OfferDocumentResult report;
};

class CompareOffersModel {
public:
    static constexpr const char* kForm = "Gen_report_string4";

    CompareOffersModel(common::ProgramState& state, CompareOffersHost& host, db::Database* offersDb,
                       std::function<QString(const QString& form, int n)> langText, common::MessageLog* log);

    // Form_Load: the tree read afresh, nothing ticked, Label1 empty.
    void Form_Load();
    QString text(int number) const;
    QString Label1() const { return m_label1; }
    const ReportTree& tree() const { return m_tree; }

    // TreeView1_NodeCheck: Label1 from the ticks.
    void TreeView1_NodeCheck(int node, bool ticked);
    // TreeView1_NodeClick: the offer's comment; empty for a Null comment or
    // an offer gone since the load.
    QString TreeView1_NodeClick(int node) const;

    // True when every other offer holds exactly the first offer's modules:
    // as many, the same numbers, and for each the same count and outer size.
    bool TestSelOffers(const QString& selection);

    bool running() const { return m_running; }
    // Gen_Comm_MouseDown.
    CompareOffersRun Gen_Comm_MouseDown();

private:
    void logError(const QString& label, const QString& description);
    void notice(const QString& text);

    common::ProgramState& m_state;
    CompareOffersHost& m_host;
    db::Database* m_offers;
    std::function<QString(const QString& form, int n)> m_langText;
    ReportTree m_tree;
    QString m_label1;
    bool m_running = false;
};

}  // namespace vx::reports
