#include "properties/frame_properties.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "geometry/size_commands.h"
#include "platform/vb/vb_number.h"

#include <QRandomGenerator>

namespace vx::properties {

using model::Element;

const QString FrameProperties::kForm = QStringLiteral("Propertis_Frame_form");

namespace {

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

int16_t whole(double v)
{
    const double r = vb::Round(v);
    return int16_t(std::clamp(r, -32768.0, 32767.0));
}

// Values the save writes as numbers and the editors refuse when they are
// no number.
const QSet<QString>& numericKeys()
{
    static const QSet<QString> keys = {
        QStringLiteral("pl"),     QStringLiteral("pl_mr"),     QStringLiteral("nodesoverlap"),
        QStringLiteral("reinfcorr"), QStringLiteral("bottom_add_corr"), QStringLiteral("assembly_use_rabbet"),
        QStringLiteral("dist_u"), QStringLiteral("dist_b"),    QStringLiteral("dist_l"),
        QStringLiteral("dist_r"), QStringLiteral("l_corr"),    QStringLiteral("opening"),
        QStringLiteral("handle_flag")};
    return keys;
}

// The profile column a side or corner node shows.
QString* profileColumn(Element& row, const QString& key)
{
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

bool isFrameValueNode(const PropertyNode& n)
{
    return n.key.startsWith(QStringLiteral("VarE")) || n.key == QLatin1String("VarHandle_Flag");
}

FrameProperties::FrameProperties(PropertyContext& ctx) : m_ctx(ctx) {}

QString FrameProperties::lang(int id, const QString& suffix) const
{
    return m_ctx.langText ? m_ctx.langText(kForm, id, suffix) : QString();
}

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
    ChosenOpening = -1;
    memory.reset();
    flag.clear();
    tree.clear();
    placement = {};
}

bool FrameProperties::Load_Variables()
{
    m_loadError.clear();
    const Element* row = m_ctx.construction ? m_ctx.construction->find(Selected_Frame_Id) : nullptr;
    if (!row || row->Typ != model::TypFrame) {
        // The tree shown before stays; nothing can be saved into a row
        // that is not there.
        m_loaded = false;
        m_loadError = lang(101, QString());
        return false;
    }
    ChosenOpening = -1;
    placement = {};
    flag.clear();
    m_loaded = false;
    int again = 0;
    try {
        again = build(*row);
        m_loaded = true;
    } catch (const std::exception& e) {
        m_loadError = QStringLiteral("Error ") + kForm + QStringLiteral("  Load_Variables - ") +
                      QString::fromStdString(e.what());
    }
    m_loadedTree = tree;
    m_loadedChanges = tree.structureChanges();
    Last_Selected_Frame_Type = row->subtyp;
    // The node clicked last opens its editor again, on the rebuilt value.
    if (again)
        TreeView2_NodeClick(again);
    return m_loaded;
}

int FrameProperties::build(const Element& row)
{
    NewLoadedObj = true;
    const QString& vars = row.Variables;
    auto var = [&](const char* key) -> QString { return common::VarGet(QString::fromLatin1(key), vars); };
    LoadedStandardID = var("StandardID");
    LoadedStandardColorID = var("StandardColorID");
    tree.clear();

    const double width = vb::Round(row.Real_x_down - row.Real_x_up, 1);
    const double height = vb::Round(row.Real_y_down - row.Real_y_up, 1);
    tree.add(QStringLiteral("A1"), QStringLiteral("L = ") + vb::Str(width), vb::Str(width));
    tree.add(QStringLiteral("A2"), QStringLiteral("H = ") + vb::Str(height), vb::Str(height));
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
        if (c.command > 0)
            tree.add(QString::fromLatin1(k.key), lang(k.label) + u' ' + c.prof, c.prof, QStringLiteral("NP0"));
    }
    const QString reinforcement = var("Reinforcement");
    tree.add(QStringLiteral("VarEReinforcement"), lang(70) + u' ' + reinforcement,
             QStringLiteral("Reinforcement=") + reinforcement);
    const QString reinforcementColor = var("ReinforcementColor");
    tree.add(QStringLiteral("VarEReinforcementColor"), lang(72) + u' ' + reinforcementColor,
             QStringLiteral("ReinforcementColor=") + reinforcementColor);
    tree.add(QStringLiteral("C1"), lang(10) + (blank(row.accessories) ? QStringLiteral(" ") : QStringLiteral("... ")),
             row.accessories + kListSeparator + row.Operations);

    const bool wing = row.subtyp != model::SubFrame;
    FirstBrotherFlag = false;
    if (wing) {
        FirstBrotherFlag = row.Braders_n == 1;
        const QString kit = var("Obkov");
        tree.add(QStringLiteral("VarEobkov"), lang(45) + u' ' + kit, QStringLiteral("Obkov=") + kit);
        BradersN = row.Braders_n;
        LoadedKitName = common::Extract_ID(kit);
        tree.add(QStringLiteral("VarEopen"), lang(44, QString()), QStringLiteral("Opening=") + var("Opening"));
        const QString handle = var("Handle_Flag");
        if (common::ValNum(handle) > 0) {
            tree.add(QStringLiteral("VarHandle_Flag"), lang(53, QString()), QStringLiteral("Handle_Flag=") + handle);
            HandleSide = whole(common::ValNum(var("Handle_Side")));
        }
    }

    const QString settings = wing ? QStringLiteral("D1B1") : QStringLiteral("D1B0");
    tree.add(settings, lang(3, QString()), QString());
    auto value = [&](const char* key, const char* name, int label) {
        const QString v = var(name);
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

    static const int kindText[] = {11, 12, 13, 13, 14, 15, 15, 16};
    const QString kind =
        row.subtyp >= 0 && row.subtyp <= 7 ? lang(kindText[row.subtyp], QString()) : QString();
    Last_Selected_Frame_Type = row.subtyp;
    // Only the nodes built so far are selected again.
    const int again = memory.restore(tree);

    LoadedCornerCode = QString::number(row.corner[model::UpLeft].corner_typ) +
                       QString::number(row.corner[model::DownLeft].corner_typ) +
                       QString::number(row.corner[model::DownRight].corner_typ) +
                       QString::number(row.corner[model::UpRight].corner_typ);
    CornerCode = LoadedCornerCode;
    caption = kind + u' ' + QString::number(m_ctx.CurOfferId) + u'/' + QString::number(m_ctx.CurModulId) + u'/' +
              QString::number(Selected_Frame_Id);

    tree.add(QStringLiteral("A3"), lang(2) + QStringLiteral("... "), QStringLiteral("valA"));
    tree.add(QStringLiteral("F1Nodes"), lang(57) + QStringLiteral("... "), LoadedCornerCode);
    if (!wing) {
        for (int i = 0; i < 100; ++i) {
            const QString nn = QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
            const QString code = common::VarGet(QStringLiteral("Sill") + nn, row.exNodes);
            if (code.isEmpty())
                break;
            tree.add(QStringLiteral("G1Sill") + nn, lang(62) + u' ' + code, code);
        }
    } else {
        const QString own = common::VarGet(QStringLiteral("Mosquito00"), row.exNodes);
        QString net = own;
        if (blank(net))
            net = GetMosquBrothersOf ? GetMosquBrothersOf(row.Id, row.Braders_index) : QString();
        const QString colour = common::VarGet(QStringLiteral("Mosquito00AccColor"), row.exNodes);
        if (!blank(colour))
            net += u'(' + colour + u')';
        tree.add(QStringLiteral("G2Mosquito00"), lang(63) + u' ' + net, net);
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
    return again;
}

const Placement& FrameProperties::TreeView2_NodeClick(int index)
{
    NewLoadedObj = false;
    placement = {};
    placement.picture = QStringLiteral("empty");
    tree.select(index);
    if (!index || index > tree.count())
        return placement;
    const PropertyNode& n = tree.at(index);
    const QString v = valuePart(n.text);
    const QString t = n.tag.contains(u'=') ? n.tag.mid(n.tag.indexOf(u'=') + 1) : n.tag;
    if (tree.hasChildren(n.key) || n.key.startsWith(QLatin1String("G2Mosquito00"))) {
        // The net and its corrections are saved through the net panel,
        // which this window does not have yet: no editor that would lose
        // what is typed.
    } else if (n.key == QLatin1String("C1")) {
        placement.kind = EditorKind::TwoLists;
        placement.text1 = editors::upperList(n.tag);
        placement.text2 = n.tag.contains(kListSeparator) ? editors::lowerList(n.tag) : QString();
        flag.keep(n.tag);
    } else if (n.key == QLatin1String("C2")) {
        placement.kind = EditorKind::List;
        placement.text1 = n.tag;
        flag.keep(n.tag);
    } else if (n.tag == QLatin1String("valA")) {
        // The outline text is not built by this window yet: no editor.
    } else if (n.key.startsWith(QLatin1String("VarE6"))) {
        placement.kind = EditorKind::Choice;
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
        digits.remove(u' ');
        placement.listIndex = whole(common::ValNum(digits));
        flag.keep(placement.listIndex);
    } else if (n.key == QLatin1String("VarEobkov")) {
        placement.kind = EditorKind::OneLine;
        placement.text1 = v;
        flag.keep(v);
    } else if (n.key.startsWith(QLatin1String("G1Sill"))) {
        placement.kind = EditorKind::OneLine;
        placement.locked = true;
        placement.text1 = v;
        flag.keep(v);
    } else if (n.key == QLatin1String("VarHandle_Flag") || n.key == QLatin1String("F1Nodes") ||
               n.key == QLatin1String("G2Mosquito00") || n.key == QLatin1String("D1B1") ||
               n.key == QLatin1String("D1B0")) {
        // The handle and corner sketches have no editor in this window yet.
    } else {
        placement.kind = EditorKind::OneLine;
        placement.text1 = v;
        flag.keep(v);
    }
    if (!tree.hasChildren(n.key)) {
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
        if (n.tag.contains(QLatin1String("ReinfCorr")))
            placement.picture = QStringLiteral("ArmCorr");
    }
    memory.remember(tree, index);
    return placement;
}

void FrameProperties::oneLineChanged(const QString& text)
{
    if (placement.kind != EditorKind::OneLine || placement.locked || memory.LastSelectedNod < 1 ||
        memory.LastSelectedNod > tree.count())
        return;
    PropertyNode& node = tree.at(memory.LastSelectedNod);
    editors::writeOneLine(node, text, isFrameValueNode(node), flag);
}

void FrameProperties::oneLineFocusLost(const QString& text)
{
    if (NewLoadedObj || memory.LastSelectedNod < 1 || memory.LastSelectedNod > tree.count() ||
        tree.at(memory.LastSelectedNod).key != memory.LastSelectedNodKey)
        return;
    oneLineChanged(text);
}

void FrameProperties::listsChanged(const QString& upper, const QString& lower)
{
    const int index = tree.selected();
    if (index && tree.at(index).key == QLatin1String("C1"))
        editors::writeTwoLists(tree.at(index), upper, lower, flag);
}

void FrameProperties::listChanged(const QString& list)
{
    const int index = tree.selected();
    if (index && tree.at(index).key == QLatin1String("C2"))
        editors::writeList(tree.at(index), list, flag);
}

void FrameProperties::choiceChanged(int index)
{
    const int node = tree.selected();
    if (!node || (index != 0 && index != 1))
        return;
    if (placement.kind == EditorKind::Choice)
        editors::writeSwitch(tree.at(node), QStringLiteral("Assembly_Use_Rabbet"), index, combo1Item(index), flag);
    else if (placement.kind == EditorKind::Switch)
        editors::writeSwitch(tree.at(node), QStringLiteral("NodesOverlap"), index, combo2Item(index), flag);
}

void FrameProperties::openingChanged(int code)
{
    const int node = tree.selected();
    if (!node || placement.kind != EditorKind::Opening || code < 1 || code > 16)
        return;
    tree.at(node).tag = QStringLiteral("Opening=") + QString::number(code);
    flag.SetChangedFlag(code);
}

QString FrameProperties::refusal() const
{
    if (!m_loaded)
        return m_loadError.isEmpty() ? lang(101, QString()) : m_loadError;
    const Element* row = m_ctx.construction ? m_ctx.construction->find(Selected_Frame_Id) : nullptr;
    if (!row || row->Typ != model::TypFrame)
        return lang(101, QString());
    for (const char* key : {"A1", "A2"}) {
        const PropertyNode* n = tree.find(QString::fromLatin1(key));
        const PropertyNode* before = m_loadedTree.find(QString::fromLatin1(key));
        if (!n || (before && before->tag == n->tag))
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
        if (before && before->tag == n.tag)
            continue;  // what was not edited is never refused
        const QString value = tagValue(n.tag);
        if (numericKeys().contains(tagName(n.tag).toLower()) && !value.isEmpty() && !isNumberText(value))
            return lang(102, QString()) + u' ' + value;
    }
    return {};
}

void FrameProperties::writeRow(Element& row) const
{
    const QList<KeyWrite> writes =
        editedKeys(nameValues(m_loadedTree, isFrameValueNode), nameValues(tree, isFrameValueNode));
    row.Variables = writeKeys(row.Variables, writes, numericKeys());

    auto edited = [&](const QString& key) -> const PropertyNode* {
        const PropertyNode* n = tree.find(key);
        const PropertyNode* before = m_loadedTree.find(key);
        return (n && before && before->tag != n->tag) ? n : nullptr;
    };
    for (const char* key : {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"}) {
        const QString k = QString::fromLatin1(key);
        if (const PropertyNode* n = edited(k))
            *profileColumn(row, k) = n->tag;
    }
    if (const PropertyNode* c1 = edited(QStringLiteral("C1"))) {
        row.accessories = editors::upperList(c1->tag);
        row.Operations = c1->tag.contains(kListSeparator) ? editors::lowerList(c1->tag) : QString();
    }
    if (const PropertyNode* c2 = edited(QStringLiteral("C2")))
        row.MachineOperations = c2->tag;
}

SaveResult FrameProperties::Save_Variables()
{
    const QString refused = refusal();
    if (!refused.isEmpty())
        return SaveResult{false, false, refused};
    // A node added or removed is a change the save must store.
    if (tree.structureChanges() != m_loadedChanges)
        flag.IsChanged = true;
    if (!flag.IsChanged)
        return SaveResult{true, false, {}};
    auto editedSize = [&](const char* key) -> const PropertyNode* {
        const PropertyNode* n = tree.find(QString::fromLatin1(key));
        const PropertyNode* before = m_loadedTree.find(QString::fromLatin1(key));
        return (n && before && before->tag != n->tag) ? n : nullptr;
    };
    return runSave(*m_ctx.runner, QStringLiteral("Save_Variables"), [&](model::Construction& c) {
        // The width before the height; the size change picks the neighbour
        // that takes the difference and refuses what leaves no room.
        if (const PropertyNode* a1 = editedSize("A1"); a1 && m_ctx.geometry)
            geometry::L_Change(c, Selected_Frame_Id, common::ValNum(a1->tag), 3, *m_ctx.geometry);
        if (const PropertyNode* a2 = editedSize("A2"); a2 && m_ctx.geometry)
            geometry::H_Change(c, Selected_Frame_Id, common::ValNum(a2->tag), 3, *m_ctx.geometry);
        writeRow(c.at(Selected_Frame_Id));
    });
}

QStringList FillHardwareColorList(QString text, bool priceMode, const QString& defaultColour,
                                  const QString& whiteText)
{
    static const QString crlf = QStringLiteral("\r\n");
    QStringList items{defaultColour};
    QString taken = QStringLiteral(";white;");
    while (!text.isEmpty()) {
        while (text.contains(crlf + u' '))
            text.replace(crlf + u' ', crlf);
        while (text.contains(u' ' + crlf))
            text.replace(u' ' + crlf, crlf);
        const qsizetype end = text.indexOf(crlf);
        // Positions were 16-bit: a longer first line ends the list.
        if (end >= 32766)
            break;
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

QString FrameProperties::hardwareColorChosen(const QString& kitText, const QString& colour)
{
    const QString id = common::Extract_ID(kitText);
    const QString defaultColour = m_ctx.langText ? m_ctx.langText(QStringLiteral("Eval_obj_Form"), 18, QString()) : QString();
    const QString text = (!colour.trimmed().isEmpty() && colour.trimmed() != defaultColour.trimmed())
                             ? id + u'(' + colour + u')'
                             : id;
    oneLineChanged(text);
    return text;
}

SaveResult FrameProperties::OK_Command_Click()
{
    m_ctx.CurAction = QStringLiteral("PropertiesFrameOK - ") +
                      QString::number(qint64(vb::Round(QRandomGenerator::global()->generateDouble() * 999999)));
    SaveResult r = Save_Variables();
    m_ctx.CurAction.clear();
    if (r.ok && r.wrote) {
        // The tree shows what was stored, with the last node's editor again.
        Load_Variables();
    }
    return r;
}

}  // namespace vx::properties
