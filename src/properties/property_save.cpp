/*
 * Turns the values in a property tree into writes on a stored variables text, and runs a save that
 * tells whether rows changed. nameValues reads the tree into a map; editedKeys compares two such
 * maps, or allOwnedKeys lists a fixed set of names, and writeKeys applies either list. An empty
 * value means removal all along this path.
 */
#include "properties/property_save.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "model/command_runner.h"

namespace vx::properties {

NameValues nameValues(const PropertyTree& tree, const std::function<bool(const PropertyNode&)>& isValueNode)
{
    NameValues out;
    for (const PropertyNode& n : tree.nodes()) {
        if (tree.hasChildren(n.key) || !isValueNode(n) || !isNameValueTag(n.tag))
            continue;
        const QString name = tagName(n.tag);
        // Keyed in lower case, so names differing only in case share one entry and the later node
        // wins; the pair keeps the name as spelt.
        out.insert(name.toLower(), {name, tagValue(n.tag)});
    }
    return out;
}

QList<KeyWrite> editedKeys(const NameValues& loaded, const NameValues& now)
{
    QList<KeyWrite> out;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = loaded.constFind(it.key());
        if (before == loaded.cend() || before->second != it->second)
            out.append({it->first, it->second});
    }
    // A name that was loaded but has left the tree gets an empty value, which makes writeKeys
    // remove it.
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        if (!now.contains(it.key()))
            out.append({it->first, QString()});
    return out;
}

QList<KeyWrite> allOwnedKeys(const QStringList& owned, const NameValues& now)
{
    QList<KeyWrite> out;
    for (const QString& name : owned) {
        const auto it = now.constFind(name.toLower());
        out.append({name, it == now.cend() ? QString() : it->second});
    }
    return out;
}

QString writeKeys(const QString& variables, const QList<KeyWrite>& writes, const QSet<QString>& numericNames)
{
    QString text = variables;
    bool changed = false;
    for (const KeyWrite& w : writes) {
        const QString stored = common::VarGet(w.name, text);
        const QString value = w.value.trimmed();
        // Empty and "0" are stored as no key at all, and removing a key that is absent does not
        // count as a change.
        if (value.isEmpty() || value == QStringLiteral("0")) {
            if (!stored.isEmpty()) {
                text = common::VarRemove(w.name, text);
                changed = true;
            }
            continue;
        }
        // numericNames must hold lower-case names, or the value is compared and stored as text.
        if (numericNames.contains(w.name.toLower())) {
            const double number = common::ValNum(value);
            // Equal numbers leave the stored spelling untouched.
            if (!stored.isEmpty() && isNumberText(stored) && common::ValNum(stored) == number)
                continue;
            text = common::VarSet(w.name, number, text);
        } else {
            if (stored == value)
                continue;
            text = common::VarSet(w.name, value, text);
        }
        changed = true;
    }
    return changed ? text : variables;
}

SaveResult runSave(model::CommandRunner& runner, const QString& name,
                   const std::function<void(model::Construction&)>& change)
{
    SaveResult r;
    bool touched = false;
    r.ok = runner.run(name, [&](model::ConstructionEditor& e) {
        // A full copy taken before the change, since the editor's construction is altered in
        // place; only its rows are compared.
        const model::Construction before = e.construction();
        change(e.construction());
        touched = !(before.rows == e.construction().rows);
    });
    r.wrote = r.ok && touched;
    return r;
}

}  // namespace vx::properties
