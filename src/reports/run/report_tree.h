#pragma once
// The selection tree of the report windows: one root per offer, one child
// per module, ticks and bold marks, and the selection text made from the
// module ticks. A plain model: the windows show it and forward the user's
// tick changes; ticks set from code raise no change notice.
//
// Variants: Generate (the Generate reports window), ProductionOrder (tags,
// locked modules, colours), Comparison (a flat list of offers) and
// ExtendedPrice (tags, client and date).
//
// A tick change touches only the offer it belongs to: each offer keeps the
// counts of its ticked modules, and the offers that are in the selection are
// kept in tree order, so the selection text costs what it holds, not the
// size of the tree.

#include "reports/run/report_selection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace vx::db {
class Database;
}
namespace vx::common {
class MessageLog;
}

namespace vx::reports {

class ReportTree {
public:
    enum class Variant { Generate, ProductionOrder, Comparison, ExtendedPrice };

    // Text colours of the order window's offers, as the former colour
    // values (0x00BBGGRR).
    static constexpr int32_t kBlack = 0;
    static constexpr int32_t kDarkRed = 192;       // some modules locked, some not
    static constexpr int32_t kBlue = 16711680;     // unlocked modules ticked

    struct Node {
        QString key;    // "F1<offer>" or "S<offer>x<module>"
        QString text;   // the offer or module id as text ("12 - client / 3.7.2016" where the variant shows it)
        bool ticked = false;
        bool bold = false;
        // Shown opened: the restore ticked some of its modules, and a tick
        // hidden in a closed offer would enter the selection unseen.
        bool expanded = false;
        int parent = -1;        // index of the offer node; -1 for a root
        QList<int> children;    // module nodes in tree order
        int32_t id = 0;         // the offer id of a root, the module id of a module
        // Variant data (left empty where the variant does not use it).
        QString tag;            // the id as text: the selection's ids come from it
        bool locked = false;    // ProductionOrder: the module's lock_flag locks it
        int32_t colour = kBlack;
        QString client;         // the offer's Client_name
        QString date;           // "day.month.year" of the offer, as stored
    };

    // Check_Child_Nodes: "All", "None", "Any" (with the ticked modules'
    // ids joined by ","), or empty when nothing may change for the offer.
    struct ChildSelection {
        QString State;
        QString Modules;
    };

    ReportTree(Variant variant, common::MessageLog* log);

    // Load_From_DB: the rows of the offers database; replaces the tree. A
    // failure is logged and leaves the offers read before it.
    void Load_From_DB(db::Database& offersDb);
    // Load_Report_Str_To_Tree: ticks and bolds what the selection names
    // (Generate and ExtendedPrice; the order window marks locks with bold and
    // the comparison starts with nothing ticked, so there it does nothing).
    void Load_Report_Str_To_Tree(const QString& reportTitle);
    // Set_Any_Childs: ticks the modules of the offer whose ids the ","
    // list names. Touches neither the offer node nor any notice.
    void Set_Any_Childs(int offerNode, const QString& moduleList);
    // A tick changed by the user (TreeView1_NodeCheck): applies the tick
    // rules and returns the new selection text. Only the node, its offer and
    // the offer's modules change, so a window repaints just those.
    QString userTicked(int node, bool ticked);
    // Check_Child_Nodes for the offer of a module node.
    ChildSelection Check_Child_Nodes(int moduleNode) const;
    // Make_Report_string.
    QString Make_Report_string() const;
    // TreeView1_NodeClick: the comment of the offer or module; empty for a
    // Null comment or a row that is gone (a failing read is logged).
    QString comment(db::Database& offersDb, int node) const;

    const QList<Node>& nodes() const { return m_nodes; }
    QList<int> roots() const;
    int find(const QString& key) const;
    Variant variant() const { return m_variant; }
    // The window's name in its log lines.
    QString windowName() const;

private:
    struct Tally {
        int ticked = 0;      // ticked modules
        int selected = 0;    // ticked and not bold (a bold module is locked)
        int boldTicked = 0;  // locked modules, always ticked
    };

    int addNode(Node node);
    void setModuleTick(int module, bool ticked);
    void applyTickRules(int node);
    void applyOrderTickRules(int node);
    void refreshOffer(int root);
    OfferTicks offerTicks(int root) const;
    void logError(const QString& prefix, const QString& label, int32_t code, const QString& description) const;

    Variant m_variant;
    common::MessageLog* m_log;
    QList<Node> m_nodes;
    QList<int> m_roots;
    QHash<QString, int> m_byKey;
    QHash<QString, int> m_rootById;   // an offer's id text (its tag or text) -> root
    std::vector<Tally> m_tally;       // by node; kept for roots
    std::map<int, OfferTicks> m_selection;  // the offers in the selection, by root (tree order)
};

}  // namespace vx::reports
