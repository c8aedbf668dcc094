#pragma once
// The customer list of the local data area or of the shared archive and its
// operations: loading and rebuilding the list, choosing a customer file, and
// moving customers between the two areas (archive, fetch, release, delete).
//
// Several users share one archive. The archive list's holder entry (OptOpr,
// OptDato) is the guard of a fetched customer, and the marker "@@@" keeps
// others out while files are copied; every failure puts the previous entry
// back. Each customer file is locked (its ".LCK" file) before it is copied or
// deleted, so the customer open in this process or another is never touched.
// Everything the operations ask or tell the user goes through KundelisteAsk.

#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/foundation/steady_pace.h"
#include "kursvang/foundation/user_interface.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kursvang {

/// What the operations ask and tell. The defaults show the numbered texts
/// through the user-interface seam and answer every choice with Cancel.
class KundelisteAsk {
public:
    virtual ~KundelisteAsk() = default;
    /// A numbered error (ShowError): the text, a carriage return, the extra text.
    virtual void ShowError(int nr, const std::string& extra);
    /// A numbered message with its argument text; returns the ModalResult.
    virtual int ShowMsg(int nr, MsgDlgType type, const std::string& args, MsgDlgButtons buttons);
    /// A message of its own (errors outside the numbered tables).
    virtual void ShowText(const std::string& text, MsgDlgType type);
    /// The delete scope: 0 all years, 1 this year, 2 running numbers; none on Cancel.
    virtual std::optional<int> ChooseDeleteScope(const std::string& aarTekst, const std::string& navn,
                                                 bool enableThisYear, bool enableLoebeNr);
    /// A choice among running-number lines ("digit#comment"): the chosen
    /// digits joined, none on Cancel. In delete mode several may be chosen.
    virtual std::optional<std::string> ChooseLoebeNr(const std::string& caption,
                                                     const std::vector<std::string>& lines, bool deleteMode);
    /// The status text of a long operation; an empty text hides it.
    virtual void Status(const std::string& /*text*/) {}
    /// Progress of the list check (caption shown while value < maximum; a
    /// negative value ends it).
    virtual void Progress(const std::string& /*caption*/, int /*value*/, int /*maximum*/) {}
    /// Called after the list was reloaded, so a window can refill its grid.
    virtual void ListChanged() {}

    /// The income year that messages 152 and 153 name; the service sets it.
    std::string aarTekst;
};

/// The file operations the archive operations run, replaceable in tests to
/// make one step fail.
class KundeFileOps {
public:
    virtual ~KundeFileOps() = default;
    /// Copies the file (written under a work name and renamed); true on success.
    virtual bool Copy(const std::string& source, const std::string& target);
    /// True when the target holds exactly the bytes of the source.
    virtual bool Verify(const std::string& source, const std::string& target);
    virtual bool Erase(const std::string& path);
    /// Creates a folder with its missing parents; true when it exists afterwards.
    virtual bool MakeDirs(const std::string& folder);
};

struct KundelisteFolders {
    std::string lokalRod;
    std::string lokalAarSti;
    /// Empty: there is no archive.
    std::string arkivRod;
    std::string arkivAarSti;
    std::string programTitel;
    /// The year digit of customer-file names ("6").
    std::string aarCiffer;
    /// The income year ("2016").
    std::string aarTekst;
    /// The delete dialog names the year with four digits (else its last two).
    bool fourDigitYear = true;
    /// The rebuild skips year folders above the income year.
    bool skipLaterYears = true;
};

enum class KundelisteMode { Lokal = 1, Arkiv = 2 };

inline constexpr const char* kLokalListeNavn = "KUNDELST.LST";
inline constexpr const char* kArkivListeNavn = "ARKIVLST.LST";
inline constexpr const char* kHolderMarker = "@@@";
inline constexpr const char* kInitialerMangler = "Bruger-initialer skal udfyldes.";

/// Menu tags of the four operations.
inline constexpr int kTagArkiver = 1000;
inline constexpr int kTagHent = 1001;
inline constexpr int kTagFrigiv = 1002;
inline constexpr int kTagSlet = 1003;

class KundelisteService {
public:
    /// The initials are read from the set-up services at each operation.
    KundelisteService(KundelisteFolders folders, KundelisteAsk& ask);
    ~KundelisteService();

    /// Chooses the mode, remembers the income year and the year digit, and loads the list.
    void Setup(KundelisteMode mode, int indkomstAar, const std::string& aarCiffer);
    KundelisteMode Mode() const { return mode_; }
    bool HasArkiv() const { return !arkivListeFil_.empty(); }
    const std::string& LokalListeFil() const { return lokalListeFil_; }
    const std::string& ArkivListeFil() const { return arkivListeFil_; }
    const std::string& CurrentListeFil() const;
    const KundelisteFolders& Folders() const { return folders_; }
    int IndkomstAar() const { return indkomstAar_; }

    TPrvdKundeListObj& List() { return *list_; }
    const TPrvdKundeListObj& List() const { return *list_; }
    bool HasEntries() const { return list_->Count() > 0; }

    /// Reads the current list file (error 2 when it is refused or unreadable);
    /// a missing file empties the list. Sorts by `sortKind` afterwards.
    bool LoadKundeListe();
    /// Sorts the list by sortKind and sortDescending.
    void SortList();
    /// Scans the customer files of the current root and writes the list anew.
    void RebuildKundeListe();
    /// Writes one entry into the local list file, taking the name and year of
    /// a later year's entry of the same customer; the list's error text goes
    /// into the entry on failure.
    bool SaveKundeBlock(TPrvdKundeBlockObj& entry);
    /// SaveKundeBlock without a loaded list: the later year's entry is read
    /// from the local list file itself, so saving one customer reads and
    /// writes its one entry (an unreadable list shows error 2, and the write
    /// is tried all the same).
    bool UpdateKundeBlock(TPrvdKundeBlockObj& entry);

    /// The running numbers of a customer in the folder of the income year of
    /// the current mode: "digit#comment" lines, sorted.
    std::vector<std::string> GetLoebeNrList(const std::string& kundeNr) const;
    /// The customer file chosen at a row (its name without folder), or none
    /// when the entry is gone or the user cancelled the running-number choice.
    std::optional<std::string> ChooseKunde(int row, bool askLoebeNr);

    void ArkiverKunde(const std::string& kundeNr);
    void HentKunde(const std::string& kundeNr);
    void FrigivKunde(const std::string& kundeNr);
    void DeleteKunde(const std::string& kundeNr, bool several, bool& yesToAll, int choice);
    /// Runs the operation of a menu tag for each marked customer number, or
    /// for the current one when none is marked, then reloads the list.
    void HandleKunde(int tag, const std::vector<std::string>& marked, const std::string& current);

    /// Sort order applied after every load.
    int sortKind = 0;
    bool sortDescending = false;
    /// Replaces the file operations (tests); nullptr restores the real ones.
    void SetFileOps(KundeFileOps* ops);
    /// The clock that paces the rebuild's reports (tests); none restores the steady clock.
    void SetPaceClock(SteadyPace::Clock clock) { paceClock_ = std::move(clock); }

private:
    struct Held;
    std::string Initialer() const;
    bool CheckInitialer();
    bool CheckKundeNr(const std::string& kundeNr);
    bool ListFileExists(const std::string& file) const;
    bool SaveEntryTo(const std::string& file, const TPrvdKundeBlockObj& entry);
    bool WriteKundeBlock(TPrvdKundeBlockObj& entry, const TPrvdKundeBlockObj* stored);
    void ReadOneFile(const std::string& path, int year, TPrvdKundeListObj& into);
    void ScanFolder(const std::string& folder, int year, TPrvdKundeListObj& into);
    bool CheckArkivEntries(TPrvdKundeListObj& into);
    std::string AarSti() const;
    std::string Rod() const;
    void RemoveFromHistory(const std::string& path);
    bool LockFiles(const std::string& kundeNr, const std::vector<std::string>& files, Held& held);

    KundelisteFolders folders_;
    KundelisteAsk& ask_;
    KundelisteMode mode_ = KundelisteMode::Lokal;
    int indkomstAar_ = 0;
    std::string lokalListeFil_;
    std::string arkivListeFil_;
    std::unique_ptr<TPrvdKundeListObj> list_;
    KundeFileOps defaultOps_;
    KundeFileOps* ops_ = &defaultOps_;
    std::string lastError_;
    SteadyPace::Clock paceClock_;
    // The rebuild's status and the list check's progress go to the user at
    // a steady rate, never once per customer.
    SteadyPace pace_;
};

class TPrvdStamdataObj;

/// The list entry of one customer file from its master data: the customer
/// number of its name, the running number of its extension's last digit, the
/// name, who created and changed it and when, no holder, and the year. False
/// when the name is no customer number.
bool MakeKundeBlock(const std::string& path, const TPrvdStamdataObj& stamdata, int year,
                    TPrvdKundeBlockObj& entry);

/// The update of the local list after a customer file was saved: the entry
/// made from the file's master data (MakeKundeBlock with the income year),
/// written by KundelisteService::UpdateKundeBlock, which loads no list. False
/// with `error` set when the master data cannot be read or the write failed;
/// an unreadable list is also shown through `ask`.
bool UpdateKundeListeEntry(const KundelisteFolders& folders, const std::string& kundeFil, int year,
                           KundelisteAsk& ask, std::string& error);

/// Whether a customer's holder is the user (compared in upper case).
bool SameHolder(const std::string& holder, const std::string& initialer);

} // namespace kursvang
