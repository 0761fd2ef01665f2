#include "platform/db/maintenance.h"

#include "platform/db/db_internal.h"
#include "platform/files/leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>

namespace vx::db {

using namespace detail;

namespace {

QString shown(const QString& p)
{
    return QDir::toNativeSeparators(p);
}

const QStringList kCompanions{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// A name in the target's folder, so the final rename stays on one file
// system. It names this process, so that a later run can tell a killed
// run's copy (often as large as the database) from one still being made.
QString tempBeside(const QString& target)
{
    const QFileInfo fi(target);
    for (;;) {
        const QString name = QStringLiteral("~%1.%2-%3.tmp")
                                 .arg(fi.fileName(), vx::files::ownerMark(),
                                      QString::number(QRandomGenerator::global()->generate(), 16));
        const QString p = QDir(fi.absolutePath()).filePath(name);
        if (!QFileInfo::exists(p))
            return p;
    }
}

// The copies, with their journals, that killed runs left beside target.
void removeLeftCopies(const QString& target)
{
    vx::files::removeLeftovers(QFileInfo(target).absolutePath(), QStringLiteral("~*.tmp"), kCompanions);
}

void removeWithCompanions(const QString& p)
{
    QFile::remove(p);
    for (const QString& suffix : kCompanions)
        QFile::remove(p + suffix);
}

void replaceFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec)
        throw DbError(DbError::Kind::Io, QStringLiteral("Cannot replace '%1' with '%2': %3")
                                             .arg(shown(to), shown(from), QString::fromStdString(ec.message())));
}

void execMaintenance(Conn& c, const QString& sql, const QVariantList& params = {})
{
    Stmt s(c, sql);
    s.bindAll(params);
    while (s.step()) {
    }
}

QString pragmaText(Conn& c, const QString& sql)
{
    Stmt s(c, sql);
    return s.step() ? s.raw(0).toString() : QString();
}

bool integrityOk(Conn& c, QString* message)
{
    QStringList problems;
    try {
        Stmt s(c, QStringLiteral("PRAGMA integrity_check"));
        while (s.step())
            problems << s.raw(0).toString();
    } catch (const DbError& e) {
        if (message)
            *message = e.message();
        return false;
    }
    const bool ok = problems == QStringList{QStringLiteral("ok")};
    if (message)
        *message = ok ? QStringLiteral("The database '%1' is sound.").arg(c.fileName())
                      : QStringLiteral("The database '%1' is damaged: %2").arg(c.fileName(), problems.mid(0, 5).join(QLatin1String("; ")));
    return ok;
}

QStringList allTables(Conn& c)
{
    QStringList out;
    Stmt s(c, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid"));
    while (s.step())
        out << s.raw(0).toString();
    return out;
}

QHash<QString, qint64> rowCounts(Conn& c)
{
    QHash<QString, qint64> out;
    for (const QString& t : allTables(c)) {
        Stmt s(c, QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdent(t)));
        s.step();
        out.insert(t, s.raw(0).toLongLong());
    }
    return out;
}

// Opens the finished copy, puts it in WAL mode like every database file of
// the system, and checks it holds what the original held.
void verifyCopy(const QString& copy, const QHash<QString, qint64>& expected)
{
    auto c = openConnection(copy, OpenOptions{});
    QString msg;
    if (!integrityOk(*c, &msg))
        throw DbError(DbError::Kind::Corrupt, msg);
    if (rowCounts(*c) != expected)
        throw DbError(DbError::Kind::Io, QStringLiteral("The copy '%1' does not hold every row of the original.").arg(shown(copy)));
}

// How long compaction and repair wait for a reader that is just passing.
constexpr int kTakeOverWaitMs = 500;

// Takes the file for this connection alone, as compaction and repair need,
// and keeps it until the connection closes. In WAL mode every connection
// that has the file open holds a shared lock on it, idle or not; with the
// locking mode exclusive the first write asks for the exclusive lock, which
// is refused while any other connection, of this process or another, has
// the file open. That is why every database file is kept in WAL mode.
void takeExclusive(Conn& c)
{
    sqlite3_busy_timeout(c.db, kTakeOverWaitMs);
    pragmaText(c, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    try {
        execMaintenance(c, QStringLiteral("BEGIN EXCLUSIVE"));
        execMaintenance(c, QStringLiteral("COMMIT"));
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Locked)
            throw DbError(DbError::Kind::Locked,
                          QStringLiteral("The database '%1' is in use by another user or program.").arg(c.fileName()));
        throw;
    }
    sqlite3_busy_timeout(c.db, kDefaultBusyTimeoutMs);
}

// Puts the content of the finished copy `from` into the file held by `into`
// in one transaction: the file keeps its identity, its journal mode and its
// name, so nothing can go on working on a replaced file, and a failure
// leaves the file as it was.
void replaceContent(Conn& into, const QString& from)
{
    OpenOptions o;
    o.readOnly = true;
    auto src = openConnection(from, o);
    sqlite3_backup* b = sqlite3_backup_init(into.db, "main", src->db, "main");
    if (!b)
        throwError(into, sqlite3_errcode(into.db), QStringLiteral("backup"));
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throwError(into, rc, QStringLiteral("backup"));
    // The log goes into the file, which takes its new, smaller size.
    pragmaText(into, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

QString datedName(const QString& path, const QDateTime& now)
{
    const QFileInfo fi(path);
    const QString stamp = (now.isValid() ? now : QDateTime::currentDateTime()).toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString ext = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    const QDir dir = fi.absoluteDir();
    QString p = dir.filePath(fi.completeBaseName() + u'_' + stamp + ext);
    for (int n = 2; QFileInfo::exists(p); ++n)
        p = dir.filePath(QStringLiteral("%1_%2_%3%4").arg(fi.completeBaseName(), stamp, QString::number(n), ext));
    return p;
}

}  // namespace

void compactDatabase(const QString& src, const QString& dst)
{
    if (QFileInfo::exists(dst))
        throw DbError(DbError::Kind::Io, QStringLiteral("Cannot compact into '%1': the file already exists.").arg(shown(dst)));
    OpenOptions o;
    o.readOnly = true;
    auto c = openConnection(src, o);
    removeLeftCopies(dst);
    const QString tmp = tempBeside(dst);
    try {
        const QHash<QString, qint64> counts = rowCounts(*c);
        execMaintenance(*c, QStringLiteral("VACUUM INTO ?"), {tmp});
        verifyCopy(tmp, counts);
        replaceFile(tmp, dst);
    } catch (const DbError& e) {
        removeWithCompanions(tmp);
        // The copy found no room: the source's connection (or the copy's
        // temporary name) said so, but the file the user asked for is dst.
        if (e.kind() != DbError::Kind::DiskFull)
            throw;
        DbError full(DbError::Kind::DiskFull, diskFullMessage(shown(dst)));
        noteStorageFailure(full);
        throw full;
    } catch (...) {
        removeWithCompanions(tmp);
        throw;
    }
}

void compactInPlace(const QString& path)
{
    auto c = openConnection(path, OpenOptions{});
    takeExclusive(*c);
    removeLeftCopies(path);
    const QString tmp = tempBeside(path);
    try {
        const QHash<QString, qint64> counts = rowCounts(*c);
        execMaintenance(*c, QStringLiteral("VACUUM INTO ?"), {tmp});
        verifyCopy(tmp, counts);
        // The lock is held throughout, so nobody writes in between.
        replaceContent(*c, tmp);
    } catch (...) {
        removeWithCompanions(tmp);
        throw;
    }
    c->close();
    removeWithCompanions(tmp);
}

namespace {

struct Salvage {
    int tables = 0;
    qint64 rows = 0;
    int lostRanges = 0;
    QStringList skipped;
};

void copyRows(Conn& from, Conn& to, const QString& table, Salvage& result)
{
    QStringList cols;
    {
        Stmt s(from, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        s.bind(1, table);
        while (s.step())
            cols << quoteIdent(s.raw(0).toString());
    }
    if (cols.isEmpty())
        return;
    const QString list = cols.join(QLatin1String(", "));
    QStringList marks;
    for (int i = 0; i <= cols.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) VALUES (%3)")
                               .arg(quoteIdent(table), list, marks.join(QLatin1String(", ")));
    const QString select = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid").arg(list, quoteIdent(table));
    qint64 last = std::numeric_limits<qint64>::min();
    qint64 skip = 1;
    for (int attempts = 0; attempts < 64;) {
        try {
            Stmt s(from, select);
            s.bind(1, last);
            bool any = false;
            while (s.step()) {
                any = true;
                Stmt ins(to, insert);
                for (int i = 0; i <= cols.size(); ++i)
                    ins.bind(i + 1, s.raw(i));
                ins.step();
                last = sqlite3_column_int64(s.get(), 0);
                ++result.rows;
                skip = 1;
            }
            (void)any;
            return;
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::Corrupt && e.kind() != DbError::Kind::Sql && e.kind() != DbError::Kind::NotADatabase)
                throw;
            // Step over the unreadable part of the table and go on after it.
            ++result.lostRanges;
            ++attempts;
            if (last > std::numeric_limits<qint64>::max() - skip)
                return;
            last = (last == std::numeric_limits<qint64>::min()) ? skip : last + skip;
            skip *= 4;
        }
    }
}

}  // namespace

RepairResult repairDatabase(const QString& path, const QDateTime& now)
{
    RepairResult result;
    OpenOptions o;
    o.wal = false;  // nothing is written into a file that may be damaged before it is kept aside
    auto c = openConnection(path, o);
    takeExclusive(*c);
    removeLeftCopies(path);
    QString message;
    if (integrityOk(*c, &message)) {
        // A sound file of an older kind takes the journal mode of all the others.
        pragmaText(*c, QStringLiteral("PRAGMA journal_mode=WAL"));
        result.message = message;
        return result;
    }
    result.wasDamaged = true;

    QList<QPair<QString, QString>> tables, others;  // (name, sql)
    QList<QPair<QString, qint64>> sequences;
    {
        Stmt s(*c, QStringLiteral("SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY rowid"));
        while (s.step()) {
            const QString type = s.raw(0).toString(), name = s.raw(1).toString(), sql = s.raw(2).toString();
            if (name.startsWith(QLatin1String("sqlite_")))
                continue;
            if (type == QLatin1String("table"))
                tables.append({name, sql});
            else
                others.append({name, sql});
        }
    }
    try {
        Stmt s(*c, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        while (s.step())
            sequences.append({s.raw(0).toString(), s.raw(1).toLongLong()});
    } catch (const DbError&) {
    }

    const QString tmp = tempBeside(path);
    Salvage salvage;
    try {
        {
            OpenOptions n;
            n.create = true;
            n.wal = false;
            auto to = openConnection(tmp, n);
            // Its content goes into the damaged file page by page later: same page size.
            execMaintenance(*to, QStringLiteral("PRAGMA page_size = %1").arg(pragmaText(*c, QStringLiteral("PRAGMA page_size")).toInt()));
            execMaintenance(*to, QStringLiteral("BEGIN"));
            for (const auto& t : tables) {
                execMaintenance(*to, t.second);
                copyRows(*c, *to, t.first, salvage);
                ++salvage.tables;
            }
            for (const auto& seq : sequences)
                try {
                    execMaintenance(*to, QStringLiteral("INSERT OR REPLACE INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {seq.first, seq.second});
                } catch (const DbError&) {
                }
            for (const auto& x : others)
                try {
                    execMaintenance(*to, x.second);
                } catch (const DbError&) {
                    salvage.skipped << x.first;  // e.g. a unique index the salvaged rows no longer satisfy
                }
            execMaintenance(*to, QStringLiteral("COMMIT"));
            QString m;
            if (!integrityOk(*to, &m))
                throw DbError(DbError::Kind::Corrupt, m);
        }
        // Still held alone: the file and its log are copied aside as one.
        result.setAsidePath = datedName(path, now);
        if (!QFile::copy(path, result.setAsidePath))
            throw DbError(DbError::Kind::Io, QStringLiteral("Cannot keep the damaged database as '%1'.").arg(shown(result.setAsidePath)));
        const QString log = path + QLatin1String("-wal");
        if (QFileInfo::exists(log) && !QFile::copy(log, result.setAsidePath + QLatin1String("-wal")))
            throw DbError(DbError::Kind::Io, QStringLiteral("Cannot keep the damaged database as '%1'.").arg(shown(result.setAsidePath)));
        replaceContent(*c, tmp);
        // Sound again, the file takes the journal mode of all the others.
        pragmaText(*c, QStringLiteral("PRAGMA journal_mode=WAL"));
    } catch (...) {
        removeWithCompanions(tmp);
        throw;
    }
    c->close();
    removeWithCompanions(tmp);
    result.message = QStringLiteral("The database '%1' was damaged: %2 rows in %3 tables were recovered%4; "
                                    "the damaged file was kept as '%5'.")
                         .arg(shown(path), QString::number(salvage.rows), QString::number(salvage.tables),
                              salvage.lostRanges ? QStringLiteral(", some unreadable rows were lost") : QString(),
                              shown(result.setAsidePath));
    if (!salvage.skipped.isEmpty())
        result.message += QStringLiteral(" Not rebuilt: %1.").arg(salvage.skipped.join(QLatin1String(", ")));
    return result;
}

bool checkIntegrity(const QString& path, QString* message)
{
    try {
        OpenOptions o;
        o.readOnly = true;
        auto c = openConnection(path, o);
        return integrityOk(*c, message);
    } catch (const DbError& e) {
        if (message)
            *message = e.message();
        return false;
    }
}

void backupDatabase(const QString& src, const QString& dst)
{
    if (QFileInfo::exists(dst))
        throw DbError(DbError::Kind::Io, QStringLiteral("Cannot back up into '%1': the file already exists.").arg(shown(dst)));
    OpenOptions o;
    o.readOnly = true;
    auto c = openConnection(src, o);
    removeLeftCopies(dst);
    const QString tmp = tempBeside(dst);
    try {
        QHash<QString, qint64> counts;
        {
            OpenOptions n;
            n.create = true;
            n.wal = false;
            auto to = openConnection(tmp, n);
            sqlite3_backup* b = sqlite3_backup_init(to->db, "main", c->db, "main");
            if (!b)
                throwError(*to, sqlite3_errcode(to->db), QStringLiteral("backup"));
            const int rc = sqlite3_backup_step(b, -1);  // one step: a consistent copy
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE)
                throwError(*c, rc, QStringLiteral("backup"));
            counts = rowCounts(*to);
        }
        verifyCopy(tmp, counts);
        replaceFile(tmp, dst);
    } catch (...) {
        removeWithCompanions(tmp);
        throw;
    }
}

QString datedBackupName(const QString& path, const QDateTime& now)
{
    const QFileInfo file(path);
    const QString stamp = file.completeBaseName() + now.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString backup = file.dir().filePath(stamp + QStringLiteral(".mdb"));
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = file.dir().filePath(stamp + QStringLiteral("_%1.mdb").arg(n));
    return backup;
}

bool heldOpenElsewhere(const QString& path, QString* why)
{
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK && why)
        *why = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return rc != SQLITE_OK;
}

void removeWithJournals(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

}  // namespace vx::db
