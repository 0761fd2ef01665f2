#pragma once
// The nodes the standard tree's menu items add: keys, parents, texts and tags
// per node kind, as one table. A node added through a menu shows the same
// label as the one the standards editor gives it when it reads the stored
// standard, so the labels follow the editor's reader; only the additional
// accessories section (which the reader does not show) keeps its own suffix.
//
// Everything here is pure: it builds node lists from a key and the label
// function of the standards window; the adders put them into a tree.

#include "standards/corrections/standard_tree.h"

#include <QList>
#include <QString>
#include <optional>

namespace vx::standards::menus {

using corrections::Labels;

// One node to add. parent "" adds a top-level node.
struct NodeSpec {
    QString key;
    QString parent;
    QString text;
    QString tag;
    bool operator==(const NodeSpec&) const = default;
};

// The entries 0 of the calling window's two choice lists (hardware size
// Wing/Rabbet, nodes overlap No/Yes); nullopt when the caller has no such
// list.
struct ChoiceEntries {
    std::optional<QString> combo1;
    std::optional<QString> combo2;
};

// Text, suffix, what follows the label, and tag of one node kind.
struct NodeKind {
    const char* kind;    // "B0", "F21", "G11", "C", "D0" .. "D8", "P0" .. "P3", "P0B20"
    int textId;          // Adm_Standart_form message
    const char* suffix;  // LangText suffix
    const char* tail;    // text appended after the label
    const char* tag;     // tag when created ("" none)
};
const NodeKind* nodeKind(const QString& kind);

// Objects (top level) and their sub-objects.
enum class ObjectItem {
    Frame, Beam, HBeam, VBeam, ClosingU, ClosingB, ClosingL, ClosingR, ClosingUL,
    Cell, CellInWing, Wing, Door, DoubleWing, DoubleDoor, SlideWing, MultipleWing,
};

// The menu item's node list, in the order the nodes are added. Needs the
// choice lists only for the frame and the wing-bearing objects; nullopt when
// a list the item shows is missing.
std::optional<QList<NodeSpec>> objectNodes(ObjectItem item, const Labels& labels, const ChoiceEntries& lists);
// The key of the item's first node ("B0", "F21B20", "G11B10" ...).
QString objectKey(ObjectItem item);

// The nodes of one more wing (number n, from 0) of a wing-bearing object:
// the subtree of a second wing.
QList<NodeSpec> addedWingNodes(const QString& objectKey, int number, const Labels& labels);

// One setting leaf item of the settings submenus.
struct SettingItem {
    const char* name;     // PMmSettingsWingsUp ...
    const char* submenu;  // PMmSettingsFrame, PMmSettingsWings, PMmSettingsBeam, PMmSettingsCell
    int number;           // VarE number
    bool ruleB;           // key tail "D3" + the selected key from its third character on
    int textId;
};
const QList<SettingItem>& settingItems();
const SettingItem* settingItem(const QString& name);
// The leaf the item adds under the selected node; nullopt when the setting
// shows a choice list the caller lacks.
std::optional<NodeSpec> settingNode(const SettingItem& item, const QString& selectedKey, const Labels& labels,
                                    const ChoiceEntries& lists);

// One section item (additional accessories, operations, reinforcements).
struct SectionItem {
    const char* name;  // PMmAddOperations ...
    int digit;
};
const QList<SectionItem>& sectionItems();
const SectionItem* sectionItem(const QString& name);
// The section the item adds to the owner (the selected node's parent).
NodeSpec sectionNode(const SectionItem& item, const QString& ownerKey, const Labels& labels);

}  // namespace vx::standards::menus
