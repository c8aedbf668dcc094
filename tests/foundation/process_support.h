#pragma once
// A helper process for the tests of shared files: it runs a function after
// fork and talks to the test through a pipe.

#include "kursvang/foundation/strm_dsk_obj.h"

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kursvang::test {

class HelperProcess {
public:
    /// Runs `body` in a child; the child's `signal` writes one byte the parent can wait for.
    explicit HelperProcess(const std::function<int(const std::function<void()>& signal, int waitFd)>& body) {
        int toParent[2];
        int toChild[2];
        if (pipe(toParent) != 0 || pipe(toChild) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(toParent[0]);
            close(toChild[1]);
            const int out = toParent[1];
            const int code = body([out] { (void)!write(out, "x", 1); }, toChild[0]);
            _exit(code);
        }
        close(toParent[1]);
        close(toChild[0]);
        fromChild_ = toParent[0];
        toChild_ = toChild[1];
    }
    ~HelperProcess() {
        Release();
        Wait();
    }
    /// Waits for the child's signal byte, at most a minute (the machine may be busy).
    bool AwaitSignal() const {
        pollfd ready{fromChild_, POLLIN, 0};
        if (poll(&ready, 1, 60000) != 1) {
            return false;
        }
        char c = 0;
        return read(fromChild_, &c, 1) == 1;
    }
    /// Tells a child blocked in WaitForParent to go on.
    void Release() {
        if (toChild_ >= 0) {
            close(toChild_);
            toChild_ = -1;
        }
    }
    int Wait() {
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
            close(fromChild_);
        }
        return exit_;
    }
    /// In the child: blocks until the parent calls Release (or ends).
    static void WaitForParent(int waitFd) {
        char c = 0;
        (void)!read(waitFd, &c, 1);
    }
    /// In the child: as WaitForParent, but for `ms` at most, so that a parent
    /// stuck in what it tests is let go in the end.
    static void WaitForParentAtMost(int waitFd, int ms) {
        pollfd released{waitFd, POLLIN, 0};
        (void)poll(&released, 1, ms);
    }

private:
    pid_t pid_ = -1;
    int fromChild_ = -1;
    int toChild_ = -1;
    int exit_ = 255;
};

/// The body of a helper process that opens `file` as a stream file with the
/// share-mode index `shareMode` (0 reads it as the converter does, 11 holds it
/// alone as a save or a backup does), signals, and keeps it open until the
/// parent releases it.
inline std::function<int(const std::function<void()>&, int)> HoldsOpen(const std::string& file,
                                                                       std::uint8_t shareMode) {
    return [file, shareMode](const std::function<void()>& opened, int waitFd) {
        TStrmDskObj strm;
        strm.ShareMode = shareMode;
        strm.OpenReadStrm(file);
        opened();
        HelperProcess::WaitForParent(waitFd);
        strm.CloseStrm();
        return 0;
    };
}

/// Another program's lock on a whole file: a POSIX record lock (lockf, the
/// process's) or an open-file-description lock, for writing or for reading.
enum class WholeFileLock { PosixWrite, PosixRead, OfdWrite, OfdRead };

inline const char* WholeFileLockName(WholeFileLock kind) {
    switch (kind) {
    case WholeFileLock::PosixWrite:
        return "POSIX-skrivelås";
    case WholeFileLock::PosixRead:
        return "POSIX-læselås";
    case WholeFileLock::OfdWrite:
        return "OFD-skrivelås";
    case WholeFileLock::OfdRead:
        return "OFD-læselås";
    }
    return "";
}

/// The body of a helper process that locks all of `file` as a program that
/// knows nothing of our share bytes does, signals, and keeps the lock until
/// the parent releases it, or `ms` have passed: a parent that waits for ever
/// on the lock is let go, and its test fails on the time it took instead.
inline std::function<int(const std::function<void()>&, int)> HoldsWholeFile(const std::string& file,
                                                                            WholeFileLock kind, int ms) {
    return [file, kind, ms](const std::function<void()>& locked, int waitFd) {
        const bool write = kind == WholeFileLock::PosixWrite || kind == WholeFileLock::OfdWrite;
        const bool ofd = kind == WholeFileLock::OfdWrite || kind == WholeFileLock::OfdRead;
        const int fd = ::open(file.c_str(), write ? O_RDWR : O_RDONLY);
        if (fd < 0) {
            return 1;
        }
        struct flock fl {};
        fl.l_type = write ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;
        fl.l_len = 0;
        if (fcntl(fd, ofd ? F_OFD_SETLK : F_SETLK, &fl) != 0) {
            return 2;
        }
        locked();
        HelperProcess::WaitForParentAtMost(waitFd, ms);
        ::close(fd);
        return 0;
    };
}

} // namespace kursvang::test
