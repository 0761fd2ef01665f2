#include "properties/property_tree.h"

namespace vx::properties {

void PropertyTree::clear()
{
    m_nodes.clear();
    m_selected = 0;
    m_changes = 0;
}

int PropertyTree::indexOf(const QString& key) const
{
    for (int i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].key == key)
            return i + 1;
    return 0;
}

const PropertyNode* PropertyTree::find(const QString& key) const
{
    const int i = indexOf(key);
    return i ? &m_nodes[i - 1] : nullptr;
}

PropertyNode* PropertyTree::find(const QString& key)
{
    const int i = indexOf(key);
    return i ? &m_nodes[i - 1] : nullptr;
}

PropertyNode& PropertyTree::add(const QString& key, const QString& text, const QString& tag, const QString& parent)
{
    if (key.isEmpty() || indexOf(key) || (!parent.isEmpty() && !indexOf(parent)))
        throw DuplicateKey();
    m_nodes.append(PropertyNode{key, parent, text, tag});
    ++m_changes;
    return m_nodes.last();
}

bool PropertyTree::hasChildren(const QString& key) const
{
    for (const auto& n : m_nodes)
        if (n.parentKey == key)
            return true;
    return false;
}

QString PropertyTree::parentKey(const QString& key) const
{
    const PropertyNode* n = find(key);
    return n ? n->parentKey : QString();
}

QStringList PropertyTree::childKeys(const QString& key) const
{
    QStringList out;
    for (const auto& n : m_nodes)
        if (n.parentKey == key)
            out.append(n.key);
    return out;
}

QString PropertyTree::nodeText(const QString& key) const
{
    const PropertyNode* n = find(key);
    return n ? n->text : QString();
}

QString PropertyTree::nodeTag(const QString& key) const
{
    const PropertyNode* n = find(key);
    return n ? n->tag : QString();
}

bool PropertyTree::addChild(const QString& parent, const QString& key, const QString& text, const QString& tag)
{
    if (indexOf(key) || !indexOf(parent))
        return false;
    // After the parent's last descendant, so that index order stays tree order.
    int at = indexOf(parent);
    QStringList inside{parent};
    for (int i = at; i < m_nodes.size(); ++i) {
        if (!inside.contains(m_nodes[i].parentKey))
            break;
        inside.append(m_nodes[i].key);
        at = i + 1;
    }
    const QString selectedKey = this->selectedKey();
    m_nodes.insert(at, PropertyNode{key, parent, text, tag});
    m_selected = selectedKey.isEmpty() ? 0 : indexOf(selectedKey);
    ++m_changes;
    return true;
}

void PropertyTree::removeNode(const QString& key)
{
    if (!indexOf(key))
        return;
    QStringList gone{key};
    for (int i = 0; i < m_nodes.size(); ++i)
        if (gone.contains(m_nodes[i].parentKey))
            gone.append(m_nodes[i].key);
    const QString selectedKey = this->selectedKey();
    m_nodes.removeIf([&](const PropertyNode& n) { return gone.contains(n.key); });
    m_selected = selectedKey.isEmpty() ? 0 : indexOf(selectedKey);
    ++m_changes;
}

QString labelWithSuffix(const QString& label)
{
    return label.contains(u'=') ? label : label + QStringLiteral(" =");
}

QString valuePart(const QString& text)
{
    const int eq = text.indexOf(u'=');
    return (eq < 0 ? text : text.mid(eq + 1)).trimmed();
}

QString labelPart(const QString& text)
{
    const int eq = text.indexOf(u'=');
    return eq < 0 ? QString() : text.left(eq + 1);
}

QString tagName(const QString& tag)
{
    const int eq = tag.indexOf(u'=');
    return eq < 0 ? QString() : tag.left(eq).trimmed();
}

QString tagValue(const QString& tag)
{
    const int eq = tag.indexOf(u'=');
    return eq < 0 ? QString() : tag.mid(eq + 1).trimmed();
}

bool isNameValueTag(const QString& tag)
{
    return tag.indexOf(u'=') > 0;
}

bool isNumberText(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || t.count(u',') + t.count(u'.') > 1)
        return false;
    t.replace(u',', u'.');
    for (QChar c : t)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

namespace {
bool isNumeric(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

double number(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    return v.toDouble();
}
}  // namespace

bool ChangeFlag::differs(const QVariant& a, const QVariant& b)
{
    // Empty (never set) compares as "" with a text and as 0 with a number.
    if ((a.isValid() && a.isNull()) || (b.isValid() && b.isNull()))
        return false;
    if (!a.isValid() && !b.isValid())
        return false;
    if (!a.isValid())
        return isNumeric(b) ? number(b) != 0 : !b.toString().isEmpty();
    if (!b.isValid())
        return isNumeric(a) ? number(a) != 0 : !a.toString().isEmpty();
    const bool na = isNumeric(a), nb = isNumeric(b);
    if (na && nb)
        return number(a) != number(b);
    if (na != nb)
        return true;
    return a.toString() != b.toString();
}

void ChangeFlag::SetChangedFlag(const QVariant& value)
{
    if (!IsChanged && differs(value, OldValue))
        IsChanged = true;
}

void SelectionMemory::remember(const PropertyTree& tree, int index)
{
    if (index < 1 || index > tree.count())
        return;
    LastSelectedNod = index;
    LastSelectedNodKey = tree.at(index).key;
}

int SelectionMemory::restore(const PropertyTree& tree) const
{
    if (LastSelectedNodKey.isEmpty() || LastSelectedNod < 1 || tree.count() < LastSelectedNod)
        return 0;
    return tree.at(LastSelectedNod).key == LastSelectedNodKey ? LastSelectedNod : 0;
}

QVariant Placement::startValue() const
{
    switch (kind) {
    case EditorKind::OneLine:
    case EditorKind::List:
    case EditorKind::ReadOnlyList:
        return text1;
    case EditorKind::TwoLists:
        return QString(text1 + kListSeparator + text2);
    case EditorKind::Switch:
    case EditorKind::Choice:
    case EditorKind::Opening:
        return listIndex;
    case EditorKind::None:
        break;
    }
    return {};
}

namespace editors {

void writeOneLineText(PropertyNode& node, const QString& editorText)
{
    node.text = labelPart(node.text) + u' ' + editorText;
}

void writeOneLineTag(PropertyNode& node, const QString& editorText, bool nameValue)
{
    if (nameValue) {
        const int eq = node.tag.indexOf(u'=');
        node.tag = eq < 0 ? QString(node.tag + u'=' + editorText) : QString(node.tag.left(eq + 1) + editorText);
    } else {
        node.tag = editorText;
    }
}

void writeOneLine(PropertyNode& node, const QString& editorText, bool nameValue, ChangeFlag& flag)
{
    writeOneLineText(node, editorText);
    writeOneLineTag(node, editorText, nameValue);
    flag.SetChangedFlag(editorText);
}

// Only spaces are blank, so a list holding just a line break still shows
// that it holds something.
QString listMarker(const QString& list)
{
    for (QChar ch : list)
        if (ch != u' ')
            return QStringLiteral("... ");
    return {};
}

void writeTwoLists(PropertyNode& node, const QString& upper, const QString& lower, ChangeFlag& flag)
{
    node.tag = upper + kListSeparator + lower;
    flag.SetChangedFlag(node.tag);
    node.text = labelPart(node.text) + listMarker(upper + lower);
}

void writeList(PropertyNode& node, const QString& list, ChangeFlag& flag)
{
    node.tag = list;
    flag.SetChangedFlag(node.tag);
    node.text = labelPart(node.text) + listMarker(list);
}

void writeSwitch(PropertyNode& node, const QString& name, int index, const QString& itemText, ChangeFlag& flag)
{
    node.tag = name + u'=' + QString::number(index);
    node.text = labelPart(node.text) + u' ' + itemText;
    flag.SetChangedFlag(index);
}

QString upperList(const QString& tag)
{
    const int sep = tag.indexOf(kListSeparator);
    return sep < 0 ? tag : tag.left(sep);
}

QString lowerList(const QString& tag)
{
    const int sep = tag.indexOf(kListSeparator);
    if (sep < 0)
        return {};
    const int next = tag.indexOf(kListSeparator, sep + 1);
    return next < 0 ? tag.mid(sep + 1) : tag.mid(sep + 1, next - sep - 1);
}

}  // namespace editors
}  // namespace vx::properties
