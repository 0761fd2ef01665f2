#pragma once
// Whether a file whose propertis names one of the four shared kinds holds
// the tables of its kind and version: its marker alone does not make it
// such a database. The administration program's Convert Databases and the
// converter refuse such a file alike, before anything reads its rows.

#include <QString>
#include <QStringList>

namespace vx::database {

// The tables of the layout a database of kind (the kind word TestDatabases
// gives: "catalog", "offers", "glasses", "store") and version holds that
// held lacks, letter case ignored: the layout of versions 5 and 6, 7 or
// 7.1, and from 8 on that of version 8, which every later version keeps.
// Empty for a kind or version without a layout.
QStringList lackingTables(const QString& kind, double version, const QStringList& held);

// The refusal of such a file, in one message that names the file (as the
// caller shows it), what it is not, the tables it lacks and what to do: "The
// file F is no catalogue database of version 7: the tables ... are missing. ..."
QString lackingTablesText(const QString& file, const QString& kind, double version, const QStringList& lacking);

}  // namespace vx::database
