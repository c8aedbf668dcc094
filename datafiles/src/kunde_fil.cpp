/*
 * Reads and saves the blocks of a customer file and turns failures into Danish texts for the user.
 * Reads go through ReadKundeFilPart and saves through SaveKundeFilBlocks; both repeat a single
 * attempt inside WhileKundeFilHeld for as long as another program holds the file. A save first
 * examines the existing file, then collects the sections to write and writes them in one call.
 * StamdataForSave fetches the master data beforehand, so that existing data is carried on and not
 * replaced by defaults. The waiting time and the busy callback are shared by reads and saves.
 */
#include "kursvang/datafiles/kunde_fil.h"

#include "kursvang/datafiles/kunde_fil_writer.h"
#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/frr_basis.h"
#include "prvd_file_ops.h"

#include <filesystem>
#include <thread>

namespace kursvang {
namespace {

// Saving and StamdataForSave must use the same name, or existing master data would pass for
// missing and be replaced by defaults.
constexpr const char* kStamdataName = "STAMDATA";
// Selects the master data's version in the file's header text. The other sections are written with
// -1 and a bookmark header of their own.
constexpr int kStamdataBlockType = 3;

bool FileExists(const std::string& fileName) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing and does not throw.
    return std::filesystem::exists(fileName, ec);
}

// The header text of a customer file. A stream header that is not the
// object stream's (random bytes, zeros, a text file) is no customer file: it
// must not read as a file of another program without a customer block.
// A file with a valid header that has lost its list of sections (cut short)
// is damaged: it must not read as a file without a customer block either.
std::string CustomerHeaderText(TStrmDskObj& strm, const std::string& fileName) {
    std::string text;
    try {
        text = strm.ReadHeaderStr();
    } catch (const ESDInvalidHeader&) {
        throw EIkkeKundeFil(IkkeKundeFilText(fileName));
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    // If the size cannot be read, the damage check is skipped and the header text is returned.
    if (!ec && prvd_detail::LostItsSections(strm, static_cast<std::int64_t>(size))) {
        throw EBeskadigetKundeFil(prvd_detail::DamagedReadText(fileName, kIkkeAabnet));
    }
    return text;
}

// The opening says, as every refused opening does, that nothing happened; the save that it kept the file.
std::string RefusedText(const std::string& fileName, std::int32_t version, KundeFilAdgang adgang) {
    const std::string newer = "Kundefilen " + FileNameOnly(fileName) +
                              " indeholder kundedata fra en nyere programversion (version " +
                              std::to_string(version) + ")";
    if (adgang == KundeFilAdgang::Aabn) {
        return newer + " og kan ikke åbnes med dette program. " + kIkkeAabnet;
    }
    return newer + ". Filen kan ikke åbnes eller gemmes med dette program.";
}

} // namespace

std::string IkkeKundeFilText(const std::string& fileName) {
    return "Filen " + fileName + " er ikke en kundefil. " + kIkkeAabnet;
}

std::string BeskadigetKundeFilText(const std::string& fileName, const std::string& part) {
    // The part stands as the subject of the sentence, so callers pass a Danish noun phrase:
    // "stamdata" gives "stamdata kan ikke læses".
    return "Filen " + FileNameOnly(fileName) + " er beskadiget: " + part + " kan ikke læses. " + kIkkeAabnet;
}

namespace {

// What a read passes on as it is: a file held (waited for), the program's
// own refusals, which say in Danish what is wrong, and a file missing or
// closed to the user, which are no damage.
bool PassesUnchanged(const std::exception& e) {
    return dynamic_cast<const ESDFileInUse*>(&e) != nullptr ||
           dynamic_cast<const EAnlaegBlockRefused*>(&e) != nullptr ||
           dynamic_cast<const EIkkeKundeFil*>(&e) != nullptr ||
           dynamic_cast<const EBeskadigetKundeFil*>(&e) != nullptr ||
           dynamic_cast<const ESDFileNotFound*>(&e) != nullptr ||
           dynamic_cast<const ESDAccessDenied*>(&e) != nullptr;
}

} // namespace

// The read may run several times, so it must start afresh each time and hand over its outcome by
// assignment, as ReadAnlaegBlock does.
void ReadKundeFilPart(const std::string& fileName, const char* part, const std::function<void()>& read) {
    WhileKundeFilHeld(fileName, KundeFilAdgang::Aabn, [&] {
        try {
            read();
        } catch (const std::exception& e) {
            // The check must come before the translation below: a file in use has to reach
            // WhileKundeFilHeld with its own type, or the waiting would end at the first attempt.
            if (PassesUnchanged(e)) {
                throw;
            }
            // The reader's own text names its routine in English: the log
            // keeps it for whoever looks into the file, the user reads what
            // was damaged.
            try {
                WriteLogLine("", "Kundefilen " + fileName + " er beskadiget (" + part +
                                     "): " + CutAtNullChar(e.what()));
            } catch (const std::exception&) {
                // A log that cannot be written does not change what the user is told.
            }
            throw EBeskadigetKundeFil(BeskadigetKundeFilText(fileName, part));
        }
    });
}

// Carries the wording for an opening. A refused save throws nothing and puts its own wording into
// the result.
EAnlaegBlockRefused::EAnlaegBlockRefused(const std::string& fileName, std::int32_t version)
    : Exception(RefusedText(fileName, version, KundeFilAdgang::Aabn))
    , Version(version) {}

// Looks only at the block's header, not its content. A missing file, an unfinished one and one
// without the block all return the untouched default info; otherwise the version is filled in, for
// a refused block too.
AnlaegBlockInfo ExamineAnlaegBlock(const std::string& fileName) {
    AnlaegBlockInfo info;
    if (!FileExists(fileName)) {
        return info;
    }
    if (prvd_detail::IsUnfinishedFile(fileName)) {
        return info;
    }
    TPrvdStrmObj strm;
    strm.OpenReadStrmEx(fileName);
    std::unique_ptr<TStrmBookMarkHeader> header;
    try {
        CustomerHeaderText(strm, fileName);
        header = strm.ReadBookMarkHeader(kAnlaegBlockName);
        strm.CloseStrm();
    } catch (...) {
        // The stream is given up before the exception goes on, and the bare throw keeps its type,
        // which the wait loop and PassesUnchanged depend on.
        strm.AbortStrm();
        throw;
    }
    if (header) {
        info.version = header->Version;
        // A block of exactly kAnlaegBlockVersion, or an older one, is present; only a higher
        // version is refused.
        info.status =
            header->Version > kAnlaegBlockVersion ? AnlaegBlockStatus::Refused : AnlaegBlockStatus::Present;
    }
    return info;
}

namespace {

std::unique_ptr<TAnlaegDataBlockObj> ReadAnlaegBlockOnce(const std::string& fileName) {
    TPrvdStrmObj strm;
    strm.OpenReadStrmEx(fileName);
    if (prvd_detail::IsUnfinishedFile(fileName)) {
        // Never a customer without data: the file was not written to the end.
        strm.AbortStrm();
        throw EIkkeKundeFil(prvd_detail::UnfinishedText(fileName, kIkkeAabnet));
    }
    std::unique_ptr<TObjStrmBase> obj;
    try {
        const std::string headerText = CustomerHeaderText(strm, fileName);
        std::unique_ptr<TStrmBookMarkHeader> header = strm.ReadBookMarkHeader(kAnlaegBlockName);
        // No header means a customer file without this block, which is a valid answer; a block
        // that is there but not accepted throws instead.
        if (!header) {
            strm.CloseStrm();
            return nullptr;
        }
        TAnlaegValidatorObj validator;
        if (!validator.Accept(headerText, *header)) {
            strm.CloseStrm();
            // Thrown inside the try, so AbortStrm also runs on the stream just closed and must
            // cope with that.
            throw EAnlaegBlockRefused(fileName, header->Version);
        }
        // Reads the object that follows the header, so nothing may move the stream between the two
        // reads.
        obj = strm.ReadNext();
        strm.CloseStrm();
    } catch (...) {
        strm.AbortStrm();
        throw;
    }
    // The class is checked before ownership moves: on a mismatch obj still owns the object and
    // frees it, and ReadKundeFilPart reports the cast error as damage.
    auto* block = dynamic_cast<TAnlaegDataBlockObj*>(obj.get());
    if (block == nullptr) {
        throw EInvalidCast();
    }
    obj.release();
    return std::unique_ptr<TAnlaegDataBlockObj>(block);
}

} // namespace

std::unique_ptr<TAnlaegDataBlockObj> ReadAnlaegBlock(const std::string& fileName) {
    std::unique_ptr<TAnlaegDataBlockObj> block;
    ReadKundeFilPart(fileName, "kundens værdipapirdata", [&] { block = ReadAnlaegBlockOnce(fileName); });
    return block;
}

std::unique_ptr<TObjStrmBase> LoadAnlaegDataObj(const std::string& fileName) {
    std::unique_ptr<TAnlaegDataBlockObj> block = ReadAnlaegBlock(fileName);
    // The customer is taken out of the block before the block is destroyed on return; a file
    // without the block gives nullptr.
    return block ? block->TakeKunde() : nullptr;
}

namespace {

// One attempt of SaveKundeFilBlocks.
KundeFilSaveResult SaveKundeFilBlocksOnce(const std::string& fileName, const KundeFilBlocks& blocks) {
    KundeFilSaveResult result;
    const KundeFilLayout layout = ReadKundeFilLayout(fileName);
    // The version check comes before anything is written, so a customer block from a newer program
    // is left as it is. A new file has nothing to check.
    if (blocks.anlaeg != nullptr && layout.exists) {
        const AnlaegBlockInfo info = ExamineAnlaegBlock(fileName);
        if (info.status == AnlaegBlockStatus::Refused) {
            result.errorText = RefusedText(fileName, info.version, KundeFilAdgang::Gem);
            return result;
        }
        if (info.status == AnlaegBlockStatus::Present) {
            // The stored header passed the customer block's validator, which
            // makes its version the file version, as a replacing write always has.
            SetAnlaegFilVersion(info.version);
        }
    }

    std::vector<KundeFilSection> sections;
    // Declared out here because the sections keep plain pointers: the copy must live until
    // WriteKundeFilSections has returned. The same goes for anlaegHeader below.
    std::unique_ptr<TPrvdStamdataObj> fileOrder;
    bool stamdataRefused = false;
    if (blocks.stamdata != nullptr) {
        const std::int32_t version = ParsePrvdHeader(layout.headerText, kStamdataBlockType).version;
        if (layout.exists && !AcceptPrvdVersion(version, kStamdataBlockType)) {
            // Refused master data does not stop the save: the other blocks are still written, and
            // the result carries both the text and stamdataWritten as false.
            stamdataRefused = true;
            result.errorText = "Stamdata i kundefilen " + FileNameOnly(fileName) +
                               " er gemt af en anden programversion (version " + std::to_string(version) +
                               ") og bliver ikke gemt.";
        } else {
            // The byte order is exchanged in a copy, so the caller's record stays usable, also
            // when a busy file leads to another attempt.
            fileOrder = CloneAs(*blocks.stamdata);
            ExchangeStamdataOrder(fileOrder->Record);
            sections.push_back({kStamdataName, fileOrder.get(), nullptr, kStamdataBlockType});
        }
    }
    std::unique_ptr<TStrmBookMarkHeader> anlaegHeader;
    if (blocks.anlaeg != nullptr) {
        anlaegHeader = MakeAnlaegBookMarkHeader();
        sections.push_back({kAnlaegBlockName, blocks.anlaeg, anlaegHeader.get(), -1});
    }
    if (blocks.anlaeg2Pr != nullptr) {
        sections.push_back({kAnlaeg2PrBlockName, blocks.anlaeg2Pr, blocks.anlaeg2PrHeader, -1});
    }
    if (blocks.anlaeg2Sk != nullptr) {
        sections.push_back({kAnlaeg2SkBlockName, blocks.anlaeg2Sk, blocks.anlaeg2SkHeader, -1});
    }
    if (sections.empty()) {
        // When refused master data was the only block, its text is already set and says more than
        // this one.
        if (result.errorText.empty()) {
            result.errorText = "Der var intet at gemme i kundefilen " + FileNameOnly(fileName) + ".";
        }
        return result;
    }
    if (!KundeFilStaysReadable(layout, sections)) {
        result.errorText = prvd_detail::ForeignHeaderText(fileName, "Kunden");
        return result;
    }
    WriteKundeFilSections(fileName, sections);
    // The flags are set only after the write has returned; a write that throws reports nothing as
    // written.
    result.stamdataWritten = blocks.stamdata != nullptr && !stamdataRefused;
    result.kundeWritten = blocks.anlaeg != nullptr;
    result.transferWritten = blocks.anlaeg2Pr != nullptr || blocks.anlaeg2Sk != nullptr;
    return result;
}

} // namespace

namespace {

std::string HeldText(const std::string& fileName, std::chrono::milliseconds waited, KundeFilAdgang adgang) {
    return "Kundefilen " + FileNameOnly(fileName) + " er i brug af et andet program og kunne ikke " +
           (adgang == KundeFilAdgang::Gem ? "gemmes" : "åbnes") + ", heller ikke efter " +
           std::to_string((waited.count() + 999) / 1000) + " sekunder.";
}

std::string IBrugText(const std::string& fileName, std::chrono::milliseconds waited, KundeFilAdgang adgang) {
    const std::string held = HeldText(fileName, waited, adgang) + " ";
    if (adgang == KundeFilAdgang::Gem) {
        return held +
               "Kunden er ikke gemt, men dine ændringer er bevaret: gem igen, når det andet program er "
               "færdigt med filen.";
    }
    return held + "Intet er ændret: åbn kunden igen, når det andet program er færdigt med filen.";
}

} // namespace

// The exception's message includes the advice on what to do next; Holdt keeps the bare statement
// for callers that add their own.
EKundeFilIBrug::EKundeFilIBrug(const std::string& fileName, std::chrono::milliseconds waited,
                               KundeFilAdgang adgang)
    : Exception(IBrugText(fileName, waited, adgang))
    , Holdt(HeldText(fileName, waited, adgang)) {}

// One object for the whole program, handed out by reference: a change to it applies to later reads
// and saves alike.
KundeFilBusyWait& CurrentKundeFilBusyWait() {
    static KundeFilBusyWait busy;
    return busy;
}

// Tries at least once, even with no waiting time, and repeats only for ESDFileInUse; other
// exceptions leave at once. With a wait of 250 ms and quick attempts, tries come at about 0, 100,
// 200 and 300 ms, and the last one gives up.
void WhileKundeFilHeld(const std::string& fileName, KundeFilAdgang adgang,
                       const std::function<void()>& attempt) {
    const KundeFilBusyWait& busy = CurrentKundeFilBusyWait();
    const auto deadline = std::chrono::steady_clock::now() + busy.wait;
    while (true) {
        try {
            attempt();
            return;
        } catch (const ESDFileInUse&) {
            if (std::chrono::steady_clock::now() >= deadline) {
                throw EKundeFilIBrug(fileName, busy.wait, adgang);
            }
        }
        // Runs on the calling thread between attempts, so a slow callback delays the next try and
        // an exception from it ends the waiting.
        if (busy.onBusy) {
            busy.onBusy();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

KundeFilSaveResult SaveKundeFilBlocks(const std::string& fileName, const KundeFilBlocks& blocks) {
    // The converter reads a customer file for a moment while the sibling tax
    // program hands it over: a save that meets it waits and tries again
    // rather than fail with nothing said. Every attempt writes a whole new
    // file or nothing, so trying again loses nothing.
    KundeFilSaveResult result;
    WhileKundeFilHeld(fileName, KundeFilAdgang::Gem,
                      [&] { result = SaveKundeFilBlocksOnce(fileName, blocks); });
    return result;
}

bool WriteAnlaegBlock(const std::string& fileName, const TAnlaegDataBlockObj& block) {
    KundeFilBlocks blocks;
    blocks.anlaeg = &block;
    // Returns false for a refusal and drops its text; a file still held after the wait throws
    // EKundeFilIBrug.
    return SaveKundeFilBlocks(fileName, blocks).kundeWritten;
}

std::string StamdataUnreadableText(const std::string& fileName, const std::string& cause) {
    return "Stamdata i kundefilen " + FileNameOnly(fileName) +
           " kunne ikke læses, og kundefilen er ikke gemt." + (cause.empty() ? std::string() : "\n" + cause);
}

// Defaults are made only when the file or its master data section is missing. Data that exists but
// cannot be read throws, since defaults would otherwise be saved over it.
std::unique_ptr<TPrvdStamdataObj>
StamdataForSave(const std::string& fileName, const std::function<void(TPrvdStamdataObj&)>& makeDefaults) {
    auto fresh = [&] {
        auto block = std::make_unique<TPrvdStamdataObj>();
        makeDefaults(*block);
        return block;
    };
    KundeFilLayout layout;
    try {
        layout = ReadKundeFilLayout(fileName);
    } catch (const std::exception& e) {
        throw Exception(StamdataUnreadableText(fileName, e.what()));
    }
    if (!layout.exists || layout.IndexOf(kStamdataName) < 0) {
        return fresh();
    }
    // The version stands in the file's header text, so it can be refused before the section itself
    // is read.
    const std::int32_t version = ParsePrvdHeader(layout.headerText, kStamdataBlockType).version;
    if (!AcceptPrvdVersion(version, kStamdataBlockType)) {
        throw Exception(
            StamdataUnreadableText(fileName, "Ukendt version af stamdata: " + std::to_string(version)));
    }
    TPrvdStrmObj strm;
    std::unique_ptr<TObjStrmBase> obj;
    try {
        strm.OpenReadStrmEx(fileName);
        obj = strm.ReadBookMark(kStamdataName);
        strm.CloseStrm();
    } catch (const std::exception& e) {
        strm.AbortStrm();
        throw Exception(StamdataUnreadableText(fileName, e.what()));
    }
    auto* block = dynamic_cast<TPrvdStamdataObj*>(obj.get());
    if (block == nullptr) {
        throw Exception(StamdataUnreadableText(fileName, {}));
    }
    obj.release();
    std::unique_ptr<TPrvdStamdataObj> result(block);
    // Brings the record back from file order to memory order. Saving uses the same call on its
    // copy, so the exchange must undo itself.
    ExchangeStamdataOrder(result->Record);
    return result;
}

std::string PackedCprToText(std::int32_t packed) {
    // The casts only change the sign's reading, not the bits: a packed 3000000000 is stored as
    // -1294967296 and comes back unchanged.
    return PackedToCpr(static_cast<std::uint32_t>(packed));
}

std::int32_t CprTextToPacked(const std::string& text) {
    return static_cast<std::int32_t>(CprToPacked(text));
}

} // namespace kursvang
