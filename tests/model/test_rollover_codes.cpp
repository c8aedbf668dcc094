// The rule-code lists of the year roll-over hold exactly their codes, and the
// open file decides by its full path which of them apply.
#include "kursvang/model/aaben_kunde_fil.h"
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

TEST(RolloverCodes, TheOpenFilesFullPathDecidesWhichCodesApply) {
    const struct {
        const char* path;
        std::vector<std::string> codes;
        bool applies;
    } cases[] = {
        {"", {"S-O-2-2"}, false},                              // no file open
        {"/kunder/Test S-O-2-2 X/1.6D1", {"S-O-2-2"}, true},   // in a folder's name
        {"/kunder/S-O-2-2.6D1", {"P-A-2-4", "S-O-2-2"}, true}, // in the file's name, any code of the list
        {"/kunder/Test S-O-2-2 X/1.6D1", {"s-o-2-2"}, false},  // case counts
        {"/kunder/P-A-2-1/1.6D1", {"P-A-2-1-1"}, false},       // a longer code is not in a shorter one
        {"/kunder/P-A-2-1-1/1.6D1", {"P-A-2-1"}, true},        // a plain substring: the shorter one is
        {"/kunder/1.6D1", {""}, false},                        // an empty code matches nothing
        {"/kunder/1.6D1", {}, false},
    };
    for (const auto& c : cases) {
        const kursvang::AabenKundeFil fil(c.path);
        EXPECT_EQ(fil.NavnIndeholder(c.codes), c.applies) << c.path;
    }
    const kursvang::AabenKundeFil fil("/kunder/P-A-2-4/1.6D1");
    EXPECT_TRUE(fil.NavnIndeholder({"S-O-2-2", "P-A-2-4"}));
    EXPECT_FALSE(kursvang::AabenKundeFil().NavnIndeholder(GranserFlyt()));
}
