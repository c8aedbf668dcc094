/*
 * Holds a private-data file against other writers, copies it into a work file and gives work files
 * their final name, and judges from header, trailer and bookmarks whether a file is whole. System
 * errors leave as ESD exceptions, so callers see one family of errors; only a name already taken
 * in PublishNewFile and a file still in use while waiting are handled as normal outcomes. The
 * remaining functions word the messages for files that are unfinished, damaged or foreign.
 */
#include "prvd_file_ops.h"

#include "kursvang/datafiles/prvd_header.h"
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

// The errno value is mapped to a Windows error number first. Denied access gets its own exception
// type and text; everything else becomes an ESDWriteError that carries the number.
[[noreturn]] void ThrowWrite(const std::string& what, const std::string& path, int err = errno) {
    const int code = platform::ErrnoToWinError(err, path);
    if (code == platform::kErrAccessDenied) {
        throw ESDAccessDenied(AccessDeniedText(path, true));
    }
    throw ESDWriteError("TPrivDataObj: " + what + ": IO-error:" + std::to_string(code), code);
}

} // namespace

HeldFile HeldFile::Acquire(const std::string& path, std::int32_t seconds) {
    using Clock = std::chrono::steady_clock;
    // The steady clock keeps the wait at its length when the system time is changed. Negative
    // seconds count as 0, which still leaves one attempt because the deadline is tested after the
    // open.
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
        if (error == platform::kErrAccessDenied) {
            throw ESDAccessDenied(AccessDeniedText(path, true));
        }
        // Only a sharing violation can pass by waiting, so every other error ends the loop at
        // once. With 1 second and pauses of 20 ms there are about 50 attempts at most.
        if (error != platform::kErrSharingViolation) {
            throw ESDOtherError("OpenReadStrm: IO-error:" + std::to_string(error));
        }
        if (Clock::now() >= deadline) {
            throw ESDFileInUse("OpenReadStrm: File in use");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TempFile CreateSibling(const std::string& target, const std::string& tag) {
    platform::RemoveOrphanWorkFiles(target);
    int err = 0;
    platform::WorkFile work = platform::WorkFile::Create(target, tag, err);
    if (!work.IsOpen()) {
        ThrowWrite("cannot create a file beside " + target, target, err);
    }
    return TempFile(std::move(work));
}

TempFile CopyHeldFile(HeldFile& held, const std::string& target, const std::string& tag) {
    TempFile copy = CreateSibling(target, tag);
    const int fd = copy.Work().Fd();
    UntypedFile& f = held.File();
    // The caller may have read from the held file already, so the position is set back to the
    // start.
    f.Seek(0);
    std::vector<char> block(65536);
    std::int64_t left = f.FileSize();
    while (left > 0) {
        // A file of 150000 bytes is read in steps of 65536, 65536 and 18928.
        const auto want = static_cast<std::int32_t>(left < 65536 ? left : 65536);
        const std::int32_t got = f.Read(block.data(), want);
        // Nothing read while bytes are still due means the file ended before its reported size.
        // The exception destroys `copy`, which removes the partial work file.
        if (got <= 0) {
            throw ESDReadError("TPrivDataObj: short read while copying " + target, kReadPastEnd);
        }
        std::int32_t done = 0;
        // write() may take fewer bytes than offered, so the loop goes on from `done` until the
        // block is out. An interrupted call has written nothing and is repeated.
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
    // write() only hands the data to the system's cache. Without the fsync a power failure could
    // lose a copy this function had already reported as made.
    if (::fsync(fd) != 0) {
        ThrowWrite("cannot write the safety copy", copy.Path());
    }
    return copy;
}

void ReplaceFile(TempFile& from, const std::string& to) {
    int err = 0;
    // The `false` lets Replace take over an existing name; PublishNewFile passes `true` to have
    // that refused.
    if (!from.Work().Replace(to, false, err)) {
        ThrowWrite("cannot replace " + to, to, err);
    }
}

bool PublishNewFile(TempFile& from, const std::string& to) {
    int err = 0;
    if (from.Work().Replace(to, true, err)) {
        return true;
    }
    // Another process may have created the name first. That is an answer for the caller, not an
    // error.
    if (err == EEXIST) {
        return false;
    }
    ThrowWrite("cannot create " + to, to, err);
}

bool IsUnfinishedFile(const std::string& fileName) {
    std::error_code ec;
    // With an error code the call does not throw. A missing file sets `ec` and gives false, so it
    // does not count as unfinished.
    const auto size = std::filesystem::file_size(fileName, ec);
    return !ec && size < static_cast<std::uintmax_t>(TStrmDskObj::kHeaderSize);
}

std::string UnfinishedText(const std::string& fileName, const std::string& what) {
    return "Filen " + FileNameOnly(fileName) +
           " er ufuldstændig: den blev ikke skrevet færdig og indeholder ingen data. " + what;
}

std::int64_t DataEnd(TStrmDskObj& strm, std::int64_t fileSize, bool& hasTail) {
    hasTail = false;
    if (fileSize < TStrmDskObj::kHeaderSize + TStrmDskObj::kTrailerSize || !strm.HasTail()) {
        return fileSize;
    }
    // The position is put back after the jump to the trailer, so the caller's reading is not
    // disturbed.
    const std::int32_t pos = strm.GetStrmPos();
    // The trailer fills the last kTrailerSize bytes, and the tail position is the 32-bit number 11
    // bytes into it.
    strm.SetStrmPos(static_cast<std::int32_t>(fileSize - TStrmDskObj::kTrailerSize + 11));
    const std::int64_t tailPos = strm.ReadI32();
    strm.SetStrmPos(pos);
    hasTail = true;
    return tailPos;
}

bool LostItsSections(TStrmDskObj& strm, std::int64_t fileSize) {
    bool hasTail = false;
    // With no bookmarks, a tail directly behind the header (end equal to kHeaderSize) gives false,
    // and one byte of data between them gives true.
    const std::int64_t end = DataEnd(strm, fileSize, hasTail);
    if (!hasTail) {
        return true;
    }
    // A readable tail with no bookmarks is an emptied file only when no object
    // data lies before it; otherwise the tail was lost.
    return strm.BookMarks().Count() == 0 && end > TStrmDskObj::kHeaderSize;
}

namespace {
std::string lostSections(const std::string& fileName) {
    return "Filen " + FileNameOnly(fileName) + " er beskadiget: oversigten over filens blokke mangler. ";
}
} // namespace

std::string DamagedText(const std::string& fileName) {
    return lostSections(fileName) + "Filen bliver ikke gemt.";
}

std::string DamagedReadText(const std::string& fileName, const std::string& what) {
    return lostSections(fileName) + what;
}

bool ReadableHeader(const std::string& headerText, int blockType) {
    // The text is parsed twice because ParsePrvdHeader yields one version per call. For type 6 the
    // file version has to be 100 while the block's own may be 220.
    return AcceptPrvdVersion(ParsePrvdHeader(headerText, 0).version, 0) &&
           AcceptPrvdVersion(ParsePrvdHeader(headerText, blockType).version, blockType);
}

std::string ForeignHeaderText(const std::string& fileName, const std::string& what) {
    return what + " blev ikke gemt: filen " + FileNameOnly(fileName) +
           " er skrevet af et andet program, og programmet ville ikke kunne læse filen bagefter. Filen er "
           "uændret.";
}

} // namespace kursvang::prvd_detail
