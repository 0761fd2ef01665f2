/*
 * Edits one frame or wing through a tree of nodes, most of which carry their value in the tag,
 * often as "Name=value". Load_Variables has build fill the tree and takes snapshots of it and of
 * the handle; clicks place editors and side panels, and the editors write back into the tree. A
 * save checks refusal, then changes sizes, row and, for OK, the group's kit in that order inside
 * runSave. All passes shown values to other rows and moves the snapshot forward instead of
 * rebuilding the tree. Handle side, position and centring live outside the tree and have
 * comparisons of their own.
 */
#include "properties/frame_properties.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "geometry/size_commands.h"
#include "model/addon_records.h"
#include "platform/vb/vb_number.h"
#include "properties/size_check.h"
#include "standards/menus/Menu_form.h"


namespace vx::properties {

using model::Element;

const QString FrameProperties::kForm = QStringLiteral("Propertis_Frame_form");

namespace {

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Rounds and then clamps to the 16-bit range before the cast, so a stored 40000 becomes 32767
// instead of wrapping to a negative number.
int16_t whole(double v)
{
    const double r = vb::Round(v);
    return int16_t(std::clamp(r, -32768.0, 32767.0));
}

// Values the save writes as numbers and the editors refuse when they are
// no number.
const QSet<QString>& frameNumericKeys()
{
    // The names are in lower case because refusal lowers a tag's name before looking it up; an
    // entry with a capital would not match.
    static const QSet<QString> keys = {
        QStringLiteral("pl"),     QStringLiteral("pl_mr"),     QStringLiteral("nodesoverlap"),
        QStringLiteral("reinfcorr"), QStringLiteral("bottom_add_corr"), QStringLiteral("assembly_use_rabbet"),
        QStringLiteral("dist_u"), QStringLiteral("dist_b"),    QStringLiteral("dist_l"),
        QStringLiteral("dist_r"), QStringLiteral("l_corr"),    QStringLiteral("opening"),
        QStringLiteral("handle_flag"), QStringLiteral("bottom_add_corr")};
    return keys;
}

// The profile column a side or corner node shows.
QString* profileColumn(Element& row, const QString& key)
{
    // Returns a pointer into the row so that the caller can assign through it. Keys other than B0
    // to B7 give null, and writeRow, which does not test for it, passes just those eight. Note
    // that B2 is the right side and B3 the bottom.
    if (key == QLatin1String("B0"))
        return &row.Up_prof;
    if (key == QLatin1String("B1"))
        return &row.Left_prof;
    if (key == QLatin1String("B3"))
        return &row.Down_prof;
    if (key == QLatin1String("B2"))
        return &row.Right_prof;
    if (key == QLatin1String("B4"))
        return &row.corner[model::UpLeft].prof;
    if (key == QLatin1String("B5"))
        return &row.corner[model::UpRight].prof;
    if (key == QLatin1String("B6"))
        return &row.corner[model::DownLeft].prof;
    if (key == QLatin1String("B7"))
        return &row.corner[model::DownRight].prof;
    return nullptr;
}

}  // namespace

// Marks the nodes whose tag reads "Name=value". This decides what nameValues collects for the
// save, what refusal checks as a value and how the one-line editor rewrites a tag, so a new key
// with this prefix enters all three.
bool isFrameValueNode(const PropertyNode& n)
{
    return n.key.startsWith(QStringLiteral("VarE")) || n.key == QLatin1String("VarHandle_Flag");
}

FrameProperties::FrameProperties(PropertyContext& ctx) : m_ctx(ctx) {}

const standards::TreeMenus* FrameProperties::menus() const
{
    return m_ctx.menus ? &m_ctx.menus->treeMenus() : nullptr;
}

// Lists the names in Variables that All may write into a target row. The target's own kind and
// place in its group decide, not the shown element's, so a value that makes no sense for the
// target is left out.
QStringList FrameProperties::ownedKeys(const Element& row)
{
    QStringList keys = {QStringLiteral("Reinforcement"), QStringLiteral("ReinforcementColor")};
    if (row.subtyp == model::SubFrame) {
        keys << QStringLiteral("Pl") << QStringLiteral("Pl_mr") << QStringLiteral("NodesOverlap")
             << QStringLiteral("ReinfCorr") << QStringLiteral("Bottom_Add_corr");
        return keys;
    }
    // A kind outside 1 to 7 keeps just the two reinforcement names.
    if (row.subtyp < 1 || row.subtyp > 7)
        return keys;
    // Values that belong to the group as a whole are taken by its first wing alone.
    if (row.Braders_n == 1)
        keys << QStringLiteral("Pl") << QStringLiteral("Pl_mr") << QStringLiteral("Assembly_Use_Rabbet")
             << QStringLiteral("NodesOverlap");
    keys << QStringLiteral("dist_u") << QStringLiteral("dist_b") << QStringLiteral("dist_l")
         << QStringLiteral("dist_r") << QStringLiteral("Bottom_Add_corr") << QStringLiteral("ReinfCorr");
    if (row.subtyp == 7)
        keys << QStringLiteral("l_corr");
    return keys;
}

QString FrameProperties::lang(int id, const QString& suffix) const
{
    return m_ctx.langText ? m_ctx.langText(kForm, id, suffix) : QString();
}

// Gives the words for the rabbet choice; any index but 0 and 1 gives an empty text. The tree, the
// editor and the settings menu all take the words from here, so they agree.
QString FrameProperties::combo1Item(int index) const
{
    return index == 0 ? lang(30, QString()) : index == 1 ? lang(31, QString()) : QString();
}

QString FrameProperties::combo2Item(int index) const
{
    return index == 0 ? lang(35, QString()) : index == 1 ? lang(36, QString()) : QString();
}

void FrameProperties::Form_Load()
{
    // -1 stands for no opening picked since the load; applyHardware leaves the kit alone while it
    // holds.
    ChosenOpening = -1;
    // Forgets the last clicked node. Load_Variables does not do this, so a reload in an open
    // window comes back to the same node.
    memory.reset();
    flag.clear();
    tree.clear();
    placement = {};
    panels = {};
    m_bar = {};
    m_position = {};
    m_cornerLines = sketch::CornerSketch::laidOut();
}

// Builds the tree and takes the snapshots that later decide what was edited. Returns whether the
// element may be saved; a missing row and a failed build both give false with the reason in
// m_loadError.
bool FrameProperties::Load_Variables()
{
    m_loadError.clear();
    const Element* row = m_ctx.construction ? m_ctx.construction->find(Selected_Frame_Id) : nullptr;
    if (!row || row->Typ != model::TypFrame) {
        // The tree shown before stays; nothing can be saved into a row
        // that is not there.
        m_loaded = false;
        m_loadError = lang(101, QString());
        tellLoadFailure(m_loadError);
        return false;
    }
    ChosenOpening = -1;
    placement = {};
    panels = {};
    flag.clear();
    // Stays false until build has come to its end, so a tree broken off by an exception can be
    // looked at but not saved.
    m_loaded = false;
    int again = 0;
    try {
        again = build(*row);
        m_loaded = true;
    } catch (const std::exception& e) {
        m_loadError = QStringLiteral("Error ") + kForm + QStringLiteral("  Load_Variables - ") +
                      QString::fromStdString(e.what());
        tellLoadFailure(QString::fromStdString(e.what()));
    }
    // Taken after a failed build too, so that a partly filled tree does not count as edited.
    m_loadedTree = tree;
    // The counter is compared later to notice nodes added or removed, which a comparison by key
    // would not report as an edit.
    m_loadedChanges = tree.structureChanges();
    m_storedNodes = tree.nodes();
    // The handle's side, position and centring are members and not node values, so they need a
    // snapshot of their own for handleEdited.
    m_loadedHandleSide = HandleSide;
    m_loadedHandlePoss = HandlePoss;
    m_loadedHandleCenter = HandleCenter;
    Last_Selected_Frame_Type = row->subtyp;
    // The node clicked last opens its editor again, on the rebuilt value.
    if (again)
        TreeView2_NodeClick(again);
    return m_loaded;
}

// A build that fails goes to the message window; the window shows no box.
void FrameProperties::tellLoadFailure(const QString& description) const
{
    if (m_ctx.warn)
        m_ctx.warn(0, QStringLiteral("Error ") + kForm + QStringLiteral("  Load_Variables - ") + description, QString());
}

// Fills the tree from the row in display order and returns the number of the node to open again,
// or 0. It may throw; Load_Variables catches and reports it.
int FrameProperties::build(const Element& row)
{
    // Holds until a node is clicked. Meanwhile oneLineFocusLost ignores its call, so an editor
    // left over from the previous element cannot write its text into the new tree.
    NewLoadedObj = true;
    const QString& vars = row.Variables;
    auto var = [&](const char* key) -> QString { return common::VarGet(QString::fromLatin1(key), vars); };
    LoadedStandardID = var("StandardID");
    LoadedStandardColorID = var("StandardColorID");
    tree.clear();

    // Text and tag both come from the size rounded to 0.1, so an untouched size compares equal and
    // is not written back rounded.
    const double width = vb::Round(row.Real_x_down - row.Real_x_up, 1);
    const double height = vb::Round(row.Real_y_down - row.Real_y_up, 1);
    tree.add(QStringLiteral("A1"), QStringLiteral("L = ") + vb::Str(width), vb::Str(width));
    tree.add(QStringLiteral("A2"), QStringLiteral("H = ") + vb::Str(height), vb::Str(height));
    // These start as the outer size and are lessened by the profiles below; loadKit looks up the
    // kit with the result.
    Hardware_L = width;
    Hardware_H = height;

    // Every wing of a group follows its first wing's assembly.
    QString rabbetVars = vars;
    if (row.Braders_n > 1 && GetFirstWingVariables)
        rabbetVars = GetFirstWingVariables(row.Id);
    const double rabbet = common::ValNum(common::VarGet(QStringLiteral("Assembly_Use_Rabbet"), rabbetVars));

    tree.add(QStringLiteral("NP0"), lang(41, QString()), QString());
    struct Side {
        const char* key;
        int label;
        const QString* prof;
        double* size;
    };
    // Top and bottom profiles lessen the height, left and right ones the width. With rabbet
    // assembly, a width of 800 and side profiles of 20 each, Hardware_L ends at 760; otherwise it
    // stays 800.
    for (const Side& s : {Side{"B0", 6, &row.Up_prof, &Hardware_H}, Side{"B1", 7, &row.Left_prof, &Hardware_L},
                          Side{"B3", 9, &row.Down_prof, &Hardware_H}, Side{"B2", 8, &row.Right_prof, &Hardware_L}}) {
        tree.add(QString::fromLatin1(s.key), lang(s.label) + u' ' + *s.prof, *s.prof, QStringLiteral("NP0"));
        if (rabbet == 1 && profileDimOut)
            *s.size -= profileDimOut(*s.prof);
    }
    struct CornerNode {
        const char* key;
        int label;
        model::Corner corner;
    };
    for (const CornerNode& k : {CornerNode{"B4", 37, model::UpLeft}, CornerNode{"B5", 38, model::UpRight},
                                CornerNode{"B6", 39, model::DownLeft}, CornerNode{"B7", 40, model::DownRight}}) {
        const model::ElementCorner& c = row.corner[k.corner];
        // Corners without a positive command get no node, so neither OK nor All touches their
        // profile.
        if (c.command > 0)
            tree.add(QString::fromLatin1(k.key), lang(k.label) + u' ' + c.prof, c.prof, QStringLiteral("NP0"));
    }
    const QString reinforcement = var("Reinforcement");
    tree.add(QStringLiteral("VarEReinforcement"), lang(70) + u' ' + reinforcement,
             QStringLiteral("Reinforcement=") + reinforcement);
    const QString reinforcementColor = var("ReinforcementColor");
    tree.add(QStringLiteral("VarEReinforcementColor"), lang(72) + u' ' + reinforcementColor,
             QStringLiteral("ReinforcementColor=") + reinforcementColor);
    // The tag carries both lists around the separator while the text is a marker; a change in
    // either list therefore shows up as a changed tag.
    tree.add(QStringLiteral("C1"), lang(10) + (blank(row.accessories) ? QStringLiteral(" ") : QStringLiteral("... ")),
             row.accessories + kListSeparator + row.Operations);

    const bool wing = row.subtyp != model::SubFrame;
    FirstBrotherFlag = false;
    if (wing) {
        FirstBrotherFlag = row.Braders_n == 1;
        const QString kit = var("Obkov");
        tree.add(QStringLiteral("VarEobkov"), lang(45) + u' ' + kit, QStringLiteral("Obkov=") + kit);
        BradersN = row.Braders_n;
        // Kept without the colour, so that applyHardware can tell a new kit from the same kit in
        // another colour.
        LoadedKitName = common::Extract_ID(kit);
        tree.add(QStringLiteral("VarEopen"), lang(44, QString()), QStringLiteral("Opening=") + var("Opening"));
        const QString handle = var("Handle_Flag");
        // Without this node handleEdited answers false, so handle members left from another
        // element cannot reach this row.
        if (common::ValNum(handle) > 0) {
            tree.add(QStringLiteral("VarHandle_Flag"), lang(53, QString()), QStringLiteral("Handle_Flag=") + handle);
            // Must be set before loadHandle, which places the position box in the sketch by this
            // side.
            HandleSide = whole(common::ValNum(var("Handle_Side")));
            loadHandle(vars);
        }
    }

    const QString settings = wing ? QStringLiteral("D1B1") : QStringLiteral("D1B0");
    // Added even when no value follows, because the settings menu opens on this node and is the
    // way to add the first one.
    tree.add(settings, lang(3, QString()), QString());
    auto value = [&](const char* key, const char* name, int label) {
        const QString v = var(name);
        // A blank value gets no node, so a missing node means no value of its own.
        if (!blank(v))
            tree.add(QString::fromLatin1(key), lang(label) + u' ' + v, QString::fromLatin1(name) + u'=' + v, settings);
    };
    // A two-item list shows its item; a number it has no item for is shown
    // as it stands.
    auto listed = [&](const char* key, const char* name, int label, const QString& n, bool combo1) {
        const double d = common::ValNum(n);
        const QString item = (d == 0 || d == 1) ? (combo1 ? combo1Item(int(d)) : combo2Item(int(d))) : n;
        tree.add(QString::fromLatin1(key), lang(label) + u' ' + item, QString::fromLatin1(name) + u'=' + n, settings);
    };
    // Turned into a number and back, so a missing value becomes 0 and the tests and list items
    // below see one form.
    const QString overlap = vb::Str(common::ValNum(var("NodesOverlap")));
    if (!wing) {
        value("VarE5D1", "Pl", 29);
        value("VarE7D1", "Pl_mr", 42);
        if (common::ValNum(overlap) != 0)
            listed("VarE8D1", "NodesOverlap", 34, overlap, false);
        value("VarE10D1", "ReinfCorr", 71);
        value("VarE13D1", "Bottom_Add_corr", 73);
    } else if (row.subtyp >= 1 && row.subtyp <= 7) {
        if (FirstBrotherFlag) {
            value("VarE5D1", "Pl", 17);
            value("VarE7D1", "Pl_mr", 43);
            // Unlike the overlap, this one is shown at 0 as well: the menu for deleting does not
            // offer it, so the first wing has the node in any load.
            listed("VarE6D1", "Assembly_Use_Rabbet", 19, vb::Str(common::ValNum(var("Assembly_Use_Rabbet"))), true);
            if (common::ValNum(overlap) != 0)
                listed("VarE8D1", "NodesOverlap", 34, overlap, false);
        }
        value("VarE1D1", "dist_u", 21);
        value("VarE2D1", "dist_b", 22);
        value("VarE3D1", "dist_l", 23);
        value("VarE4D1", "dist_r", 24);
        if (row.subtyp == 7)
            value("VarE11D1", "l_corr", 61);
        value("VarE13D1", "Bottom_Add_corr", 73);
        value("VarE10D1", "ReinfCorr", 71);
    }

    // Indexed by the element kind from 0 to 7; kinds 2 and 3 share a text, as do 5 and 6. Any
    // other kind leaves the word out of the caption.
    static const int kindText[] = {11, 12, 13, 13, 14, 15, 15, 16};
    const QString kind =
        row.subtyp >= 0 && row.subtyp <= 7 ? lang(kindText[row.subtyp], QString()) : QString();
    Last_Selected_Frame_Type = row.subtyp;

    // One digit per corner, running up left, down left, down right, up right. writeRow reads the
    // digits back in the same order, which is not the order of the corner nodes B4 to B7.
    LoadedCornerCode = QString::number(row.corner[model::UpLeft].corner_typ) +
                       QString::number(row.corner[model::DownLeft].corner_typ) +
                       QString::number(row.corner[model::DownRight].corner_typ) +
                       QString::number(row.corner[model::UpRight].corner_typ);
    CornerCode = LoadedCornerCode;
    caption = kind + u' ' + QString::number(m_ctx.CurOfferId) + u'/' + QString::number(m_ctx.CurModulId) + u'/' +
              QString::number(Selected_Frame_Id);

    // The cut list is worked out once here; a click on node A3 only shows it.
    Fill_Poligon_Grid();
    tree.add(QStringLiteral("A3"), lang(2) + QStringLiteral("... "), QStringLiteral("valA"));
    tree.add(QStringLiteral("F1Nodes"), lang(57) + QStringLiteral("... "), LoadedCornerCode);
    if (!wing) {
        // Every sill the frame calculation and the pricing read, a gap in
        // stored data passed over.
        for (const model::SillRecord& s : model::readSills(row.exNodes))
            tree.add(QStringLiteral("G1Sill") + model::addonIndex(s.Index), lang(62) + u' ' + s.Code, s.Code);
    } else {
        // A wing with no net of its own shows the one of its group. The two texts are kept apart
        // because the correction nodes below depend on the own one.
        const QString own = common::VarGet(QStringLiteral("Mosquito00"), row.exNodes);
        QString net = own;
        if (blank(net))
            net = GetMosquBrothersOf ? GetMosquBrothersOf(row.Id, row.Braders_index) : QString();
        const QString colour = common::VarGet(QStringLiteral("Mosquito00AccColor"), row.exNodes);
        if (!blank(colour))
            net += u'(' + colour + u')';
        tree.add(QStringLiteral("G2Mosquito00"), lang(63) + u' ' + net, net);
        // Correction nodes exist for the wing's own net alone. Having them as children is what
        // gives the net node an editor, so a net borrowed from the group can be seen here but not
        // changed.
        if (!blank(own)) {
            QString corrections = common::VarGet(QStringLiteral("Mosquito00CrC"), row.exNodes);
            if (blank(corrections))
                corrections = QStringLiteral("0;0;0;0");
            // A short text shows the parts it has, the rest empty.
            const QStringList parts = corrections.split(u';');
            struct Part {
                const char* key;
                int label;
            };
            int i = 0;
            for (const Part& p : {Part{"G2Mosquito00CrCUp", 64}, Part{"G2Mosquito00CrCBo", 65},
                                  Part{"G2Mosquito00CrCL", 66}, Part{"G2Mosquito00CrCR", 67}}) {
                const QString v = i < parts.size() ? parts[i] : QString();
                ++i;
                tree.add(QString::fromLatin1(p.key), lang(p.label) + u' ' + v, v, QStringLiteral("G2Mosquito00"));
            }
        }
    }
    tree.add(QStringLiteral("C2"),
             lang(69) + (blank(row.MachineOperations) ? QStringLiteral(" ") : QStringLiteral("... ")),
             row.MachineOperations);
    // The node clicked last, wherever it lies in the tree, is selected again.
    return memory.restore(tree);
}

// Chooses editor, picture and side panels for a node. It returns the member placement by
// reference, valid until the next click, load or HideALL replaces its contents. The value is kept
// in the flag so that later typing can be compared with it.
const Placement& FrameProperties::TreeView2_NodeClick(int index)
{
    NewLoadedObj = false;
    placement = {};
    placement.picture = QStringLiteral("empty");
    panels = {};
    tree.select(index);
    // Returns before the memory is updated, so an index outside the tree leaves the last real node
    // remembered.
    if (!index || index > tree.count())
        return placement;
    const PropertyNode& n = tree.at(index);
    const QString v = valuePart(n.text);
    // The part after the first equals sign, or the whole tag if there is none: "Opening=5" gives
    // "5".
    const QString t = n.tag.contains(u'=') ? n.tag.mid(n.tag.indexOf(u'=') + 1) : n.tag;
    if (tree.hasChildren(n.key)) {
        // Only the net keeps an editor among the group nodes.
        if (n.key == QLatin1String("G2Mosquito00")) {
            placement.kind = EditorKind::OneLine;
            placement.text1 = v;
            flag.keep(v);
            panels.addOnShown = true;
            FillMosquito(v);
        }
    } else if (n.key == QLatin1String("C1")) {
        placement.kind = EditorKind::TwoLists;
        placement.text1 = editors::upperList(n.tag);
        placement.text2 = n.tag.contains(kListSeparator) ? editors::lowerList(n.tag) : QString();
        // The whole tag is kept, both lists together, so a change in either one is noticed.
        flag.keep(n.tag);
    } else if (n.key == QLatin1String("C2")) {
        placement.kind = EditorKind::List;
        placement.text1 = n.tag;
        flag.keep(n.tag);
    } else if (n.tag == QLatin1String("valA")) {
        placement.kind = EditorKind::ReadOnlyList;
        placement.text1 = AdvancedList;
    } else if (n.key.startsWith(QLatin1String("VarE6"))) {
        placement.kind = EditorKind::Choice;
        // Any number but 1 is shown as the first item, though the stored number stays until the
        // user picks one.
        placement.listIndex = common::ValNum(t) == 1 ? 1 : 0;
        placement.picture = placement.listIndex ? QStringLiteral("Rabbet") : QStringLiteral("Pero");
        flag.keep(placement.listIndex);
    } else if (n.key.startsWith(QLatin1String("VarE8"))) {
        placement.kind = EditorKind::Switch;
        placement.listIndex = common::ValNum(t) == 1 ? 1 : 0;
        flag.keep(placement.listIndex);
    } else if (n.key == QLatin1String("VarEopen")) {
        placement.kind = EditorKind::Opening;
        QString digits = t;
        // Inner spaces are taken out first, so a code stored as "1 2" is read as 12.
        digits.remove(u' ');
        placement.listIndex = whole(common::ValNum(digits));
        flag.keep(placement.listIndex);
        // The list has no item for the code: the list shows none and the
        // stored code stays until the user picks one.
        const int code = placement.listIndex;
        // Code 0 passes without a warning; it is treated as no opening set.
        if (code != 0 && (code < 1 || code > 16) && m_ctx.warn)
            m_ctx.warn(0,
                       QStringLiteral("Error TreeView2_NodeClick = the stored opening code ") + digits +
                           QStringLiteral(" is unknown (the openings are 1 to 16): pick an opening from the list to "
                                          "replace it, or leave it to keep the stored code"),
                       QString::number(Selected_Frame_Id));
    } else if (n.key == QLatin1String("VarEobkov")) {
        placement.kind = EditorKind::OneLine;
        placement.text1 = v;
        // Only the group's first wing chooses the kit with the keys.
        placement.focus = BradersN == 1;
        flag.keep(v);
        // Comes after the editor is placed, because loadKit may take the editor away again for a
        // plain kit on a later wing.
        if (!blank(v)) {
            panels.kitShown = true;
            LoadObkov(v);
        }
    } else if (n.key == QLatin1String("VarHandle_Flag")) {
        placement.kind = EditorKind::HandleSketch;
        // The sketch gets its previous state along with the side and returns the new one, so the
        // member must be replaced by the result.
        m_bar = handleSketch.bar(HandleSide, m_bar);
        flag.keep(HandleSide);
    } else if (n.key == QLatin1String("F1Nodes")) {
        placement.kind = EditorKind::CornerSketch;
        m_cornerLines = cornerSketch.lines(n.tag, m_cornerLines);
        flag.keep(n.tag);
    } else if (n.key.startsWith(QLatin1String("G1Sill"))) {
        placement.kind = EditorKind::OneLine;
        // Locked makes oneLineChanged ignore the box, so typing here cannot change the sill's
        // code.
        placement.locked = true;
        placement.text1 = v;
        flag.keep(v);
        panels.addOnShown = true;
        FillSill(v);
    } else if (n.key == QLatin1String("G2Mosquito00") || n.key == QLatin1String("D1B1") ||
               n.key == QLatin1String("D1B0")) {
        // A net the wing shows from its group, and the settings sections:
        // no editor.
    } else {
        placement.kind = EditorKind::OneLine;
        placement.text1 = v;
        flag.keep(v);
    }
    if (!tree.hasChildren(n.key)) {
        // Five characters do not tell VarE1D1 from VarE10D1 or VarE13D1. VarE13 is therefore
        // excluded by name, and the reinforcement correction, VarE10D1, gets its picture from the
        // tag test that follows.
        const QString head = n.key.left(5);
        if (head == QLatin1String("VarE1") && !n.key.startsWith(QLatin1String("VarE13")))
            placement.picture = QStringLiteral("OverlapU");
        else if (head == QLatin1String("VarE2"))
            placement.picture = QStringLiteral("OverlapB");
        else if (head == QLatin1String("VarE3"))
            placement.picture = QStringLiteral("OverlapL");
        else if (head == QLatin1String("VarE4"))
            placement.picture = QStringLiteral("OverlapR");
        else if (head != QLatin1String("VarE6"))
            placement.picture = QStringLiteral("empty");
        // Must come last, as it replaces the picture that the short key has just chosen.
        if (n.tag.contains(QLatin1String("ReinfCorr")))
            placement.picture = QStringLiteral("ArmCorr");
    }
    // Kept by position and key together; oneLineFocusLost needs both to be sure that the node is
    // still the same one.
    memory.remember(tree, index);
    return placement;
}

// A catalogue that throws ends in a message, so the click that opened the kit still finishes with
// its editor in place.
void FrameProperties::LoadObkov(const QString& kitText)
{
    try {
        loadKit(kitText);
    } catch (const std::exception& e) {
        tellFailure(m_ctx, "LoadObkov", e);
    }
}

// Finds the kit, for a composite kit the part meant for this wing, then the size range that fits,
// and fills the panel with range, colours and accessories. Each lookup that finds nothing warns
// and stops, leaving the steps after it undone.
void FrameProperties::loadKit(const QString& kitText)
{
    const QString colour = common::Extract_Color(kitText);
    const QString name = common::Extract_ID(kitText);
    auto warn = [&](int code, const QString& text) {
        if (m_ctx.warn)
            m_ctx.warn(code, text, QString());
    };
    const auto kit = m_ctx.kitInfo ? m_ctx.kitInfo(name) : PropertyContext::KitInfo{};
    if (!kit.found) {
        warn(1005, lang(48, QString()) + u'"' + name + u'"' + lang(49, QString()));
        return;
    }
    QString vars = kit.Variables;
    // A missing flag counts as zero here, so a kit is plain unless it says otherwise.
    const bool composite = vb::Round(common::ValNum(common::VarGet(QStringLiteral("Composite_Flag"), vars))) != 0;
    QString serving = name;
    if (composite) {
        // BradersN picks the entry of the list, one for each wing. It goes through a local that is
        // read back afterwards, so the member takes whatever number GetListItem leaves in it.
        int16_t n = BradersN;
        serving = common::GetListItem(common::VarGet(QStringLiteral("Primitive_List"), vars), n);
        BradersN = n;
        const auto primitive =
            serving.trimmed().isEmpty() || !m_ctx.kitInfo ? PropertyContext::KitInfo{} : m_ctx.kitInfo(serving);
        if (!primitive.found) {
            warn(0, QStringLiteral("Error LoadObkov = the composite kit \"") + name +
                        QStringLiteral("\" names no kit for wing ") + QString::number(BradersN));
            return;
        }
        vars = primitive.Variables;
    } else if (BradersN > 1) {
        // A plain kit is chosen on the first wing of its group.
        placement.kind = EditorKind::None;
        return;
    }
    // The reverse of the composite flag: a missing or blank flag counts as on, and only a value
    // that reads as zero is off.
    auto on = [&](const char* key) {
        QString text = common::VarGet(QString::fromLatin1(key), vars);
        text.remove(u' ');
        return text.isEmpty() || common::ValNum(text) != 0;
    };
    const bool usePrice = on("Use_price_flag");
    const bool spravPrice = on("Sprav_price_flag");
    // Whole numbers go into the lookup and into the warning below, so the user reads the same size
    // that was searched for.
    const double L = vb::Round(Hardware_L), H = vb::Round(Hardware_H);
    const auto cell = m_ctx.kitCell ? m_ctx.kitCell(serving, L, H) : PropertyContext::KitCell{};
    if (!cell.found) {
        warn(1003, lang(50, QString()) + u'"' + serving + u'"' + lang(51, QString()) + QStringLiteral("L= ") +
                       vb::Str(L) + QStringLiteral(" H= ") + vb::Str(H) + lang(52, QString()));
        panels.F_Diapazon.clear();
        return;
    }
    // Gives for example "L400-800 x H600-1400".
    const QString range = u'L' + vb::Str(cell.Lmin) + u'-' + vb::Str(cell.Lmax) + QStringLiteral(" x H") +
                          vb::Str(cell.Hmin) + u'-' + vb::Str(cell.Hmax);
    // A composite kit also names the part that serves this wing, on a line above its range.
    panels.F_Diapazon = composite ? serving + QStringLiteral("\r\n") + range : range;
    const QString defaultColour =
        m_ctx.langText ? m_ctx.langText(QStringLiteral("Eval_obj_Form"), 18, QString()) : QString();
    // The colours have two sources: lines of "name=price" when the kit has a price, otherwise the
    // conditions inside its accessories.
    panels.colours = FillHardwareColorList(usePrice ? cell.Color : cell.accessories, usePrice, defaultColour,
                                           lang(55, QString()));
    // Later wings do not offer a colour, as the kit is chosen on the first one.
    panels.colourShown = BradersN < 2;
    panels.colourText = panels.colourShown ? colour : QString();
    // The accessories are hidden only if both price flags are on; with either of them off they are
    // shown.
    panels.accessShown = !usePrice || !spravPrice;
    panels.F_Access = panels.accessShown ? cell.accessories : QString();
}

void FrameProperties::FillSill(const QString& sillText) { fillAddOn(sillText, m_ctx.sillInfo, "FillSill"); }

void FrameProperties::FillMosquito(const QString& netText)
{
    fillAddOn(netText, m_ctx.mosquitoInfo, "FillMosquito");
}

// Shared by sills and nets, which differ in the catalogue asked and in the name given in a failure
// message. Both fields are cleared first, and an unknown item leaves them empty without a warning.
void FrameProperties::fillAddOn(const QString& text,
                                const std::function<PropertyContext::BlindInfo(const QString&)>& info,
                                const char* procedure)
{
    panels.TextAddAcc.clear();
    panels.LabelSillName.clear();
    if (text.isEmpty() || !info)
        return;
    try {
        const auto item = info(common::Extract_ID(text));
        if (!item.found)
            return;
        panels.TextAddAcc = item.accessories;
        panels.LabelSillName = item.Name;
    } catch (const std::exception& e) {
        tellFailure(m_ctx, procedure, e);
    }
}

void FrameProperties::loadHandle(const QString& variables)
{
    // A zero or missing Handle_Edit means that the handle sits in the middle of its side.
    const int16_t editMode = whole(common::ValNum(common::VarGet(QStringLiteral("Handle_Edit"), variables)));
    HandlePoss = vb::Str(common::ValNum(common::VarGet(QStringLiteral("Handle_Poss"), variables)));
    HandleCenter = editMode == 0;
    m_position = handleSketch.position(HandleCenter, HandleSide, m_position);
}

// Moves the handle to the side that was hit and puts it in the middle there. A press beside the
// sketch's sides keeps the side but still centres the handle.
void FrameProperties::handlePressed(int x, int y)
{
    if (const int side = handleSketch.hitSide(x, y))
        HandleSide = int16_t(side);
    m_bar = handleSketch.bar(HandleSide, m_bar);
    flag.SetChangedFlag(HandleSide);
    // The handle goes back to the middle of its side; a position that moves
    // is a change to save.
    const QString before = HandlePoss;
    centreHandle();
    if (HandlePoss != before)
        flag.IsChanged = true;
    m_position = handleSketch.position(HandleCenter, HandleSide, m_position);
}

// Takes the sizes from the tree, not from the row, so a size typed and not yet saved counts. With
// a width of 900 and the handle on top the position becomes 450; for a side outside the four known
// ones it stays as it was.
void FrameProperties::centreHandle()
{
    double width = 0, height = 0;
    for (const PropertyNode& n : tree.nodes()) {
        if (tree.hasChildren(n.key))
            continue;
        if (n.key.startsWith(QLatin1String("A1")))
            width = common::ValNum(n.tag);
        else if (n.key.startsWith(QLatin1String("A2")))
            height = common::ValNum(n.tag);
    }
    if (HandleSide == sketch::SideBottom || HandleSide == sketch::SideTop)
        HandlePoss = vb::Str(width / 2);
    else if (HandleSide == sketch::SideLeft || HandleSide == sketch::SideRight)
        HandlePoss = vb::Str(height / 2);
}

// Centres in both directions: when the box is cleared, the middle is the value from which the user
// types a position.
void FrameProperties::handleCenterClicked(bool checked)
{
    HandleCenter = checked;
    centreHandle();
    m_position = handleSketch.position(HandleCenter, HandleSide, m_position);
    flag.IsChanged = true;
}

void FrameProperties::handlePossChanged(const QString& text)
{
    // The window setting the box to the value already held is no edit and must not mark a change.
    if (text == HandlePoss)
        return;
    HandlePoss = text;
    flag.IsChanged = true;
}

// Needs a hit corner and the corner node selected. CornerCode, the node's tag and the sketch lines
// are renewed together; the save reads the tag, and the next press goes on from CornerCode.
void FrameProperties::cornerPressed(int x, int y)
{
    const int corner = cornerSketch.hitCorner(x, y);
    const int node = tree.selected();
    if (!corner || !node || tree.at(node).key != QLatin1String("F1Nodes"))
        return;
    flag.IsChanged = true;
    CornerCode = sketch::CycleCornerCode(CornerCode, corner);
    tree.at(node).tag = CornerCode;
    m_cornerLines = cornerSketch.lines(CornerCode, m_cornerLines);
}

// Empties editor and panels only. Tree and change flag stay, so what was typed before is still
// saved.
void FrameProperties::HideALL()
{
    placement = {};
    placement.picture = QStringLiteral("empty");
    panels = {};
}

// Changed contents need both the flag and a real difference, so a value typed and then typed back
// does not count. Added or removed nodes and the handle are asked separately, because that
// comparison does not cover them.
bool FrameProperties::hasEdits() const
{
    return (flag.IsChanged && tree.nodes() != m_storedNodes) || tree.structureChanges() != m_loadedChanges
           || handleEdited();
}

void FrameProperties::syncTreeChanges()
{
    // A node added or removed is a change the save must store.
    if (tree.structureChanges() != m_loadedChanges)
        flag.IsChanged = true;
}

// Decides which context menu a right click gets and fills the outputs whose pointers are not null.
// settingsItemClicked calls it again to learn which items are enabled.
FrameProperties::Menu FrameProperties::TreeView2_MouseUp(Qt::MouseButton button,
                                                         QList<standards::MenuItemState>* items,
                                                         QString* deleteCaption)
{
    const standards::TreeMenus* m = menus();
    if (button != Qt::RightButton || !tree.selected() || !m)
        return Menu::None;
    const QString key = tree.selectedKey();
    if (key == QLatin1String("D1B0") || key == QLatin1String("D1B1")) {
        const bool wing = key == QLatin1String("D1B1");
        QList<standards::MenuItemState> menu =
            m->settingsMenu(wing ? standards::wingSettingsItems() : standards::frameSettingsItems(), tree);
        for (standards::MenuItemState& item : menu) {
            // The group's first wing carries the group's own values; the
            // length correction has no item that adds it here.
            if (item.name == QLatin1String("Mnu_L_corr"))
                item.enabled = false;
            if (wing && !FirstBrotherFlag &&
                (item.name == QLatin1String("PMmSettingsWingsLenghtCor") ||
                 item.name == QLatin1String("PMmSettingsWingsNodesOverlap") ||
                 item.name == QLatin1String("PMmSettingsWingsHardwareSize") ||
                 item.name == QLatin1String("PMmSettingsWingsCleaning")))
                item.enabled = false;
        }
        if (items)
            *items = menu;
        return Menu::Settings;
    }
    const QString head = key.left(5);
    // Compared by five characters, so VarE1 covers VarE10, VarE11 and VarE13 too. VarE6 is left
    // out, which keeps the rabbet choice from being deleted; the kit, the opening and the
    // reinforcement have a letter in that place and do not match.
    for (const char* prefix : {"VarE1", "VarE2", "VarE3", "VarE4", "VarE5", "VarE7", "VarE8"}) {
        if (head == QLatin1String(prefix)) {
            // The editor goes before the menu opens, so no box is left that could write into a
            // node about to be deleted.
            HideALL();
            if (deleteCaption)
                *deleteCaption = m->deleteCaption(tree);
            return Menu::Delete;
        }
    }
    return Menu::None;
}

// Adds the value behind a settings item as a node. Returns false for a disabled or unknown item,
// for a node that is not a settings section and for an addition that failed.
bool FrameProperties::settingsItemClicked(const QString& itemName)
{
    const standards::TreeMenus* m = menus();
    const QString key = tree.selectedKey();
    const bool wing = key == QLatin1String("D1B1");
    if (!m || (!wing && key != QLatin1String("D1B0")))
        return false;
    QList<standards::MenuItemState> states;
    // Runs the same rules that drew the menu, so an item disabled for this wing is refused here
    // even if the click comes from elsewhere.
    TreeView2_MouseUp(Qt::RightButton, &states);
    const QList<standards::SettingsItem>& items =
        wing ? standards::wingSettingsItems() : standards::frameSettingsItems();
    for (int i = 0; i < items.size(); ++i) {
        if (itemName != QLatin1String(items[i].name))
            continue;
        // The states are in the order of the items, so one index serves both lists. An index past
        // the end gives a default state instead of reading outside the list.
        if (!states.value(i).enabled)
            return false;
        const QString tag = QString::fromLatin1(items[i].tag);
        // The two list values need the word for their first item, as their node shows words where
        // the others show numbers.
        QString switchText;
        if (tag.startsWith(QLatin1String("NodesOverlap")))
            switchText = combo2Item(0);
        else if (tag.startsWith(QLatin1String("Assembly_Use_Rabbet")))
            switchText = combo1Item(0);
        const bool added = m->addSetting(items[i], tree, switchText);
        if (!added && m_ctx.warn)
            m_ctx.warn(0, m->lastError(), QString());
        syncTreeChanges();
        return added;
    }
    return false;
}

// Tests the key again with the same list of prefixes as the menu; the two lists must be changed
// together. The editor is removed after the node, and the change is then marked for the save.
void FrameProperties::deleteClicked()
{
    const QString head = tree.selectedKey().left(5);
    bool deletable = false;
    for (const char* prefix : {"VarE1", "VarE2", "VarE3", "VarE4", "VarE5", "VarE7", "VarE8"})
        deletable = deletable || head == QLatin1String(prefix);
    const standards::TreeMenus* m = menus();
    if (!deletable || !m)
        return;
    m->deleteSelected(tree);
    HideALL();
    syncTreeChanges();
}

// Writes into the node remembered by the last click. Locked boxes, other editors and a number that
// no longer lies in the tree are ignored.
void FrameProperties::oneLineChanged(const QString& text)
{
    if (placement.kind != EditorKind::OneLine || placement.locked || memory.LastSelectedNod < 1 ||
        memory.LastSelectedNod > tree.count())
        return;
    PropertyNode& node = tree.at(memory.LastSelectedNod);
    // The third argument tells whether the tag has the form "Name=value" or is the bare value.
    editors::writeOneLine(node, text, isFrameValueNode(node), flag);
    // The editor placed again (after a refused save) shows what was typed.
    placement.text1 = text;
}

void FrameProperties::oneLineFocusLost(const QString& text)
{
    // Focus may leave after the tree was rebuilt or a node was removed. The number alone could
    // then name another node, so the key must match as well.
    if (NewLoadedObj || memory.LastSelectedNod < 1 || memory.LastSelectedNod > tree.count() ||
        tree.at(memory.LastSelectedNod).key != memory.LastSelectedNodKey)
        return;
    oneLineChanged(text);
}

void FrameProperties::listsChanged(const QString& upper, const QString& lower)
{
    const int index = tree.selected();
    if (index && tree.at(index).key == QLatin1String("C1")) {
        editors::writeTwoLists(tree.at(index), upper, lower, flag);
        // The placement follows the typed lists too, so that placing the editor again does not
        // bring back the old text.
        placement.text1 = upper;
        placement.text2 = lower;
    }
}

void FrameProperties::listChanged(const QString& list)
{
    const int index = tree.selected();
    if (index && tree.at(index).key == QLatin1String("C2")) {
        editors::writeList(tree.at(index), list, flag);
        placement.text1 = list;
    }
}

// Serves both two-item lists; the editor kind decides which name is written. An index other than 0
// or 1, such as -1 for nothing picked, changes nothing.
void FrameProperties::choiceChanged(int index)
{
    const int node = tree.selected();
    if (!node || (index != 0 && index != 1))
        return;
    if (placement.kind == EditorKind::Choice || placement.kind == EditorKind::Switch)
        placement.listIndex = index;
    if (placement.kind == EditorKind::Choice) {
        placement.picture = index ? QStringLiteral("Rabbet") : QStringLiteral("Pero");
        editors::writeSwitch(tree.at(node), QStringLiteral("Assembly_Use_Rabbet"), index, combo1Item(index), flag);
    } else if (placement.kind == EditorKind::Switch) {
        editors::writeSwitch(tree.at(node), QStringLiteral("NodesOverlap"), index, combo2Item(index), flag);
    }
}

// Takes codes 1 to 16 only, so a list without a selection leaves an unknown stored code as it is.
void FrameProperties::openingChanged(int code)
{
    const int node = tree.selected();
    if (!node || placement.kind != EditorKind::Opening || code < 1 || code > 16)
        return;
    tree.at(node).tag = QStringLiteral("Opening=") + QString::number(code);
    placement.listIndex = code;
    flag.SetChangedFlag(code);
    // The save then chooses the group's kit for the openings again.
    if (m_ctx.AutoChangeHardwareFlag == 1)
        ChosenOpening = code;
}

namespace {
// In the order of the four parts in the stored correction text; writeRow joins the parts by it.
const char* const kNetCorners[] = {"G2Mosquito00CrCUp", "G2Mosquito00CrCBo", "G2Mosquito00CrCL", "G2Mosquito00CrCR"};
// A value the rebuilt Variables leave out: the key goes with it.
bool isClearedValue(const QString& value)
{
    // Compares text and not numbers: an empty value and "0" count as cleared, "0.0" does not.
    const QString v = value.trimmed();
    return v.isEmpty() || v == QLatin1String("0");
}
}

// Returns the current node if its tag differs from the snapshot, otherwise null. Texts are not
// compared. A node added since the load also gives null; such values reach the save through the
// comparison of names in writeRow.
const PropertyNode* FrameProperties::edited(const QString& key) const
{
    const PropertyNode* n = tree.find(key);
    const PropertyNode* before = m_loadedTree.find(key);
    return (n && before && before->tag != n->tag) ? n : nullptr;
}

// While the handle is centred its position follows from the size, so a different position counts
// as an edit only when centring is off.
bool FrameProperties::handleEdited() const
{
    return tree.find(QStringLiteral("VarHandle_Flag")) &&
           (HandleSide != m_loadedHandleSide || HandleCenter != m_loadedHandleCenter ||
            (!HandleCenter && HandlePoss != m_loadedHandlePoss));
}

// Gives the first reason against saving, or an empty text. With all set, unedited values are
// checked as well, since they go to other rows. The cheap checks come first and the trial of the
// sizes last.
QString FrameProperties::refusal(bool all) const
{
    if (!m_loaded)
        return m_loadError.isEmpty() ? lang(101, QString()) : m_loadError;
    const Element* row = m_ctx.construction ? m_ctx.construction->find(Selected_Frame_Id) : nullptr;
    if (!row || row->Typ != model::TypFrame)
        return lang(101, QString());
    for (const char* key : {"A1", "A2"}) {
        const PropertyNode* n = edited(QString::fromLatin1(key));
        if (!n)
            continue;
        if (!isNumberText(n->tag))
            return lang(102, QString()) + u' ' + n->tag;
        if (common::ValNum(n->tag) <= 0)
            return lang(103, QString()) + u' ' + n->tag;
    }
    for (const PropertyNode& n : tree.nodes()) {
        if (!isFrameValueNode(n))
            continue;
        const PropertyNode* before = m_loadedTree.find(n.key);
        // What was not edited is never refused by OK; All passes it on.
        if (!all && before && before->tag == n.tag)
            continue;
        const QString value = tagValue(n.tag);
        // An empty value passes, as this is how the user takes a value away.
        if (frameNumericKeys().contains(tagName(n.tag).toLower()) && !value.isEmpty() && !isNumberText(value))
            return lang(102, QString()) + u' ' + value;
    }
    for (const char* key : kNetCorners) {
        const PropertyNode* n = edited(QString::fromLatin1(key));
        if (n && !n->tag.trimmed().isEmpty() && !isNumberText(n->tag.trimmed()))
            return lang(102, QString()) + u' ' + n->tag;
    }
    if (handleEdited() && !HandleCenter && HandlePoss != m_loadedHandlePoss) {
        if (!isNumberText(HandlePoss.trimmed()))
            return lang(102, QString()) + u' ' + HandlePoss;
        // Sides 2 and 4 run along the width, 1 and 3 along the height.
        const bool alongWidth = HandleSide == sketch::SideBottom || HandleSide == sketch::SideTop;
        // The limit is the size now in the tree, which may itself be newly typed: with a width of
        // 900 and the handle on top, 950 is refused and 900 is not.
        const PropertyNode* size = tree.find(alongWidth ? QStringLiteral("A1") : QStringLiteral("A2"));
        const double position = common::ValNum(HandlePoss);
        if (position < 0 || (size && position > common::ValNum(size->tag)))
            return lang(104, QString()) + u' ' + HandlePoss;
    }
    // Last, as it recalculates a copy: a size the profiles have no room for.
    if (m_ctx.geometry) {
        const PropertyNode* a1 = edited(QStringLiteral("A1"));
        const PropertyNode* a2 = edited(QStringLiteral("A2"));
        // A side that was not edited goes into the trial as nullopt, so the trial gets no new size
        // for it.
        auto size = [](const PropertyNode* n) {
            return n ? std::optional<double>(common::ValNum(n->tag)) : std::nullopt;
        };
        QStringList typed;
        for (const PropertyNode* n : {a1, a2})
            if (n)
                typed.append(n->tag);
        const SizeTrial trial = trySizes(*m_ctx.construction, Selected_Frame_Id, size(a1), size(a2), *m_ctx.geometry);
        if (trial.refused)
            return lang(105, QString()) + u' ' + typed.join(QStringLiteral(" x "));
        // A size nothing takes up would be dropped without a word.
        if (trial.notTakenUp)
            return lang(107, QString()) + u' ' + typed.join(QStringLiteral(" x "));
    }
    return {};
}

// Writes the tree into one row in one of three ways. Ok writes the edits, removals included;
// AllShown writes the edits without kit, opening and cleared values; AllOther copies shown values
// into a different row, edited or not. Sills, net code and handle are treated differently at the
// end for that reason.
void FrameProperties::writeRow(Element& row, Write mode) const
{
    const bool other = mode == Write::AllOther;
    const NameValues now = nameValues(tree, isFrameValueNode);
    const NameValues loaded = nameValues(m_loadedTree, isFrameValueNode);
    QList<KeyWrite> writes;
    if (other) {
        // Every value the tree holds for a key the row owns; a key the tree
        // holds no value of keeps the row's own value.
        for (const QString& name : ownedKeys(row)) {
            // Names are looked up in lower case, so a target key and a tag that differ in capitals
            // still meet.
            const auto n = now.constFind(name.toLower());
            const QString value = n == now.cend() ? QString() : n->second.trimmed();
            if (!isClearedValue(value))
                writes.append({name, value});
        }
    } else {
        // Compares by name and not by node, so values added or deleted through the menu are found
        // here although edited does not report them.
        writes = editedKeys(loaded, now);
        if (mode == Write::AllShown) {
            // All passes neither the kit nor the opening on, nor the absence
            // of a value: that waits for OK.
            writes.removeIf([](const KeyWrite& w) {
                return w.name.compare(QLatin1String("Obkov"), Qt::CaseInsensitive) == 0 ||
                       w.name.compare(QLatin1String("Opening"), Qt::CaseInsensitive) == 0 ||
                       isClearedValue(w.value);
            });
        }
    }
    row.Variables = writeKeys(row.Variables, writes, frameNumericKeys());

    auto take = [&](const QString& key) -> const PropertyNode* {
        // For another row, being in the tree is enough; for the shown one the value must also have
        // changed.
        return other ? tree.find(key) : edited(key);
    };
    for (const char* key : {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"}) {
        const QString k = QString::fromLatin1(key);
        if (const PropertyNode* n = take(k))
            *profileColumn(row, k) = n->tag;
    }
    if (const PropertyNode* c1 = take(QStringLiteral("C1"))) {
        row.accessories = editors::upperList(c1->tag);
        row.Operations = c1->tag.contains(kListSeparator) ? editors::lowerList(c1->tag) : QString();
    }
    if (const PropertyNode* c2 = take(QStringLiteral("C2")))
        row.MachineOperations = c2->tag;
    if (const PropertyNode* corners = take(QStringLiteral("F1Nodes"))) {
        const model::Corner order[] = {model::UpLeft, model::DownLeft, model::DownRight, model::UpRight};
        // For the code "0120" the up left corner gets 0, the down left 1, the down right 2 and the
        // up right 0.
        for (int k = 0; k < 4; ++k)
            row.corner[order[k]].corner_typ = int16_t(common::ValNum(corners->tag.mid(k, 1)));
    }

    // The net's four corrections: all four from the tree once any changed.
    bool netCorners = false;
    QStringList parts;
    for (const char* key : kNetCorners) {
        const PropertyNode* n = tree.find(QString::fromLatin1(key));
        // One missing node means that the net has no corrections of its own in the tree, so the
        // parts gathered so far are dropped and nothing is written.
        if (!n) {
            netCorners = false;
            parts.clear();
            break;
        }
        netCorners = netCorners || take(QString::fromLatin1(key));
        // Goes through a number and back, so that spaces typed around a value do not get into the
        // stored text.
        parts.append(vb::Str(common::ValNum(n->tag.trimmed())));
    }
    model::MosquitoRecord net = model::readMosquito(row.exNodes);
    // Another wing takes corrections only if it has a net itself; otherwise it would hold
    // corrections without a net.
    if (netCorners && parts.size() == 4 && (!other || net.present())) {
        const QString crc = parts.join(u';');
        if (crc != net.CrC)
            row.exNodes = common::VarSet(QStringLiteral("Mosquito00CrC"), crc, row.exNodes);
    }
    if (other) {
        // The first sill goes over whole, its code, width, side and kind;
        // the coordinates follow at the recalculation.
        const Element* shown = m_ctx.construction ? m_ctx.construction->find(Selected_Frame_Id) : nullptr;
        const QList<model::SillRecord> sills = shown ? model::readSills(shown->exNodes) : QList<model::SillRecord>();
        // Only a frame takes a sill, and only the one with index 0 is passed on.
        if (row.subtyp == model::SubFrame && tree.find(QStringLiteral("G1Sill00")) && !sills.isEmpty() &&
            sills.first().Index == 0) {
            const model::SillRecord& s = sills.first();
            const QList<model::SillRecord> own = model::readSills(row.exNodes);
            // A target that has this sill gets just the fields that differ. One without any sill
            // gets it added whole, and one that has sills but none at index 0 is left alone.
            if (!own.isEmpty() && own.first().Index == 0) {
                QString ex = row.exNodes;
                if (own.first().Code != s.Code)
                    model::setSillCode(ex, 0, s.Code);
                auto set = [&](const QString& key, double value, double was) {
                    if (value != was)
                        ex = common::VarSet(key, value, ex);
                };
                set(QStringLiteral("Sill_dist00"), s.Dist, own.first().Dist);
                set(QStringLiteral("Sill_Direction00"), s.Direction, own.first().Direction);
                set(QStringLiteral("Sill_Show00"), s.Show, own.first().Show);
                row.exNodes = ex;
            } else if (own.isEmpty()) {
                model::addSill(row.exNodes, s.Code, s.Dist, s.Direction, s.Show);
            }
        }
        return;
    }

    // The shown element alone: sills, the net and the handle. An emptied
    // sill is taken off and the later ones move down, so no gap is left;
    // from the highest index down, so that each index still names its sill.
    const QList<PropertyNode>& nodes = tree.nodes();
    // With sills 0, 1 and 2 shown and 0 and 2 emptied, 2 is cleared first and 0 is still 0 when
    // its turn comes. Starting with 0 would turn sill 2 into sill 1 before it is reached.
    for (auto n = nodes.crbegin(); n != nodes.crend(); ++n) {
        if (!n->key.startsWith(QLatin1String("G1Sill")) || !edited(n->key))
            continue;
        // Skips the six letters of "G1Sill", so the key "G1Sill02" gives 2.
        const int index = n->key.mid(6).toInt();
        const QString code = n->tag.trimmed();
        if (code.isEmpty())
            model::clearSill(row.exNodes, index);
        else
            model::setSillCode(row.exNodes, index, code);
    }
    // Children mean that the net is the wing's own; one shown from the group must not be written
    // into this row.
    if (tree.hasChildren(QStringLiteral("G2Mosquito00"))) {
        if (const PropertyNode* n = edited(QStringLiteral("G2Mosquito00"))) {
            const QString code = n->tag.trimmed();
            // A text without a code removes the whole net record, even if a colour in parentheses
            // is left.
            if (common::Extract_ID(code).trimmed().isEmpty()) {
                model::clearMosquito(row.exNodes);
            } else {
                net = model::readMosquito(row.exNodes);  // the corrections as just written
                net.Id = common::Extract_ID(code);
                net.AccColor = common::Extract_Color(code);
                model::writeMosquito(row.exNodes, net);
            }
        }
    }
    if (handleEdited()) {
        // Starts from the Variables already written above. The handle part must stay after that
        // step, or its keys would be lost when the text is replaced.
        QString vars = row.Variables;
        if (HandleSide != m_loadedHandleSide)
            vars = common::VarSet(QStringLiteral("Handle_Side"), HandleSide, vars);
        if (!HandleCenter && HandlePoss != m_loadedHandlePoss)
            vars = common::VarSet(QStringLiteral("Handle_Poss"), common::ValNum(HandlePoss), vars);
        if (HandleCenter != m_loadedHandleCenter) {
            vars = common::VarSet(QStringLiteral("Handle_Edit"), HandleCenter ? 0 : 1, vars);
            // Switching to centred stores the middle worked out by centreHandle along with the
            // mode.
            if (HandleCenter)
                vars = common::VarSet(QStringLiteral("Handle_Poss"), common::ValNum(HandlePoss), vars);
        }
        row.Variables = vars;
    }
}

void FrameProperties::applySizes(model::Construction& c) const
{
    // The width before the height; the size change picks the neighbour
    // that takes the difference and refuses what leaves no room.
    if (!m_ctx.geometry)
        return;
    if (const PropertyNode* a1 = edited(QStringLiteral("A1")))
        geometry::L_Change(c, Selected_Frame_Id, common::ValNum(a1->tag), 3, *m_ctx.geometry);
    if (const PropertyNode* a2 = edited(QStringLiteral("A2")))
        geometry::H_Change(c, Selected_Frame_Id, common::ValNum(a2->tag), 3, *m_ctx.geometry);
}

// Adapts the kits of the group after an edit; returns false only when the group cannot take the
// kit, which makes the caller undo the save. It reads the kit from the row, so writeRow must have
// run before it.
bool FrameProperties::applyHardware(model::Construction& c)
{
    const Element& row = c.at(Selected_Frame_Id);
    if (row.subtyp == model::SubFrame || !m_ctx.addOnCommands)
        return true;
    const QString kit = common::VarGet(QStringLiteral("Obkov"), row.Variables);
    const bool kitEdited = edited(QStringLiteral("VarEobkov")) != nullptr;
    // Compared without the colour: changing the colour alone does not hand the kit to the whole
    // group again.
    if (kitEdited && common::Extract_ID(kit) != LoadedKitName) {
        // The new kit decides the openings and handles of the whole group.
        auto commands = m_ctx.addOnCommands(c);
        return !commands || commands->Hardware_Add_Wings(Selected_Frame_Id, kit);
    }
    // From here on it is about a newly picked opening, and only if automatic kit change is
    // switched on.
    if (m_ctx.AutoChangeHardwareFlag != 1 || ChosenOpening == -1)
        return true;
    auto commands = m_ctx.addOnCommands(c);
    if (!commands)
        return true;
    const model::Group_Opening group = commands->Hardware_GetOpening(Selected_Frame_Id);
    if (group.Opening_List.isEmpty() || group.First_Kit_Text.isEmpty())
        return true;
    // Asks for a kit that suits the group's openings, starting from the kit it has now.
    const QString chosen = commands->Hardware_Add(group.First_Kit_Text, group.Opening_List);
    // Both name the wing whose opening was chosen.
    const QString wing = QString::number(Selected_Frame_Id);
    // No suitable kit is a warning and not a refusal: the opening is stored and the old kit stays.
    if (chosen.isEmpty()) {
        if (m_ctx.warn)
            m_ctx.warn(901, lang(60, QString()), wing);
        return true;
    }
    if (chosen != group.First_Kit_Text) {
        if (!commands->Hardware_Add_Wings(Selected_Frame_Id, chosen))
            return false;
        if (m_ctx.warn)
            m_ctx.warn(5003, lang(58, QString()) + LoadedKitName + lang(59, QString()) + chosen, wing);
    }
    return true;
}

void FrameProperties::Fill_Poligon_Grid()
{
    // Cleared first, so that without geometry node A3 shows an empty list and not the one of the
    // element before.
    AdvancedList.clear();
    if (!m_ctx.geometry || !m_ctx.construction)
        return;
    const geometry::FrameDims dims = geometry::Fill_Frame_Dim(*m_ctx.construction, Selected_Frame_Id, *m_ctx.geometry);
    AdvancedList = frameCutList(dims, m_ctx.OutlineTexts, m_ctx.geometry->decimalSeparator);
}

// Writes one line for each piece present, for example "Top: 1200 mm; 45°; 45°" for a straight one,
// with the name taken from names. An arc gives its angle and radius instead of the two end angles.
// Dimensions that are not valid give an empty text.
QString frameCutList(const geometry::FrameDims& dims, const QStringList& names, QChar separator)
{
    if (!dims.valid)
        return {};
    auto num = [&](double v) -> QString { return vb::Str(vb::Round(v), separator); };
    static const QString degree = QString(QChar(0x00B0));
    QString out;
    for (int i = 0; i < 8; ++i) {
        const geometry::FrameDim& d = dims.piece[size_t(i)];
        if (!d.Present)
            continue;
        // The name goes by the piece's own place among the eight, so skipped pieces do not shift
        // the names of those after them.
        out += names.value(i) + QStringLiteral(": ") + num(d.Cut_Length) + QStringLiteral(" mm; ");
        if (d.Command == QLatin1String("line"))
            out += num(d.Angle1) + degree + QStringLiteral("; ") + num(d.Angle2) + degree;
        else
            out += num(d.Arc_Angle) + degree + QStringLiteral("; R=") + num(d.Radius) + QStringLiteral(" mm");
        out += QStringLiteral("\r\n");
    }
    return out;
}

// Stores the edits of the shown element. An ok result with wrote false means that there was
// nothing to do; a refusal or a kit the group cannot take gives ok false and leaves the
// construction unchanged.
SaveResult FrameProperties::Save_Variables()
{
    const QString refused = refusal();
    if (!refused.isEmpty())
        return SaveResult{false, false, refused};
    syncTreeChanges();
    // The handle is not in the tree, so its edit has to be marked here or the next test would skip
    // the save.
    if (handleEdited())
        flag.IsChanged = true;
    if (!flag.IsChanged)
        return SaveResult{true, false, {}};
    bool kitRefused = false;
    SaveResult r = runSave(*m_ctx.runner, QStringLiteral("Save_Variables"), [&](model::Construction& c) {
        // A kit the group cannot take refuses the whole save: the rows go
        // back as they were, so no row is stored and no undo step is taken.
        const model::Construction before = c;
        // The order matters: the sizes come first because they recalculate the construction, the
        // row is fetched after that, and the hardware step reads the kit which writeRow has just
        // stored.
        applySizes(c);
        writeRow(c.at(Selected_Frame_Id), Write::Ok);
        if (!applyHardware(c)) {
            c = before;
            kitRefused = true;
        }
    });
    // The refusal is known only inside the edit, so the result is corrected once runSave has come
    // back.
    if (kitRefused)
        r.ok = false;
    return r;
}

// A positive target names one row, 0 stands for the selected rows and a negative one for the whole
// construction. The list of kinds narrows this further, so wings and frames do not receive each
// other's values.
SaveResult FrameProperties::Save_Variables_toAll(int32_t target, const QList<int16_t>& kinds)
{
    const QString refused = refusal(true);
    if (!refused.isEmpty())
        return SaveResult{false, false, refused};
    syncTreeChanges();
    QList<int32_t> targets;
    if (target > 0)
        targets = {target};
    else if (target == 0)
        targets = selectedRows(*m_ctx.construction, m_ctx.SelectedIds ? *m_ctx.SelectedIds : QString());
    else
        for (const auto& [rowId, row] : m_ctx.construction->rows)
            targets.append(rowId);
    const Element* shownRow = m_ctx.construction->find(Selected_Frame_Id);
    // Decides both whether the typed sizes are applied and whether the snapshot moves on. If the
    // shown element is not among the targets, its edits stay pending for OK.
    const bool shownVisited = targets.contains(Selected_Frame_Id) && shownRow && kinds.contains(shownRow->subtyp);
    const SaveResult r = runSave(*m_ctx.runner, QStringLiteral("Save_Variables_toAll"), [&](model::Construction& c) {
        // New sizes go to the shown element alone; the other rows take values but are not resized.
        if (shownVisited)
            applySizes(c);
        for (int32_t t : targets) {
            Element* row = c.find(t);
            // A frame row with a Relation stands for a beam.
            if (!row || row->Typ != model::TypFrame || row->Relation != 0 || !kinds.contains(row->subtyp))
                continue;
            writeRow(*row, t == Selected_Frame_Id ? Write::AllShown : Write::AllOther);
        }
    });
    if (r.ok && shownVisited) {
        // The shown element now holds what the tree shows, but for the kit,
        // the opening and the values cleared or removed, which All leaves
        // to OK.
        PropertyTree stored = tree;
        for (const char* key : {"VarEobkov", "VarEopen"}) {
            PropertyNode* n = stored.find(QString::fromLatin1(key));
            const PropertyNode* before = m_loadedTree.find(QString::fromLatin1(key));
            if (n && before)
                *n = *before;
        }
        // If "Pl=5" was emptied or its node deleted, the snapshot keeps "Pl=5". The comparison in
        // writeRow then still finds the value gone.
        for (const PropertyNode& before : m_loadedTree.nodes()) {
            if (!isFrameValueNode(before) || isClearedValue(tagValue(before.tag)))
                continue;
            if (PropertyNode* n = stored.find(before.key)) {
                if (isClearedValue(tagValue(n->tag)))
                    *n = before;
            } else {
                stored.add(before.key, before.text, before.tag);
            }
        }
        m_loadedTree = stored;
        m_storedNodes = stored.nodes();
        // Additions and removals are now expressed in the snapshot's nodes, so the counter must
        // not report them a second time.
        m_loadedChanges = tree.structureChanges();
        m_loadedHandleSide = HandleSide;
        m_loadedHandlePoss = HandlePoss;
        m_loadedHandleCenter = HandleCenter;
    }
    return r;
}

// From a wing the values go to selected wings of all seven kinds, from any other element to those
// of the same kind.
SaveResult FrameProperties::ApplySelected_Click()
{
    QList<int16_t> kinds;
    if (Last_Selected_Frame_Type >= 1 && Last_Selected_Frame_Type <= 7)
        kinds = {1, 2, 3, 4, 5, 6, 7};
    else
        kinds = {Last_Selected_Frame_Type};
    // Read before the save, which takes the tree as stored.
    const bool hardwareEdited = edited(QStringLiteral("VarEobkov")) || edited(QStringLiteral("VarEopen"));
    SaveResult r = Save_Variables_toAll(0, kinds);
    // Tells the user that kit or opening were left out, unless the save already has a message of
    // its own.
    if (r.ok && hardwareEdited && r.message.isEmpty())
        r.message = lang(106, QString());
    // The editor of the node clicked last is placed again; the tree is not
    // rebuilt.
    if (r.ok && memory.LastSelectedNod >= 1 && memory.LastSelectedNod <= tree.count() &&
        tree.at(memory.LastSelectedNod).key == memory.LastSelectedNodKey)
        TreeView2_NodeClick(memory.LastSelectedNod);
    return r;
}

// Collects the colour names for the kit's list, with the default colour first. In price mode a
// line reads "name=price"; otherwise the name is taken from a line that contains COLOR. Lines of
// another form are skipped.
QStringList FillHardwareColorList(QString text, bool priceMode, const QString& defaultColour,
                                  const QString& whiteText)
{
    static const QString crlf = QStringLiteral("\r\n");
    QStringList items{defaultColour};
    // Starts with white, so that this name is not listed from the lines. The semicolon on both
    // sides makes the later search match whole names: "red" is not taken for present because "dark
    // red" is.
    QString taken = QStringLiteral(";white;");
    while (!text.isEmpty()) {
        // Repeated until none is left, since one pass removes a single space at each line break
        // and a line may start with several.
        while (text.contains(crlf + u' '))
            text.replace(crlf + u' ', crlf);
        while (text.contains(u' ' + crlf))
            text.replace(u' ' + crlf, crlf);
        // A line is cut off the text before it is examined, so the loop comes to an end even when
        // the line is skipped.
        const qsizetype end = text.indexOf(crlf);
        QString line;
        if (end < 0) {
            line = text;
            text.clear();
        } else {
            line = text.left(end);
            text = text.mid(end + 2);
        }
        QString name;
        if (priceMode) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                continue;
            name = line.left(eq).trimmed();
        } else {
            const QString trimmed = line.trimmed();
            const qsizetype at = trimmed.toUpper().indexOf(QLatin1String("COLOR"));
            if (at < 0)
                continue;
            const QString rest = trimmed.mid(at + 5).trimmed();
            // From "Color = Brown" the rest is "= Brown" and gives "Brown". If the rest does not
            // start with an equals sign, two characters are dropped, so "<>Brown" gives "Brown" as
            // well.
            name = rest.startsWith(u'=') ? rest.mid(1).trimmed() : rest.mid(2).trimmed();
            if (name.isEmpty() || name.toUpper() == QLatin1String("WHITE"))
                name = whiteText;
        }
        name = name.trimmed();
        if (name.isEmpty() || taken.contains(u';' + name + u';', Qt::CaseInsensitive))
            continue;
        taken += name + u';';
        items.append(name);
    }
    return items;
}

// Puts the chosen colour behind the kit in parentheses and writes it as if it had been typed, so
// the kit node must be the one open. A blank colour or the default one leaves the kit without
// parentheses. The returned text is what now stands in the node.
QString FrameProperties::hardwareColorChosen(const QString& kitText, const QString& colour)
{
    const QString id = common::Extract_ID(kitText);
    const QString defaultColour = m_ctx.langText ? m_ctx.langText(QStringLiteral("Eval_obj_Form"), 18, QString()) : QString();
    const QString text = (!colour.trimmed().isEmpty() && colour.trimmed() != defaultColour.trimmed())
                             ? id + u'(' + colour + u')'
                             : id;
    oneLineChanged(text);
    if (panels.colourShown)
        panels.colourText = colour;
    return text;
}

SaveResult FrameProperties::OK_Command_Click()
{
    const OkActionText action(m_ctx, "Frame");
    // A refused save reloads nothing, so the tree keeps the typed values for correction.
    SaveResult r = Save_Variables();
    if (r.ok && r.wrote) {
        // The tree shows what was stored, with the last node's editor again.
        Load_Variables();
    } else if (r.ok) {
        // Nothing to write: the element holds what the tree shows.
        m_storedNodes = tree.nodes();
    }
    return r;
}

}  // namespace vx::properties
