#pragma once
// The calculation a customer answers with (TKunde::GetBeregning), in front of the bridge made for it
// (TKunde::Bro): before a question is asked of the bridge, the derived records of the securities it hands in
// are brought up to date (afledte_data.h). The share gains and the sale simulation run the customer's limit
// check first when it holds no limits; that check reads the shares' yearly records, which the customer
// brings up to date before it asks. It keeps no answer: every question is asked of the customer as it is
// now. A report run asks its own calculation (udskrifts_koersel.h).

#include "kursvang/model/beregning.h"

namespace kursvang {

class TKunde;

class OpdateretBeregning final : public Beregning {
public:
    explicit OpdateretBeregning(TKunde& kunde)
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
    [[nodiscard]] PapirTalSvar PapirTal(const VaerdiPapirView& papir, const BeregningsRamme& ramme) override;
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
    using Beregning::GranseKontrol;
    [[nodiscard]] GraenseKontrolResultat GranseKontrol(const BeregningsPeriode& periode,
                                                       UdskriftsKoerselsLager* koersel) override;
    [[nodiscard]] OverfoerselResultat Overfoersel(const BeregningsPeriode& periode) override;
    void KundeDestroyed(const KundeView& kunde) override;
    bool Genbrugelig() const override;

private:
    // Brings up to date the derived records of what a question hands in: the customer's share of that
    // code; its bond of that code, or with none every bond with a movement; the security of a one-security
    // figure when the frame's person has a movement in it.
    void opdaterAktie(const std::string& isin);
    void opdaterObligation(const std::string& isin);
    void opdaterEtPapir(const VaerdiPapirView& papir, const BeregningsRamme& ramme);
    // The security, when either person has a movement in it.
    void opdaterPapir(const VaerdiPapirView& papir);

    TKunde& kunde_;
};

} // namespace kursvang
