// Status, overview with note, accounting note and total overview of one share
// or bond, through the library's exports, with the figures worked by hand.
#include "share_fixture.h"

#include <gtest/gtest.h>

using namespace share_fixture;

namespace {

// Person 1 bought 100 nominal at 120 and 100 at 180 in 2014 and sold 50 at 200
// in 2016; year-end prices 160 (2015) and 210 (2016) per 100 nominal.
Customer averageCase() {
    // The three moves and two statements below feed every traded-share test, so changing a
    // quantity or price moves the worked figures in all four.
    Customer c;
    Share s;
    s.isin = "DK0010000001";
    // Quantities count units of 100 nominal and a sale is negative. Cost is 120 + 180 = 300 for
    // 200 nominal, an average of 150 per 100.
    s.moves = {Move{"01032014", 1, 120}, Move{"01062014", 1, 180}, Move{"01062016", -0.5, 200}};
    // The 2015 price values the opening holding, the 2016 price the closing one.
    s.statements = {Statement{2015, "31122015", 160}, Statement{2016, "31122016", 210}};
    c.shares = {s};
    return c;
}

// Each test opens session 1 with its own customer and mode, so the setup sits in a helper the test
// calls rather than in SetUp.
class OneShare : public ::testing::Test {
protected:
    void open(const Customer& c, int mode) {
        // The session has to exist before shares are handed in to it.
        Kalkyle_CreateGlobals(1);
        handInShares(c, mode);
    }
    // GoogleTest runs this even after a failed expectation, so no session is left open for the
    // next test.
    void TearDown() override { Kalkyle_FreeGlobals(1); }
};

TEST_F(OneShare, StatusGivesHoldingValueAndRemainingAverageCost) {
    open(averageCase(), 4);
    auto out = zero<TDekStatusAktieOutput>();
    Kalkyle_BeregnStatusAktie(0, &out);
    EXPECT_DOUBLE_EQ(out.Nominel, 1.5);    // units: 1 + 1 - 0.5
    EXPECT_DOUBLE_EQ(out.KursVaerdi, 315); // 150 nominal x 210 %
    EXPECT_DOUBLE_EQ(out.AnskSum, 225);    // 300 - 50 x 300 / 200
}

TEST_F(OneShare, OverviewAndAverageNote) {
    open(averageCase(), 5);
    auto out = zero<TDekOvsKursOvsNomNoteOutput>();
    Kalkyle_BeregnOvsOgNoteAktie(0, 2, &out);
    EXPECT_DOUBLE_EQ(out.OvsNomPrimo, 200);
    EXPECT_DOUBLE_EQ(out.OvsNomAfgang, -50);
    EXPECT_DOUBLE_EQ(out.OvsNomUltimo, 150);
    EXPECT_DOUBLE_EQ(out.OvsKursPrimo, 320);   // 200 x 160 %
    EXPECT_DOUBLE_EQ(out.OvsKursAfgang, -100); // 50 x 200 %
    EXPECT_DOUBLE_EQ(out.OvsKursUltimo, 315);
    EXPECT_DOUBLE_EQ(out.OvsKursKursReg, 95); // 315 - 320 + 100
    EXPECT_DOUBLE_EQ(out.NotePrimo, 300);
    EXPECT_DOUBLE_EQ(out.NoteAfgang, -75); // 50 at the average 150
    EXPECT_DOUBLE_EQ(out.NoteUltimo, 225);
    // The cost note balances without a regulation: 300 - 75 = 225.
    EXPECT_DOUBLE_EQ(out.NoteKursReg, 0);
}

TEST_F(OneShare, AccountingNoteWithAndWithoutWriteUps) {
    open(averageCase(), 6);
    auto plain = zero<TDekRegnskabNoteVPOutput>();
    Kalkyle_BeregnNoteRegnskabAktie(0, 1, 0, 1, &plain);
    EXPECT_DOUBLE_EQ(plain.AnsPrimo, 300);
    EXPECT_DOUBLE_EQ(plain.AnsAfgang, -75);
    EXPECT_DOUBLE_EQ(plain.AnsUltimo, 225);
    EXPECT_DOUBLE_EQ(plain.OpsUltimo, 0);
    EXPECT_DOUBLE_EQ(plain.VaerdiUltimo, 225);
    // Two parcels are held, and the date reported is that of the earlier purchase.
    EXPECT_EQ(date(plain.AnskDato), "01032014");
    EXPECT_DOUBLE_EQ(plain.VaerdiUnder3Aar, 225); // all bought within the three years
    EXPECT_DOUBLE_EQ(plain.VaerdiOver3Aar, 0);

    auto market = zero<TDekRegnskabNoteVPOutput>();
    // Same session, with only the second argument changed from 1 to 2: the closing value becomes
    // cost plus write-ups, 225 + 90 = 315, instead of cost alone.
    Kalkyle_BeregnNoteRegnskabAktie(0, 2, 0, 1, &market);
    EXPECT_DOUBLE_EQ(market.OpsPrimo, 20);  // 320 - 300
    EXPECT_DOUBLE_EQ(market.OpsUltimo, 90); // 315 - 225
    // The net change in write-ups over the year, 90 - 20.
    EXPECT_DOUBLE_EQ(market.OpsTilgang, 70);
    EXPECT_DOUBLE_EQ(market.VaerdiUltimo, 315);
}

TEST_F(OneShare, TotalOverviewSplitsTheRegulation) {
    open(averageCase(), 7);
    auto o = zero<TDekTotalOvsOutput>();
    Kalkyle_BeregnTotalOvsAktie(0, &o);
    EXPECT_DOUBLE_EQ(o.NominelPrimo, 200);
    EXPECT_DOUBLE_EQ(o.NominelAfgang, -50);
    EXPECT_DOUBLE_EQ(o.KursPrimo, 320);
    EXPECT_DOUBLE_EQ(o.KursUltimo, 315);
    EXPECT_DOUBLE_EQ(o.KursAfgang, -100);
    // The regulation is split between the 150 nominal still held and the 50 sold: 75 + 20 = 95,
    // the single figure in the overview test. Prices such as 2.1 and 1.6 have no exact binary
    // form, hence the tolerance.
    EXPECT_NEAR(o.KursRegPrimo, 75, 1e-9);  // (2.1 - 1.6) x 150
    EXPECT_NEAR(o.KursRegAfgang, 20, 1e-9); // -50 x 1.6 + 100
    EXPECT_NEAR(o.KursUrealiseret, 75, 1e-9);
    EXPECT_DOUBLE_EQ(o.KursKursGns, 210);
    EXPECT_DOUBLE_EQ(o.AnskGnsPrimo, 300);
    EXPECT_DOUBLE_EQ(o.AnskGnsUltimo, 225);
    EXPECT_DOUBLE_EQ(o.AnskGnsAfgang, -75);
    EXPECT_DOUBLE_EQ(o.AnskGnsGns, 150);     // the average price of the 150 nominal left
    // What remains is 50 nominal of the first parcel, costing 60, plus the whole 180 parcel.
    // Selling from the newest parcel would leave 120 + 90 = 210 instead.
    EXPECT_DOUBLE_EQ(o.AnskLifoUltimo, 240); // first in, first out: 50 of the 120 parcel sold
    EXPECT_DOUBLE_EQ(o.AnskLifoAfgang, -60);
    // 240 / 150 nominal, per 100.
    EXPECT_DOUBLE_EQ(o.AnskLifoGnsKurs, 160);
}

TEST_F(OneShare, TotalOverviewOfAnUntradedHolding) {
    // 1000 held, prices 1.1 and 1.3 per nominal unit: regulation 200, unrealised.
    Customer c;
    Share s;
    s.isin = "DK0010000001";
    s.moves = {Move{"01032014", 10, 100}};
    s.statements = {Statement{2015, "31122015", 110}, Statement{2016, "31122016", 130}};
    c.shares = {s};
    open(c, 7);
    auto o = zero<TDekTotalOvsOutput>();
    Kalkyle_BeregnTotalOvsAktie(0, &o);
    EXPECT_NEAR(o.KursRegPrimo, 200, 1e-9);
    EXPECT_NEAR(o.KursUrealiseret, 200, 1e-9);
    // Nothing was sold, so the whole regulation is unrealised.
    EXPECT_DOUBLE_EQ(o.KursRealiseret, 0);
}

TEST_F(OneShare, SoldOutBefore2016GivesAnEmptyTotalOverview) {
    Customer c;
    Share s;
    s.isin = "DK0010000001";
    // The holding reaches zero in 2015, so there is neither an opening nor a closing balance for
    // 2016.
    s.moves = {Move{"01032014", 10, 100}, Move{"01032015", -10, 120}};
    c.shares = {s};
    open(c, 7);
    auto o = zero<TDekTotalOvsOutput>();
    o.KursPrimo = 99; // zero-filled by the call
    Kalkyle_BeregnTotalOvsAktie(0, &o);
    const auto empty = zero<TDekTotalOvsOutput>();
    // Comparing bytes covers every field at once and is stricter than comparing values: a -0.0
    // would fail here.
    EXPECT_EQ(std::memcmp(&o, &empty, sizeof o), 0);
}

// ---------------------------------------------------------------- bonds

class OneBond : public ::testing::Test {
protected:
    // Both sessions and figures differ from the share tests: bonds use session 2, and TearDown
    // must free that same number.
    void SetUp() override {
        // 10,000 nominal bought 2015 at 98; year-end prices 99 (2015) and 101 (2016).
        Customer c;
        Bond b;
        b.isin = "DK0009000001";
        // Bond quantities are plain nominal, not units of 100, so the cost is 10,000 x 98 % =
        // 9,800.
        b.moves = {BondMove{"01032015", 10000, 98}};
        b.statements = {BondStatement{2015, "31122015", 99}, BondStatement{2016, "31122016", 101}};
        c.bonds = {b};
        Kalkyle_CreateGlobals(2);
        handInBonds(c);
    }
    void TearDown() override { Kalkyle_FreeGlobals(2); }
};

TEST_F(OneBond, Status) {
    auto out = zero<TDekStatusOblOutput>();
    Kalkyle_BeregnStatusObligation(0, &out);
    EXPECT_DOUBLE_EQ(out.Nominel, 10000);
    EXPECT_DOUBLE_EQ(out.KursVaerdi, 10100);
    EXPECT_DOUBLE_EQ(out.AnskSum, 9800);
}

TEST_F(OneBond, TotalOverview) {
    auto o = zero<TDekTotalOvsOutput>();
    Kalkyle_BeregnTotalOvsObligation(0, &o);
    EXPECT_DOUBLE_EQ(o.NominelPrimo, 10000);
    EXPECT_DOUBLE_EQ(o.KursPrimo, 9900);
    EXPECT_DOUBLE_EQ(o.KursUltimo, 10100);
    // 10,000 x (1.01 - 0.99), all on an unsold holding.
    EXPECT_NEAR(o.KursRegPrimo, 200, 1e-6);
    EXPECT_DOUBLE_EQ(o.AnskGnsUltimo, 9800);
    // With one parcel and no sale, average cost and parcel-by-parcel cost must agree.
    EXPECT_DOUBLE_EQ(o.AnskLifoUltimo, 9800);
}

TEST_F(OneBond, AccountingNoteFirstInFirstOut) {
    auto out = zero<TDekRegnskabNoteVPOutput>();
    Kalkyle_BeregnNoteRegnskabObligation(0, 2, 0, 0, &out);
    EXPECT_DOUBLE_EQ(out.AnsPrimo, 9800);
    EXPECT_DOUBLE_EQ(out.AnsUltimo, 9800);
    EXPECT_DOUBLE_EQ(out.OpsPrimo, 100);  // 9,900 - 9,800
    EXPECT_DOUBLE_EQ(out.OpsUltimo, 300); // 10,100 - 9,800
    EXPECT_DOUBLE_EQ(out.VaerdiUltimo, 10100);
}

// Uses no fixture, so no session is open. The 7 is a marker that must survive the call, whereas
// with a session open the total overview clears the record first.
TEST(Reports, WithoutASessionNothingIsWritten) {
    auto out = zero<TDekStatusAktieOutput>();
    out.Nominel = 7;
    Kalkyle_BeregnStatusAktie(0, &out);
    EXPECT_DOUBLE_EQ(out.Nominel, 7);
    auto t = zero<TDekTotalOvsOutput>();
    t.KursPrimo = 7;
    Kalkyle_BeregnTotalOvsObligation(0, &t);
    EXPECT_DOUBLE_EQ(t.KursPrimo, 7);
}

} // namespace
