#pragma once
// Legacy 16-bit day numbers: unsigned days since 1-1-1900 (day 0) in the
// Gregorian calendar, valid for the years 1900 to 2078; 65535 means "no date".
// A day number equals the date-time serial (days since 30-12-1899) minus 2.
//
// Also the date texts that go with them, and the packing of a CPR number into
// 32 bits. Nothing here depends on the process locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang {

inline constexpr std::uint16_t kNoDayNo = 65535;

/// A real calendar date with the year 1900 to 2078.
bool IsValidDMY(int day, int month, int year);
/// The day number of a valid date; kNoDayNo for an invalid one.
std::uint16_t DMYToDayNo(int day, int month, int year);
/// The calendar date of a day number.
void DayNoToDMY(std::uint16_t dayNo, int& day, int& month, int& year);
/// Today's day number (from the program clock); outside 0..65534 raises "RunError:255".
std::uint16_t TodayDayNo();

/// Day number <-> date-time serial (days since 30-12-1899).
inline double DayNoToDateTime(std::uint16_t dayNo) {
    return static_cast<double>(dayNo) + 2.0;
}

/// "DD<sep>MM<sep>YYYY" or "DD<sep>MM<sep>YY" (the first character of `sep`, or
/// none). An invalid date gives a run of "*" as long as the valid text would be.
std::string DMYToDateStr(int day, int month, int year, bool fourDigitYear, std::string_view sep);

/// Parses a date text: "01.02.16", "1.2.2016", "1 2 2016", "010216" and
/// "01022016" all give 1-2-2016. A two-digit year below `pivot` - 1900 lies in
/// the 2000s, otherwise in the 1900s. Invalid texts answer false with 0, 0, 0.
bool DateStrToDMY(std::string_view text, int& day, int& month, int& year, int pivot);
/// As above with the program's year pivot (1920 unless changed).
bool DateStrToDMY(std::string_view text, int& day, int& month, int& year);
/// The day number of a date text; kNoDayNo when it is not a valid date.
std::uint16_t DateStrToDayNo(std::string_view text);
/// The date text of a day number; kNoDayNo gives the asterisk field.
std::string DayNoToDateStr(std::uint16_t dayNo, std::string_view sep, bool fourDigitYear);
/// The day before the same calendar day one year later (1-1-2016 -> 31-12-2016,
/// 29-2-2016 -> 28-2-2017).
void AddYearLessOneDay(int day, int month, int year, int& outYear, int& outMonth, int& outDay);

/// The two-digit-year pivot (initially 1920). Thread-safe.
int YearPivot();
void SetYearPivot(int pivot);

/// Packs a ten-digit CPR number DDMMYYNNNN: the day number of the birth date
/// read as 19YY in the high 16 bits (0 when it is no date), the sequence number
/// in the low 16 bits. 29-02-00 is not a date in 1900, so it packs as the day
/// of 29-02-2000, which unpacks to the same digits.
std::uint32_t CprToPacked(std::string_view text);
/// "DDMMYY" of the high half followed by the low half as four digits.
std::string PackedToCpr(std::uint32_t packed);
/// The four-digit birth year by the century rule of the CPR register; 0 when none.
int CprBirthYear(std::string_view text);

} // namespace kursvang
