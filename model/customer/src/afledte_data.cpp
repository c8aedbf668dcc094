// The customer's derived records, brought up to date for the securities a calculation hands in.

#include "kursvang/model/afledte_data.h"

#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"

#include <atomic>
#include <exception>

namespace kursvang {

namespace {
std::atomic<std::uint64_t> g_sidsteHold{0};
} // namespace

void AfledteData::Hold() {
    if (holdt_++ == 0)
        hold_ = ++g_sidsteHold;
}

bool AfledteData::opdateret(const TVaerdiPapir& papir) const {
    return HoldtStille() && papir.AfledtVed.hold == hold_ &&
           papir.AfledtVed.vedAendring == kunde_.AendringsTaeller();
}

void AfledteData::Opdater(TVaerdiPapir& papir) {
    if (HoldtStille()) {
        if (opdateret(papir))
            return;
        papir.AfledtVed = {hold_, kunde_.AendringsTaeller(), false};
    }
    papir.OpdaterAfledteData();
}

void AfledteData::OpdaterFundet(TVaerdiPapir& papir) {
    Opdater(papir);
    if (opdateret(papir))
        papir.AfledtVed.fundetVedKode = true;
}

bool AfledteData::FundetOgOpdateret(const VaerdiPapirView& papir) const {
    if (!HoldtStille())
        return false;
    const auto* p = dynamic_cast<const TVaerdiPapir*>(&papir);
    return p && p->AfledtVed.fundetVedKode && opdateret(*p);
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
    if (HoldtStille() && foerAvanceVed_ == kunde_.AendringsTaeller())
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
        foerAvanceVed_ = kunde_.AendringsTaeller();
}

void AfledteData::Slip() {
    if (--holdt_ == 0)
        foerAvanceVed_.reset();
}

} // namespace kursvang
