#pragma once
// Library records filled so that every field holds a value of its own, for the tests that show where each
// field goes.

#include <array>
#include <cstdint>
#include <cstring>

namespace kursvang::testing {

// Every byte one of 0x41, 0x42, 0x43: any eight of them read as a double between 2^21 and 2^54 whose digits
// differ with every byte, any two or four as a large integer, any run as the letters A, B and C.
template <class R>
R filled(std::uint32_t seed) {
    std::array<unsigned char, sizeof(R)> bytes{};
    std::uint32_t x = seed;
    for (unsigned char& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(0x41 + (x >> 24) % 3);
    }
    R r;
    std::memcpy(&r, bytes.data(), sizeof r);
    return r;
}

inline void dato(char (&field)[9], const char* ddmmyyyy) {
    std::memcpy(field, ddmmyyyy, 9);
}

} // namespace kursvang::testing
