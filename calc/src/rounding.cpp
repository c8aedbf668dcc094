#include "rounding.h"

#include <cmath>

namespace kalkyle {

double Afrund(double x, int n) {
    double p = 1.0;
    for (int k = 0; k < n; ++k)
        p *= 10.0;
    const double y = x * p;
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
    return x > 0 ? Afrund(x - 0.5, 0) : Afrund(x - 0.4999999, 0);
}

double HeltTal(double x) {
    const double t = std::trunc(x);
    return t == 0.0 ? 0.0 : t;
}

} // namespace kalkyle
