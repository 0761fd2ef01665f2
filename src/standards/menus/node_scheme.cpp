/*
 * Builds the lists of nodes that the standard tree's menu items add, without touching a tree
 * itself. The tables give the labels, tags, keys and numbers; the Builder turns them into
 * NodeSpecs, and the public functions pick a row and run it. A key is a prefix followed by the
 * owner's key, so VarE1D3C0B1 is setting 1 in section D3 of wing C0 of object B1. A parent made in
 * the same list stands before its children, because the nodes are added in list order.
 */
#include "standards/menus/node_scheme.h"

namespace vx::standards::menus {

namespace {

// The labels of the editor's reader: a section that holds one value shows
// its label, then the value (empty for a new node); the accessories and
// operations sections show "= " straight after their word.
const NodeKind kKinds[] = {
    {"B0", 3, "", "", ""},
    {"B1", 115, "", "", ""},
    {"B2", 118, "", "", ""},
    {"B4", 107, "", "", ""},
    {"B5", 110, "", "", ""},
    {"B7", 145, "", "", ""},
    {"B8", 145, "", "", ""},
    {"B10", 10, "", "", ""},
    {"B20", 9, "", "", ""},
    {"F21", 146, "", "", ""},
    {"F22", 147, "", "", ""},
    {"F23", 151, "", "", ""},
    {"F24", 152, "", "", ""},
    {"F25", 153, "", "", ""},
    {"F26", 154, "", "", ""},
    {"F27", 165, "", "", ""},
    {"G11", 174, "", "", ""},
    {"C", 141, "", "", ""},  // followed by the wing's number, tag Wing1 or Wing2
    {"D0", 140, "", "", "profiles"},
    {"D1", 142, " = ", "", ""},
    {"D2", 47, "", "= ", ""},
    {"D3", 143, "", "", "variables"},
    {"D4", 144, "", "", "0000"},
    {"D5", 156, "=", "", ""},  // the object adders' own text; the menu item uses "= "
    {"D6", 157, "", "= ", ""},
    {"D7", 158, " = ", "", ""},
    {"D8", 164, " = ", "", ""},
    {"P0", 46, "= ", "", ""},
    {"P1", 45, "= ", "", ""},
    {"P2", 43, "= ", "", ""},
    {"P3", 44, "= ", "", ""},
    {"P0B20", 60, " = ", "", ""},  // the single profile of the beam family
};

// Setting texts: the label with "= ", then the value 0 or the word of the
// list entry that stands for 0.
const QString kValueSuffix = QStringLiteral("= ");

// Numbers repeat across the submenus with different label texts: 5 reads text 103 for a frame, 105
// for a wing and 104 for a beam. Rows are therefore found by name, and names must stay unique, as
// the search takes the first match.
const QList<SettingItem> kSettings = {
    {"PMmSettingsFrameLenghtKor", "PMmSettingsFrame", 5, false, 103},
    {"PMmSettingsFrameCleaning", "PMmSettingsFrame", 7, false, 137},
    {"PMmSettingsFrameNodesOverlap", "PMmSettingsFrame", 8, false, 130},
    {"PMmSettingsFrameReinfCorr", "PMmSettingsFrame", 12, false, 162},
    {"Mnu_Frame_Bottom_Additional_corr", "PMmSettingsFrame", 13, true, 175},
    {"PMmSettingsWingsUp", "PMmSettingsWings", 1, true, 116},
    {"PMmSettingsWingsBottom", "PMmSettingsWings", 2, true, 119},
    {"PMmSettingsWingsLeft", "PMmSettingsWings", 3, true, 117},
    {"PMmSettingsWingsRight", "PMmSettingsWings", 4, true, 120},
    {"PMmSettingsWingsLenghtCor", "PMmSettingsWings", 5, true, 105},
    {"PMmSettingsWingsHardwareSize", "PMmSettingsWings", 6, true, 100},
    {"PMmSettingsWingsNodesOverlap", "PMmSettingsWings", 8, true, 130},
    {"PMmSettingsWingsCleaning", "PMmSettingsWings", 7, true, 138},
    {"Mnu_Wing_Bottom_Additional_corr", "PMmSettingsWings", 13, true, 175},
    {"Mnu_L_corr", "PMmSettingsWings", 11, true, 155},
    {"PMmSettingsWingsReinfCorr", "PMmSettingsWings", 12, false, 162},
    {"PMmSettingsBeamLenghtCor", "PMmSettingsBeam", 5, false, 104},
    {"PMmSettingsBeamNodesOverlap", "PMmSettingsBeam", 8, false, 130},
    {"PMmSettingsBeamCleaning", "PMmSettingsBeam", 7, false, 139},
    {"PMmSettingsBeamReinfCorr", "PMmSettingsBeam", 12, false, 162},
    {"PMmSettingsCellLCor", "PMmSettingsCell", 10, false, 127},
    {"PMmSettingsCellHCor", "PMmSettingsCell", 9, false, 126},
};

const QList<SectionItem> kSections = {
    {"PMmAditionalAccessories", 5},
    {"PMmAddOperations", 6},
    {"PMAddReinf", 7},
    {"PMAddReinfColor", 8},
    {"standardCellOperations", 6},
};

// Builds node lists; a missing choice list makes the whole list void.
struct Builder {
    const Labels& labels;
    QList<NodeSpec> out;

    // Appends a node of a table kind. The kind must have a row in kKinds, since the row is used
    // directly. The suffix goes through the label function, while the tail is appended to its
    // result. The returned reference holds only until the next append.
    NodeSpec& node(const char* kind, const QString& key, const QString& parent)
    {
        const NodeKind* k = nodeKind(QString::fromLatin1(kind));
        out.append({key, parent,
                    labels(k->textId, QString::fromLatin1(k->suffix)) + QString::fromLatin1(k->tail),
                    QString::fromLatin1(k->tag)});
        return out.last();
    }

    // The key puts D and the digit before the owner: digit 2 under C0B1 gives D2C0B1 with parent
    // C0B1. Digits 0 to 8 have a row.
    void section(int digit, const QString& owner)
    {
        const QByteArray kind = "D" + QByteArray::number(digit);
        node(kind.constData(), QStringLiteral("D%1").arg(digit) + owner, owner);
    }

    // Adds the D0 section and its profiles. An owner whose key ends in B20, the beam itself or a
    // sub-object such as F21B20, gets the single profile P0D0F21B20; other owners get four, P0 to
    // P3.
    void profiles(const QString& owner)
    {
        const QString d0 = QStringLiteral("D0") + owner;
        section(0, owner);
        if (owner.endsWith(QLatin1String("B20"))) {
            node("P0B20", QStringLiteral("P0") + d0, d0);
            return;
        }
        static const char* const sides[] = {"P0", "P1", "P2", "P3"};
        for (const char* s : sides)
            node(s, QString::fromLatin1(s) + d0, d0);
    }

    // A setting leaf with the value 0 (or the word of the entry 0).
    void setting(int number, int textId, const QString& section, const QString& shown = QStringLiteral("0"))
    {
        // The tag ends in =0 whatever the text shows, so a choice setting displays its word but
        // still carries the number 0.
        const QString key = QStringLiteral("VarE") + QString::number(number) + section;
        out.append({key, section, labels(textId, kValueSuffix) + shown,
                    corrections::entryValueName(key) + QStringLiteral("=0")});
    }

    // Adds one wing with its sections and settings. number counts from 0 and the label from 1, so
    // number 0 on B1 gives key C0B1 and a label ending in 1. The lists are read only when first is
    // true; both entries must then be present, as they are dereferenced directly.
    void wing(const QString& object, int number, bool first, bool hardware, bool door, const ChoiceEntries& lists)
    {
        const QString w = u'C' + QString::number(number) + object;
        const NodeKind* c = nodeKind(QStringLiteral("C"));
        out.append({w, object, labels(c->textId, QString()) + QString::number(number + 1),
                    first ? QStringLiteral("Wing1") : QStringLiteral("Wing2")});
        profiles(w);
        if (hardware)
            section(1, w);
        section(2, w);
        section(5, w);
        section(3, w);
        const QString d3 = QStringLiteral("D3") + w;
        setting(1, 116, d3);
        setting(2, 119, d3);
        setting(3, 117, d3);
        setting(4, 120, d3);
        // Settings 5 to 8, and 13 on a door, go to the first wing alone; a later wing starts with
        // just 1 to 4.
        if (first) {
            setting(5, 105, d3);
            setting(6, 100, d3, *lists.combo1);
            setting(7, 138, d3);
            if (door)
                setting(13, 175, d3);
            setting(8, 130, d3, *lists.combo2);
        }
        section(4, w);
    }

    // Needs no choice list, as the overlap setting 8 is not among the settings added here;
    // PMmSettingsBeamNodesOverlap can add it later.
    void beamFamily(const char* kind, const QString& x, const QString& parent)
    {
        node(kind, x, parent);
        profiles(x);
        section(2, x);
        section(5, x);
        section(3, x);
        setting(5, 104, QStringLiteral("D3") + x);
        setting(7, 139, QStringLiteral("D3") + x);
    }
};

struct ObjectRow {
    ObjectItem item;
    const char* kind;
    const char* key;
    const char* parent;
};

// A sub-object's key is its kind followed by its parent's key: F21 under B20 gives F21B20. The
// parent column is read only for the beam and its kinds; the other cases of objectNodes name their
// parent themselves.
const ObjectRow kObjects[] = {
    {ObjectItem::Frame, "B0", "B0", ""},
    {ObjectItem::Beam, "B20", "B20", ""},
    {ObjectItem::HBeam, "F21", "F21B20", "B20"},
    {ObjectItem::VBeam, "F22", "F22B20", "B20"},
    {ObjectItem::ClosingU, "F23", "F23B20", "B20"},
    {ObjectItem::ClosingB, "F24", "F24B20", "B20"},
    {ObjectItem::ClosingL, "F25", "F25B20", "B20"},
    {ObjectItem::ClosingR, "F26", "F26B20", "B20"},
    {ObjectItem::ClosingUL, "F27", "F27B20", "B20"},
    {ObjectItem::Cell, "B10", "B10", ""},
    {ObjectItem::CellInWing, "G11", "G11B10", "B10"},
    {ObjectItem::Wing, "B1", "B1", ""},
    {ObjectItem::Door, "B4", "B4", ""},
    {ObjectItem::DoubleWing, "B2", "B2", ""},
    {ObjectItem::DoubleDoor, "B5", "B5", ""},
    {ObjectItem::SlideWing, "B7", "B7", ""},
    {ObjectItem::MultipleWing, "B8", "B8", ""},
};

const ObjectRow& rowOf(ObjectItem item)
{
    for (const ObjectRow& r : kObjects)
        if (r.item == item)
            return r;
    // Every ObjectItem has a row, so this only completes the function; a new item without a row
    // would silently take the frame's key.
    return kObjects[0];
}

}  // namespace

const NodeKind* nodeKind(const QString& kind)
{
    for (const NodeKind& k : kKinds)
        if (kind == QLatin1String(k.kind))
            return &k;
    return nullptr;
}

QString objectKey(ObjectItem item)
{
    return QString::fromLatin1(rowOf(item).key);
}

// The choice lists are checked before the first node is built, so a missing one gives nullopt and
// never a partial list.
std::optional<QList<NodeSpec>> objectNodes(ObjectItem item, const Labels& labels, const ChoiceEntries& lists)
{
    const ObjectRow& row = rowOf(item);
    const QString key = QString::fromLatin1(row.key);
    Builder b{labels, {}};
    switch (item) {
    case ObjectItem::Frame: {
        if (!lists.combo2)
            return std::nullopt;
        b.node("B0", key, QString());
        b.profiles(key);
        b.section(2, key);
        b.section(5, key);
        b.section(3, key);
        const QString d3 = QStringLiteral("D3B0");
        b.setting(5, 103, d3);
        b.setting(13, 175, d3);
        b.setting(7, 137, d3);
        b.setting(8, 130, d3, *lists.combo2);
        b.section(4, key);
        break;
    }
    case ObjectItem::Cell:
        b.node("B10", key, QString());
        b.section(2, key);
        b.section(5, key);
        b.section(3, key);
        b.setting(9, 126, QStringLiteral("D3B10"));
        b.setting(10, 127, QStringLiteral("D3B10"));
        break;
    case ObjectItem::CellInWing:
        b.node("G11", key, QStringLiteral("B10"));
        b.section(2, key);
        b.section(3, key);
        b.setting(9, 126, QStringLiteral("D3G11B10"));
        b.setting(10, 127, QStringLiteral("D3G11B10"));
        break;
    case ObjectItem::Wing:
    case ObjectItem::Door:
    case ObjectItem::DoubleWing:
    case ObjectItem::DoubleDoor:
    case ObjectItem::SlideWing:
    case ObjectItem::MultipleWing: {
        if (!lists.combo1 || !lists.combo2)
            return std::nullopt;
        // Four of these six objects start with a second wing, C1, which has no D1 section.
        // MultipleWing leaves D1 out of its first wing too.
        const bool two = item != ObjectItem::Wing && item != ObjectItem::Door;
        const bool hardware = item != ObjectItem::MultipleWing;
        b.node(row.kind, key, QString());
        b.wing(key, 0, true, hardware, item == ObjectItem::Door, lists);
        if (two)
            b.wing(key, 1, false, false, false, lists);
        break;
    }
    default:  // the beam and its kinds
        b.beamFamily(row.kind, key, QString::fromLatin1(row.parent));
        break;
    }
    return b.out;
}

QList<NodeSpec> addedWingNodes(const QString& objectKey, int number, const Labels& labels)
{
    Builder b{labels, {}};
    // With first false, wing does not read the lists, so empty ChoiceEntries are enough; it also
    // makes the tag Wing2, whatever the number.
    b.wing(objectKey, number, false, false, false, ChoiceEntries{});
    return b.out;
}

const QList<SettingItem>& settingItems()
{
    return kSettings;
}

const SettingItem* settingItem(const QString& name)
{
    for (const SettingItem& s : kSettings)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

std::optional<NodeSpec> settingNode(const SettingItem& item, const QString& selectedKey, const Labels& labels,
                                    const ChoiceEntries& lists)
{
    QString shown = QStringLiteral("0");
    // Only 6 and 8 show a word, from combo1 and combo2. For them an absent list means no node,
    // while the other numbers work without any list.
    if (item.number == 6 || item.number == 8) {
        const std::optional<QString>& list = item.number == 6 ? lists.combo1 : lists.combo2;
        if (!list)
            return std::nullopt;
        shown = *list;
    }
    // With ruleB, D3 replaces the first two characters of the selected key: with D1C0B1 selected,
    // number 1 gets the key VarE1D3C0B1 while its parent stays D1C0B1. When a D3 section is
    // selected, both branches give the same key.
    const QString tail = item.ruleB ? QStringLiteral("D3") + selectedKey.mid(2) : selectedKey;
    const QString key = QStringLiteral("VarE") + QString::number(item.number) + tail;
    return NodeSpec{key, selectedKey, labels(item.textId, kValueSuffix) + shown,
                    corrections::entryValueName(key) + QStringLiteral("=0")};
}

const QList<SectionItem>& sectionItems()
{
    return kSections;
}

const SectionItem* sectionItem(const QString& name)
{
    for (const SectionItem& s : kSections)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

NodeSpec sectionNode(const SectionItem& item, const QString& ownerKey, const Labels& labels)
{
    Builder b{labels, {}};
    if (item.digit == 5) {
        // Added later through the menu, the section reads "= " like the others.
        const NodeKind* k = nodeKind(QStringLiteral("D5"));
        return {QStringLiteral("D5") + ownerKey, ownerKey, labels(k->textId, QStringLiteral("= ")), QString()};
    }
    b.section(item.digit, ownerKey);
    return b.out.first();
}

}  // namespace vx::standards::menus
