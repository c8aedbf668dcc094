#pragma once
// The calculation a customer answers with (TKunde::GetBeregning), in front of the calculation it is bound
// to. While the customer is held still (GenbrugteBeregninger), a figure asked again with the same
// arguments while the customer's change count stands is answered from the first answer: no hand-in again.
// The share gains and the sale simulation run the customer's limit check first when it holds no limits;
// that check reads the shares' yearly records, which the customer brings up to date before it asks
// (AfledteData::OpdaterFoerAvanceAktier). Before a question is asked of the bound calculation, the derived
// records of the securities it hands in are brought up to date (afledte_data.h). While answers are reused,
// the first one-security question about a security and period asks every one-security figure of it at once
// (Beregning::PapirTal): the security is handed in once for all of them.

#include "kursvang/model/beregning.h"

#include <any>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kursvang {

class TKunde;
class TNySalgPerson;
class TVaerdiPapir;

class GenbrugtBeregning final : public Beregning {
public:
    explicit GenbrugtBeregning(TKunde& kunde)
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
    [[nodiscard]] PapirTalSvar PapirTal(const VaerdiPapirView& papir, const BeregningsPeriode& periode,
                                        std::uint8_t oversigtPerson) override;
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

    // Forgets every answer kept, its own and the bound calculation's (the customer is no longer held still).
    void Glem() override;
    // While answers are reused: whether the customer's shares (aktier) or bonds hold these sales lines
    // already, applied at the present change count from an answer kept; applying them again would write
    // what they hold. A report run applies the same gains for every report that prints them.
    bool HarSalgsLinier(bool aktier, const SalgsLinier& linier) const;
    // The customer's shares or bonds now hold these sales lines.
    void SalgsLinierAnvendt(bool aktier, const SalgsLinier& linier);
    // While answers are reused: the sales-line objects read earlier at the present change count for the
    // security at `index` of its list and the person (0 or 1) from these lines, byte for byte; else none.
    // Each gains report reads every security's lines again, twice per report (print and worksheet).
    std::shared_ptr<const TNySalgPerson> LaesteSalgsLinier(const TVaerdiPapir& papir, std::size_t index,
                                                           int person,
                                                           const std::vector<TDekSalgLinie>& linier) const;
    // Keeps the objects read from these lines for the next report that reads the same (only while answers
    // are reused); dropped when the change count moves or the customer is no longer held still.
    void HuskLaesteSalgsLinier(const TVaerdiPapir& papir, std::size_t index, int person,
                               const std::vector<TDekSalgLinie>& linier,
                               std::shared_ptr<const TNySalgPerson> objekter);
    // Reads the number of decimals reports round to, once when the customer is first held still: it is
    // part of every key, and the settings are not read again at every question or hand-in.
    void LaesAntalDecimaler();
    // That number while the customer is held still.
    std::optional<std::int32_t> AntalDecimalerHoldtStille() const;
    // Whether answers are reused now: the customer held still and its bound calculation records no log of
    // every call. What is kept for a run of questions (here and in the bridge) is kept only then.
    bool Genbruger() const;

private:
    Beregning& bundet() const;
    // Brings up to date the derived records of what a question hands in (afledte_data.h): the customer's
    // share of that code; its bond of that code, or with none every bond with a movement; the security of
    // a one-security figure when the frame's person has a movement in it.
    void opdaterAktie(const std::string& isin);
    void opdaterObligation(const std::string& isin);
    void opdaterEtPapir(const VaerdiPapirView& papir, const BeregningsRamme& ramme);
    // The security, when either person has a movement in it.
    void opdaterPapir(const VaerdiPapirView& papir);
    // The answer to the question named by noegle: reused when it was asked before while the customer is
    // held still and its change count stands, else computed by beregn and kept.
    template <class Svar, class Beregn>
    Svar genbrugt(const std::string& noegle, Beregn&& beregn);
    // A one-security figure: reused as genbrugt does, else computed by beregn once the security is up to
    // date. While answers are reused, the first question about a security and period keeps the answers of
    // every one-security question about it (samletSvar); beregn asks only what that could not give.
    template <class Svar, class Beregn>
    Svar papirSvar(const char* spoergsmaal, const VaerdiPapirView& papir, const BeregningsRamme& ramme,
                   Beregn&& beregn);
    // Keeps every figure PapirTal gives for the security and the period of the frame, once per change count;
    // the figure asked, when that gave it.
    template <class Svar>
    std::optional<Svar> samletSvar(const char* spoergsmaal, const VaerdiPapirView& papir,
                                   const BeregningsRamme& ramme);
    // Forgets the answers kept when the customer's change count has moved since they were kept.
    void glemVedAendring();
    // What every key holds besides the question: the customer's fields the bridge hands in with every
    // security and the number of decimals it rounds to (read when the customer was first held still).
    std::string kundeNoegle() const;

    TKunde& kunde_;
    std::int32_t antalDecimaler_ = 0;
    // The answers kept and the change count they hold for.
    std::map<std::string, std::any> svar_;
    std::uint64_t svarVedAendring_ = 0;
    // The sales lines of a kept answer the shares [0] and the bonds [1] hold, applied at that change count.
    struct AnvendteLinier {
        const SalgsLinier* linier = nullptr;
        std::uint64_t vedAendring = 0;
    };
    std::array<AnvendteLinier, 2> anvendteLinier_{};
    // Sales-line objects read from a gains answer's lines, per security index and person (index * 2 +
    // person), with the lines they were read from and the change count they hold for.
    struct LaesteLinier {
        const TVaerdiPapir* papir = nullptr;
        std::vector<TDekSalgLinie> linier;
        std::shared_ptr<const TNySalgPerson> objekter;
    };
    std::unordered_map<std::size_t, std::vector<LaesteLinier>> laesteLinier_;
    std::uint64_t laesteVedAendring_ = 0;
};

// While one lives, the customer is held still: its derived records are brought up to date once per change
// count and its calculation reuses its answers while the customer is unchanged. A report run, where
// nothing but the calculations' own results changes the customer, opens one for the whole run of reports,
// print and worksheet.
class GenbrugteBeregninger {
public:
    explicit GenbrugteBeregninger(TKunde& kunde);
    ~GenbrugteBeregninger();
    GenbrugteBeregninger(const GenbrugteBeregninger&) = delete;
    GenbrugteBeregninger& operator=(const GenbrugteBeregninger&) = delete;

private:
    TKunde& kunde_;
};

} // namespace kursvang
