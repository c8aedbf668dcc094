#include "kursvang/foundation/number_format.h"

#include "kursvang/foundation/exception.h"

#include <array>
#include <charconv>
#include <cmath>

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

} // namespace

double RoundDec(int decimals, double value) {
    if (decimals < 0 || decimals > 8) {
        RaiseRunError(255);
    }
    static constexpr std::array<double, 9> kPowers = {1.0,      10.0,      100.0,      1000.0,     10000.0,
                                                      100000.0, 1000000.0, 10000000.0, 100000000.0};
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
    const double rounded = RoundDec(decimals, value);
    std::array<char, 400> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), rounded, std::chars_format::fixed, decimals);
    std::string text(buf.data(), res.ptr);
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

} // namespace kursvang
