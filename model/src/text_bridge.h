#pragma once
// Small text and date helpers the bridge and its log need at the library's boundary.

#include <string>
#include <string_view>

namespace kursvang::detail {

// Value rounded to Decimals places (halves away from zero on the decimal digit), decimal comma.
std::string roundDecText(double value, int decimals);
// Value rounded to Decimals places, halves away from zero on the decimal digit.
double roundDec(double value, int decimals);

// Day number (0 = 30-12-1899) as "dd-mm-yyyy".
std::string dayNumberText(double dayNumber);
// Calendar parts of a day number (its floor).
void dayNumberToYmd(double dayNumber, int& year, int& month, int& day);
// The day number of a calendar date.
double ymdToDayNumber(int year, int month, int day);
int yearOf(double dayNumber);

// A 9-byte library date: "ddmmyyyy" and NUL for a day number above 0, nine NULs otherwise.
void dateToRecDate(double dayNumber, char* field);
// The day number of a 9-byte library date; 0 when its year is below 100 (an empty field).
double recDateToDate(const char* field);
// hours * 100 + minutes of a day number; 0 when it is not above 0.
int timeToRecTime(double dayNumber);

// Windows-1252 <-> UTF-8.
std::string fromCp1252(std::string_view bytes);
std::string toCp1252(std::string_view utf8);

// Copies Text (UTF-8) into a record text field of Size bytes as Windows-1252, cut to Size - 1 bytes and
// NUL-terminated.
void putRecText(std::string_view text, char* field, std::size_t size);

} // namespace kursvang::detail
