// The report run's calculation: the bridge asked with the run's store in each question's frame, each answer
// kept for the run.

#include "udskrifts_beregning.h"

#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"

#include <any>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace kursvang {

namespace {

// The question, the code and the frame's numbers as bytes of a fixed length at the end: a report run asks
// thousands of questions, and a key is only compared, never read. A frame that names the customer's own
// principle asks what a frame naming none asks.
std::string rammeNoegle(const char* spoergsmaal, const std::string& isin, const BeregningsRamme& ramme,
                        std::uint8_t egetPrincip) {
    // The library takes a year not given (0) as the income year: a period named either way is one question.
    const auto [fra, til] = UdskriftsKoerselsLager::Noegle(ramme.periode);
    const std::array<std::int32_t, 4> tal{ramme.person, fra, til, ramme.princip.value_or(egetPrincip)};
    std::string noegle;
    noegle.reserve(std::strlen(spoergsmaal) + isin.size() + 2 + sizeof tal);
    noegle.append(spoergsmaal).append(1, '|').append(isin).append(1, '|');
    noegle.append(reinterpret_cast<const char*>(tal.data()), sizeof tal);
    return noegle;
}

// Keeps each answer under its question's key (noegle) for the run's life; the run's store goes with every
// question to the bridge.
class UdskriftsBeregning final : public Beregning {
public:
    UdskriftsBeregning(TKunde& kunde, UdskriftsKoerselsLager& lager)
        : kunde_(kunde)
        , lager_(lager) {}

    TDekStatusAktieOutput StatusAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) override {
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return papirSvar<TDekStatusAktieOutput>("StatusAktie", aktie, r,
                                                [&] { return kunde_.Bro().StatusAktie(aktie, r); });
    }
    TDekOvsKursOvsNomNoteOutput OvsOgNoteAktie(const VaerdiPapirView& aktie,
                                               const BeregningsRamme& ramme) override {
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return papirSvar<TDekOvsKursOvsNomNoteOutput>("OvsOgNoteAktie", aktie, r,
                                                      [&] { return kunde_.Bro().OvsOgNoteAktie(aktie, r); });
    }
    TDekStatusOblOutput StatusObligation(const VaerdiPapirView& obligation,
                                         const BeregningsRamme& ramme) override {
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return papirSvar<TDekStatusOblOutput>("StatusObligation", obligation, r,
                                              [&] { return kunde_.Bro().StatusObligation(obligation, r); });
    }
    TDekOvsKursOvsNomNoteOutput OvsOgNoteObligation(const VaerdiPapirView& obligation,
                                                    const BeregningsRamme& ramme) override {
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return papirSvar<TDekOvsKursOvsNomNoteOutput>("OvsOgNoteObligation", obligation, r, [&] {
            return kunde_.Bro().OvsOgNoteObligation(obligation, r);
        });
    }
    TDekRegnskabNoteVPOutput NoteRegnskabAktie(const VaerdiPapirView& aktie,
                                               const BeregningsRamme& ramme) override {
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return papirSvar<TDekRegnskabNoteVPOutput>("NoteRegnskabAktie", aktie, r,
                                                   [&] { return kunde_.Bro().NoteRegnskabAktie(aktie, r); });
    }
    TDekRegnskabNoteVPOutput NoteRegnskabObligation(const VaerdiPapirView& obligation,
                                                    const BeregningsRamme& ramme) override {
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return papirSvar<TDekRegnskabNoteVPOutput>("NoteRegnskabObligation", obligation, r, [&] {
            return kunde_.Bro().NoteRegnskabObligation(obligation, r);
        });
    }
    TDekTotalOvsOutput TotalOvsAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) override {
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return papirSvar<TDekTotalOvsOutput>("TotalOvsAktie", aktie, r,
                                             [&] { return kunde_.Bro().TotalOvsAktie(aktie, r); });
    }
    TDekTotalOvsOutput TotalOvsObligation(const VaerdiPapirView& obligation,
                                          const BeregningsRamme& ramme) override {
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return papirSvar<TDekTotalOvsOutput>("TotalOvsObligation", obligation, r,
                                             [&] { return kunde_.Bro().TotalOvsObligation(obligation, r); });
    }
    PapirTalSvar PapirTal(const VaerdiPapirView& papir, const BeregningsRamme& ramme) override {
        return kunde_.Bro().PapirTal(papir, iUdskriftsKoersel(ramme));
    }
    AvanceAktierResultat AvanceAktier(const BeregningsRamme& ramme, bool /*medSkatFelter*/) override {
        kontrollerGraenser(ramme.periode);
        // The gains are asked with the tax fields once, and that answer serves both questions: the sales
        // lines and the limits are the same either way.
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return genbrugt<AvanceAktierResultat>(noegle("AvanceAktier", {}, r),
                                              [&] { return kunde_.Bro().AvanceAktier(r, true); });
    }
    AvanceObligationerResultat AvanceObligationer(const BeregningsRamme& ramme, bool /*medSalgsLinier*/,
                                                  bool /*medSkatFelter*/) override {
        // As for the shares: one answer with everything serves every question.
        const BeregningsRamme r = iUdskriftsKoersel(ramme);
        return genbrugt<AvanceObligationerResultat>(noegle("AvanceObligationer", {}, r), [&] {
            return kunde_.Bro().AvanceObligationer(r, true, true);
        });
    }
    SimAvanceResultat SimAvance(std::int32_t aktieIndex, const BeregningsRamme& ramme) override {
        kontrollerGraenser(ramme.periode);
        return kunde_.Bro().SimAvance(aktieIndex, iUdskriftsKoersel(ramme));
    }
    using Beregning::GranseKontrol;
    GraenseKontrolResultat GranseKontrol(const BeregningsPeriode& periode,
                                         UdskriftsKoerselsLager* /*koersel*/) override {
        return kunde_.Bro().GranseKontrol(periode, &lager_);
    }
    // No report asks what follows: these go to the bridge as outside a run.
    double Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin, double renteSats,
                        double nomBelob) override {
        return kunde_.Bro().Handelsrente(tilskriv, valoerDato, termin, renteSats, nomBelob);
    }
    AarligeOplObligationer AarligOplObligationer(const std::string& isin,
                                                 const BeregningsPeriode& periode) override {
        return kunde_.Bro().AarligOplObligationer(isin, periode);
    }
    std::vector<double> NyeStykvaerdier(const std::string& isin, const BeregningsPeriode& periode) override {
        return kunde_.Bro().NyeStykvaerdier(isin, periode);
    }
    void LogAarligOplAktier(const std::string& isin) override { kunde_.Bro().LogAarligOplAktier(isin); }
    OverfoerselResultat Overfoersel(const BeregningsPeriode& periode) override {
        return kunde_.Bro().Overfoersel(periode);
    }
    void KundeDestroyed(const KundeView& kunde) override { kunde_.Bro().KundeDestroyed(kunde); }
    bool Genbrugelig() const override { return kunde_.Bro().Genbrugelig(); }

private:
    // The question's frame with the run's store: the bridge hands in with the run's decimals and
    // keeps what it fills for the run's hand-ins there.
    BeregningsRamme iUdskriftsKoersel(const BeregningsRamme& ramme) const {
        BeregningsRamme r = ramme;
        r.udskriftsLager = &lager_;
        return r;
    }

    // The run's limit check for the period, once: the gains hand in the limits it gave
    // (UdskriftsKoerselsLager), and the customer keeps its own. A failure is shown, and the gains then hand
    // in the customer's limits.
    void kontrollerGraenser(const BeregningsPeriode& periode) {
        const UdskriftsKoerselsLager::PeriodeNoegle periodeNoegle = UdskriftsKoerselsLager::Noegle(periode);
        if (lager_.graenser.count(periodeNoegle) != 0)
            return;
        std::optional<Graenser> graenser;
        try {
            graenser = kunde_.Bro().GranseKontrol(periode, &lager_).graenser;
        } catch (const std::exception& e) {
            ShowBeregningFejl(e);
        }
        lager_.graenser.emplace(periodeNoegle, std::move(graenser));
    }

    std::string noegle(const char* spoergsmaal, const std::string& isin, const BeregningsRamme& ramme) const {
        return rammeNoegle(spoergsmaal, isin, ramme, kunde_.RgnSkPrincip);
    }

    // The answer to the question named by noegle: reused when the run asked it before, else computed by
    // beregn and kept; asked every time while a log records every call.
    template <class Result, class Beregn>
    Result genbrugt(const std::string& noegle, Beregn&& beregn) {
        if (!Genbrugelig())
            return beregn();
        if (const auto it = svar_.find(noegle); it != svar_.end())
            return std::any_cast<const Result&>(it->second);
        Result svar = beregn();
        svar_.emplace(noegle, svar);
        return svar;
    }

    // A one-security figure: reused as genbrugt does, else the first question about a security and period
    // keeps the answers of every one-security question about it (samletSvar); beregn asks only what that
    // could not give.
    template <class Result, class Beregn>
    Result papirSvar(const char* spoergsmaal, const VaerdiPapirView& papir, const BeregningsRamme& ramme,
                     Beregn&& beregn) {
        return genbrugt<Result>(noegle(spoergsmaal, papir.GetFondskode(), ramme), [&] {
            if (Genbrugelig())
                if (std::optional<Result> svar = samletSvar<Result>(spoergsmaal, papir, ramme))
                    return *svar;
            return beregn();
        });
    }

    template <class Result>
    std::optional<Result> samletSvar(const char* spoergsmaal, const VaerdiPapirView& papir,
                                     const BeregningsRamme& ramme) {
        const std::string isin = papir.GetFondskode();
        const std::string samlet = noegle("PapirTal", isin, {0, ramme.periode, ramme.princip});
        if (svar_.count(samlet) != 0)
            return std::nullopt;
        PapirTalSvar tal;
        try {
            tal = kunde_.Bro().PapirTal(papir, ramme);
        } catch (const std::exception&) {
            // Each question then asks alone and fails, or not, as it alone would.
            svar_.emplace(samlet, false);
            return std::nullopt;
        }
        svar_.emplace(samlet, true);
        const bool aktie = papir.ErAktie();
        auto personNoegle = [&](const char* aktieNavn, const char* obligationNavn, std::uint8_t person) {
            return noegle(aktie ? aktieNavn : obligationNavn, isin, {person, ramme.periode, ramme.princip});
        };
        auto gem = [&](const char* aktieNavn, const char* obligationNavn, const auto& svar) {
            for (std::uint8_t person : {0, 1})
                svar_.emplace(personNoegle(aktieNavn, obligationNavn, person), svar[person]);
        };
        if (aktie)
            gem("StatusAktie", "", tal.statusAktie);
        else
            gem("", "StatusObligation", tal.statusObligation);
        for (std::uint8_t person : {0, 1})
            if (tal.harOversigt[person])
                svar_.emplace(personNoegle("OvsOgNoteAktie", "OvsOgNoteObligation", person),
                              tal.oversigt[person]);
        gem("NoteRegnskabAktie", "NoteRegnskabObligation", tal.noteRegnskab);
        gem("TotalOvsAktie", "TotalOvsObligation", tal.totalOvs);
        const auto it = svar_.find(noegle(spoergsmaal, isin, ramme));
        if (it == svar_.end())
            return std::nullopt;
        return std::any_cast<const Result&>(it->second);
    }

    TKunde& kunde_;
    UdskriftsKoerselsLager& lager_;
    std::map<std::string, std::any> svar_;
};

} // namespace

std::unique_ptr<Beregning> NyUdskriftsBeregning(TKunde& kunde, UdskriftsKoerselsLager& lager) {
    return std::make_unique<UdskriftsBeregning>(kunde, lager);
}

} // namespace kursvang
