/*
 * Gives the records of a customer file their shared services: the file version their loading
 * depends on, the context of a control run, and the guarded start of the limit check. A record
 * finds its customer or security by walking up its chain of owners, and the limit check and the
 * income year build on that walk. The version is one value for the whole process, so it has to be
 * set before a load begins.
 */
#include "kursvang/model/frr_basis.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/security_view.h"

#include <atomic>

namespace kursvang {
namespace {

// Starts as the newest version, which therefore applies until a caller sets another.
std::atomic<std::int32_t> fileVersion{kNyesteFilVersion};

} // namespace

std::int32_t AnlaegFilVersion() {
    return fileVersion.load();
}
void SetAnlaegFilVersion(std::int32_t version) {
    fileVersion.store(version);
}

// previous_ is read before the body sets the new version, so nested scopes unwind in order: 250,
// then 180 inside it, gives 250 back when the inner one ends.
ScopedAnlaegFilVersion::ScopedAnlaegFilVersion(std::int32_t version)
    : previous_(AnlaegFilVersion()) {
    SetAnlaegFilVersion(version);
}

ScopedAnlaegFilVersion::~ScopedAnlaegFilVersion() {
    SetAnlaegFilVersion(previous_);
}

TKontrolKoersel::TKontrolKoersel(Stamdata stamdata, const KontrolFund* fund)
    : idag_(Today())
    , stamdata_(stamdata)
    , fund_(fund) {}

const KontrolFund* KontrolFundAf(const TObjBase* context) {
    const auto* koersel = dynamic_cast<const TKontrolKoersel*>(context);
    // A null context, or one of another class, gives null rather than an error.
    return koersel != nullptr ? koersel->Fund() : nullptr;
}

const VaerdiPapirView* FindPapirView(const TBusinessObj* obj) {
    // The search begins with obj itself, so a view passed in is its own answer; the nearest match
    // wins.
    for (const TBusinessObj* o = obj; o != nullptr; o = o->Owner()) {
        if (const auto* v = dynamic_cast<const VaerdiPapirView*>(o)) {
            return v;
        }
    }
    return nullptr;
}

const KundeView* FindKundeView(const TBusinessObj* obj) {
    for (const TBusinessObj* o = obj; o != nullptr; o = o->Owner()) {
        if (const auto* v = dynamic_cast<const KundeView*>(o)) {
            return v;
        }
    }
    return nullptr;
}

KundeView* FindKundeView(TBusinessObj* obj) {
    // The cast selects the const overload; without it this function would call itself forever.
    return const_cast<KundeView*>(FindKundeView(static_cast<const TBusinessObj*>(obj)));
}

Beregning& KundeView::StartetBeregning() const {
    Beregning* b = GetBeregning();
    if (!b)
        throw Exception("Beregningsmodulet er ikke startet.");
    return *b;
}

std::int32_t KundeView::GetAktieAarForBeregning() const {
    return GetSlutDato() < EncodeDate(2009, 12, 31) ? 2010 : 2009;
}

namespace {

template <class Kontrol>
int granseKontrolAf(KundeView* kunde, Kontrol kontrol) {
    // Zero is returned without a customer and after a caught Exception, so callers cannot tell
    // these apart from a check that returned zero. Other exception types pass through.
    if (kunde == nullptr) {
        return 0;
    }
    try {
        return kontrol(*kunde);
    } catch (const Exception& e) {
        ShowBeregningFejl(e);
        return 0;
    }
}

} // namespace

int RunGranseKontrol(KundeView* kunde) {
    return granseKontrolAf(kunde, [](KundeView& k) { return k.KontrollerGraenser(); });
}

int RunGranseKontrol(KundeView* kunde, const BeregningsPeriode& periode) {
    return granseKontrolAf(kunde, [&](KundeView& k) { return k.KontrollerGraenser(periode); });
}

std::int32_t IndkomstAarFor(const TBusinessObj* obj, double dato) {
    const KundeView* kunde = FindKundeView(obj);
    // Without a customer among the owners, the calendar year 2016 serves as the period.
    const double start = kunde != nullptr ? kunde->GetStartDato() : EncodeDate(2016, 1, 1);
    const double slut = kunde != nullptr ? kunde->GetSlutDato() : EncodeDate(2016, 12, 31);
    return GetIndkomstAarOffset(dato, start, slut);
}

} // namespace kursvang
