#pragma once
// The linker map of a program (GNU ld's "-Map" output) as the crash-report
// browser reads it: the code's units (one per input section of ".text", named
// after its object file) and its publics (the symbol lines, and with one
// section per function every ".text.<name>" section, demangled), so that an
// address of the crash file can be named "unit.function + $offset".

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kursvang::crash {

// Eight characters as a hexadecimal number, most significant first: "0"-"9"
// and "A"-"F" give their values, any other character counts as 15. A shorter
// text is read as far as it goes.
std::uint32_t HexToInt8(std::string_view text);

// A crash-file line that carries an address: at least eight characters, the
// first eight upper-case hexadecimal digits.
bool IsAddressLine(std::string_view line);

struct MapUnit {
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    std::string name;
};

struct MapPublic {
    std::uint64_t start = 0;
    std::string name;
};

class LinkerMap {
public:
    // Reads the output section ".text" of a map. A text of another layout
    // gives an empty map, never an error.
    static LinkerMap Parse(std::istream& in);
    // False when the file cannot be opened.
    static bool Load(const std::string& path, LinkerMap& map);

    const std::vector<MapUnit>& Units() const { return units_; }
    // Ordered by start; equal starts keep the order of the map.
    const std::vector<MapPublic>& Publics() const { return publics_; }

    // The unit holding the address (start inclusive, end exclusive); "????"
    // when none does.
    std::string UnitOf(std::uint64_t address) const;

    // The address's name: unit, "." and the last public that starts strictly
    // below it, " + $" and the offset from that public ("%08X"). With no
    // public below: unit, " + $" and the address itself. Nothing for address
    // 0 or a map without publics.
    std::optional<std::string> Resolve(std::uint64_t address) const;

private:
    std::vector<MapUnit> units_;
    std::vector<MapPublic> publics_;
};

} // namespace kursvang::crash
