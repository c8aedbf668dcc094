#pragma once
// Rules of the securities that need nothing but numbers: the income year of a date, the order of ISIN
// codes, and the holding check that tells whether a movement would make a holding negative.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kursvang {

// The income year of Dato for an accounting year from StartDato to SlutDato, counted as if that accounting
// year were 2016. Day and month decide (as the calculation library decides): when StartDato's day and month
// lie later in the year than Dato's, the year of SlutDato is the reference, otherwise that of StartDato.
// A calendar-year customer (StartDato on 1 January) gets the year of Dato.
int IndkomstAarForDato(double dato, double startDato, double slutDato);

// Orders two ISIN codes: each left-padded with "0" to 12 characters (a longer code is used as it is), then
// compared byte by byte. <0, 0, >0.
int CompareFondskode(std::string_view a, std::string_view b);

// Upper case of ASCII letters only (the subgroup order).
std::string UpperAscii(std::string_view text);

// One movement as the holding check sees it.
struct HoldingMove {
    int person = 0;    // 0 or 1
    int aktieType = 0; // share type (bonds: 0)
    double antal = 0;  // shares: the corrected number; bonds: the nominal amount
    double dato = 0;
};

// The candidate movement under validation.
struct HoldingCandidate {
    int person = 0;     // P
    int aktieType = 0;  // T
    double antal = 0;   // A, negative for a sale
    double dato = 0;    // D
    double orgDato = 0; // X: the date the movement had when the edit began; 0 for a new movement
};

// Walks the movements (in list order: date, then person) with the candidate inserted where it belongs and
// reports the first date at which one of the six pools (ordinary units, subscription rights of share type 2
// and of type 6, per person) becomes negative. True with Dato and PersonNr (1 or 2) when one does.
bool CheckNegativBeholdning(std::span<const HoldingMove> moves, const HoldingCandidate& c, int& personNr,
                            double& dato);

} // namespace kursvang
