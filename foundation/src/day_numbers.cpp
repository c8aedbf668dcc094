/*
 * Keeps dates as 16-bit day numbers counted from 1 January 1900 and converts them to and from
 * calendar parts, text and packed CPR numbers. Text is split and checked by DateStrToDMY, and
 * DMYToDayNo then makes the number; kNoDayNo stands for a date that cannot be expressed. Two-digit
 * years are read through one pivot shared by the whole program, except in the CPR conversions,
 * which have century rules of their own.
 */
#include "kursvang/foundation/day_numbers.h"

#include "kursvang/foundation/civil_days.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/text_utils.h"

#include <atomic>
#include <cmath>

namespace kursvang {
namespace {

// Atomic, so threads may read and set the pivot without a lock.
std::atomic<int> g_yearPivot{1920};

void CivilFromDays(long long z, int& day, int& month, int& year) {
    const CivilDate c = kursvang::CivilFromDays(z);
    day = c.day;
    month = c.month;
    year = static_cast<int>(c.year);
}

// Day number 0. Date serials count from 30-12-1899, so the same day has serial 2 and the two
// scales differ by 2.
const long long kDay0 = DaysFromCivil(1900, 1, 1);

// Needs no month test: DaysInMonth gives 0 for a month outside 1 to 12, and no day from 1 up
// passes that.
bool IsCivilDate(int day, int month, int year) {
    return day >= 1 && day <= DaysInMonth(year, month);
}

// At most nine digits, so the largest value, 999999999, fits in an int. `value` is untouched on
// failure.
bool ParseNumber(std::string_view s, int& value) {
    if (s.empty() || s.size() > 9) {
        return false;
    }
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

} // namespace

// The upper year keeps the numbers within 16 bits: 31-12-2078 is day 65378.
bool IsValidDMY(int day, int month, int year) {
    if (day < 1 || year < 1900 || year > 2078) {
        return false;
    }
    return IsCivilDate(day, month, year);
}

std::uint16_t DMYToDayNo(int day, int month, int year) {
    if (!IsValidDMY(day, month, year)) {
        return kNoDayNo;
    }
    return static_cast<std::uint16_t>(DaysFromCivil(year, month, day) - kDay0);
}

void DayNoToDMY(std::uint16_t dayNo, int& day, int& month, int& year) {
    CivilFromDays(kDay0 + dayNo, day, month, year);
}

// The 2 moves from the serial of the clock to the day number scale. A clock outside the range
// raises a run error, as there is no date to return.
std::uint16_t TodayDayNo() {
    const double dayNo = std::floor(NowDateTime()) - 2.0;
    if (dayNo < 0.0 || dayNo > 65534.0) {
        RaiseRunError(255);
    }
    return static_cast<std::uint16_t>(dayNo);
}

// Only the first character of `sep` is used, and an empty one gives no separators. An invalid date
// gives asterisks in the width of a real one, 10 for a four-digit year with separators, so columns
// keep their width.
std::string DMYToDateStr(int day, int month, int year, bool fourDigitYear, std::string_view sep) {
    const std::string s = sep.empty() ? std::string() : std::string(1, sep.front());
    if (!IsValidDMY(day, month, year)) {
        const std::size_t len = (fourDigitYear ? 8 : 6) + 2 * s.size();
        return std::string(len, '*');
    }
    const std::string y = fourDigitYear ? std::to_string(year) : TwoDigits(year % 100);
    return TwoDigits(day) + s + TwoDigits(month) + s + y;
}

// Reads day, month and year divided by dots or spaces, or as undivided digits. The outputs are 0
// whenever the result is false.
bool DateStrToDMY(std::string_view text, int& day, int& month, int& year, int pivot) {
    day = month = year = 0;
    if (text.size() > 10) {
        text = text.substr(0, 10);
    }
    if (text.size() < 6) {
        return false;
    }
    // Trimmed before spaces become dots; otherwise a leading space would give an empty day.
    std::string t = ReplaceChar(TrimBoth(text), ' ', '.');
    std::string_view dPart;
    std::string_view mPart;
    std::string_view yPart;
    const std::string_view v(t);
    const auto p1 = v.find('.');
    if (p1 != std::string_view::npos) {
        dPart = v.substr(0, p1);
        const auto p2 = v.find('.', p1 + 1);
        if (dPart.size() > 2 || p2 == std::string_view::npos) {
            return false;
        }
        mPart = v.substr(p1 + 1, p2 - p1 - 1);
        yPart = v.substr(p2 + 1);
        if (mPart.size() > 2 || yPart.size() > 4) {
            return false;
        }
    } else {
        // Without dots the parts stand at fixed places, so day and month need two digits each:
        // "311216" gives 31, 12 and 16.
        dPart = v.substr(0, 2);
        mPart = v.size() > 2 ? v.substr(2, 2) : std::string_view();
        yPart = v.size() > 4 ? v.substr(4, 4) : std::string_view();
    }
    int d = 0;
    int m = 0;
    int y = 0;
    if (!ParseNumber(dPart, d) || !ParseNumber(mPart, m) || !ParseNumber(yPart, y)) {
        return false;
    }
    // With pivot 1920 the limit is 20: 16 becomes 2016 and 20 becomes 1920. A pivot of 0 makes the
    // limit negative, so every two-digit year lands in the 1900s.
    if (y < 100) {
        y += y < pivot - 1900 ? 2000 : 1900;
    }
    if (!IsValidDMY(d, m, y)) {
        return false;
    }
    day = d;
    month = m;
    year = y;
    return true;
}

bool DateStrToDMY(std::string_view text, int& day, int& month, int& year) {
    return DateStrToDMY(text, day, month, year, YearPivot());
}

std::uint16_t DateStrToDayNo(std::string_view text) {
    int d = 0;
    int m = 0;
    int y = 0;
    if (!DateStrToDMY(text, d, m, y)) {
        return kNoDayNo;
    }
    return DMYToDayNo(d, m, y);
}

// For kNoDayNo the parts stay 0, which DMYToDateStr finds invalid and shows as asterisks.
std::string DayNoToDateStr(std::uint16_t dayNo, std::string_view sep, bool fourDigitYear) {
    int d = 0;
    int m = 0;
    int y = 0;
    if (dayNo != kNoDayNo) {
        DayNoToDMY(dayNo, d, m, y);
    }
    return DMYToDateStr(d, m, y, fourDigitYear, sep);
}

// The last day of a year that starts on the given day: 01-01-2016 gives 31-12-2016. When the day
// is missing a year later, the first of the next month is used, so 29-02-2016 gives 28-02-2017.
// The outputs are ordered year, month, day, the reverse of the inputs.
void AddYearLessOneDay(int day, int month, int year, int& outYear, int& outMonth, int& outDay) {
    long long next = IsCivilDate(day, month, year + 1)
                         ? DaysFromCivil(year + 1, month, day)
                         : DaysFromCivil(year + 1, month + 1 > 12 ? 12 : month + 1, 1);
    CivilFromDays(next - 1, outDay, outMonth, outYear);
}

int YearPivot() {
    return g_yearPivot.load();
}
void SetYearPivot(int pivot) {
    g_yearPivot.store(pivot);
}

// The day number goes in the upper 16 bits and the last four digits in the lower: "0201001234" is
// day 1, so 65536 + 1234 = 66770. An unreadable date or serial leaves its half 0.
std::uint32_t CprToPacked(std::string_view text) {
    if (text.size() > 10) {
        text = text.substr(0, 10);
    }
    int d = 0;
    int m = 0;
    int y = 0;
    std::uint32_t dayNo = 0;
    const std::string_view datePart = text.substr(0, std::min<std::size_t>(6, text.size()));
    // Pivot 0 reads every year as 19yy. PackedToCpr writes only two year digits, so the century
    // does not show there.
    if (DateStrToDMY(datePart, d, m, y, 0)) {
        dayNo = DMYToDayNo(d, m, y);
    } else if (datePart == "290200") {
        // Born 29-02-2000: no such day in 1900, so the 2000 date is the only one the digits can mean.
        dayNo = DMYToDayNo(29, 2, 2000);
    }
    int serial = 0;
    if (text.size() > 6 && !ParseNumber(text.substr(6), serial)) {
        serial = 0;
    }
    return (dayNo << 16) + static_cast<std::uint32_t>(serial & 0xFFFF);
}

// Turns 66770 back into "0201001234". The serial is padded to four digits because leading zeros
// are lost in the number.
std::string PackedToCpr(std::uint32_t packed) {
    const auto dayNo = static_cast<std::uint16_t>(packed >> 16);
    int d = 0;
    int m = 0;
    int y = 0;
    DayNoToDMY(dayNo, d, m, y);
    std::string serial = std::to_string(packed & 0xFFFF);
    return DMYToDateStr(d, m, y, false, "") + LeftPadZero(serial, 4);
}

namespace {

// Chooses the century from the seventh digit. 0 to 3 mean the 1900s; 4 and 9 mean 2000 to 2036 or
// 1937 to 1999; 5 to 8 mean 2000 to 2057 or 1858 to 1899. So year 40 is 1940 with a 4 but 2040
// with a 5.
int CprCenturyYear(std::string_view text, int yy) {
    int s = 0;
    if (text.size() > 6) {
        const std::string_view seq = text.substr(6, std::min<std::size_t>(4, text.size() - 6));
        if (!ParseNumber(seq, s)) {
            s = 0;
        }
    }
    if (s != 0) {
        const int c = text[6] - '0';
        if (c >= 0 && c <= 3) {
            return 1900 + yy;
        }
        if (c == 4 || c == 9) {
            return yy < 37 ? 2000 + yy : 1900 + yy;
        }
        return yy < 58 ? 2000 + yy : 1800 + yy;
    }
    // Without a usable sequence number, or with 0000, the limit is fixed at 20 and does not follow
    // YearPivot.
    return yy < 20 ? 2000 + yy : 1900 + yy;
}

} // namespace

// Returns 0 when the first six characters are not digits or form no date in the century found.
int CprBirthYear(std::string_view text) {
    int dd = 0;
    int mm = 0;
    int yy = 0;
    if (text.size() < 6 || !ParseNumber(text.substr(0, 2), dd) || !ParseNumber(text.substr(2, 2), mm) ||
        !ParseNumber(text.substr(4, 2), yy)) {
        return 0;
    }
    // The date is checked only once the century is known, so that 29 February
    // is valid exactly in the leap years the century rule gives.
    const int year = CprCenturyYear(text, yy);
    return IsCivilDate(dd, mm, year) ? year : 0;
}

} // namespace kursvang
