/*
 * Holds the tree of offers and their modules behind several report windows and turns its ticks
 * into the selection text. Load_From_DB builds the nodes and must come first; afterwards ticks
 * arrive from the user through userTicked or from a saved text through Load_Report_Str_To_Tree.
 * Nodes refer to each other by index into m_nodes, and m_tally runs parallel to it with running
 * counts for each offer's modules. Every change of ticks ends in refreshOffer, which renews that
 * offer's entry in m_selection, and Make_Report_string joins these entries. The variant decides
 * which columns are read, whether modules are shown and which tick rules apply.
 */
#include "reports/run/report_tree.h"

#include "common/message_log.h"
#include "model/module_record.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <stdexcept>

namespace vx::reports {

namespace {

// A Null part leaves its place empty, so a date without a month reads like "5..2020".
QString numberText(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : QString::number(v.toLongLong());
}

// The order window's lock rule is the one of every module reader; a value
// the module load would refuse is no 0 either, so it locks.
bool moduleLocked(const QVariant& variables, int32_t offerId, int32_t modulId)
{
    try {
        return model::storedModuleLocked(variables.isNull() ? QString() : variables.toString(), offerId, modulId);
    } catch (const model::RecordValueError&) {
        return true;
    }
}

}  // namespace

ReportTree::ReportTree(Variant variant, common::MessageLog* log) : m_variant(variant), m_log(log) {}

QString ReportTree::windowName() const
{
    switch (m_variant) {
    case Variant::Generate: return QStringLiteral("Gen_report_string");
    case Variant::ProductionOrder: return QStringLiteral("Gen_report_string2");
    case Variant::Comparison: return QStringLiteral("Gen_report_string4");
    case Variant::ExtendedPrice: return QStringLiteral("Gen_report_string6");
    }
    return {};
}

void ReportTree::logError(const QString& prefix, const QString& label, int32_t code, const QString& description) const
{
    if (m_log)
        m_log->LogMessage(prefix + windowName() + label + description, QString(), code);
}

QList<int> ReportTree::roots() const
{
    return m_roots;
}

int ReportTree::find(const QString& key) const
{
    return m_byKey.value(key, -1);
}

int ReportTree::addNode(Node node)
{
    // Taken before the append, so it is the index the node will have. The append may move all
    // nodes, so a Node reference must not be held across addNode.
    const int index = int(m_nodes.size());
    m_byKey.insert(node.key, index);
    if (node.parent < 0) {
        m_roots.append(index);
        // Keyed by the plain offer number. Where the text also shows client and date, the tag
        // holds that number, and Load_Report_Str_To_Tree finds the offer by it.
        m_rootById.insert(node.tag.isEmpty() ? node.text : node.tag, index);
    } else {
        m_nodes[node.parent].children.append(index);
    }
    m_nodes.append(std::move(node));
    // One tally per node, modules included, keeps both lists on the same index.
    m_tally.emplace_back();
    return index;
}

void ReportTree::Load_From_DB(db::Database& offersDb)
{
    m_nodes.clear();
    m_roots.clear();
    m_byKey.clear();
    m_rootById.clear();
    m_tally.clear();
    m_selection.clear();

    const bool tags = m_variant != Variant::Generate;
    const bool offerRows = m_variant != Variant::Generate;
    const bool locks = m_variant == Variant::ProductionOrder;
    const bool flat = m_variant == Variant::Comparison;

    // The order window's marks of one offer, set when its last module is in.
    int root = -1;
    bool allLocked = true;
    bool noneLocked = true;
    // Marks the offer just finished: with all modules locked it becomes bold and ticked, with some
    // locked dark red, with none it stays as it is. Modules locked, then unlocked, clear both
    // flags and give dark red.
    auto closeGroup = [&] {
        if (!locks || root < 0 || m_nodes[root].id == 0 || m_nodes[root].children.isEmpty())
            return;
        Node& offer = m_nodes[root];
        if (allLocked) {
            offer.bold = true;
            offer.ticked = true;
        } else if (!noneLocked) {
            offer.colour = kDarkRed;
        }
    };

    try {
        QString sql = QStringLiteral("SELECT m.Offerta_id, m.Modul_id");
        // The NULL holds the place of Variables, so the offer's columns start at 3 whether or not
        // locks are read.
        sql += locks ? QStringLiteral(", m.Variables") : QStringLiteral(", NULL");
        if (offerRows)
            sql += QStringLiteral(", o.Offerta_id, o.Client_name, o.Offerta_cr_day, o.Offerta_cr_month, o.Offerta_cr_year "
                                  "FROM Modul_propertis AS m LEFT JOIN Offerta_propertis AS o "
                                  "ON o.Offerta_id = m.Offerta_id ");
        else
            sql += QStringLiteral(" FROM Modul_propertis AS m ");
        // The loop starts a new offer whenever the id changes, so rows out of order would give one
        // offer several nodes.
        sql += QStringLiteral("ORDER BY m.Offerta_id, m.Modul_id");
        auto rs = offersDb.openRecordset(sql, db::RecordsetType::Snapshot);

        int32_t previous = 0;
        for (; !rs->eof(); rs->moveNext()) {
            const int32_t offerId = rs->value(0).toInt();
            const int32_t modulId = rs->value(1).toInt();
            if (offerId != previous) {
                closeGroup();
                allLocked = noneLocked = true;
                previous = offerId;
                Node offer;
                offer.id = offerId;
                offer.key = QStringLiteral("F1") + QString::number(offerId);
                offer.text = QString::number(offerId);
                if (tags)
                    offer.tag = offer.text;
                if (offerRows) {
                    // No offer row: no client and no date to show.
                    const bool hasRow = !rs->value(3).isNull();
                    // The left join also brings modules whose offer row is gone; their offer then
                    // shows with an empty client and date.
                    offer.client = rs->value(4).isNull() ? QString() : rs->value(4).toString();
                    if (hasRow)
                        offer.date = numberText(rs->value(5)) + u'.' + numberText(rs->value(6)) + u'.' +
                                     numberText(rs->value(7));
                    offer.text += QStringLiteral(" - ") + offer.client + QStringLiteral(" / ") + offer.date;
                }
                root = addNode(std::move(offer));
            }
            if (flat)
                continue;
            // Rows of offer 0 come before any node of theirs: the former tree
            // refused them the same way.
            const int parent = root >= 0 && m_nodes[root].id == offerId ? root : -1;
            if (parent < 0)
                throw std::runtime_error("Element not found");
            Node module;
            module.id = modulId;
            module.parent = parent;
            module.key = QStringLiteral("S") + QString::number(offerId) + u'x' + QString::number(modulId);
            module.text = QString::number(modulId);
            if (tags)
                module.tag = module.text;
            if (locks) {
                // Picks the flag to clear: a locked module rules out noneLocked, an unlocked one
                // allLocked.
                module.locked = moduleLocked(rs->value(2), offerId, modulId);
                (module.locked ? noneLocked : allLocked) = false;
            }
            const int index = addNode(std::move(module));
            if (m_nodes[index].locked) {
                // Bold must be set before the tick, because setModuleTick chooses its counter by
                // it. Ticked first, the locked module would count as selected and get into the
                // report text.
                m_nodes[index].bold = true;
                setModuleTick(index, true);
            }
        }
        // No further change of id follows the last offer, so it is closed here.
        closeGroup();
    } catch (const std::exception& e) {
        closeGroup();
        logError(QStringLiteral("Error  "),
                 m_variant == Variant::Generate ? QStringLiteral(" Load_From_DB - ") : QStringLiteral("  Load_From_DB - "),
                 m_variant == Variant::Generate ? 2 : 0, QString::fromUtf8(e.what()));
    }
    // Runs after an error as well, so the offers loaded before it have their selection state too.
    for (const int r : std::as_const(m_roots))
        refreshOffer(r);
}

// The one place where a module's tick changes, as it keeps the offer's counts in step: ticked is
// the sum of boldTicked and selected. A module's bold mark must not change while it is ticked, or
// unticking would lower the wrong counter.
void ReportTree::setModuleTick(int module, bool ticked)
{
    Node& n = m_nodes[module];
    // Setting the same state twice must not count twice.
    if (n.ticked == ticked)
        return;
    n.ticked = ticked;
    Tally& t = m_tally[size_t(n.parent)];
    const int step = ticked ? 1 : -1;
    t.ticked += step;
    (n.bold ? t.boldTicked : t.selected) += step;
}

// Judges the offer of the given module from its counts and walks the modules only to list ids. An
// offer's own index gives an empty result. With modules 1, 2 and 3 all ticked and 1 locked,
// selected is 2 of 3, so the answer is "Any" with "2,3" and not "All".
ReportTree::ChildSelection ReportTree::Check_Child_Nodes(int moduleNode) const
{
    if (moduleNode < 0 || moduleNode >= m_nodes.size() || m_nodes[moduleNode].parent < 0)
        return {};
    const Node& offer = m_nodes[m_nodes[moduleNode].parent];
    const Tally& t = m_tally[size_t(m_nodes[moduleNode].parent)];
    const int count = int(offer.children.size());
    if (t.selected == count)
        return {QStringLiteral("All"), QString()};
    if (t.ticked == 0)
        return {QStringLiteral("None"), QString()};
    if (t.selected == 0)
        return {};  // only locked modules are ticked: nothing to change
    QStringList ids;
    ids.reserve(t.selected);
    for (const int c : offer.children) {
        const Node& m = m_nodes[c];
        if (m.ticked && !m.bold)
            ids.append(m.tag.isEmpty() ? m.text : m.tag);
    }
    return {QStringLiteral("Any"), ids.join(u',')};
}

OfferTicks ReportTree::offerTicks(int root) const
{
    const Node& offer = m_nodes[root];
    OfferTicks o;
    o.offerText = offer.tag.isEmpty() ? offer.text : offer.tag;
    // This variant loads no modules, so the offer's own tick is all there is to go by.
    if (m_variant == Variant::Comparison) {
        o.state = offer.ticked ? OfferTicks::State::All : OfferTicks::State::None;
        return o;
    }
    if (offer.children.isEmpty())
        return o;
    const ChildSelection s = Check_Child_Nodes(offer.children.first());
    // An empty State, where just locked modules are ticked, matches neither case and leaves None,
    // so such an offer adds nothing to the text.
    if (s.State == QLatin1String("All")) {
        o.state = OfferTicks::State::All;
    } else if (s.State == QLatin1String("Any")) {
        o.state = OfferTicks::State::Any;
        o.modules = s.Modules.split(u',');
    }
    return o;
}

void ReportTree::refreshOffer(int root)
{
    OfferTicks o = offerTicks(root);
    // Offers that select nothing have no entry, so Make_Report_string can take all entries as they
    // are.
    if (o.state == OfferTicks::State::None)
        m_selection.erase(root);
    else
        m_selection[root] = std::move(o);
}

QString ReportTree::Make_Report_string() const
{
    // An empty tree simply selects nothing.
    QList<OfferTicks> offers;
    offers.reserve(qsizetype(m_selection.size()));
    for (const auto& [root, o] : m_selection)
        offers.append(o);
    return makeReportString(offers);
}

QString ReportTree::userTicked(int node, bool ticked)
{
    if (node < 0 || node >= m_nodes.size())
        return Make_Report_string();
    // Sets the tick, lets the variant's rules spread it, then renews the offer's entry. The rules
    // may change sibling or child ticks, so refreshOffer has to come after them. A module's tick
    // goes through setModuleTick for the counts; an offer's tick is a plain flag.
    Node& n = m_nodes[node];
    if (n.parent >= 0)
        setModuleTick(node, ticked);
    else
        n.ticked = ticked;
    if (m_variant == Variant::ProductionOrder)
        applyOrderTickRules(node);
    else if (m_variant != Variant::Comparison)
        applyTickRules(node);
    refreshOffer(n.parent >= 0 ? n.parent : node);
    return Make_Report_string();
}

void ReportTree::applyTickRules(int node)
{
    Node& n = m_nodes[node];
    if (!n.children.isEmpty()) {
        // Bold here marks an offer with something selected, unlike in the order window, where it
        // marks locks.
        n.bold = n.ticked;
        for (const int c : std::as_const(n.children))
            setModuleTick(c, n.ticked);
    }
    // A module was clicked, so the offer follows its modules: all selected ticks it, some leave it
    // unticked but bold, none clears both marks.
    if (n.parent >= 0 && n.children.isEmpty()) {
        const ChildSelection s = Check_Child_Nodes(node);
        Node& offer = m_nodes[n.parent];
        if (s.State == QLatin1String("All")) {
            offer.ticked = true;
        } else if (s.State == QLatin1String("None")) {
            offer.ticked = false;
            offer.bold = false;
        } else if (s.State == QLatin1String("Any")) {
            offer.ticked = false;
            offer.bold = true;
        }
    }
}

// In the order window bold marks what is locked: a bold node cannot be
// unticked, and locked modules never enter the selection.
void ReportTree::applyOrderTickRules(int node)
{
    Node& n = m_nodes[node];
    // userTicked has already stored the new state, so an attempt to untick a locked node is undone
    // here. For a module both steps pass through setModuleTick and the counts come out even.
    if (n.bold) {
        if (n.parent >= 0)
            setModuleTick(node, true);
        else
            n.ticked = true;
        n.colour = kBlack;
    }
    if (!n.children.isEmpty()) {
        if (n.ticked) {
            if (!n.bold)
                n.colour = kBlue;
            // Ticking offer 12 with modules 1 (locked), 2 and 3 leaves all three ticked, yet the
            // selection text becomes "12(2,3)".
            for (const int c : std::as_const(n.children))
                setModuleTick(c, true);
        } else {
            n.colour = kBlack;
            // Locked modules keep their ticks when the offer is unticked.
            for (const int c : std::as_const(n.children))
                if (!m_nodes[c].bold)
                    setModuleTick(c, false);
        }
    }
    if (n.parent >= 0 && n.children.isEmpty()) {
        const ChildSelection s = Check_Child_Nodes(node);
        Node& offer = m_nodes[n.parent];
        if (s.State == QLatin1String("All")) {
            offer.ticked = true;
            offer.colour = kBlue;
        } else if (s.State == QLatin1String("None")) {
            offer.ticked = false;
            offer.bold = false;
            offer.colour = kBlack;
        } else if (s.State == QLatin1String("Any")) {
            offer.ticked = false;
            offer.colour = kBlue;
        }
    }
}

void ReportTree::Set_Any_Childs(int offerNode, const QString& moduleList)
{
    if (offerNode < 0 || offerNode >= m_nodes.size())
        return;
    const QList<int> children = m_nodes[offerNode].children;
    // Adds ticks and removes none. Ids are compared as text, so "03" does not find module 3, and
    // ids no longer in the offer are passed over. A list that names every module makes the offer
    // appear without a list in the selection text.
    for (const QString& part : splitModuleList(moduleList))
        for (const int c : children) {
            const Node& m = m_nodes[c];
            if ((m.tag.isEmpty() ? m.text : m.tag) == part)
                setModuleTick(c, true);
        }
    refreshOffer(offerNode);
}

void ReportTree::Load_Report_Str_To_Tree(const QString& reportTitle)
{
    if (m_variant != Variant::Generate && m_variant != Variant::ExtendedPrice)
        return;
    for (const SelectionElement& e : splitReportString(reportTitle)) {
        const int root = m_rootById.value(e.offerText, -1);
        if (root < 0)
            continue;  // an offer that is no longer there
        Node& offer = m_nodes[root];
        offer.bold = true;
        if (!e.hasList) {
            // The tick comes first, because applyTickRules copies it to the bold mark and to all
            // modules.
            offer.ticked = true;
            applyTickRules(root);
            refreshOffer(root);
        } else {
            offer.expanded = true;
            Set_Any_Childs(root, e.treeListText);
        }
    }
}

QString ReportTree::comment(db::Database& offersDb, int node) const
{
    if (node < 0 || node >= m_nodes.size())
        return {};
    const Node& n = m_nodes[node];
    try {
        QVariant v;
        // Without a parent the node is an offer; a module needs both ids, as its query looks it up
        // by offer and module number.
        if (n.parent < 0 || !n.children.isEmpty())
            v = offersDb.scalar(QStringLiteral("SELECT comment FROM Offerta_propertis WHERE Offerta_id = ?"), {n.id});
        else
            v = offersDb.scalar(QStringLiteral("SELECT comment FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                {m_nodes[n.parent].id, n.id});
        // A Null comment or a row deleted since the load shows nothing.
        return v.isNull() || !v.isValid() ? QString() : v.toString();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error   "), QStringLiteral(" TreeView1_NodeClick - "), 0, QString::fromUtf8(e.what()));
        return {};
    }
}

}  // namespace vx::reports
