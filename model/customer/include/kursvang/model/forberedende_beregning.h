#pragma once
// The calculation a customer answers with (TKunde::GetBeregning): in front of the calculation the customer
// is bound to, it brings the derived records of the securities each calculation hands in up to date
// first, so the bound calculation only reads the customer.

#include "kursvang/model/beregning.h"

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
    Beregning& bundet() const;
    // One share or bond is handed in only when the frame's person has movements in it.
    void opdaterAktieFor(const VaerdiPapirView& aktie, const BeregningsRamme& ramme);
    void opdaterObligationFor(const VaerdiPapirView& obligation, const BeregningsRamme& ramme);
    // An empty ISIN means all.
    void opdaterAktier(const std::string& isin);
    void opdaterObligationer(const std::string& isin);

    TKunde& kunde_;
};

} // namespace kursvang
