// The two rounding rules of the calculation library. Every rounding and every
// truncation of an amount goes through one of them.
//
// An amount computed in doubles carries binary noise (kalkyle/binaer_stoej.h):
// a few units in the last place beside its decimal value. Each rule first takes
// that noise away, and nothing more: a figure whole in decimal arithmetic stays
// whole (62.99999999999999 is 63, at 6.645.531.999,999999 too), a decimal half
// is a half (1.005 to two decimals is 1.01), and a real fraction keeps its side
// (27.99999998 is below 28, -2.0000002 lies below -2).
#pragma once

#include <kalkyle/binaer_stoej.h>

namespace kalkyle {

// The integer part i and fraction f of the scaled amount y, rounded half away
// from zero; a fraction within noise of a half counts as the half.
inline double HalvtVaekFraNul(double y, double i, double f) {
    const double stoej = StoejAf(y);
    if (f >= 0.5 - stoej)
        return i + 1.0;
    if (f <= stoej - 0.5)
        return i - 1.0;
    return i;
}

// x rounded to n decimals, halves away from zero: 2.5 -> 3, -2.5 -> -3,
// 0.125 -> 0.13, 1.005 -> 1.01. A zero result is +0, never -0.
double Afrund(double x, int n);
// Afrund to 2 decimals, inline for the inner loops over movements; the same
// result as Afrund(x, 2).
inline double Afrund2(double x) {
    const double y = x * 100.0;
    // Below 2^52 the integer part is exact through a 64-bit integer and y - i is
    // the exact fraction, as std::modf gives it.
    if (!(y < 4.0e15 && y > -4.0e15))
        return Afrund(x, 2);
    const double i = static_cast<double>(static_cast<long long>(y));
    const double r = HalvtVaekFraNul(y, i, y - i) / 100.0;
    return r == 0.0 ? 0.0 : r;
}

// Whole kroner for tax-return amounts, rounded down: 2.99 -> 2, -2.3 -> -3; a
// negative amount less than 0.0000001 below a whole number stays at it
// (-2.00000005 -> -2, -2.0000002 -> -3). Noise beside a whole number is that
// number (62.99999999999999 -> 63); `skala` is the size of the amounts x was
// worked out from (a sum of gains: their proceeds and acquisition sums), whose
// noise x carries.
double AfrundHeleKr(double x, double skala);
inline double AfrundHeleKr(double x) {
    return AfrundHeleKr(x, x);
}

// Truncation toward zero to a whole number (used for nominals and distributions);
// noise beside a whole number is that number.
double HeltTal(double x, double skala);
inline double HeltTal(double x) {
    return HeltTal(x, x);
}

} // namespace kalkyle
