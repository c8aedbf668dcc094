/*
 * Works out the income year of a date, the order of security codes and whether a holding can go
 * below zero. For holdings, PersonMoves::add records a person's running pool sums, finish then
 * derives the lowest later sums, and SurelyCovered uses both to judge a candidate by binary
 * search. So finish must follow the last add and precede the first question.
 */
#include "kursvang/model/vaerdipapir_rules.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kursvang {

int IndkomstAarForDato(double dato, double startDato, double slutDato) {
    int y, m, d, sy, sm, sd, ey, em, ed;
    DecodeDate(std::floor(dato), y, m, d);
    DecodeDate(std::floor(startDato), sy, sm, sd);
    DecodeDate(std::floor(slutDato), ey, em, ed);
    if (sm == 1 && sd == 1)
        return y;
    // With a period from 1-7-2015 to 30-6-2016, the date 1-8-2015 gives 2015 + 2016 - 2015 and
    // 1-3-2016 gives 2016 + 2016 - 2016, both 2016.
    const bool startLater = sm > m || (sm == m && sd > d);
    return y + 2016 - (startLater ? ey : sy);
}

int CompareFondskode(std::string_view a, std::string_view b) {
    auto pad = [](std::string_view s) {
        std::string r(s);
        // Zeros in front make byte order follow numeric order: "99" sorts before "100", and "123"
        // equals "000000000123". Longer codes stay whole.
        if (r.size() < 12)
            r.insert(r.begin(), 12 - r.size(), '0');
        return r;
    };
    const std::string pa = pad(a), pb = pad(b);
    const int c = pa.compare(pb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string UpperAscii(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool holding_detail::SnapsBelowZero(double value) {
    return SnapToZero(value) < 0;
}

bool CheckNegativBeholdning(std::span<const HoldingMove> moves, const HoldingCandidate& c, int& personNr,
                            double& dato, const HoldingIndex* index) {
    return CheckNegativBeholdning(
        moves.size(), [&](std::size_t i) { return moves[i]; }, c, personNr, dato, index);
}

void HoldingIndex::PersonMoves::add(std::size_t pool, double antal) {
    PoolSums sums = after.empty() ? PoolSums{} : after.back();
    // Added as the walk adds, so that the pools before a date are the walk's to the last bit.
    sums[pool] += antal;
    // Until the push below, after.size() is this movement's index, and only the first shortfall is
    // kept.
    if (firstShortfall > after.size() && holding_detail::SnapsBelowZero(sums[pool]))
        firstShortfall = after.size();
    after.push_back(sums);
    pools.push_back(static_cast<std::uint8_t>(pool));
    sumAbs += std::fabs(antal);
}

void HoldingIndex::PersonMoves::finish() {
    // A person without a shortfall ends with firstShortfall equal to the movement count, which
    // SurelyCovered tests for.
    firstShortfall = std::min(firstShortfall, after.size());
    constexpr double kNone = std::numeric_limits<double>::infinity();
    PoolSums lowest{kNone, kNone, kNone};
    lowestOn.resize(after.size());
    // Walks backwards so that lowestOn[i] holds each pool's lowest sum from movement i onwards:
    // sums 10, 4, 7 in one pool give 4, 4, 7. Infinity marks a pool with no movement from there
    // on.
    for (std::size_t i = after.size(); i-- > 0;) {
        lowest[pools[i]] = std::min(lowest[pools[i]], after[i][pools[i]]);
        lowestOn[i] = lowest;
    }
}

// True is a firm answer; false only means that cover was not established here.
bool HoldingIndex::SurelyCovered(const HoldingCandidate& c) const {
    if (!usable_ || (c.person != 0 && c.person != 1) || !std::isfinite(c.dato) || !std::isfinite(c.antal))
        return false;
    const PersonMoves& p = persons_[static_cast<std::size_t>(c.person)];
    const PersonMoves& other = persons_[static_cast<std::size_t>(1 - c.person)];
    // The other person's pools are the walk's whatever the candidate: a shortfall there is always told.
    if (other.firstShortfall != other.dates.size())
        return false;
    // Needs ascending dates. For 10, 20, 20, 30 and a candidate on 20, before is 1 and throughDay
    // is 3.
    const auto before =
        static_cast<std::size_t>(std::lower_bound(p.dates.begin(), p.dates.end(), c.dato) - p.dates.begin());
    const auto throughDay =
        static_cast<std::size_t>(std::upper_bound(p.dates.begin(), p.dates.end(), c.dato) - p.dates.begin());
    // The movements before D are walked as the list has them.
    if (p.firstShortfall < before)
        return false;
    const std::size_t kind = holding_detail::PoolOf(c.aktieType);
    const PoolSums base = before > 0 ? p.after[before - 1] : PoolSums{};
    if (holding_detail::SnapsBelowZero(base[kind] + c.antal))
        return false;
    if (throughDay == p.dates.size())
        return true;
    // Every rounding of the walk's sums and of the shifted ones stays far inside this margin.
    const double margin = 8.0 * static_cast<double>(p.dates.size() + 8) *
                          std::numeric_limits<double>::epsilon() * (1.0 + p.sumAbs + std::fabs(c.antal));
    const PoolSums day = throughDay > 0 ? p.after[throughDay - 1] : PoolSums{};
    for (std::size_t pool = 0; pool < 3; ++pool) {
        const double lowest = p.lowestOn[throughDay][pool];
        if (std::isinf(lowest))
            continue;
        // The day's own movements are taken out and the candidate put in: base 10, day 8 and a
        // candidate of -3 shift later sums by -3 + 2 = -1.
        const double shift = (pool == kind ? c.antal : 0.0) - (day[pool] - base[pool]);
        // The margin tightens the limit, so a borderline sum gives false.
        if (!(lowest + shift > -0.001 + margin))
            return false;
    }
    return true;
}

} // namespace kursvang
