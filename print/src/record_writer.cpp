/*
 * Appends values to bytes in a fixed binary form: numbers with the lowest byte first, strings as
 * Windows-1252 with their length in front.
 */
#include "kursvang/print/record_writer.h"

#include "kursvang/foundation/cp1252.h"

#include <cstring>

namespace kursvang::print {

void RecordWriter::U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
}

void RecordWriter::I32(std::int32_t v) {
    // Unsigned, so the shifts are well defined for negative numbers: -2 gives FE FF FF FF.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        U8(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
    }
}

void RecordWriter::F32(float v) {
    std::uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    I32(static_cast<std::int32_t>(u));
}

void RecordWriter::F64(double v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) {
        U8(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
    }
}

void RecordWriter::ShortString(const std::string& utf8) {
    std::string s = Utf8ToCp1252(utf8);
    // Cut after conversion, at one byte a character, because the length must fit in one byte.
    if (s.size() > 255) {
        s.resize(255);
    }
    U8(static_cast<std::uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
}

void RecordWriter::LongString(const std::string& utf8) {
    std::string s = Utf8ToCp1252(utf8);
    // "på" is 3 bytes in UTF-8 but is counted and written as 2.
    I32(static_cast<std::int32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
}

} // namespace kursvang::print
