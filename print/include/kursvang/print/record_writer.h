#pragma once
// The stored record of an engine object: little-endian bytes, IEEE singles
// and doubles, texts as Windows-1252 short strings. The engine never reads
// these records back; they give every object a defined byte form.

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang::print {

class RecordWriter {
public:
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U16(std::uint16_t v);
    void I32(std::int32_t v);
    void F32(float v);
    void F64(double v);
    /// A length byte and at most 255 Windows-1252 characters.
    void ShortString(const std::string& utf8);
    /// A 32-bit length and the Windows-1252 characters.
    void LongString(const std::string& utf8);

    std::vector<std::uint8_t> bytes;
};

} // namespace kursvang::print
