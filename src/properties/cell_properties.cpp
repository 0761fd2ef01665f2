/*
 * Shows one cell of the construction as a tree of labelled nodes and writes the user's changes
 * back to its row. A load builds the tree and keeps a copy; a click turns a node into an editor,
 * the editors write into the tree, and the saves compare tree and copy to find what was edited.
 * Both saves first ask refusal for a reason not to write, then change rows inside runSave through
 * the shared writeRow. Accessories and the stored glazing distances are held beside the tree,
 * because their nodes do not carry the full value.
 */
#include "properties/cell_properties.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "geometry/size_commands.h"
#include "model/addon_records.h"
#include "platform/vb/vb_number.h"
#include "properties/size_check.h"


namespace vx::properties {

using model::Element;

const QString CellProperties::kForm = QStringLiteral("Propertis_Cell_form");

namespace {
// Rounds before turning into text, so a size of 1200.04 shows as 1200 and not with the noise of
// the coordinate subtraction.
QString cellNum1(double v) { return vb::Str(vb::Round(v, 1)); }
// The order is the order of the four parts in the stored correction text. Load_Variables splits by
// it and writeRow joins by it, so the two stay in step only through this list.
const QStringList kCorrections = {QStringLiteral("BlindS00CrCUp"), QStringLiteral("BlindS00CrCBo"),
                                  QStringLiteral("BlindS00CrCL"), QStringLiteral("BlindS00CrCR")};
}  // namespace

CellProperties::CellProperties(PropertyContext& ctx) : m_ctx(ctx) {}

QString CellProperties::lang(int id, const QString& suffix) const
{
    return m_ctx.langText ? m_ctx.langText(kForm, id, suffix) : QString();
}

void CellProperties::Form_Load()
{
    // Node numbers start at 1 and 0 means no selection, so the first load opens the first node.
    LastSelectedNod = 1;
    flag.clear();
    tree.clear();
    placement = {};
}

bool CellProperties::Load_Variables()
{
    // The old state goes before the row is looked up: a load that fails leaves m_loaded false, and
    // refusal then answers with the load error kept here.
    flag.clear();
    placement = {};
    m_loaded = false;
    m_loadError.clear();
    const Element* row = m_ctx.construction ? m_ctx.construction->find(Selected_Cell_Id) : nullptr;
    if (!row || row->Typ != model::TypCell) {
        // Both trees are emptied together, so edited finds no key in either and reports no edit
        // for a cell that is not there.
        tree.clear();
        m_loadedTree.clear();
        m_loadError = lang(101);
        return false;
    }
    tree.clear();
    // Both outlines are fetched once per load; a click on node A3 or A6 just shows the text kept
    // here.
    CellOutlineText = m_ctx.cellOutline ? m_ctx.cellOutline(row->Id) : QString();
    GlassOutlineText = m_ctx.glassOutline ? m_ctx.glassOutline(row->Id) : QString();
    const double W = row->Real_x_down - row->Real_x_up, H = row->Real_y_down - row->Real_y_up;
    tree.add(QStringLiteral("NC0"), lang(3), QString());
    tree.add(QStringLiteral("A1"), QStringLiteral("L = ") + cellNum1(W), QStringLiteral("valL"), QStringLiteral("NC0"));
    tree.add(QStringLiteral("A2"), QStringLiteral("H = ") + cellNum1(H), QStringLiteral("valH"), QStringLiteral("NC0"));
    tree.add(QStringLiteral("C1"), lang(8, QStringLiteral("=")) + (row->accessories.trimmed().isEmpty() ? QString() : QStringLiteral("...")),
             QStringLiteral("accessories"), QStringLiteral("NC0"));
    // Two lists travel as one text: accessories before the first separator, operations after it.
    // The node itself shows no more than a marker, so this member is what the editors and the save
    // work on.
    AccessoriesText = row->accessories + kListSeparator + row->Operations;
    tree.add(QStringLiteral("A3"), lang(2, QStringLiteral("=")) + QStringLiteral(" ..."), QStringLiteral("valA"),
             QStringLiteral("NC0"));
    // The texts are kept exactly as stored, so that All can copy a distance to another cell
    // without halving, rounding and doubling it.
    m_storedDistH = common::VarGet(QStringLiteral("Dist_h_gl"), row->Variables);
    m_storedDistL = common::VarGet(QStringLiteral("Dist_l_gl"), row->Variables);
    // One side's distance (the stored value is over both sides) and the
    // glass size from it: the distance unrounded (a rounded one gives a
    // glass size the stored distance does not), the size rounded to 0.1 mm
    // as the cell's own.
    const double DH = common::ValNum(m_storedDistH) / 2;
    const double DL = common::ValNum(m_storedDistL) / 2;
    tree.add(QStringLiteral("NC1"), lang(4, QStringLiteral("=")) + u' ' + row->Fill, QStringLiteral("Fill"));
    // The result is not used: a pack the catalogue lacks is reported, and the load goes on so that
    // the user can choose another one.
    if (!row->Fill.isEmpty())
        CheckObkov(row->Fill);
    const bool filled = !row->Fill.trimmed().isEmpty();
    if (filled) {
        // With a width of 1000 and a stored Dist_l_gl of 25, DL is 12.5 and the glass node shows
        // 975.
        tree.add(QStringLiteral("A4"), QStringLiteral("L = ") + cellNum1(W - 2 * DL), QStringLiteral("valLG"),
                 QStringLiteral("NC1"));
        tree.add(QStringLiteral("A5"), QStringLiteral("H = ") + cellNum1(H - 2 * DH), QStringLiteral("valHG"),
                 QStringLiteral("NC1"));
    }
    // The distances hang under the fill node even when the cell has no fill, so they can be set
    // before a glass pack is chosen. It also means that the fill node has a child in any loaded
    // tree.
    tree.add(QStringLiteral("D1"), lang(14), QString(), QStringLiteral("NC1"));
    tree.add(QStringLiteral("CorE00D1"), lang(21, QStringLiteral("=")) + vb::Str(DH), QStringLiteral("Dist_h_gl"),
             QStringLiteral("D1"));
    tree.add(QStringLiteral("CorE01D1"), lang(22, QStringLiteral("=")) + vb::Str(DL), QStringLiteral("Dist_l_gl"),
             QStringLiteral("D1"));
    if (filled)
        tree.add(QStringLiteral("A6"), lang(2, QStringLiteral("=")) + QStringLiteral(" ..."), QStringLiteral("valB"),
                 QStringLiteral("NC1"));
    const model::BlindRecord blind = model::readBlind(row->exNodes);
    BlindId = blind.Id;
    BlindAccColor = blind.AccColor;
    BlindSelStr = blind.SelStr;
    BlindCrC = blind.CrC;
    // The colour follows the blind in parentheses, the form that Extract_ID and Extract_Color take
    // apart again when the node is saved.
    tree.add(QStringLiteral("NC2"),
             lang(23, QStringLiteral("=")) + u' ' + BlindId +
                 (BlindAccColor.trimmed().isEmpty() ? QString() : QString(u'(' + BlindAccColor + u')')),
             QStringLiteral("BlindS00"));
    // A cell leads its blind group when the group text starts with its own number in parentheses.
    // For cell 7 the text "(7)(9)" matches, while cell 9 with the same text does not lead; the
    // closing parenthesis keeps 7 from matching "(71)".
    m_leader = !BlindId.trimmed().isEmpty() &&
               BlindSelStr.startsWith(u'(' + QString::number(row->Id) + u')');
    // The leader alone gets correction nodes. Their presence also decides the editor:
    // TreeView2_NodeClick opens one for the blind node when it has children and none when it is a
    // leaf.
    if (m_leader) {
        QStringList parts = (BlindCrC.trimmed().isEmpty() ? QStringLiteral("0;0;0;0") : BlindCrC).split(u';');
        // A short correction list is shown as it stands instead of stopping the build.
        while (parts.size() < 4)
            parts.append(QString());
        for (int k = 0; k < 4; ++k)
            tree.add(kCorrections[k], lang(25 + k, QStringLiteral("=")) + u' ' + parts[k], kCorrections[k],
                     QStringLiteral("NC2"));
    }
    // The tag holds the list itself and the text just a marker, which is why edited compares tags
    // as well as texts.
    tree.add(QStringLiteral("C2"),
             lang(30, QStringLiteral("=")) +
                 (row->MachineOperations.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral("... ")),
             row->MachineOperations);
    // The copy is taken once the last node is in and before any editor can write; nodes added
    // after this point would be missing from it and could not count as edited.
    m_loadedTree = tree;
    m_loadedAccessories = AccessoriesText;
    m_loaded = true;
    // The node is remembered by number, not by key. If the new tree is shorter, say 15 nodes
    // against a remembered 18, no node is opened and the placement stays empty.
    if (tree.count() >= LastSelectedNod)
        TreeView2_NodeClick(LastSelectedNod);
    caption = lang(13) + u' ' + QString::number(m_ctx.CurOfferId) + u'/' + QString::number(m_ctx.CurModulId) +
              u'/' + QString::number(Selected_Cell_Id);
    picture = QStringLiteral("empty");
    // Cleared once more because the click above has handed the flag the value of the opened
    // editor; a fresh load must start with no change marked.
    flag.clear();
    return true;
}

// Tells three outcomes apart: a pack that is found passes silently, one that is not found gives
// warning 1008, and a catalogue that throws is reported as a failure and counts as not found.
bool CellProperties::CheckObkov(const QString& fill)
{
    try {
        const auto pack = m_ctx.glassPack ? m_ctx.glassPack(fill) : PropertyContext::GlassPack{};
        // Character 34 is the double quote, so the pack name stands in quotes between the two
        // halves of the message.
        if (!pack.found && m_ctx.warn)
            m_ctx.warn(1008, lang(19) + QChar(34) + fill + QChar(34) + lang(20), QString());
        return pack.found;
    } catch (const std::exception& e) {
        // A glazing catalogue that cannot be read is an error, not a pack it lacks.
        tellFailure(m_ctx, "LoadObkov", e);
        return false;
    }
}

void CellProperties::LoadObkov(const QString& fill)
{
    PropertyContext::GlassPack pack;
    try {
        pack = m_ctx.glassPack ? m_ctx.glassPack(fill) : PropertyContext::GlassPack{};
    } catch (const std::exception& e) {
        tellFailure(m_ctx, "LoadObkov", e);
        return;
    }
    // CheckObkov asks the catalogue again, so that the warning text for a missing pack is written
    // in one place.
    if (!pack.found) {
        CheckObkov(fill);
        return;
    }
    const QString flagText = common::VarGet(QStringLiteral("Use_price_flag"), pack.Variables);
    // The flag must be present and zero to give the list note: "0" does, while an empty flag or
    // "1" does not. The pack's accessories are shown under the same condition.
    const bool list = !flagText.trimmed().isEmpty() && common::ValNum(flagText) == 0;
    F_priceBy = list ? lang(18) : QString();
    F_Access = list && !pack.accessories.trimmed().isEmpty() ? pack.accessories : QString();
}

void CellProperties::FillBlindS(const QString& text)
{
    // Cleared before the lookup, so that an empty text, an unknown blind or a failing catalogue
    // does not leave the details of the blind shown before.
    TextAddAcc.clear();
    LabelSillName.clear();
    if (text.isEmpty())
        return;
    const QString id = common::Extract_ID(text);
    PropertyContext::BlindInfo info;
    try {
        info = m_ctx.blindInfo ? m_ctx.blindInfo(id) : PropertyContext::BlindInfo{};
    } catch (const std::exception& e) {
        tellFailure(m_ctx, "FillBlindS", e);
        return;
    }
    if (!info.found) {
        if (m_ctx.warn)
            m_ctx.warn(1004, QStringLiteral("Blind ") + id + QStringLiteral(" not found!"), QString());
        return;
    }
    TextAddAcc = info.accessories;
    LabelSillName = info.Name;
}

// Chooses the editor for a node and returns a reference to the member placement, which the next
// click, collapse or load overwrites. Most leaves are told apart by tag, and flag.keep receives
// the value that later typing is compared with.
const Placement& CellProperties::TreeView2_NodeClick(int index)
{
    placement = {};
    F_obkovVisible = false;
    picture = QStringLiteral("empty");
    tree.select(index);
    // An index outside the tree clears the editor but leaves LastSelectedNod on the last real
    // node.
    if (!index || index > tree.count())
        return placement;
    const PropertyNode& n = tree.at(index);
    const bool parent = tree.hasChildren(n.key);
    // The fill node has children and still needs an editor, so it is let into the branch for
    // leaves by its tag.
    if (n.tag == QLatin1String("Fill") || !parent) {
        if (n.tag == QLatin1String("accessories")) {
            placement.kind = EditorKind::TwoLists;
            placement.text1 = editors::upperList(AccessoriesText);
            // The cut is at the first separator; a text without one gives an empty lower list.
            placement.text2 = AccessoriesText.contains(kListSeparator) ? AccessoriesText.mid(AccessoriesText.indexOf(kListSeparator) + 1) : QString();
            flag.keep(AccessoriesText);
        } else if (n.tag == QLatin1String("valA") || n.tag == QLatin1String("valB")) {
            placement.kind = EditorKind::ReadOnlyList;
            placement.text1 = n.tag == QLatin1String("valA") ? CellOutlineText : GlassOutlineText;
            flag.keep(placement.text1);
        } else if (n.tag == QLatin1String("valLG") || n.tag == QLatin1String("valHG") ||
                   n.tag == QLatin1String("BlindS00")) {
            // read-only, or the blind of a cell that does not lead its group
        } else if (n.key == QLatin1String("C2")) {
            // Recognised by key, as the tag of this node is the user's own list and could hold any
            // text.
            placement.kind = EditorKind::List;
            placement.text1 = n.tag;
            flag.keep(placement.text1);
        } else {
            placement.kind = EditorKind::OneLine;
            placement.text1 = valuePart(n.text);
            flag.keep(placement.text1);
            if (n.tag == QLatin1String("Fill") && !placement.text1.trimmed().isEmpty()) {
                F_obkovVisible = true;
                LoadObkov(placement.text1);
            }
        }
        if (n.tag == QLatin1String("Dist_h_gl") || n.tag == QLatin1String("Dist_l_gl"))
            picture = QStringLiteral("Glazing2");
    } else if (n.tag == QLatin1String("BlindS00")) {
        // A blind node with children belongs to the leader of its group, so its blind may be
        // changed here.
        placement.kind = EditorKind::OneLine;
        placement.text1 = valuePart(n.text);
        flag.keep(placement.text1);
        FillBlindS(placement.text1);
    }
    // Group nodes are remembered as well, since the next load opens this number again whatever
    // kind of node it is.
    LastSelectedNod = index;
    return placement;
}

// Acts only when the selected node is itself a group. What was typed is already in the tree, so
// removing the editor loses nothing.
void CellProperties::TreeView2_Collapse()
{
    const int index = tree.selected();
    if (!index || index > tree.count() || !tree.hasChildren(tree.at(index).key))
        return;
    placement = {};
    F_obkovVisible = false;
    picture = QStringLiteral("empty");
}

void CellProperties::oneLineChanged(const QString& text)
{
    const int index = tree.selected();
    if (!index || placement.kind != EditorKind::OneLine)
        return;
    editors::writeOneLineText(tree.at(index), text);
    flag.SetChangedFlag(text);
}

// Writes to the node the editor was opened for, not to the tree's current selection, which may
// have moved by the time the focus leaves.
void CellProperties::oneLineFocusLost(const QString& text)
{
    if (LastSelectedNod < 1 || LastSelectedNod > tree.count() || placement.kind != EditorKind::OneLine)
        return;
    editors::writeOneLineText(tree.at(LastSelectedNod), text);
    flag.SetChangedFlag(text);
}

// The node's tag stays "accessories" whatever is typed, so the save compares AccessoriesText with
// m_loadedAccessories instead of asking edited.
void CellProperties::listsChanged(const QString& upper, const QString& lower)
{
    const int index = tree.selected();
    if (!index || tree.at(index).tag != QLatin1String("accessories"))
        return;
    const QString cleaned = common::ClrCrLFSpace(upper);
    AccessoriesText = cleaned + kListSeparator + lower;
    flag.SetChangedFlag(AccessoriesText);
    PropertyNode& n = tree.at(index);
    n.text = labelPart(n.text) + editors::listMarker(cleaned + lower);
}

void CellProperties::listChanged(const QString& list)
{
    const int index = tree.selected();
    if (index && tree.at(index).key == QLatin1String("C2"))
        editors::writeList(tree.at(index), list, flag);
}

// A key must be in both trees to count. The correction nodes of a cell that does not lead its
// blind group are in neither, so they are never edited.
bool CellProperties::edited(const QString& key) const
{
    const PropertyNode* now = tree.find(key);
    const PropertyNode* before = m_loadedTree.find(key);
    if (!now || !before)
        return false;
    // By value: an editor that rewrites the same value with other spacing edits nothing.
    return valuePart(now->text) != valuePart(before->text) || now->tag != before->tag;
}

// A missing node and an emptied one both give an empty text; callers that must tell them apart ask
// edited first.
QString CellProperties::value(const QString& key) const
{
    const PropertyNode* n = tree.find(key);
    return n ? valuePart(n->text) : QString();
}

// Returns the first reason against saving, or an empty text. Values that were not edited are not
// judged, so odd stored data does not block the save of something else.
QString CellProperties::refusal() const
{
    if (!m_loaded || !m_ctx.construction || !m_ctx.construction->contains(Selected_Cell_Id))
        return m_loadError.isEmpty() ? lang(101) : m_loadError;
    for (const char* key : {"A1", "A2"}) {
        if (!edited(QString::fromLatin1(key)))
            continue;
        const QString v = value(QString::fromLatin1(key));
        if (!isNumberText(v))
            return lang(102) + u' ' + v;
        if (common::ValNum(v) <= 0)
            return lang(103) + u' ' + v;
    }
    for (const char* key : {"CorE00D1", "CorE01D1"})
        if (edited(QString::fromLatin1(key)) && !isNumberText(value(QString::fromLatin1(key))))
            return lang(102) + u' ' + value(QString::fromLatin1(key));
    // An emptied correction keeps the stored corrections; anything else typed must be a number.
    for (const QString& key : kCorrections)
        if (edited(key) && !value(key).isEmpty() && !isNumberText(value(key)))
            return lang(102) + u' ' + value(key);
    // Last, as it recalculates a copy: a size the profiles have no room for.
    if (m_ctx.geometry) {
        QStringList typed;
        auto size = [&](const char* key) -> std::optional<double> {
            if (!edited(QString::fromLatin1(key)))
                return std::nullopt;
            typed.append(value(QString::fromLatin1(key)));
            return common::ValNum(typed.last());
        };
        // Width is asked before height because each call appends to typed: with both edited the
        // message ends in "1200 x 800", with one edited it names that one alone.
        const std::optional<double> width = size("A1");
        const std::optional<double> height = size("A2");
        const SizeTrial trial = trySizes(*m_ctx.construction, Selected_Cell_Id, width, height, *m_ctx.geometry);
        if (trial.refused)
            return lang(104) + u' ' + typed.join(QStringLiteral(" x "));
        // A size nothing takes up would be dropped without a word.
        if (trial.notTakenUp)
            return lang(105) + u' ' + typed.join(QStringLiteral(" x "));
    }
    return {};
}

// Serves three cases: OK on the shown cell (shown, not all), All on the shown cell (both) and All
// on another cell (all, not shown). The first two write edited values; the last takes every value
// handled before the return for All. Sizes are not written in any of them.
void CellProperties::writeRow(Element& row, bool shown, bool all) const
{
    const bool copy = all && !shown;  // another cell takes the shown values
    auto take = [&](const QString& key) { return copy || edited(key); };
    // Glazing distances: an edited one from the tree, the stored one (full
    // precision) when copied unedited.
    struct Dist {
        const char* key;
        const char* name;
        const QString* stored;
    };
    for (const Dist& d : {Dist{"CorE00D1", "Dist_h_gl", &m_storedDistH}, Dist{"CorE01D1", "Dist_l_gl", &m_storedDistL}}) {
        const QString key = QString::fromLatin1(d.key), name = QString::fromLatin1(d.name);
        if (edited(key)) {
            // The node shows one side and the row stores both: 12.5 typed is stored as 25. A zero
            // removes the key instead of storing 0.
            const double v = 2 * common::ValNum(value(key));
            row.Variables = v == 0 ? common::VarRemove(name, row.Variables) : common::VarSet(name, v, row.Variables);
        } else if (copy && common::VarGet(name, row.Variables) != *d.stored) {
            // The stored text already covers both sides, so it goes over without doubling. If the
            // shown cell has no such key, the target loses its own.
            row.Variables = d.stored->isEmpty() ? common::VarRemove(name, row.Variables)
                                                : common::VarSet(name, *d.stored, row.Variables);
        }
    }
    if (copy || AccessoriesText != m_loadedAccessories) {
        row.accessories = editors::upperList(AccessoriesText);
        const int sep = AccessoriesText.indexOf(kListSeparator);
        row.Operations = sep < 0 ? QString() : AccessoriesText.mid(sep + 1);
    }
    // The node is used without a null check: the saves run refusal first, which demands a finished
    // load, and a finished load has added C2.
    if (take(QStringLiteral("C2")))
        row.MachineOperations = tree.find(QStringLiteral("C2"))->tag;
    if (take(QStringLiteral("NC1")))
        row.Fill = value(QStringLiteral("NC1"));
    if (all)
        return;  // All leaves every blind key alone
    bool corrections = false;
    QStringList parts;
    for (const QString& k : kCorrections) {
        corrections = corrections || edited(k);
        parts.append(value(k));
    }
    // One empty part holds back all four: with 5 typed in the first and the second emptied, the
    // stored text stays whole rather than getting a gap.
    if (m_leader && corrections && !parts.contains(QString()))
        row.exNodes = common::VarSet(QStringLiteral("BlindS00CrC"), parts.join(u';'), row.exNodes);
    if (m_leader && edited(QStringLiteral("NC2"))) {
        const QString typed = value(QStringLiteral("NC2"));
        model::BlindRecord b = model::readBlind(row.exNodes);
        b.Id = common::Extract_ID(typed);
        b.AccColor = common::Extract_Color(typed);
        row.exNodes = common::VarSet(QStringLiteral("BlindS00"), b.Id, row.exNodes);
        row.exNodes = common::VarSet(QStringLiteral("BlindS00AccColor"), b.AccColor, row.exNodes);
    }
}

// An ok result does not mean that something was stored: with no change flagged it returns ok with
// nothing written, and no edit is run.
SaveResult CellProperties::Save_Variables()
{
    const QString refused = refusal();
    if (!refused.isEmpty())
        return SaveResult{false, false, refused};
    if (!flag.IsChanged)
        return SaveResult{true, false, {}};
    return runSave(*m_ctx.runner, QStringLiteral("Save_Variables"), [&](model::Construction& c) {
        if (edited(QStringLiteral("A1")) && m_ctx.geometry)
            geometry::L_Change(c, Selected_Cell_Id, common::ValNum(value(QStringLiteral("A1"))), 3, *m_ctx.geometry);
        if (edited(QStringLiteral("A2")) && m_ctx.geometry)
            geometry::H_Change(c, Selected_Cell_Id, common::ValNum(value(QStringLiteral("A2"))), 3, *m_ctx.geometry);
        // Fetched after the size changes, so that writeRow works on the row as the recalculation
        // left it.
        Element& row = c.at(Selected_Cell_Id);
        // Must be read before writeRow, which overwrites the same row; the comparison below would
        // otherwise find the corrections equal.
        const model::BlindRecord before = model::readBlind(row.exNodes);
        writeRow(row, true, false);
        // The lead cell's blind, corrections included, goes to its whole
        // group whenever this save wrote any of it.
        const model::BlindRecord b = model::readBlind(row.exNodes);
        const bool blindWritten = m_leader && (edited(QStringLiteral("NC2")) || b.CrC != before.CrC);
        if (blindWritten && m_ctx.blindsAddSel)
            m_ctx.blindsAddSel(c, b);
    });
}

// A positive id names one row, 0 stands for the selected rows and a negative id for the whole
// construction. The change flag is not asked, because copying unedited values to other cells is a
// valid use.
SaveResult CellProperties::Save_Variables_toAll(int32_t id)
{
    const QString refused = refusal();
    if (!refused.isEmpty())
        return SaveResult{false, false, refused};
    QList<int32_t> targets;
    if (id > 0)
        targets = {id};
    else if (id == 0)
        targets = selectedRows(*m_ctx.construction, m_ctx.SelectedIds ? *m_ctx.SelectedIds : QString());
    else
        for (const auto& [rowId, row] : m_ctx.construction->rows)
            targets.append(rowId);
    return runSave(*m_ctx.runner, QStringLiteral("Save_Variables_toAll"), [&](model::Construction& c) {
        for (int32_t t : targets) {
            Element* row = c.find(t);
            // Rows that are not plain cells are passed over, as are cells narrower or lower than
            // 50; exactly 50 still takes part.
            if (!row || row->Typ != model::TypCell || row->subtyp != model::SubCellPlain ||
                row->X_down - row->X_up < 50 || row->Y_down - row->Y_up < 50)
                continue;
            writeRow(*row, t == Selected_Cell_Id, true);
        }
    });
}

SaveResult CellProperties::OK_Command_Click()
{
    // Held in a local until the function returns, so it spans both the save and the reload.
    const OkActionText action(m_ctx, "Cell");
    const SaveResult r = Save_Variables();
    // After a refusal the tree is not reloaded, so the typed values stay for the user to correct.
    if (r.ok)
        Load_Variables();
    return r;
}

SaveResult CellProperties::ApplySelected_Click()
{
    const SaveResult r = Save_Variables_toAll(0);
    if (r.ok)
        Load_Variables();
    return r;
}

}  // namespace vx::properties
