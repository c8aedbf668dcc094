#include "kursvang/reports/report_periode.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/vaerdi_papir.h"

namespace kursvang::reports {

bool DatoIPeriode(double dato, const RapportPeriode& periode) {
    const double dag = DateOf(dato);
    return DateOf(periode.FraDato) <= dag && dag <= DateOf(periode.TilDato);
}

std::int32_t CountBevaegelserIPeriode(const TVaerdiPapir& papir, const RapportPeriode& periode) {
    std::int32_t antal = 0;
    for (std::int32_t i = 0; i < papir.Bevaegelser().Count(); ++i)
        if (DatoIPeriode(papir.GetBevaegelse(i)->Dato, periode))
            ++antal;
    return antal;
}

} // namespace kursvang::reports
