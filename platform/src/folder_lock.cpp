/*
 * Holds an exclusive `flock` on a folder through a descriptor opened on the folder itself, so no
 * lock file is made. The lock lives as long as the descriptor: the destructor and move assignment
 * let go by closing it, and a move hands it on, leaving -1 behind.
 */
#include "kursvang/platform/folder_lock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace kursvang::platform {

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock FolderLock::Take(const std::string& folder, std::chrono::milliseconds wait, int& err) {
    err = 0;
    FolderLock lock;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return lock;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.fd_ = fd;
            return lock;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            err = errno;
            break;
        }
        // Checked after a try, so a wait of zero still tries once; the pauses run 2, 4, 8, 16, 32,
        // then 50 ms.
        if (std::chrono::steady_clock::now() >= deadline) {
            err = EWOULDBLOCK;
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    ::close(fd);
    return lock;
}

} // namespace kursvang::platform
