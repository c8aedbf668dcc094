#include "kursvang/test_support/processes.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace kursvang::test_support {

int StressRounds(int ciRounds) {
    if (const char* text = std::getenv("KURSVANG_STRESS_ROUNDS")) {
        const int n = std::atoi(text);
        if (n > 0) {
            return n;
        }
    }
    return ciRounds;
}

namespace {
int ExitCode(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 255;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}
} // namespace

std::vector<int> RunTogether(int count, const std::function<int(int index)>& body) {
    int gate[2];
    if (::pipe(gate) != 0) {
        return std::vector<int>(static_cast<std::size_t>(count), 255);
    }
    int ready[2];
    if (::pipe(ready) != 0) {
        ::close(gate[0]);
        ::close(gate[1]);
        return std::vector<int>(static_cast<std::size_t>(count), 255);
    }
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(gate[1]);
            ::close(ready[0]);
            (void)!::write(ready[1], "r", 1);
            char c = 0;
            // Every child blocks here; closing the gate wakes them together.
            (void)!::read(gate[0], &c, 1);
            ::_exit(body(i));
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(ready[1]);
    for (int i = 0; i < count; ++i) {
        char c = 0;
        (void)!::read(ready[0], &c, 1);
    }
    ::close(ready[0]);
    ::close(gate[1]);
    std::vector<int> codes;
    for (const pid_t pid : children) {
        codes.push_back(pid > 0 ? ExitCode(pid) : 255);
    }
    return codes;
}

bool KillAfter(long delayMicros, const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    if (pid < 0) {
        return false;
    }
    const timespec pause{delayMicros / 1000000, (delayMicros % 1000000) * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status);
}

int RunUnprivileged(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(254);
        }
        ::_exit(body());
    }
    return pid > 0 ? ExitCode(pid) : 255;
}

} // namespace kursvang::test_support
