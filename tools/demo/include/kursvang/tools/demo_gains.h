#pragma once
// The demo couple with sales in the income year 2016: the customer the gains
// result, its snapshot and the gain simulation are shown on.

#include "kursvang/model/kunde.h"

#include <memory>

namespace kursvang::tools {

/// The demo couple's three shares, each person selling a third of every
/// holding in May 2016, with a year-end price in every yearly record.
/// Registers the customer classes first, as a customer needs them.
std::unique_ptr<TKunde> MakeDemoCoupleWithSales2016();

} // namespace kursvang::tools
