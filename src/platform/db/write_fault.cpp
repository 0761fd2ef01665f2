/*
 * Makes chosen database writes fail on demand. The setters store their settings in process-wide
 * state, and countWrite, given the connection of a write, checks them in a fixed order: the
 * failing folder, the observer, then the numbered write. Each DbError raised here is counted as a
 * storage failure before it leaves.
 */
#include "platform/db/write_fault.h"

#include "platform/db/db_internal.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <mutex>

namespace vx::db {

namespace {
std::atomic<int64_t> g_failAt{0};
std::atomic<int64_t> g_count{0};
std::atomic<DbError::Kind> g_kind{DbError::Kind::Io};
std::function<void(int64_t)> g_observer;
// Guards the path and its kind together, so a write never pairs a new path with an old kind.
std::mutex g_underMutex;
QString g_under;  // clean absolute path; empty: off
DbError::Kind g_underKind = DbError::Kind::DiskFull;

bool isUnder(const QString& file, const QString& path)
{
    // The added slash keeps "/data/ab" from counting as inside "/data/a".
    return file == path || file.startsWith(path + u'/');
}
}  // namespace

void failWritesUnder(const QString& path, DbError::Kind kind)
{
    std::lock_guard lock(g_underMutex);
    g_under = path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    g_underKind = kind;
}

void failNthWrite(int64_t n, DbError::Kind kind)
{
    g_count = 0;
    g_kind = kind;
    // Stored last, so a write that sees the new number also finds the new kind.
    g_failAt = n;
}

void observeWrites(std::function<void(int64_t)> observer)
{
    g_observer = std::move(observer);
}

int64_t writesCounted()
{
    return g_count;
}

namespace detail {

void countWrite(const Conn& c)
{
    {
        std::lock_guard lock(g_underMutex);
        // Both paths are made absolute and cleaned alike, since the test compares text. A write
        // refused here gets no number and does not reach the observer.
        if (!g_under.isEmpty() && isUnder(QDir::cleanPath(QFileInfo(c.path).absoluteFilePath()), g_under)) {
            DbError e = g_underKind == DbError::Kind::DiskFull
                            ? DbError(DbError::Kind::DiskFull, diskFullMessage(c.fileName()))
                            : DbError(g_underKind, QStringLiteral("Cannot read or write the database '%1' (disk I/O "
                                                                  "error).").arg(c.fileName()));
            countStorageFailure(e);
            throw e;
        }
    }
    // The local copy keeps this write's own number while other threads go on counting.
    const int64_t n = ++g_count;
    if (g_observer) {
        // A write that the observer fails as the disk would is met as such
        // a failure: the step that meets it tells it once.
        try {
            g_observer(n);
        } catch (const DbError& e) {
            countStorageFailure(e);
            throw;
        }
    }
    const int64_t at = g_failAt.load();
    // Equality fails just one write: with 3 set, the third throws and the fourth goes through.
    if (at > 0 && n == at) {
        DbError e = g_kind.load() == DbError::Kind::DiskFull
                        ? DbError(DbError::Kind::DiskFull, QStringLiteral("The disk is full (write %1 failed on purpose)").arg(n))
                        : DbError(DbError::Kind::Io, QStringLiteral("Disk I/O error (write %1 failed on purpose)").arg(n));
        countStorageFailure(e);
        throw e;
    }
}

}  // namespace detail
}  // namespace vx::db
