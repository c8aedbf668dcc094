// The customer's derived records, brought up to date before a calculation hands the customer in.

#include "kursvang/model/afledte_data.h"

#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"

#include <exception>

namespace kursvang {

void AfledteData::Opdater() {
    if (HoldtStille() && opdateretVed_ == kunde_.AendringsTaeller())
        return;
    OpdaterAktier();
    OpdaterObligationer();
    if (HoldtStille())
        opdateretVed_ = kunde_.AendringsTaeller();
}

void AfledteData::OpdaterAktier() {
    for (std::int32_t i = 0; i < kunde_.CountAktier(true); ++i)
        kunde_.GetAktie(i)->OpdaterAfledteData();
}

void AfledteData::OpdaterObligationer() {
    for (std::int32_t i = 0; i < kunde_.CountObligationer(2, true); ++i)
        if (TObligation* o = kunde_.GetObligation(i); o->HarBevaegelseFor(2))
            o->OpdaterAfledteData();
}

void AfledteData::OpdaterFoerAvanceAktier() {
    // Held still, run again only after a change: on an unchanged customer it gives the same records but
    // raises the change count.
    if (HoldtStille() && foerAvanceVed_ == kunde_.AendringsTaeller())
        return;
    if (kunde_.AktieGranserPerson().CountAktieGraenseAll() == 0) {
        try {
            kunde_.OpdaterAarligOplAktier();
        } catch (const std::exception& e) {
            ShowBeregningFejl(e);
        }
    }
    // Whoever holds the calculation may have applied a result since taking it (a simulation's yearly
    // records, one share after the other).
    Opdater();
    if (HoldtStille())
        foerAvanceVed_ = kunde_.AendringsTaeller();
}

void AfledteData::Slip() {
    if (--holdt_ == 0) {
        opdateretVed_.reset();
        foerAvanceVed_.reset();
    }
}

} // namespace kursvang
