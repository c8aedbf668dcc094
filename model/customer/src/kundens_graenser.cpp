// The customer's limit control.

#include "kursvang/model/kundens_graenser.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"

#include <cmath>
#include <string>
#include <vector>

namespace kursvang {

IndgangsCelle IndgangsCelleFor(const TKunde& kunde, const std::string& fondskode, double dato,
                               double vaerdi) {
    const TAktie* a = kunde.FindAktie(fondskode);
    if (!a)
        return IndgangsCelle::Redigerbar;
    const TPersonNavn person = kunde.PersonValgtNavn();
    const double f = std::floor(a->GetFoersteBevaegelsesDato(person));
    const double l = std::floor(a->GetSidsteBevaegelsesDato(person));
    const double h = a->SumNomBelob(person);
    int ey, em, ed, dy, dm, dd;
    DecodeDate(kunde.SlutDato, ey, em, ed);
    DecodeDate(dato, dy, dm, dd);
    const bool slutDag = dm == em && dd == ed;
    if (dato > l && h == 0 && !(slutDag && dy == YearOfDate(l)))
        return IndgangsCelle::LaastSkjult;
    if (dato < f)
        return IndgangsCelle::LaastSkjult;
    if (slutDag && vaerdi != 0)
        return IndgangsCelle::LaastSynlig;
    return IndgangsCelle::Redigerbar;
}

bool ManglerIndgangsvaerdier(const TKunde& kunde) {
    const TAktieGranserPerson& granser = kunde.AktieGranserPerson();
    const std::int32_t index = kunde.IndgangsvaerdiIndex();
    if (kunde.Beskatning == 2 || granser.CountAktieGraenseAll() <= index)
        return false;
    const TAktieGranserAll& all = granser.GetAktieGraenseAll(index);
    for (std::int32_t r = 0; r < all.CountAktieGranser(); ++r) {
        const TGransePrAktieObj& row = all.GetAktieGranser(r);
        for (std::int32_t v = 0; v < row.CountGranseObj() && v < all.CountGranseDatoer(); ++v) {
            const TGranseObj& g = row.GetGranseObj(v);
            if (g.GraenseNom > 0 && g.GraenseKurs == 0 &&
                IndgangsCelleFor(kunde, row.Fondskode, std::floor(all.GetGranseDatoer(v).GraenseDato), 0) ==
                    IndgangsCelle::Redigerbar)
                return true;
        }
    }
    return false;
}

std::int32_t KundensGraenser::Kontroller(const BeregningsPeriode& periode) {
    // Without a calculation nothing is brought up to date.
    (void)kunde_.BeregningUdenKunde();
    kunde_.OpdaterAarligOplAktier();
    const GraenseKontrolResultat resultat = kunde_.BundetBeregning().GranseKontrol(periode);
    Anvend(resultat);
    // The control answers whether it changed the limits; prices that are still missing are asked for
    // all the same, however often the control ran before (a save, a report or the converter runs it too).
    return resultat.overskredet != 0 || ManglerIndgangsvaerdier(kunde_) ? 1 : 0;
}

std::int32_t KundensGraenser::KontrollerUdenGraenser() {
    if (kunde_.AktieGranserPerson().CountAktieGraenseAll() == 0)
        return RunGranseKontrol(&kunde_);
    return 0;
}

std::int32_t KundensGraenser::KontrollerEnGang(const BeregningsPeriode& periode) {
    if (kunde_.GranserKontrolleret)
        return 0;
    const std::int32_t r = RunGranseKontrol(&kunde_, periode);
    kunde_.GranserKontrolleret = 1;
    return r;
}

void KundensGraenser::Anvend(const GraenseKontrolResultat& resultat) {
    if (resultat.graenser) {
        kunde_.AktieGranserPerson().Anvend(*resultat.graenser);
    }
}

// The limits keep following the start of the accounting period.
void KundensGraenser::FlytDatoer(const std::string& gammelDdmm, const std::string& nyDdmm) {
    const int n = std::stoi(nyDdmm);
    const int dag = n / 100, maaned = n % 100;
    TAktieGranserPerson& granser = kunde_.AktieGranserPerson();
    for (std::int32_t p = 0; p < granser.CountAktieGraenseAll(); ++p) {
        TAktieGranserAll& all = granser.GetAktieGraenseAll(p);
        for (std::int32_t r = 0; r < all.CountGranseDatoer(); ++r) {
            THeaderDatoObj& h = all.GetGranseDatoer(r);
            if (FormatDateTimeStr("ddmm", h.GraenseDato) != gammelDdmm)
                continue;
            double ny = 0;
            if (TryEncodeDate(YearOfDate(h.GraenseDato), maaned, dag, ny))
                h.GraenseDato = ny;
        }
    }
}

void KundensGraenser::EfterIndlaesning() {
    TAktieGranserPerson& granser = kunde_.AktieGranserPerson();
    for (std::int32_t p = 0; p < granser.CountAktieGraenseAll(); ++p) {
        TAktieGranserAll& all = granser.GetAktieGraenseAll(p);
        std::vector<std::string> weg;
        for (std::int32_t q = 0; q < all.CountAktieGranser(); ++q) {
            const std::string& kode = all.GetAktieGranser(q).Fondskode;
            if (!kunde_.FindAktie(kode))
                weg.push_back(kode);
        }
        for (const std::string& kode : weg)
            all.RemoveAktieGranser(kode);
    }
    granser.SortByFondskode();

    if (granser.HarUligeGranser(0) || granser.HarUligeGranser(1)) {
        const std::string text = "Kurserne vedr. aktieavanceberegningen er desværre fejlbehæftede i denne "
                                 "kundefil, hvilket kan medføre "
                                 "fejl i programmet. Ønskes disse kurser genudfyldt?\r\n\r\nI så fald vil "
                                 "problemet være løst. Dog "
                                 "skal man være opmærksom på at eventuelle manuelt indtastede ekstra kurser "
                                 "(under menuen 'Rediger', "
                                 "'Aktie' og 'Ekstra kurser') vil blive slettet.Så mange som muligt vil "
                                 "blive genudfyldt automatisk "
                                 "med de indtastede kurser fra bevægelser og årlige oplysninger.";
        if (ShowMessage(text, MsgDlgType::Warning, mbYes | mbNo) == mrYes)
            kunde_.ResetAktieGranserPerson();
    }
    kunde_.GranserKontrolleret = 0;
}

} // namespace kursvang
