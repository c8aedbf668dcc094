#pragma once
// Numbers read from what other programs print (pdftotext's coordinates, a
// workbook's cells as openpyxl prints them) are C's: "123.45" whatever the
// locale the test runs under (the suite runs under a Danish one, where
// std::stod stops at the point).

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kursvang::test_support {

/// The number a text of C's notation holds ("-1234.5", "1e-05"); raises when it holds none.
inline double CNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        throw std::invalid_argument("not a number: " + std::string(text));
    return value;
}

} // namespace kursvang::test_support
