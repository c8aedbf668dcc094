#pragma once
// Rules of the securities that need nothing but numbers: the income year of a date, the order of ISIN
// codes, and the holding check that tells whether a movement would make a holding negative.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kursvang {

// The income year of Dato for an accounting year from StartDato to SlutDato, counted as if that accounting
// year were 2016. Day and month decide (as the calculation library decides): when StartDato's day and month
// lie later in the year than Dato's, the year of SlutDato is the reference, otherwise that of StartDato.
// A calendar-year customer (StartDato on 1 January) gets the year of Dato.
int IndkomstAarForDato(double dato, double startDato, double slutDato);

// Orders two ISIN codes: each left-padded with "0" to 12 characters (a longer code is used as it is), then
// compared byte by byte. <0, 0, >0.
int CompareFondskode(std::string_view a, std::string_view b);

// Upper case of ASCII letters only (the subgroup order).
std::string UpperAscii(std::string_view text);

// One movement as the holding check sees it.
struct HoldingMove {
    int person = 0;    // 0 or 1
    int aktieType = 0; // share type (bonds: 0)
    double antal = 0;  // shares: the corrected number; bonds: the nominal amount
    double dato = 0;
};

// The candidate movement under validation.
struct HoldingCandidate {
    int person = 0;     // P
    int aktieType = 0;  // T
    double antal = 0;   // A, negative for a sale
    double dato = 0;    // D
    double orgDato = 0; // X: the date the movement had when the edit began; 0 for a new movement
};

class HoldingIndex;

// Walks the movements (in list order: date, then person) with the candidate inserted where it belongs and
// reports the first date at which one of the six pools (ordinary units, subscription rights of share type 2
// and of type 6, per person) becomes negative. True with Dato and PersonNr (1 or 2) when one does.
// `moveAt(i)` answers the i-th of `count` movements as a HoldingMove: one pass, nothing copied.
// With an index built over the same movements, a candidate it shows covered is answered without the walk.
template <class MoveAt>
bool CheckNegativBeholdning(std::size_t count, MoveAt&& moveAt, const HoldingCandidate& c, int& personNr,
                            double& dato, const HoldingIndex* index = nullptr);

bool CheckNegativBeholdning(std::span<const HoldingMove> moves, const HoldingCandidate& c, int& personNr,
                            double& dato, const HoldingIndex* index = nullptr);

namespace holding_detail {

// The pool a share type counts in: ordinary units, rights of type 2, rights of type 6.
inline std::size_t PoolOf(int aktieType) {
    return aktieType == 2 ? 1 : (aktieType == 6 ? 2 : 0);
}

// A pool below zero: a shortfall under a thousandth is none.
bool SnapsBelowZero(double value);

// The running holdings: three pools per person.
class Pools {
public:
    // Adds to the pool of the person and share type; true when that pool is now below zero. Every other
    // pool was checked when it last changed.
    bool AddAndFallsShort(int person, int aktieType, double antal) {
        double& pool = pools_[(person != 0 ? 3 : 0) + PoolOf(aktieType)];
        pool += antal;
        return SnapsBelowZero(pool);
    }

private:
    std::array<double, 6> pools_{};
};

} // namespace holding_detail

// What one pass over a security's movements knows about the holding check of any candidate, so that a
// validation of every movement costs one pass and a look-up per movement instead of a walk per movement.
// The walk gives a candidate of person P dated D the person's pools of the movements dated before D, adds
// the candidate, leaves the person's other movements of day D out and adds those after. When each
// person's movements stand in date order, the pools before D are the running pools of the list, and every
// pool after D is the list's running pool moved by the candidate less the day's movements; the smallest
// running pool after D tells whether any of them falls short. The shifted sums are rounded differently
// from the walk's, so a candidate is shown covered only with a margin above every rounding the sums can
// carry; anything closer, any shortfall, an existing shortfall of the other person or movements out of
// date order leave the answer to the walk.
class HoldingIndex {
public:
    template <class MoveAt>
    HoldingIndex(std::size_t count, MoveAt&& moveAt);

    // True only when the walk over the same movements finds no shortfall for the candidate; false: walk.
    bool SurelyCovered(const HoldingCandidate& c) const;

private:
    using PoolSums = std::array<double, 3>;
    struct PersonMoves {
        std::vector<double> dates;       // in list order, never decreasing
        std::vector<std::uint8_t> pools; // the pool each movement adds to
        std::vector<PoolSums> after;     // the running pools after each movement
        std::vector<PoolSums> lowestOn;  // per pool, the lowest running value from each movement on, taken
                                         // where a movement adds to that pool (+infinity where none does)
        std::size_t firstShortfall =
            std::numeric_limits<std::size_t>::max(); // the first movement whose pool falls short;
                                                     // dates.size() if none
        double sumAbs = 0;                           // the sum of the quantities' sizes: bounds the rounding
        void add(std::size_t pool, double antal);
        void finish();
    };
    bool usable_ = false;
    std::array<PersonMoves, 2> persons_;
};

template <class MoveAt>
HoldingIndex::HoldingIndex(std::size_t count, MoveAt&& moveAt) {
    for (std::size_t i = 0; i < count; ++i) {
        const HoldingMove m = moveAt(i);
        if ((m.person != 0 && m.person != 1) || !std::isfinite(m.dato) || !std::isfinite(m.antal))
            return;
        PersonMoves& p = persons_[static_cast<std::size_t>(m.person)];
        if (!p.dates.empty() && m.dato < p.dates.back())
            return;
        p.dates.push_back(m.dato);
        p.add(holding_detail::PoolOf(m.aktieType), m.antal);
    }
    for (PersonMoves& p : persons_)
        p.finish();
    usable_ = true;
}

template <class MoveAt>
bool CheckNegativBeholdning(std::size_t count, MoveAt&& moveAt, const HoldingCandidate& c, int& personNr,
                            double& dato, const HoldingIndex* index) {
    if (index != nullptr && index->SurelyCovered(c))
        return false;
    holding_detail::Pools pools;
    bool inserted = false;
    const auto fallsShort = [&](int person, double at) {
        dato = at;
        personNr = person + 1;
        return true;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const HoldingMove m = moveAt(i);
        if (!inserted && m.person == c.person) {
            const bool here = (c.orgDato == 0 || c.orgDato != c.dato) ? m.dato > c.dato : m.dato >= c.dato;
            if (here) {
                inserted = true;
                if (pools.AddAndFallsShort(c.person, c.aktieType, c.antal))
                    return fallsShort(c.person, c.dato);
            }
        }
        // The movement dated exactly D of the candidate's person is the one under validation.
        if (m.person == c.person && m.dato == c.dato)
            continue;
        if (pools.AddAndFallsShort(m.person, m.aktieType, m.antal))
            return fallsShort(m.person, m.dato);
    }
    // Not yet counted: no movement of the person comes after it. An edited movement is skipped where it
    // stands in the list, so it is counted here like a new one; otherwise a sale larger than the holding got
    // through.
    if (!inserted && pools.AddAndFallsShort(c.person, c.aktieType, c.antal))
        return fallsShort(c.person, c.dato);
    return false;
}

} // namespace kursvang
