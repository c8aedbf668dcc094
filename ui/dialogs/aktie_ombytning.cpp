#include "kursvang/ui/dialogs/aktie_ombytning.h"

#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"

#include <functional>

namespace kursvang {

namespace {

// Every limit value of the share's code, over both persons, in a fixed order.
void ForHverGraense(TKunde& kunde, const std::string& kode, const std::function<void(TGranseObj&)>& fn) {
    TAktieGranserPerson& alle = kunde.AktieGranserPerson();
    for (std::int32_t p = 0; p < alle.CountAktieGraenseAll(); ++p) {
        TAktieGranserAll& person = alle.GetAktieGraenseAll(p);
        for (std::int32_t i = 0; i < person.CountAktieGranser(); ++i) {
            TGransePrAktieObj& g = person.GetAktieGranser(i);
            if (g.Fondskode != kode)
                continue;
            for (std::int32_t k = 0; k < g.CountGranseObj(); ++k)
                fn(g.GetGranseObj(k));
        }
    }
}

} // namespace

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

AktieOmbytning::AktieOmbytning() = default;
AktieOmbytning::~AktieOmbytning() = default;

void AktieOmbytning::Udfoer(TAktie& aktie, TKunde* kunde, const OmbytningsTal& tal) {
    if (Udfoert())
        return;
    kopi_.reset(static_cast<TAktie*>(aktie.NewCopy(aktie.Owner()).release()));
    kopi_->Assign(aktie, 1, 0, 0);
    granser_.clear();
    if (kunde)
        ForHverGraense(*kunde, aktie.Fondskode, [this](TGranseObj& g) { granser_.push_back(g.GraenseKurs); });
    aktie_ = &aktie;
    kunde_ = kunde;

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
    // Limit prices follow the movement prices.
    if (kunde)
        kunde->AktieGranserPerson().SkalerGranser(aktie.Fondskode, h, n);
}

void AktieOmbytning::Fortryd() {
    if (!Udfoert())
        return;
    aktie_->Assign(*kopi_, 1, 0, 0);
    if (kunde_) {
        std::size_t i = 0;
        ForHverGraense(*kunde_, aktie_->Fondskode, [this, &i](TGranseObj& g) {
            if (i < granser_.size())
                g.SetVaerdi(granser_[i++]);
        });
    }
    aktie_ = nullptr;
    kunde_ = nullptr;
    kopi_.reset();
    granser_.clear();
}

} // namespace kursvang
