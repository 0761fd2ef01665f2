#include "platform/db/maintenance.h"

#include "platform/db/db_internal.h"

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

// A name in the target's folder, so the final rename stays on one file system.
QString tempBeside(const QString& target)
{
    const QFileInfo fi(target);
    for (;;) {
        const QString name = QStringLiteral("~%1.%2.tmp")
                                 .arg(fi.fileName(), QString::number(QRandomGenerator::global()->generate(), 16));
        const QString p = QDir(fi.absolutePath()).filePath(name);
        if (!QFileInfo::exists(p))
            return p;
    }
}

void removeWithCompanions(const QString& p)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(p + QLatin1String(suffix));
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

void exec(Conn& c, const QString& sql, const QVariantList& params = {})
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

// Opens the finished copy and checks it holds what the original held.
void verifyCopy(const QString& copy, const QHash<QString, qint64>& expected)
{
    OpenOptions o;
    o.wal = false;
    auto c = openConnection(copy, o);
    QString msg;
    if (!integrityOk(*c, &msg))
        throw DbError(DbError::Kind::Corrupt, msg);
    if (rowCounts(*c) != expected)
        throw DbError(DbError::Kind::Io, QStringLiteral("The copy '%1' does not hold every row of the original.").arg(shown(copy)));
}

// Takes the file for this connection alone, as compaction and repair need.
void takeExclusive(Conn& c)
{
    const QString mode = pragmaText(c, QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw DbError(DbError::Kind::Locked, QStringLiteral("The database '%1' is in use by another user or program.").arg(c.fileName()));
    pragmaText(c, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    exec(c, QStringLiteral("BEGIN EXCLUSIVE"));
    exec(c, QStringLiteral("COMMIT"));
}

QString datedName(const QString& path)
{
    const QFileInfo fi(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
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
    const QString tmp = tempBeside(dst);
    try {
        const QHash<QString, qint64> counts = rowCounts(*c);
        exec(*c, QStringLiteral("VACUUM INTO ?"), {tmp});
        verifyCopy(tmp, counts);
        replaceFile(tmp, dst);
    } catch (...) {
        removeWithCompanions(tmp);
        throw;
    }
}

void compactInPlace(const QString& path)
{
    OpenOptions o;
    o.wal = false;
    auto c = openConnection(path, o);
    takeExclusive(*c);
    const QString tmp = tempBeside(path);
    try {
        const QHash<QString, qint64> counts = rowCounts(*c);
        exec(*c, QStringLiteral("VACUUM INTO ?"), {tmp});
        verifyCopy(tmp, counts);
#ifdef Q_OS_WIN
        c->close();  // Windows cannot replace a file that is open
#endif
        // Elsewhere the file is replaced while the lock is still held, so nobody writes in between.
        replaceFile(tmp, path);
    } catch (...) {
        removeWithCompanions(tmp);
        throw;
    }
    c->close();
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

RepairResult repairDatabase(const QString& path)
{
    RepairResult result;
    OpenOptions o;
    o.wal = false;
    auto c = openConnection(path, o);
    // Refuse while another program writes; the checks below only read.
    exec(*c, QStringLiteral("BEGIN IMMEDIATE"));
    exec(*c, QStringLiteral("ROLLBACK"));
    QString message;
    if (integrityOk(*c, &message)) {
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
            exec(*to, QStringLiteral("BEGIN"));
            for (const auto& t : tables) {
                exec(*to, t.second);
                copyRows(*c, *to, t.first, salvage);
                ++salvage.tables;
            }
            for (const auto& seq : sequences)
                try {
                    exec(*to, QStringLiteral("INSERT OR REPLACE INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {seq.first, seq.second});
                } catch (const DbError&) {
                }
            for (const auto& x : others)
                try {
                    exec(*to, x.second);
                } catch (const DbError&) {
                    salvage.skipped << x.first;  // e.g. a unique index the salvaged rows no longer satisfy
                }
            exec(*to, QStringLiteral("COMMIT"));
            QString m;
            if (!integrityOk(*to, &m))
                throw DbError(DbError::Kind::Corrupt, m);
        }
        c->close();
        result.setAsidePath = datedName(path);
        if (!QFile::copy(path, result.setAsidePath))
            throw DbError(DbError::Kind::Io, QStringLiteral("Cannot keep the damaged database as '%1'.").arg(shown(result.setAsidePath)));
        if (QFileInfo::exists(path + QLatin1String("-wal")))
            QFile::copy(path + QLatin1String("-wal"), result.setAsidePath + QLatin1String("-wal"));
        replaceFile(tmp, path);
        QFile::remove(path + QLatin1String("-wal"));
        QFile::remove(path + QLatin1String("-shm"));
    } catch (...) {
        removeWithCompanions(tmp);
        throw;
    }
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
            // The copy is one file of its own, whatever journal the original uses.
            pragmaText(*to, QStringLiteral("PRAGMA journal_mode=DELETE"));
            counts = rowCounts(*to);
        }
        verifyCopy(tmp, counts);
        replaceFile(tmp, dst);
    } catch (...) {
        removeWithCompanions(tmp);
        throw;
    }
}

}  // namespace vx::db
