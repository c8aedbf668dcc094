/*
 * Builds the person and period that figures are calculated for; person 0 stays 0 and any other
 * value becomes 1.
 */
#include "report_beregning.h"

#include "kursvang/model/kunde.h"
#include "kursvang/model/program_aar.h"

namespace kursvang::reports {

BeregningsRamme RapportRamme(std::uint8_t person, double fraDato, double tilDato) {
    return {static_cast<std::uint8_t>(person == 0 ? 0 : 1), BeregningsPeriode::AfDatoer(fraDato, tilDato)};
}

BeregningsRamme RapportRamme(const TKunde& kunde, std::uint8_t person) {
    return {static_cast<std::uint8_t>(person == 0 ? 0 : 1), kunde.GetBeregningsRamme().periode};
}

BeregningsRamme NoteRamme(const TKunde& kunde, std::uint8_t person) {
    BeregningsRamme ramme = RapportRamme(kunde, person);
    // Only this local copy starts at the program year; its end stays that of the customer's
    // period.
    ramme.periode.fraAar = kProgramAar;
    return ramme;
}

} // namespace kursvang::reports
