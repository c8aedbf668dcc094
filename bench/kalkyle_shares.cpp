// Share session benchmark: a married couple with 500 shares of 200 movements
// each; hand-in, _BeregnAktieAvance and the read-back of every sales line, beside
// a floor that copies the same movements and makes the same sales lines plainly.
#include "kalkyle_bench_support.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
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

void BM_KalkyleShareSession(benchmark::State& state) {
    const auto& shares = data();
    double checksum = 0;
    long lines = 0;
    for (auto _ : state) {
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

// Floor: copy every record once and make both persons' sales lines as the
// library does for these shares (the average method over the movements in
// the order handed in, a total line and a pool line per sale, figures in
// øre): the same 100,000 lines and the same sum of gains as the library's.
void BM_KalkyleShareFloor(benchmark::State& state) {
    using Move = TDekBevagelseAktieRec;
    kalkyle_bench::copyFloor(
        state, data(), [](std::vector<Move>&) {},
        [&](const TDekAktieRec&, const std::vector<Move>& moves, kalkyle_bench::PlainPasses& w) {
            for (int p = 0; p < 2; ++p)
                kalkyle_bench::plainAverageSalesLines(
                    moves, p, w, [](const Move& m) { return m.AntStyk * m.AktStkStr; },
                    [](const Move& m) { return m.AktKurs * m.AktValKurs * 0.0001; },
                    [](const Move& m) { return m.AktOmk; });
        });
    state.SetItemsProcessed(state.iterations() * kShares * kMovements);
}
BENCHMARK(BM_KalkyleShareFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

} // namespace
