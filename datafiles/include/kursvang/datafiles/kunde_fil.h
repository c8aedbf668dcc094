#pragma once
// The customer file: a private-data file holding the master data "STAMDATA",
// this program's customer block "ANLAEG" and the transfer blocks "ANLAEG2PR"
// and "ANLAEG2SK" that the sibling tax program reads.
//
// A customer save writes every block it changes into one new file that
// replaces the old one by rename, with the sections in the order the blocks'
// successive writes would leave them (STAMDATA, ANLAEG, ANLAEG2PR, ANLAEG2SK
// at the end, every other section kept in front).
//
// A customer block written by a later program (header version above 716) is
// refused: the file is neither opened nor saved, since a save would replace
// the transfer blocks with figures of a nearly empty customer. A customer
// file made by the sibling program may lawfully have no customer block at
// all; that is "absent", not "refused".

#include "kursvang/datafiles/anlaeg_block.h"
#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/strm_errors.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kursvang {

/// A customer file whose customer block this program may not read or replace.
class EAnlaegBlockRefused : public Exception {
public:
    EAnlaegBlockRefused(const std::string& fileName, std::int32_t version);
    std::int32_t Version;
};

/// A file that is no customer file at all: its stream header is not the one
/// this program and its sibling write (random bytes, a text file), or it is
/// shorter than any stream header. Nothing in it is read, and it is never
/// taken for a customer file without blocks.
class EIkkeKundeFil : public ESDDamagedFile {
public:
    explicit EIkkeKundeFil(const std::string& text)
        : ESDDamagedFile(text) {}
};

/// How every refused opening of a customer file ends: whatever the reason, nothing happened.
inline constexpr const char* kIkkeAabnet = "Kunden er ikke åbnet, og filen er ikke ændret.";

/// The message of a file whose stream header is not a customer file's.
std::string IkkeKundeFilText(const std::string& fileName);

/// A customer file whose content cannot be read: "Filen … er beskadiget:"
/// and what was damaged. The reader's own text (which names its routine in
/// English) went to the text log; it is never shown.
class EBeskadigetKundeFil : public ESDDamagedFile {
public:
    explicit EBeskadigetKundeFil(const std::string& text)
        : ESDDamagedFile(text) {}
};

/// The message of a customer file whose `part` ("kundens værdipapirdata",
/// "stamdata") cannot be read.
std::string BeskadigetKundeFilText(const std::string& fileName, const std::string& part);

enum class AnlaegBlockStatus { Absent, Refused, Present };

struct AnlaegBlockInfo {
    AnlaegBlockStatus status = AnlaegBlockStatus::Absent;
    /// The version of the stored header (0 when absent).
    std::int32_t version = 0;
};

/// What the file's customer block is, without reading the customer. A file
/// that does not exist has none. Raises EIkkeKundeFil for a file with a
/// foreign stream header; other stream errors pass to the caller.
AnlaegBlockInfo ExamineAnlaegBlock(const std::string& fileName);

/// The customer block of the file, or nullptr when the file has none. Raises
/// EAnlaegBlockRefused for a refused block, EIkkeKundeFil for a file that is
/// no customer file (also one shorter than a stream header) and
/// EBeskadigetKundeFil for one whose content cannot be read. A file another
/// program holds is waited for as a save waits (CurrentKundeFilBusyWait),
/// then raises EKundeFilIBrug. Other open errors (not found, no access) pass.
/// A successful read sets the file version the model reads by.
std::unique_ptr<TAnlaegDataBlockObj> ReadAnlaegBlock(const std::string& fileName);

/// Runs `read`, one read of the customer file that changes nothing, as every
/// read of a customer file runs: a file another program holds is waited for
/// (WhileKundeFilHeld), and any failure of the reader itself (a damaged or
/// cut record, a wrong class id) raises EBeskadigetKundeFil naming `part`,
/// the reader's text going to the text log. The program's own refusals
/// (EIkkeKundeFil, EAnlaegBlockRefused), a missing file and refused access pass.
void ReadKundeFilPart(const std::string& fileName, const char* part, const std::function<void()>& read);

/// The customer object (class 12600) of the file, owned by the caller, or
/// nullptr when there is no customer block; errors as ReadAnlaegBlock.
std::unique_ptr<TObjStrmBase> LoadAnlaegDataObj(const std::string& fileName);

/// The blocks one customer save writes; nullptr leaves that block as it is.
struct KundeFilBlocks {
    /// Memory order; stored in file order.
    const TPrvdStamdataObj* stamdata = nullptr;
    const TAnlaegDataBlockObj* anlaeg = nullptr;
    /// The transfer blocks with their bookmark headers.
    const TPrvdDataBlockObj* anlaeg2Pr = nullptr;
    TStrmBookMarkHeader* anlaeg2PrHeader = nullptr;
    const TPrvdDataBlockObj* anlaeg2Sk = nullptr;
    TStrmBookMarkHeader* anlaeg2SkHeader = nullptr;
};

struct KundeFilSaveResult {
    bool stamdataWritten = false;
    bool kundeWritten = false;
    bool transferWritten = false;
    /// Set when something asked for was not written.
    std::string errorText;
};

/// What the program was doing with a customer file another program held.
enum class KundeFilAdgang { Gem, Aabn };

/// A customer file that another program (the converter reading it, another
/// user's save, a backup) held for longer than a save or a read waits.
class EKundeFilIBrug : public Exception {
public:
    EKundeFilIBrug(const std::string& fileName, std::chrono::milliseconds waited,
                   KundeFilAdgang adgang = KundeFilAdgang::Gem);
    /// The sentence that says the file was held and for how long, without what the window advises.
    std::string Holdt;
};

/// How long a save or a read tries again while another program holds the
/// customer file, and whom it tells each time it finds the file held (may be
/// empty). One per program; tests shorten the wait.
struct KundeFilBusyWait {
    std::chrono::milliseconds wait{5000};
    std::function<void()> onBusy;
};
KundeFilBusyWait& CurrentKundeFilBusyWait();

/// Runs `attempt` again while it finds the customer file held by another
/// program (ESDFileInUse), for CurrentKundeFilBusyWait(); then raises
/// EKundeFilIBrug for `adgang`. Each attempt must change nothing when it
/// fails, so trying again loses nothing.
void WhileKundeFilHeld(const std::string& fileName, KundeFilAdgang adgang,
                       const std::function<void()>& attempt);

/// Writes the blocks in one replacement of the file. A refused customer block
/// in the file writes nothing at all. A STAMDATA version the file's header
/// refuses leaves that section as it is (the other blocks are written). A
/// file of another program whose header the program's reads would refuse
/// after the write writes nothing (errorText says why).
/// A file another program holds is tried again for CurrentKundeFilBusyWait()
/// and then raises EKundeFilIBrug. Other stream errors (damaged file, disk
/// full) pass to the caller; the old file stays unchanged in every case.
KundeFilSaveResult SaveKundeFilBlocks(const std::string& fileName, const KundeFilBlocks& blocks);

/// Writes the customer block alone (the file is created when missing). False
/// when the file's customer block is refused; stream errors pass.
bool WriteAnlaegBlock(const std::string& fileName, const TAnlaegDataBlockObj& block);

/// The STAMDATA block a master-data save starts from, in memory order: the
/// file's own, or `makeDefaults()` when the file or its STAMDATA section does
/// not exist. Anything else (a read error, a damaged file, a version this
/// program cannot read) raises: defaults must never replace master data that
/// the sibling programs share only because it could not be read.
std::unique_ptr<TPrvdStamdataObj> StamdataForSave(const std::string& fileName,
                                                  const std::function<void(TPrvdStamdataObj&)>& makeDefaults);

/// The message of a STAMDATA section that exists but could not be read.
std::string StamdataUnreadableText(const std::string& fileName, const std::string& cause);

/// The ten-digit text of a packed CPR number and back.
std::string PackedCprToText(std::int32_t packed);
std::int32_t CprTextToPacked(const std::string& text);

} // namespace kursvang
