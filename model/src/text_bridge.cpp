/*
 * Gives the bridge plain functions over the foundation's rounding, date and code page routines.
 * The calendar readers share dayNumberToYmd, and putRecText builds on toCp1252 to fill fixed-size
 * record fields.
 */
#include "text_bridge.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kursvang::detail {

std::string roundDecText(double value, int decimals) {
    return FormatReal(0, decimals, false, value);
}

double roundDec(double value, int decimals) {
    return RoundDec(decimals, value);
}

void dayNumberToYmd(double dayNumber, int& year, int& month, int& day) {
    // The floor drops the time of day and also takes negative numbers down to their own day: -0.25
    // belongs to day -1.
    DecodeDate(std::floor(dayNumber), year, month, day);
}

double ymdToDayNumber(int year, int month, int day) {
    return EncodeDate(year, month, day);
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
    DateToRecDate(dayNumber, field);
}

double recDateToDate(const char* field) {
    return RecDateToDate(field);
}

int timeToRecTime(double dayNumber) {
    return TimeToRecTime(dayNumber);
}

std::string fromCp1252(std::string_view bytes) {
    return Cp1252ToUtf8(bytes);
}

std::string toCp1252(std::string_view utf8) {
    return Utf8ToCp1252(utf8);
}

void putRecText(std::string_view text, char* field, std::size_t size) {
    // Clearing the whole field first supplies the final NUL and leaves no old bytes behind the
    // text. Size must be at least 1.
    std::memset(field, 0, size);
    const std::string bytes = toCp1252(text);
    // The cut counts converted bytes, so a 5-byte field takes four Windows-1252 characters.
    std::memcpy(field, bytes.data(), std::min(bytes.size(), size - 1));
}

} // namespace kursvang::detail
