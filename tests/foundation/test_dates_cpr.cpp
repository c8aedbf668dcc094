/*
 * Checks the date helpers, which hold a moment as a double: whole days since 30 December 1899,
 * with the time of day as the fraction. The tests carry such values to and from texts, eight-digit
 * record fields and 16-bit day numbers counted from 1 January 1900, and cover CPR numbers and year
 * arithmetic. Several helpers measure against a program year, which the expected values put at
 * 2016. The last test sets a fixed clock to pin down Today.
 */
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace kursvang;

namespace {
double D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}
} // namespace

TEST(Dates, EncodeAndDecodeAgreeWithTheDayCount) {
    EXPECT_EQ(D(1899, 12, 30), 0);
    EXPECT_EQ(D(1900, 1, 1), 2);
    EXPECT_EQ(D(2016, 3, 5), 42434);
    int y, m, d;
    DecodeDate(42434.75, y, m, d);
    EXPECT_EQ(std::tie(y, m, d), std::make_tuple(2016, 3, 5));
    EXPECT_THROW(EncodeDate(2015, 2, 29), Exception);
}

// 0 means accepted, 1 a wrong length after trimming, 2 a character that is no digit and 3 a date
// that does not exist. Length comes first, so the hyphen in "010216-1234" gives 1, not 2. No check
// digit is demanded: the weighted sum of "0102161234" is 73, no multiple of 11, and it still
// passes.
TEST(Dates, CprNumbers) {
    EXPECT_EQ(CheckCprNr("0102161234"), 0);
    EXPECT_EQ(CheckCprNr(" 2902001234 "), 0); // 29-02-2000 by the pivot
    EXPECT_EQ(CheckCprNr("010216-1234"), 1);
    EXPECT_EQ(CheckCprNr("01021612"), 1);
    EXPECT_EQ(CheckCprNr("01021612a4"), 2);
    EXPECT_EQ(CheckCprNr("3102161234"), 3);
    EXPECT_EQ(CheckCprNr(""), 1);
}

// The second argument is the first year of a hundred-year window: 16 gives 2016 from 2016, but
// 2116 from 2017. Texts with an impossible date or a one-digit day come back unchanged.
TEST(Dates, TextsOfSixAndEightDigits) {
    EXPECT_EQ(ExpandTwoDigitYear("050316", 1920), "05032016");
    EXPECT_EQ(ExpandTwoDigitYear("05-03-20", 1920), "05-03-1920");
    EXPECT_EQ(ExpandTwoDigitYear("05-03-16", 2016), "05-03-2016");
    EXPECT_EQ(ExpandTwoDigitYear("05-03-16", 2017), "05-03-2116");
    EXPECT_EQ(ExpandTwoDigitYear("310216", 1920), "310216");
    EXPECT_EQ(ExpandTwoDigitYear("5-03-16", 1920), "5-03-16");
    EXPECT_TRUE(IsValidDateText("05-03-2016"));
    EXPECT_TRUE(IsValidDateText("290200"));
    EXPECT_FALSE(IsValidDateText("31022016"));
    // The default is returned for a full-length text whose date does not exist. A text of another
    // form, or an empty one, gives 0 instead.
    EXPECT_EQ(StrToDateDef("31.02.2016", 5), 5);
    EXPECT_EQ(StrToDateDef("3.2.2016", 5), 0);
    EXPECT_EQ(StrToDateDef("", 5), 0);
    EXPECT_EQ(StrToDateDef("05-03-2016", 5), D(2016, 3, 5));
    // 09:30 is 570 of the day's 1440 minutes. In the next check a bad time discards the good date
    // as well, and the default comes back.
    EXPECT_EQ(StrToDateTimeDef("05032016", "09:30", 1), D(2016, 3, 5) + 570 / 1440.0);
    EXPECT_EQ(StrToDateTimeDef("05032016", "25:30", 1), 1);
    EXPECT_EQ(DateInYear("2017", D(2016, 3, 5)), D(2017, 3, 5));
    // The slash in the pattern comes out as a hyphen, and nn stands for minutes because mm is the
    // month.
    EXPECT_EQ(FormatDateTimeStr("dd/mm/yyyy hh:nn", D(2016, 3, 5) + 0.5), "05-03-2016 12:00");
    EXPECT_EQ(FormatDateTimeStr("d/m/yy", D(2016, 3, 5)), "5-3-16");
    EXPECT_EQ(MonthText(D(2016, 3, 5)), "03");
}

TEST(Dates, YearArithmetic) {
    EXPECT_EQ(IncOneYear(D(2016, 3, 5) + 0.7), D(2017, 3, 5));
    EXPECT_EQ(IncOneYear(D(2016, 2, 29)), D(2017, 2, 28)); // no 29 February in 2017
    EXPECT_EQ(MoveDateToYear(2018, D(2016, 2, 29)), D(2018, 2, 28));
    EXPECT_EQ(MoveDateToYear(2020, D(2016, 2, 29)), D(2020, 2, 29));
    // With 0 as the year, the result is the month plus 100 for each year past the program year, so
    // March 2017 gives 103. With a year given it is year times 100 plus month.
    EXPECT_EQ(GetPeriodNumber(0, D(2017, 3, 15)), 103);
    EXPECT_EQ(GetPeriodNumber(0, D(2016, 3, 15)), 3);
    EXPECT_EQ(GetPeriodNumber(2016, D(2016, 12, 1)), 201612);
    // The sign is the reverse of the usual comparison: 1 means the second date falls later in the
    // year. The years themselves are ignored.
    EXPECT_EQ(CompareDayOfYear(D(2015, 6, 1), D(2010, 6, 2)), 1);
    EXPECT_EQ(CompareDayOfYear(D(2010, 6, 2), D(2015, 6, 1)), -1);
    EXPECT_TRUE(IsAfterProgramYear(D(2017, 1, 1)));
    EXPECT_TRUE(IsFirstOfMonth(D(2016, 5, 1)));
}

// Day and month decide the income year, as in the calculation library: in a
// leap year 30 June has the day-of-year number of 1 July in other years, and
// must still fall in the year that ends on it.
TEST(Dates, IncomeYearFollowsTheCalculationLibrary) {
    // The income year is named after the year it ends in. 15 September 2015 lies past 30 June and
    // so belongs to 2016, whereas with a 31 December end it stays in 2015.
    const double start = D(2015, 7, 1), end = D(2016, 6, 30);
    EXPECT_EQ(GetIndkomstAarOffset(D(2016, 6, 30), start, end), 2016);
    EXPECT_EQ(GetIndkomstAarOffset(D(2016, 3, 15), start, end), 2016);
    EXPECT_EQ(GetIndkomstAarOffset(D(2015, 9, 15), start, end), 2016);
    EXPECT_EQ(GetIndkomstAarOffset(D(2016, 7, 1), start, end), 2017);
    EXPECT_EQ(GetIndkomstAarOffset(D(2015, 9, 15), D(2016, 1, 1), D(2016, 12, 31)), 2015);
}

TEST(Dates, RecordFieldsTimesAndDayNumbers) {
    RecDate f;
    // Date 0 means no date and is stored as all zero bytes, which read back as 0.
    DateToRecDate(0, f);
    EXPECT_EQ(f, RecDate{});
    EXPECT_EQ(RecDateToDate(f), 0);
    DateToRecDate(D(2016, 3, 5), f);
    EXPECT_EQ(std::string(f.data()), "05032016");
    EXPECT_EQ(RecDateToDate(f), D(2016, 3, 5));
    for (const auto& [date, text] :
         {std::pair{D(1901, 2, 3), "03021901"}, std::pair{D(2016, 12, 31), "31122016"},
          std::pair{D(9999, 12, 31), "31129999"}}) {
        DateToRecDate(date, f);
        EXPECT_EQ(std::string(f.data()), text);
        EXPECT_EQ(RecDateToDate(f), date);
    }
    RecDate bad{'3', '2', '0', '1', '2', '0', '1', '6', 0};
    EXPECT_THROW(RecDateToDate(bad), Exception);
    // Hours times 100 plus minutes, with the date ignored: 14:05 becomes 1405.
    EXPECT_EQ(TimeToRecTime(D(2016, 3, 5) + (14 * 60 + 5) / 1440.0), 1405);
    EXPECT_EQ(TimeToRecTime(0), 0);
    EXPECT_TRUE(IsAdjacentMinute(D(2016, 3, 5) + 600 / 1440.0, D(2016, 3, 5) + 601 / 1440.0));
    EXPECT_FALSE(IsAdjacentMinute(D(2016, 3, 5) + 600 / 1440.0, D(2016, 3, 5) + 602 / 1440.0));
    EXPECT_EQ(DateToDayNumber(D(1900, 3, 1)), 59);
    // 65535 marks no date in a day number and converts to and from date 0.
    EXPECT_EQ(DateToDayNumber(0), 65535);
    EXPECT_EQ(DayNumberToDate(59), D(1900, 3, 1));
    EXPECT_EQ(DayNumberToDate(65535), 0);
    EXPECT_EQ(YearOfDateText("01.01.2016"), 2016);
    // 29 February has no counterpart in 2017, so the shift yields the no-date mark, where
    // IncOneYear falls back to 28 February.
    EXPECT_EQ(ShiftDayNumberYears(DateToDayNumber(D(2016, 2, 29)), 1), 65535);
    EXPECT_EQ(ShiftDayNumberYears(DateToDayNumber(D(2015, 1, 1)), 1), DateToDayNumber(D(2016, 1, 1)));
    EXPECT_EQ(YearsToTarget(DateToDayNumber(D(2014, 5, 1)), "2016"), 2);
}

TEST(Dates, TodayComesFromTheProgramClock) {
    // The 0.9 puts the clock late in the day, so the check also shows that Today cuts off the
    // time.
    FixedClock clock(D(2016, 3, 5) + 0.9);
    ScopedClock scoped(clock);
    EXPECT_EQ(Today(), D(2016, 3, 5));
}
