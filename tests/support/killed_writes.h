#pragma once
// A writer killed as a crash or a power cut would kill it, at each of its
// writes in turn: a forked child runs it and ends by SIGKILL just before its
// n-th write, a file taking its name or a database's data-changing statement.

#include "platform/db/write_fault.h"
#include "platform/files/atomic_file.h"
#include "support/child_process.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace vx::test {

// True when the child was killed before its n-th write; false when the
// writer ended before it came to one (every write was then tried).
inline bool killedBeforeWrite(int n, const std::function<void()>& writer)
{
    const int code = runInChild([&] {
        int seen = 0;
        const auto count = [&] {
            if (++seen == n)
                killThisProcess();
        };
        vx::files::observeFileWrites([&](const QString&) { count(); });
        vx::db::observeWrites([&](int64_t) { count(); });
        writer();
        return 0;
    });
    EXPECT_TRUE(code == 0 || code == 128 + SIGKILL) << "the writer ended with " << code;
    return code == 128 + SIGKILL;
}

// Kills writer before its first write, then (in a fresh child) before its
// second, and so on until it runs to its end; afterKill looks at what each
// kill left (n: the write it was killed at). Returns how many kills there were.
inline int killAtEachWrite(const std::function<void()>& writer, const std::function<void(int n)>& afterKill,
                           int most = 200)
{
    int kills = 0;
    for (int n = 1; n <= most; ++n) {
        SCOPED_TRACE(::testing::Message() << "killed before write " << n);
        if (!killedBeforeWrite(n, writer))
            return kills;
        ++kills;
        afterKill(n);
        if (::testing::Test::HasFatalFailure())
            return kills;
    }
    ADD_FAILURE() << "the writer still writes after " << most << " writes";
    return kills;
}

// The files of folder, hidden ones included, sorted and joined by '|'.
inline std::string fileNamesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names.join(u'|').toStdString();
}

// The same for a list of names a test expects.
inline std::string sortedNames(QStringList names)
{
    names.sort();
    return names.join(u'|').toStdString();
}

// Files of others, which a writer must leave alone.
inline void writeFilesIn(const QString& folder, const QStringList& names, const QByteArray& bytes)
{
    for (const QString& name : names) {
        QFile f(QDir(folder).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
    }
}

// A database file with the journals SQLite keeps beside it.
inline void removeDatabaseFile(const QString& path)
{
    for (const char* companion : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(companion));
}

}  // namespace vx::test
