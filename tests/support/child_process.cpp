#include "support/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vx::test {

namespace {

int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

int runWithFileSizeLimit(long long limitBytes, const std::function<int()>& body)
{
    return runInChild([&] {
        // A write past the limit then fails with "File too large" instead
        // of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl{rlim_t(limitBytes), rlim_t(limitBytes)};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
            return 100;
        return body();
    });
}

int runInChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int code = 101;
        try {
            code = body();
        } catch (...) {
            code = 102;
        }
        ::_exit(code);
    }
    return waitFor(pid);
}

void killThisProcess()
{
    for (;;)
        ::raise(SIGKILL);
}

pid_t endedProcessId()
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    if (pid > 0)
        waitFor(pid);
    return pid;
}

HoldingChild::HoldingChild(const std::function<void()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(fds[0]);
        try {
            body();
        } catch (...) {
            ::_exit(1);
        }
        const char ok = 'k';
        if (::write(fds[1], &ok, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    char c = 0;
    m_ready = m_pid > 0 && ::read(fds[0], &c, 1) == 1 && c == 'k';
    ::close(fds[0]);
}

HoldingChild::~HoldingChild()
{
    kill();
}

void HoldingChild::kill()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        waitFor(m_pid);
        m_pid = -1;
    }
}

}  // namespace vx::test
