#pragma once
// The part of a customer's check that its securities and their movements
// make (TKunde::Validate runs it after the customer's own data), and the one
// check of them that stops an export: the customer's own data (names, CPR
// numbers) belong to the sibling tax program, and only a sale the holding
// does not cover makes the figures handed over wrong.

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

/// The one thing that keeps a customer's figures from the sibling tax program: a sale its holding does not
/// cover (more than the holding, or dated before the holding began), judged as the movement's own check
/// judges it. The first such sale's sentence, naming the security by code and name; none when every sale is
/// covered.
std::optional<std::string> UdaekketSalg(const TKunde& kunde);

} // namespace kursvang
