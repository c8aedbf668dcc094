// The bridge's operations.

#include "call_dll_detail.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/record_convert.h"
#include "kursvang/model/xml_log_records.h"

#include <cstring>

namespace kursvang {

namespace {

template <class V>
void attr(pugi::xml_node n, const char* name, V value) {
    if (n)
        n.append_attribute(name) = value;
}

pugi::xml_node child(pugi::xml_node parent, const char* name) {
    return parent ? parent.append_child(name) : pugi::xml_node();
}

// Restores the bridge's current log element when a nested operation ends.
class LogNodeKeeper {
public:
    explicit LogNodeKeeper(pugi::xml_node& node)
        : node_(node)
        , saved_(node) {}
    ~LogNodeKeeper() { node_ = saved_; }

private:
    pugi::xml_node& node_;
    pugi::xml_node saved_;
};

} // namespace

std::optional<Graenser> TCallDll::nestedGranseKontrol(const BeregningsPeriode& periode) {
    if (kunde().AktieGranserPerson().CountAktieGraenseAll() != 0)
        return std::nullopt;
    LogNodeKeeper keep(logNode_);
    try {
        // The customer brought its shares' yearly records up to date before it asked for the gains or the
        // simulation (AfledteData::OpdaterFoerAvanceAktier), as its own check does.
        return GranseKontrol(periode).graenser;
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    return std::nullopt;
}

void TCallDll::LogAarligOplAktier(const std::string& isin) {
    const TKunde& k = kunde();
    pugi::xml_node e = operationNode("BeregnAarlAktie", swBeregnAarlAktie);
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
            TDekAarligOplAktieRec r{};
            convert::FillAarligOplAktieRec(*a->GetAarligOpl(j), r);
            pugi::xml_node n = child(c, "Modtag_TAarligOplAktieRec");
            attr(n, "Index", j);
            xmllog::writeRecord(n, r, log_.Sammenligning);
        }
    }
}

GraenseKontrolResultat TCallDll::GranseKontrol(const BeregningsPeriode& periode) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, periode);
    pugi::xml_node e = operationNode("BeregnGranseKontrol", swBeregnGranseKontrol);
    Session s(*this, 1);
    overfoerAktier("", kGraenseKontrol);
    GraenseKontrolResultat res;
    if (overfoerGraenser(k.AktieGranserPerson())) {
        res.overskredet =
            call(DllCall::BeregnGranseKontrol, [&] { return lib_.BeregnGranseKontrol(k.CivilTilstand); });
        attr(e, "ResultOverskredet", res.overskredet);
        res.graenser = modtagGraenser();
    }
    s.free();
    return res;
}

AvanceAktierResultat TCallDll::AvanceAktier(const BeregningsRamme& ramme, bool medSkatFelter) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, ramme.periode);
    const bool logIt = logOn(swBeregnAvanceAktie) || logOn(swBeregnAvanceAktieAlt);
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
    if (k.Beskatning == 1)
        call(DllCall::BeregnAktieAvance, [&] { lib_.BeregnAktieAvance(civ, pv, fra, til); });
    else if (k.Beskatning == 2)
        call(DllCall::BeregnAktieAvanceSelskab, [&] { lib_.BeregnAktieAvanceSelskab(civ, pv, fra, til); });
    res.salgsLinier = modtagSalgsLinier(0, ramme.person, logIt, e);
    if (medSkatFelter) {
        TDekAktieAvanceUdskrift skat{};
        call(DllCall::ModtagAktieAvanceSkatFelter, [&] { lib_.ModtagAktieAvanceSkatFelter(skat); });
        xmllog::writeRecord(e, skat, log_.Sammenligning);
        res.skatFelter = skat;
    }
    s.free();
    return res;
}

SimAvanceResultat TCallDll::SimAvance(std::int32_t aktieIndex, const BeregningsRamme& ramme) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, ramme.periode);
    pugi::xml_node e = operationNode("BeregnSimAvance", swBeregnSimAvance);
    SimAvanceResultat res;
    res.graenser = nestedGranseKontrol(ramme.periode);
    attr(e, "AktieIndex", aktieIndex);
    attr(e, "CMaxSimLinier", 20);
    attr(e, "Civilstand", static_cast<int>(k.CivilTilstand));
    attr(e, "PersonValgt", static_cast<int>(ramme.person));
    Session s(*this, 1);
    overfoerAktier("", kSimAvance);
    overfoerGraenser(res.graenser);
    const std::int32_t civ = k.CivilTilstand, pv = ramme.person;
    call(DllCall::BeregnSimAvance, [&] { lib_.BeregnSimAvance(aktieIndex, res.sim, civ, pv); });
    xmllog::writeRecord(e, res.sim, log_.Sammenligning);
    res.aarlige = modtagAarligOplAktier("", logOn(swBeregnAarlAktie), logNode_);
    res.salgsLinier = modtagSalgsLinier(0, ramme.person, logOn(swBeregnSimAvance), e);
    s.free();
    return res;
}

namespace {

bool harBevaegelser(const TVaerdiPapir& p, const BeregningsRamme& ramme) {
    return p.CountBevaegelserPerson(ramme.PersonNavn()) > 0;
}

} // namespace

// The figures of one share or bond for the frame's person and period, each call its own session and log
// element named after the library call. A security the person has no movement in gives zero figures
// without a session.
#define KURSVANG_EN_AKTIE(Method, Switch, Mode, Call, Record, ...)                                           \
    Record TCallDll::Method(const VaerdiPapirView& view, const BeregningsRamme& ramme) {                     \
        const TAktie& aktie = dynamic_cast<const TAktie&>(view);                                             \
        [[maybe_unused]] const TKunde& k = kunde();                                                          \
        Record result{};                                                                                     \
        if (!harBevaegelser(aktie, ramme))                                                                   \
            return result;                                                                                   \
        PeriodeScope p(*this, ramme.periode);                                                                \
        pugi::xml_node e = operationNode(#Call, Switch);                                                     \
        attr(e, "Isin", aktie.Fondskode.c_str());                                                            \
        if (Mode == kStatus)                                                                                 \
            attr(e, "Aar", GetFraAar());                                                                     \
        Session s(*this, 1);                                                                                 \
        overfoerAktier(aktie.Fondskode, Mode);                                                               \
        const std::int32_t pv = ramme.person;                                                                \
        call(DllCall::Call, [&] { lib_.Call(pv, ##__VA_ARGS__, result); });                                  \
        xmllog::writeRecord(e, result, log_.Sammenligning);                                                  \
        s.free();                                                                                            \
        return result;                                                                                       \
    }

KURSVANG_EN_AKTIE(StatusAktie, swBeregnStatusAktie, kStatus, BeregnStatusAktie, TDekStatusAktieOutput)
KURSVANG_EN_AKTIE(OvsOgNoteAktie, swBeregnOvsOgNoteAktie, kOvsOgNote, BeregnOvsOgNoteAktie,
                  TDekOvsKursOvsNomNoteOutput, static_cast<std::int32_t>(k.RgnSkPrincip))
KURSVANG_EN_AKTIE(NoteRegnskabAktie, swBeregnNoteRegnskabAktie, kNoteRegnskab, BeregnNoteRegnskabAktie,
                  TDekRegnskabNoteVPOutput, static_cast<std::int32_t>(k.VurderPrincip),
                  static_cast<std::int32_t>(k.VrdiAnskafsum), static_cast<std::int32_t>(k.AnskafsumPrincip))
KURSVANG_EN_AKTIE(TotalOvsAktie, swBeregnTotalOvsAktie, kTotalOvs, BeregnTotalOvsAktie, TDekTotalOvsOutput)
#undef KURSVANG_EN_AKTIE

#define KURSVANG_EN_OBLIGATION(Method, Switch, Call, Record, ...)                                            \
    Record TCallDll::Method(const VaerdiPapirView& view, const BeregningsRamme& ramme) {                     \
        const TObligation& obligation = dynamic_cast<const TObligation&>(view);                              \
        [[maybe_unused]] const TKunde& k = kunde();                                                          \
        Record result{};                                                                                     \
        if (!harBevaegelser(obligation, ramme))                                                              \
            return result;                                                                                   \
        PeriodeScope p(*this, ramme.periode);                                                                \
        pugi::xml_node e = operationNode(#Call, Switch);                                                     \
        attr(e, "Isin", obligation.Fondskode.c_str());                                                       \
        if (Switch == swBeregnStatusObligation)                                                              \
            attr(e, "Aar", GetFraAar());                                                                     \
        Session s(*this, 2);                                                                                 \
        overfoerObligationer(obligation.Fondskode, 2);                                                       \
        const std::int32_t pv = ramme.person;                                                                \
        call(DllCall::Call, [&] { lib_.Call(pv, ##__VA_ARGS__, result); });                                  \
        xmllog::writeRecord(e, result, log_.Sammenligning);                                                  \
        s.free();                                                                                            \
        return result;                                                                                       \
    }

KURSVANG_EN_OBLIGATION(StatusObligation, swBeregnStatusObligation, BeregnStatusObligation,
                       TDekStatusOblOutput)
KURSVANG_EN_OBLIGATION(OvsOgNoteObligation, swBeregnOvsOgNoteObligation, BeregnOvsOgNoteObligation,
                       TDekOvsKursOvsNomNoteOutput, static_cast<std::int32_t>(k.RgnSkPrincip))
KURSVANG_EN_OBLIGATION(NoteRegnskabObligation, swBeregnNoteRegnskabObligation, BeregnNoteRegnskabObligation,
                       TDekRegnskabNoteVPOutput, static_cast<std::int32_t>(k.VurderPrincip),
                       static_cast<std::int32_t>(k.VrdiAnskafsum),
                       static_cast<std::int32_t>(k.AnskafsumPrincip))
KURSVANG_EN_OBLIGATION(TotalOvsObligation, swBeregnTotalOvsObligation, BeregnTotalOvsObligation,
                       TDekTotalOvsOutput)
#undef KURSVANG_EN_OBLIGATION

std::vector<double> TCallDll::NyeStykvaerdier(const std::string& isin, const BeregningsPeriode& periode) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, periode);
    pugi::xml_node e = operationNode("BeregnNyeStykvaerdier", swBeregnNyeStykvaerdier);
    attr(e, "Isin", isin.c_str());
    Session s(*this, 1);
    overfoerAktier(isin, kNyeStykvaerdier);
    call(DllCall::BeregnNyeStykvaerdier, [&] { lib_.BeregnNyeStykvaerdier(); });
    std::vector<double> vaerdier;
    if (const TAktie* aktie = k.FindAktie(isin))
        vaerdier = modtagNyeStykvaerdier(*aktie, e);
    s.free();
    return vaerdier;
}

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
    prisForNyeAarligOpl(res);
    return res;
}

AvanceObligationerResultat TCallDll::AvanceObligationer(const BeregningsRamme& ramme, bool medSalgsLinier,
                                                        bool medSkatFelter) {
    PeriodeScope p(*this, ramme.periode);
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

OverfoerselResultat TCallDll::Overfoersel(const BeregningsPeriode& periode) {
    const TKunde& k = kunde();
    PeriodeScope p(*this, periode);
    pugi::xml_node e = operationNode("BeregnOverfoerPRSkat", swBeregnOverfoerPRSkat);
    attr(e, "Civilstand", static_cast<int>(k.CivilTilstand));
    attr(e, "IndgVrdi", k.IndgVrdi);
    attr(e, "Indeksering", k.Indeksering);
    Session s(*this, 3);
    overfoerAktier("", kOverfoersel);
    overfoerGraenser(k.AktieGranserPerson());
    overfoerObligationer("", 2);
    OverfoerselResultat res;
    const std::int32_t civ = k.CivilTilstand, indg = k.IndgVrdi, idx = k.Indeksering;
    call(DllCall::BeregnOverfoerPRSkat, [&] { lib_.BeregnOverfoerPRSkat(civ, indg, idx, res.GenerelSkat); });
    pugi::xml_node rows = child(e, "BeregnOverfoerPRSkat");
    const bool sm = log_.Sammenligning;
    auto read = [&](DllCall countCall, const char* countName, auto count, DllCall rowCall,
                    const char* rowName, auto readRow, auto& into) {
        const std::int32_t n = call(countCall, count);
        pugi::xml_node c = child(rows, countName);
        attr(c, "Antal", n);
        for (std::int32_t i = 0; i < n; ++i) {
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
