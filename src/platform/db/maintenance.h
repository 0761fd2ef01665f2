#pragma once
// Compaction, repair and backup copies of database files.
// None of these ever loses the original: work happens on a copy that
// replaces the file only when it is complete.

#include <QDateTime>
#include <QString>

namespace vx::db {

// Compacts src into dst (dst must not exist). Throws DbError.
void compactDatabase(const QString& src, const QString& dst);
// Compacts a file in place: into a temporary file, checked, whose content
// then replaces the file's in one transaction (the file stays the same file,
// in WAL mode). Needs the file to itself: Locked while any other connection
// has it open, even an idle one.
void compactInPlace(const QString& path);

struct RepairResult {
    bool wasDamaged = false;
    QString setAsidePath;  // where the damaged file was kept, when it was damaged
    QString message;
};
// Checks integrity; a damaged file is set aside under a dated name
// (name_YYYYMMDD_HHMMSS.ext, the time now; invalid: the current time) and
// what can be read is rebuilt in a new file whose content then replaces the
// damaged one's. Throws DbError (Locked, FileMissing, NotADatabase). Locked
// while any other connection has the file open, even an idle one.
RepairResult repairDatabase(const QString& path, const QDateTime& now = QDateTime());
// true when the file opens and passes the integrity check.
bool checkIntegrity(const QString& path, QString* message = nullptr);

// Copies a database (consistent even while it is open elsewhere) to dst;
// dst is written through a temporary file and renamed. Refuses (Io) when dst
// exists: no file is overwritten.
void backupDatabase(const QString& src, const QString& dst);

// A free name for a dated backup of path beside it: <name><yyyyMMddHHmmss>.mdb,
// else <name><yyyyMMddHHmmss>_2.mdb and on, so that two runs within a second
// (a rerun after a failed one) keep both backups.
QString datedBackupName(const QString& path, const QDateTime& now);

// Whether another connection (of any program) has the file open. Every
// database of the system is in WAL mode, where each open connection holds a
// shared lock: the exclusive lock is refused while one does. Nothing is
// written: the transaction is empty. *why: SQLite's reason.
bool heldOpenElsewhere(const QString& path, QString* why = nullptr);

// Removes a database file with its journal files.
void removeWithJournals(const QString& file);

}  // namespace vx::db
