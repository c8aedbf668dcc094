#pragma once
// The program year: the income year the customer files of this program are kept for.

namespace kursvang {

inline constexpr int kProgramAar = 2016;

} // namespace kursvang
