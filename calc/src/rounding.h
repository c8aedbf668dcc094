// The two rounding rules of the calculation library. Every rounding and every
// truncation of an amount goes through one of them.
//
// Rounding to decimals works on the binary value of its argument as it is: a
// half that a double holds a unit in the last place below the half (1.005 is
// 1.00499999999999989) rounds down, one held at or above it rounds away from
// zero, as the formatter of the reports rounds (kursvang RoundDec). So one half
// øre rounds one way throughout the program.
//
// Whole kroner and whole numbers are different: an amount computed in doubles
// carries binary noise (kalkyle/binaer_stoej.h), a few units in the last place
// beside its decimal value, and a figure whole in decimal arithmetic must never
// lose a krone to it (62.99999999999999 is 63, at 6.645.531.999,999999 too),
// while a real fraction keeps its side (27.99999998 is below 28, -2.0000002
// lies below -2). Those rules take the noise away first, and nothing more.
#pragma once

#include <kalkyle/binaer_stoej.h>

namespace kalkyle {

// The integer part i and fraction f of a scaled amount, rounded half away from
// zero.
inline double HalvtVaekFraNul(double i, double f) {
    if (f >= 0.5)
        return i + 1.0;
    if (f <= -0.5)
        return i - 1.0;
    return i;
}

// x rounded to n decimals, halves away from zero, on the binary value of x:
// 2.5 -> 3, -2.5 -> -3, 0.125 -> 0.13, 1.005 -> 1.0 (held below the half),
// -2.675 -> -2.68 (its product with 100 is -267.5). A zero result is +0, never -0.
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
    const double r = HalvtVaekFraNul(i, y - i) / 100.0;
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
