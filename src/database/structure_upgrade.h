#pragma once
// Structure upgrades of the shared databases and of the local ones: kinds and
// versions, the work database check, the additional-cost tables, the
// catalogue upgrade with its table creators and the offers synchronisation.
//
// Every upgrade only adds, finds tables and columns by their exact names
// (letter case included), runs in one transaction (it completes or changes
// nothing; each table creator is a step of its own), reports its failure in a
// message box and returns it to the caller. None ends the process: a caller
// that must stop does so itself.

#include "database/structure_source.h"
#include "database/upgrade_services.h"

#include <QString>

namespace vx::common { class UserSettings; }

namespace vx::database {

// ---- kinds and versions ----

// The kind word of a marker text ("catalog", "offers", "glasses", "store"),
// tested in that order with exact letter case; empty when none matches.
QString kindOfMarker(const QString& marker);

// The gate every database passes before it is used. Returns the kind word
// when the database may be used (after any upgrade), the empty text when it
// is refused, the user declined the upgrade, or anything failed. An older
// database is copied to <path without extension><yyyymmddhhnnss>.mdb first.
QString TestDatabases(const QString& path, bool AllowUpgrade, bool SilentUpgrade,
                      const UpgradeServices& services);

// Sets the kind marker and version of an older database to the current ones
// (with the formula migration of version-8 offers). Returns false when the
// database must not be used (no kind or version row, unknown kind, a version
// this program cannot upgrade, or a failure); the database is then unchanged.
bool UpdateDatabaseStructure(const QString& path, bool MigrateAllOffers, bool RunSynchronisation,
                             const UpgradeServices& services);

// ---- the work database ----

enum class WorkDbCheck {
    Ok,        // current, or brought up to date
    Replaced,  // it could not be used and the empty template took its place
    Declined,  // it could not be used and the user declined the repair
    Failed,    // locked, read-only or not replaceable: reported, left alone
};

// The work database <programFolder>/Zova2017.mdb: adds the columns older
// work databases lack. One that cannot be used is, on the user's Yes, set
// aside as Zova2017_<yyyyMMdd_HHmmss>.mdb and replaced by the template
// <programFolder>/Util/Zova2017.mdb (made from the structure source when the
// template is missing). A locked or read-only one is only reported.
// setAsidePath receives the damaged file's new name.
WorkDbCheck CheckMainDatabase(const QString& programFolder, const UpgradeServices& services,
                              QString* setAsidePath = nullptr);

// Copies options rows 4, 8 and 68 of an earlier work database at path into
// the work database at workDbPath (rows missing on either side are skipped).
// Row 7, the administration password, is never copied.
bool LoadSettingsFromMain(const QString& workDbPath, const QString& path, const UpgradeServices& services);
// The start-up's use of it: when the setting "LastUsedMain" (section Status)
// names an existing file, imports from it and empties the setting. The read
// stores the empty default when the setting is missing.
void ImportSettingsFromLastUsedMain(vx::common::UserSettings& settings, const QString& workDbPath,
                                    const UpgradeServices& services);

// ---- additional-cost tables ----

bool UpdateCreateAddCosts(const QString& configDbPath, const UpgradeServices& services);
bool UpdateCreateAddCostsList(const QString& offersDbPath, const UpgradeServices& services);

// ---- catalogue ----

// The columns older catalogues lack, then the seven table creators. A failure
// of the columns changes nothing and the creators do not run; a creator that
// fails leaves its table out, the others still run; either way false.
bool Kits_Name_Synchronize(const QString& path, const UpgradeServices& services);
bool UpdateCreateSill(const QString& path, const UpgradeServices& services);
bool checkUpdateNumberChangeDB(const QString& path, const UpgradeServices& services);
bool UpdateCreateColors(const QString& path, const UpgradeServices& services);
bool UpdateCreateBlinds(const QString& path, const UpgradeServices& services);
bool UpdateCreateMosquito(const QString& path, const UpgradeServices& services);
bool UpdateCreateOperationsUrban(const QString& path, const UpgradeServices& services);
bool UpdateCreateGroup2(const QString& path, const UpgradeServices& services);

// ---- offers ----

// The columns older offers databases lack, then AddCostsList (as above).
bool Synchronize_Offers(const QString& path, const UpgradeServices& services);

}  // namespace vx::database
