// The two rounding rules of the calculation library. Every rounding and every
// truncation of an amount goes through one of them.
//
// An amount computed in doubles carries binary noise: a price worked out as an
// amount over a nominal times 100, or a currency rate of 745.9 %, leaves a sum
// a few units in the last place beside its decimal value, so a gain of exactly
// 63 kr can arrive as 62.99999999999999. Money is never finer than an øre, so
// each rule first puts its argument on a grid of a millionth (of a krone, of a
// unit): a figure that is whole in decimal arithmetic is never cut down, and a
// decimal half (1.005 to two decimals) is a half.
#pragma once

#include <cmath>

namespace kalkyle {

// The grid the noise is removed on: a millionth.
inline constexpr int kStoejDecimaler = 6;
inline constexpr double kStoejGrid = 1e6;

// x times 10^n (n at most kStoejDecimaler) on the grid of a millionth of x:
// the nearest multiple of 10^(n - 6). Beyond 4e15 millionths a double has no
// room below the grid, and x times 10^n is returned as it is.
inline double SkaleretUdenStoej(double x, double p) {
    const double mikro = x * kStoejGrid;
    if (!(mikro < 4.0e15 && mikro > -4.0e15))
        return x * p;
    return std::round(mikro) / (kStoejGrid / p);
}

// x rounded to n decimals, halves away from zero: 2.5 -> 3, -2.5 -> -3,
// 0.125 -> 0.13, 1.005 -> 1.01. A zero result is +0, never -0.
double Afrund(double x, int n);
// Afrund to 2 decimals, inline for the inner loops over movements; the same
// result as Afrund(x, 2).
inline double Afrund2(double x) {
    const double y = SkaleretUdenStoej(x, 100.0);
    // Below 2^52 the integer part is exact through a 64-bit integer and y - i is
    // the exact fraction, as std::modf gives it.
    if (!(y < 4.0e15 && y > -4.0e15))
        return Afrund(x, 2);
    double i = static_cast<double>(static_cast<long long>(y));
    const double f = y - i;
    if (f >= 0.5)
        i += 1.0;
    else if (f <= -0.5)
        i -= 1.0;
    const double r = i / 100.0;
    return r == 0.0 ? 0.0 : r;
}

// Whole kroner for tax-return amounts, rounded down: 2.99 -> 2, -2.3 -> -3. A
// figure within noise of a whole number is that number (62.99999999999999 ->
// 63, -2.00000005 -> -2).
double AfrundHeleKr(double x);

// Truncation toward zero to a whole number (used for nominals and distributions).
double HeltTal(double x);

} // namespace kalkyle
