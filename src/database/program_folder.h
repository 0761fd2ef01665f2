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
// Mdb/Glasses.mdb (demo glass packs) and Mdb/Stock.mdb (the demo profiles and accessories as stock items, none in stock). An existing file is
// never replaced. Each of the four database settings that is empty is set to
// its database, and an empty "Currency" the demo catalogue's base currency.
// Returns the paths it created. Throws DbError or StructureError on a
// failure, after removing what it had made.
QStringList createProgramFolder(const QString& folder, vx::settings::SettingsStore& store);

// The program folder both programs share: $VEXLAN_HOME, else the user's data
// folder for the program.
QString programFolder();

// A folder that holds none of the three local databases is a first start.
bool isNewProgramFolder(const QString& folder);

// A program folder whose settings were lost (deleted, a new user account,
// a damaged file set aside) while its databases are still there: the empty
// database paths are pointed at them. Returns the paths it set.
QStringList adoptFolderDatabases(const QString& folder, vx::settings::SettingsStore& store);

// The kind word ("catalog", "offers", "glasses", "store") that a database's
// marker names, read without changing the file; empty for a file that is no
// readable database or carries no marker.
QString databaseMarkerKind(const QString& path);

// The four shared databases in the order catalogue, offers, glazing, store:
// the setting that names each, its kind word and its file in a program folder.
struct SharedDatabase {
    const char* key;
    const char* kind;
    const char* file;
};
inline constexpr SharedDatabase kSharedDatabases[] = {
    {kCatalogDbKey, "catalog", "Mdb/Vexlan.mdb"},
    {kOffersDbKey, "offers", "Mdb/Offers.mdb"},
    {kGlazingDbKey, "glasses", "Mdb/Glasses.mdb"},
    {kStoreDbKey, "store", "Mdb/Stock.mdb"},
};

// The shared databases whose setting is empty or names no file of its kind
// (their keys, in the order above); empty when all four can be used.
QStringList unconfiguredDatabases(const vx::settings::SettingsStore& store);

// Appends one record to the program folder's Convert.log: the text in
// double quotes and CR LF, in UTF-8 (people read the file; the text keeps its
// own CR LF breaks). false with *failure when it could not be written.
bool appendConvertLog(const QString& programFolder, const QString& text, QString* failure);

}  // namespace vx::database
