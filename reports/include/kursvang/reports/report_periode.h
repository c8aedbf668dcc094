#pragma once
// The period of a detail report: a date lies in it when its day (the whole
// part of the day number, the time of day dropped) lies from the from-day to
// the to-day, both included.

#include <cstdint>

namespace kursvang {
class TVaerdiPapir;
}

namespace kursvang::reports {

/// From-date and to-date as day numbers; their times of day do not count.
struct RapportPeriode {
    double FraDato = 0;
    double TilDato = 0;
};

bool DatoIPeriode(double dato, const RapportPeriode& periode);
/// Whether a movement of the security, of either person, is dated in the period.
bool HarBevaegelserIPeriode(const TVaerdiPapir& papir, const RapportPeriode& periode);

} // namespace kursvang::reports
