// The limits control and the sale simulation through the library's exports.
#include "share_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace share_fixture;

namespace {

class Session : public ::testing::Test {
protected:
    void TearDown() override { Kalkyle_FreeGlobals(1); }
};

Move buy(const std::string& d, double units, double price, int person = 0) {
    return Move{d, units, price, person};
}
Move sell(const std::string& d, double units, double price, int person = 0) {
    return Move{d, -units, price, person};
}

struct ValueRow {
    std::string dato;
    double kurs, nom, stk;
};

std::vector<ValueRow> limitRows(int person, int r) {
    auto g = zero<TDekGraenseRec>();
    Kalkyle_Modtag_TGraenseRec(&g, person, r);
    std::vector<ValueRow> out;
    for (int v = 0; v < g.NGrDato; ++v) {
        auto x = zero<TDekGranseVardiRec>();
        Kalkyle_Modtag_TGranseVardiRec(&x, person, r, v);
        out.push_back({date(x.GraenseDato), x.GraenseKurs, x.GraenseNom, x.GraenseStkStr});
    }
    return out;
}

int control(const Customer& c, int civilstand) {
    Kalkyle_CreateGlobals(1);
    handInShares(c, 1);
    handInLimits(c, civilstand == 2 ? 2 : 1);
    return Kalkyle_BeregnGranseKontrol(civilstand);
}

// Two listed shares of person 1: A bought 10-01-2003 and sold 2016, B bought
// 01-03-2004. Limit dates: 10-01-2003, 31-12-2003, 01-03-2004, 31-12-2004, 31-12-2005.
Customer twoListedShares() {
    Customer c;
    Share a;
    a.isin = "DK0010000001";
    a.moves = {buy("10012003", 10, 100), sell("01062016", 10, 150)};
    Share b;
    b.isin = "DK0020000002";
    b.moves = {buy("01032004", 20, 50)};
    b.statements = {Statement{2004, "31122004", 60}, Statement{2005, "31122005", 70}};
    c.shares = {a, b};
    return c;
}

TEST_F(Session, ControlAddsARowForEveryListedShareWithAValueAtEveryLimitDate) {
    const Customer c = twoListedShares();
    EXPECT_EQ(control(c, 1), 1);
    ASSERT_EQ(Kalkyle_Modtag_TGraensePerson(0), 2);
    const auto rows = limitRows(0, 1); // the rows are kept in code order: B second
    ASSERT_EQ(rows.size(), 5u);
    // Before the purchase: nothing held, price and unit size 100.
    EXPECT_EQ(rows[0].dato, "10012003");
    EXPECT_DOUBLE_EQ(rows[0].nom, 0);
    EXPECT_DOUBLE_EQ(rows[0].kurs, 100);
    // On the purchase date the purchase counts; a new row's price after the first movement is 0.
    EXPECT_EQ(rows[2].dato, "01032004");
    EXPECT_DOUBLE_EQ(rows[2].nom, 20);
    EXPECT_DOUBLE_EQ(rows[2].kurs, 0);
    EXPECT_DOUBLE_EQ(rows[2].stk, 100);
    // Year ends take the year-end price of the share's statement.
    EXPECT_EQ(rows[3].dato, "31122004");
    EXPECT_DOUBLE_EQ(rows[3].kurs, 60);
    EXPECT_DOUBLE_EQ(rows[4].kurs, 70);
}

TEST_F(Session, ControlDropsTheRowOfAShareNoLongerHandedIn) {
    Customer c = twoListedShares();
    c.limits[0] = {Limit{"DK0000000009", {{"31122005", 80, 5}}}};
    EXPECT_EQ(control(c, 1), 1);
    ASSERT_EQ(Kalkyle_Modtag_TGraensePerson(0), 2);
    auto g = zero<TDekGraenseRec>();
    Kalkyle_Modtag_TGraenseRec(&g, 0, 0);
    EXPECT_STREQ(g.AktFond, "DK0010000001");
}

TEST_F(Session, CompleteTablesReportNoChange) {
    Customer c = twoListedShares();
    ASSERT_EQ(control(c, 1), 1);
    // Hand the completed tables back in: nothing more to add.
    Customer again = c;
    for (int r = 0; r < Kalkyle_Modtag_TGraensePerson(0); ++r) {
        auto g = zero<TDekGraenseRec>();
        Kalkyle_Modtag_TGraenseRec(&g, 0, r);
        Limit l{g.AktFond, {}};
        for (const auto& v : limitRows(0, r))
            l.values.push_back({v.dato, v.kurs, v.nom, v.stk});
        again.limits[0].push_back(l);
    }
    Kalkyle_FreeGlobals(1);
    EXPECT_EQ(control(again, 1), 0);
}

TEST_F(Session, CustomerStartingIn2006GetsNoControl) {
    Customer c = twoListedShares();
    c.shares[0].moves = {buy("10012006", 10, 100), sell("01062016", 10, 150)};
    c.shares[1].moves = {buy("01032007", 20, 50)};
    c.shares[1].statements.clear();
    EXPECT_EQ(control(c, 1), 0);
}

TEST_F(Session, CompanyGetsNoControl) {
    Customer c = twoListedShares();
    c.beskatning = 2;
    EXPECT_EQ(control(c, 1), 0);
}

// A cohabiting couple: person 1 needs completion, person 2 (one listed share
// bought before 2006, whose table is complete) does not. Any person's change is
// reported, so the caller asks for person 1's missing entry prices (answering
// with person 2's "no change", the last person's answer, would hide it).
TEST_F(Session, ControlReportsAChangeOfAnyPerson) {
    Customer c = twoListedShares();
    Share d;
    d.isin = "DK0030000003";
    d.moves = {buy("01032003", 5, 100, 1), sell("01062016", 5, 120, 1)};
    c.shares.push_back(d);
    // Person 2's dates: 01-03-2003 and the ends of 2003, 2004 and 2005.
    c.limits[1] = {
        Limit{"DK0030000003",
              {{"01032003", 100, 5}, {"31122003", 110, 5}, {"31122004", 120, 5}, {"31122005", 130, 5}}}};
    EXPECT_EQ(control(c, 2), 1);
    EXPECT_EQ(Kalkyle_Modtag_TGraensePerson(0), 2);
    EXPECT_EQ(Kalkyle_Modtag_TGraensePerson(1), 1);
}

// A group (the person with separate groups, else both persons) is controlled
// when the customer's first movement lies before 2006 and either two of its
// shares or more have movements, or one of its listed shares has a movement
// before 2006: the limit is on the value of all of the group's listed shares,
// so one such share is controlled as two are. Its table has a row for each of
// its listed shares, and always a value row at 31-12-2005.
TEST_F(Session, AGroupOfTwoSharesOrOfAListedShareBefore2006IsControlled) {
    struct Case {
        const char* name;
        int civilstand;
        int holder;
        std::vector<const char*> listed; // the group's listed shares, bought on these days
        int borsNot;                     // of the first of them
        int olderUnlisted;               // the holder of an unlisted share bought in 2003, or -1
        int rows;                        // limit rows of the group's table
        std::size_t dates;               // value rows of its first row
    };
    const Case cases[] = {
        {"person", 1, 0, {"10012003"}, 1, -1, 1, 4},
        {"cohabiting second person", 2, 1, {"10012003"}, 1, -1, 1, 4},
        {"married couple, second person's share", 0, 1, {"10012003"}, 1, -1, 1, 4},
        {"bought on 31-12-2005", 1, 0, {"31122005"}, 1, -1, 1, 1},
        {"bought in 2006 beside an older unlisted share", 1, 0, {"02012006"}, 1, 0, 1, 1},
        {"two bought in 2010 beside an older unlisted share", 1, 0, {"04012010", "01062010"}, 1, 0, 2, 1},
        {"married, 2010 beside the other's older unlisted", 0, 1, {"04012010"}, 1, 0, 1, 1},
        {"cohabiting, 2006 beside the other's older unlisted", 2, 1, {"02012006"}, 1, 0, 0, 0},
        {"one bought in 2013", 1, 0, {"01032013"}, 1, -1, 0, 0},
        {"unlisted", 1, 0, {"10012003"}, 0, -1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Customer c;
        for (std::size_t i = 0; i < k.listed.size(); ++i) {
            Share a;
            a.isin = "DK001000000" + std::to_string(i + 1);
            a.borsNot = i == 0 ? k.borsNot : 1;
            a.moves = {buy(k.listed[i], 10, 100, k.holder), sell("01062016", 10, 150, k.holder)};
            c.shares.push_back(a);
        }
        if (k.olderUnlisted >= 0) {
            Share other;
            other.isin = "DK0090000009";
            other.borsNot = 0;
            other.moves = {buy("01092003", 1, 100, k.olderUnlisted)};
            c.shares.push_back(other);
        }
        const int group = k.civilstand == 2 ? k.holder : 0;
        EXPECT_EQ(control(c, k.civilstand), k.rows > 0 ? 1 : 0);
        ASSERT_EQ(Kalkyle_Modtag_TGraensePerson(group), k.rows);
        if (k.rows > 0) {
            const auto values = limitRows(group, 0);
            ASSERT_EQ(values.size(), k.dates);
            EXPECT_EQ(values.back().dato, "31122005");
        }
        Kalkyle_FreeGlobals(1);
    }
}

// A married couple is one limit group, kept as person 1's table, whoever holds
// the shares: the second person holds two listed shares bought before 2006 and
// sells one in 2016, the first holds one share or two. The couple's table
// covers every share; once it is handed back in as the control left it,
// nothing is missing, so the entry prices keyed into it complete the control.
TEST_F(Session, AMarriedCouplesTableIsCompleteOnceHandedBack) {
    for (int firstPersonsShares : {1, 2}) {
        SCOPED_TRACE(firstPersonsShares);
        Customer c;
        Share own;
        own.isin = "DK0010000001";
        own.moves = {buy("10012003", 10, 100), sell("01062016", 10, 150)};
        c.shares = {own};
        if (firstPersonsShares == 2) {
            Share more;
            more.isin = "DK0010000002";
            more.moves = {buy("01022004", 10, 80)};
            c.shares.push_back(more);
        }
        Share b;
        b.isin = "DK0020000001";
        b.moves = {buy("01032003", 20, 50, 1), sell("01062016", 10, 90, 1)};
        Share d;
        d.isin = "DK0020000002";
        d.moves = {buy("01062004", 5, 200, 1)};
        c.shares.push_back(b);
        c.shares.push_back(d);

        ASSERT_EQ(control(c, 0), 1);
        const int rows = Kalkyle_Modtag_TGraensePerson(0);
        EXPECT_EQ(rows, static_cast<int>(c.shares.size())) << "every share of the couple";
        EXPECT_EQ(Kalkyle_Modtag_TGraensePerson(1), 0) << "no second table";
        Customer again = c;
        for (int r = 0; r < rows; ++r) {
            auto g = zero<TDekGraenseRec>();
            Kalkyle_Modtag_TGraenseRec(&g, 0, r);
            Limit l{g.AktFond, {}};
            for (const auto& v : limitRows(0, r))
                l.values.push_back({v.dato, v.kurs == 0 ? 120 : v.kurs, v.nom, v.stk}); // keyed in
            again.limits[0].push_back(l);
        }
        Kalkyle_FreeGlobals(1);
        EXPECT_EQ(control(again, 0), 0);
        Kalkyle_FreeGlobals(1);
    }
}

// ---------------------------------------------------------------- simulation

TDekSimAvanceOutput simulate(Customer c, const TDekSimulation& sim, int row = 0) {
    c.shares[static_cast<size_t>(row)].sim = sim;
    Kalkyle_CreateGlobals(1);
    handInShares(c, 3);
    handInLimits(c, 1);
    auto out = zero<TDekSimAvanceOutput>();
    Kalkyle_BeregnSimAvance(row, &out, 1, 0);
    return out;
}

Customer oneParcel() {
    // 10,000 nominal bought at 150.
    Customer c;
    Share s;
    s.isin = "DK0010000001";
    s.moves = {buy("01032015", 100, 150)};
    c.shares = {s};
    return c;
}

TDekSimulation settings(double kursSalg, double avance, double kursInterval, double nominelInterval,
                        const std::string& dato = "01092016") {
    auto s = zero<TDekSimulation>();
    s.KursSalg = kursSalg;
    s.Avance = avance;
    text(s.SimDato, dato);
    s.KursInterval = kursInterval;
    s.NominelInterval = nominelInterval;
    return s;
}

TEST_F(Session, SimulationNeedsADateAndAMode) {
    auto sentinel = zero<TDekSimAvanceOutput>();
    sentinel.Linie[3].Avance = 42;
    for (const auto& s : {settings(300, 0, 0, 100, "  "), settings(0, 0, 10, 100), settings(300, 0, 10, 0)}) {
        Customer c = oneParcel();
        c.shares[0].sim = s;
        Kalkyle_CreateGlobals(1);
        handInShares(c, 3);
        auto out = sentinel;
        Kalkyle_BeregnSimAvance(0, &out, 1, 0);
        EXPECT_EQ(std::memcmp(&out, &sentinel, sizeof out), 0);
        Kalkyle_FreeGlobals(1);
    }
}

TEST_F(Session, PriceModeSellsLessEachLineAtTheSamePrice) {
    // Line i sells 10,000 - 500 i at 300: gain = nominal x (3.00 - 1.50).
    const auto out = simulate(oneParcel(), settings(300, 0, 0, 500));
    for (int i = 0; i < 20; ++i) {
        const double x = 10000 - 500.0 * i;
        EXPECT_DOUBLE_EQ(out.Linie[i].Interval, x) << i;
        EXPECT_DOUBLE_EQ(out.Linie[i].Kurs, 300) << i;
        EXPECT_NEAR(out.Linie[i].Avance, x * 1.5, 1e-6) << i;
    }
}

TEST_F(Session, PriceModeReplacesATooLargeStepByWholeHundreds) {
    // 19 x 600 exceeds the holding of 10,000: the step becomes trunc(10000 / 1900) x 100 = 500.
    const auto out = simulate(oneParcel(), settings(300, 0, 0, 600));
    EXPECT_DOUBLE_EQ(out.Linie[19].Interval, 500);
}

TEST_F(Session, GainModeStartsAtThePriceThatGivesTheGain) {
    // One parcel: the starting price is 150 + 5000 / 10000 x 100 = 200; each next
    // line raises the price by 10 and sells the nominal that still gains 5000.
    const auto out = simulate(oneParcel(), settings(0, 5000, 10, 0));
    EXPECT_DOUBLE_EQ(out.Linie[0].Kurs, 200);
    EXPECT_DOUBLE_EQ(out.Linie[0].Interval, 10000);
    EXPECT_NEAR(out.Linie[0].Avance, 5000, 1e-6);
    EXPECT_DOUBLE_EQ(out.Linie[1].Kurs, 210);
    EXPECT_NEAR(out.Linie[1].Interval, 5000 / 0.6, 1e-6);
    EXPECT_NEAR(out.Linie[1].Avance, 5000, 0.01);
    EXPECT_DOUBLE_EQ(out.Linie[19].Kurs, 390);
}

TEST_F(Session, GainModeOverManyParcelsStaysInBounds) {
    // 150 parcels of 100 nominal at rising prices: more parcels than the brackets
    // of a fixed table could hold; every line still reaches the desired gain.
    Customer c;
    Share s;
    s.isin = "DK0010000001";
    for (int i = 0; i < 150; ++i)
        s.moves.push_back(buy("01032015", 1, 100 + i));
    c.shares = {s};
    const auto out = simulate(c, settings(0, 1000, 0, 500));
    for (int i = 0; i < 20; ++i) {
        EXPECT_GT(out.Linie[i].Interval, 0) << i;
        EXPECT_NEAR(out.Linie[i].Avance, 1000, 1.0) << i;
    }
}

TEST_F(Session, GainModeWithoutParcelsSimulatesNoSale) {
    Customer c = oneParcel();
    c.shares[0].moves = {buy("01102016", 100, 150)}; // bought after the simulated sale date
    const auto out = simulate(c, settings(0, 5000, 10, 0));
    for (int i = 0; i < 20; ++i) {
        EXPECT_DOUBLE_EQ(out.Linie[i].Interval, 0);
        EXPECT_DOUBLE_EQ(out.Linie[i].Avance, 0);
    }
}

// ------------------------------------------- a simulated sale after the income year
//
// The program is used after the income year, so the expected sale date lies in a
// later year than the real sales. The simulated sale is what every line shows,
// not the year's real sale.
//
// Hand calculations (price in percent of nominal, unit size 100):
// - A person, average method: bought 100 at 150 and 50 at 180 (average 160), sold
//   80 at 250 in 2016: 7,000 nominal left at 160.
//   Price 300, step 300: line i sells x = 7,000 - 300 i and gains x * (300 - 160) / 100,
//   so line 0 gains 9,800 and line 19 (1,300 nominal) 1,820.
//   Wanted gain 5,000, price step 10: line 0 sells 7,000 at 160 + 5,000 / 7,000 * 100
//   = 231.43; line i is 10 i dearer and sells 5,000 / ((price - 160) / 100).
// - The couple's second person holds the same, beside a sale of the first person.
// - A company, listed share marked to market: 200 bought at 150 in 2013, valued at
//   the year ends 2013-2016 (160, 190, 220, 240), 100 sold at 250 in 2016: 10,000
//   nominal left at the 2016 value 240. Price 300, step 500: line i sells
//   10,000 - 500 i and gains x * 0.6; wanted gain 5,000: line 0 at 240 + 50 = 290,
//   line 1 at 300 sells 5,000 / 0.6 = 8,333.33, of which the 8,333 whole units
//   gain 4,999.80.
struct AfterYearCase {
    const char* name;
    int beskatning;
    int person;
    double cost;    // the acquisition price left, percent of nominal
    double holding; // nominal left
    double step;    // nominal step of the price mode
};

Customer afterYearCustomer(const AfterYearCase& k) {
    Customer c;
    c.beskatning = k.beskatning;
    Share s;
    s.isin = "DK0030000013";
    if (k.beskatning == 2) {
        s.moves = {buy("01032013", 200, 150), sell("17052016", 100, 250)};
        s.statements = {Statement{2013, "31122013", 160}, Statement{2014, "31122014", 190},
                        Statement{2015, "31122015", 220}, Statement{2016, "31122016", 240}};
    } else {
        const int p = k.person;
        s.moves = {buy("01032013", 100, 150, p), buy("02062014", 50, 180, p), sell("17052016", 80, 250, p)};
        if (p == 1) {
            // The first person's own sale in the same share must not leak into the second's.
            s.moves.push_back(buy("01022012", 40, 100, 0));
            s.moves.push_back(sell("01092016", 20, 400, 0));
        }
    }
    c.shares = {s};
    return c;
}

TDekSimAvanceOutput simulateAfterYear(const AfterYearCase& k, const TDekSimulation& sim) {
    Customer c = afterYearCustomer(k);
    c.shares[0].sim = sim;
    Kalkyle_CreateGlobals(1);
    handInShares(c, 3);
    handInLimits(c, 1);
    auto out = zero<TDekSimAvanceOutput>();
    Kalkyle_BeregnSimAvance(0, &out, k.person == 1 ? 1 : 0, k.person);
    return out;
}

const AfterYearCase kAfterYear[] = {
    {"person", 1, 0, 160, 7000, 300},
    {"couple's second person", 1, 1, 160, 7000, 300},
    {"company marked to market", 2, 0, 240, 10000, 500},
};

TEST_F(Session, PriceModeAfterTheIncomeYearShowsTheSimulatedSale) {
    for (const AfterYearCase& k : kAfterYear) {
        SCOPED_TRACE(k.name);
        const auto out = simulateAfterYear(k, settings(300, 0, 0, k.step, "01032027"));
        for (int i = 0; i < 20; ++i) {
            const double x = k.holding - k.step * i;
            EXPECT_DOUBLE_EQ(out.Linie[i].Interval, x) << i;
            EXPECT_DOUBLE_EQ(out.Linie[i].Kurs, 300) << i;
            EXPECT_NEAR(out.Linie[i].Avance, x * (300 - k.cost) / 100, 0.01) << i;
        }
        // The sales lines readable afterwards hold the last alternative's sale.
        const auto lines = salesLines(k.person, "DK0030000013");
        const auto simulated = std::find_if(
            lines.begin(), lines.end(), [](const TDekSalgLinie& l) { return date(l.BevDato) == "01032027"; });
        ASSERT_NE(simulated, lines.end());
        EXPECT_DOUBLE_EQ(simulated->NomSalg, k.holding - 19 * k.step);
        Kalkyle_FreeGlobals(1);
    }
}

TEST_F(Session, GainModeAfterTheIncomeYearReachesTheWantedGain) {
    for (const AfterYearCase& k : kAfterYear) {
        SCOPED_TRACE(k.name);
        const auto out = simulateAfterYear(k, settings(0, 5000, 10, 0, "01032027"));
        const double start = k.cost + 5000 / k.holding * 100;
        EXPECT_DOUBLE_EQ(out.Linie[0].Interval, k.holding);
        for (int i = 0; i < 20; ++i) {
            const auto& l = out.Linie[i];
            EXPECT_NEAR(l.Kurs, start + 10 * i, 1e-9) << i;
            EXPECT_NEAR(l.Interval, 5000 / ((l.Kurs - k.cost) / 100), 1e-6) << i;
            // Mark-to-market sells whole nominal amounts, so the gain may fall short
            // of 5,000 by less than one nominal unit's price.
            const double sold = k.beskatning == 2 ? std::trunc(l.Interval) : l.Interval;
            EXPECT_NEAR(l.Avance, sold * (l.Kurs - k.cost) / 100, 0.011) << i;
            EXPECT_NEAR(l.Avance, 5000, k.beskatning == 2 ? l.Kurs / 100 : 0.011) << i;
        }
        Kalkyle_FreeGlobals(1);
    }
}

TEST_F(Session, SimulationLeavesTheMovementsAsHandedIn) {
    const auto out = simulate(oneParcel(), settings(300, 0, 0, 500));
    (void)out;
    // The restated units of the one real movement are still readable; the sales
    // lines readable are those of the last alternative (500 nominal).
    EXPECT_DOUBLE_EQ(Kalkyle_Modtag_NyeStykvaerdier(0), 100);
    EXPECT_DOUBLE_EQ(Kalkyle_Modtag_NyeStykvaerdier(1), 0);
    const auto lines = salesLines(0, "DK0010000001");
    ASSERT_FALSE(lines.empty());
    EXPECT_DOUBLE_EQ(lines[0].NomSalg, 500);
}

} // namespace
