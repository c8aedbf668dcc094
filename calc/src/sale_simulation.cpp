// The sale simulation: what a sale of one share on a given day would give. Each of
// the twenty alternatives adds a simulated sale in the share's spare movement row,
// runs the share gains engine for that share and reads the gain of the sale, so a
// simulated gain follows exactly the rules of a real one.
#include "share_engine.h"

#include <cmath>
#include <cstring>

namespace kalkyle {

namespace {

constexpr int kLines = 20;
// The price step of the gain mode looks for the bracket of the nominal it solved
// for; the search ends after this many changes of bracket, keeping the last nominal.
constexpr int kMaxBracketSearch = 64;

bool blankDate(const char* d) {
    int lo = 0, hi = 8;
    while (lo < hi && static_cast<unsigned char>(d[lo]) < 33)
        ++lo;
    // the text ends at its NUL; trailing characters below 33 do not count either
    hi = static_cast<int>(strnlen(d, 9));
    while (hi > lo && static_cast<unsigned char>(d[hi - 1]) < 33)
        --hi;
    return hi <= lo;
}

struct Simulation {
    int r = 0, civ = 0, pv = 0;
    TAktieRec* s = nullptr;
    std::vector<TBevagelseAktieRec> savedBev;
    int savedN = 0;
    int16_t savedFlag = 0;
    double unit = 100;
    int16_t hoved = 2;

    // Puts the simulated sale of `nominal` at `price` in the spare movement row.
    void setSale(double nominal, double price) {
        s->Bev = savedBev;
        if (s->Bev.size() < static_cast<std::size_t>(savedN) + 1)
            s->Bev.resize(static_cast<std::size_t>(savedN) + 1);
        auto& m = s->Bev[static_cast<std::size_t>(savedN)];
        m = TBevagelseAktieRec{};
        m.Person = pv;
        m.SaetDato(s->Simulation.SimDato);
        m.Dato[8] = '\0';
        std::memcpy(m.EjerDato, m.Dato, 9);
        m.NomVaerdi = m.RestNom = -nominal;
        m.NomKopi = m.NomVaerdi;
        m.AntStyk = m.NomVaerdi / unit;
        m.Kurs = m.KursOmk = price;
        m.AktOmk = 0;
        m.AktType = 3;
        m.AktHoved = hoved;
        m.Simuleret = 1;
        s->NBev = savedN + 1;
        s->SimuleretBev = 1;
    }

    // Runs the engine for the share and returns the total line of the simulated
    // sale: that sale's own lines, whatever its date and whatever real sales the
    // share has (a real sale of the income year is not the one asked about).
    TSalgLinie run(int* parcels = nullptr, std::span<const TSalgLinie>* entryOut = nullptr) {
        runShareEngine(r, r + 1, civ, pv);
        const auto& info = engineRun().info;
        const std::span<const TSalgLinie> entry = info.simulatedEntry;
        if (parcels)
            *parcels = info.simulatedParcels;
        if (entryOut)
            *entryOut = entry;
        return entry.empty() ? TSalgLinie{} : entry[0];
    }

    // The sale sum less the acquisition sum and the reduction. The sale sum is
    // nominal x price under realisation; under mark-to-market the total line's
    // price is the handed-in price per share, so only its sum holds the sale.
    static double gain(const TSalgLinie& l) { return l.SalgsSum - l.AnskfSum - l.Nedslag; }

    void restore() {
        s->Bev = savedBev;
        s->NBev = savedN;
        s->SimuleretBev = savedFlag;
    }
};

} // namespace

void simulateSale(int r, TDekSimAvanceOutput* out, int civ, int pv) {
    auto& st = shares();
    auto& s = st.Rows[static_cast<std::size_t>(r)];
    auto& set = s.Simulation;
    if (blankDate(set.SimDato))
        return;
    if (!((set.KursSalg > 0 && set.NominelInterval > 0) || (set.Avance > 0 && set.KursInterval > 0) ||
          (set.Avance > 0 && set.NominelInterval > 0)))
        return;
    runNewUnitValuesOnce();
    // The real sales are kept as sales lines of the years the read-back counts
    // (1900 to 2016 when no range was set); the simulated sale is kept whatever
    // its year, so that the lines of the last alternative can be read afterwards.
    if (st.FraAar == 0)
        st.FraAar = 1900;
    if (st.TilAar == 0)
        st.TilAar = 2016;

    Simulation sim;
    sim.r = r;
    sim.civ = civ;
    sim.pv = pv;
    sim.s = &s;
    sim.savedBev = s.Bev;
    sim.savedN = s.NBev;
    sim.savedFlag = s.SimuleretBev;
    sim.unit = stykStrUltimo(s, pv, 2016, 1);
    if (s.NBev > 0)
        sim.hoved = s.Bev[static_cast<std::size_t>(s.NBev) - 1].AktHoved;

    double h = sumAktieBev(s, pv, s.NBev, "01011900", set.SimDato, 2, 0);
    if (h == 0)
        h = 1;

    TDekSimAvanceOutput res{};
    if (set.KursSalg > 0) {
        if (h - 19 * set.NominelInterval < 0)
            set.NominelInterval = truncWhole(h / 1900) * 100;
        for (int i = 0; i < kLines; ++i) {
            const double x = h - i * set.NominelInterval;
            sim.setSale(x, set.KursSalg);
            res.Linie[i].Interval = x;
            res.Linie[i].Avance = Simulation::gain(sim.run());
            res.Linie[kLines - 1 - i].Kurs = set.KursSalg;
        }
        sim.restore();
        *out = res;
        return;
    }

    // Gain mode.
    if (set.NominelInterval > 0 && h - 19 * set.NominelInterval <= 0)
        set.NominelInterval = truncWhole(h / 1900) * 100;
    sim.setSale(h, 100);
    int n = 0;
    std::span<const TSalgLinie> entry;
    sim.run(&n, &entry);
    if (n <= 0) {
        // Selling the whole holding uses up no parcel: there is nothing to sell.
        sim.restore();
        *out = res;
        return;
    }
    // Parcel brackets, sized to the parcels: bracket j covers N[j+1] < x <= N[j].
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 0.0), A(K.size(), 0.0), N(K.size() + 1, 0.0);
    N[0] = h;
    for (int j = 0; j < n; ++j) {
        int m = 0;
        if (j > 0) {
            sim.setSale(N[static_cast<std::size_t>(j)], 100);
            sim.run(&m, &entry);
        } else {
            m = n;
        }
        if (m <= 0 || entry.size() <= static_cast<std::size_t>(m)) {
            N[static_cast<std::size_t>(j) + 1] = 0;
            break;
        }
        A[static_cast<std::size_t>(j)] = entry[0].AnskfSum - entry[static_cast<std::size_t>(m)].AnskfSum;
        K[static_cast<std::size_t>(j)] = entry[static_cast<std::size_t>(m)].Kurs;
        if (j < n - 1)
            N[static_cast<std::size_t>(j) + 1] =
                N[static_cast<std::size_t>(j)] - entry[static_cast<std::size_t>(m)].NomSalg;
    }
    N[static_cast<std::size_t>(n)] = 0;
    auto bracketOf = [&](double x, int current) {
        int b = -1;
        for (int j = 0; j < n; ++j)
            if (x <= N[static_cast<std::size_t>(j)])
                b = j;
        return b < 0 ? current : b;
    };
    auto solve = [&](int b) {
        auto& k = K[static_cast<std::size_t>(b)];
        if (k == set.KursSalg)
            k += 1;
        const double nb1 = N[static_cast<std::size_t>(b) + 1];
        return (A[static_cast<std::size_t>(b)] + set.Avance - set.KursSalg * 0.01 * nb1) /
                   ((set.KursSalg - k) * 0.01) +
               nb1;
    };
    int b = 0;
    set.KursSalg = ((h - N[1]) * 0.01 * K[0] + A[0] + set.Avance) / h * 100;
    for (int i = 0; i < kLines; ++i) {
        if (h < 1)
            h = 1;
        sim.setSale(h, set.KursSalg);
        res.Linie[i].Kurs = set.KursSalg;
        res.Linie[i].Avance = Simulation::gain(sim.run());
        res.Linie[i].Interval = h;
        if (set.NominelInterval > 0) {
            h = h - set.NominelInterval;
            if (h < 1)
                h = 1;
            b = bracketOf(h, b);
            set.KursSalg = ((h - N[static_cast<std::size_t>(b) + 1]) * 0.01 * K[static_cast<std::size_t>(b)] +
                            A[static_cast<std::size_t>(b)] + set.Avance) /
                           h * 100;
        } else {
            set.KursSalg += set.KursInterval;
            if (set.KursSalg == 0)
                set.KursSalg = 100;
            h = solve(b);
            for (int guard = 0; guard < kMaxBracketSearch; ++guard) {
                const int b2 = bracketOf(h, b);
                if (b2 == b)
                    break;
                b = b2;
                h = solve(b);
            }
        }
    }
    sim.restore();
    *out = res;
}

} // namespace kalkyle
