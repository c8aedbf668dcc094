#pragma once
// How table cells write and read numbers: Danish form (decimal comma, thousands
// point), independent of the process locale.

#include <string>
#include <string_view>

namespace kursvang {

/// `value` as a cell shows it: first cut to 15 significant digits, then rounded
/// to `decimals` places with halves away from zero (so 1.005 gives "1,01" and
/// 2.675 gives "2,68", as the typed figures read), "," before the decimals and,
/// with `thousandSep`, "." between groups of three digits. Never "-0".
std::string FormatCellNumber(double value, int decimals, bool thousandSep);

/// Reads a typed number: optional blanks, an optional "-" or "+", digits with
/// optional "." thousands points, an optional "," and decimals. False (value
/// unchanged) for anything else, an empty text included.
bool ParseCellNumber(std::string_view text, double& value);

} // namespace kursvang
