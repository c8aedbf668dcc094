/*
 * Checks a fixed-size binary record that is edited in place, with little-endian numbers and
 * length-prefixed Windows-1252 text at fixed offsets. Records start from a byte pattern or from
 * zeros, and where untouched bytes matter, a copy taken before the call shows what moved and what
 * stayed. The record has a file order and a memory order: the repair works on file order, and the
 * exchange that switches between the two follows it. Both the repair and the change of year derive
 * new period bounds from 16-bit reference days held in the same record.
 */
#include "kursvang/datafiles/stamdata_record.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/day_numbers.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace kursvang {
namespace {

using namespace stamdata;

// Neighbouring bytes differ, and a value returns only after 256 bytes because 7 is odd. A byte
// that is moved or overwritten by mistake is therefore likely to show, which a zeroed record would
// hide.
StamdataBytes PatternRecord() {
    StamdataBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
    }
    return bytes;
}

TEST(StamdataExchange, MovesTheTwoGroupsAndIsItsOwnInverse) {
    const StamdataBytes original = PatternRecord();
    StamdataBytes bytes = original;
    ExchangeStamdataOrder(bytes);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bytes[0x65D + i], original[0x664 + i]);
        EXPECT_EQ(bytes[0x664 + i], original[0x65D + i]);
    }
    EXPECT_EQ(bytes[0x4F8], original[0x668]);
    EXPECT_EQ(bytes[0x4F9], original[0x669]);
    EXPECT_EQ(bytes[0x668], original[0x4F8]);
    EXPECT_EQ(bytes[0x669], original[0x4F9]);
    // Four bytes trade places with four and two with two, so 12 positions change. The count works
    // because the pattern gives each swapped pair different values; it also proves that no other
    // byte moved.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        changed += bytes[i] != original[i] ? 1 : 0;
    }
    EXPECT_EQ(changed, 12u);
    ExchangeStamdataOrder(bytes);
    EXPECT_EQ(bytes, original);
}

TEST(StamdataRepair, ConvertsIndexesInFileOrderOnce) {
    StamdataBytes bytes = PatternRecord();
    // The conversion runs only while this byte is 0, and the pattern would leave something else
    // here.
    bytes[kKommuneKonverteret] = 0;
    SetStamdataU16(bytes, kKommuneIndex1, 57);
    SetStamdataU16(bytes, kKommuneIndex2, 191);
    // Both bounds are valid days, so the period repair has nothing to rebuild and the differences
    // seen below come from the index conversion.
    SetStamdataI32(bytes, kPeriodeStart, 42368);
    SetStamdataI32(bytes, kPeriodeSlut, 42733);
    const StamdataBytes before = bytes;

    RepairStamdataOnLoad(bytes);
    EXPECT_EQ(StamdataU16(bytes, 0x65D), 0);
    EXPECT_EQ(StamdataU16(bytes, 0x65F), 407);
    EXPECT_EQ(bytes[0x661], 1);
    // 0x699 is the last byte before the cleared tail, so this catches clearing that starts one
    // byte early. The loop then covers the 25 bytes from 0x69A to the end.
    EXPECT_EQ(bytes[0x699], before[0x699]);
    for (std::size_t i = 0x69A; i <= 0x6B2; ++i) {
        EXPECT_EQ(bytes[i], 0) << i;
    }
    // 0x6B2 is the last byte of the record.

    // In memory order the converted codes are the "999" fields, not the code fields.
    ExchangeStamdataOrder(bytes);
    EXPECT_EQ(StamdataU16(bytes, kKommune999_1), 0);
    EXPECT_EQ(StamdataU16(bytes, kKommune999_2), 407);

    // A converted record is left alone.
    StamdataBytes converted = before;
    // Starts from the same unrepaired bytes, with the flag as the one difference. Comparing the
    // whole record shows that the tail is not cleared either when the flag is set.
    converted[kKommuneKonverteret] = 1;
    const StamdataBytes convertedBefore = converted;
    RepairStamdataOnLoad(converted);
    EXPECT_EQ(converted, convertedBefore);
}

struct PeriodCase {
    const char* name;
    std::int32_t start;     // int32 at 0x4D9
    std::uint16_t startRef; // 16-bit day at 0x4D1
    std::int32_t end;       // int32 at 0x4DD
    std::uint16_t endRef;   // 16-bit day at 0x4D5
    // A bound whose low 16 bits are at most 65378 is expected back unchanged. Otherwise it becomes
    // 1 January or 31 December of the year of its own reference day: in "LastValidDay" the end
    // 65379 fails, and endRef 42100 lies in 2015, which gives 42367.
    std::int32_t wantStart;
    std::int32_t wantEnd;
};

class StamdataPeriodRepair : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(StamdataPeriodRepair, RebuildsOnlyInvalidBounds) {
    const PeriodCase& c = GetParam();
    StamdataBytes bytes{};
    // Marks the record as converted, which keeps the index conversion out of this test; the period
    // repair runs regardless of the flag.
    bytes[kKommuneKonverteret] = 1;
    SetStamdataI32(bytes, kPeriodeStart, c.start);
    SetStamdataU16(bytes, kStartDag1, c.startRef);
    SetStamdataI32(bytes, kPeriodeSlut, c.end);
    SetStamdataU16(bytes, kSlutDag1, c.endRef);
    RepairStamdataOnLoad(bytes);
    EXPECT_EQ(StamdataI32(bytes, kPeriodeStart), c.wantStart);
    EXPECT_EQ(StamdataI32(bytes, kPeriodeSlut), c.wantEnd);
}

// Day numbers: 42368 = 01.01.2016, 42733 = 31.12.2016, 42003 = 01.01.2015,
// 42367 = 31.12.2015, 65378 = 31.12.2078 (the last valid day).
INSTANTIATE_TEST_SUITE_P(Table, StamdataPeriodRepair,
                         ::testing::Values(
                             // 0 is 1 January 1900, a valid day.
                             PeriodCase{"ZeroIsValid", 0, 65535, 0, 65535, 0, 0},
                             // No date: rebuilt from the year of the reference days (2015).
                             PeriodCase{"NoneFromReference", 65535, 42100, 65535, 42200, 42003, 42367},
                             // Reference days invalid too: the program year.
                             PeriodCase{"NoneWithoutReference", 65535, 65535, 0x0000FFF0, 65400, 42368,
                                        42733},
                             // Only the low 16 bits are checked; a valid low half keeps the high half.
                             PeriodCase{"HighBitsKept", 0x00010000 + 42368, 0, 0x00020000 + 42733, 0,
                                        0x00010000 + 42368, 0x00020000 + 42733},
                             PeriodCase{"LastValidDay", 65378, 0, 65379, 42100, 65378, 42367}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StamdataText, ConvertsCutsAndKeepsTheRestOfTheField) {
    StamdataBytes bytes = PatternRecord();
    const StamdataBytes before = bytes;
    // The field holds a length byte followed by up to three characters. The fourth letter is cut,
    // and the byte after the field must survive, since it belongs to something else.
    SetStamdataText(bytes, kOprOpr, 3, "ÆØÅX");
    EXPECT_EQ(bytes[kOprOpr], 3);
    EXPECT_EQ(bytes[kOprOpr + 1], 0xC6);
    EXPECT_EQ(bytes[kOprOpr + 2], 0xD8);
    EXPECT_EQ(bytes[kOprOpr + 3], 0xC5);
    EXPECT_EQ(bytes[kOprOpr + 4], before[kOprOpr + 4]);
    EXPECT_EQ(StamdataText(bytes, kOprOpr, 3), "ÆØÅ");

    SetStamdataText(bytes, kBy, 50, "Aø");
    EXPECT_EQ(StamdataText(bytes, kBy, 50), "Aø");
    // The text takes a length byte and two characters, so offset 3 is the first unused byte of the
    // field. It keeps its old value instead of being blanked.
    EXPECT_EQ(bytes[kBy + 3], before[kBy + 3]);

    // A stored length beyond the field reads as the field's capacity.
    bytes[kKundeNr] = 200;
    // Counts characters, not bytes: pattern bytes above 0x7F take more than one byte in UTF-8.
    EXPECT_EQ(Utf8Length(StamdataText(bytes, kKundeNr, 20)), 20u);
}

TEST(StamdataNumbers, LittleEndian) {
    StamdataBytes bytes{};
    SetStamdataI32(bytes, kPostNr, 0x01020304);
    EXPECT_EQ(bytes[kPostNr], 0x04);
    EXPECT_EQ(bytes[kPostNr + 3], 0x01);
    // 42368 is 0xA580, so 0x80 is stored first and 0xA5 second.
    SetStamdataU16(bytes, kOprDato, 42368);
    EXPECT_EQ(bytes[kOprDato], 42368 & 0xFF);
    EXPECT_EQ(bytes[kOprDato + 1], 42368 >> 8);
    // The first byte would still fit, but the second falls past the end, so the check must cover
    // the full width of the number.
    EXPECT_THROW(SetStamdataU16(bytes, kStamdataSize - 1, 1), std::out_of_range);
}

// Fills the year-bound fields of a record with marks, so that a test sees exactly what moved.
StamdataBytes YearRecord(std::uint16_t reference, std::int32_t start, std::int32_t end) {
    StamdataBytes bytes = PatternRecord();
    // The year shift is measured from this day. Without keepPeriods the call also overwrites this
    // field, so the old year has to be read before the new day is written.
    SetStamdataU16(bytes, kStartDag1, reference);
    SetStamdataI32(bytes, kPeriodeStart, start);
    SetStamdataI32(bytes, kPeriodeSlut, end);
    return bytes;
}

TEST(SetStamdataAar, MovesPeriodsToTheYearAndTouchesNothingElse) {
    StamdataBytes bytes =
        YearRecord(DMYToDayNo(1, 1, 2015), DMYToDayNo(1, 1, 2015), DMYToDayNo(31, 12, 2015));
    const StamdataBytes before = bytes;
    SetStamdataAarRecord(false, "2016", bytes);

    for (std::size_t offset : {0x485, 0x487, 0x4D1, 0x4D3}) {
        EXPECT_EQ(StamdataU16(bytes, offset), 42368) << std::hex << offset;
    }
    for (std::size_t offset : {0x4D5, 0x4D7, 0x50E, 0x510, 0x512, 0x514}) {
        EXPECT_EQ(StamdataU16(bytes, offset), 42733) << std::hex << offset;
    }
    EXPECT_EQ(bytes[0x4CD], 1);
    EXPECT_EQ(bytes[0x4CE], 1);
    EXPECT_EQ(bytes[0x4CF], 1);
    EXPECT_EQ(bytes[0x4D0], 0);
    EXPECT_EQ(StamdataI32(bytes, kPeriodeStart), 42368);
    EXPECT_EQ(StamdataI32(bytes, kPeriodeSlut), 42733);

    // Lists the 32 bytes that may change: ten 16-bit days, four single bytes and the two 32-bit
    // bounds. The loop below holds the rest of the record to its old content, so a newly written
    // field must be added here too.
    const std::set<std::size_t> touched = [] {
        std::set<std::size_t> t;
        for (std::size_t o : {0x485, 0x487, 0x4D1, 0x4D3, 0x4D5, 0x4D7, 0x50E, 0x510, 0x512, 0x514}) {
            t.insert(o);
            t.insert(o + 1);
        }
        for (std::size_t o = 0x4CD; o <= 0x4D0; ++o) {
            t.insert(o);
        }
        for (std::size_t o = 0x4D9; o < 0x4E1; ++o) {
            t.insert(o);
        }
        return t;
    }();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!touched.contains(i)) {
            EXPECT_EQ(bytes[i], before[i]) << std::hex << i;
        }
    }
}

struct AarCase {
    const char* name;
    bool keepPeriods;
    std::uint16_t reference;
    std::int32_t start;
    std::int32_t end;
    std::int32_t wantStart;
    std::int32_t wantEnd;
};

class SetStamdataAarPeriod : public ::testing::TestWithParam<AarCase> {};

TEST_P(SetStamdataAarPeriod, MovesThePeriod) {
    const AarCase& c = GetParam();
    StamdataBytes bytes = YearRecord(c.reference, c.start, c.end);
    const StamdataBytes before = bytes;
    SetStamdataAarRecord(c.keepPeriods, "2016", bytes);
    EXPECT_EQ(StamdataI32(bytes, kPeriodeStart), c.wantStart);
    EXPECT_EQ(StamdataI32(bytes, kPeriodeSlut), c.wantEnd);
    // With keepPeriods the 16-bit day and the byte at 0x4CD stay as they were. The pattern puts
    // 158 there, so a written 1 would be noticed.
    if (c.keepPeriods) {
        EXPECT_EQ(StamdataU16(bytes, kStartDag1), c.reference);
        EXPECT_EQ(bytes[0x4CD], before[0x4CD]);
    }
}

// The shift is 2016 minus the year of the reference day, applied to both bounds: "PartYear" has a
// reference in 2014 and moves by two years, "KeepPeriods" by one. The values 1234 and 5678 are
// arbitrary days that must come back untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, SetStamdataAarPeriod,
    ::testing::Values(
        // A part year moves start and end by the same years.
        AarCase{"PartYear", false, DMYToDayNo(1, 1, 2014), DMYToDayNo(1, 3, 2014), DMYToDayNo(15, 12, 2014),
                DMYToDayNo(1, 3, 2016), DMYToDayNo(15, 12, 2016)},
        // A whole year stays whole across a leap day: 01.03.2015-29.02.2016 becomes 01.03.2016-28.02.2017.
        AarCase{"WholeYearOverLeapDay", false, DMYToDayNo(1, 1, 2015), DMYToDayNo(1, 3, 2015),
                DMYToDayNo(29, 2, 2016), DMYToDayNo(1, 3, 2016), DMYToDayNo(28, 2, 2017)},
        // Keeping the periods still moves the 32-bit period.
        AarCase{"KeepPeriods", true, DMYToDayNo(1, 7, 2015), DMYToDayNo(1, 7, 2015), DMYToDayNo(30, 6, 2016),
                DMYToDayNo(1, 7, 2016), DMYToDayNo(30, 6, 2017)},
        // Same year: nothing moves.
        AarCase{"SameYear", true, DMYToDayNo(5, 5, 2016), 1234, 5678, 1234, 5678},
        // No reference day: the period stays rather than moving by decades.
        AarCase{"NoReference", true, 65535, 1234, 5678, 1234, 5678}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kursvang
