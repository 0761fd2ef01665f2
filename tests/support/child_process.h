#pragma once
// Faults a test cannot make in its own process: a child process that runs a
// piece of the test under a limit, or that holds something until it is killed.

#include <functional>
#include <sys/types.h>
#include <unistd.h>

namespace vx::test {

// Runs body in a forked child in which no file can grow past limitBytes (a
// write past it fails as on a full disk). Returns body's result, or 128 + the
// signal that ended the child, or -1 when no child could be started.
int runWithFileSizeLimit(long long limitBytes, const std::function<int()>& body);

// Runs body in a forked child. Returns body's result, or 128 + the signal
// that ended the child, or -1 when no child could be started.
int runInChild(const std::function<int()>& body);

// Ends this process at once, as a crash or a power cut would (SIGKILL).
[[noreturn]] void killThisProcess();

// The id of a child process that has ended (and been waited for): no
// process has it, until the system gives it to a new one.
pid_t endedProcessId();

// A forked child that runs body, reports it is ready, and then waits to be
// killed. kill() ends it as a crash would (SIGKILL).
class HoldingChild {
public:
    explicit HoldingChild(const std::function<void()>& body);
    ~HoldingChild();
    bool ready() const { return m_ready; }
    pid_t pid() const { return m_pid; }
    void kill();
private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

}  // namespace vx::test
