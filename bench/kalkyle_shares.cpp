// Share session benchmark: a married couple with 500 shares of 200 movements
// each; hand-in, _BeregnAktieAvance and the read-back of every sales line, beside
// a floor that copies the same movements and makes the same sales lines plainly.
#include "kalkyle_bench_support.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using kalkyle_bench::setText;

constexpr int kShares = 500;
constexpr int kMovements = 200;

struct ShareData {
    TDekAktieRec rec;
    std::vector<TDekBevagelseAktieRec> moves;
};

// Each share: both persons buy 10 units and sell 5 by turns over 2007..2016, so
// the holdings never go below zero; every fifth share is unlisted.
const std::vector<ShareData>& data() {
    static const std::vector<ShareData> shares = [] {
        std::vector<ShareData> out(kShares);
        for (int s = 0; s < kShares; ++s) {
            ShareData& d = out[static_cast<size_t>(s)];
            std::memset(&d.rec, 0, sizeof d.rec);
            char isin[16];
            std::snprintf(isin, sizeof isin, "DK%010d", s);
            setText(d.rec.AktFond, sizeof d.rec.AktFond, isin);
            setText(d.rec.Navn, sizeof d.rec.Navn, isin);
            d.rec.KaldType = 2;
            d.rec.BorsNot = static_cast<int16_t>(s % 5 == 0 ? 0 : 1);
            d.rec.NBev = kMovements;
            d.rec.Princip = 2;
            d.rec.IndkAar = 2016;
            d.rec.DanskDepot = 1;
            d.rec.IndbTilSkatP1 = d.rec.IndbTilSkatP2 = 1;
            for (int i = 0; i < kMovements; ++i) {
                TDekBevagelseAktieRec m;
                std::memset(&m, 0, sizeof m);
                setText(m.Valuta, sizeof m.Valuta, "DKK");
                m.AktValKurs = 100;
                m.AktStkStr = 100;
                m.Person = i % 2;
                const int step = i / 2;
                m.AntStyk = step % 2 == 0 ? 10 : -5;
                m.AktKurs = 90 + (s * 7 + i * 3) % 41;
                m.AktOmk = 10;
                m.AktType = 3;
                m.AktHoved = 2;
                const int year = 2007 + step * 10 / (kMovements / 2);
                char dato[16];
                std::snprintf(dato, sizeof dato, "%02d%02d%04d", 1 + (s + i) % 28, 1 + step % 12, year);
                setText(m.AktDato, sizeof m.AktDato, dato);
                d.moves.push_back(m);
            }
        }
        return out;
    }();
    return shares;
}

// A session of the library with every share handed in and the gains computed, as the work and the check
// both ask it.
void handInAndComputeGains(const std::vector<ShareData>& shares) {
    Kalkyle_CreateGlobals(1);
    Kalkyle_PrepareOverFoersel_TAktier(kShares, 1, 1, "01012016", "31122016", 2);
    for (int s = 0; s < kShares; ++s) {
        const ShareData& d = shares[static_cast<size_t>(s)];
        Kalkyle_OverFoer_TAktieRec(s, &d.rec);
        for (int i = 0; i < kMovements; ++i)
            Kalkyle_OverFoer_TBevagelseAktRec(i, s, &d.moves[static_cast<size_t>(i)]);
    }
    Kalkyle_OverFoer_TGraensePerson(0, 0);
    Kalkyle_BeregnAktieAvance(0, 1, 2007, 2016);
}

void BM_KalkyleShareSession(benchmark::State& state) {
    const auto& shares = data();
    double checksum = 0;
    long lines = 0;
    for (auto _ : state) {
        handInAndComputeGains(shares);
        double gains = 0;
        lines = 0;
        for (int s = 0; s < kShares; ++s)
            for (int p = 0; p < 2; ++p)
                gains +=
                    kalkyle_bench::readSalesLines(shares[static_cast<size_t>(s)].rec.AktFond, p, 0, lines);
        checksum += gains;
        state.counters["gain_sum"] = gains;
        Kalkyle_FreeGlobals(1);
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["sales_lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * kShares * kMovements);
}
BENCHMARK(BM_KalkyleShareSession)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

// ------------------------------------------------------------------ the floor

using Move = TDekBevagelseAktieRec;

// One sales line of the shares' floor: what the library's line carries, the
// dates as the library's "ddmmyyyy" texts.
struct ShareSale {
    double quantity = 0;
    char bought[9]{}; // the acquisition date (the sale's own on its total line)
    char priced[9]{}; // the date of the price
    double price = 0; // per 100 nominal
    double proceeds = 0, cost = 0, gain = 0;
    int taxClass = 0; // 20 on a sale's total line
};

using SharePasses = kalkyle_bench::PlainPassesOf<ShareSale>;
using kalkyle_bench::plainOere;

// The library's tax class of a parcel sold by a person, for these shares (bought
// from 2007 on, neither a main shareholder's nor taxed as a business): a listed
// share's gains are share income (0), an unlisted share's (1) as well.
int taxClassOf(const TDekAktieRec& rec) {
    return rec.BorsNot != 0 ? 0 : 1;
}

// An open purchase of the pool: the nominal left, its price per 100 nominal
// (costs included, the pool's average once a sale priced the pool) and its date.
struct PoolParcel {
    double rest = 0, price = 0;
    const char* date = nullptr;
};

// The person's sales lines as the library makes them for these shares under
// the average method: the movements in the order handed in, each purchase an
// open parcel of the pool at its price with costs; each sale prices every open
// parcel at the pool's average, takes its nominal from the oldest open parcels
// first and makes its total line (the sale's date and net price, tax class 20)
// and a line per parcel taken (its date, the cost rounded to øre and the price
// that cost gives, the share's tax class), the total's cost the sum of theirs.
void plainAverageSalesLines(const TDekAktieRec& rec, const std::vector<Move>& moves, int person,
                            std::vector<PoolParcel>& pool, SharePasses& w) {
    pool.clear();
    std::size_t head = 0; // the oldest parcel with nominal left
    const int taxClass = taxClassOf(rec);
    for (const Move& m : moves) {
        if (m.Person != person)
            continue;
        const double nominal = m.AntStyk * m.AktStkStr;
        const double kurs = m.AktKurs * 100 / m.AktStkStr * (0.01 * m.AktValKurs);
        const double net = (kurs * 0.01 * nominal + m.AktOmk) / nominal * 100;
        if (nominal > 0) {
            pool.push_back({nominal, net, m.AktDato});
            continue;
        }
        double held = 0, amount = 0;
        for (std::size_t k = head; k < pool.size(); ++k) {
            held += pool[k].rest;
            amount += pool[k].rest * pool[k].price * 0.01;
        }
        const double average = held > 0 ? amount / held * 100 : 0;
        if (average > 0)
            for (std::size_t k = head; k < pool.size(); ++k)
                pool[k].price = average;
        ShareSale total;
        total.quantity = -nominal;
        std::memcpy(total.bought, m.AktDato, 9);
        std::memcpy(total.priced, m.AktDato, 9);
        total.price = net;
        total.taxClass = 20;
        w.saleLines.clear();
        double rest = -nominal, costs = 0;
        for (std::size_t k = head; k < pool.size() && rest > 0; ++k) {
            PoolParcel& p = pool[k];
            const double v = std::min(p.rest, rest);
            ShareSale l;
            l.quantity = v;
            std::memcpy(l.bought, p.date, 9);
            std::memcpy(l.priced, p.date, 9);
            l.cost = plainOere(p.price * 0.01 * v);
            l.price = l.cost / v * 100;
            l.proceeds = v * net * 0.01;
            l.gain = l.proceeds - l.cost;
            l.taxClass = taxClass;
            w.saleLines.push_back(l);
            costs += l.cost;
            p.rest -= v;
            rest -= v;
            if (p.rest <= 0)
                head = k + 1;
        }
        total.cost = plainOere(costs);
        total.proceeds = total.quantity * total.price * 0.01;
        total.gain = total.proceeds - total.cost;
        w.sales.push_back(total);
        w.sales.insert(w.sales.end(), w.saleLines.begin(), w.saleLines.end());
    }
}

std::string describe(const ShareSale& l) {
    char s[240];
    std::snprintf(s, sizeof s, "%.17g %.8s %.8s %.17g %.17g %.17g %.17g %d", l.quantity, l.bought, l.priced,
                  l.price, l.proceeds, l.cost, l.gain, l.taxClass);
    return s;
}

// The floor's lines against the library's, share by share and person by
// person, every field to the last bit (the library's reductions, tax-free
// dividends and actual-price flag are none for these shares): empty when they
// are the same, else the first difference.
std::string differenceFromLibrary() {
    const auto& shares = data();
    handInAndComputeGains(shares);
    std::string difference;
    SharePasses w;
    std::vector<PoolParcel> pool;
    for (int s = 0; s < kShares && difference.empty(); ++s) {
        const ShareData& d = shares[static_cast<size_t>(s)];
        for (int p = 0; p < 2 && difference.empty(); ++p) {
            const std::string where = "share " + std::to_string(s) + " person " + std::to_string(p);
            w.sales.clear();
            plainAverageSalesLines(d.rec, d.moves, p, pool, w);
            TDekCountSalgsLinier q;
            std::memset(&q, 0, sizeof q);
            q.Person = p;
            std::memcpy(q.ISINKode, d.rec.AktFond, sizeof q.ISINKode);
            const int lines = Kalkyle_Count_SalgsLinier(&q);
            if (static_cast<std::size_t>(lines) != w.sales.size())
                difference = where + ": " + std::to_string(lines) + " sales lines, the floor " +
                             std::to_string(w.sales.size());
            TDekModtagSalgsLinier m;
            std::memset(&m, 0, sizeof m);
            m.Person = p;
            std::memcpy(m.ISINKode, q.ISINKode, sizeof m.ISINKode);
            for (int l = 0; l < lines && difference.empty(); ++l) {
                m.LinieNr = l;
                TDekSalgLinie line;
                std::memset(&line, 0, sizeof line);
                Kalkyle_Modtag_SalgsLinier(&line, &m);
                ShareSale lib;
                lib.quantity = line.NomSalg;
                std::memcpy(lib.bought, line.BevDato, 9);
                std::memcpy(lib.priced, line.KursDato, 9);
                lib.price = line.Kurs;
                lib.proceeds = line.SalgsSum;
                lib.cost = line.AnskfSum;
                lib.gain = line.Avance;
                lib.taxClass = line.Beskatning;
                const ShareSale& own = w.sales[static_cast<std::size_t>(l)];
                if (lib.quantity != own.quantity || std::memcmp(lib.bought, own.bought, 9) != 0 ||
                    std::memcmp(lib.priced, own.priced, 9) != 0 || lib.price != own.price ||
                    lib.proceeds != own.proceeds || lib.cost != own.cost || lib.gain != own.gain ||
                    lib.taxClass != own.taxClass || line.FaktiskKurs != 0 || line.SkattefriUdbytte != 0 ||
                    line.Nedslag != 0)
                    difference = where + " line " + std::to_string(l) + ": " + describe(lib) + " (" +
                                 std::to_string(line.FaktiskKurs) + " " +
                                 std::to_string(line.SkattefriUdbytte) + " " + std::to_string(line.Nedslag) +
                                 "), the floor " + describe(own);
            }
        }
    }
    Kalkyle_FreeGlobals(1);
    return difference;
}

// Floor: copy every record once and make both persons' sales lines as the
// library does for these shares (the average method over the movements in
// the order handed in, a total line and a line per parcel taken, each with
// its dates, price, amounts and tax class): the same 100,000 lines and
// the same sum of gains as the library's. Before timing, every line is
// checked against the library's, field by field, to the last bit.
void BM_KalkyleShareFloor(benchmark::State& state) {
    static const std::string difference = differenceFromLibrary();
    if (!difference.empty()) {
        state.SkipWithError(("the floor differs from the library: " + difference).c_str());
        for (auto _ : state) {
        }
        return;
    }
    std::vector<PoolParcel> pool;
    kalkyle_bench::copyFloor<ShareSale>(
        state, data(), [](std::vector<Move>&) {},
        [&](const TDekAktieRec& rec, const std::vector<Move>& moves, SharePasses& w) {
            for (int p = 0; p < 2; ++p)
                plainAverageSalesLines(rec, moves, p, pool, w);
        });
    state.SetItemsProcessed(state.iterations() * kShares * kMovements);
}
BENCHMARK(BM_KalkyleShareFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

} // namespace
