/*
 * Runs ReadCommandLine over a table of argument lists and checks the RTParamRec it fills, along
 * with values it leaves in globals such as FirmaNavn and QValue. Each ArgCase carries its
 * arguments and a check function, and one parameterised test body serves them all. Separate tests
 * cover the dropping of path steps, the runtime version range and the /test and /logfile switches.
 * The globals and the program arguments outlive a single test, so a case must not count on finding
 * them untouched.
 */
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/test_support/files.h"
#include "settings_test_env.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace kursvang;

namespace {

// One row of the table. GoogleTest builds the test name from name, so it must be unique and hold
// nothing but letters, digits and underscores.
struct ArgCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const RTParamRec&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of ArgCase.
// Failures then show the case name instead of a dump of the object's bytes.
void PrintTo(const ArgCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLine : public ::testing::TestWithParam<ArgCase> {};

// A file that exists, named like a Linux path beginning with a switch letter.
// It lies directly in /tmp, as the case wants, under a unique name, and goes at the end.
struct TempFile {
    TempFile() {
        char name[] = "/tmp/kv-cmdline-XXXXXX-12345.6D1";
        // The 10 is the length of the suffix "-12345.6D1", which mkstemps leaves alone while it
        // replaces the six X's before it. Change the suffix and this number must follow.
        const int fd = ::mkstemps(name, 10);
        if (fd >= 0) {
            (void)!::write(fd, "x", 1);
            ::close(fd);
        }
        // mkstemps writes the chosen name into the array itself, so the copy has to come after the
        // call.
        path = name;
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};
// The static is built on the first call and removed at normal program exit. The argument lists and
// the checks therefore see the same path, however often they ask.
std::string existingFile() {
    static TempFile file;
    return file.path;
}

} // namespace

TEST_P(CommandLine, FillsTheRecord) {
    RTParamRec rec;
    // A stale name goes in first, so a case that expects KundeFilNavn to be empty proves that
    // reading clears it.
    rec.KundeFilNavn = "leftover";
    ReadCommandLine(rec, GetParam().args);
    GetParam().check(rec);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(
        ArgCase{"none",
                {},
                [](const RTParamRec& r) {
                    EXPECT_TRUE(r.KundeFilNavn.empty());
                    EXPECT_TRUE(r.NoZeroSwitch);
                    EXPECT_TRUE(r.RFlag);
                    EXPECT_FALSE(r.HasSwitchValues);
                    EXPECT_TRUE(FirmaNavn.empty());
                }},
        ArgCase{"handOverAnyCase",
                {"/k=C:\\Data\\1234.6D1", "/w=4", "/m=1.00", "/X=1.30"},
                [](const RTParamRec& r) {
                    EXPECT_EQ(r.KundeSti, "C:\\Data");
                    EXPECT_EQ(r.KundeFilNavn, "1234.6D1");
                    EXPECT_EQ(r.StartKode, "4");
                    EXPECT_TRUE(r.HasSwitchValues);
                    // The limits from /m and /X land in globals, not in the record. 1.20 lies
                    // between 1.00 and 1.30 but fails against empty limits, as RangeByDigits
                    // shows.
                    EXPECT_TRUE(IsRuntimeVersionInRange("1.20", MinRuntimeVersion, MaxRuntimeVersion));
                }},
        ArgCase{"linuxHandOverPathHoldsNoOtherSwitch",
                {"/K=/data/Q1/12345.6D1"},
                [](const RTParamRec& r) {
                    EXPECT_EQ(r.KundeSti, "/data/Q1");
                    EXPECT_EQ(r.KundeFilNavn, "12345.6D1");
                    // The path contains "/Q1", which would set QValue if switches were looked for
                    // inside an argument.
                    EXPECT_TRUE(QValue.empty());
                }},
        // A whole path is opened as it was given, steps and all.
        ArgCase{"wholePathKeepsItsSteps",
                {"/K=/tmp/../tmp/12345.6D1"},
                [](const RTParamRec& r) {
                    EXPECT_EQ(r.KundeSti, "/tmp/../tmp");
                    EXPECT_EQ(r.KundeFilNavn, "12345.6D1");
                }},
        // A relative name is the working folder's file, as at any shell: its folder is never the root.
        ArgCase{"relativeHandOverFromTheWorkingFolder",
                {"/K=./2016/../2016/12345.6D1"},
                [](const RTParamRec& r) {
                    // The leading "./" gives way to the working folder, while the ".." further in
                    // is kept as given.
                    EXPECT_EQ(r.KundeSti, std::filesystem::current_path().string() + "/2016/../2016");
                    EXPECT_EQ(r.KundeFilNavn, "12345.6D1");
                }},
        ArgCase{"bareNameIsInTheWorkingFolder",
                {"/K=12345.6D1"},
                [](const RTParamRec& r) {
                    EXPECT_EQ(r.KundeSti, std::filesystem::current_path().string());
                    EXPECT_EQ(r.KundeFilNavn, "12345.6D1");
                }},
        ArgCase{"firmName",
                {"/T=Hansen_og_Co"},
                [](const RTParamRec& r) {
                    // Underscores become blanks, so a name of several words fits in one argument.
                    // /T alone does not set HasSwitchValues.
                    EXPECT_EQ(FirmaNavn, "Hansen og Co");
                    EXPECT_FALSE(r.HasSwitchValues);
                }},
        ArgCase{"singleExistingFileEvenWithASwitchLetter",
                {existingFile()},
                [](const RTParamRec& r) {
                    // The path begins with "/t", yet as the sole argument it is taken as a file
                    // because it exists.
                    EXPECT_EQ(r.KundeFilNavn, FileNameOnly(existingFile()));
                    EXPECT_EQ(r.KundeSti, "/tmp");
                    EXPECT_TRUE(r.RFlag); // "/tmp/..." is no "/T=" and no "/R"
                }},
        ArgCase{"existingFileBesideAnotherArgument",
                {existingFile(), "/S"},
                [](const RTParamRec& r) {
                    // With a second argument present, a plain path is no longer taken as the file,
                    // though the switch beside it still counts.
                    EXPECT_TRUE(r.KundeFilNavn.empty());
                    EXPECT_TRUE(r.SFlag);
                }},
        ArgCase{"missingSingleFile",
                {"/tmp/kv-none/1.6D1"},
                [](const RTParamRec& r) { EXPECT_TRUE(r.KundeFilNavn.empty()); }},
        ArgCase{"zSwitch",
                {"/Z= importerstamdata "},
                [](const RTParamRec& r) {
                    // Blanks around the word are ignored. The word sets the flag and leaves the
                    // number at 0.
                    EXPECT_TRUE(r.ImporterStamdata);
                    EXPECT_EQ(r.ZNumber, 0);
                }},
        ArgCase{"zNumberLow8Bits", {"/z=300"}, [](const RTParamRec& r) { EXPECT_EQ(r.ZNumber, 44); }},
        ArgCase{"zNotANumber", {"/Z=abc"}, [](const RTParamRec& r) { EXPECT_EQ(r.ZNumber, 0); }},
        ArgCase{"lengthsKept",
                {"/V=ABCDEFGHIJKL", "/O=abcd", "/N=xy", "/Q=q", "/L=1"},
                [](const RTParamRec& r) {
                    // Values too long are cut, not refused: twelve characters become ten here,
                    // four become three for /O and two become one for /N.
                    EXPECT_EQ(r.VCode, "ABCDEFGHIJ");
                    EXPECT_EQ(r.OCode, "abc");
                    EXPECT_EQ(r.NCode, "x");
                    EXPECT_EQ(QValue, "q");
                }},
        // A switch is the whole argument: "/Rxyz" is no longer "/R".
        ArgCase{"bareSwitchesWholeOnly",
                {"/Rxyz", "/Ix", "/0a", "/TESTING"},
                [](const RTParamRec& r) {
                    EXPECT_TRUE(r.RFlag);
                    EXPECT_FALSE(r.IFlag);
                    EXPECT_TRUE(r.NoZeroSwitch);
                    EXPECT_FALSE(TestSwitchGiven);
                }},
        ArgCase{"bareSwitches",
                {"/r", "/I", "/0", "/s", "/Test"},
                [](const RTParamRec& r) {
                    // RFlag and NoZeroSwitch start out true, as the case "none" shows, and their
                    // switches turn them off; the others turn a flag on. Letter case does not
                    // matter.
                    EXPECT_FALSE(r.RFlag);
                    EXPECT_TRUE(r.IFlag);
                    EXPECT_FALSE(r.NoZeroSwitch);
                    EXPECT_TRUE(r.SFlag);
                    EXPECT_TRUE(TestSwitchGiven);
                }},
        ArgCase{"lastValueWins", {"/W=1", "/W=4"}, [](const RTParamRec& r) { EXPECT_EQ(r.StartKode, "4"); }},
        ArgCase{"lonelyLogfile",
                {"/logfile"},
                [](const RTParamRec& r) {
                    EXPECT_TRUE(r.KundeFilNavn.empty());
                    EXPECT_FALSE(r.HasSwitchValues);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The name a line gives a whole path: the same file, without the steps that a
// folder makes plain; a ".." after a link or after no folder stays.
TEST(WholePathWithoutSteps, DropsOnlyTheStepsThatNameTheSameFile) {
    const test_support::TempDir dir("kv-steps");
    const std::filesystem::path& work = dir.Path();
    std::filesystem::create_directory(work / "real");
    // The system resolves ".." after a link from the link's target, so cutting "link/.." out of
    // the text could name another file. A real link is needed on disk, since the text alone cannot
    // show the difference.
    std::filesystem::create_directory_symlink(work / "real", work / "link");
    const std::string w = work.string();
    // The ".." goes when the folder before it really exists: "none/.." and "relative/.." stay. A
    // closing slash survives, and backslashes are not read as separators.
    const struct {
        std::string given, named;
    } cases[] = {
        {w + "/real/../nope.6D1", w + "/nope.6D1"},
        {w + "/./real//x.6D1", w + "/real/x.6D1"},
        {w + "/link/../x.6D1", w + "/link/../x.6D1"},
        {w + "/none/../x.6D1", w + "/none/../x.6D1"},
        {w + "/real/..", w},
        {w + "/real/../", w + "/"},
        {"relative/../x.6D1", "relative/../x.6D1"},
        {"C:\\Data\\..\\x.6D1", "C:\\Data\\..\\x.6D1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholePathWithoutSteps(c.given), c.named) << c.given;
}

TEST(RuntimeVersion, RangeByDigits) {
    EXPECT_TRUE(IsRuntimeVersionInRange("1.00", "", ""));
    EXPECT_FALSE(IsRuntimeVersionInRange("1.20", "", ""));
    // Both limits belong to the range, so 1.20 passes against 1.20 to 1.20, while 1.31 fails
    // against an upper limit of 1.30.
    EXPECT_TRUE(IsRuntimeVersionInRange("1.20", "1.20", "1.20"));
    EXPECT_FALSE(IsRuntimeVersionInRange("1.31", "1.00", "1.30"));
    EXPECT_EQ(DigitsOnly("v1.2-3x"), "123");
}

TEST(DiagnosticSwitches, ExactTextAndTheLogStartsWithAStamp) {
    kursvang::test::SettingsEnv env;
    // The time of day is a fraction of 86400 seconds: 9:07:04 is 32824 seconds. Single digits are
    // chosen to show that the stamp pads nothing and writes "9:7.4".
    FixedClock clock(EncodeDate(2016, 3, 5) + (9 * 3600 + 7 * 60 + 4) / 86400.0);
    ScopedClock scoped(clock);
    SetProgramArguments({"/TEST", "/logfile"});
    // The switch answers are cached, so new arguments need this reset before they are asked for
    // again.
    ResetSwitchCaches();
    // Here the text must match exactly: "/TEST" does not count but "/test" below does, unlike in
    // ReadCommandLine, where "/Test" is enough.
    EXPECT_FALSE(IsTestMode());
    EXPECT_TRUE(IsLogFileMode());
    // The stamp is already in the file before any WriteLogLine call.
    std::string log = kursvang::test::SettingsEnv::read(GetUserFilePath("LOG.TXT"));
    EXPECT_EQ(log, "\r\n5-3-2016 9:7.4\r\n");
    // An empty file name sends the line to LOG.TXT.
    WriteLogLine("", "linje");
    EXPECT_EQ(kursvang::test::SettingsEnv::read(GetUserFilePath("LOG.TXT")),
              "\r\n5-3-2016 9:7.4\r\nlinje\r\n");

    SetProgramArguments({"/test"});
    ResetSwitchCaches();
    EXPECT_TRUE(IsTestMode());
    EXPECT_FALSE(IsLogFileMode());
    std::string other = (env.root / "other.txt").string();
    // Without /logfile nothing is written, not even to a file named outright.
    WriteLogLine(other, "x");
    EXPECT_FALSE(std::filesystem::exists(other));
    // Arguments and caches are process-wide, so they are emptied for the tests that follow.
    SetProgramArguments(std::vector<std::string>{});
    ResetSwitchCaches();
}
