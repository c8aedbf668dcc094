// The number rules of the securities: income year, ISIN order and the holding check.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/vaerdipapir_rules.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kursvang;

namespace {
double D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}
} // namespace

TEST(IndkomstAar, FollowsTheLibrarysDayAndMonthRule) {
    struct {
        double dato, start, slut;
        int aar;
    } rows[] = {
        // July-to-June accounting year counted as 2016.
        {D(2015, 8, 1), D(2015, 7, 1), D(2016, 6, 30), 2016},
        {D(2016, 3, 1), D(2015, 7, 1), D(2016, 6, 30), 2016},
        {D(2015, 3, 1), D(2015, 7, 1), D(2016, 6, 30), 2015},
        // 30 June 2016 is day 182 of a leap year and 1 July 2015 day 182 of a common one: comparing days of
        // the year put it in 2017; by day and month it ends the 2016 year, as the library says.
        {D(2016, 6, 30), D(2015, 7, 1), D(2016, 6, 30), 2016},
        {D(2015, 7, 1), D(2015, 7, 1), D(2016, 6, 30), 2016},
        // Calendar year: the date's own year.
        {D(2015, 9, 15), D(2016, 1, 1), D(2016, 12, 31), 2015},
        {D(2013, 12, 31), D(2016, 1, 1), D(2016, 12, 31), 2013},
        // A period of 2016-2017 starting in March.
        {D(2017, 2, 28), D(2016, 3, 1), D(2017, 2, 28), 2016},
        {D(2016, 2, 29), D(2016, 3, 1), D(2017, 2, 28), 2015},
    };
    for (const auto& r : rows)
        EXPECT_EQ(IndkomstAarForDato(r.dato, r.start, r.slut), r.aar) << r.dato;
}

TEST(FondskodeOrder, PaddedToTwelveThenBytewise) {
    EXPECT_LT(CompareFondskode("123", "124"), 0);
    EXPECT_GT(CompareFondskode("DK0010244508", "999999999999"), 0); // letters after digits
    EXPECT_LT(CompareFondskode("0000000000124", "123"), 0);         // a longer code is compared unpadded
    EXPECT_EQ(CompareFondskode("123", "000000000123"), 0);
    EXPECT_EQ(UpperAscii("æble Åen abc"), "æBLE ÅEN ABC");
}

namespace {

struct HoldingCase {
    const char* name;
    std::vector<HoldingMove> moves;
    HoldingCandidate candidate;
    bool negative;
    int personNr;
    double dato;
};

class Holding : public ::testing::TestWithParam<HoldingCase> {};

} // namespace

TEST_P(Holding, Check) {
    const HoldingCase& c = GetParam();
    int personNr = -1;
    double dato = -1;
    EXPECT_EQ(CheckNegativBeholdning(c.moves, c.candidate, personNr, dato), c.negative);
    if (c.negative) {
        EXPECT_EQ(personNr, c.personNr);
        EXPECT_EQ(dato, c.dato);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Holding,
    ::testing::Values(
        // name; movements (person, share type, quantity, date); candidate (P, T, A, D, X); result
        HoldingCase{"SaleBeforePurchase", {{0, 3, 10, 100}}, {0, 3, -10, 90, 0}, true, 1, 90},
        HoldingCase{"SaleAfterPurchase", {{0, 3, 10, 100}}, {0, 3, -10, 110, 0}, false, 0, 0},
        HoldingCase{"RightsDoNotCoverShares", {{0, 2, 10, 100}}, {0, 3, -10, 110, 0}, true, 1, 110},
        HoldingCase{"BoughtRightsHaveTheirOwnPool", {{0, 6, 10, 100}}, {0, 6, -10, 110, 0}, false, 0, 0},
        HoldingCase{"OtherPersonDoesNotCover", {{1, 3, 10, 100}}, {0, 3, -10, 110, 0}, true, 1, 110},
        HoldingCase{"EditLeavesItsOldValueOut",
                    {{0, 3, 10, 100}, {0, 3, -5, 110}},
                    {0, 3, -10, 110, 110},
                    false,
                    0,
                    0},
        HoldingCase{"EditTooLarge", {{0, 3, 10, 100}, {0, 3, -5, 110}}, {0, 3, -11, 110, 110}, true, 1, 110},
        HoldingCase{"EditMovedEarlier", {{0, 3, 10, 100}, {0, 3, -5, 110}}, {0, 3, -5, 95, 110}, true, 1, 95},
        // An edit that moves a sale past the person's last movement is counted at the end like a new one:
        // left out, a sale larger than the holding was let through.
        HoldingCase{"EditMovedPastTheLastTooLarge",
                    {{0, 3, 10, 100}, {0, 3, -15, 120}},
                    {0, 3, -15, 120, 110},
                    true,
                    1,
                    120},
        HoldingCase{"EditMovedPastTheLastCovered",
                    {{0, 3, 10, 100}, {0, 3, -5, 120}},
                    {0, 3, -5, 120, 110},
                    false,
                    0,
                    0},
        HoldingCase{"ExistingNegativeMovementReported",
                    {{0, 3, 10, 100}, {1, 3, -3, 105}},
                    {0, 3, 1, 120, 0},
                    true,
                    2,
                    105},
        HoldingCase{
            "BelowOneThousandthCountsAsZero", {{0, 3, 10, 100}}, {0, 3, -10.0005, 110, 0}, false, 0, 0},
        HoldingCase{"OneThousandthIsNegative", {{0, 3, 10, 100}}, {0, 3, -10.002, 110, 0}, true, 1, 110}),
    [](const auto& info) { return std::string(info.param.name); });
