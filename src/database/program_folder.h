#pragma once
// The program folder of a first start: its folders, the empty database
// templates in Util, the three local databases and a catalogue, offers,
// glazing and store database, with the settings pointed at them.

#include <QString>
#include <QStringList>

namespace vx::settings { class SettingsStore; }

namespace vx::database {

// The settings (application kAppName, section "Status") that hold the paths
// of the four shared databases.
inline constexpr const char* kCatalogDbKey = "Vexlan DBase";
inline constexpr const char* kOffersDbKey = "Offers DBase";
inline constexpr const char* kGlazingDbKey = "Glazing DBase";
inline constexpr const char* kStoreDbKey = "Store DBase";

// Creates what is missing: the folders Config, Util, Mdb (with Help),
// Optimizations, Archive and Export; Util/Zova2017.mdb, Vexlan.tmp,
// Offers.tmp, Glasses.tmp and Stock.tmp; Zova2017.mdb, Lang2017.mdb (with the
// shipped language texts) and Config.mdb (currencies and a price scheme); Mdb/Vexlan.mdb (the demo catalogue), Mdb/Offers.mdb,
// Mdb/Glasses.mdb (demo glass packs) and Mdb/Stock.mdb. An existing file is
// never replaced. Each of the four database settings that is empty is set to
// its database. Returns the paths it created. Throws DbError or
// StructureError on a failure; what was made before it stays.
QStringList createProgramFolder(const QString& folder, vx::settings::SettingsStore& store);

}  // namespace vx::database
