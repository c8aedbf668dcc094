#include "kursvang/platform/single_instance.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kursvang::platform {

std::filesystem::path SingleInstanceLock::runtimeDir() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path dir;
    if (xdg && *xdg) {
        dir = xdg;
    } else {
        const char* tmp = std::getenv("TMPDIR");
        dir =
            std::filesystem::path((tmp && *tmp) ? tmp : "/tmp") / ("kursvang-" + std::to_string(::getuid()));
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    ::chmod(dir.c_str(), 0700);
    return dir;
}

SingleInstanceLock::SingleInstanceLock(const std::string& name) {
    std::string file;
    for (char c : name)
        file += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    path_ = runtimeDir() / (file + ".lock");
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
