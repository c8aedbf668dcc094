// Bond session benchmark: hand-in of 1,000 bonds with 100 movements each, the
// yearly statements, the bond gains and the read-back of statements and sales
// lines, beside a floor that copies and sorts the same records, makes the
// yearly statements and runs a plain gains pass.
#include "kalkyle_bench_support.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using kalkyle_bench::setText;

constexpr int kBonds = 1000;
constexpr int kMovements = 100;

struct BondData {
    TDekObligationRec rec;
    std::vector<TDekBevagelseOblRec> moves;
};

// Each bond: both persons buy 1,000 and sell 500 by turns over 2007..2016, so the
// holdings never go below zero; dates run through the years.
const std::vector<BondData>& data() {
    static const std::vector<BondData> bonds = [] {
        std::vector<BondData> out(kBonds);
        for (int b = 0; b < kBonds; ++b) {
            BondData& d = out[static_cast<size_t>(b)];
            std::memset(&d.rec, 0, sizeof d.rec);
            char isin[16];
            std::snprintf(isin, sizeof isin, "DK%010d", b);
            setText(d.rec.FondsKode, sizeof d.rec.FondsKode, isin);
            setText(d.rec.Navn, sizeof d.rec.Navn, isin);
            d.rec.RenteSats = 2 + b % 5;
            d.rec.Tilskriv = 1 + b % 3;
            setText(d.rec.Termin, sizeof d.rec.Termin, "01042000");
            d.rec.NBev = kMovements;
            d.rec.Noteret = 1;
            d.rec.IndbTilSkatP1 = d.rec.IndbTilSkatP2 = 1;
            d.rec.IndkAar = 2016;
            d.rec.BeregningsPrincipP2 = static_cast<int16_t>(b % 4 == 0 ? 1 : 0);
            for (int i = 0; i < kMovements; ++i) {
                TDekBevagelseOblRec m;
                std::memset(&m, 0, sizeof m);
                setText(m.Valuta, sizeof m.Valuta, "DKK");
                m.ValKurs = 100;
                m.Person = i % 2;
                const int step = i / 2;
                m.NomBelob = step % 2 == 0 ? 1000 : -500;
                m.Kurs = 95 + (b * 7 + i * 3) % 11;
                m.Indeks = 100;
                m.TransOmk = 5;
                const int year = 2007 + step * 10 / (kMovements / 2);
                const int month = 1 + step % 12;
                char dato[16];
                std::snprintf(dato, sizeof dato, "%02d%02d%04d", 1 + (b + i) % 28, month, year);
                setText(m.Dato, sizeof m.Dato, dato);
                setText(m.ValoerDato, sizeof m.ValoerDato, dato);
                d.moves.push_back(m);
            }
        }
        return out;
    }();
    return bonds;
}

void BM_KalkyleBondSession(benchmark::State& state) {
    const auto& bonds = data();
    double checksum = 0;
    long lines = 0;
    for (auto _ : state) {
        lines = 0;
        Kalkyle_CreateGlobals(2);
        Kalkyle_PrepareOverFoersel_TObligation(kBonds, 1, "01012016", "31122016", 2);
        for (int b = 0; b < kBonds; ++b) {
            const BondData& d = bonds[static_cast<size_t>(b)];
            Kalkyle_OverFoer_TObligationRec(b, &d.rec);
            for (int i = 0; i < kMovements; ++i)
                Kalkyle_OverFoer_TBevagelseObligationRec(i, b, &d.moves[static_cast<size_t>(i)]);
        }
        Kalkyle_BeregnAarlObligation();
        Kalkyle_BeregnAvanceObligation(2007, 2016);
        for (int b = 0; b < kBonds; ++b) {
            const int n = Kalkyle_Count_AarligOplObligation(b);
            for (int i = 0; i < n; ++i) {
                TDekAarligOplOblRec r;
                Kalkyle_Modtag_TAarligOplObligationRec(&r, b, i);
                checksum += r.Rente;
            }
            for (int p = 0; p < 2; ++p)
                checksum +=
                    kalkyle_bench::readSalesLines(bonds[static_cast<size_t>(b)].rec.FondsKode, p, 1, lines);
        }
        Kalkyle_FreeGlobals(2);
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["sales_lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * kBonds * kMovements);
}
BENCHMARK(BM_KalkyleBondSession)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

// Floor: copy every record once, sort each bond's movements by date, and
// for both persons make the yearly statements of 2007..2016 and run the
// plain gains pass (one sales line per sale).
void BM_KalkyleBondFloor(benchmark::State& state) {
    using Move = TDekBevagelseOblRec;
    const auto dateOf = [](const Move& m) { return m.Dato; };
    const auto nominal = [](const Move& m) { return m.NomBelob; };
    kalkyle_bench::copyFloor(
        state, data(), [&](std::vector<Move>& v) { kalkyle_bench::sortByDate(v, dateOf); },
        [&](const TDekObligationRec& rec, const std::vector<Move>& moves, kalkyle_bench::PlainPasses& w) {
            for (int p = 0; p < 2; ++p) {
                kalkyle_bench::plainStatements(moves, p, 2007, 2016, rec.RenteSats, w, dateOf, nominal);
                kalkyle_bench::plainGains(
                    moves, p, w, dateOf, nominal, [](const Move& m) { return m.Kurs * m.ValKurs * 0.0001; },
                    [](const Move& m) { return m.TransOmk; });
            }
        });
    state.SetItemsProcessed(state.iterations() * kBonds * kMovements);
}
BENCHMARK(BM_KalkyleBondFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

} // namespace
