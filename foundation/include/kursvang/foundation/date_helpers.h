#pragma once
// Dates as the forms and the model share them: date-time values are days since
// 30-12-1899 with the time as fraction, 0 meaning no date. Two-digit years use
// the program's pivot (YearPivot, 1920). The date separator is "-" (Danish),
// never the process locale's.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang {

inline constexpr char kDateSeparator = '-';

// A 9-byte date field of the calculation records: "ddmmyyyy" and NUL, all NUL for no date.
using RecDate = std::array<char, 9>;

// ---- calendar ---------------------------------------------------------------
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// False for a day that does not exist (years 1 to 9999).
bool TryEncodeDate(int year, int month, int day, double& date);
// Raises kursvang::Exception "Invalid argument to date encode" for a day that does not exist.
double EncodeDate(int year, int month, int day);
// Day, month and year of the whole-day part of a date.
void DecodeDate(double date, int& year, int& month, int& day);
void DecodeTime(double date, int& hour, int& minute, int& second);
// The whole-day part (floor) of a date-time.
double DateOf(double dateTime);
// Today from the program clock, as a whole date.
double Today();

// ---- texts --------------------------------------------------------------------
bool IsDigitText(std::string_view text);
std::string RemoveChar(std::string_view text, char ch);
// A typed date of six digits (with or without separators at the 3rd and 6th
// characters) written with a four-digit year by `epoch`; other texts unchanged.
std::string ExpandTwoDigitYear(std::string_view text, int epoch);
bool IsValidDateText(std::string_view text);

// 0 valid, 1 length not 10, 2 not all digits, 3 the first six digits are no date.
int CheckCprNr(std::string_view text);

// ---- dates and texts ------------------------------------------------------------
// 0 when the text without ".", "-", "/" is not eight digits forming a number above 0;
// `def` when those digits form no date.
double StrToDateDef(std::string_view text, double def);
double StrToDateTimeDef(std::string_view dateText, std::string_view timeText, double def);
double DateInYear(std::string_view yearText, double date);
// Pictures: d dd m mm yy yyyy h hh n nn s ss (mm right after h/hh means minutes),
// "/" the date separator, ":" the time separator, text in quotes as it is.
std::string FormatDateTimeStr(std::string_view picture, double date);
std::string MonthText(double date);
// "dd-mm-yyyy" of the whole-day part of a date (day 0 is 30-12-1899): the date
// text of the exports, the logs and the messages.
std::string DateToDanishText(double date);
// The same text written into `buffer`, for a writer that puts out a date per
// line: the text written, which lives as long as the buffer.
using DanishDateBuffer = std::array<char, 32>;
std::string_view DateToDanishText(double date, DanishDateBuffer& buffer);
// "dd-mm-yyyy hh:nn:ss", the time of day rounded to the second.
std::string DateTimeToDanishText(double dateTime);
int YearOfDate(double date);
bool IsFirstOfMonth(double date);
// Same day and month one year later (whole date); 29 February goes to 28 February.
double IncOneYear(double date);
// Same day and month in the year (year of the date + year - 2016); 29 February
// into a year without one gives 28 February.
double MoveDateToYear(int year, double date);
bool IsAfterProgramYear(double date);
int GetPeriodNumber(int base, double date);
// 1 when B's day of the year is later than A's, -1 when earlier, 0 when equal.
int CompareDayOfYear(double a, double b);
// The income year of `reference` for the accounting year first..second counted
// as 2016. Day and month are compared as the calculation library does, so a
// leap year cannot move a date into the next income year.
int GetIndkomstAarOffset(double reference, double first, double second);
bool IsAdjacentMinute(double a, double b);

void DateToRecDate(double date, RecDate& field);
void DateToRecDate(double date, char* field); // 9 bytes
int TimeToRecTime(double dateTime);
// Raises kursvang::Exception when the field's digits form no date (day 32).
double RecDateToDate(const char* field); // 9 bytes
double RecDateToDate(const RecDate& field);

std::uint16_t DateToDayNumber(double date);
double DayNumberToDate(std::uint16_t dayNumber);

// Helpers of moving the master-data periods to another year.
int YearOfDateText(std::string_view text);
std::uint16_t ShiftDayNumberYears(std::uint16_t dayNumber, int years);
int YearsToTarget(std::uint16_t dayNumber, std::string_view yearText);

} // namespace kursvang
