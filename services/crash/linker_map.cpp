/*
 * Turns the text of a GNU ld map into two tables and names addresses from them. Parse reads the
 * first ".text" output section line by line: an input-section line gives a unit and, where its
 * name carries a function, a public too; a symbol line gives a further public. The publics are
 * sorted at the end because Resolve searches them by halving, while UnitOf walks the units in map
 * order. The addresses are link-time ones, so a running address needs the load bias taken off
 * first.
 */
#include "kursvang/services/crash/linker_map.h"

#include "kursvang/foundation/cp1252.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <memory>

namespace kursvang::crash {
namespace {

bool isUpperHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

std::string_view trimLeft(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t");
    return i == std::string_view::npos ? std::string_view{} : text.substr(i);
}

std::string_view trimRight(std::string_view text) {
    std::size_t i = text.find_last_not_of(" \t\r");
    return i == std::string_view::npos ? std::string_view{} : text.substr(0, i + 1);
}

// Splits off the first blank-separated word.
std::string_view nextWord(std::string_view& text) {
    text = trimLeft(text);
    std::size_t end = text.find_first_of(" \t");
    std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    return word;
}

// Insists on "0x" and at least one digit, which tells an address column from other words. "0x1F"
// gives 1 * 16 + 15 = 31. On false, value may already hold the digits read so far.
bool parseHex(std::string_view word, std::uint64_t& value) {
    if (word.size() < 3 || word[0] != '0' || word[1] != 'x')
        return false;
    value = 0;
    for (char c : word.substr(2)) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return true;
}

// "/build/services/CMakeFiles/services.dir/crash/a.cpp.o" and
// "/lib/libx.a(a.cpp.o)" both give "a".
std::string unitName(std::string_view file) {
    file = trimRight(file);
    if (!file.empty() && file.back() == ')') {
        // Cutting out the archive member first leaves "a.cpp.o" of "/lib/libx.a(a.cpp.o)"; the 2
        // taken off the length stands for both parentheses.
        std::size_t open = file.rfind('(');
        if (open != std::string_view::npos)
            file = file.substr(open + 1, file.size() - open - 2);
    }
    std::size_t slash = file.rfind('/');
    if (slash != std::string_view::npos)
        file = file.substr(slash + 1);
    // Longer suffixes come first: were ".o" tried ahead of them, "a.cpp.o" would end as "a.cpp".
    for (std::string_view suffix : {".cpp.o", ".cc.o", ".c.o", ".o"}) {
        if (file.size() > suffix.size() && file.substr(file.size() - suffix.size()) == suffix) {
            file.remove_suffix(suffix.size());
            break;
        }
    }
    return std::string(file);
}

// The function a ".text.<name>" input section holds, demangled; empty for
// the plain ".text" section.
std::string sectionFunction(std::string_view section) {
    constexpr std::string_view prefix = ".text.";
    if (section.substr(0, prefix.size()) != prefix)
        return {};
    std::string_view name = section.substr(prefix.size());
    // Cold, start-up, hot and exit parts of a function carry a second prefix.
    for (std::string_view kind : {"unlikely.", "startup.", "hot.", "exit."}) {
        if (name.size() > kind.size() && name.substr(0, kind.size()) == kind) {
            name.remove_prefix(kind.size());
            break;
        }
    }
    std::string mangled(name);
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. A name it rejects
    // is kept as it stands.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : mangled;
}

} // namespace

// Reads eight characters at most, so the value fits 32 bits. A character outside 0-9 and A-F
// counts as 15, lower-case letters included: "1a" gives 1 * 16 + 15 = 31. Empty text gives 0.
std::uint32_t HexToInt8(std::string_view text) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 8 && i < text.size(); ++i) {
        char c = text[i];
        std::uint32_t digit = (c >= '0' && c <= '9')   ? static_cast<std::uint32_t>(c - '0')
                              : (c >= 'A' && c <= 'F') ? static_cast<std::uint32_t>(c - 'A' + 10)
                                                       : 15u;
        value = value * 16 + digit;
    }
    return value;
}

// Only the first eight characters are looked at, so other text may follow the address.
bool IsAddressLine(std::string_view line) {
    if (line.size() < 8)
        return false;
    return std::all_of(line.begin(), line.begin() + 8, isUpperHexDigit);
}

LinkerMap LinkerMap::Parse(std::istream& in) {
    LinkerMap map;
    std::string line;
    bool inText = false;
    std::string pendingSection; // a long section name whose address follows on the next line

    // The section name comes apart from the rest because it may have stood on the line before. A
    // section of length zero adds its unit but no public: it holds no code, and its name could
    // hide the function that really starts at that address.
    auto addSection = [&map](std::string_view section, std::string_view rest) {
        std::uint64_t start = 0, length = 0;
        if (!parseHex(nextWord(rest), start) || !parseHex(nextWord(rest), length))
            return;
        std::string_view file = trimRight(trimLeft(rest));
        if (file.empty())
            return;
        map.units_.push_back({start, length, Cp1252ToUtf8(unitName(file))});
        std::string function = sectionFunction(section);
        if (!function.empty() && length > 0)
            map.publics_.push_back({start, Cp1252ToUtf8(function)});
    };

    while (std::getline(in, line)) {
        std::string_view text = trimRight(line);
        if (!inText) {
            // The check of the sixth character keeps a line such as ".text.f" from opening the
            // section.
            inText = text.substr(0, 5) == ".text" && (text.size() == 5 || text[5] == ' ' || text[5] == '\t');
            continue;
        }
        if (text.empty())
            continue;
        if (text[0] != ' ' && text[0] != '\t')
            break; // the next output section
        // The text is not empty and has no blank at its right end, so rest holds at least one
        // character and rest[0] is valid.
        std::string_view rest = trimLeft(text);
        if (rest[0] == '*') { // "*fill*" and the script's patterns "*(...)"
            pendingSection.clear();
            continue;
        }
        if (rest[0] == '.') {
            std::string_view section = nextWord(rest);
            // nextWord has moved rest past the name, so nothing left means that address, length
            // and file stand on the next line.
            if (trimLeft(rest).empty())
                pendingSection = std::string(section);
            else
                addSection(section, rest);
            continue;
        }
        if (!pendingSection.empty()) {
            addSection(pendingSection, rest);
            pendingSection.clear();
            continue;
        }
        std::uint64_t start = 0;
        if (!parseHex(nextWord(rest), start))
            continue;
        // The name is the whole remainder of the line, since a demangled name can contain blanks,
        // as in "f(int, char)".
        std::string_view name = trimLeft(rest);
        if (!name.empty())
            map.publics_.push_back({start, Cp1252ToUtf8(name)});
    }
    // The sort must be stable: publics with the same start stay in map order, and Resolve takes
    // the first of them.
    std::stable_sort(map.publics_.begin(), map.publics_.end(),
                     [](const MapPublic& a, const MapPublic& b) { return a.start < b.start; });
    return map;
}

bool LinkerMap::Load(const std::string& path, LinkerMap& map) {
    std::ifstream in(path);
    if (!in)
        return false;
    // The caller's map is replaced only once the file is open; a file without a ".text" section
    // still gives true, with an empty map.
    map = Parse(in);
    return true;
}

std::string LinkerMap::UnitOf(std::uint64_t address) const {
    for (const auto& unit : units_) {
        // Testing the start first keeps the unsigned subtraction from wrapping, and subtracting
        // avoids an overflow of start + length. Start 0x1000 with length 0x20 covers 0x1000 to
        // 0x101F.
        if (address >= unit.start && address - unit.start < unit.length)
            return unit.name;
    }
    return "????";
}

// Picks the nearest public strictly below the address, never one at it. That suits return
// addresses: one equal to a function's start follows a call that ends the function before. With
// publics at 0x1000 and 0x1040, address 0x1040 gives the first with $00000040, and 0x1044 the
// second with $00000004.
std::optional<std::string> LinkerMap::Resolve(std::uint64_t address) const {
    if (address == 0 || publics_.empty())
        return std::nullopt;
    auto below = std::lower_bound(publics_.begin(), publics_.end(), address,
                                  [](const MapPublic& p, std::uint64_t a) { return p.start < a; });
    char offset[24];
    // With no public below, the number shown is the whole address instead of an offset.
    if (below == publics_.begin()) {
        std::snprintf(offset, sizeof offset, "%08llX", static_cast<unsigned long long>(address));
        return UnitOf(address) + " + $" + offset;
    }
    --below;
    // Of several publics at one start, the first the map gives.
    while (below != publics_.begin() && std::prev(below)->start == below->start)
        --below;
    std::snprintf(offset, sizeof offset, "%08llX", static_cast<unsigned long long>(address - below->start));
    return UnitOf(address) + "." + below->name + " + $" + offset;
}

} // namespace kursvang::crash
