#pragma once
// The sections of a standard's construction rules that name catalogue
// records: profiles (D0), a hardware kit (D1), accessory lines (D2, D5) and
// the reinforcement with its colour (D7, D8, one accessory id each). Every
// element that the text holds is visited, every leaf of a wing-like element
// whatever the gaps between their numbers.

#include <QList>
#include <QString>
#include <QStringList>

namespace vx::catalogue {

struct StandardSection {
    QString tag;      // the element: "B0", "B1", ..., "F30B20"
    int leaf = -1;    // the leaf of a wing-like element, -1 for the others
    QString section;  // "D0", "D1", "D2", "D5", "D7" or "D8"
    QString content;  // as it stands in the text; never empty
    int elementText = 0;  // the import window's text naming the element
};

// In element order (frame, the wing kinds leaf by leaf, cells, beams), and
// per element in the order D0, D1, D2, D5, D7, D8.
QList<StandardSection> standardSections(const QString& corrections);

// The profile ids of a D0 list: every ";"-separated entry, cut before its
// colour "(", without white space around it; blank entries are left out.
QStringList profileListIds(const QString& list);

// The accessory lines of a D2 section: the text before the character 11,
// which opens its operation lines.
QString accessoryPart(const QString& section);

}  // namespace vx::catalogue

Q_DECLARE_TYPEINFO(vx::catalogue::StandardSection, Q_RELOCATABLE_TYPE);
