/*
 * Gives a folder a small file system of its own, a tmpfs of limited size, and can fill it until a
 * chosen number of bytes is free. The constructor makes the folder, enters a private mount
 * namespace and mounts there; m_mounted is set only once the mount has succeeded, and a failed
 * step leaves its reason in m_why. Filling and unmounting both depend on m_mounted. Outside Linux
 * nothing is mounted.
 */
#include "support/small_disk.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace vx::test {

namespace {

// Reads errno, so call it straight after the failed system call.
QString systemError(const char* call)
{
#ifdef Q_OS_LINUX
    return QString::fromLatin1(call) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
#else
    return QString::fromLatin1(call) + QStringLiteral(": not on this system");
#endif
}

// The main thread's own mount namespace, made once: its mounts reach no
// other process, and the test program's end takes them with it.
bool ownMountNamespace(QString* why)
{
#ifdef Q_OS_LINUX
    // -1 is not tried yet, 0 failed, 1 made. A failure is kept as well: later calls give the same
    // reason without trying again.
    static int made = -1;
    static QString reason;
    if (made < 0) {
        made = 0;
        if (::unshare(CLONE_NEWNS) != 0)
            reason = systemError("unshare");
        // Unless the copy is private, a mount would still reach the machine.
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            reason = systemError("mount --make-rprivate");
        else
            made = 1;
    }
    if (made != 1 && why)
        *why = reason;
    return made == 1;
#else
    if (why)
        *why = QStringLiteral("no mount namespaces on this system");
    return false;
#endif
}

}  // namespace

SmallDisk::SmallDisk(const QString& folder, qint64 bytes) : m_folder(QDir(folder).absolutePath())
{
    if (!QDir().mkpath(m_folder)) {
        m_why = QStringLiteral("the folder %1 cannot be made").arg(m_folder);
        return;
    }
    if (!ownMountNamespace(&m_why))
        return;
#ifdef Q_OS_LINUX
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("vx-small-disk", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_why = systemError("mount");
        return;
    }
    m_mounted = true;
#else
    Q_UNUSED(bytes);
#endif
}

SmallDisk::~SmallDisk()
{
#ifdef Q_OS_LINUX
    // MNT_DETACH unmounts even while a file there is still open, where a plain unmount would fail
    // as busy.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
#endif
}

qint64 SmallDisk::freeBytes() const
{
#ifdef Q_OS_LINUX
    struct statvfs s;
    if (::statvfs(QFile::encodeName(m_folder).constData(), &s) != 0)
        return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
#else
    return -1;
#endif
}

bool SmallDisk::leaveFree(qint64 bytes)
{
#ifdef Q_OS_LINUX
    if (!m_mounted)
        return false;
    // With 10 MiB free and 1 MiB asked for, fill is 9 MiB, or 144 blocks. It is negative when less
    // than that is free already.
    const qint64 fill = freeBytes() - bytes;
    if (fill < 0)
        return false;
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(fillerName()));
    // O_APPEND lets a second call grow the filler; writing over its start would take no new space.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(64 * 1024, '\0');
    qint64 left = fill;
    while (left > 0) {
        const ssize_t n = ::write(fd, block.constData(), size_t(std::min<qint64>(left, block.size())));
        if (n <= 0)
            break;
        left -= n;
    }
    ::close(fd);
    // tmpfs hands out whole pages, so the free space may end a little under bytes.
    return left == 0 && freeBytes() <= bytes;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}

}  // namespace vx::test
