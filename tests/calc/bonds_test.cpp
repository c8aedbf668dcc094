// Bond computations through the C exports: accrued interest, yearly statements,
// gains by realisation and by mark-to-market, the small-amount rule, the sales
// line read-back, and new unit values of shares.
#include "kalkyle/kalkyle.h"
#include "kalkyle_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kalkyle_test;

namespace {

// ------------------------------------------------------------------ session builder
struct BondSpec {
    // The counts in rec need not be filled in by a test; handIn derives them from the three
    // vectors.
    TDekObligationRec rec;
    std::vector<TDekBevagelseOblRec> moves;
    std::vector<TDekAarligOplOblRec> statements;
    std::vector<TDekLagerprincipKursRec> prices;
};

// Starts a session and hands the bonds over in the order the exports expect: globals, table size
// and income year, then each record followed by its rows. It does not free the session, so the
// caller holds a SessionGuard or frees it itself. A beskatning of 1 gives persons, 2 a company.
void handIn(const std::vector<BondSpec>& bonds, int beskatning = 1, const char* start = "01012016",
            const char* slut = "31122016") {
    Kalkyle_CreateGlobals(2);
    Kalkyle_PrepareOverFoersel_TObligation(static_cast<int>(bonds.size()), beskatning, start, slut, 2);
    for (size_t r = 0; r < bonds.size(); ++r) {
        // The counts are written into a copy, so the caller's specs stay as they were.
        BondSpec b = bonds[r];
        b.rec.NBev = static_cast<int>(b.moves.size());
        b.rec.NAarl = static_cast<int>(b.statements.size());
        b.rec.NModKurser = static_cast<int>(b.prices.size());
        const int row = static_cast<int>(r);
        Kalkyle_OverFoer_TObligationRec(row, &b.rec);
        for (size_t i = 0; i < b.moves.size(); ++i)
            Kalkyle_OverFoer_TBevagelseObligationRec(static_cast<int>(i), row, &b.moves[i]);
        // Each statement passes 0 as its first argument where movements and prices pass their
        // index, so the loop gives it no position. Read statements back by person and year, as
        // rente does.
        for (const auto& s : b.statements)
            Kalkyle_OverFoer_TAarligOplObligationRec(0, row, &s);
        for (size_t i = 0; i < b.prices.size(); ++i)
            Kalkyle_OverFoer_TOblModificeretLagerprincipKurser(static_cast<int>(i), row, &b.prices[i]);
    }
}

// Reads a person's lines for one security through the count and then one call per index. The count
// is more than a read: it also applies the small-amount rule, so the classes returned are those
// after the rule. A security without lines gives an empty vector.
std::vector<TDekSalgLinie> lines(int person, const std::string& isin) {
    auto q = zeroed<TDekCountSalgsLinier>();
    q.Person = person;
    q.SalgType = 1;
    setText(q.ISINKode, isin);
    const int n = Kalkyle_Count_SalgsLinier(&q);
    std::vector<TDekSalgLinie> out;
    for (int i = 0; i < n; ++i) {
        auto m = zeroed<TDekModtagSalgsLinier>();
        m.Person = person;
        m.LinieNr = i;
        m.SalgType = 1;
        setText(m.ISINKode, isin);
        auto l = zeroed<TDekSalgLinie>();
        Kalkyle_Modtag_SalgsLinier(&l, &m);
        out.push_back(l);
    }
    return out;
}

TDekSalgsLinieSummer sums(int person) {
    // Starting from zeroed bytes lets two results be compared with memcmp, since bytes the export
    // does not write are equal in both.
    auto s = zeroed<TDekSalgsLinieSummer>();
    Kalkyle_Modtag_TDekSalgsLinieSummer(&s, person);
    return s;
}

// Looks the row up by person and year because both spouses and several years share one table.
double rente(int row, int person, int aar) {
    const int n = Kalkyle_Count_AarligOplObligation(row);
    for (int i = 0; i < n; ++i) {
        auto r = zeroed<TDekAarligOplOblRec>();
        Kalkyle_Modtag_TAarligOplObligationRec(&r, row, i);
        if (r.Person == person && r.Aar == aar)
            return r.Rente;
    }
    // NAN compares unequal to everything, itself included, so a missing row fails a test even
    // where the expected interest is 0.
    return NAN;
}

TDekLagerprincipKursRec modPrice(const std::string& dato, double kurs) {
    auto k = zeroed<TDekLagerprincipKursRec>();
    setText(k.Dato, dato);
    k.Kurs = kurs;
    // A rate of 100 leaves amounts unchanged; 745 would multiply them by 7.45.
    k.ValKurs = 100;
    return k;
}

// ------------------------------------------------------------------ accrued interest
struct AccruedCase {
    const char* name;
    const char* valoer;
    const char* termin;
    // 1 is a yearly term, 2 half-yearly and 3 quarterly, which sets how far apart the dates are
    // when stepping from the term to the last one before valoer.
    int tilskriv;
    // The result has the opposite sign of the nominal: a purchase (positive) pays accrued
    // interest, a sale (negative) receives it.
    double nom;
    double expected;
};

class KalkyleAccruedInterest : public ::testing::TestWithParam<AccruedCase> {};

TEST_P(KalkyleAccruedInterest, FromTheLastTermDate) {
    const auto& c = GetParam();
    // The export may write the term back, so it needs a writable buffer, sized for eight digits
    // and the terminator, and not the literal from the table.
    char termin[9];
    setText(termin, c.termin);
    const double r = Kalkyle_BeregnObligationBevHandelsrente(nullptr, c.valoer, termin, c.tilskriv, 4, c.nom);
    EXPECT_DOUBLE_EQ(r, c.expected) << c.name;
}

// 4 % of 100,000 is 4,000 a year; the fraction is actual/actual, split at the year end.
INSTANTIATE_TEST_SUITE_P(Table, KalkyleAccruedInterest,
                         ::testing::Values(
                             // 15-06-2015 .. 10-03-2016: 200/365 + 69/366 of 4,000 = 2,945.879...
                             AccruedCase{"yearly", "10032016", "15062000", 1, 100000, -2945.88},
                             // 30-06-2016 (a month end, via 31-12-2016 and back) .. 15-08-2016: 46/366
                             AccruedCase{"half-yearly", "15082016", "30061999", 2, 100000, -502.73},
                             // 31-01-2016 back over 31-12, 30-11 to 31-10-2015 .. 15-11-2015: 15/365
                             AccruedCase{"quarterly", "15112015", "31012000", 3, 100000, -164.38},
                             AccruedCase{"sale is positive", "15112015", "31012000", 3, -100000, 164.38},
                             // An empty term counts as 1 January: 01-01-2016 .. 01-04-2016 = 91/366
                             AccruedCase{"empty term", "01042016", "", 1, 100000, -994.54}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "half-yearly" becomes "half_yearly". The cast to
                             // unsigned char is needed because isalnum is undefined for negative
                             // values.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(KalkyleAccruedInterestErrors, EmptyTermIsWrittenBackAndInvalidDatesThrow) {
    char termin[9] = {};
    // The term is an in-out argument: an empty one counts as 1 January and comes back as a full
    // date.
    Kalkyle_BeregnObligationBevHandelsrente(nullptr, "01042016", termin, 1, 4, 1000);
    EXPECT_EQ(text(termin), "01011900");

    char leap[9];
    // The term date is moved into the year of the value date. 29 February does not exist in 2015,
    // so the call throws there, while the same term works with a value date in 2016.
    setText(leap, "29022000");
    // A try block is used instead of EXPECT_THROW because the message text is checked as well.
    try {
        Kalkyle_BeregnObligationBevHandelsrente(nullptr, "10032015", leap, 1, 4, 1000);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
    char ok[9];
    setText(ok, "15062000");
    // Here the term is valid and the value date itself, 31 February, is the impossible one.
    EXPECT_THROW(Kalkyle_BeregnObligationBevHandelsrente(nullptr, "31022016", ok, 1, 4, 1000),
                 std::invalid_argument);
    // The leap day is a valid term in a leap year.
    EXPECT_NO_THROW(Kalkyle_BeregnObligationBevHandelsrente(nullptr, "10032016", leap, 1, 4, 1000));
}

// ------------------------------------------------------------------ yearly statements
BondSpec halfYearly(const std::string& termin, const std::string& valoer, double handelsRt = 0) {
    // Gives a bond with one purchase of 100,000 at 100. At 4 % a half-year coupon is about 2,000;
    // the exact figure depends on the days in each calendar year.
    BondSpec b{bond("DK0009900001", 0), {}, {}, {}};
    b.rec.Tilskriv = 2;
    setText(b.rec.Termin, termin);
    auto m = bondMove(valoer, 100000, 100);
    // The accrued interest is given by the test, so the yearly interest can be checked apart from
    // the accrual function. It is negative for a purchase.
    m.HandelsRt = handelsRt;
    b.moves.push_back(m);
    return b;
}

TEST(KalkyleBondStatements, HalfYearlyCouponsSplitAtTheYearEnd) {
    SessionGuard guard;
    auto b = halfYearly("01041999", "01012015");
    // Only 2016 gets a statement with a rate, so 2015 stays at 4,000.00 while 2016 is multiplied
    // by 7.45. A coupon is rounded as a whole: 92/365 and 91/366 of 4,000 are 1,008.219 and
    // 994.536, together 2,002.75, whereas adding rounded parts would give 2,002.76.
    b.statements.push_back(bondStatement(2016, "31122016", 101, 0, 745));
    handIn({b});
    Kalkyle_BeregnAarlObligation();
    // 2015: 01.10.2014-01.04.2015 182/365 (1,994.52) + 01.04-01.10.2015 183/365 (2,005.48)
    EXPECT_DOUBLE_EQ(rente(0, 0, 2015), 4000.00);
    // 2016: 91/366 + 92/365 (2,002.75) + 183/366 (2,000.00), at the 2016 rate 745
    EXPECT_NEAR(rente(0, 0, 2016), 4002.75 * 7.45, 1e-9);
}

TEST(KalkyleBondStatements, AccruedInterestOfTheYearIsAdded) {
    SessionGuard guard;
    // The -1,000 is a made-up amount, not the true accrual. The April coupon counts in full
    // although the bond was bought in February, and the accrued interest paid is what corrects for
    // it: 4,002.75 - 1,000 = 3,002.75.
    handIn({halfYearly("01041999", "15022016", -1000)});
    Kalkyle_BeregnAarlObligation();
    // The purchase's value date lies before both payment dates of 2016.
    EXPECT_NEAR(rente(0, 0, 2016), 4002.75 - 1000, 1e-9);
}

// One bond, whichever of its payment dates is typed as its term: the year's
// coupons are those paid on or before the end of the income year, the last of
// them included. 4 % of 100,000 (4,000 a year); a purchase's value date is its
// trade date and its accrued interest (negative) is given by hand.
struct AnyTermCase {
    const char* name;
    int tilskriv;
    const char* start;
    const char* slut;
    // The expected interest must be the same for each of these, so they may differ only in which
    // payment date of the same bond they name.
    std::vector<const char*> terms; // every payment date of the bond
    const char* bought;
    double handelsRt;
    // A split income year goes by the year it ends in: 01.07.2015 to 30.06.2016 is 2016.
    double expected; // the interest of income year 2016
};

class KalkyleBondAnyTerm : public ::testing::TestWithParam<AnyTermCase> {};

// Runs the whole computation once per term, each in its own session, and expects one and the same
// figure.
TEST_P(KalkyleBondAnyTerm, TheYearsCouponsAreThosePaidInIt) {
    const auto& c = GetParam();
    for (const char* term : c.terms) {
        SCOPED_TRACE(term);
        // The guard sits inside the loop so that one session is freed before handIn creates the
        // next.
        SessionGuard guard;
        auto b = halfYearly(term, c.bought, c.handelsRt);
        // halfYearly sets 2; the case's own frequency replaces it before the hand-over.
        b.rec.Tilskriv = c.tilskriv;
        // The calendar year is run as a person's session and other year ends as a company's, since
        // the split years in the table belong to companies.
        handIn({b}, std::string(c.slut) == "31122016" ? 1 : 2, c.start, c.slut);
        Kalkyle_BeregnAarlObligation();
        EXPECT_NEAR(rente(0, 0, 2016), c.expected, 1e-6);
    }
}

// Coupons are rounded one by one and then added: the quarterly case is 995.46 + 1,005.46 +
// 1,005.46 + 994.54 = 4,000.92. Cases bought during the year drop the coupons paid before the
// purchase and subtract the accrued interest, as in 2,000.00 - 513.66 = 1,486.34.
INSTANTIATE_TEST_SUITE_P(
    Table, KalkyleBondAnyTerm,
    ::testing::Values(
        // 15.12.2015-15.06.2016 17/365 + 166/366 (2,000.51) + 15.06-15.12.2016 183/366 (2,000.00)
        AnyTermCase{
            "half_yearly", 2, "01012016", "31122016", {"15061999", "15121999"}, "01012014", 0, 4000.51},
        // Bought after the June payment: the December coupon less 15.06-01.08.2016 47/366 (513.66)
        AnyTermCase{"half_yearly_bought_after_june",
                    2,
                    "01012016",
                    "31122016",
                    {"15061999", "15121999"},
                    "01082016",
                    -513.66,
                    2000.00 - 513.66},
        // Month ends: 31.12.2015-30.06.2016 1/365 + 181/366 (1,989.10) + 30.06-31.12.2016 184/366 (2,010.93)
        AnyTermCase{"half_yearly_month_ends",
                    2,
                    "01012016",
                    "31122016",
                    {"30062001", "31122001"},
                    "01012014",
                    0,
                    4000.03},
        // 01.12.2015-01.03.2016 31/365 + 60/366 (995.46), 92/366 (1,005.46) twice, 91/366 (994.54)
        AnyTermCase{"quarterly",
                    3,
                    "01012016",
                    "31122016",
                    {"01031999", "01061999", "01091999", "01121999"},
                    "01012014",
                    0,
                    4000.92},
        // Bought after the June payment: 1,005.46 + 994.54, less 01.06-15.07.2016 44/366 (480.87)
        AnyTermCase{"quarterly_bought_after_june",
                    3,
                    "01012016",
                    "31122016",
                    {"01031999", "01061999", "01091999", "01121999"},
                    "15072016",
                    -480.87,
                    2000.00 - 480.87},
        // 15.12.2015-15.12.2016: 17/365 + 349/366
        AnyTermCase{"yearly", 1, "01012016", "31122016", {"15121999", "15122010"}, "01012014", 0, 4000.51},
        // A company's year 01.07.2015-30.06.2016: the September payment of 2015 is the year's,
        // 15.09.2014-15.09.2015 365/365
        AnyTermCase{"yearly_after_the_year_end_month",
                    1,
                    "01072015",
                    "30062016",
                    {"15091999"},
                    "01012013",
                    0,
                    4000.00},
        // A year ending 15.12 and a payment on 20.12: the year's is that of 20.12.2015
        AnyTermCase{"yearly_later_in_the_year_end_month",
                    1,
                    "16122015",
                    "15122016",
                    {"20121999"},
                    "01012013",
                    0,
                    4000.00},
        // 15.06.2015-15.12.2015 183/365 (2,005.48) + 15.12.2015-15.06.2016 (2,000.51)
        AnyTermCase{"company_half_yearly",
                    2,
                    "01072015",
                    "30062016",
                    {"15061999", "15121999"},
                    "01012013",
                    0,
                    4005.99},
        // Bought after the December payment: 2,000.51 less 15.12.2015-01.02.2016 17/365 + 31/366 (525.10)
        AnyTermCase{"company_half_yearly_bought_after_december",
                    2,
                    "01072015",
                    "30062016",
                    {"15061999", "15121999"},
                    "01022016",
                    -525.10,
                    2000.51 - 525.10},
        // 15.06-15.09.2015 92/365 (1,008.22), 91/365 (997.26), 17/365 + 74/366 (995.04), 92/366 (1,005.46)
        AnyTermCase{"company_quarterly",
                    3,
                    "01072015",
                    "30062016",
                    {"15031999", "15061999", "15091999", "15121999"},
                    "01012013",
                    0,
                    4005.98},
        // Bought after the December payment: 995.04 + 1,005.46 less 15.12.2015-10.01.2016 (284.66)
        AnyTermCase{"company_quarterly_bought_after_december",
                    3,
                    "01072015",
                    "30062016",
                    {"15031999", "15061999", "15091999", "15121999"},
                    "10012016",
                    -284.66,
                    2000.50 - 284.66}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KalkyleBondStatements, CertificatesAndMovementsWithoutValueDateEarnNothing) {
    SessionGuard guard;
    auto cert = halfYearly("01041999", "01012015");
    // Apart from this flag the bond equals the one that earns about 4,000 a year, so the zero
    // comes from the flag alone.
    cert.rec.InvBevis = 1;
    auto noValue = halfYearly("01041999", "01012015");
    // Clears all nine bytes of the value date, leaving an empty string while the trade date stays.
    // Without a value date the movement takes no part in the interest.
    std::memset(noValue.moves[0].ValoerDato, 0, 9);
    handIn({cert, noValue});
    Kalkyle_BeregnAarlObligation();
    // The row must exist with 0 in it; a missing row would return NAN and fail.
    EXPECT_EQ(rente(0, 0, 2016), 0);
    EXPECT_EQ(rente(1, 0, 2016), 0);
}

// ------------------------------------------------------------------ gains by realisation
BondSpec plainBond(const std::string& isin) {
    // The bond starts without movements, statements or prices, and each test adds what it needs.
    BondSpec b{bond(isin, 0), {}, {}, {}};
    return b;
}

// Two sales in one year over two parcels. The first takes all 600 of 2012 and 400 of 2013, the
// second what is left of 2013.
TEST(KalkyleBondGains, FifoTakesTheOldestParcelsFirst) {
    SessionGuard guard;
    auto b = plainBond("DK0009900002");
    b.moves = {bondMove("01032012", 600, 100), bondMove("01032013", 800, 102),
               bondMove("01032016", -1000, 105), bondMove("01062016", -400, 106)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(0, 0);
    const auto l = lines(0, "DK0009900002");
    // The first sale gives a sum line and two parcel lines, the second a sum line and one parcel
    // line. The assert stops the test before the indexing below could run past the end.
    ASSERT_EQ(l.size(), 5u);
    // Class 20 marks a sum line; it precedes the parcel lines of its sale and carries their
    // totals.
    EXPECT_EQ(val(l[0].Beskatning), 20);
    EXPECT_EQ(val(l[0].NomSalg), 1000);
    EXPECT_EQ(val(l[1].NomSalg), 600);
    EXPECT_EQ(text(l[1].BevDato), "01032012");
    EXPECT_EQ(val(l[1].AnskfSum), 600);
    EXPECT_EQ(val(l[2].NomSalg), 400);
    EXPECT_EQ(text(l[2].BevDato), "01032013");
    // 400 at 102 is 408; with the 600 from the first parcel the cost is 1,008. The sale brings
    // 1,000 at 105 = 1,050, so the gain is 42.
    EXPECT_EQ(val(l[2].AnskfSum), 408);
    EXPECT_DOUBLE_EQ(val(l[0].AnskfSum), 1008);
    EXPECT_DOUBLE_EQ(val(l[0].SalgsSum), 1050);
    EXPECT_DOUBLE_EQ(val(l[0].Avance), 42);
    // The second sale passes over the used-up first parcel and takes the 400 left.
    EXPECT_EQ(val(l[3].Beskatning), 20);
    EXPECT_EQ(val(l[4].NomSalg), 400);
    EXPECT_EQ(text(l[4].BevDato), "01032013");
    EXPECT_DOUBLE_EQ(val(l[4].Avance), 424 - 408);
}

TEST(KalkyleBondGains, CostsEnterTheAcquisitionPrice) {
    SessionGuard guard;
    auto b = plainBond("DK0009900003");
    // (10,000 x 98 % + 50) / 10,000 = 98.5 %
    b.moves = {bondMove("01032014", 10000, 98, 0, 50), bondMove("01032016", -10000, 100)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(0, 0);
    const auto l = lines(0, "DK0009900003");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(val(l[1].AnskfSum), 9850);
    // The line shows the price with costs included, not the 98 that was paid.
    EXPECT_DOUBLE_EQ(val(l[1].Kurs), 98.5);
}

struct FloorCase {
    const char* bought;
    double expectedAnskf;
};

class KalkyleBondPriceFloor : public ::testing::TestWithParam<FloorCase> {};

// The bond has a price of 101.5 for 31-12-1997, above the purchase price of 99. The parcel bought
// in 1995 is costed at that price, 1,000 at 101.5 = 1,015, and the one bought on 02-01-1998 keeps
// its own, 990.
TEST_P(KalkyleBondPriceFloor, PriceOf31December1997) {
    SessionGuard guard;
    auto b = plainBond("DK0009900004");
    b.rec.K311297 = 101.5;
    b.moves = {bondMove(GetParam().bought, 1000, 99), bondMove("01032016", -1000, 102)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(0, 0);
    const auto l = lines(0, "DK0009900004");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(val(l[1].AnskfSum), GetParam().expectedAnskf);
}

INSTANTIATE_TEST_SUITE_P(Table, KalkyleBondPriceFloor,
                         ::testing::Values(FloorCase{"15061995", 1015}, FloorCase{"02011998", 990}));

struct ClassCase {
    const char* name;
    const char* bought;
    double salePrice; // bought at 100
    int mindstRente;
    int naering;
    // 0 is capital income, 1 tax free, 2 business and so personal income. Classes 3 (company), 4
    // (within the small-amount limit) and 5 (unreported loss) are tested elsewhere in the file.
    int expectedClass;
};

class KalkyleBondClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(KalkyleBondClass, TaxClassOfAParcelLine) {
    SessionGuard guard;
    const auto& c = GetParam();
    auto b = plainBond("DK0009900005");
    b.rec.MindstRente = static_cast<int16_t>(c.mindstRente);
    b.rec.VedlNaeringP1 = static_cast<int16_t>(c.naering);
    // 50,000 keeps the gain or loss of 1 % (500) apart from the small-amount band:
    // a second bond adds 10,000 of gain so the class-0 sum lies above 2,000.
    b.moves = {bondMove(c.bought, 50000, 100), bondMove("01032016", -50000, c.salePrice)};
    // Its gain is 10 % of 100,000 = 10,000, so the class-0 sum is at least 9,500 even with a loss
    // of 500 beside it. Alone, a gain of 500 would fall within the limit and turn into class 4.
    auto big = plainBond("DK0009900006");
    big.moves = {bondMove("01032013", 100000, 100), bondMove("01032016", -100000, 110)};
    handIn({b, big});
    Kalkyle_BeregnAvanceObligation(0, 0);
    const auto l = lines(0, "DK0009900005");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(val(l[1].Beskatning), c.expectedClass) << c.name;
}

// The purchase date decides first: a loss on a bond from June 2009 is tax free, one from June 2010
// is not. Minimum interest turns the old gain tax free too. The business flag moves the 2012 loss
// to class 2 but leaves the old gain in class 0.
INSTANTIATE_TEST_SUITE_P(Table, KalkyleBondClass,
                         ::testing::Values(ClassCase{"old_loss", "01062009", 99, 0, 0, 1},
                                           ClassCase{"old_gain", "01062009", 101, 0, 0, 0},
                                           ClassCase{"old_gain_min_interest", "01062009", 101, 1, 0, 1},
                                           ClassCase{"june_2010_loss", "01062010", 99, 0, 0, 0},
                                           ClassCase{"loss_2012", "01062012", 99, 0, 0, 0},
                                           ClassCase{"business_loss", "01062012", 99, 0, 1, 2},
                                           ClassCase{"business_old_gain", "01062009", 101, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KalkyleBondGains, CompanyLinesAreCompanyIncomeAndCountedOnce) {
    SessionGuard guard;
    auto b = plainBond("DK0009900007");
    b.moves = {bondMove("01032014", 1000, 100), bondMove("01032016", -1000, 110)};
    handIn({b}, 2);
    Kalkyle_BeregnAvanceObligation(0, 0);
    const auto l = lines(0, "DK0009900007");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(val(l[0].Beskatning), 20);
    EXPECT_EQ(val(l[1].Beskatning), 3);
    // The parcel line and the sum line both show 100, so a total over all lines would be 200.
    const auto s = sums(0);
    // The sum line repeats the parcel lines; the gain of 100 is counted once.
    EXPECT_NEAR(val(s.SumAvanceSelskabRealisation), 100, 1e-9);
    EXPECT_DOUBLE_EQ(val(s.SumAvanceSelskabLager), 0);
}

// The sale in February comes before any purchase and takes the holding to -500. That rules out the
// whole security: the April sale gives no lines either, though the March purchase covers it.
TEST(KalkyleBondGains, HoldingBelowZeroGivesNoLines) {
    SessionGuard guard;
    auto b = plainBond("DK0009900008");
    b.moves = {bondMove("01022016", -500, 100), bondMove("01032016", 1000, 100),
               bondMove("01042016", -500, 101)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(0, 0);
    EXPECT_TRUE(lines(0, "DK0009900008").empty());
}

// The computation is limited to 2016, but the 2015 sale must still use up the 600 of 2012. If it
// were skipped, the 2016 sale would be matched with 01032012 at 100 instead of 01032013 at 102.
TEST(KalkyleBondGains, SaleOutsideTheYearsConsumesParcelsWithoutAnEntry) {
    SessionGuard guard;
    auto b = plainBond("DK0009900009");
    b.moves = {bondMove("01032012", 600, 100), bondMove("01032013", 800, 102),
               bondMove("01032015", -600, 103), bondMove("01032016", -400, 105)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(2016, 2016);
    const auto l = lines(0, "DK0009900009");
    ASSERT_EQ(l.size(), 2u);
    // On a sum line BevDato is the date of the sale; on a parcel line it is the date of the
    // purchase.
    EXPECT_EQ(text(l[0].BevDato), "01032016");
    EXPECT_EQ(text(l[1].BevDato), "01032013");
    EXPECT_EQ(val(l[1].NomSalg), 400);
}

// ------------------------------------------------------------------ small-amount rule
struct BandCase {
    double gain; // class-0 gain of the only sale
    int expectedClass;
};

class KalkyleSmallAmount : public ::testing::TestWithParam<BandCase> {};

TEST_P(KalkyleSmallAmount, BandIsInclusiveAtBothEnds) {
    SessionGuard guard;
    auto b = plainBond("DK0009900010");
    // One per cent of 100,000 is 1,000, so a gain of 1,500 needs a price of 101.5. The division
    // leaves small binary errors, hence the tolerance on Avance below.
    const double price = 100 + GetParam().gain / 1000;
    b.moves = {bondMove("01032013", 100000, 100), bondMove("01032016", -100000, price)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(0, 0);
    const auto l = lines(0, "DK0009900010");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NEAR(val(l[1].Avance), GetParam().gain, 1e-6);
    EXPECT_EQ(val(l[1].Beskatning), GetParam().expectedClass) << GetParam().gain;
}

// Both 2,000 and -2,000 are still inside and become class 4; 2,000.01 and -2,010 are outside and
// stay in class 0.
INSTANTIATE_TEST_SUITE_P(Table, KalkyleSmallAmount,
                         ::testing::Values(BandCase{1500, 4}, BandCase{2000, 4}, BandCase{-2000, 4},
                                           BandCase{2000.01, 0}, BandCase{-2010, 0}, BandCase{2500, 0}));

TEST(KalkyleSmallAmount, RepeatedCountsGiveTheSameFigures) {
    // A gain of 1,000 and an unreported loss of -4,000: the rule turns the loss into
    // class 5 (sum -3,000, outside the band). Counting again must not re-run it and
    // now find +1,000 inside the band.
    SessionGuard guard;
    auto gain = plainBond("DK0009900011");
    gain.moves = {bondMove("01032013", 100000, 100), bondMove("01032016", -100000, 101)};
    auto loss = plainBond("DK0009900012");
    // With the flag at 0 the loss of 4,000 counts as unreported, which is what leads to class 5.
    loss.rec.IndbTilSkatP1 = 0;
    loss.moves = {bondMove("01032013", 100000, 100), bondMove("01032016", -100000, 96)};
    handIn({gain, loss});
    Kalkyle_BeregnAvanceObligation(0, 0);
    // lines() counts on each call, so every round gives the rule another chance to run, and the
    // classes must not move.
    for (int round = 0; round < 3; ++round) {
        const auto g = lines(0, "DK0009900011");
        const auto l = lines(0, "DK0009900012");
        ASSERT_EQ(g.size(), 2u);
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(val(g[1].Beskatning), 0) << "round " << round;
        EXPECT_EQ(val(l[1].Beskatning), 5) << "round " << round;
    }
    const auto s1 = sums(0);
    const auto s2 = sums(0);
    // The comparison is byte for byte, so a difference in any sum, however small, is caught.
    EXPECT_EQ(std::memcmp(&s1, &s2, sizeof s1), 0);
}

TEST(KalkyleSalesLines, SumsAndOutOfRangeReads) {
    SessionGuard guard;
    auto small = plainBond("DK0009900013");
    small.moves = {bondMove("01032013", 100000, 100), bondMove("01032016", -100000, 101)}; // 1,000: class 4
    auto business = plainBond("DK0009900014");
    business.rec.VedlNaeringP1 = 1;
    business.moves = {bondMove("01032013", 100000, 100),
                      bondMove("01032016", -100000, 98)}; // -2,000: class 2
    auto old = plainBond("DK0009900015");
    old.moves = {bondMove("01032009", 10000, 100), bondMove("01032016", -10000, 97)}; // -300: class 1
    handIn({small, business, old});
    Kalkyle_BeregnAvanceObligation(0, 0);
    // The limit sees only the class-0 gain of 1,000. The -2,000 and -300 belong to classes 2 and 1
    // and do not enter, otherwise the sum would be -1,300.
    EXPECT_EQ(val(lines(0, "DK0009900013")[1].Beskatning), 4);
    EXPECT_EQ(val(lines(0, "DK0009900014")[1].Beskatning), 2);
    EXPECT_EQ(val(lines(0, "DK0009900015")[1].Beskatning), 1);
    const auto s = sums(0);
    // Classes 4 and 1 both go into the tax-free sum, so the old loss reduces it to 700.
    EXPECT_DOUBLE_EQ(val(s.SumAvanceSkatfriIndk), 1000 - 300);
    EXPECT_DOUBLE_EQ(val(s.SumAvancePersIndk), -2000);

    auto q = zeroed<TDekModtagSalgsLinier>();
    // Valid indexes are 0 and 1, so 2 is the first one past the end.
    q.LinieNr = 2; // the security has two lines
    q.SalgType = 1;
    setText(q.ISINKode, "DK0009900013");
    auto out = zeroed<TDekSalgLinie>();
    // 77 is a marker that is not an expected class. A read outside the lines must leave the record
    // untouched, both for a bad index and for an unknown security.
    out.Beskatning = 77;
    Kalkyle_Modtag_SalgsLinier(&out, &q);
    EXPECT_EQ(val(out.Beskatning), 77);
    setText(q.ISINKode, "DK0000000000");
    q.LinieNr = 0;
    Kalkyle_Modtag_SalgsLinier(&out, &q);
    EXPECT_EQ(val(out.Beskatning), 77);
}

TEST(KalkyleSalesLines, CountSetsTheYearsNeverSet) {
    SessionGuard guard;
    auto b = plainBond("DK0009900016");
    b.moves = {bondMove("01032012", 600, 100), bondMove("01032014", -600, 103)};
    handIn({b});
    // Without a gains computation there are no lines; the count still works.
    EXPECT_TRUE(lines(0, "DK0009900016").empty());
    // The years given here widen the computation beyond the session's 2016, so the 2014 sale
    // appears. The earlier count on an empty session must not stand in its way.
    Kalkyle_BeregnAvanceObligation(2014, 2016);
    EXPECT_EQ(lines(0, "DK0009900016").size(), 2u);
}

// ------------------------------------------------------------------ mark-to-market
TEST(KalkyleBondMarkToMarket, OnePurchaseValuedAtEveryYearEnd) {
    SessionGuard guard;
    auto b = plainBond("DK0009900020");
    b.rec.BeregningsPrincipP1 = 1;
    b.moves = {bondMove("01062013", 10000, 98)};
    b.statements = {bondStatement(2013, "31122013", 99), bondStatement(2014, "31122014", 101),
                    bondStatement(2015, "31122015", 100), bondStatement(2016, "31122016", 102)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(2013, 2016);
    const auto l = lines(0, "DK0009900020");
    // Four year ends, each with a sum line followed by one parcel line, hence the indexes 2 * e
    // and 2 * e + 1.
    ASSERT_EQ(l.size(), 8u);
    // The first figure is the purchase sum; each later one is the sale value of the year before.
    const double anskf[4] = {9800, 9900, 10100, 10000};
    const double salg[4] = {9900, 10100, 10000, 10200};
    const char* dates[4] = {"31122013", "31122014", "31122015", "31122016"};
    for (int e = 0; e < 4; ++e) {
        const auto& sum = l[static_cast<size_t>(2 * e)];
        const auto& parcel = l[static_cast<size_t>(2 * e + 1)];
        EXPECT_EQ(val(sum.Beskatning), 20);
        EXPECT_EQ(text(sum.KursDato), dates[e]);
        EXPECT_DOUBLE_EQ(val(parcel.AnskfSum), anskf[e]) << dates[e];
        EXPECT_DOUBLE_EQ(val(parcel.SalgsSum), salg[e]) << dates[e];
        EXPECT_DOUBLE_EQ(val(parcel.Avance), salg[e] - anskf[e]);
        // The parcel keeps its purchase date although its cost is reset each year end.
        EXPECT_EQ(text(parcel.BevDato), "01062013");
        // Class 0, and the four gains sum to 400, within the small-amount band.
        EXPECT_EQ(val(parcel.Beskatning), 4);
    }
    EXPECT_DOUBLE_EQ(val(sums(0).SumAvanceSkatfriIndk), 400);
}

TEST(KalkyleBondMarkToMarket, EachSpouseIsValuedAtTheirOwnStatement) {
    // Both spouses' rows lie in one table sorted by date; the year-end price is
    // taken from the person's own row of the year, not by position.
    SessionGuard guard;
    auto b = plainBond("DK0009900021");
    // Each person has a flag of their own, so both must be set for the two holdings to be valued
    // this way.
    b.rec.BeregningsPrincipP1 = 1;
    b.rec.BeregningsPrincipP2 = 1;
    b.moves = {bondMove("01032015", 1000, 100, 0), bondMove("01032015", 1000, 100, 1)};
    b.statements = {bondStatement(2015, "31122015", 105, 0), bondStatement(2015, "31122015", 95, 1),
                    bondStatement(2016, "31122016", 110, 0), bondStatement(2016, "31122016", 90, 1)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(2015, 2016);
    const auto p0 = lines(0, "DK0009900021");
    const auto p1 = lines(1, "DK0009900021");
    ASSERT_EQ(p0.size(), 4u);
    ASSERT_EQ(p1.size(), 4u);
    EXPECT_DOUBLE_EQ(val(p0[1].SalgsSum), 1050);
    EXPECT_DOUBLE_EQ(val(p0[3].SalgsSum), 1100);
    EXPECT_DOUBLE_EQ(val(p1[1].SalgsSum), 950);
    // The opening value of 2016 is the person's own 95 from 2015. Taking a neighbouring row would
    // give 1,050, the other spouse's value.
    EXPECT_DOUBLE_EQ(val(p1[3].AnskfSum), 950);
    EXPECT_DOUBLE_EQ(val(p1[3].SalgsSum), 900);
}

TEST(KalkyleBondMarkToMarket, SalesAndPointsOnTheSameDay) {
    SessionGuard guard;
    auto b = plainBond("DK0009900022");
    b.rec.BeregningsPrincipP1 = 1;
    // A purchase on the valuation date is not valued by that point; a sale of
    // 1,000.60 shows 1,000 nominal while the parcel falls by 1,000.60.
    b.moves = {bondMove("01032016", 5000, 100), bondMove("01062016", -1000.60, 101),
               bondMove("31122016", 2000, 103)};
    b.statements = {bondStatement(2016, "31122016", 102)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(0, 0);
    const auto l = lines(0, "DK0009900022");
    // The sale in June and the point on 31 December give a sum line and a parcel line each.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(val(l[1].NomSalg), 1000);
    // The amount follows the truncated nominal: 1,000 at 101 is 1,010, where 1,000.60 would give
    // 1,010.61.
    EXPECT_DOUBLE_EQ(val(l[1].SalgsSum), 1010);
    EXPECT_EQ(text(l[2].KursDato), "31122016");
    EXPECT_EQ(val(l[3].NomSalg), 3999); // 5,000 - 1,000.60, truncated; the new purchase is not in it
    // 3,999 at 102 = 4,078.98. Including the 2,000 bought the same day would give 5,999 nominal.
    EXPECT_DOUBLE_EQ(val(l[3].SalgsSum), 4078.98);
}

TEST(KalkyleBondMarkToMarket, ModifiedVariantBooksAYearEndPointIntoTheNextYear) {
    SessionGuard guard;
    auto b = plainBond("DK0009900023");
    b.rec.BeregningsPrincipP1 = 1;
    // A date before the session start of 01012016 makes the price table below the source of the
    // points, not the yearly statements.
    setText(b.rec.FraDato, "01012014");
    b.moves = {bondMove("01062015", 1000, 100)};
    b.prices = {modPrice("31122015", 101), modPrice("31122016", 103)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(2016, 2016);
    const auto l = lines(0, "DK0009900023");
    // Only the point of 31-12-2015 falls in 2016; that of 31-12-2016 belongs to 2017.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(text(l[0].KursDato), "31122015");
    // From the purchase price 100 to 101 on 1,000 nominal is 10; the 103 of the later point plays
    // no part.
    EXPECT_DOUBLE_EQ(val(l[1].Avance), 10);
}

TEST(KalkyleBondMarkToMarket, FraDatoAtTheSessionStartUsesThePlainVariant) {
    SessionGuard guard;
    auto b = plainBond("DK0009900024");
    b.rec.BeregningsPrincipP1 = 1;
    // Equal to the session start, not before it, which is the boundary between the two variants.
    setText(b.rec.FraDato, "01012016");
    b.moves = {bondMove("01062016", 1000, 100)};
    b.statements = {bondStatement(2016, "31122016", 104)};
    // A far-off price that shows at once if it is used: the gain would be 500 instead of 40.
    b.prices = {modPrice("30062016", 150)};
    handIn({b});
    Kalkyle_BeregnAvanceObligation(0, 0);
    const auto l = lines(0, "DK0009900024");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(text(l[0].KursDato), "31122016"); // the year end, not the price table
    EXPECT_DOUBLE_EQ(val(l[1].Avance), 40);
}

TEST(KalkyleBondMarkToMarket, CompanyGetsClass3) {
    SessionGuard guard;
    auto b = plainBond("DK0009900025");
    b.rec.BeregningsPrincipP1 = 1;
    b.moves = {bondMove("01062016", 1000, 100)};
    b.statements = {bondStatement(2016, "31122016", 104)};
    handIn({b}, 2);
    Kalkyle_BeregnAvanceObligation(0, 0);
    const auto l = lines(0, "DK0009900025");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(val(l[0].Beskatning), 20);
    EXPECT_EQ(val(l[1].Beskatning), 3);
    // Gains from valuation go into the Lager sum; those from sales go into
    // SumAvanceSelskabRealisation.
    EXPECT_DOUBLE_EQ(val(sums(0).SumAvanceSelskabLager), 40);
}

// ------------------------------------------------------------------ sessions
std::vector<double> sessionA() {
    // Runs a complete person's session and returns its lines, interest and tax-free sum as plain
    // numbers. It frees the session itself, so the next one starts from nothing.
    auto b = plainBond("DK0009900030");
    b.moves = {bondMove("01032012", 600, 100), bondMove("01032013", 800, 102),
               bondMove("01032016", -1000, 105)};
    b.statements = {bondStatement(2016, "31122016", 104)};
    handIn({b});
    Kalkyle_BeregnAarlObligation();
    Kalkyle_BeregnAvanceObligation(0, 0);
    std::vector<double> out;
    for (const auto& l : lines(0, "DK0009900030")) {
        out.push_back(val(l.Beskatning));
        out.push_back(val(l.Avance));
        out.push_back(val(l.AnskfSum));
    }
    out.push_back(rente(0, 0, 2016));
    const auto s = sums(0);
    out.push_back(val(s.SumAvanceSkatfriIndk));
    Kalkyle_FreeGlobals(2);
    return out;
}

void sessionB() {
    // Differs from session A in taxation, valuation method, years and amounts, so anything left
    // behind in shared state would be likely to alter the second run of A.
    auto b = plainBond("DK0009900031");
    b.rec.BeregningsPrincipP1 = 1;
    b.moves = {bondMove("01062010", 100000, 90), bondMove("01062016", -30000, 120)};
    b.statements = {bondStatement(2014, "31122014", 95)};
    handIn({b}, 2);
    Kalkyle_BeregnAarlObligation();
    Kalkyle_BeregnAvanceObligation(2010, 2016);
    // The result is dropped; the call is there because counting also changes the state.
    lines(0, "DK0009900031");
    Kalkyle_FreeGlobals(2);
}

TEST(KalkyleSessions, SessionAThenBThenAGivesTheSameResults) {
    SessionGuard guard;
    const auto first = sessionA();
    sessionB();
    const auto second = sessionA();
    ASSERT_FALSE(first.empty());
    // Exact equality is meant: the same input must give the same doubles. A missing interest row
    // would fail here too, because NAN is not equal to itself.
    EXPECT_EQ(first, second);
}

// ------------------------------------------------------------------ new unit values
TEST(KalkyleNewUnitValues, RestatedInTheNewestUnitSize) {
    SessionGuard guard;
    Kalkyle_CreateGlobals(1);
    Kalkyle_PrepareOverFoersel_TAktier(1, 1, 1, "01012016", "31122016", 2);
    auto a = share("DK0010000009", 4);
    Kalkyle_OverFoer_TAktieRec(0, &a);
    // The last argument is the unit size, which falls from 100 to 10 in 2016. The first two
    // movements hold 5 units of 100, restated as 5 x 100 / 10 = 50.
    const TDekBevagelseAktieRec moves[4] = {
        shareMove("01022014", 5, 150, 100), shareMove("01022015", 5, 160, 100),
        shareMove("01022016", 50, 16, 10), shareMove("01032016", 0, 17, 10)};
    for (int i = 0; i < 4; ++i)
        Kalkyle_OverFoer_TBevagelseAktRec(i, 0, &moves[i]);
    Kalkyle_BeregnNyeStykvaerdier();
    // The last two movements are already in units of 10 and give 0, so 0 means there is nothing to
    // restate.
    const double expected[4] = {50, 50, 0, 0};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Kalkyle_Modtag_NyeStykvaerdier(i), expected[i]) << i;
        // The run must start from the original units each time; restating the 50 once more would
        // give 500.
        Kalkyle_BeregnNyeStykvaerdier(); // a second run changes nothing
    }
    // Indexes just past either end give 0, the same answer as a movement without a new value.
    EXPECT_EQ(Kalkyle_Modtag_NyeStykvaerdier(4), 0);
    EXPECT_EQ(Kalkyle_Modtag_NyeStykvaerdier(-1), 0);
}

} // namespace
