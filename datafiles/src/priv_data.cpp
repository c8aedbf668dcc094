#include "kursvang/datafiles/priv_data.h"

#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/text_utils.h"
#include "prvd_file_ops.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace kursvang {
namespace {

using namespace prvd_detail;

constexpr std::int32_t kCopyBlock = 65536;

// A read stream with the load trace switched on when a trace file is named.
struct ReadStream {
    explicit ReadStream(const std::string& traceFile) {
        if (!traceFile.empty()) {
            trace.open(traceFile, std::ios::out | std::ios::trunc);
            if (trace) {
                strm.SetLoadTxt(true, &trace);
            }
        }
    }
    ~ReadStream() { strm.AbortStrm(); }
    TPrvdStrmObj strm;
    std::ofstream trace;
};

// Opens the file and reads its header text; an invalid stream header reads
// as an empty (foreign) text. A file with a valid header that has lost its
// tail is damaged.
std::string OpenAndReadHeader(TStrmDskObj& strm, const std::string& fileName) {
    strm.OpenReadStrmEx(fileName);
    if (IsUnfinishedFile(fileName)) {
        // Never read as a file without blocks: it is what an interrupted creation left.
        throw ESDDamagedFile(UnfinishedText(fileName, "Den erstattes, næste gang der gemmes i den."));
    }
    std::string text;
    try {
        text = strm.ReadHeaderStr();
    } catch (const ESDInvalidHeader&) {
        return {};
    }
    if (LostItsSections(strm, static_cast<std::int64_t>(std::filesystem::file_size(fileName)))) {
        throw ESDDamagedFile(DamagedReadText(fileName, "Filen er ikke ændret."));
    }
    return text;
}

std::int64_t FileSizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

// Copies the bytes [from, to) of `src` to the current end of `dst`.
void CopyBytes(TStrmDskObj& src, TStrmDskObj& dst, std::int64_t from, std::int64_t to) {
    src.SetStrmPos(static_cast<std::int32_t>(from));
    std::int64_t left = to - from;
    while (left > 0) {
        const auto n = static_cast<std::int32_t>(left < kCopyBlock ? left : kCopyBlock);
        dst.WriteBytes(src.ReadBytes(n));
        left -= n;
    }
}

// The 268 header bytes of an open stream, with the user text replaced the way
// an in-place header update replaces it: bytes beyond the new text keep theirs.
std::string HeaderBytes(TStrmDskObj& src, const std::optional<std::string>& newUserText) {
    src.SetStrmPos(0);
    std::string h = src.ReadBytes(TStrmDskObj::kHeaderSize);
    if (newUserText) {
        std::string text = Utf8ToCp1252(*newUserText);
        if (text.size() > 255) {
            text.resize(255);
        }
        h[12] = static_cast<char>(text.size());
        std::memcpy(h.data() + 13, text.data(), text.size());
    }
    return h;
}

struct WriteOptions {
    const Clock* clock = nullptr;
    const std::string* saveTrace = nullptr;
};

// Opens a write stream into the work file with the options.
void OpenWrite(TPrvdStrmObj& w, std::ofstream& trace, TempFile& work, const WriteOptions& options) {
    w.WriteClock = options.clock;
    if (options.saveTrace != nullptr && !options.saveTrace->empty()) {
        trace.open(*options.saveTrace, std::ios::out | std::ios::trunc);
        if (trace) {
            w.SetSaveTxt(true, &trace);
        }
    }
    w.OpenWriteInto(work.Work());
}

void WriteSection(TPrvdStrmObj& w, std::uint16_t value, const std::string& name, TStrmBookMarkHeader* header,
                  const TObjStrmBase& block) {
    w.AddBookMark(0, name).Value = value;
    if (header != nullptr) {
        header->SetBookMarkStr(name);
        header->Save(w);
    }
    block.Save(w);
}

// Writes into the work file a new file holding `headerText` and one section.
void WriteNewFile(TempFile& work, const std::string& headerText, const std::string& name,
                  TStrmBookMarkHeader* header, const TObjStrmBase& block, const WriteOptions& options) {
    TPrvdStrmObj w;
    std::ofstream trace;
    OpenWrite(w, trace, work, options);
    w.WriteHeaderStr(headerText);
    WriteSection(w, 0, name, header, block);
    w.CloseStrm();
}

// Writes into `path` the file read by `src` with the section `name` replaced
// (or added): the same bytes an in-place replacement gives. The old section
// is cut out, the sections behind it move forward, and the new section goes
// last, its bookmark last in the list with the old bookmark's value.
void WriteReplacement(TPrvdStrmObj& src, std::int64_t srcSize, TempFile& work,
                      const std::optional<std::string>& newUserText, const std::string& name,
                      TStrmBookMarkHeader* header, const TObjStrmBase& block, const WriteOptions& options) {
    bool hasTail = false;
    const std::int64_t dataEnd = DataEnd(src, srcSize, hasTail);
    TStrmBookMarks& marks = src.BookMarks();
    const std::int32_t index = marks.IndexOfName(name);
    std::int64_t cutStart = dataEnd;
    std::int64_t cutLen = 0;
    std::uint16_t value = 0;
    if (index >= 0) {
        const TStrmBookMark* old = marks.GetBookMark(index);
        cutStart = old->Position;
        value = old->Value;
        std::int64_t next = dataEnd;
        for (std::int32_t i = 0; i < marks.Count(); ++i) {
            const std::int64_t p = marks.GetBookMark(i)->Position;
            if (i != index && p > cutStart && p < next) {
                next = p;
            }
        }
        cutLen = next - cutStart;
        if (cutStart < TStrmDskObj::kHeaderSize || cutLen < 0 || next > dataEnd) {
            throw ESDDamagedFile(DamagedText(src.FileName()));
        }
    }

    TPrvdStrmObj w;
    std::ofstream trace;
    OpenWrite(w, trace, work, options);
    w.WriteBytes(HeaderBytes(src, newUserText));
    CopyBytes(src, w, TStrmDskObj::kHeaderSize, cutStart);
    CopyBytes(src, w, cutStart + cutLen, dataEnd);
    for (std::int32_t i = 0; i < marks.Count(); ++i) {
        if (i == index) {
            continue;
        }
        const TStrmBookMark* m = marks.GetBookMark(i);
        TStrmBookMark& copy = w.AddBookMark(m->Value, m->GetName());
        copy.Position =
            m->Position > cutStart ? static_cast<std::int32_t>(m->Position - cutLen) : m->Position;
    }
    WriteSection(w, value, name, header, block);
    w.CloseStrm();
}

// Reads the new file back: a valid header and the block's section in its tail.
void Verify(const std::string& path, const std::string& name) {
    TPrvdStrmObj v;
    v.OpenReadStrm(path);
    try {
        v.ReadHeaderStr();
        if (!v.HasTail() || v.BookMarks().IndexOfName(name) < 0) {
            throw ESDOtherError("TPrivDataObj: the new file does not read back: " + path);
        }
    } catch (...) {
        v.AbortStrm();
        throw;
    }
    v.CloseStrm();
}

// Writes a new file for `fileName` beside it and lets it take the name only
// when no file of that name exists by then. Answers false when one appeared
// meanwhile. Errors of the write pass; a failed check is answered by one more
// write, then by nullopt. With `overUnfinished` the name is held by a file an
// interrupted creation left, which the new file replaces.
std::optional<bool> CreateNewFile(const std::string& fileName, const std::string& headerText,
                                  const std::string& name, TStrmBookMarkHeader* header,
                                  const TObjStrmBase& block, const WriteOptions& options, bool verify,
                                  bool overUnfinished = false) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        TempFile temp = CreateSibling(fileName, "new");
        WriteNewFile(temp, headerText, name, header, block, options);
        if (verify) {
            try {
                Verify(temp.Path(), name);
            } catch (const std::exception&) {
                continue;
            }
        }
        if (overUnfinished) {
            ReplaceFile(temp, fileName);
            return true;
        }
        return PublishNewFile(temp, fileName);
    }
    return std::nullopt;
}

} // namespace

// ---- The object -----------------------------------------------------------------------

void TPrivDataObj::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = AssignTarget<TPrivDataObj>(dest);
    blocks_.AssignTo(d.blocks_);
    d.StrmLoadFile = StrmLoadFile;
    d.StrmSaveFile = StrmSaveFile;
    d.FreeText = FreeText;
}

std::unique_ptr<TObjBase> TPrivDataObj::Clone() const {
    auto c = std::make_unique<TPrivDataObj>();
    AssignTo(*c);
    return c;
}

void TPrivDataObj::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    out << pad << "StrmLoadFile =" << StrmLoadFile << '\n';
    out << pad << "StrmSaveFile =" << StrmSaveFile << '\n';
    blocks_.WriteDump(out, indent + 3);
}

TObjBase* TPrivDataObj::BlockAt(std::int32_t index) const {
    return index >= 0 && index < blocks_.Count() ? blocks_.Items(index) : nullptr;
}

void TPrivDataObj::AddBlock(std::unique_ptr<TObjBase> block) {
    blocks_.Add(std::move(block));
}

std::int32_t TPrivDataObj::IndexOfBlock(const std::string& name) const {
    for (std::int32_t i = 0; i < blocks_.Count(); ++i) {
        const auto* block = dynamic_cast<const TPrvdDataBlockObj*>(blocks_.Items(i));
        if (block != nullptr && block->GetBookMarkStr() == name) {
            return i;
        }
    }
    return -1;
}

std::unique_ptr<TObjBase> TPrivDataObj::TakeBlock(std::int32_t index) {
    return index >= 0 && index < blocks_.Count() ? blocks_.Delete(index) : nullptr;
}

bool TPrivDataObj::Fail(std::string text) {
    errorText_ = std::move(text);
    return false;
}

// ---- Reading -----------------------------------------------------------------------------

bool TPrivDataObj::LoadAll(const std::string& fileName) {
    ReadStream rs(StrmLoadFile);
    const std::string text = OpenAndReadHeader(rs.strm, fileName);
    const PrvdHeaderInfo info = ParsePrvdHeader(text, 0);
    if (!AcceptPrvdVersion(info.version, 0)) {
        return false;
    }
    TObjList loaded;
    TStrmBookMarks& marks = rs.strm.BookMarks();
    for (std::int32_t i = 0; i < marks.Count(); ++i) {
        if (auto obj = rs.strm.ReadBookMark(marks.GetBookMark(i)->GetName())) {
            loaded.Add(std::move(obj));
        }
    }
    rs.strm.CloseStrm();
    blocks_.Clear();
    for (auto& block : loaded.TakeAll()) {
        blocks_.Add(std::move(block));
    }
    return true;
}

std::unique_ptr<TObjStrmBase> TPrivDataObj::LoadBlock(const std::string& fileName,
                                                      const std::string& blockName) {
    ReadStream rs(StrmLoadFile);
    const std::string text = OpenAndReadHeader(rs.strm, fileName);
    const int type = PrvdBlockType(blockName);
    if (!AcceptPrvdVersion(ParsePrvdHeader(text, type).version, type)) {
        return nullptr;
    }
    auto obj = rs.strm.ReadBookMark(blockName);
    rs.strm.CloseStrm();
    return obj;
}

std::unique_ptr<TObjStrmBase> TPrivDataObj::LoadBlockWithHeader(const std::string& fileName,
                                                                const std::string& blockName,
                                                                std::unique_ptr<TStrmBookMarkHeader>& header,
                                                                TPrvdBlockHeaderValidatorObj& validator) {
    header.reset();
    ReadStream rs(StrmLoadFile);
    const std::string text = OpenAndReadHeader(rs.strm, fileName);
    header = rs.strm.ReadBookMarkHeader(blockName);
    std::unique_ptr<TObjStrmBase> obj;
    if (header && validator.Accept(text, *header)) {
        obj = rs.strm.ReadNext();
    }
    rs.strm.CloseStrm();
    return obj;
}

// ---- Writing -------------------------------------------------------------------------------

bool TPrivDataObj::SaveAll(const std::string& fileName) {
    errorText_.clear();
    const std::string headerText = BuildPrvdHeader(FreeText);
    std::error_code ec;
    HeldFile held;
    if (std::filesystem::exists(fileName, ec)) {
        held = HeldFile::Acquire(fileName, WriteRetrySeconds);
        TPrvdStrmObj check;
        check.OpenReadStrm(fileName);
        bool damaged = false;
        try {
            check.ReadHeaderStr();
            damaged = LostItsSections(check, FileSizeOf(fileName));
        } catch (const ESDInvalidHeader&) {
            // A foreign file is simply written anew.
        }
        check.CloseStrm();
        if (damaged) {
            return Fail(DamagedText(fileName));
        }
    }
    TempFile temp = CreateSibling(fileName, "new");
    {
        TPrvdStrmObj w;
        std::ofstream trace;
        OpenWrite(w, trace, temp, WriteOptions{WriteClock, &StrmSaveFile});
        w.WriteHeaderStr(headerText);
        for (std::int32_t i = 0; i < blocks_.Count(); ++i) {
            const auto* block = dynamic_cast<const TPrvdDataBlockObj*>(blocks_.Items(i));
            if (block == nullptr) {
                continue;
            }
            w.AddBookMark(0, block->GetBookMarkStr());
            block->Save(w);
        }
        w.CloseStrm();
    }
    ReplaceFile(temp, fileName);
    return true;
}

bool TPrivDataObj::SaveBlock(const std::string& fileName, bool newFile, const TPrvdDataBlockObj& block,
                             bool checkHeader) {
    errorText_.clear();
    (void)checkHeader; // an existing file's header is always checked
    // A file an interrupted creation left holds nothing: it is written anew.
    const bool unfinished = !newFile && IsUnfinishedFile(fileName);
    if (newFile || unfinished) {
        const std::string headerText = BuildPrvdHeader(FreeText);
        HeldFile held;
        if (unfinished) {
            held = HeldFile::Acquire(fileName, SaveRetrySeconds);
        }
        const std::optional<bool> created =
            CreateNewFile(fileName, headerText, block.GetBookMarkStr(), nullptr, block,
                          WriteOptions{WriteClock, &StrmSaveFile}, true, unfinished);
        if (!created) {
            return Fail("Blokken " + block.GetBookMarkStr() + " kunne ikke skrives i filen " +
                        FileNameOnly(fileName) + ".");
        }
        if (*created) {
            return true;
        }
        // Another writer created the file meanwhile: add the block to it instead.
    }
    return SaveBlockExisting(fileName, block);
}

bool TPrivDataObj::SaveBlockExisting(const std::string& fileName, const TPrvdDataBlockObj& block) {
    const std::string& name = block.GetBookMarkStr();
    const WriteOptions options{WriteClock, &StrmSaveFile};
    const auto step = [this](PrvdSaveStep s) {
        if (StepHook) {
            StepHook(s);
        }
    };

    HeldFile held = HeldFile::Acquire(fileName, SaveRetrySeconds);
    TPrvdStrmObj src;
    src.OpenReadStrm(fileName);
    std::string headerText;
    try {
        headerText = src.ReadHeaderStr();
    } catch (...) {
        src.AbortStrm();
        throw;
    }
    const std::int64_t size = held.File().FileSize();
    const int type = PrvdBlockType(name);
    const PrvdHeaderInfo info = ParsePrvdHeader(headerText, type);
    if (!AcceptPrvdVersion(info.version, type)) {
        return Fail("Blokken " + name + " blev ikke gemt: filen " + FileNameOnly(fileName) + " har version " +
                    std::to_string(info.version) + " af denne blok, som programmet ikke kender.");
    }
    if (!ReadableHeader(UpdatePrvdHeaderVersion(headerText, type), type)) {
        return Fail(ForeignHeaderText(fileName, "Blokken " + name));
    }
    if (LostItsSections(src, size)) {
        return Fail(DamagedText(fileName));
    }

    TempFile safety;
    bool replaced = false;
    try {
        step(PrvdSaveStep::HeaderChecked);
        try {
            safety = CopyHeldFile(held, fileName, "tmp");
            step(PrvdSaveStep::SafetyCopied);
        } catch (const std::exception& e) {
            return Fail("Blokken " + name + " blev ikke gemt: sikkerhedskopien af filen " +
                        FileNameOnly(fileName) + " kunne ikke laves (" + e.what() + ").");
        }
    } catch (const std::exception& e) {
        return Fail("Blokken " + name + " blev ikke gemt: " + e.what());
    }

    std::string lastError;
    // Held from the rename to the end of the save, so that no other writer
    // starts on the new file while this save may still put the old one back.
    HeldFile heldNew;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            const std::string newText = UpdatePrvdHeaderVersion(headerText, type);
            TempFile temp = CreateSibling(fileName, "new");
            WriteReplacement(src, size, temp, newText, name, nullptr, block, options);
            step(PrvdSaveStep::BlockWritten);
            Verify(temp.Path(), name);
            step(PrvdSaveStep::Verified);
            heldNew = HeldFile::Acquire(temp.Path(), 0);
            ReplaceFile(temp, fileName);
            replaced = true;
            step(PrvdSaveStep::Replaced);
            return true; // the safety copy goes with `safety`
        } catch (const std::exception& e) {
            lastError = e.what();
        }
    }
    if (replaced) {
        // Put the old file back: the safety copy takes the name again.
        try {
            ReplaceFile(safety, fileName);
        } catch (const std::exception& e) {
            lastError += std::string("; ") + e.what();
        }
    }
    return Fail("Blokken " + name + " kunne ikke gemmes i filen " + FileNameOnly(fileName) +
                "; filen er uændret (" + lastError + ").");
}

bool TPrivDataObj::SaveBlockWithHeader(const std::string& fileName, bool newFile,
                                       TPrvdBlockHeaderValidatorObj& validator, TStrmBookMarkHeader& header,
                                       const TPrvdDataBlockObj& block, bool checkExisting) {
    errorText_.clear();
    const std::string& name = block.GetBookMarkStr();
    const WriteOptions options{WriteClock, &StrmSaveFile};
    const bool unfinished = !newFile && IsUnfinishedFile(fileName);
    if (newFile || unfinished) {
        const std::string headerText = BuildPrvdHeader(FreeText);
        HeldFile held;
        if (unfinished) {
            held = HeldFile::Acquire(fileName, WriteRetrySeconds);
        }
        const std::optional<bool> created =
            CreateNewFile(fileName, headerText, name, &header, block, options, false, unfinished);
        if (created && *created) {
            return true;
        }
        // Another writer created the file meanwhile: replace the section in it.
    }

    HeldFile held = HeldFile::Acquire(fileName, WriteRetrySeconds);
    TPrvdStrmObj src;
    src.OpenReadStrm(fileName);
    std::string headerText;
    try {
        headerText = src.ReadHeaderStr();
    } catch (const ESDInvalidHeader&) {
        // A foreign header is kept as it is.
    }
    const std::int64_t size = held.File().FileSize();
    if (LostItsSections(src, size)) {
        return Fail(DamagedText(fileName));
    }
    // The header stays as it is: the file must still read afterwards.
    if (!ReadableHeader(headerText, PrvdBlockType(name))) {
        return Fail(ForeignHeaderText(fileName, "Blokken " + name));
    }
    if (checkExisting) {
        if (auto stored = src.ReadBookMarkHeader(name)) {
            if (!validator.Accept(headerText, *stored)) {
                return Fail("Blokken " + name + " blev ikke gemt: filen " + FileNameOnly(fileName) +
                            " indeholder en version " + std::to_string(stored->Version) +
                            " af blokken, som programmet ikke kender.");
            }
        }
    }
    TempFile temp = CreateSibling(fileName, "new");
    WriteReplacement(src, size, temp, std::nullopt, name, &header, block, options);
    HeldFile heldNew = HeldFile::Acquire(temp.Path(), 0);
    ReplaceFile(temp, fileName);
    return true;
}

} // namespace kursvang
