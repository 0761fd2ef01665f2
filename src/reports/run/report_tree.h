#pragma once
// The selection tree of the report windows: one root per offer, one child
// per module, ticks and bold marks, and the selection text made from the
// module ticks. A plain model: the windows show it and forward the user's
// tick changes; ticks set from code raise no change notice.
//
// Variants: Generate (the Generate reports window), ProductionOrder (tags,
// locked modules, colours), Comparison (a flat list of offers) and
// ExtendedPrice (tags, client and date).

#include "reports/run/report_selection.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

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

    struct Node {
        QString key;    // "F1<offer>" or "S<offer>x<module>"
        QString text;   // the offer or module id as text
        bool ticked = false;
        bool bold = false;
        int parent = -1;        // index of the offer node; -1 for a root
        QList<int> children;    // module nodes in tree order
        // Variant data (left empty where the variant does not use it).
        QString tag;
        bool locked = false;
        QString colour;
        QString client;
        QString date;
    };

    ReportTree(Variant variant, common::MessageLog* log);

    // Load_From_DB: the rows of the offers database; replaces the tree.
    void Load_From_DB(db::Database& offersDb);
    // Load_Report_Str_To_Tree: ticks and bolds what the selection names.
    void Load_Report_Str_To_Tree(const QString& reportTitle);
    // A tick changed by the user (TreeView1_NodeCheck): applies the tick
    // rules and returns the new selection text.
    QString userTicked(int node, bool ticked);
    // Make_Report_string.
    QString Make_Report_string() const;
    // TreeView1_NodeClick: the comment of the offer or module; empty for a
    // Null comment or a row that is gone.
    QString comment(db::Database& offersDb, int node) const;

    const QList<Node>& nodes() const { return m_nodes; }
    QList<int> roots() const;
    int find(const QString& key) const;
    Variant variant() const { return m_variant; }

private:
    Variant m_variant;
    common::MessageLog* m_log;
    QList<Node> m_nodes;
};

}  // namespace vx::reports
