#pragma once
// Shared helpers of the update tests: a temporary folder removed again, file
// reading, short time limits and binary bodies.

#include "kursvang/services/update/http_fetch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace kursvang::test {

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/kv-update-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Limits short enough that a failing test ends quickly.
inline HttpLimits TestLimits() {
    HttpLimits limits;
    limits.connect = std::chrono::milliseconds(2000);
    limits.lowSpeedTime = std::chrono::seconds(2);
    limits.total = std::chrono::milliseconds(0);
    return limits;
}

// size bytes in which NUL, 0x1A, CR and LF all occur.
inline std::string BinaryBody(std::size_t size, unsigned seed = 7) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>((i * 31 + seed) % 256);
    }
    if (size > 3) {
        body[1] = '\0';
        body[2] = '\x1a';
    }
    return body;
}

} // namespace kursvang::test
