#pragma once
// Small text and file-name routines shared by every subsystem.
//
// Texts are UTF-8; lengths, widths and columns count characters (code
// points), which equal Windows-1252 bytes for every text the code page holds.
// Upper-casing and case-insensitive comparison use our own Windows-1252 table,
// never the process locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang {

// ---- Padding, overlay, trimming, splitting --------------------------------

std::string Spaces(int n);
std::string RepeatChar(char ch, int n);
/// "0" characters put in front up to `width` characters; unchanged when not shorter.
std::string LeftPadZero(std::string_view text, int width);
/// Blanks added on the right up to `len` characters.
std::string PadRight(std::string_view text, int len);
/// Blanks added on the left up to `len` characters.
std::string PadLeft(std::string_view text, int len);
/// `ch` added on the left up to `len` characters.
std::string PadLeftCh(std::string_view text, char ch, int len);
std::string ReplaceChar(std::string_view text, char oldCh, char newCh);
/// `insert` written over `text` from column `col` (1-based), extending with blanks first.
std::string OverlayText(std::string_view text, std::string_view insert, int col);
/// The part before the first `sep`; the whole text when `sep` does not occur.
std::string TextBefore(std::string_view text, std::string_view sep);
/// The part after the first `sep`; empty when `sep` does not occur.
std::string TextAfter(std::string_view text, std::string_view sep);
/// Without leading / trailing / both characters whose code is at most that of the blank.
std::string TrimLeading(std::string_view text);
std::string TrimTrailing(std::string_view text);
std::string TrimBoth(std::string_view text);
/// Cuts a text to at most `maxChars` characters.
std::string CutToChars(std::string_view text, std::size_t maxChars);

// ---- Case ---------------------------------------------------------------

/// Upper case by our Danish Windows-1252 table (æøå -> ÆØÅ); other characters unchanged.
std::string UpperStr(std::string_view text);
/// UpperStr of the text, or an empty text for nullptr.
std::string UpperOrEmpty(const std::string* text);
/// Compares two texts by their Windows-1252 bytes (unsigned byte order): <0, 0, >0.
int CompareCp1252(std::string_view a, std::string_view b);
/// As CompareCp1252 after upper-casing both.
int CompareTextCi(std::string_view a, std::string_view b);
/// True when the texts are equal apart from case.
bool SameTextCi(std::string_view a, std::string_view b);

// ---- Conversions ----------------------------------------------------------

std::string LongToStr(std::int64_t value);
/// ":" followed by the address in hexadecimal (trace texts only).
std::string PtrToHexStr(const void* address);
/// "TRUE" or "FALSE".
std::string BoolToText(bool value);

// ---- File names -----------------------------------------------------------

/// True when a search for `path` finds an entry: a file, a folder, or (with
/// "*" or "?" in the last part) any entry matching it, without regard to case.
bool FileFound(const std::string& path);
/// Erases the file; false on any error, never raises.
bool EraseFileOk(const std::string& fileName);
bool HasWildcard(std::string_view text);
/// Case-sensitive wildcard match: "*" any run (also none), "?" any one character.
bool MatchesWildcard(std::string_view name, std::string_view mask);
/// As MatchesWildcard, without regard to case (our Windows-1252 table).
bool MatchesWildcardCi(std::string_view name, std::string_view mask);
/// `name` with its extension replaced by `ext`, or ".ext" added when it has none.
std::string ForceFileExt(std::string_view name, std::string_view ext);
/// The extension without the dot; empty when there is none.
std::string FileExtOnly(std::string_view name);
/// The part after the last "\", "/" or ":".
std::string FileNameOnly(std::string_view path);
/// The folder part without its trailing separator; a root keeps it ("C:\", "/").
std::string FilePathOnly(std::string_view path);
/// `path` with a trailing separator added when missing ("\" for a Windows-style
/// path, "/" otherwise); an empty path stays empty.
std::string AddBackslash(std::string_view path);

} // namespace kursvang
