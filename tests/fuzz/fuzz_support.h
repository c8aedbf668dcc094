#pragma once
// What every fuzz target shares: the input as files in a folder of the
// process's own, inputs of several parts, and the check of a reader's rules.
// A broken rule aborts, so that libFuzzer keeps the input as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kursvang::fuzz {

[[noreturn]] inline void Broken(const std::string& rule) {
    std::fprintf(stderr, "\nbroken rule: %s\n", rule.c_str());
    std::abort();
}

inline void Require(bool holds, const std::string& rule) {
    if (!holds) {
        Broken(rule);
    }
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The process's own folder in the temporary folder, removed when it ends.
inline const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        std::string name = (std::filesystem::temp_directory_path() / "kv-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(WorkFolder(), ec);
        });
        return std::filesystem::path(name);
    }();
    return folder;
}

/// Writes the bytes as the file `name` of the work folder; its path.
inline std::string WriteInput(std::string_view bytes, const std::string& name) {
    const std::filesystem::path file = WorkFolder() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return file.string();
}

/// The parts of an input of several files, separated by this line (the seed
/// corpus is written the same way by make_seeds.py).
inline constexpr std::string_view kPartSeparator = "\n--kursvang-fuzz-part--\n";

inline std::vector<std::string_view> Parts(std::string_view input, std::size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t at = input.find(kPartSeparator);
        if (at == std::string_view::npos) {
            break;
        }
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kPartSeparator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

/// Well-formed UTF-8 (what every text a reader returns must be).
inline bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        if (c < 0x80) {
            more = 0;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            more = 1;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            more = 3;
        } else {
            return false;
        }
        if (i + more >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += more + 1;
    }
    return true;
}

} // namespace kursvang::fuzz
