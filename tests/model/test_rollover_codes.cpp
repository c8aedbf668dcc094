// The rule-code lists of the year roll-over hold exactly their codes.
#include "kursvang/model/rollover_codes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace kursvang::rollover;

TEST(RolloverCodes, ListSizesAndNoDuplicates) {
    const struct {
        const std::vector<std::string>& list;
        std::size_t size;
    } lists[] = {{BevaegelseFlyt(), 70},     {BevaegelseFlyt2015(), 6}, {BevaegelseSalg2015(), 3},
                 {BevaegelseFlyt2015B(), 2}, {BevaegelseFlytB(), 8},    {ValoerFlyt(), 24},
                 {ValoerFlyt2015(), 3},      {AarligOplListeA(), 78},   {AarligOplListeB(), 78},
                 {AarligOplS2016(), 3},      {StatusSkifteFlyt(), 34},  {GranserFlyt(), 1}};
    for (const auto& l : lists) {
        EXPECT_EQ(l.list.size(), l.size);
        EXPECT_EQ(std::set<std::string>(l.list.begin(), l.list.end()).size(), l.size);
    }
}

TEST(RolloverCodes, SampleMembers) {
    auto has = [](const std::vector<std::string>& l, const char* c) {
        return std::find(l.begin(), l.end(), c) != l.end();
    };
    EXPECT_TRUE(has(BevaegelseFlyt(), "S-O-2-1-4"));
    EXPECT_TRUE(has(BevaegelseFlyt(), "S-A-2-2-2-1-3"));
    EXPECT_FALSE(has(BevaegelseFlyt(), "P-A-2-4"));
    EXPECT_TRUE(has(ValoerFlyt(), "S-I-2-3-2-4"));
    EXPECT_FALSE(has(ValoerFlyt(), "S-I-2-1-1"));
    EXPECT_TRUE(has(AarligOplListeA(), "P-A-2-4"));
    EXPECT_FALSE(has(AarligOplListeA(), "S-O-2-2"));
    EXPECT_TRUE(has(AarligOplListeB(), "S-O-2-2"));
    EXPECT_FALSE(has(AarligOplListeB(), "P-I-2-1"));
    EXPECT_TRUE(has(StatusSkifteFlyt(), "S-A-2-4-1"));
    EXPECT_FALSE(has(StatusSkifteFlyt(), "S-A-2-5-1"));
}
