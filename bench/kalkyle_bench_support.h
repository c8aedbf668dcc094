// Helpers of the calculation library's session benchmarks: fixed text fields,
// the read-back of every sales line of a security and the floor that copies the
// records, puts each security's movements in the library's order and makes the
// library's sales lines (and yearly statements' interest) from them plainly.
#pragma once

#include "bench_support.h"
#include "kalkyle/kalkyle.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace kalkyle_bench {

// A fixed text field: cut to its size less one and padded with NULs.
inline void setText(char* dst, size_t n, const char* s) {
    std::memset(dst, 0, n);
    std::memcpy(dst, s, std::min(n - 1, std::strlen(s)));
}

// Counts and reads back every sales line of one security and person, adding
// their number to `count`; returns the sum of the lines' gains.
inline double readSalesLines(const char* isin, int person, int salgType, long& count) {
    TDekCountSalgsLinier q;
    std::memset(&q, 0, sizeof q);
    q.Person = person;
    q.SalgType = salgType;
    std::memcpy(q.ISINKode, isin, sizeof q.ISINKode);
    const int lines = Kalkyle_Count_SalgsLinier(&q);
    count += lines;
    TDekModtagSalgsLinier m;
    std::memset(&m, 0, sizeof m);
    m.Person = person;
    m.SalgType = salgType;
    std::memcpy(m.ISINKode, q.ISINKode, sizeof m.ISINKode);
    double sum = 0;
    for (int l = 0; l < lines; ++l) {
        m.LinieNr = l;
        TDekSalgLinie line;
        Kalkyle_Modtag_SalgsLinier(&line, &m);
        sum += line.Avance;
    }
    return sum;
}

// "ddmmyyyy" texts in date order: year, then month, then day.
inline bool earlierDate(const char* a, const char* b) {
    const int y = std::memcmp(a + 4, b + 4, 4);
    if (y != 0)
        return y < 0;
    const int m = std::memcmp(a + 2, b + 2, 2);
    if (m != 0)
        return m < 0;
    return std::memcmp(a, b, 2) < 0;
}

// The year of a "ddmmyyyy" text.
inline int yearOfDate(const char* d) {
    return (d[4] - '0') * 1000 + (d[5] - '0') * 100 + (d[6] - '0') * 10 + (d[7] - '0');
}

// One sales line of a floor: nominal or quantity sold, proceeds, cost and gain.
struct PlainSale {
    int year = 0;
    double quantity = 0, proceeds = 0, cost = 0, gain = 0;
};

// One yearly statement of a floor: a person's interest of one year.
struct PlainStatement {
    int year = 0;
    double interest = 0;
};

// An open parcel of a floor: the quantity left and its price, costs included.
struct PlainParcel {
    double rest = 0, price = 0;
};

// A movement of a floor with its date read: day number, year, quantity and
// the accrued interest paid or received with it.
struct PlainDated {
    int day = 0, year = 0;
    double quantity = 0, accrued = 0;
};

// Reused work lists of the floor's passes; Sale is the floor's sales line.
template <class Sale>
struct PlainPassesOf {
    std::vector<PlainDated> dated; // one person's movements
    std::vector<PlainParcel> parcels;
    std::vector<Sale> saleLines; // the lines of the sale being made
    std::vector<Sale> sales;
    std::vector<PlainStatement> statements;
};
using PlainPasses = PlainPassesOf<PlainSale>;

// An amount rounded to øre as the library rounds it: halves away from zero, on
// the binary value of the amount in øre as it is (1.005 is held below the half).
inline double plainOere(double x) {
    return std::round(x * 100) / 100;
}

// Sorts movements by their date text (dateOf), equal dates kept in order.
template <class Move, class DateOf>
void sortByDate(std::vector<Move>& v, DateOf dateOf) {
    std::stable_sort(v.begin(), v.end(),
                     [&](const Move& a, const Move& b) { return earlierDate(dateOf(a), dateOf(b)); });
}

// The floor of a session benchmark: copy every security record and its
// movements once, put the movements in the order the library works in
// (`order`: the bonds' by date, the shares' as handed in), and run `passes`
// (the sales lines and, for bonds, the yearly statements' interest) over each
// security's movements, into buffers kept across iterations (the library
// keeps its own tables as long). Data holds .rec and .moves; Sale is the
// floor's sales line (a .gain at least).
template <class Sale = PlainSale, class Data, class Order, class Passes>
void copyFloor(benchmark::State& state, const std::vector<Data>& data, Order order, Passes passes) {
    using Rec = decltype(data.front().rec);
    using Move = typename decltype(data.front().moves)::value_type;
    std::vector<Rec> recs(data.size());
    std::vector<std::vector<Move>> moves(data.size());
    PlainPassesOf<Sale> w;
    double checksum = 0;
    for (auto _ : state) {
        w.sales.clear();
        w.statements.clear();
        for (std::size_t i = 0; i < data.size(); ++i) {
            recs[i] = data[i].rec;
            auto& v = moves[i];
            v.assign(data[i].moves.begin(), data[i].moves.end());
            order(v);
            passes(recs[i], v, w);
        }
        double gains = 0;
        for (const Sale& s : w.sales)
            gains += s.gain;
        checksum += gains;
        state.counters["gain_sum"] = gains;
        double interest = 0;
        for (const PlainStatement& s : w.statements)
            interest += s.interest;
        checksum += interest;
        if (!w.statements.empty())
            state.counters["interest_sum"] = interest;
        benchmark::DoNotOptimize(recs.data());
        benchmark::DoNotOptimize(moves.data());
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["sales_lines"] = static_cast<double>(w.sales.size());
    state.counters["statements"] = static_cast<double>(w.statements.size());
}

} // namespace kalkyle_bench
