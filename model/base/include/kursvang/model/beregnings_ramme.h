// What a calculation is asked about: the person whose figures it computes and the income years of the
// period. The caller says both; the calculation reads neither from the customer, so asking about another
// person or period never changes the customer.
#pragma once

#include "kursvang/model/enums.h"

#include <cstdint>
#include <optional>

namespace kursvang {

struct UdskriftsKoerselsLager;

struct BeregningsPeriode {
    // 0: none given; the library then takes the income year.
    std::int32_t fraAar = 0;
    std::int32_t tilAar = 0;

    // The years of two day numbers; day number 0 gives year 0.
    static BeregningsPeriode AfDatoer(double fraDato, double tilDato);

    friend bool operator==(const BeregningsPeriode&, const BeregningsPeriode&) = default;
};

struct BeregningsRamme {
    BeregningsRamme() = default;
    BeregningsRamme(std::uint8_t person_, BeregningsPeriode periode_,
                    std::optional<std::uint8_t> princip_ = std::nullopt,
                    UdskriftsKoerselsLager* udskriftsLager_ = nullptr)
        : person(person_)
        , periode(periode_)
        , princip(princip_)
        , udskriftsLager(udskriftsLager_) {}

    // 0 person 1, 1 person 2.
    std::uint8_t person = 0;
    BeregningsPeriode periode;
    // The accounting principle the figures are computed under (a notes report prints under the one its user
    // chose); none: the customer's own.
    std::optional<std::uint8_t> princip;
    // The store of the report run asking (beregning.h), not owned: its decimals and what the calculation
    // keeps for the run's hand-ins. None outside a run: the calculation reads the decimals setting as it is.
    UdskriftsKoerselsLager* udskriftsLager = nullptr;

    TPersonNavn PersonNavn() const { return person == 0 ? pPerson1 : pPerson2; }

    friend bool operator==(const BeregningsRamme&, const BeregningsRamme&) = default;
};

} // namespace kursvang
