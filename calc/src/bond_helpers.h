// Holding and valuation helpers over one bond row and one person: year-end
// rates and prices from the annual statements, sums of movements, average cost,
// cost of sales (first in, first out, or at the average price) and the
// distribution amounts of the transfer rows. Dates are compared by the session's
// accounting period: the end of income year Y is SlutDato moved to Y, its start
// StartDato moved to Y.
#pragma once

#include "session_state.h"

namespace kalkyle {

// For the first n bonds every movement gets NomVaerdi := RestNom := NomBelob.
void NulstilNominel(TObligationAll& state, int n);

// Purchase sum of a movement: nominal x price x index x currency rate + costs
// (signed: a sale gives its sale amount negative).
double KoebeSum(const TBevagelseOblRec& m);
// Cost of one unit of nominal including costs; 0 for a zero nominal.
double StykOmkostning(const TBevagelseOblRec& m);

// ValKursUdb of the person's statement dated at the end of income year Y
// (flag 1) or Y - 1 (flag 0); the last matching row wins; 0 when none.
double ValutakursUltimo(const TObligationRec& bond, int person, int Y, int flag);
// Price per 100 nominal in DKK at the same date: Indeks x Kurs x ValKursUdb.
double KursVaerdiUltimo(const TObligationRec& bond, int person, int Y, int flag);

// Sum over the person's movements dated after the end of income year fromYear - 1
// and before the start of income year toYear + 1 of the nominal (kind 0) or the
// purchase sum (other kinds). sign 0 counts values not below 0, 1 values not
// above 0, 2 all.
double SumBevaegelser(const TObligationRec& bond, int person, int fromYear, int toYear, int sign, int kind);

// Running average cost: type 1 the average cost of the sales after the limit date
// (negative), type 2 the average cost of the holding at the date, type 3 the
// average price per 100 nominal. market 1 values parcels held at the limit date
// at the year-end price. count 0 means every movement.
double Gennemsnit(const TObligationRec& bond, int person, const char* dato, int Y, int type, int market,
                  int count);

// Cost of the person's sales up to income year toYear, first in, first out; the
// part of sales dated up to the end of income year fromYear - 1 is left out.
double KostprisSalgFifo(TObligationRec& bond, int person, int count, int fromYear, int toYear);
// Cost of the sales of income year Y at the average price.
double KostprisSalgGns(TObligationRec& bond, int person, int Y);
// Cost of the sales between two dates, first in, first out.
double KostprisSalgEfter(int person, int count, const char* fraDato, const char* tilDato,
                         TObligationRec& bond);

// One distribution amount of the statement of calendar year IndkAar + offset - 1
// for the transfer rows; kinds 0, 3 and 9 to 18.
double OverfoerselsVaerdi(const TObligationRec& bond, int offset, int kind, int person);

} // namespace kalkyle
