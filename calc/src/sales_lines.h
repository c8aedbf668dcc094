// Read-back of the sales lines of the gains computations: the count and the
// lines of one person and security, and the four gain sums of a person.
#pragma once

#include "kalkyle/kalkyle.h"
#include "session_state.h"

namespace kalkyle {

// Lines of the person's entries with the query's ISIN. A year range never set
// becomes 1900..2016 in the state. For bonds the small-amount rule is applied
// (once) to the person's bond sales.
int TaelSalgsLinier(const TDekCountSalgsLinier& query);
// Copies line LinieNr, counted over the matching entries, their sale dates and
// lines. A line number outside them leaves the output untouched.
void ModtagSalgsLinie(TDekSalgLinie& out, const TDekModtagSalgsLinier& query);
// The four gain sums of a person over the share state and then the bond state.
void ModtagSalgsLinieSummer(TDekSalgsLinieSummer& out, int person);

} // namespace kalkyle
