#pragma once
// The large customer the benchmarks share: the demo generator's large couple,
// 500 shares with 200 movements each, the movements alternating between the
// two persons, with its yearly records brought up to date.

#include "kursvang/model/kunde.h"
#include "kursvang/tools/demo_data.h"

#include <memory>

namespace kursvang::bench {

inline constexpr int kLargeShares = 500;
inline constexpr int kLargeMovementsPerShare = 200;

/// Builds the customer (registers the customer classes first). The caller
/// installs the model context its yearly records need.
inline std::unique_ptr<TKunde> MakeLargeCustomer() {
    RegisterKundeClasses();
    auto k = tools::MakeLargeKunde(kLargeShares, kLargeMovementsPerShare);
    k->OpdaterAarligOplAktier();
    return k;
}

} // namespace kursvang::bench
