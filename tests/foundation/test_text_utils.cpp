/*
 * Checks the text, wildcard, path and file helpers, and the store that keeps measured values, by
 * comparing results with fixed expected ones. Most tests are plain input and output pairs, and the
 * wildcard rows run as one parameterised test. The file test works in a temporary folder and
 * depends on its order, since it creates a file, finds it and then erases it. The last test counts
 * how often its measuring callback runs, which tells a kept answer from a new one with the same
 * value.
 */
#include "kursvang/foundation/kept_measures.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/test_support/case_names.h"
#include "kursvang/test_support/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>

using namespace kursvang;

// In UTF-8 "æø" is two characters but four bytes, so padding to 4 must add two spaces; a byte
// count would add none.
TEST(TextUtils, PaddingCountsCharactersNotBytes) {
    EXPECT_EQ(PadRight("æø", 4), "æø  ");
    EXPECT_EQ(PadLeft("å", 3), "  å");
    EXPECT_EQ(PadLeftCh("7", '0', 3), "007");
    // A text longer than the width comes back whole, not cut.
    EXPECT_EQ(LeftPadZero("12345", 3), "12345");
    EXPECT_EQ(LeftPadZero("DK123", 12), "0000000DK123");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(RepeatChar('-', 0), "");
}

TEST(TextUtils, OverlayTrimSplit) {
    // Positions count from 1: "FILPOS" fills 1 to 6, so text placed at 10 needs three spaces for 7
    // to 9.
    EXPECT_EQ(OverlayText("FILPOS", "REGID", 10), "FILPOS   REGID");
    EXPECT_EQ(OverlayText("abcdef", "XY", 2), "aXYdef");
    EXPECT_EQ(OverlayText("æøå", "Å", 2), "æÅå");
    EXPECT_EQ(TrimBoth("\t  a b \r\n"), "a b");
    EXPECT_EQ(TrimLeading("  a "), "a ");
    EXPECT_EQ(TrimTrailing("  a "), "  a");
    EXPECT_EQ(TextBefore("a=b=c", "="), "a");
    EXPECT_EQ(TextBefore("abc", "="), "abc");
    EXPECT_EQ(TextAfter("a=b=c", "="), "b=c");
    // Without the separator the part before is the whole text and the part after is empty.
    EXPECT_EQ(TextAfter("abc", "="), "");
    EXPECT_EQ(ReplaceChar("a b c", ' ', '.'), "a.b.c");
    EXPECT_EQ(CutToChars("æøåæ", 2), "æø");
}

TEST(TextUtils, SmallConversions) {
    EXPECT_EQ(BoolToText(true), "TRUE");
    EXPECT_EQ(BoolToText(false), "FALSE");
    EXPECT_EQ(LongToStr(-42), "-42");
    EXPECT_EQ(PtrToHexStr(nullptr).front(), ':');
}

struct WildcardCase {
    const char* name;
    const char* mask;
    bool match;
};

class Wildcards : public testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcards, Match) {
    EXPECT_EQ(MatchesWildcard(GetParam().name, GetParam().mask), GetParam().match)
        << GetParam().name << " ~ " << GetParam().mask;
}

// An asterisk followed by another needs a character, so "a**" refuses "a" while "a*" accepts "ab".
// In the last row the mask ends in a letter the name lacks, and a matcher that tried each way of
// sharing the letters among the asterisks would take far too long.
INSTANTIATE_TEST_SUITE_P(
    TextUtils, Wildcards,
    testing::Values(WildcardCase{"A.TXT", "*.TXT", true},    //
                    WildcardCase{"a.txt", "*.TXT", false},   // case-sensitive
                    WildcardCase{"", "*", true},             //
                    WildcardCase{"", "**", false},           // two asterisks need a character
                    WildcardCase{"A.TXT", "*.T?T", true},    //
                    WildcardCase{"ab", "a*", true},          //
                    WildcardCase{"a", "a**", false},         //
                    WildcardCase{"xa", "*a**", false},       //
                    WildcardCase{"abcabd", "*ab?", true},    //
                    WildcardCase{"abc", "a?", false},        //
                    WildcardCase{"1234.6D1", "*.?D1", true}, //
                    WildcardCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
                                 "*a*a*a*a*a*a*a*a*a*a*a*a*c", false}),
    ::kursvang::test_support::ReadableName());

TEST(TextUtils, FileNameParts) {
    EXPECT_EQ(FileNameOnly("C:\\Data\\1234.6D1"), "1234.6D1");
    EXPECT_EQ(FileNameOnly("/home/u/1234.6D1"), "1234.6D1");
    // A drive colon ends the folder part even without a backslash.
    EXPECT_EQ(FileNameOnly("C:KUNDE"), "KUNDE");
    EXPECT_EQ(FilePathOnly("C:\\Data\\x.dat"), "C:\\Data");
    // A root keeps its separator, while "C:\Data\x.dat" loses the one after the folder.
    EXPECT_EQ(FilePathOnly("C:\\x.dat"), "C:\\");
    EXPECT_EQ(FilePathOnly("/x.dat"), "/");
    EXPECT_EQ(FilePathOnly("/home/u/x.dat"), "/home/u");
    EXPECT_EQ(FilePathOnly("x.dat"), "");
    EXPECT_EQ(AddBackslash("C:"), "C:\\");
    EXPECT_EQ(AddBackslash("C:\\Data"), "C:\\Data\\");
    // The separator added follows the path's own style, and an empty path stays empty instead of
    // becoming a root.
    EXPECT_EQ(AddBackslash("/home/u"), "/home/u/");
    EXPECT_EQ(AddBackslash("/home/u/"), "/home/u/");
    EXPECT_EQ(AddBackslash(""), "");
    // The dot belongs to a folder name, so there is no extension to return.
    EXPECT_EQ(FileExtOnly("/a.b/c"), "");
    EXPECT_EQ(FileExtOnly("KUNDELST.LST"), "LST");
    EXPECT_EQ(ForceFileExt("/a.b/kunde.6D1", "LCK"), "/a.b/kunde.LCK");
    EXPECT_EQ(ForceFileExt("/a.b/kunde", "LCK"), "/a.b/kunde.LCK");
}

TEST(TextUtils, FileFoundAndErase) {
    const kursvang::test_support::TempDir temp("kv-text");
    const auto& dir = temp.Path();
    const std::string file = (dir / "1234.6d1").string();
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileFound(file));
    EXPECT_TRUE(FileFound(dir.string()));
    EXPECT_TRUE(FileFound((dir / "*.?D1").string())); // wildcard search ignores case
    EXPECT_FALSE(FileFound((dir / "*.LST").string()));
    // A folder counts as found but is not erased as a file.
    EXPECT_FALSE(EraseFileOk(dir.string()));
    EXPECT_TRUE(EraseFileOk(file));
    EXPECT_FALSE(EraseFileOk(file));
    EXPECT_FALSE(FileFound(file));
}

// Each context keeps its own answers; each question is measured once, until a
// context holds its maximum and starts afresh.
TEST(KeptMeasures, MeasuresEachTextOncePerContext) {
    KeptMeasures<std::pair<int, int>> kept;
    int measured = 0;
    auto ask = [&](std::pair<int, int> context, const std::string& text) {
        return kept.Get(context, text, [&] {
            ++measured;
            // Context 1 with "abc" gives 1003 and context 2 gives 2003, so an answer taken from
            // the wrong context shows up.
            return context.first * 1000 + static_cast<int>(text.size());
        });
    };
    EXPECT_EQ(ask({1, 0}, "abc"), 1003);
    EXPECT_EQ(ask({2, 0}, "abc"), 2003);
    EXPECT_EQ(ask({1, 0}, "abc"), 1003);
    EXPECT_EQ(ask({2, 0}, "abcd"), 2004);
    EXPECT_EQ(ask({1, 1}, "abc"), 1003);
    // Five questions with one repeat. {1, 1} gives the same 1003 as {1, 0}, so the count is what
    // proves it was measured separately.
    EXPECT_EQ(measured, 4);
    // "abc" already takes one place in this context, so the loop starts at 1 and fills it exactly
    // to the maximum.
    for (std::size_t i = 1; i < KeptMeasures<std::pair<int, int>>::kMaxPerContext; ++i)
        ask({1, 0}, std::to_string(i));
    const int full = measured;
    ask({1, 0}, "abc"); // still kept
    EXPECT_EQ(measured, full);
    ask({1, 0}, "new"); // the full context starts afresh
    ask({1, 0}, "abc");
    EXPECT_EQ(measured, full + 2);
    ask({2, 0}, "abc"); // other contexts keep theirs
    EXPECT_EQ(measured, full + 2);
    kept.Clear();
    ask({2, 0}, "abc");
    EXPECT_EQ(measured, full + 3);
}
