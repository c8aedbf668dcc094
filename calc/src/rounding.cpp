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
    const double r = HalvtVaekFraNul(i, f) / p;
    return r == 0.0 ? 0.0 : r;
}

double AfrundHeleKr(double x, double skala) {
    // The rule works on the amount without its noise: the integer part of a
    // positive amount; a negative one rounds toward minus infinity, except
    // that less than 0.0000001 below a whole number stays at it. (Worked out
    // as Afrund(x - 0.4999999, 0), a whole amount of milliards would round down
    // a krone: a double there cannot hold x - 0.4999999 apart from x - 0.5.)
    const double k = HelUdenStoej(x, skala);
    if (k > 0)
        return std::floor(k);
    const double over = std::ceil(k);
    const double r = over - k < 1e-7 ? over : over - 1.0;
    return r == 0.0 ? 0.0 : r;
}

double HeltTal(double x, double skala) {
    const double t = std::trunc(HelUdenStoej(x, skala));
    return t == 0.0 ? 0.0 : t;
}

} // namespace kalkyle
