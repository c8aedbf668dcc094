// The calculation a customer answers with: answers reused while the customer is held still.

#include "kursvang/model/genbrugt_beregning.h"

#include "kursvang/foundation/settings.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/kundens_beregning.h"
#include "kursvang/model/program_aar.h"

#include <any>
#include <array>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace kursvang {

// Answers a customer's calculation questions and keeps the answers while the customer is held
// still. A hold is an object's lifetime and can lie inside another: the outermost reads the
// decimals setting on entry and empties everything on exit. A question becomes a byte key of its
// name, code, frame and the customer's fields; genbrugt looks that key up, and on a miss brings
// the derived data up to date and asks the bound calculation. The customer's change count guards
// what is kept, so a change between two questions makes the second one calculate anew.
GenbrugteBeregninger::GenbrugteBeregninger(TKunde& kunde)
    : kunde_(kunde) {
    if (!kunde_.afledteData_.HoldtStille())
        kunde_.genbrugtBeregning_.LaesAntalDecimaler();
    kunde_.afledteData_.Hold();
}

GenbrugteBeregninger::~GenbrugteBeregninger() {
    // The hold is released before the test, so that HoldtStille tells whether an outer hold
    // remains; if one does, its answers stay.
    kunde_.afledteData_.Slip();
    if (!kunde_.afledteData_.HoldtStille())
        kunde_.genbrugtBeregning_.Glem();
}

void GenbrugtBeregning::Glem() {
    // anvendteLinier_ points into the answers in svar_, so the two are emptied together.
    svar_.clear();
    anvendteLinier_ = {};
    laesteLinier_.clear();
    // bundet() throws when there is no calculation, and a destructor calls this method, so the
    // pointer is tested first.
    if (kunde_.beregning_)
        bundet().Glem();
}

void GenbrugtBeregning::LaesAntalDecimaler() {
    antalDecimaler_ = ReadAppInt(0, "Print", "AntalDecimaler", 0);
}

std::optional<std::int32_t> GenbrugtBeregning::AntalDecimalerHoldtStille() const {
    // Outside a hold the number read earlier may no longer match the setting, so none is given.
    if (!kunde_.afledteData_.HoldtStille())
        return std::nullopt;
    return antalDecimaler_;
}

std::string GenbrugtBeregning::kundeNoegle() const {
    // The fields' bytes as they stand: a report run asks thousands of questions, and a key is only
    // compared, never read.
    const std::array<double, 12> felter{kunde_.StartDato,
                                        kunde_.SlutDato,
                                        static_cast<double>(kunde_.CivilTilstand),
                                        static_cast<double>(kunde_.GiftHeleAaret),
                                        static_cast<double>(kunde_.Beskatning),
                                        static_cast<double>(kunde_.RgnSkPrincip),
                                        static_cast<double>(kunde_.VurderPrincip),
                                        static_cast<double>(kunde_.VrdiAnskafsum),
                                        static_cast<double>(kunde_.AnskafsumPrincip),
                                        static_cast<double>(kunde_.IndgVrdi),
                                        static_cast<double>(kunde_.Indeksering),
                                        static_cast<double>(antalDecimaler_)};
    // The bar and twelve doubles make 97 bytes, always the same length, so this part can stand
    // last in a key without a separator after it. A field that affects the answers but is missing
    // here would let an answer be reused after that field changed.
    std::string noegle(1, '|');
    noegle.append(reinterpret_cast<const char*>(felter.data()), sizeof felter);
    return noegle;
}

void GenbrugtBeregning::glemVedAendring() {
    // Run before a lookup, this keeps old answers from being found; run before an insertion, it
    // keeps the new answer from being wiped at the next question.
    if (svarVedAendring_ != kunde_.AendringsTaeller()) {
        svar_.clear();
        anvendteLinier_ = {};
        svarVedAendring_ = kunde_.AendringsTaeller();
    }
}

namespace {

// memcmp compares the records' raw bytes, which has meaning only for types without pointers or
// resources managed by their own copy operations.
static_assert(std::is_trivially_copyable_v<TDekSalgLinie> &&
              std::is_trivially_copyable_v<TDekSalgsLinieSummer>);

// The same lines byte for byte: the library's records as they came back.
bool sammeLinier(const SalgsLinier& a, const SalgsLinier& b) {
    // The number of securities is compared first, because the loop below uses the index of a in b
    // as well.
    if (a.perPapir.size() != b.perPapir.size() || std::memcmp(&a.summer, &b.summer, sizeof a.summer) != 0)
        return false;
    for (std::size_t i = 0; i < a.perPapir.size(); ++i)
        for (std::size_t p = 0; p < 2; ++p) {
            const std::vector<TDekSalgLinie>& x = a.perPapir[i][p];
            const std::vector<TDekSalgLinie>& y = b.perPapir[i][p];
            // An empty vector may give a null data pointer, which memcmp must not be handed even
            // for zero bytes.
            if (x.size() != y.size() ||
                (!x.empty() && std::memcmp(x.data(), y.data(), x.size() * sizeof(TDekSalgLinie)) != 0))
                return false;
        }
    return true;
}

// The sales lines of a kept gains answer of the shares or of the bonds; nullptr for any other answer.
const SalgsLinier* linierAf(const std::any& svar, bool aktier) {
    // The pointer form of any_cast gives nullptr on another type instead of throwing, so a search
    // can run over all of svar_, including the bool markers samletSvar puts there.
    if (aktier) {
        const auto* a = std::any_cast<AvanceAktierResultat>(&svar);
        return a ? &a->salgsLinier : nullptr;
    }
    const auto* o = std::any_cast<AvanceObligationerResultat>(&svar);
    // The bond answer holds its lines as an optional, so an answer of the right type can still
    // have none to give.
    return o && o->salgsLinier ? &*o->salgsLinier : nullptr;
}

} // namespace

bool GenbrugtBeregning::HarSalgsLinier(bool aktier, const SalgsLinier& linier) const {
    const AnvendteLinier& a = anvendteLinier_[aktier ? 0 : 1];
    // The cheap tests come first and the byte comparison last. A match from before a change of the
    // customer does not count, even when the lines are identical.
    return kunde_.afledteData_.HoldtStille() && a.linier && a.vedAendring == kunde_.AendringsTaeller() &&
           sammeLinier(*a.linier, linier);
}

void GenbrugtBeregning::SalgsLinierAnvendt(bool aktier, const SalgsLinier& linier) {
    AnvendteLinier& a = anvendteLinier_[aktier ? 0 : 1];
    // Cleared before the search, so that lines found in no kept answer make HarSalgsLinier say no
    // instead of answering for the lines applied before them.
    a = {};
    // Only lines an answer kept at the present change count gave: those are the ones asked again.
    if (!kunde_.afledteData_.HoldtStille() || svarVedAendring_ != kunde_.AendringsTaeller())
        return;
    for (const auto& [noegle, svar] : svar_)
        if (const SalgsLinier* kept = linierAf(svar, aktier); kept && sammeLinier(*kept, linier)) {
            // This is a pointer to the lines inside the kept answer, not to the caller's, which
            // may be gone after the call. It holds until svar_ is emptied.
            a = {kept, kunde_.AendringsTaeller()};
            return;
        }
}

bool GenbrugtBeregning::Genbruger() const {
    // The order matters: bundet() throws without a calculation, so beregning_ is tested before it
    // is called.
    return kunde_.afledteData_.HoldtStille() && kunde_.beregning_ && bundet().Genbrugelig();
}

// Finds the objects made earlier from the very same lines, or gives nullptr, which tells the
// caller to make them itself. Nothing is found unless the customer is unchanged since they were
// stored and answers are being reused.
std::shared_ptr<const TNySalgPerson>
GenbrugtBeregning::LaesteSalgsLinier(const TVaerdiPapir& papir, std::size_t index, int person,
                                     const std::vector<TDekSalgLinie>& linier) const {
    if (laesteVedAendring_ != kunde_.AendringsTaeller() || !Genbruger())
        return nullptr;
    // Security and person share one number: index 3 gives 6 for person 0 and 7 for person 1. The
    // person must be 0 or 1, as a 2 would land on the next index. One number can hold several
    // entries, told apart by the security's address and the bytes of the lines.
    const auto it = laesteLinier_.find(index * 2 + static_cast<std::size_t>(person));
    if (it == laesteLinier_.end())
        return nullptr;
    for (const LaesteLinier& l : it->second)
        if (l.papir == &papir && l.linier.size() == linier.size() &&
            std::memcmp(l.linier.data(), linier.data(), linier.size() * sizeof(TDekSalgLinie)) == 0)
            return l.objekter;
    return nullptr;
}

void GenbrugtBeregning::HuskLaesteSalgsLinier(const TVaerdiPapir& papir, std::size_t index, int person,
                                              const std::vector<TDekSalgLinie>& linier,
                                              std::shared_ptr<const TNySalgPerson> objekter) {
    // When answers are not reused, nothing is stored and what was stored goes too.
    if (!Genbruger()) {
        laesteLinier_.clear();
        return;
    }
    // All entries share one change count, so the old ones must go before the new count is set;
    // otherwise they would pass for current.
    if (laesteVedAendring_ != kunde_.AendringsTaeller()) {
        laesteLinier_.clear();
        laesteVedAendring_ = kunde_.AendringsTaeller();
    }
    laesteLinier_[index * 2 + static_cast<std::size_t>(person)].push_back(
        {&papir, linier, std::move(objekter)});
}

// Every kept answer passes through here or samletSvar. The question's name fixes the type: asking
// with a Svar other than the one stored under the key makes any_cast throw. If beregn throws,
// nothing is stored and the next question tries again.
template <class Svar, class Beregn>
Svar GenbrugtBeregning::genbrugt(const std::string& noegle, Beregn&& beregn) {
    if (!Genbruger())
        return beregn();
    glemVedAendring();
    const std::string fuld = noegle + kundeNoegle();
    if (const auto it = svar_.find(fuld); it != svar_.end())
        return std::any_cast<const Svar&>(it->second);
    Svar svar = beregn();
    // The limit check's preparation before the hand-in may have changed the customer: the answer holds for
    // it as it is now.
    glemVedAendring();
    // When samletSvar has already stored this answer under the same key, emplace leaves that entry
    // as it is.
    svar_.emplace(fuld, svar);
    return svar;
}

namespace {

// The library takes a year not given (0) as the income year: a period named either way is one question.
std::int32_t aarNoegle(std::int32_t aar) {
    return aar == 0 ? kProgramAar : aar;
}

// The question, the code and the frame's numbers as bytes of a fixed length at the end: a report run asks
// thousands of questions, and a key is only compared, never read.
std::string rammeNoegle(const char* spoergsmaal, const std::string& isin, const BeregningsRamme& ramme) {
    const std::array<std::int32_t, 3> tal{ramme.person, aarNoegle(ramme.periode.fraAar),
                                          aarNoegle(ramme.periode.tilAar)};
    std::string noegle;
    // The last term is the length of what kundeNoegle adds, so that the customer's part can be
    // appended in place. StatusAktie with a code of 12 characters takes 11 + 12 + 2 + 12 + 97 =
    // 134 bytes. A wrong sum would cost speed, not correctness.
    noegle.reserve(std::strlen(spoergsmaal) + isin.size() + 2 + sizeof tal + 1 + 12 * sizeof(double));
    noegle.append(spoergsmaal).append(1, '|').append(isin).append(1, '|');
    noegle.append(reinterpret_cast<const char*>(tal.data()), sizeof tal);
    return noegle;
}

} // namespace

// Looks for the answer in three steps: the kept ones, then one joint call that answers all
// questions about the security, then the question alone. The joint call is tried only during
// reuse, since its other answers would otherwise be lost.
template <class Svar, class Beregn>
Svar GenbrugtBeregning::papirSvar(const char* spoergsmaal, const VaerdiPapirView& papir,
                                  const BeregningsRamme& ramme, Beregn&& beregn) {
    return genbrugt<Svar>(rammeNoegle(spoergsmaal, papir.GetFondskode(), ramme), [&] {
        if (Genbruger())
            if (std::optional<Svar> svar = samletSvar<Svar>(spoergsmaal, papir, ramme))
                return *svar;
        opdaterEtPapir(papir, ramme);
        return beregn();
    });
}

// Asks for all figures of a security at once and stores each under the key its own question would
// use. An empty result means that the question must be asked alone; it is not an error.
template <class Svar>
std::optional<Svar> GenbrugtBeregning::samletSvar(const char* spoergsmaal, const VaerdiPapirView& papir,
                                                  const BeregningsRamme& ramme) {
    const std::string isin = papir.GetFondskode();
    // Person 0 stands in the key whoever is asked for, so both persons share one attempt.
    const std::string samlet = rammeNoegle("PapirTal", isin, {0, ramme.periode}) + kundeNoegle();
    // The marker counts whether it is true or false: the joint call has been made for this period
    // and is not repeated. If it gave an overview for person 0 only, the overview for person 1
    // ends here and is asked alone.
    if (svar_.count(samlet) != 0)
        return std::nullopt;
    // Both persons' figures are fetched, so movements of either one are enough to update the
    // security, unlike in opdaterEtPapir.
    opdaterPapir(papir);
    PapirTalSvar tal;
    try {
        tal = bundet().PapirTal(papir, ramme.periode, ramme.person);
    } catch (const std::exception&) {
        // Each question then asks alone and fails, or not, as it alone would.
        glemVedAendring();
        // Stored after the clearing; the other way round, a change made by the update would wipe
        // the marker and the failing call would be repeated.
        svar_.emplace(samlet, false);
        return std::nullopt;
    }
    // Bringing the security up to date may have changed the customer: the answers hold for it as it is now.
    glemVedAendring();
    svar_.emplace(samlet, true);
    const bool aktie = papir.ErAktie();
    // The names given here must match those the single questions pass to papirSvar, and the
    // elements must have the type asked for there. A differing name makes the stored answer
    // unreachable, a differing type makes the lookup throw.
    auto gem = [&](const char* aktieNavn, const char* obligationNavn, const auto& svar) {
        for (std::uint8_t person : {0, 1})
            svar_.emplace(rammeNoegle(aktie ? aktieNavn : obligationNavn, isin, {person, ramme.periode}) +
                              kundeNoegle(),
                          svar[person]);
    };
    // The status answers of shares and bonds have separate members in the joint answer, so each
    // kind has its own call; the name for the other kind is not used.
    if (aktie)
        gem("StatusAktie", "", tal.statusAktie);
    else
        gem("", "StatusObligation", tal.statusObligation);
    for (std::uint8_t person : {0, 1})
        if (tal.harOversigt[person])
            svar_.emplace(
                rammeNoegle(aktie ? "OvsOgNoteAktie" : "OvsOgNoteObligation", isin, {person, ramme.periode}) +
                    kundeNoegle(),
                tal.oversigt[person]);
    gem("NoteRegnskabAktie", "NoteRegnskabObligation", tal.noteRegnskab);
    gem("TotalOvsAktie", "TotalOvsObligation", tal.totalOvs);
    // The question's own answer is read back from the store, where it may be missing if no
    // overview came for this person.
    const auto it = svar_.find(rammeNoegle(spoergsmaal, isin, ramme) + kundeNoegle());
    if (it == svar_.end())
        return std::nullopt;
    return std::any_cast<const Svar&>(it->second);
}

Beregning& GenbrugtBeregning::bundet() const {
    if (!kunde_.beregning_)
        throw Exception("Beregningsmodulet er ikke startet.");
    return kunde_.beregning_->Bundet();
}

void GenbrugtBeregning::opdaterAktie(const std::string& isin) {
    // A code the customer does not hold updates nothing and is no error here.
    if (TAktie* a = kunde_.FindAktie(isin))
        kunde_.afledteData_.Opdater(*a);
}

void GenbrugtBeregning::opdaterObligation(const std::string& isin) {
    // An empty code means all bonds, as AarligOplObligationer can be asked without naming one.
    if (isin.empty())
        kunde_.afledteData_.OpdaterObligationer();
    else if (TObligation* o = kunde_.FindObligation(isin))
        kunde_.afledteData_.Opdater(*o);
}

void GenbrugtBeregning::opdaterPapir(const VaerdiPapirView& papir) {
    // A security nobody has a movement in is handed in by no question.
    if (papir.CountBevaegelserPerson(pPerson1) == 0 && papir.CountBevaegelserPerson(pPerson2) == 0)
        return;
    if (papir.ErAktie())
        opdaterAktie(papir.GetFondskode());
    else
        opdaterObligation(papir.GetFondskode());
}

void GenbrugtBeregning::opdaterEtPapir(const VaerdiPapirView& papir, const BeregningsRamme& ramme) {
    // A security the frame's person has no movement in is not handed in: its figures are zero.
    if (papir.CountBevaegelserPerson(ramme.PersonNavn()) != 0)
        opdaterPapir(papir);
}

TDekStatusAktieOutput GenbrugtBeregning::StatusAktie(const VaerdiPapirView& aktie,
                                                     const BeregningsRamme& ramme) {
    return papirSvar<TDekStatusAktieOutput>("StatusAktie", aktie, ramme,
                                            [&] { return bundet().StatusAktie(aktie, ramme); });
}

TDekOvsKursOvsNomNoteOutput GenbrugtBeregning::OvsOgNoteAktie(const VaerdiPapirView& aktie,
                                                              const BeregningsRamme& ramme) {
    return papirSvar<TDekOvsKursOvsNomNoteOutput>("OvsOgNoteAktie", aktie, ramme,
                                                  [&] { return bundet().OvsOgNoteAktie(aktie, ramme); });
}

TDekStatusOblOutput GenbrugtBeregning::StatusObligation(const VaerdiPapirView& obligation,
                                                        const BeregningsRamme& ramme) {
    return papirSvar<TDekStatusOblOutput>("StatusObligation", obligation, ramme,
                                          [&] { return bundet().StatusObligation(obligation, ramme); });
}

TDekOvsKursOvsNomNoteOutput GenbrugtBeregning::OvsOgNoteObligation(const VaerdiPapirView& obligation,
                                                                   const BeregningsRamme& ramme) {
    return papirSvar<TDekOvsKursOvsNomNoteOutput>("OvsOgNoteObligation", obligation, ramme, [&] {
        return bundet().OvsOgNoteObligation(obligation, ramme);
    });
}

TDekRegnskabNoteVPOutput GenbrugtBeregning::NoteRegnskabAktie(const VaerdiPapirView& aktie,
                                                              const BeregningsRamme& ramme) {
    return papirSvar<TDekRegnskabNoteVPOutput>("NoteRegnskabAktie", aktie, ramme,
                                               [&] { return bundet().NoteRegnskabAktie(aktie, ramme); });
}

TDekRegnskabNoteVPOutput GenbrugtBeregning::NoteRegnskabObligation(const VaerdiPapirView& obligation,
                                                                   const BeregningsRamme& ramme) {
    return papirSvar<TDekRegnskabNoteVPOutput>("NoteRegnskabObligation", obligation, ramme, [&] {
        return bundet().NoteRegnskabObligation(obligation, ramme);
    });
}

TDekTotalOvsOutput GenbrugtBeregning::TotalOvsAktie(const VaerdiPapirView& aktie,
                                                    const BeregningsRamme& ramme) {
    return papirSvar<TDekTotalOvsOutput>("TotalOvsAktie", aktie, ramme,
                                         [&] { return bundet().TotalOvsAktie(aktie, ramme); });
}

TDekTotalOvsOutput GenbrugtBeregning::TotalOvsObligation(const VaerdiPapirView& obligation,
                                                         const BeregningsRamme& ramme) {
    return papirSvar<TDekTotalOvsOutput>("TotalOvsObligation", obligation, ramme,
                                         [&] { return bundet().TotalOvsObligation(obligation, ramme); });
}

// Not kept: each call updates the security and asks again. The reused variant of this call is the
// one in samletSvar.
PapirTalSvar GenbrugtBeregning::PapirTal(const VaerdiPapirView& papir, const BeregningsPeriode& periode,
                                         std::uint8_t oversigtPerson) {
    opdaterPapir(papir);
    return bundet().PapirTal(papir, periode, oversigtPerson);
}

double GenbrugtBeregning::Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin,
                                       double renteSats, double nomBelob) {
    // Takes all its input as arguments, so no security is updated first.
    return bundet().Handelsrente(tilskriv, valoerDato, termin, renteSats, nomBelob);
}

AarligeOplObligationer GenbrugtBeregning::AarligOplObligationer(const std::string& isin,
                                                                const BeregningsPeriode& periode) {
    opdaterObligation(isin);
    return bundet().AarligOplObligationer(isin, periode);
}

std::vector<double> GenbrugtBeregning::NyeStykvaerdier(const std::string& isin,
                                                       const BeregningsPeriode& periode) {
    opdaterAktie(isin);
    return bundet().NyeStykvaerdier(isin, periode);
}

AvanceAktierResultat GenbrugtBeregning::AvanceAktier(const BeregningsRamme& ramme, bool medSkatFelter) {
    // While answers are reused, the gains are asked with the tax fields once and that answer serves both
    // questions: the sales lines and the limits are the same either way. The gains hand the limits in: an
    // answer holds for the limits it was given, so the preparation (which may trim them) comes first.
    const bool skatFelter = medSkatFelter || kunde_.afledteData_.HoldtStille();
    // The update has to come before the key is built, because the key contains the limits' change
    // count and the update can move it.
    if (Genbruger())
        kunde_.afledteData_.OpdaterFoerAvanceAktier();
    // With tax fields and a limit count of 4 this reads 1|4; once the limits change it reads 1|5
    // and the old answer is no longer found.
    const std::string udgave =
        std::to_string(skatFelter) + "|" + std::to_string(kunde_.GraenseAendringsTaeller());
    return genbrugt<AvanceAktierResultat>(rammeNoegle("AvanceAktier", udgave, ramme), [&] {
        // Without reuse the update above was skipped and this is the only one, so it cannot be
        // dropped as a repetition.
        kunde_.afledteData_.OpdaterFoerAvanceAktier();
        return bundet().AvanceAktier(ramme, skatFelter);
    });
}

AvanceObligationerResultat GenbrugtBeregning::AvanceObligationer(const BeregningsRamme& ramme,
                                                                 bool medSalgsLinier, bool medSkatFelter) {
    // As for the shares: while answers are reused, one answer with everything serves every question.
    const bool salgsLinier = medSalgsLinier || kunde_.afledteData_.HoldtStille();
    const bool skatFelter = medSkatFelter || kunde_.afledteData_.HoldtStille();
    // Both flags are true during a hold, so the stored answers all carry 11 in their key, whatever
    // the caller asked for.
    return genbrugt<AvanceObligationerResultat>(
        rammeNoegle("AvanceObligationer", std::to_string(salgsLinier) + std::to_string(skatFelter), ramme),
        [&] {
            kunde_.afledteData_.OpdaterObligationer();
            return bundet().AvanceObligationer(ramme, salgsLinier, skatFelter);
        });
}

SimAvanceResultat GenbrugtBeregning::SimAvance(std::int32_t aktieIndex, const BeregningsRamme& ramme) {
    // A simulation is calculated afresh each time, with the same preparation as the real share
    // gains.
    kunde_.afledteData_.OpdaterFoerAvanceAktier();
    return bundet().SimAvance(aktieIndex, ramme);
}

void GenbrugtBeregning::LogAarligOplAktier(const std::string& isin) {
    bundet().LogAarligOplAktier(isin);
}

GraenseKontrolResultat GenbrugtBeregning::GranseKontrol(const BeregningsPeriode& periode) {
    // Only the shares are updated here, while Overfoersel below updates the bonds too.
    kunde_.afledteData_.OpdaterAktier();
    return bundet().GranseKontrol(periode);
}

OverfoerselResultat GenbrugtBeregning::Overfoersel(const BeregningsPeriode& periode) {
    kunde_.afledteData_.Opdater();
    return bundet().Overfoersel(periode);
}

void GenbrugtBeregning::KundeDestroyed(const KundeView& kunde) {
    bundet().KundeDestroyed(kunde);
}

} // namespace kursvang
