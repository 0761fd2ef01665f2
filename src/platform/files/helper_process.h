#pragma once
// Locating and running a reader helper (platform/files/helper_main.h) under
// memory and processor limits. What its outcome means is the reader's own.
#include <QByteArray>
#include <QString>

namespace vx::files {

// $environmentVariable, else the program fileName beside this program, else
// buildPath (the one of the build this library comes from).
QString helperProgram(const char* environmentVariable, const QString& fileName, const QString& buildPath);

struct HelperLimits {
    int memoryMb = 1024;  // the helper's address space
    int cpuSeconds = 30;  // its processor time
    int timeoutMs = 60000;  // wall-clock time before it is stopped
};

struct HelperRun {
    enum class Outcome {
        NotStarted,  // error says why
        TimedOut,    // stopped after timeoutMs
        Crashed,     // ended by a signal (a limit or a fault)
        Exited,      // exitCode holds its word
    };
    Outcome outcome = Outcome::NotStarted;
    QString error;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs program on file (made absolute) with the limits, standard input empty.
HelperRun runHelper(const QString& program, const QString& file, const HelperLimits& limits);

}  // namespace vx::files
