#pragma once
// The demo catalogue: a small PVC window system (profiles, standards, colours,
// glass packs, hardware kits, sills, currencies and a price scheme) kept as
// text sources in data/demo/<kind>/<table>.tsv, so a fresh installation and
// the tests have a realistic catalogue to work with.
//
// A .tsv file holds a header line of column names and one line per row,
// separated by tabs; in texts \n stands for CR LF, \t for a tab, \v for the
// character 11 and \\ for a backslash. An empty cell leaves the column's
// default.

#include "database/structure_source.h"

namespace vx::database {

// Adds the demo rows of the kind (none for a kind without demo sources) to an
// open database that has the kind's tables, in one transaction.
void loadDemoData(vx::db::Database& db, DbKind kind);
// Makes a database of the kind with its demo rows at path, written under a
// temporary name and renamed. Refuses (DbError Io) when path exists.
void createDemoDatabase(DbKind kind, const QString& path);

}  // namespace vx::database
