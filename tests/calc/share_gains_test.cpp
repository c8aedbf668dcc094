// Share gains through the library's exports: matching first in, first out by
// kind, the average pool, the value limit of 2005, allotments, the company rules
// and the posting into the tax fields. Every expected figure is worked by hand
// in the comment beside it.
#include "share_fixture.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace share_fixture;

namespace {

class ShareGains : public ::testing::Test {
protected:
    void TearDown() override { Kalkyle_FreeGlobals(1); }
};

Share listedDk(const std::string& isin = "DK0010000001") {
    Share s;
    s.isin = isin;
    return s;
}

// 10 units of 100 nominal at price p give 1000 nominal at p percent.
Move buy(const std::string& d, double units, double price, int person = 0) {
    return Move{d, units, price, person};
}
Move sell(const std::string& d, double units, double price, int person = 0) {
    return Move{d, -units, price, person};
}

TEST_F(ShareGains, PooledParcelsAreSoldAtTheAveragePrice) {
    // Bought 2010: 1000 at 150 and 1000 at 250; sold 2016: 1500 at 300.
    // Pool price (1500 + 2500) / 2000 = 200; lines 1000 and 500 at 200.
    Customer c;
    Share s = listedDk();
    s.moves = {buy("01032010", 10, 150), buy("01062010", 10, 250), sell("01062016", 15, 300)};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(+lines[0].Beskatning, 20);
    EXPECT_DOUBLE_EQ(lines[0].NomSalg, 1500);
    EXPECT_DOUBLE_EQ(lines[0].AnskfSum, 3000);
    EXPECT_DOUBLE_EQ(lines[0].SalgsSum, 4500);
    EXPECT_DOUBLE_EQ(lines[0].Avance, 1500);
    EXPECT_DOUBLE_EQ(lines[1].NomSalg, 1000);
    EXPECT_DOUBLE_EQ(lines[1].Kurs, 200);
    EXPECT_DOUBLE_EQ(lines[1].AnskfSum, 2000);
    EXPECT_DOUBLE_EQ(lines[2].NomSalg, 500);
    EXPECT_DOUBLE_EQ(lines[2].AnskfSum, 1000);
    // Listed, bought after 2005: share income of a Danish share (field 502).
    EXPECT_EQ(+lines[1].Beskatning, 0);
    auto fields = zero<TDekAktieAvanceUdskrift>();
    Kalkyle_Modtag_AktieAvanceSkatFelter(&fields);
    EXPECT_DOUBLE_EQ(fields.Felt502Udskrift.P1, 1500);
    EXPECT_DOUBLE_EQ(fields.Felt504Udskrift.P1, 0);
}

TEST_F(ShareGains, ParcelsOwnedBefore2006WithinTheLimitStayOutOfThePool) {
    // The same parcels bought 1999 and 2001, holding at 31-12-2005 within the
    // limit: first in, first out at 150 and 250; tax-free (income type 10).
    Customer c;
    Share s = listedDk();
    s.moves = {buy("01031999", 10, 150), buy("01062001", 10, 250), sell("01062016", 15, 300)};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[1].Kurs, 150);
    EXPECT_DOUBLE_EQ(lines[1].AnskfSum, 1500);
    EXPECT_DOUBLE_EQ(lines[2].Kurs, 250);
    EXPECT_DOUBLE_EQ(lines[2].AnskfSum, 1250);
    EXPECT_DOUBLE_EQ(lines[0].AnskfSum, 2750);
    EXPECT_DOUBLE_EQ(lines[0].Avance, 1750);
    EXPECT_EQ(+lines[1].Beskatning, 10);
    EXPECT_EQ(+lines[2].Beskatning, 10);
    auto sums = zero<TDekSalgsLinieSummer>();
    Kalkyle_Modtag_TDekSalgsLinieSummer(&sums, 0);
    EXPECT_DOUBLE_EQ(sums.SumAvanceSkatfriIndk, 1750); // 1500 x 1.5 - 1500 + 500 x 3 - 1250
}

// The 2005 limit: a holding worth exactly the limit does not exceed it, a cent
// more does, and then the pre-2006 parcels are taxable (income type 0).
struct LimitCase {
    const char* name;
    int civilstand;
    int gift;
    double nom; // units at price 100 per unit on 31-12-2005
    int expectedType;
};

class Limit2005 : public ::testing::TestWithParam<LimitCase> {
protected:
    void TearDown() override { Kalkyle_FreeGlobals(1); }
};

TEST_P(Limit2005, DecidesTheIncomeTypeOfOldParcels) {
    const auto& lc = GetParam();
    Customer c;
    c.giftHeleAaret = lc.gift;
    Share s = listedDk();
    s.moves = {buy("01031999", 10, 150), sell("01062016", 10, 300)};
    c.shares = {s};
    c.limits[0] = {Limit{s.isin, {{"31122005", 100, lc.nom}}}};
    shareGainsSession(c, lc.civilstand, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(+lines[1].Beskatning, lc.expectedType);
}

INSTANTIATE_TEST_SUITE_P(Shares, Limit2005,
                         ::testing::Values(
                             //        name           civ gift nom        type
                             LimitCase{"AtTheLimit", 1, 0, 1366, 10},      // 136600 does not exceed 136600
                             LimitCase{"CentAbove", 1, 0, 1366.0001, 0},   // 136600.01 exceeds
                             LimitCase{"JointLimit", 0, 1, 1366.0001, 10}, // spouses: 273100
                             LimitCase{"AboveJoint", 0, 1, 2731.0001, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The yearly limit amounts through the three-year test of a sale before 2006: a
// listed parcel bought 1990 and sold 01-06 of the year after the limit date is
// taxable (income type 0) when the holding at 31-12 exceeded the year's amount,
// else tax-free (10). The value is taken in whole kroner, so one krone above the
// amount is the first value that exceeds it; spouses share a doubled amount from
// 1997, and the joint amounts of 2002 to 2005 are 100 below double.
struct AmountCase {
    int year;
    int civilstand;
    int gift;
    double amount;
    int expectedType;
};

class LimitAmounts : public ::testing::TestWithParam<AmountCase> {
protected:
    void TearDown() override { Kalkyle_FreeGlobals(1); }
};

TEST_P(LimitAmounts, ExceedsOnlyAboveTheAmount) {
    const auto& a = GetParam();
    Customer c;
    c.giftHeleAaret = a.gift;
    Share s = listedDk();
    const std::string sale = "0106" + std::to_string(a.year + 1);
    s.moves = {buy("01021990", 10, 100), sell(sale, 10, 300)};
    c.shares = {s};
    c.limits[0] = {Limit{s.isin, {{"3112" + std::to_string(a.year), 1, a.amount}}}};
    shareGainsSession(c, a.civilstand, 0, a.year + 1, a.year + 1);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(+lines[1].Beskatning, a.expectedType);
}

INSTANTIATE_TEST_SUITE_P(Shares, LimitAmounts,
                         ::testing::Values(
                             //         year civ gift amount      type
                             AmountCase{1996, 1, 0, 106600, 10}, AmountCase{1996, 1, 0, 106601, 0},
                             AmountCase{1996, 0, 1, 106601, 0}, // not doubled before 1997
                             // sold in 1999, before 01-03-2000: spouses still have the single amount
                             AmountCase{1998, 0, 1, 220400, 0}, AmountCase{1998, 1, 0, 110200, 10},
                             AmountCase{1998, 1, 0, 110201, 0}, AmountCase{2003, 0, 1, 258900, 10},
                             AmountCase{2003, 0, 1, 258901, 0}, AmountCase{2003, 1, 0, 129500, 10},
                             AmountCase{2004, 0, 1, 267300, 10}, AmountCase{2004, 0, 1, 267301, 0}));

// Entry prices: a holding above the limit makes the market value at the start of
// the last run of exceeded limit dates the price of the parcels held more than
// two years by then. Exceeded at the ends of 1996, 1997 and 1998: one run from
// 31-12-1996 (price 120). Exceeded at the end of 1996 and next at the end of
// 2000: a new run from 31-12-2000 (price 150).
struct EntryCase {
    const char* name;
    std::vector<LimitValue> values;
    double expectedKurs;
};

class EntryPrices : public ::testing::TestWithParam<EntryCase> {
protected:
    void TearDown() override { Kalkyle_FreeGlobals(1); }
};

TEST_P(EntryPrices, StartOfTheLastRunOfExceededDates) {
    Customer c;
    Share s = listedDk();
    s.moves = {buy("01021990", 10, 100), sell("01062016", 10, 300)};
    c.shares = {s};
    c.limits[0] = {Limit{s.isin, GetParam().values}};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[1].Kurs, GetParam().expectedKurs);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, EntryPrices,
    ::testing::Values(EntryCase{"ThreeYearsInARow",
                                {{"31121996", 120, 1000}, {"31121997", 130, 1000}, {"31121998", 130, 1000}},
                                120},
                      EntryCase{"NewRunAfterAGap", {{"31121996", 120, 1000}, {"31122000", 150, 1000}}, 150},
                      // Values of no units or at a price below 0 exceed nothing: the parcel's own price.
                      EntryCase{"NoValueAboveZero", {{"31121996", 120, 0}, {"31121997", -130, 1000}}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a gain of 2016 is posted: the tax fields read the year table's cells of
// share income (Danish 502, foreign 504) and of unlisted shares sold after 2005
// (Danish 312, foreign 314); a certificate's loss of that kind counts as share income.
struct PostingCase {
    const char* name;
    const char* isin;
    int borsNot;
    int invBevis;
    double salePrice; // bought 1,000 at 100
    int field;        // 0: 502, 1: 504, 2: 312, 3: 314
    double expected;
};

class Posting : public ::testing::TestWithParam<PostingCase> {
protected:
    void TearDown() override { Kalkyle_FreeGlobals(1); }
};

TEST_P(Posting, LandsInTheCellOfItsKind) {
    const auto& pc = GetParam();
    Customer c;
    Share s = listedDk(pc.isin);
    s.borsNot = pc.borsNot;
    s.invBevis = pc.invBevis;
    s.moves = {buy("01032015", 10, 100), sell("01062016", 10, pc.salePrice)};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    auto f = zero<TDekAktieAvanceUdskrift>();
    Kalkyle_Modtag_AktieAvanceSkatFelter(&f);
    const double fields[4] = {f.Felt502Udskrift.P1, f.Felt504Udskrift.P1, f.Felt312Udskrift.P1,
                              f.Felt314Udskrift.P1};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(fields[i], i == pc.field ? pc.expected : 0.0) << i;
}

INSTANTIATE_TEST_SUITE_P(Shares, Posting,
                         ::testing::Values(
                             //          name                  isin            listed cert price field amount
                             PostingCase{"DanishListed", "DK0010000001", 1, 0, 120, 0, 200},
                             PostingCase{"ForeignListed", "US0000000001", 1, 0, 120, 1, 200},
                             PostingCase{"DanishUnlisted", "DK0010000001", 0, 0, 120, 2, 200},
                             PostingCase{"ForeignUnlisted", "US0000000001", 0, 0, 120, 3, 200},
                             PostingCase{"DanishCertificateLoss", "DK0010000001", 0, 1, 80, 0, -200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShareGains, LossOnAParcelFromBefore1993StopsAtThe1993Price) {
    // Bought 1990 at 200, the price of 19-05-1993 was 120, sold 1996 at 150: the
    // acquisition price is lowered to 120, which leaves a gain, so the line ends
    // at the selling price with no gain and no loss.
    Customer c;
    Share s = listedDk();
    s.borsNot = 0;
    s.extra.Kurs190593 = 120;
    s.moves = {buy("01021990", 10, 200), sell("01061996", 10, 150)};
    c.shares = {s};
    shareGainsSession(c, 1, 0, 1996, 1996);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[1].Kurs, 150);
    EXPECT_DOUBLE_EQ(lines[1].AnskfSum, 1500);
    EXPECT_DOUBLE_EQ(lines[1].Avance, 0);
    EXPECT_DOUBLE_EQ(lines[0].Avance, 0);
}

TEST_F(ShareGains, SaleOfAllottedRightsCarriesTheirAcquisitionSum) {
    // Rights of 100 nominal allotted at 50 % (acquisition sum 50) and sold at 80 %:
    // the selling price becomes 80 + 50 / 100 x 100 = 130.
    Customer c;
    Share s = listedDk();
    Move allotted{"01032016", 10, 5, 0, 2, 10};
    Move sold{"01052016", -10, 8, 0, 2, 10};
    s.moves = {buy("01032015", 10, 100), allotted, sold};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].NomSalg, 100);
    EXPECT_DOUBLE_EQ(lines[0].Kurs, 130);
    EXPECT_DOUBLE_EQ(lines[0].AnskfSum, 50);
    EXPECT_DOUBLE_EQ(lines[0].SalgsSum, 130);
    EXPECT_DOUBLE_EQ(lines[0].Avance, 80);
}

TEST_F(ShareGains, EachSpouseIsValuedAtTheirOwnYearEndPrice) {
    // Both spouses bought 1,000 at 100 in 2015; person 2 is under mark-to-market.
    // The yearly table holds both persons' rows of 2015 (120 for person 1, 200 for
    // person 2): person 2's valuation uses 200, a gain of 1,000.
    Customer c;
    Share s = listedDk();
    s.princip[1] = 1;
    s.moves = {buy("01032015", 10, 100, 0), buy("01032015", 10, 100, 1)};
    s.statements = {Statement{2015, "31122015", 120, 0}, Statement{2015, "31122015", 200, 1},
                    Statement{2016, "31122016", 210, 1}};
    c.shares = {s};
    shareGainsSession(c, 2, 1, 2015, 2016);
    const auto lines = salesLines(1, s.isin);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(date(lines[0].BevDato), "31122015");
    EXPECT_DOUBLE_EQ(lines[0].Avance, 1000);
    EXPECT_DOUBLE_EQ(lines[2].Avance, 100); // 2016: 1,000 x (2.10 - 2.00)
}

TEST_F(ShareGains, AllotmentSplitsOverTheParcelsHeld) {
    // Purchases of 100 and 300 nominal, then 40 bonus shares allotted: portions
    // of 40 x 100/400 = 10 and 40 x 300/400 = 30, each owned from its parent's date.
    Customer c;
    Share s = listedDk();
    s.borsNot = 0;
    s.moves = {buy("01032001", 1, 100), buy("01032002", 3, 100), Move{"01062003", 0.4, 0, 0, 1},
               Move{"01062016", -0.4, 500, 0, 1}};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0].NomSalg, 40);
    EXPECT_DOUBLE_EQ(lines[1].NomSalg, 10);
    EXPECT_EQ(date(lines[1].BevDato), "01032001");
    EXPECT_DOUBLE_EQ(lines[2].NomSalg, 30);
    EXPECT_EQ(date(lines[2].BevDato), "01032002");
}

TEST_F(ShareGains, PersonWhoSoldMoreThanBoughtGetsNoLines) {
    Customer c;
    Share s = listedDk();
    s.moves = {sell("01022016", 5, 100), buy("01032016", 5, 100)};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    EXPECT_TRUE(salesLines(0, s.isin).empty());
}

TEST_F(ShareGains, PersonValgtZeroCalculatesPersonOneOnly) {
    Customer c;
    Share s = listedDk();
    s.moves = {buy("01032015", 10, 100, 0), sell("01062016", 10, 120, 0), buy("01032015", 10, 100, 1),
               sell("01062016", 10, 120, 1)};
    c.shares = {s};
    shareGainsSession(c, 0, 0);
    EXPECT_EQ(salesLines(0, s.isin).size(), 2u);
    EXPECT_TRUE(salesLines(1, s.isin).empty());
    Kalkyle_FreeGlobals(1);
    shareGainsSession(c, 0, 1);
    EXPECT_EQ(salesLines(1, s.isin).size(), 2u);
}

TEST_F(ShareGains, SaleOutsideTheYearRangeIsNotListed) {
    // Sold half in 2015 and half in 2016; asked for 2016 only.
    Customer c;
    Share s = listedDk();
    s.moves = {buy("01032012", 10, 100), sell("01062015", 5, 110), sell("01062016", 5, 130)};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(date(lines[0].BevDato), "01062016");
    EXPECT_DOUBLE_EQ(lines[0].Avance, 150); // 500 x 1.30 - 500 x 1.00
}

TEST_F(ShareGains, PrincipalShareholdersReductionIsCappedAt25Percent) {
    // A principal shareholder's parcel bought 1960, sold 2016: years held counted
    // to 31-12-1998 are 38, capped at 25. Gain 1000 x (300 - 100) % = 2000;
    // reduction = 2000 x 25 % = 500; the line's gain 2000 - 500.
    Customer c;
    Share s = listedDk();
    s.borsNot = 0;
    Move m = buy("01021960", 10, 100);
    m.hoved = 1;
    s.moves = {m, sell("01062016", 10, 300)};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[1].Nedslag, 500);
    EXPECT_DOUBLE_EQ(lines[1].Avance, 1500);
    EXPECT_DOUBLE_EQ(lines[0].Nedslag, 500);
    EXPECT_DOUBLE_EQ(lines[0].Avance, 1500);
}

TEST_F(ShareGains, PrincipalShareholdersReductionReachesTheParcelsUpToTheLastPrincipalPurchase) {
    // One sale takes three parcels: a plain parcel of 1985 before the principal
    // shareholder's purchase of 1990 counts as principal too (its holding was
    // never sold off), the plain parcel of 1992 after it does not.
    Customer c;
    Share s = listedDk();
    s.borsNot = 0;
    Move principal = buy("01021990", 10, 100);
    principal.hoved = 1;
    s.moves = {buy("01021985", 10, 100), principal, buy("01021992", 10, 100), sell("01062016", 30, 300)};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 4u);
    // The records are packed: their amounts are copied out before the checks bind to them.
    const double nedslag[4] = {lines[0].Nedslag, lines[1].Nedslag, lines[2].Nedslag, lines[3].Nedslag};
    EXPECT_EQ(date(lines[1].BevDato), "01021985");
    EXPECT_GT(nedslag[1], 0);
    EXPECT_EQ(date(lines[2].BevDato), "01021990");
    EXPECT_GT(nedslag[2], 0);
    EXPECT_EQ(date(lines[3].BevDato), "01021992");
    EXPECT_EQ(nedslag[3], 0);
    EXPECT_DOUBLE_EQ(nedslag[0], std::trunc(nedslag[1]) + std::trunc(nedslag[2]));
}

// ---------------------------------------------------------------- companies

TEST_F(ShareGains, CompanyOwnShareIsATaxFreePortfolioShare) {
    Customer c;
    c.beskatning = 2;
    Share s = listedDk();
    s.borsNot = 0;
    s.selskabType = 2;
    s.moves = {buy("01032012", 10, 100), sell("01062016", 10, 150)};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(+lines[1].Beskatning, 10);
    auto sums = zero<TDekSalgsLinieSummer>();
    Kalkyle_Modtag_TDekSalgsLinieSummer(&sums, 0);
    EXPECT_DOUBLE_EQ(sums.SumAvanceSkatfriIndk, 500);
}

TEST_F(ShareGains, CompanyListedShareIsAlwaysMarkedToMarket) {
    // Realisation principle handed in, yet the listed share is valued at every
    // year end: 2015 at 120 (gain 200), then sold 2016 at 150 (gain 300).
    Customer c;
    c.beskatning = 2;
    Share s = listedDk();
    s.moves = {buy("01032015", 10, 100), sell("01062016", 10, 150)};
    s.statements = {Statement{2015, "31122015", 120}, Statement{2016, "31122016", 150}};
    c.shares = {s};
    shareGainsSession(c, 1, 0, 2015, 2016);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 4u); // valuation point 2015 and the sale, each sum line + one parcel
    EXPECT_EQ(date(lines[0].BevDato), "31122015");
    EXPECT_DOUBLE_EQ(lines[0].Avance, 200);
    EXPECT_DOUBLE_EQ(lines[2].Avance, 300);
    EXPECT_EQ(+lines[3].Beskatning, 11);
    auto sums = zero<TDekSalgsLinieSummer>();
    Kalkyle_Modtag_TDekSalgsLinieSummer(&sums, 0);
    EXPECT_DOUBLE_EQ(sums.SumAvanceSelskabLager, 500);
    EXPECT_DOUBLE_EQ(sums.SumAvanceSelskabRealisation, 0);
}

struct CompanyCase {
    const char* name;
    const char* saleDate;
    int expectedClass;
};
class CompanyUnlistedAround2013 : public ::testing::TestWithParam<CompanyCase> {
protected:
    void TearDown() override { Kalkyle_FreeGlobals(1); }
};

TEST_P(CompanyUnlistedAround2013, PortfolioShareBecomesTaxFreeAfter2012) {
    Customer c;
    c.beskatning = 2;
    Share s = listedDk();
    s.borsNot = 0;
    s.princip[0] = 1;
    s.moves = {buy("01032011", 10, 100), sell(GetParam().saleDate, 10, 150)};
    s.statements = {Statement{2011, "31122011", 110}, Statement{2012, "31122012", 120}};
    c.shares = {s};
    shareGainsSession(c, 1, 0, 2012, 2016); // held at the start of 2012
    const auto lines = salesLines(0, s.isin);
    ASSERT_FALSE(lines.empty());
    // The last entry is the sale: its sum line, then its one parcel.
    EXPECT_EQ(date(lines[lines.size() - 2].BevDato), GetParam().saleDate);
    EXPECT_EQ(+lines.back().Beskatning, GetParam().expectedClass);
}

INSTANTIATE_TEST_SUITE_P(Shares, CompanyUnlistedAround2013,
                         ::testing::Values(CompanyCase{"SoldInJanuary2013", "02012013", 10},
                                           CompanyCase{"SoldOnNewYearsEve2012", "31122012", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- mark-to-market

TEST_F(ShareGains, ForeignParcelShowsItsPriceInTheCurrency) {
    // A business share under mark-to-market, bought at 100 per 100 in a currency
    // at 745: KursDKK 745; the parcel line shows 745 / 7.45 = 100.
    Customer c;
    Share s = listedDk("US0000000001");
    s.princip[0] = 1;
    Move m = buy("01032016", 10, 100);
    m.valKurs = 745;
    Move x = sell("01062016", 10, 120);
    x.valKurs = 745;
    s.moves = {m, x};
    c.shares = {s};
    shareGainsSession(c, 1, 0);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1].Kurs, 100, 1e-9);
    EXPECT_DOUBLE_EQ(lines[1].AnskfSum, 7450);
    EXPECT_DOUBLE_EQ(lines[1].SalgsSum, 8940);
}

TEST_F(ShareGains, ModifiedListedShareIsValuedAtTheEndsOf2014To2016Only) {
    // An investment-company share (modified principle): valued 2014, 2015, 2016;
    // each gain goes to field 239 of its year (cell 6), 2016: 1000 x (1.8 - 1.5).
    Customer c;
    Share s = listedDk();
    s.pgf19 = 1;
    s.princip[0] = 1;
    s.moves = {buy("01032012", 10, 100)};
    s.statements = {Statement{2014, "31122014", 120}, Statement{2015, "31122015", 150},
                    Statement{2016, "31122016", 180}};
    c.shares = {s};
    shareGainsSession(c, 1, 0, 2012, 2016);
    const auto lines = salesLines(0, s.isin);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(date(lines[0].BevDato), "31122014");
    EXPECT_EQ(date(lines[2].BevDato), "31122015");
    EXPECT_EQ(date(lines[4].BevDato), "31122016");
    EXPECT_DOUBLE_EQ(lines[4].Avance, 300);
    auto fields = zero<TDekAktieAvanceUdskrift>();
    Kalkyle_Modtag_AktieAvanceSkatFelter(&fields);
    EXPECT_DOUBLE_EQ(fields.Felt239Udskrift.P1, 300);
}

TEST_F(ShareGains, SalesLinesReadInAnyOrderAreTheLinesReadInOrder) {
    // Two shares, each with sales of one and of several parcels on dates of three
    // years: a line asked for by its number is the same line whatever was read
    // before it (in order, backwards, every third, each twice, the other share
    // in between).
    Customer c;
    Share a = listedDk("DK0010000001");
    a.moves = {buy("01032010", 10, 150), buy("01062011", 10, 250), sell("01062014", 15, 300),
               buy("01022015", 10, 200), sell("01062015", 3, 210), sell("01062016", 10, 190)};
    Share b = listedDk("DK0010000002");
    b.moves = {buy("01032010", 4, 100), buy("01042010", 4, 120), buy("01052010", 4, 140),
               sell("01062016", 11, 160)};
    c.shares = {a, b};
    shareGainsSession(c, 1, 0, 2014, 2016);
    const auto inOrderA = salesLines(0, a.isin);
    const auto inOrderB = salesLines(0, b.isin);
    ASSERT_GE(inOrderA.size(), 7u);
    ASSERT_EQ(inOrderB.size(), 4u);
    auto lineAt = [](const std::string& isin, int n) {
        auto m = zero<TDekModtagSalgsLinier>();
        m.LinieNr = n;
        text(m.ISINKode, isin);
        auto l = zero<TDekSalgLinie>();
        Kalkyle_Modtag_SalgsLinier(&l, &m);
        return l;
    };
    auto same = [](const TDekSalgLinie& x, const TDekSalgLinie& y) {
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    const int nA = static_cast<int>(inOrderA.size());
    for (int n = nA - 1; n >= 0; --n)
        EXPECT_TRUE(same(lineAt(a.isin, n), inOrderA[static_cast<std::size_t>(n)]))
            << "backwards, line " << n;
    for (int start = 0; start < 3; ++start)
        for (int n = start; n < nA; n += 3)
            EXPECT_TRUE(same(lineAt(a.isin, n), inOrderA[static_cast<std::size_t>(n)]))
                << "every third, line " << n;
    for (int n = 0; n < nA; ++n)
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_TRUE(same(lineAt(a.isin, n), inOrderA[static_cast<std::size_t>(n)]))
                << "twice, line " << n;
    for (int n = 0; n < nA; ++n) {
        EXPECT_TRUE(same(lineAt(a.isin, n), inOrderA[static_cast<std::size_t>(n)])) << "between, line " << n;
        const int other = n % 4;
        EXPECT_TRUE(same(lineAt(b.isin, other), inOrderB[static_cast<std::size_t>(other)]));
    }
    // Past the last line, right after it, nothing is written.
    lineAt(a.isin, nA - 1);
    auto untouched = zero<TDekSalgLinie>();
    untouched.Avance = 12345;
    auto m = zero<TDekModtagSalgsLinier>();
    m.LinieNr = nA;
    text(m.ISINKode, a.isin);
    Kalkyle_Modtag_SalgsLinier(&untouched, &m);
    EXPECT_DOUBLE_EQ(untouched.Avance, 12345);
}

} // namespace
