#pragma once
// Danish number formatting (decimal comma, thousands point), independent of
// the process locale, and the one-digit rounding rule that goes with it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang {

/// Rounds `value` to `decimals` places by looking at one digit only: the first
/// digit after the point of value x 10^decimals (as a double). 5 or more rounds
/// away from zero, so 2.345 -> 2.35 but 1.005 -> 1.00 (1.005 x 100 is
/// 100.49999999999999). -0 comes back as 0. Decimals above 8 raise "RunError:255".
double RoundDec(int decimals, double value);

/// `value` rounded with RoundDec and written with exactly `decimals` decimals, a
/// decimal comma, and with `thousandSep` a point between groups of three digits
/// left of the comma. Width 0: no field; otherwise right-aligned in `width`
/// characters, or `width` "*" when it does not fit. Decimals above 8 raise "RunError:255".
std::string FormatReal(int width, int decimals, bool thousandSep, double value);

/// Width 0: the decimal text; otherwise right-aligned in `width` characters, or
/// `width` "*" when longer.
std::string FormatInt(std::int32_t value, int width);

/// The general text of a double: 15 significant digits, trailing zeros
/// dropped, decimal comma, never "-0". Fixed notation when the magnitude is at
/// least 0.00001 and the integer digits fit in 15 ("0,00005", "123456789012345"),
/// scientific otherwise ("1E-6", "1,5E-7", "1E15"). Every text of a double that
/// is not given a number of decimals is written with it.
std::string FloatToGeneralText(double value);

/// Room for the general text of any double.
using GeneralTextBuffer = std::array<char, 32>;
/// The same text, written into `buffer` (the answer points into it or at a
/// constant): an export writes a million of them.
std::string_view FloatToGeneralText(double value, GeneralTextBuffer& buffer);

/// 0 when -0.001 < value < 0.001, otherwise value.
double SnapToZero(double value);
double SnapToZeroDbl(double value);
inline std::int32_t MaxOf(std::int32_t a, std::int32_t b) {
    return a > b ? a : b;
}

} // namespace kursvang
