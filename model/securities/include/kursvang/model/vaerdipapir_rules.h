#pragma once
// Rules of the securities that need nothing but numbers: the income year of a date, the order of ISIN
// codes, and the holding check that tells whether a movement would make a holding negative.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// Walks the movements (in list order: date, then person) with the candidate inserted where it belongs and
// reports the first date at which one of the six pools (ordinary units, subscription rights of share type 2
// and of type 6, per person) becomes negative. True with Dato and PersonNr (1 or 2) when one does.
// `moveAt(i)` answers the i-th of `count` movements as a HoldingMove: one pass, nothing copied.
template <class MoveAt>
bool CheckNegativBeholdning(std::size_t count, MoveAt&& moveAt, const HoldingCandidate& c, int& personNr,
                            double& dato);

bool CheckNegativBeholdning(std::span<const HoldingMove> moves, const HoldingCandidate& c, int& personNr,
                            double& dato);

namespace holding_detail {

// The running holdings: three pools per person.
class Pools {
public:
    // Adds to the pool of the person and share type; true when that pool is now below zero (a shortfall
    // under a thousandth is none). Every other pool was checked when it last changed.
    bool AddAndFallsShort(int person, int aktieType, double antal) {
        const int kind = aktieType == 2 ? 1 : (aktieType == 6 ? 2 : 0);
        double& pool = pools_[static_cast<std::size_t>((person != 0 ? 3 : 0) + kind)];
        pool += antal;
        return SnapsBelowZero(pool);
    }

private:
    static bool SnapsBelowZero(double value);
    std::array<double, 6> pools_{};
};

} // namespace holding_detail

template <class MoveAt>
bool CheckNegativBeholdning(std::size_t count, MoveAt&& moveAt, const HoldingCandidate& c, int& personNr,
                            double& dato) {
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
