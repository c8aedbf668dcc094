// The couple with a share bought before 2006; the header lists every figure.

#include "kursvang/tools/par_foer_2006.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/granser.h"
#include "kursvang/tools/kunde_bygning.h"

#include <cmath>

namespace kursvang::tools {

namespace foer2006 {
const char* const kOestjysk = "DK0030000062";
const char* const kLimfjord = "DK0030000070";
} // namespace foer2006

// Builds the couple with all shares on person 1. Of 100 Østjysk shares bought in 2004, 50 are sold
// in 2016, so 50 remain; the builder returns the movement, and the cost is set on it afterwards.
std::unique_ptr<TKunde> MakeParMedAktieFoer2006() {
    auto kunde = bygning::NyKunde(bygning::KundeArt::Par, "10004");
    TAktie& oestjysk = *bygning::NyAktie(*kunde, {foer2006::kOestjysk, "Østjysk Bølgekraft A/S"});
    bygning::AktieBevaegelse(oestjysk, pPerson1, EncodeDate(2004, 6, 15), 100, 300).TransOmk = 100;
    bygning::AktieBevaegelse(oestjysk, pPerson1, EncodeDate(2016, 5, 10), -50, 420).TransOmk = 50;
    bygning::AktieOpl(oestjysk, pPerson1, 2015, 400);
    bygning::AktieOpl(oestjysk, pPerson1, 2016, 430);

    // Bought in February 2016, so there is no 2015 year-end row as there is for the share above.
    TAktie& limfjord = *bygning::NyAktie(*kunde, {foer2006::kLimfjord, "Limfjord Energi A/S"});
    bygning::AktieBevaegelse(limfjord, pPerson1, EncodeDate(2016, 2, 1), 100, 200);
    bygning::AktieBevaegelse(limfjord, pPerson1, EncodeDate(2016, 9, 1), -50, 318).TransOmk = 5;
    bygning::AktieOpl(limfjord, pPerson1, 2016, 320);
    return kunde;
}

namespace {

// Dates are compared as whole days, so a time of day in the table does not stop a match. The
// result 0 means "no price for this date", which the caller must not write.
double Indgangskurs(double dato) {
    const double dag = std::floor(dato);
    if (dag == EncodeDate(2004, 6, 15))
        return 300;
    if (dag == EncodeDate(2004, 12, 31))
        return 330;
    if (dag == EncodeDate(2005, 12, 31))
        return 360;
    return 0;
}

} // namespace

// The table must already exist at the customer's index; otherwise nothing is changed.
void TastIndgangskurser(TKunde& kunde) {
    TAktieGranserPerson& granser = kunde.AktieGranserPerson();
    if (granser.CountAktieGraenseAll() <= kunde.IndgangsvaerdiIndex())
        return;
    TAktieGranserAll& all = granser.GetAktieGraenseAll(kunde.IndgangsvaerdiIndex());
    for (std::int32_t r = 0; r < all.CountAktieGranser(); ++r) {
        TGransePrAktieObj& row = all.GetAktieGranser(r);
        if (row.Fondskode != foer2006::kOestjysk)
            continue;
        // Value v of a row belongs to date v of the table, so the loop stops at the shorter of the
        // two.
        for (std::int32_t v = 0; v < row.CountGranseObj() && v < all.CountGranseDatoer(); ++v)
            if (const double kurs = Indgangskurs(all.GetGranseDatoer(v).GraenseDato); kurs > 0)
                row.GetGranseObj(v).SetVaerdi(kurs);
    }
}

} // namespace kursvang::tools
