// The calculations the securities and the customer ask of the calculation library. The bridge implements
// this and only reads the customer; a customer bound to it answers with its own calculation in front of it
// (KundeView::GetBeregning), which first brings the derived records of what each calculation hands in up to
// date, so no room below the bridge names the bridge. Every answer is a value: figures for the panels and
// reports, and the results the customer file stores (beregning_resultat.h), which the caller applies to the
// customer in one named step.
#pragma once

#include "kursvang/model/beregning_resultat.h"
#include "kursvang/model/beregnings_ramme.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kalkyle_records.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kursvang {

class KundeView;
class VaerdiPapirView;

// What one report run keeps for the calculation it asks, owned by the run and gone with it, and handed in
// with each question the run asks (BeregningsRamme::udskriftsLager): the number of decimals the run's reports
// round to, given when the run was made, the limits its limit check gave, and what the calculation keeps
// between the run's hand-ins.
struct UdskriftsKoerselsLager {
    using PeriodeNoegle = std::pair<std::int32_t, std::int32_t>;
    // The from-year and to-year of a period, a year not given (0) as the income year the library takes.
    static PeriodeNoegle Noegle(const BeregningsPeriode& periode);

    std::int32_t antalDecimaler = 0;
    // The limits of the run's limit check per period (none: it gave none): the run's gains and simulations
    // hand these in, not the customer's, so every report of the run computes with the same limits whatever
    // was printed before, and no report changes the customer's limits.
    std::map<PeriodeNoegle, std::optional<Graenser>> graenser;
    // A share's movement records as filled for a hand-in, and the income year of its first movement (its
    // yearly records from that year on go in): nothing changes the customer within a run, so the records
    // filled once stand for every hand-in of the share in the run.
    struct FyldteBevaegelser {
        std::int32_t foersteIndkomstAar = 0;
        std::vector<TDekBevagelseAktieRec> records;
    };
    std::unordered_map<const VaerdiPapirView*, FyldteBevaegelser> fyldteBevaegelser;

    // The limits checked for the period; null when the run checked none for it.
    const Graenser* KontrolleredeGraenser(const BeregningsPeriode& periode) const;
};

// The figures and rows for the sibling tax program, as the library computed them; the transfer blocks are
// filled from them.
struct OverfoerselResultat {
    TDekGenerelSkat GenerelSkat{};
    std::vector<TDekAktRec> Aktier;
    std::vector<TDekInvRec> AktieInvBeviser;
    std::vector<TDekOblRec> Obligationer;
    std::vector<TDekInvRec> OblInvBeviser;
};

// Every one-security figure of one share or bond for one period, from one hand-in: per person (0, 1) the
// status, the overview with its note, the accounts' note and the total overview, each as the question asked
// alone gives it (all zero for a person with no movement in the security). The library's overview sets the
// security's years to the income year, so one hand-in gives a second person's overview only when the period
// is the income year; harOversigt says whose overview it holds. A share fills the share status, a bond the
// bond status.
struct PapirTalSvar {
    std::array<TDekStatusAktieOutput, 2> statusAktie{};
    std::array<TDekStatusOblOutput, 2> statusObligation{};
    std::array<TDekOvsKursOvsNomNoteOutput, 2> oversigt{};
    std::array<bool, 2> harOversigt{};
    std::array<TDekRegnskabNoteVPOutput, 2> noteRegnskab{};
    std::array<TDekTotalOvsOutput, 2> totalOvs{};
};

class Beregning {
public:
    virtual ~Beregning() = default;

    // The status and the overview with its note of one share or bond of the bound customer, for the person
    // and the period of the frame; all zero when that person has no movements in it.
    virtual TDekStatusAktieOutput StatusAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) = 0;
    virtual TDekOvsKursOvsNomNoteOutput OvsOgNoteAktie(const VaerdiPapirView& aktie,
                                                       const BeregningsRamme& ramme) = 0;
    virtual TDekStatusOblOutput StatusObligation(const VaerdiPapirView& obligation,
                                                 const BeregningsRamme& ramme) = 0;
    virtual TDekOvsKursOvsNomNoteOutput OvsOgNoteObligation(const VaerdiPapirView& obligation,
                                                            const BeregningsRamme& ramme) = 0;
    // The figures of the accounts' note and of the total overview, likewise.
    virtual TDekRegnskabNoteVPOutput NoteRegnskabAktie(const VaerdiPapirView& aktie,
                                                       const BeregningsRamme& ramme) = 0;
    virtual TDekRegnskabNoteVPOutput NoteRegnskabObligation(const VaerdiPapirView& obligation,
                                                            const BeregningsRamme& ramme) = 0;
    virtual TDekTotalOvsOutput TotalOvsAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) = 0;
    virtual TDekTotalOvsOutput TotalOvsObligation(const VaerdiPapirView& obligation,
                                                  const BeregningsRamme& ramme) = 0;
    // Every one-security figure of the share or bond for the period and principle of the frame (above), the
    // security handed in once; the overview of the frame's person when only one overview can be given.
    [[nodiscard]] virtual PapirTalSvar PapirTal(const VaerdiPapirView& papir,
                                                const BeregningsRamme& ramme) = 0;
    // The accrued interest of a bond movement; needs no customer. The library's date error passes on as it
    // is.
    virtual double Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin, double renteSats,
                                double nomBelob) = 0;

    // The results of the bound customer that its file stores (an empty ISIN means all): the bonds' yearly
    // records, the new unit values of the share with the ISIN (one per movement), and the gains of the
    // frame's person with their sales lines (with the tax fields when asked). The securities are handed in
    // with the period's years. The customer is left as it is; TKunde::Anvend... and
    // TAktie::AnvendNyeStykvaerdier apply them.
    [[nodiscard]] virtual AarligeOplObligationer AarligOplObligationer(const std::string& isin,
                                                                       const BeregningsPeriode& periode) = 0;
    [[nodiscard]] virtual std::vector<double> NyeStykvaerdier(const std::string& isin,
                                                              const BeregningsPeriode& periode) = 0;
    // The gains of the shares run the limit check first when the customer has no limits; the limits it
    // computes come back with the gains.
    [[nodiscard]] virtual AvanceAktierResultat AvanceAktier(const BeregningsRamme& ramme,
                                                            bool medSkatFelter) = 0;
    [[nodiscard]] virtual AvanceObligationerResultat
    AvanceObligationer(const BeregningsRamme& ramme, bool medSalgsLinier, bool medSkatFelter) = 0;
    // The sale simulation of the share at the index for the frame's person, as values; like the gains, it
    // runs the limit check first when the customer has no limits.
    [[nodiscard]] virtual SimAvanceResultat SimAvance(std::int32_t aktieIndex,
                                                      const BeregningsRamme& ramme) = 0;
    // The shares compute their yearly records themselves (TVaerdiPapir::OpdaterAarligOpl); the calculation
    // writes them to its log once they are computed.
    virtual void LogAarligOplAktier(const std::string& isin) = 0;

    // The limit check of the bound customer: how many limits are exceeded (1 = entry prices are missing)
    // and the limits it computed (none when the customer holds no shares), from the shares' yearly records
    // as they are. The customer is left as it is; TKunde::KontrollerGraenser brings the yearly records up
    // to date first and stores the limits after (TKunde::AnvendGraenser).
    // The store of a report run asking comes with the question (none outside one).
    [[nodiscard]] virtual GraenseKontrolResultat GranseKontrol(const BeregningsPeriode& periode,
                                                               UdskriftsKoerselsLager* koersel) = 0;
    [[nodiscard]] GraenseKontrolResultat GranseKontrol(const BeregningsPeriode& periode) {
        return GranseKontrol(periode, nullptr);
    }

    // The figures of the bound customer for the sibling tax program (a save and the XML export hand them
    // over), with the customer's limits as they are. The limit check runs first and its limits are applied
    // before (TKunde::BeregnOverfoersel does both).
    [[nodiscard]] virtual OverfoerselResultat Overfoersel(const BeregningsPeriode& periode) = 0;

    // Told by a customer bound to this calculation that it is being destroyed.
    virtual void KundeDestroyed(const KundeView& kunde) = 0;

    // Whether an answer may stand for the same question asked again in one report run: not while a log is to
    // record every call.
    virtual bool Genbrugelig() const { return false; }
};

} // namespace kursvang
