#pragma once
// The calculation calls a run of every report of the report table needs on a
// customer, fixed by the report table and the customer alone: each distinct
// question of the run (a security's figures for a frame, the limits of a
// period, the share or bond gains of a frame) is one calculation session, and
// each security it needs is handed in once in it. The list is made from what
// each report asks (its securities, person, period and principle, read from
// the reports' builders) and the customer's securities and persons, never from
// the calls a run happened to make; it is replayed on the library directly.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/beregnings_ramme.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/program_aar.h"
#include "kursvang/model/record_convert.h"
#include "kursvang/reports/report_choices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace kursvang::bench {

/// A share's records as the library takes them, made once from the customer (the master record is made per
/// frame: it carries the frame's years and principle).
struct ShareRecords {
    std::vector<TDekAktieStatusSkiftRec> statusSkift;
    std::vector<TDekBevagelseAktieRec> bevaegelser;
    std::vector<TDekAarligOplAktieRec> aarlige;
    std::vector<TDekLagerprincipKursRec> kurser;
};

/// A bond's records as the library takes them for both persons (every bond question asks for both).
struct BondRecords {
    std::vector<TDekBevagelseOblRec> bevaegelser;
    std::vector<TDekAarligOplOblRec> aarlige;
    std::vector<TDekLagerprincipKursRec> kurser;
};

/// One question of the run: one session.
struct ReportQuestion {
    enum Kind { ShareFigures, BondFigures, Limits, ShareGains, BondGains } kind = ShareFigures;
    BeregningsRamme ramme;
    std::int32_t princip = 0;             // the principle the records carry
    std::vector<int> securities;          // indexes of the shares or bonds handed in
    std::vector<TDekAktieRec> shares;     // their master records, for the frame
    std::vector<TDekObligationRec> bonds; //
    std::array<bool, 2> persons{};        // figures: the persons with movements in the security
    int limits = -1;                      // share gains: the question whose limits are handed in
};

/// The run's questions and everything their sessions hand in.
struct ReportCalls {
    std::vector<ShareRecords> shares;
    std::vector<BondRecords> bonds;
    std::vector<std::string> shareCodes, bondCodes; // every security of the lists, as the read-back asks
    std::vector<ReportQuestion> questions;
    std::int32_t beskatning = 0, giftHeleAaret = 0, civilstand = 0, persons = 1, decimals = 0;
    std::int32_t vurderPrincip = 0, vrdiAnskafsum = 0, anskafsumPrincip = 0, bondCount = 0;
    char start[9]{}, slut[9]{};
};

namespace report_questions {

inline void code(const std::string& s, char* out, std::size_t n) {
    std::memset(out, 0, n);
    std::memcpy(out, s.data(), std::min(n - 1, s.size()));
}

/// The question's place among the run's: a question asked again is the same session. Years not given are
/// the income year; a frame without a principle asks under the customer's.
struct QuestionKey {
    int kind, security, person, fra, til, princip;
    auto operator<=>(const QuestionKey&) const = default;
};

class Builder {
public:
    Builder(const TKunde& k, std::int32_t decimals)
        : k_(k) {
        if (k.AktieGranserPerson().CountAktieGraenseAll() != 0)
            throw std::runtime_error("the floor's questions hand in no limits of the customer's own");
        c_.beskatning = k.Beskatning;
        c_.giftHeleAaret = k.GiftHeleAaret;
        c_.civilstand = k.CivilTilstand;
        c_.persons = k.CivilTilstand == 2 ? 2 : 1;
        c_.decimals = decimals;
        c_.vurderPrincip = k.VurderPrincip;
        c_.vrdiAnskafsum = k.VrdiAnskafsum;
        c_.anskafsumPrincip = k.AnskafsumPrincip;
        c_.bondCount = k.CountObligationer(2, false);
        DateToRecDate(k.StartDato, c_.start);
        DateToRecDate(k.SlutDato, c_.slut);
        for (std::int32_t i = 0; i < k.CountAktier(true); ++i) {
            const TAktie& a = *k.GetAktie(i);
            ShareRecords& r = c_.shares.emplace_back();
            for (std::int32_t j = 0; j < a.CountStatusSkift(); ++j)
                convert::FillStatusSkiftRec(*a.GetStatusSkift(j), r.statusSkift.emplace_back());
            for (std::int32_t j = 0; j < a.CountBevaegelser(2); ++j)
                convert::FillBevaegelseAktieRec(*a.GetBevaegelse(j), r.bevaegelser.emplace_back());
            // The statements from the income year of the first movement on.
            for (std::int32_t j = 0; j < a.CountAarligOpl(); ++j)
                if (a.GetAarligOpl(j)->Aar >= a.GetIndkomstAar(0))
                    convert::FillAarligOplAktieRec(*a.GetAarligOpl(j), r.aarlige.emplace_back());
            for (std::int32_t j = 0; j < a.CountModificeredeKurser(); ++j)
                convert::FillLagerprincipKursRec(*a.GetModificeretKurs(j), r.kurser.emplace_back());
        }
        for (std::int32_t i = 0; i < k.CountObligationer(2, true); ++i) {
            const TObligation& o = *k.GetObligation(i);
            BondRecords& r = c_.bonds.emplace_back();
            for (std::int32_t j = 0; j < o.CountBevaegelser(2); ++j)
                if (o.GetBevaegelse(j)->IsForPerson(2))
                    convert::FillBevaegelseOblRec(*o.GetBevaegelse(j), r.bevaegelser.emplace_back());
            for (std::int32_t j = 0; j < o.CountAarligOpl(); ++j)
                if (o.GetAarligOpl(j)->Aar >= o.GetIndkomstAar(0))
                    convert::FillAarligOplOblRec(*o.GetAarligOpl(j), r.aarlige.emplace_back());
            for (std::int32_t j = 0; j < o.CountModificeredeKurser(); ++j)
                convert::FillLagerprincipKursRec(*o.GetModificeretKurs(j), r.kurser.emplace_back());
        }
        for (std::int32_t i = 0; i < k.Aktier().Count(); ++i)
            c_.shareCodes.push_back(static_cast<const TVaerdiPapir*>(k.Aktier().GetItem(i))->Fondskode);
        for (std::int32_t i = 0; i < k.Obligationer().Count(); ++i)
            c_.bondCodes.push_back(static_cast<const TVaerdiPapir*>(k.Obligationer().GetItem(i))->Fondskode);
    }

    /// Every share's figures for the frame, and the share gains (after the period's limits).
    void ShareReport(const BeregningsRamme& r) {
        for (int i = 0; i < static_cast<int>(c_.shares.size()); ++i)
            ShareFigures(i, r);
        const int limits = Add(ReportQuestion::Limits, -1, {0, r.periode, std::nullopt});
        const int gains = Add(ReportQuestion::ShareGains, -1, r);
        if (gains >= 0)
            c_.questions[static_cast<std::size_t>(gains)].limits = limits >= 0 ? limits : limitsOf(r);
    }
    /// Every bond's figures for the frame, and the bond gains.
    void BondReport(const BeregningsRamme& r) {
        for (int i = 0; i < static_cast<int>(c_.bonds.size()); ++i)
            BondFigures(i, r);
        Add(ReportQuestion::BondGains, -1, r);
    }
    void BondGains(const BeregningsRamme& r) { Add(ReportQuestion::BondGains, -1, r); }
    void ShareFigures(int i, const BeregningsRamme& r) {
        const TAktie& a = *k_.GetAktie(i);
        Figures(ReportQuestion::ShareFigures, i, r, a);
    }
    void BondFigures(int i, const BeregningsRamme& r) {
        const TObligation& o = *k_.GetObligation(i);
        Figures(ReportQuestion::BondFigures, i, r, o);
    }
    ReportCalls Take() { return std::move(c_); }

private:
    void Figures(ReportQuestion::Kind kind, int i, const BeregningsRamme& r, const TVaerdiPapir& p) {
        const std::array<bool, 2> persons{p.CountBevaegelserPerson(pPerson1) > 0,
                                          p.CountBevaegelserPerson(pPerson2) > 0};
        // A security neither person moved in has zero figures without a session.
        if (!persons[0] && !persons[1])
            return;
        // One question for the security and the frame's period and principle, whichever person asks.
        const int q = Add(kind, i, {0, r.periode, r.princip});
        if (q >= 0)
            c_.questions[static_cast<std::size_t>(q)].persons = persons;
    }

    static int year(int y) { return y == 0 ? kProgramAar : y; }

    /// The question made (its index), or -1 when the run asks it already.
    int Add(ReportQuestion::Kind kind, int security, const BeregningsRamme& r) {
        const std::int32_t princip = r.princip.value_or(k_.RgnSkPrincip);
        const QuestionKey key{kind,
                              security,
                              r.person,
                              year(r.periode.fraAar),
                              year(r.periode.tilAar),
                              static_cast<int>(princip)};
        if (!seen_.insert(key).second)
            return -1;
        ReportQuestion q;
        q.kind = kind;
        q.ramme = r;
        q.princip = princip;
        const std::int32_t fra = r.periode.fraAar, til = r.periode.tilAar;
        auto share = [&](int i, std::int16_t mode) {
            TDekAktieRec rec{};
            convert::FillAktieRec(*k_.GetAktie(i), k_, fra, til, mode, rec);
            rec.Princip = princip;
            q.securities.push_back(i);
            q.shares.push_back(rec);
        };
        auto bond = [&](int i) {
            TDekObligationRec rec{};
            convert::FillObligationRec(*k_.GetObligation(i), k_, fra, til, 2, rec);
            rec.Princip = princip;
            q.securities.push_back(i);
            q.bonds.push_back(rec);
        };
        switch (kind) {
        case ReportQuestion::ShareFigures:
            share(security, TCallDll::kStatus);
            break;
        case ReportQuestion::BondFigures:
            bond(security);
            break;
        case ReportQuestion::Limits:
        case ReportQuestion::ShareGains:
            for (int i = 0; i < static_cast<int>(c_.shares.size()); ++i)
                share(i, kind == ReportQuestion::Limits ? TCallDll::kGraenseKontrol : TCallDll::kAvanceAktie);
            break;
        case ReportQuestion::BondGains:
            for (int i = 0; i < static_cast<int>(c_.bonds.size()); ++i)
                if (k_.GetObligation(i)->HarBevaegelseFor(2))
                    bond(i);
            break;
        }
        c_.questions.push_back(std::move(q));
        return static_cast<int>(c_.questions.size() - 1);
    }

    int limitsOf(const BeregningsRamme& r) const {
        for (std::size_t i = 0; i < c_.questions.size(); ++i)
            if (c_.questions[i].kind == ReportQuestion::Limits &&
                year(c_.questions[i].ramme.periode.fraAar) == year(r.periode.fraAar) &&
                year(c_.questions[i].ramme.periode.tilAar) == year(r.periode.tilAar))
                return static_cast<int>(i);
        return -1;
    }

    const TKunde& k_;
    ReportCalls c_;
    std::set<QuestionKey> seen_;
};

} // namespace report_questions

/// The questions of a run of `numbers` (the report table's numbers in the order they run) with the choices
/// `liste`, for the reports' person 1, as each report's builder asks them.
inline ReportCalls QuestionsOfReports(const TKunde& k, const std::vector<int>& numbers,
                                      const reports::TPrValgListObj& liste, std::int32_t decimals) {
    report_questions::Builder b(k, decimals);
    const std::uint8_t person = 0;
    // The reports that choose no dates ask about the gains period the customer holds.
    const BeregningsRamme kundensRamme{person, k.GetBeregningsRamme().periode};
    // The notes: from the program year on, to the end of the customer's gains period, under the chosen
    // principle.
    auto noteRamme = [&](const reports::TPrValgObj* c) {
        BeregningsRamme r = kundensRamme;
        r.periode.fraAar = kProgramAar;
        r.princip = static_cast<std::uint8_t>(c ? c->Princip : 0);
        return r;
    };
    for (int nr : numbers) {
        const reports::TPrValgObj* c = liste.FindNr(nr);
        const double fra = c ? c->FraDato : k.GetStartDato(), til = c ? c->TilDato : k.GetSlutDato();
        const BeregningsRamme periode{person, BeregningsPeriode::AfDatoer(fra, til)};
        // A status report's date is its from-date.
        const BeregningsRamme status{person, BeregningsPeriode::AfDatoer(fra, fra)};
        const bool shares = nr != 23 && nr != 24 && nr != 25, bonds = nr != 6 && nr != 8 && nr != 9;
        switch (nr) {
        case 2:
            b.ShareReport(status);
            break;
        case 3:
        case 4:
        case 7:
        case 10:
        case 11:
            b.ShareReport(periode);
            break;
        case 13:
            b.ShareReport(noteRamme(c));
            break;
        case 18:
            b.BondReport(status);
            break;
        case 19:
        case 20:
        case 21:
        case 26:
            b.BondReport(periode);
            break;
        case 27:
            b.BondGains(periode);
            break;
        case 28:
            b.BondReport(noteRamme(c));
            break;
        case 6:
        case 14:
        case 23:
        case 8:
        case 15:
        case 24:
        case 9:
        case 16:
        case 25:
            // The total overview and the notes: each security's figures for the customer's gains period.
            if (shares)
                for (int i = 0; i < k.CountAktier(true); ++i)
                    b.ShareFigures(i, kundensRamme);
            if (bonds)
                for (int i = 0; i < k.CountObligationer(2, true); ++i)
                    b.BondFigures(i, kundensRamme);
            break;
        default: // master data and the reference report: no figures
            break;
        }
    }
    return b.Take();
}

/// What the replay reads back and hands on: the limits each limit question gave.
struct ReplayBuffers {
    struct Limit {
        TDekGraenseRec rec{};
        std::vector<TDekGranseVardiRec> values;
    };
    std::vector<std::vector<std::vector<Limit>>> limits; // per question, per person
    double sum = 0;                                      // a figure of every answer, nothing can skip
};

namespace report_questions {

inline void handShare(IKalkyle& lib, std::int32_t row, const TDekAktieRec& rec, const ShareRecords& r) {
    lib.OverFoerTAktieRec(row, rec);
    for (std::size_t j = 0; j < r.statusSkift.size(); ++j)
        lib.OverFoerTAktieStatusSkiftRec(static_cast<std::int32_t>(j), row, r.statusSkift[j]);
    for (std::size_t j = 0; j < r.bevaegelser.size(); ++j)
        lib.OverFoerTBevagelseAktRec(static_cast<std::int32_t>(j), row, r.bevaegelser[j]);
    for (std::size_t j = 0; j < r.aarlige.size(); ++j)
        lib.OverFoerTAarligOplAktRec(static_cast<std::int32_t>(j), row, r.aarlige[j]);
    for (std::size_t j = 0; j < r.kurser.size(); ++j)
        lib.OverFoerTAktieModificeretLagerprincipKurser(static_cast<std::int32_t>(j), row, r.kurser[j]);
}

inline void handBond(IKalkyle& lib, std::int32_t row, const TDekObligationRec& rec, const BondRecords& r) {
    lib.OverFoerTObligationRec(row, rec);
    for (std::size_t j = 0; j < r.bevaegelser.size(); ++j)
        lib.OverFoerTBevagelseObligationRec(static_cast<std::int32_t>(j), row, r.bevaegelser[j]);
    for (std::size_t j = 0; j < r.aarlige.size(); ++j)
        lib.OverFoerTAarligOplObligationRec(static_cast<std::int32_t>(j), row, r.aarlige[j]);
    for (std::size_t j = 0; j < r.kurser.size(); ++j)
        lib.OverFoerTOblModificeretLagerprincipKurser(static_cast<std::int32_t>(j), row, r.kurser[j]);
}

/// Every sales line of every security of the list, both persons, then the person's sums.
inline void readLines(IKalkyle& lib, const std::vector<std::string>& codes, int kind, std::int32_t person,
                      ReplayBuffers& buf) {
    for (const std::string& isin : codes)
        for (std::int32_t p = 0; p < 2; ++p) {
            TDekCountSalgsLinier q{};
            q.Person = p;
            q.SalgType = kind;
            code(isin, q.ISINKode, sizeof q.ISINKode);
            const std::int32_t n = lib.CountSalgsLinier(q);
            TDekModtagSalgsLinier m{};
            m.Person = p;
            m.SalgType = kind;
            std::memcpy(m.ISINKode, q.ISINKode, sizeof m.ISINKode);
            for (std::int32_t l = 0; l < n; ++l) {
                m.LinieNr = l;
                TDekSalgLinie line{};
                lib.ModtagSalgsLinier(line, m);
                buf.sum += line.Avance;
            }
        }
    TDekSalgsLinieSummer summer{};
    lib.ModtagTDekSalgsLinieSummer(summer, person);
    buf.sum += summer.SumAvancePersIndk;
}

} // namespace report_questions

/// Every question of the list asked of `lib`, one session each.
inline void ReplayQuestions(const ReportCalls& c, IKalkyle& lib, ReplayBuffers& buf) {
    using namespace report_questions;
    buf.limits.resize(c.questions.size());
    for (std::size_t qi = 0; qi < c.questions.size(); ++qi) {
        const ReportQuestion& q = c.questions[qi];
        const std::int32_t fra = q.ramme.periode.fraAar, til = q.ramme.periode.tilAar;
        switch (q.kind) {
        case ReportQuestion::ShareFigures:
        case ReportQuestion::BondFigures: {
            const bool share = q.kind == ReportQuestion::ShareFigures;
            lib.CreateGlobals(share ? 1 : 2);
            if (share) {
                lib.PrepareOverFoerselTAktier(1, c.beskatning, c.giftHeleAaret, c.start, c.slut, c.decimals);
                handShare(lib, 0, q.shares[0], c.shares[static_cast<std::size_t>(q.securities[0])]);
            } else {
                lib.PrepareOverFoerselTObligation(1, c.beskatning, c.start, c.slut, c.decimals);
                handBond(lib, 0, q.bonds[0], c.bonds[static_cast<std::size_t>(q.securities[0])]);
            }
            // Every status first (the period's last year), then the overviews the years allow (the first
            // sets the security's years to the income year), then the accounts' notes and the totals.
            for (std::int32_t p = 0; p < 2; ++p)
                if (q.persons[static_cast<std::size_t>(p)]) {
                    if (share) {
                        TDekStatusAktieOutput o{};
                        lib.BeregnStatusAktie(p, o);
                        buf.sum += o.KursVaerdi;
                    } else {
                        TDekStatusOblOutput o{};
                        lib.BeregnStatusObligation(p, o);
                        buf.sum += o.KursVaerdi;
                    }
                }
            const bool indkomstAar = (fra == 0 || fra == kProgramAar) && (til == 0 || til == kProgramAar);
            for (std::int32_t p = 0; p < 2; ++p) {
                if (!q.persons[static_cast<std::size_t>(p)])
                    continue;
                TDekOvsKursOvsNomNoteOutput o{};
                if (share)
                    lib.BeregnOvsOgNoteAktie(p, q.princip, o);
                else
                    lib.BeregnOvsOgNoteObligation(p, q.princip, o);
                buf.sum += o.NoteUltimo;
                if (!indkomstAar)
                    break;
            }
            for (std::int32_t p = 0; p < 2; ++p)
                if (q.persons[static_cast<std::size_t>(p)]) {
                    TDekRegnskabNoteVPOutput o{};
                    if (share)
                        lib.BeregnNoteRegnskabAktie(p, c.vurderPrincip, c.vrdiAnskafsum, c.anskafsumPrincip,
                                                    o);
                    else
                        lib.BeregnNoteRegnskabObligation(p, c.vurderPrincip, c.vrdiAnskafsum,
                                                         c.anskafsumPrincip, o);
                    buf.sum += o.AnsUltimo;
                }
            for (std::int32_t p = 0; p < 2; ++p)
                if (q.persons[static_cast<std::size_t>(p)]) {
                    TDekTotalOvsOutput o{};
                    if (share)
                        lib.BeregnTotalOvsAktie(p, o);
                    else
                        lib.BeregnTotalOvsObligation(p, o);
                    buf.sum += o.NominelUltimo;
                }
            lib.FreeGlobals(share ? 1 : 2);
            break;
        }
        case ReportQuestion::Limits: {
            lib.CreateGlobals(1);
            lib.PrepareOverFoerselTAktier(static_cast<std::int32_t>(q.shares.size()), c.beskatning,
                                          c.giftHeleAaret, c.start, c.slut, c.decimals);
            for (std::size_t i = 0; i < q.shares.size(); ++i)
                handShare(lib, static_cast<std::int32_t>(i), q.shares[i],
                          c.shares[static_cast<std::size_t>(q.securities[i])]);
            auto& limits = buf.limits[qi];
            limits.clear();
            if (!q.shares.empty()) {
                buf.sum += lib.BeregnGranseKontrol(c.civilstand);
                for (std::int32_t p = 0; p < c.persons; ++p) {
                    auto& person = limits.emplace_back();
                    const std::int32_t n = lib.ModtagTGraensePerson(p);
                    for (std::int32_t r = 0; r < n; ++r) {
                        ReplayBuffers::Limit& l = person.emplace_back();
                        lib.ModtagTGraenseRec(l.rec, p, r);
                        for (std::int32_t v = 0; v < l.rec.NGrDato; ++v)
                            lib.ModtagTGranseVardiRec(l.values.emplace_back(), p, r, v);
                    }
                }
            }
            lib.FreeGlobals(1);
            break;
        }
        case ReportQuestion::ShareGains: {
            lib.CreateGlobals(1);
            lib.PrepareOverFoerselTAktier(static_cast<std::int32_t>(q.shares.size()), c.beskatning,
                                          c.giftHeleAaret, c.start, c.slut, c.decimals);
            for (std::size_t i = 0; i < q.shares.size(); ++i)
                handShare(lib, static_cast<std::int32_t>(i), q.shares[i],
                          c.shares[static_cast<std::size_t>(q.securities[i])]);
            // The limits the period's check gave, as it gave them.
            if (q.limits >= 0 && !q.shares.empty()) {
                const auto& limits = buf.limits[static_cast<std::size_t>(q.limits)];
                for (std::size_t p = 0; p < limits.size(); ++p) {
                    const auto pi = static_cast<std::int32_t>(p);
                    lib.OverFoerTGraensePerson(pi, static_cast<std::int32_t>(limits[p].size()));
                    for (std::size_t r = 0; r < limits[p].size(); ++r) {
                        const ReplayBuffers::Limit& l = limits[p][r];
                        TDekGraenseRec g{};
                        std::memcpy(g.AktFond, l.rec.AktFond, sizeof g.AktFond);
                        g.NGrDato = l.rec.NGrDato;
                        g.AvanceIndgangsvrdiFaktisk = l.rec.AvanceIndgangsvrdiFaktisk;
                        lib.OverFoerTGraenseRec(pi, static_cast<std::int32_t>(r), g);
                        for (std::size_t v = 0; v < l.values.size(); ++v) {
                            TDekGranseVardiRec x{};
                            std::memcpy(x.GraenseDato, l.values[v].GraenseDato, sizeof x.GraenseDato);
                            x.GraenseKurs = l.values[v].GraenseKurs;
                            x.GraenseNom = l.values[v].GraenseNom;
                            x.GraenseStkStr = l.values[v].GraenseStkStr;
                            lib.OverFoerTGranseVardiRec(pi, static_cast<std::int32_t>(v),
                                                        static_cast<std::int32_t>(r), x);
                        }
                    }
                }
            }
            if (c.beskatning == 1)
                lib.BeregnAktieAvance(c.civilstand, q.ramme.person, fra, til);
            else if (c.beskatning == 2)
                lib.BeregnAktieAvanceSelskab(c.civilstand, q.ramme.person, fra, til);
            readLines(lib, c.shareCodes, 0, q.ramme.person, buf);
            TDekAktieAvanceUdskrift skat{};
            lib.ModtagAktieAvanceSkatFelter(skat);
            lib.FreeGlobals(1);
            break;
        }
        case ReportQuestion::BondGains: {
            lib.CreateGlobals(2);
            lib.PrepareOverFoerselTObligation(c.bondCount, c.beskatning, c.start, c.slut, c.decimals);
            for (std::size_t i = 0; i < q.bonds.size(); ++i)
                handBond(lib, static_cast<std::int32_t>(i), q.bonds[i],
                         c.bonds[static_cast<std::size_t>(q.securities[i])]);
            lib.BeregnAvanceObligation(fra, til);
            readLines(lib, c.bondCodes, 1, q.ramme.person, buf);
            TDekObligationAvanceUdskrift skat{};
            lib.ModtagObligationAvanceSkatFelter(skat);
            lib.FreeGlobals(2);
            break;
        }
        }
    }
}

} // namespace kursvang::bench
