#pragma once
// Database structures read from their text sources (data/structures): one
// source per database, plus the column sets several of them share. Creating
// an empty database, upgrading an older one and the tests all use these
// definitions.

#include "platform/db/db_types.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <stdexcept>

namespace vx::db { class Database; }

namespace vx::database {

// The databases of the system. The four shared kinds carry a propertis table
// with their kind marker and version.
enum class DbKind { Work, Language, Config, Catalog, Offers, Glazing, Store };

// "work", "lang", "config", "catalog", "offers", "glasses", "store": the
// names the sources use; for the four shared kinds also the kind words that
// TestDatabases returns.
QString kindName(DbKind kind);
// The kind marker of the current version ("Vexlanv17", ...); empty for the
// three local databases.
QString currentMarker(DbKind kind);
inline constexpr int kCurrentVersion = 17;

struct DatabaseStructure {
    DbKind kind = DbKind::Work;
    QString fileName;                 // the file name of the template or database
    double version = kCurrentVersion; // older layouts (6, 7, 7.1, 8) are read or written by the conversion only
    QList<vx::db::TableDef> tables;   // in the order of the source
    // Exact letter case first, then without case; nullptr when absent.
    const vx::db::TableDef* table(const QString& name) const;
};

// A source that cannot be read: the message names the file and line.
class StructureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a set of sources (file name -> text). Column sets ("columns" blocks)
// of any source may be used by any table. Throws StructureError.
QList<DatabaseStructure> parseStructureSources(const QMap<QString, QString>& sources);

// The structure of a kind from the sources built into the program; the
// current version unless another is asked for (6, 7, 7.1: the layouts of
// older databases that the conversion reads). Versions compare exactly.
const DatabaseStructure& builtInStructure(DbKind kind, double version = kCurrentVersion);
// The text of a data file built into the program ("structures/work.txt",
// "demo/catalog/Frame.tsv"); falls back to the source tree's data folder.
QString builtInDataFile(const QString& relPath);
QStringList builtInDataFiles(const QString& relFolder);  // file names, sorted

// Makes an empty database of the kind at path with every table of its
// structure; the shared kinds get their propertis rows (current marker and
// version). The file is written under a temporary name and renamed, so a
// failure leaves nothing behind. Refuses (DbError Io) when path exists.
void createEmptyDatabase(DbKind kind, const QString& path);
// The same, with fill adding rows to the open database before it is closed
// and renamed; whatever fill throws leaves nothing behind and is passed on.
void createDatabaseFile(DbKind kind, const QString& path,
                        const std::function<void(vx::db::Database&)>& fill);
// Creates the tables of a structure in an open database (in one transaction).
void createTables(vx::db::Database& db, const DatabaseStructure& structure);

}  // namespace vx::database
