/*
 * Runs the foundation library against a temporary folder tree and checks how it finds data
 * folders, copies files, installs help files, logs, formats values and keeps to a single running
 * instance. The tests on the shared fixture replace the user interface with a scripted one, so
 * messages that would open a box or go to the log are collected and can be compared. Several
 * settings are global to the process: application title, program arguments, cached switches, log
 * failure handler, free space provider, user texts and screen scale. A test that changes one of
 * these must put it back, or later tests see it. The last test starts a separate probe program,
 * because its lock works between processes.
 */
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_plumbing.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/log_failure.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/user_interface.h"
#include "settings_test_env.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kursvang;
using kursvang::test::SettingsEnv;
namespace fs = std::filesystem;

namespace {
// Members are built in order and destroyed in reverse: the temporary environment comes first, and
// ui must precede scoped, which installs it as the current user interface and must let go of it
// before ui dies.
class Paths : public ::testing::Test {
protected:
    // Registry keys are built from the application title, so it has to be set before a test reads
    // or writes any setting.
    void SetUp() override { SetApplicationTitle("Kursvang 2016"); }
    // The provider is global to the process; without this, the small disk faked by the full-disk
    // test would also apply to later copies.
    void TearDown() override { SetFreeSpaceProvider({}); }
    SettingsEnv env;
    ScriptedUserInterface ui;
    ScopedUserInterface scoped{ui};
    std::string common(const std::string& section, const std::string& name) {
        return ReadStrFromRegDB(0, GetCommonSettingsKey(section), name, "<none>");
    }
};
} // namespace

// Each path is looked for in the registry, then in an INI file, and what is found is written back
// to the registry. The first call therefore fixes the answer for the second.
TEST_F(Paths, DataPathsComeFromRegistryThenQwDataThenDefaults) {
    // The settings folder lies one level below the program folder, and GetDataPaths derives
    // ProgramSti as its parent.
    std::string settings = (env.root / "program/Indstillinger").string();
    SettingsEnv::write(settings + "/Ostrim.ini",
                       "[PathSetting]\r\nSystem=/srv/system\r\nDefaultArkivSti=/srv/arkiv\r\n");
    SettingsEnv::write(env.windows() + "/QwDATA.INI", "[QwPath]\r\nQwSti=D:\\KUNDER\r\n");
    TGlobalRec rec;
    GetDataPaths("2016", settings, "Ostrim.ini", rec);
    EXPECT_EQ(rec.ProgramSti, (env.root / "program").string());
    EXPECT_EQ(rec.SystemSti, "/srv/system");
    EXPECT_EQ(rec.DataSti, "D:\\KUNDER");
    // The year is joined with the separator the folder already uses: D:\KUNDER gets a backslash,
    // /srv/arkiv below gets a slash.
    EXPECT_EQ(rec.DataAarSti, "D:\\KUNDER\\2016");
    EXPECT_EQ(rec.ArkivSti, "/srv/arkiv");
    EXPECT_EQ(rec.ArkivAarSti, "/srv/arkiv/2016");
    // These two values were in INI files alone before the call, so finding them here proves that
    // GetDataPaths stored them.
    EXPECT_EQ(common("DataPlaceringer", "DataSti"), "D:\\KUNDER");
    EXPECT_EQ(common("DataPlaceringer", "SystemSti"), "/srv/system");
    // The registry now holds the value: a changed INI file no longer counts.
    SettingsEnv::write(env.windows() + "/QwDATA.INI", "[QwPath]\r\nQwSti=/andet\r\n");
    GetDataPaths("2016", settings, "Ostrim.ini", rec);
    EXPECT_EQ(rec.DataSti, "D:\\KUNDER");
}

TEST_F(Paths, NothingAnywhereGivesTheYearAlone) {
    TGlobalRec rec;
    GetDataPaths("2016", (env.root / "program/Indstillinger").string(), "Ostrim.ini", rec);
    EXPECT_EQ(rec.DataSti, "");
    // An empty folder joined with the year gives "2016" with no leading separator, which would
    // have turned it into a path from the root. An empty archive folder gets no year at all.
    EXPECT_EQ(rec.DataAarSti, "2016");
    EXPECT_EQ(rec.ArkivAarSti, "");
}

// With the customer list switched off, the data folder is the one remembered from the last
// customer file. It is used as it stands, without the year added.
TEST_F(Paths, RememberedCustomerFolderFallsBackToItsParent) {
    fs::create_directories(env.root / "A");
    bool warned = false, ok = true;
    // The value written is the argument just before warned, here false; the true after the name is
    // another flag. The customer list counts as used by default, so it has to be switched off
    // explicitly for the remembered folder to matter.
    WriteBoolSetting(true, 0, "", 0, "Kundeliste", "BrugKundeliste", true, "", "", "", false, warned, ok);
    WriteStrToRegDB(0, GetCommonSettingsKey("Kundeliste"), "DataSti", (env.root / "A/B").string());
    TGlobalRec rec;
    GetDataPaths("2016", "", "Ostrim.ini", rec);
    // A/B does not exist but A does, so the parent is taken, silently, and also stored as the new
    // remembered folder.
    EXPECT_EQ(rec.DataAarSti, (env.root / "A").string());
    EXPECT_EQ(common("Kundeliste", "DataSti"), (env.root / "A").string());
    EXPECT_TRUE(ui.shown.empty());
    // Neither this folder nor its parent exists, so no fallback is left and the user is told once.
    WriteStrToRegDB(0, GetCommonSettingsKey("Kundeliste"), "DataSti", "/kv-none/x/y");
    GetDataPaths("2016", "", "Ostrim.ini", rec);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Programmet kan ikke finde den seneste placering af kundefiler.\n\r"
                                "Sæt den ved at gemme kundefilen umiddelbart.");
}

TEST_F(Paths, LegacyNamesAndUserFolders) {
    EXPECT_EQ(GetLegacyIniName(), env.windows() + "/VelkarANL16.ini");
    EXPECT_EQ(GetProgramYearDigit(), "6");
    SetApplicationTitle("Ostrim:Kursvang 2016");
    // The folder part of the argument is dropped and LOG.TXT is kept. The colon of the title
    // becomes a blank in the folder name, and the last level is the short version number.
    EXPECT_EQ(GetUserFilePath("/a/b/LOG.TXT"),
              (env.root / "home/.config/Ostrim Zendrup/Ostrim Kursvang 2016/1.20/LOG.TXT").string());
    // Asking for the path has already created the folders, so a caller can open the file straight
    // away.
    EXPECT_TRUE(fs::is_directory(env.root / "home/.config/Ostrim Zendrup/Ostrim Kursvang 2016/1.20"));
}

TEST_F(Paths, HelpFilesGoToThePerUserHelpFolderWhenMissingOrOlder) {
    const fs::path help = env.root / "home/.ostrim/help";
    SettingsEnv::write(env.root / "program" / kHelpFileName, "ny");
    // A .chm extension is not enough to be installed; this file has to stay behind.
    SettingsEnv::write(env.root / "program/andet.chm", "ikke en hjælpefil her");
    EXPECT_EQ(HelpFilePath(), env.root.string() + "/program/" + kHelpFileName); // before any copy
    EXPECT_TRUE(InstallHelpFiles());
    EXPECT_EQ(UserDataRoot(), (env.root / "home/.ostrim").string());
    EXPECT_EQ(SettingsEnv::read(help / kHelpFileName), "ny");
    EXPECT_FALSE(fs::exists(help / "andet.chm"));
    EXPECT_EQ(HelpFilePath(), (help / kHelpFileName).string());
    // Same stamp: not copied.
    SettingsEnv::write(help / kHelpFileName, "lokal");
    // Equal time stamps make the installed copy count as current even though its content differs,
    // so "lokal" surviving shows that the stamp decides and not the content.
    fs::last_write_time(help / kHelpFileName, fs::last_write_time(env.root / "program" / kHelpFileName));
    InstallHelpFiles();
    EXPECT_EQ(SettingsEnv::read(help / kHelpFileName), "lokal");
    // Older: replaced whole, and no work file stays behind.
    fs::last_write_time(help / kHelpFileName,
                        fs::last_write_time(env.root / "program" / kHelpFileName) - std::chrono::hours(1));
    InstallHelpFiles();
    EXPECT_EQ(SettingsEnv::read(help / kHelpFileName), "ny");
    // One entry in the folder is the help file itself; a leftover temporary file would make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator(help), fs::directory_iterator()), 1);
}

TEST_F(Paths, CopyNeverEmptiesTheSourceThroughAnotherSpelling) {
    // The sub folder must exist for the path "data/sub/.." to resolve to data.
    fs::create_directories(env.root / "data/sub");
    SettingsEnv::write(env.root / "data/1.6D1", "kunde");
    fs::create_symlink(env.root / "data", env.root / "link");
    bool full = false;
    // Source and target are the same file, spelled through "..". Opening the target for writing
    // would truncate the source before it was read, so the copy must notice the identity and
    // return 0, the result for success, without touching the file.
    EXPECT_EQ(CopyOneFile((env.root / "data/1.6D1").string(), (env.root / "data/sub/../1.6D1").string(), full,
                          false),
              0);
    // Here the same file is reached through a symbolic link, which comparing the path texts would
    // miss.
    EXPECT_EQ(
        CopyOneFile((env.root / "data/1.6D1").string(), (env.root / "link/1.6D1").string(), full, false), 0);
    EXPECT_EQ(SettingsEnv::read(env.root / "data/1.6D1"), "kunde");
    // A target that cannot be created is a failure, not an exception.
    EXPECT_EQ(CopyOneFile((env.root / "data/1.6D1").string(), "/dev/null/none/1.6D1", full, false), 1);
    EXPECT_EQ(CopyOneFile((env.root / "data/none").string(), (env.root / "x").string(), full, false), 1);
    EXPECT_EQ(
        CopyOneFile((env.root / "data/1.6D1").string(), (env.root / "data/sub/1.6D1").string(), full, false),
        0);
    EXPECT_EQ(SettingsEnv::read(env.root / "data/sub/1.6D1"), "kunde");
}

// A copy that does not fit must leave the previous target as it was and add no file beside it.
TEST_F(Paths, FullDiskLeavesNoPartialTarget) {
    SettingsEnv::write(env.root / "src/1.6D1", std::string(10000, 'k'));
    SettingsEnv::write(env.root / "dst/1.6D1", "old");
    // Reports 8192 free bytes for any folder, less than the 10000 bytes of the source, so the
    // outcome does not depend on the real disk.
    SetFreeSpaceProvider([](const std::string&) { return std::optional<std::uint64_t>(8192); });
    EXPECT_EQ(CopyFilesWithProgress((env.root / "src/").string(), (env.root / "dst/").string(), "1.6D1",
                                    false, "1.6D1"),
              -1);
    ASSERT_EQ(ui.shown.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the message holds paths in the
    // temporary folder, which differ from run to run.
    EXPECT_EQ(ui.shown[0].text.rfind("Disken er fuld - Kopieringen afbrudt\r\nKopier fra : ", 0), 0u);
    EXPECT_EQ(SettingsEnv::read(env.root / "dst/1.6D1"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(env.root / "dst"), fs::directory_iterator()), 1);
}

TEST_F(Paths, PatternCopyRenamesAndAFailureStaysFinal) {
    SettingsEnv::write(env.root / "src/00012345.6D1", "a");
    SettingsEnv::write(env.root / "src/00012346.6D2", "b");
    SettingsEnv::write(env.root / "src/notes.txt", "c");
    fs::create_directories(env.root / "dst");
    EXPECT_EQ(CopyFilesWithProgress((env.root / "src/").string(), (env.root / "dst/").string(),
                                    "????????.6D?", false, "????????.5D?"),
              2);
    EXPECT_EQ(SettingsEnv::read(env.root / "dst/00012345.5D1"), "a");
    // X and Y replace A and B, the next two "?" keep C and D, and the name ends where the source
    // ends, so the ".5D?" of the pattern is not reached.
    EXPECT_EQ(PatternTargetName("ABCD", "XY??????.5D?"), "XYCD");
    // The first copy fails (its target is a folder), the later ones succeed: still -1.
    SettingsEnv::write(env.root / "src/00000001.6D1", "x");
    // The folder has the name of the target and is not empty, so it can't be replaced by a file.
    fs::create_directories(env.root / "dst2/00000001.5D1/block");
    EXPECT_EQ(CopyFilesWithProgress((env.root / "src/").string(), (env.root / "dst2/").string(),
                                    "????????.6D?", false, "????????.5D?"),
              -1);
    EXPECT_EQ(SettingsEnv::read(env.root / "dst2/00012346.5D2"), "b");
}

TEST_F(Paths, LogFolderErrorOnAWorkerThreadIsOnlyLogged) {
    // The switches are read from the arguments once and then cached, so the caches must be reset
    // after the arguments change; the assertion below confirms that the new switch is seen.
    SetProgramArguments({"/logfile"});
    ResetSwitchCaches();
    ASSERT_TRUE(IsLogFileMode());
    // Must run before the worker starts: a log failure on any other thread may not open a box and
    // goes to the log instead.
    MarkMainThread();
    std::thread worker([] { WriteLogLine("/dev/null/none/LOG.TXT", "pris"); });
    // Joining first makes it certain that the worker has finished with ui before its lists are
    // read here.
    worker.join();
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_EQ(ui.logged.size(), 1u);
    EXPECT_EQ(ui.logged[0].rfind("New directory add failed with error : ", 0), 0u);
    WriteLogLine("/dev/null/none/LOG.TXT", "pris"); // the main thread shows it
    EXPECT_EQ(ui.shown.size(), 1u);
    SetProgramArguments(std::vector<std::string>{});
    ResetSwitchCaches();
}

// A log that cannot be written, reported by a message box that logs what it
// shows (the converter's), reports once and never itself again; with a
// handler set, the handler alone is told, with the file and the system's
// reason, and nothing is thrown or shown.
TEST_F(Paths, ALogThatCannotBeWrittenIsReportedOnceAndNeverReportsItself) {
    SetProgramArguments({"/logfile"});
    ResetSwitchCaches();
    ASSERT_TRUE(IsLogFileMode());
    MarkMainThread();
    // Writing the log fails, which opens a box, whose text is logged, which fails again. Without a
    // guard against re-entry in WriteLogLine this would recurse without end; a count of 1 shows
    // that the inner failure stays quiet.
    struct LoggingBoxes : ScriptedUserInterface {
        int boxes = 0;
        int MessageBox(const std::string& text, MsgDlgType, MsgDlgButtons buttons, int) override {
            ++boxes;
            Log(text);
            return DefaultAnswer(buttons);
        }
        void Log(const std::string& text) override { WriteLogLine("/dev/null/none/LOG.TXT", text); }
    } boxes;
    {
        ScopedUserInterface logging(boxes);
        WriteLogLine("/dev/null/none/LOG.TXT", "linje");
    }
    EXPECT_EQ(boxes.boxes, 1);

    std::vector<LogFailure> told;
    // The handler holds told by reference, so it has to be removed before told goes out of scope.
    SetLogFailureHandler([&](const LogFailure& failure) { told.push_back(failure); });
    // A folder that bears the name of the log file makes opening it fail with EISDIR. Its parent
    // exists, so the failure is reported for the file and folder stays false.
    const std::string folder = (env.root / "LOG.TXT").string();
    std::filesystem::create_directories(folder);
    EXPECT_NO_THROW(WriteLogLine(folder, "linje"));
    WriteLogLine("/dev/null/none/LOG.TXT", "linje");
    SetLogFailureHandler({});
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].file, folder);
    EXPECT_EQ(told[0].error, EISDIR);
    EXPECT_FALSE(told[0].folder);
    // /dev/null is not a directory, so creating the folder below it already fails with ENOTDIR,
    // and folder is true.
    EXPECT_EQ(told[1].error, ENOTDIR);
    EXPECT_TRUE(told[1].folder);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_THROW(WriteLogLine(folder, "linje"), Exception); // without a handler, as always
    SetProgramArguments(std::vector<std::string>{});
    ResetSwitchCaches();
}

TEST(Utilities, IsinEmailAndCodes) {
    // The check digit comes from the first eleven characters; the twelfth is ignored, which is why
    // the "x" below gives 8 too. Letters count as A=10 to Z=35. US037833100 becomes 3028037833100;
    // doubling every second digit from the right and adding all digits gives 23 + 22 = 45, and 5
    // brings that to a multiple of ten.
    EXPECT_EQ(CalcIsinCheckDigit("DK0010244508"), 8);
    EXPECT_EQ(CalcIsinCheckDigit("DK001024450x"), 8);
    EXPECT_EQ(CalcIsinCheckDigit("US0378331005"), 5);
    // Texts too short to hold a code give 0, while a wrong character in a full-length code throws.
    EXPECT_EQ(CalcIsinCheckDigit(""), 0);
    EXPECT_EQ(CalcIsinCheckDigit("D"), 0);
    EXPECT_THROW(CalcIsinCheckDigit("DK00102A4508"), Exception);
    EXPECT_THROW(CalcIsinCheckDigit("dk0010244508"), Exception);
    EXPECT_FALSE(IsValidIsin("DK001024450"));
    // CalcIsinCheckDigit throws on lower case, but IsValidIsin accepts it. It also answers false
    // rather than throwing on a wrong length or a stray character.
    EXPECT_TRUE(IsValidIsin("dk0010244508"));
    EXPECT_FALSE(IsValidIsin("DK00102445-8"));

    // Blanks around the address are ignored. There must be text before the "@", between it and the
    // dot, and after the dot.
    EXPECT_TRUE(IsValidEmail("jens@firma.dk"));
    EXPECT_TRUE(IsValidEmail(" john.doe@example.com ")); // a dot before the "@" is fine
    EXPECT_FALSE(IsValidEmail("jens@firma."));
    EXPECT_FALSE(IsValidEmail("@firma.dk"));
    EXPECT_FALSE(IsValidEmail("jens@.dk"));
    EXPECT_FALSE(IsValidEmail("jens.firma.dk"));

    const int oldCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The position is the old code and the entry its mapped code: for shares 5 becomes 4 and 8 to
    // 11 become 5 to 8. Bonds keep 0 to 8, while 9 becomes 4 and the rest 3.
    const int share[] = {0, 1, 2, 3, 3, 4, 3, 3, 5, 6, 7, 8, 3};
    const int bond[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 4, 3, 3, 3};
    for (int i : oldCodes) {
        EXPECT_EQ(MapSalgSkatIndex(i), share[i]) << i;
        EXPECT_EQ(MapSalgSkatOblIndex(i), bond[i]) << i;
    }
    EXPECT_EQ(FormatFloat2Dec(1234.5), "1234,50");
    EXPECT_EQ(RemoveExtension("1234.6D1"), "1234");
    EXPECT_EQ(CutAtLastDot("a.b.c"), "a.b");
    // Without a dot the result is empty, not the whole text, unlike what one might expect from
    // cutting an extension.
    EXPECT_EQ(CutAtLastDot("abc"), "");
    EXPECT_EQ(GetLastChar(""), "");
    EXPECT_EQ(GetLastChar("1234.6D1"), "1");
    EXPECT_EQ(DigitsToInt("0042"), 42);
    // A text with a non-digit gives 0, but digits too large for an int throw, so an overflow can't
    // pass as a number.
    EXPECT_EQ(DigitsToInt("4a"), 0);
    EXPECT_THROW(DigitsToInt("99999999999"), Exception);
    std::string amount;
    FormatAmount(2, amount, 1234.5);
    EXPECT_EQ(amount, "1234,50");
    // A key filter takes the key by reference and swallows it by setting it to the null character;
    // a permitted key stays unchanged.
    char k = '&';
    RejectAmpersandKey(k);
    EXPECT_EQ(k, '\0');
    k = '5';
    RejectAmpersandKey(k);
    RejectDigitKey(k);
    EXPECT_EQ(k, '\0');
    k = 'a';
    RejectDigitKey(k);
    EXPECT_EQ(k, 'a');
    TDekCheckSizeof sizes;
    GetExpectedRecordSizes(sizes);
    EXPECT_EQ(sizes[0], 168);
    // Entry 0 is the size of the table itself in bytes, so it has to follow when the table gets
    // more entries.
    EXPECT_EQ(sizes[0], static_cast<int>(sizeof(sizes)));
    EXPECT_EQ(sizes[14], 587);
    EXPECT_EQ(sizes[41], 112);
}

TEST(Utilities, ProgramWideUserTexts) {
    // The initials are cut to three characters, not three bytes: in UTF-8 the Æ takes two, so a
    // cut by bytes would give "Æb".
    SetBrugerInitialer("ÆbleKage");
    EXPECT_EQ(BrugerInitialer(), "Æbl");
    SetBrugerNavn("Ærlig Øster");
    EXPECT_EQ(BrugerNavn(), "Ærlig Øster");
    SetBrugerInitialer("");
    SetBrugerNavn("");
    EXPECT_EQ(BrugerInitialer(), "");
}

TEST(Utilities, ScalingAndFieldTypes) {
    // The call stores the factor for the scaling functions and returns whether scaling is needed;
    // 96 is the unscaled case.
    EXPECT_FALSE(GetDpiFactor(96));
    EXPECT_EQ(DpiFactor(), 1.0);
    EXPECT_TRUE(GetDpiFactor(97));
    EXPECT_DOUBLE_EQ(DpiFactor(), 97 / 96.0);
    GetDpiFactor(120);
    // At 120 the factor is 1.25 and applies to the second argument. 300 becomes 375, below the
    // first argument, so 400 stands; 400 becomes 500, above 300, and wins.
    EXPECT_EQ(ScaleSizeByDpi(400, 300), 400);
    EXPECT_EQ(ScaleSizeByDpi(300, 400), 500);
    // Halves go to the even neighbour, so 2.5 goes down while 7.5 goes up.
    EXPECT_EQ(ScaleByDpi(2), 2); // 2.5 -> 2
    EXPECT_EQ(ScaleByDpi(6), 8); // 7.5 -> 8
    GetDpiFactor(96);
    auto num = PBNumEditTypeOf(4);
    // The length covers the separators too: 99,999,999.99 has 8 + 2 digits, two commas and a
    // point, 13 in all.
    EXPECT_EQ(std::tie(num.digits, num.decimals, num.maxLength), std::make_tuple(8, 2, 13));
    EXPECT_TRUE(PBNumEditTypeOf(36).isSigned);
    EXPECT_EQ(PBNumEditTypeOf(7).maxLength, 19);
    EXPECT_FALSE(PBNumEditTypeOf(8).known);
    auto pic = PictureFieldTypeOf(13);
    EXPECT_EQ(pic.mask, "iii,iii,iii,iii.ii");
    EXPECT_EQ(pic.decimalPlaces, 2);
    EXPECT_EQ(pic.maxLength, 18);
    EXPECT_EQ(PictureFieldTypeOf(1).mask, "XXXXXXXXXXXX");
    EXPECT_FALSE(PictureFieldTypeOf(1).rightAlign);
    EXPECT_EQ(PBEditTypeOf(0).maxLength, 3);
    EXPECT_EQ(CountDecimals("99,999,999.99"), 2);
    EXPECT_EQ(BoolText(true), "@@TRUE@@");
}

TEST(SystemInfo, VersionsAndFolders) {
    TMajorMinorReleaseBuild v;
    v.Major = 1;
    v.Minor = 20;
    v.Release = 1;
    v.Build = 22;
    EXPECT_EQ(v.ShortVersion(), "1.20");
    // The minor version is passed as text, hence %s, because its padding is special: 0 is written
    // "00", while 5 stays "5" and 20 stays "20".
    EXPECT_EQ(v.FormatVersion("%d.%s (build %d.%d)"), "1.20 (build 1.22)");
    v.Minor = 0;
    EXPECT_EQ(v.ShortVersion(), "1.00");
    v.Minor = 5;
    EXPECT_EQ(v.ShortVersion(), "1.5");
    EXPECT_EQ(GetVersionNumber(), "1.20");
    EXPECT_EQ(GetVersionText(), "1.20 (build 1.22)");
    EXPECT_EQ(GetBuildInfoStr(), "1.201 build 22");
    EXPECT_EQ(GetBuildInfoStr("/bin/sh"), "NA");
    EXPECT_EQ(GetWinVersionEx(), 10);

    SettingsEnv env;
    std::string file = (env.root / "fil").string();
    SettingsEnv::write(file, "x");
    // A plain file already bears the name, so no folder can be made.
    EXPECT_FALSE(MakeDir(file));
    // Writability is tested by really creating the folders and a file of the given name. The
    // checks below show that all of it is removed again, including folders made for the test.
    EXPECT_TRUE(CanWriteDir((env.root / "ny/under").string(), "$2$0$0$5$"));
    EXPECT_TRUE(CanWriteDir(env.root.string(), "$2$0$0$5$"));
    EXPECT_FALSE(fs::exists(env.root / "$2$0$0$5$"));
    EXPECT_FALSE(fs::exists(env.root / "ny"));
    std::vector<std::string> list{"x"};
    FindFilesInDir(env.root.string(), "*", true, list, false, false);
    EXPECT_EQ(list, std::vector<std::string>{"x"});
    list.clear();
    FindFilesInDir(env.root.string(), "FIL", false, list, false, true);
    EXPECT_EQ(list, std::vector<std::string>{file});
    EXPECT_EQ(GetShortPath("/kv/none"), "/kv/none");
    EXPECT_EQ(StripBackslash("C:\\Data\\ "), "C:\\Data");
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits(""));
    // The length 4 is needed: without it the string would end at the null character before
    // CutAtNullChar saw it.
    EXPECT_EQ(CutAtNullChar(std::string("ab\0c", 4)), "ab");
}

// VaelgBrugKundeliste decides whether the registry has a say. With 1 the INI value is just a
// default that the registry overrides; with 0 the INI value is final, so the true still stored in
// the registry no longer counts.
TEST(Utilities, CustomerListSwitch) {
    SettingsEnv env;
    EXPECT_TRUE(IsKundelisteUsed());
    std::string velkar = (env.root / "program/Indstillinger/Velkar.INI").string();
    SettingsEnv::write(velkar, "[Kundeliste]\r\nVaelgBrugKundeliste=1\r\nBrugKundeliste=0\r\n");
    EXPECT_FALSE(IsKundelisteUsed());
    WriteBoolToRegDB(0, GetCommonSettingsKey("Kundeliste"), "BrugKundeliste", true);
    EXPECT_TRUE(IsKundelisteUsed());
    SettingsEnv::write(velkar, "[Kundeliste]\r\nVaelgBrugKundeliste=0\r\nBrugKundeliste=0\r\n");
    EXPECT_FALSE(IsKundelisteUsed());
}

TEST(SingleInstance, ASecondStartEndsAtOnceWhileTheFirstRuns) {
    SettingsEnv env;
    const std::string probe = KURSVANG_PROBE;
    // The first instance says "held" once it holds the lock, and holds it
    // until its standard input closes.
    int toFirst[2];
    // Both pipes must exist before the fork so that parent and child share them: one ends the
    // first instance, the other reports that it is ready.
    int fromFirst[2];
    ASSERT_EQ(::pipe(toFirst), 0);
    ASSERT_EQ(::pipe(fromFirst), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::dup2(toFirst[0], 0);
        ::dup2(fromFirst[1], 1);
        // The originals are closed after being duplicated. If the child kept its own write end of
        // toFirst, its standard input would never reach its end and it would run forever.
        for (int fd : {toFirst[0], toFirst[1], fromFirst[0], fromFirst[1]})
            ::close(fd);
        ::execl(probe.c_str(), probe.c_str(), "hold", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toFirst[0]);
    ::close(fromFirst[1]);
    // Waits for its line, at most a minute: the machine may be busy.
    std::string said;
    pollfd line{fromFirst[0], POLLIN, 0};
    // Stops at the line end, when no data comes in time, or when the pipe closes. A probe that
    // fails to start thus shows up as a wrong text below instead of hanging the test.
    while (said.find('\n') == std::string::npos && ::poll(&line, 1, 60000) == 1) {
        char c = 0;
        if (::read(fromFirst[0], &c, 1) != 1)
            break;
        said += c;
    }
    EXPECT_EQ(said, "held\n");
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code.
    EXPECT_EQ(WEXITSTATUS(std::system((probe + " check").c_str())), 3); // second instance: ends at once
    ::close(toFirst[1]);
    // Closing the write end just above ends the input of the first instance. It must be waited for
    // before the last check, or its lock might still be held.
    int status = 0;
    ::waitpid(first, &status, 0);
    ::close(fromFirst[0]);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(WEXITSTATUS(std::system((probe + " check").c_str())), 0); // no stale lock
}
