#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/text_utils.h"

#include <gtest/gtest.h>

using namespace kursvang;

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(Utf8Length(utf8), 256u);
}

TEST(Cp1252, KnownCharactersAndUndefinedBytes) {
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20AC");
    EXPECT_EQ(Cp1252ToUtf8("\xE6\xF8\xE5\xC6\xD8\xC5"), "æøåÆØÅ");
    EXPECT_EQ(Utf8ToCp1252("Kursværdi €"), "Kursv\xE6rdi \x80");
    // The five bytes the code page leaves undefined map to the C1 control of the same value.
    for (const unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(Cp1252ToCodePoint(b), static_cast<char32_t>(b));
        EXPECT_EQ(CodePointToCp1252(b), b);
    }
    // Other C1 controls have no byte: U+0080 is not 0x80 (that is the euro sign).
    EXPECT_EQ(CodePointToCp1252(0x80), -1);
}

TEST(Cp1252, CharactersOutsideBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("a\u4E2Db\U0001F600c"), "a?b?c");
    EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x?");         // truncated sequence
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???"); // encoded surrogate
}

TEST(Cp1252, InPlaceGivesTheSameBytes) {
    std::string every;
    for (int b = 0; b < 256; ++b) {
        every.push_back(static_cast<char>(b));
    }
    for (const std::string& utf8 :
         {std::string(), Cp1252ToUtf8(every), std::string("a\u4E2Db\U0001F600c"), std::string("x\xC3"),
          std::string("\xED\xA0\x80"), std::string("\xC3\xA6 \xFF\xFE tail"),
          std::string(200, 'a') + "æ" + "€€"}) {
        std::string inPlace = utf8;
        Utf8ToCp1252InPlace(inPlace);
        EXPECT_EQ(inPlace, Utf8ToCp1252(utf8));
    }
}

TEST(Cp1252, DanishUpperCaseAndComparison) {
    EXPECT_EQ(UpperStr("æøå abc šœžÿ ß µ"), "ÆØÅ ABC ŠŒŽŸ ß µ");
    EXPECT_EQ(UpperStr("日本"), "日本");
    const std::string text = "øre";
    EXPECT_EQ(UpperOrEmpty(&text), "ØRE");
    EXPECT_EQ(UpperOrEmpty(nullptr), "");
    EXPECT_TRUE(SameTextCi("Ærø", "æRØ"));
    // Plain ASCII takes a shorter road; it must agree with the full comparison
    // for every pair of characters, and for texts that differ only in length.
    for (int a = 0; a < 128; ++a) {
        for (int b = 0; b < 128; ++b) {
            const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
            ASSERT_EQ(SameTextCi("k" + x, "K" + y), CompareTextCi("k" + x, "K" + y) == 0) << a << " " << b;
        }
    }
    EXPECT_FALSE(SameTextCi("Sti", "Stie"));
    EXPECT_FALSE(SameTextCi("ae", "æ"));
    EXPECT_TRUE(SameTextCi("System æ", "SYSTEM Æ"));
    EXPECT_LT(CompareTextCi("Zebra", "Æble"), 0); // byte order: Z (0x5A) before Æ (0xC6)
    EXPECT_LT(CompareCp1252("A", "a"), 0);
    EXPECT_LT(CompareCp1252("ab", "abc"), 0);
    EXPECT_EQ(CompareCp1252("ø", "ø"), 0);
}
