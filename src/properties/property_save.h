#pragma once
// Writing a property tree back: the name=value values a window owns and
// the one transaction a save runs in.
//
// A window owns the keys its node table and menus can show for an element;
// a save changes only those, so keys other windows and steps keep in the
// same Variables text (KoefHotPriem, NodesOverlap on beams) survive. OK
// writes only what was edited since the tree was built; All writes every
// owned value into the other elements, and into the shown one what was
// edited. A value removed or set to "0" or empty removes its key.

#include "properties/property_tree.h"

#include <QMap>
#include <QSet>
#include <functional>

namespace vx::model {
class CommandRunner;
class Construction;
}

namespace vx::properties {

// name (folded to lower case) -> (name as written, value)
using NameValues = QMap<QString, QPair<QString, QString>>;

// The name=value leaves of a tree that a window saves into Variables, in
// index order; a name on two nodes takes the later node's value.
NameValues nameValues(const PropertyTree& tree, const std::function<bool(const PropertyNode&)>& isValueNode);

struct KeyWrite {
    QString name;
    QString value;  // "" or "0": the key goes
};

// The owned names whose value differs between two states of a tree: a
// node removed gives an empty value.
QList<KeyWrite> editedKeys(const NameValues& loaded, const NameValues& now);
// Every owned name with the tree's value (empty when the tree lacks it).
QList<KeyWrite> allOwnedKeys(const QStringList& owned, const NameValues& now);

// Variables with the writes applied. Numeric names are written as numbers
// and left alone when the stored text reads as the same number; a text
// value is left alone when it equals the stored one. The text comes back
// as it was, byte for byte, when nothing needs to change.
QString writeKeys(const QString& variables, const QList<KeyWrite>& writes, const QSet<QString>& numericNames);

// The outcome of a save for the window.
struct SaveResult {
    bool ok = false;          // false: refused or failed, nothing changed
    bool wrote = false;       // rows changed (one undo step, one recalculation)
    QString message;          // a refusal the window shows
};

// Runs one save on the editing command runner: the change works on a copy
// of the rows; when it changed any row, the construction is recalculated
// and the rows and their undo snapshot are stored in one transaction; a
// save that changed nothing takes no snapshot; a failure changes nothing.
SaveResult runSave(model::CommandRunner& runner, const QString& name,
                   const std::function<void(model::Construction&)>& change);

}  // namespace vx::properties
