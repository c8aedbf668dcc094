/*
 * Passes text and date conversions straight on to the foundation's Windows-1252 and calendar
 * routines; the model's sources reach them through these names, and no logic is added here.
 */
#include "model_text.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"

namespace kursvang::model_text {

std::string FromWindows1252(const std::string& bytes) {
    return Cp1252ToUtf8(bytes);
}
std::string ToWindows1252(const std::string& utf8) {
    return Utf8ToCp1252(utf8);
}

void DecodeDayNumber(double date, int& year, int& month, int& day) {
    DecodeDate(date, year, month, day);
}

double EncodeDayNumber(int year, int month, int day) {
    return EncodeDate(year, month, day);
}

} // namespace kursvang::model_text
