#pragma once
// A writer killed as a crash or a power cut would kill it, at each of its
// writes in turn: a forked child runs it and ends by SIGKILL just before its
// n-th write, a file taking its name or a database's data-changing statement.

#include "platform/db/write_fault.h"
#include "platform/files/atomic_file.h"
#include "support/child_process.h"

#include <QString>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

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

}  // namespace vx::test
