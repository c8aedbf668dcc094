#pragma once

#include <cstdint>

namespace kursvang {

/// Translates a municipality index (1 to 282, the position in the shared municipality list that
/// older master-data records store) into its municipality code. Indexes 301 and 302 are two
/// retired entries that still map to 400 and 411; every other index gives 9999.
std::int16_t MunicipalityIndexToCode(std::int16_t index);

/// The inverse of MunicipalityIndexToCode for every listed code (code 0 gives index 57). The
/// retired codes 400 and 411 give 191 and 57; every other code gives 9999.
std::int16_t MunicipalityCodeToIndex(std::int16_t code);

} // namespace kursvang
