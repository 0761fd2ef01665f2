#pragma once
// What the structure upgrades share; not for other subsystems.

#include "database/structure_source.h"
#include "database/upgrade_services.h"

#include <QString>
#include <exception>

namespace vx::db { class Database; }

namespace vx::database::detail {

bool hasTableExact(vx::db::Database& db, const QString& table);
bool hasFieldExact(vx::db::Database& db, const QString& table, const QString& field);
// Appends the column as the kind's structure source defines it.
void addSourceField(vx::db::Database& db, DbKind kind, const QString& table, const QString& field);
// Creates the table, with its key, from the kind's structure source unless a
// table of exactly that name exists. Returns true when it created it.
bool ensureSourceTable(vx::db::Database& db, DbKind kind, const QString& table);
// Creates the plain (not unique) indexes of the kind's structure source that
// an existing table lacks, by name; returns how many it created. Unique keys
// are left alone: older rows could break them.
int addSourceIndexes(vx::db::Database& db, DbKind kind);

QString describe(const std::exception& e);
// What the user reads when the database at path was not brought up to date:
// a full disk is told as such (never as damage or a wrong version), and the
// failed step's name stays out of it.
QString notUpdatedText(const QString& path, const std::exception& e);
bool isDiskFull(const std::exception& e);
// The full disk alone: which database, where, and what to do.
QString diskFullText(const QString& path);

// The upgrades on an open database, inside the caller's transaction. When
// the column steps fail they show their message and throw Reported (the
// caller rolls back). The table creators that follow are steps of their own:
// one that fails shows its message and changes nothing, the others still
// run, and the result is false.
struct Reported : std::exception {
    const char* what() const noexcept override { return "reported"; }
};
bool kitsNameSynchronize(vx::db::Database& db, const UpgradeServices& services);
bool synchronizeOffers(vx::db::Database& db, const UpgradeServices& services);

}  // namespace vx::database::detail
