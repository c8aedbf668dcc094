/*
 * Checks the text header that carries a file version, a mode and one version per block type, its
 * parts separated by the character 0x02. Tables of cases run through parsing, building and
 * updating, while two helpers turn lists of parts into header text and back, so that a case reads
 * as parts instead of raw strings. The block type number ties the tests together: it comes from a
 * block name, decides which versions are acceptable and selects the part to read or replace. One
 * full thirteen-part header serves as input in some cases and as the expected result in others.
 */
#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/foundation/sub_str_in_str.h"
#include "kursvang/test_support/case_names.h"

#include <gtest/gtest.h>
#include <vector>

namespace kursvang {
namespace {

// The separator goes between parts, so an empty last part still counts: kFullHeader ends in "" and
// its text therefore ends in 0x02. An empty list gives the empty text.
std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += '\x02';
        }
        text += parts[i];
    }
    return text;
}

std::vector<std::string> Split(const std::string& text) {
    TSubStrInStr s('\x02', text, 255);
    std::vector<std::string> parts;
    for (std::int32_t i = 0; i < s.GetCount(); ++i) {
        parts.push_back(s.GetSubStr(i));
    }
    return parts;
}

// The part index of a block version is its type plus 2: type 3 sits in part 5 ("102"), type 6 in
// part 8 ("220"), type 9 in part 11. Part 1 is the file version, part 2 the mode and part 12 the
// free text.
const std::vector<std::string> kFullHeader = {"PRVD STREAM", "100", "NORM", "100", "100", "102", "100",
                                              "100",         "220", "102",  "100", "100", ""};

// Names must match exactly, letter case and "Ø" included; a name that is not recognised gives 2,
// as "stamdata" and "DODSBO" do. Two names share type 4.
TEST(PrvdBlockType, NamesAreExact) {
    EXPECT_EQ(PrvdBlockType("OPERATOERLIST"), 1);
    EXPECT_EQ(PrvdBlockType("STAMDATA"), 3);
    EXPECT_EQ(PrvdBlockType("SKATKUNDE"), 4);
    EXPECT_EQ(PrvdBlockType("UNDERSKUD"), 4);
    EXPECT_EQ(PrvdBlockType("VIRKKUNDE"), 5);
    EXPECT_EQ(PrvdBlockType("PRKUNDE"), 6);
    EXPECT_EQ(PrvdBlockType("DØDSBO"), 7);
    EXPECT_EQ(PrvdBlockType("LBNRKOMMENTAR"), 8);
    EXPECT_EQ(PrvdBlockType("OVERFOERSEL"), 9);
    EXPECT_EQ(PrvdBlockType("ANLAEG2SK"), 2);
    EXPECT_EQ(PrvdBlockType("stamdata"), 2);
    EXPECT_EQ(PrvdBlockType("DODSBO"), 2);
}

struct AcceptCase {
    std::int32_t version;
    int type;
    bool accepted;
};

class AcceptPrvdVersionTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptPrvdVersionTest, Table) {
    EXPECT_EQ(AcceptPrvdVersion(GetParam().version, GetParam().type), GetParam().accepted)
        << GetParam().version << " type " << GetParam().type;
}

// Type 3 stops at 120, since 121 fails. Type 6 is no plain range: 151, 155 and 220 pass while 105,
// 152 and 225 do not. Types -1 and 10 lie just outside 0 to 9 and are refused even with 100.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptPrvdVersionTest,
    ::testing::Values(AcceptCase{100, 0, true}, AcceptCase{101, 0, false}, AcceptCase{100, 2, true},
                      AcceptCase{99, 2, false}, AcceptCase{100, 3, true}, AcceptCase{120, 3, true},
                      AcceptCase{121, 3, false}, AcceptCase{-50, 3, false}, AcceptCase{120, 4, true},
                      AcceptCase{102, 5, false}, AcceptCase{102, 7, true}, AcceptCase{151, 6, true},
                      AcceptCase{155, 6, true}, AcceptCase{105, 6, false}, AcceptCase{152, 6, false},
                      AcceptCase{220, 6, true}, AcceptCase{225, 6, false}, AcceptCase{100, 8, true},
                      AcceptCase{100, 9, true}, AcceptCase{100, 10, false}, AcceptCase{100, -1, false}),
    ::kursvang::test_support::ReadableName());

struct ParseCase {
    // Becomes the suffix of the test name, so it must be unique within the table and hold only
    // letters, digits or underscores.
    const char* name;
    std::vector<std::string> parts; // empty: the text is ""
    int type;
    std::int32_t version;
    std::string freeText;
    int mode;
};

class ParsePrvdHeaderTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsePrvdHeaderTest, Table) {
    const ParseCase& c = GetParam();
    const PrvdHeaderInfo info = ParsePrvdHeader(Join(c.parts), c.type);
    EXPECT_EQ(info.version, c.version);
    EXPECT_EQ(info.freeText, c.freeText);
    EXPECT_EQ(info.mode, c.mode);
}

const std::vector<std::string> kNineParts = {"PRVD STREAM", "100", "NORM", "101", "102",
                                             "103",         "104", "105",  "fri"};

// A version is read from the first three characters of its part, so "1025" gives 102 and "-50"
// gives -50. The free text is the last part, even when that part is also the version: with six
// parts, type 3 finds "115" in part 5 and both fields report it. Type 0 leaves the free text empty
// in the same layout.
INSTANTIATE_TEST_SUITE_P(
    Table, ParsePrvdHeaderTest,
    ::testing::Values(
        // Nine parts: types 1 to 5 read parts 3 to 7, type 6 reads the free text, 7 to 9 read 100.
        ParseCase{"NineType1", kNineParts, 1, 101, "fri", 0},
        ParseCase{"NineType5", kNineParts, 5, 105, "fri", 0},
        ParseCase{"NineType6FreeText", kNineParts, 6, 0, "fri", 0},
        ParseCase{"NineType6Digits",
                  {"PRVD STREAM", "100", "NORM", "1", "2", "3", "4", "5", "215abc"},
                  6,
                  215,
                  "215abc",
                  0},
        ParseCase{"NineType7", kNineParts, 7, 100, "fri", 0},
        ParseCase{"NineType9", kNineParts, 9, 100, "fri", 0},
        ParseCase{"FileVersion", kFullHeader, 0, 100, "", 0},
        // A file version that is no number refuses the file (version 0) but not its blocks.
        ParseCase{"FileVersionNotNumber", {"PRVD STREAM", "abc", "NORM", "100", "100", "102"}, 0, 0, "", 0},
        ParseCase{"BlockDespiteBadFileVersion",
                  {"PRVD STREAM", "abc", "NORM", "100", "100", "115"},
                  3,
                  115,
                  "115",
                  0},
        // A mode in lower case is no private-data header: every type reads 100.
        ParseCase{"LowerCaseMode", {"PRVD STREAM", "100", "norm", "100", "100", "121"}, 3, 100, "", 0},
        ParseCase{"LowerCaseModeFile", {"PRVD STREAM", "105", "norm", "100"}, 0, 105, "", 0},
        ParseCase{"Syst", {"PRVD STREAM", "100", "SYST", "100", "100", "110", "x"}, 3, 110, "x", 1},
        ParseCase{"ThreeParts", {"PRVD STREAM", "100", "NORM"}, 3, 100, "", 0},
        ParseCase{"Foreign", {"DEFAULT TSTRMHEADREC.USERSTR"}, 3, 100, "", 0},
        ParseCase{"Empty", {}, 3, 100, "", 0},
        ParseCase{"Negative", {"PRVD STREAM", "100", "NORM", "100", "100", "-50"}, 3, -50, "-50", 0},
        ParseCase{
            "OnlyFirstThreeDigits", {"PRVD STREAM", "100", "NORM", "100", "100", "1025"}, 3, 102, "1025", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildPrvdHeader, FullTableAndFreeTextLimit) {
    const std::string header = BuildPrvdHeader("");
    // The ten numbers take 30 characters, "PRVD STREAM" 11, "NORM" 4 and the twelve separators 12,
    // which makes 57. With 183 characters of free text the header reaches 240, the longest
    // accepted; one more raises.
    EXPECT_EQ(header.size(), 57u);
    EXPECT_EQ(Split(header), kFullHeader);
    EXPECT_EQ(Split(BuildPrvdHeader("fri tekst")).back(), "fri tekst");
    EXPECT_EQ(BuildPrvdHeader(std::string(183, 'x')).size(), 240u);
    EXPECT_THROW(BuildPrvdHeader(std::string(184, 'x')), ESSISTooLong);
    // EXPECT_THROW checks only the type, so the same call is repeated to get at the message.
    // Should nothing be thrown here, the expectation above has already failed.
    try {
        BuildPrvdHeader(std::string(184, 'x'));
    } catch (const ESSISTooLong& e) {
        EXPECT_STREQ(e.what(), "SetSubStr:String too long");
    }
    // Lengths count Windows-1252 characters: "æ" is one.
    EXPECT_NO_THROW(BuildPrvdHeader(std::string(182, 'x') + "æ"));
}

struct UpdateCase {
    const char* name;
    std::vector<std::string> before;
    int type;
    std::int32_t version;
    std::vector<std::string> after;
};

class UpdatePrvdHeaderTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdatePrvdHeaderTest, Table) {
    const UpdateCase& c = GetParam();
    // Comparing the split result checks the number of parts as well as their content, so a lost
    // empty free text at the end would show.
    EXPECT_EQ(Split(UpdatePrvdHeader(Join(c.before), c.type, c.version)), c.after);
}

// When a short header is filled up, the old last part is taken as free text and its place gets a
// default from kFullHeader. In "SevenParts", "fri" leaves part 6 for part 12, and part 6 becomes
// "100". The given version then belongs in part type + 2, here part 11 for type 9.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdatePrvdHeaderTest,
    ::testing::Values(
        // Thirteen parts: only the part of the type changes; the sibling programs' 101 and 180 stay.
        UpdateCase{
            "FullKeepsSiblingVersions",
            {"PRVD STREAM", "100", "NORM", "100", "100", "101", "100", "100", "180", "100", "100", "100", ""},
            3,
            102,
            {"PRVD STREAM", "100", "NORM", "100", "100", "102", "100", "100", "180", "100", "100", "100",
             ""}},
        // Four parts: the versions fill parts 3 to 11 and the free text moves to part 12.
        UpdateCase{"FourParts",
                   {"PRVD STREAM", "100", "NORM", "fri"},
                   8,
                   100,
                   {"PRVD STREAM", "100", "NORM", "100", "100", "102", "100", "100", "220", "102", "100",
                    "100", "fri"}},
        // A foreign text stays in part 0 and becomes the free text.
        UpdateCase{"Foreign",
                   {"FREMMED"},
                   3,
                   102,
                   {"FREMMED", "100", "NORM", "100", "100", "102", "100", "100", "220", "102", "100", "100",
                    "FREMMED"}},
        // Seven parts: parts 3 to 5 keep their values, the old last part (6) is refilled.
        UpdateCase{"SevenParts",
                   {"PRVD STREAM", "100", "NORM", "111", "112", "113", "fri"},
                   9,
                   100,
                   {"PRVD STREAM", "100", "NORM", "111", "112", "113", "100", "100", "220", "102", "100",
                    "100", "fri"}},
        // Type 0 sets the file version.
        UpdateCase{
            "FileVersion",
            {"PRVD STREAM", "100", "NORM", "100", "100", "102", "100", "100", "220", "102", "100", "100", ""},
            0,
            101,
            {"PRVD STREAM", "101", "NORM", "100", "100", "102", "100", "100", "220", "102", "100", "100",
             ""}},
        // An empty text gets a whole header.
        UpdateCase{"Empty", {}, 3, 102, kFullHeader}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdatePrvdHeader, TooLongRaises) {
    // A foreign text is kept twice, as part 0 and as free text, so 200 characters grow to 446 with
    // the 46 between them.
    EXPECT_THROW(UpdatePrvdHeader(std::string(200, 'y'), 3, 102), ESSISTooLong);
    // No version is passed here; part 5 is the place of type 3 and has to read 102 afterwards.
    EXPECT_EQ(Split(UpdatePrvdHeaderVersion(Join(kFullHeader), 3))[5], "102");
}

} // namespace
} // namespace kursvang
