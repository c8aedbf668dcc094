/*
 * Assorted checks, conversions and lookups: ISIN and e-mail tests, screen scaling, file-name
 * cutting and tables of field formats. Most work on their arguments alone. GetDpiFactor stores the
 * scale that ScaleByDpi and ScaleSizeByDpi read, so it has to run before them, and
 * IsKundelisteUsed reads the settings. The format tables turn a numeric code into masks, digit
 * counts and length limits.
 */
#include "kursvang/foundation/app_utils.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kursvang {

// Tests the shape only and does not compare the check digit. Lower-case letters pass here but make
// CalcIsinCheckDigit throw.
bool IsValidIsin(const std::string& text) {
    if (text.size() != 12)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// Leaves out the last character, the place of the check digit itself, and returns what the sum
// lacks to a multiple of ten. The first two places must be upper-case letters and the rest digits,
// or it throws. For "DK0010000009", D gives 5, K gives 4 and the 1 in place 5 doubles to 2: sum
// 11, answer 9.
int CalcIsinCheckDigit(const std::string& text) {
    int sum = 0;
    for (std::size_t p = 1; p < text.size(); ++p) {
        char c = text[p - 1];
        if (p <= 2) {
            if (c < 'A' || c > 'Z')
                throw Exception("'" + std::string(1, c) + "' is not a valid integer value");
            // A counts as 10 and Z as 35. The tens digit is doubled and the units digit is not: D
            // is 13, so 3 + 2 * 1 = 5.
            int v = c - 55;
            sum += v % 10 + 2 * (v / 10);
        } else {
            if (c < '0' || c > '9')
                throw Exception("'" + std::string(1, c) + "' is not a valid integer value");
            int digit = c - '0';
            if (p % 2 == 1) {
                int doubled = digit * 2;
                sum += doubled / 10 + doubled % 10;
            } else {
                sum += digit;
            }
        }
    }
    int result = 10 - sum % 10;
    return result == 10 ? 0 : result;
}

bool GetDpiFactor(int pixelsPerInch) {
    // Reset first, so that an earlier factor does not survive a screen of 96 or less. A value of
    // 120 gives 1.25.
    SetDpiFactor(1.0);
    if (pixelsPerInch < 97)
        return false;
    SetDpiFactor(pixelsPerInch / 96.0);
    return true;
}

int ScaleByDpi(int pixels) {
    // Halves to even, as the platform's rounding of screen sizes.
    return static_cast<int>(std::nearbyint(pixels * DpiFactor()));
}

// Rounds halves away from zero, unlike ScaleByDpi: 3 at a factor of 1.5 gives 5 here but 4 there.
// The minimum itself is not scaled.
int ScaleSizeByDpi(int minimum, int size) {
    double scaled = size * DpiFactor();
    int rounded = static_cast<int>(scaled < 0 ? -std::floor(-scaled + 0.5) : std::floor(scaled + 0.5));
    return rounded < minimum ? minimum : rounded;
}

std::string BoolText(bool value) {
    return value ? "@@TRUE@@" : "@@FALSE@@";
}

int CountDecimals(const std::string& mask) {
    auto dot = mask.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(mask.size() - dot - 1);
}

bool GetExcelPath(std::string& path) {
    // The spreadsheet export writes its workbooks itself: no outside program
    // is needed, so the export is always available and no path is named.
    path.clear();
    return true;
}

bool IsValidEmail(const std::string& text) {
    std::string t = TrimBoth(text);
    auto at = t.find('@');
    if (at == std::string::npos || at < 1)
        return false;
    auto dot = t.find('.', at + 2);
    return dot != std::string::npos && dot + 1 < t.size();
}

std::int32_t DigitsToInt(const std::string& text) {
    if (text.empty())
        return 0;
    for (char c : text)
        if (c < '0' || c > '9')
            return 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // More than ten characters throw whatever their value, leading zeros included. The largest
    // value accepted is 2147483647.
    if (text.size() > 10 || v > INT32_MAX)
        throw Exception("'" + text + "' is not a valid integer value");
    return static_cast<std::int32_t>(v);
}

// Codes 4, 6, 7 and every unlisted code, 3 among them, share index 3; code 5 moves down by one and
// codes 8 to 11 by three.
int MapSalgSkatIndex(int code) {
    switch (code) {
    case 0:
    case 1:
    case 2:
        return code;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
    case 7:
        return 3;
    case 8:
        return 5;
    case 9:
        return 6;
    case 10:
        return 7;
    case 11:
        return 8;
    default:
        return 3;
    }
}

// Differs from MapSalgSkatIndex for codes 4 to 11: 4 to 8 keep their own number, 9 joins 4, and 10
// and 11 give 3.
int MapSalgSkatOblIndex(int code) {
    switch (code) {
    case 0:
    case 1:
    case 2:
        return code;
    case 4:
        return 4;
    case 5:
        return 5;
    case 6:
    case 7:
        return code;
    case 8:
        return 8;
    case 9:
        return 4;
    case 10:
    case 11:
        return 3;
    default:
        return 3;
    }
}

bool IsKundelisteUsed() {
    std::string file = ProgramFolder() + "Indstillinger/Velkar.INI";
    // This switch decides where the choice is read: through ReadBoolSetting when it is true, which
    // is also the default passed, otherwise from the INI file alone.
    if (IniReadBool(file, "Kundeliste", "VaelgBrugKundeliste", true))
        return ReadBoolSetting(0, "", 0, "Kundeliste", "BrugKundeliste", file, "Kundeliste", "BrugKundeliste",
                               false, true);
    return IniReadBool(file, "Kundeliste", "BrugKundeliste", true);
}

std::string FormatFloat2Dec(double value) {
    return FormatReal(0, 2, false, value);
}

std::string GetLastChar(const std::string& text) {
    if (text.empty())
        return {};
    std::size_t i = text.size() - 1;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so "kø" gives a whole
    // "ø".
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    return text.substr(i);
}

std::string CutAtLastDot(const std::string& text) {
    auto dot = text.rfind('.');
    if (dot == std::string::npos)
        return {};
    return text.substr(0, std::min<std::size_t>(dot, 76));
}

std::string RemoveExtension(const std::string& text) {
    auto dot = text.find('.');
    if (dot == std::string::npos)
        return text;
    // Takes out the first dot with up to three bytes after it and joins on the rest:
    // "kurs.txt.bak" becomes "kurs.bak".
    return text.substr(0, dot) + (dot + 4 < text.size() ? text.substr(dot + 4) : std::string());
}

void EmptyCodeValue(std::string& text) {
    text.clear();
}

PictureFieldType PictureFieldTypeOf(int code) {
    using DT = PictureFieldType::DataType;
    PictureFieldType t;
    // A row serves up to two codes, with -1 filling an unused place. No other code stands in two
    // rows, so the search need not stop at a hit.
    struct Row {
        int codes[2];
        DT type;
        const char* mask;
    };
    static const Row rows[] = {
        {{3, 27}, DT::Double, "99,999,999.99"},
        {{4, 28}, DT::Double, "99,999,999.9999"},
        {{5, -1}, DT::Double, "99,999,999.99999"},
        {{6, 31}, DT::Double, "999,999,999,999.99"},
        {{7, 26}, DT::Double, "99,999,999"},
        {{8, 22}, DT::Double, "999.99"},
        {{9, -1}, DT::Integer, "i,iii"},
        {{10, -1}, DT::LongInteger, "i,iii,iii"},
        {{11, -1}, DT::Double, "iii,iii,iii,iii"},
        {{12, -1}, DT::Double, "iii,iii,iii.ii"},
        {{13, -1}, DT::LongInteger, "iii,iii,iii,iii.ii"},
        {{14, -1}, DT::Double, "ii,iii,iii,iii.ii"},
        {{15, -1}, DT::LongInteger, "999"},
        {{16, -1}, DT::LongInteger, "9,999"},
        {{17, -1}, DT::LongInteger, "9,999,999"},
        {{18, 25}, DT::Double, "9,999,999.99"},
        {{19, -1}, DT::LongInteger, "999,999,999"},
        {{20, -1}, DT::Double, "99"},
        {{21, -1}, DT::Double, "99.99"},
        {{23, -1}, DT::Double, "999.999"},
        {{24, -1}, DT::Double, "9,999.99"},
        {{29, -1}, DT::Double, "9,999,999,999.99"},
        {{30, -1}, DT::Double, "999,999,999,999"},
    };
    for (const auto& r : rows)
        if (r.codes[0] == code || r.codes[1] == code) {
            t.dataType = r.type;
            t.mask = r.mask;
        }
    t.decimalPlaces = CountDecimals(t.mask);
    if (code >= 0 && code <= 2) {
        t.dataType = DT::String;
        t.rightAlign = false;
        t.mask = code == 0 ? "AAA" : code == 1 ? "XXXXXXXXXXXX" : "XXXXXXXXX";
    }
    // Taken last, when the text masks of codes 0 to 2 are in place. Separators count too:
    // "99,999,999.99" gives 13.
    t.maxLength = static_cast<int>(t.mask.size());
    return t;
}

PBEditType PBEditTypeOf(int code) {
    switch (code) {
    case 0:
        return {true, true, 3};
    case 1:
        return {true, true, 12};
    case 2:
        return {true, false, 9};
    case 3:
        return {true, false, 30};
    default:
        return {};
    }
}

PBNumEditType PBNumEditTypeOf(int code) {
    struct Row {
        int codes[2];
        int digits, decimals;
    };
    static const Row rows[] = {
        {{4, 30}, 8, 2},   {{5, 31}, 8, 4},   {{6, -1}, 8, 5},  {{7, 35}, 12, 2}, {{9, 24}, 3, 2},
        {{16, 22}, 2, 0},  {{17, -1}, 3, 0},  {{23, -1}, 2, 2}, {{25, -1}, 3, 3}, {{26, -1}, 4, 0},
        {{27, -1}, 4, 2},  {{28, -1}, 7, 2},  {{29, -1}, 8, 0}, {{32, -1}, 9, 2}, {{33, -1}, 10, 2},
        {{34, -1}, 12, 0}, {{36, -1}, 12, 2},
    };
    PBNumEditType t;
    for (const auto& r : rows)
        if (r.codes[0] == code || r.codes[1] == code) {
            t.known = true;
            t.digits = r.digits;
            t.decimals = r.decimals;
            // Adds room for thousands separators and for the decimal point with its decimals: 8
            // digits and 2 decimals give 8 + 2 + 3 = 13.
            t.maxLength =
                r.digits + (r.digits > 3 ? r.digits / 3 : 0) + (r.decimals > 0 ? r.decimals + 1 : 0);
            t.isSigned = code == 36;
        }
    return t;
}

} // namespace kursvang
