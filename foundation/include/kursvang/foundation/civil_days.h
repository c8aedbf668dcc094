#pragma once
// Civil dates (proleptic Gregorian) as counts of days, shared by the 16-bit day
// numbers, the date values counted from 30-12-1899, the clock, and any caller
// that turns day numbers into digits without a text routine.

namespace kursvang {

/// Date values count days from 30-12-1899; this is the value of 1-1-1970.
inline constexpr long long kDateOf1970 = 25569;

/// Days from 1-1-1970 to the civil date.
constexpr long long DaysFromCivil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    long long year;
    int month;
    int day;
};

/// The civil date `z` days after 1-1-1970.
constexpr CivilDate CivilFromDays(long long z) {
    z += 719468; // days since 1-3-0000
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

} // namespace kursvang
