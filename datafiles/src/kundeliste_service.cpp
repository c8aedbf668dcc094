/*
 * Keeps the lists of customers for the local folders and for a shared archive, and moves
 * customers' files between the two. Setup chooses the mode, which decides the list file and
 * folders in use, and HandleKunde starts the operation the user picked. Archive and fetch first
 * mark the customer's archive entry, then lock, copy and compare the files, and after that write
 * the final entries; a failure before that point puts the old archive entries back. Questions and
 * messages go through KundelisteAsk, except for a refused lock, and customer files are copied and
 * erased through KundeFileOps.
 */
#include "kursvang/datafiles/kundeliste_service.h"

#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/kundeliste_rebuild.h"
#include "kursvang/datafiles/kundeliste_texts.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/setup_services.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/platform/atomic_file.h"
#include "kursvang/platform/file_lock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <unistd.h>

namespace kursvang {
namespace fs = std::filesystem;
namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// The last folder of the path: "/arkiv/2019/1234.9D1" gives "2019", which FolderYear can then
// test.
std::string FolderName(const std::string& path) {
    return fs::path(path).parent_path().filename().string();
}

std::string NormalFolder(const std::string& path) {
    return fs::path(path).lexically_normal().string();
}

// Entries belong to their list and go when it is cleared or reloaded, so code that changes an
// entry or needs it later works on its own copy.
std::unique_ptr<TPrvdKundeBlockObj> CloneEntry(const TPrvdKundeBlockObj& e) {
    auto copy = std::make_unique<TPrvdKundeBlockObj>();
    e.AssignTo(*copy);
    return copy;
}

std::string DayOf(double dateTime) {
    return FormatDateTimeStr("dd/mm/yyyy", dateTime);
}

std::string TimeOf(double dateTime) {
    return FormatDateTimeStr("hh:nn", dateTime);
}

// The indexes of the list's entries of one customer, in list order.
std::vector<int> EntriesOf(const TPrvdKundeListObj& list, const std::string& kundeNr) {
    std::vector<int> rows;
    for (int i = 0; i < list.Count(); ++i) {
        if (SameTextCi(list.EntryAt(i)->GetKundeId(), kundeNr)) {
            rows.push_back(i);
        }
    }
    return rows;
}

// Trimming removes the blank that is left over when the name is empty.
std::string ShownName(const std::string& kundeNr, const std::string& navn) {
    return TrimBoth(kundeNr + " " + navn);
}

// A file copy the archive or fetch makes, and whether its target was there before.
struct FileMove {
    std::string source;
    std::string target;
    bool targetExisted = false;
    bool written = false; // the copy wrote the target (verified or not)
    bool copied = false;  // written and verified
};

// The copies that move customer files into the same year folders below
// `targetRoot`; only files of year folders move. A year folder that cannot
// be made is reported, and the copy into it fails later.
std::vector<FileMove> MovesInto(KundeFileOps& ops, KundelisteAsk& ask, const std::vector<std::string>& files,
                                const std::string& targetRoot) {
    std::vector<FileMove> moves;
    for (const auto& file : files) {
        // A folder named "backup" or "1979" gives year 0, and its files stay where they are.
        const std::string year = FolderName(file);
        if (FolderYear(year) == 0) {
            continue;
        }
        const std::string targetFolder = AddBackslash(targetRoot) + year;
        if (!ops.MakeDirs(targetFolder)) {
            ask.ShowError(72, targetFolder);
        }
        FileMove move;
        move.source = file;
        // A target that exists under another letter case keeps its name on disk, so the copy
        // replaces it instead of leaving two files for one running number.
        move.target = ResolveKundeFil(AddBackslash(targetFolder) + FileNameOnly(file));
        // Noted before anything is copied, because the clean-up after a failure may erase only
        // targets that were not there before.
        move.targetExisted = Exists(move.target);
        moves.push_back(move);
    }
    return moves;
}

// Every file an archive or fetch touches: each source and each target.
std::vector<std::string> TouchedBy(const std::vector<FileMove>& moves) {
    std::vector<std::string> touched;
    for (const auto& m : moves) {
        touched.push_back(m.source);
        touched.push_back(m.target);
    }
    return touched;
}

// Copies each source to its target and checks the copy. On the first failure
// (or with nothing to copy) it tells the user, removes the copies it made
// where no file was before, and answers false; the sources are untouched.
bool CopyAndVerify(KundeFileOps& ops, KundelisteAsk& ask, std::vector<FileMove>& moves) {
    std::string failed;
    for (auto& m : moves) {
        // The two flags differ when the copy was made but the comparison failed. Such a target
        // must go as well, which is why the clean-up below asks for written and not for copied.
        m.written = ops.Copy(m.source, m.target);
        m.copied = m.written && ops.Verify(m.source, m.target);
        if (!m.copied) {
            failed = m.source;
            break;
        }
    }
    // No moves at all counts as a failure too, reported with an empty name. Otherwise the archive
    // run would go on and delete the local list entry of a customer who has no file in the
    // archive.
    if (!moves.empty() && failed.empty()) {
        return true;
    }
    ask.ShowError(40, failed);
    for (const auto& m : moves) {
        if (m.written && !m.targetExisted) {
            ops.Erase(m.target);
        }
    }
    return false;
}

} // namespace

// ---- Ask and tell ----------------------------------------------------------------------------

void KundelisteAsk::ShowError(int nr, const std::string& extra) {
    ShowMessage(KundelisteErrorMessage(nr, extra), MsgDlgType::Error, mbOK);
}

int KundelisteAsk::ShowMsg(int nr, MsgDlgType type, const std::string& args, MsgDlgButtons buttons) {
    return ShowMessage(KundelisteMsgText(nr, args, aarTekst), type, buttons);
}

void KundelisteAsk::ShowText(const std::string& text, MsgDlgType type) {
    ShowMessage(text, type, mbOK);
}

// Without a dialog the answer is "no choice", which DeleteKunde and HandleKunde take as a cancel.
std::optional<int> KundelisteAsk::ChooseDeleteScope(const std::string&, const std::string&, bool, bool) {
    return std::nullopt;
}

// No choice here either: ChooseKunde then answers no file, and DeleteKunde stops before it deletes
// anything.
std::optional<std::string> KundelisteAsk::ChooseLoebeNr(const std::string&, const std::vector<std::string>&,
                                                        bool) {
    return std::nullopt;
}

// ---- File operations ---------------------------------------------------------------------------

bool KundeFileOps::Copy(const std::string& source, const std::string& target) {
    const std::string from = AddBackslash(FilePathOnly(source));
    const std::string to = AddBackslash(FilePathOnly(target));
    // Folder and name are passed apart, so the target can have another name than the source, as
    // when ResolveKundeFil found it in other letter case. Any answer but 1 counts as a failure.
    return CopyFilesWithProgress(from, to, FileNameOnly(source), true, FileNameOnly(target)) == 1;
}

bool KundeFileOps::Verify(const std::string& source, const std::string& target) {
    std::ifstream a(source, std::ios::binary);
    std::ifstream b(target, std::ios::binary);
    if (!a || !b) {
        return false;
    }
    // The form with both ends makes files of different length unequal; without the target's end, a
    // target with extra bytes after the source's contents would pass.
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

bool KundeFileOps::Erase(const std::string& path) {
    return EraseFileOk(path);
}

bool KundeFileOps::MakeDirs(const std::string& folder) {
    std::error_code ec;
    // create_directories answers false for a folder that is already there, so the result is read
    // from the folder itself.
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

// ---- Locks held for one operation -------------------------------------------------------------

struct KundelisteService::Held {
    // The locks taken for one operation. The destructor releases them, so they are let go on a
    // normal return, an early return and an exception alike.
    std::vector<std::string> locks;
    Held() = default;
    // A copy would release the locks at its own end while the original operation still needs them.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        for (const auto& lock : locks) {
            UnlockKundeFil(lock);
        }
    }
};

// ---- Service --------------------------------------------------------------------------------------

bool SameHolder(const std::string& holder, const std::string& initialer) {
    // Case and outer blanks do not count, so " ab" and "AB" are the same holder. Two empty texts
    // are equal as well, so callers must test for an empty holder or empty initials themselves.
    return UpperStr(TrimBoth(holder)) == UpperStr(TrimBoth(initialer));
}

// The archive list gets its path when the archive root exists or the archive's year folder can be
// made. Otherwise the path stays empty: LoadKundeListe then gives an empty list and
// RebuildKundeListe reports error 30. The ask object is kept by reference, so it must outlive the
// service, and its aarTekst is overwritten here.
KundelisteService::KundelisteService(KundelisteFolders folders, KundelisteAsk& ask)
    : folders_(std::move(folders))
    , ask_(ask)
    , list_(std::make_unique<TPrvdKundeListObj>()) {
    lokalListeFil_ = AddBackslash(folders_.lokalRod) + kLokalListeNavn;
    if (!folders_.arkivRod.empty()) {
        std::error_code ec;
        const bool rootThere = fs::is_directory(folders_.arkivRod, ec);
        if (rootThere || (!folders_.arkivAarSti.empty() && defaultOps_.MakeDirs(folders_.arkivAarSti))) {
            arkivListeFil_ = AddBackslash(folders_.arkivRod) + kArkivListeNavn;
        }
    }
    ask_.aarTekst = folders_.aarTekst;
}

KundelisteService::~KundelisteService() = default;

// Null goes back to the service's own operations. The pointer is not owned and must stay valid for
// as long as the service uses it.
void KundelisteService::SetFileOps(KundeFileOps* ops) {
    ops_ = ops != nullptr ? ops : &defaultOps_;
}

const std::string& KundelisteService::CurrentListeFil() const {
    return mode_ == KundelisteMode::Arkiv ? arkivListeFil_ : lokalListeFil_;
}

std::string KundelisteService::AarSti() const {
    return mode_ == KundelisteMode::Arkiv ? folders_.arkivAarSti : folders_.lokalAarSti;
}

std::string KundelisteService::Rod() const {
    return mode_ == KundelisteMode::Arkiv ? folders_.arkivRod : folders_.lokalRod;
}

std::string KundelisteService::Initialer() const {
    return TrimBoth(CurrentSetupServices().Initialer());
}

// The initials mark who holds a fetched customer, so archive, fetch and release do not start
// without them.
bool KundelisteService::CheckInitialer() {
    if (Initialer().empty()) {
        ask_.ShowText(kInitialerMangler, MsgDlgType::Error);
        return false;
    }
    return true;
}

bool KundelisteService::CheckKundeNr(const std::string& kundeNr) {
    if (!IsValidKundeNr(kundeNr)) {
        ask_.ShowText(KundeNrRefusedText(kundeNr), MsgDlgType::Error);
        return false;
    }
    return true;
}

bool KundelisteService::ListFileExists(const std::string& file) const {
    return Exists(file);
}

// Whether SaveEntry answers false or throws, the reason ends up in lastError_ for the caller's
// message. The second argument of SaveEntry is true when the file does not exist yet.
bool KundelisteService::SaveEntryTo(const std::string& file, const TPrvdKundeBlockObj& entry) {
    TPrvdKundeListObj io;
    try {
        if (io.SaveEntry(file, !Exists(file), entry)) {
            return true;
        }
        lastError_ = io.ErrorText();
    } catch (const std::exception& e) {
        lastError_ = e.what();
    }
    return false;
}

// An empty year digit keeps the one set before. The mode has to be in place before the load,
// because it decides which list file is read.
void KundelisteService::Setup(KundelisteMode mode, int indkomstAar, const std::string& aarCiffer) {
    mode_ = mode;
    indkomstAar_ = indkomstAar;
    if (!aarCiffer.empty()) {
        folders_.aarCiffer = aarCiffer;
    }
    LoadKundeListe();
}

void KundelisteService::SortList() {
    list_->Sort(sortKind, sortDescending);
}

// A list file that does not exist gives an empty list and counts as success. The old entries are
// dropped first, so entry pointers and row numbers taken before the call no longer hold. The list
// is sorted and ListChanged is sent after a failure too, so the display follows what is in memory.
bool KundelisteService::LoadKundeListe() {
    bool ok = true;
    list_->Clear();
    const std::string& file = CurrentListeFil();
    if (Exists(file)) {
        try {
            if (!list_->LoadFromFile(file)) {
                ask_.ShowError(2, file);
                ok = false;
            }
        } catch (const std::exception& e) {
            list_->Clear();
            ask_.ShowError(2, e.what());
            ok = false;
        }
    }
    SortList();
    ask_.ListChanged();
    return ok;
}

// Compares with the entry in memory, whereas UpdateKundeBlock reads the stored one from the local
// list file. The entry is written to the local list, so that list should be the one loaded.
bool KundelisteService::SaveKundeBlock(TPrvdKundeBlockObj& entry) {
    const int idx = list_->IndexOfKundeId(entry.GetKundeId());
    return WriteKundeBlock(entry, idx >= 0 ? list_->EntryAt(idx) : nullptr);
}

// A stored entry that cannot be read is reported, and the new one is then written without the year
// comparison in WriteKundeBlock.
bool KundelisteService::UpdateKundeBlock(TPrvdKundeBlockObj& entry) {
    std::unique_ptr<TPrvdKundeBlockObj> stored;
    if (Exists(lokalListeFil_)) {
        try {
            TPrvdKundeListObj io;
            stored = io.LoadEntry(lokalListeFil_, entry.GetKundeId());
        } catch (const std::exception& e) {
            ask_.ShowError(2, e.what());
        }
    }
    return WriteKundeBlock(entry, stored.get());
}

// Needs no open list: the data of the customer file become an entry, and a service that lives only
// for this call writes it to the local list. Building that service can create the archive's year
// folder. On failure the reason is placed in error.
bool UpdateKundeListeEntry(const KundelisteFolders& folders, const std::string& kundeFil, int year,
                           KundelisteAsk& ask, std::string& error) {
    std::unique_ptr<TPrvdStamdataObj> stamdata;
    try {
        stamdata = LoadPrvdStamdata(kundeFil);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    TPrvdKundeBlockObj entry;
    if (!stamdata || !MakeKundeBlock(kundeFil, *stamdata, year, entry)) {
        error = "Stamdata til kunde: " + kundeFil + " kunne ikke læses.";
        return false;
    }
    KundelisteService service(folders, ask);
    if (service.UpdateKundeBlock(entry)) {
        return true;
    }
    error = entry.ErrorText;
    return false;
}

bool KundelisteService::WriteKundeBlock(TPrvdKundeBlockObj& entry, const TPrvdKundeBlockObj* stored) {
    // Saving an older year must not bring back an old name. With 2021 stored and 2019 saved, the
    // name and Year of 2021 stay, while the other fields come from the new entry. The caller's
    // entry is changed by this.
    if (stored != nullptr && stored->Year > entry.Year) {
        entry.SetNavn(stored->GetNavn());
        entry.Year = stored->Year;
    }
    TPrvdKundeListObj io;
    try {
        if (io.SaveEntry(lokalListeFil_, !Exists(lokalListeFil_), entry)) {
            return true;
        }
        entry.ErrorText = io.ErrorText();
    } catch (const std::exception& e) {
        entry.ErrorText = e.what();
    }
    return false;
}

std::vector<std::string> KundelisteService::GetLoebeNrList(const std::string& kundeNr) const {
    std::vector<std::string> lines;
    // With year digit "9" the mask is ".9D?". The "?" takes any character, so the test below keeps
    // only the endings 1 to 9.
    for (const auto& file : FindKundeFiler(AarSti(), kundeNr, "." + folders_.aarCiffer + "D?", false)) {
        const char last = file.back();
        if (last < '1' || last > '9') {
            continue;
        }
        std::string comment = "Ingen kommentar";
        try {
            if (auto block = LoadPrvdLbnrKommentar(file)) {
                comment = block->Kommentar.GetValue();
            }
        } catch (const std::exception&) {
            // An unreadable file still is a running number; it shows without comment.
        }
        // A line looks like "3#comment". With the digit first, the sort puts the lines in order of
        // running number and a caller can read the number from the first character.
        lines.push_back(std::string(1, last) + "#" + comment);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::optional<std::string> KundelisteService::ChooseKunde(int row, bool askLoebeNr) {
    // A customer is opened from the local list only; one in the archive has to be fetched first.
    if (mode_ == KundelisteMode::Arkiv) {
        return std::nullopt;
    }
    const TPrvdKundeBlockObj* entry = list_->EntryAt(row);
    if (entry == nullptr || list_->IndexOfKundeId(entry->GetKundeId()) < 0) {
        return std::nullopt;
    }
    const std::string kundeNr = entry->GetKundeId();
    if (!CheckKundeNr(kundeNr)) {
        return std::nullopt;
    }
    std::unique_ptr<TPrvdKundeBlockObj> fresh;
    try {
        // Read again from the file, because the entry may have been changed or removed there since
        // the list was loaded. The running number used below is the one stored now.
        TPrvdKundeListObj io;
        fresh = io.LoadEntry(CurrentListeFil(), kundeNr);
    } catch (const std::exception& e) {
        ask_.ShowError(2, e.what());
        return std::nullopt;
    }
    if (!fresh) {
        return std::nullopt;
    }
    int loebeNr = fresh->LoebeNr;
    if (askLoebeNr) {
        const auto lines = GetLoebeNrList(kundeNr);
        // With one file or none there is nothing to choose, and the entry's own number stands. Of
        // the answer only the first character counts, so "3#comment" gives 3.
        if (lines.size() >= 2) {
            const auto chosen = ask_.ChooseLoebeNr("Vælg specifikt løbenummer", lines, false);
            if (!chosen || chosen->empty() || chosen->front() < '1' || chosen->front() > '9') {
                return std::nullopt;
            }
            loebeNr = chosen->front() - '0';
        }
    }
    const std::string name = KundeFilNavn(kundeNr, folders_.aarCiffer, loebeNr);
    // Only the file name is returned, spelled as on disk when the file exists; the caller has to
    // know that it belongs to the current year folder.
    return FileNameOnly(ResolveKundeFil(AddBackslash(AarSti()) + name));
}

void KundelisteService::RemoveFromHistory(const std::string& path) {
    CurrentSetupServices().RemoveFromFileHistory(FileNameOnly(path));
    CurrentSetupServices().RemoveLastUsed(path, "");
}

bool KundelisteService::LockFiles(const std::string& kundeNr, const std::vector<std::string>& files,
                                  Held& held) {
    for (const auto& file : files) {
        const std::string lock = KundeLockFileName(file);
        // The lock name is the file name with the ending replaced, so "AB12.9D1" and "AB12.9D2" in
        // one folder share "AB12.LCK". A second try for a lock this process already holds is
        // refused, so each name is taken once.
        if (std::find(held.locks.begin(), held.locks.end(), lock) != held.locks.end()) {
            continue;
        }
        // LockKundeFil tells the user about a refusal itself, so callers add no message. The locks
        // taken up to here stay in held and are released when the caller leaves.
        if (!LockKundeFil(kundeNr, lock, true)) {
            return false;
        }
        held.locks.push_back(lock);
    }
    return true;
}

// ---- Rebuild ------------------------------------------------------------------------------------

void KundelisteService::ReadOneFile(const std::string& path, int year, TPrvdKundeListObj& into) {
    std::unique_ptr<TPrvdStamdataObj> stamdata;
    try {
        stamdata = LoadPrvdStamdata(path);
    } catch (const std::exception&) {
        stamdata.reset();
    }
    if (!stamdata) {
        ask_.ShowText("Stamdata til kunde: " + path + " kunne ikke læses.\n\n" +
                          "Kunden er kun med i kundelisten, hvis stamdata findes i et \n" +
                          "andet indkomst år end det hvor fejlen er sket.",
                      MsgDlgType::Error);
        return;
    }
    TPrvdKundeBlockObj work;
    if (MakeKundeBlock(path, *stamdata, year, work)) {
        MergeRebuildEntry(into, work);
    }
}

bool MakeKundeBlock(const std::string& path, const TPrvdStamdataObj& stamdata, int year,
                    TPrvdKundeBlockObj& entry) {
    // "/data/2019/ab12.9D1" gives the number "AB12" and, from its last character, the running
    // number 1. That character is not tested, so callers must pass a file whose name ends in a
    // digit.
    const std::string kundeNr = UpperStr(TextBefore(FileNameOnly(path), "."));
    if (path.empty() || !IsValidKundeNr(kundeNr)) {
        return false;
    }
    entry.SetKundeId(kundeNr);
    entry.LoebeNr = static_cast<std::int16_t>(path.back() - '0');
    entry.SetNavn(stamdata.GetNavn());
    entry.SetOprOpr(stamdata.GetOprOpr());
    // Day numbers above 32767 turn negative in this signed field; comparisons have to treat them
    // as unsigned, as MergeRebuildEntry does.
    entry.OprDato = static_cast<std::int16_t>(StamdataU16(stamdata.Record, stamdata::kOprDato));
    entry.SetRetOpr(stamdata.GetRetOpr());
    entry.RetDato = static_cast<std::int16_t>(StamdataU16(stamdata.Record, stamdata::kRetDato));
    // Holder and fetch date are not taken from the customer file. They live in the list entries,
    // which is why an archive rebuild starts from the stored list.
    entry.SetOptOpr("");
    entry.OptDato = 0.0;
    entry.Year = static_cast<std::int16_t>(year);
    return true;
}

// Goes through the subfolders first and then the folder's own files, and merges each file into the
// list. A file gets the year of the folder it lies in. A folder that cannot be opened gives no
// files and no message.
void KundelisteService::ScanFolder(const std::string& folder, int year, TPrvdKundeListObj& into) {
    std::vector<std::string> dirs;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory(ec)) {
            // Only subfolders named with digits alone are entered, so a folder such as "backup"
            // adds nothing to the list.
            if (IsAllDigits(name)) {
                dirs.push_back(name);
            }
        } else if (MatchesWildcardCi(name, "*.?D1")) {
            // Only the first running number is read. A customer with "AB12.9D1" and "AB12.9D2" is
            // therefore read once in that folder, and one without a "D1" file is not found by the
            // scan.
            files.push_back(name);
        }
    }
    // Directory order is not fixed, and MergeRebuildEntry depends on the order when entries tie.
    // Sorting gives the same list for the same files.
    std::sort(dirs.begin(), dirs.end());
    std::sort(files.begin(), files.end());
    for (const auto& dir : dirs) {
        const int dirYear = RebuildFolderYear(dir, indkomstAar_);
        // A folder whose digits are too large for int has been given indkomstAar as its year, so
        // it is not skipped here.
        if (folders_.skipLaterYears && dirYear > indkomstAar_) {
            continue;
        }
        ScanFolder(AddBackslash(folder) + dir, dirYear, into);
    }
    int count = 0;
    for (const auto& name : files) {
        ++count;
        if (pace_.Due()) {
            ask_.Status("Opbygger kundeliste fra " + folder + ". Antal: " + std::to_string(count));
        }
        try {
            ReadOneFile(AddBackslash(folder) + name, year, into);
        } catch (const std::exception&) {
            // One unreadable customer file must not stop the rebuild.
        }
    }
}

bool KundelisteService::CheckArkivEntries(TPrvdKundeListObj& into) {
    // The numbers that have a first running-number file in a year folder of
    // the archive, from one look at each folder: looking for each entry's
    // files would read every folder once per customer.
    std::set<std::string> filed;
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator(folders_.arkivRod, ec)) {
        if (!dir.is_directory(ec)) {
            continue;
        }
        for (const auto& f : fs::directory_iterator(dir.path(), ec)) {
            const std::string name = f.path().filename().string();
            if (f.is_regular_file(ec) && MatchesWildcardCi(name, "*.?D1")) {
                // "<number>.", one character, "D1".
                std::size_t dot = name.size() - 3;
                // The place for the year digit can hold a character of several UTF-8 bytes. Bytes
                // of the form 10xxxxxx are continuation bytes, so the loop steps back to the first
                // byte of that character.
                while (dot > 0 && (static_cast<unsigned char>(name[dot]) & 0xC0) == 0x80) {
                    --dot;
                }
                // In "1234.9D1", which has 8 characters, dot is 5 and points at the "9". The "."
                // stands at 4, and the first 4 characters are the number "1234".
                if (dot > 0 && name[dot - 1] == '.' &&
                    MatchesWildcardCi(name, name.substr(0, dot - 1) + ".?D1")) {
                    filed.insert(UpperStr(name.substr(0, dot - 1)));
                }
            }
        }
    }
    const int count = into.Count();
    std::vector<int> gone;
    for (int i = 0; i < count; ++i) {
        if (pace_.Due()) {
            ask_.Progress("Undersøger kundeliste...", i + 1, count);
        }
        const std::string& kundeNr = into.EntryAt(i)->GetKundeId();
        // An entry whose number cannot name a file is left as it is.
        if (IsValidKundeNr(kundeNr) && filed.count(UpperStr(kundeNr)) == 0) {
            gone.push_back(i);
        }
    }
    ask_.Progress("Undersøger kundeliste...", -1, count);
    // Removal runs from the back so that the remaining indexes stay right: with rows 2 and 5,
    // taking out 5 first leaves row 2 where it was.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        into.Extract(*it);
    }
    return !gone.empty();
}

void KundelisteService::RebuildKundeListe() {
    pace_ = SteadyPace(paceClock_);
    const std::string file = CurrentListeFil();
    const int writeError = mode_ == KundelisteMode::Arkiv ? 50 : 1;
    if (file.empty()) {
        ask_.ShowError(30, folders_.arkivRod);
        return;
    }
    // Others update single entries of a shared list while it is rebuilt: hold
    // the file the way an entry update holds it, read it through the held
    // descriptor and replace it before letting go, so no update is lost.
    platform::SharedFile held;
    if (Exists(file)) {
        // The time is tested after the attempt to open, so the file is tried at least once even
        // when RetrySeconds is 0.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(list_->RetrySeconds);
        for (;;) {
            int error = 0;
            held = platform::SharedFile::Open(file, platform::Access::ReadWrite, platform::Sharing::DenyWrite,
                                              error);
            if (held.IsOpen() || std::chrono::steady_clock::now() >= deadline) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!held.IsOpen()) {
            ask_.ShowError(writeError, kKundelisteInUseText);
            return;
        }
    }
    TPrvdKundeListObj fresh;
    // The archive starts from its stored entries, because they hold the holder and fetch date that
    // the customer files do not give. CheckArkivEntries then removes customers whose files are
    // gone. The local list starts empty and gets just what the scan finds.
    if (mode_ == KundelisteMode::Arkiv && held.IsOpen()) {
        std::string bytes;
        char buffer[65536];
        off_t at = 0;
        for (;;) {
            // pread takes the position as an argument and leaves the descriptor's own offset
            // alone, so reading starts at 0 wherever the offset stands.
            const ssize_t n = ::pread(held.Fd(), buffer, sizeof buffer, at);
            if (n <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        int err = 0;
        // LoadFromFile wants a path, so the bytes read through the held descriptor pass through a
        // temporary work file.
        platform::WorkFile copy = platform::WorkFile::Create(file, "read", err);
        bool read = false;
        if (copy.IsOpen()) {
            try {
                std::ofstream(copy.Path(), std::ios::binary)
                    .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                read = fresh.LoadFromFile(copy.Path());
            } catch (const std::exception&) {
                read = false;
            }
            copy.Discard();
        }
        // The rebuild must stop here. Going on with an empty list would replace the stored one and
        // lose the holders of all fetched customers.
        if (!read) {
            ask_.ShowError(2, file);
            return;
        }
        CheckArkivEntries(fresh);
    }
    ask_.Status("Opbygger kundeliste...");
    // Files that lie directly in the root get year 0, so an entry from a year folder wins over
    // them for the name.
    ScanFolder(Rod(), 0, fresh);
    int workErr = 0;
    platform::WorkFile work = platform::WorkFile::Create(file, "new", workErr);
    bool written = false;
    std::string why;
    if (work.IsOpen()) {
        try {
            // The list is first written whole to a work file and takes the old one's place only
            // when that succeeded, so a write that fails halfway leaves the stored list as it was.
            written = fresh.SaveAllToFile(work.Path()) && work.Replace(file, false, workErr);
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (!written) {
            work.Discard();
        }
    }
    ask_.Status("");
    if (!written) {
        ask_.ShowError(writeError, why);
    }
    held.Close();
    // The list in memory takes the rebuilt entries even when the file could not be written; the
    // user has had the error message by then.
    fresh.AssignTo(*list_);
    SortList();
}

// ---- Archive ------------------------------------------------------------------------------------

void KundelisteService::ArkiverKunde(const std::string& kundeNr) {
    // Moves a customer from the local folders to the archive. Nothing is changed before the
    // archive list has been read, the local entry found and a conflict with files in the archive
    // settled. A source is erased only after the copies of all files have been compared with their
    // sources.
    if (mode_ == KundelisteMode::Arkiv) {
        ask_.ShowError(60, "");
        return;
    }
    if (!CheckInitialer() || !CheckKundeNr(kundeNr)) {
        return;
    }
    if (!HasArkiv()) {
        ask_.ShowError(30, folders_.arkivRod);
        return;
    }
    const std::string me = UpperStr(Initialer());
    TPrvdKundeListObj arkivList;
    try {
        // An archive list that exists but cannot be read stops the run before any change; without
        // it there is no telling who holds the customer.
        if (Exists(arkivListeFil_) && !arkivList.LoadFromFile(arkivListeFil_)) {
            ask_.ShowError(50, arkivListeFil_);
            return;
        }
    } catch (const std::exception& e) {
        ask_.ShowError(50, e.what());
        return;
    }
    LoadKundeListe();
    const int idx = list_->IndexOfKundeId(kundeNr);
    if (idx < 0) {
        ask_.ShowError(10, kundeNr);
        return;
    }
    auto entry = CloneEntry(*list_->EntryAt(idx));
    // All years and all running numbers are moved, while the check of the archive below looks only
    // for the running number of the list entry, such as ".?D1".
    const auto lokalFiler = FindKundeFiler(folders_.lokalRod, kundeNr, ".?D?", true);
    const auto arkivFiler =
        FindKundeFiler(folders_.arkivRod, kundeNr, ".?D" + std::to_string(entry->LoebeNr), true);

    const int arkivIdx = arkivList.IndexOfKundeId(kundeNr);
    std::unique_ptr<TPrvdKundeBlockObj> previous;
    if (arkivIdx >= 0) {
        previous = CloneEntry(*arkivList.EntryAt(arkivIdx));
    }
    // Files in the archive are normal for a customer who was fetched, since a fetch copies them
    // and leaves the originals. They may be replaced only by the holder, and only after a yes.
    // Files without an archive entry have no known holder and stop the run.
    if (!arkivFiler.empty()) {
        if (!previous) {
            ask_.ShowError(70, "");
            return;
        }
        const std::string holder = previous->GetOptOpr();
        const double when = previous->OptDato;
        if (!SameHolder(holder, me)) {
            if (!TrimBoth(holder).empty()) {
                ask_.ShowMsg(110, MsgDlgType::Warning,
                             "#1" + kundeNr + "#2" + holder + "#3" + DayOf(when) + "#4" + TimeOf(when), mbOK);
            } else {
                ask_.ShowMsg(111, MsgDlgType::Warning, "#1" + kundeNr, mbOK);
            }
            return;
        }
        if (ask_.ShowMsg(100, MsgDlgType::Confirmation,
                         "#1" + kundeNr + "#2" + DayOf(when) + "#3" + TimeOf(when), mbYes | mbNo) != mrYes) {
            return;
        }
    }

    // The marker goes into the archive list before any file is touched. Another user who tries to
    // fetch the customer meanwhile finds a holder and is turned away.
    entry->SetOptOpr(kHolderMarker);
    entry->OptDato = 0.0;
    if (!SaveEntryTo(arkivListeFil_, *entry)) {
        ask_.ShowError(50, lastError_);
        return;
    }
    // From here on every failure puts the archive entry back as it was.
    auto restore = [&] {
        bool ok = false;
        // With no earlier entry, putting things back means deleting the one the marker was written
        // to.
        if (previous) {
            ok = SaveEntryTo(arkivListeFil_, *previous);
        } else {
            TPrvdKundeListObj io;
            ok = io.DeleteEntry(arkivListeFil_, kundeNr);
        }
        if (!ok) {
            ask_.ShowError(50, lastError_);
        }
    };

    std::vector<FileMove> moves = MovesInto(*ops_, ask_, lokalFiler, folders_.arkivRod);
    // Declared here so that the locks last to the end of the method, past the erasing of the
    // sources and the updates of both lists.
    Held held;
    // The order counts: no file is copied unless the locks on every source and target were
    // granted. Both steps tell the user themselves, so only the archive entry is left to put back.
    if (!LockFiles(kundeNr, TouchedBy(moves), held) || !CopyAndVerify(*ops_, ask_, moves)) {
        restore();
        return;
    }
    for (const auto& m : moves) {
        // A source that cannot be erased is reported but does not stop the run, since its checked
        // copy is already in the archive. It also stays in the file history, because the file is
        // still there.
        if (!ops_->Erase(m.source)) {
            ask_.ShowError(21, m.source);
        } else {
            RemoveFromHistory(m.source);
        }
    }
    TPrvdKundeListObj io;
    for (int row : EntriesOf(*list_, kundeNr)) {
        auto done = CloneEntry(*list_->EntryAt(row));
        // The entry written to the archive has no holder and no date. It takes the marker's place
        // and makes the customer free to fetch.
        done->SetOptOpr("");
        done->OptDato = 0.0;
        if (!SaveEntryTo(arkivListeFil_, *done)) {
            ask_.ShowError(50, lastError_);
            restore();
        }
        if (!io.DeleteEntry(lokalListeFil_, done->GetKundeId())) {
            ask_.ShowError(1, "");
        }
    }
}

// ---- Fetch --------------------------------------------------------------------------------------

void KundelisteService::HentKunde(const std::string& kundeNr) {
    // Copies a customer from the archive to the local folders and writes the user into the archive
    // entry as holder. The archive keeps its files. Archiving later replaces them, and releasing
    // the customer gives up the hold without moving any file.
    if (mode_ == KundelisteMode::Lokal) {
        ask_.ShowError(61, "");
        return;
    }
    if (!CheckInitialer() || !CheckKundeNr(kundeNr)) {
        return;
    }
    const std::string me = UpperStr(Initialer());
    LoadKundeListe();
    const std::vector<int> rows = EntriesOf(*list_, kundeNr);
    if (rows.empty()) {
        ask_.ShowError(10, kundeNr);
        return;
    }
    // The date is taken from the first entry before any marker is written, and it is used in the
    // messages for all of the customer's rows.
    const double when = list_->EntryAt(rows.front())->OptDato;
    const std::string day = DayOf(when);
    const std::string time = TimeOf(when);

    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> previous;
    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> marked;
    // Writes back only the entries collected so far. Rows the loop has not reached were not
    // changed and need nothing.
    auto restore = [&] {
        for (const auto& p : previous) {
            if (!SaveEntryTo(arkivListeFil_, *p)) {
                ask_.ShowError(50, lastError_);
            }
        }
    };
    for (int row : rows) {
        const TPrvdKundeBlockObj& e = *list_->EntryAt(row);
        const std::string holder = e.GetOptOpr();
        // Any holder stops the fetch, the user's own hold included, which gets a message of its
        // own. Fetching twice would copy the archive's older files over local work.
        if (!TrimBoth(holder).empty()) {
            if (!SameHolder(holder, me)) {
                ask_.ShowMsg(130, MsgDlgType::Warning,
                             "#1" + kundeNr + "#2" + holder + "#3d. " + day + " kl. " + time, mbOK);
            } else {
                ask_.ShowMsg(120, MsgDlgType::Warning, "#1" + kundeNr + "#2d. " + day + " kl. " + time, mbOK);
            }
            restore();
            return;
        }
        // Kept before the marker is saved, so that restore also covers the entry whose own save
        // fails.
        previous.push_back(CloneEntry(e));
        auto m = CloneEntry(e);
        m->SetOptOpr(kHolderMarker);
        if (!SaveEntryTo(arkivListeFil_, *m)) {
            ask_.ShowError(50, lastError_);
            restore();
            return;
        }
        marked.push_back(std::move(m));
    }

    std::vector<FileMove> moves =
        MovesInto(*ops_, ask_, FindKundeFiler(folders_.arkivRod, kundeNr, ".?D?", true), folders_.lokalRod);
    // One question covers all files. A no puts the archive entries back before any file has been
    // locked or copied.
    const bool anyExists =
        std::any_of(moves.begin(), moves.end(), [](const FileMove& m) { return m.targetExisted; });
    if (anyExists && ask_.ShowMsg(140, MsgDlgType::Confirmation, kundeNr, mbYes | mbNo) != mrYes) {
        restore();
        return;
    }
    Held held;
    if (!LockFiles(kundeNr, TouchedBy(moves), held) || !CopyAndVerify(*ops_, ask_, moves)) {
        restore();
        return;
    }
    const double now = NowDateTime();
    for (auto& m : marked) {
        // The user's initials replace the marker only now that the files are in place. The same
        // entry goes to both lists, so the local list shows the fetch date too, and one time is
        // used for all rows.
        m->SetOptOpr(me);
        m->OptDato = now;
        if (!SaveEntryTo(arkivListeFil_, *m)) {
            ask_.ShowError(50, lastError_);
        }
        if (!SaveEntryTo(lokalListeFil_, *m)) {
            ask_.ShowError(1, lastError_);
        }
    }
}

// ---- Release ------------------------------------------------------------------------------------

void KundelisteService::FrigivKunde(const std::string& kundeNr) {
    // Gives up the user's hold on a fetched customer. Only the archive entries change: files are
    // neither copied nor erased, and local changes do not reach the archive this way.
    if (mode_ == KundelisteMode::Lokal) {
        ask_.ShowError(61, "");
        return;
    }
    if (!CheckInitialer() || !CheckKundeNr(kundeNr)) {
        return;
    }
    LoadKundeListe();
    const std::vector<int> rows = EntriesOf(*list_, kundeNr);
    if (rows.empty()) {
        ask_.ShowError(10, kundeNr);
        return;
    }
    const std::string holder = list_->EntryAt(rows.front())->GetOptOpr();
    // A customer nobody holds is already free, so there is nothing to write and no message.
    if (TrimBoth(holder).empty()) {
        return;
    }
    // Only the holder may release. The first entry decides for all of the customer's rows.
    if (!SameHolder(holder, Initialer())) {
        ask_.ShowMsg(170, MsgDlgType::Error, "#1" + kundeNr + "#2" + holder, mbOK);
        return;
    }
    for (int row : rows) {
        auto e = CloneEntry(*list_->EntryAt(row));
        e->SetOptOpr("");
        e->OptDato = 0.0;
        if (!SaveEntryTo(CurrentListeFil(), *e)) {
            ask_.ShowError(50, lastError_);
        }
    }
}

// ---- Delete -------------------------------------------------------------------------------------

void KundelisteService::DeleteKunde(const std::string& kundeNr, bool several, bool& yesToAll, int choice) {
    // A scope of 0 means all years, 1 the current year and 2 chosen running numbers of that year;
    // a negative choice means that the user has not been asked yet. yesToAll belongs to the caller
    // and outlives one customer: once it is set, later calls skip the confirmation and the closing
    // message.
    if (!CheckKundeNr(kundeNr)) {
        return;
    }
    LoadKundeListe();
    std::unique_ptr<TPrvdKundeBlockObj> entry;
    if (list_->IndexOfKundeId(kundeNr) >= 0) {
        try {
            TPrvdKundeListObj io;
            // Read from the file itself, so that the holder tested below is the stored one.
            entry = io.LoadEntry(CurrentListeFil(), kundeNr);
        } catch (const std::exception&) {
            entry.reset();
        }
    }
    if (!entry) {
        ask_.ShowError(10, kundeNr);
        return;
    }
    const std::string holder = TrimBoth(entry->GetOptOpr());
    // In the archive a customer held by someone else cannot be deleted, because the holder will
    // want to put the files back. A customer without a holder, or held by the user, can be.
    if (mode_ == KundelisteMode::Arkiv && !holder.empty() && !SameHolder(holder, Initialer())) {
        ask_.ShowMsg(160, MsgDlgType::Error, "#1" + kundeNr + "#2" + holder, mbOK);
        return;
    }
    const std::string shown = ShownName(kundeNr, entry->GetNavn());
    // Unless four digits are wanted, the last two are shown: "2019" becomes "19".
    const std::string aarTekst = folders_.fourDigitYear || folders_.aarTekst.size() < 2
                                     ? folders_.aarTekst
                                     : folders_.aarTekst.substr(folders_.aarTekst.size() - 2);

    int scope = choice;
    std::string digits;
    if (scope < 0) {
        if (mode_ == KundelisteMode::Arkiv) {
            // In the archive there is no choice of scope; a customer is deleted there with all
            // years.
            scope = 0;
        } else {
            const auto lines = GetLoebeNrList(kundeNr);
            const auto chosen =
                ask_.ChooseDeleteScope(aarTekst, entry->GetNavn(), !lines.empty(), lines.size() >= 2);
            if (!chosen) {
                return;
            }
            scope = *chosen;
            if (scope == 2 && !lines.empty()) {
                const auto picked = ask_.ChooseLoebeNr("Slet specifikke løbenumre", lines, true);
                if (!picked) {
                    return;
                }
                // The answer is a row of digits: "13" stands for running numbers 1 and 3. There
                // are nine possible numbers, so nine characters are enough.
                digits = picked->substr(0, 9);
            }
        }
    }
    const std::string thisYear = AarSti();
    std::vector<std::string> files;
    bool otherYears = false;
    if (scope == 0) {
        files = FindKundeFiler(Rod(), kundeNr, ".?D?", true);
    } else {
        files = FindKundeFiler(thisYear, kundeNr, ".?D?", false);
        for (const auto& f : FindKundeFiler(Rod(), kundeNr, ".?D?", true)) {
            // Normalising keeps a trailing slash, so "2019/" and "2019" would differ; the year
            // folder loses its slash before the comparison.
            if (NormalFolder(FilePathOnly(f)) != NormalFolder(StripBackslashKunde(thisYear))) {
                otherYears = true;
            }
        }
    }
    if (files.empty()) {
        ask_.ShowMsg(181, MsgDlgType::Information, shown, mbOK);
        return;
    }
    const int question = scope == 0 ? 150 : scope == 1 ? 152 : 153;
    if (!yesToAll) {
        const int answer = ask_.ShowMsg(question, MsgDlgType::Confirmation, "#1" + shown,
                                        several ? (mbYes | mbNo | mbAll) : (mbYes | mbNo));
        if (answer == mrAll) {
            yesToAll = true;
        } else if (answer != mrYes) {
            return;
        }
        if (mode_ == KundelisteMode::Arkiv &&
            ask_.ShowMsg(151, MsgDlgType::Warning, "", mbYes | mbNo) != mrYes) {
            return;
        }
    }

    std::vector<std::string> targets;
    if (scope == 2) {
        for (char d : digits) {
            if (d >= '1' && d <= '9') {
                // Resolving the name finds a file written in other letter case, which the test for
                // existence below would otherwise miss.
                targets.push_back(ResolveKundeFil(AddBackslash(thisYear) +
                                                  KundeFilNavn(kundeNr, folders_.aarCiffer, d - '0')));
            }
        }
    } else {
        targets = files;
    }
    bool refused = false;
    for (const auto& file : targets) {
        if (!Exists(file)) {
            continue;
        }
        const std::string lock = KundeLockFileName(file);
        // Each file is locked, erased and unlocked before the next one. Running numbers in one
        // folder share a lock name, and this process is refused a lock it still holds, so a lock
        // kept through the loop would stop the second file.
        if (!LockKundeFil(kundeNr, lock, true)) {
            ask_.ShowMsg(182, MsgDlgType::Warning, file, mbOK);
            refused = true;
            // Chosen running numbers stand on their own, so the rest are still tried. With the
            // wider scopes the first refusal ends the deletion.
            if (scope == 2) {
                continue;
            }
            break;
        }
        if (!ops_->Erase(file)) {
            ask_.ShowError(21, file);
        } else {
            RemoveFromHistory(file);
        }
        UnlockKundeFil(lock);
    }
    // A file that was refused is still there, so the customer has to stay in the list.
    if (refused) {
        return;
    }
    TPrvdKundeListObj io;
    for (int row : EntriesOf(*list_, kundeNr)) {
        const TPrvdKundeBlockObj& e = *list_->EntryAt(row);
        // All years drops the entry in every case. Deleting this year drops it when no other year
        // has files, or when its running number is not 1. Deleting chosen numbers drops it only
        // when number 1 was among them and no other year has files; "23" leaves it alone.
        const bool drop = scope == 0 || (scope == 1 && !otherYears) ||
                          (scope == 1 && otherYears && e.LoebeNr != 1) ||
                          (scope == 2 && !otherYears && digits.find('1') != std::string::npos);
        if (drop && !io.DeleteEntry(CurrentListeFil(), e.GetKundeId())) {
            ask_.ShowError(20, "");
        }
    }
    // Brings the list in memory in line with the file after the entries have been deleted one by
    // one.
    LoadKundeListe();
    if (!yesToAll) {
        ask_.ShowMsg(scope == 0 ? 180 : scope == 1 ? 193 : 194, MsgDlgType::Information, shown, mbOK);
    }
}

// ---- Dispatch -----------------------------------------------------------------------------------

void KundelisteService::HandleKunde(int tag, const std::vector<std::string>& marked,
                                    const std::string& current) {
    std::vector<std::string> numbers = marked;
    // Marked customers come first; the current one is used only when none is marked. With neither,
    // the list is just reloaded.
    if (numbers.empty() && !current.empty()) {
        numbers.push_back(current);
    }
    int choice = -1;
    // For several customers the scope is asked once and used for all of them. The last argument is
    // false, since running numbers belong to a single customer. With one customer choice stays -1
    // and DeleteKunde asks itself.
    if (tag == kTagSlet && marked.size() > 1) {
        const auto chosen = ask_.ChooseDeleteScope(folders_.aarTekst, "Valgte kunder", true, false);
        if (!chosen) {
            return;
        }
        choice = *chosen;
    }
    // Lives outside the loop so that "yes to all" for one customer also covers those that follow.
    bool yesToAll = false;
    for (const auto& kundeNr : numbers) {
        try {
            switch (tag) {
            case kTagArkiver:
                ArkiverKunde(kundeNr);
                break;
            case kTagHent:
                HentKunde(kundeNr);
                break;
            case kTagFrigiv:
                FrigivKunde(kundeNr);
                break;
            case kTagSlet:
                DeleteKunde(kundeNr, marked.size() > 1, yesToAll, choice);
                break;
            default:
                // An unknown tag would give the same message for each customer, so the whole run
                // ends at the first.
                ask_.ShowMsg(500, MsgDlgType::Error, "", mbOK);
                LoadKundeListe();
                return;
            }
        } catch (const std::exception& e) {
            // One customer's failure ends its operation; the next marked one goes on.
            ask_.ShowText(e.what(), MsgDlgType::Error);
        }
    }
    LoadKundeListe();
}

} // namespace kursvang
