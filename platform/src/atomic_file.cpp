#include "kursvang/platform/atomic_file.h"

#include "kursvang/platform/shared_file_waits.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kursvang::platform {
namespace {

namespace fs = std::filesystem;

// The byte a work file's writer holds (shared) while it lives, far beyond any
// real data and apart from the bytes of the share modes. A cleaner that wins
// it exclusively knows that no writer holds the file.
constexpr off_t kWorkHeldByte = 0x7FFFFFFF00000010LL;

bool LockByte(int fd, off_t at, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool SameInode(int fd, const std::string& path) {
    struct stat byFd {};
    struct stat byPath {};
    if (::fstat(fd, &byFd) != 0 || ::lstat(path.c_str(), &byPath) != 0) {
        return false;
    }
    return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// The longest file name the file systems take.
constexpr std::size_t kNameMax = NAME_MAX;
// The random characters mkostemp fills in.
constexpr std::size_t kRandomChars = 6;

// The part of a work file's name that the target's name gives: the whole name,
// or as much of it as leaves room for the mark, the tag and the random
// characters (cut before a character that a UTF-8 name continues), so that a
// target whose own name is near the longest a name may be still gets a work file.
std::string WorkFileStem(const std::string& targetName, const std::string& tag) {
    const std::size_t room = kNameMax - std::strlen(kWorkFileMark) - tag.size() - kRandomChars;
    if (targetName.size() <= room) {
        return targetName;
    }
    std::size_t cut = room;
    while (cut + 3 > room && cut > 0 && (static_cast<unsigned char>(targetName[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return targetName.substr(0, cut);
}

// True when `name` may be a work file of the target named `targetName`: its
// stem and the mark, the stem being the whole name or, for a name too long to
// have it whole, a cut one that fills the work file's name (up to the three
// bytes a cut before a continued character leaves).
bool IsWorkFileOf(const std::string& name, const std::string& targetName) {
    const std::string whole = targetName + kWorkFileMark;
    if (name.size() > whole.size() && name.compare(0, whole.size(), whole) == 0) {
        return true;
    }
    if (name.size() + 3 < kNameMax) {
        return false;
    }
    const std::size_t mark = name.rfind(kWorkFileMark);
    return mark != std::string::npos && mark > 0 && mark < targetName.size() &&
           targetName.compare(0, mark, name, 0, mark) == 0;
}

} // namespace

bool WriteAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

unsigned PermissionsFor(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ---- WorkFile ------------------------------------------------------------------------------

WorkFile::~WorkFile() {
    Discard();
}

WorkFile::WorkFile(WorkFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , path_(std::move(other.path_)) {
    other.path_.clear();
}

WorkFile& WorkFile::operator=(WorkFile&& other) noexcept {
    if (this != &other) {
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

WorkFile WorkFile::Create(const std::string& target, const std::string& tag, int& err) {
    err = 0;
    const unsigned mode = PermissionsFor(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path path(target);
        const std::string stem = WorkFileStem(path.filename().string(), tag);
        std::string pattern = (path.has_parent_path() ? path.parent_path().string() + "/" : std::string()) +
                              stem + kWorkFileMark + tag + std::string(kRandomChars, 'X');
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            err = errno;
            return {};
        }
        // A cleaner may have taken the new file for an orphan between its
        // creation and our hold: then it is gone (or going), and we start again.
        if (!LockByte(fd, kWorkHeldByte, F_RDLCK) || !SameInode(fd, name.data())) {
            ::close(fd);
            continue;
        }
        ::fchmod(fd, static_cast<mode_t>(mode));
        WorkFile w;
        w.fd_ = fd;
        w.path_ = name.data();
        return w;
    }
    err = EAGAIN;
    return {};
}

bool WorkFile::Replace(const std::string& target, bool onlyIfAbsent, int& err) {
    err = 0;
    if (fd_ < 0) {
        err = EBADF;
        return false;
    }
    if (::fsync(fd_) != 0) {
        err = errno;
        return false;
    }
    // The hold lasts through the rename, so no cleaner can take the finished
    // file for an orphan before it has its name.
    if (onlyIfAbsent) {
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST) {
                err = EEXIST;
                return false;
            }
            if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
                err = errno;
                return false;
            }
            // A file system without the no-replace rename: a hard link takes
            // the name only when it is free.
            if (::link(path_.c_str(), target.c_str()) != 0) {
                if (errno == EEXIST) {
                    err = EEXIST;
                    return false;
                }
                std::error_code ec;
                if (fs::exists(target, ec)) {
                    err = EEXIST;
                    return false;
                }
                if (::rename(path_.c_str(), target.c_str()) != 0) {
                    err = errno;
                    return false;
                }
            } else {
                ::unlink(path_.c_str());
            }
        }
    } else if (::rename(path_.c_str(), target.c_str()) != 0) {
        err = errno;
        return false;
    }
    SyncFolderOf(target);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    return true;
}

void WorkFile::Discard() noexcept {
    if (fd_ >= 0) {
        if (!path_.empty() && SameInode(fd_, path_)) {
            ::unlink(path_.c_str());
        }
        ::close(fd_);
        fd_ = -1;
    }
    path_.clear();
}

// ---- Whole-file replacement -----------------------------------------------------------------

bool writeFileAtomically(const std::string& path, const std::string& data) {
    RemoveOrphanWorkFiles(path);
    int err = 0;
    WorkFile work = WorkFile::Create(path, "", err);
    if (!work.IsOpen()) {
        errno = err;
        return false;
    }
    if (!WriteAll(work.Fd(), data)) {
        const int e = errno;
        work.Discard();
        errno = e;
        return false;
    }
    if (!work.Replace(path, false, err)) {
        work.Discard();
        errno = err;
        return false;
    }
    return true;
}

int RemoveOrphanWorkFiles(const std::string& target) {
    const std::string targetName = fs::path(target).filename().string();
    if (targetName.empty()) {
        return 0;
    }
    int removed = 0;
    std::error_code ec;
    std::vector<std::string> candidates;
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        if (IsWorkFileOf(it->path().filename().string(), targetName)) {
            candidates.push_back(it->path().string());
        }
    }
    for (const std::string& path : candidates) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        // Held by a living writer: its lock refuses ours. Otherwise the file
        // is removed while we hold it, and only when the name still is it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockByte(fd, kWorkHeldByte, F_WRLCK) &&
            SameInode(fd, path) && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

// ---- Shared small files -----------------------------------------------------------------------

bool UpdateFileLocked(const std::string& path,
                      const std::function<bool(std::string& content, bool exists)>& change, int waitMs) {
    using Clock = std::chrono::steady_clock;
    const std::string lockPath = path + ".lock";
    // A run that gave up a write on another program's lock writes no further setting, and all its writes
    // together wait no longer than the run allows.
    SharedFileWaits* const run = CurrentSharedFileWaits();
    std::chrono::milliseconds wait(waitMs < 0 ? 0 : waitMs);
    if (run != nullptr) {
        if (const std::string& heldFile = run->GivenUpOn(); !heldFile.empty()) {
            throw SharedFileHeld("Filen " + path + " ændres ikke nu: et andet program holdt " + heldFile +
                                 " længere, end der kunne ventes.");
        }
        wait = run->Next(wait);
    }
    const auto start = Clock::now();
    const auto deadline = start + wait;
    const auto spent = [&](bool gaveUp) {
        if (run != nullptr) {
            run->Spent(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start), gaveUp,
                       path);
        }
    };
    int fd = -1;
    for (;;) {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            throw FileUpdateError("Filen " + path + " kan ikke ændres: låsefilen " + lockPath +
                                  " kan ikke oprettes (" + std::strerror(errno) + ").");
        }
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;
        fl.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
            if (SameInode(fd, lockPath)) {
                break;
            }
        } else if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            const int e = errno;
            ::close(fd);
            throw FileUpdateError("Filen " + path + " kan ikke låses (" + std::strerror(e) + ").");
        }
        ::close(fd);
        fd = -1;
        if (Clock::now() >= deadline) {
            spent(true);
            throw SharedFileHeld("Filen " + path +
                                 " kan ikke ændres, fordi et andet program er i gang med at ændre den.");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    spent(false);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    std::string content;
    bool exists = false;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        exists = true;
        char block[65536];
        std::size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
            content.append(block, n);
        }
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (failed) {
            throw FileUpdateError("Filen " + path + " kan ikke læses.");
        }
    } else if (errno != ENOENT) {
        throw FileUpdateError("Filen " + path + " kan ikke læses (" + std::strerror(errno) + ").");
    }
    if (!change(content, exists)) {
        return false;
    }
    if (!writeFileAtomically(path, content)) {
        throw FileUpdateError("Filen " + path + " kan ikke skrives (" + std::strerror(errno) + ").");
    }
    return true;
}

} // namespace kursvang::platform
