#pragma once
// Shared opens with Windows-style access and sharing modes, emulated with
// open-file-description locks (fcntl F_OFD_SETLK), and the mapping of Linux
// error numbers onto the Windows-style result codes the file layer reports.
//
// Every open takes shared locks on a few reserved byte offsets far beyond any
// real data: one byte per access it holds (read, write) and one byte per access
// it denies to others. It then probes the opposite bytes; when another open
// description holds one of them, the open is refused with a sharing violation.
// Locks belong to the open file description, so two opens of one file in the
// same process are checked against each other exactly as two processes are.
//
// Taking the locks and checking the others' is one step: opens that may write
// pass a gate (an exclusive lock on one more byte) one at a time, so that two
// opens racing for the same file never refuse each other; exactly one wins.
//
// These locks are advisory and only as reliable as the file system's support
// for OFD locks (some NFS and SMB set-ups grant them locally only).

#include <string>
#include <sys/types.h>

namespace kursvang::platform {

enum class Access { Read, Write, ReadWrite };
enum class Sharing { DenyNone, DenyRead, DenyWrite, Exclusive };

/// Windows-style result codes of file operations.
inline constexpr int kErrNone = 0;
inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrPathNotFound = 3;
inline constexpr int kErrTooManyOpenFiles = 4;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrSharingViolation = 32;
inline constexpr int kErrDiskFull = 112;
/// Codes of errors without a Windows counterpart are 1000 + errno.
inline constexpr int kErrUnmappedBase = 1000;

/// Maps a Linux errno onto the Windows-style code. ENOENT gives 2 (file not
/// found) unless `path` is given and its folder is missing, which gives 3.
int ErrnoToWinError(int err, const std::string& path = {});

/// One open file with its share locks. Move-only; closing releases the locks.
class SharedFile {
public:
    SharedFile() = default;
    ~SharedFile();
    SharedFile(SharedFile&& other) noexcept;
    SharedFile& operator=(SharedFile&& other) noexcept;
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;

    /// Opens an existing file. On failure the result is closed and `error`
    /// holds the Windows-style code (2, 3, 5, 32, ...).
    static SharedFile Open(const std::string& path, Access access, Sharing sharing, int& error);
    /// Creates the file or empties an existing one, opened for reading and
    /// writing without sharing. The file is emptied only after the locks were
    /// granted, so a file another open holds is never touched.
    static SharedFile Create(const std::string& path, int& error);

    /// Takes ownership of an open descriptor that needs no share locks of
    /// its own (a work file nobody else opens by name).
    static SharedFile Adopt(int fd, std::string path, Access access);

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    bool CanWrite() const { return access_ != Access::Read; }
    /// Closes the descriptor (and so releases the locks). Never throws.
    void Close() noexcept;
    /// Gives up ownership of the descriptor without closing it.
    int Release() noexcept;

private:
    SharedFile(int fd, std::string path, Access access)
        : fd_(fd)
        , path_(std::move(path))
        , access_(access) {}
    static SharedFile OpenLocked(const std::string& path, bool create, Access access, Sharing sharing,
                                 int& error);
    int fd_ = -1;
    std::string path_;
    Access access_ = Access::Read;
};

/// Maps the share-mode index 0..11 (4 x access + sharing) onto access and sharing.
void ShareIndexToModes(int index, Access& access, Sharing& sharing);

/// True when `a` and `b` name the same file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);

} // namespace kursvang::platform
