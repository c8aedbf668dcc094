// The two rounding rules of the calculation library. Every rounding of an amount
// goes through one of them, on the binary value as it is (no decimal correction).
#pragma once

namespace kalkyle {

// x rounded to n decimals, halves away from zero: 2.5 -> 3, -2.5 -> -3,
// 0.125 -> 0.13, 1.005 -> 1.0 (its binary value lies below the half). A zero
// result is +0, never -0.
double Afrund(double x, int n);

// Whole kroner for tax-return amounts: the integer part of a positive amount;
// a negative amount rounds toward minus infinity unless it lies less than
// 0.0000001 below a whole number (-2.3 -> -3, -2.00000005 -> -2).
double AfrundHeleKr(double x);

// Truncation toward zero to a whole number (used for nominals and distributions).
double HeltTal(double x);

} // namespace kalkyle
