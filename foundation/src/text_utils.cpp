/*
 * Text helpers for UTF-8 strings: padding, cutting, case, comparison, wildcard masks and the
 * splitting of file paths. Functions that count or replace characters go through UTF-32, so that a
 * letter of several bytes counts as one, while case and ordering go through code page 1252.
 * Wildcard matching runs from MatchesWildcardCi, which upper-cases both sides, through
 * MatchesWildcard to a memoised recursion. The path functions accept both slash styles and work on
 * the text alone; only FileFound and EraseFileOk touch the disk.
 */
#include "kursvang/foundation/text_utils.h"

#include "kursvang/foundation/cp1252.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace kursvang {
namespace {

std::size_t Chars(std::string_view s) {
    return Utf8Length(s);
}

std::string PadWith(std::string_view text, char ch, int len, bool left) {
    // Width is counted in characters: "æb" is three bytes but two characters, so a len of 4 adds
    // two. The signed type lets a negative len compare correctly and return the text unchanged.
    const auto n = static_cast<long long>(Chars(text));
    if (n >= len) {
        return std::string(text);
    }
    const std::string pad(static_cast<std::size_t>(len - n), ch);
    return left ? pad + std::string(text) : std::string(text) + pad;
}

bool IsSep(char c) {
    return c == '\\' || c == '/' || c == ':';
}

// Follows the rule literally, with a memo so that masks with many asterisks stay cheap:
// a remaining mask of exactly one "*" matches anything; a used-up name matches only a
// used-up mask; "*" first matches nothing, then eats one character and stays in place.
bool MatchAt(std::u32string_view name, std::u32string_view mask, std::size_t n, std::size_t m,
             std::vector<signed char>& memo) {
    // The memo is a flat table with one row per name position and mask.size() + 1 columns. A slot
    // holds -1 while unknown, then 0 or 1, so each pair of positions is worked out once.
    signed char& slot = memo[n * (mask.size() + 1) + m];
    if (slot >= 0) {
        return slot != 0;
    }
    bool result = false;
    if (mask.size() - m == 1 && mask[m] == U'*') {
        result = true;
    } else if (n == name.size()) {
        // Reached with a used-up name and anything but a single "*" left. So "a" matches "a*" but
        // not "a**".
        result = m == mask.size();
    } else if (m == mask.size()) {
        result = false;
    } else if (mask[m] == U'*') {
        result = MatchAt(name, mask, n, m + 1, memo) || MatchAt(name, mask, n + 1, m, memo);
    } else if (mask[m] == U'?' || mask[m] == name[n]) {
        result = MatchAt(name, mask, n + 1, m + 1, memo);
    }
    slot = result ? 1 : 0;
    return result;
}

bool MatchU32(std::u32string_view name, std::u32string_view mask) {
    // The extra row and column stand for a used-up name and a used-up mask, positions the
    // recursion really visits.
    std::vector<signed char> memo((name.size() + 1) * (mask.size() + 1), -1);
    return MatchAt(name, mask, 0, 0, memo);
}

} // namespace

std::string Spaces(int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

std::string RepeatChar(char ch, int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), ch) : std::string();
}

std::string LeftPadZero(std::string_view text, int width) {
    return PadWith(text, '0', width, true);
}
std::string PadRight(std::string_view text, int len) {
    return PadWith(text, ' ', len, false);
}
std::string PadLeft(std::string_view text, int len) {
    return PadWith(text, ' ', len, true);
}
std::string PadLeftCh(std::string_view text, char ch, int len) {
    return PadWith(text, ch, len, true);
}

std::string ReplaceChar(std::string_view text, char oldCh, char newCh) {
    std::string s(text);
    std::replace(s.begin(), s.end(), oldCh, newCh);
    return s;
}

std::string OverlayText(std::string_view text, std::string_view insert, int col) {
    if (col < 1) {
        col = 1;
    }
    std::u32string t = Utf8ToU32(text);
    const std::u32string ins = Utf8ToU32(insert);
    // col counts from 1. Laying "XY" over "abc" at col 5 gives start 4; the text is widened with
    // spaces to 6 characters and becomes "abc XY".
    const std::size_t start = static_cast<std::size_t>(col - 1);
    if (t.size() < start + ins.size()) {
        t.resize(start + ins.size(), U' ');
    }
    std::copy(ins.begin(), ins.end(), t.begin() + static_cast<std::ptrdiff_t>(start));
    return U32ToUtf8(t);
}

std::string TextBefore(std::string_view text, std::string_view sep) {
    // An empty separator counts as not found, since find would otherwise report it at position 0.
    // Without a separator TextBefore returns the whole text and TextAfter nothing; "a=b=c" splits
    // at the first "=" into "a" and "b=c".
    const auto p = sep.empty() ? std::string_view::npos : text.find(sep);
    return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

std::string TextAfter(std::string_view text, std::string_view sep) {
    const auto p = sep.empty() ? std::string_view::npos : text.find(sep);
    return p == std::string_view::npos ? std::string() : std::string(text.substr(p + sep.size()));
}

std::string TrimLeading(std::string_view text) {
    std::size_t i = 0;
    // Control characters are trimmed along with spaces. The unsigned cast matters: where char is
    // signed, the bytes of a letter such as "ø" are negative and would be trimmed too.
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') {
        ++i;
    }
    return std::string(text.substr(i));
}

std::string TrimTrailing(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= ' ') {
        --n;
    }
    return std::string(text.substr(0, n));
}

std::string TrimBoth(std::string_view text) {
    return TrimTrailing(TrimLeading(text));
}

std::string CutToChars(std::string_view text, std::size_t maxChars) {
    std::u32string t = Utf8ToU32(text);
    if (t.size() <= maxChars) {
        return std::string(text);
    }
    t.resize(maxChars);
    return U32ToUtf8(t);
}

std::string UpperStr(std::string_view text) {
    std::u32string t = Utf8ToU32(text);
    for (char32_t& cp : t) {
        const int b = CodePointToCp1252(cp);
        // A character with no place in the code page gives a negative value and is kept as it is.
        if (b >= 0) {
            cp = Cp1252ToCodePoint(Cp1252Upper(static_cast<unsigned char>(b)));
        }
    }
    return U32ToUtf8(t);
}

std::string UpperOrEmpty(const std::string* text) {
    return text ? UpperStr(*text) : std::string();
}

// Orders by code page byte value, compared unsigned so that accented letters come after ASCII.
// When one text is the beginning of the other, the shorter comes first.
int CompareCp1252(std::string_view a, std::string_view b) {
    const std::string x = Utf8ToCp1252(a);
    const std::string y = Utf8ToCp1252(b);
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto cx = static_cast<unsigned char>(x[i]);
        const auto cy = static_cast<unsigned char>(y[i]);
        if (cx != cy) {
            return cx < cy ? -1 : 1;
        }
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

int CompareTextCi(std::string_view a, std::string_view b) {
    return CompareCp1252(UpperStr(a), UpperStr(b));
}

bool SameTextCi(std::string_view a, std::string_view b) {
    // Plain ASCII, as nearly every key and section name is, compares without
    // building upper-case copies: the settings readers compare every line.
    const auto ascii = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(a) && ascii(b)) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        // The sizes must be compared first: this form of std::equal reads as many characters from
        // b as a has.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                  [&](char x, char y) { return upper(x) == upper(y); });
    }
    return CompareTextCi(a, b) == 0;
}

std::string LongToStr(std::int64_t value) {
    return std::to_string(value);
}

std::string PtrToHexStr(const void* address) {
    char buf[32];
    std::snprintf(buf, sizeof buf, ":%0*llX", static_cast<int>(sizeof(void*) * 2),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    return buf;
}

std::string BoolToText(bool value) {
    return value ? "TRUE" : "FALSE";
}

bool FileFound(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string name = FileNameOnly(path);
    if (!HasWildcard(name)) {
        return !path.empty() && fs::exists(fs::path(path), ec);
    }
    std::string folder = path.substr(0, path.size() - name.size());
    if (folder.empty()) {
        folder = ".";
    }
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return false;
    }
    for (const auto& entry : it) {
        if (MatchesWildcardCi(entry.path().filename().string(), name)) {
            return true;
        }
    }
    return false;
}

bool EraseFileOk(const std::string& fileName) {
    std::error_code ec;
    // Directories are refused first because remove would delete an empty one. A file that does not
    // exist also gives false.
    if (std::filesystem::is_directory(fileName, ec)) {
        return false;
    }
    return std::filesystem::remove(fileName, ec) && !ec;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchesWildcard(std::string_view name, std::string_view mask) {
    return MatchU32(Utf8ToU32(name), Utf8ToU32(mask));
}

bool MatchesWildcardCi(std::string_view name, std::string_view mask) {
    return MatchesWildcard(UpperStr(name), UpperStr(mask));
}

std::string FileExtOnly(std::string_view name) {
    const std::string file = FileNameOnly(name);
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

std::string ForceFileExt(std::string_view name, std::string_view ext) {
    const std::string file = FileNameOnly(name);
    const auto dot = file.rfind('.');
    std::string base(name);
    if (dot != std::string::npos) {
        // Cuts from the last dot of the file name, so a dot in a folder is left alone:
        // "v1.2/report.txt" is 15 long, loses 4 and with "pdf" becomes "v1.2/report.pdf". ext
        // comes without its dot.
        base.resize(name.size() - (file.size() - dot));
    }
    return base + "." + std::string(ext);
}

std::string FileNameOnly(std::string_view path) {
    std::size_t i = path.size();
    while (i > 0 && !IsSep(path[i - 1])) {
        --i;
    }
    return std::string(path.substr(i));
}

std::string FilePathOnly(std::string_view path) {
    std::size_t i = path.size();
    while (i > 0 && !IsSep(path[i - 1])) {
        --i;
    }
    if (i == 0) {
        return {};
    }
    std::string_view folder = path.substr(0, i); // ends with the separator
    // Roots keep their separator, as "/" and "C:\" would mean something else without it.
    // "/etc/hosts" gives "/etc", but "/hosts" gives "/".
    const bool isRoot = folder.size() == 1 || (folder.size() == 3 && folder[1] == ':') ||
                        (folder.size() == 2 && folder[1] == ':');
    if (isRoot || folder.back() == ':') {
        return std::string(folder);
    }
    return std::string(folder.substr(0, folder.size() - 1));
}

std::string AddBackslash(std::string_view path) {
    // An empty path stays empty, so a name appended to it remains relative instead of landing in
    // the root.
    if (path.empty()) {
        return {};
    }
    const char last = path.back();
    if (last == '\\' || last == '/') {
        return std::string(path);
    }
    // The separator follows the style already in the path: "C:\data" and a bare "C:" get a
    // backslash, everything else a slash.
    const bool windowsStyle =
        path.find('\\') != std::string_view::npos || (path.size() == 2 && path[1] == ':');
    return std::string(path) + (windowsStyle ? "\\" : "/");
}

} // namespace kursvang
