#include "kursvang/platform/file_lock.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kursvang::platform {
namespace {

// Reserved lock bytes, far beyond any offset a real file reaches.
constexpr off_t kLockBase = 0x7FFFFFFF00000000LL;
constexpr off_t kHoldRead = kLockBase + 1;
constexpr off_t kHoldWrite = kLockBase + 2;
constexpr off_t kDenyRead = kLockBase + 3;
constexpr off_t kDenyWrite = kLockBase + 4;

constexpr off_t kGate = kLockBase;
// The bytes from kLockBase on that our own locks take (these and a work file's hold).
constexpr off_t kReservedBytes = 0x20;
constexpr off_t kShareBytes[] = {kHoldRead, kHoldWrite, kDenyRead, kDenyWrite};

bool TakeShared(int fd, off_t at) {
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

void Unlock(int fd, off_t at) {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    fcntl(fd, F_OFD_SETLK, &fl);
}

// Who else holds a lock on one of our bytes. Our opens lock reserved bytes
// only (the system joins an open's neighbouring bytes into one lock); a lock
// that reaches outside them (a whole-file lock, POSIX or OFD, of a program
// that knows nothing of the share bytes) is another program's, read or write. While such a lock lies over a
// byte, the probe sees it and not the locks of our own opens below it.
enum class Holder { None, Sibling, OtherReader, OtherWriter };

Holder HolderOf(int fd, off_t at) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        return Holder::Sibling;
    }
    if (fl.l_type == F_UNLCK) {
        return Holder::None;
    }
    if (fl.l_start >= kLockBase && fl.l_len > 0 && fl.l_len <= kReservedBytes - (fl.l_start - kLockBase)) {
        return Holder::Sibling;
    }
    return fl.l_type == F_RDLCK ? Holder::OtherReader : Holder::OtherWriter;
}

// A program that only reads (its read lock) keeps writers out, never readers:
// for the bytes that tell of reading only, its lock is no conflict.
bool HeldAgainstReading(int fd, off_t at) {
    const Holder holder = HolderOf(fd, at);
    return holder == Holder::Sibling || holder == Holder::OtherWriter;
}

bool HeldByOther(int fd, off_t at) {
    return HolderOf(fd, at) != Holder::None;
}

// A lock of another program that leaves our reserved bytes alone: a write
// lock on any of the file's bytes (fcntl, POSIX or OFD) or an exclusive
// `flock` keeps out every open; a read lock, or a shared `flock`, keeps out
// only the opens that may write. Our own opens lock reserved bytes alone and
// never `flock` a file, so whatever these probes meet is another program's.
bool HeldOutsideReserved(int fd, bool writes) {
    struct Range {
        off_t start;
        off_t len; // 0: to the end of every file
    };
    for (const Range r : {Range{0, kLockBase}, Range{kLockBase + kReservedBytes, 0}}) {
        struct flock fl {};
        fl.l_type = writes ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = r.start;
        fl.l_len = r.len;
        if (fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK) {
            return true;
        }
    }
    // The probe's own lock is let go at once: it belongs to this description only.
    if (flock(fd, (writes ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK;
    }
    flock(fd, LOCK_UN);
    return false;
}

// How long an open waits for the gate. Our own opens hold it for a few
// system calls; a gate held longer is covered by another program's lock on
// the whole file, which may last for ever: the open is then refused as held,
// and the caller's own wait (a few seconds, then a message) decides.
constexpr long kGateWaitNs = 200'000'000;
constexpr long kGatePauseNs = 2'000'000;

// Taking the share locks and checking the others' is one step for every open
// that may write: such opens pass a gate one at a time (readers pass it
// together), so two racing opens can never refuse each other. A descriptor
// opened only for reading cannot hold the gate alone; it shares it with other
// readers and keeps writers out while it looks.
class Gate {
public:
    Gate(int fd, bool writable)
        : fd_(fd) {
        struct flock fl {};
        fl.l_type = writable ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kGate;
        fl.l_len = 1;
        long waited = 0;
        while (fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EACCES) {
                fd_ = -1; // no gate on this file system: the retries below must do
                return;
            }
            if (waited >= kGateWaitNs) {
                fd_ = -1;
                held_ = true;
                return;
            }
            timespec pause{0, kGatePauseNs};
            nanosleep(&pause, nullptr);
            waited += kGatePauseNs;
        }
    }
    ~Gate() {
        if (fd_ >= 0) {
            Unlock(fd_, kGate);
        }
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    /// True when another program's lock kept the gate shut.
    bool Held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// The result of one attempt: granted, refused (with the code) and whether
// trying again at once may help (two of our own opens met in the gate).
struct Attempt {
    int result = kErrNone;
    bool race = false;
};

Attempt LockOnce(int fd, bool writable, Access access, Sharing sharing) {
    const bool writes = access != Access::Read;
    const bool readAccess = access != Access::Write;
    const bool denyRead = sharing == Sharing::DenyRead || sharing == Sharing::Exclusive;
    const bool denyWrite = sharing == Sharing::DenyWrite || sharing == Sharing::Exclusive;
    const Gate gate(fd, writable);
    if (gate.Held()) {
        return {kErrSharingViolation, false};
    }
    auto release = [fd] {
        for (const off_t at : kShareBytes) {
            Unlock(fd, at);
        }
    };
    if ((readAccess && !TakeShared(fd, kHoldRead)) || (writes && !TakeShared(fd, kHoldWrite)) ||
        (denyRead && !TakeShared(fd, kDenyRead)) || (denyWrite && !TakeShared(fd, kDenyWrite))) {
        const int err = errno;
        release();
        return {err == EAGAIN || err == EACCES ? kErrSharingViolation : ErrnoToWinError(err), false};
    }
    if ((readAccess && HeldAgainstReading(fd, kDenyRead)) || (writes && HeldByOther(fd, kDenyWrite)) ||
        (denyRead && HeldByOther(fd, kHoldRead)) || (denyWrite && HeldAgainstReading(fd, kHoldWrite))) {
        // Our own bytes go before the gate opens, so that nobody sees them.
        release();
        return {kErrSharingViolation, true};
    }
    if (HeldOutsideReserved(fd, writes)) {
        release();
        return {kErrSharingViolation, false};
    }
    return {kErrNone, false};
}

// Takes the share locks for the access and sharing, then checks that no other
// open conflicts. Two read-only opens that deny each other reading may still
// meet inside the gate; a few short, randomly spaced retries settle them.
int Lock(int fd, bool writable, Access access, Sharing sharing) {
    int result = kErrNone;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Attempt once = LockOnce(fd, writable, access, sharing);
        result = once.result;
        if (!once.race) {
            return result;
        }
        timespec pause{0, static_cast<long>(50000 + (static_cast<unsigned>(getpid()) * 7919u +
                                                     static_cast<unsigned>(attempt) * 104729u) %
                                                        400000)};
        nanosleep(&pause, nullptr);
    }
    return result;
}

// After the locks were granted the path may name another inode (a save
// replaced the file by rename, or a holder unlinked it): the locks then guard
// nothing, so the caller opens again.
bool StillAtPath(int fd, const std::string& path) {
    struct stat byFd {};
    struct stat byPath {};
    if (fstat(fd, &byFd) != 0 || stat(path.c_str(), &byPath) != 0) {
        return false;
    }
    return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

} // namespace

int ErrnoToWinError(int err, const std::string& path) {
    switch (err) {
    case 0:
        return kErrNone;
    case ENOENT:
        if (!path.empty()) {
            const std::filesystem::path p(path);
            std::error_code ec;
            const auto parent = p.parent_path();
            if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
                return kErrPathNotFound;
            }
        }
        return kErrFileNotFound;
    case ENOTDIR:
        return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return kErrAccessDenied;
    case EAGAIN:
        return kErrSharingViolation;
    case EMFILE:
    case ENFILE:
        return kErrTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
        return kErrDiskFull;
    default:
        return kErrUnmappedBase + err;
    }
}

void ShareIndexToModes(int index, Access& access, Sharing& sharing) {
    if (index < 0 || index > 11) {
        index = 0;
    }
    static constexpr Access accesses[] = {Access::Read, Access::Write, Access::ReadWrite};
    static constexpr Sharing sharings[] = {Sharing::DenyNone, Sharing::DenyRead, Sharing::DenyWrite,
                                           Sharing::Exclusive};
    access = accesses[index / 4];
    sharing = sharings[index % 4];
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) {
        return false;
    }
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

SharedFile::~SharedFile() {
    Close();
}

SharedFile::SharedFile(SharedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , path_(std::move(other.path_))
    , access_(other.access_) {}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        access_ = other.access_;
    }
    return *this;
}

void SharedFile::Close() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

int SharedFile::Release() noexcept {
    return std::exchange(fd_, -1);
}

SharedFile SharedFile::OpenLocked(const std::string& path, bool create, Access access, Sharing sharing,
                                  int& error) {
    // A descriptor must be readable to hold shared locks, so write access opens read-write.
    int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    if (create) {
        flags |= O_CREAT;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), flags, 0666);
        if (fd < 0) {
            error = ErrnoToWinError(errno, path);
            return {};
        }
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            error = kErrAccessDenied;
            return {};
        }
        const int lockResult = Lock(fd, (flags & O_ACCMODE) == O_RDWR, access, sharing);
        if (lockResult != kErrNone) {
            ::close(fd);
            error = lockResult;
            return {};
        }
        if (StillAtPath(fd, path)) {
            error = kErrNone;
            return SharedFile(fd, path, access);
        }
        ::close(fd);
        if (!create && !std::filesystem::exists(path)) {
            error = kErrFileNotFound;
            return {};
        }
    }
    error = kErrSharingViolation;
    return {};
}

SharedFile SharedFile::Adopt(int fd, std::string path, Access access) {
    return SharedFile(fd, std::move(path), access);
}

SharedFile SharedFile::Open(const std::string& path, Access access, Sharing sharing, int& error) {
    return OpenLocked(path, false, access, sharing, error);
}

SharedFile SharedFile::Create(const std::string& path, int& error) {
    SharedFile f = OpenLocked(path, true, Access::ReadWrite, Sharing::Exclusive, error);
    if (f.IsOpen() && ::ftruncate(f.fd_, 0) != 0) {
        error = ErrnoToWinError(errno, path);
        f.Close();
    }
    return f;
}

} // namespace kursvang::platform
