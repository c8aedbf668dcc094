// Bond gains: matching of sales against purchases (realisation, first in, first
// out, with the old-bond price floors and the average rule), the mark-to-market
// pass, the tax classes of the lines, the booking into the person's tax lines of
// the bond row, and the small-amount rule.
#pragma once

#include "session_state.h"

namespace kalkyle {

// Tax classes of a bond sales line.
enum SalgSkatObl : int32_t {
    kKapitalindkomst = 0,
    kSkattefrit = 1,
    kPersonligIndkomst = 2,
    kSelskabsindkomst = 3,
    kUnderBagatelgraense = 4, // capital income whose sum lies within the small-amount band
    kIkkeFradrag = 5,         // capital loss without deduction: the bond is not reported
    kSumLinie = 20,
};

// The whole computation behind _BeregnAvanceObligation (a year of 0 is 2016).
// Fills the persons' sales tables and tax lines afresh.
void BeregnAvanceObligation(TObligationAll& state, int fraAar, int tilAar);

// Tax class of one gain (beskatning 1 person, 2 company).
int Skattetype(const TObligationRec& bond, double gain, int beskatning, const char* acquired, int person);
// The same with the acquisition date as a day number.
int SkattetypeDagNr(const TObligationRec& bond, double gain, int beskatning, int acquired, int person);

// Books one amount into the person's tax lines of the bond row: class 0 into KI,
// class 2 into PI, of the gain or loss line of income year IndkAar - 1 or IndkAar
// in which the date lies; the second amount always into KI of the gain line.
void BogfoerSkat(TObligationRec& bond, int klasse, double gain, double second, const char* dato, int person);
// The same with the date as a day number.
void BogfoerSkatDagNr(TObligationRec& bond, int klasse, double gain, double second, int dagNr, int person);

// The small-amount rule over the person's bond sales lines: unreported losses
// become class 5, and when the class-0 lines sum to between -2000 and 2000 they
// become class 4 and the current year's KI lines of those bonds are cleared.
void Bagatelgraense(TObligationAll& state, int person);

// Applies the small-amount rule to the person's current sales lines once: the
// rule changes what it sums, so running it again could change the figures.
// Reading the lines or the transfer figures calls this; the gains computation
// makes the lines anew and allows it once more.
void AnvendBagatelgraense(TObligationAll& state, int person);

} // namespace kalkyle
