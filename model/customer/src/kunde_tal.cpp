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

} // namespace

AktieTal BeregnAktieTal(TKunde& kunde, const BeregningsRamme& ramme, bool medSkatFelter) {
    AktieTal tal;
    tal.papirer.resize(static_cast<std::size_t>(kunde.CountAktier(true)));
    if (tal.papirer.empty())
        return tal;
    try {
        Beregning& beregning = kunde.BundetBeregning();
        for (std::size_t i = 0; i < tal.papirer.size(); ++i) {
            const TAktie& aktie = *kunde.GetAktie(static_cast<std::int32_t>(i));
            LaesStatus(tal.papirer[i], beregning.StatusAktie(aktie, ramme));
            tal.papirer[i].oversigt = beregning.OvsOgNoteAktie(aktie, ramme);
        }
        const AvanceAktierResultat avance = beregning.AvanceAktier(ramme, medSkatFelter);
        kunde.AnvendAvanceAktier(avance);
        tal.salgsLinier = avance.salgsLinier;
        tal.skatFelter = avance.skatFelter;
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    return tal;
}

std::vector<PapirTal> BeregnObligationTal(TKunde& kunde, const BeregningsRamme& ramme,
                                          SalgsLinier* salgsLinier) {
    std::vector<PapirTal> tal(static_cast<std::size_t>(kunde.CountObligationer(2, true)));
    if (tal.empty())
        return tal;
    try {
        Beregning& beregning = kunde.BundetBeregning();
        for (std::size_t i = 0; i < tal.size(); ++i) {
            const TObligation& obligation = *kunde.GetObligation(static_cast<std::int32_t>(i));
            LaesStatus(tal[i], beregning.StatusObligation(obligation, ramme));
            tal[i].oversigt = beregning.OvsOgNoteObligation(obligation, ramme);
        }
        const AvanceObligationerResultat avance = beregning.AvanceObligationer(ramme, true, false);
        kunde.AnvendAvanceObligationer(avance);
        if (salgsLinier && avance.salgsLinier)
            *salgsLinier = *avance.salgsLinier;
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    return tal;
}

} // namespace kursvang
