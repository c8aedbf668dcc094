#include "text_bridge.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace kursvang::detail {

namespace {

// The exact decimal expansion of a double, rounded on its digits.
std::string roundedDigits(double value, int decimals, bool& negative) {
    negative = std::signbit(value);
    double a = std::fabs(value);
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, 400);
    std::string s(buf, res.ptr);
    const auto dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    frac.resize(static_cast<std::size_t>(decimals) + 1, '0');
    const bool up = frac.back() >= '5';
    frac.pop_back();
    std::string digits = intPart + frac;
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    return digits;
}

constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string roundDecText(double value, int decimals) {
    bool negative = false;
    std::string digits = roundedDigits(value, decimals, negative);
    const std::size_t intLen = digits.size() - static_cast<std::size_t>(decimals);
    std::string out = digits.substr(0, intLen);
    if (out.empty())
        out = "0";
    if (decimals > 0)
        out += "," + digits.substr(intLen);
    bool allZero = digits.find_first_not_of('0') == std::string::npos;
    if (negative && !allZero)
        out.insert(out.begin(), '-');
    return out;
}

double roundDec(double value, int decimals) {
    std::string t = roundDecText(value, decimals);
    for (char& c : t)
        if (c == ',')
            c = '.';
    double r = 0;
    std::from_chars(t.data(), t.data() + t.size(), r);
    return r;
}

void dayNumberToYmd(double dayNumber, int& year, int& month, int& day) {
    // Days from 1970-01-01: day number 25569 is 01-01-1970.
    long long z = static_cast<long long>(std::floor(dayNumber)) - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    y += (m <= 2);
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

double ymdToDayNumber(int year, int month, int day) {
    long long y = year - (month <= 2);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<double>(era * 146097 + doe - 719468 + 25569);
}

int yearOf(double dayNumber) {
    int y, m, d;
    dayNumberToYmd(dayNumber, y, m, d);
    return y;
}

std::string dayNumberText(double dayNumber) {
    int y, m, d;
    dayNumberToYmd(dayNumber, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d, m, y);
    return buf;
}

void dateToRecDate(double dayNumber, char* field) {
    std::memset(field, 0, 9);
    if (!(dayNumber > 0))
        return;
    int y, m, d;
    dayNumberToYmd(dayNumber, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%04d", d % 100, m, y % 10000);
    std::memcpy(field, buf, 8);
}

double recDateToDate(const char* field) {
    char text[9] = {};
    std::size_t n = 0;
    while (n < 8 && field[n] != '\0') {
        text[n] = field[n];
        ++n;
    }
    auto num = [&](std::size_t from, std::size_t len, int def) {
        if (from + len > n)
            return def;
        int v = 0;
        for (std::size_t i = from; i < from + len; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return def;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const int day = num(0, 2, 1);
    const int month = num(2, 2, 1);
    const int year = num(4, 4, 1900);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        throw std::invalid_argument("Ugyldig dato i beregningspost");
    // Dates before 9 April 1900 (an empty field reads as 1 January 1900) count as none.
    const double date = ymdToDayNumber(year, month, day);
    return date < 100 ? 0 : date;
}

int timeToRecTime(double dayNumber) {
    if (!(dayNumber > 0))
        return 0;
    const double frac = dayNumber - std::floor(dayNumber);
    const long long minutes = static_cast<long long>(std::floor(frac * 1440.0 + 1e-6));
    return static_cast<int>((minutes / 60) * 100 + minutes % 60);
}

std::string fromCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0xA0)
            appendUtf8(out, kHigh[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string toCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < utf8.size()) {
            cp = 0x10000;
            len = 4;
        } else {
            cp = '?';
            len = 1;
        }
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == cp) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        out += mapped;
    }
    return out;
}

void putRecText(std::string_view text, char* field, std::size_t size) {
    std::memset(field, 0, size);
    const std::string bytes = toCp1252(text);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), size - 1));
}

} // namespace kursvang::detail
