// The calculation a customer answers with: the derived records of what each question hands in brought up to
// date first.

#include "kursvang/model/opdateret_beregning.h"

#include "kursvang/model/afledte_data.h"
#include "kursvang/model/kunde.h"

namespace kursvang {

// The question brings a view, while the update takes the customer's own share, hence the lookup by
// code. A code the customer does not have updates nothing, and no error is raised.
void OpdateretBeregning::opdaterAktie(const std::string& isin) {
    if (TAktie* a = kunde_.FindAktie(isin))
        AfledteData(kunde_).Opdater(*a);
}

void OpdateretBeregning::opdaterObligation(const std::string& isin) {
    // An empty code stands for all bonds here; opdaterAktie has no such branch and looks an empty
    // code up like another.
    if (isin.empty())
        AfledteData(kunde_).OpdaterObligationer();
    else if (TObligation* o = kunde_.FindObligation(isin))
        AfledteData(kunde_).Opdater(*o);
}

// Either person's movements are enough: with none for person 1 and three for person 2 the security
// is updated.
void OpdateretBeregning::opdaterPapir(const VaerdiPapirView& papir) {
    // A security nobody has a movement in is handed in by no question.
    if (papir.CountBevaegelserPerson(pPerson1) == 0 && papir.CountBevaegelserPerson(pPerson2) == 0)
        return;
    if (papir.ErAktie())
        opdaterAktie(papir.GetFondskode());
    else
        opdaterObligation(papir.GetFondskode());
}

// Stricter than opdaterPapir: with none for person 1 and three for person 2, a frame for person 1
// skips the update. The callers ask the bridge in either case.
void OpdateretBeregning::opdaterEtPapir(const VaerdiPapirView& papir, const BeregningsRamme& ramme) {
    // A security the frame's person has no movement in is not handed in: its figures are zero.
    if (papir.CountBevaegelserPerson(ramme.PersonNavn()) != 0)
        opdaterPapir(papir);
}

TDekStatusAktieOutput OpdateretBeregning::StatusAktie(const VaerdiPapirView& aktie,
                                                      const BeregningsRamme& ramme) {
    // The update comes before the question, as the answer would otherwise rest on outdated derived
    // records. The other one-security questions with a frame keep the same order. Without a
    // registered calculation Bro throws, but only after the update has run.
    opdaterEtPapir(aktie, ramme);
    return kunde_.Bro().StatusAktie(aktie, ramme);
}

TDekOvsKursOvsNomNoteOutput OpdateretBeregning::OvsOgNoteAktie(const VaerdiPapirView& aktie,
                                                               const BeregningsRamme& ramme) {
    opdaterEtPapir(aktie, ramme);
    return kunde_.Bro().OvsOgNoteAktie(aktie, ramme);
}

TDekStatusOblOutput OpdateretBeregning::StatusObligation(const VaerdiPapirView& obligation,
                                                         const BeregningsRamme& ramme) {
    opdaterEtPapir(obligation, ramme);
    return kunde_.Bro().StatusObligation(obligation, ramme);
}

TDekOvsKursOvsNomNoteOutput OpdateretBeregning::OvsOgNoteObligation(const VaerdiPapirView& obligation,
                                                                    const BeregningsRamme& ramme) {
    opdaterEtPapir(obligation, ramme);
    return kunde_.Bro().OvsOgNoteObligation(obligation, ramme);
}

TDekRegnskabNoteVPOutput OpdateretBeregning::NoteRegnskabAktie(const VaerdiPapirView& aktie,
                                                               const BeregningsRamme& ramme) {
    opdaterEtPapir(aktie, ramme);
    return kunde_.Bro().NoteRegnskabAktie(aktie, ramme);
}

TDekRegnskabNoteVPOutput OpdateretBeregning::NoteRegnskabObligation(const VaerdiPapirView& obligation,
                                                                    const BeregningsRamme& ramme) {
    opdaterEtPapir(obligation, ramme);
    return kunde_.Bro().NoteRegnskabObligation(obligation, ramme);
}

TDekTotalOvsOutput OpdateretBeregning::TotalOvsAktie(const VaerdiPapirView& aktie,
                                                     const BeregningsRamme& ramme) {
    opdaterEtPapir(aktie, ramme);
    return kunde_.Bro().TotalOvsAktie(aktie, ramme);
}

TDekTotalOvsOutput OpdateretBeregning::TotalOvsObligation(const VaerdiPapirView& obligation,
                                                          const BeregningsRamme& ramme) {
    opdaterEtPapir(obligation, ramme);
    return kunde_.Bro().TotalOvsObligation(obligation, ramme);
}

PapirTalSvar OpdateretBeregning::PapirTal(const VaerdiPapirView& papir, const BeregningsRamme& ramme) {
    // Not narrowed to the frame's person, because the answer holds figures for both persons.
    opdaterPapir(papir);
    return kunde_.Bro().PapirTal(papir, ramme);
}

// Works from the numbers given alone, so no derived record needs updating first.
double OpdateretBeregning::Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin,
                                        double renteSats, double nomBelob) {
    return kunde_.Bro().Handelsrente(tilskriv, valoerDato, termin, renteSats, nomBelob);
}

AarligeOplObligationer OpdateretBeregning::AarligOplObligationer(const std::string& isin,
                                                                 const BeregningsPeriode& periode) {
    // An empty isin brings all bonds up to date, a given one just that bond.
    opdaterObligation(isin);
    return kunde_.Bro().AarligOplObligationer(isin, periode);
}

std::vector<double> OpdateretBeregning::NyeStykvaerdier(const std::string& isin,
                                                        const BeregningsPeriode& periode) {
    opdaterAktie(isin);
    return kunde_.Bro().NyeStykvaerdier(isin, periode);
}

AvanceAktierResultat OpdateretBeregning::AvanceAktier(const BeregningsRamme& ramme, bool medSkatFelter) {
    // The gains name no single share, so the update is the customer-wide one made for them.
    AfledteData(kunde_).OpdaterFoerAvanceAktier();
    return kunde_.Bro().AvanceAktier(ramme, medSkatFelter);
}

AvanceObligationerResultat OpdateretBeregning::AvanceObligationer(const BeregningsRamme& ramme,
                                                                  bool medSalgsLinier, bool medSkatFelter) {
    // All bonds are updated whichever of the two flags is set; the flags only go on to the bridge.
    AfledteData(kunde_).OpdaterObligationer();
    return kunde_.Bro().AvanceObligationer(ramme, medSalgsLinier, medSkatFelter);
}

SimAvanceResultat OpdateretBeregning::SimAvance(std::int32_t aktieIndex, const BeregningsRamme& ramme) {
    // Although one share is named by its index, the same wide update runs as before AvanceAktier.
    AfledteData(kunde_).OpdaterFoerAvanceAktier();
    return kunde_.Bro().SimAvance(aktieIndex, ramme);
}

// Passed straight on: no derived record is updated before the logging.
void OpdateretBeregning::LogAarligOplAktier(const std::string& isin) {
    kunde_.Bro().LogAarligOplAktier(isin);
}

GraenseKontrolResultat OpdateretBeregning::GranseKontrol(const BeregningsPeriode& periode,
                                                         UdskriftsKoerselsLager* koersel) {
    // Uses the plain update of the shares, not the one the gains use. The limits found are only
    // returned; applying them to the customer is left to the caller.
    AfledteData(kunde_).OpdaterAktier();
    return kunde_.Bro().GranseKontrol(periode, koersel);
}

OverfoerselResultat OpdateretBeregning::Overfoersel(const BeregningsPeriode& periode) {
    // The carry-over names neither shares nor bonds, so the update without an argument is used.
    AfledteData(kunde_).Opdater();
    return kunde_.Bro().Overfoersel(periode);
}

// Nothing is updated for a customer that is going away; the bridge is only told.
void OpdateretBeregning::KundeDestroyed(const KundeView& kunde) {
    kunde_.Bro().KundeDestroyed(kunde);
}

// The bridge decides whether answers may be reused; this class keeps none itself, so each question
// reaches the bridge again.
bool OpdateretBeregning::Genbrugelig() const {
    return kunde_.Bro().Genbrugelig();
}

} // namespace kursvang
