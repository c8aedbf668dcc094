#pragma once
// File-level helpers of the private-data writers: holding a file against
// other writers, unique sibling files, and the section layout of a file.

#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/platform/atomic_file.h"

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

/// A work file beside a target (platform::WorkFile): held while it lives and
/// removed when it goes out of scope without having taken the target's name.
class TempFile {
public:
    TempFile() = default;
    explicit TempFile(platform::WorkFile work)
        : work_(std::move(work)) {}
    const std::string& Path() const { return work_.Path(); }
    bool Empty() const { return !work_.IsOpen(); }
    platform::WorkFile& Work() { return work_; }
    void Remove() noexcept { work_.Discard(); }

private:
    platform::WorkFile work_;
};

/// Creates and holds a new work file for `target` ("<target>.~kv<tag>XXXXXX"),
/// with the permissions `target` has (or the usual ones for a new file).
/// Work files that interrupted saves of `target` left are removed first.
TempFile CreateSibling(const std::string& target, const std::string& tag);

/// Copies every byte of the held file into a new work file and forces it
/// to the disk. Raises on any failure (the partial copy is removed).
TempFile CopyHeldFile(HeldFile& held, const std::string& target, const std::string& tag);

/// Renames the work file over `to` and forces the folder entry to the disk. Raises ESDWriteError.
void ReplaceFile(TempFile& from, const std::string& to);

/// Makes the work file appear as `to` only when `to` does not exist yet. False when it exists.
bool PublishNewFile(TempFile& from, const std::string& to);

/// True when a file exists but is shorter than a stream header: what an
/// interrupted creation left. It holds nothing to lose; a save replaces it.
bool IsUnfinishedFile(const std::string& fileName);

/// The text with which a read reports such a file.
/// `what` says what the read does not do, or what becomes of the file ("Den erstattes, næste gang der gemmes
/// i den.").
std::string UnfinishedText(const std::string& fileName, const std::string& what);

/// Where the object data of an open (read-mode) stream ends: the tail
/// position, or the file size when the file has no trailer. `hasTail` tells which.
std::int64_t DataEnd(TStrmDskObj& strm, std::int64_t fileSize, bool& hasTail);

/// True when a file with a valid stream header has lost its list of
/// sections: no trailer, or a tail that cannot be read although object data
/// lies between the header and the tail.
bool LostItsSections(TStrmDskObj& strm, std::int64_t fileSize);

/// The text with which a save refuses such a file.
std::string DamagedText(const std::string& fileName);
/// The text with which a read refuses it; `what` says what the read does not do
/// ("Filen er ikke ændret.", or for a customer opened "Kunden er ikke åbnet, og filen er ikke ændret.").
std::string DamagedReadText(const std::string& fileName, const std::string& what);

/// Whether the reads accept a file with this header text: the whole-file
/// read checks the file version, the block reads the version of their type.
/// A write that would leave a header the reads refuse (a file of another
/// program keeps its header text) is refused before anything is written.
bool ReadableHeader(const std::string& headerText, int blockType);

/// The text of such a refusal: `what` was not saved into `fileName`.
std::string ForeignHeaderText(const std::string& fileName, const std::string& what);

} // namespace kursvang::prvd_detail
