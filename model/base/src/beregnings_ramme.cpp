/*
 * Reduces two dates to the years of a period; date 0 gives year 0.
 */
#include "kursvang/model/beregnings_ramme.h"

#include "kursvang/foundation/date_helpers.h"

namespace kursvang {

BeregningsPeriode BeregningsPeriode::AfDatoer(double fraDato, double tilDato) {
    return {fraDato != 0 ? YearOfDate(fraDato) : 0, tilDato != 0 ? YearOfDate(tilDato) : 0};
}

} // namespace kursvang
