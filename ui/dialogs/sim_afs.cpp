#include "kursvang/ui/dialogs/sim_afs.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/valuta.h"

#include <cmath>
#include <cstdio>

namespace kursvang {

int SplitSvar(bool ok, SplitValg valg) {
    return ok && valg == SplitValg::IgnorerAlle ? 2 : 1;
}

AktieSplitRegler::AktieSplitRegler(TAktie& aktie, TPersonNavn person, std::int32_t j)
    : aktie_(aktie)
    , person_(person)
    , j_(j) {}

bool AktieSplitRegler::HarPar() const {
    return j_ > 0 && j_ < aktie_.CountBevaegelserPerson(person_);
}

TBevagelseAktie* AktieSplitRegler::bev(std::int32_t i) const {
    return dynamic_cast<TBevagelseAktie*>(aktie_.GetBevaegelseForPerson(person_, i));
}

SplitForslag AktieSplitRegler::Forslag() const {
    SplitForslag f;
    if (!HarPar())
        return f;
    const TBevagelseAktie* a = bev(j_ - 1);
    const TBevagelseAktie* b = bev(j_);
    if (!a || !b)
        return f;
    f.Moment = IsAdjacentMinute(a->Dato, b->Dato) ? b->Dato : (a->Dato + b->Dato) / 2;
    f.Bilag = b->BilagNr;
    return f;
}

std::string AktieSplitRegler::KontrollerMoment(double moment) const {
    if (!HarPar())
        return {};
    const TBevagelseAktie* a = bev(j_ - 1);
    const TBevagelseAktie* b = bev(j_);
    if (!a || !b)
        return {};
    if (moment >= a->Dato && moment <= b->Dato)
        return {};
    return "Den angivede dato er ugyldig, den skal være imellem " + DateToDanishText(std::floor(a->Dato)) +
           " og " + DateToDanishText(std::floor(b->Dato)) + ".";
}

TBevagelseAktie* AktieSplitRegler::Opret(double moment, const std::string& bilag) const {
    if (!HarPar())
        return nullptr;
    const TBevagelseAktie* kilde = bev(j_);
    if (!kilde)
        return nullptr;
    auto ny = aktie_.CreateBevaegelse();
    auto* b = static_cast<TBevagelseAktie*>(ny.get());
    b->Person = kilde->Person;
    b->BilagNr = bilag;
    b->Valuta().SetValutaKode(kilde->Valuta().GetValutaKode());
    b->Valuta().SetValutaKurs(kilde->Valuta().GetValutaKurs());
    b->Dato = moment;
    b->HovedAktienar = kilde->HovedAktienar;
    b->StykStr = kilde->StykStr;
    b->PostType = ptAktiesplit;
    b->AktieType = aktFondsAktieTildelt;
    return static_cast<TBevagelseAktie*>(aktie_.AddBevaegelse(std::move(ny)));
}

bool LaesKlokkeslet(const std::string& tekst, double& brok) {
    const std::string t = TrimBoth(tekst);
    brok = 0;
    if (t.empty() || t == ":")
        return true;
    unsigned h = 0, m = 0;
    char rest = 0;
    if (std::sscanf(t.c_str(), "%2u:%2u%c", &h, &m, &rest) != 2 || h > 23 || m > 59)
        return false;
    brok = (h * 60 + m) / 1440.0;
    return true;
}

std::string KontrollerDelingsPct(double pct) {
    return pct > 100 ? "Delingsprocenten må ikke overstige 100" : std::string();
}

std::string KontrollerNyFondskode(const TKunde& kunde, const std::string& kode) {
    const std::string k = TrimBoth(kode);
    if (kunde.AktieExists(k))
        return "Angiv en ISIN-kode, som ikke eksisterer, for den nye aktie.";
    if (!IsValidIsin(k))
        return "ISIN-koden skal udfyldes lovligt med bogstaver og tal, længden skal være 12 tegn.";
    return {};
}

} // namespace kursvang
