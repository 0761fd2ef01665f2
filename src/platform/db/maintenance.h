#pragma once
// Compaction, repair and backup copies of database files.
// None of these ever loses the original: work happens on a copy that
// replaces the file only when it is complete.

#include <QString>

namespace vx::db {

// Compacts src into dst (dst must not exist). Throws DbError.
void compactDatabase(const QString& src, const QString& dst);
// Compacts a file in place: into a temporary file, then an atomic replace.
// Needs the file to itself: Locked while another connection has it open.
void compactInPlace(const QString& path);

struct RepairResult {
    bool wasDamaged = false;
    QString setAsidePath;  // where the damaged file was kept, when it was damaged
    QString message;
};
// Checks integrity; a damaged file is set aside under a dated name
// (name_YYYYMMDD_HHMMSS.ext) and what can be read is copied into a new file
// under the original name. Throws DbError (Locked, FileMissing, NotADatabase).
// The original name is never missing: the damaged file is copied aside and
// the rebuilt one renamed over it. Run it while no one else uses the file.
RepairResult repairDatabase(const QString& path);
// true when the file opens and passes the integrity check.
bool checkIntegrity(const QString& path, QString* message = nullptr);

// Copies a database (consistent even while it is open elsewhere) to dst;
// dst is written through a temporary file and renamed. Refuses (Io) when dst
// exists: no file is overwritten.
void backupDatabase(const QString& src, const QString& dst);

}  // namespace vx::db
