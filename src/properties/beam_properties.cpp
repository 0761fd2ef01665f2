/*
 * Shows one construction row as a tree of editable nodes and writes the changes back into one or
 * more rows. Load_Variables builds the tree and keeps snapshots of it, a node click picks the
 * editor, and the editor handlers rewrite the node and raise the change flag. A save first asks
 * refusal(), then runs writeRow inside runSave. Comparing the tree with m_loadedTree tells which
 * values were edited, while m_storedNodes tells whether edits are still unsaved. Until a load has
 * succeeded, both saves are refused.
 */
#include "properties/beam_properties.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"
#include "properties/size_check.h"
#include "standards/menus/Menu_form.h"

#include <QRandomGenerator>
#include <cmath>

namespace vx::properties {

using model::Element;

const QString BeamProperties::kForm = QStringLiteral("Propertis_Beam_form");

// Holds a text such as "PropertiesBeamOK - 482113" in CurAction for as long as the object lives.
// The number is random, from 0 to 999999. With a null CurAction the object does nothing.
OkActionText::OkActionText(const PropertyContext& ctx, const char* kind) : m_text(ctx.CurAction)
{
    if (m_text)
        *m_text = QStringLiteral("Properties") + QLatin1String(kind) + QStringLiteral("OK - ") +
                  QString::number(qint64(vb::Round(QRandomGenerator::global()->generateDouble() * 999999)));
}

// Runs on every way out of the scope, an exception included, so the text does not outlast the
// action.
OkActionText::~OkActionText()
{
    if (m_text)
        m_text->clear();
}

void tellFailure(const PropertyContext& ctx, const char* procedure, const std::exception& e)
{
    if (ctx.warn)
        ctx.warn(0, QStringLiteral("Error ") + QLatin1String(procedure) + QStringLiteral(" = ") + QString::fromUtf8(e.what()),
                 QString());
}

// Walks the rows and not the text, so the result follows the order of the rows and an id without a
// row drops out. The parentheses are part of the match: in "(12)(7)" row 12 is found, but rows 1
// and 2 are not.
QList<int32_t> selectedRows(const model::Construction& c, const QString& selectedIds)
{
    QList<int32_t> out;
    for (const auto& [id, row] : c.rows)
        if (selectedIds.contains(u'(' + QString::number(id) + u')'))
            out.append(id);
    return out;
}

namespace {

QString num1(double v)
{
    return vb::Str(vb::Round(v, 1));
}

// A number of the Variables text as the tree shows it: read with either
// separator; a text that is no number is shown as it stands.
QString numberOf(const QString& value)
{
    const QString t = value.trimmed();
    return isNumberText(t) ? vb::Str(common::ValNum(t)) : t;
}

// Picks the nodes whose tag has the form name=value. The second test is needed because
// "VarReinforcement" does not start with "VarE".
bool isBeamValueNode(const PropertyNode& n)
{
    return n.key.startsWith(QStringLiteral("VarE")) || n.key.startsWith(QStringLiteral("VarRein"));
}

// The corner column a frame row with a Relation shows under "B0".
int cornerOfRelation(const Element& row)
{
    // The result -1 means the row has no such corner, and callers then use Up_prof.
    if (row.Typ != model::TypFrame || row.subtyp != 0)
        return -1;
    switch (row.Relation) {
    case 4: return model::UpLeft;
    case 5: return model::UpRight;
    case 6: return model::DownLeft;
    case 7: return model::DownRight;
    default: return -1;
    }
}

// writeRow makes the same choice of column when it stores "B0"; the two must stay in step, or a
// profile would be read from one column and written to another.
QString profileOf(const Element& row)
{
    const int k = cornerOfRelation(row);
    return k < 0 ? row.Up_prof : row.corner[k].prof;
}

// The numeric keys of the beam's values.
const QSet<QString>& numericKeys()
{
    // The names are in lower case, unlike in ownedKeys(), and a QSet<QString> lookup is case
    // sensitive.
    static const QSet<QString> keys = {QStringLiteral("pl"), QStringLiteral("pl_mr"), QStringLiteral("reinfcorr"),
                                       QStringLiteral("nodesoverlap")};
    return keys;
}

}  // namespace

// The order matters: writeRow cuts off the first two keys with mid(2) and supplies their values
// from KeptStandardID and KeptStandardColorID. A new key belongs after them.
const QStringList& BeamProperties::ownedKeys()
{
    static const QStringList keys = {QStringLiteral("StandardID"), QStringLiteral("StandardColorID"),
                                     QStringLiteral("Reinforcement"), QStringLiteral("ReinforcementColor"),
                                     QStringLiteral("Pl"), QStringLiteral("Pl_mr"), QStringLiteral("ReinfCorr")};
    return keys;
}

BeamProperties::BeamProperties(PropertyContext& ctx) : m_ctx(ctx) {}

const standards::TreeMenus* BeamProperties::menus() const
{
    return m_ctx.menus ? &m_ctx.menus->treeMenus() : nullptr;
}

// Value labels take the default "=" suffix, while captions and messages pass an empty one. Without
// a langText callback the text is empty.
QString BeamProperties::lang(int id, const QString& suffix) const
{
    return m_ctx.langText ? m_ctx.langText(kForm, id, suffix) : QString();
}

// The selection memory is reset here and not in Load_Variables, so that a reload can return to the
// node clicked last.
void BeamProperties::Form_Load()
{
    memory.reset();
    flag.clear();
    tree.clear();
    placement = {};
}

bool BeamProperties::Load_Variables()
{
    flag.clear();
    placement = {};
    Label19.clear();
    tree.clear();
    // Cleared before the fill, so a failed fill shows no other beam's outline.
    AdvancedList.clear();
    outlineRows.clear();
    // Lowered before the row is looked up, so every early return below leaves the saves refused.
    m_loaded = false;
    m_loadError.clear();
    const Element* row = m_ctx.construction ? m_ctx.construction->find(Selected_Beam_Id) : nullptr;
    if (!row) {
        m_loadError = lang(101, QString());
        m_loadedTree.clear();
        return false;
    }
    try {
        LastBeamType = row->subtyp;
        // These two values have no node in the tree. They are kept from the beam shown so that an
        // All save can copy them to the other beams.
        KeptStandardID = common::VarGet(QStringLiteral("StandardID"), row->Variables);
        KeptStandardColorID = common::VarGet(QStringLiteral("StandardColorID"), row->Variables);

        const int k = cornerOfRelation(*row);
        bool placed = true;
        double position = 0, length = 0;
        // The upper edge runs from X1 to X2 and the lower one back, so the result is the full
        // extent of a beam with slanted ends. Up 0 to 1000 and Down 950 to 50 give max(1000, 950)
        // - min(0, 50) = 1000.
        const double lengthH = std::max(row->Up_X2, row->Down_X1) - std::min(row->Up_X1, row->Down_X2);
        const double lengthV = std::max(row->Left_Y1, row->Right_Y2) - std::min(row->Left_Y2, row->Right_Y1);
        if (k >= 0) {
            position = row->Y_up;
            length = lengthH;
        } else if (row->Typ == model::TypBeam && (row->subtyp == 21 || row->subtyp == 27)) {
            position = row->Y_up;
            length = lengthH;
        } else if (row->Typ == model::TypBeam && (row->subtyp == 23 || row->subtyp == 24)) {
            // These subtypes show the middle between their two real edges: 1200 and 1140 give
            // 1170. The value is for display, as a click on it opens no editor.
            position = (row->Real_y_up + row->Real_y_down) / 2;
            length = lengthH;
        } else if (row->Typ == model::TypBeam && (row->subtyp == 22 || row->subtyp == 28)) {
            position = row->X_up;
            length = lengthV;
        } else if (row->Typ == model::TypBeam && (row->subtyp == 25 || row->subtyp == 26)) {
            position = (row->Real_x_up + row->Real_x_down) / 2;
            length = lengthV;
        } else {
            // Other rows get no "A1" and "A2" nodes, which is why refusal() and writeRow test the
            // result of find().
            placed = false;
        }
        if (placed) {
            tree.add(QStringLiteral("A1"), lang(3) + num1(position), QStringLiteral("valL"));
            tree.add(QStringLiteral("A2"), lang(5) + num1(length), QStringLiteral("valH"));
        }
        const QString profile = profileOf(*row);
        // The tag carries the bare profile without the label, and writeRow stores the tag.
        tree.add(QStringLiteral("B0"), lang(4) + u' ' + profile, profile);
        const QString reinforcement = common::VarGet(QStringLiteral("Reinforcement"), row->Variables);
        tree.add(QStringLiteral("VarReinforcement"), lang(24) + u' ' + reinforcement,
                 QStringLiteral("Reinforcement=") + reinforcement);
        const QString reinforcementColor = common::VarGet(QStringLiteral("ReinforcementColor"), row->Variables);
        tree.add(QStringLiteral("VarReinforcementColor"), lang(26) + u' ' + reinforcementColor,
                 QStringLiteral("ReinforcementColor=") + reinforcementColor);
        // One node stands for two columns: its tag joins them with kListSeparator, and the editors
        // and writeRow split it there again. The dots in the text depend on accessories alone.
        tree.add(QStringLiteral("C1"),
                 lang(8) + (row->accessories.trimmed().isEmpty() ? QString() : QStringLiteral("... ")),
                 row->accessories + kListSeparator + row->Operations);
        // The heading is added before the values because they name it as their parent.
        tree.add(QStringLiteral("D1"), lang(15, QString()), QString());
        struct Value {
            const char* key;
            const char* name;
            int label;
        };
        for (const Value& v : {Value{"VarE5D1", "Pl", 13}, Value{"VarE7D1", "Pl_mr", 21},
                               Value{"VarE11D1", "ReinfCorr", 25}}) {
            const QString name = QString::fromLatin1(v.name);
            const QString value = common::VarGet(name, row->Variables);
            // A key that is absent or blank gets no node, but "0" does. The settings menu on "D1"
            // can add nodes later.
            if (value.trimmed().isEmpty())
                continue;
            const QString shown = numberOf(value);
            tree.add(QString::fromLatin1(v.key), lang(v.label) + u' ' + shown, name + u'=' + shown,
                     QStringLiteral("D1"));
        }
        Fill_Poligon_Grid(*row);
        tree.add(QStringLiteral("A3"), lang(2) + QStringLiteral("..."), QStringLiteral("valA"));
        tree.add(QStringLiteral("C2"),
                 lang(23) + (row->MachineOperations.trimmed().isEmpty() ? QString() : QStringLiteral("... ")),
                 row->MachineOperations);
    } catch (const std::exception& e) {
        // A half-filled tree must not be shown or saved, so the tree and its snapshot are both
        // emptied and refusal() reports the stored error.
        tree.clear();
        m_loadedTree.clear();
        m_loadError = QStringLiteral("Error ") + kForm + QStringLiteral("  Load_Variables - ") +
                      QString::fromStdString(e.what());
        return false;
    }
    caption = lang(12, QString()) + u' ' + QString::number(m_ctx.CurOfferId) + u'/' +
              QString::number(m_ctx.CurModulId) + u'/' + QString::number(Selected_Beam_Id);
    // The baseline for later comparisons, taken before an editor can touch a node: m_loadedTree
    // for edited values, the counter for added or removed nodes, m_storedNodes for what the row
    // holds.
    m_loadedTree = tree;
    m_loadedChanges = tree.structureChanges();
    m_storedNodes = tree.nodes();
    m_loaded = true;
    // A result of 0 means there is no node to go back to. Otherwise the click is replayed, so the
    // editor opens again as well.
    if (const int again = memory.restore(tree)) {
        TreeView2_NodeClick(again);
    }
    // The replayed click passed its start value to the flag, so the flag is cleared once more and
    // the window begins without edits.
    flag.clear();
    return true;
}

// Fills outlineRows and AdvancedList. Corner rows have four columns, the last one possibly empty,
// and side rows have three, so a reader must check the length.
void BeamProperties::Fill_Poligon_Grid(const Element& row)
{
    const bool horizontal = row.subtyp == 21 || row.subtyp == 23 || row.subtyp == 24;
    // A name missing from OutlineTexts becomes an empty text and does not stop the fill.
    auto name = [&](int k) -> QString { return k < m_ctx.OutlineTexts.size() ? m_ctx.OutlineTexts[k] : QString(); };
    auto mm = [](double v) -> QString { return num1(v) + QStringLiteral(" mm"); };
    auto corner = [&](int nameIndex, model::Corner c) {
        const model::ElementCorner& k = row.corner[c];
        if (k.command == 0)
            return;
        // A corner with no extent in either direction is left out, like one whose command is 0.
        const double dx = k.x1 - k.x2, dy = k.y1 - k.y2;
        if (dx == 0 && dy == 0)
            return;
        QString last;
        if (k.command == 2) {
            last = QStringLiteral("R=") + mm(k.r);
        } else if (dx != 0 && dy != 0) {
            // Both differences are nonzero here, so neither division can fail. With dx 30 and dy
            // 60 a horizontal beam gives atan(0.5), shown as 27 degrees, and a vertical one
            // atan(2), shown as 63. The sign is dropped.
            const double ratio = horizontal ? dx / dy : dy / dx;
            last = vb::Str(std::abs(vb::Round(std::atan(ratio) * 180 / 3.14159265))) + QChar(0x00B0);
        }
        outlineRows.append({name(nameIndex), mm(dx), mm(dy), last});
    };
    auto side = [&](int nameIndex, int16_t command, double d, bool vertical) {
        if (command == 0 || d == 0)
            return;
        if (vertical)
            outlineRows.append({name(nameIndex), QStringLiteral("0 mm"), mm(d)});
        else
            outlineRows.append({name(nameIndex), mm(d), QStringLiteral("0 mm")});
    };
    // The indexes 0 to 7 go round the outline from the upper left corner down the left side, and
    // OutlineTexts must list its names in this order.
    corner(0, model::UpLeft);
    side(1, row.Left_command, row.Left_Y1 - row.Left_Y2, true);
    corner(2, model::DownLeft);
    side(3, row.Down_command, row.Down_X1 - row.Down_X2, false);
    corner(4, model::DownRight);
    side(5, row.Right_command, row.Right_Y1 - row.Right_Y2, true);
    corner(6, model::UpRight);
    side(7, row.Up_command, row.Up_X1 - row.Up_X2, false);
    if (m_ctx.beamLength)
        AdvancedList = QStringLiteral("L = ") + num1(m_ctx.beamLength(row.Id));
}

// Starts from an empty placement, so index 0, an index past the end and nodes without an editor
// all return one that shows nothing. The branches run from special keys to the general case:
// whatever is left, such as "A1" or "B0", gets the one-line editor.
const Placement& BeamProperties::TreeView2_NodeClick(int index)
{
    Label19.clear();
    placement = {};
    tree.select(index);
    if (!index || index > tree.count())
        return placement;
    const PropertyNode& n = tree.at(index);
    // For subtypes 23 to 26 the position is a computed middle that writeRow does not store, so
    // "A1" stays without an editor.
    const bool closing = LastBeamType >= 23 && LastBeamType <= 26;
    if (tree.hasChildren(n.key) || n.key == QStringLiteral("D1") || n.tag == QStringLiteral("valH") ||
        (n.tag == QStringLiteral("valL") && closing)) {
        // no editor
    } else if (n.key == QStringLiteral("C1")) {
        placement.kind = EditorKind::TwoLists;
        placement.text1 = editors::upperList(n.tag);
        placement.text2 = editors::lowerList(n.tag);
        flag.keep(n.tag);
    } else if (n.key == QStringLiteral("C2")) {
        placement.kind = EditorKind::List;
        placement.text1 = n.tag;
        flag.keep(placement.text1);
    } else if (n.tag == QStringLiteral("valA")) {
        placement.kind = EditorKind::ReadOnlyList;
        placement.text1 = AdvancedList;
        flag.keep(placement.text1);
    } else if (n.key.startsWith(QStringLiteral("VarE8"))) {
        placement.kind = EditorKind::Switch;
        // The list index is the value itself: a tag ending in "=1" selects entry 1, and other
        // values select entry 0.
        placement.listIndex = common::ValNum(tagValue(n.tag)) == 1 ? 1 : 0;
        flag.keep(placement.listIndex);
    } else {
        placement.kind = EditorKind::OneLine;
        placement.text1 = valuePart(n.text);
        flag.keep(placement.text1);
    }
    // Remembers the node for the one-line handlers and for the next load, which replays this
    // click.
    memory.remember(tree, index);
    return placement;
}

// Only raises the flag, never lowers it. Before a successful load the counter has no baseline to
// compare with, hence the m_loaded test.
void BeamProperties::syncTreeChanges()
{
    // A node added or removed by a menu is a change the save must store.
    if (m_loaded && tree.structureChanges() != m_loadedChanges)
        flag.IsChanged = true;
}

void BeamProperties::oneLineChanged(const QString& text)
{
    const int index = tree.selected();
    // The remembered index is checked against the count because a menu may have removed nodes
    // since the click.
    if (!index || placement.kind != EditorKind::OneLine || memory.LastSelectedNod < 1 ||
        memory.LastSelectedNod > tree.count())
        return;
    // The Text follows the selected node, the Tag the one last clicked:
    // both are the same node while the editor shows.
    editors::writeOneLineText(tree.at(index), text);
    PropertyNode& remembered = tree.at(memory.LastSelectedNod);
    editors::writeOneLineTag(remembered, text, isBeamValueNode(remembered));
    flag.SetChangedFlag(text);
}

// The focus may leave after the selection has moved on, so the text goes to the node remembered
// from the click, not to the selected one. The key is compared too, since after a deletion the
// same index can belong to another node.
void BeamProperties::oneLineFocusLost(const QString& text)
{
    if (memory.LastSelectedNod < 1 || memory.LastSelectedNod > tree.count() ||
        tree.at(memory.LastSelectedNod).key != memory.LastSelectedNodKey || placement.kind != EditorKind::OneLine)
        return;
    PropertyNode& node = tree.at(memory.LastSelectedNod);
    editors::writeOneLine(node, text, isBeamValueNode(node), flag);
}

// Ignored unless "C1" is selected, so a late signal from the two boxes cannot overwrite the tag of
// another node.
void BeamProperties::listsChanged(const QString& upper, const QString& lower)
{
    const int index = tree.selected();
    if (index && tree.at(index).key == QStringLiteral("C1"))
        editors::writeTwoLists(tree.at(index), upper, lower, flag);
}

void BeamProperties::listChanged(const QString& list)
{
    const int index = tree.selected();
    if (index && tree.at(index).key == QStringLiteral("C2"))
        editors::writeList(tree.at(index), list, flag);
}

void BeamProperties::switchChanged(int index)
{
    const int node = tree.selected();
    if (!node || placement.kind != EditorKind::Switch)
        return;
    editors::writeSwitch(tree.at(node), QStringLiteral("NodesOverlap"), index, lang(index ? 20 : 19, QString()),
                         flag);
}

// Both pointers are optional: a caller that passes none still learns which menu applies. Without
// the menu service the answer is None.
BeamProperties::Menu BeamProperties::TreeView2_MouseUp(QList<standards::MenuItemState>* items,
                                                       QString* deleteCaption)
{
    const standards::TreeMenus* m = menus();
    if (!m)
        return Menu::None;
    const QString key = tree.selectedKey();
    if (key == QStringLiteral("D1")) {
        if (items) {
            *items = m->settingsMenu(standards::beamSettingsItems(), tree);
            // The window names three of the items with its own texts.
            for (auto& item : *items) {
                if (item.name == QStringLiteral("PMmSettingsBeamCleaning"))
                    item.caption = lang(21, QString());
                else if (item.name == QStringLiteral("PMmSettingsBeamLenghtCor"))
                    item.caption = lang(13, QString());
                else if (item.name == QStringLiteral("PMmSettingsBeamNodesOverlap"))
                    item.caption = lang(18, QString());
            }
        }
        return Menu::Settings;
    }
    static const QStringList removable = {"VarE1", "VarE2", "VarE3", "VarE4", "VarE5", "VarE7"};
    // Five characters cover the one-digit keys, and "VarE11D1" is cut to "VarE1" and so matches
    // too. "VarReinforcement" becomes "VarRe" and gets no delete menu.
    if (removable.contains(key.left(5))) {
        // The editor is withdrawn before the menu opens, because its node may be about to go.
        placement = {};
        if (deleteCaption)
            *deleteCaption = m->deleteCaption(tree);
        return Menu::Delete;
    }
    return Menu::None;
}

// Returns false for an unknown name, for an item that is disabled or hidden, and without the menu
// service.
bool BeamProperties::settingsItemClicked(const QString& itemName)
{
    const standards::TreeMenus* m = menus();
    if (!m)
        return false;
    for (const auto& item : standards::beamSettingsItems()) {
        if (QString::fromLatin1(item.name) != itemName)
            continue;
        // The states are computed afresh from the current tree, so an item that no longer applies
        // is turned down even if its menu was built earlier.
        const auto states = m->settingsMenu(standards::beamSettingsItems(), tree);
        for (const auto& s : states)
            if (s.name == itemName && (!s.enabled || !s.visible))
                return false;
        // The overlap item starts with text 19, the same one switchChanged shows for index 0. The
        // other items pass an empty text.
        const bool added = m->addSetting(item, tree, item.tag == QLatin1String("NodesOverlap=0")
                                                         ? lang(19, QString())
                                                         : QString());
        syncTreeChanges();
        return added;
    }
    return false;
}

void BeamProperties::deleteClicked()
{
    const standards::TreeMenus* m = menus();
    if (!m)
        return;
    m->deleteSelected(tree);
    // The placement described the editor of the node just removed.
    placement = {};
    syncTreeChanges();
}

// Returns the first reason against saving, or an empty text. Both saves call it before they write,
// so a refused save leaves the rows untouched.
QString BeamProperties::refusal() const
{
    if (!m_loaded)
        return m_loadError.isEmpty() ? lang(101, QString()) : m_loadError;
    // The row may have been removed since the tree was filled.
    if (!m_ctx.construction || !m_ctx.construction->contains(Selected_Beam_Id))
        return lang(101, QString());
    for (const PropertyNode& n : tree.nodes()) {
        const PropertyNode* before = m_loadedTree.find(n.key);
        if (before && valuePart(before->text) == valuePart(n.text) && before->tag == n.tag)
            continue;  // what was not edited is never refused
        if (n.key.startsWith(QStringLiteral("A1")) && !isNumberText(valuePart(n.text)))
            return lang(102, QString()) + u' ' + valuePart(n.text);
        // An empty value passes, and only a text that is not a number is refused. The
        // reinforcement names are exempt, as their keys start with "VarR".
        if (n.key.startsWith(QStringLiteral("VarE")) && !tagValue(n.tag).isEmpty() && !isNumberText(tagValue(n.tag)))
            return lang(102, QString()) + u' ' + tagValue(n.tag);
    }
    const PropertyNode* a1 = tree.find(QStringLiteral("A1"));
    const PropertyNode* a1Before = m_loadedTree.find(QStringLiteral("A1"));
    // Only an edited position is checked against the geometry. The loop above has already refused
    // a text that is no number, so ValNum reads a real one here.
    if (m_ctx.geometry && a1 && !(a1Before && valuePart(a1Before->text) == valuePart(a1->text)) &&
        beamPositionRefused(*m_ctx.construction, Selected_Beam_Id, common::ValNum(valuePart(a1->text)),
                            *m_ctx.geometry))
        return lang(103, QString()) + u' ' + valuePart(a1->text);
    return {};
}

// Writes the tree into one row. For the row shown only edited values are stored, whichever save is
// running. Another row reached by All gets every owned key and every list, edited or not, but not
// the position.
void BeamProperties::writeRow(Element& row, bool shown, bool allValues) const
{
    const NameValues now = nameValues(tree, isBeamValueNode);
    QList<KeyWrite> writes;
    if (allValues && !shown) {
        // The two kept values are put in front in reverse order, so StandardID ends up first, as
        // in ownedKeys().
        writes = allOwnedKeys(ownedKeys().mid(2), now);
        writes.prepend({QStringLiteral("StandardColorID"), KeptStandardColorID});
        writes.prepend({QStringLiteral("StandardID"), KeptStandardID});
    } else {
        writes = editedKeys(nameValues(m_loadedTree, isBeamValueNode), now);
    }
    row.Variables = writeKeys(row.Variables, writes, numericKeys());

    // Null means the column is to be left alone: the node is missing, or on the row shown its tag
    // is the same as at load.
    auto edited = [&](const QString& key) -> const PropertyNode* {
        const PropertyNode* n = tree.find(key);
        if (!n)
            return nullptr;
        if (allValues && !shown)
            return n;
        const PropertyNode* before = m_loadedTree.find(key);
        return (before && before->tag == n->tag) ? nullptr : n;
    };
    if (const PropertyNode* c1 = edited(QStringLiteral("C1"))) {
        row.accessories = editors::upperList(c1->tag);
        // A tag without the separator holds accessories only, so Operations becomes empty.
        row.Operations = c1->tag.contains(kListSeparator) ? editors::lowerList(c1->tag) : QString();
    }
    if (const PropertyNode* c2 = edited(QStringLiteral("C2")))
        row.MachineOperations = c2->tag;
    if (const PropertyNode* b0 = edited(QStringLiteral("B0"))) {
        // The profile goes back to the column it came from.
        const int k = cornerOfRelation(row);
        (k < 0 ? row.Up_prof : row.corner[k].prof) = b0->tag;
    }
    // From here on only the beam shown is concerned: an All save must not move the other beams to
    // its position.
    if (!shown)
        return;
    const PropertyNode* a1 = tree.find(QStringLiteral("A1"));
    const PropertyNode* a1Before = m_loadedTree.find(QStringLiteral("A1"));
    if (!a1 || (a1Before && valuePart(a1Before->text) == valuePart(a1->text)))
        return;
    const double position = common::ValNum(valuePart(a1->text));
    if (row.Typ != model::TypBeam)
        return;
    if (row.subtyp == 21 || row.subtyp == 27) {
        // The tree shows one decimal, so the stored value is rounded before the comparison. With
        // 1200.04 stored, typing "1200.0" over "1200" keeps the 1200.04 and does not cut it to
        // 1200. A real change moves both ends, so the beam stays level.
        if (vb::Round(row.Y_up, 1) != position)
            row.Y_up = row.Y_down = position;
    } else if (row.subtyp == 22 || row.subtyp == 28) {
        if (vb::Round(row.X_up, 1) != position)
            row.X_up = row.X_down = position;
    }
}

SaveResult BeamProperties::Save_Variables()
{
    const QString refused = refusal();
    if (!refused.isEmpty())
        return SaveResult{false, false, refused};
    // Must come before the flag is tested, or a change made only through a menu would be skipped.
    syncTreeChanges();
    // Nothing to store counts as success, and no save is started.
    if (!flag.IsChanged)
        return SaveResult{true, false, {}};
    const SaveResult r = runSave(*m_ctx.runner, QStringLiteral("Save_Variables"), [&](model::Construction& c) {
        writeRow(c.at(Selected_Beam_Id), true, false);
    });
    // The tree stays as it is (and so does the flag): the beam now holds it.
    if (r.ok)
        m_storedNodes = tree.nodes();
    return r;
}

// The flag stays up after a save, so it cannot decide alone; the nodes must also differ from those
// last stored. Typing 5 over 4 and then 4 again therefore counts as no edit.
bool BeamProperties::hasEdits() const
{
    return (flag.IsChanged || tree.structureChanges() != m_loadedChanges) && tree.nodes() != m_storedNodes;
}

// Unlike Save_Variables, this does not stop when nothing was edited: copying the unchanged values
// to other beams is a valid use.
SaveResult BeamProperties::Save_Variables_toAll(int32_t id)
{
    const QString refused = refusal();
    if (!refused.isEmpty())
        return SaveResult{false, false, refused};
    syncTreeChanges();
    QList<int32_t> targets;
    if (id > 0)
        targets = {id};
    else if (id == 0)
        targets = selectedRows(*m_ctx.construction, m_ctx.SelectedIds ? *m_ctx.SelectedIds : QString());
    else
        for (const auto& [rowId, row] : m_ctx.construction->rows)
            targets.append(rowId);
    // The beam shown may not be among the targets. Its edits are then still unsaved, and
    // m_storedNodes must keep the old nodes so that hasEdits() goes on reporting them.
    bool shownWritten = false;
    const SaveResult r = runSave(*m_ctx.runner, QStringLiteral("Save_Variables_toAll"), [&](model::Construction& c) {
        for (int32_t t : targets) {
            Element* row = c.find(t);
            // Rows that do not exist, frame rows and subtypes 27 and 28 are passed over without an
            // error, so a mixed selection can be used.
            if (!row || row->Typ != model::TypBeam || row->subtyp == 27 || row->subtyp == 28)
                continue;
            writeRow(*row, t == Selected_Beam_Id, true);
            shownWritten = shownWritten || t == Selected_Beam_Id;
        }
    });
    if (r.ok && shownWritten)
        m_storedNodes = tree.nodes();
    return r;
}

SaveResult BeamProperties::OK_Command_Click()
{
    // This must be a named local: a temporary would clear the action text before Save_Variables
    // starts.
    const OkActionText action(m_ctx, "Beam");
    return Save_Variables();
}

SaveResult BeamProperties::ApplySelected_Click()
{
    return Save_Variables_toAll(0);
}

}  // namespace vx::properties
