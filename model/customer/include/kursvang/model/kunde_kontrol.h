#pragma once
// The part of a customer's check that its securities and their movements
// make (TKunde::Validate runs it after the customer's own data): what makes
// the customer's figures wrong when it fails. The converter runs it alone:
// the customer's own data (names, CPR numbers) belong to the sibling tax
// program and never stop an export.

#include <cstdint>
#include <string>

namespace kursvang {

class TKunde;

/// The checks at `level` of the customer's shares, bonds and subgroups with
/// their movements; the first failure's text and field, false then.
bool ValidateVaerdipapirer(const TKunde& kunde, std::int32_t level, std::int32_t key, std::string& message,
                           std::int32_t& errorField);

} // namespace kursvang
