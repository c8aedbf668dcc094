#pragma once
// TPrivDataObj: one read or write of a private-data file.
//
// Reading: the whole file (LoadAll), one plain section (LoadBlock) or one
// section behind a bookmark header (LoadBlockWithHeader). A file whose stream
// header is valid but whose tail (its list of sections) is lost or damaged is
// reported as damaged (ESDDamagedFile) rather than read as "without blocks".
//
// Writing never edits the file in place. The new file is written beside it
// under a unique name, checked, and renamed over the old one while the old
// one is held against other writers; a failure at any step leaves the old
// file, and no temporary file stays behind. A save that writes nothing
// answers false with a text for the user (ErrorText).

#include "kursvang/datafiles/prvd_blocks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kursvang {

/// The steps of a block save, in order; a test hook may fail after any of them.
enum class PrvdSaveStep {
    HeaderChecked, ///< the file's header was read and accepts the block's version
    SafetyCopied,  ///< the safety copy of the file exists
    BlockWritten,  ///< the new file is written beside the old one
    Verified,      ///< the new file reads back with the block's section
    Replaced,      ///< the new file has replaced the old one
};
using PrvdSaveStepHook = std::function<void(PrvdSaveStep)>;

class TPrivDataObj : public TObjStrmBase {
public:
    TPrivDataObj() = default;
    const char* ClassName() const override { return "TPrivDataObj"; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;

    // ---- Reading ----
    /// Reads every section of the file into the block list. False (list
    /// unchanged) when the header refuses the file version. Stream errors
    /// (missing file, file in use, damaged file, unknown class id) pass.
    bool LoadAll(const std::string& fileName);
    /// The object of one plain section, or nullptr when the file has no such
    /// section or its header refuses the block's version.
    std::unique_ptr<TObjStrmBase> LoadBlock(const std::string& fileName, const std::string& blockName);
    /// The block behind the bookmark header of the named section, or nullptr
    /// when there is none or `validator` refuses the header. `header` receives
    /// the stored bookmark header in every case (nullptr when there is none).
    std::unique_ptr<TObjStrmBase> LoadBlockWithHeader(const std::string& fileName,
                                                      const std::string& blockName,
                                                      std::unique_ptr<TStrmBookMarkHeader>& header,
                                                      TPrvdBlockHeaderValidatorObj& validator);

    // ---- The block list ----
    std::int32_t BlockCount() const { return blocks_.Count(); }
    /// nullptr when `index` is not below the count.
    TObjBase* BlockAt(std::int32_t index) const;
    void AddBlock(std::unique_ptr<TObjBase> block);
    /// The first block whose BookMarkStr equals `name` exactly, or -1.
    std::int32_t IndexOfBlock(const std::string& name) const;
    /// Takes the block at `index` out of the list (nullptr outside it).
    std::unique_ptr<TObjBase> TakeBlock(std::int32_t index);

    // ---- Writing ----
    /// Writes the file anew with every block of the list, each in its own
    /// plain section. Stream errors pass; false (with ErrorText) only for a
    /// damaged existing file, which is never written over.
    bool SaveAll(const std::string& fileName);
    /// Writes one block as a plain section. An existing file's header must
    /// accept the block's version; the section is replaced (or added) and the
    /// header's version of the block type brought up to date. Waits up to
    /// SaveRetrySeconds for a file another process is writing. Answers false
    /// with ErrorText when nothing could be written (refused version, damaged
    /// file, failed safety copy, failed replacement). Only a failure to read
    /// the existing file's header raises; for a new file the write's errors do.
    bool SaveBlock(const std::string& fileName, bool newFile, const TPrvdDataBlockObj& block,
                   bool checkHeader);
    /// Writes one block behind a bookmark header (its BookMarkStr is set to the
    /// block's name; its time is stamped when written). With `checkExisting`
    /// a stored header of that section must be accepted by `validator`.
    /// False when refused (with ErrorText); stream errors pass.
    bool SaveBlockWithHeader(const std::string& fileName, bool newFile,
                             TPrvdBlockHeaderValidatorObj& validator, TStrmBookMarkHeader& header,
                             const TPrvdDataBlockObj& block, bool checkExisting);

    /// Why the last save answered false; empty after a successful one.
    const std::string& ErrorText() const { return errorText_; }

    // ---- Settings ----
    /// Free text of part 12 in a header written from scratch.
    std::string FreeText;
    /// Text files for the stream's load and save traces (off when empty).
    std::string StrmLoadFile;
    std::string StrmSaveFile;
    /// How long SaveBlock waits for a file another process is writing.
    std::int32_t SaveRetrySeconds = 5;
    /// How long the other saves wait (they fail at once by default).
    std::int32_t WriteRetrySeconds = 0;
    /// Clock that stamps bookmark headers; nullptr uses the program clock.
    const Clock* WriteClock = nullptr;
    /// Called after each step of SaveBlock (tests inject failures here).
    PrvdSaveStepHook StepHook;

private:
    bool SaveBlockExisting(const std::string& fileName, const TPrvdDataBlockObj& block);
    bool Fail(std::string text);

    TObjList blocks_;
    std::string errorText_;
};

} // namespace kursvang
