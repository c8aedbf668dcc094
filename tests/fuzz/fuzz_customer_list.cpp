// The customer list ("KUNDELST.LST"): the whole-file read, the entry read and
// the entry update. Rules: every entry read has a date a calendar holds and
// its sort texts; the list written anew reads back the same; an update that
// answers true has stored its entry, one that answers false says why.

#include "fuzz_support.h"
#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/kunde_list_checks.h"
#include "kursvang/foundation/date_helpers.h"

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
    return 0;
}
