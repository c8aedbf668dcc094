#include "kursvang/datafiles/municipality.h"
#include "kursvang/test_support/case_names.h"

#include <gtest/gtest.h>
#include <set>

namespace kursvang {
namespace {

struct IndexCase {
    std::int16_t index;
    std::int16_t code;
};

// Index -> code: ends of the list, the one zero code, the retired entries and
// values outside the list.
class MunicipalityIndexToCodeTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(MunicipalityIndexToCodeTest, GivesCode) {
    EXPECT_EQ(MunicipalityIndexToCode(GetParam().index), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, MunicipalityIndexToCodeTest,
                         ::testing::Values(IndexCase{1, 165}, IndexCase{2, 201}, IndexCase{57, 0},
                                           IndexCase{191, 407}, IndexCase{282, 685}, IndexCase{301, 400},
                                           IndexCase{302, 411}, IndexCase{0, 9999}, IndexCase{283, 9999},
                                           IndexCase{300, 9999}, IndexCase{-1, 9999}),
                         ::kursvang::test_support::ReadableName());

// Code -> index: the inverse, the retired codes and unknown codes.
class MunicipalityCodeToIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(MunicipalityCodeToIndexTest, GivesIndex) {
    EXPECT_EQ(MunicipalityCodeToIndex(GetParam().code), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Table, MunicipalityCodeToIndexTest,
                         ::testing::Values(IndexCase{1, 165}, IndexCase{57, 0}, IndexCase{191, 407},
                                           IndexCase{282, 685}, IndexCase{191, 400}, IndexCase{57, 411},
                                           IndexCase{9999, 999}, IndexCase{9999, 9999}),
                         ::kursvang::test_support::ReadableName());

TEST(Municipality, EveryListedCodeRoundTripsAndIsDistinct) {
    std::set<std::int16_t> seen;
    for (std::int16_t index = 1; index <= 282; ++index) {
        const std::int16_t code = MunicipalityIndexToCode(index);
        EXPECT_NE(code, 9999) << index;
        EXPECT_TRUE(seen.insert(code).second) << "duplicate code " << code;
        EXPECT_EQ(MunicipalityCodeToIndex(code), index) << code;
    }
    // A retired code comes back through its index as today's code.
    EXPECT_EQ(MunicipalityIndexToCode(MunicipalityCodeToIndex(400)), 407);
}

} // namespace
} // namespace kursvang
