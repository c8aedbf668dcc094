// 1,000,000 price look-ups in a database of 5,000 shares, beside a floor of
// the same number of binary searches over an in-memory array of the same
// prices. The file format holds 86 months per security (December 2009 to
// January 2017), so every month the format can hold is filled.
#include "kursvang/model/auto_kurser.h"
#include "kursvang/tools/price_files.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSecurities = 5000;
constexpr int kLookups = 1000000;

struct Fixture {
    kursvang::tools::PriceDatabase db;
    std::string folder;
    std::vector<std::string> codes; // the code of each look-up
    std::vector<int> months;        // the month of each look-up
    kursvang::TAutoKurser prices;

    Fixture() {
        db = kursvang::tools::MakeSyntheticPrices(kSecurities, 0, 7);
        db.Valutaer.clear();
        folder = (std::filesystem::temp_directory_path() / "kursvang-bench-prices").string();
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
BENCHMARK(BM_PriceDatabaseLookups)->Unit(benchmark::kMillisecond);

// Floor: sorted codes with their 86 prices in memory, one binary search each.
void BM_FloorBinarySearch(benchmark::State& state) {
    Fixture& f = fixture();
    struct Row {
        std::string code;
        std::array<double, 86> kurser;
    };
    std::vector<Row> rows;
    for (const auto& s : f.db.Aktier) {
        rows.push_back({s.Isin, s.Kurser});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.code < b.code; });
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            const std::string& code = f.codes[static_cast<std::size_t>(i)];
            auto it = std::lower_bound(rows.begin(), rows.end(), code,
                                       [](const Row& r, const std::string& c) { return r.code < c; });
            const int m = f.months[static_cast<std::size_t>(i)];
            const int slot = (m / 100 * 12 + m % 100 - 1) - (2009 * 12 + 11);
            if (it != rows.end() && it->code == code) {
                sum += it->kurser[static_cast<std::size_t>(slot)];
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_FloorBinarySearch)->Unit(benchmark::kMillisecond);

} // namespace
