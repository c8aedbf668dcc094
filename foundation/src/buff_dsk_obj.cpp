/*
 * Shared file access in three layers. Resetfile and ReWritefile open a file under a sharing mode,
 * wait for one in use within a budget, and attach it to an UntypedFile, which reads and writes at
 * a position it keeps itself. TBuffDskObj puts one buffer over such a file and serves either
 * reading or writing at a time: its owner sets the file and the mode, and flushes before leaving
 * Write mode. CopyFileKeepDate and CutFile build on UntypedFile directly.
 */
#include "kursvang/foundation/buff_dsk_obj.h"

#include "kursvang/platform/atomic_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kursvang {
namespace {

// One value for each thread, so an open on one thread does not change what FileResult tells
// another.
thread_local std::uint8_t t_fileResult = FileOk;

[[noreturn]] void ThrowIo(int err, const std::string& path = {}) {
    const int code = platform::ErrnoToWinError(err, path);
    throw EInOutError("I/O error " + std::to_string(code), code);
}

int CurrentSecond() {
    using namespace std::chrono;
    return static_cast<int>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count() % 60);
}

// Sleeps until the clock second differs from `second`, then takes the new one.
void WaitNextSecond(int& second, std::int32_t& budget) {
    using namespace std::chrono;
    while (CurrentSecond() == second) {
        const auto now = system_clock::now();
        const auto next = time_point_cast<seconds>(now) + seconds(1);
        std::this_thread::sleep_until(next);
    }
    second = CurrentSecond();
    --budget;
}

// On Linux a refused permission (5) is never a file another program holds:
// those are reported as sharing violations by the lock layer.
bool IsHeldCode(int code) {
    return code == 32 || code == 162 || code == 163;
}

// Tries an open until it succeeds, fails for good or uses up the budget, which counts waits for
// the next clock second. A budget of 2 gives two attempts with a wait after each; 0 gives one
// attempt and no wait. A false answer leaves its reason in FileResult, while other errors are
// raised.
template <class OpenFn>
bool SharedOpen(UntypedFile& f, const std::string& fileName, bool forWriting, std::int32_t budget,
                bool notFoundAnswers, OpenFn open) {
    int second = budget > 0 ? CurrentSecond() : 0;
    while (true) {
        int code = 0;
        platform::SharedFile file = open(code);
        if (code == 0) {
            f.Attach(std::move(file));
            t_fileResult = FileOk;
            return true;
        }
        // Resetfile takes a missing file as an ordinary answer; for ReWritefile the same code goes
        // on to RaiseRunError.
        if (code == platform::kErrFileNotFound && notFoundAnswers) {
            t_fileResult = FileNotFound;
            return false;
        }
        if (IsHeldCode(code)) {
            t_fileResult = FileInUse;
            if (budget > 0) {
                WaitNextSecond(second, budget);
                if (budget != 0) {
                    continue;
                }
            }
            return false;
        }
        // Only a refusal on something other than a folder gets the permission text; a folder falls
        // through to the general error.
        std::error_code ec;
        if (code == platform::kErrAccessDenied && !std::filesystem::is_directory(fileName, ec)) {
            throw EAccessDenied(AccessDeniedText(fileName, forWriting), fileName);
        }
        RaiseRunError(code);
    }
}

} // namespace

// ---- UntypedFile --------------------------------------------------------------

void UntypedFile::Attach(platform::SharedFile file) {
    file_ = std::move(file);
    pos_ = 0;
    struct stat st {};
    // The size is read once here and then kept up by Write and Truncate; if fstat fails it counts
    // as 0.
    size_ = fstat(file_.Fd(), &st) == 0 ? st.st_size : 0;
}

platform::SharedFile UntypedFile::Detach() {
    pos_ = 0;
    size_ = 0;
    return std::move(file_);
}

// Repeats short reads, so fewer bytes than asked for mean the end of the file. pos_ moves only
// after the loop, so an error leaves it where it was.
std::int32_t UntypedFile::Read(void* buffer, std::int32_t count) {
    auto* p = static_cast<char*>(buffer);
    std::int32_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(file_.Fd(), p + got, static_cast<std::size_t>(count - got), pos_ + got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIo(errno);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::int32_t>(n);
    }
    pos_ += got;
    return got;
}

void UntypedFile::Write(const void* buffer, std::int32_t count) {
    const auto* p = static_cast<const char*>(buffer);
    std::int32_t put = 0;
    while (put < count) {
        const ssize_t n = ::pwrite(file_.Fd(), p + put, static_cast<std::size_t>(count - put), pos_ + put);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIo(errno);
        }
        if (n == 0) {
            // A write that takes no bytes without an error is reported as a full disk, since
            // repeating it could loop forever.
            ThrowIo(ENOSPC);
        }
        put += static_cast<std::int32_t>(n);
    }
    // Reached only when all bytes are written; after an error part of them may be in the file
    // although pos_ and size_ are unchanged.
    pos_ += put;
    if (pos_ > size_) {
        size_ = pos_;
    }
}

void UntypedFile::Seek(std::int64_t pos) {
    if (pos < 0) {
        ThrowIo(EINVAL);
    }
    pos_ = pos;
}

void UntypedFile::Truncate() {
    // The current position becomes the end of the file; past the old end, the file grows with zero
    // bytes.
    if (::ftruncate(file_.Fd(), pos_) != 0) {
        ThrowIo(errno);
    }
    size_ = pos_;
}

void UntypedFile::Sync() {
    if (::fsync(file_.Fd()) != 0) {
        ThrowIo(errno);
    }
}

// ---- Shared opens -----------------------------------------------------------------

std::string AccessDeniedText(const std::string& fileName, bool forWriting) {
    return forWriting ? "Du har ikke tilladelse til at skrive i filen " + fileName + "."
                      : "Du har ikke tilladelse til at læse filen " + fileName + ".";
}

std::uint8_t FileResult() {
    return t_fileResult;
}

// The index runs over three access modes with four sharing modes each: 6 is 6 / 4 = 1 plus
// sharing[2] = 32, so 33. An index above 11 counts as 0 and gives 64.
std::uint8_t ShareModeFileMode(std::uint8_t shareIndex) {
    static constexpr std::uint8_t sharing[] = {64, 48, 32, 16};
    if (shareIndex > 11) {
        shareIndex = 0;
    }
    return static_cast<std::uint8_t>(shareIndex / 4 + sharing[shareIndex % 4]);
}

bool Resetfile(UntypedFile& f, const std::string& fileName, std::uint8_t shareIndex, std::int32_t budget) {
    platform::Access access{};
    platform::Sharing sharing{};
    platform::ShareIndexToModes(shareIndex, access, sharing);
    return SharedOpen(f, fileName, access != platform::Access::Read, budget, true,
                      [&](int& code) { return platform::SharedFile::Open(fileName, access, sharing, code); });
}

bool ReWritefile(UntypedFile& f, const std::string& fileName, std::int32_t budget) {
    return SharedOpen(f, fileName, true, budget, false,
                      [&](int& code) { return platform::SharedFile::Create(fileName, code); });
}

// ---- TBuffDskObj ------------------------------------------------------------------

TBuffDskObj::TBuffDskObj(std::int32_t size, bool& ok) {
    ok = true;
    // Too large a size sets failed_, as a failed allocation does. A size of 0 or less allocates
    // nothing and is no error.
    if (size > 65535) {
        failed_ = true;
        ok = false;
    } else if (size > 0) {
        try {
            buffer_.resize(static_cast<std::size_t>(size));
            size_ = size;
        } catch (const std::bad_alloc&) {
            failed_ = true;
            ok = false;
        }
    }
}

void TBuffDskObj::SetFile(UntypedFile* file) {
    // Changing the file drops whatever the buffer holds, waiting writes included, and leaves the
    // mode as it is. Setting the same file again changes nothing.
    if (file != file_) {
        index_ = 0;
        fill_ = 0;
        file_ = file;
        bufferPos_ = file ? file->FilePos() : 0;
    }
}

namespace {
std::string ModeName(int mode) {
    switch (mode) {
    case TBuffDskObj::Idle:
        return "Idle mode";
    case TBuffDskObj::Read:
        return "Read mode";
    case TBuffDskObj::Write:
        return "Write mode";
    default:
        return std::to_string(mode) + " mode";
    }
}
} // namespace

void TBuffDskObj::CheckMode(Mode mode) const {
    if (mode != mode_) {
        throw EBuffDskError("TBuffDskObj.CheckMode:IS: " + ModeName(mode_) + " Should be:" + ModeName(mode));
    }
}

void TBuffDskObj::SetMode(Mode mode) {
    if (mode == mode_) {
        return;
    }
    if (file_ != nullptr && !failed_ && size_ > 0) {
        if (mode_ == Write) {
            // Waiting bytes are dropped: owners flush first.
            file_->Seek(bufferPos_);
        } else if (mode_ == Read) {
            // Reading ahead has moved the file past what the caller has consumed, so it is set
            // back. With a buffer of 512 and 100 bytes taken, the file stands at 512 but GetPos
            // gives 100.
            const std::int64_t pos = GetPos();
            file_->Seek(pos);
            bufferPos_ = pos;
        } else {
            bufferPos_ = file_->FilePos();
        }
    }
    index_ = 0;
    fill_ = 0;
    mode_ = mode;
}

// index_ is the 1-based place of the next unread byte, 0 meaning that nothing is loaded, and fill_
// is the number of valid bytes. bufferPos_ is the file position of the first buffered byte. A got
// below count means the end of the file or an object that is not ready.
void TBuffDskObj::ReadBuf(void* buffer, std::int32_t count, std::int32_t& got) {
    got = 0;
    if (!IsReady(true) || count <= 0) {
        return;
    }
    if (size_ == 0) {
        got = file_->Read(buffer, count);
        return;
    }
    if (count > size_) {
        // GetPos is worked out before SeekPos empties the buffer, so the direct read goes on at
        // the caller's position and not after the bytes read ahead.
        SeekPos(GetPos());
        got = file_->Read(buffer, count);
        bufferPos_ = file_->FilePos();
        return;
    }
    CheckMode(Read);
    if (index_ == 0) {
        bufferPos_ = file_->FilePos();
        fill_ = file_->Read(buffer_.data(), size_);
        index_ = 1;
    }
    std::int32_t unread = fill_ - index_ + 1;
    // Moves the unread rest to the front and fills up behind it. With size 10, fill_ 10 and index_
    // 8, a request for 5 finds 3 unread: they move down, bufferPos_ grows by 7 and up to 7 new
    // bytes follow.
    if (unread < count) {
        std::memmove(buffer_.data(), buffer_.data() + index_ - 1, static_cast<std::size_t>(unread));
        bufferPos_ += index_ - 1;
        const std::int32_t n = file_->Read(buffer_.data() + unread, size_ - unread);
        fill_ = unread + n;
        index_ = 1;
        unread = fill_;
    }
    got = unread < count ? unread : count;
    std::memcpy(buffer, buffer_.data() + index_ - 1, static_cast<std::size_t>(got));
    index_ += got;
    // A used-up buffer is marked empty, and bufferPos_ moves to its end so that GetPos stays
    // right.
    if (index_ > fill_) {
        bufferPos_ += fill_;
        index_ = 0;
        fill_ = 0;
    }
}

void TBuffDskObj::WriteBuf(const void* buffer, std::int32_t count, std::int32_t& put) {
    put = 0;
    if (!IsReady(true) || count <= 0) {
        return;
    }
    if (size_ == 0) {
        file_->Write(buffer, count);
        put = count;
        return;
    }
    CheckMode(Write);
    if (count > size_) {
        // Waiting bytes belong before the new ones, so they must reach the file first.
        Flush();
        file_->Write(buffer, count);
        bufferPos_ = file_->FilePos();
        put = count;
        return;
    }
    // A block is not split: with size 10 and 7 bytes waiting, 4 more flush the 7 and then start
    // the buffer anew.
    if (count > size_ - fill_) {
        Flush();
    }
    std::memcpy(buffer_.data() + fill_, buffer, static_cast<std::size_t>(count));
    fill_ += count;
    put = count;
}

// False means that nothing was written, be it for lack of a buffer, a file or waiting bytes; a
// write error is raised instead. The bytes go to the file's own position, so the file must not be
// moved while bytes wait.
bool TBuffDskObj::Flush() {
    if (size_ == 0 || failed_) {
        return false;
    }
    CheckMode(Write);
    if (fill_ == 0 || file_ == nullptr) {
        return false;
    }
    file_->Write(buffer_.data(), fill_);
    fill_ = 0;
    bufferPos_ = file_->FilePos();
    return true;
}

void TBuffDskObj::SeekPos(std::int64_t pos) {
    if (!IsReady(true)) {
        return;
    }
    if (size_ == 0) {
        file_->Seek(pos);
        return;
    }
    // Must come before the seek, or the waiting bytes would land at the new position.
    if (mode_ == Write) {
        Flush();
    }
    file_->Seek(pos);
    index_ = 0;
    fill_ = 0;
    bufferPos_ = pos;
}

// Gives the caller's position, not that of the file: waiting bytes count as written, and bytes
// read ahead but not yet taken do not count.
std::int64_t TBuffDskObj::GetPos() const {
    if (size_ == 0 && !failed_ && file_ != nullptr) {
        return file_->FilePos();
    }
    if (mode_ == Write) {
        return bufferPos_ + fill_;
    }
    if (mode_ == Read && index_ > 0) {
        return bufferPos_ + index_ - 1;
    }
    return bufferPos_;
}

// ---- Copy and cut ---------------------------------------------------------------

bool CopyFileKeepDate(const std::string& source, const std::string& dest, bool raiseErrors) {
    // A missing source gives false even when raiseErrors is set; that flag covers only the errors
    // inside the try block.
    std::error_code ec;
    if (!std::filesystem::exists(source, ec)) {
        return false;
    }
    try {
        if (platform::SameFile(source, dest)) {
            throw ECFOnWriteFileInUse("OpenWriteF:Same file as the source\n\r" + dest);
        }
        UntypedFile src;
        if (!Resetfile(src, source, 0, 0)) {
            if (FileResult() == FileInUse) {
                throw ECFOnReadFileInUse("OpenReadF:File in use\n\r" + source);
            }
            throw ECFOnReadFileNotFound("OpenReadF:File not found\n\r" + source);
        }
        struct stat st {};
        if (fstat(src.Fd(), &st) != 0) {
            ThrowIo(errno);
        }
        // An existing target is held as the create-or-empty open would hold
        // it, so a target another program has open is refused, never replaced
        // under it. The copy is written beside the target and renamed over it
        // once whole: an interrupted copy leaves the old target as it was.
        std::error_code ec;
        UntypedFile heldDest;
        const bool held = std::filesystem::exists(dest, ec) && Resetfile(heldDest, dest, 11, 0);
        // When the target does not exist no second open takes place, and FileResult still holds
        // FileOk from opening the source.
        if (!held && FileResult() == FileInUse) {
            throw ECFOnWriteFileInUse("OpenWriteF:File in use\n\r" + dest);
        }
        platform::RemoveOrphanWorkFiles(dest);
        int err = 0;
        platform::WorkFile work = platform::WorkFile::Create(dest, "", err);
        if (!work.IsOpen()) {
            if (err == EACCES || err == EPERM) {
                throw EAccessDenied(AccessDeniedText(dest, true), dest);
            }
            RaiseRunError(platform::ErrnoToWinError(err, dest));
        }
        char block[2048];
        while (true) {
            const std::int32_t n = src.Read(block, sizeof block);
            if (n == 0) {
                break;
            }
            std::int32_t put = 0;
            while (put < n) {
                const ssize_t w = ::write(work.Fd(), block + put, static_cast<std::size_t>(n - put));
                if (w < 0 && errno == EINTR) {
                    continue;
                }
                if (w <= 0) {
                    ThrowIo(w < 0 ? errno : ENOSPC);
                }
                put += static_cast<std::int32_t>(w);
            }
        }
        src.Close();
        // Set after the last write, because writing would renew the modification time.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (futimens(work.Fd(), times) != 0) {
            ThrowIo(errno);
        }
        // A target that did not exist is created only when nobody made it meanwhile.
        if (!work.Replace(dest, !held, err)) {
            if (err == EEXIST) {
                throw ECFOnWriteFileInUse("OpenWriteF:File in use\n\r" + dest);
            }
            ThrowIo(err, dest);
        }
        return true;
    } catch (...) {
        if (raiseErrors) {
            throw;
        }
        return false;
    }
}

// Removes count bytes at the 0-based pos by moving the tail forward block by block, then shortens
// the file. With size 10000, pos 100 and count 50, blocks are read from 150, 4246 and 8342; the
// last holds 1658 bytes and ends the loop, and the file is cut at 9950. The range must lie within
// the file, as the new length is size - count whatever pos is.
std::int32_t CutFile(UntypedFile& f, std::int32_t pos, std::int32_t count) {
    const std::int64_t size = f.FileSize();
    char block[4096];
    std::int64_t at = pos;
    while (true) {
        f.Seek(at + count);
        // Each block is read whole before it is written further down, so overlapping ranges do no
        // harm.
        const std::int32_t n = f.Read(block, sizeof block);
        f.Seek(at);
        if (n > 0) {
            f.Write(block, n);
        }
        at += n;
        if (n < static_cast<std::int32_t>(sizeof block)) {
            break;
        }
    }
    f.Seek(size - count);
    f.Truncate();
    return count;
}

} // namespace kursvang
