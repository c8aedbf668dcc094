#pragma once
// The demo's three customers with a year's work in them, and the prices of
// their securities in the demo's price database. Every figure is round, so
// that a reader can follow the reports by hand. A share's unit size is 100
// (20 after the split), a price is per share (per 100 nominal for a bond),
// so an amount is number x price. The income year is 2016 for all three.
//
// Securities (year-end prices; the price database holds them for 2009 on):
//   kKattegat  "Kattegat Vind A/S", listed:  2013 160, 2014 190, 2015 220, 2016 240.
//   kHedebo    "Hedebo Bank A/S", listed, held since 2004 (limits up to 2005):
//              2004 110, 2005 120, 2006 130, 2007 140, 2008 100, 2009 110, 2010 120,
//              2011 120, 2012 125, 2013 130, 2014 135, 2015 140, 2016 160.
//   kNorrland  "Norrland Skog AB", listed in Sweden, in SEK at 80 DKK per 100 SEK:
//              2015 220 SEK, 2016 260 SEK.
//   kFjordhus  "Fjordhus ApS", unlisted (prices given by hand): 2014 500, 2015 600, 2016 700.
//   kMols      "Mols Biotek A/S", listed, split 5 for 1 on 01-03-2016 (unit size 100 to 20):
//              2015 420, 2016 95 (per new share).
//   kEntreprise "Fjordbyg Entreprise ApS", unlisted subsidiary of the company: 2014 1.000,
//              2015 1.100, 2016 1.200.
//   kVestkredit "4% Vestkredit 2030", coupon 4 % a year on 1 January: 2014 99, 2015 100, 2016 101.
//   kOestkredit "2% Østkredit 2026", coupon 2 % a year on 1 January: 2015 101, 2016 102.
//
// The single person 10001 "Karen Holm":
//   Kattegat: 01-03-2013 buys 100 at 150, 02-06-2014 buys 50 at 180, 17-05-2016 sells 80 at
//     250: 20.000 less the average cost 80 x 160 = 12.800 gives 7.200; dividend 2015 900
//     (tax 243), 2016 1.000 (tax 270).
//   Hedebo: 01-03-2004 buys 200 at 100, 01-09-2016 sells 100 at 150: 15.000 - 10.000 = 5.000;
//     dividend 2016 400 (tax 108); the limits up to 31-12-2005 hold its prices.
//   Norrland: 02-02-2015 buys 100 at 200 SEK (16.000 kr), 01-07-2016 sells 50 at 250 SEK
//     (10.000 kr): 10.000 - 8.000 = 2.000.
//   Fjordhus: 01-07-2014 buys 20 at 500, 01-11-2016 sells 10 at 700: 7.000 - 5.000 = 2.000.
//   Vestkredit: 01-04-2014 buys 100.000 at 98 (accrued interest 1.000), 01-07-2016 sells
//     50.000 at 102 (accrued interest 1.000): 51.000 - 49.000 = 2.000; interest as the
//     program computes it (the coupons and the year's accrued interest): 4.000 in 2015 and
//     4.000 + 1.000 = 5.000 in 2016.
//   Subgroup 1 "Danske aktier" (not chosen for print): Kattegat, Hedebo, Fjordhus.
// The married couple 10002 "Jens Lund" and "Inger Lund":
//   Jens: Kattegat, Hedebo, Norrland, Fjordhus and Vestkredit as Karen Holm.
//   Inger: Mols: 01-04-2015 buys 100 at 400 (40.000), the split gives 500 shares,
//     03-10-2016 sells 200 at 90: 18.000 less 200 x 80 = 16.000 gives 2.000; dividend 2016
//     500 (tax 135). The spouses hold no share in common, so each person's average price is
//     the person's own, and Inger's one share needs no limits of her own.
//     Østkredit: 01-10-2015 buys 50.000 at 100 (accrued interest 750), 01-07-2016 sells 30.000
//     at 102 (accrued interest 300): 30.600 - 30.000 = 600; interest 750 in 2015 and
//     1.000 + 300 = 1.300 in 2016.
//   Subgroup 1 "Danske aktier" (not chosen): Kattegat, Hedebo, Fjordhus, Mols.
//   The couple's limits up to 31-12-2005 hold Hedebo as Karen Holm's do.
// The company 10003 "Fjordbyg ApS":
//   Kattegat under the mark-to-market principle: 01-03-2013 buys 200 at 150, 17-05-2016
//     sells 100 at 250: the sale gains 25.000 - 100 x 220 = 3.000 over the opening price, the
//     100 kept gain 100 x (240 - 220) = 2.000.
//   Entreprise (subsidiary, main shareholder): 02-01-2014 buys 100 at 1.000, 01-12-2016 sells
//     20 at 1.200: 24.000 - 20.000 = 4.000; tax-free dividend 2016 10.000.
//   Norrland: bought and sold as by Karen Holm; a company's listed share follows the
//     mark-to-market principle: 50 x (250 - 220) x 0,80 = 1.200 on the sale and
//     50 x (260 - 220) x 0,80 = 1.600 on the 50 kept.
//   Vestkredit: as Karen Holm.
//   Subgroup 1 "Børsnoterede" (not chosen): Kattegat, Norrland.

#include "kursvang/model/kunde.h"
#include "kursvang/model/kundens_beregning.h"

#include <memory>

namespace kursvang::tools {

struct PriceDatabase;

namespace demo {
extern const char* const kKattegat;
extern const char* const kHedebo;
extern const char* const kNorrland;
extern const char* const kFjordhus;
extern const char* const kMols;
extern const char* const kEntreprise;
extern const char* const kVestkredit;
extern const char* const kOestkredit;
} // namespace demo

enum class DemoKunde { Person, Par, Selskab };

/// One of the three demo customers (10001, 10002, 10003). Its limits are
/// completed by the limit control (on a calculation made for it) and the
/// prices it cannot know are filled in, so that no entry price is missing.
std::unique_ptr<TKunde> MakeDemoCustomer(DemoKunde kind);

/// A calculation made for a customer the demo builds, over the real library
/// (one library and log for the whole process); the caller keeps it beside
/// the customer while it calculates.
std::unique_ptr<KundensBeregning> DemoBeregning(TKunde& kunde);

/// Adds the demo's securities with their monthly prices to a price database
/// and holds the Swedish krone at 80 from January 2015 on.
void AddDemoPrices(PriceDatabase& prices);

} // namespace kursvang::tools
