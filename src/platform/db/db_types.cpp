/*
 * Supplies the SQL quoting, definition lookups and error bookkeeping that the database layer's
 * callers share. Storage failures reach one filter, countStorageFailure, which keeps the latest
 * error under a mutex and raises an atomic counter. Separately, a process-wide table maps absolute
 * working paths to display names; ShownAs objects fill and empty it, and shownName consults it
 * under its own mutex.
 */
#include "platform/db/db_types.h"

#include "platform/files/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <mutex>

namespace vx::db {

QString sqlName(const QString& name)
{
    // For example, a"b becomes "a""b" with its outer quotes.
    QString s = name;
    s.replace(u'"', QLatin1String("\"\""));
    return u'"' + s + u'"';
}

QString fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Boolean: return QStringLiteral("Yes/No");
    case FieldType::Byte: return QStringLiteral("Byte");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Long: return QStringLiteral("Long");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::Single: return QStringLiteral("Single");
    case FieldType::Double: return QStringLiteral("Double");
    case FieldType::Date: return QStringLiteral("Date/Time");
    case FieldType::Text: return QStringLiteral("Text");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Counter: return QStringLiteral("Counter");
    case FieldType::Binary: return QStringLiteral("Binary");
    }
    return QStringLiteral("Unknown");
}

// The pointer refers into fields, so changing that list can invalidate it.
const FieldDef* TableDef::field(const QString& n) const
{
    for (const FieldDef& f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const IndexDef* TableDef::primaryKey() const
{
    for (const IndexDef& i : indexes)
        if (i.primary)
            return &i;
    return nullptr;
}

// The base class keeps a UTF-8 copy for what(), while message() returns the QString.
DbError::DbError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{
}

namespace {
std::atomic<int64_t> g_storageFailures{0};
std::mutex g_lastMutex;
// Callers hold g_lastMutex while they use the returned reference.
DbError& lastFailure()
{
    static DbError last(DbError::Kind::Io, QString());
    return last;
}
}  // namespace

namespace detail {
void countStorageFailure(const DbError& e);
}

int64_t storageFailureCount()
{
    return g_storageFailures;
}

DbError lastStorageFailure()
{
    std::lock_guard lock(g_lastMutex);
    return lastFailure();
}

void noteStorageFailure(const DbError& e)
{
    detail::countStorageFailure(e);
}

QString diskFullMessage(const QString& file)
{
    return QStringLiteral("The disk is full: the database '%1' cannot be written. Make room on the disk and try again.")
        .arg(file);
}

namespace {

std::mutex g_shownMutex;

QHash<QString, QString>& shownNames()
{
    static QHash<QString, QString> names;
    return names;
}

// Both registration and lookup go through here, so relative and absolute spellings of a path
// compare equal. Symbolic links are not resolved.
QString absoluteOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

ShownAs::ShownAs(const QString& working, const QString& shown) : m_working(absoluteOf(working))
{
    std::lock_guard lock(g_shownMutex);
    shownNames().insert(m_working, shown);
}

ShownAs::~ShownAs()
{
    std::lock_guard lock(g_shownMutex);
    shownNames().remove(m_working);
}

QString shownName(const QString& path)
{
    {
        std::lock_guard lock(g_shownMutex);
        // With nothing registered, the path need not be made absolute.
        if (!shownNames().isEmpty()) {
            const QString absolute = absoluteOf(path);
            for (auto it = shownNames().cbegin(); it != shownNames().cend(); ++it)
                if (absolute == it.key() || absolute.startsWith(it.key() + u'.'))
                    return QDir::toNativeSeparators(it.value());
        }
    }
    return QDir::toNativeSeparators(path);
}

// The returned error is already counted, so a caller throwing it must not note it again.
DbError noteNoRoomFor(const QString& path)
{
    DbError e(DbError::Kind::DiskFull, vx::files::noRoomMessage(path));
    detail::countStorageFailure(e);
    return e;
}

namespace detail {

void countStorageFailure(const DbError& e)
{
    // A DuplicateKey error, for instance, changes neither the count nor the last failure.
    if (!e.isStorageFailure())
        return;
    {
        std::lock_guard lock(g_lastMutex);
        lastFailure() = e;
    }
    // Raised after the error is stored, so whoever sees the new count finds this failure or a
    // later one.
    ++g_storageFailures;
}

}  // namespace detail

}  // namespace vx::db
