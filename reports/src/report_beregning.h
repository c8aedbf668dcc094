#pragma once
// The reports of figures ask the customer's calculation (kunde_tal.h), which reads the person and the period
// from the customer, so a report sets both before it asks.

#include "kursvang/model/kunde_tal.h"

#include <cstdint>

namespace kursvang {
class TKunde;
} // namespace kursvang

namespace kursvang::reports {

/// For one report run the customer's chosen person is the report's person; afterwards it is the one it
/// was, so the customer keeps the person its user chose.
class RapportPersonScope {
public:
    RapportPersonScope(TKunde& kunde, std::uint8_t person);
    ~RapportPersonScope();
    RapportPersonScope(const RapportPersonScope&) = delete;
    RapportPersonScope& operator=(const RapportPersonScope&) = delete;

private:
    TKunde& kunde_;
    std::uint8_t previous_;
};

} // namespace kursvang::reports
