#pragma once
// Process, folder and desktop services in place of the former platform's.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vx::sys {

// true when a process runs whose executable has this file name (without
// letter case, ".exe" optional) or, when the text holds a folder, this full path.
bool isProgramRunning(const QString& nameOrPath);
// Counts such processes (the caller itself included when it matches).
int countRunningPrograms(const QString& nameOrPath);

// Starts a program detached with an argument list, never through a shell.
// Returns false (and sets error) when it could not start; pid receives the
// started process's id.
bool startProgram(const QString& program, const QStringList& args, QString* error = nullptr, qint64* pid = nullptr);

// The sibling program's executable beside the running one ("ostrel2017", ...).
QString siblingProgramPath(const QString& programName);

// One instance per user and program folder; holds the lock while alive.
class SingleInstanceGuard {
public:
    SingleInstanceGuard(const QString& programName, const QString& programFolder);
    ~SingleInstanceGuard();
    bool isFirst() const;  // false when another instance holds it
    QString lockPath() const;
private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A new unique file name in folder (not created), e.g. "rad3F2A1.tmp";
// returned as the full path inside folder.
QString tempFileName(const QString& folder, const QString& suffix = QStringLiteral(".tmp"));
QString userTempFolder();

// Opens a file or an address with the desktop's default application.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // False when the desktop could not start opening it.
    virtual bool open(const QString& fileOrUrl) = 0;
    // An open that started and then failed (the desktop found no
    // application for the file): told once the desktop has answered.
    std::function<void(const QString& fileOrUrl)> failedLater;
};
// xdg-open where there is one, whose answer is awaited without blocking;
// QDesktopServices elsewhere.
std::unique_ptr<DesktopOpener> makeDesktopOpener();
// For tests: records what it was asked to open, opens nothing.
class RecordingOpener : public DesktopOpener {
public:
    QStringList opened;
    bool open(const QString& fileOrUrl) override { opened << fileOrUrl; return true; }
};

}  // namespace vx::sys
