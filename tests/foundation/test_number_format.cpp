/*
 * Tests how numbers become Danish text, with a comma before the decimals and points between
 * thousands, and how doubles are rounded. A table drives FormatReal; single tests cover general
 * text, integers, RoundDec and SnapToZero. Two tests switch the whole process to da_DK.UTF-8, so
 * each saves the locale name first and sets it back as its last step. They show that the
 * formatting functions ignore that locale, while printf follows it unless a CNumericLocale is
 * alive on the thread.
 */
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/numeric_locale.h"
#include "kursvang/test_support/case_names.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <string>
#include <thread>

using namespace kursvang;

// Width 0 means as long as needed. Otherwise the text is padded on the left, and one that is too
// long becomes stars: 12345.6 with one decimal needs 7 characters, so width 5 gives "*****".
struct RealCase {
    int width;
    int decimals;
    bool sep;
    double value;
    const char* text;
};

class FormatRealTable : public testing::TestWithParam<RealCase> {};

TEST_P(FormatRealTable, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatReal(c.width, c.decimals, c.sep, c.value), c.text) << c.value;
}

INSTANTIATE_TEST_SUITE_P(NumberFormat, FormatRealTable,
                         testing::Values(
                             //       width dec sep   value       text
                             RealCase{10, 2, true, -1234.5, " -1.234,50"}, //
                             RealCase{10, 2, true, -123.45, "   -123,45"}, // no point after a leading minus
                             RealCase{0, 0, true, 1234567, "1.234.567"},   //
                             RealCase{5, 1, false, 12345.6, "*****"},      //
                             RealCase{0, 2, false, 0.005, "0,01"},         //
                             RealCase{0, 2, false, -0.004, "0,00"},        // no "-0"
                             RealCase{0, 4, false, 1.5, "1,5000"},         //
                             RealCase{0, 2, true, -999.995, "-1.000,00"},  // 99999.5 rounds away from zero
                             RealCase{0, 0, true, -123456, "-123.456"},    //
                             RealCase{13, 3, true, 1234567.891, "1.234.567,891"}),
                         ::kursvang::test_support::ReadableName());

TEST(NumberFormat, IgnoresTheProcessLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text that old points to.
    const std::string saved = old ? old : "C";
    // A comma locale (scripts/install-deps makes it): without it the test would prove nothing.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "da_DK.UTF-8"), nullptr) << "da_DK.UTF-8 is missing";
    EXPECT_EQ(FormatReal(0, 2, true, 1234.5), "1.234,50");
    EXPECT_EQ(FloatToGeneralText(0.00005), "0,00005");
    EXPECT_EQ(FloatToGeneralText(1234.5), "1234,5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

namespace {
std::string Printed(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}
} // namespace

// A writer that hands numbers to printf or strtod (a library's) holds a CNumericLocale: on a Danish
// desktop its numbers are written and read the C way, on its own thread only, and afterwards the
// desktop's way again; the texts keep their character set.
TEST(NumberFormat, ACNumericLocaleHoldsOnlyForItsThreadAndItsLife) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "da_DK.UTF-8"), nullptr) << "da_DK.UTF-8 is missing";
    ASSERT_EQ(Printed(0.7), "0,70");
    {
        const CNumericLocale cNumbers;
        EXPECT_EQ(Printed(0.7), "0.70");
        EXPECT_EQ(std::strtod("0.7", nullptr), 0.7);
        EXPECT_EQ(std::string(nl_langinfo(CODESET)), "UTF-8");
        std::string elsewhere;
        // A new thread starts with the process locale, so it prints a comma while this thread
        // prints a point.
        std::thread([&elsewhere] { elsewhere = Printed(0.7); }).join();
        EXPECT_EQ(elsewhere, "0,70");
        {
            const CNumericLocale nested;
            EXPECT_EQ(Printed(1.5), "1.50");
        }
        // The end of the inner object must give back the C way its outer one set, not the
        // desktop's.
        EXPECT_EQ(Printed(1.5), "1.50");
    }
    EXPECT_EQ(Printed(0.7), "0,70");
    std::setlocale(LC_ALL, saved.c_str());
}

// The first digit after the point of the product decides: 2.4999 has a 4 there and becomes 2,
// whatever follows. Halves go away from zero.
TEST(NumberFormat, RoundDecLooksAtOneDigitOfTheDoubleProduct) {
    EXPECT_EQ(RoundDec(2, 2.345), 2.35); // 234.50000000000003
    EXPECT_EQ(RoundDec(2, 1.005), 1.0);  // 100.49999999999999
    EXPECT_EQ(RoundDec(0, 2.5), 3.0);
    EXPECT_EQ(RoundDec(0, -2.5), -3.0);
    EXPECT_EQ(RoundDec(0, 2.4999), 2.0);
    EXPECT_FALSE(std::signbit(RoundDec(2, -0.001)));
    EXPECT_EQ(RoundDec(8, 0.123456785), 0.12345679);
    try {
        // Eight decimals are accepted above; nine throw, here and through FormatReal.
        RoundDec(9, 1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "RunError:255");
    }
    EXPECT_THROW(FormatReal(0, 9, false, 1), Exception);
}

TEST(NumberFormat, IntegersAndSnap) {
    EXPECT_EQ(FormatInt(-5, 3), " -5");
    EXPECT_EQ(FormatInt(12345, 3), "***");
    EXPECT_EQ(FormatInt(12345, 0), "12345");
    // Values nearer to zero than 0.001 become zero; 0.001 itself is kept.
    EXPECT_EQ(SnapToZero(0.000999), 0.0);
    EXPECT_EQ(SnapToZero(-0.000999), 0.0);
    EXPECT_EQ(SnapToZero(0.001), 0.001);
    EXPECT_EQ(MaxOf(-3, 2), 2);
}
