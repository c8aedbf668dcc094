// Hand-over into the session state and read-back of annual statements and
// limits, through the C exports.
#include "kalkyle/kalkyle.h"
#include "kalkyle_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kalkyle_test;

namespace {

// Asks for the row count first and then copies out one row at a time, so a bond without annual
// rows gives an empty vector. Each record starts zeroed, so a field that the export leaves alone
// reads as zero and not as stack garbage.
std::vector<TDekAarligOplOblRec> bondStatements(int row) {
    std::vector<TDekAarligOplOblRec> out;
    const int n = Kalkyle_Count_AarligOplObligation(row);
    for (int i = 0; i < n; ++i) {
        auto r = zeroed<TDekAarligOplOblRec>();
        Kalkyle_Modtag_TAarligOplObligationRec(&r, row, i);
        out.push_back(r);
    }
    return out;
}

// The share counterpart, with its own count and read exports. The result is a copy of the rows at
// the time of the call, so a test that hands in more afterwards has to call it again.
std::vector<TDekAarligOplAktieRec> shareStatements(int row) {
    std::vector<TDekAarligOplAktieRec> out;
    const int n = Kalkyle_Count_AarligOplAkt(row);
    for (int i = 0; i < n; ++i) {
        auto r = zeroed<TDekAarligOplAktieRec>();
        Kalkyle_Modtag_TAarligOplAktieRec(&r, row, i);
        out.push_back(r);
    }
    return out;
}

// Opens a bond session with room for n bonds and 2016 as its period. The annual rows the tests
// expect end with that year: a first movement in 2014 gives rows for 2014, 2015 and 2016. Changing
// the period changes the row counts throughout these tests.
void openBonds(int n) {
    Kalkyle_CreateGlobals(2);
    Kalkyle_PrepareOverFoersel_TObligation(n, 1, "01012016", "31122016", 2);
}

// The same period for shares, in a session of kind 1. Row indexes from 0 to n - 1 can then be
// handed in.
void openShares(int n) {
    Kalkyle_CreateGlobals(1);
    Kalkyle_PrepareOverFoersel_TAktier(n, 1, 1, "01012016", "31122016", 2);
}

// Each person gets one row a year from their first movement to the end of the period. Person 0
// buys in 2014 and gets three rows, person 1 buys in 2016 and gets one, four in all.
TEST(KalkyleState, BondDefaultAnnualRowsPerPersonAndYear) {
    SessionGuard guard;
    openBonds(1);
    auto b = bond("DK0000000001", 2);
    Kalkyle_OverFoer_TObligationRec(0, &b);
    auto m0 = bondMove("10032014", 1000, 100, 0);
    auto m1 = bondMove("10032016", 2000, 100, 1);
    Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m0);
    Kalkyle_OverFoer_TBevagelseObligationRec(1, 0, &m1);
    const auto rows = bondStatements(0);
    ASSERT_EQ(rows.size(), 4u);
    // Sorted by date; the two 2016 rows in the order the row sort leaves them.
    EXPECT_EQ(val(rows[0].Aar), 2014);
    EXPECT_EQ(val(rows[0].Person), 0);
    EXPECT_EQ(text(rows[0].Dato), "31122014");
    EXPECT_EQ(val(rows[1].Aar), 2015);
    EXPECT_EQ(val(rows[2].Aar), 2016);
    EXPECT_EQ(val(rows[3].Aar), 2016);
    // Both rows carry the same year, so the test only requires that they belong to different
    // persons, not which comes first.
    EXPECT_NE(val(rows[2].Person), val(rows[3].Person));
    for (const auto& r : rows) {
        EXPECT_EQ(val(r.Kurs), 100);
        EXPECT_EQ(val(r.ValKursUdb), 100);
        EXPECT_EQ(val(r.Indeks), 100);
        EXPECT_EQ(text(r.Valuta), "DKK");
    }
}

TEST(KalkyleState, BondStatementsMergeIntoTheirRowAndZeroRatesBecome100) {
    SessionGuard guard;
    openBonds(1);
    auto b = bond("DK0000000001", 1, 2);
    Kalkyle_OverFoer_TObligationRec(0, &b);
    // The movement has to come before the statements: it gives rise to the 2015 and 2016 rows that
    // they are merged into.
    auto m = bondMove("10032015", 1000, 100);
    Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m);
    auto s15 = bondStatement(2015, "31122015", 101.5, 0, 0);
    s15.Indeks = 0;
    s15.Rente = 12.5;
    auto s16 = bondStatement(2016, "31122016", 102.25, 0, 745);
    Kalkyle_OverFoer_TAarligOplObligationRec(0, 0, &s15);
    // Both statements are handed in with index 0 and still land in different rows, so the place
    // follows from the record's own year and person and not from the index.
    Kalkyle_OverFoer_TAarligOplObligationRec(0, 0, &s16);
    const auto rows = bondStatements(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(val(rows[0].Kurs), 101.5);
    EXPECT_EQ(val(rows[0].ValKursUdb), 100);
    EXPECT_EQ(val(rows[0].Indeks), 100);
    EXPECT_EQ(val(rows[0].Rente), 12.5);
    EXPECT_EQ(val(rows[1].Kurs), 102.25);
    EXPECT_EQ(val(rows[1].ValKursUdb), 745);
}

TEST(KalkyleState, StatementWithoutMatchingRowIsIgnored) {
    // Placing it into row 0 would overwrite another year's price.
    SessionGuard guard;
    openBonds(1);
    auto b = bond("DK0000000001", 1, 1);
    Kalkyle_OverFoer_TObligationRec(0, &b);
    auto m = bondMove("10032015", 1000, 100);
    Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m);
    auto other = bondStatement(2016, "31122016", 55, 1); // person 1 holds nothing
    Kalkyle_OverFoer_TAarligOplObligationRec(0, 0, &other);
    // Person 0 does hold the bond, but the rows end with 2016, so a statement for 2017 finds no
    // row either.
    auto late = bondStatement(2017, "31122017", 66, 0);
    Kalkyle_OverFoer_TAarligOplObligationRec(0, 0, &late);
    for (const auto& r : bondStatements(0))
        EXPECT_EQ(val(r.Kurs), 100);
}

// Here the year lies too early: a share bought in 2016 has a single row for 2016, and the
// statement for 2015 must leave its default price of 100 alone.
TEST(KalkyleState, ShareStatementWithoutMatchingRowIsIgnored) {
    SessionGuard guard;
    openShares(1);
    auto a = share("DK0010000001", 1, 1);
    Kalkyle_OverFoer_TAktieRec(0, &a);
    auto m = shareMove("01022016", 10, 150);
    Kalkyle_OverFoer_TBevagelseAktRec(0, 0, &m);
    auto s = shareStatement(2015, "31122015", 55);
    Kalkyle_OverFoer_TAarligOplAktRec(0, 0, &s);
    const auto rows = shareStatements(0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(val(rows[0].Kurs), 100);
}

TEST(KalkyleState, ShareDefaultRowsForThePersonsWithMovements) {
    SessionGuard guard;
    openShares(2);
    // Only person 1 (index 1) has movements: rows for that person only.
    auto a = share("DK0010000001", 2, 0);
    Kalkyle_OverFoer_TAktieRec(0, &a);
    auto m0 = shareMove("01022014", 10, 150, 100, 1);
    auto m1 = shareMove("01022015", 10, 160, 100, 1);
    Kalkyle_OverFoer_TBevagelseAktRec(0, 0, &m0);
    Kalkyle_OverFoer_TBevagelseAktRec(1, 0, &m1);
    auto rows = shareStatements(0);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(val(rows[i].Ejer), 1);
        EXPECT_EQ(val(rows[i].Aar), 2014 + static_cast<int>(i));
        EXPECT_EQ(val(rows[i].Kurs), 100);
        EXPECT_EQ(val(rows[i].ValKursUdb), 100);
    }
    // Statements after the movements; ValKursUdb 0 reads back as 100.
    auto s = shareStatement(2015, "31122015", 172.5, 1);
    s.ValKursUdb = 0;
    s.UdbytteAI = 40;
    s.Udbytteskat25 = 7;
    s.UdbytteEjSkat25 = 3;
    Kalkyle_OverFoer_TAarligOplAktRec(0, 0, &s);
    // The earlier vector is a copy and has to be read anew. The rows run from 2014, so the 2015
    // statement shows up at index 1.
    rows = shareStatements(0);
    EXPECT_EQ(val(rows[1].Kurs), 172.5);
    EXPECT_EQ(val(rows[1].ValKursUdb), 100);
    EXPECT_EQ(val(rows[1].UdbytteAI), 40);
    EXPECT_EQ(val(rows[1].Udbytteskat25), 7);
    EXPECT_EQ(val(rows[1].UdbytteEjSkat25), 3);

    // Both persons: every default row carries Kurs 100.
    auto b = share("DK0010000002", 2, 0);
    Kalkyle_OverFoer_TAktieRec(1, &b);
    auto p0 = shareMove("01022016", 5, 150, 100, 0);
    auto p1 = shareMove("01022016", 5, 150, 100, 1);
    // The movement's index comes first and the share's row second, so these two calls fill
    // movements 0 and 1 of share row 1.
    Kalkyle_OverFoer_TBevagelseAktRec(0, 1, &p0);
    Kalkyle_OverFoer_TBevagelseAktRec(1, 1, &p1);
    rows = shareStatements(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(val(rows[0].Kurs), 100);
    EXPECT_EQ(val(rows[1].Kurs), 100);
}

// Without movements there are no years to derive rows from, so the count stays at the two rows
// announced in the share record.
TEST(KalkyleState, ShareWithoutMovementsKeepsItsReservedRows) {
    SessionGuard guard;
    openShares(1);
    auto a = share("DK0010000001", 0, 2);
    Kalkyle_OverFoer_TAktieRec(0, &a);
    EXPECT_EQ(Kalkyle_Count_AarligOplAkt(0), 2);
}

// A purchase in 2014 gives three annual rows. Handing in the same share record again drops them,
// and the count is 0 until movements are handed in anew.
TEST(KalkyleState, HandingAShareInTwiceGivesNewEmptyTables) {
    SessionGuard guard;
    openShares(1);
    auto a = share("DK0010000001", 1, 0);
    Kalkyle_OverFoer_TAktieRec(0, &a);
    auto m = shareMove("01022014", 10, 150);
    Kalkyle_OverFoer_TBevagelseAktRec(0, 0, &m);
    EXPECT_EQ(Kalkyle_Count_AarligOplAkt(0), 3);
    Kalkyle_OverFoer_TAktieRec(0, &a);
    EXPECT_EQ(Kalkyle_Count_AarligOplAkt(0), 0);
}

TEST(KalkyleState, IndexesOutsideWhatWasHandedInDoNothing) {
    SessionGuard guard;
    openBonds(1);
    auto b = bond("DK0000000001", 1);
    Kalkyle_OverFoer_TObligationRec(1, &b);  // row beyond the count
    Kalkyle_OverFoer_TObligationRec(-1, &b); // negative row
    Kalkyle_OverFoer_TObligationRec(0, &b);
    auto m = bondMove("10032016", 1000, 100);
    Kalkyle_OverFoer_TBevagelseObligationRec(5, 0, &m); // movement beyond NBev
    // The refused movement must not create annual rows, so the bond still has none.
    EXPECT_EQ(Kalkyle_Count_AarligOplObligation(0), 0);
    EXPECT_EQ(Kalkyle_Count_AarligOplObligation(3), 0);
    auto out = zeroed<TDekAarligOplOblRec>();
    // Default rows carry a price of 100, so -1 shows whether a read has written to the record.
    out.Kurs = -1;
    Kalkyle_Modtag_TAarligOplObligationRec(&out, 0, 0);
    EXPECT_EQ(val(out.Kurs), -1);
    // With a valid movement the bond now has annual rows, so the next read tests an index past
    // existing rows, where the one before met an empty table.
    Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m);
    Kalkyle_Modtag_TAarligOplObligationRec(&out, 0, 7);
    EXPECT_EQ(val(out.Kurs), -1);
    // Nothing is compared here: the call only has to return without writing through the null
    // pointer.
    Kalkyle_Modtag_TAarligOplObligationRec(nullptr, 0, 0);
}

TEST(KalkyleState, LimitsRoundTrip) {
    SessionGuard guard;
    openShares(1);
    Kalkyle_OverFoer_TGraensePerson(1, 2);
    auto g = zeroed<TDekGraenseRec>();
    setText(g.AktFond, "DK0010000001");
    // Announces value rows 0 and 1 for this limit, which is why the value row 5 handed in further
    // down is refused.
    g.NGrDato = 2;
    g.AvanceIndgangsvrdiFaktisk = 1;
    Kalkyle_OverFoer_TGraenseRec(1, 1, &g);
    auto v = zeroed<TDekGranseVardiRec>();
    setText(v.GraenseDato, "31122004");
    v.GraenseKurs = 250;
    v.GraenseNom = 40;
    v.GraenseStkStr = 100;
    Kalkyle_OverFoer_TGranseVardiRec(1, 1, 1, &v); // value row 1 of limit row 1
    Kalkyle_OverFoer_TGranseVardiRec(1, 5, 1, &v); // no such value row
    EXPECT_EQ(Kalkyle_Modtag_TGraensePerson(1), 2);
    // The limits were announced for person 1 alone, so person 0 must still have none.
    EXPECT_EQ(Kalkyle_Modtag_TGraensePerson(0), 0);
    auto gr = zeroed<TDekGraenseRec>();
    Kalkyle_Modtag_TGraenseRec(&gr, 1, 1);
    EXPECT_EQ(text(gr.AktFond), "DK0010000001");
    EXPECT_EQ(val(gr.NGrDato), 2);
    EXPECT_EQ(val(gr.AvanceIndgangsvrdiFaktisk), 1);
    auto vr = zeroed<TDekGranseVardiRec>();
    Kalkyle_Modtag_TGranseVardiRec(&vr, 1, 1, 1); // limit row first, then value row
    EXPECT_EQ(text(vr.GraenseDato), "31122004");
    EXPECT_EQ(val(vr.GraenseKurs), 250);
    EXPECT_EQ(val(vr.GraenseNom), 40);
    // Value row 0 was announced but never filled. Reading it must replace the date left in the
    // record by the previous read with an empty one.
    Kalkyle_Modtag_TGranseVardiRec(&vr, 1, 1, 0);
    EXPECT_EQ(text(vr.GraenseDato), "");
}

// A second prepare call within the same open session is enough to clear the bonds. The three rows
// from the 2014 purchase are gone, though the number of bonds and the period are unchanged.
TEST(KalkyleState, PrepareStartsThePartAfresh) {
    SessionGuard guard;
    openBonds(1);
    auto b = bond("DK0000000001", 1);
    Kalkyle_OverFoer_TObligationRec(0, &b);
    auto m = bondMove("10032014", 1000, 100);
    Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m);
    EXPECT_EQ(Kalkyle_Count_AarligOplObligation(0), 3);
    Kalkyle_PrepareOverFoersel_TObligation(1, 1, "01012016", "31122016", 2);
    EXPECT_EQ(Kalkyle_Count_AarligOplObligation(0), 0);
}

} // namespace
