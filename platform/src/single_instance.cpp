#include "kursvang/platform/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kursvang::platform {

namespace {

// A folder this user may make files in (made when missing).
bool usable(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

} // namespace

std::filesystem::path SingleInstanceLock::runtimeDir() {
    std::vector<std::filesystem::path> candidates;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
        candidates.emplace_back(xdg);
    // A runtime folder that is not there for this user (a session that has
    // ended, a variable another user's session left) is passed over: the
    // temporary folder serves as it does where there is none.
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path own =
        std::filesystem::path((tmp && *tmp) ? tmp : "/tmp") / ("kursvang-" + std::to_string(::getuid()));
    candidates.push_back(own);
    for (const std::filesystem::path& dir : candidates) {
        if (usable(dir)) {
            if (dir == own)
                ::chmod(dir.c_str(), 0700);
            return dir;
        }
    }
    return own;
}

SingleInstanceLock::SingleInstanceLock(const std::string& name) {
    std::string file;
    for (char c : name)
        file += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    path_ = runtimeDir() / (file + ".lock");
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            error_ = errno;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0)
        ::close(fd_); // the lock file stays: removing it could race a starting instance
}

} // namespace kursvang::platform
