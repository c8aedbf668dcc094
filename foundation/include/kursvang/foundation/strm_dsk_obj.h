#pragma once
// The object-stream file: a 268-byte header with a user text, object records,
// a tail record with named bookmarks and a 15-byte trailer that locates it.
//
//   offset 0    09 "DSTRMHEAD", version 100 (u16), user text (length byte + 255 bytes)
//   268         object records: u16 class identifier, then the fields
//   tail        78 00 | 73 00 | 69 00 | i16 N | N x (6E 00, i32 pos, u16 value, name) | 00
//   last 15     09 "DSTRMTAIL" 00 i32 tail position
//
// Everything is little-endian and packed. Reads never trust the file: a record
// that ends early, or a length or count larger than what remains, raises
// ESDReadError (code 100) and nothing loads half-filled.
//
// Saves never destroy the only good copy. Writing goes to a work file in the
// same folder (platform/atomic_file.h), which replaces the file by rename when
// the stream closes (a stream abandoned by an exception leaves the old file
// alone); a new file appears under its name only complete. Replacing or
// deleting a bookmarked section, and an update open, work on such a copy too.
// While an existing file is written or updated the stream holds an exclusive
// lock on it. Work files that interrupted saves left beside the file are
// removed when it is next written.

#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/obj_lists.h"
#include "kursvang/foundation/strm_errors.h"
#include "kursvang/platform/atomic_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>

namespace kursvang {

class TStrmBookMarks;

/// A named position in the file (identifier 110).
class TStrmBookMark : public TObjStrmBase {
public:
    const char* ClassName() const override { return "TStrmBookMark"; }
    std::uint16_t RegId() const override { return 110; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    const std::string& GetName() const { return name_; }
    /// Keeps at most 255 Windows-1252 characters.
    void SetName(const std::string& name);

    std::int32_t Position = 0;
    std::uint16_t Value = 0;

private:
    friend class TStrmBookMarks;
    // The list that holds this bookmark (not owned), told when the name changes.
    const TStrmBookMarks* owner_ = nullptr;
    std::string name_;
};

/// The bookmark list of a tail (identifier 115).
class TStrmBookMarks : public TObjStrmBase {
public:
    const char* ClassName() const override { return "TStrmBookMarks"; }
    std::uint16_t RegId() const override { return 115; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    std::int32_t Count() const { return list_.Count(); }
    /// nullptr when `index` is not below Count.
    TStrmBookMark* GetBookMark(std::int32_t index) const;
    /// Appends a bookmark with position 0, value 0 and the name.
    TStrmBookMark& AddNew(const std::string& name = {});
    /// The first bookmark whose name equals `name` exactly (case included), or
    /// -1. A file names thousands of sections (a customer list one per
    /// customer) and readers look each one up, so the names are kept in an
    /// index, which follows every change of the list and every renamed bookmark.
    std::int32_t IndexOfName(const std::string& name) const;
    /// Removes the bookmark at `index`. With `shift`, `len` becomes the distance
    /// to the next greater position E - P, and every bookmark beyond P moves
    /// down by it; -1 when none lies beyond. The removed bookmark is handed back
    /// through `removed` when given. False when `index` is not below Count.
    bool DeleteAt(std::int32_t index, std::int32_t& len, bool shift,
                  std::unique_ptr<TStrmBookMark>* removed = nullptr);
    void Swap(TStrmBookMarks& other) noexcept {
        list_.Swap(other.list_);
        Adopt();
        other.Adopt();
    }

private:
    friend class TStrmBookMark;
    void Unindex() const noexcept {
        byName_.clear();
        indexed_ = false;
    }
    // Makes this list the holder of every bookmark it has.
    void Adopt() noexcept;

    TObjList list_;
    // The first index of each name; built by the first look-up after a
    // change that moves bookmarks, kept up to date by appends.
    mutable std::unordered_map<std::string, std::int32_t> byName_;
    mutable bool indexed_ = false;
};

/// The tail record (identifier 120): the bookmarks and the trailer.
class TStrmTail : public TObjStrmBase {
public:
    const char* ClassName() const override { return "TStrmTail"; }
    std::uint16_t RegId() const override { return 120; }
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    TStrmBookMarks BookMarks;
    std::int32_t TailPos = 0;
};

/// Describes the section behind a bookmark (identifier 131). Save stamps
/// WrDateTime with the stream's clock, so the stored time is the time of writing.
class TStrmBookMarkHeader : public TObjStrmBase {
public:
    /// 1-1-0001 00:00 as a date-time serial.
    static constexpr double kNoDateTime = -693593.0;

    const char* ClassName() const override { return "TStrmBookMarkHeader"; }
    std::uint16_t RegId() const override { return 131; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    bool IsEqual(const TObjBase* other) const override;
    void WriteDump(std::ostream& out, int indent) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    void SetBookMarkStr(const std::string& s) { BookMarkStr.SetValue(s); }
    void SetWrProgId(const std::string& s) { WrProgId.SetValue(s); }
    void SetDescStr(const std::string& s) { DescStr.SetValue(s); }
    void SetVersionStr(const std::string& s) { VersionStr.SetValue(s); }
    double GetWrDateTime() const { return wrDateTime_; }

    std::int32_t Version = 0;
    TObjString BookMarkStr;
    TObjString WrProgId;
    TObjString DescStr;
    TObjString VersionStr;
    std::int32_t WrProgVersion = 0;

private:
    mutable double wrDateTime_ = kNoDateTime;
};

class TStrmDskObj {
public:
    enum Mode : std::uint8_t { Closed = 0, ReadMode = 1, WriteMode = 2 };
    static constexpr std::int32_t kHeaderSize = 268;
    static constexpr std::int32_t kTrailerSize = 15;
    /// Deepest nesting of records a reader follows before it calls the file damaged.
    static constexpr std::int32_t kMaxNesting = 200;

    TStrmDskObj();
    /// Closes the stream. In write mode the tail is written and the new file
    /// replaces the old one, unless the stream is destroyed by an exception
    /// unwinding past it: then the new file is dropped and the old one stays.
    virtual ~TStrmDskObj();
    TStrmDskObj(const TStrmDskObj&) = delete;
    TStrmDskObj& operator=(const TStrmDskObj&) = delete;

    // ---- Settings kept across opens ----
    std::uint16_t BufferSize = 0;  ///< 0 unbuffered; the data files use 4096
    std::uint8_t ShareMode = 0;    ///< share-mode index of read opens (0..11)
    std::int32_t ReadRetries = 0;  ///< retry budget (seconds) of read opens
    std::int32_t WriteRetries = 0; ///< retry budget (seconds) of write opens
    bool TraceClassNames = false;
    bool AfterReadHook = false;
    /// The clock that stamps bookmark headers; nullptr uses the program clock.
    const Clock* WriteClock = nullptr;
    double Now() const { return WriteClock ? WriteClock->Now() : NowDateTime(); }

    // ---- Opening and closing ----
    void OpenReadStrm(const std::string& fileName);
    /// As OpenReadStrm, but every failure is a stream exception (ESDOtherError
    /// for errors other than "not found" and "in use").
    void OpenReadStrmEx(const std::string& fileName);
    /// Read open with `shareMode`; with write access (4..11) the stream works on
    /// a copy without the tail, which replaces the file when the stream closes,
    /// with the tail written again when the caller did not write it.
    void OpenUpdate(const std::string& fileName, std::uint8_t shareMode);
    /// Starts a new file for `fileName`. An existing file is held exclusively
    /// until the new one replaces it; a file that does not exist yet gets its
    /// name only when the stream closes, and only when no other writer has
    /// created it meanwhile (ESDFileInUse then, as for a held file).
    void OpenWriteStrm(const std::string& fileName);
    /// Writes a new file into a work file the caller holds and later checks
    /// and renames itself: closing the stream writes the tail and forces the
    /// bytes to the disk, but renames nothing.
    void OpenWriteInto(const platform::WorkFile& work);
    void CloseStrm();
    /// Closes without writing anything: a new or updated file is dropped.
    void AbortStrm() noexcept;
    Mode GetMode() const { return mode_; }
    const std::string& FileName() const { return fileName_; }

    // ---- Header ----
    std::string ReadHeaderStr();
    void WriteHeaderStr(const std::string& userText);
    std::string ReadFileHeaderStr(const std::string& fileName);
    void WriteFileHeaderStr(const std::string& fileName, const std::string& userText);

    // ---- Raw bytes ----
    // Fields that lie in the buffer are copied inline: a customer file is
    // millions of small fields.
    void Read(void* buffer, std::int32_t count) {
        if (mode_ != ReadMode || !buffer_ || !buffer_->ReadBuffered(buffer, count)) {
            ReadThroughBuffer(buffer, count);
        }
    }
    void Write(const void* buffer, std::int32_t count) {
        if (mode_ != WriteMode || !buffer_ || !buffer_->WriteBuffered(buffer, count)) {
            WriteThroughBuffer(buffer, count);
        }
    }
    std::int32_t GetStrmPos() const;
    /// Moves the logical position (read or write mode).
    void SetStrmPos(std::int32_t pos);
    /// Bytes from the logical position to the end of the file.
    std::int64_t Remaining() const;
    /// Raises ESDReadError when fewer than `count` bytes remain.
    void CheckAvailable(std::int64_t count) const;

    // ---- Typed fields (little-endian) ----
    std::uint8_t ReadU8() {
        std::uint8_t v = 0;
        Read(&v, 1);
        return v;
    }
    std::int8_t ReadI8() { return static_cast<std::int8_t>(ReadU8()); }
    std::uint16_t ReadU16() {
        std::uint8_t b[2];
        Read(b, 2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
    std::uint32_t ReadU32() {
        std::uint8_t b[4];
        Read(b, 4);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
    std::int64_t ReadI64() {
        std::uint8_t b[8];
        Read(b, 8);
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) {
            v = (v << 8) | b[i];
        }
        return static_cast<std::int64_t>(v);
    }
    double ReadDouble() {
        const auto bits = static_cast<std::uint64_t>(ReadI64());
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    /// One byte; any value other than 0 is true.
    bool ReadBool() { return ReadU8() != 0; }
    /// A length byte and that many Windows-1252 characters, as UTF-8.
    std::string ReadShortStr();
    /// A fixed field of `capacity` + 1 bytes (length byte, characters, filler).
    std::string ReadShortStrField(std::uint8_t capacity);
    /// Exactly `count` raw bytes.
    std::string ReadBytes(std::int32_t count);

    void WriteU8(std::uint8_t v) { Write(&v, 1); }
    void WriteI8(std::int8_t v) { WriteU8(static_cast<std::uint8_t>(v)); }
    void WriteU16(std::uint16_t v) {
        const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
        Write(b, 2);
    }
    void WriteI16(std::int16_t v) { WriteU16(static_cast<std::uint16_t>(v)); }
    void WriteU32(std::uint32_t v) {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        Write(b, 4);
    }
    void WriteI32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }
    void WriteI64(std::int64_t v) {
        auto u = static_cast<std::uint64_t>(v);
        std::uint8_t b[8];
        for (auto& x : b) {
            x = static_cast<std::uint8_t>(u);
            u >>= 8;
        }
        Write(b, 8);
    }
    void WriteDouble(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof v);
        WriteI64(static_cast<std::int64_t>(bits));
    }
    void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
    /// Converts to Windows-1252, cuts to `capacity` characters and writes the
    /// length byte and the characters.
    void WriteShortStr(const std::string& utf8, std::uint8_t capacity = 255);
    /// A fixed field: length byte, characters, zero filler up to `capacity`.
    void WriteShortStrField(const std::string& utf8, std::uint8_t capacity);
    void WriteBytes(const std::string& bytes) {
        Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    // ---- Records ----
    /// Reads one record of any class.
    std::unique_ptr<TObjStrmBase> ReadNext();
    /// Reads one record that must carry `expectedId`; otherwise the position
    /// returns to the identifier and ESDIdWrong is raised (code = the id read).
    std::unique_ptr<TObjStrmBase> ReadNextID(std::uint16_t expectedId);
    /// ReadNextID, typed. ESDLoadError when the factory made another class.
    template <class T>
    std::unique_ptr<T> ReadObj(std::uint16_t expectedId);
    /// The value of a TObjString record (identifier 112): what
    /// ReadObj<TObjString>(112)->GetValue() answers, with the same checks and
    /// errors, without building the object.
    std::string ReadObjStringValue();
    /// The bytes TObjString(value).Save writes, without building the object.
    void WriteObjStringValue(const std::string& value);
    /// ReadNext with a TObjNil record turned into nullptr.
    std::unique_ptr<TObjStrmBase> ReadObjOrNil();
    /// Saves the object, or a TObjNil record for nullptr.
    void WriteObj(const TObjStrmBase* obj);

    /// The class factory: the object for `id` loaded from the stream, or
    /// nullptr for an unknown id. Derived streams call this first, then make
    /// their own classes (LoadObject<T>) and ask their loaders.
    virtual std::unique_ptr<TObjStrmBase> CreateObjById(std::uint16_t id);
    /// Called after each object read when AfterReadHook is set.
    virtual void AfterRead() {}

    /// The version of the bookmark header in front of the section being read
    /// or written: reading or writing a TStrmBookMarkHeader sets it, moving to
    /// a bookmark or adding one sets it to 0 (a section without a header). A
    /// block whose layout changed between versions reads and writes the layout
    /// of this version, so that a block always leaves the file in the layout
    /// its own section declares.
    std::int32_t SectionVersion() const { return sectionVersion_; }
    void SetSectionVersion(std::int32_t version) { sectionVersion_ = version; }

    // ---- Bookmarks ----
    TStrmBookMarks& BookMarks() { return tail_->BookMarks; }
    /// Appends a bookmark at the current position (read or write mode).
    TStrmBookMark& AddBookMark(std::uint16_t value, const std::string& name);
    /// The object at the named bookmark; nullptr when no bookmark has the name.
    std::unique_ptr<TObjStrmBase> ReadBookMark(const std::string& name);
    /// The bookmark header at the named bookmark, positioned after it; nullptr on every failure.
    std::unique_ptr<TStrmBookMarkHeader> ReadBookMarkHeader(const std::string& name);
    std::unique_ptr<TStrmBookMarkHeader> ReadFileBookMarkHeader(const std::string& fileName,
                                                                const std::string& name);
    /// Picks, in the file an operation holds open, the bookmark whose section
    /// it works on: the bookmark's index, kNoSection for none, or
    /// kLeaveFileAlone to end the operation without writing anything.
    using SectionChooser = std::function<std::int32_t(TStrmDskObj&)>;
    static constexpr std::int32_t kNoSection = -1;
    static constexpr std::int32_t kLeaveFileAlone = -2;

    /// Removes the bookmark and its section from the file; false when no bookmark has the name.
    bool DeleteBookMark(const std::string& fileName, const std::string& name);
    /// Removes the chosen bookmark and its section; false when none is chosen.
    bool DeleteChosenSection(const std::string& fileName, const SectionChooser& choose);
    /// Writes `obj`, preceded by `header` when given (its BookMarkStr set to the
    /// name), as the new last section of the named bookmark; an old section of
    /// that name is removed and the sections behind it move forward.
    bool UpdateBookMarkExt(const std::string& fileName, const std::string& name, TStrmBookMarkHeader* header,
                           const TObjStrmBase& obj);
    bool UpdateBookMark(const std::string& fileName, const std::string& name, const TObjStrmBase& obj) {
        return UpdateBookMarkExt(fileName, name, nullptr, obj);
    }
    /// UpdateBookMarkExt and a new header user text in one replacement of the
    /// file. Under the same exclusive hold, before anything is written,
    /// `editUserText` gets the header's user text (empty when the stream
    /// header is invalid) and may change it; when it answers false nothing is
    /// written and the answer is false.
    /// With `choose`, the section replaced is the chosen one rather than the
    /// one the name marks (the new section is still named `name`); choosing
    /// kLeaveFileAlone writes nothing and answers false.
    bool UpdateBookMarkAndUserText(const std::string& fileName, const std::string& name,
                                   TStrmBookMarkHeader* header, const TObjStrmBase& obj,
                                   const std::function<bool(std::string& userText)>& editUserText,
                                   const SectionChooser& choose = {});

    // ---- Tail ----
    /// Reads the tail through the trailer; a missing or damaged one leaves an empty tail.
    void ReadTail();
    /// Whether the file (as opened) ends in a trailer; false on any error.
    bool HasTail();
    /// Removes the tail from the working copy; true when there was none. False
    /// without write access or on any error.
    bool CutTail();
    /// Writes the tail at the end of the file.
    bool WriteTail();

    // ---- Developer traces ----
    void SetSaveTxt(bool on, std::ostream* out);
    void SetLoadTxt(bool on, std::ostream* out);
    /// Writes the save-trace line of an object (called by TObjStrmBase::Save).
    void WrSaveTxt(const TObjStrmBase& obj);
    bool SaveTraceOn() const { return saveTxt_ != nullptr; }
    bool LoadTraceOn() const { return loadTxt_ != nullptr; }
    /// Ends the load-trace line of an object (called by TObjStrmBase::Load).
    void EndLoadTxt(const TObjStrmBase& obj);

private:
    void ReadThroughBuffer(void* buffer, std::int32_t count);
    void WriteThroughBuffer(const void* buffer, std::int32_t count);
    void OpenReadCommon(const std::string& fileName, bool strict);
    void MakeBuffer(TBuffDskObj::Mode mode);
    /// The state of a freshly opened file: mode, buffer, empty tail, no nesting.
    void BeginSession(Mode mode, std::int64_t sizeAtOpen);
    void EnsureBufferMode(TBuffDskObj::Mode mode);
    void BeginWorkingCopy(std::int64_t keepBytes);
    void Commit();
    void Discard() noexcept;
    void CloseFiles() noexcept;
    void WrLoadTxt(std::int64_t pos, std::uint16_t id);
    void CheckSection(std::int64_t pos, std::int64_t len, std::int64_t end, const char* routine) const;
    /// Removes bookmark `index` and starts the working copy as the file without
    /// its section (up to `dataEnd`); answers the removed bookmark.
    std::unique_ptr<TStrmBookMark> CopyWithoutSection(std::int32_t index, std::int64_t dataEnd,
                                                      const char* routine);
    bool ReadTrailer(std::int32_t& tailPos);
    void CopyRange(UntypedFile& from, std::int64_t start, std::int64_t end);
    bool CanWriteInReadMode() const { return ShareMode == 11 || work_.IsOpen(); }
    std::unique_ptr<TObjStrmBase> ReadRecord(const char* routine, bool checkId, std::uint16_t expectedId);

    Mode mode_ = Closed;
    UntypedFile file_;     // the file read or written
    UntypedFile original_; // the locked original while a working copy is written
    std::string fileName_;
    platform::WorkFile work_; // the working copy that replaces the file on commit
    bool tailCut_ = false;
    bool newTarget_ = false;       // the file did not exist: the commit may only create it
    bool intoCallersWork_ = false; // OpenWriteInto: the caller renames the file
    std::unique_ptr<TBuffDskObj> buffer_;
    std::array<std::uint8_t, kHeaderSize> header_{};
    std::unique_ptr<TStrmTail> tail_;
    std::int64_t sizeAtOpen_ = 0;
    int uncaughtAtOpen_ = 0;
    std::int32_t nesting_ = 0;
    std::ostream* saveTxt_ = nullptr;
    std::ostream* loadTxt_ = nullptr;
    std::int32_t loadLevel_ = 0;
    std::int32_t sectionVersion_ = 0;
};

template <class T>
std::unique_ptr<T> TStrmDskObj::ReadObj(std::uint16_t expectedId) {
    std::unique_ptr<TObjStrmBase> obj = ReadNextID(expectedId);
    auto* typed = dynamic_cast<T*>(obj.get());
    if (typed == nullptr) {
        throw ESDLoadError("TStrmDskObj.ReadObj: Unexpected class for id:" + std::to_string(expectedId),
                           expectedId);
    }
    obj.release();
    return std::unique_ptr<T>(typed);
}

} // namespace kursvang
