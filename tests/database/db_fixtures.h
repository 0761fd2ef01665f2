#pragma once
// Databases for the structure tests: current ones from the sources, and
// older ones made by leaving out what the upgrades add.

#include "database/structure_source.h"
#include "database/upgrade_services.h"
#include "platform/db/database.h"
#include "platform/ui/scripted_dialogs.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vx::test {

// The services of a test: scripted dialogs and a fixed clock.
struct TestServices {
    vx::ui::ScriptedDialogs dialogs;
    vx::database::UpgradeServices services;
    TestServices();
    QStringList prompts() const;
};

// A database of the kind without the given tables and columns
// ("Table" drops a table, "Table.column" a column), marked with the marker
// and version given (no row when the text is null).
void createOlderDatabase(vx::database::DbKind kind, const QString& path, const QStringList& without,
                         const QString& marker, const QString& version);

// The columns and indexes the upgrades add to an older database of the kind.
QStringList upgradeAdditions(vx::database::DbKind kind);

// A description of a database's structure and rows, to tell whether anything changed.
QString dumpDatabase(const QString& path);

}  // namespace vx::test
