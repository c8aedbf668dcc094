// 1,000,000 price look-ups in a database of 5,000 shares, beside a floor of
// the same number of hash look-ups over an in-memory table of the same
// prices. The file format holds 86 months per security (December 2009 to
// January 2017), so every month the format can hold is filled.
#include "bench_support.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/tools/price_files.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kSecurities = 5000;
constexpr int kLookups = 1000000;

struct Fixture {
    kursvang::bench::TempFolder temp{"prices"};
    kursvang::tools::PriceDatabase db;
    std::string folder;
    std::vector<std::string> codes; // the code of each look-up
    std::vector<int> months;        // the month of each look-up
    kursvang::TAutoKurser prices;

    Fixture() {
        db = kursvang::tools::MakeSyntheticPrices(kSecurities, 0, 7);
        db.Valutaer.clear();
        folder = temp.Path().string();
        kursvang::tools::WritePriceDatabase(db, folder);
        prices.SetFolder(folder);
        prices.LoadPrices();
        std::uint32_t x = 12345;
        for (int i = 0; i < kLookups; ++i) {
            x = x * 1664525u + 1013904223u;
            codes.push_back(db.Aktier[(x >> 8) % kSecurities].Isin);
            int id = kursvang::PapirBeginId;
            for (unsigned k = 0; k < (x >> 20) % 86; ++k) {
                kursvang::IncMaanedId(id);
            }
            months.push_back(id);
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_PriceDatabaseLookups(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            double kurs = 0;
            f.prices.GetAktieKurs(f.codes[static_cast<std::size_t>(i)], f.months[static_cast<std::size_t>(i)],
                                  kurs);
            sum += kurs;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_PriceDatabaseLookups)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

// Floor: the same prices in memory behind a hash map from code to row, one
// look-up each, and the month's slot computed with the same range checks.
void BM_PriceDatabaseFloor(benchmark::State& state) {
    Fixture& f = fixture();
    std::unordered_map<std::string, std::uint32_t> rows;
    std::vector<double> kurser;
    for (const auto& s : f.db.Aktier) {
        rows.try_emplace(s.Isin, static_cast<std::uint32_t>(rows.size()));
        kurser.insert(kurser.end(), s.Kurser.begin(), s.Kurser.end());
    }
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            const auto it = rows.find(f.codes[static_cast<std::size_t>(i)]);
            if (it == rows.end()) {
                continue;
            }
            const int m = f.months[static_cast<std::size_t>(i)];
            const int month = m % 100;
            if (m < kursvang::PapirBeginId || m > kursvang::PapirEndId || month < 1 || month > 12) {
                continue;
            }
            const int slot = (m / 100 * 12 + month - 1) -
                             (kursvang::PapirBeginId / 100 * 12 + kursvang::PapirBeginId % 100 - 1);
            sum += kurser[static_cast<std::size_t>(it->second) * 86 + static_cast<std::size_t>(slot)];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_PriceDatabaseFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

} // namespace
