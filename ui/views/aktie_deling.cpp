/*
 * Splits one person's movements in a share by a percentage, so that part of them moves to a new
 * share. Indlaes calculates the amounts before, moved and left for each movement, and Skriv
 * applies them to the share and a copy of it. OverfoerDeling then carries the reduced amounts from
 * a split working copy to another object with the same movements. Movements are identified by
 * index throughout, so they must not be added, removed or reordered between the steps.
 */
#include "kursvang/ui/views/aktie_deling.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"

#include <stdexcept>

namespace kursvang {

namespace {

// Takes pct as a percentage, not a fraction. Only the moved part is rounded and the rest is found
// by subtraction, so the two add up to the original: 33.33 percent of 10 gives 3.33 and 6.67.
DeltVaerdi Del(double foer, double pct) {
    DeltVaerdi v;
    v.Foer = foer;
    v.Ny = RoundDec(2, pct / 100.0 * foer);
    v.Efter = foer - v.Ny;
    return v;
}

void SaetVaerdier(TBevagelseAktie& b, double antal, double antalKorr, double transOmk) {
    b.Antal = antal;
    b.SetAntalKorr(antalKorr);
    b.TransOmk = transOmk;
}

} // namespace

// Keeps only share movements of the given person. Others are skipped, so BevaegelseIndex holds the
// position in the share and not in poster_.
void AktieDeling::Indlaes(const TAktie& aktie, TPersonNavn person, double pct) {
    poster_.clear();
    for (std::int32_t i = 0; i < aktie.CountBevaegelser(2); ++i) {
        const auto* b = dynamic_cast<const TBevagelseAktie*>(aktie.GetBevaegelse(i));
        if (!b || b->Person != person)
            continue;
        auto p = std::make_unique<TAktieDelSalgPost>();
        p->Tekst = PostTypeToStr(b->PostType);
        p->DatoTekst = DateToDanishText(b->Dato);
        p->Antal = Del(b->Antal, pct);
        p->AntalKorr = Del(b->AntalKorr, pct);
        p->TransOmk = Del(b->TransOmk, pct);
        p->BevaegelseIndex = i;
        poster_.push_back(std::move(p));
    }
}

void AktieDeling::Skriv(TAktie& aktie, TAktie& nyAktie) const {
    nyAktie.Assign(aktie, 1, 0, 0);
    // Pair each movement of the copy with the one it was copied from before
    // anything is removed, so that a removal cannot shift the pairing.
    std::vector<TBevagelse*> kopier;
    for (std::int32_t i = 0; i < nyAktie.CountBevaegelser(2); ++i)
        kopier.push_back(nyAktie.GetBevaegelse(i));
    // Marks the copies that received a part; the rest belong to the other person or are not share
    // movements, and are removed below.
    std::vector<bool> delt(kopier.size(), false);
    for (const auto& p : poster_) {
        const auto idx = static_cast<std::size_t>(p->BevaegelseIndex);
        auto* org = dynamic_cast<TBevagelseAktie*>(aktie.GetBevaegelse(p->BevaegelseIndex));
        auto* ny = idx < kopier.size() ? dynamic_cast<TBevagelseAktie*>(kopier[idx]) : nullptr;
        if (!org || !ny)
            continue;
        SaetVaerdier(*org, p->Antal.Efter, p->AntalKorr.Efter, p->TransOmk.Efter);
        SaetVaerdier(*ny, p->Antal.Ny, p->AntalKorr.Ny, p->TransOmk.Ny);
        delt[idx] = true;
    }
    // Goes by the saved pointers from the end, so each removal concerns a movement that has not
    // been deleted yet.
    for (std::size_t i = kopier.size(); i-- > 0;)
        if (!delt[i])
            nyAktie.DeleteBevaegelse(kopier[i]);
    nyAktie.Navn = TrimBoth(nyAktie.Navn) + ", opdelt";
    // The year rows came along with the copy. Their dividends are cleared so that they remain with
    // the original share and are not counted twice.
    for (std::int32_t j = 0; j < nyAktie.CountAarligOpl(); ++j) {
        TAarligOpl& r = *nyAktie.GetAarligOpl(j);
        r.UdbytteUdlodningKI = 0;
        r.UdbytteUdlodningAI = 0;
        r.UdbytteUdlodningEjSkat = 0;
        r.UdbytteUdlodningSkat = 0;
    }
}

void OverfoerDeling(const TAktie& delt, TAktie& aktie) {
    // Checked before anything is written, so a mismatch leaves the share unchanged. Equal counts
    // do not prove equal order; the caller must supply a true copy.
    if (delt.CountBevaegelser(2) != aktie.CountBevaegelser(2))
        throw std::logic_error("OverfoerDeling: the copy does not hold the share's movements");
    for (std::int32_t i = 0; i < aktie.CountBevaegelser(2); ++i) {
        const auto* kilde = dynamic_cast<const TBevagelseAktie*>(delt.GetBevaegelse(i));
        auto* maal = dynamic_cast<TBevagelseAktie*>(aktie.GetBevaegelse(i));
        if (kilde && maal)
            SaetVaerdier(*maal, kilde->Antal, kilde->AntalKorr, kilde->TransOmk);
    }
}

} // namespace kursvang
