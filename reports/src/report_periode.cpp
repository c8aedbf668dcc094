/*
 * Tests movement dates against a period by whole days, with both the first and the last day
 * included.
 */
#include "kursvang/reports/report_periode.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/vaerdi_papir.h"

namespace kursvang::reports {

bool DatoIPeriode(double dato, const RapportPeriode& periode) {
    // Dropping the time lets a movement at 14:30 on the last day count.
    const double dag = DateOf(dato);
    return DateOf(periode.FraDato) <= dag && dag <= DateOf(periode.TilDato);
}

bool HarBevaegelserIPeriode(const TVaerdiPapir& papir, const RapportPeriode& periode) {
    for (std::int32_t i = 0; i < papir.Bevaegelser().Count(); ++i)
        if (DatoIPeriode(papir.GetBevaegelse(i)->Dato, periode))
            return true;
    return false;
}

} // namespace kursvang::reports
