// Accrued interest of one bond trade: the interest from the last term date on or
// before the value date to the value date, actual/actual split at the year end.
#pragma once

#include <cstdint>

namespace kalkyle {

// Term length in months: 6 for Tilskriv 2, 3 for 3, otherwise 12.
int TerminMaaneder(int32_t tilskriv);

// Moves a date (d, m, y) by k months (k may be negative): a month-end date goes
// to the end of the target month; any other day is kept and limited to the
// target month's length.
void FlytMaaneder(int& d, int& m, int& y, int k);

// Negative for a purchase, positive for a sale, rounded to 2 decimals. termin is
// rewritten to "01011900" when empty. Throws std::invalid_argument with the text
// "Invalid argument to date encode" when the term's day and month are no date in
// the value date's year or the value date is no valid date.
double BeregnHandelsrente(const char* valoerDato, char* termin, int32_t tilskriv, double renteSats,
                          double nomBelob);

} // namespace kalkyle
