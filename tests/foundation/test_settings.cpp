/*
 * Checks how settings are stored and found across the registry, INI files and an older settings
 * key, each test in its own temporary environment. The readers ask the registry first, then an INI
 * file, then use the caller's default; the writers store in the registry and may mirror the value
 * into an INI file. Failures are provoked with paths below /dev/null, where no folder can be
 * created, and with a lock held on the settings file. What the user would see or find in the log
 * is collected by a scripted user interface. The last tests cover migration, done by a separate
 * copy program.
 */
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_plumbing.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/registry.h"
#include "kursvang/platform/shared_file_waits.h"
#include "settings_test_env.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

using namespace kursvang;
using kursvang::test::SettingsEnv;

namespace {

// env is declared first, so the temporary folders exist before anything else uses them and are
// removed last. scoped refers to ui and must come after it.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        // The title is part of the registry keys, so the keys expected in these tests depend on
        // it.
        SetApplicationTitle("Kursvang 2016");
        ini = env.windows() + "/QwDATA.INI";
    }
    SettingsEnv env;
    ScriptedUserInterface ui;
    ScopedUserInterface scoped{ui};
    std::string ini;
};

} // namespace

// The first argument selects the scope: 0 is common to all programs, 1 belongs to the current
// application title, 2 to the program named in the second argument, and 3 is the common key of
// that named family. Scopes 0 and 1 ignore the name; an unknown scope gives an empty key.
TEST_F(Settings, KeysOfTheFourScopes) {
    EXPECT_EQ(GetSettingsKey(0, "X", "Print"), "Software\\Ostrim Zendrup\\Fælles indstillinger\\Print");
    EXPECT_EQ(GetSettingsKey(1, "X", "Print"), "Software\\Ostrim Zendrup\\Kursvang 2016\\Print");
    EXPECT_EQ(GetSettingsKey(2, "Skat 2016", "Print"), "Software\\Ostrim Zendrup\\Skat 2016\\Print");
    EXPECT_EQ(GetSettingsKey(3, "Velkar", "Print"),
              "Software\\Ostrim Zendrup\\Velkar Fælles indstillinger\\Print");
    EXPECT_EQ(GetSettingsKey(4, "X", "Print"), "");
    EXPECT_EQ(GetDialogPosKey("fKunde"), "Software\\Ostrim Zendrup\\Kursvang 2016\\DialogPos\\fKunde");
    EXPECT_EQ(GetRegDBPath("Print"), "Software\\Ostrim Zendrup\\Kursvang 2016\\Print");
}

TEST_F(Settings, RegistryWinsOverIniAndRootsAreSeparate) {
    SettingsEnv::write(ini, "[QwPath]\r\nQwSti = C:\\Gammel \r\nAntal=12\r\n");
    // Section and key are found without regard to case, and the blanks around the key and the
    // value in the file are dropped.
    EXPECT_EQ(ReadStrSetting(0, "", 0, "Sti", "Data", ini, "qwpath", "QWSTI", false, "def"), "C:\\Gammel");
    WriteStrToRegDB(0, GetCommonSettingsKey("Sti"), "Data", "/data/ny");
    // The INI file still holds the old folder, so getting the new one shows that the registry is
    // asked first.
    EXPECT_EQ(ReadStrSetting(0, "", 0, "Sti", "Data", ini, "QwPath", "QwSti", false, "def"), "/data/ny");
    // Machine-wide values are read from their own root only.
    WriteIntToRegDB(1, GetCommonSettingsKey("Sti"), "Antal", 7);
    // The first argument is the root. The 7 was stored under root 1, so the same read under root 0
    // passes it by and finds the 12 of the INI file.
    EXPECT_EQ(ReadIntSetting(1, "", 0, "Sti", "Antal", ini, "QwPath", "Antal", false, 0), 7);
    EXPECT_EQ(ReadIntSetting(0, "", 0, "Sti", "Antal", ini, "QwPath", "Antal", false, 0), 12);
    // An empty INI name skips that step, which leaves the caller's default.
    EXPECT_EQ(ReadIntSetting(0, "", 0, "Sti", "Antal", "", "QwPath", "Antal", false, 99), 99);
    EXPECT_TRUE(ReadBoolSetting(0, "", 0, "Sti", "Flag", "", "", "", false, true));
}

// The flag after the INI names asks for the value to be removed from the file. It must reach the
// registry before that, or a failure in between would lose it.
TEST_F(Settings, RemoveFromIniMovesAnIniOnlyValueIntoTheRegistryFirst) {
    SettingsEnv::write(ini, "[QwPath]\r\nQwSti=D:\\KUNDER\r\n[Andet]\r\nA=1\r\n");
    EXPECT_EQ(ReadStrSetting(0, "", 0, "Sti", "Data", ini, "QwPath", "QwSti", true, ""), "D:\\KUNDER");
    // The value now lives in the registry, and the emptied section is gone.
    EXPECT_EQ(ReadStrFromRegDB(0, GetCommonSettingsKey("Sti"), "Data", ""), "D:\\KUNDER");
    EXPECT_EQ(SettingsEnv::read(ini), "[Andet]\r\nA=1\r\n");
    // The INI file no longer has the value, so this second read is answered by the registry.
    EXPECT_EQ(ReadStrSetting(0, "", 0, "Sti", "Data", ini, "QwPath", "QwSti", true, ""), "D:\\KUNDER");

    // A registry that cannot take the value leaves it in the INI file.
    SettingsEnv::write(ini, "[QwPath]\r\nQwSti=E:\\DATA\r\n");
    ::setenv("KURSVANG_MACHINE_DIR", "/dev/null/none", 1);
    // The machine-wide store now lies below /dev/null and can't be written. The caller still gets
    // the value, and the INI file stays its one home.
    EXPECT_EQ(ReadStrSetting(1, "", 0, "Sti", "Data", ini, "QwPath", "QwSti", true, ""), "E:\\DATA");
    EXPECT_EQ(IniReadString(ini, "QwPath", "QwSti", ""), "E:\\DATA");
}

TEST_F(Settings, WritersMirrorIntoIniOnlyWhenTheValueDiffers) {
    SettingsEnv::write(ini, "[QwPath]\r\nQwSti=/same\r\n");
    // The inode tells whether the file was replaced by a new one, which comparing the content
    // could not show when the value is the same.
    struct stat before {};
    ::stat(ini.c_str(), &before);
    // Both flags are passed by reference through a series of writes: warned remembers that the
    // user was told, and ok turns false when a write fails.
    bool warned = false, ok = true;
    WriteStrSetting(true, 0, "", 0, "Sti", "Data", false, ini, "QwPath", "QwSti", "/same", warned, ok);
    struct stat after {};
    ::stat(ini.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino); // not rewritten
    EXPECT_TRUE(ok);
    WriteBoolSetting(true, 0, "", 0, "Sti", "Flag", false, ini, "QwPath", "Flag", true, warned, ok);
    // Scope 1 puts the value under the application title, so it is read back below with
    // GetRegDBPath and not with the common key.
    WriteIntSetting(true, 0, "", 1, "Sti", "Tal", false, ini, "QwPath", "Tal", -5, warned, ok);
    // New keys are added at the end of the section, and true is written as 1.
    EXPECT_EQ(SettingsEnv::read(ini), "[QwPath]\r\nQwSti=/same\r\nFlag=1\r\nTal=-5\r\n");
    EXPECT_TRUE(ReadBoolFromRegDB(0, GetCommonSettingsKey("Sti"), "Flag", false));
    EXPECT_EQ(ReadIntFromRegDB(0, GetRegDBPath("Sti"), "Tal", 0), -5);
    EXPECT_TRUE(ui.shown.empty());
}

// A failed INI write must not stop the registry write, and a series of failures may show one
// warning at most.
TEST_F(Settings, FailingIniWritesWarnOncePerSeriesAfterTheRegistryWrite) {
    const std::string bad = "/dev/null/none/QwDATA.INI";
    bool warned = false, ok = true;
    WriteBoolSetting(true, 0, "", 0, "Sti", "Flag", false, bad, "QwPath", "Flag", true, warned, ok);
    // warned is already true from the call above, so this second failure opens no further box.
    WriteStrSetting(true, 0, "", 0, "Sti", "Data", false, bad, "QwPath", "QwSti", "/ny", warned, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(warned);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].type, MsgDlgType::Warning);
    // The warning names the first value that failed. It shows the boolean as 0 and -1, although
    // the INI file would hold 1 for true.
    EXPECT_EQ(ui.shown[0].text,
              "Programmet har forsøgt at ændre\r\n\r\nFeltet: Flag\r\nI section: QwPath\r\n"
              "I filen: " +
                  bad +
                  "\r\nFra: 0\r\nTil: -1\r\n\r\n"
                  "Pga. manglende adgang til filen kunne ændringen ikke gennemføres.\r\n"
                  "Ændringen bør foretages af en bruger med administrator-rettigheder.\r\n");
    // The value of the second, silent failure still reached the registry.
    EXPECT_EQ(ReadStrFromRegDB(0, GetCommonSettingsKey("Sti"), "Data", ""), "/ny");
}

TEST_F(Settings, IniFilesKeepLongTextsAndWindows1252) {
    // The path is 162 characters long and must come back uncut.
    std::string longPath = "/srv/" + std::string(150, 'x') + "/Kunder";
    IniWriteString(ini, "QwPath", "QwSti", longPath);
    IniWriteString(ini, "Navne", "By", "Århus Ø");
    EXPECT_EQ(IniReadString(ini, "QwPath", "QwSti", ""), longPath);
    EXPECT_EQ(IniReadString(ini, "navne", "by", ""), "Århus Ø");
    // In memory the text is UTF-8, but the file holds Windows-1252, where Å and Ø take one byte
    // each. Other programs that read the file depend on this.
    EXPECT_NE(SettingsEnv::read(ini).find("By=\xC5rhus \xD8"), std::string::npos); // bytes on disk
    // The text is no number, so the caller's default 4 comes back.
    EXPECT_EQ(IniReadInteger(ini, "QwPath", "QwSti", 4), 4);
    IniEraseSection(ini, "QwPath");
    EXPECT_EQ(IniReadString(ini, "QwPath", "QwSti", "weg"), "weg");
    // The default INI file is the program's own in the Windows folder, created when missing.
    EXPECT_EQ(DefaultIniName(), env.windows() + "/" + ExeIniFileName());
    EXPECT_TRUE(std::filesystem::exists(DefaultIniName()));
}

// Files written by hand or by other programs: every line end, the last line
// without one, comments, quotes that keep their blanks, and section and key
// names matched without regard to case, Danish letters too.
TEST_F(Settings, IniReadsFilesAsOtherProgramsWriteThem) {
    struct Case {
        const char* name;
        std::string bytes; // Windows-1252, as on disk
        const char* section;
        const char* key;
        const char* expected; // "-" when absent
    };
    // The Danish key is split into two literals because a "b" right after \xF8 would be read as
    // part of the hex escape. "@" and "`" differ by the same single bit as an upper and a lower
    // case letter, so a comparison that simply ignored that bit would wrongly treat the two names
    // as equal.
    const std::vector<Case> cases = {
        {"crlf", "[Sti]\r\nData=/srv/a\r\nProgram=/opt\r\n", "Sti", "Program", "/opt"},
        {"lf", "[Sti]\nData=/srv/a\nProgram=/opt\n", "Sti", "Data", "/srv/a"},
        {"last line without end", "[Sti]\r\nData=/srv/a", "Sti", "Data", "/srv/a"},
        {"last line ends in cr", "[Sti]\nData=/srv/a\r", "Sti", "Data", "/srv/a"},
        {"blanks around", "  [ Sti ]  \r\n  Data  =  /srv/a  \r\n", "Sti", "Data", "/srv/a"},
        {"empty and cr-only lines", "\r\n\r\n[Sti]\r\n\r\n\r\nData=x\r\n", "Sti", "Data", "x"},
        {"comment", "[Sti]\r\n;Data=gammel\r\n", "Sti", "Data", "-"},
        {"double quotes keep blanks", "[Sti]\r\nData=\"  a b  \"\r\n", "Sti", "Data", "  a b  "},
        {"single quotes keep blanks", "[Sti]\r\nData= ' a ' \r\n", "Sti", "Data", " a "},
        {"unmatched quote stays", "[Sti]\r\nData=\"a\r\n", "Sti", "Data", "\"a"},
        {"ascii case", "[PATHSETTING]\r\nsystem=/demo\r\n", "PathSetting", "System", "/demo"},
        {"danish case",
         "[\xC6r\xF8]\r\nK\xF8"
         "b=1\r\n",
         "æRØ", "KØB", "1"},
        {"letters differ", "[Sti]\r\nDat@=x\r\n", "Sti", "Dat`", "-"},
        {"next section ends it", "[Sti]\r\n[Andet]\r\nData=x\r\n", "Sti", "Data", "-"},
        {"value with equals", "[Sti]\nData=a=b\n", "Sti", "Data", "a=b"},
    };
    for (const Case& c : cases) {
        SettingsEnv::write(ini, c.bytes);
        EXPECT_EQ(IniReadString(ini, c.section, c.key, "-"), c.expected) << c.name;
        // The expected "-" doubles as the mark for a missing value, so the existence test has to
        // agree with it in each case.
        EXPECT_EQ(IniValueExists(ini, c.section, c.key), std::string(c.expected) != "-") << c.name;
    }
    SettingsEnv::write(ini, "[Sti]\nData=1\n;Skjult=2\nProgram=3");
    // The commented key is left out, while the last line counts although it has no line end.
    EXPECT_EQ(IniReadSection(ini, "sti"), (std::vector<std::string>{"Data", "Program"}));
}

// A write reads the whole file, changes one value and writes the file back. Without a lock held
// across these steps, two processes could start from the same content and the later one would drop
// the other's key.
TEST_F(Settings, IniWritersInSeveralProcessesLoseNothing) {
    IniWriteString(ini, "QwPath", "Start", "1");
    std::vector<pid_t> children;
    for (int child = 0; child < 3; ++child) {
        pid_t pid = ::fork();
        if (pid == 0) {
            // The child leaves through _exit so that it does not run the destructors and exit
            // handlers inherited from the test, which belong to the parent.
            for (int i = 0; i < 15; ++i)
                IniWriteInteger(ini, "QwPath", "K" + std::to_string(child) + "_" + std::to_string(i), i);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Three children with 15 keys each, plus the Start key, make 46.
    EXPECT_EQ(IniReadSection(ini, "QwPath").size(), 46u);
}

TEST_F(Settings, ProgramWideReadersFallBackToTheLegacyIni) {
    std::string legacy = env.windows() + "/VelkarANL16.ini";
    // The fallback file is global to the process and is cleared again at the end of the test.
    SetAppIniName(legacy);
    SettingsEnv::write(legacy,
                       "[Print]\r\nKopier=3\r\nVis=1\r\nNavn=Ib\r\nDato=05.03.2016\r\nKort=5.3.16\r\n");
    EXPECT_EQ(ReadAppInt(0, "Print", "Kopier", 0), 3);
    EXPECT_TRUE(ReadAppBool(0, "Print", "Vis", false));
    EXPECT_EQ(ReadAppStr(0, "Print", "Navn", ""), "Ib");
    // The text is read as day, month, year, so 05.03.2016 is the fifth of March.
    EXPECT_EQ(ReadAppDate(0, "Print", "Dato", 1), EncodeDate(2016, 3, 5));
    // A missing or short date text gives the caller's default, not 0.
    EXPECT_EQ(ReadAppDate(0, "Print", "Mangler", 42000), 42000);
    // 5.3.16 lacks the leading zeros and the century, so it counts as unreadable and is not
    // guessed at.
    EXPECT_EQ(ReadAppDate(0, "Print", "Kort", 42000), 42000);
    WriteIntToRegDB(0, GetRegDBPath("Print"), "Kopier", 8);
    WriteDateToRegDB(0, GetRegDBPath("Print"), "Dato", 42500.25);
    EXPECT_EQ(ReadAppInt(0, "Print", "Kopier", 0), 8);
    // The fraction of a day must survive the round trip through the registry, not just the date.
    EXPECT_EQ(ReadAppDate(0, "Print", "Dato", 0), 42500.25);
    SetAppIniName("");
}

TEST_F(Settings, RegistryErrorsCarryTheRoutineName) {
    ::setenv("KURSVANG_MACHINE_DIR", "/dev/null/none", 1);
    try {
        WriteIntToRegDB(1, "Software\\X", "A", 1);
        FAIL();
    } catch (const ERegistryException& e) {
        // The exception carries a fixed text with the name of the routine; the actual cause is
        // left to the log.
        EXPECT_STREQ(e.what(), "SysRegi.WriteIntToRegDB: \"Registry\" not assigned.");
    }
    // What the store itself said (its folder and why) goes to the text log.
    ASSERT_EQ(ui.logged.size(), 1u);
    EXPECT_EQ(ui.logged[0].rfind("Indstillingen A kunne ikke gemmes: ", 0), 0u) << ui.logged[0];
    EXPECT_NE(ui.logged[0].find("/dev/null/none"), std::string::npos) << ui.logged[0];
    // A failing or missing read is answered with false and does not throw, unlike the write above.
    EXPECT_FALSE(GetRegDB(1, "Software\\X", "A", 0));
    EXPECT_FALSE(GetRegDB(0, "Software\\X", "A", 1));
    WriteStrToRegDB(0, "Software\\X", "A", "a");
    EXPECT_TRUE(GetRegDB(0, "Software\\X", "A", 1));
    EXPECT_TRUE(DeleteRegDBValue(0, "Software\\X", "A"));
    // Deleting the last value leaves its key in place; the key has to be deleted by its own call.
    EXPECT_TRUE(RegDBKeyExists(0, "Software\\X"));
    EXPECT_TRUE(DeleteRegDBKey(0, "Software\\X"));
    EXPECT_FALSE(RegDBKeyExists(0, "Software\\X"));
}

// A settings file another program holds longer than a run may wait costs the run its settings, never its
// work: each writer returns as if it had saved, the text log names what was not saved, no box is shown, and
// the next run saves.
TEST_F(Settings, ASettingsFileHeldLongerThanTheRunMayWaitIsNotedAndTheWritersGoOn) {
    const std::string store = platform::Registry::rootFile(platform::RegRoot::CurrentUser).string();
    // This write makes sure that the store exists before it is locked, and gives the delete below
    // something to fail on.
    WriteStrToRegDB(0, "Software\\X", "Gammel", "g");
    test_support::HeldFileLock holder(store);
    ASSERT_TRUE(holder.Held());
    {
        // The 200 milliseconds are the limit for the run, so the test stays short although the
        // lock is not released in the meantime.
        platform::SharedFileWaits waits(std::chrono::milliseconds(200));
        const platform::ScopedSharedFileWaits run(waits);
        EXPECT_NO_THROW(WriteStrToRegDB(0, "Software\\X", "A", "a"));
        EXPECT_NO_THROW(WriteIntToRegDB(0, "Software\\X", "B", 1));
        // The delete has a result, so it reports false where the writers return as if nothing had
        // happened.
        EXPECT_FALSE(DeleteRegDBValue(0, "Software\\X", "Gammel"));
        // Once the run gave one up, a file no one holds is not written either.
        EXPECT_NO_THROW(IniWriteString(ini, "Print", "Navn", "Ib"));
    }
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    // Four calls were refused, and each left one line, in the order of the calls.
    ASSERT_EQ(ui.logged.size(), 4u);
    EXPECT_EQ(ui.logged[0].rfind("Indstillingen A blev ikke gemt: Filen " + store +
                                     " kan ikke ændres, fordi et andet program er i gang med at ændre den.",
                                 0),
              0u)
        << ui.logged[0];
    EXPECT_EQ(ui.logged[1].rfind("Indstillingen B blev ikke gemt: ", 0), 0u) << ui.logged[1];
    EXPECT_EQ(ui.logged[2].rfind("Indstillingen Gammel blev ikke slettet: ", 0), 0u) << ui.logged[2];
    EXPECT_EQ(ui.logged[3].rfind("Indstillingen [Print] Navn i " + ini + " blev ikke gemt: ", 0), 0u)
        << ui.logged[3];
    // The lock is still held here, so these checks also show that reading does not need it.
    // Neither the new value nor the delete took effect.
    EXPECT_FALSE(RegDBValueExists(0, "Software\\X", "A"));
    EXPECT_EQ(ReadStrFromRegDB(0, "Software\\X", "Gammel", ""), "g");
    EXPECT_FALSE(IniValueExists(ini, "Print", "Navn"));
    holder.Release();
    // The first object has given up for good, so a new one stands for the next run and lets the
    // writers try again.
    platform::SharedFileWaits next(std::chrono::milliseconds(200));
    const platform::ScopedSharedFileWaits run(next);
    WriteStrToRegDB(0, "Software\\X", "A", "a");
    IniWriteString(ini, "Print", "Navn", "Ib");
    EXPECT_EQ(ReadStrFromRegDB(0, "Software\\X", "A", ""), "a");
    EXPECT_EQ(IniReadString(ini, "Print", "Navn", ""), "Ib");
}

// Migration through the settings-copy program: a stand-in that records its
// arguments shows when and how it is started; the real one copies the values.
TEST_F(Settings, MigrationStartsTheCopyProgramOnlyWhenOnlyTheOldKeyExists) {
    std::string program = (env.root / "program").string();
    std::string record = (env.root / "args.txt").string();
    // The script appends one argument to a line and ends each start with "---", so the record
    // shows the arguments, their order and how often it was started.
    SettingsEnv::write(env.root / "program/Tavlund", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> " +
                                                         record + "; done\necho --- >> " + record + "\n");
    // Without permission to execute, the script could not be started and the record would stay
    // missing for the wrong reason.
    std::filesystem::permissions(env.root / "program/Tavlund", std::filesystem::perms::owner_all);

    MigrateSettings(); // neither key
    EXPECT_FALSE(std::filesystem::exists(record));
    // A value below the old key is enough to make that key exist, while the new one is still
    // missing.
    WriteStrToRegDB(0, std::string(kOldSettingsKey) + "\\Print", "Printer", "PDF");
    MigrateSettings();
    EXPECT_EQ(
        SettingsEnv::read(record),
        "Software\\Ostrim Zendrup\\Ostrim:Kursvang 2016\nSoftware\\Ostrim Zendrup\\Kursvang 2016\n---\n");
    // Both keys contain blanks, so they are quoted to arrive as one argument each, as the two
    // lines in the record confirm.
    EXPECT_EQ(MigrationCommandLine(), "\"Tavlund.exe\" \"Software\\Ostrim Zendrup\\Ostrim:Kursvang 2016\" "
                                      "\"Software\\Ostrim Zendrup\\Kursvang 2016\"");
    WriteStrToRegDB(0, std::string(kNewSettingsKey) + "\\Print", "X", "x");
    // The record of the first start has to go, or the check below could not tell whether a second
    // one took place.
    std::filesystem::remove(record);
    MigrateSettings(); // both keys
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(Settings, TheRealCopyProgramCopiesTheOldSettings) {
    // Points to the folder where the build put the copy program, so MigrateSettings starts that
    // one and not a script.
    SetProgramFolder(KURSVANG_TAVLUND_DIR);
    WriteStrToRegDB(0, std::string(kOldSettingsKey) + "\\Print", "Printer", "PDF");
    // An integer in a deeper key checks that the copy keeps the type of a value and goes down
    // through the levels.
    WriteIntToRegDB(0, std::string(kOldSettingsKey) + "\\DialogPos\\fKunde", "FormXPos", 40);
    MigrateSettings();
    EXPECT_EQ(ReadStrFromRegDB(0, std::string(kNewSettingsKey) + "\\Print", "Printer", ""), "PDF");
    EXPECT_EQ(ReadIntFromRegDB(0, std::string(kNewSettingsKey) + "\\DialogPos\\fKunde", "FormXPos", 0), 40);
    // The program folder is global to the process, so it is cleared for the tests that follow.
    SetProgramFolder("");
}
