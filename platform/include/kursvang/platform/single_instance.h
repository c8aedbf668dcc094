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
    // Why the lock could not be tried at all (the lock file cannot be made,
    // the file system takes no locks): errno; 0 when it was held or is held by
    // another instance.
    int error() const { return error_; }
    const std::filesystem::path& lockPath() const { return path_; }

    // The per-user runtime folder the lock files (and the raise sockets of the
    // GUI) live in: $XDG_RUNTIME_DIR, or where that is not a folder this user
    // can write in (or unset), "kursvang-<uid>" in the temporary folder; created
    // when missing.
    static std::filesystem::path runtimeDir();

private:
    std::filesystem::path path_;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace kursvang::platform
