#pragma once
// The report run's calculation (udskrifts_koersel.h): the bridge behind the customer's calculation
// (TKunde::Bro) asked with the run's store in each question's frame, each answer kept for the run, and the
// run's limit check asked once per period.

#include "kursvang/model/beregning.h"

#include <memory>

namespace kursvang {

class TKunde;

// The calculation of a report run of kunde keeping its store in lager; both outlive it.
std::unique_ptr<Beregning> NyUdskriftsBeregning(TKunde& kunde, UdskriftsKoerselsLager& lager);

} // namespace kursvang
