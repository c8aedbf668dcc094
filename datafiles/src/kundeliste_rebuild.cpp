/*
 * Folds the entries read from customer files into a list with one entry per customer during a
 * rebuild.
 */
#include "kursvang/datafiles/kundeliste_rebuild.h"

#include <charconv>
#include <cstdint>

namespace kursvang {
namespace {

// The signed 16-bit fields hold unsigned values: day 40000 is stored as -25536 and would otherwise
// sort before day 1.
std::uint16_t U16(std::int16_t v) {
    return static_cast<std::uint16_t>(v);
}

} // namespace

// An empty text, other characters or a number too large for int give indkomstAar instead.
int RebuildFolderYear(std::string_view digits, int indkomstAar) {
    int year = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), year);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return indkomstAar;
    }
    return year;
}

void MergeRebuildEntry(TPrvdKundeListObj& list, const TPrvdKundeBlockObj& work) {
    const std::int32_t idx = list.IndexOfKundeId(work.GetKundeId());
    if (idx < 0) {
        auto copy = std::make_unique<TPrvdKundeBlockObj>();
        work.AssignTo(*copy);
        list.Add(std::move(copy));
        return;
    }
    TPrvdKundeBlockObj& e = *list.EntryAt(idx);
    // The name follows the latest year, and within one year the latest change.
    if (U16(e.Year) < U16(work.Year) ||
        (U16(e.Year) == U16(work.Year) && U16(e.RetDato) < U16(work.RetDato))) {
        e.SetNavn(work.GetNavn());
        e.Year = work.Year;
    }
    // An entry with a holder is not replaced as a whole, since work would wipe out the holder.
    if (U16(e.RetDato) < U16(work.RetDato) && e.GetOptOpr().empty()) {
        work.AssignTo(e);
    }
    if (U16(work.LoebeNr) < U16(e.LoebeNr)) {
        e.LoebeNr = 1;
    }
}

} // namespace kursvang
