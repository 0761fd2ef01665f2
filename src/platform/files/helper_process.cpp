/*
 * Finds a helper executable and runs it once, blocking the caller until it ends or its time is up.
 * Each way out of runHelper fills only the part of HelperRun that its outcome vouches for, so
 * callers look at the outcome first.
 */
#include "platform/files/helper_process.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace vx::files {

namespace {

bool isProgram(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.isExecutable();
}

}  // namespace

QString helperProgram(const char* environmentVariable, const QString& fileName, const QString& buildPath)
{
    // Taken as it stands, without the isProgram check; a path that cannot be started shows up in
    // runHelper as NotStarted.
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString self = QCoreApplication::instance()
                             ? QCoreApplication::applicationDirPath()
                             : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString beside = self + QLatin1Char('/') + fileName;
    if (isProgram(beside))
        return beside;
    return buildPath;
}

HelperRun runHelper(const QString& program, const QString& file, const HelperLimits& limits)
{
    HelperRun run;
    QProcess p;
    p.setProgram(program);
    // An absolute path cannot begin with "--", so parseHelperArguments never takes a file named
    // like an option for one.
    p.setArguments({QStringLiteral("--memory-mb"), QString::number(limits.memoryMb), QStringLiteral("--cpu-seconds"),
                    QString::number(limits.cpuSeconds), QFileInfo(file).absoluteFilePath()});
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(10000)) {
        run.error = p.errorString();
        return run;
    }
    if (!p.waitForFinished(limits.timeoutMs)) {
        // The second wait lets the killed process be collected before p is destroyed; its partial
        // output is dropped.
        p.kill();
        p.waitForFinished(5000);
        run.outcome = HelperRun::Outcome::TimedOut;
        return run;
    }
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    run.exitCode = p.exitCode();
    run.outcome = p.exitStatus() == QProcess::CrashExit ? HelperRun::Outcome::Crashed : HelperRun::Outcome::Exited;
    return run;
}

}  // namespace vx::files
