/*
 * Marks temporary names with their process and machine, and deletes entries whose process has
 * ended. markedTempBeside sweeps the old leftovers of its target through removeLeftovers, which
 * asks ownerOf about each match. ownerOf parses what ownerMark writes, so the two formats must
 * change together.
 */
#include "platform/files/leftovers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <signal.h>
#include <unistd.h>
#endif

namespace vx::files {

namespace {

// A process id is only meaningful on its own machine: the mark carries the
// machine as well, so that a shared folder's files of another workstation
// are never taken for a dead run's.
QString machineMark()
{
    static const QString mark = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return mark;
}

qint64 currentProcessId()
{
#ifdef Q_OS_UNIX
    return qint64(::getpid());
#else
    return QCoreApplication::applicationPid();
#endif
}

bool processAlive(qint64 pid)
{
#ifdef Q_OS_UNIX
    // Zero and negative ids would make kill address process groups, and larger ones would not
    // survive the cast to pid_t.
    if (pid <= 0 || pid > INT_MAX)
        return false;
    // Signal 0 only probes; EPERM means the process exists but belongs to another user. A reused
    // id counts as alive, so that leftover stays.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    // No check here: the file stays.
    Q_UNUSED(pid);
    return true;
#endif
}

}  // namespace

QString ownerMark()
{
    return QStringLiteral("p%1m%2").arg(currentProcessId()).arg(machineMark());
}

Owner ownerOf(const QString& fileName)
{
    // In "a.db.p412m0a1b2c3d-9f.tmp" this captures 412 and 0a1b2c3d; the outer groups keep a mark
    // from starting or ending inside a longer word.
    static const QRegularExpression mark(QStringLiteral("(?:^|[^0-9A-Za-z])p(\\d{1,10})m([0-9a-f]{8})(?:$|[^0-9A-Za-z])"));
    const QRegularExpressionMatch m = mark.match(fileName);
    if (!m.hasMatch() || m.captured(2) != machineMark())
        return Owner::Unknown;
    return processAlive(m.captured(1).toLongLong()) ? Owner::Alive : Owner::Gone;
}

QString markedTempBeside(const QString& path, const QStringList& companions)
{
    const QFileInfo file(path);
    // The name itself in the wildcard, its own "*", "?" and "[" included.
    QString literal;
    // "a[1].db" becomes "a[[]1].db"; unescaped, it would match the leftovers of "a1.db" instead.
    for (const QChar c : file.fileName())
        literal += (c == u'*' || c == u'?' || c == u'[') ? u'[' + QString(c) + u']' : QString(c);
    removeLeftovers(file.absolutePath(), literal + QStringLiteral(".*.tmp"), companions);
    return path + u'.' + ownerMark() + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

int removeLeftovers(const QString& folder, const QString& wildcard, const QStringList& companions)
{
    const QDir dir(folder);
    // An empty name would make QDir mean the current directory.
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int removed = 0;
    const QFileInfoList entries =
        dir.entryInfoList({wildcard}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        if (ownerOf(fi.fileName()) != Owner::Gone)
            continue;
        bool gone = false;
        // A link to a folder is removed as a link, so the folder it points to keeps its contents.
        if (fi.isDir() && !fi.isSymLink())
            gone = QDir(fi.filePath()).removeRecursively();
        else
            gone = QFile::remove(fi.filePath());
        // Companions are found only through their entry's name, so they stay while it does.
        if (!gone)
            continue;
        ++removed;
        for (const QString& suffix : companions)
            QFile::remove(fi.filePath() + suffix);
    }
    return removed;
}

}  // namespace vx::files
