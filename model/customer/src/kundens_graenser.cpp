// The customer's limit control.

#include "kursvang/model/kundens_graenser.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/undergruppe.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kursvang {

namespace {

// The cell as one person's holding of the share sees it.
IndgangsCelle CelleForPerson(const TKunde& kunde, const TAktie& a, TPersonNavn person, double dato,
                             double vaerdi) {
    const double f = std::floor(a.GetFoersteBevaegelsesDato(person));
    const double l = std::floor(a.GetSidsteBevaegelsesDato(person));
    const double h = a.SumNomBelob(person);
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

bool gift(const TKunde& kunde) {
    return kunde.Beskatning != 2 && kunde.CivilTilstand == 0;
}

// The cell as the entry-value table of `person` shows it.
IndgangsCelle indgangsCelle(const TKunde& kunde, const std::string& fondskode, double dato, double vaerdi,
                            TPersonNavn person) {
    const TAktie* a = kunde.FindAktie(fondskode);
    if (!a)
        return IndgangsCelle::Redigerbar;
    // A married couple keeps one limit table with both spouses' shares, and the limits of the
    // gains count both holdings: a cell is the table's to fill while either spouse held the share.
    if (gift(kunde)) {
        const IndgangsCelle person1 = CelleForPerson(kunde, *a, pPerson1, dato, vaerdi);
        return person1 != IndgangsCelle::LaastSkjult ? person1
                                                     : CelleForPerson(kunde, *a, pPerson2, dato, vaerdi);
    }
    return CelleForPerson(kunde, *a, person, dato, vaerdi);
}

// Each price the gains need that the limit table `index` lacks, in a cell its entry-value table (that of
// `person`) lets the user fill: `mangler` gets the share and the limit date (a whole day); it answers whether
// to go on.
template <class Mangler>
void manglendeIndgangsvaerdier(const TKunde& kunde, std::int32_t index, TPersonNavn person,
                               Mangler&& mangler) {
    const TAktieGranserPerson& granser = kunde.AktieGranserPerson();
    if (kunde.Beskatning == 2 || granser.CountAktieGraenseAll() <= index)
        return;
    const TAktieGranserAll& all = granser.GetAktieGraenseAll(index);
    for (std::int32_t r = 0; r < all.CountAktieGranser(); ++r) {
        const TGransePrAktieObj& row = all.GetAktieGranser(r);
        for (std::int32_t v = 0; v < row.CountGranseObj() && v < all.CountGranseDatoer(); ++v) {
            const TGranseObj& g = row.GetGranseObj(v);
            const double dato = std::floor(all.GetGranseDatoer(v).GraenseDato);
            if (g.GraenseNom > 0 && g.GraenseKurs == 0 &&
                indgangsCelle(kunde, row.Fondskode, dato, 0, person) == IndgangsCelle::Redigerbar &&
                !mangler(row.Fondskode, dato))
                return;
        }
    }
}

} // namespace

IndgangsCelle IndgangsCelleFor(const TKunde& kunde, const std::string& fondskode, double dato,
                               double vaerdi) {
    return indgangsCelle(kunde, fondskode, dato, vaerdi, kunde.PersonValgtNavn());
}

bool ManglerIndgangsvaerdier(const TKunde& kunde) {
    bool mangler = false;
    manglendeIndgangsvaerdier(kunde, kunde.IndgangsvaerdiIndex(), kunde.PersonValgtNavn(),
                              [&mangler](const std::string&, double) {
                                  mangler = true;
                                  return false;
                              });
    return mangler;
}

std::vector<TPersonNavn> PersonerUdenIndgangsvaerdier(const TKunde& kunde) {
    std::vector<TPersonNavn> personer;
    const auto tilfoej = [&personer](TPersonNavn person) {
        if (std::find(personer.begin(), personer.end(), person) == personer.end())
            personer.push_back(person);
    };
    // A cohabiting couple keeps a table each; a married couple one, person 1's, with both spouses' shares,
    // whose missing prices are those of the spouse who held the share then; a single person one.
    const bool samboende = kunde.CivilTilstand == 2;
    for (const TPersonNavn person : {pPerson1, pPerson2}) {
        if (person == pPerson2 && !samboende)
            break;
        manglendeIndgangsvaerdier(
            kunde, person == pPerson1 ? 0 : 1, person, [&](const std::string& fondskode, double dato) {
                const TAktie* a = gift(kunde) ? kunde.FindAktie(fondskode) : nullptr;
                if (!a) {
                    tilfoej(person);
                    return false;
                }
                for (const TPersonNavn aegtefaelle : {pPerson1, pPerson2})
                    if (CelleForPerson(kunde, *a, aegtefaelle, dato, 0) == IndgangsCelle::Redigerbar)
                        tilfoej(aegtefaelle);
                return true;
            });
    }
    std::sort(personer.begin(), personer.end());
    return personer;
}

std::vector<std::string> ManglendeModificeredeKurser(const TKunde& kunde) {
    std::vector<std::string> mangler;
    const TPersonNavn person = kunde.PersonValgtNavn();
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i) {
        const TAktie* a = kunde.GetAktie(i);
        // A listed share is valued at the prices of its yearly information, a share under the realisation
        // principle at none.
        const bool lager = person == pPerson1 ? a && (a->BeregningsPrincipP1 != 0 || a->PrincipSkiftP1)
                                              : a && (a->BeregningsPrincipP2 != 0 || a->PrincipSkiftP2);
        if (!a || !a->Pgf19Aktie || a->Noteret || !lager)
            continue;
        std::string datoer;
        for (std::int32_t k = 0; k < a->CountModificeredeKurser(); ++k) {
            const TModificeretLagerprincipKurser& kurs = *a->GetModificeretKurs(k);
            if (kurs.Kurs == 0 && a->NomBeholdningPaaDato(person, std::floor(kurs.Dato)) > 0)
                datoer += (datoer.empty() ? "" : ", ") + FormatDateTimeStr("dd-mm-yyyy", kurs.Dato);
        }
        if (!datoer.empty())
            mangler.push_back(a->Fondskode + " " + a->GetNavn() + ": " + datoer);
    }
    return mangler;
}

std::int32_t KundensGraenser::Kontroller(const BeregningsPeriode& periode) {
    // Without a calculation nothing is brought up to date.
    (void)kunde_.StartetBeregning();
    kunde_.OpdaterAarligOplAktier();
    const GraenseKontrolResultat resultat = kunde_.StartetBeregning().GranseKontrol(periode);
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
