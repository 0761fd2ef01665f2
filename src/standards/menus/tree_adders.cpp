/*
 * Carries out menu edits on a standard tree. addNodes inserts a prepared node list once
 * refusalToAdd has passed the whole of it, nextWingNodes numbers one more wing and returns its
 * nodes without adding them, and StandardTreeMenu lets menu items read and edit the tree by key.
 * That view finds its nodes anew on each call, so it holds no node pointer that an edit could
 * leave dangling.
 */
#include "standards/menus/tree_adders.h"

#include <QHash>
#include <QSet>

namespace vx::standards::menus {

using corrections::TreeNode;

// Checks the list in its own order: D0C0B1 may hang on a C0B1 that stands earlier in the same
// list, but not on one that comes later. A key repeated within the list is refused as well, and A1
// can be neither a new key nor a parent.
QString refusalToAdd(const StandardTree& tree, const QList<NodeSpec>& nodes)
{
    QSet<QString> added;
    for (const NodeSpec& n : nodes) {
        if (n.key.isEmpty() || n.key == QLatin1String("A1") || tree.contains(n.key) || added.contains(n.key))
            return QStringLiteral("the key %1 is in use").arg(n.key);
        if (!n.parent.isEmpty() && !added.contains(n.parent) &&
            (!tree.contains(n.parent) || n.parent == QLatin1String("A1")))
            return QStringLiteral("the parent %1 of %2 is missing").arg(n.parent, n.key);
        added.insert(n.key);
    }
    return QString();
}

bool addNodes(StandardTree& tree, const QList<NodeSpec>& nodes, QString* why)
{
    // Runs before the first insertion, so a refused list leaves the tree untouched. why is set to
    // empty when nothing is refused.
    const QString refused = refusalToAdd(tree, nodes);
    if (why)
        *why = refused;
    if (!refused.isEmpty())
        return false;
    QHash<QString, TreeNode*> placed;  // saves a walk of the tree per node
    for (const NodeSpec& n : nodes) {
        TreeNode* parent = nullptr;
        if (!n.parent.isEmpty()) {
            parent = placed.value(n.parent);
            if (!parent)
                parent = tree.find(n.parent);
        }
        TreeNode* node = tree.addNode(parent, n.key, n.text, n.tag);
        if (!node) {  // the check above rules this out
            if (why)
                *why = QStringLiteral("the tree refused %1").arg(n.key);
            return false;
        }
        placed.insert(n.key, node);
    }
    return true;
}

std::optional<QList<NodeSpec>> nextWingNodes(const StandardTree& tree, const QString& objectKey,
                                             const Labels& labels, QString* why)
{
    const TreeNode* object = objectKey.isEmpty() ? nullptr : tree.find(objectKey);
    if (!object || object->parent || object == tree.root()) {
        if (why)
            *why = QStringLiteral("no wing-bearing object %1").arg(objectKey);
        return std::nullopt;
    }
    // The highest number among the object's wings: "C", digits, the object key.
    int highest = -1;
    // Gaps are not filled: with C0B1 and C2B1 present, the next number is 3. Children whose keys
    // do not fit the pattern are skipped.
    for (const auto& c : object->children) {
        const QString& k = c->key;
        if (!k.startsWith(u'C') || !k.endsWith(objectKey) || k.size() <= objectKey.size() + 1)
            continue;
        // For C10B1 and object B1 this takes 5 - 1 - 2 = 2 characters after the C, giving 10. The
        // limit of five digits keeps toInt within range.
        const QStringView digits = QStringView(k).mid(1, k.size() - 1 - objectKey.size());
        bool ok = digits.size() <= 5;
        for (QChar ch : digits)
            ok = ok && ch.isDigit();
        if (ok)
            highest = std::max(highest, digits.toInt());
    }
    // A new wing follows the object's wings; with none left there is no
    // first wing to follow, and a "Wing2" would stand where the first belongs.
    if (highest < 0) {
        if (why)
            *why = QStringLiteral("%1 has no wing to follow").arg(objectKey);
        return std::nullopt;
    }
    // The label shows the number plus one, which must fit as the number did.
    if (highest >= 32766) {
        if (why)
            *why = QStringLiteral("no wing number after %1").arg(highest);
        return std::nullopt;
    }
    return addedWingNodes(objectKey, highest + 1, labels);
}

QString StandardTreeMenu::selectedKey() const
{
    // A node removed since the click reads as no selection.
    return m_tree.find(m_selected) ? m_selected : QString();
}

QString StandardTreeMenu::parentKey(const QString& key) const
{
    const TreeNode* n = m_tree.find(key);
    // Empty both for an unknown key and for a top-level node.
    return n && n->parent ? n->parent->key : QString();
}

QStringList StandardTreeMenu::childKeys(const QString& key) const
{
    QStringList out;
    if (const TreeNode* n = m_tree.find(key))
        for (const auto& c : n->children)
            out << c->key;
    return out;
}

QString StandardTreeMenu::nodeText(const QString& key) const
{
    const TreeNode* n = m_tree.find(key);
    return n ? n->text : QString();
}

QString StandardTreeMenu::nodeTag(const QString& key) const
{
    const TreeNode* n = m_tree.find(key);
    return n ? n->tag : QString();
}

bool StandardTreeMenu::addChild(const QString& parent, const QString& key, const QString& text, const QString& tag)
{
    TreeNode* p = m_tree.find(parent);
    if (!p || p == m_tree.root())
        return false;
    return m_tree.addNode(p, key, text, tag) != nullptr;
}

void StandardTreeMenu::removeNode(const QString& key)
{
    TreeNode* n = m_tree.find(key);
    if (n && n != m_tree.root())
        m_tree.removeNode(n);
}

}  // namespace vx::standards::menus
