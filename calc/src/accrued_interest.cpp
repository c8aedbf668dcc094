/*
 * Computes signed accrued interest on a nominal amount from the latest term date on or before a
 * value date. The value and term dates are parsed and checked, the term is stepped by whole
 * interest periods until it brackets the value date, and the elapsed days become a year fraction.
 */
#include "accrued_interest.h"

#include "dates.h"
#include "rounding.h"

#include <cstring>
#include <stdexcept>

namespace kalkyle {

namespace {

bool gregorianLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// A valid calendar date as the platform's date encoding accepts it.
bool gyldigDato(int d, int m, int y) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int max = len[m - 1] + ((m == 2 && gregorianLeap(y)) ? 1 : 0);
    return d <= max;
}

[[noreturn]] void dateEncodeError() {
    throw std::invalid_argument("Invalid argument to date encode");
}

int dagNr(int d, int m, int y) {
    return DagNummer(d, m, y);
}

} // namespace

int TerminMaaneder(int32_t tilskriv) {
    return tilskriv == 2 ? 6 : (tilskriv == 3 ? 3 : 12);
}

// Month end sticks: 30 June plus 6 months gives 31 December, while 30 August plus 6 is cut to the
// last of February.
void FlytMaaneder(int& d, int& m, int& y, int k) {
    const bool maanedsSlut = d == DageIMaaned(m, y);
    int total = y * 12 + (m - 1) + k;
    y = total / 12;
    m = total % 12 + 1;
    const int len = DageIMaaned(m, y);
    if (maanedsSlut || d > len)
        d = len;
}

double BeregnHandelsrente(const char* valoerDato, char* termin, int32_t tilskriv, double renteSats,
                          double nomBelob) {
    // An empty term is overwritten in the caller's buffer, which needs room for nine bytes.
    if (termin != nullptr && termin[0] == '\0')
        std::memcpy(termin, "01011900", 9);
    const DateParts v = LaesDato(valoerDato);
    if (!gyldigDato(v.d, v.m, v.y))
        dateEncodeError();
    const DateParts t = LaesDato(termin);
    // Uses the value date's year; the term's own year is ignored.
    if (!gyldigDato(t.d, t.m, v.y))
        dateEncodeError();

    const int k = TerminMaaneder(tilskriv);
    const int nV = dagNr(v.d, v.m, v.y);
    int d = t.d, m = t.m, y = v.y;
    FlytMaaneder(d, m, y, k);
    if (k != 12)
        while (dagNr(d, m, y) < nV)
            FlytMaaneder(d, m, y, k);
    while (dagNr(d, m, y) > nV)
        FlytMaaneder(d, m, y, -k);

    const int days = nV - dagNr(d, m, y);
    const int hL = DageIAar(y), hV = DageIAar(v.y);
    double fraction = 0;
    // Differing year lengths split at 1 January: 1 July 2023 to 1 March 2024 gives 184/365 +
    // 60/366.
    if (hL == hV) {
        fraction = static_cast<double>(days) / hL;
    } else {
        const int t1 = dagNr(1, 1, y + 1) - dagNr(d, m, y);
        const int w = nV - dagNr(1, 1, v.y);
        fraction = static_cast<double>(t1) / hL + static_cast<double>(w) / hV;
    }
    return Afrund(-(nomBelob * renteSats / 100 * fraction), 2);
}

} // namespace kalkyle
