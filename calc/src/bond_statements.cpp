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
    midtQuicksortEfterNoegle(bond.Bev, [](const TBevagelseOblRec& m) { return DagNummer(m.ValoerDato); });
}

void SorterEfterDato(TObligationRec& bond) {
    midtQuicksortEfterNoegle(
        bond.Bev, [](const TBevagelseOblRec& m) { return std::pair<int, int32_t>(DagNummer(m.Dato), m.Kl); });
}

namespace {

// Value date of each movement as a day number and an income year, read once per
// computation rather than once per person, year and period.
struct ValoerTal {
    int dagNr = 0;
    int aar = 0;
};

// One movement of a person as the interest walk reads it, kept side by side so
// that the walk over a person's movements stays in the cache.
struct EgenBevaegelse {
    int dagNr = 0;
    int aar = 0;
    double nomVaerdi = 0;
    double handelsRt = 0;
};

// What the interest walk needs of one bond, read once: the value dates, whether
// they stand in ascending order, and the movements of each person in order.
struct ValoerTabel {
    std::vector<ValoerTal> tal;
    bool stigende = false;
    std::array<std::vector<EgenBevaegelse>, 2> perPerson;
};

// The table of the movements taken in the given order (all of them, each once);
// without an order, in the bond's own order.
ValoerTabel valoerTal(const TObligationRec& bond, const std::vector<std::size_t>* orden = nullptr) {
    ValoerTabel out;
    out.tal.reserve(bond.Bev.size());
    for (std::size_t k = 0; k < bond.Bev.size(); ++k) {
        const auto& mv = bond.Bev[orden ? (*orden)[k] : k];
        out.tal.push_back(ValoerTal{DagNummer(mv.ValoerDato), IndkomstAarAfDato(mv.ValoerDato)});
        if (mv.Person == 0 || mv.Person == 1)
            out.perPerson[static_cast<std::size_t>(mv.Person)].push_back(
                EgenBevaegelse{out.tal.back().dagNr, out.tal.back().aar, mv.NomVaerdi, mv.HandelsRt});
    }
    out.stigende = std::is_sorted(out.tal.begin(), out.tal.end(),
                                  [](const ValoerTal& a, const ValoerTal& b) { return a.dagNr < b.dagNr; });
    return out;
}

double kuponer(const TObligationRec& bond, const ValoerTabel& vt, int Y, int person) {
    const std::vector<ValoerTal>& tal = vt.tal;
    const DateParts slut = LaesDato(SlutAar(2016).c_str());
    const DateParts term = LaesDato(bond.Termin);
    const int s = bond.Tilskriv == 2 ? 6 : (bond.Tilskriv == 3 ? 3 : 0);
    const int E = slut.m, e = slut.d;
    int d = term.d, m = term.m, y = Y;
    // The last payment date T of the year.
    if (m > E) {
        while (m > E && s > 0)
            m -= s;
        if (m <= 0) {
            m += 12;
            --y;
        }
    } else if (m < E) {
        while (m + s < E && s > 0)
            m += s;
    } else if (d > e) {
        m -= s;
        if (m <= 0) {
            m += 12;
            --y;
        }
    }
    const int yT = y - (2016 - slut.y);

    // The first period runs from T one year earlier to one interval later.
    int fd = d, fm = m, fy = yT - 1;
    if (fd > DageIMaaned(fm, fy))
        fd = DageIMaaned(fm, fy);
    const int interval = TerminMaaneder(bond.Tilskriv);
    int gd = fd, gm = fm, gy = fy;
    FlytMaaneder(gd, gm, gy, interval);
    const int periods = bond.Tilskriv == 2 ? 2 : (bond.Tilskriv == 3 ? 4 : 1);

    // Movements sorted by value date (as the yearly statements sort them) end the
    // walk at the first one on or after the payment date: no later one earns.
    const bool ascending = vt.stigende;
    const size_t n = std::min(bond.Bev.size(), tal.size());
    // Only the person's own movements earn, taken in their order in the bond.
    const bool egenListe = person == 0 || person == 1;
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
        if (egenListe) {
            for (const EgenBevaegelse& e : vt.perPerson[static_cast<size_t>(person)]) {
                const int nV = e.dagNr;
                if (ascending && nV >= nG)
                    break;
                if (nV < 1 || nV >= nG)
                    continue;
                sum += Afrund2(e.nomVaerdi * bond.RenteSats * 0.01 * fraction);
            }
        }
        for (size_t i = 0; i < n && !egenListe; ++i) {
            const int nV = tal[i].dagNr;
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
void renteForObligation(TObligationRec& bond, const ValoerTabel& vt, const std::vector<int>& statementDays,
                        int Y, int person) {
    const int row = FindAarligRaekke(bond, person, Y);
    if (row < 0)
        return;
    TAarligOplObl& stmt = bond.Aarl[static_cast<size_t>(row)];
    if (bond.InvBevis == 1) {
        stmt.Rente = 0;
        return;
    }
    const std::vector<ValoerTal>& bt = vt.tal;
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
        if (bt[i].aar == Y)
            accrued += mv.HandelsRt;
        if (bt[i].aar <= Y)
            held += mv.NomVaerdi;
    }
    if (!moves)
        return;
    double rente = 0;
    if (held > 0 || accrued > 0)
        rente = kuponer(bond, vt, Y, person) + accrued;
    // The rate of the person's statement dated at the end of Y; the last such row wins.
    const int end = SlutAarDagNr(Y);
    double rate = 0;
    for (size_t i = 0; i < bond.Aarl.size(); ++i)
        if (bond.Aarl[i].Person == person && statementDays[i] == end)
            rate = bond.Aarl[i].ValKursUdb;
    stmt.Rente = rente * 0.01 * rate;
}

std::vector<int> statementDays(const TObligationRec& bond) {
    std::vector<int> days;
    days.reserve(bond.Aarl.size());
    for (const auto& a : bond.Aarl)
        days.push_back(DagNummer(a.Dato));
    return days;
}

void renteForAar(TObligationAll& state, const std::vector<ValoerTabel>& tal, int Y, int person) {
    for (int b = 0; b < state.Antal; ++b) {
        TObligationRec& bond = state.Rows[static_cast<size_t>(b)];
        renteForObligation(bond, tal[static_cast<size_t>(b)], statementDays(bond), Y, person);
    }
}

std::vector<ValoerTabel> valoerTabel(const TObligationAll& state) {
    std::vector<ValoerTabel> tal;
    tal.reserve(state.Rows.size());
    for (const auto& bond : state.Rows)
        tal.push_back(valoerTal(bond));
    return tal;
}

} // namespace

double Kuponer(const TObligationRec& bond, int Y, int person) {
    return kuponer(bond, valoerTal(bond), Y, person);
}

void BeregnAarligRente(TObligationAll& state, int Y, int person) {
    renteForAar(state, valoerTabel(state), Y, person);
}

void BeregnAarligeObligationer(TObligationAll& state) {
    const int first = state.ForsteAarAlle == 0 ? 2016 : state.ForsteAarAlle;
    // Each statement's interest depends on its own bond, person and year only, so
    // the bonds are taken one at a time with their dates read once.
    //
    // The movements are read in value-date order and then left in trade-date
    // order, as sorting them by value date and then by trade date would leave
    // them; both orders are worked out on the keys and the movements are moved
    // once (not at all when they already stand in that order). The interest walk
    // of a person (the only one used here) reads the table, never the movements.
    std::vector<std::size_t> valoerOrden, datoOrden;
    std::vector<TBevagelseOblRec> flyttet;
    for (int b = 0; b < state.Antal; ++b) {
        TObligationRec& bond = state.Rows[static_cast<size_t>(b)];
        const std::size_t n = bond.Bev.size();
        midtQuicksortOrden(
            n, [&](std::size_t i) { return DagNummer(bond.Bev[i].ValoerDato); }, valoerOrden);
        const auto bt = valoerTal(bond, &valoerOrden);
        const auto days = statementDays(bond);
        for (int p = 0; p < 2; ++p)
            for (int Y = first; Y <= 2016; ++Y)
                renteForObligation(bond, bt, days, Y, p);
        midtQuicksortOrden(
            n,
            [&](std::size_t k) {
                const auto& m = bond.Bev[valoerOrden[k]];
                return std::pair<int, int32_t>(DagNummer(m.Dato), m.Kl);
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
