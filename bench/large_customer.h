#pragma once
// The large customer the benchmarks share: 500 shares with 200 movements each,
// the movements alternating between the two persons.

#include "kursvang/model/kunde.h"

#include <memory>

namespace kursvang::bench {

inline constexpr int kLargeShares = 500;
inline constexpr int kLargeMovementsPerShare = 200;

/// Builds the customer (registers the customer classes first). The caller
/// installs the model context its yearly records need.
std::unique_ptr<TKunde> MakeLargeCustomer();

} // namespace kursvang::bench
