/*
 * Keeps the rules for entering a missing share split apart from the widgets: it suggests a moment,
 * checks what is typed and builds the answer. AktieSplitRegler works on the neighbouring movements
 * j_ - 1 and j_ of one person and tests HarPar before fetching them. The check functions return an
 * empty string for accepted input, otherwise the message to show.
 */
#include "kursvang/ui/dialogs/sim_afs.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"

#include <cmath>
#include <cstdio>

namespace kursvang {

// The split is passed on only for OK together with Opret; without OK, IgnorerAlle is false
// whatever was chosen.
AktieSplitSvar SplitSvar(bool ok, SplitValg valg, const std::optional<ManglendeAktiesplit>& split) {
    AktieSplitSvar svar;
    if (ok && valg == SplitValg::Opret)
        svar.Split = split;
    svar.IgnorerAlle = ok && valg == SplitValg::IgnorerAlle;
    return svar;
}

AktieSplitRegler::AktieSplitRegler(const TAktie& aktie, TPersonNavn person, std::int32_t j)
    : aktie_(aktie)
    , person_(person)
    , j_(j) {}

// Movement 0 has none before it, so with three movements only 1 and 2 form a pair.
bool AktieSplitRegler::HarPar() const {
    return j_ > 0 && j_ < aktie_.CountBevaegelserPerson(person_);
}

const TBevagelseAktie* AktieSplitRegler::bev(std::int32_t i) const {
    return dynamic_cast<const TBevagelseAktie*>(aktie_.GetBevaegelseForPerson(person_, i));
}

SplitForslag AktieSplitRegler::Forslag() const {
    SplitForslag f;
    if (!HarPar())
        return f;
    const TBevagelseAktie* a = bev(j_ - 1);
    const TBevagelseAktie* b = bev(j_);
    if (!a || !b)
        return f;
    // Normally the midpoint, so 100.0 and 101.0 give 100.5. Movements in adjacent minutes have no
    // whole minute between them, so the later one's moment is used.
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
    // Both ends are allowed, so a suggestion equal to the later movement's moment also passes.
    if (moment >= a->Dato && moment <= b->Dato)
        return {};
    return "Den angivede dato er ugyldig, den skal være imellem " + DateToDanishText(std::floor(a->Dato)) +
           " og " + DateToDanishText(std::floor(b->Dato)) + ".";
}

// Gives the time as a fraction of a day: 13:30 becomes (13 * 60 + 30) / 1440 = 0.5625. Blank text
// or a lone colon is accepted as 0, and brok is also 0 after a refusal.
bool LaesKlokkeslet(const std::string& tekst, double& brok) {
    const std::string t = TrimBoth(tekst);
    brok = 0;
    if (t.empty() || t == ":")
        return true;
    unsigned h = 0, m = 0;
    char rest = 0;
    // The extra character catches trailing text: 12:345 fills three values instead of two and is
    // refused.
    if (std::sscanf(t.c_str(), "%2u:%2u%c", &h, &m, &rest) != 2 || h > 23 || m > 59)
        return false;
    brok = (h * 60 + m) / 1440.0;
    return true;
}

std::string KontrollerDelingsPct(double pct) {
    return pct > 100 ? "Delingsprocenten må ikke overstige 100" : std::string();
}

// The code is trimmed before both tests, and one already in use is reported before its form is
// judged.
std::string KontrollerNyFondskode(const TKunde& kunde, const std::string& kode) {
    const std::string k = TrimBoth(kode);
    if (kunde.AktieExists(k))
        return "Angiv en ISIN-kode, som ikke eksisterer, for den nye aktie.";
    if (!IsValidIsin(k))
        return "ISIN-koden skal udfyldes lovligt med bogstaver og tal, længden skal være 12 tegn.";
    return {};
}

} // namespace kursvang
