/*
 * Checks how a GNU ld map is turned into units and publics, how an address is named from them, and
 * how those names are added to the lines of a crash file. Map text is parsed from memory, so no
 * test here needs a file or a linked program. The report tests follow the order a caller must
 * keep: an AddressTable collects the address lines, is resolved against a map, and only then goes
 * to MakeDocLines.
 */
#include "kursvang/foundation/exception.h"
#include "kursvang/services/crash/crash_report.h"
#include "kursvang/services/crash/linker_map.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace kursvang::crash;

namespace {

// A small map in GNU ld's layout: the output section ".text" between two
// others, long section names wrapped onto two lines, a fill line, a section
// without a symbol line (a static function) and one in an archive member.
const char* const kMap = R"(Memory Configuration

Name             Origin             Length             Attributes
*default*        0x0000000000000000 0xffffffffffffffff

Linker script and memory map

.init           0x0000000000001000       0x17
 *(SORT_NONE(.init))
 .init          0x0000000000001000       0x12 /usr/lib/x86_64-linux-gnu/crti.o
                0x0000000000001000                _init

.text           0x0000000000001100      0x120
 *(.text.unlikely .text.*_unlikely .text.unlikely.*)
 *(.text .stub .text.* .gnu.linkonce.t.*)
 .text          0x0000000000001100       0x10 /usr/lib/x86_64-linux-gnu/crti.o
 .text          0x0000000000001110       0x12 /usr/lib/x86_64-linux-gnu/Scrt1.o
                0x0000000000001110                _start
 *fill*         0x0000000000001122        0xe 
 .text._ZN12_GLOBAL__N_110lineReaderEv
                0x0000000000001130       0x40 /build/services/CMakeFiles/services.dir/crash/ripfile.cpp.o
 .text._ZN4Kurs5startEi
                0x0000000000001170       0x50 /build/libcore.a(kurs.cpp.o)
                0x0000000000001170                Kurs::start(int)
 .text.main     0x00000000000011c0       0x30 /build/main.cpp.o
                0x00000000000011c0                main
 *(.gnu.warning)

.fini           0x0000000000001400        0xd
 .fini          0x0000000000001400        0x8 /usr/lib/x86_64-linux-gnu/crti.o
                0x0000000000001400                _fini
)";

LinkerMap parse(const std::string& text) {
    std::istringstream in(text);
    return LinkerMap::Parse(in);
}

TEST(LinkerMap, ReadsUnitsAndPublicsOfTheCodeOnly) {
    LinkerMap map = parse(kMap);
    // The five units are the input sections inside .text. The crti parts in .init and .fini lie
    // outside it and are not counted, which is also why _init and _fini may not appear among the
    // publics.
    ASSERT_EQ(map.Units().size(), 5u);
    EXPECT_EQ(map.Units()[0].name, "crti");
    EXPECT_EQ(map.Units()[2].name, "ripfile");
    // This section's name fills a line of its own in the map, so its start and length come from
    // the line after it.
    EXPECT_EQ(map.Units()[2].start, 0x1130u);
    EXPECT_EQ(map.Units()[2].length, 0x40u);
    // For an archive member the unit is named after the object in the parentheses, not after the
    // archive.
    EXPECT_EQ(map.Units()[3].name, "kurs");
    EXPECT_EQ(map.Units()[4].name, "main");
    for (const auto& p : map.Publics())
        EXPECT_TRUE(p.name != "_init" && p.name != "_fini") << p.name;
}

TEST(LinkerMap, NamesAddresses) {
    LinkerMap map = parse(kMap);
    struct Case {
        std::uint64_t address;
        const char* name; // nullptr: unresolved
    };
    const Case cases[] = {
        {0x1108, "crti + $00001108"},                                        // below the first public
        {0x1110, "Scrt1 + $00001110"},                                       // at the first public's start
        {0x1150, "ripfile.(anonymous namespace)::lineReader() + $00000020"}, // a static function
        {0x1170, "kurs.(anonymous namespace)::lineReader() + $00000040"},    // exactly at a start
        {0x1175, "kurs.Kurs::start(int) + $00000005"},                       // between two publics
        {0x11E0, "main.main + $00000020"},                                   // beyond the last public
        {0x1500, "????.main + $00000340"},                                   // outside every unit
        {0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto name = map.Resolve(c.address);
        if (c.name == nullptr)
            EXPECT_FALSE(name.has_value());
        else
            EXPECT_EQ(name.value_or("<none>"), c.name);
    }
}

// Names with bytes outside ASCII are Windows-1252, like the crash file's.
TEST(LinkerMap, NamesAreReadAsWindows1252) {
    // The byte F8 is ø and E6 is æ in Windows-1252, while the expected names are UTF-8. A hex
    // escape runs on over every hex digit after it; here g and r end it.
    LinkerMap map = parse(".text           0x0000000000001000      0x100\n"
                          " .text          0x0000000000001000       0x40 /build/s\xF8g.cpp.o\n"
                          "                0x0000000000001000                v\xE6rdi(int)\n");
    ASSERT_EQ(map.Units().size(), 1u);
    EXPECT_EQ(map.Units()[0].name, "søg");
    EXPECT_EQ(map.Resolve(0x1008).value_or("<none>"), "søg.værdi(int) + $00000008");
}

TEST(LinkerMap, AMapOfAnotherLayoutResolvesNothing) {
    // An empty text, the layout of another linker, and a .text heading followed by rubbish: each
    // must parse without an exception and leave nothing to resolve.
    for (const char* text :
         {"", "Detailed map of segments\n 0001:00000000 00001234 C=CODE\n", ".text\n garbage\n\x01\x02\n"}) {
        LinkerMap map = parse(text);
        EXPECT_FALSE(map.Resolve(0x1234).has_value());
    }
}

TEST(CrashReport, HexAndAddressLines) {
    // Only 0-9 and upper-case A-F have their own value. The small letters of "0000abcd" therefore
    // count as 15 each, which gives FFFF and not ABCD. IsAddressLine refuses such lines: it wants
    // eight proper digits first and lets any text follow.
    EXPECT_EQ(HexToInt8("0000ABCD"), 0xABCDu);
    EXPECT_EQ(HexToInt8("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(HexToInt8("ABCDEFGH"), 0xABCDEFFFu); // other characters count as 15
    EXPECT_EQ(HexToInt8("0000abcd"), 0xFFFFu);
    EXPECT_TRUE(IsAddressLine("0000ABCD"));
    EXPECT_TRUE(IsAddressLine("0000ABCD followed by text"));
    EXPECT_FALSE(IsAddressLine("ABCDEFGH"));
    EXPECT_FALSE(IsAddressLine("0000abcd"));
    EXPECT_FALSE(IsAddressLine("0000ABC"));
    EXPECT_FALSE(IsAddressLine("Fault : x."));
}

TEST(CrashReport, DocLinesNameEveryAddressLineTheMapKnows) {
    const std::vector<std::string> rip = {
        "",         "Kursvang 2016",     "Fault : Fejl.", "Stack dump", "----------", "00001175",
        "ABCDEFGH", "00001150 and more", "00001175",      "00000000",   "",
    };
    AddressTable table;
    table.AddLines(rip);
    // The four are 00001175 twice, 00001150 and 00000000: repeats count, and so does an address
    // the map cannot name. ABCDEFGH is no address line.
    EXPECT_EQ(table.Size(), 4u);
    table.Resolve(parse(kMap));
    // Lines without a name must come through unchanged, 00000000 among them. For the others the
    // name is added after the whole line, behind any text already there.
    std::vector<std::string> expected = rip;
    expected[5] = "00001175 (kurs.Kurs::start(int) + $00000005)";
    expected[7] = "00001150 and more (ripfile.(anonymous namespace)::lineReader() + $00000020)";
    expected[8] = expected[5];
    EXPECT_EQ(MakeDocLines(rip, table), expected);
}

TEST(CrashReport, TooManyAddressesIsAnError) {
    // The table takes exactly kMaxAddresses and refuses the next. Equal addresses are not merged,
    // and the count runs on from one AddLines call to the next.
    std::vector<std::string> rip(AddressTable::kMaxAddresses, "00001000");
    AddressTable table;
    EXPECT_NO_THROW(table.AddLines(rip));
    try {
        table.AddLines({"00001000"});
        FAIL() << "no exception";
    } catch (const kursvang::Exception& e) {
        EXPECT_STREQ(e.what(), "RIP file too complex. Split in two or more");
    }
}

} // namespace
