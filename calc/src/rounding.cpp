#include "rounding.h"

#include <cmath>

namespace kalkyle {

double Afrund(double x, int n) {
    double p = 1.0;
    for (int k = 0; k < n; ++k)
        p *= 10.0;
    const double y = n <= kStoejDecimaler ? SkaleretUdenStoej(x, p) : x * p;
    double i = 0.0;
    double f = 0.0;
    if (y < 4.0e15 && y > -4.0e15) {
        // Below 2^52 the integer part is exact through a 64-bit integer and y - i
        // is the exact fraction; std::modf gives the same, more slowly.
        i = static_cast<double>(static_cast<long long>(y));
        f = y - i;
    } else {
        f = std::modf(y, &i);
    }
    if (f >= 0.5)
        i += 1.0;
    else if (f <= -0.5)
        i -= 1.0;
    const double r = i / p;
    return r == 0.0 ? 0.0 : r;
}

double AfrundHeleKr(double x) {
    // On the grid a figure is whole or a millionth or more away from whole, so
    // rounding down there is the integer part of a positive amount and, for a
    // negative one, rounding toward minus infinity with the allowance below a
    // whole number that the noise needs.
    const double k = std::floor(SkaleretUdenStoej(x, 1.0));
    return k == 0.0 ? 0.0 : k;
}

double HeltTal(double x) {
    const double t = std::trunc(SkaleretUdenStoej(x, 1.0));
    return t == 0.0 ? 0.0 : t;
}

} // namespace kalkyle
