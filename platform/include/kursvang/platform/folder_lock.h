#pragma once

// One holder at a time of a folder among the programs that take it: an
// exclusive lock (flock) on the folder itself, so that nothing is made in the
// folder for it. The kernel releases it when the holder ends, however it ends.
// As reliable as the file system's locks (some network file systems take no
// lock on a folder: Take then says so, and the caller decides).

#include <chrono>
#include <string>

namespace kursvang::platform {

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Takes the folder, waiting up to `wait` while another holds it. Not held
    /// on failure, with `err` EWOULDBLOCK when another still held it when the
    /// wait ended, else the errno of the step that failed (a missing folder:
    /// ENOENT; a file system without such locks: its own).
    static FolderLock Take(const std::string& folder, std::chrono::milliseconds wait, int& err);

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace kursvang::platform
