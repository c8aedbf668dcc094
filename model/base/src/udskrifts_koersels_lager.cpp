/*
 * Finds the checked limits stored for a period.
 */
#include "kursvang/model/beregning.h"
#include "kursvang/model/program_aar.h"

namespace kursvang {

UdskriftsKoerselsLager::PeriodeNoegle UdskriftsKoerselsLager::Noegle(const BeregningsPeriode& periode) {
    // Year 0 means the program year, so 0 to 0 shares its key with 2016 to 2016.
    auto aar = [](std::int32_t a) { return a == 0 ? kProgramAar : a; };
    return {aar(periode.fraAar), aar(periode.tilAar)};
}

const Graenser* UdskriftsKoerselsLager::KontrolleredeGraenser(const BeregningsPeriode& periode) const {
    const auto it = graenser.find(Noegle(periode));
    // A missing entry and an empty one both give nullptr.
    return it != graenser.end() && it->second ? &*it->second : nullptr;
}

} // namespace kursvang
