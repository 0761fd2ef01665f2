#include "platform/system/system_services.h"

#include "platform/files/atomic_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

namespace vx::sys {

namespace {

// File names compare without letter case and with ".exe" optional, as the
// former platform's process list did.
QString programKey(const QString& fileName) {
    QString n = fileName;
    if (n.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        n.chop(4);
    return n.toCaseFolded();
}

struct ProgramPattern {
    QString nameKey;   // folded file name without ".exe"
    QString folder;    // canonical folder when a path was given, else empty
};

ProgramPattern patternOf(const QString& nameOrPath) {
    ProgramPattern p;
    const QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(nameOrPath.trimmed()));
    const QFileInfo fi(cleaned);
    p.nameKey = programKey(fi.fileName());
    if (cleaned.contains(QLatin1Char('/'))) {
        const QString folder = fi.absolutePath();
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        p.folder = canonical.isEmpty() ? folder : canonical;
    }
    return p;
}

bool matches(const ProgramPattern& p, const QString& exePath) {
    if (exePath.isEmpty())
        return false;
    const QFileInfo fi(exePath);
    if (programKey(fi.fileName()) != p.nameKey)
        return false;
    if (p.folder.isEmpty())
        return true;
    if (!fi.isAbsolute())
        return false;  // only a bare name is known for this process
    const QString folder = fi.absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return (canonical.isEmpty() ? folder : canonical) == p.folder;
}

// The executable of a running process: the kernel's link when we may read
// it, else the first word of its command line (other users' processes).
QString executableOf(const QString& procDir) {
    QString exe = QFile::symLinkTarget(procDir + QStringLiteral("/exe"));
    if (!exe.isEmpty()) {
        const QString deleted = QStringLiteral(" (deleted)");
        if (exe.endsWith(deleted))
            exe.chop(deleted.size());
        return exe;
    }
    QFile cmdline(procDir + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = cmdline.read(4096);
    const qsizetype end = bytes.indexOf('\0');
    return QFile::decodeName(end < 0 ? bytes : bytes.left(end));
}

int countMatching(const QString& nameOrPath) {
    const ProgramPattern p = patternOf(nameOrPath);
    if (p.nameKey.isEmpty())
        return 0;
    int count = 0;
#ifdef Q_OS_LINUX
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool isPid = false;
        e.toLongLong(&isPid);
        if (!isPid)
            continue;
        if (matches(p, executableOf(proc.filePath(e))))
            ++count;
    }
#else
    // Only this process is known without a process list.
    if (matches(p, QCoreApplication::applicationFilePath()))
        ++count;
#endif
    return count;
}

QString runtimeFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        // No per-user runtime folder: a per-user folder under the temporary one.
        QString user = qEnvironmentVariable("USER");
        if (user.isEmpty())
            user = qEnvironmentVariable("USERNAME");
        dir = QDir::tempPath() + QStringLiteral("/vexlan-") + user;
    }
    return dir;
}

class QtDesktopOpener : public DesktopOpener {
public:
    bool open(const QString& fileOrUrl) override {
        const QString text = fileOrUrl.trimmed();
        if (text.isEmpty())
            return false;
        QUrl url;
        const QFileInfo fi(text);
        if (fi.isAbsolute() || fi.exists())
            url = QUrl::fromLocalFile(fi.absoluteFilePath());
        else
            url = QUrl::fromUserInput(text, QDir::currentPath(), QUrl::AssumeLocalFile);
        if (!url.isValid())
            return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // QDesktopServices only starts xdg-open and never hears that no
        // application took the file: its exit status says so.
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!xdgOpen.isEmpty())
            return startXdgOpen(xdgOpen, url.isLocalFile() ? url.toLocalFile() : url.toString(), fileOrUrl);
#endif
        return QDesktopServices::openUrl(url);
    }

private:
    bool startXdgOpen(const QString& program, const QString& argument, const QString& asked) {
        // The process outlives this call; it deletes itself once xdg-open
        // has answered (which, for some desktops, is when the viewer closes).
        auto* process = new QProcess;
        process->setProgram(program);
        process->setArguments({argument});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        std::function<void(const QString&)> failed = failedLater;
        QObject::connect(process, &QProcess::finished, process,
                         [process, failed, asked](int exitCode, QProcess::ExitStatus status) {
                             if ((status != QProcess::NormalExit || exitCode != 0) && failed)
                                 failed(asked);
                             process->deleteLater();
                         });
        process->start();
        if (!process->waitForStarted()) {
            delete process;
            return false;
        }
        return true;
    }
};

}  // namespace

bool isProgramRunning(const QString& nameOrPath) {
    return countMatching(nameOrPath) > 0;
}

int countRunningPrograms(const QString& nameOrPath) {
    return countMatching(nameOrPath);
}

bool startProgram(const QString& program, const QStringList& args, QString* error, qint64* startedPid) {
    if (error)
        error->clear();
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (process.startDetached(&pid)) {
        if (startedPid)
            *startedPid = pid;
        return true;
    }
    if (error) {
        *error = QStringLiteral("Cannot start %1: %2")
                     .arg(QDir::toNativeSeparators(program), process.errorString());
    }
    return false;
}

QString siblingProgramPath(const QString& programName) {
    QString folder;
    if (QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    else
        folder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
#ifdef Q_OS_WIN
    const QString name = programName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)
                             ? programName
                             : programName + QStringLiteral(".exe");
#else
    const QString name = programName;
#endif
    return QDir(folder).filePath(name);
}

struct SingleInstanceGuard::Impl {
    std::unique_ptr<vx::files::FileLock> lock;
    bool first = true;
};

SingleInstanceGuard::SingleInstanceGuard(const QString& programName, const QString& programFolder)
    : d(std::make_unique<Impl>()) {
    QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    const QByteArray key = (programKey(programName) + QLatin1Char('\n') + folder).toUtf8();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
    const QString dir = runtimeFolder();
    QDir().mkpath(dir);
    // The system releases the lock with its holder, however that ends; an
    // empty lock file left by a killed start is free.
    d->lock = std::make_unique<vx::files::FileLock>(dir + QStringLiteral("/vexlan-") + hash +
                                                    QStringLiteral(".lock"));
    if (d->lock->tryLock())
        return;
    // Refuse only when another live instance holds it; a lock we cannot
    // create at all must not stop the program from starting.
    d->first = !d->lock->isHeldElsewhere();
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::isFirst() const {
    return d->first;
}

QString SingleInstanceGuard::lockPath() const {
    return d->lock->path();
}

QString tempFileName(const QString& folder, const QString& suffix) {
    const QDir dir(folder);
    auto* rng = QRandomGenerator::global();
    for (int width = 5;; ++width) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            QString name = QStringLiteral("rad");
            for (int i = 0; i < width; ++i)
                name += QChar(u"0123456789ABCDEF"[rng->bounded(16)]);
            name += suffix;
            const QString path = dir.filePath(name);
            if (!QFileInfo::exists(path))
                return path;
        }
    }
}

QString userTempFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

std::unique_ptr<DesktopOpener> makeDesktopOpener() {
    return std::make_unique<QtDesktopOpener>();
}

}  // namespace vx::sys
