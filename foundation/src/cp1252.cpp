#include "kursvang/foundation/cp1252.h"

#include <array>
#include <cstring>

namespace kursvang {
namespace {

// 0x80..0x9F; the undefined bytes map to the C1 control of the same value.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one code point at `i`, advancing it; malformed input gives U+FFFD and one byte.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

} // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHigh[byte - 0x80];
    }
    return byte;
}

int CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
        if (kHigh[k] == cp) {
            return static_cast<int>(0x80 + k);
        }
    }
    return -1;
}

unsigned char Cp1252Upper(unsigned char b) {
    if (b >= 'a' && b <= 'z') {
        return static_cast<unsigned char>(b - 32);
    }
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) {
        return static_cast<unsigned char>(b - 32);
    }
    switch (b) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // œ
    case 0x9E:
        return 0x8E; // ž
    case 0xFF:
        return 0x9F; // ÿ
    default:
        return b;
    }
}

namespace {
// Most stored texts are plain ASCII, which reads the same in both encodings.
bool IsAscii(std::string_view in) {
    for (const char c : in) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}
} // namespace

std::string Cp1252ToUtf8(std::string_view in) {
    if (IsAscii(in)) {
        return std::string(in);
    }
    std::string out;
    out.reserve(in.size() + in.size() / 4);
    for (const char c : in) {
        AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

namespace {

// Where the run of ASCII bytes starting at `i` ends: eight bytes at a time,
// as a saved document is nearly all ASCII.
std::size_t asciiRunEnd(std::string_view s, std::size_t i) {
    while (i + 8 <= s.size()) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080ULL) {
            break;
        }
        i += 8;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) {
        ++i;
    }
    return i;
}

} // namespace

std::string Utf8ToCp1252(std::string_view in) {
    std::string out;
    // Room for a line end after it: a saved document gets one, and a document of tens of
    // megabytes must not be copied again only for that.
    out.reserve(in.size() + 2);
    std::size_t i = 0;
    while (i < in.size()) {
        // Runs of ASCII, most of any text, are copied whole.
        const std::size_t run = asciiRunEnd(in, i);
        out.append(in.data() + i, run - i);
        i = run;
        if (i < in.size()) {
            const int b = CodePointToCp1252(DecodeOne(in, i));
            out.push_back(b < 0 ? '?' : static_cast<char>(b));
        }
    }
    return out;
}

void Utf8ToCp1252InPlace(std::string& text) {
    text.resize(Utf8ToCp1252InPlace(text.data(), text.size()));
}

std::size_t Utf8ToCp1252InPlace(char* text, std::size_t size) {
    // The bytes written never pass the bytes read: each character read gives one byte.
    const std::string_view in(text, size);
    char* const out = text;
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < in.size()) {
        const std::size_t run = asciiRunEnd(in, i);
        if (written != i) {
            std::memmove(out + written, out + i, run - i);
        }
        written += run - i;
        i = run;
        if (i < in.size()) {
            const int b = CodePointToCp1252(DecodeOne(in, i));
            out[written++] = b < 0 ? '?' : static_cast<char>(b);
        }
    }
    return written;
}

std::u32string Utf8ToU32(std::string_view in) {
    std::u32string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        out.push_back(DecodeOne(in, i));
    }
    return out;
}

std::string U32ToUtf8(std::u32string_view in) {
    std::string out;
    out.reserve(in.size());
    for (const char32_t cp : in) {
        AppendUtf8(out, cp);
    }
    return out;
}

std::size_t Utf8Length(std::string_view in) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < in.size()) {
        DecodeOne(in, i);
        ++n;
    }
    return n;
}

} // namespace kursvang
