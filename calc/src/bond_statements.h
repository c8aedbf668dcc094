// The bonds' yearly statements: the interest of every statement, being the
// coupons paid on the person's holding at the bond's payment dates in the year
// plus the accrued interest of the year's trades, in DKK at the statement's rate.
#pragma once

#include "session_state.h"

namespace kalkyle {

// The whole computation behind _BeregnAarlObligation: sorts the movements by
// value date, computes every person's interest of every year from the first year
// over all bonds to 2016, and sorts the movements back by date and time.
void BeregnAarligeObligationer(TObligationAll& state);

// Rente of the person's statement of income year Y in every bond.
void BeregnAarligRente(TObligationAll& state, int Y, int person);

// The coupons of income year Y on the person's holding of one bond.
double Kuponer(const TObligationRec& bond, int Y, int person);

// Movement sorts of a bond (by value date; by date and time), with the bond
// rows' quicksort.
void SorterEfterValoer(TObligationRec& bond);
void SorterEfterDato(TObligationRec& bond);

} // namespace kalkyle
