#pragma once
// The untyped file, the shared opens with their retry budget, the read/write
// buffer in front of a file, and the copy and cut routines.

#include "kursvang/foundation/exception.h"
#include "kursvang/platform/file_lock.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kursvang {

/// An input/output error of the file routines, with its Windows-style error number.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int code)
        : Exception(message)
        , Code(code) {}
    int Code;
};

/// A file of 1-byte records: positioned reads and writes on an open descriptor.
/// Errors raise EInOutError. Reading at the end delivers fewer bytes, no error.
class UntypedFile {
public:
    UntypedFile() = default;
    UntypedFile(UntypedFile&&) noexcept = default;
    UntypedFile& operator=(UntypedFile&&) noexcept = default;

    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Path() const { return file_.Path(); }
    int Fd() const { return file_.Fd(); }
    void Attach(platform::SharedFile file);
    platform::SharedFile Detach();
    void Close() noexcept { file_.Close(); }

    /// Reads up to `count` bytes at the position; answers how many were read.
    std::int32_t Read(void* buffer, std::int32_t count);
    /// Writes all `count` bytes at the position.
    void Write(const void* buffer, std::int32_t count);
    void Seek(std::int64_t pos);
    std::int64_t FilePos() const { return pos_; }
    std::int64_t FileSize() const { return size_; }
    /// Cuts the file at the position.
    void Truncate();
    /// Forces the written bytes to the disk.
    void Sync();

private:
    platform::SharedFile file_;
    std::int64_t pos_ = 0;
    std::int64_t size_ = 0;
};

/// An open refused because the user may not read or write the file (or
/// create it in its folder): never a file another program holds.
class EAccessDenied : public EInOutError {
public:
    EAccessDenied(const std::string& message, std::string fileName)
        : EInOutError(message, 5)
        , FileName(std::move(fileName)) {}
    std::string FileName;
};

/// The message of a refused open of `fileName`, for reading or for writing.
std::string AccessDeniedText(const std::string& fileName, bool forWriting);

// ---- Shared opens -----------------------------------------------------------

enum FileResultCode : std::uint8_t { FileOk = 0, FileInUse = 1, FileNotFound = 2 };

/// The result of the calling thread's last shared open.
std::uint8_t FileResult();

/// Opens an existing file with the access and sharing of the share-mode index
/// (0..11 = 4 x access + sharing). A file held by others is retried: budget 0
/// gives one attempt; N gives N attempts, each failed one followed by a sleep
/// to the next change of the clock second. A missing file answers false at once
/// (FileResult 2); a file the user may not open raises EAccessDenied at once
/// (a permission does not change by waiting); other errors raise "RunError:" + code.
bool Resetfile(UntypedFile& f, const std::string& fileName, std::uint8_t shareIndex, std::int32_t budget);
/// Creates the file or empties it, opened for reading and writing without
/// sharing, with the same retry rule; a file or folder the user may not write
/// raises EAccessDenied; every other error other than "held" raises
/// "RunError:" + code (3 for a missing folder).
bool ReWritefile(UntypedFile& f, const std::string& fileName, std::int32_t budget);
/// The platform file mode of the share-mode table (access 0..2 plus 64, 48, 32 or 16).
std::uint8_t ShareModeFileMode(std::uint8_t shareIndex);

// ---- Buffer -------------------------------------------------------------------

class EBuffDskError : public Exception {
public:
    using Exception::Exception;
};

/// A read/write buffer in front of an untyped file (at most 65535 bytes; 0 is unbuffered).
class TBuffDskObj {
public:
    enum Mode : std::uint8_t { Idle = 0, Read = 1, Write = 2 };

    TBuffDskObj(std::int32_t size, bool& ok);
    void SetFile(UntypedFile* file);
    void SetMode(Mode mode);
    Mode GetMode() const { return mode_; }
    void CheckMode(Mode mode) const;
    bool IsReady(bool forFile) const { return !failed_ && (!forFile || file_ != nullptr); }
    void ReadBuf(void* buffer, std::int32_t count, std::int32_t& got);
    void WriteBuf(const void* buffer, std::int32_t count, std::int32_t& put);
    /// The common case of ReadBuf, done inline: all `count` bytes come from the
    /// buffer and leave at least one byte in it. False (nothing read) otherwise.
    bool ReadBuffered(void* buffer, std::int32_t count) {
        if (mode_ != Read || index_ == 0 || failed_ || count <= 0 || fill_ - index_ + 1 <= count) {
            return false;
        }
        std::memcpy(buffer, buffer_.data() + index_ - 1, static_cast<std::size_t>(count));
        index_ += count;
        return true;
    }
    /// The common case of WriteBuf, done inline: the bytes fit in the buffer.
    /// False (nothing written) otherwise.
    bool WriteBuffered(const void* buffer, std::int32_t count) {
        if (mode_ != Write || failed_ || file_ == nullptr || count <= 0 || count > size_ - fill_) {
            return false;
        }
        std::memcpy(buffer_.data() + fill_, buffer, static_cast<std::size_t>(count));
        fill_ += count;
        return true;
    }
    void SeekPos(std::int64_t pos);
    std::int64_t GetPos() const;
    bool Flush();
    std::int32_t BufferSize() const { return size_; }

private:
    Mode mode_ = Idle;
    std::vector<std::uint8_t> buffer_;
    UntypedFile* file_ = nullptr;
    std::int32_t size_ = 0;
    std::int32_t index_ = 0; // 1-based next byte in Read mode; 0 when empty
    std::int32_t fill_ = 0;
    bool failed_ = false;
    std::int64_t bufferPos_ = 0;
};

// ---- Copy and cut ---------------------------------------------------------------

class ECopyFile : public Exception {
public:
    using Exception::Exception;
};
class ECFOnWrite : public ECopyFile {
public:
    using ECopyFile::ECopyFile;
};
class ECFOnWriteFileInUse : public ECFOnWrite {
public:
    using ECFOnWrite::ECFOnWrite;
};
class ECFOnRead : public ECopyFile {
public:
    using ECopyFile::ECopyFile;
};
class ECFOnReadFileInUse : public ECFOnRead {
public:
    using ECFOnRead::ECFOnRead;
};
class ECFOnReadFileNotFound : public ECFOnRead {
public:
    using ECFOnRead::ECFOnRead;
};

/// Copies `source` to `dest` in 2048-byte blocks and gives `dest` the source's
/// modification time. False when the source does not exist. A copy onto the
/// source itself (another spelling of the same file) is refused. The copy is
/// written beside `dest` and renamed over it once whole (an interrupted copy
/// leaves the old `dest`), keeping `dest`'s permissions; a `dest` another
/// program holds raises ECFOnWriteFileInUse and stays. With `raiseErrors` the
/// errors pass to the caller; without it they answer false.
bool CopyFileKeepDate(const std::string& source, const std::string& dest, bool raiseErrors);

/// Removes the `count` bytes at `pos` from an open file by shifting the rest
/// down in 4096-byte blocks, then shortens the file. Answers `count`.
std::int32_t CutFile(UntypedFile& f, std::int32_t pos, std::int32_t count);

} // namespace kursvang
