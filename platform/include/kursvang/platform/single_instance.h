#pragma once

// One running instance per user: an exclusive lock on a file in the user's
// runtime folder ($XDG_RUNTIME_DIR, else the temporary folder with the user id).
// The kernel releases the lock when the holder ends, however it ends, so a
// crashed instance never blocks the next start.

#include <filesystem>
#include <string>

namespace kursvang::platform {

class SingleInstanceLock {
public:
    // Tries to become the one instance of `name`. held() tells whether it did.
    explicit SingleInstanceLock(const std::string& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    bool held() const { return fd_ >= 0; }
    const std::filesystem::path& lockPath() const { return path_; }

    // The per-user runtime folder the lock files (and the raise sockets of the
    // GUI) live in; created when missing.
    static std::filesystem::path runtimeDir();

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

} // namespace kursvang::platform
