#include "platform/db/write_fault.h"

#include "platform/db/db_internal.h"

#include <atomic>

namespace vx::db {

namespace {
std::atomic<int64_t> g_failAt{0};
std::atomic<int64_t> g_count{0};
std::atomic<DbError::Kind> g_kind{DbError::Kind::Io};
std::function<void(int64_t)> g_observer;
}  // namespace

void failNthWrite(int64_t n, DbError::Kind kind)
{
    g_count = 0;
    g_kind = kind;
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

void countWrite()
{
    const int64_t n = ++g_count;
    if (g_observer)
        g_observer(n);
    const int64_t at = g_failAt.load();
    if (at > 0 && n == at) {
        if (g_kind.load() == DbError::Kind::DiskFull)
            throw DbError(DbError::Kind::DiskFull, QStringLiteral("The disk is full (write %1 failed on purpose)").arg(n));
        throw DbError(DbError::Kind::Io, QStringLiteral("Disk I/O error (write %1 failed on purpose)").arg(n));
    }
}

}  // namespace detail
}  // namespace vx::db
