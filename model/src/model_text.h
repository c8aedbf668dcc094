// Small text and date helpers shared by the model's sources.
#pragma once

#include <string>

namespace kursvang::model_text {

std::string FromWindows1252(const std::string& bytes);
std::string ToWindows1252(const std::string& utf8);

// Year, month and day of a day number counted from 30-12-1899 (its time ignored).
void DecodeDayNumber(double date, int& year, int& month, int& day);
// The day number of a calendar date.
double EncodeDayNumber(int year, int month, int day);

} // namespace kursvang::model_text
