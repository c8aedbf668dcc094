// The customer's derived records, brought up to date before a calculation hands its securities in, and the
// calculation the customer answers with, which does so in front of the bound one.

#include "kursvang/foundation/settings.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/forberedende_beregning.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/kundens_beregning.h"
#include "kursvang/model/program_aar.h"

#include <exception>
#include <string>

namespace kursvang {

// ---- The customer's steps ----

void TKunde::OpdaterAfledteDataAktier() {
    // CountAktier(true) also counts shares without movements. GetAktie(i) indexes the whole list,
    // so a smaller count would miss the last ones.
    for (std::int32_t i = 0; i < CountAktier(true); ++i)
        GetAktie(i)->OpdaterAfledteData();
}

// Kind 2 with true gives the length of the whole list, but unlike the shares a bond without
// movements is then passed over.
void TKunde::OpdaterAfledteDataObligationer() {
    for (std::int32_t i = 0; i < CountObligationer(2, true); ++i)
        if (TObligation* o = GetObligation(i); o->HarBevaegelseFor(2))
            o->OpdaterAfledteData();
}

void TKunde::OpdaterAfledteDataFoerAvanceAktier() {
    if (AktieGranserPerson().CountAktieGraenseAll() == 0) {
        // A failure here is shown and goes no further, so the derived data below is still brought
        // up to date.
        try {
            OpdaterAarligOplAktier();
        } catch (const std::exception& e) {
            ShowBeregningFejl(e);
        }
    }
    OpdaterAfledteDataAktier();
}

// Hands out the customer's own calculation, not the bound one, so the caller gets the upkeep and
// the reuse of answers with it. Null as long as no KundensBeregning has registered itself.
Beregning* TKunde::GetBeregning() const {
    return beregning_ ? &forberedendeBeregning_ : nullptr;
}

// ---- The calculation made for a customer ----

KundensBeregning::KundensBeregning(TKunde& kunde, std::unique_ptr<Beregning> beregning)
    : kunde_(&kunde)
    , beregning_(std::move(beregning)) {
    // A customer has room for one calculation. Since the constructor throws, the destructor does
    // not run and the one registered first keeps its place.
    if (kunde.beregning_)
        throw Exception("Kunden har allerede en beregning.");
    kunde.beregning_ = this;
}

// The place is emptied only if this object still holds it, as the customer keeps a bare pointer
// and would otherwise be left with a dead one.
KundensBeregning::~KundensBeregning() {
    if (kunde_ && kunde_->beregning_ == this)
        kunde_->beregning_ = nullptr;
}

// ---- The customer's calculation ----

GenbrugteBeregninger::GenbrugteBeregninger(TKunde& kunde)
    : beregning_(kunde.forberedendeBeregning_) {
    // Scopes may nest, and genbrug_ counts them. The outermost, going from 0 to 1, reads the
    // number of decimals, which then holds for the whole stretch; an inner one, from 1 to 2,
    // leaves it alone. The answers are dropped when the count is back at 0.
    if (beregning_.genbrug_++ == 0)
        beregning_.antalDecimaler_ = ReadAppInt(0, "Print", "AntalDecimaler", 0);
}

GenbrugteBeregninger::~GenbrugteBeregninger() {
    if (--beregning_.genbrug_ == 0) {
        beregning_.svar_.clear();
        beregning_.foerAvanceVedAendring_.reset();
    }
}

// Puts settings into the key by value, so an answer is not reused after one of them has changed,
// even if the change counter stood still. A further setting that an answer depends on has to be
// added here.
std::string ForberedendeBeregning::kundeNoegle() const {
    std::string noegle;
    for (double v : {kunde_.StartDato, kunde_.SlutDato, static_cast<double>(kunde_.CivilTilstand),
                     static_cast<double>(kunde_.GiftHeleAaret), static_cast<double>(kunde_.Beskatning),
                     static_cast<double>(kunde_.RgnSkPrincip), static_cast<double>(kunde_.VurderPrincip),
                     static_cast<double>(kunde_.VrdiAnskafsum), static_cast<double>(kunde_.AnskafsumPrincip),
                     static_cast<double>(kunde_.IndgVrdi), static_cast<double>(kunde_.Indeksering),
                     static_cast<double>(antalDecimaler_)})
        noegle += "|" + std::to_string(v);
    return noegle;
}

// Answers from the store or by running beregn. The upkeep is part of beregn, so an answer found in
// the store costs neither upkeep nor calculation. The caller gets a copy of its own.
template <class Svar, class Beregn>
Svar ForberedendeBeregning::genbrugt(const std::string& noegle, Beregn&& beregn) {
    // Outside a scope, or when the bound calculation says its answers cannot be reused, the
    // question is asked afresh and nothing is stored.
    if (genbrug_ == 0 || !bundet().Genbrugelig())
        return beregn();
    // The whole store belongs to one state of the customer. A step of the counter empties it,
    // since nothing tells which answers the change touched.
    auto glemVedAendring = [this] {
        if (svarVedAendring_ != kunde_.AendringsTaeller()) {
            svar_.clear();
            svarVedAendring_ = kunde_.AendringsTaeller();
        }
    };
    glemVedAendring();
    const std::string fuld = noegle + kundeNoegle();
    // The cast throws if the stored type is another than Svar, so a question name must go with one
    // answer type.
    if (const auto it = svar_.find(fuld); it != svar_.end())
        return std::any_cast<const Svar&>(it->second);
    Svar svar = beregn();
    // The upkeep before the hand-in may have changed the customer: the answer holds for it as it is now.
    glemVedAendring();
    // Say the counter is 5 when the question comes and the upkeep moves it to 7. The second check
    // empties the store and sets its mark to 7, so the next question at 7 finds this answer; with
    // the mark left at 5 it would be thrown away.
    svar_.emplace(fuld, svar);
    return svar;
}

namespace {

// The library takes a year not given (0) as the income year: a period named either way is one question.
std::string aarNoegle(std::int32_t aar) {
    return std::to_string(aar == 0 ? kProgramAar : aar);
}

// Of the frame, the person and the two years enter the key. Another field that bears on an answer
// would have to be added, or two different questions would share one answer.
std::string rammeNoegle(const char* spoergsmaal, const std::string& isin, const BeregningsRamme& ramme) {
    return std::string(spoergsmaal) + "|" + isin + "|" + std::to_string(ramme.person) + "|" +
           aarNoegle(ramme.periode.fraAar) + "|" + aarNoegle(ramme.periode.tilAar);
}

} // namespace

// Looked up at each call rather than kept, because the bound calculation comes and goes with its
// KundensBeregning.
Beregning& ForberedendeBeregning::bundet() const {
    if (!kunde_.beregning_)
        throw Exception("Beregningsmodulet er ikke startet.");
    return kunde_.beregning_->Bundet();
}

// The view gives the code and the person's movements; the upkeep runs on the customer's own share
// with that code. Without movements for the person it is skipped, but the question is still asked.
void ForberedendeBeregning::opdaterAktieFor(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) {
    if (aktie.CountBevaegelserPerson(ramme.PersonNavn()) > 0)
        opdaterAktier(aktie.GetFondskode());
}

void ForberedendeBeregning::opdaterObligationFor(const VaerdiPapirView& obligation,
                                                 const BeregningsRamme& ramme) {
    if (obligation.CountBevaegelserPerson(ramme.PersonNavn()) > 0)
        opdaterObligationer(obligation.GetFondskode());
}

// An empty code means the whole list. A code the customer does not hold is passed over silently.
void ForberedendeBeregning::opdaterAktier(const std::string& isin) {
    if (isin.empty())
        kunde_.OpdaterAfledteDataAktier();
    else if (TAktie* a = kunde_.FindAktie(isin))
        a->OpdaterAfledteData();
}

void ForberedendeBeregning::opdaterFoerAvanceAktier() {
    if (genbrug_ > 0 && foerAvanceVedAendring_ == kunde_.AendringsTaeller())
        return;
    kunde_.OpdaterAfledteDataFoerAvanceAktier();
    // The counter is read after the upkeep, which may itself move it. Going from 5 to 8, a mark of
    // 5 would make the next call repeat the work, while 8 lets it return at once.
    if (genbrug_ > 0)
        foerAvanceVedAendring_ = kunde_.AendringsTaeller();
}

void ForberedendeBeregning::opdaterObligationer(const std::string& isin) {
    if (isin.empty())
        kunde_.OpdaterAfledteDataObligationer();
    else if (TObligation* o = kunde_.FindObligation(isin))
        o->OpdaterAfledteData();
}

// The lambda holds its arguments by reference, which is sound because genbrugt() runs it before
// returning and does not keep it.
TDekStatusAktieOutput ForberedendeBeregning::StatusAktie(const VaerdiPapirView& aktie,
                                                         const BeregningsRamme& ramme) {
    return genbrugt<TDekStatusAktieOutput>(rammeNoegle("StatusAktie", aktie.GetFondskode(), ramme), [&] {
        opdaterAktieFor(aktie, ramme);
        return bundet().StatusAktie(aktie, ramme);
    });
}

TDekOvsKursOvsNomNoteOutput ForberedendeBeregning::OvsOgNoteAktie(const VaerdiPapirView& aktie,
                                                                  const BeregningsRamme& ramme) {
    // The bond question gives the same answer type, so the cast in genbrugt() could not tell a
    // mix-up. The question name in the key is what keeps the two apart.
    return genbrugt<TDekOvsKursOvsNomNoteOutput>(rammeNoegle("OvsOgNoteAktie", aktie.GetFondskode(), ramme),
                                                 [&] {
                                                     opdaterAktieFor(aktie, ramme);
                                                     return bundet().OvsOgNoteAktie(aktie, ramme);
                                                 });
}

TDekStatusOblOutput ForberedendeBeregning::StatusObligation(const VaerdiPapirView& obligation,
                                                            const BeregningsRamme& ramme) {
    return genbrugt<TDekStatusOblOutput>(rammeNoegle("StatusObligation", obligation.GetFondskode(), ramme),
                                         [&] {
                                             opdaterObligationFor(obligation, ramme);
                                             return bundet().StatusObligation(obligation, ramme);
                                         });
}

TDekOvsKursOvsNomNoteOutput ForberedendeBeregning::OvsOgNoteObligation(const VaerdiPapirView& obligation,
                                                                       const BeregningsRamme& ramme) {
    return genbrugt<TDekOvsKursOvsNomNoteOutput>(
        rammeNoegle("OvsOgNoteObligation", obligation.GetFondskode(), ramme), [&] {
            opdaterObligationFor(obligation, ramme);
            return bundet().OvsOgNoteObligation(obligation, ramme);
        });
}

TDekRegnskabNoteVPOutput ForberedendeBeregning::NoteRegnskabAktie(const VaerdiPapirView& aktie,
                                                                  const BeregningsRamme& ramme) {
    return genbrugt<TDekRegnskabNoteVPOutput>(rammeNoegle("NoteRegnskabAktie", aktie.GetFondskode(), ramme),
                                              [&] {
                                                  opdaterAktieFor(aktie, ramme);
                                                  return bundet().NoteRegnskabAktie(aktie, ramme);
                                              });
}

TDekRegnskabNoteVPOutput ForberedendeBeregning::NoteRegnskabObligation(const VaerdiPapirView& obligation,
                                                                       const BeregningsRamme& ramme) {
    return genbrugt<TDekRegnskabNoteVPOutput>(
        rammeNoegle("NoteRegnskabObligation", obligation.GetFondskode(), ramme), [&] {
            opdaterObligationFor(obligation, ramme);
            return bundet().NoteRegnskabObligation(obligation, ramme);
        });
}

TDekTotalOvsOutput ForberedendeBeregning::TotalOvsAktie(const VaerdiPapirView& aktie,
                                                        const BeregningsRamme& ramme) {
    return genbrugt<TDekTotalOvsOutput>(rammeNoegle("TotalOvsAktie", aktie.GetFondskode(), ramme), [&] {
        opdaterAktieFor(aktie, ramme);
        return bundet().TotalOvsAktie(aktie, ramme);
    });
}

TDekTotalOvsOutput ForberedendeBeregning::TotalOvsObligation(const VaerdiPapirView& obligation,
                                                             const BeregningsRamme& ramme) {
    return genbrugt<TDekTotalOvsOutput>(rammeNoegle("TotalOvsObligation", obligation.GetFondskode(), ramme),
                                        [&] {
                                            opdaterObligationFor(obligation, ramme);
                                            return bundet().TotalOvsObligation(obligation, ramme);
                                        });
}

double ForberedendeBeregning::Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin,
                                           double renteSats, double nomBelob) {
    return bundet().Handelsrente(tilskriv, valoerDato, termin, renteSats, nomBelob);
}

AarligeOplObligationer ForberedendeBeregning::AarligOplObligationer(const std::string& isin,
                                                                    const BeregningsPeriode& periode) {
    opdaterObligationer(isin);
    return bundet().AarligOplObligationer(isin, periode);
}

std::vector<double> ForberedendeBeregning::NyeStykvaerdier(const std::string& isin,
                                                           const BeregningsPeriode& periode) {
    opdaterAktier(isin);
    return bundet().NyeStykvaerdier(isin, periode);
}

AvanceAktierResultat ForberedendeBeregning::AvanceAktier(const BeregningsRamme& ramme, bool medSkatFelter) {
    // While answers are reused, the gains are asked with the tax fields once and that answer serves both
    // questions: the sales lines and the limits are the same either way.
    const bool skatFelter = medSkatFelter || genbrug_ > 0;
    // The flag stands where the key otherwise has the code, as this question names no single
    // share. Within a scope it is 1 whatever the caller asked for.
    return genbrugt<AvanceAktierResultat>(rammeNoegle("AvanceAktier", std::to_string(skatFelter), ramme),
                                          [&] {
                                              opdaterFoerAvanceAktier();
                                              return bundet().AvanceAktier(ramme, skatFelter);
                                          });
}

AvanceObligationerResultat ForberedendeBeregning::AvanceObligationer(const BeregningsRamme& ramme,
                                                                     bool medSalgsLinier,
                                                                     bool medSkatFelter) {
    // As for the shares: while answers are reused, one answer with everything serves every question.
    const bool salgsLinier = medSalgsLinier || genbrug_ > 0;
    // The widening follows the scope alone: a bound calculation whose answers cannot be reused is
    // also asked for everything while a scope is open.
    const bool skatFelter = medSkatFelter || genbrug_ > 0;
    return genbrugt<AvanceObligationerResultat>(
        rammeNoegle("AvanceObligationer", std::to_string(salgsLinier) + std::to_string(skatFelter), ramme),
        [&] {
            kunde_.OpdaterAfledteDataObligationer();
            return bundet().AvanceObligationer(ramme, salgsLinier, skatFelter);
        });
}

// Goes to the customer's upkeep directly and past the store, so both upkeep and calculation run at
// each call, even within a scope.
SimAvanceResultat ForberedendeBeregning::SimAvance(std::int32_t aktieIndex, const BeregningsRamme& ramme) {
    kunde_.OpdaterAfledteDataFoerAvanceAktier();
    return bundet().SimAvance(aktieIndex, ramme);
}

// No upkeep here: TKunde::aarligOplAktier() updates the yearly records before it asks for the log.
void ForberedendeBeregning::LogAarligOplAktier(const std::string& isin) {
    bundet().LogAarligOplAktier(isin);
}

GraenseKontrolResultat ForberedendeBeregning::GranseKontrol(const BeregningsPeriode& periode) {
    kunde_.OpdaterAfledteDataAktier();
    return bundet().GranseKontrol(periode);
}

OverfoerselResultat ForberedendeBeregning::Overfoersel(const BeregningsPeriode& periode) {
    kunde_.OpdaterAfledteDataAktier();
    kunde_.OpdaterAfledteDataObligationer();
    return bundet().Overfoersel(periode);
}

// Needs a calculation that is still bound, since bundet() throws without one.
void ForberedendeBeregning::KundeDestroyed(const KundeView& kunde) {
    bundet().KundeDestroyed(kunde);
}

} // namespace kursvang
