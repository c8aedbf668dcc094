// Date texts, day counts, the calculation-principle record and the two rounding
// rules of the calculation library.
#include "dates.h"
#include "principle.h"
#include "rounding.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>

using namespace kalkyle;

namespace {

TEST(KalkyleDates, LavDatoBuildsDayMonthYear) {
    EXPECT_EQ(std::string(LavDato(5, 3, 2016).c_str()), "05032016");
    EXPECT_EQ(std::string(LavDato(12, 11, 995).c_str()), "1211995"); // years below 1000 are not padded
    EXPECT_EQ(std::string(LavDato(1, 1, 1900).c_str()), "01011900");
}

TEST(KalkyleDates, DayNumbers) {
    EXPECT_EQ(DagNummer("01011900"), 1);
    EXPECT_EQ(DagNummer(""), 0);
    EXPECT_EQ(DagNummer("31022015"), DagNummer("03032015")); // not range-checked
    EXPECT_EQ(DagNummer("01012016") - DagNummer("01012015"), 365);
    for (const char* d : {"01011900", "28021900", "01031900", "29022000", "31122016", "15062099"}) {
        const DateParts p = DatoAfDagNummer(DagNummer(d));
        EXPECT_EQ(std::string(LavDato(p.d, p.m, p.y).c_str()), d);
    }
}

struct CompareCase {
    const char* a;
    const char* b;
    int expected;
};

class KalkyleCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(KalkyleCompare, SammenlignDato) {
    EXPECT_EQ(SammenlignDato(GetParam().a, GetParam().b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, KalkyleCompare,
                         ::testing::Values(CompareCase{"31122015", "01012016", 1},
                                           CompareCase{"", "01011900", 1},
                                           CompareCase{"01012016", "31122015", -1},
                                           CompareCase{"15062016", "15062016", 0}));

TEST(KalkyleDates, DaysAndWholeYearsBetween) {
    EXPECT_EQ(DageMellem("28022016", "01032016"), 2);
    EXPECT_EQ(DageMellem("28022015", "01032015"), 1);
    EXPECT_EQ(HeleAarMellem("15052013", "14052016"), 2);
    EXPECT_EQ(HeleAarMellem("15052013", "15052016"), 3);
    EXPECT_TRUE(MellemDatoer("02012016", "01012016", "03012016"));
    EXPECT_FALSE(MellemDatoer("01012016", "01012016", "03012016")); // ends excluded
}

// A date field is read in one word when it holds eight digits: every field,
// digits or not, full or cut short, reads as its text does. The texts put each
// byte next to the digits' bounds ('/' and ':') and beyond them.
TEST(KalkyleDates, AFieldReadsAsItsText) {
    const char* texts[] = {"01011900",
                           "31122016",
                           "29022000",
                           "00000000",
                           "99999999",
                           "15062099",
                           "1506209",
                           "",
                           "0",
                           "/1012016",
                           "0101201:",
                           "01a12016",
                           "0101-016",
                           "01012016",
                           "\xff"
                           "1012016",
                           "0101\x80"
                           "016",
                           "31 12016"};
    std::mt19937 e(17);
    for (int n = 0; n < 2000; ++n) {
        // Random fields of digits with now and then a byte near or far from them.
        char f[9] = {};
        for (int k = 0; k < 8; ++k) {
            const unsigned r = e() % 100;
            f[k] = static_cast<char>(r < 90   ? '0' + static_cast<int>(e() % 10)
                                     : r < 95 ? "/:"[e() % 2]
                                              : e() % 256);
        }
        char g[9] = {};
        std::memcpy(g, texts[n % std::size(texts)], std::strlen(texts[n % std::size(texts)]));
        for (const char* t : {static_cast<const char*>(f), static_cast<const char*>(g)}) {
            char a[9] = {};
            std::memcpy(a, t, 8);
            const DateParts want = LaesDato(a), got = LaesDatoFelt(a);
            EXPECT_EQ(got.d, want.d) << a;
            EXPECT_EQ(got.m, want.m) << a;
            EXPECT_EQ(got.y, want.y) << a;
            EXPECT_EQ(DagNummerFelt(a), DagNummer(a)) << a;
            EXPECT_EQ(HeleAarMellemFelter(a, f), HeleAarMellem(a, f)) << a;
        }
    }
}

TEST(KalkyleDates, MonthLengths) {
    EXPECT_EQ(DageIMaaned(2, 2000), 29);
    EXPECT_EQ(DageIMaaned(2, 1900), 28);
    EXPECT_EQ(DageIMaaned(2, 4000), 28);
    EXPECT_EQ(DageIMaaned(2, 2016), 29);
    EXPECT_EQ(DageIMaaned(13, 2016), 0);
    EXPECT_EQ(DageIMaaned(4, 2016), 30);
}

TEST(KalkyleDates, IncomeYearOfADate) {
    const Periode brudt{Dato("01072015"), Dato("30062016")};
    EXPECT_EQ(IndkomstAarAfDato(brudt, "15032016"), 2016);
    EXPECT_EQ(IndkomstAarAfDato(brudt, "15092015"), 2016);
    EXPECT_EQ(IndkomstAarAfDato(brudt, "30062015"), 2015);
    const Periode kalender{Dato("01012016"), Dato("31122016")};
    EXPECT_EQ(IndkomstAarAfDato(kalender, "15092015"), 2015);
    EXPECT_EQ(IndkomstAarAfDato(kalender, "31122016"), 2016);
    EXPECT_EQ(std::string(FlytTilAar(2015, "31122016").c_str()), "31122015");
    EXPECT_EQ(std::string(SlutPaaAar(brudt, 2014).c_str()), "30062014");
    EXPECT_EQ(std::string(StartPaaAar(brudt, 2016).c_str()), "01072015");
}

TEST(KalkyleDates, AddDaysNormaliseAndEmptyDates) {
    EXPECT_EQ(std::string(LaegDageTil("31122015", 1).c_str()), "01012016");
    EXPECT_EQ(std::string(LaegDageTil("01032016", -1).c_str()), "29022016");
    EXPECT_EQ(std::string(LaegDageTil("15012016", 400).c_str()), "18022017");
    EXPECT_EQ(std::string(NormaliserDato(31, 2, 2015, 0, 1).c_str()), "03032015");
    EXPECT_EQ(std::string(NormaliserDato(31, 1, 2016, 1, 2).c_str()), "02032016"); // day carried on
    EXPECT_EQ(std::string(NormaliserDato(0, 1, 2016, 0, 1).c_str()), "31122015");
    EXPECT_TRUE(TomDato(""));
    EXPECT_TRUE(TomDato("01011900"));
    EXPECT_FALSE(TomDato("02011900"));
}

TEST(KalkyleDates, TextTests) {
    EXPECT_FALSE(IkkeDansk("DK0010000001"));
    EXPECT_TRUE(IkkeDansk("SE0000000001"));
    EXPECT_TRUE(IkkeDansk(""));
    EXPECT_EQ(SammenlignNoegle("DK1", "DK2"), 1);
    EXPECT_EQ(SammenlignNoegle("\xE6", "Z"), -1); // bytes compare unsigned
    EXPECT_EQ(SammenlignNoegle("AB", "AB"), 0);
}

struct RoundCase {
    double x;
    int n;
    double expected;
};

class KalkyleAfrund : public ::testing::TestWithParam<RoundCase> {};

TEST_P(KalkyleAfrund, HalvesAwayFromZeroOnTheBinaryValue) {
    const double r = Afrund(GetParam().x, GetParam().n);
    EXPECT_EQ(r, GetParam().expected) << GetParam().x;
    EXPECT_FALSE(std::signbit(r) && r == 0.0) << "negative zero";
    if (GetParam().n == 2) {
        EXPECT_EQ(Afrund2(GetParam().x), r) << "the inline rule of the movement loops";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KalkyleAfrund,
    ::testing::Values(RoundCase{2.5, 0, 3}, RoundCase{-2.5, 0, -3},
                      // the binary value decides: 1.005 is held below the half and rounds
                      // down, as 0.285 and -1.005 do; -2.675 x 100 and 2.345 x 100 come
                      // out at or beyond the half and round away from zero
                      RoundCase{1.005, 2, 1.0}, RoundCase{0.285, 2, 0.28}, RoundCase{-1.005, 2, -1.0},
                      RoundCase{-2.675, 2, -2.68}, RoundCase{2.345, 2, 2.35}, RoundCase{0.125, 2, 0.13},
                      RoundCase{1.0049, 2, 1.0}, RoundCase{1.00499999, 2, 1.0}, RoundCase{-0.004, 2, 0.0},
                      RoundCase{2002.7546972, 2, 2002.75}, RoundCase{-0.5, 0, -1},
                      RoundCase{1234.5678, 4, 1234.5678}, RoundCase{0.123456789, 8, 0.12345679},
                      RoundCase{66455319.995, 2, 66455320.0}, RoundCase{1e13 + 0.005, 2, 1e13 + 0.01}));

class KalkyleHeleKr : public ::testing::TestWithParam<RoundCase> {};

TEST_P(KalkyleHeleKr, WholeKroner) {
    EXPECT_EQ(AfrundHeleKr(GetParam().x), GetParam().expected) << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KalkyleHeleKr,
    ::testing::Values(RoundCase{2.99, 0, 2}, RoundCase{2.0, 0, 2}, RoundCase{-2.3, 0, -3},
                      // less than 0.0000001 below a whole number stays there; more does not
                      RoundCase{-2.00000005, 0, -2}, RoundCase{-2.0000002, 0, -3},
                      RoundCase{-2.000002, 0, -3}, RoundCase{0.0, 0, 0}, RoundCase{-1e-9, 0, 0},
                      // binary noise beside a whole number is that number, at any magnitude
                      RoundCase{62.99999999999999, 0, 63}, RoundCase{-63.00000000000001, 0, -63},
                      RoundCase{543027.99999999988, 0, 543028}, RoundCase{6645531999.999999, 0, 6645532000},
                      RoundCase{-6645532000.000001, 0, -6645532000},
                      // a real fraction keeps its side, whatever its size
                      RoundCase{27.99999998, 0, 27}, RoundCase{123456.99999999, 0, 123456},
                      RoundCase{6645531999.9999, 0, 6645531999}, RoundCase{2.999998, 0, 2},
                      // a positive amount too small to show beside 0.5 is its integer part
                      RoundCase{2.5e-17, 0, 0}));

// A difference of two nearly equal amounts carries their noise, not its own: a
// gain of 44.478 kr worked out from proceeds and an acquisition sum of near ten
// million kroner each lies 4e-9 below, where a gain of 28 kr of a tenth of
// that size lies two hundred-millionths below for real.
TEST(KalkyleHeleKr, ADifferenceCarriesTheNoiseOfWhatItWasWorkedOutFrom) {
    const double skala = 9722184.8 + 9677706.8;
    EXPECT_EQ(AfrundHeleKr(44477.999999996275, skala), 44478);
    EXPECT_EQ(AfrundHeleKr(44477.999999996275), 44477) << "on its own, a real fraction";
    EXPECT_EQ(AfrundHeleKr(-44478.000000003725, skala), -44478);
    EXPECT_EQ(AfrundHeleKr(27.99999998, 97.99999998 + 70), 27);
    EXPECT_EQ(HeltTal(102.99999999996, 1e7), 103);
    EXPECT_EQ(HeltTal(102.99999999996), 102);
}

TEST(KalkyleHeltTal, TruncatesTowardZeroOnTheDecimalValue) {
    const RoundCase cases[] = {
        {2.7, 0, 2},      {-2.7, 0, -2}, {29.999999999999996, 0, 30}, {-29.999999999999996, 0, -30},
        {2.999998, 0, 2}, {-0.3, 0, 0},  {27.99999998, 0, 27}};
    for (const RoundCase& c : cases)
        EXPECT_EQ(HeltTal(c.x), c.expected) << c.x;
    EXPECT_FALSE(std::signbit(HeltTal(-0.3)));
}

// Amounts built in doubles as the library builds them from decimal inputs, a
// number of units times a price with four decimals, less costs in øre, checked
// against the same amounts in exact integer arithmetic. Rounded down to whole
// kroner each is its decimal value's: no krone is lost to binary noise. Rounded
// to øre each is its decimal value's too, but for a decimal half øre, which
// rounds as the double holds it: up when the product with 100 reaches the half.
TEST(KalkyleAfrund, AmountsFromDecimalInputsRoundOnTheirDecimalValue) {
    std::mt19937_64 random(2016);
    for (int k = 0; k < 200000; ++k) {
        const std::int64_t units = 1 + static_cast<std::int64_t>(random() % 1000000);
        const std::int64_t price = static_cast<std::int64_t>(random() % 100000000); // ten-thousandths
        const std::int64_t costs = static_cast<std::int64_t>(random() % 10000000);  // øre
        const double value = static_cast<double>(units) * (static_cast<double>(price) / 1e4);
        const std::int64_t exact = units * price; // ten-thousandths of a krone
        const bool halv = exact % 100 == 50;
        const double y = value * 100.0;
        const bool op = halv ? y - std::trunc(y) >= 0.5 : exact % 100 > 50;
        const std::int64_t oere = exact / 100 + (op ? 1 : 0);
        ASSERT_EQ(Afrund2(value), static_cast<double>(oere) / 100.0) << units << " x " << price;
        ASSERT_EQ(AfrundHeleKr(value), static_cast<double>(exact / 10000)) << units << " x " << price;

        // The amount less the costs carries the noise of both.
        const double net = value - static_cast<double>(costs) / 100.0;
        const std::int64_t exactNet = exact - costs * 100;
        const std::int64_t whole = exactNet / 10000 - (exactNet % 10000 < 0 ? 1 : 0);
        ASSERT_EQ(AfrundHeleKr(net, value + static_cast<double>(costs) / 100.0), static_cast<double>(whole))
            << units << " x " << price << " - " << costs;
    }
}

TEST(KalkylePrinciple, RealisationWithoutChangeIsNeverMarkToMarket) {
    TBeregningsprincip bp;
    for (int y : {0, 2000, 2016})
        EXPECT_FALSE(bp.LagerIAar(0, y));
    EXPECT_EQ(bp.PrincipPaaDato(0, "31122016"), 0);
    EXPECT_FALSE(bp.LagerPaaDato(0, "31122016"));
}

TEST(KalkylePrinciple, ChangeFromAnIncomeYear) {
    TBeregningsprincip bp;
    bp.SetPrincipSkift(1, 2014, "01072015"); // accounting year from 1 July
    EXPECT_EQ(std::string(bp.SkiftDato[1].c_str()), "01072013");
    EXPECT_FALSE(bp.LagerIAar(1, 2013));
    EXPECT_TRUE(bp.LagerIAar(1, 2014));
    EXPECT_TRUE(bp.LagerIAar(1, 0));
    EXPECT_FALSE(bp.LagerIAar(0, 2014));
    EXPECT_EQ(bp.PrincipPaaDato(1, "01072013"), 1);
    EXPECT_EQ(bp.PrincipPaaDato(1, "30062013"), 0);
}

TEST(KalkylePrinciple, PrinciplesAndPriceTable) {
    TBeregningsprincip bp;
    bp.BeregningsPrincip[0] = 2;
    EXPECT_TRUE(bp.LagerIAar(0, 1990));
    EXPECT_EQ(bp.PrincipPaaDato(0, "01011990"), 2);
    EXPECT_TRUE(bp.HarPrincip2());
    bp.SetAntalKurser(3);
    EXPECT_EQ(bp.AntalKurser(), 3);
    bp.SetAntalKurser(0);
    EXPECT_EQ(bp.AntalKurser(), 0);
    EXPECT_TRUE(bp.ModificeretLagerprincipKurser.empty());
}

} // namespace
