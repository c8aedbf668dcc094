/*
 * Recalculates a share's movements and yearly prices when its holding and unit size are exchanged
 * for new ones. The figures start from OmbytningsUdgangspunkt and are checked by
 * KontrollerOmbytning. AktieOmbytning tries them on a working copy, can take them back, and
 * finally repeats the same calculation on the share given to Anvend. It keeps a pointer to the
 * original share, which must outlive it.
 */
#include "kursvang/ui/dialogs/aktie_ombytning.h"

#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/forms/redigerings_kopi.h"

namespace kursvang {

// The holding is the sum of the corrected numbers, while the unit size is that of the last
// movement visited. The new figures start equal to the current ones.
OmbytningsTal OmbytningsUdgangspunkt(const TAktie& aktie, TPersonNavn person) {
    OmbytningsTal t;
    const std::int32_t n = aktie.CountBevaegelserPerson(person);
    for (std::int32_t i = 0; i < n; ++i) {
        const auto* b = dynamic_cast<const TBevagelseAktie*>(aktie.GetBevaegelseForPerson(person, i));
        if (!b)
            continue;
        t.NuvBeh += b->AntalKorr;
        t.NuvStr = b->StykStr;
    }
    t.NyBeh = t.NuvBeh;
    t.NyStr = t.NuvStr;
    return t;
}

// Must pass before Udfoer, since omregn divides by both holdings and the old unit size. Writing
// !(x > 0) also rejects NaN.
OmbytningsFejl KontrollerOmbytning(const TAktie& aktie, TPersonNavn person, const OmbytningsTal& tal) {
    if (aktie.CountBevaegelserPerson(person) == 0)
        return OmbytningsFejl::IngenBevaegelser;
    if (!(tal.NuvBeh > 0))
        return OmbytningsFejl::NuvBeh;
    if (!(tal.NuvStr > 0))
        return OmbytningsFejl::NuvStr;
    if (!(tal.NyBeh > 0))
        return OmbytningsFejl::NyBeh;
    if (!(tal.NyStr > 0))
        return OmbytningsFejl::NyStr;
    return OmbytningsFejl::Ingen;
}

std::string OmbytningsFejlTekst(OmbytningsFejl fejl) {
    switch (fejl) {
    case OmbytningsFejl::IngenBevaegelser:
        return "Aktien har ingen bevægelser for den valgte person og kan derfor ikke ombyttes.";
    case OmbytningsFejl::NuvBeh:
        return "Den nuværende aktiebeholdning skal være større end 0, før aktien kan ombyttes.";
    case OmbytningsFejl::NuvStr:
        return "Den nuværende stykstørrelse skal være større end 0, før aktien kan ombyttes.";
    case OmbytningsFejl::NyBeh:
        return "Den nye aktiebeholdning skal være større end 0.";
    case OmbytningsFejl::NyStr:
        return "Den nye stykstørrelse skal være større end 0.";
    case OmbytningsFejl::Ingen:
        break;
    }
    return {};
}

namespace {

// Number and price move in opposite directions, so the value holds: from 100 to 200 shares, 40 at
// price 300 become 80 at 150, still 12000. Splits get only the new unit size.
void omregn(TAktie& aktie, const OmbytningsTal& tal) {
    const double h = tal.NuvBeh, n = tal.NyBeh, s = tal.NuvStr, t = tal.NyStr;
    for (std::int32_t i = 0; i < aktie.CountBevaegelser(2); ++i) {
        auto* b = dynamic_cast<TBevagelseAktie*>(aktie.GetBevaegelse(i));
        if (!b)
            continue;
        if (b->PostType != ptAktiesplit) {
            b->Kurs = h / n * b->Kurs;
            b->Antal = b->Antal / h * n;
            b->SetAntalKorr(b->AntalKorr / h * n);
        }
        b->StykStr = b->StykStr / s * t;
    }
    for (std::int32_t j = 0; j < aktie.CountAarligOpl(); ++j) {
        TAarligOpl& r = *aktie.GetAarligOpl(j);
        r.SetKurs(r.Kurs / n * h);
    }
}

} // namespace

AktieOmbytning::AktieOmbytning(const TAktie& aktie)
    : original_(&aktie)
    , kopi_(RedigeringsKopi(aktie, 1)) {}

AktieOmbytning::~AktieOmbytning() = default;

void AktieOmbytning::Udfoer(const OmbytningsTal& tal) {
    // A second call would scale the copy twice, so it is ignored until Fortryd.
    if (udfoert_)
        return;
    omregn(*kopi_, tal);
    tal_ = tal;
    udfoert_ = true;
}

void AktieOmbytning::Fortryd() {
    if (!udfoert_)
        return;
    kopi_->Assign(*original_, 1, 0, 0);
    udfoert_ = false;
}

void AktieOmbytning::Anvend(TAktie& aktie, TKunde* kunde) const {
    if (udfoert_) {
        omregn(aktie, tal_);
        if (kunde)
            kunde->AktieGranserPerson().SkalerGranser(aktie.Fondskode, tal_.NuvBeh, tal_.NyBeh);
    }
    // Comes last because the limits above are looked up by the share's old code. The code is taken
    // over even when no exchange was carried out.
    aktie.Fondskode = kopi_->Fondskode;
}

} // namespace kursvang
