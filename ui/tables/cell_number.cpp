/*
 * Turns doubles into Danish-style decimal text and back. Formatting takes the digits and the point
 * position from SignificantDigits, rounds them as characters in a string and adds separators and
 * sign last, so the rounding involves no binary arithmetic. Parsing rewrites the text into the
 * plain form std::from_chars reads and leaves the conversion to that.
 */
#include "kursvang/ui/tables/cell_number.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kursvang {

namespace {

// The decimal digits of |value| cut to 15 significant digits (correctly
// rounded), and the position of the decimal point: value = 0.d1d2... x 10^point.
void SignificantDigits(double value, std::string& digits, int& point) {
    char buf[64];
    // One digit before the point and 14 after make the 15; the cut turns the double just below
    // 1.005 back into 1.00500000000000.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = sci.find('e');
    digits.clear();
    for (char c : sci.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(e + 1);
    // std::from_chars takes no leading plus; with it the exponent of "e+03" would stay 0.
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // Scientific form has one digit before its point, 0.d1d2 has none: 1234.5 has exponent 3 and
    // point 4, 0.05 has -2 and -1.
    point = exponent + 1;
}

} // namespace

std::string FormatCellNumber(double value, int decimals, bool thousandSep) {
    if (decimals < 0)
        decimals = 0;
    // NaN and infinities must leave here, as their text has no exponent for SignificantDigits to
    // find.
    if (!std::isfinite(value))
        return value != value ? "NAN" : (value < 0 ? "-INF" : "INF");
    std::string intPart = "0";
    std::string fracPart(static_cast<std::size_t>(decimals), '0');
    bool negative = false;
    if (value != 0) {
        std::string digits;
        int point = 0;
        SignificantDigits(value, digits, point);
        // Place the digits on a fixed grid: `whole` digits before the point,
        // then the decimals and one more digit to round on.
        const int keep = point + decimals; // digits kept before rounding
        std::string grid;                  // the kept digits, most significant first
        int roundDigit = 0;
        // The first digit lies beyond the rounding place, as in 0.004 with one decimal (point -2,
        // keep -1), so the result is zero.
        if (keep < 0) {
            grid.clear();
        } else {
            for (int i = 0; i < keep; ++i)
                grid += i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
            if (keep < static_cast<int>(digits.size()))
                roundDigit = digits[static_cast<std::size_t>(keep)] - '0';
        }
        if (roundDigit >= 5) { // halves away from zero
            int i = static_cast<int>(grid.size()) - 1;
            // A carry runs left through nines: 9.995 with two decimals has grid "999", which
            // becomes "000" and then "1000", shown as 10,00.
            while (i >= 0 && grid[static_cast<std::size_t>(i)] == '9') {
                grid[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0)
                ++grid[static_cast<std::size_t>(i)];
            else
                grid.insert(grid.begin(), '1');
        }
        // Split into whole part and decimals (pad with leading zeros first).
        if (static_cast<int>(grid.size()) < decimals + 1)
            grid.insert(0, static_cast<std::size_t>(decimals + 1) - grid.size(), '0');
        // The padding ensures a whole digit: 0.05 with two decimals has grid "5", padded to "005"
        // and split into "0" and "05".
        intPart = grid.substr(0, grid.size() - static_cast<std::size_t>(decimals));
        fracPart = grid.substr(grid.size() - static_cast<std::size_t>(decimals));
        const auto nz = intPart.find_first_not_of('0');
        intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
        // The sign waits for the rounded digits, so -0.004 with two decimals gives 0,00 without a
        // minus.
        negative = value < 0 && (intPart != "0" || fracPart.find_first_not_of('0') != std::string::npos);
    }
    // Going from the right keeps the positions still to come valid: 1234567 gets points at 4 and
    // then 1.
    if (thousandSep)
        for (int p = static_cast<int>(intPart.size()) - 3; p > 0; p -= 3)
            intPart.insert(static_cast<std::size_t>(p), 1, '.');
    std::string out = negative ? "-" : "";
    out += intPart;
    if (decimals > 0) {
        out += ',';
        out += fracPart;
    }
    return out;
}

bool ParseCellNumber(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    bool digits = false, comma = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            digits = true;
        } else if (c == '.' && !comma) {
            continue; // thousands point
        } else if (c == ',' && !comma) {
            comma = true;
            plain += '.';
        } else {
            return false;
        }
    }
    // A lone sign, comma or point is refused here, while ",5" and "5," pass.
    if (!digits)
        return false;
    double v = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size())
        return false;
    value = v;
    return true;
}

} // namespace kursvang
