#pragma once
// A married couple whose husband sells part of a listed share bought before
// 2006, next to a share bought and sold in 2016, with no entry price keyed in:
// the customer on which the limit control must ask for entry prices and the
// window, the gains reports and the converter's export must agree on the
// tax-free gain.
//
// Jens Lund (person 1):
//   kOestjysk "Østjysk Bølgekraft A/S", listed: 15-06-2004 buys 100 at 300 plus 100 in
//     costs (30.100), 10-05-2016 sells 50 at 420 less 50 in costs (20.950): 20.950 - 15.050
//     gives 5.900, tax-free as long as the couple's listed shares were worth no more than
//     the limit of 2005 at 31-12-2005 (the entry prices tell).
//   kLimfjord "Limfjord Energi A/S", listed: 01-02-2016 buys 100 at 200 (20.000),
//     01-09-2016 sells 50 at 318 less 5 in costs (15.895): 15.895 - 10.000 gives 5.895.
// Year-end prices: Østjysk 2015 400, 2016 430; Limfjord 2016 320.
// Entry prices that complete the limits (TastIndgangskurser): Østjysk at its purchase 300,
// at the end of 2004 330 and of 2005 360 (36.000 at 31-12-2005).

#include "kursvang/model/kunde.h"

#include <memory>

namespace kursvang::tools {

namespace foer2006 {
extern const char* const kOestjysk;
extern const char* const kLimfjord;
} // namespace foer2006

/// The couple 10004 as a user keys it in: movements and statements, no limits.
std::unique_ptr<TKunde> MakeParMedAktieFoer2006();

/// Keys Østjysk's entry prices above into the limits the selected person's prices are kept
/// in, as the entry-value table does once the limit control has made its rows.
void TastIndgangskurser(TKunde& kunde);

} // namespace kursvang::tools
