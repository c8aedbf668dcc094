#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/test_support/case_names.h"

#include <gtest/gtest.h>

using namespace kursvang;

TEST(DayNumbers, KnownDays) {
    EXPECT_EQ(DMYToDayNo(1, 1, 1900), 0);
    EXPECT_EQ(DMYToDayNo(1, 3, 1900), 59); // 1900 is no leap year
    EXPECT_EQ(DMYToDayNo(1, 1, 1901), 365);
    EXPECT_EQ(DMYToDayNo(1, 1, 2000), 36524);
    EXPECT_EQ(DMYToDayNo(31, 12, 2078), 65378);
    EXPECT_EQ(DMYToDayNo(1, 1, 2079), kNoDayNo);
    EXPECT_EQ(DMYToDayNo(29, 2, 1900), kNoDayNo);
    // Day numbers above 32767 are ordinary dates (1989 on): they are unsigned.
    EXPECT_EQ(DMYToDayNo(1, 1, 2016), 42368);
    for (std::uint16_t n : {0, 59, 365, 36524, 42368, 65378}) {
        int d = 0, m = 0, y = 0;
        DayNoToDMY(n, d, m, y);
        EXPECT_EQ(DMYToDayNo(d, m, y), n);
    }
    EXPECT_EQ(DayNoToDateTime(0), 2.0); // 1-1-1900 is date-time serial 2
}

TEST(DayNumbers, DateTexts) {
    EXPECT_EQ(DMYToDateStr(31, 4, 2016, true, "."), "**********");
    EXPECT_EQ(DMYToDateStr(31, 4, 2016, false, ""), "******");
    EXPECT_EQ(DMYToDateStr(31, 4, 2016, true, ""), "********");
    EXPECT_EQ(DMYToDateStr(31, 4, 2016, false, "-"), "********");
    EXPECT_EQ(DMYToDateStr(1, 2, 2016, true, ".-"), "01.02.2016");
    EXPECT_EQ(DMYToDateStr(1, 2, 2005, false, ""), "010205");
    EXPECT_EQ(DateStrToDayNo("29.02.1900"), kNoDayNo);
    EXPECT_EQ(DateStrToDayNo("29.02.2000"), 36583);
    EXPECT_EQ(DayNoToDateStr(kNoDayNo, ".", true), "**********");
    EXPECT_EQ(DayNoToDateStr(36583, ".", true), "29.02.2000");
}

struct ParseCase {
    const char* text;
    bool valid;
    int day, month, year;
};

class DateParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(DateParsing, Parses) {
    const auto& c = GetParam();
    int d = -1, m = -1, y = -1;
    EXPECT_EQ(DateStrToDMY(c.text, d, m, y), c.valid) << c.text;
    EXPECT_EQ(d, c.day) << c.text;
    EXPECT_EQ(m, c.month) << c.text;
    EXPECT_EQ(y, c.year) << c.text;
}

INSTANTIATE_TEST_SUITE_P(DayNumbers, DateParsing,
                         testing::Values(ParseCase{"01.02.16", true, 1, 2, 2016}, //
                                         ParseCase{"1.2.2016", true, 1, 2, 2016}, //
                                         ParseCase{"1 2 2016", true, 1, 2, 2016}, //
                                         ParseCase{"010216", true, 1, 2, 2016},   //
                                         ParseCase{"01022016", true, 1, 2, 2016}, //
                                         ParseCase{" 1.2.19 ", true, 1, 2, 2019}, // below the pivot: 2000s
                                         ParseCase{"1.2.20", true, 1, 2, 1920},   // from the pivot up: 1900s
                                         ParseCase{"01021", false, 0, 0, 0},      // five digits
                                         ParseCase{"01.022016", false, 0, 0, 0},  // no second point
                                         ParseCase{"01-02-2016", false, 0, 0,
                                                   0}, // only point and blank separate
                                         ParseCase{"123.1.2016", false, 0, 0, 0}, // day too long
                                         ParseCase{"1.1.20166", false, 0, 0, 0},  // year too long
                                         ParseCase{"31.04.2016", false, 0, 0, 0}, //
                                         ParseCase{"01.01.1899", false, 0, 0, 0}),
                         ::kursvang::test_support::ReadableName());

TEST(DayNumbers, AddYearLessOneDayAndToday) {
    int y = 0, m = 0, d = 0;
    AddYearLessOneDay(1, 1, 2016, y, m, d);
    EXPECT_EQ(d * 10000 + m * 100 + y % 100, 311216);
    AddYearLessOneDay(29, 2, 2016, y, m, d);
    EXPECT_EQ(d * 10000 + m * 100 + y, 280000 + 200 + 2017);

    FixedClock clock(42368.75); // 1-1-2016 18:00 as a date-time serial
    ScopedClock use(clock);
    EXPECT_EQ(TodayDayNo(), 42366);
    clock.Set(1.0);
    EXPECT_THROW(TodayDayNo(), Exception);
}

TEST(DayNumbers, CprPacking) {
    const std::uint32_t packed = CprToPacked("0102161234");
    EXPECT_EQ(packed >> 16, DMYToDayNo(1, 2, 1916)); // always read as 19YY
    EXPECT_EQ(packed & 0xFFFF, 1234u);
    EXPECT_EQ(PackedToCpr(packed), "0102161234");
    EXPECT_EQ(YearPivot(), 1920); // the packing never touches the shared pivot
    // An invalid date packs as day 0.
    EXPECT_EQ(CprToPacked("3102161234") >> 16, 0u);
    EXPECT_EQ(CprToPacked("010216abcd") & 0xFFFF, 0u);
}

TEST(DayNumbers, CprOf29February2000KeepsItsDigits) {
    // The 19YY reading makes 29-02-00 no date at all; it used to pack as day 0 and
    // come back as 010100xxxx. It now packs as 29-02-2000.
    const std::uint32_t packed = CprToPacked("2902004321");
    EXPECT_EQ(packed >> 16, DMYToDayNo(29, 2, 2000));
    EXPECT_EQ(PackedToCpr(packed), "2902004321");
    // Other numbers keep their packed form: 28-02-00 is still 1900.
    EXPECT_EQ(CprToPacked("2802004321") >> 16, DMYToDayNo(28, 2, 1900));
    EXPECT_EQ(CprToPacked("2902044321") >> 16, DMYToDayNo(29, 2, 1904));
}

TEST(DayNumbers, CprBirthYearCenturyRule) {
    EXPECT_EQ(CprBirthYear("0101404123"), 1940); // 4xxx: 40 is not below 37
    // 5xxx to 8xxx: 2000s below 58, 1800s from 58 up (the register's rule).
    EXPECT_EQ(CprBirthYear("0101405123"), 2040);
    EXPECT_EQ(CprBirthYear("0101605123"), 1860);
    EXPECT_EQ(CprBirthYear("0101104123"), 2010);
    EXPECT_EQ(CprBirthYear("0101100123"), 1910);
    EXPECT_EQ(CprBirthYear("0101369123"), 2036);
    EXPECT_EQ(CprBirthYear("0101578123"), 2057);
    EXPECT_EQ(CprBirthYear("010140"), 1940);
    EXPECT_EQ(CprBirthYear("010110"), 2010);
}

TEST(DayNumbers, CprBirthYearIsZeroForADateThatDoesNotExist) {
    EXPECT_EQ(CprBirthYear("2902004123"), 2000); // 4xxx, 00 -> 2000, a leap year
    EXPECT_EQ(CprBirthYear("2902001123"), 0);    // 1xxx, 00 -> 1900, no 29 February
    EXPECT_EQ(CprBirthYear("3104801234"), 0);
    EXPECT_EQ(CprBirthYear("0013801234"), 0);
    EXPECT_EQ(CprBirthYear("3112991234"), 1999);
    EXPECT_EQ(CprBirthYear(""), 0);
}
