/*
 * Builds a set of price files in a folder of its own and makes it current by renaming a link.
 * NewPriceSet creates the folder, PriceSetFile objects fill it and throw on write errors, and
 * Install switches the link; without Install the destructor deletes the folder. Each file must be
 * finished before Install, since Finish is what flushes its contents to disk. PriceFolderLock
 * keeps two updates apart, and RemoveStalePriceSets clears leftovers, which must not happen while
 * another update is still filling its set.
 */
#include "kursvang/services/update/price_set.h"

#include "kursvang/foundation/exception.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace kursvang {

namespace {

namespace fs = std::filesystem;

// The download folders of an older version of the update, and the name the
// new link has until its rename.
constexpr const char* kOldStagingPrefix = ".kursopdatering-";
constexpr const char* kNewLinkName = "aktuelt.ny";
constexpr const char* kLockName = ".kursopdatering.lock";

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Flushes the folder's own entries, the names and links in it, which syncing a file does not
// cover. A failure is ignored.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

NewPriceSet::NewPriceSet(fs::path folder)
    : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    std::string pattern = (folder_ / (std::string(kPriceSetPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw Exception(errnoText("Kan ikke oprette bibliotek " + pattern));
    }
    path_ = pattern;
    // Readable by whoever may read the price folder (mkdtemp makes it private).
    std::error_code ec;
    fs::permissions(path_, fs::status(folder_, ec).permissions(), ec);
}

NewPriceSet::~NewPriceSet() {
    if (!installed_) {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
}

PriceSetFile::PriceSetFile(fs::path file)
    : file_(std::move(file)) {
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        fail();
    }
}

PriceSetFile::~PriceSetFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void PriceSetFile::fail() const {
    throw Exception(errnoText("Filen " + file_.string() + " kan ikke skrives"));
}

void PriceSetFile::Append(std::string_view bytes) {
    std::size_t done = 0;
    // write may take only part of the block, so the loop goes on from done: 100 bytes accepted as
    // 60 and 40 need two rounds. A call interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail();
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<std::int64_t>(bytes.size());
}

void PriceSetFile::Finish() {
    const bool synced = ::fsync(fd_) == 0;
    // close may change errno, so the sync error is kept for the message. The descriptor is given
    // up even on failure, so the destructor does not close it twice.
    const int saved = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced) {
        errno = saved;
    }
    if (!synced || !closed) {
        fail();
    }
}

void NewPriceSet::Write(const std::string& name, std::string_view bytes) const {
    PriceSetFile file = Open(name);
    file.Append(bytes);
    file.Finish();
}

void NewPriceSet::Install(const std::function<void(const char* step)>& step) {
    auto at = [&step](const char* name) {
        if (step) {
            step(name);
        }
    };
    syncFolder(path_);
    // Must be read before the rename, which changes what the active folder is.
    const fs::path previous = ActivePriceSetFolder(folder_.string());
    const fs::path newLink = folder_ / kNewLinkName;
    std::error_code ec;
    fs::remove(newLink, ec);
    // The target is a bare folder name, resolved relative to the price folder, so the link stays
    // valid if that folder is moved.
    fs::create_symlink(path_.filename(), newLink);
    syncFolder(folder_);
    at(kSetStepBeforeSwitch);
    // The one step: from here the new set is the current one.
    fs::rename(newLink, folder_ / kActivePriceSetLink);
    // Set straight after the switch: if a later step callback throws, the destructor must not
    // delete the set that is now current.
    installed_ = true;
    syncFolder(folder_);
    at(kSetStepSwitched);
    // Should the active folder be the price folder itself, removing it would take the new set and
    // the link along.
    if (previous != folder_ && previous != path_) {
        at(kSetStepBeforeRemoval);
        fs::remove_all(previous, ec);
    }
    at(kSetStepDone);
}

void RemoveStalePriceSets(const fs::path& folder) {
    std::error_code ec;
    const fs::path active = ActivePriceSetFolder(folder.string());
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool staleSet = startsWith(name, kPriceSetPrefix) && it->path() != active;
        if (staleSet || startsWith(name, kOldStagingPrefix) || name == kNewLinkName) {
            stale.push_back(it->path());
        }
    }
    for (const fs::path& path : stale) {
        fs::remove_all(path, ec);
    }
}

PriceFolderLock::PriceFolderLock(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    fd_ = ::open((folder / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        return; // a folder that cannot be written: the download fails on its own
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // Does not wait. The lock belongs to this open descriptor, so a second run in the same process
    // is refused too; closing fd_ releases it.
    if (::fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
        busy_ = errno == EAGAIN || errno == EACCES;
        ::close(fd_);
        fd_ = -1;
    }
}

PriceFolderLock::~PriceFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace kursvang
