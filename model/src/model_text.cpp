#include "model_text.h"

#include "kursvang/foundation/cp1252.h"

#include <cmath>

namespace kursvang::model_text {

std::string FromWindows1252(const std::string& bytes) {
    return Cp1252ToUtf8(bytes);
}
std::string ToWindows1252(const std::string& utf8) {
    return Utf8ToCp1252(utf8);
}

// Day 0 is 30-12-1899; 1-1-1970 is day 25569. Proleptic Gregorian calendar.
void DecodeDayNumber(double date, int& year, int& month, int& day) {
    long z = static_cast<long>(std::floor(date)) - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

double EncodeDayNumber(int year, int month, int day) {
    const long y = year - (month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<double>(era * 146097 + doe - 719468 + 25569);
}

} // namespace kursvang::model_text
