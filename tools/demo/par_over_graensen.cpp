// The couple over one person's limit of 2005; the header lists every figure.

#include "kursvang/tools/par_over_graensen.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/granser.h"
#include "kursvang/tools/kunde_bygning.h"

#include <cmath>
#include <string>

namespace kursvang::tools {

namespace overgraensen {
const char* const kVesthavn = "DK0030000088";
const char* const kNordsoe = "DK0030000096";
const char* const kSkagen = "DK0030000104";
} // namespace overgraensen

using namespace overgraensen;

// Person 1's Vesthavn purchase is 200 x 700 = 140,000, half of it sold in 2016. The marriage flag
// is stored as 1 or 0, and medInger adds a holding for person 2 without touching person 1's
// figures.
std::unique_ptr<TKunde> MakeParOverGraensen(bool giftHeleAaret, bool medInger) {
    auto kunde = bygning::NyKunde(bygning::KundeArt::Par, "10005");
    kunde->GiftHeleAaret = giftHeleAaret ? 1 : 0;
    TAktie& vesthavn = *bygning::NyAktie(*kunde, {kVesthavn, "Vesthavn Rederi A/S"});
    bygning::AktieBevaegelse(vesthavn, pPerson1, EncodeDate(2004, 6, 15), 200, 700);
    bygning::AktieBevaegelse(vesthavn, pPerson1, EncodeDate(2016, 5, 10), -100, 1100);
    bygning::AktieOpl(vesthavn, pPerson1, 2015, 1000);
    bygning::AktieOpl(vesthavn, pPerson1, 2016, 1100);

    TAktie& nordsoe = *bygning::NyAktie(*kunde, {kNordsoe, "Nordsø Vind A/S"});
    bygning::AktieBevaegelse(nordsoe, pPerson1, EncodeDate(2016, 2, 1), 100, 200);
    bygning::AktieBevaegelse(nordsoe, pPerson1, EncodeDate(2016, 9, 1), -50, 300);
    bygning::AktieOpl(nordsoe, pPerson1, 2016, 300);

    if (medInger) {
        TAktie& skagen = *bygning::NyAktie(*kunde, {kSkagen, "Skagen Fiskeri A/S"});
        // Comes to 100 x 1,400 = 140,000, the same amount as person 1's purchase. There is no
        // sale, so all 100 shares are held at both year-ends.
        bygning::AktieBevaegelse(skagen, pPerson2, EncodeDate(2005, 3, 1), 100, 1400);
        bygning::AktieOpl(skagen, pPerson2, 2015, 1600);
        bygning::AktieOpl(skagen, pPerson2, 2016, 1600);
    }
    return kunde;
}

namespace {

// Vesthavn also has a price on 1 March 2005, the day person 2 buys Skagen. Any other share or day
// gives 0, which the caller takes as "leave the value alone".
double Indgangskurs(const std::string& isin, double dato) {
    const double dag = std::floor(dato);
    if (isin == kVesthavn && (dag == EncodeDate(2004, 6, 15) || dag == EncodeDate(2004, 12, 31) ||
                              dag == EncodeDate(2005, 3, 1) || dag == EncodeDate(2005, 12, 31)))
        return 700;
    if (isin == kSkagen && dag == EncodeDate(2005, 3, 1))
        return 1400;
    if (isin == kSkagen && dag == EncodeDate(2005, 12, 31))
        return 1500;
    return 0;
}

} // namespace

// Fills the rows of one share per call, so a couple with both old shares needs two calls. For
// Nordsø nothing is written, as Indgangskurs knows no price for it.
void TastIndgangskurserOverGraensen(TKunde& kunde, const char* isin) {
    TAktieGranserPerson& granser = kunde.AktieGranserPerson();
    // A married couple keeps one table, the first, with both spouses' shares.
    if (granser.CountAktieGraenseAll() == 0)
        return;
    TAktieGranserAll& all = granser.GetAktieGraenseAll(0);
    for (std::int32_t r = 0; r < all.CountAktieGranser(); ++r) {
        TGransePrAktieObj& row = all.GetAktieGranser(r);
        if (row.Fondskode != isin)
            continue;
        // Dates belong to the whole table and values to the row, matched by position; both counts
        // bound the loop.
        for (std::int32_t v = 0; v < row.CountGranseObj() && v < all.CountGranseDatoer(); ++v)
            if (const double kurs = Indgangskurs(row.Fondskode, all.GetGranseDatoer(v).GraenseDato); kurs > 0)
                row.GetGranseObj(v).SetVaerdi(kurs);
    }
}

} // namespace kursvang::tools
