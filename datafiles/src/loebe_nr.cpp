/*
 * Keeps nine slots for the running numbers 1 to 9 of one customer file, each with a comment read
 * from that number's own file. Number n sits at List[n - 1], and a LoebeNr of -1 there takes the
 * number out of Items. Setup fills in all nine numbers without looking at the disk, so LoadAll
 * must run before Items, FreeNumbers and ProposedNumber can tell what exists. Create, SaveComment
 * and Delete change the files and update the slots.
 */
#include "kursvang/datafiles/loebe_nr.h"

#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/file_lock.h"

#include <algorithm>
#include <filesystem>

namespace kursvang {
namespace {

bool FileExists(const std::string& path) {
    // With the error code overload, a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool ValidNumber(int n) {
    return n >= 1 && n <= 9;
}

} // namespace

void LoebeNrModel::Setup(const std::string& folder, const std::string& kundeFilNavn) {
    folder_ = AddBackslash(folder);
    name_ = kundeFilNavn;
    for (int n = 1; n <= 9; ++n) {
        List[static_cast<std::size_t>(n - 1)] = TLbNrRec{n, {}};
    }
}

std::string LoebeNrModel::Caption() const {
    return "Løbenummer for kundenr. " + TextBefore(name_, ".");
}

std::string LoebeNrModel::NameWith(int n) const {
    if (name_.empty()) {
        return {};
    }
    // The customer number and the year digit of the name; a new running number is named by the one rule of
    // customer files, and its look-up finds an existing one whatever its case.
    const auto dot = name_.find_last_of('.');
    // Without a dot, or with nothing after it, only the last character is exchanged: "K123" with n
    // = 4 gives "K124". For "123.51" the parts passed on below are "123", "5" and 4.
    if (dot == std::string::npos || dot + 1 >= name_.size()) {
        return name_.substr(0, name_.size() - 1) + std::to_string(n);
    }
    return KundeFilNavn(name_.substr(0, dot), name_.substr(dot + 1, 1), n);
}

std::string LoebeNrModel::PathOf(int n) const {
    return ResolveKundeFil(folder_ + NameWith(n));
}

int LoebeNrModel::CurrentNumber() const {
    // The empty test comes first because back() needs at least one character. The answer 0 means
    // that the name does not end in a digit from 1 to 9.
    return name_.empty() || name_.back() < '1' || name_.back() > '9' ? 0 : name_.back() - '0';
}

void LoebeNrModel::LoadOne(int n) {
    if (!ValidNumber(n)) {
        return;
    }
    TLbNrRec& rec = List[static_cast<std::size_t>(n - 1)];
    rec.Kommentar.clear();
    const std::string path = PathOf(n);
    if (!FileExists(path)) {
        rec.LoebeNr = -1;
        return;
    }
    rec.LoebeNr = n;
    try {
        auto block = LoadPrvdLbnrKommentar(path);
        // A file whose comment is missing or cannot be read still exists, so it keeps its number
        // and gets the default text.
        rec.Kommentar = block ? block->Kommentar.GetValue() : DefaultComment();
    } catch (const std::exception&) {
        rec.Kommentar = DefaultComment();
    }
}

void LoebeNrModel::LoadAll() {
    for (int n = 1; n <= 9; ++n) {
        List[static_cast<std::size_t>(n - 1)].LoebeNr = n;
        LoadOne(n);
    }
}

std::vector<std::pair<int, std::string>> LoebeNrModel::Items() const {
    std::vector<std::pair<int, std::string>> items;
    for (const auto& rec : List) {
        if (rec.LoebeNr != -1) {
            items.emplace_back(rec.LoebeNr, " " + std::to_string(rec.LoebeNr) + " " + rec.Kommentar);
        }
    }
    return items;
}

std::vector<int> LoebeNrModel::FreeNumbers() const {
    std::vector<int> free;
    // Starts at 2, so number 1 is never offered, and Create, which checks its target against this
    // list, refuses it too.
    for (int n = 2; n <= 9; ++n) {
        if (List[static_cast<std::size_t>(n - 1)].LoebeNr == -1) {
            free.push_back(n);
        }
    }
    return free;
}

int LoebeNrModel::ProposedNumber() const {
    const auto free = FreeNumbers();
    if (free.empty()) {
        return 0;
    }
    // Slots at -1 cannot raise the maximum, so one above it is free whenever it is within range.
    // With 1, 2 and 4 in use the answer is 5; with 1, 3 and 9 it is 2, the lowest gap.
    int highest = 1;
    for (const auto& rec : List) {
        highest = std::max(highest, static_cast<int>(rec.LoebeNr));
    }
    return highest + 1 <= 9 ? highest + 1 : free.front();
}

bool LoebeNrModel::SaveComment(int n, const std::string& kommentar) {
    if (!ValidNumber(n)) {
        return false;
    }
    TLbNrRec& rec = List[static_cast<std::size_t>(n - 1)];
    rec.Kommentar = kommentar;
    const std::string path = PathOf(n);
    bool ok = false;
    // The comment is only written into a file that exists; without one, ok stays false and the
    // failure steps below run.
    if (FileExists(path)) {
        TPrvdLbnrKommentarObj block;
        block.Kommentar.SetValue(kommentar);
        try {
            ok = SavePrvdLbnrKommentar(path, block);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (ok) {
        AfterWrite();
        return true;
    }
    // The backup named in the settings belongs to one file: it may only ever
    // be put back over that file, never over another running number.
    const std::string named = GetKundelisteFilNavn(0);
    if (!named.empty() && FileExists(path) && platform::SameFile(named, path)) {
        RestoreKundefilFromBackup();
    }
    ShowMessage(kLbNrWriteFailed, MsgDlgType::Error, mbOK);
    rec.LoebeNr = -1;
    return false;
}

bool LoebeNrModel::Create(int from, int to, const std::string& kommentar) {
    const auto free = FreeNumbers();
    if (!ValidNumber(from) || std::find(free.begin(), free.end(), to) == free.end()) {
        return false;
    }
    List[static_cast<std::size_t>(to - 1)] = TLbNrRec{to, kommentar};
    const std::string source = PathOf(from);
    const std::string target = folder_ + NameWith(to);
    CopyFilesWithProgress(AddBackslash(FilePathOnly(source)), folder_, FileNameOnly(source), true,
                          FileNameOnly(target));
    // Also catches a copy that did not arrive: with no target file SaveComment shows the error,
    // sets the slot back to -1 and returns false.
    return SaveComment(to, kommentar);
}

bool LoebeNrModel::Delete(int n) {
    if (!ValidNumber(n)) {
        return false;
    }
    const std::string path = PathOf(n);
    // A file that is already gone counts as deleted: no lock is taken and the slot is simply
    // cleared.
    if (FileExists(path)) {
        const std::string lock = KundeLockFileName(path);
        if (!LockKundeFil(TextBefore(name_, "."), lock, true)) {
            return false;
        }
        // The result is held until the lock is released, so a failed erase does not leave the lock
        // behind.
        const bool erased = EraseFileOk(path);
        UnlockKundeFil(lock);
        if (!erased) {
            return false;
        }
    }
    List[static_cast<std::size_t>(n - 1)] = TLbNrRec{-1, {}};
    return true;
}

} // namespace kursvang
