// The customer list ("KUNDELST.LST"): the whole-file read, the entry read, the
// entry delete and the entry update. Rules: every entry read has a date a
// calendar holds and its sort texts; the list written anew reads back the
// same; deleting or updating one entry leaves every other entry as it was; an
// update that answers true has stored its entry, one that answers false says why.

#include "fuzz_support.h"
#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/kunde_list_checks.h"
#include "kursvang/foundation/date_helpers.h"

#include <map>

using namespace kursvang;
using namespace kursvang::fuzz;

namespace {

std::string SortTexts(const TPrvdKundeBlockObj& e) {
    std::string texts;
    for (int key = 0; key <= 11; ++key) {
        texts += e.GetSortKey(key) + '\x1F';
    }
    return texts;
}

// Every entry of the file as the whole list reads it, by number; empty when the list cannot be read.
std::map<std::string, std::string> Entries(const std::string& file) {
    std::map<std::string, std::string> entries;
    TPrvdKundeListObj list;
    list.RetrySeconds = 0;
    try {
        if (!list.LoadFromFile(file)) {
            return entries;
        }
    } catch (const std::exception&) {
        return entries;
    }
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        if (const TPrvdKundeBlockObj* e = list.EntryAt(i)) {
            entries[e->GetKundeId()] = SortTexts(*e);
        }
    }
    return entries;
}

// The entries of `before` other than `kundeId` are all in `after`, unchanged.
void RequireOthersKept(const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after, const std::string& kundeId,
                       const char* rule) {
    for (const auto& [number, texts] : before) {
        if (number != kundeId) {
            const auto it = after.find(number);
            Require(it != after.end() && it->second == texts, rule);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = WriteInput(Text(data, size), "KUNDELST.LST");
    TPrvdKundeListObj list;
    list.RetrySeconds = 0;
    bool loaded = false;
    try {
        loaded = list.LoadFromFile(file);
    } catch (const std::exception&) {
    }
    if (loaded) {
        for (std::int32_t i = 0; i < list.Count(); ++i) {
            const TPrvdKundeBlockObj* e = list.EntryAt(i);
            if (e == nullptr) {
                continue;
            }
            Require(e->OptDato == 0.0 || IsPossibleOptDato(e->OptDato), "an impossible fetch date was read");
            (void)SortTexts(*e);
        }
        // Written anew, the list reads back entry for entry.
        const std::string copy = (WorkFolder() / "copy.LST").string();
        try {
            list.SaveAllToFile(copy);
        } catch (const std::exception& e) {
            Broken(std::string("a list read cannot be written: ") + e.what());
        }
        TPrvdKundeListObj back;
        Require(back.LoadFromFile(copy), "a list written anew is refused");
        Require(back.Count() <= list.Count(), "a list written anew reads back longer");
        for (std::int32_t i = 0, j = 0; i < list.Count(); ++i) {
            const TPrvdKundeBlockObj* e = list.EntryAt(i);
            if (e == nullptr) {
                continue;
            }
            const TPrvdKundeBlockObj* b = back.EntryAt(j++);
            Require(b != nullptr && b->GetKundeId() == e->GetKundeId() && SortTexts(*b) == SortTexts(*e),
                    "an entry of a list written anew reads back changed");
        }
    }
    const std::map<std::string, std::string> before = Entries(file);
    if (!before.empty()) {
        // One entry deleted from a copy of the file.
        const std::string copy = (WorkFolder() / "delete.LST").string();
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        const std::string gone = before.begin()->first;
        TPrvdKundeListObj deleting;
        deleting.RetrySeconds = 0;
        if (deleting.DeleteEntry(copy, gone)) {
            RequireOthersKept(before, Entries(copy), gone, "deleting one entry changed another");
        }
    }
    // One entry written into the file as it is.
    TPrvdKundeBlockObj entry;
    entry.SetKundeId("10001");
    entry.SetNavn("Karen Holm");
    entry.Year = 2016;
    bool saved = false;
    try {
        saved = list.SaveEntry(file, false, entry);
    } catch (const std::exception&) {
        return 0;
    }
    if (!saved) {
        Require(!list.ErrorText().empty(), "an entry not saved without a reason");
        return 0;
    }
    std::unique_ptr<TPrvdKundeBlockObj> stored;
    try {
        stored = list.LoadEntry(file, "10001");
    } catch (const std::exception& e) {
        Broken(std::string("a list just updated cannot be read: ") + e.what());
    }
    Require(stored != nullptr && stored->GetNavn() == "Karen Holm", "an entry saved is not in the list");
    if (!before.empty()) {
        RequireOthersKept(before, Entries(file), "10001", "updating one entry changed another");
    }
    return 0;
}
