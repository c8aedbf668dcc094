#pragma once
// Windows-1252 at every byte boundary, UTF-8 inside.
//
// Every byte survives a round trip: the five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081, U+008D, U+008F,
// U+0090, U+009D and back. Characters outside Windows-1252, and malformed
// UTF-8, become "?".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang {

/// Converts Windows-1252 bytes to UTF-8.
std::string Cp1252ToUtf8(std::string_view cp1252);
/// Converts UTF-8 to Windows-1252 bytes; characters outside the code page become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
/// The same in the text's own room (a character never takes more bytes in
/// Windows-1252 than in UTF-8): a document of tens of megabytes is not held twice.
void Utf8ToCp1252InPlace(std::string& text);
/// The same for `size` bytes at `text`; answers the size after.
std::size_t Utf8ToCp1252InPlace(char* text, std::size_t size);

/// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);
/// The Windows-1252 byte of a code point, or -1 when the code page has none.
int CodePointToCp1252(char32_t cp);

/// Upper case of one Windows-1252 byte by our Danish table (a-z, æøå and the
/// other Latin-1 letters, š œ ž ÿ). ß and µ have no upper case here.
unsigned char Cp1252Upper(unsigned char byte);

/// Decodes UTF-8 into code points; malformed sequences give U+FFFD.
std::u32string Utf8ToU32(std::string_view utf8);
/// Encodes code points as UTF-8.
std::string U32ToUtf8(std::u32string_view text);
/// Number of characters (code points) in a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

} // namespace kursvang
