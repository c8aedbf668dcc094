#pragma once
// The reports of figures ask the customer's calculation (kunde_tal.h) about the report's person and period;
// the customer's own chosen person and gains period stay as its user left them.

#include "kursvang/model/beregnings_ramme.h"
#include "kursvang/model/kunde_tal.h"

#include <cstdint>

namespace kursvang {
class TKunde;
} // namespace kursvang

namespace kursvang::reports {

/// The report's person (any other value than 0 is person 2) and the years of the report's dates.
BeregningsRamme RapportRamme(std::uint8_t person, double fraDato, double tilDato);
/// The report's person with the gains period the customer holds, for the reports that choose no dates.
BeregningsRamme RapportRamme(const TKunde& kunde, std::uint8_t person);
/// The notes' frame: the report's person from the program year on, to the end of the gains period the
/// customer holds.
BeregningsRamme NoteRamme(const TKunde& kunde, std::uint8_t person);

} // namespace kursvang::reports
