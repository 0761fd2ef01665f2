#pragma once
// The property tree shared by the frame, beam and cell windows: an ordered
// list of nodes (Key, parent, Text, Tag; the index is the 1-based position
// in the order of adding), the label and value texts, the changed flag with
// its typed comparison, the memory of the last node clicked, and the editor
// write-back rules. Windows are thin views over this; their policies build
// the node table and map it back to the element.

#include "standards/tree_menus.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace vx::properties {

// The separator of two lists kept in one Tag (accessories, operations).
inline const QChar kListSeparator = QChar(11);

struct PropertyNode {
    QString key;
    QString parentKey;  // "" at the top level
    QString text;
    QString tag;
    bool operator==(const PropertyNode&) const = default;
};

class DuplicateKey : public std::runtime_error {
public:
    DuplicateKey() : std::runtime_error("Key is not unique in collection") {}
};

class PropertyTree : public standards::MenuTree {
public:
    void clear();
    int count() const { return int(m_nodes.size()); }
    // 1-based index, as the tree control numbers its nodes.
    const PropertyNode& at(int index) const { return m_nodes.at(index - 1); }
    PropertyNode& at(int index) { return m_nodes[index - 1]; }
    int indexOf(const QString& key) const;  // 0 when absent
    const PropertyNode* find(const QString& key) const;
    PropertyNode* find(const QString& key);
    const QList<PropertyNode>& nodes() const { return m_nodes; }

    // Adds at the end (DuplicateKey; a missing parent is refused the same way
    // as an unknown relative by the control).
    PropertyNode& add(const QString& key, const QString& text, const QString& tag, const QString& parent = {});
    bool hasChildren(const QString& key) const;

    // Selection: one node or none.
    int selected() const { return m_selected; }
    void select(int index) { m_selected = (index >= 1 && index <= count()) ? index : 0; }

    // Structural changes (a node added or removed) since the last clear: a
    // window compares it to see that a menu changed the tree.
    int structureChanges() const { return m_changes; }

    // MenuTree
    QString selectedKey() const override { return m_selected ? at(m_selected).key : QString(); }
    QString parentKey(const QString& key) const override;
    QStringList childKeys(const QString& key) const override;
    QString nodeText(const QString& key) const override;
    QString nodeTag(const QString& key) const override;
    bool addChild(const QString& parent, const QString& key, const QString& text, const QString& tag) override;
    void removeNode(const QString& key) override;

private:
    QList<PropertyNode> m_nodes;
    int m_selected = 0;
    int m_changes = 0;
};

// Node texts. A label gets " =" when it holds no "=" (the language table's
// suffix rule); the value part of a Text is what follows its first "=",
// trimmed (the whole trimmed text when there is none); the label part is
// the Text up to and including its first "=" (empty when none, so that an
// edit replaces such a Text instead of adding to it).
QString labelWithSuffix(const QString& label);
QString valuePart(const QString& text);
QString labelPart(const QString& text);
// A name=value Tag: its trimmed name and trimmed value ("" when no "=").
QString tagName(const QString& tag);
QString tagValue(const QString& tag);
bool isNameValueTag(const QString& tag);

// A text that is wholly a number, with either decimal separator. Editors of
// sizes, positions, distances and corrections refuse anything else.
bool isNumberText(const QString& text);

// The changed flag. Clicking a node keeps the value its editor starts with;
// every edit offers the new value. The flag is set once a value differs from
// the kept one, compared as variants: texts exactly, numbers as numbers, a
// number never equal to a text, Null on either side sets nothing. Only a
// new load clears it.
class ChangeFlag {
public:
    bool IsChanged = false;
    QVariant OldValue;

    void keep(const QVariant& value) { OldValue = value; }
    void SetChangedFlag(const QVariant& value);
    void clear() { IsChanged = false; OldValue = QVariant(); }
    static bool differs(const QVariant& a, const QVariant& b);
};

// The node clicked last, by position and key; a rebuilt tree selects it
// again only when the node at that position has the same key.
struct SelectionMemory {
    int LastSelectedNod = 1;
    QString LastSelectedNodKey;

    void reset() { LastSelectedNod = 1; LastSelectedNodKey.clear(); }
    void remember(const PropertyTree& tree, int index);
    int restore(const PropertyTree& tree) const;  // the index to select again, 0 for none
};

// The editors laid over the right half of a window.
enum class EditorKind {
    None,          // a group, a computed value, a value without editor
    OneLine,       // TxtCorValSm
    TwoLists,      // TxtCorVal and TxtCorVal2: accessories above, operations below
    List,          // TxtCorVal alone
    ReadOnlyList,  // TxtCorVal locked, in the read-only colour
    Switch,        // Combo2: No / Yes
    Choice,        // Combo1: Wing / Rabbet
    Opening,       // ImageCombo1: opening codes 1 to 16
    HandleSketch,  // Frame2: the side that carries the handle
    CornerSketch,  // FrameU: the four corner types
};

// What a node click shows: the editor and what it starts with.
struct Placement {
    EditorKind kind = EditorKind::None;
    QString text1;      // one-line text, upper list, or the read-only list
    QString text2;      // lower list
    int listIndex = 0;  // Switch: 0 No, 1 Yes; Choice: 0 Wing, 1 Rabbet; Opening: the code
    bool locked = false;  // one-line text shown in the read-only colour
    bool focus = true;    // a clicked one-line editor takes the keyboard
    QString picture;      // the explaining picture's key ("" when the window has none)
    // The value the changed flag compares edits with; invalid keeps OldValue.
    QVariant startValue() const;
};

// The write-back rules of the editors: each writes the node's Text and Tag
// and offers the new value to the flag.
namespace editors {
// One-line editor. With nameValue the Tag keeps its "name=" and takes the
// text as value; otherwise the Tag becomes the text.
void writeOneLine(PropertyNode& node, const QString& editorText, bool nameValue, ChangeFlag& flag);
// The two halves of that write: the Text (label part, a blank, the text) and
// the Tag.
void writeOneLineText(PropertyNode& node, const QString& editorText);
void writeOneLineTag(PropertyNode& node, const QString& editorText, bool nameValue);
// "... " while a list holds anything but spaces (a line break counts), else "".
QString listMarker(const QString& list);
// Two lists joined into the Tag; the Text shows "... " while they hold anything.
void writeTwoLists(PropertyNode& node, const QString& upper, const QString& lower, ChangeFlag& flag);
void writeList(PropertyNode& node, const QString& list, ChangeFlag& flag);
// The No/Yes switch: Tag name=index, Text label and the item's text.
void writeSwitch(PropertyNode& node, const QString& name, int index, const QString& itemText, ChangeFlag& flag);
// The two lists of a joined Tag.
QString upperList(const QString& tag);
QString lowerList(const QString& tag);
}  // namespace editors

}  // namespace vx::properties
