// The customer's derived records, brought up to date for the securities a calculation hands in.

#include "kursvang/model/afledte_data.h"

#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"

#include <exception>

namespace kursvang {

// Has a customer's securities recompute their derived data, one at a time or by kind, and takes a
// bond only when HarBevaegelseFor(2) holds. The share gains need the yearly figures refreshed
// first.
void AfledteData::Opdater(TVaerdiPapir& papir) {
    papir.OpdaterAfledteData();
}

void AfledteData::OpdaterAktier() {
    for (std::int32_t i = 0; i < kunde_.CountAktier(true); ++i)
        Opdater(*kunde_.GetAktie(i));
}

void AfledteData::OpdaterObligationer() {
    for (std::int32_t i = 0; i < kunde_.CountObligationer(2, true); ++i)
        if (TObligation* o = kunde_.GetObligation(i); o->HarBevaegelseFor(2))
            Opdater(*o);
}

void AfledteData::Opdater() {
    OpdaterAktier();
    OpdaterObligationer();
}

void AfledteData::OpdaterFoerAvanceAktier() {
    // A single limit of any kind skips the refresh; a failing refresh is shown, and the shares are
    // still updated.
    if (kunde_.AktieGranserPerson().CountAktieGraenseAll() == 0) {
        try {
            kunde_.OpdaterAarligOplAktier();
        } catch (const std::exception& e) {
            ShowBeregningFejl(e);
        }
    }
    OpdaterAktier();
}

} // namespace kursvang
