#pragma once
// Stateless helpers shared by the forms, panels and model: ISIN tests, screen
// scaling arithmetic, the field-type tables of the edit fields, e-mail and text
// tests, conversions of older code values and the customer-list switch.

#include <cstdint>
#include <string>

namespace kursvang {

bool IsValidIsin(const std::string& text);
// Raises kursvang::Exception for a country character that is no capital letter
// or a non-digit at positions 3 to 11. The last character is not read.
int CalcIsinCheckDigit(const std::string& text);

// Sets DpiFactor from the screen's pixels per inch: 1.0 and false below 97,
// else dpi / 96 and true.
bool GetDpiFactor(int pixelsPerInch);
// Pixels times DpiFactor, halves to even.
int ScaleByDpi(int pixels);
// Size times DpiFactor, halves away from zero, not below the minimum.
int ScaleSizeByDpi(int minimum, int size);

std::string BoolText(bool value); // "@@TRUE@@" / "@@FALSE@@"
int CountDecimals(const std::string& mask);
// Whether the spreadsheet export can run: always, with an empty path (the
// export writes the workbook itself).
bool GetExcelPath(std::string& path);
bool IsValidEmail(const std::string& text);
std::int32_t DigitsToInt(const std::string& text);
int MapSalgSkatIndex(int code);
int MapSalgSkatOblIndex(int code);
// "Indstillinger/Velkar.INI" below the program folder decides between the
// common setting Kundeliste/BrugKundeliste and its own key.
bool IsKundelisteUsed();
// Two decimals with the Danish decimal comma, whatever the locale.
std::string FormatFloat2Dec(double value);
std::string GetLastChar(const std::string& text);
std::string CutAtLastDot(const std::string& text);
std::string RemoveExtension(const std::string& text);
void EmptyCodeValue(std::string& text);

// Field types of the picture fields: data type and picture mask by code.
struct PictureFieldType {
    enum class DataType { Double, Integer, LongInteger, String };
    DataType dataType = DataType::Double;
    std::string mask; // empty: the field keeps its mask
    bool rightAlign = true;
    int decimalPlaces = 0;
    int maxLength = 0;
};
PictureFieldType PictureFieldTypeOf(int code);

// Text edit types: justification, upper case and length by code.
struct PBEditType {
    bool leftJustify = false;
    bool upperCase = false;
    int maxLength = 0; // 0: unchanged
};
PBEditType PBEditTypeOf(int code);

// Number edit types: integer digits, decimals, maximum length and sign by code.
struct PBNumEditType {
    bool known = false; // false: the edit keeps its digits and decimals
    int digits = 0;
    int decimals = 0;
    int maxLength = 0;
    bool isSigned = false;
};
PBNumEditType PBNumEditTypeOf(int code);

} // namespace kursvang
