#pragma once
// File-level helpers of the private-data writers: holding a file against
// other writers, unique sibling files, and the section layout of a file.

#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/foundation/strm_dsk_obj.h"

#include <cstdint>
#include <string>

namespace kursvang::prvd_detail {

/// A file held open with read and write access while others may only read
/// it. Waits up to `seconds` for another writer (at least one attempt).
/// Raises ESDFileNotFound when the file does not exist and ESDFileInUse when
/// it stays held.
class HeldFile {
public:
    HeldFile() = default;
    static HeldFile Acquire(const std::string& path, std::int32_t seconds);
    bool IsHeld() const { return file_.IsOpen(); }
    UntypedFile& File() { return file_; }
    void Release() noexcept { file_.Close(); }

private:
    UntypedFile file_;
};

/// Removes a file when it goes out of scope, unless disarmed.
class TempFile {
public:
    TempFile() = default;
    explicit TempFile(std::string path)
        : path_(std::move(path)) {}
    ~TempFile();
    TempFile(TempFile&& other) noexcept
        : path_(std::move(other.path_)) {
        other.path_.clear();
    }
    TempFile& operator=(TempFile&& other) noexcept;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }
    /// The file is no longer removed (it was renamed into place).
    void Disarm() noexcept { path_.clear(); }
    void Remove() noexcept;

private:
    std::string path_;
};

/// Creates an empty file with a unique name beside `target` ("<target><tag>XXXXXX"),
/// with the permissions `target` has (or the usual ones for a new file).
TempFile CreateSibling(const std::string& target, const std::string& tag);

/// Copies every byte of the held file into a new unique sibling and forces it
/// to the disk. Raises on any failure (the partial copy is removed).
TempFile CopyHeldFile(HeldFile& held, const std::string& target, const std::string& tag);

/// Renames `from` over `to` and forces the folder entry to the disk. Raises ESDWriteError.
void ReplaceFile(const std::string& from, const std::string& to);

/// Makes `from` appear as `to` only when `to` does not exist yet. False when it exists.
bool PublishNewFile(const std::string& from, const std::string& to);

/// Where the object data of an open (read-mode) stream ends: the tail
/// position, or the file size when the file has no trailer. `hasTail` tells which.
std::int64_t DataEnd(TStrmDskObj& strm, std::int64_t fileSize, bool& hasTail);

/// True when a file with a valid stream header has lost its list of
/// sections: no trailer, or a tail that cannot be read although object data
/// lies between the header and the tail.
bool LostItsSections(TStrmDskObj& strm, std::int64_t fileSize);

/// The text of a damaged-file report.
std::string DamagedText(const std::string& fileName);

} // namespace kursvang::prvd_detail
