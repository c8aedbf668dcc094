/*
 * Reads and writes a stream file made of a fixed header, a run of records that each start with a
 * numeric id, and a tail that lists named bookmarks. Bytes pass through a buffer object onto
 * file_. Writing and updating go to a work file, which replaces the target when the stream closes;
 * an abort drops it and leaves the target as it was. Opening for reading loads the tail, and
 * closing writes it back if it was cut. The mode, the buffer, the in-memory tail and the work file
 * are shared by nearly all methods, so the order open, use, close or abort matters.
 */
#include "kursvang/foundation/strm_dsk_obj.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/platform/atomic_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kursvang {
namespace {

// The leading byte is the length of the nine letters after it. The literal is split because D is a
// hex digit and would otherwise be taken into the escape. Comparisons and copies use 10 bytes,
// without the closing zero.
constexpr char kHeadMagic[] = "\x09"
                              "DSTRMHEAD";
constexpr char kTailMagic[] = "\x09"
                              "DSTRMTAIL";
// Lower limit for the size of a tail record. ReadTrailer uses it to refuse a tail position too
// near the end: in a file of 1000 bytes the tail may start at 976 at the latest.
constexpr std::int32_t kMinTailRecord = 9 + 15;

std::string Code(int c) {
    return std::to_string(c);
}

using HeaderBytes = std::array<std::uint8_t, TStrmDskObj::kHeaderSize>;

// A header with the magic and version and no text.
void ClearHeader(HeaderBytes& h) {
    h.fill(0);
    std::memcpy(h.data(), kHeadMagic, 10);
    h[10] = 100;
}

// Puts the user text (at most 255 Windows-1252 bytes) into the header.
void PutHeaderText(HeaderBytes& h, const std::string& userText) {
    std::string text = Utf8ToCp1252(userText);
    // The length is stored in one byte. The cut comes after the conversion, so it counts
    // Windows-1252 bytes and cannot split a UTF-8 character.
    if (text.size() > 255) {
        text.resize(255);
    }
    // Layout: magic in bytes 0 to 9, version in 10 and 11, text length in 12, text from 13 on.
    h[12] = static_cast<std::uint8_t>(text.size());
    std::memcpy(h.data() + 13, text.data(), text.size());
}

// Gives a setting of the stream (share mode, buffer size) another value for
// the length of a scope; the old value returns however the scope is left.
template <class T>
class SetForScope {
public:
    // The old value is saved before the new one is set. The setting must outlive this object,
    // because the destructor writes to it.
    SetForScope(T& setting, T value)
        : setting_(setting)
        , saved_(setting) {
        setting_ = value;
    }
    ~SetForScope() { setting_ = saved_; }
    // A copy would restore the setting a second time, perhaps after someone else had changed it.
    SetForScope(const SetForScope&) = delete;
    SetForScope& operator=(const SetForScope&) = delete;

private:
    T& setting_;
    T saved_;
};

// Creates and holds a new work file beside `target` that will later replace it.
platform::WorkFile CreateWorkFile(const std::string& target) {
    int err = 0;
    platform::WorkFile work = platform::WorkFile::Create(target, "", err);
    if (!work.IsOpen()) {
        const int code = platform::ErrnoToWinError(err, target);
        // Missing rights get their own exception type, so that callers can tell them from other
        // failures, which carry the error code.
        if (code == platform::kErrAccessDenied) {
            throw ESDAccessDenied(AccessDeniedText(target, true));
        }
        throw ESDWriteError("TStrmDskObj: cannot create a work file: IO-error:" + Code(code), code);
    }
    return work;
}

// A descriptor of the work file for the stream's file routines; the work file
// stays held through its own descriptor.
platform::SharedFile WorkDescriptor(const platform::WorkFile& work) {
    // The duplicate can be closed without closing the WorkFile, which Commit relies on when it
    // closes file_ before replacing the target. Both descriptors share one file offset. The
    // close-on-exec form keeps the duplicate out of started programs.
    const int fd = ::fcntl(work.Fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        const int code = platform::ErrnoToWinError(errno);
        throw ESDWriteError("TStrmDskObj: cannot open a work file: IO-error:" + Code(code), code);
    }
    return platform::SharedFile::Adopt(fd, work.Path(), platform::Access::ReadWrite);
}

} // namespace

TStrmDskObj::TStrmDskObj()
    : tail_(std::make_unique<TStrmTail>()) {
    ClearHeader(header_);
    PutHeaderText(header_, "DEFAULT TSTRMHEADREC.USERSTR");
}

// Closes an open stream as CloseStrm would, but lets no exception out, since one leaving a
// destructor would end the program. A caller who needs to know whether the file was saved must
// call CloseStrm.
TStrmDskObj::~TStrmDskObj() {
    if (mode_ == Closed) {
        return;
    }
    // Comparing with the count at opening tells a new exception from one already under way. A
    // stream opened during unwinding has 1 at both points and is closed normally; with 0 at
    // opening and 1 here it is aborted.
    if (std::uncaught_exceptions() > uncaughtAtOpen_) {
        AbortStrm(); // never let a half-written file replace the good one
        return;
    }
    try {
        CloseStrm();
    } catch (...) {
        AbortStrm();
    }
}

// ---- Opening and closing ------------------------------------------------------------------

void TStrmDskObj::MakeBuffer(TBuffDskObj::Mode mode) {
    // Falls back to a buffer of size 0 if the wanted size cannot be had. The buffer keeps a
    // pointer to the member file_, so file_ may get another file assigned, but its buffer must
    // then be made anew.
    bool ok = false;
    buffer_ = std::make_unique<TBuffDskObj>(BufferSize, ok);
    if (!ok) {
        buffer_ = std::make_unique<TBuffDskObj>(0, ok);
    }
    buffer_->SetFile(&file_);
    buffer_->SetMode(mode);
}

// Common last step of opening; file_ must already be attached, because the new buffer works on it.
// Bookmarks of an earlier session are dropped here and not at closing.
void TStrmDskObj::BeginSession(Mode mode, std::int64_t sizeAtOpen) {
    sizeAtOpen_ = sizeAtOpen;
    mode_ = mode;
    uncaughtAtOpen_ = std::uncaught_exceptions();
    nesting_ = 0;
    MakeBuffer(mode == WriteMode ? TBuffDskObj::Write : TBuffDskObj::Read);
    tail_ = std::make_unique<TStrmTail>();
}

void TStrmDskObj::EnsureBufferMode(TBuffDskObj::Mode mode) {
    if (buffer_->GetMode() == mode) {
        return;
    }
    // Pending bytes must reach the file before the buffer is used for reading.
    if (buffer_->GetMode() == TBuffDskObj::Write) {
        buffer_->Flush();
    }
    buffer_->SetMode(mode);
}

// Opens the file, turns errors into the stream's own exception types and loads the tail. With
// strict set, remaining errors are wrapped as ESDOtherError; otherwise they pass unchanged. The
// file check comes first, so a missing file is reported as such even if the stream is already
// open.
void TStrmDskObj::OpenReadCommon(const std::string& fileName, bool strict) {
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) {
        throw ESDFileNotFound("\n\rOpenReadStrm: File not found:\n\r" + fileName + "\n\r");
    }
    if (mode_ != Closed) {
        throw ESDIsOpen("OpenReadStrm: Stream already open");
    }
    bool opened = false;
    try {
        opened = Resetfile(file_, fileName, ShareMode, ReadRetries);
    } catch (const EStrmDskError&) {
        throw;
    } catch (const EAccessDenied& e) {
        throw ESDAccessDenied(e.what());
    } catch (const Exception& e) {
        if (strict) {
            throw ESDOtherError(std::string("OpenReadStrm: ") + e.what());
        }
        throw;
    }
    // The file can vanish or be locked between the existence check and the opening, so both
    // outcomes are told apart again here.
    if (!opened) {
        if (FileResult() == FileInUse) {
            throw ESDFileInUse("OpenReadStrm: File in use");
        }
        throw ESDFileNotFound("OpenReadStrm: File not found");
    }
    fileName_ = fileName;
    // ReadTail needs the mode and the buffer that BeginSession sets up, so this order is fixed.
    BeginSession(ReadMode, file_.FileSize());
    ReadTail();
}

void TStrmDskObj::OpenReadStrm(const std::string& fileName) {
    OpenReadCommon(fileName, false);
}

void TStrmDskObj::OpenReadStrmEx(const std::string& fileName) {
    OpenReadCommon(fileName, true);
}

// Opens in read mode and, for share modes 4 to 11, moves straight to a working copy, so changes do
// not touch the original before CloseStrm. Other share modes leave a plain read session. The given
// share mode stays in ShareMode afterwards.
void TStrmDskObj::OpenUpdate(const std::string& fileName, std::uint8_t shareMode) {
    ShareMode = shareMode;
    OpenReadStrm(fileName);
    if (shareMode < 4 || shareMode > 11) {
        return;
    }
    try {
        std::int32_t tailPos = 0;
        if (ReadTrailer(tailPos)) {
            // The copy stops where the old tail starts, so new records can follow the data
            // directly. The flag makes CloseStrm append the tail again.
            BeginWorkingCopy(tailPos);
            tailCut_ = true;
        } else {
            // Without a tail the whole file is copied, and closing adds none unless one is asked
            // for.
            BeginWorkingCopy(file_.FileSize());
        }
    } catch (...) {
        AbortStrm();
        throw;
    }
}

void TStrmDskObj::OpenWriteStrm(const std::string& fileName) {
    if (mode_ != Closed) {
        throw ESDIsOpen("OpenWriteStrm: Stream already open");
    }
    // An existing file is locked (without emptying it) for as long as the new
    // one is written. A new file gets no placeholder under its name: it
    // appears there only complete, when the stream closes.
    bool locked = false;
    newTarget_ = false;
    try {
        std::error_code ec;
        if (std::filesystem::exists(fileName, ec)) {
            // The descriptor in original_ is kept for its lock and is not written through.
            locked = Resetfile(original_, fileName, 11, WriteRetries);
            // The file may have been removed since the check above; it is then treated as new.
            // Here locked just means that writing may go on.
            if (!locked && FileResult() == FileNotFound) {
                locked = newTarget_ = true;
            }
        } else {
            locked = newTarget_ = true;
        }
    } catch (const EStrmDskError&) {
        throw;
    } catch (const EAccessDenied& e) {
        throw ESDAccessDenied(e.what());
    } catch (const Exception& e) {
        throw ESDOtherError(std::string("OpenWriteStrm: ") + e.what());
    }
    if (!locked) {
        throw ESDFileInUse("OpenWriteStrm: File in use");
    }
    fileName_ = fileName;
    try {
        // Leftover work files are cleared before the new one is created, so that this call does
        // not remove its own.
        platform::RemoveOrphanWorkFiles(fileName);
        work_ = CreateWorkFile(fileName);
        file_.Attach(WorkDescriptor(work_));
    } catch (const ESDWriteError& e) {
        Discard();
        // As the create-or-empty open reports a folder that is missing or a
        // name that cannot be made.
        throw ESDOtherError("OpenWriteStrm: RunError:" + Code(e.Code));
    } catch (...) {
        Discard();
        throw;
    }
    tailCut_ = false;
    BeginSession(WriteMode, 0);
}

// Writes into a work file that the caller owns. The stream uses a duplicate descriptor, empties
// the file first, and at closing syncs it without putting it in place of any target; that step
// stays with the caller.
void TStrmDskObj::OpenWriteInto(const platform::WorkFile& work) {
    if (mode_ != Closed) {
        throw ESDIsOpen("OpenWriteStrm: Stream already open");
    }
    file_.Attach(WorkDescriptor(work));
    if (::ftruncate(file_.Fd(), 0) != 0) {
        const int code = platform::ErrnoToWinError(errno, work.Path());
        file_.Close();
        throw ESDWriteError("OpenWriteStrm: IO-error:" + Code(code), code);
    }
    file_.Attach(file_.Detach());
    fileName_ = work.Path();
    // Tells Commit to skip the replacement, as work_ is not open in this kind of session.
    intoCallersWork_ = true;
    tailCut_ = false;
    BeginSession(WriteMode, 0);
}

// Switches an open stream from the original file to a new work file that starts with the first
// keepBytes bytes. If a work file is already open the call does nothing, and keepBytes is then
// ignored. On failure both files are closed, so the stream must be aborted.
void TStrmDskObj::BeginWorkingCopy(std::int64_t keepBytes) {
    if (work_.IsOpen()) {
        return;
    }
    // Flushed first, so that the copied bytes include pending writes.
    if (buffer_->GetMode() == TBuffDskObj::Write) {
        buffer_->Flush();
    }
    const std::int64_t logical = buffer_->GetPos();
    const TBuffDskObj::Mode mode = buffer_->GetMode();
    UntypedFile work;
    try {
        platform::RemoveOrphanWorkFiles(fileName_);
        work_ = CreateWorkFile(fileName_);
        work.Attach(WorkDescriptor(work_));
        // The original stays open as the source for CopyRange, and its lock lasts until Commit or
        // Discard.
        original_ = std::move(file_);
        file_ = std::move(work);
        CopyRange(original_, 0, keepBytes);
    } catch (...) {
        Discard();
        throw;
    }
    // A new buffer is needed because the old one belongs to the original's contents. The position
    // is kept but limited to the copied part: with keepBytes 300, position 500 becomes 300 and
    // position 120 stays.
    MakeBuffer(mode);
    buffer_->SeekPos(logical < keepBytes ? logical : keepBytes);
}

// Appends the bytes from start up to, but not including, end to file_. It works on the files
// directly and past the buffer, so callers must set the stream position again before they use the
// buffer. An empty range copies nothing.
void TStrmDskObj::CopyRange(UntypedFile& from, std::int64_t start, std::int64_t end) {
    std::vector<char> block(65536);
    from.Seek(start);
    file_.Seek(file_.FileSize());
    std::int64_t left = end - start;
    while (left > 0) {
        // A range of 150000 bytes is asked for as 65536, 65536 and 18928. A short read is fine,
        // since only the bytes received are subtracted.
        const auto want = static_cast<std::int32_t>(left < 65536 ? left : 65536);
        const std::int32_t got = from.Read(block.data(), want);
        // A source that ends too early must fail here; the loop would otherwise not finish, or the
        // copy would lack data.
        if (got <= 0) {
            throw ESDReadError("TStrmDskObj.Read: IO-error:" + Code(kReadPastEnd), kReadPastEnd);
        }
        file_.Write(block.data(), got);
        left -= got;
    }
}

// Makes the written bytes final. For the stream's own work file this means putting it in place of
// fileName_; for a caller's work file it means a sync and a close.
void TStrmDskObj::Commit() {
    if (buffer_ && buffer_->GetMode() == TBuffDskObj::Write) {
        buffer_->Flush();
    }
    if (intoCallersWork_) {
        try {
            file_.Sync();
        } catch (const EInOutError& e) {
            throw ESDWriteError("TStrmDskObj.CloseStrm: IO-error:" + Code(e.Code), e.Code);
        }
        intoCallersWork_ = false;
        file_.Close();
        return;
    }
    file_.Close();
    int err = 0;
    // For a new target the replacement fails with EEXIST if the name has come into use meanwhile,
    // so another writer's file is not overwritten.
    if (!work_.Replace(fileName_, newTarget_, err)) {
        if (err == EEXIST) {
            // Another writer created the file while this one wrote it.
            throw ESDFileInUse("OpenWriteStrm: File in use");
        }
        const int code = platform::ErrnoToWinError(err, fileName_);
        if (code == platform::kErrAccessDenied) {
            throw ESDAccessDenied(AccessDeniedText(fileName_, true));
        }
        throw ESDWriteError("TStrmDskObj.CloseStrm: IO-error:" + Code(code), code);
    }
    newTarget_ = false;
    // Closed after the replacement, so the lock on the old file covers the whole change.
    original_.Close();
}

// Drops the stream's own work file and releases the lock; the target keeps its old contents. A
// caller's work file is only let go of. The mode is not changed, so CloseFiles must follow to end
// the session.
void TStrmDskObj::Discard() noexcept {
    file_.Close();
    intoCallersWork_ = false;
    work_.Discard();
    newTarget_ = false;
    original_.Close();
}

// Ends the session without saving anything. The tail and the file name are left in memory until
// the next opening.
void TStrmDskObj::CloseFiles() noexcept {
    file_.Close();
    original_.Close();
    buffer_.reset();
    mode_ = Closed;
    tailCut_ = false;
    nesting_ = 0;
    loadLevel_ = 0;
}

// Saves and closes; on a closed stream it does nothing. If saving fails, the work file is dropped
// and the stream still ends up closed before the exception goes on, so a second call is harmless.
void TStrmDskObj::CloseStrm() {
    if (mode_ == Closed) {
        return;
    }
    try {
        if (mode_ == WriteMode) {
            // The flush makes FileSize count pending bytes. The tail then goes to the real end of
            // the file, even if the caller had moved the position back.
            buffer_->Flush();
            buffer_->SeekPos(file_.FileSize());
            // Set before Save, since readers find the tail through the position stored at the end
            // of the file.
            tail_->TailPos = GetStrmPos();
            tail_->Save(*this);
            buffer_->Flush();
            Commit();
        } else if (work_.IsOpen()) {
            if (tailCut_) {
                WriteTail(); // an update never leaves the file without its tail
            }
            Commit();
        }
    } catch (const EInOutError& e) {
        Discard();
        CloseFiles();
        throw ESDWriteError("TStrmDskObj.CloseStrm: IO-error:" + Code(e.Code), e.Code);
    } catch (...) {
        Discard();
        CloseFiles();
        throw;
    }
    CloseFiles();
}

// Can be called in any state, also after a failed close or on a closed stream.
void TStrmDskObj::AbortStrm() noexcept {
    Discard();
    CloseFiles();
}

// ---- Header --------------------------------------------------------------------------------

std::string TStrmDskObj::ReadHeaderStr() {
    // The header is read at the current position, so this belongs directly after opening.
    if (mode_ != ReadMode) {
        throw ESDNotReadMode("TStrmDskObj.ReadHeaderStr: Not in readmode");
    }
    std::array<std::uint8_t, kHeaderSize> h{};
    try {
        Read(h.data(), kHeaderSize);
    } catch (const ESDReadError& e) {
        // A file shorter than the header is reported as an invalid header and not as a read error.
        if (e.Code == kReadPastEnd) {
            throw ESDInvalidHeader("TStrmDskObj.ReadHeaderStr: Invalid stream header");
        }
        throw;
    }
    if (std::memcmp(h.data(), kHeadMagic, 10) != 0 || h[10] != 100 || h[11] != 0) {
        throw ESDInvalidHeader("TStrmDskObj.ReadHeaderStr: Invalid stream header");
    }
    // Taken over after the check, so a bad header does not replace the one held in memory.
    header_ = h;
    return Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(h.data()) + 13, h[12]));
}

// Writes at the current position and so must come before the first record. Bookmark positions
// inside the header are refused when the file is read.
void TStrmDskObj::WriteHeaderStr(const std::string& userText) {
    if (mode_ != WriteMode) {
        throw ESDNotWriteMode("TStrmDskObj.WriteHeaderStr: Not in write mode");
    }
    ClearHeader(header_);
    PutHeaderText(header_, userText);
    Write(header_.data(), kHeaderSize);
}

std::string TStrmDskObj::ReadFileHeaderStr(const std::string& fileName) {
    // Opened outside the try block: if the stream is already in use, the resulting exception must
    // not abort that session.
    OpenReadStrm(fileName);
    std::string text;
    try {
        text = ReadHeaderStr();
    } catch (...) {
        AbortStrm();
        throw;
    }
    CloseStrm();
    return text;
}

// Changes the user text of an existing file. The old header is read first, so that only the length
// byte and the text bytes change and the rest is written back as it was.
void TStrmDskObj::WriteFileHeaderStr(const std::string& fileName, const std::string& userText) {
    if (mode_ != Closed) {
        throw ESDIsOpen("TStrmDskObj.WriteFileHeaderStr: Not in closed mode");
    }
    // Share mode 11 and buffer size 0 hold for this call; the caller's settings return on success
    // and on failure.
    const SetForScope<std::uint8_t> share(ShareMode, 11);
    const SetForScope<std::uint16_t> buffer(BufferSize, 0);
    try {
        OpenReadStrm(fileName);
        HeaderBytes h{};
        Read(h.data(), kHeaderSize);
        PutHeaderText(h, userText);
        SetStrmPos(0);
        Write(h.data(), kHeaderSize);
        CloseStrm();
    } catch (...) {
        AbortStrm();
        throw;
    }
}

// ---- Raw bytes ----------------------------------------------------------------------------

void TStrmDskObj::ReadThroughBuffer(void* buffer, std::int32_t count) {
    if (mode_ != ReadMode) {
        throw ESDNotReadMode("TStrmDskObj.Read: Not in readmode");
    }
    if (buffer_->GetMode() != TBuffDskObj::Read) {
        EnsureBufferMode(TBuffDskObj::Read);
    }
    std::int32_t got = 0;
    try {
        buffer_->ReadBuf(buffer, count, got);
    } catch (const EInOutError& e) {
        throw ESDReadError("TStrmDskObj.Read: IO-error:" + Code(e.Code), e.Code);
    }
    if (got < count) {
        // The file ends inside a record: nothing may load half-filled.
        std::memset(static_cast<char*>(buffer) + got, 0, static_cast<std::size_t>(count - got));
        throw ESDReadError("TStrmDskObj.Read: IO-error:" + Code(kReadPastEnd), kReadPastEnd);
    }
}

// Writing is also allowed in read mode if CanWriteInReadMode agrees; updates of an existing file
// depend on that.
void TStrmDskObj::WriteThroughBuffer(const void* buffer, std::int32_t count) {
    if (mode_ != WriteMode && !(mode_ == ReadMode && CanWriteInReadMode())) {
        throw ESDNotWriteMode("TStrmDskObj.Write: Not in writemode");
    }
    if (buffer_->GetMode() != TBuffDskObj::Write) {
        EnsureBufferMode(TBuffDskObj::Write);
    }
    std::int32_t put = 0;
    try {
        buffer_->WriteBuf(buffer, count, put);
    } catch (const EInOutError& e) {
        throw ESDWriteError("TStrmDskObj.Write: IO-error:" + Code(e.Code), e.Code);
    }
}

std::int32_t TStrmDskObj::GetStrmPos() const {
    if (mode_ == Closed) {
        throw ESDNotOpen("TStrmDskObj.GetStrmPos: Streamfile not open");
    }
    // The buffer's position is the one that counts; the file's own offset can differ from it while
    // data is buffered.
    return static_cast<std::int32_t>(buffer_->GetPos());
}

void TStrmDskObj::SetStrmPos(std::int32_t pos) {
    if (mode_ == Closed) {
        throw ESDNotOpen("TStrmDskObj.SetStrmPos: Streamfile not open");
    }
    try {
        buffer_->SeekPos(pos);
    } catch (const EInOutError& e) {
        throw ESDPosError("TStrmDskObj.SetStrmPos: IO-error:" + Code(e.Code), e.Code);
    }
}

// Bytes between the position and the end of the file, tail included. A closed stream gives 0. The
// flush matters because pending bytes are missing from FileSize.
std::int64_t TStrmDskObj::Remaining() const {
    if (mode_ == Closed) {
        return 0;
    }
    if (buffer_->GetMode() == TBuffDskObj::Write) {
        buffer_->Flush();
    }
    return file_.FileSize() - buffer_->GetPos();
}

// Checks a length taken from the file before memory is reserved for it, so a damaged length field
// fails here instead of causing a huge allocation.
void TStrmDskObj::CheckAvailable(std::int64_t count) const {
    if (count < 0 || count > Remaining()) {
        throw ESDReadError("TStrmDskObj.Read: IO-error:" + Code(kReadPastEnd), kReadPastEnd);
    }
}

// ---- Typed fields --------------------------------------------------------------------------

std::string TStrmDskObj::ReadShortStr() {
    const std::uint8_t len = ReadU8();
    return Cp1252ToUtf8(ReadBytes(len));
}

// Reads a field of fixed width: capacity plus one bytes are used up whatever the text length, so
// the next field starts at the right place.
std::string TStrmDskObj::ReadShortStrField(std::uint8_t capacity) {
    const std::string raw = ReadBytes(capacity + 1);
    // A length byte above the capacity is cut down to it: with capacity 10, a stored 200 gives 10
    // characters.
    const std::size_t len = std::min<std::size_t>(static_cast<std::uint8_t>(raw[0]), capacity);
    return Cp1252ToUtf8(raw.substr(1, len));
}

std::string TStrmDskObj::ReadBytes(std::int32_t count) {
    // Zero returns an empty string without touching the stream. A negative count goes to
    // CheckAvailable, which throws for it.
    if (count <= 0) {
        if (count < 0) {
            CheckAvailable(count);
        }
        return {};
    }
    CheckAvailable(count);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    Read(bytes.data(), count);
    return bytes;
}

// Takes up one byte plus the text, without padding. The capacity counts Windows-1252 bytes:
// "Ændring" is 8 bytes in UTF-8 but needs 7 here.
void TStrmDskObj::WriteShortStr(const std::string& utf8, std::uint8_t capacity) {
    std::string cp = Utf8ToCp1252(utf8);
    if (cp.size() > capacity) {
        cp.resize(capacity);
    }
    WriteU8(static_cast<std::uint8_t>(cp.size()));
    WriteBytes(cp);
}

void TStrmDskObj::WriteShortStrField(const std::string& utf8, std::uint8_t capacity) {
    std::string cp = Utf8ToCp1252(utf8);
    if (cp.size() > capacity) {
        cp.resize(capacity);
    }
    // Zero padding gives each field the same width: "abc" with capacity 5 is stored as 3, a, b, c,
    // 0, 0. ReadShortStrField needs the same capacity to read it.
    std::string field(static_cast<std::size_t>(capacity) + 1, '\0');
    field[0] = static_cast<char>(cp.size());
    std::memcpy(field.data() + 1, cp.data(), cp.size());
    WriteBytes(field);
}

// ---- Records --------------------------------------------------------------------------------

std::unique_ptr<TObjStrmBase> TStrmDskObj::ReadRecord(const char* routine, bool checkId,
                                                      std::uint16_t expectedId) {
    // Records can contain records, and each level is a nested call. The limit stops a damaged file
    // from using up the call stack.
    if (nesting_ >= kMaxNesting) {
        throw ESDReadError(std::string(routine) + "Records nested too deep", kReadPastEnd);
    }
    // The position is fetched only if it is needed, for stepping back or for the trace.
    const std::int64_t start = (checkId || loadTxt_ != nullptr) ? GetStrmPos() : 0;
    const std::uint16_t id = ReadU16();
    if (checkId && id != expectedId) {
        // Steps back to the id, so the caller can catch the exception and read the same record in
        // another way.
        SetStrmPos(static_cast<std::int32_t>(start));
        throw ESDIdWrong(std::string(routine) + "ID wrong:RegId=" + std::to_string(expectedId), id);
    }
    if (loadTxt_ != nullptr) {
        // Traced before the record is loaded, so an id whose loading fails still appears in the
        // trace.
        WrLoadTxt(start, id);
        ++loadLevel_;
    }
    ++nesting_;
    // Undoes the level on each way out, exceptions included. The test for above zero is needed
    // because SetLoadTxt can reset the level while a record is being loaded.
    struct Level {
        TStrmDskObj& s;
        ~Level() {
            --s.nesting_;
            if (s.loadTxt_ != nullptr && s.loadLevel_ > 0) {
                --s.loadLevel_;
            }
        }
    } level{*this};
    std::unique_ptr<TObjStrmBase> obj = CreateObjById(id);
    // The hook runs before the check for an unknown id, so it also runs when no object was made.
    if (AfterReadHook) {
        AfterRead();
    }
    if (!obj) {
        throw ESDIdNotFound(std::string(routine) + "ID not found:" + std::to_string(id), id);
    }
    return obj;
}

std::unique_ptr<TObjStrmBase> TStrmDskObj::ReadNext() {
    return ReadRecord("TStrmDskObj.ReadNext: ", false, 0);
}

std::unique_ptr<TObjStrmBase> TStrmDskObj::ReadNextID(std::uint16_t expectedId) {
    return ReadRecord("TStrmDskObj.ReadNextID: ", true, expectedId);
}

namespace {
// Plain ASCII text is stored as it stands (as TObjString stores it).
bool PlainAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}
} // namespace

// Gives the same value as reading a string record, without building the object. A trace or an
// after-read hook needs the full path through ReadRecord, so the shortcut is taken only without
// them. Changes to the nesting check or the id check in ReadRecord must be repeated here.
std::string TStrmDskObj::ReadObjStringValue() {
    if (loadTxt_ != nullptr || AfterReadHook) {
        return ReadObj<TObjString>(112)->GetValue();
    }
    // ReadNextID(112) and TObjString::Load, step by step.
    if (nesting_ >= kMaxNesting) {
        throw ESDReadError("TStrmDskObj.ReadNextID: Records nested too deep", kReadPastEnd);
    }
    const std::int32_t start = GetStrmPos();
    const std::uint16_t id = ReadU16();
    if (id != 112) {
        SetStrmPos(start);
        throw ESDIdWrong("TStrmDskObj.ReadNextID: ID wrong:RegId=112", id);
    }
    const std::int32_t len = ReadI32();
    // A zero or negative length gives an empty string, and no further bytes are read.
    if (len <= 0) {
        return {};
    }
    std::string raw = ReadBytes(len);
    // ASCII bytes are the same in Windows-1252 and UTF-8, so the conversion can be skipped.
    if (PlainAscii(raw)) {
        return raw;
    }
    return Cp1252ToUtf8(raw);
}

// Counterpart of ReadObjStringValue. Text beyond ASCII goes through TObjString because it must be
// converted, and so does traced output. On the short path "abc" takes 9 bytes: 2 for the id, 4 for
// the length, 3 for the text.
void TStrmDskObj::WriteObjStringValue(const std::string& value) {
    if (saveTxt_ != nullptr || !PlainAscii(value)) {
        TObjString(value).Save(*this);
        return;
    }
    WriteU16(112);
    WriteI32(static_cast<std::int32_t>(value.size()));
    WriteBytes(value);
}

// Reads what WriteObj wrote: a TObjNil record stands for a null pointer and comes back as one. A
// list can thus hold empty places without losing count.
std::unique_ptr<TObjStrmBase> TStrmDskObj::ReadObjOrNil() {
    std::unique_ptr<TObjStrmBase> obj = ReadNext();
    if (IsExactClass<TObjNil>(obj.get())) {
        obj.reset();
    }
    return obj;
}

void TStrmDskObj::WriteObj(const TObjStrmBase* obj) {
    if (obj != nullptr) {
        obj->Save(*this);
    } else {
        TObjNil().Save(*this);
    }
}

// Loads the body of a record whose id has just been read. The ids are stored in files, so a number
// must keep its class. An unlisted id returns null, which ReadRecord turns into ESDIdNotFound.
std::unique_ptr<TObjStrmBase> TStrmDskObj::CreateObjById(std::uint16_t id) {
    switch (id) {
    case 100:
        return LoadObject<TObjStrmBase>(*this);
    case 101:
        return LoadObject<TObjNil>(*this);
    case 102:
        return LoadObject<TObjInteger>(*this);
    case 105:
        return LoadObject<TObjList>(*this);
    case 106:
        return LoadObject<TObjWordList>(*this);
    case 107:
        return LoadObject<TObjShortString>(*this);
    case 108:
        return LoadObject<TObjLongList>(*this);
    case 109:
        return LoadObject<TObjLongSet>(*this);
    case 110:
        return LoadObject<TStrmBookMark>(*this);
    case 111:
        return LoadObject<TObjStringList>(*this);
    case 112:
        return LoadObject<TObjString>(*this);
    case 113:
        return LoadObject<TObjStringListItem>(*this);
    case 114:
        return LoadObject<TObjFont>(*this);
    case 115:
        return LoadObject<TStrmBookMarks>(*this);
    case 116:
        return LoadObject<TObjDoubleList>(*this);
    case 120:
        return LoadObject<TStrmTail>(*this);
    case 130:
        return LoadObject<TObjBuffer>(*this);
    case 131:
        return LoadObject<TStrmBookMarkHeader>(*this);
    default:
        return nullptr;
    }
}

// ---- Bookmarks ------------------------------------------------------------------------------

TStrmBookMark& TStrmDskObj::AddBookMark(std::uint16_t value, const std::string& name) {
    if (mode_ == Closed) {
        throw ESDNotWriteMode("AddBookMark: Not in write mode");
    }
    sectionVersion_ = 0;
    TStrmBookMark& bm = tail_->BookMarks.AddNew(name);
    bm.Value = value;
    bm.Position = GetStrmPos();
    return bm;
}

// Returns null and leaves the position alone if the name is unknown. Otherwise it moves to the
// section and reads its first record; the rest can then be read with ReadNext.
std::unique_ptr<TObjStrmBase> TStrmDskObj::ReadBookMark(const std::string& name) {
    if (mode_ != ReadMode) {
        throw ESDNotReadMode("TStrmDskObj.ReadBookMark: Not in read mode");
    }
    const std::int32_t index = BookMarks().IndexOfName(name);
    if (index < 0) {
        return nullptr;
    }
    SetStrmPos(BookMarks().GetBookMark(index)->Position);
    sectionVersion_ = 0;
    return ReadNext();
}

std::unique_ptr<TStrmBookMarkHeader> TStrmDskObj::ReadBookMarkHeader(const std::string& name) {
    if (mode_ != ReadMode) {
        throw ESDNotReadMode("TStrmDskObj.ReadBookMarkHeader: Not in read mode");
    }
    // A damaged section, an unknown name and a first record of another class all give null. A
    // stream in the wrong mode still throws, as that check stands before the try.
    try {
        std::unique_ptr<TObjStrmBase> obj = ReadBookMark(name);
        if (auto* header = dynamic_cast<TStrmBookMarkHeader*>(obj.get())) {
            // Ownership passes to the new pointer; without the release both pointers would delete
            // the object.
            obj.release();
            return std::unique_ptr<TStrmBookMarkHeader>(header);
        }
    } catch (...) {
    }
    return nullptr;
}

std::unique_ptr<TStrmBookMarkHeader> TStrmDskObj::ReadFileBookMarkHeader(const std::string& fileName,
                                                                         const std::string& name) {
    OpenReadStrm(fileName);
    std::unique_ptr<TStrmBookMarkHeader> header;
    try {
        header = ReadBookMarkHeader(name);
    } catch (...) {
        AbortStrm();
        throw;
    }
    CloseStrm();
    return header;
}

// A section must start after the header, have no negative length and end no later than end. The
// 64-bit arguments keep the sum of two 32-bit values from overflowing.
void TStrmDskObj::CheckSection(std::int64_t pos, std::int64_t len, std::int64_t end,
                               const char* routine) const {
    if (pos < kHeaderSize || len < 0 || pos + len > end) {
        throw ESDDamagedFile(std::string(routine) + "Bookmark outside the file: " + fileName_);
    }
}

// Moves to a working copy that lacks one section and the old tail, and returns the removed
// bookmark. The caller must write a new tail afterwards.
std::unique_ptr<TStrmBookMark> TStrmDskObj::CopyWithoutSection(std::int32_t index, std::int64_t dataEnd,
                                                               const char* routine) {
    // Read before the deletion, which takes the entry out of the list.
    const std::int32_t p = BookMarks().GetBookMark(index)->Position;
    std::int32_t len = 0;
    std::unique_ptr<TStrmBookMark> removed;
    BookMarks().DeleteAt(index, len, true, &removed);
    // A length of -1 means that no bookmark follows, so the section reaches to the end of the
    // data. The check comes before the copy is begun, so a damaged file is refused without being
    // changed.
    const std::int64_t cut = len == -1 ? dataEnd - p : len;
    CheckSection(p, cut, dataEnd, routine);
    // The same bytes as cutting the section out in place, built in a new file.
    BeginWorkingCopy(p);
    // With a section of 200 bytes at 400 and data ending at 1000, the copy holds bytes 0 to 399
    // followed by 600 to 999, 800 bytes in all.
    CopyRange(original_, p + cut, dataEnd);
    return removed;
}

bool TStrmDskObj::DeleteBookMark(const std::string& fileName, const std::string& name) {
    return DeleteChosenSection(fileName, [&name](TStrmDskObj& s) { return s.BookMarks().IndexOfName(name); });
}

// Removes the section picked by the callback from a closed file. The callback runs after the tail
// is loaded, so it can search the bookmarks. An index outside the list means nothing to delete: no
// work file is made and the result is false.
bool TStrmDskObj::DeleteChosenSection(const std::string& fileName, const SectionChooser& choose) {
    if (mode_ != Closed) {
        throw ESDIsOpen("TStrmDskObj.DeleteBookMark: Not in closed mode");
    }
    const SetForScope<std::uint8_t> share(ShareMode, 11);
    bool found = false;
    try {
        OpenReadStrm(fileName);
        const std::int32_t index = choose(*this);
        if (index >= 0 && index < BookMarks().Count()) {
            std::int32_t tailPos = 0;
            // The data ends where the tail starts, or at the end of the file if there is no tail.
            const std::int64_t dataEnd = ReadTrailer(tailPos) ? tailPos : file_.FileSize();
            CopyWithoutSection(index, dataEnd, "TStrmDskObj.DeleteBookMark: ");
            WriteTail();
            found = true;
        }
        CloseStrm();
    } catch (...) {
        AbortStrm();
        throw;
    }
    return found;
}

bool TStrmDskObj::UpdateBookMarkExt(const std::string& fileName, const std::string& name,
                                    TStrmBookMarkHeader* header, const TObjStrmBase& obj) {
    return UpdateBookMarkAndUserText(fileName, name, header, obj, {});
}

// Replaces a section, or adds it if it is missing, and can change the header text in the same
// step, so both changes take effect together when the stream closes. The new section goes at the
// end of the data, whatever place the old one had. False means that a callback declined and the
// file was left alone.
bool TStrmDskObj::UpdateBookMarkAndUserText(const std::string& fileName, const std::string& name,
                                            TStrmBookMarkHeader* header, const TObjStrmBase& obj,
                                            const std::function<bool(std::string& userText)>& editUserText,
                                            const SectionChooser& choose) {
    if (mode_ != Closed) {
        throw ESDIsOpen("TStrmDskObj.UpdateBookMarkExt: Not in closed mode");
    }
    const SetForScope<std::uint8_t> share(ShareMode, 11);
    try {
        OpenReadStrm(fileName);
        std::optional<HeaderBytes> newHeader;
        if (editUserText) {
            HeaderBytes h{};
            std::string text;
            // A file too short for a header, or one with another magic or version, gives the
            // callback an empty text.
            if (file_.FileSize() >= kHeaderSize) {
                Read(h.data(), kHeaderSize);
                SetStrmPos(0);
                if (std::memcmp(h.data(), kHeadMagic, 10) == 0 && h[10] == 100 && h[11] == 0) {
                    text = Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(h.data()) + 13, h[12]));
                }
            }
            if (!editUserText(text)) {
                CloseStrm();
                return false;
            }
            // As an in-place header update: bytes beyond the new text keep theirs.
            PutHeaderText(h, text);
            newHeader = h;
        }
        std::int32_t tailPos = 0;
        const std::int64_t dataEnd = ReadTrailer(tailPos) ? tailPos : file_.FileSize();
        // A chooser may pick a section with another name; the new bookmark still gets the given
        // name.
        const std::int32_t index = choose ? choose(*this) : BookMarks().IndexOfName(name);
        if (index == kLeaveFileAlone) {
            CloseStrm();
            return false;
        }
        std::uint16_t value = 0;
        if (index < 0 || index >= BookMarks().Count()) {
            BeginWorkingCopy(dataEnd);
        } else {
            // The old bookmark's value is carried over to the new one; an added section gets 0.
            value = CopyWithoutSection(index, dataEnd, "TStrmDskObj.UpdateBookMarkExt: ")->Value;
        }
        // The working copy has no tail in either case, so the flag is set before anything is
        // written.
        tailCut_ = true;
        EnsureBufferMode(TBuffDskObj::Write);
        if (newHeader) {
            SetStrmPos(0);
            Write(newHeader->data(), kHeaderSize);
        }
        SetStrmPos(static_cast<std::int32_t>(file_.FileSize()));
        // The bookmark is set before the header record and the object are saved, so that its
        // position points at the first of them.
        AddBookMark(0, name).Value = value;
        if (header != nullptr) {
            header->SetBookMarkStr(name);
            header->Save(*this);
        }
        obj.Save(*this);
        WriteTail();
        CloseStrm();
    } catch (...) {
        AbortStrm();
        throw;
    }
    return true;
}

// ---- Tail -------------------------------------------------------------------------------------

bool TStrmDskObj::ReadTrailer(std::int32_t& tailPos) {
    if (buffer_->GetMode() == TBuffDskObj::Write) {
        buffer_->Flush();
    }
    const std::int64_t logical = buffer_->GetPos();
    const std::int64_t size = file_.FileSize();
    if (size < kTrailerSize) {
        return false;
    }
    std::uint8_t t[kTrailerSize];
    file_.Seek(size - kTrailerSize);
    const std::int32_t got = file_.Read(t, kTrailerSize);
    // The trailer was read past the buffer, so the stream position is set again and the caller
    // notices no move.
    buffer_->SeekPos(logical);
    if (got != kTrailerSize || std::memcmp(t, kTailMagic, 10) != 0) {
        return false;
    }
    // Stored with the lowest byte first: 0x10, 0x27, 0, 0 gives 10000. The unsigned casts keep the
    // shift by 24 out of the sign bit. A value too large for the result turns negative and fails
    // the range check below.
    tailPos = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(t[11]) | (static_cast<std::uint32_t>(t[12]) << 8) |
        (static_cast<std::uint32_t>(t[13]) << 16) | (static_cast<std::uint32_t>(t[14]) << 24));
    if (tailPos < kHeaderSize || tailPos > size - kMinTailRecord) {
        throw ESDDamagedFile("TStrmDskObj: Tail position outside the file: " + fileName_);
    }
    return true;
}

// Loads the bookmarks and returns to the old position. Errors do not stop the opening, so the
// records of a file with a damaged tail can still be read in order.
void TStrmDskObj::ReadTail() {
    if (mode_ != ReadMode || file_.FileSize() <= 14) {
        return;
    }
    const std::int32_t pos = GetStrmPos();
    try {
        std::int32_t tailPos = 0;
        if (ReadTrailer(tailPos)) {
            SetStrmPos(tailPos);
            std::unique_ptr<TStrmTail> tail = ReadObj<TStrmTail>(120);
            for (std::int32_t i = 0; i < tail->BookMarks.Count(); ++i) {
                const std::int32_t p = tail->BookMarks.GetBookMark(i)->Position;
                // A position equal to tailPos is allowed: it marks an empty section at the end of
                // the data.
                if (p < kHeaderSize || p > tailPos) {
                    throw ESDDamagedFile("TStrmDskObj: Bookmark outside the file: " + fileName_);
                }
            }
            // Taken over after all positions have passed, so a partly bad list is not used.
            tail_ = std::move(tail);
        }
    } catch (...) {
        tail_ = std::make_unique<TStrmTail>(); // a damaged tail reads as no bookmarks
    }
    try {
        SetStrmPos(pos);
    } catch (...) {
    }
}

// A trailer with an impossible position counts as no tail here.
bool TStrmDskObj::HasTail() {
    try {
        std::int32_t tailPos = 0;
        return mode_ != Closed && ReadTrailer(tailPos);
    } catch (...) {
        return false;
    }
}

// Removes the tail so that records can be appended; true also if there was none. The bookmarks
// stay in memory, and CloseStrm writes them back because of tailCut_.
bool TStrmDskObj::CutTail() {
    try {
        if (mode_ != ReadMode) {
            return false;
        }
        std::int32_t tailPos = 0;
        if (!ReadTrailer(tailPos)) {
            return true;
        }
        if (!work_.IsOpen()) {
            if (ShareMode < 4) {
                return false; // no write access
            }
            BeginWorkingCopy(tailPos);
        } else {
            const std::int64_t logical = buffer_->GetPos();
            // A work file is already in use, so it can be shortened directly. The position is
            // pulled back if it lay inside the removed tail.
            file_.Seek(tailPos);
            file_.Truncate();
            buffer_->SeekPos(logical < tailPos ? logical : tailPos);
        }
        tailCut_ = true;
        return true;
    } catch (...) {
        return false;
    }
}

// Appends the tail without looking for an older one, so that one must have been cut before.
// Failures come as exceptions; the result is true whenever the call returns.
bool TStrmDskObj::WriteTail() {
    EnsureBufferMode(TBuffDskObj::Write);
    // Pending bytes must be in the file before its size is taken as the tail's position.
    buffer_->Flush();
    SetStrmPos(static_cast<std::int32_t>(file_.FileSize()));
    tail_->TailPos = GetStrmPos();
    tail_->Save(*this);
    buffer_->Flush();
    tailCut_ = false;
    return true;
}

// ---- Traces ---------------------------------------------------------------------------------------

namespace {
// Underlines a heading column by column: "ID  NAME" becomes "--  ----".
std::string Dashed(std::string line) {
    for (char& c : line) {
        if (c != ' ') {
            c = '-';
        }
    }
    return line;
}
} // namespace

// The output stream is borrowed and must stay alive until tracing is switched off. Switching on
// with a null stream is the same as off. While tracing is on, WriteObjStringValue takes its slower
// path.
void TStrmDskObj::SetSaveTxt(bool on, std::ostream* out) {
    saveTxt_ = on ? out : nullptr;
    if (saveTxt_ != nullptr) {
        const std::string line = OverlayText("FILPOS", "REGID", 10);
        *saveTxt_ << line << "\n" << Dashed(line) << "\n";
    }
}

void TStrmDskObj::SetLoadTxt(bool on, std::ostream* out) {
    loadTxt_ = on ? out : nullptr;
    // Levels count from the moment tracing starts, even in the middle of a nested load.
    loadLevel_ = 0;
    if (loadTxt_ != nullptr) {
        const std::string line = OverlayText(OverlayText("FILPOS", "LEVEL", 10), "REGID", 16);
        *loadTxt_ << line << "\n" << Dashed(line) << "\n";
    }
}

// Needs tracing to be on, as the output pointer is used unchecked. A failed trace output stops the
// save with an exception.
void TStrmDskObj::WrSaveTxt(const TObjStrmBase& obj) {
    std::string line = OverlayText(std::to_string(GetStrmPos()), std::to_string(obj.RegId()), 10);
    if (!TraceClassNames) {
        line += " " + PtrToHexStr(&obj) + " " + obj.ClassName();
    }
    *saveTxt_ << line << "\n";
    if (!*saveTxt_) {
        throw ESDWriteError("TStrmDskObj.WrSaveTxt: IO-error:" + Code(29), 29);
    }
}

void TStrmDskObj::WrLoadTxt(std::int64_t pos, std::uint16_t id) {
    // The id column moves right by one for each level, from 16 at level 0 to 18 at level 2, which
    // shows the nesting.
    const std::string line = OverlayText(OverlayText(std::to_string(pos), std::to_string(loadLevel_), 10),
                                         std::to_string(id), 16 + loadLevel_);
    *loadTxt_ << line;
    // The line stays open so that class details can follow on it; the flush makes the id visible
    // even if loading then fails.
    if (TraceClassNames) {
        loadTxt_->flush();
    } else {
        *loadTxt_ << "\n";
    }
    if (!*loadTxt_) {
        throw ESDWriteError("TStrmDskObj.WrLoadTxt: IO-error:" + Code(29), 29);
    }
}

void TStrmDskObj::EndLoadTxt(const TObjStrmBase& obj) {
    *loadTxt_ << " " << PtrToHexStr(&obj) << " " << obj.ClassName() << "\n";
}

} // namespace kursvang
