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

    TDekStatusAktieOutput StatusAktie(const VaerdiPapirView& aktie) override;
    TDekOvsKursOvsNomNoteOutput OvsOgNoteAktie(const VaerdiPapirView& aktie) override;
    TDekStatusOblOutput StatusObligation(const VaerdiPapirView& obligation) override;
    TDekOvsKursOvsNomNoteOutput OvsOgNoteObligation(const VaerdiPapirView& obligation) override;
    TDekRegnskabNoteVPOutput NoteRegnskabAktie(const VaerdiPapirView& aktie) override;
    TDekRegnskabNoteVPOutput NoteRegnskabObligation(const VaerdiPapirView& obligation) override;
    TDekTotalOvsOutput TotalOvsAktie(const VaerdiPapirView& aktie) override;
    TDekTotalOvsOutput TotalOvsObligation(const VaerdiPapirView& obligation) override;
    double Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin, double renteSats,
                        double nomBelob) override;
    [[nodiscard]] AarligeOplObligationer AarligOplObligationer(const std::string& isin) override;
    [[nodiscard]] std::vector<double> NyeStykvaerdier(const std::string& isin) override;
    [[nodiscard]] AvanceAktierResultat AvanceAktier(bool medSkatFelter) override;
    [[nodiscard]] AvanceObligationerResultat AvanceObligationer(bool medSalgsLinier,
                                                                bool medSkatFelter) override;
    [[nodiscard]] SimAvanceResultat SimAvance(std::int32_t aktieIndex) override;
    void LogAarligOplAktier(const std::string& isin) override;
    [[nodiscard]] GraenseKontrolResultat GranseKontrol() override;
    [[nodiscard]] OverfoerselResultat Overfoersel() override;
    void KundeDestroyed(const KundeView& kunde) override;

private:
    Beregning& bundet() const;
    // One share or bond is handed in only when the person the customer shows has movements in it.
    void opdaterAktieForValgt(const VaerdiPapirView& aktie);
    void opdaterObligationForValgt(const VaerdiPapirView& obligation);
    // An empty ISIN means all.
    void opdaterAktier(const std::string& isin);
    void opdaterObligationer(const std::string& isin);

    TKunde& kunde_;
};

} // namespace kursvang
