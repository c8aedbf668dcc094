#include "prvd_file_ops.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/platform/atomic_file.h"
#include "kursvang/platform/file_lock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kursvang::prvd_detail {
namespace {

void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

[[noreturn]] void ThrowWrite(const std::string& what, const std::string& path) {
    const int code = platform::ErrnoToWinError(errno, path);
    throw ESDWriteError("TPrivDataObj: " + what + ": IO-error:" + std::to_string(code), code);
}

} // namespace

HeldFile HeldFile::Acquire(const std::string& path, std::int32_t seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds < 0 ? 0 : seconds);
    for (;;) {
        int error = 0;
        // Read and write access, others may read: readers of the old file go on,
        // writers (and exclusive opens) wait.
        platform::SharedFile file = platform::SharedFile::Open(path, platform::Access::ReadWrite,
                                                               platform::Sharing::DenyWrite, error);
        if (file.IsOpen()) {
            HeldFile held;
            held.file_.Attach(std::move(file));
            return held;
        }
        if (error == platform::kErrFileNotFound || error == platform::kErrPathNotFound) {
            throw ESDFileNotFound("\n\rOpenReadStrm: File not found:\n\r" + path + "\n\r");
        }
        if (error != platform::kErrSharingViolation && error != platform::kErrAccessDenied) {
            throw ESDOtherError("OpenReadStrm: IO-error:" + std::to_string(error));
        }
        if (Clock::now() >= deadline) {
            throw ESDFileInUse("OpenReadStrm: File in use");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TempFile::~TempFile() {
    Remove();
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
    if (this != &other) {
        Remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

void TempFile::Remove() noexcept {
    if (!path_.empty()) {
        ::unlink(path_.c_str());
        path_.clear();
    }
}

TempFile CreateSibling(const std::string& target, const std::string& tag) {
    std::string path = platform::createSiblingFile(target, tag);
    if (path.empty()) {
        ThrowWrite("cannot create a file beside " + target, target);
    }
    return TempFile(std::move(path));
}

TempFile CopyHeldFile(HeldFile& held, const std::string& target, const std::string& tag) {
    TempFile copy = CreateSibling(target, tag);
    const int fd = ::open(copy.Path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        ThrowWrite("cannot open the safety copy", copy.Path());
    }
    try {
        UntypedFile& f = held.File();
        f.Seek(0);
        std::vector<char> block(65536);
        std::int64_t left = f.FileSize();
        while (left > 0) {
            const auto want = static_cast<std::int32_t>(left < 65536 ? left : 65536);
            const std::int32_t got = f.Read(block.data(), want);
            if (got <= 0) {
                throw ESDReadError("TPrivDataObj: short read while copying " + target, kReadPastEnd);
            }
            std::int32_t done = 0;
            while (done < got) {
                const ssize_t n = ::write(fd, block.data() + done, static_cast<std::size_t>(got - done));
                if (n < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    ThrowWrite("cannot write the safety copy", copy.Path());
                }
                done += static_cast<std::int32_t>(n);
            }
            left -= got;
        }
        if (::fsync(fd) != 0) {
            ThrowWrite("cannot write the safety copy", copy.Path());
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) {
        ThrowWrite("cannot write the safety copy", copy.Path());
    }
    return copy;
}

void ReplaceFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        ThrowWrite("cannot replace " + to, to);
    }
    SyncFolderOf(to);
}

bool PublishNewFile(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        SyncFolderOf(to);
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // File systems without hard links: take the name unless it exists by now.
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) {
        return false;
    }
    ReplaceFile(from, to);
    return true;
}

std::int64_t DataEnd(TStrmDskObj& strm, std::int64_t fileSize, bool& hasTail) {
    hasTail = false;
    if (fileSize < TStrmDskObj::kHeaderSize + TStrmDskObj::kTrailerSize || !strm.HasTail()) {
        return fileSize;
    }
    const std::int32_t pos = strm.GetStrmPos();
    strm.SetStrmPos(static_cast<std::int32_t>(fileSize - TStrmDskObj::kTrailerSize + 11));
    const std::int64_t tailPos = strm.ReadI32();
    strm.SetStrmPos(pos);
    hasTail = true;
    return tailPos;
}

bool LostItsSections(TStrmDskObj& strm, std::int64_t fileSize) {
    bool hasTail = false;
    const std::int64_t end = DataEnd(strm, fileSize, hasTail);
    if (!hasTail) {
        return true;
    }
    // A readable tail with no bookmarks is an emptied file only when no object
    // data lies before it; otherwise the tail was lost.
    return strm.BookMarks().Count() == 0 && end > TStrmDskObj::kHeaderSize;
}

std::string DamagedText(const std::string& fileName) {
    return "Filen " + FileNameOnly(fileName) +
           " er beskadiget: oversigten over filens blokke mangler. Filen bliver ikke gemt.";
}

} // namespace kursvang::prvd_detail
