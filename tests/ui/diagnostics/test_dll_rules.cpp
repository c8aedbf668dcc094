// The lines of the calculation library's diagnostics, without widgets.

#include "kursvang/foundation/app_plumbing.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/ui/diagnostics/dll_test.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kursvang {
namespace {

// Checks the text lines of the record size comparison, the calculation times, the header and the
// test driver, which writes through a callback instead of a window. Times are handled as fractions
// of a day, so this helper divides by the 86400000 milliseconds of a day, and ms(62005) is shown
// as 01:02,005. The size lines come from two tables, the program's own and the library's, compared
// entry by entry.
double ms(long long milliseconds) {
    return static_cast<double>(milliseconds) / 86400000.0;
}

TEST(RecordSizes, TheRealLibraryMatchesTheProgram) {
    TDekCheckSizeof expected{};
    GetExpectedRecordSizes(expected);
    // Starts at a value that cannot pass, so the 0 below must have been written by
    // RecordSizeLines.
    int errors = -1;
    const auto lines = RecordSizeLines(expected, LibraryRecordSizes(), errors);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(lines.size(), 43u);
    EXPECT_EQ(lines[0], std::string(30, ' ') + " EXE      DLL");
    EXPECT_EQ(lines[1], "  TDekCheckSizeof" + std::string(15, ' ') + " 168" + std::string(5, ' ') + " 168");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find('*'), std::string::npos) << line;
    EXPECT_EQ(RecordSizeCaption(errors), "Test af kommunikation mellem EXE og DLL");
}

TEST(RecordSizes, ADifferingRecordIsStarredAndCounted) {
    TDekCheckSizeof expected{};
    GetExpectedRecordSizes(expected);
    TDekCheckSizeof library = expected;
    library[37] = 84; // TDekSalgLinie
    int errors = 0;
    const auto lines = RecordSizeLines(expected, library, errors);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(lines[38], "* TDekSalgLinie                   82       84 *");
    EXPECT_EQ(RecordSizeCaption(errors),
              "Test af kommunikation mellem EXE og DLL (ERRORS: 1 stk. - markeret med *)");
}

TEST(CalcTimes, MinutesSecondsAndMilliseconds) {
    EXPECT_EQ(CalcTimeText(ms(62005)), "01:02,005");
    EXPECT_EQ(CalcTimeText(ms(3601000)), "00:01,000"); // hours are not shown
    // The total puts all minutes in front, so 3601000 ms is 60:01,000, while the time of a single
    // call drops the full hour and shows 00:01,000.
    EXPECT_EQ(TotalTimeLine(ms(3601000)), std::string(50, ' ') + "(Total calctime: 60:01,000)");
    // 50 spaces plus the 27 characters of "(Total calctime: 00:00,000)".
    EXPECT_EQ(TotalTimeLine(0).size(), 77u);
    EXPECT_EQ(ResultLine(true, "BeregnAarlAktie", "DK0010274414", ms(62005)),
              "OK    BeregnAarlAktie                    , DK0010274414 (calctime: 01:02,005)");
    // The name is filled to 35 characters and the id to 12, so the times stay in one column even
    // when the id is empty.
    EXPECT_EQ(ResultLine(false, "X", "", 0),
              "ERROR X" + std::string(34, ' ') + ", " + std::string(12, ' ') + " (calctime: 00:00,000)");
}

TEST(CalcTimes, HeaderLines) {
    // 13-12-2026 09:05:07
    const double now = 46369.0 + (9 * 3600 + 5 * 60 + 7) / 86400.0;
    const auto lines =
        HeaderLines("/data/2016/10001.6D1", now, "16.0 (build 1.0)", "16.0 (build 1.0) (dll: 1.05)");
    ASSERT_EQ(lines.size(), 2u);
    // Only the file name is left of the path, and the fraction of the day, 32707 of 86400 seconds,
    // becomes 09:05:07.
    EXPECT_EQ(lines[0], "      Testfil: 10001.6D1, d. 13/12 2026 kl. 09:05:07");
    EXPECT_EQ(lines[1],
              "      EXE version: Kursvang 2016 16.0 (build 1.0). DLL version: 16.0 (build 1.0) (dll: 1.05)");
}

TEST(DllTestDriver, WritesToItsMemoAndIgnoresUnknownTests) {
    std::vector<std::string> out;
    TDllTest test;
    test.Memo = [&](const std::string& l) { out.push_back(l); };
    test.RunTest(99); // no customer, no bridge: nothing
    EXPECT_TRUE(out.empty());
    test.TotalTime = ms(1500);
    test.WriteTotalTime();
    // The total is followed by an empty line, which makes two entries.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], "");
    // Quiet without a memo: no line and no time counted.
    TDllTest quiet;
    quiet.Quiet = true;
    quiet.StartTimer();
    quiet.WriteResult(true, "x", "");
    EXPECT_EQ(quiet.TotalTime, 0.0);
}

TEST(DllTestDriver, SaveXmlLogOnlyForTheExactExtension) {
    const auto dir = std::filesystem::temp_directory_path() / "kursvang-dll-rules-log";
    std::filesystem::create_directories(dir);
    TXMLLog log;
    EXPECT_FALSE(TDllTest::SaveXMLLog((dir / "LOG.XML").string(), log));
    // The trailing slash makes ".xml" a folder name and leaves the file name empty, so this is
    // refused as well.
    EXPECT_FALSE(TDllTest::SaveXMLLog((dir / ".xml").string() + "/", log));
    EXPECT_FALSE(std::filesystem::exists(dir / "LOG.XML"));
    // EXPECT lets the test go on after a failure, so the folder is removed in either case.
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace kursvang
