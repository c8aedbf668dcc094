// Internal steps of the bond side that no export shows directly: the bookings
// into the persons' tax lines, and the holding and valuation helpers.
#include "bond_gains.h"
#include "bond_helpers.h"
#include "handover.h"
#include "kalkyle_test_support.h"
#include "session_state.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kalkyle;
using namespace kalkyle_test;

namespace {

// Builds one bond session for a test and frees it when the test ends. The state is reached through
// bondState(), which takes no handle, so a test holds one Fixture at a time.
struct Fixture {
    Fixture(int beskatning, std::vector<TDekObligationRec> bonds,
            std::vector<std::vector<TDekBevagelseOblRec>> moves,
            std::vector<std::vector<TDekAarligOplOblRec>> statements = {}) {
        createSession(2);
        prepareBonds(static_cast<int>(bonds.size()), beskatning, "01012016", "31122016", 2);
        for (size_t r = 0; r < bonds.size(); ++r) {
            // The counts are derived from the vectors and put in the record before handOverBond,
            // and the rows follow under the same bond index. moves needs an entry for each bond,
            // while statements may be shorter; a bond beyond its end gets NAarl 0.
            bonds[r].NBev = static_cast<int>(moves[r].size());
            bonds[r].NAarl = r < statements.size() ? static_cast<int>(statements[r].size()) : 0;
            handOverBond(static_cast<int>(r), bonds[r]);
            for (size_t i = 0; i < moves[r].size(); ++i)
                handOverBondMovement(static_cast<int>(i), static_cast<int>(r), moves[r][i]);
            if (r < statements.size())
                for (const auto& s : statements[r])
                    handOverBondStatement(static_cast<int>(r), s);
        }
    }
    ~Fixture() { freeSession(); }
    TObligationAll& state() { return *bondState(); }
    TObligationRec& row(int r = 0) { return state().Rows[static_cast<size_t>(r)]; }
};

// Bookings: (line, column) -> amount; everything else must stay 0.
struct Booking {
    int line;
    int col;
    double amount;
};

struct BookingCase {
    const char* name;
    int beskatning;
    const char* bought;
    const char* sold;
    double salePrice; // 10,000 bought at 100
    int naering;
    int invBevis;
    std::vector<Booking> expected;
};

class KalkyleBondBooking : public ::testing::TestWithParam<BookingCase> {};

TEST_P(KalkyleBondBooking, GainsLandInTheirTaxLine) {
    const auto& c = GetParam();
    auto b = bond("DK0009900100", 0);
    b.VedlNaeringP1 = static_cast<int16_t>(c.naering);
    b.InvBevis = static_cast<int16_t>(c.invBevis);
    Fixture f(c.beskatning, {b}, {{bondMove(c.bought, 10000, 100), bondMove(c.sold, -10000, c.salePrice)}});
    BeregnAvanceObligation(f.state(), 2015, 2016);
    double expected[12] = {};
    for (const auto& e : c.expected)
        expected[e.line * 3 + e.col] = e.amount;
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(f.row().Person[0].Totaler[i], expected[i], 1e-9)
            << c.name << " line " << i / 3 << " col " << i % 3;
}

// Lines: 0 gains and 1 losses of 2015, 2 gains and 3 losses of 2016; columns AI, KI, PI.
INSTANTIATE_TEST_SUITE_P(
    Table, KalkyleBondBooking,
    ::testing::Values(
        BookingCase{"old_loss_is_tax_free", 1, "01062009", "01032016", 99, 0, 0, {}},
        BookingCase{"old_gain_second_amount", 1, "01062009", "01032016", 102, 0, 0, {{2, kKI, 200}}},
        BookingCase{
            "june_2010_loss_netted_into_gains", 1, "01062010", "01032016", 99, 0, 0, {{2, kKI, -100}}},
        BookingCase{"loss_2012_into_loss_line", 1, "01062012", "01032016", 99, 0, 0, {{3, kKI, -100}}},
        BookingCase{"gain_2012_previous_year", 1, "01062012", "01032015", 103, 0, 0, {{0, kKI, 300}}},
        BookingCase{"business_loss_personal_income", 1, "01062012", "01032016", 99, 1, 0, {{3, kPI, -100}}},
        BookingCase{
            "certificate_merges_second_amount", 1, "01062009", "01032016", 99, 0, 1, {{3, kKI, -100}}},
        BookingCase{"company_books_nothing", 2, "01062012", "01032016", 105, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// 10,000 nominal rises from 100 to 115, a gain of 1,500. The gains computation books it first;
// AnvendBagatelgraense then takes it out again and changes the class of the parcel line.
TEST(KalkyleBondBookingRules, SmallAmountRuleClearsTheCurrentKiLinesOnce) {
    auto b = bond("DK0009900101", 0);
    Fixture f(1, {b}, {{bondMove("01062012", 10000, 100), bondMove("01032016", -10000, 115)}});
    BeregnAvanceObligation(f.state(), 0, 0);
    EXPECT_NEAR(f.row().SkatLinie(0, 2, kKI), 1500, 1e-9);
    AnvendBagatelgraense(f.state(), 0);
    EXPECT_DOUBLE_EQ(f.row().SkatLinie(0, 2, kKI), 0);
    // Index 0 of a sale's lines is the sum line, so the class is read from the parcel line at
    // index 1.
    const TSalgRec& rec = f.state().Salg[0].Rec[0];
    EXPECT_EQ(rec.LinierAf(rec.Datoer[0])[1].Beskatning, kUnderBagatelgraense);
    // The gains computation makes the lines anew and allows the rule once more.
    BeregnAvanceObligation(f.state(), 0, 0);
    // The cleared amount returns in full and the flag is down again, so a later
    // AnvendBagatelgraense can act on the new lines.
    EXPECT_NEAR(f.row().SkatLinie(0, 2, kKI), 1500, 1e-9);
    EXPECT_FALSE(f.state().BagatelAnvendt[0]);
}

// The session's income year is 2016, so the 2015 point fills the previous year's lines. Each point
// is measured from the one before: (98 - 100) % of 10,000 is -200, then (101 - 98) % is 300.
TEST(KalkyleBondBookingRules, MarkToMarketBooksEveryPointAsCapitalIncome) {
    auto b = bond("DK0009900102", 0);
    b.BeregningsPrincipP1 = 1;
    b.VedlNaeringP1 = 1; // business losses are class 2, yet booked as class 0
    Fixture f(1, {b}, {{bondMove("01062015", 10000, 100)}},
              {{bondStatement(2015, "31122015", 98), bondStatement(2016, "31122016", 101)}});
    BeregnAvanceObligation(f.state(), 2015, 2016);
    EXPECT_DOUBLE_EQ(f.row().SkatLinie(0, 1, kKI), -200); // 2015 loss
    EXPECT_DOUBLE_EQ(f.row().SkatLinie(0, 2, kKI), 300);  // 2016 gain from 98 to 101
    EXPECT_DOUBLE_EQ(f.row().SkatLinie(0, 1, kPI), 0);
}

// The two bonds differ only in the ISIN: the DK one books in the KI column, the SE one in the PI
// column. The amount is (97 - 100) % of 10,000 = -300 in both.
TEST(KalkyleBondBookingRules, ModifiedVariantBooksGainLinesByCountry) {
    auto dk = bond("DK0009900103", 0);
    dk.BeregningsPrincipP1 = 1;
    // A FraDato before the session start of 01012016, together with the price table, gives the
    // modified variant.
    setText(dk.FraDato, "01012014");
    // Fixture derives only the movement and statement counts, so the number of modified prices has
    // to be set here, before the record is handed over.
    dk.NModKurser = 1;
    auto se = dk;
    setText(se.FondsKode, "SE0009900104");
    Fixture f(1, {dk, se}, {{bondMove("01062015", 10000, 100)}, {bondMove("01062015", 10000, 100)}});
    TDekLagerprincipKursRec k = zeroed<TDekLagerprincipKursRec>();
    setText(k.Dato, "31122015");
    k.Kurs = 97;
    k.ValKurs = 745; // not applied
    handOverBondModifiedPrice(0, 0, k);
    handOverBondModifiedPrice(0, 1, k);
    BeregnAvanceObligation(f.state(), 2016, 2016);
    // The point of 31-12-2015 belongs to 2016 and a loss goes to the gain line.
    EXPECT_DOUBLE_EQ(f.row(0).SkatLinie(0, 2, kKI), -300);
    EXPECT_DOUBLE_EQ(f.row(1).SkatLinie(0, 2, kPI), -300);
    EXPECT_DOUBLE_EQ(f.row(0).SkatLinie(0, 0, kKI), 0);
    EXPECT_DOUBLE_EQ(f.row(1).SkatLinie(0, 2, kKI), 0);
}

// ------------------------------------------------------------------ helpers
TEST(KalkyleBondHelpers, YearEndValue) {
    auto b = bond("SE0009900110", 0);
    auto s = bondStatement(2016, "31122016", 98, 0, 745);
    Fixture f(1, {b}, {{bondMove("01062015", 1000, 100)}}, {{s}});
    // 98 x 745 / 100 = 730.1: the price is converted at the exchange rate, and the holding of
    // 1,000 does not enter.
    EXPECT_NEAR(KursVaerdiUltimo(f.row(), 0, 2016, 1), 730.1, 1e-9);
    EXPECT_DOUBLE_EQ(ValutakursUltimo(f.row(), 0, 2016, 1), 745);
    EXPECT_DOUBLE_EQ(ValutakursUltimo(f.row(), 0, 2017, 0), 745);
    EXPECT_DOUBLE_EQ(KursVaerdiUltimo(f.row(), 1, 2016, 1), 0); // no statement of person 1
}

TEST(KalkyleBondHelpers, SumOfMovementsBySign) {
    auto b = bond("DK0009900111", 0);
    Fixture f(1, {b}, {{bondMove("01032016", 10000, 100), bondMove("01062016", -4000, 100)}});
    // The fifth argument picks the sign: 0 sums purchases, 1 sums sales and keeps them negative, 2
    // nets both, here 10,000 - 4,000 = 6,000.
    EXPECT_DOUBLE_EQ(SumBevaegelser(f.row(), 0, 2016, 2016, 0, 0), 10000);
    EXPECT_DOUBLE_EQ(SumBevaegelser(f.row(), 0, 2016, 2016, 1, 0), -4000);
    EXPECT_DOUBLE_EQ(SumBevaegelser(f.row(), 0, 2016, 2016, 2, 0), 6000);
    EXPECT_DOUBLE_EQ(SumBevaegelser(f.row(), 0, 2016, 2016, 0, 2), 10000);
    EXPECT_DOUBLE_EQ(SumBevaegelser(f.row(), 0, 2015, 2015, 2, 0), 0);
}

TEST(KalkyleBondHelpers, AverageCost) {
    auto b = bond("DK0009900112", 0);
    // Purchase sums 990 and 1,010; the sale's own amount is -510.
    Fixture f(
        1, {b},
        {{bondMove("01022016", 1000, 99), bondMove("01032016", 1000, 101), bondMove("01042016", -500, 102)}});
    EXPECT_DOUBLE_EQ(Gennemsnit(f.row(), 0, "31032016", 2016, 3, 0, 0), 100);
    // Type 3 counts a movement on the date itself.
    EXPECT_NEAR(Gennemsnit(f.row(), 0, "01042016", 2016, 3, 0, 0), 1490.0 / 1500 * 100, 1e-9);
    // Type 2 is the nominal held, 1,000 + 1,000 - 500. Type 3 divides by it, and its numerator
    // falls by the sale's proceeds of 510, not by the cost of what was sold: 2,000 - 510 = 1,490.
    EXPECT_DOUBLE_EQ(Gennemsnit(f.row(), 0, "02042016", 2016, 2, 0, 0), 1500);
    EXPECT_NEAR(Gennemsnit(f.row(), 0, "02042016", 2016, 3, 0, 0), 1490.0 / 1500 * 100, 1e-9);
    EXPECT_DOUBLE_EQ(Gennemsnit(f.row(), 0, "02042016", 2016, 1, 0, 0), -500);
}

TEST(KalkyleBondHelpers, CostOfSalesFirstInFirstOut) {
    auto b = bond("DK0009900113", 0);
    Fixture f(1, {b},
              {{bondMove("01022014", 600, 100), bondMove("01022015", 800, 110),
                bondMove("01062015", -600, 112), bondMove("01062016", -400, 115)}});
    // The 2015 sale consumes the first parcel; only the 2016 sale's cost counts.
    EXPECT_DOUBLE_EQ(KostprisSalgFifo(f.row(), 0, 4, 2016, 2016), 440);
    EXPECT_DOUBLE_EQ(KostprisSalgFifo(f.row(), 0, 4, 2015, 2016), 1040);
    // RestNom must equal the full nominal after the calls; a remainder left reduced would make the
    // next cost computation start from used-up parcels.
    for (const auto& m : f.row().Bev)
        EXPECT_EQ(m.RestNom, m.NomVaerdi);
    EXPECT_DOUBLE_EQ(KostprisSalgEfter(0, 4, "31122015", "01012017", f.row()), 440);
    EXPECT_DOUBLE_EQ(KostprisSalgGns(f.row(), 0, 2016),
                     0.01 * 400 * Gennemsnit(f.row(), 0, "01062016", 2016, 3, 1, 3));
}

TEST(KalkyleBondHelpers, DistributionAmounts) {
    auto b = bond("DK0009900114", 0);
    auto s = bondStatement(2016, "31122016", 100);
    // Both amounts have decimals above one half, so the expected 1234 and 99 show truncation where
    // rounding would give 1235 and 100.
    s.UdbytteSkat = 1234.56;
    s.UdbytteKI = 99.9;
    Fixture f(1, {b}, {{bondMove("01062015", 1000, 100)}}, {{s}});
    // Row 1 is 2016 although only one statement was handed in, because 2015, the year of the
    // purchase, has row 0. Code 9 reads UdbytteSkat and code 17 reads UdbytteKI.
    EXPECT_DOUBLE_EQ(OverfoerselsVaerdi(f.row(), 1, 9, 0), 1234);
    EXPECT_DOUBLE_EQ(OverfoerselsVaerdi(f.row(), 1, 17, 0), 99);
    EXPECT_DOUBLE_EQ(OverfoerselsVaerdi(f.row(), 1, 18, 0), 0);
    EXPECT_DOUBLE_EQ(OverfoerselsVaerdi(f.row(), 0, 9, 0), 0); // the 2015 row has none
    EXPECT_DOUBLE_EQ(OverfoerselsVaerdi(f.row(), 1, 42, 0), 0);
}

} // namespace
