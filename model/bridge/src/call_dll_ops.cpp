// The bridge's operations.

#include "call_dll_detail.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/program_aar.h"
#include "kursvang/model/record_convert.h"
#include "kursvang/model/xml_log_records.h"

#include <cstring>

namespace kursvang {

namespace {

// An empty node means this element is not logged, so the value is dropped. Callers can therefore
// write attributes without first asking whether logging is on, though the value itself is still
// evaluated.
template <class V>
void attr(pugi::xml_node n, const char* name, V value) {
    if (n)
        n.append_attribute(name) = value;
}

// An empty parent gives an empty child, so one unlogged element silences everything built below
// it, however deep the nesting goes.
pugi::xml_node child(pugi::xml_node parent, const char* name) {
    return parent ? parent.append_child(name) : pugi::xml_node();
}

// Restores the bridge's current log element when a nested operation ends.
class LogNodeKeeper {
public:
    // Takes the node by reference and also copies the handle. A pugi node is a light handle, so
    // the saved copy still points at the same element in the document.
    explicit LogNodeKeeper(pugi::xml_node& node)
        : node_(node)
        , saved_(node) {}
    // Runs on a normal return and during exception unwinding alike, so a failed nested operation
    // cannot leave its element as the current one.
    ~LogNodeKeeper() { node_ = saved_; }

private:
    // Refers to the live member, so the keeper must not outlive the bridge object that owns it.
    pugi::xml_node& node_;
    pugi::xml_node saved_;
};

} // namespace

// Finds the limits for a gains or simulation run from the first source that applies: those the
// report run already checked, none when the customer holds limits of its own, or a fresh check. An
// empty result therefore means either that the customer has limits or that the check failed;
// callers pass it on to overfoerGraenser as it is.
std::optional<Graenser> TCallDll::nestedGranseKontrol(const BeregningsPeriode& periode) {
    // A report run hands in the limits it checked for the period, whatever the customer holds.
    if (udskriftsLager_)
        if (const Graenser* kontrollerede = udskriftsLager_->KontrolleredeGraenser(periode))
            return *kontrollerede;
    if (kunde().AktieGranserPerson().CountAktieGraenseAll() != 0)
        return std::nullopt;
    // Declared outside the try block, so the caller's element comes back only when this method
    // returns. An error reported in the handler still runs with the nested element current.
    LogNodeKeeper keep(logNode_);
    try {
        // The customer brought its shares' yearly records up to date before it asked for the gains or the
        // simulation (AfledteData::OpdaterFoerAvanceAktier), as its own check does.
        return GranseKontrol(periode, udskriftsLager_).graenser;
    } catch (const std::exception& e) {
        // A failed check is reported and then counts as no limits, so the outer calculation goes
        // on instead of being aborted by its preliminary step.
        ShowBeregningFejl(e);
    }
    return std::nullopt;
}

// Logs the yearly records the customer already holds, without opening a session or calling the
// library. It uses the same element names as modtagAarligOplAktier, so stored and freshly read
// records have the same shape in the log.
void TCallDll::LogAarligOplAktier(const std::string& isin) {
    const TKunde& k = kunde();
    pugi::xml_node e = operationNode("BeregnAarlAktie", swBeregnAarlAktie);
    // Leaves before the loops, since converting each stored record serves no purpose when there is
    // no element to write to.
    if (!e)
        return;
    attr(e, "Isin", isin.c_str());
    attr(e, "Civilstand", static_cast<int>(k.CivilTilstand));
    for (std::int32_t i = 0; i < k.CountAktier(true); ++i) {
        const TAktie* a = k.GetAktie(i);
        pugi::xml_node c = child(e, "Count_AarligOplAkt");
        attr(c, "Index", i);
        attr(c, "Aktie", a->GetNavn().c_str());
        attr(c, "Result", a->CountAarligOpl());
        for (std::int32_t j = 0; j < a->CountAarligOpl(); ++j) {
            // Zeroed for each record, so no field can carry over from the previous one.
            TDekAarligOplAktieRec r{};
            convert::FillAarligOplAktieRec(*a->GetAarligOpl(j), r);
            pugi::xml_node n = child(c, "Modtag_TAarligOplAktieRec");
            attr(n, "Index", j);
            xmllog::writeRecord(n, r, log_.Sammenligning);
        }
    }
}

// Runs the check in its own scope and session and returns the limits as values. Nothing is stored
// on the customer here. nestedGranseKontrol uses it as a preliminary step, so it must be finished,
// session included, before the outer operation opens its own session.
GraenseKontrolResultat TCallDll::GranseKontrol(const BeregningsPeriode& periode,
                                               UdskriftsKoerselsLager* koersel) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, periode, koersel);
    pugi::xml_node e = operationNode("BeregnGranseKontrol", swBeregnGranseKontrol);
    Session s(*this, 1);
    overfoerAktier("", kGraenseKontrol);
    GraenseKontrolResultat res;
    // When overfoerGraenser answers false, neither the check nor the read-back is run, and the
    // caller gets a default result with no limits in it.
    if (overfoerGraenser(k.AktieGranserPerson())) {
        res.overskredet =
            call(DllCall::BeregnGranseKontrol, [&] { return lib_.BeregnGranseKontrol(k.CivilTilstand); });
        attr(e, "ResultOverskredet", res.overskredet);
        // The limits are read back while the session is open, after the check has worked on them.
        res.graenser = modtagGraenser();
    }
    s.free();
    return res;
}

// Gets the limits first, then transfers shares and limits, calculates, and reads back the sales
// lines and, if wanted, the tax fields. The limits must come first because the nested check opens
// a session of its own; asking for them after Session s would put one session inside another.
AvanceAktierResultat TCallDll::AvanceAktier(const BeregningsRamme& ramme, bool medSkatFelter) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, ramme);
    // Either switch turns on the full element. With only Master on, the element is still added and
    // made current, but e stays empty, so none of the attributes below are written to it.
    const bool logIt = logOn(swBeregnAvanceAktie) || logOn(swBeregnAvanceAktieAlt);
    // Cleared first, so that with logging off no element from an earlier operation stays current.
    logNode_ = pugi::xml_node();
    if (logIt || log_.Master)
        logNode_ = log_.AddCallNode("BeregnAvanceAktie");
    pugi::xml_node e = logIt ? logNode_ : pugi::xml_node();
    // The limit check writes its own element after this one; this element stays current.
    AvanceAktierResultat res;
    res.graenser = nestedGranseKontrol(ramme.periode);
    attr(e, "Civilstand", static_cast<int>(k.CivilTilstand));
    attr(e, "PersonValgt", static_cast<int>(ramme.person));
    attr(e, "FraAar", GetFraAar());
    attr(e, "TilAar", GetTilAar());
    Session s(*this, 1);
    overfoerAktier("", kAvanceAktie);
    overfoerGraenser(res.graenser);
    const std::int32_t civ = k.CivilTilstand, pv = ramme.person, fra = GetFraAar(), til = GetTilAar();
    // The two calls take the same arguments and differ only in the library routine. They also
    // share one exception class and message prefix, so an error text does not tell which of them
    // failed.
    if (k.Beskatning == 1)
        call(DllCall::BeregnAktieAvance, [&] { lib_.BeregnAktieAvance(civ, pv, fra, til); });
    else if (k.Beskatning == 2)
        call(DllCall::BeregnAktieAvanceSelskab, [&] { lib_.BeregnAktieAvanceSelskab(civ, pv, fra, til); });
    // Kind 0 asks for shares; AvanceObligationer passes 1 for bonds. The lines cover both persons,
    // while ramme.person selects whose sums are returned.
    res.salgsLinier = modtagSalgsLinier(0, ramme.person, logIt, e);
    // The library is asked for the tax fields only on request; otherwise res.skatFelter keeps its
    // initial value.
    if (medSkatFelter) {
        TDekAktieAvanceUdskrift skat{};
        call(DllCall::ModtagAktieAvanceSkatFelter, [&] { lib_.ModtagAktieAvanceSkatFelter(skat); });
        xmllog::writeRecord(e, skat, log_.Sammenligning);
        res.skatFelter = skat;
    }
    // Freed only after the last read-back, because each read-back asks the library about the
    // session's results.
    s.free();
    return res;
}

// Simulates for one share, but transfers with the same empty code as AvanceAktier, and hands
// aktieIndex to the library unchanged. One session gives three results: the simulation record, the
// yearly records and the sales lines.
SimAvanceResultat TCallDll::SimAvance(std::int32_t aktieIndex, const BeregningsRamme& ramme) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, ramme);
    // The handle is kept in e, so attributes written after the nested check still land on this
    // element, whatever the check does to logNode_.
    pugi::xml_node e = operationNode("BeregnSimAvance", swBeregnSimAvance);
    SimAvanceResultat res;
    res.graenser = nestedGranseKontrol(ramme.periode);
    attr(e, "AktieIndex", aktieIndex);
    // The 20 is written to the log only; it is not an argument of the library call below.
    attr(e, "CMaxSimLinier", 20);
    attr(e, "Civilstand", static_cast<int>(k.CivilTilstand));
    attr(e, "PersonValgt", static_cast<int>(ramme.person));
    Session s(*this, 1);
    overfoerAktier("", kSimAvance);
    overfoerGraenser(res.graenser);
    const std::int32_t civ = k.CivilTilstand, pv = ramme.person;
    call(DllCall::BeregnSimAvance, [&] { lib_.BeregnSimAvance(aktieIndex, res.sim, civ, pv); });
    xmllog::writeRecord(e, res.sim, log_.Sammenligning);
    // The yearly records follow their own log switch and go under logNode_, which the nested check
    // has put back to its earlier value. The sales lines below follow the simulation's switch and
    // go under e.
    res.aarlige = modtagAarligOplAktier("", logOn(swBeregnAarlAktie), logNode_);
    res.salgsLinier = modtagSalgsLinier(0, ramme.person, logOn(swBeregnSimAvance), e);
    s.free();
    return res;
}

namespace {

// Only the frame's person is looked at. The period plays no part, so a person whose movements all
// lie outside it still counts as having some.
bool harBevaegelser(const TVaerdiPapir& p, const BeregningsRamme& ramme) {
    return p.CountBevaegelserPerson(ramme.PersonNavn()) > 0;
}

} // namespace

// The library's one-security questions, asked of row 0 of the open session for the person.
void TCallDll::spoerg(bool, std::int32_t person, TDekStatusAktieOutput& out) {
    // The type of out selects the overload, which is how etPapir asks the right question from its
    // Record type alone. Status has one record type for shares and another for bonds, so the flag
    // is not needed here.
    call(DllCall::BeregnStatusAktie, [&] { lib_.BeregnStatusAktie(person, out); });
}

void TCallDll::spoerg(bool, std::int32_t person, TDekStatusOblOutput& out) {
    call(DllCall::BeregnStatusObligation, [&] { lib_.BeregnStatusObligation(person, out); });
}

// Shares and bonds share this record type, so the overload cannot tell them apart and the flag has
// to pick the library call. It must match the kind of security transferred to the open session.
void TCallDll::spoerg(bool aktie, std::int32_t person, TDekOvsKursOvsNomNoteOutput& out) {
    const std::int32_t princip = this->princip();
    if (aktie)
        call(DllCall::BeregnOvsOgNoteAktie, [&] { lib_.BeregnOvsOgNoteAktie(person, princip, out); });
    else
        call(DllCall::BeregnOvsOgNoteObligation,
             [&] { lib_.BeregnOvsOgNoteObligation(person, princip, out); });
}

// The three accounting settings come from the customer at the time of the call and go in the same
// order to both routines.
void TCallDll::spoerg(bool aktie, std::int32_t person, TDekRegnskabNoteVPOutput& out) {
    const TKunde& k = kunde();
    const std::int32_t vurder = k.VurderPrincip, vrdi = k.VrdiAnskafsum, anskaf = k.AnskafsumPrincip;
    if (aktie)
        call(DllCall::BeregnNoteRegnskabAktie,
             [&] { lib_.BeregnNoteRegnskabAktie(person, vurder, vrdi, anskaf, out); });
    else
        call(DllCall::BeregnNoteRegnskabObligation,
             [&] { lib_.BeregnNoteRegnskabObligation(person, vurder, vrdi, anskaf, out); });
}

void TCallDll::spoerg(bool aktie, std::int32_t person, TDekTotalOvsOutput& out) {
    if (aktie)
        call(DllCall::BeregnTotalOvsAktie, [&] { lib_.BeregnTotalOvsAktie(person, out); });
    else
        call(DllCall::BeregnTotalOvsObligation, [&] { lib_.BeregnTotalOvsObligation(person, out); });
}

// The mode applies to shares only; a bond is transferred with the fixed 2 used by the other bond
// operations here. That is why the bond wrappers can pass 0 as their mode.
void TCallDll::overfoerEtPapir(const VaerdiPapirView& papir, std::int16_t mode) {
    if (papir.ErAktie())
        overfoerAktier(papir.GetFondskode(), mode);
    else
        overfoerObligationer(papir.GetFondskode(), 2);
}

// The figures of one share or bond for the frame's person and period, each call its own session and log
// element named after the library call. A security the person has no movement in gives zero figures
// without a session.
template <class Record>
Record TCallDll::etPapir(const char* navn, int sw, std::int16_t mode, const VaerdiPapirView& view,
                         const BeregningsRamme& ramme) {
    // The cast is to a reference, so a view that is not a TVaerdiPapir throws std::bad_cast before
    // any scope, log element or session is opened.
    const TVaerdiPapir& papir = dynamic_cast<const TVaerdiPapir&>(view);
    (void)kunde();
    Record result{};
    // Leaves before operationNode, so such a security leaves no log element either.
    if (!harBevaegelser(papir, ramme))
        return result;
    PeriodeScope p(*this, ramme);
    pugi::xml_node e = operationNode(navn, sw);
    attr(e, "Isin", papir.Fondskode.c_str());
    // Only the two status questions get a year attribute, and it is the period's first year.
    if (sw == swBeregnStatusAktie || sw == swBeregnStatusObligation)
        attr(e, "Aar", GetFraAar());
    Session s(*this, view.ErAktie() ? 1 : 2);
    overfoerEtPapir(view, mode);
    // Record was fixed by the calling wrapper, and it chooses the spoerg overload here.
    spoerg(view.ErAktie(), ramme.person, result);
    xmllog::writeRecord(e, result, log_.Sammenligning);
    s.free();
    return result;
}

// The wrappers differ only in record type, name, switch and mode. etPapir takes the security's
// kind from the view and not from the wrapper, so a share must be given here for the share record
// to be filled from a share session.
TDekStatusAktieOutput TCallDll::StatusAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) {
    return etPapir<TDekStatusAktieOutput>("BeregnStatusAktie", swBeregnStatusAktie, kStatus, aktie, ramme);
}

TDekOvsKursOvsNomNoteOutput TCallDll::OvsOgNoteAktie(const VaerdiPapirView& aktie,
                                                     const BeregningsRamme& ramme) {
    return etPapir<TDekOvsKursOvsNomNoteOutput>("BeregnOvsOgNoteAktie", swBeregnOvsOgNoteAktie, kOvsOgNote,
                                                aktie, ramme);
}

TDekRegnskabNoteVPOutput TCallDll::NoteRegnskabAktie(const VaerdiPapirView& aktie,
                                                     const BeregningsRamme& ramme) {
    return etPapir<TDekRegnskabNoteVPOutput>("BeregnNoteRegnskabAktie", swBeregnNoteRegnskabAktie,
                                             kNoteRegnskab, aktie, ramme);
}

TDekTotalOvsOutput TCallDll::TotalOvsAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) {
    return etPapir<TDekTotalOvsOutput>("BeregnTotalOvsAktie", swBeregnTotalOvsAktie, kTotalOvs, aktie, ramme);
}

// The same holds for the bond wrappers: the view must be a bond. The 0 fills the mode argument,
// which overfoerEtPapir does not use for bonds.
TDekStatusOblOutput TCallDll::StatusObligation(const VaerdiPapirView& obligation,
                                               const BeregningsRamme& ramme) {
    return etPapir<TDekStatusOblOutput>("BeregnStatusObligation", swBeregnStatusObligation, 0, obligation,
                                        ramme);
}

TDekOvsKursOvsNomNoteOutput TCallDll::OvsOgNoteObligation(const VaerdiPapirView& obligation,
                                                          const BeregningsRamme& ramme) {
    return etPapir<TDekOvsKursOvsNomNoteOutput>("BeregnOvsOgNoteObligation", swBeregnOvsOgNoteObligation, 0,
                                                obligation, ramme);
}

TDekRegnskabNoteVPOutput TCallDll::NoteRegnskabObligation(const VaerdiPapirView& obligation,
                                                          const BeregningsRamme& ramme) {
    return etPapir<TDekRegnskabNoteVPOutput>("BeregnNoteRegnskabObligation", swBeregnNoteRegnskabObligation,
                                             0, obligation, ramme);
}

TDekTotalOvsOutput TCallDll::TotalOvsObligation(const VaerdiPapirView& obligation,
                                                const BeregningsRamme& ramme) {
    return etPapir<TDekTotalOvsOutput>("BeregnTotalOvsObligation", swBeregnTotalOvsObligation, 0, obligation,
                                       ramme);
}

// Answers the status, overview, accounts' note and total overview for both persons from one
// transfer and one session, where the single-question wrappers open a session for each. It opens
// no log element. Array positions 0 and 1 in the answer are the person numbers.
PapirTalSvar TCallDll::PapirTal(const VaerdiPapirView& view, const BeregningsRamme& ramme) {
    const BeregningsPeriode& periode = ramme.periode;
    const std::uint8_t oversigtPerson = ramme.person;
    const TVaerdiPapir& papir = dynamic_cast<const TVaerdiPapir&>(view);
    (void)kunde();
    const bool aktie = view.ErAktie();
    PapirTalSvar svar;
    std::array<bool, 2> med{};
    for (std::uint8_t person : {0, 1})
        med[person] = harBevaegelser(papir, {person, periode});
    // A person with no movement has zero figures, the same whichever question is asked first.
    svar.harOversigt = {!med[0], !med[1]};
    // With no movements for either person the answer has both harOversigt flags true and needs no
    // session. With movements for person 0 only, the flags start as {false, true}, and person 0's
    // is set once the overview has been asked.
    if (!med[0] && !med[1])
        return svar;
    PeriodeScope p(*this, ramme);
    Session s(*this, aktie ? 1 : 2);
    // One transfer in kStatus mode serves every question below, although the single-question
    // wrappers each use a mode of their own.
    overfoerEtPapir(view, kStatus);
    // The status reads the period's last year, the overview both years; the overview then sets the
    // security's years to the income year, which the accounts' note and the total overview set first
    // themselves. So every status goes first, then the overviews the years allow, then the rest.
    for (std::uint8_t person : {0, 1}) {
        if (!med[person])
            continue;
        if (aktie)
            spoerg(true, person, svar.statusAktie[person]);
        else
            spoerg(false, person, svar.statusObligation[person]);
    }
    // Year 0 counts as the income year, so 0 with kProgramAar qualifies. A first year of
    // kProgramAar - 1 fails whatever the last year is.
    const bool indkomstAar = (periode.fraAar == 0 || periode.fraAar == kProgramAar) &&
                             (periode.tilAar == 0 || periode.tilAar == kProgramAar);
    // The frame's person goes first, because outside the income year only one overview can be
    // answered. Person 1 gives the order 1, 0, and a value other than 0 is treated as 1.
    const std::uint8_t foerst = oversigtPerson == 0 ? 0 : 1;
    for (const std::uint8_t person : {foerst, static_cast<std::uint8_t>(1 - foerst)}) {
        // Skipping does not use up the one overview allowed. If person 0 is preferred but has no
        // movements, person 1 is asked instead and both flags end up true.
        if (!med[person])
            continue;
        spoerg(aktie, person, svar.oversigt[person]);
        svar.harOversigt[person] = true;
        // The overview just asked has changed the security's years, so a second one would answer
        // for the wrong period. With movements for both and person 0 first, harOversigt ends as
        // {true, false}, which tells the caller that person 1's overview is still unanswered.
        if (!indkomstAar)
            break;
    }
    for (std::uint8_t person : {0, 1})
        if (med[person])
            spoerg(aktie, person, svar.noteRegnskab[person]);
    for (std::uint8_t person : {0, 1})
        if (med[person])
            spoerg(aktie, person, svar.totalOvs[person]);
    s.free();
    return svar;
}

// Returns one value for each of the share's movements, in movement order, as the library
// recalculates them.
std::vector<double> TCallDll::NyeStykvaerdier(const std::string& isin, const BeregningsPeriode& periode) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, periode);
    pugi::xml_node e = operationNode("BeregnNyeStykvaerdier", swBeregnNyeStykvaerdier);
    attr(e, "Isin", isin.c_str());
    Session s(*this, 1);
    overfoerAktier(isin, kNyeStykvaerdier);
    call(DllCall::BeregnNyeStykvaerdier, [&] { lib_.BeregnNyeStykvaerdier(); });
    std::vector<double> vaerdier;
    // An isin the customer does not hold gives an empty vector; there is then no movement count to
    // read by.
    if (const TAktie* aktie = k.FindAktie(isin))
        vaerdier = modtagNyeStykvaerdier(*aktie, e);
    s.free();
    return vaerdier;
}

// Collects the library's yearly records for one bond or for the customer's bonds, and then adds
// prices for the records the customer does not have yet.
AarligeOplObligationer TCallDll::AarligOplObligationer(const std::string& isin,
                                                       const BeregningsPeriode& periode) {
    PeriodeScope p(*this, periode);
    pugi::xml_node e = operationNode("BeregnAarlObligation", swBeregnAarlObligation);
    attr(e, "Isin", isin.c_str());
    Session s(*this, 2);
    overfoerObligationer(isin, 2);
    call(DllCall::BeregnAarlObligation, [&] { lib_.BeregnAarlObligation(); });
    AarligeOplObligationer res = modtagAarligOplObligationer(isin, e);
    s.free();
    // Works from the customer's data alone, so it can wait until the session is freed.
    prisForNyeAarligOpl(res);
    return res;
}

// The calculation gets only the years. The person matters later, when the sums are read, and the
// two flags decide which results are fetched at all.
AvanceObligationerResultat TCallDll::AvanceObligationer(const BeregningsRamme& ramme, bool medSalgsLinier,
                                                        bool medSkatFelter) {
    PeriodeScope p(*this, ramme);
    pugi::xml_node e = operationNode("BeregnAvanceObligation", swBeregnAvanceObligation);
    attr(e, "PersonValgt", static_cast<int>(ramme.person));
    attr(e, "FraAar", GetFraAar());
    attr(e, "TilAar", GetTilAar());
    Session s(*this, 2);
    overfoerObligationer("", 2);
    const std::int32_t fra = GetFraAar(), til = GetTilAar();
    call(DllCall::BeregnAvanceObligation, [&] { lib_.BeregnAvanceObligation(fra, til); });
    AvanceObligationerResultat res;
    if (medSalgsLinier)
        res.salgsLinier = modtagSalgsLinier(1, ramme.person, logOn(swBeregnAvanceObligation), e);
    if (medSkatFelter) {
        TDekObligationAvanceUdskrift skat{};
        call(DllCall::ModtagObligationAvanceSkatFelter, [&] { lib_.ModtagObligationAvanceSkatFelter(skat); });
        xmllog::writeRecord(e, skat, log_.Sammenligning);
        res.skatFelter = skat;
    }
    s.free();
    return res;
}

// Works on shares, limits and bonds together and returns four lists plus the general tax record.
OverfoerselResultat TCallDll::Overfoersel(const BeregningsPeriode& periode) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, periode);
    pugi::xml_node e = operationNode("BeregnOverfoerPRSkat", swBeregnOverfoerPRSkat);
    attr(e, "Civilstand", static_cast<int>(k.CivilTilstand));
    attr(e, "IndgVrdi", k.IndgVrdi);
    attr(e, "Indeksering", k.Indeksering);
    // Session kind 3 is used because shares and bonds go into the same session; the other
    // operations use 1 for shares or 2 for bonds.
    Session s(*this, 3);
    overfoerAktier("", kOverfoersel);
    // The answer is not used here: unlike the limit check, this calculation runs whether or not
    // there were limits to transfer.
    overfoerGraenser(k.AktieGranserPerson());
    overfoerObligationer("", 2);
    OverfoerselResultat res;
    const std::int32_t civ = k.CivilTilstand, indg = k.IndgVrdi, idx = k.Indeksering;
    // GenerelSkat is filled by the calculation itself, so it needs no read-back of its own; the
    // four lists do.
    call(DllCall::BeregnOverfoerPRSkat, [&] { lib_.BeregnOverfoerPRSkat(civ, indg, idx, res.GenerelSkat); });
    pugi::xml_node rows = child(e, "BeregnOverfoerPRSkat");
    const bool sm = log_.Sammenligning;
    // Reads one list: asks for the count, then fetches rows 0 to n - 1 into the given vector. A
    // count of 0 still logs an element with Antal 0. The count and row calls are passed separately
    // so that a failure is reported under the call that failed.
    auto read = [&](DllCall countCall, const char* countName, auto count, DllCall rowCall,
                    const char* rowName, auto readRow, auto& into) {
        const std::int32_t n = call(countCall, count);
        pugi::xml_node c = child(rows, countName);
        attr(c, "Antal", n);
        for (std::int32_t i = 0; i < n; ++i) {
            // The row type comes from the target vector. The decay is needed because into is a
            // reference, and a reference type has no value_type.
            typename std::decay_t<decltype(into)>::value_type r{};
            call(rowCall, [&] { readRow(r, i); });
            xmllog::writeRecord(child(c, rowName), r, sm);
            into.push_back(r);
        }
    };
    read(
        DllCall::CountOverforselAktiePR, "Count_OverforselAktiePR",
        [&] { return lib_.CountOverforselAktiePR(); }, DllCall::ModtagOverforselAktieRecPR,
        "Modtag_OverforselAktieRecPR",
        [&](TDekAktRec& r, std::int32_t i) { lib_.ModtagOverforselAktieRecPR(r, i); }, res.Aktier);
    // The Inv lists of shares and bonds use the same record type but different calls and targets,
    // so nothing but these arguments keeps them apart.
    read(
        DllCall::CountOverforselAktieInvPR, "Count_OverforselAktieInvPR",
        [&] { return lib_.CountOverforselAktieInvPR(); }, DllCall::ModtagOverforselAktieInvRecPR,
        "Modtag_OverforselAktieInvRecPR",
        [&](TDekInvRec& r, std::int32_t i) { lib_.ModtagOverforselAktieInvRecPR(r, i); },
        res.AktieInvBeviser);
    read(
        DllCall::CountOverforselOblPR, "Count_OverforselOblPR", [&] { return lib_.CountOverforselOblPR(); },
        DllCall::ModtagOverforselOblRecPR, "Modtag_OverforselOblRecPR",
        [&](TDekOblRec& r, std::int32_t i) { lib_.ModtagOverforselOblRecPR(r, i); }, res.Obligationer);
    read(
        DllCall::CountOverforselOblInvPR, "Count_OverforselOblInvPR",
        [&] { return lib_.CountOverforselOblInvPR(); }, DllCall::ModtagOverforselOblInvRecPR,
        "Modtag_OverforselOblInvRecPR",
        [&](TDekInvRec& r, std::int32_t i) { lib_.ModtagOverforselOblInvRecPR(r, i); }, res.OblInvBeviser);
    xmllog::writeRecord(e, res.GenerelSkat, sm);
    s.free();
    return res;
}

} // namespace kursvang
