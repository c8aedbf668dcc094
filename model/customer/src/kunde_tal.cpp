/*
 * Collects the figures of each share or bond a customer has, together with the gains, for one
 * frame. Each kind has two entry points: one asks the customer's own started calculation and
 * applies the gains to the customer, the other asks a calculation handed in and leaves the gains
 * unapplied. Both run the same template, which asks about the securities by index and about the
 * gains last, so entry i of the result belongs to security i. A std::exception from the questions
 * is shown, and what was filled until then is returned.
 */
#include "kursvang/model/kunde_tal.h"

#include "kursvang/model/beregning.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"

#include <exception>

namespace kursvang {

namespace {

template <class Status>
void LaesStatus(PapirTal& tal, const Status& status) {
    tal.nominel = status.Nominel;
    tal.kursVaerdi = status.KursVaerdi;
    tal.anskSum = status.AnskSum;
}

// The figures asked of `beregning`; `anvend` takes the gains' result (the customer's own step, or nothing).
template <class Anvend>
AktieTal aktieTal(const TKunde& kunde, Beregning& beregning, const BeregningsRamme& ramme, bool medSkatFelter,
                  Anvend&& anvend) {
    AktieTal tal;
    tal.papirer.resize(static_cast<std::size_t>(kunde.CountAktier(true)));
    if (tal.papirer.empty())
        return tal;
    try {
        for (std::size_t i = 0; i < tal.papirer.size(); ++i) {
            const TAktie& aktie = *kunde.GetAktie(static_cast<std::int32_t>(i));
            LaesStatus(tal.papirer[i], beregning.StatusAktie(aktie, ramme));
            tal.papirer[i].oversigt = beregning.OvsOgNoteAktie(aktie, ramme);
        }
        // Reached only when every share has answered: a throw in the loop skips the gains, and the
        // customer's step with them.
        const AvanceAktierResultat avance = beregning.AvanceAktier(ramme, medSkatFelter);
        // Runs inside the try and before the copying, so if it throws, the result has its share
        // figures but neither sales lines nor tax fields.
        anvend(avance);
        tal.salgsLinier = avance.salgsLinier;
        tal.skatFelter = avance.skatFelter;
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    return tal;
}

template <class Anvend>
std::vector<PapirTal> obligationTal(const TKunde& kunde, Beregning& beregning, const BeregningsRamme& ramme,
                                    SalgsLinier* salgsLinier, Anvend&& anvend) {
    std::vector<PapirTal> tal(static_cast<std::size_t>(kunde.CountObligationer(2, true)));
    if (tal.empty())
        return tal;
    try {
        for (std::size_t i = 0; i < tal.size(); ++i) {
            const TObligation& obligation = *kunde.GetObligation(static_cast<std::int32_t>(i));
            LaesStatus(tal[i], beregning.StatusObligation(obligation, ramme));
            tal[i].oversigt = beregning.OvsOgNoteObligation(obligation, ramme);
        }
        const AvanceObligationerResultat avance = beregning.AvanceObligationer(ramme, true, false);
        anvend(avance);
        // The caller's lines are overwritten only when the answer has some; after a failure they
        // keep what they held.
        if (salgsLinier && avance.salgsLinier)
            *salgsLinier = *avance.salgsLinier;
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    return tal;
}

} // namespace

AktieTal BeregnAktieTal(TKunde& kunde, const BeregningsRamme& ramme, bool medSkatFelter) {
    AktieTal tal;
    tal.papirer.resize(static_cast<std::size_t>(kunde.CountAktier(true)));
    // A customer without shares returns before StartetBeregning is called.
    if (tal.papirer.empty())
        return tal;
    // aktieTal shows failed questions itself; this try covers a throw from StartetBeregning, which
    // runs before it is entered. The result then still has one value-initialised entry per share,
    // for instance three for three shares.
    try {
        return aktieTal(kunde, kunde.StartetBeregning(), ramme, medSkatFelter,
                        [&](const AvanceAktierResultat& avance) { kunde.AnvendAvanceAktier(avance); });
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    return tal;
}

AktieTal BeregnAktieTal(const TKunde& kunde, Beregning& beregning, const BeregningsRamme& ramme,
                        bool medSkatFelter) {
    return aktieTal(kunde, beregning, ramme, medSkatFelter, [](const AvanceAktierResultat&) {});
}

std::vector<PapirTal> BeregnObligationTal(TKunde& kunde, const BeregningsRamme& ramme,
                                          SalgsLinier* salgsLinier) {
    std::vector<PapirTal> tal(static_cast<std::size_t>(kunde.CountObligationer(2, true)));
    if (tal.empty())
        return tal;
    try {
        return obligationTal(kunde, kunde.StartetBeregning(), ramme, salgsLinier,
                             [&](const auto& avance) { kunde.AnvendAvanceObligationer(avance); });
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    return tal;
}

std::vector<PapirTal> BeregnObligationTal(const TKunde& kunde, Beregning& beregning,
                                          const BeregningsRamme& ramme, SalgsLinier* salgsLinier) {
    return obligationTal(kunde, beregning, ramme, salgsLinier, [](const AvanceObligationerResultat&) {});
}

} // namespace kursvang
