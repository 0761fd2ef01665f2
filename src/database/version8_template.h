#pragma once
// The databases of version 8, the layout the conversion of older databases
// writes: the current structure less what the upgrade from version 8 adds.
// The one list of those additions serves the upgrade and the templates, so
// a template upgraded to the current version has the current structure.

#include "database/structure_source.h"

#include <QList>
#include <QString>

namespace vx::database {

// A column the upgrade from version 8 appends, or (field empty) a table it creates.
struct Version8Addition {
    QString table;
    QString field;
};
// In the order the upgrade makes them; empty for kinds the upgrade leaves alone.
const QList<Version8Addition>& additionsAfterVersion8(DbKind kind);

// The kind markers of version 8: "Vexlan", "Offerts", "Glasses", "Sklad".
QString version8Marker(DbKind kind);

// The current structure of a shared kind less its additions after version 8.
DatabaseStructure version8Structure(DbKind kind);

// Makes an empty version-8 database of the kind at path, its propertis rows
// holding the version-8 marker and 8. Written under a temporary name and
// renamed; refuses (DbError Io) when path exists.
void createVersion8Database(DbKind kind, const QString& path);

}  // namespace vx::database
