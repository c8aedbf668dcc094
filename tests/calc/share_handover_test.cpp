// The share movements' hand-in into the session state: a movement row holds what
// was handed in and nothing else, in whatever order the movements arrive and
// whatever reached the rows since the share was handed in.
#include "handover.h"
#include "kalkyle_test_support.h"
#include "session_state.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kalkyle;
using namespace kalkyle_test;

namespace {

constexpr int kMoves = 4;

TBevagelseAktieRec& row(int i) {
    return shareState()->Rows[0].Bev[static_cast<size_t>(i)];
}

// Writes every field a hand-in leaves alone, as the gains engine's working
// fields would be left behind.
void dirty(int i) {
    TBevagelseAktieRec& m = row(i);
    m.NomVaerdi = m.RestNom = m.NomKopi = m.AntalNy = 7;
    m.Kurs1993Sat = m.GnsPulje = m.AfgangSat = m.Simuleret = 1;
    m.KursGns = m.StatusSkiftKurs = m.StatusSkiftValKurs = 7;
    std::memcpy(m.ArvDato, "01012000", 9);
    std::memcpy(m.StatusSkiftDato, "01012000", 9);
}

TDekBevagelseAktieRec move(int i) {
    static const char* const dates[kMoves] = {"01022014", "02022014", "03022014", "04022014"};
    return shareMove(dates[i], 10 + i, 150 + i);
}

void handIn(int i) {
    handOverShareMovement(i, 0, move(i));
}

void handInShare() {
    handOverShare(0, share("DK0010000001", kMoves));
}

// Row i as the hand-in of move(i) into a cleared row makes it.
void expectHandedIn(int i) {
    const TBevagelseAktieRec& m = row(i);
    const TDekBevagelseAktieRec rec = move(i);
    EXPECT_EQ(std::string(m.Dato), std::string(rec.AktDato)) << i;
    EXPECT_EQ(std::string(m.EjerDato), std::string(rec.AktDato)) << i;
    // The records are packed: each field is compared as a value, never bound to a reference.
    EXPECT_EQ(+m.DagNr, DagNummer(rec.AktDato)) << i;
    EXPECT_EQ(+m.AntStyk, +rec.AntStyk) << i;
    EXPECT_EQ(+m.Kurs, +rec.AktKurs) << i;
    EXPECT_EQ(+m.KursOmk, +rec.AktKurs) << i;
    for (const double v :
         {m.NomVaerdi, m.RestNom, m.NomKopi, m.AntalNy, m.KursGns, m.StatusSkiftKurs, m.StatusSkiftValKurs})
        EXPECT_EQ(v, 0.0) << i;
    for (const int v : {+m.Kurs1993Sat, +m.GnsPulje, +m.AfgangSat, +m.Simuleret})
        EXPECT_EQ(v, 0) << i;
    EXPECT_EQ(m.ArvDato[0], '\0') << i;
    EXPECT_EQ(m.StatusSkiftDato[0], '\0') << i;
}

TEST(KalkyleShareHandOver, AMovementRowHoldsWhatWasHandedInWhateverReachedItBefore) {
    struct Case {
        const char* name;
        std::function<void()> script;
    };
    const std::vector<Case> cases = {
        {"one after another",
         [] {
             for (int i = 0; i < kMoves; ++i)
                 handIn(i);
         }},
        {"each row written through the state before its hand-in",
         [] {
             for (int i = 0; i < kMoves; ++i) {
                 dirty(i);
                 handIn(i);
             }
         }},
        {"later rows written through the state between two hand-ins",
         [] {
             handIn(0);
             for (int i = 1; i < kMoves; ++i)
                 dirty(i);
             for (int i = kMoves - 1; i >= 1; --i)
                 handIn(i);
         }},
        {"backwards, then every row again after the rows were written",
         [] {
             for (int i = kMoves - 1; i >= 0; --i)
                 handIn(i);
             for (int i = 0; i < kMoves; ++i)
                 dirty(i);
             for (int i = 0; i < kMoves; ++i)
                 handIn(i);
         }},
        {"a row handed in twice, skipping one, then the one skipped",
         [] {
             handIn(0);
             handIn(2);
             handIn(2);
             handIn(3);
             handIn(1);
         }},
        {"rows written before the share is handed in again",
         [] {
             for (int i = 0; i < kMoves; ++i) {
                 handIn(i);
                 dirty(i);
             }
             handInShare();
             for (int i = 0; i < kMoves; ++i)
                 handIn(i);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        createSession(1);
        prepareShares(1, 1, 1, "01012016", "31122016", 2);
        handInShare();
        c.script();
        for (int i = 0; i < kMoves; ++i)
            expectHandedIn(i);
        freeSession();
    }
}

// A session's movement storage is taken again by the next session's share
// hand-ins: every row of a share handed in reads zero before its movements
// arrive, whatever an earlier session wrote into that storage and whether the
// share has fewer or more movements than the row that storage served, and
// whichever of its movements arrive before the rows are read (some of them,
// none, or all of them one after another, which leaves the spare row).
TEST(KalkyleShareHandOver, ARowReadsZeroWhateverAnEarlierSessionLeftInItsStorage) {
    auto allZero = [](const TBevagelseAktieRec& m) {
        const auto* b = reinterpret_cast<const unsigned char*>(&m);
        for (size_t k = 0; k < sizeof m; ++k)
            if (b[k] != 0)
                return false;
        return true;
    };
    for (const int moves : {1, kMoves, 3 * kMoves}) {
        SCOPED_TRACE(moves);
        constexpr int kShares = 3;
        const char* const earlier[kShares] = {"DK0010000001", "DK0010000002", "DK0010000005"};
        const char* const later[kShares] = {"DK0010000003", "DK0010000004", "DK0010000006"};
        createSession(1);
        prepareShares(kShares, 1, 1, "01012016", "31122016", 2);
        for (int s = 0; s < kShares; ++s) {
            handOverShare(s, share(earlier[s], kMoves));
            for (int i = 0; i < kMoves; ++i)
                handOverShareMovement(i, s, move(i));
            // Every row of the share, the spare one too, written over.
            for (auto& m : shareState()->Rows[static_cast<size_t>(s)].Bev)
                std::memset(static_cast<void*>(&m), 0x5a, sizeof m);
        }
        freeSession();

        createSession(1);
        prepareShares(kShares, 1, 1, "01012016", "31122016", 2);
        for (int s = 0; s < kShares; ++s) {
            handOverShare(s, share(later[s], moves));
            // The first share gets every second of its first movements: the rows
            // it skips and those after them read zero all the same. The second
            // gets none, the third every one in order.
            std::vector<bool> handedIn(static_cast<size_t>(moves) + 1, false);
            for (int i = 1; s == 0 && i < std::min(moves, kMoves); i += 2) {
                handOverShareMovement(i, s, move(i));
                handedIn[static_cast<size_t>(i)] = true;
            }
            for (int i = 0; s == 2 && i < moves; ++i) {
                handOverShareMovement(i, s, move(i % kMoves));
                handedIn[static_cast<size_t>(i)] = true;
            }
            const auto& bev = shareState()->Rows[static_cast<size_t>(s)].Bev;
            ASSERT_EQ(bev.size(), static_cast<size_t>(moves) + 1);
            for (size_t i = 0; i < bev.size(); ++i) {
                if (handedIn[i])
                    EXPECT_EQ(+bev[i].AntStyk, +move(static_cast<int>(i) % kMoves).AntStyk)
                        << "share " << s << " row " << i;
                else
                    EXPECT_TRUE(allZero(bev[i])) << "share " << s << " row " << i;
            }
        }
        freeSession();
    }
}

// The annual rows start at each person's first income year, read from the
// movement rows as they stand when the last one is handed in, whatever order
// the movements arrived in and whatever reached the state between them. Person
// 0 holds moves 0 and 2 (2014, 2015), person 1 moves 1 and 3 (2011, 2012).
TEST(KalkyleShareHandOver, TheAnnualRowsStartAtEachPersonsFirstIncomeYear) {
    auto moveOf = [](int i, const char* dato) { return shareMove(dato, 10, 150, 100, i % 2); };
    const char* const dates[kMoves] = {"01022014", "02022011", "03022015", "04022012"};
    auto handInAt = [&](int i) { handOverShareMovement(i, 0, moveOf(i, dates[i])); };
    struct Case {
        const char* name;
        std::function<void()> script;
        int first0, first1;
    };
    const std::vector<Case> cases = {
        {"one after another",
         [&] {
             for (int i = 0; i < kMoves; ++i)
                 handInAt(i);
         },
         2014, 2011},
        {"the first two swapped",
         [&] {
             for (const int i : {1, 0, 2, 3})
                 handInAt(i);
         },
         2014, 2011},
        {"the state reached between two hand-ins",
         [&] {
             handInAt(0);
             handInAt(1);
             ASSERT_NE(shareState(), nullptr);
             handInAt(2);
             handInAt(3);
         },
         2014, 2011},
        {"one after another, then the second moved earlier and the last again",
         [&] {
             for (int i = 0; i < kMoves; ++i)
                 handInAt(i);
             handOverShareMovement(1, 0, moveOf(1, "05022009"));
             handInAt(3);
         },
         2014, 2009},
        {"one after another, the share handed in again, then one after another with the first later",
         [&] {
             for (int i = 0; i < kMoves; ++i)
                 handInAt(i);
             handInShare();
             handOverShareMovement(0, 0, moveOf(0, "01022016"));
             for (int i = 1; i < kMoves; ++i)
                 handInAt(i);
         },
         2015, 2011},
    };
    // A calendar year and a period that is not: the dates lie before its start
    // day in the year, so their income years are their years.
    for (const auto& [start, slut] : {std::pair{"01012016", "31122016"}, std::pair{"01072015", "30062016"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + start);
            createSession(1);
            prepareShares(1, 1, 1, start, slut, 2);
            handInShare();
            c.script();
            const TAktieAll& a = *shareState();
            EXPECT_EQ(a.ForsteIndkAar[0], c.first0);
            EXPECT_EQ(a.ForsteIndkAar[1], c.first1);
            const auto& aarl = a.Rows[0].Aarl;
            ASSERT_EQ(aarl.size(), static_cast<size_t>(2016 - c.first0 + 1 + 2016 - c.first1 + 1));
            EXPECT_EQ(aarl.front().Aar, c.first1);
            EXPECT_EQ(aarl.front().Ejer, 1);
            freeSession();
        }
    }
}

} // namespace
