/*
 * Checks the crash file byte by byte, the handling of an exception that ends in a record and a
 * message, and the upkeep that empties or trims a file grown too large. The CrashRecord tests use
 * a CrashFileWriter of their own, whose title goes out once, before its first written record. The
 * LastResort tests share one installed hook but get a new folder, clock and user interface each.
 * There KURSVANG_WINDIR must be set before an exception is handled, because the crash file's path
 * follows it. The TrimReportFile tests work on plain files and need no hook.
 */
#include "crash_test_support.h"
#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/services/crash/crash_record.h"
#include "kursvang/services/crash/crash_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace kursvang;
using namespace kursvang::crash;
using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

namespace {

// One record's input and the two parts of its text that vary. The message is given in UTF-8, while
// faultLine holds the bytes expected in the file.
struct RecordCase {
    const char* message;
    StackEntries entries;
    const char* faultLine;
    const char* entryLines;
};

TEST(CrashRecord, RecordsOfOneRunAsBytes) {
    // The cases cover the full stop and the encoding: one is added to "Disken er fuld", "Slut."
    // keeps its own, and an empty message gets none. The letters æøå become the single bytes E6 F8
    // E5. Each entry is written as eight upper-case hex digits, so 0x1A2B gives 00001A2B.
    const RecordCase cases[] = {
        {"Disken er fuld", {0x1A2B, 0xABCDEF}, "Fault : Disken er fuld.\r\n", "00001A2B\r\n00ABCDEF\r\n"},
        {"Slut.", {0x10}, "Fault : Slut.\r\n", "00000010\r\n"},
        {"", {}, "Fault : \r\n", ""},
        {"Fejl i æøå", {0xFFFFFFFF}, "Fault : Fejl i \xE6\xF8\xE5.\r\n", "FFFFFFFF\r\n"},
    };
    TempFolder folder;
    const std::string path = folder.Path("Kursvang.RIP");
    CrashFileWriter writer("Kursvang 2016");
    // Grows with each case and is compared with the whole file, so an append that damaged an
    // earlier record would show as well.
    std::string expected;
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(writer.Append(
            path, FormatStackDump(WithFullStop(c.message), "07-03-2016", "09:05:03", c.entries)));
        expected += "\r\n";
        if (first)
            expected += "Kursvang 2016\r\n\r\n";
        first = false;
        expected += std::string(c.faultLine) +
                    "Date/time:07-03-2016 09:05:03\r\nStack dump\r\n----------\r\n" + c.entryLines + "\r\n";
        EXPECT_EQ(ReadAll(path), expected);
    }
}

TEST(CrashRecord, DateAndTimeTextsFromTheClock) {
    // The time is the fraction of a day: 9:05:03 is 32703 seconds of 86400. That fraction has no
    // exact binary form, so a conversion that merely cut it off could come out one second early.
    double moment = EncodeDate(2016, 3, 7) + (9 * 3600 + 5 * 60 + 3) / 86400.0;
    EXPECT_EQ(CrashDateText(moment), "07-03-2016");
    EXPECT_EQ(CrashTimeText(moment), "09:05:03");
    EXPECT_EQ(CrashTimeText(EncodeDate(2016, 12, 31) + (23 * 3600 + 59 * 60 + 59) / 86400.0), "23:59:59");
}

TEST(CrashRecord, AFolderThatCannotBeWrittenCostsTheRecordOnly) {
    TempFolder folder;
    // A path below a regular file cannot be opened by anyone, whereas missing write permission
    // would not stop a test run as root.
    WriteAll(folder.Path("file"), "x");
    CrashFileWriter writer("Kursvang 2016");
    EXPECT_FALSE(writer.Append(folder.Path("file/Kursvang.RIP"), "Fault : x.\r\n"));
    EXPECT_FALSE(writer.TitleWritten().load());
    // The title goes with the first record that does reach a file.
    ASSERT_TRUE(writer.Append(folder.Path("Kursvang.RIP"), "Fault : y.\r\n"));
    EXPECT_EQ(ReadAll(folder.Path("Kursvang.RIP")), "\r\nKursvang 2016\r\n\r\nFault : y.\r\n\r\n");
}

// The last resort in this process: the hook is installed once, the crash
// file's folder follows KURSVANG_WINDIR. This test program has no throw
// wrapper, so its records carry no entries.
class LastResort : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallCrashHook("Kursvang 2016"); }
    void SetUp() override {
        ::setenv("KURSVANG_WINDIR", folder.Path().c_str(), 1);
        MarkMainThread();
    }
    // Removes a handler whose captured locals ended with the test body, so that the next test
    // cannot call it. Without a handler the message goes to the scripted user interface, as the
    // later tests expect.
    void TearDown() override { SetExceptionHandler(nullptr); }
    static void ThrowAndHandle(const std::string& message) {
        try {
            // The exception is really thrown because HandleCurrentException works on the one being
            // handled, and so has to be called inside the catch block.
            throw Exception(message);
        } catch (...) {
            HandleCurrentException();
        }
    }
    // The order of these members matters: the scoped objects refer to ui and clock, so they are
    // declared after them and destroyed before them.
    TempFolder folder;
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    // Half a day after midnight, which the records show as 12:00:00.
    FixedClock clock{EncodeDate(2016, 3, 7) + 0.5};
    ScopedClock scopedClock{clock};
};

TEST_F(LastResort, RecordFirstThenTheMessageWithItsFullStop) {
    ASSERT_TRUE(CrashHookActive());
    std::string fileAtShow;
    // Reading the file inside the handler proves the order: the record must already be on disk
    // when the message is shown.
    SetExceptionHandler([&](const std::string& message) {
        fileAtShow = ReadAll(CrashFilePath());
        ShowMessage(message, MsgDlgType::Error);
    });
    // The length 17 covers 12 characters, the NUL and "dump"; without it the string would end at
    // the NUL by itself. The handling must cut the text there and then add the full stop.
    ThrowAndHandle(std::string("Ingen adgang\0dump", 17));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Ingen adgang.");
    EXPECT_EQ(CrashFilePath(), folder.Path(CrashFileName()));
    EXPECT_NE(fileAtShow.find(
                  "Fault : Ingen adgang.\r\nDate/time:07-03-2016 12:00:00\r\nStack dump\r\n----------\r\n"
                  "\r\n"),
              std::string::npos);
}

TEST_F(LastResort, AnUnwritableFolderStillShowsTheMessage) {
    WriteAll(folder.Path("file"), "x");
    ::setenv("KURSVANG_WINDIR", folder.Path("file/below").c_str(), 1);
    ThrowAndHandle("Boom");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Boom.");
    EXPECT_EQ(ui.shown[0].type, MsgDlgType::Error);
    EXPECT_EQ(ReadAll(folder.Path("file")), "x");
}

TEST_F(LastResort, HousekeepingEmptiesOnlyAnOversizedFile) {
    const std::string path = folder.Path(CrashFileName());
    // A file of exactly the limit is left alone; one byte more empties it. The emptied file stays
    // in place with length 0.
    WriteAll(path, std::string(kCrashFileLimit, 'a'));
    EmptyOversizedCrashFile();
    EXPECT_EQ(ReadAll(path).size(), kCrashFileLimit);
    WriteAll(path, std::string(kCrashFileLimit + 1, 'a'));
    EmptyOversizedCrashFile();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReadAll(path), "");
    std::filesystem::remove(path);
    EXPECT_NO_THROW(EmptyOversizedCrashFile()); // no file: nothing to do
}

TEST_F(LastResort, AFileThatCannotBeCheckedIsPassedOverAndTheHookStillWorks) {
    const std::string path = folder.Path(CrashFileName());
    // The link points to itself, so following it fails with an error that is not the same as a
    // missing file.
    ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0); // a path that loops
    std::string problem;
    EXPECT_NO_THROW(problem = EmptyOversizedCrashFile());
    EXPECT_EQ(problem.rfind("Fejlfilen " + path + " kunne ikke kontrolleres (I/O error ", 0), 0u) << problem;
    // The record cannot be written there, but the message is still shown.
    ThrowAndHandle("Boom");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Boom.");
    // A folder in the file's place is passed over the same way and left alone.
    std::filesystem::remove(path);
    // The remove above takes away the link itself without following it, which frees the name for a
    // folder.
    std::filesystem::create_directory(path);
    EXPECT_NE(EmptyOversizedCrashFile().find("kunne ikke kontrolleres"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// ---- trimming after browsing ----------------------------------------------------

std::string linesOfSize(int lines, std::size_t totalBytes) {
    // Each line starts with its number, so a test can tell which lines are left. The size is
    // rounded down: 35000 bytes over 120 lines gives 291 a line, line end included, or 34920 in
    // all.
    std::string data;
    std::size_t lineBytes = totalBytes / static_cast<std::size_t>(lines);
    for (int i = 0; i < lines; ++i) {
        std::string number = std::to_string(i) + " ";
        data += number + std::string(lineBytes - number.size() - 2, 'x') + "\r\n";
    }
    return data;
}

TEST(TrimReportFile, KeepsTheLastHundredLinesOfALargeFile) {
    struct Case {
        int lines;
        std::size_t bytes;
        bool cut;
    };
    // A cut needs both a size above 30000 bytes and more than 100 lines. With 101 lines exactly
    // one goes; with 100, or with 120 lines in 20000 bytes, the file stays as it was.
    for (Case c : {Case{120, 35000, true}, Case{90, 35000, false}, Case{120, 20000, false},
                   Case{101, 35000, true}, Case{100, 35000, false}}) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.bytes) + " bytes");
        TempFolder folder;
        const std::string path = folder.Path("Kursvang.RIP");
        std::string data = linesOfSize(c.lines, c.bytes);
        WriteAll(path, data);
        EXPECT_EQ(TrimReportFile(path, 30000), c.cut);
        std::string expected = data;
        if (c.cut) {
            std::size_t start = 0;
            // Steps past one line end for each line that must go. For 120 lines that is 20, so the
            // rest starts with "20 ".
            for (int i = 0; i < c.lines - 100; ++i)
                start = data.find('\n', start) + 1;
            expected = data.substr(start);
            EXPECT_EQ(expected.rfind(std::to_string(c.lines - 100) + " ", 0), 0u);
        }
        EXPECT_EQ(ReadAll(path), expected);
        // The folder must hold the report alone, so no working file may be left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    }
}

TEST(TrimReportFile, LeavesATempFileOfTheCurrentFolderAlone) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("data"));
    WriteAll(folder.Path("data/TEMP.DAT"), "kundens data");
    WriteAll(folder.Path("Kursvang.RIP"), linesOfSize(120, 35000));
    // The current folder belongs to the whole process, so it is put back before the results are
    // checked and the temp folder goes away.
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path("data"));
    bool cut = TrimReportFile(folder.Path("Kursvang.RIP"), 30000);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(cut);
    EXPECT_EQ(ReadAll(folder.Path("data/TEMP.DAT")), "kundens data");
}

TEST(TrimReportFile, ALastLineWithoutLineEndCounts) {
    TempFolder folder;
    const std::string path = folder.Path("Kursvang.RIP");
    // A hundred full lines and the unfinished one make 101, so the first line has to go.
    std::string data = linesOfSize(100, 35000) + "sidste";
    WriteAll(path, data);
    EXPECT_TRUE(TrimReportFile(path, 30000));
    EXPECT_EQ(ReadAll(path), data.substr(data.find('\n') + 1));
}

} // namespace
