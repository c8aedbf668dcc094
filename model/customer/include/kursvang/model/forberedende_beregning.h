#pragma once
// The calculation a customer answers with (TKunde::GetBeregning): in front of the calculation the customer
// is bound to, it brings the derived records of the securities each calculation hands in up to date
// first, so the bound calculation only reads the customer. While the customer's calculations are reused
// (GenbrugteBeregninger), a figure asked again with the same arguments, while the customer's change count
// stands, is answered from the first answer: no upkeep and no hand-in again.

#include "kursvang/model/beregning.h"

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kursvang {

class TKunde;

class ForberedendeBeregning final : public Beregning {
public:
    explicit ForberedendeBeregning(TKunde& kunde)
        : kunde_(kunde) {}

    TDekStatusAktieOutput StatusAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) override;
    TDekOvsKursOvsNomNoteOutput OvsOgNoteAktie(const VaerdiPapirView& aktie,
                                               const BeregningsRamme& ramme) override;
    TDekStatusOblOutput StatusObligation(const VaerdiPapirView& obligation,
                                         const BeregningsRamme& ramme) override;
    TDekOvsKursOvsNomNoteOutput OvsOgNoteObligation(const VaerdiPapirView& obligation,
                                                    const BeregningsRamme& ramme) override;
    TDekRegnskabNoteVPOutput NoteRegnskabAktie(const VaerdiPapirView& aktie,
                                               const BeregningsRamme& ramme) override;
    TDekRegnskabNoteVPOutput NoteRegnskabObligation(const VaerdiPapirView& obligation,
                                                    const BeregningsRamme& ramme) override;
    TDekTotalOvsOutput TotalOvsAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) override;
    TDekTotalOvsOutput TotalOvsObligation(const VaerdiPapirView& obligation,
                                          const BeregningsRamme& ramme) override;
    double Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin, double renteSats,
                        double nomBelob) override;
    [[nodiscard]] AarligeOplObligationer AarligOplObligationer(const std::string& isin,
                                                               const BeregningsPeriode& periode) override;
    [[nodiscard]] std::vector<double> NyeStykvaerdier(const std::string& isin,
                                                      const BeregningsPeriode& periode) override;
    [[nodiscard]] AvanceAktierResultat AvanceAktier(const BeregningsRamme& ramme,
                                                    bool medSkatFelter) override;
    [[nodiscard]] AvanceObligationerResultat
    AvanceObligationer(const BeregningsRamme& ramme, bool medSalgsLinier, bool medSkatFelter) override;
    [[nodiscard]] SimAvanceResultat SimAvance(std::int32_t aktieIndex, const BeregningsRamme& ramme) override;
    void LogAarligOplAktier(const std::string& isin) override;
    [[nodiscard]] GraenseKontrolResultat GranseKontrol(const BeregningsPeriode& periode) override;
    [[nodiscard]] OverfoerselResultat Overfoersel(const BeregningsPeriode& periode) override;
    void KundeDestroyed(const KundeView& kunde) override;

private:
    friend class GenbrugteBeregninger;

    Beregning& bundet() const;
    // The answer to the question named by noegle: reused when it was asked before while reuse is on and
    // the customer's change count stands, else computed by beregn (upkeep and hand-in) and kept.
    template <class Svar, class Beregn>
    Svar genbrugt(const std::string& noegle, Beregn&& beregn);
    // What every key holds besides the question: the customer's fields the bridge hands in with every
    // security and the number of decimals it rounds to (read from the settings once per reuse scope).
    std::string kundeNoegle() const;
    // One share or bond is handed in only when the frame's person has movements in it.
    void opdaterAktieFor(const VaerdiPapirView& aktie, const BeregningsRamme& ramme);
    void opdaterObligationFor(const VaerdiPapirView& obligation, const BeregningsRamme& ramme);
    // An empty ISIN means all.
    void opdaterAktier(const std::string& isin);
    void opdaterObligationer(const std::string& isin);
    // The shares' upkeep before their gains; while reuse is on, run again only after a change, as running it
    // on an unchanged customer gives the same records but raises the change count.
    void opdaterFoerAvanceAktier();

    TKunde& kunde_;
    // The scopes of reuse open now, the answers kept and the change count they hold for.
    int genbrug_ = 0;
    std::int32_t antalDecimaler_ = 0;
    std::map<std::string, std::any> svar_;
    std::uint64_t svarVedAendring_ = 0;
    std::optional<std::uint64_t> foerAvanceVedAendring_;
};

// While one lives, the customer's calculation reuses its answers while the customer is unchanged: a
// report run, where nothing but the calculations' own results changes the customer, opens one for the
// whole run of reports, print and worksheet.
class GenbrugteBeregninger {
public:
    explicit GenbrugteBeregninger(TKunde& kunde);
    ~GenbrugteBeregninger();
    GenbrugteBeregninger(const GenbrugteBeregninger&) = delete;
    GenbrugteBeregninger& operator=(const GenbrugteBeregninger&) = delete;

private:
    ForberedendeBeregning& beregning_;
};

} // namespace kursvang
