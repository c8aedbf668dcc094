// New unit values: turns each handed-in share movement into the working form the
// share side computes with (nominal, price in percent in DKK, price with costs,
// units restated in the newest unit size).
#pragma once

#include "session_state.h"

namespace kalkyle {

// Runs the step over every share row of the session. The price conversion works
// in place, so a row that has been converted is left alone until its movements
// are handed in again: a second call in the same session changes nothing.
void NyeStykvaerdier(TAktieAll& state);
// The same for one row.
void NyeStykvaerdierRaekke(TAktieRec& row);

} // namespace kalkyle
