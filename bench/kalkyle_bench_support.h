// Helpers of the calculation library's session benchmarks: fixed text fields,
// the read-back of every sales line of a security and the floor that copies the
// records and sorts each security's movements by date.
#pragma once

#include "bench_support.h"
#include "kalkyle/kalkyle.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace kalkyle_bench {

// A fixed text field: cut to its size less one and padded with NULs.
inline void setText(char* dst, size_t n, const char* s) {
    std::memset(dst, 0, n);
    std::memcpy(dst, s, std::min(n - 1, std::strlen(s)));
}

// Counts and reads back every sales line of one security and person; returns
// the sum of the lines' gains.
inline double readSalesLines(const char* isin, int person, int salgType) {
    TDekCountSalgsLinier q;
    std::memset(&q, 0, sizeof q);
    q.Person = person;
    q.SalgType = salgType;
    std::memcpy(q.ISINKode, isin, sizeof q.ISINKode);
    const int lines = Kalkyle_Count_SalgsLinier(&q);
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

// The floor of a session benchmark: copy every security record once and sort
// each security's movements by date, into buffers kept across iterations (the
// library keeps its own tables as long). Data holds .rec and .moves; dateOf
// gives a movement's date text.
template <class Data, class DateOf>
void copyAndSortFloor(benchmark::State& state, const std::vector<Data>& data, DateOf dateOf) {
    using Rec = decltype(data.front().rec);
    using Move = typename decltype(data.front().moves)::value_type;
    std::vector<Rec> recs(data.size());
    std::vector<std::vector<Move>> moves(data.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            recs[i] = data[i].rec;
            auto& v = moves[i];
            v.assign(data[i].moves.begin(), data[i].moves.end());
            std::sort(v.begin(), v.end(),
                      [&](const Move& a, const Move& b) { return earlierDate(dateOf(a), dateOf(b)); });
        }
        benchmark::DoNotOptimize(recs.data());
        benchmark::DoNotOptimize(moves.data());
    }
}

} // namespace kalkyle_bench
