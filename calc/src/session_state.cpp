/*
 * Owns the one current session and hands out its general, share and bond state. Each accessor
 * meant for computations advances an epoch, which is how the sales-line read-back learns that its
 * remembered positions are stale; sessionForReadBack leaves the epoch alone. When a session is
 * replaced or freed, the movement storage of its share rows is kept for reuse by later rows. The
 * remaining functions shift the period's dates to other income years and search the rows for
 * holdings, prices, status changes and yearly entries.
 */
#include "session_state.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kalkyle {

namespace detail {
// Starts at 1, so that the epoch 0 of a fresh cursor or index does not match and counts as stale.
uint64_t g_stateEpoch = 1;
} // namespace detail

namespace {
// Null while there is no session. Pointers handed out by the accessors end when this is replaced
// or reset.
std::unique_ptr<Session> g_session;
// Movement storage of the last session's share rows, not yet taken again.
std::vector<std::vector<TBevagelseAktieRec>> g_keptMovements;

// A movement row is all zero bytes when value-initialised, so clearing its
// storage at once gives the same rows as building them one by one.
static_assert(std::is_trivially_copyable_v<TBevagelseAktieRec>);

void keepSessionStorage() {
    if (g_session && g_session->Aktier)
        keepMovementStorage(*g_session->Aktier);
}
} // namespace

// Moves the storage out of the rows but leaves their NBev as it was, so the state is fit only for
// being discarded afterwards.
void keepMovementStorage(TAktieAll& state) {
    // Only one session's storage is kept: what the session before left and
    // this one did not take goes now, unless this one has none to keep.
    bool cleared = false;
    for (TAktieRec& row : state.Rows) {
        if (row.Bev.capacity() == 0)
            continue;
        // Done once, before the first row is added; clearing again would drop the rows already
        // kept in this call.
        if (!cleared)
            g_keptMovements.clear();
        cleared = true;
        g_keptMovements.push_back(std::move(row.Bev));
    }
}

// A caller that passes storage of its own gets that back; only one without capacity takes a kept
// vector. Either may still hold old movements, hence the clearing.
std::vector<TBevagelseAktieRec> zeroMovementRows(std::vector<TBevagelseAktieRec> storage, std::size_t n) {
    if (storage.capacity() == 0 && !g_keptMovements.empty()) {
        storage = std::move(g_keptMovements.back());
        g_keptMovements.pop_back();
    }
    // Rows beyond the storage's size are built zero; the rest are cleared.
    const std::size_t built = std::min(storage.size(), n);
    // The old size must be read before this. With 5 old rows and n 8, resize builds three zero
    // rows and the memset clears the first five; with n 3, all three are cleared.
    storage.resize(n);
    if (built > 0)
        std::memset(static_cast<void*>(storage.data()), 0, built * sizeof(TBevagelseAktieRec));
    return storage;
}

// The caller may change what it gets, so asking for it is enough to expire the read-back
// positions, even if nothing is written.
Session* currentSession() {
    ++detail::g_stateEpoch;
    return g_session.get();
}
TGenerelAll* generalState() {
    ++detail::g_stateEpoch;
    return g_session ? &g_session->Generel : nullptr;
}
TAktieAll* shareState() {
    ++detail::g_stateEpoch;
    return g_session ? g_session->Aktier.get() : nullptr;
}
TObligationAll* bondState() {
    ++detail::g_stateEpoch;
    return g_session ? g_session->Obligationer.get() : nullptr;
}
// Does not advance the epoch: otherwise each line read would invalidate the cursor that makes the
// next read cheap.
Session* sessionForReadBack() {
    return g_session.get();
}

// Type 1 has shares, 2 bonds and 3 both. Zero or a negative type leaves the present session in
// place, though the epoch has advanced by then.
void createSession(int type) {
    ++detail::g_stateEpoch;
    if (type <= 0)
        return;
    // A new session starts from nothing, whatever an earlier one left.
    keepSessionStorage();
    auto s = std::make_unique<Session>();
    if (type == 1 || type == 3)
        s->Aktier = std::make_unique<TAktieAll>();
    if (type == 2 || type == 3)
        s->Obligationer = std::make_unique<TObligationAll>();
    g_session = std::move(s);
}

// The storage has to be taken before the reset destroys the rows. Without a session only the epoch
// changes.
void freeSession() {
    ++detail::g_stateEpoch;
    keepSessionStorage();
    g_session.reset();
}

// The period's dates as numbers, parsed again only when their text differs from the last call, so
// nobody has to announce a change. The reference is to one shared object, which a later call may
// refill.
const PeriodeTal& periodeTal() {
    static PeriodeTal cache;
    static bool read = false;
    static const char empty[9] = {};
    const char* start = g_session ? g_session->Generel.StartDato.c_str() : empty;
    const char* slut = g_session ? g_session->Generel.SlutDato.c_str() : empty;
    if (!read || std::memcmp(cache.start, start, 9) != 0 || std::memcmp(cache.slut, slut, 9) != 0) {
        std::memcpy(cache.start, start, 9);
        std::memcpy(cache.slut, slut, 9);
        cache.s = LaesDato(start);
        cache.e = LaesDato(slut);
        cache.startDagMaaned = DagNummer(cache.s.d, cache.s.m, 2016);
        read = true;
    }
    return cache;
}

// The period is the one for 2016, and other years are shifted from it. If it starts on 1 July
// 2015, StartAar(2010) is 1 July 2009, since 2010 + 2015 - 2016 = 2009.
Dato SlutAar(int Y) {
    const PeriodeTal& p = periodeTal();
    return LavDato(p.e.d, p.e.m, Y + p.e.y - 2016);
}

Dato StartAar(int Y) {
    const PeriodeTal& p = periodeTal();
    return LavDato(p.s.d, p.s.m, Y + p.s.y - 2016);
}

int SlutAarDagNr(int Y) {
    const PeriodeTal& p = periodeTal();
    return DagNummer(p.e.d, p.e.m, Y + p.e.y - 2016);
}

int StartAarDagNr(int Y) {
    const PeriodeTal& p = periodeTal();
    return DagNummer(p.s.d, p.s.m, Y + p.s.y - 2016);
}

// Tests against the neighbouring years: after the end of Y - 1 and before the start of Y + 1. With
// a calendar-year period, 2014 runs from the day after 31 December 2013 to the day before 1
// January 2015.
bool IIndkomstAar(int dagNr, int Y) {
    const PeriodeTal& p = periodeTal();
    return DagNummer(p.e.d, p.e.m, Y - 1 + p.e.y - 2016) < dagNr &&
           dagNr < DagNummer(p.s.d, p.s.m, Y + 1 + p.s.y - 2016);
}

// Orders by date, then Kl, then NomVaerdi. Rows equal in all three give false both ways, as a sort
// requires.
bool BevagelseFoer(const TBevagelseRec& a, const TBevagelseRec& b) {
    const int na = DagNummer(a.Dato), nb = DagNummer(b.Dato);
    if (na != nb)
        return na < nb;
    if (a.Kl != b.Kl)
        return a.Kl < b.Kl;
    return a.NomVaerdi < b.NomVaerdi;
}

double AktieBeholdning(const TAktieRec& row, const char* dato, int person) {
    double sum = 0;
    const int n = DagNummer(dato);
    // Bev may be longer than the rows in use, or shorter than NBev says, so both limits apply.
    // Movements on the date itself count.
    for (int i = 0; i < row.NBev && i < static_cast<int>(row.Bev.size()); ++i) {
        const auto& m = row.Bev[static_cast<size_t>(i)];
        if (m.Person == person && m.DagNr <= n)
            sum += m.AntStyk;
    }
    return sum;
}

// The first entry of the year whoever owns it, or 0 when there is none.
double AktieKursUltimo(const TAktieRec& row, int aar) {
    for (const auto& a : row.Aarl)
        if (a.Aar == aar)
            return a.Kurs;
    return 0;
}

// Searches from the end, so the result is the latest change before the date only if Status is in
// date order; -1 when none is found.
int SenesteStatusSkiftFoer(const TAktieRec& row, const char* dato) {
    for (int i = static_cast<int>(row.Status.size()) - 1; i >= 0; --i)
        if (SammenlignDato(row.Status[static_cast<size_t>(i)].Dato, dato) == 1)
            return i;
    return -1;
}

// Takes the first match in table order, so it too relies on date order. Without a later change it
// falls back to the 2015 price and the row's own share type, so both outputs are set on every
// path.
void StatusEfterDato(const TAktieRec& row, const char* dato, double& kurs, int& art) {
    for (const auto& s : row.Status) {
        if (SammenlignDato(dato, s.Dato) == 1) {
            kurs = s.Kurs;
            art = s.SkiftType != 0 ? 1 : 0;
            return;
        }
    }
    kurs = AktieKursUltimo(row, 2015);
    art = row.Beregningsprincip.SelskabAktieType();
}

int IngenBeholdning26052009(int person) {
    TAktieAll* a = shareState();
    if (a == nullptr)
        return 0;
    // The value 2 means not worked out yet; the answer is then stored as 1 or 0.
    if (a->IngenBeholdning26052009 == 2) {
        const Dato d = LavDato(26, 5, 2009);
        int answer = 1;
        for (int r = 0; r < a->Antal; ++r)
            if (AktieBeholdning(a->Rows[static_cast<size_t>(r)], d.c_str(), person) > 0)
                answer = 0;
        a->IngenBeholdning26052009 = answer;
    }
    return a->IngenBeholdning26052009;
}

// Gives the first match, while AarligRaekkeAktie gives the last; they differ only when a person
// has several entries for the year.
int AarligRaekkeAktieFrem(const TAktieRec& row, int aar, int person) {
    for (size_t i = 0; i < row.Aarl.size(); ++i)
        if (row.Aarl[i].Ejer == person && row.Aarl[i].Aar == aar)
            return static_cast<int>(i);
    return -1;
}

int AarligRaekkeAktie(const TAktieRec& row, int aar, int person) {
    for (int i = static_cast<int>(row.Aarl.size()) - 1; i >= 0; --i)
        if (row.Aarl[static_cast<size_t>(i)].Ejer == person && row.Aarl[static_cast<size_t>(i)].Aar == aar)
            return i;
    return -1;
}

// The person comes before the year here, the reverse of the share look-ups; both are int, so
// swapped arguments compile.
int FindAarligRaekke(const TObligationRec& row, int person, int aar) {
    for (size_t i = 0; i < row.Aarl.size(); ++i)
        if (row.Aarl[i].Person == person && row.Aarl[i].Aar == aar)
            return static_cast<int>(i);
    return -1;
}

int FindAarligRaekkeBagfra(const TObligationRec& row, int person, int aar) {
    for (int i = static_cast<int>(row.Aarl.size()) - 1; i >= 0; --i)
        if (row.Aarl[static_cast<size_t>(i)].Person == person && row.Aarl[static_cast<size_t>(i)].Aar == aar)
            return i;
    return -1;
}

bool UdenlandskUdenLager(const TObligationRec& row) {
    return !row.Beregningsprincip.LagerIAar(0, 0) && IkkeDansk(row.AktFond);
}

// The mask keeps the index within the two entries: person 2 reads entry 0.
bool ErNaeringsObligation(const TObligationRec& row, int person) {
    return row.VedlNaering[person & 1] != 0;
}

bool TidligereRealisation(const TObligationRec& row, int person) {
    return row.TidligereRealitation[person & 1] != 0;
}

int FindObligation(const char* isin) {
    const TObligationAll* o = bondState();
    if (o == nullptr)
        return -1;
    return FindObligation(o->Rows, isin);
}

// Searches from the end, so the last of several rows with the same code wins.
int FindObligation(const std::vector<TObligationRec>& rows, const char* isin) {
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (SammeIsin(rows[static_cast<size_t>(i)].AktFond, isin))
            return i;
    return -1;
}

bool HarBevaegelse(const TObligationRec& row, int person) {
    for (const auto& m : row.Bev)
        if (m.Person == person)
            return true;
    return false;
}

// The result is always terminated and zero to its end, and a null source gives an empty text. With
// size 13, a text of 4 characters is followed by 9 zero bytes, and one of 15 is cut to 12.
void kopierTekst(char* dst, size_t size, const char* src) {
    if (size == 0)
        return;
    size_t n = 0;
    if (src != nullptr)
        while (n + 1 < size && src[n] != '\0')
            ++n;
    if (n > 0)
        std::memcpy(dst, src, n);
    std::memset(dst + n, 0, size - n);
}

} // namespace kalkyle
