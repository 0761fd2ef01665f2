#include "platform/files/atomic_file.h"

#include "platform/files/leftovers.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>
#include <QThread>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vx::files {

namespace {

const QLatin1String kTempMark("vxtmp-");

// A temporary file younger than this may still be on its way to its rename.
constexpr qint64 kLeftoverAgeMs = 5000;

std::function<void(const QString&)>& writeObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

void beforeRename(const QString& target)
{
    if (const auto& observe = writeObserver())
        observe(target);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString tempNameFor(const QString& fileName)
{
    static const char16_t digits[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
    // A file name holds at most 255 bytes: long (say Cyrillic) names are
    // shortened for the temporary one.
    QString stem = fileName;
    while (QFile::encodeName(stem).size() > 200)
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    // The writer's process in the name: a later run removes a killed
    // writer's file at once, without waiting for it to age.
    QString name = QStringLiteral(".~") + stem + QLatin1Char('.') + kTempMark + ownerMark() + QLatin1Char('-');
    auto* rng = QRandomGenerator::global();
    for (int i = 0; i < 6; ++i)
        name += QChar(digits[rng->bounded(36)]);
    return name;
}

// A writer's own message, with the file's name when it has none.
QString writerError(const QString& path, const QString& why)
{
    if (why.contains(path))
        return why;
    const QString text = QStringLiteral("The file \"%1\" cannot be written").arg(path);
    return why.isEmpty() ? text : text + QStringLiteral(": ") + why;
}

bool checkTarget(const QString& path, QString* error)
{
    const QFileInfo fi(path);
    if (fi.isDir()) {
        setError(error, QStringLiteral("\"%1\" is a folder, not a file").arg(path));
        return false;
    }
    if (!fi.absoluteDir().exists()) {
        setError(error, QStringLiteral("The folder \"%1\" does not exist").arg(fi.absolutePath()));
        return false;
    }
    return true;
}

#ifdef Q_OS_UNIX

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

int removeTempFilesIn(const QString& folder, bool unmarked);

// What writes of this system killed on this machine left in the folder a
// write goes to, the user's own folders among them (where no start looks):
// only files whose name says their writer has ended.
void removeKilledWritersFiles(const QString& folder)
{
    removeTempFilesIn(folder, false);
}

bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    errno = ENOSYS;
    return false;
#endif
}

// The temporary file, locked while this process writes it so that a
// cleaner in another program leaves it alone.
struct TempFile {
    QString path;
    QByteArray native;
    int fd = -1;
    int failure = 0;  // the system's error of the step that failed

    ~TempFile() { discard(); }

    void discard()
    {
        if (fd >= 0) {
            ::unlink(native.constData());
            ::close(fd);
            fd = -1;
        }
    }

    bool create(const QString& target, QString* error)
    {
        const QFileInfo fi(target);
        const QString dir = fi.absolutePath();
        removeKilledWritersFiles(dir);
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = dir + QLatin1Char('/') + tempNameFor(fi.fileName());
            native = QFile::encodeName(path);
            fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                break;
            if (errno != EEXIST) {
                failure = errno;
                setError(error, QStringLiteral("The file \"%1\" cannot be written: %2").arg(target, systemError(errno)));
                return false;
            }
        }
        if (fd < 0) {
            setError(error, QStringLiteral("The file \"%1\" cannot be written: no free temporary name").arg(target));
            return false;
        }
        ::flock(fd, LOCK_EX | LOCK_NB);
        // The new version keeps the old one's permissions.
        struct stat st;
        if (::stat(QFile::encodeName(target).constData(), &st) == 0)
            ::fchmod(fd, st.st_mode & 07777);
        return true;
    }

    bool writeAll(const QByteArray& bytes, const QString& target, QString* error)
    {
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, size_t(std::min<qsizetype>(left, 1 << 24)));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                failure = errno;
                setError(error, QStringLiteral("The file \"%1\" cannot be written: %2").arg(target, systemError(errno)));
                return false;
            }
            if (n == 0) {
                setError(error, QStringLiteral("The file \"%1\" cannot be written: nothing more was taken").arg(target));
                return false;
            }
            p += n;
            left -= n;
        }
        return true;
    }

    // Flushes the finished temporary file to disk and renames it over
    // target; a new file (replace false) never takes the place of one there.
    bool commit(const QString& target, QString* error, bool replace = true)
    {
        // A library may have replaced the temporary file by a rename of its
        // own: the flush must reach the file now under that name.
        struct stat mine, now;
        if (::fstat(fd, &mine) != 0 || ::stat(native.constData(), &now) != 0) {
            setError(error, QStringLiteral("The file \"%1\" cannot be written: its temporary copy is gone").arg(target));
            return false;
        }
        int syncFd = fd;
        if (mine.st_ino != now.st_ino || mine.st_dev != now.st_dev)
            syncFd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = syncFd >= 0 && ::fsync(syncFd) == 0;
        const int syncErrno = errno;
        if (syncFd >= 0 && syncFd != fd)
            ::close(syncFd);
        if (!synced) {
            failure = syncErrno;
            setError(error, QStringLiteral("The file \"%1\" cannot be written: %2").arg(target, systemError(syncErrno)));
            return false;
        }
        beforeRename(target);
        const QByteArray targetNative = QFile::encodeName(target);
        if (replace && ::rename(native.constData(), targetNative.constData()) != 0) {
            failure = errno;
            setError(error, QStringLiteral("The file \"%1\" cannot be replaced: %2").arg(target, systemError(errno)));
            return false;
        }
        // A rename that fails when the name is taken; where the file system
        // has none, a second name (a kill before the first is gone leaves
        // only our temporary file).
        if (!replace && !renameNoReplace(native, targetNative)) {
            if (errno != EEXIST && ::link(native.constData(), targetNative.constData()) == 0) {
                ::unlink(native.constData());
            } else {
                failure = errno;
                setError(error, errno == EEXIST
                                    ? QStringLiteral("The file \"%1\" exists already").arg(target)
                                    : QStringLiteral("The file \"%1\" cannot be written: %2").arg(target, systemError(errno)));
                return false;
            }
        }
        ::close(fd);
        fd = -1;
        // The rename itself reaches the disk with its folder.
        const int dirFd = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        return true;
    }
};

#endif

}  // namespace

bool isAtomicWriteTempName(const QString& fileName)
{
    return fileName.startsWith(QLatin1String(".~")) && fileName.contains(kTempMark);
}

#ifdef Q_OS_UNIX

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error, bool* noRoom)
{
    if (noRoom)
        *noRoom = false;
    if (!checkTarget(path, error))
        return false;
    TempFile tmp;
    if (!tmp.create(path, error) || !tmp.writeAll(bytes, path, error) || !tmp.commit(path, error)) {
        if (noRoom)
            *noRoom = isNoRoomError(tmp.failure);
        return false;
    }
    return true;
}

bool writeNewFileAtomically(const QString& path, const QByteArray& bytes, QString* error, bool* noRoom)
{
    if (noRoom)
        *noRoom = false;
    if (!checkTarget(path, error))
        return false;
    if (QFileInfo::exists(path)) {
        setError(error, QStringLiteral("The file \"%1\" exists already").arg(path));
        return false;
    }
    TempFile tmp;
    if (!tmp.create(path, error) || !tmp.writeAll(bytes, path, error) || !tmp.commit(path, error, false)) {
        if (noRoom)
            *noRoom = isNoRoomError(tmp.failure);
        return false;
    }
    return true;
}

bool replaceFileAtomically(const QString& path, const std::function<bool(const QString&, QString*)>& write,
                           QString* error, bool* noRoom)
{
    if (noRoom)
        *noRoom = false;
    if (!checkTarget(path, error))
        return false;
    TempFile tmp;
    bool done = tmp.create(path, error);
    if (done) {
        QString why;
        if (!write(tmp.path, &why)) {
            setError(error, writerError(path, why));
            return false;
        }
        done = tmp.commit(path, error);
    }
    if (!done && noRoom)
        *noRoom = isNoRoomError(tmp.failure);
    return done;
}

namespace {

// The temporary files of ended writers in folder. unmarked: also those whose
// name names no writer of this machine, once they are old.
int removeTempFilesIn(const QString& folder, bool unmarked)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden | QDir::System);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    int removed = 0;
    for (const QString& name : names) {
        if (!isAtomicWriteTempName(name))
            continue;
        const Owner owner = ownerOf(name);
        if (owner == Owner::Alive || (owner == Owner::Unknown && !unmarked))
            continue;
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat st;
        // A writer of another machine, or of an older version, may still be
        // between creating its file and locking it.
        const bool old = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
                         && (owner == Owner::Gone
                             || qAbs(now - (qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000))
                                    > kLeftoverAgeMs);
        // Its writer holds a lock while it lives.
        if (old && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(native.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

}  // namespace

int removeLeftoverTempFiles(const QString& folder)
{
    return removeTempFilesIn(folder, true);
}

FileLock::FileLock(const QString& path) : m_path(path) {}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::isLocked() const
{
    return m_fd >= 0;
}

bool FileLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    m_heldElsewhere = false;
    m_error.clear();
    const QByteArray native = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            m_error = QStringLiteral("The lock file \"%1\" cannot be opened: %2").arg(m_path, systemError(errno));
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            ::close(fd);
            m_heldElsewhere = code == EWOULDBLOCK;
            m_error = m_heldElsewhere ? QStringLiteral("\"%1\" is locked by another program").arg(m_path)
                                      : QStringLiteral("The lock file \"%1\" cannot be locked: %2").arg(m_path, systemError(code));
            return false;
        }
        // Someone may have removed or replaced the file between the open
        // and the lock: then ours is a lock nobody else looks at.
        struct stat mine, now;
        if (::fstat(fd, &mine) == 0 && ::stat(native.constData(), &now) == 0 && mine.st_ino == now.st_ino
            && mine.st_dev == now.st_dev) {
            m_fd = fd;
            // Who holds it, for a person looking; the lock itself does not need it.
            const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
            if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) < 0) {
            }
            return true;
        }
        ::close(fd);
    }
    m_error = QStringLiteral("The lock file \"%1\" keeps being replaced").arg(m_path);
    return false;
}

void FileLock::unlock()
{
    if (m_fd >= 0) {
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_fd);
        m_fd = -1;
    }
}

#else  // no flock: the system's own lock files, stale when their holder is gone

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error, bool* noRoom)
{
    if (noRoom)
        *noRoom = false;
    if (!checkTarget(path, error))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || (beforeRename(path), !f.commit())) {
        setError(error, QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, f.errorString()));
        if (noRoom)
            *noRoom = noRoomFor(path);
        return false;
    }
    return true;
}

bool replaceFileAtomically(const QString& path, const std::function<bool(const QString&, QString*)>& write,
                           QString* error, bool* noRoom)
{
    if (noRoom)
        *noRoom = false;
    if (!checkTarget(path, error))
        return false;
    const QFileInfo fi(path);
    const QString tmp = fi.absoluteDir().filePath(tempNameFor(fi.fileName()));
    QString why;
    bool ok = false;
    try {
        ok = write(tmp, &why);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    if (!ok) {
        QFile::remove(tmp);
        setError(error, writerError(path, why));
        return false;
    }
    beforeRename(path);
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        setError(error, QStringLiteral("The file \"%1\" cannot be replaced").arg(path));
        return false;
    }
    return true;
}

bool writeNewFileAtomically(const QString& path, const QByteArray& bytes, QString* error, bool* noRoom)
{
    if (noRoom)
        *noRoom = false;
    if (!checkTarget(path, error))
        return false;
    const QFileInfo fi(path);
    const QString tmp = fi.absoluteDir().filePath(tempNameFor(fi.fileName()));
    QFile f(tmp);
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(bytes) == bytes.size() && f.flush();
    f.close();
    beforeRename(path);
    // QFile::rename never replaces a file that is there.
    if (!written || !QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        setError(error, QStringLiteral("The file \"%1\" cannot be written").arg(path));
        if (noRoom)
            *noRoom = noRoomFor(path);
        return false;
    }
    return true;
}

int removeLeftoverTempFiles(const QString& folder)
{
    const QDir dir(folder);
    int removed = 0;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const Owner owner = ownerOf(fi.fileName());
        if (isAtomicWriteTempName(fi.fileName()) && owner != Owner::Alive
            && (owner == Owner::Gone || fi.lastModified().msecsTo(now) > 60000) && QFile::remove(fi.filePath()))
            ++removed;
    }
    return removed;
}

FileLock::FileLock(const QString& path) : m_path(path) {}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::isLocked() const
{
    return m_qtLock && m_qtLock->isLocked();
}

bool FileLock::tryLock()
{
    if (isLocked())
        return true;
    m_qtLock = std::make_unique<QLockFile>(m_path);
    m_qtLock->setStaleLockTime(0);
    if (m_qtLock->tryLock(0))
        return true;
    m_heldElsewhere = m_qtLock->error() == QLockFile::LockFailedError;
    m_error = QStringLiteral("\"%1\" is locked").arg(m_path);
    return false;
}

void FileLock::unlock()
{
    if (m_qtLock)
        m_qtLock->unlock();
    m_qtLock.reset();
}

#endif

void observeFileWrites(std::function<void(const QString& path)> observer)
{
    writeObserver() = std::move(observer);
}

bool FileLock::lock(int timeoutMs)
{
    // Writes under these locks take a millisecond: try often.
    QDeadlineTimer deadline(timeoutMs);
    for (int round = 0;; ++round) {
        if (tryLock())
            return true;
        if (!m_heldElsewhere || deadline.hasExpired())
            return false;
        QThread::usleep(500 + (round % 8) * 500);
    }
}

QString noRoomMessage(const QString& path)
{
    return QStringLiteral("The disk is full: the file '%1' cannot be written. Make room on the disk and try again.")
        .arg(QDir::toNativeSeparators(path));
}

bool isNoRoomError(int systemError)
{
#ifdef EDQUOT
    if (systemError == EDQUOT)
        return true;
#endif
    return systemError == ENOSPC;
}

bool noRoomFor(const QString& path)
{
    // A rewrite needs the file's size again beside it, and a block more.
    const QFileInfo file(path);
    const QStorageInfo disk(file.absolutePath());
    return disk.isValid() && disk.bytesAvailable() <= file.size() + 4096;
}

}  // namespace vx::files
