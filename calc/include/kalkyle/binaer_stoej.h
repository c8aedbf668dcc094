// Binary noise of an amount: the few units in the last place that arithmetic
// in doubles leaves beside an amount's decimal value. A price worked out as an
// amount over a nominal times 100, or a currency rate of 745.9 %, leaves a gain
// of exactly 63 kr as 62.99999999999999, and one of 6.645.532.000 kr as
// 6.645.531.999,999999: one unit in the last place below, at either magnitude.
// A real fraction of money lies far beyond that (27,99999998 kr is a real
// amount two hundred-millionths below 28), so the noise is measured in units in
// the last place, never on a fixed decimal grid: in units of the amount itself,
// or, for a difference of two nearly equal amounts (a gain of 44.478 kr as the
// proceeds of 9.722.184,80 less an acquisition sum of 9.677.706,80), in units
// of the amounts it was worked out from, whose noise it carries.
//
// C++ only, header only: the library's rounding rules and the model's loader
// rounding share it, so that both take away the same noise and nothing more.
#pragma once

#include <cmath>
#include <limits>

namespace kalkyle {

// How far an amount may lie from its decimal value by noise alone: 16 units in
// the last place of the amount (relative to its magnitude, whatever it is).
inline constexpr double kStoejRelativ = 16 * std::numeric_limits<double>::epsilon();

// Beyond 2^46 the noise of a value reaches a quarter of a unit: a scaled amount
// that large (700 billion kroner in øre) is rounded as it is.
inline constexpr double kStoejGraense = 70368744177664.0; // 2^46

// The noise allowance of an amount of the size `skala` (scaled to the unit
// rounded to): 0 where it would be a sizeable part of a unit.
inline double StoejAf(double skala) {
    const double a = std::fabs(skala);
    return a < kStoejGraense ? kStoejRelativ * a : 0.0;
}

// y, or the whole number beside it when y lies within noise of one; `skala` is
// the size of the amounts y was worked out from, when larger than y.
inline double HelUdenStoej(double y, double skala) {
    const double hel = std::round(y);
    return std::fabs(y - hel) <= StoejAf(std::fmax(std::fabs(y), std::fabs(skala))) ? hel : y;
}
inline double HelUdenStoej(double y) {
    return HelUdenStoej(y, y);
}

// y, or the half-way point beside it (a whole number and a half, on y's side
// of zero) when y lies within noise of one.
inline double HalvdelUdenStoej(double y) {
    const double halv = std::trunc(y) + std::copysign(0.5, y);
    return std::fabs(y - halv) <= StoejAf(y) ? halv : y;
}

} // namespace kalkyle
