// The two rounding rules of the calculation library. Every rounding of an amount
// goes through one of them, on the binary value as it is (no decimal correction).
#pragma once

namespace kalkyle {

// x rounded to n decimals, halves away from zero: 2.5 -> 3, -2.5 -> -3,
// 0.125 -> 0.13, 1.005 -> 1.0 (its binary value lies below the half). A zero
// result is +0, never -0.
double Afrund(double x, int n);
// Afrund to 2 decimals, inline for the inner loops over movements; the same
// result as Afrund(x, 2).
inline double Afrund2(double x) {
    const double y = x * 100.0;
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

// Whole kroner for tax-return amounts: the integer part of a positive amount;
// a negative amount rounds toward minus infinity unless it lies less than
// 0.0000001 below a whole number (-2.3 -> -3, -2.00000005 -> -2).
double AfrundHeleKr(double x);

// Truncation toward zero to a whole number (used for nominals and distributions).
double HeltTal(double x);

} // namespace kalkyle
