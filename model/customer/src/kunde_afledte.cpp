// The customer's derived records, brought up to date before a calculation hands its securities in, and the
// calculation the customer answers with, which does so in front of the bound one.

#include "kursvang/model/calc_routines.h"
#include "kursvang/model/forberedende_beregning.h"
#include "kursvang/model/kunde.h"

#include <exception>

namespace kursvang {

// ---- The customer's steps ----

void TKunde::OpdaterAfledteDataAktier() {
    for (std::int32_t i = 0; i < CountAktier(true); ++i)
        GetAktie(i)->OpdaterAfledteData();
}

void TKunde::OpdaterAfledteDataObligationer() {
    for (std::int32_t i = 0; i < CountObligationer(2, true); ++i)
        if (TObligation* o = GetObligation(i); o->HarBevaegelseFor(2))
            o->OpdaterAfledteData();
}

void TKunde::OpdaterAfledteDataFoerAvanceAktier() {
    if (AktieGranserPerson().CountAktieGraenseAll() == 0) {
        try {
            OpdaterAarligOplAktier();
        } catch (const std::exception& e) {
            ShowBeregningFejl(e);
        }
    }
    OpdaterAfledteDataAktier();
}

bool TKunde::HarBevaegelserForValgt(const VaerdiPapirView& papir) const {
    return papir.CountBevaegelserPerson(PersonValgtNavn()) > 0;
}

Beregning* TKunde::GetBeregning() const {
    return BoundBeregning ? &forberedendeBeregning_ : nullptr;
}

// ---- The customer's calculation ----

Beregning& ForberedendeBeregning::bundet() const {
    if (!kunde_.BoundBeregning)
        throw Exception("Beregningsmodulet er ikke startet.");
    return *kunde_.BoundBeregning;
}

void ForberedendeBeregning::opdaterAktieForValgt(const VaerdiPapirView& aktie) {
    if (kunde_.HarBevaegelserForValgt(aktie))
        opdaterAktier(aktie.GetFondskode());
}

void ForberedendeBeregning::opdaterObligationForValgt(const VaerdiPapirView& obligation) {
    if (kunde_.HarBevaegelserForValgt(obligation))
        opdaterObligationer(obligation.GetFondskode());
}

void ForberedendeBeregning::opdaterAktier(const std::string& isin) {
    if (isin.empty())
        kunde_.OpdaterAfledteDataAktier();
    else if (TAktie* a = kunde_.FindAktie(isin))
        a->OpdaterAfledteData();
}

void ForberedendeBeregning::opdaterObligationer(const std::string& isin) {
    if (isin.empty())
        kunde_.OpdaterAfledteDataObligationer();
    else if (TObligation* o = kunde_.FindObligation(isin))
        o->OpdaterAfledteData();
}

TDekStatusAktieOutput ForberedendeBeregning::StatusAktie(const VaerdiPapirView& aktie) {
    opdaterAktieForValgt(aktie);
    return bundet().StatusAktie(aktie);
}

TDekOvsKursOvsNomNoteOutput ForberedendeBeregning::OvsOgNoteAktie(const VaerdiPapirView& aktie) {
    opdaterAktieForValgt(aktie);
    return bundet().OvsOgNoteAktie(aktie);
}

TDekStatusOblOutput ForberedendeBeregning::StatusObligation(const VaerdiPapirView& obligation) {
    opdaterObligationForValgt(obligation);
    return bundet().StatusObligation(obligation);
}

TDekOvsKursOvsNomNoteOutput ForberedendeBeregning::OvsOgNoteObligation(const VaerdiPapirView& obligation) {
    opdaterObligationForValgt(obligation);
    return bundet().OvsOgNoteObligation(obligation);
}

TDekRegnskabNoteVPOutput ForberedendeBeregning::NoteRegnskabAktie(const VaerdiPapirView& aktie) {
    opdaterAktieForValgt(aktie);
    return bundet().NoteRegnskabAktie(aktie);
}

TDekRegnskabNoteVPOutput ForberedendeBeregning::NoteRegnskabObligation(const VaerdiPapirView& obligation) {
    opdaterObligationForValgt(obligation);
    return bundet().NoteRegnskabObligation(obligation);
}

TDekTotalOvsOutput ForberedendeBeregning::TotalOvsAktie(const VaerdiPapirView& aktie) {
    opdaterAktieForValgt(aktie);
    return bundet().TotalOvsAktie(aktie);
}

TDekTotalOvsOutput ForberedendeBeregning::TotalOvsObligation(const VaerdiPapirView& obligation) {
    opdaterObligationForValgt(obligation);
    return bundet().TotalOvsObligation(obligation);
}

double ForberedendeBeregning::Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin,
                                           double renteSats, double nomBelob) {
    return bundet().Handelsrente(tilskriv, valoerDato, termin, renteSats, nomBelob);
}

AarligeOplObligationer ForberedendeBeregning::AarligOplObligationer(const std::string& isin) {
    opdaterObligationer(isin);
    return bundet().AarligOplObligationer(isin);
}

std::vector<double> ForberedendeBeregning::NyeStykvaerdier(const std::string& isin) {
    opdaterAktier(isin);
    return bundet().NyeStykvaerdier(isin);
}

AvanceAktierResultat ForberedendeBeregning::AvanceAktier(bool medSkatFelter) {
    kunde_.OpdaterAfledteDataFoerAvanceAktier();
    return bundet().AvanceAktier(medSkatFelter);
}

AvanceObligationerResultat ForberedendeBeregning::AvanceObligationer(bool medSalgsLinier,
                                                                     bool medSkatFelter) {
    kunde_.OpdaterAfledteDataObligationer();
    return bundet().AvanceObligationer(medSalgsLinier, medSkatFelter);
}

SimAvanceResultat ForberedendeBeregning::SimAvance(std::int32_t aktieIndex) {
    kunde_.OpdaterAfledteDataFoerAvanceAktier();
    return bundet().SimAvance(aktieIndex);
}

void ForberedendeBeregning::LogAarligOplAktier(const std::string& isin) {
    bundet().LogAarligOplAktier(isin);
}

GraenseKontrolResultat ForberedendeBeregning::GranseKontrol() {
    kunde_.OpdaterAfledteDataAktier();
    return bundet().GranseKontrol();
}

OverfoerselResultat ForberedendeBeregning::Overfoersel() {
    kunde_.OpdaterAfledteDataAktier();
    kunde_.OpdaterAfledteDataObligationer();
    return bundet().Overfoersel();
}

void ForberedendeBeregning::KundeDestroyed(const KundeView& kunde) {
    bundet().KundeDestroyed(kunde);
}

} // namespace kursvang
