#include "kursvang/foundation/number_format.h"

#include "kursvang/foundation/exception.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace kursvang {
namespace {

// Right-aligns a number in `width` characters; one too wide becomes stars.
void FitToWidth(std::string& text, int width) {
    if (width > 0) {
        const auto w = static_cast<std::size_t>(width);
        if (text.size() > w) {
            text.assign(w, '*');
        } else {
            text.insert(0, w - text.size(), ' ');
        }
    }
}

constexpr std::array<double, 9> kPowers = {1.0,      10.0,      100.0,      1000.0,     10000.0,
                                           100000.0, 1000000.0, 10000000.0, 100000000.0};

// `rounded` (a value RoundDec gave for `decimals`) with `decimals` digits after
// a point, as std::to_chars writes it. Below 10^15 hundred-millionths the
// double is the nearest one to its whole number of 10^-decimals, and that
// number's digits are the text: no general conversion is needed.
std::string FixedText(double rounded, int decimals) {
    const double scaled = rounded * kPowers[static_cast<std::size_t>(decimals)];
    if (!(std::fabs(scaled) < 1e15)) {
        std::array<char, 400> buf;
        const auto res =
            std::to_chars(buf.data(), buf.data() + buf.size(), rounded, std::chars_format::fixed, decimals);
        return std::string(buf.data(), res.ptr);
    }
    const long long whole = std::llround(scaled);
    unsigned long long rest = static_cast<unsigned long long>(whole < 0 ? -whole : whole);
    std::array<char, 32> buf;
    char* end = buf.data() + buf.size();
    char* p = end;
    for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (whole < 0)
        *--p = '-';
    return std::string(p, end);
}

// The general text of a finite value that is no whole number of at most 15
// digits: 15 correctly rounded significant digits, trailing zeros dropped.
std::string GeneralTextOfFraction(double value) {
    constexpr int kPrecision = 15;
    // 15 correctly rounded significant digits: d.dddddddddddddde±x
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kPrecision - 1);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    bool negative = false;
    if (!sci.empty() && sci.front() == '-') {
        negative = true;
        sci.remove_prefix(1);
    }
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+') {
        expText.remove_prefix(1);
    }
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    if (digits == "0") {
        return "0";
    }
    std::string out = negative ? "-" : "";
    // exponent is that of d.ddd; the integer part has exponent + 1 digits.
    if (exponent + 1 > kPrecision || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += ',';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent + 1);
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits);
            out += ',';
            out += digits.substr(intDigits);
        }
    } else {
        out += "0,";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

} // namespace

double RoundDec(int decimals, double value) {
    if (decimals < 0 || decimals > 8) {
        RaiseRunError(255);
    }
    const double f = kPowers[static_cast<std::size_t>(decimals)];
    volatile double product = value * f; // the product is taken as a double, never fused or widened
    double p = product;
    const double whole = std::trunc(p);
    const double digit = std::trunc((p - whole) * 10.0);
    if (digit >= 5.0) {
        p = whole + 1.0;
    } else if (digit <= -5.0) {
        p = whole - 1.0;
    }
    const double result = std::trunc(p) / f;
    return result == 0.0 ? 0.0 : result;
}

std::string FormatReal(int width, int decimals, bool thousandSep, double value) {
    std::string text = FixedText(RoundDec(decimals, value), decimals);
    if (text.size() > 32) {
        text.resize(32);
    }
    if (decimals > 0) {
        const auto dot = text.find('.');
        if (dot != std::string::npos) {
            text[dot] = ',';
        }
    }
    if (thousandSep) {
        const auto comma = text.find(',');
        std::size_t p = comma == std::string::npos ? text.size() + 1 : comma + 1; // 1-based
        while (p > 4) {
            p -= 3;
            if (text[p - 2] != '-') {
                text.insert(p - 1, 1, '.');
            }
        }
    }
    FitToWidth(text, width);
    if (text.size() > 64) {
        text.resize(64);
    }
    return text;
}

std::string FormatInt(std::int32_t value, int width) {
    std::string text = std::to_string(value);
    FitToWidth(text, width);
    return text;
}

double SnapToZero(double value) {
    return value > -0.001 && value < 0.001 ? 0.0 : value;
}
double SnapToZeroDbl(double value) {
    return SnapToZero(value);
}

std::string FloatToGeneralText(double value) {
    GeneralTextBuffer buffer;
    return std::string(FloatToGeneralText(value, buffer));
}

std::string_view FloatToGeneralText(double value, GeneralTextBuffer& buffer) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0"; // also for -0
    }
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        // A whole number of at most 15 digits is its own 15 significant digits:
        // quantities, years and round amounts, field after field of an export.
        const auto res =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<long long>(value));
        return {buffer.data(), static_cast<std::size_t>(res.ptr - buffer.data())};
    }
    const std::string text = GeneralTextOfFraction(value);
    const std::size_t size = std::min(text.size(), buffer.size());
    std::memcpy(buffer.data(), text.data(), size);
    return {buffer.data(), size};
}

} // namespace kursvang
