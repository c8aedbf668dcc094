#include "bond_statements.h"

#include "accrued_interest.h"
#include "bond_helpers.h"
#include "quicksort.h"
#include "rounding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kalkyle {

void SorterEfterValoer(TObligationRec& bond) {
    midtQuicksortEfterNoegle(bond.Bev, [](const TBevagelseOblRec& m) { return m.ValoerNr; });
}

void SorterEfterDato(TObligationRec& bond) {
    midtQuicksortEfterNoegle(
        bond.Bev, [](const TBevagelseOblRec& m) { return std::pair<int, int32_t>(m.DatoNr, m.Kl); });
}

namespace {

// One movement of a person as the interest walk reads it, kept side by side so
// that the walk over a person's movements stays in the cache.
struct EgenBevaegelse {
    int dagNr = 0; // value date
    int aar = 0;   // income year of the value date
    double nomVaerdi = 0;
    double handelsRt = 0;
    double kupon = 0; // nomVaerdi x RenteSats x 0.01, the first factors of each coupon
};

// What the interest walk needs of one bond, read once: the value dates in the
// bond's order (for a walk over another person number), whether they stand in
// ascending order, and the movements of each person in the order taken. Kept
// between bonds so that its lists are not allocated for every bond.
struct ValoerTabel {
    std::vector<int> dagNr;
    bool stigende = false;
    std::array<std::vector<EgenBevaegelse>, 2> perPerson;
    // Where each person's movements with a value date (day 1 or later) begin; in
    // an ascending table the ones before it earn nothing.
    std::array<std::size_t, 2> foersteMedDato{};

    // The rounded coupons of a person's movements at one period fraction, from
    // the first with a value date on. Each coupon is rounded on its own, and the
    // same fractions come back year after year, so the walk of a later year
    // finds its rounded coupons here and only sums them (afresh, in order).
    struct Kuponer {
        double fraction = 0;
        std::vector<double> afrundet;
    };
    std::array<std::vector<Kuponer>, 2> kuponer; // kept with their lists between bonds
    std::array<std::size_t, 2> antalKuponer{};   // the ones in use for this bond

    // The rounded coupons of the person at the fraction, at least `antal` of them.
    const std::vector<double>& afrundedeKuponer(int person, double fraction, std::size_t antal) {
        const std::size_t p = static_cast<std::size_t>(person);
        std::vector<Kuponer>& liste = kuponer[p];
        std::size_t k = 0;
        while (k < antalKuponer[p] && liste[k].fraction != fraction)
            ++k;
        if (k == antalKuponer[p]) {
            if (k == liste.size())
                liste.emplace_back();
            liste[k].fraction = fraction;
            liste[k].afrundet.clear();
            ++antalKuponer[p];
        }
        std::vector<double>& afrundet = liste[k].afrundet;
        const EgenBevaegelse* b = perPerson[p].data() + foersteMedDato[p];
        while (afrundet.size() < antal)
            afrundet.push_back(Afrund2(b[afrundet.size()].kupon * fraction));
        return afrundet;
    }
};

// The table of the movements taken in the given order (all of them, each once);
// without an order, in the bond's own order.
void valoerTal(const TObligationRec& bond, ValoerTabel& out,
               const std::vector<std::size_t>* orden = nullptr) {
    const PeriodeTal& periode = periodeTal();
    out.dagNr.clear();
    out.perPerson[0].clear();
    out.perPerson[1].clear();
    out.stigende = true;
    for (std::size_t k = 0; k < bond.Bev.size(); ++k) {
        const auto& mv = bond.Bev[orden ? (*orden)[k] : k];
        const int dagNr = mv.ValoerNr;
        if (!out.dagNr.empty() && dagNr < out.dagNr.back())
            out.stigende = false;
        out.dagNr.push_back(dagNr);
        if (mv.Person == 0 || mv.Person == 1)
            out.perPerson[static_cast<std::size_t>(mv.Person)].push_back(
                EgenBevaegelse{dagNr, IndkomstAarAfDato(periode, mv.ValoerDato), mv.NomVaerdi, mv.HandelsRt,
                               mv.NomVaerdi * bond.RenteSats * 0.01});
    }
    for (std::size_t p = 0; p < 2; ++p) {
        const auto& egne = out.perPerson[p];
        std::size_t i = 0;
        while (out.stigende && i < egne.size() && egne[i].dagNr < 1)
            ++i;
        out.foersteMedDato[p] = i;
        out.antalKuponer[p] = 0;
    }
}

// The order in which midtQuicksortOrden leaves n movements with keys keyOf(0)
// .. keyOf(n - 1), found with the library sort when no two keys are equal: then
// every sort ends in that one order, and only among equal keys do the
// quicksort's own steps decide it, so only then are they taken.
template <class KeyOf>
void sorteringsOrden(std::size_t n, KeyOf keyOf, std::vector<std::size_t>& order) {
    using Key = decltype(keyOf(std::size_t{0}));
    thread_local std::vector<std::pair<Key, std::size_t>> keys;
    keys.clear();
    bool stigende = true;
    for (std::size_t i = 0; i < n; ++i) {
        keys.emplace_back(keyOf(i), i);
        stigende = stigende && (i == 0 || keys[i - 1].first < keys[i].first);
    }
    // Keys already strictly ascending (as the trade dates most often are once the
    // movements stand in value-date order) need no sort.
    if (!stigende)
        std::sort(keys.begin(), keys.end());
    for (std::size_t k = 1; k < n; ++k)
        if (keys[k - 1].first == keys[k].first) {
            midtQuicksortOrden(n, keyOf, order);
            return;
        }
    order.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        order[k] = keys[k].second;
}

// The session's period end in 2016 as day, month and year, read once per computation.
DateParts slut2016() {
    return LaesDato(SlutAar(2016).c_str());
}

double kuponer(const TObligationRec& bond, ValoerTabel& vt, const DateParts& slut, int Y, int person) {
    const DateParts term = LaesDato(bond.Termin);
    const int interval = TerminMaaneder(bond.Tilskriv);
    // A term on the last day of its month pays on the last day of every payment
    // month (as the accrued interest moves it); any other on its own day, limited
    // to the month's length. The term's year is a placeholder (the program keeps
    // 1900), so February ends on the 29th here: a term of 28-02 keeps its day.
    const bool maanedsSlut = term.d == DageIMaaned(term.m, 2000);
    auto betalingsDag = [&](int maaned, int aar) {
        const int laengde = DageIMaaned(maaned, aar);
        return maanedsSlut ? laengde : std::min(term.d, laengde);
    };
    // The last payment date T of the year: the latest of the bond's payment dates
    // on or before the end of income year Y, whichever of them was typed as the
    // term, so that a payment in the year-end month is the year's own.
    const int E = slut.m, e = slut.d;
    const int yE = Y - (2016 - slut.y);
    int m = E, yT = yE;
    for (int tilbage = 0; tilbage <= 12; ++tilbage) {
        m = E - tilbage;
        yT = yE;
        if (m <= 0) {
            m += 12;
            --yT;
        }
        const bool betalingsMaaned = ((m - term.m) % interval + interval) % interval == 0;
        if (betalingsMaaned && (tilbage > 0 || betalingsDag(m, yT) <= e))
            break;
    }

    // The first period runs from T one year earlier to one interval later.
    int fd = betalingsDag(m, yT - 1), fm = m, fy = yT - 1;
    int gd = fd, gm = fm, gy = fy;
    FlytMaaneder(gd, gm, gy, interval);
    const int periods = bond.Tilskriv == 2 ? 2 : (bond.Tilskriv == 3 ? 4 : 1);

    // Movements sorted by value date (as the yearly statements sort them) end the
    // walk at the first one on or after the payment date: no later one earns.
    const bool ascending = vt.stigende;
    const std::vector<int>& tal = vt.dagNr;
    const size_t n = std::min(bond.Bev.size(), tal.size());
    // Only the person's own movements earn, taken in their order in the bond.
    const bool egenListe = person == 0 || person == 1;
    // In an ascending list the earning movements of a period are one run, from
    // the first with a value date to the first on or after the payment date; the
    // payment dates only grow, so each period's run goes on from the last one's end.
    const std::vector<EgenBevaegelse>* egne =
        egenListe ? &vt.perPerson[static_cast<size_t>(person)] : nullptr;
    const std::size_t foerste = egenListe ? vt.foersteMedDato[static_cast<size_t>(person)] : 0;
    std::size_t slutRun = foerste;
    double sum = 0;
    for (int k = 0; k < periods; ++k) {
        const int nF = DagNummer(fd, fm, fy), nG = DagNummer(gd, gm, gy);
        const int dF = DageIAar(fy), dG = DageIAar(gy);
        double fraction = 0;
        if (dF == dG)
            fraction = static_cast<double>(nG - nF) / dF;
        else
            fraction = static_cast<double>(nG - DagNummer(1, 1, gy)) / dG +
                       static_cast<double>(DagNummer(1, 1, fy + 1) - nF) / dF;
        if (egenListe && ascending) {
            const EgenBevaegelse* b = egne->data();
            while (slutRun < egne->size() && b[slutRun].dagNr < nG)
                ++slutRun;
            const std::vector<double>& afrundet = vt.afrundedeKuponer(person, fraction, slutRun - foerste);
            for (std::size_t i = 0; i < slutRun - foerste; ++i)
                sum += afrundet[i];
        } else if (egenListe) {
            for (const EgenBevaegelse& e : *egne) {
                const int nV = e.dagNr;
                if (nV < 1 || nV >= nG)
                    continue;
                sum += Afrund2(e.kupon * fraction);
            }
        }
        for (size_t i = 0; i < n && !egenListe; ++i) {
            const int nV = tal[i];
            if (ascending && nV >= nG)
                break;
            const auto& mv = bond.Bev[i];
            if (mv.Person != person)
                continue;
            // Only movements with a value date before the payment date earn the coupon.
            if (nV < 1 || nV >= nG)
                continue;
            sum += Afrund2(mv.NomVaerdi * bond.RenteSats * 0.01 * fraction);
        }
        fd = gd, fm = gm, fy = gy;
        FlytMaaneder(gd, gm, gy, interval);
    }
    return sum;
}

// The interest of the person's statement of income year Y in one bond.
// statementDays holds the day number of every statement's date.
void renteForObligation(TObligationRec& bond, ValoerTabel& vt, const DateParts& slut,
                        const std::vector<int>& statementDays, int Y, int person) {
    const int row = FindAarligRaekke(bond, person, Y);
    if (row < 0)
        return;
    TAarligOplObl& stmt = bond.Aarl[static_cast<size_t>(row)];
    if (bond.InvBevis == 1) {
        stmt.Rente = 0;
        return;
    }
    bool moves = false;
    double accrued = 0, held = 0;
    if (person == 0 || person == 1) {
        for (const EgenBevaegelse& e : vt.perPerson[static_cast<size_t>(person)]) {
            moves = true;
            if (e.aar == Y)
                accrued += e.handelsRt;
            if (e.aar <= Y)
                held += e.nomVaerdi;
        }
    }
    for (size_t i = 0; i < bond.Bev.size() && person != 0 && person != 1; ++i) {
        const auto& mv = bond.Bev[i];
        if (mv.Person != person)
            continue;
        moves = true;
        const int aar = IndkomstAarAfDato(mv.ValoerDato);
        if (aar == Y)
            accrued += mv.HandelsRt;
        if (aar <= Y)
            held += mv.NomVaerdi;
    }
    if (!moves)
        return;
    double rente = 0;
    if (held > 0 || accrued > 0)
        rente = kuponer(bond, vt, slut, Y, person) + accrued;
    // The rate of the person's statement dated at the end of Y; the last such row wins.
    const int end = SlutAarDagNr(Y);
    double rate = 0;
    for (size_t i = 0; i < bond.Aarl.size(); ++i)
        if (bond.Aarl[i].Person == person && statementDays[i] == end)
            rate = bond.Aarl[i].ValKursUdb;
    stmt.Rente = rente * 0.01 * rate;
}

void statementDays(const TObligationRec& bond, std::vector<int>& days) {
    days.clear();
    for (const auto& a : bond.Aarl)
        days.push_back(DagNummer(a.Dato));
}

} // namespace

double Kuponer(const TObligationRec& bond, int Y, int person) {
    ValoerTabel vt;
    valoerTal(bond, vt);
    return kuponer(bond, vt, slut2016(), Y, person);
}

void BeregnAarligRente(TObligationAll& state, int Y, int person) {
    const DateParts slut = slut2016();
    ValoerTabel vt;
    std::vector<int> days;
    for (int b = 0; b < state.Antal; ++b) {
        TObligationRec& bond = state.Rows[static_cast<size_t>(b)];
        valoerTal(bond, vt);
        statementDays(bond, days);
        renteForObligation(bond, vt, slut, days, Y, person);
    }
}

void BeregnAarligeObligationer(TObligationAll& state) {
    const int first = state.ForsteAarAlle == 0 ? 2016 : state.ForsteAarAlle;
    const DateParts slut = slut2016();
    // Each statement's interest depends on its own bond, person and year only, so
    // the bonds are taken one at a time with their dates read once.
    //
    // The movements are read in value-date order and then left in trade-date
    // order, as sorting them by value date and then by trade date would leave
    // them; both orders are worked out on the keys and the movements are moved
    // once (not at all when they already stand in that order). The interest walk
    // of a person (the only one used here) reads the table, never the movements.
    // The lists are work areas kept from bond to bond.
    std::vector<std::size_t> valoerOrden, datoOrden;
    std::vector<TBevagelseOblRec> flyttet;
    ValoerTabel bt;
    std::vector<int> days;
    for (int b = 0; b < state.Antal; ++b) {
        TObligationRec& bond = state.Rows[static_cast<size_t>(b)];
        const std::size_t n = bond.Bev.size();
        sorteringsOrden(
            n, [&](std::size_t i) { return bond.Bev[i].ValoerNr; }, valoerOrden);
        valoerTal(bond, bt, &valoerOrden);
        statementDays(bond, days);
        for (int p = 0; p < 2; ++p)
            for (int Y = first; Y <= 2016; ++Y)
                renteForObligation(bond, bt, slut, days, Y, p);
        sorteringsOrden(
            n,
            [&](std::size_t k) {
                const auto& m = bond.Bev[valoerOrden[k]];
                return std::pair<int, int32_t>(m.DatoNr, m.Kl);
            },
            datoOrden);
        bool samme = true;
        for (std::size_t k = 0; k < n && samme; ++k)
            samme = valoerOrden[datoOrden[k]] == k;
        if (samme)
            continue;
        flyttet.clear();
        flyttet.reserve(n);
        for (std::size_t k = 0; k < n; ++k)
            flyttet.push_back(std::move(bond.Bev[valoerOrden[datoOrden[k]]]));
        bond.Bev.swap(flyttet);
    }
}

} // namespace kalkyle
