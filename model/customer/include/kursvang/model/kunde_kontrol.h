#pragma once
// The part of a customer's check that its securities and their movements
// make (TKunde::Validate runs it after the customer's own data), and what of
// them stops an export: the customer's own data (names, CPR numbers) belong
// to the sibling tax program, and only the checks whose failure makes the
// figures handed over wrong stop it.

#include <cstdint>
#include <optional>
#include <string>

namespace kursvang {

class TKontrolKoersel;
class TKunde;

/// The checks at `level` of the customer's shares, bonds and subgroups with
/// their movements, in the check run `koersel` (its date); the first failure's text and field, false then.
bool ValidateVaerdipapirer(const TKunde& kunde, const TKontrolKoersel& koersel, std::int32_t level,
                           std::int32_t key, std::string& message, std::int32_t& errorField);

/// A sale the customer's holding does not cover (more than the holding, or dated before the holding began),
/// judged as the movement's own check judges it and counted as the calculation counts (a movement without a
/// date is none of the holding). The first such sale's sentence, naming the security by code and name; none
/// when every sale is covered.
std::optional<std::string> UdaekketSalg(const TKunde& kunde);

/// What keeps a customer's figures from the sibling tax program: a check of the securities and their
/// movements that the gains command runs and whose failure makes the figures wrong (an empty code, an invalid
/// kind of security, a bond without term date, value date, valid index or settlement price, a movement
/// without a date, negative costs, a sale or first movement the holding does not allow, a unit size of 0).
/// Each check is judged on its own, for every security and every movement, whatever another check gave; the
/// first failing check in the checks' order (Kontrol), at the first security where it fails (shares, then
/// bonds), is told as the security's kind, code and name and the check's message, and a sale beyond the
/// holding as UdaekketSalg tells it. None when every such check passes. Nothing of the customer is changed.
std::optional<std::string> FejlDerStopperEksporten(const TKunde& kunde);

} // namespace kursvang
