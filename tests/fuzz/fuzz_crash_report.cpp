// The crash file ("<program>.RIP") and the program's linker map, as the
// crash-report browser reads them; the input holds the crash file, then the
// map, separated by kPartSeparator. Rules: every name is a text (the map's
// bytes are Windows-1252), the publics are in address order, an address is
// named by the unit that holds it, and the DOC file has one line per line of
// the crash file, beginning with that line.

#include "fuzz_support.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/services/crash/crash_report.h"
#include "kursvang/services/crash/linker_map.h"

#include <sstream>

using namespace kursvang;
using namespace kursvang::crash;
using namespace kursvang::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts = Parts(Text(data, size), 2);
    const std::string rip = WriteInput(parts[0], "probe.RIP");
    const std::string mapFile = WriteInput(parts[1], "probe.MAP");

    LinkerMap map;
    Require(LinkerMap::Load(mapFile, map), "a map that exists cannot be opened");
    for (const MapUnit& unit : map.Units()) {
        Require(IsUtf8(unit.name), "a unit's name is no text");
    }
    for (std::size_t i = 0; i < map.Publics().size(); ++i) {
        Require(IsUtf8(map.Publics()[i].name), "a public's name is no text");
        Require(i == 0 || map.Publics()[i - 1].start <= map.Publics()[i].start,
                "the publics are out of order");
    }
    for (const MapUnit& unit : map.Units()) {
        if (unit.length == 0) {
            continue;
        }
        const std::string holder = map.UnitOf(unit.start);
        bool held = false;
        for (const MapUnit& u : map.Units()) {
            held = held || (u.name == holder && unit.start >= u.start && unit.start - u.start < u.length);
        }
        Require(held, "an address is named by a unit that does not hold it");
        const auto name = map.Resolve(unit.start);
        Require(!name || IsUtf8(*name), "an address's name is no text");
    }

    std::vector<std::string> lines;
    Require(ReadTextLines(rip, lines), "a crash file that exists cannot be read");
    for (const std::string& line : lines) {
        Require(IsUtf8(line), "a crash-file line is no text");
    }
    AddressTable table;
    try {
        table.AddLines(lines);
    } catch (const Exception&) {
        return 0; // too many addresses: the browser says so
    }
    table.Resolve(map);
    const std::vector<std::string> doc = MakeDocLines(lines, table);
    Require(doc.size() == lines.size(), "the DOC file has another number of lines");
    for (std::size_t i = 0; i < doc.size(); ++i) {
        Require(doc[i].compare(0, lines[i].size(), lines[i]) == 0, "a DOC line does not begin with its line");
        Require(IsUtf8(doc[i]), "a DOC line is no text");
    }
    return 0;
}
