#pragma once
// A married couple whose listed holding at 31-12-2005 lies over one person's limit of 2005
// (136.600) but, for a couple married all year, under the doubled one (273.100): the customer
// on which "married all year" decides whether a gain on a parcel bought before 2006 is taxed,
// and on which the entry prices of both spouses' shares decide it.
//
// Jens Lund (person 1):
//   kVesthavn "Vesthavn Rederi A/S", listed: 15-06-2004 buys 200 at 700 (140.000),
//     10-05-2016 sells 100 at 1.100 (110.000): 110.000 - 70.000 gives 40.000, tax-free exactly
//     when the couple's listed shares were worth no more than the limit at 31-12-2005.
//   kNordsoe "Nordsø Vind A/S", listed: 01-02-2016 buys 100 at 200, 01-09-2016 sells 50 at
//     300: 15.000 - 10.000 gives 5.000, always taxed.
// Inger Lund (person 2), with `medInger` only:
//   kSkagen "Skagen Fiskeri A/S", listed: 01-03-2005 buys 100 at 1.400 (140.000), held.
// Year-end prices: Vesthavn 2015 1.000, 2016 1.100; Nordsø 2016 300; Skagen 2015 and 2016 1.600.
// Entry prices (TastIndgangskurserOverGraensen): Vesthavn 700 at its purchase, at Skagen's and
// at the ends of 2004 and 2005 (140.000 at 31-12-2005); Skagen 1.400 at its purchase and 1.500
// at the end of 2005 (150.000).
//
// So Jens's share alone (140.000) lies between the two limits: with "married all year" the
// Vesthavn gain is tax-free and field 502 holds 5.000, without it 45.000. With Inger's share
// the couple's 290.000 lies over both limits: field 502 holds 45.000 either way.

#include "kursvang/model/kunde.h"

#include <memory>

namespace kursvang::tools {

namespace overgraensen {
extern const char* const kVesthavn;
extern const char* const kNordsoe;
extern const char* const kSkagen;
} // namespace overgraensen

/// The couple 10005 as a user keys it in: movements and statements, no limits.
std::unique_ptr<TKunde> MakeParOverGraensen(bool giftHeleAaret, bool medInger);

/// Keys the entry prices above of the share `isin` into the couple's limit table, as the
/// entry-value table does once the limit control has made its rows.
void TastIndgangskurserOverGraensen(TKunde& kunde, const char* isin);

} // namespace kursvang::tools
