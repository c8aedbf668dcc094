/*
 * Starts child processes by fork, or commands by popen, and collects their exit codes or output.
 * Children leave through _exit, so the test program's exit handlers and inherited output buffers
 * do not run a second time in them.
 */
#include "kursvang/test_support/processes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kursvang::test_support {

int StressRounds(int ciRounds) {
    if (const char* text = std::getenv("KURSVANG_STRESS_ROUNDS")) {
        const int n = std::atoi(text);
        // atoi gives 0 for a text without a number, which falls back to ciRounds.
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
    // A child ended by a signal has no exit code and counts as 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}
} // namespace

std::vector<int> RunTogether(int count, const std::function<int(int index)>& body) {
    // Two counters in memory the children share: how many are ready, and the
    // start. Spinning children start within a few microseconds of each
    // other, far closer than children woken from a blocking read.
    auto* shared = static_cast<std::atomic<int>*>(::mmap(
        nullptr, 2 * sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED) {
        return std::vector<int>(static_cast<std::size_t>(count), 255);
    }
    // The mapping is shared, so the counters built before the fork are the same ones in every
    // child.
    std::atomic<int>* ready = new (shared) std::atomic<int>(0);
    std::atomic<int>* go = new (shared + 1) std::atomic<int>(0);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ready->fetch_add(1);
            for (long spins = 0; go->load() == 0; ++spins) {
                // Yielding now and then lets the other children reach the start when there are
                // more of them than processors.
                if (spins % 4096 == 4095) {
                    ::sched_yield();
                }
            }
            ::_exit(body(i));
        }
        children.push_back(pid);
    }
    // Only successful forks are awaited; counting a failed one would make this loop endless.
    while (ready->load() <
           static_cast<int>(std::count_if(children.begin(), children.end(), [](pid_t p) { return p > 0; }))) {
        ::usleep(50);
    }
    go->store(1);
    std::vector<int> codes;
    for (const pid_t pid : children) {
        // A failed fork keeps its place as 255, so codes[i] belongs to body(i).
        codes.push_back(pid > 0 ? ExitCode(pid) : 255);
    }
    ::munmap(shared, 2 * sizeof(std::atomic<int>));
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
    // Split because the nanoseconds must stay below one second: 2500000 becomes 2 s and 500000000
    // ns.
    const timespec pause{delayMicros / 1000000, (delayMicros % 1000000) * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that finished first stays unreaped until waitpid, so the kill cannot hit a reused
    // process id, and its normal exit gives false.
    return WIFSIGNALED(status);
}

int RunUnprivileged(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, since after setuid the process may no longer change it. 254 marks
        // a failed switch.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(254);
        }
        ::_exit(body());
    }
    return pid > 0 ? ExitCode(pid) : 255;
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    // The pointer's deleter is pclose, which waits for the command to end before the function
    // returns.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

std::string PdfText(const std::string& pdf, bool layout) {
    return CommandOutput(std::string("pdftotext ") + (layout ? "-layout '" : "'") + pdf + "' - 2>/dev/null");
}

} // namespace kursvang::test_support
