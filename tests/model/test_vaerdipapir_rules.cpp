// The number rules of the securities: income year, ISIN order and the holding check.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/vaerdipapir_rules.h"

#include <array>
#include <cstdint>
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
    // The one-pass index over the same movements gives every row the walk's verdict.
    const HoldingIndex index(c.moves.size(), [&](std::size_t i) { return c.moves[i]; });
    personNr = -1;
    dato = -1;
    EXPECT_EQ(CheckNegativBeholdning(c.moves, c.candidate, personNr, dato, &index), c.negative);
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

namespace {

// A history of two persons in date order (several movements a day, all three pools), with quantities that
// run the pools to within rounding of the shortfall limit, and every candidate the validation of a panel
// puts to it: each movement as it stands and edited (more, less, moved), and new movements on and between
// its dates.
struct HoldingHistory {
    std::vector<HoldingMove> moves;
    std::vector<HoldingCandidate> candidates;
};

HoldingHistory MakeHistory(std::uint32_t seed) {
    std::uint32_t state = seed * 2654435761u + 1;
    const auto next = [&](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    HoldingHistory h;
    std::array<double, 6> pools{};
    const int types[] = {3, 3, 3, 2, 6};
    double dato = 1000;
    for (int i = 0; i < 60; ++i) {
        // Odd seeds: a third of the days have two movements of a person (the check leaves the other out).
        dato += seed % 2 == 1 && next(3) == 0 ? 0 : 1 + next(5);
        for (int person : {0, 1}) {
            if (next(2) == 0)
                continue;
            const int type = types[next(5)];
            double& pool =
                pools[static_cast<std::size_t>(person * 3 + (type == 2 ? 1 : (type == 6 ? 2 : 0)))];
            // Sales mostly empty the pool to a hair (a tenth's rounding, a thousandth's part).
            const double fractions[] = {0.1, 0.3, 0.7, 1.0 / 3};
            double antal = 1 + next(40) + fractions[next(4)];
            if (pool > 0 && next(2) == 0)
                antal = next(3) == 0 ? -pool : (next(2) == 0 ? -pool + 0.0009 : -pool / 2);
            // Now and then a history already sells more than it holds (one the check must tell of).
            if (seed % 4 == 3 && next(40) == 0)
                antal = -pool - 2;
            pool += antal;
            h.moves.push_back({person, type, antal, dato});
        }
    }
    for (const HoldingMove& m : h.moves) {
        for (double extra : {0.0, 0.0005, -0.0005, 0.001, -0.001, 1.0, -1.0}) {
            h.candidates.push_back({m.person, m.aktieType, m.antal + extra, m.dato, m.dato});
            h.candidates.push_back({m.person, m.aktieType, m.antal + extra, m.dato, 0});
        }
        h.candidates.push_back({m.person, m.aktieType, m.antal, m.dato + 0.5, m.dato});
        h.candidates.push_back({m.person, m.aktieType, m.antal, m.dato - 2, m.dato});
        h.candidates.push_back({1 - m.person, m.aktieType, -m.antal, m.dato, 0});
    }
    return h;
}

} // namespace

// Validating every movement asks the holding check once per movement; the one-pass index must answer each
// exactly as the walk does, and answer the movements of a covered history without walking (or the
// validation is square in the movements again).
TEST(HoldingIndexTest, AgreesWithTheWalkOnEveryCandidate) {
    std::size_t negatives = 0, shown = 0, covered = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const HoldingHistory h = MakeHistory(seed);
        const HoldingIndex index(h.moves.size(), [&](std::size_t i) { return h.moves[i]; });
        for (const HoldingCandidate& c : h.candidates) {
            int walkPerson = -1, indexPerson = -1;
            double walkDato = -1, indexDato = -1;
            const bool walk = CheckNegativBeholdning(h.moves, c, walkPerson, walkDato);
            const bool indexed = CheckNegativBeholdning(h.moves, c, indexPerson, indexDato, &index);
            ASSERT_EQ(walk, indexed) << "seed " << seed << " person " << c.person << " antal " << c.antal
                                     << " dato " << c.dato << " orgDato " << c.orgDato;
            if (walk) {
                ++negatives;
                EXPECT_EQ(walkPerson, indexPerson);
                EXPECT_EQ(walkDato, indexDato);
            }
            if (index.SurelyCovered(c)) {
                ++shown;
                EXPECT_FALSE(walk);
            }
        }
        // Each movement as it stands, in a history without any shortfall, is answered by the index alone.
        bool anyShortfall = false;
        for (const HoldingMove& m : h.moves) {
            int person = 0;
            double dato = 0;
            anyShortfall = anyShortfall ||
                           CheckNegativBeholdning(h.moves, {m.person, m.aktieType, m.antal, m.dato, m.dato},
                                                  person, dato);
        }
        if (!anyShortfall) {
            ++covered;
            for (const HoldingMove& m : h.moves)
                EXPECT_TRUE(index.SurelyCovered({m.person, m.aktieType, m.antal, m.dato, m.dato}))
                    << "seed " << seed << " dato " << m.dato;
        }
    }
    // The histories reach both answers and the covered case.
    EXPECT_GT(negatives, 100u);
    EXPECT_GT(shown, 1000u);
    EXPECT_GT(covered, 3u);
}

// Movements out of date order, or of a person the pools do not know, leave every answer to the walk.
TEST(HoldingIndexTest, OutOfOrderMovementsAreLeftToTheWalk) {
    const std::vector<HoldingMove> unordered{{0, 3, 10, 100}, {0, 3, -5, 90}};
    const HoldingIndex a(unordered.size(), [&](std::size_t i) { return unordered[i]; });
    EXPECT_FALSE(a.SurelyCovered({0, 3, 1, 120, 0}));
    const std::vector<HoldingMove> ordered{{0, 3, 10, 90}, {0, 3, -5, 100}};
    const HoldingIndex b(ordered.size(), [&](std::size_t i) { return ordered[i]; });
    EXPECT_TRUE(b.SurelyCovered({0, 3, 1, 120, 0}));
    EXPECT_FALSE(b.SurelyCovered({2, 3, 1, 120, 0}));
}
