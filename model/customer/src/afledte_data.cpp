// The customer's derived records, brought up to date for the securities a calculation hands in.

#include "kursvang/model/afledte_data.h"

#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"

#include <exception>

namespace kursvang {

void AfledteData::Opdater(TVaerdiPapir& papir) {
    if (HoldtStille()) {
        if (opdateretVed_ != kunde_.AendringsTaeller()) {
            opdaterede_.clear();
            opdateretVed_ = kunde_.AendringsTaeller();
        }
        if (!opdaterede_.insert(&papir).second)
            return;
    }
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
    // Held still, run again only after a change: on an unchanged customer it gives the same records but
    // raises the change count.
    const std::pair<std::uint64_t, std::uint64_t> taellere{kunde_.AendringsTaeller(),
                                                           kunde_.GraenseAendringsTaeller()};
    if (HoldtStille() && foerAvanceVed_ == taellere)
        return;
    if (kunde_.AktieGranserPerson().CountAktieGraenseAll() == 0) {
        try {
            kunde_.OpdaterAarligOplAktier();
        } catch (const std::exception& e) {
            ShowBeregningFejl(e);
        }
    }
    OpdaterAktier();
    if (HoldtStille())
        foerAvanceVed_ = {kunde_.AendringsTaeller(), kunde_.GraenseAendringsTaeller()};
}

bool AfledteData::AarligOplOpdateret() const {
    return HoldtStille() && aarligOplVed_ == kunde_.AendringsTaeller();
}

void AfledteData::AarligOplOpdateretNu() {
    if (HoldtStille())
        aarligOplVed_ = kunde_.AendringsTaeller();
}

void AfledteData::Slip() {
    if (--holdt_ == 0) {
        opdateretVed_.reset();
        opdaterede_.clear();
        foerAvanceVed_.reset();
        aarligOplVed_.reset();
    }
}

} // namespace kursvang
