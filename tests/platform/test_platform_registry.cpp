/*
 * Exercises the registry store, the single-instance guard, the home folder lookup and the process
 * helpers against real files and real child processes. The tests steer the code through
 * environment variables, so each one points them at a folder of its own before the first call that
 * depends on them, and a change in mid-test moves the store to another place. Registry tests write
 * through the static interface and read back through it, after a switch of folder or after other
 * processes have written. Since the environment belongs to the whole process, these tests cannot
 * run side by side as threads of one program.
 */
#include "kursvang/platform/home_folder.h"
#include "kursvang/platform/process.h"
#include "kursvang/platform/registry.h"
#include "kursvang/platform/single_instance.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kursvang::platform;
namespace fs = std::filesystem;

namespace {

// Gives each registry test an empty store: both roots are sent below one new temporary folder, so
// no test sees the user's real settings or the values of another test.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/kv-reg-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (dir_ / "machine").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

const std::string kKey = "Software\\Ostrim Zendrup\\Kursvang 2016\\Print";

} // namespace

TEST_F(RegistryTest, TypedValuesRoundTripThroughTheFile) {
    Registry::write(RegRoot::CurrentUser, kKey, "Navn", RegValue::ofText("Æble \"citat\" \\ og\nlinje"));
    Registry::write(RegRoot::CurrentUser, kKey, "Antal", RegValue::ofInt(-7));
    // The zero bytes at the front show that binary data keeps its full length and is not cut at
    // the first zero.
    Registry::write(RegRoot::CurrentUser, kKey, "Dato",
                    RegValue::ofBinary({0, 0, 0, 0, 0x80, 0xE4, 0xE4, 0x40}));
    // An empty name is a valid value name of its own, not a missing argument; it is read back
    // below.
    Registry::write(RegRoot::CurrentUser, kKey, "", RegValue::ofText("standard"));
    EXPECT_EQ(Registry::rootFile(RegRoot::CurrentUser), dir_ / "config/ostrim-zendrup/registry.ini");

    // A fresh parse (another process's view) gives the same values.
    fs::path copy = dir_ / "copy";
    ::setenv("XDG_CONFIG_HOME", copy.c_str(), 1);
    // The copy must lie at the same relative path as the original, because the store looks for it
    // there under the new configuration folder.
    fs::create_directories(copy / "ostrim-zendrup");
    fs::copy_file(dir_ / "config/ostrim-zendrup/registry.ini", copy / "ostrim-zendrup/registry.ini");
    // Written as "Navn" and read as "navn": value names are matched without regard to case, and so
    // is "ANTAL" below.
    EXPECT_EQ(Registry::read(RegRoot::CurrentUser, kKey, "navn")->text, "Æble \"citat\" \\ og\nlinje");
    EXPECT_EQ(Registry::read(RegRoot::CurrentUser, kKey, "ANTAL")->number, -7);
    EXPECT_EQ(Registry::read(RegRoot::CurrentUser, kKey, "Dato")->bytes,
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0x80, 0xE4, 0xE4, 0x40}));
    EXPECT_EQ(Registry::read(RegRoot::CurrentUser, kKey, "")->text, "standard");
    EXPECT_FALSE(Registry::read(RegRoot::CurrentUser, kKey, "Mangler"));
}

TEST_F(RegistryTest, KeysExistThroughTheirSubKeysAndDeleteWithThem) {
    Registry::write(RegRoot::CurrentUser, kKey, "A", RegValue::ofInt(1));
    EXPECT_TRUE(Registry::keyExists(RegRoot::CurrentUser, "Software\\Ostrim Zendrup"));
    EXPECT_TRUE(Registry::keyExists(RegRoot::CurrentUser, "software\\ostrim zendrup\\kursvang 2016\\"));
    // The text is a prefix of "Software\Ostrim Zendrup" but not a whole key name, so a match has
    // to end at a separator.
    EXPECT_FALSE(Registry::keyExists(RegRoot::CurrentUser, "Software\\Ostrim"));
    // Only the direct child is listed, in the case it was written with; "Print", one level deeper,
    // is not.
    EXPECT_EQ(Registry::subKeys(RegRoot::CurrentUser, "Software\\Ostrim Zendrup"),
              std::vector<std::string>{"Kursvang 2016"});
    // Nothing was written in this key itself. It exists only through "Print" below it, and
    // deleting it takes that key along, so the second delete finds nothing.
    EXPECT_TRUE(Registry::deleteKey(RegRoot::CurrentUser, "Software\\Ostrim Zendrup\\Kursvang 2016"));
    EXPECT_FALSE(Registry::keyExists(RegRoot::CurrentUser, kKey));
    EXPECT_FALSE(Registry::deleteKey(RegRoot::CurrentUser, kKey));
    EXPECT_FALSE(Registry::deleteValue(RegRoot::CurrentUser, kKey, "A"));
}

TEST_F(RegistryTest, RootsAreSeparateAndAnUnwritableRootRaises) {
    Registry::write(RegRoot::LocalMachine, kKey, "X", RegValue::ofInt(5));
    EXPECT_TRUE(Registry::valueExists(RegRoot::LocalMachine, kKey, "X"));
    EXPECT_FALSE(Registry::valueExists(RegRoot::CurrentUser, kKey, "X"));
    ::setenv("KURSVANG_MACHINE_DIR", "/dev/null/none", 1);
    EXPECT_FALSE(Registry::canWrite(RegRoot::LocalMachine));
    EXPECT_THROW(Registry::write(RegRoot::LocalMachine, kKey, "X", RegValue::ofInt(5)), RegistryIoError);
    // The value written at the start lies in the former folder, and the refused write must not
    // linger in memory as if it had been stored.
    EXPECT_FALSE(Registry::valueExists(RegRoot::LocalMachine, kKey, "X"));
}

TEST_F(RegistryTest, WritersInSeveralProcessesLoseNothing) {
    Registry::write(RegRoot::CurrentUser, kKey, "start", RegValue::ofInt(0)); // warm this process's cache
    std::vector<pid_t> children;
    for (int child = 0; child < 3; ++child) {
        pid_t pid = ::fork();
        // The child inherits the warmed cache, so its writes must take in what the others have put
        // in the file meanwhile. It leaves by _exit so that it does not go on to run the parent's
        // remaining tests.
        if (pid == 0) {
            for (int i = 0; i < 40; ++i)
                Registry::write(RegRoot::CurrentUser, kKey,
                                "v" + std::to_string(child) + "_" + std::to_string(i), RegValue::ofInt(i));
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Three children with 40 values each, plus "start": 3 * 40 + 1 = 121.
    EXPECT_EQ(Registry::valueNames(RegRoot::CurrentUser, kKey).size(), 121u);
    EXPECT_EQ(Registry::read(RegRoot::CurrentUser, kKey, "v2_39")->number, 39);
    // No temporary files are left beside the store.
    int files = 0;
    // The final dot in the prefix leaves out registry.ini itself, and the lock file is allowed to
    // stay; whatever else matches counts as one left over.
    for (const auto& e : fs::directory_iterator(dir_ / "config/ostrim-zendrup"))
        files +=
            e.path().filename().string().rfind("registry.ini.", 0) == 0 && e.path().extension() != ".lock";
    EXPECT_EQ(files, 0);
}

TEST_F(RegistryTest, CopyTreeCopiesValuesAndSubKeys) {
    Registry::write(RegRoot::CurrentUser, "Software\\Old\\Print", "A", RegValue::ofText("a"));
    Registry::write(RegRoot::CurrentUser, "Software\\Old", "B", RegValue::ofInt(2));
    // The target already holds a "B", so the copy has to overwrite it: 9 becomes 2.
    Registry::write(RegRoot::CurrentUser, "Software\\New", "B", RegValue::ofInt(9));
    EXPECT_TRUE(Registry::copyTree(RegRoot::CurrentUser, "Software\\Old", "Software\\New"));
    EXPECT_EQ(Registry::read(RegRoot::CurrentUser, "Software\\New\\Print", "A")->text, "a");
    EXPECT_EQ(Registry::read(RegRoot::CurrentUser, "Software\\New", "B")->number, 2);
    EXPECT_FALSE(Registry::copyTree(RegRoot::CurrentUser, "Software\\Missing", "Software\\New"));
}

TEST(SingleInstance, ASecondHolderIsRefusedUntilTheFirstEnds) {
    char tmpl[] = "/tmp/kv-run-XXXXXX";
    fs::path dir = ::mkdtemp(tmpl);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    {
        SingleInstanceLock first("KURSVANG TEST");
        ASSERT_TRUE(first.held());
        // Taken in the same process while the first is alive, so the guard must refuse by holder
        // and not by process. Both go at the end of the block, which frees the name for the
        // attempt after it.
        SingleInstanceLock second("KURSVANG TEST");
        EXPECT_FALSE(second.held());
        SingleInstanceLock other("ANDET PROGRAM");
        EXPECT_TRUE(other.held());
    }
    SingleInstanceLock again("KURSVANG TEST");
    EXPECT_TRUE(again.held());
    fs::remove_all(dir);
}

// A runtime folder that is no folder this user can write in (a file, a session
// that has gone) is passed over for the temporary folder: the guard still
// guards, and no instance is taken for a running one.
TEST(SingleInstance, AnUnusableRuntimeFolderGivesWayToTheTemporaryFolder) {
    char tmpl[] = "/tmp/kv-run-XXXXXX";
    const fs::path dir = ::mkdtemp(tmpl);
    // A plain file stands where the folder should be, so nothing can be created below it, whatever
    // rights the user has.
    std::ofstream(dir / "runfile") << "ingen mappe";
    ::setenv("XDG_RUNTIME_DIR", (dir / "runfile").c_str(), 1);
    ::setenv("TMPDIR", dir.c_str(), 1);
    {
        EXPECT_EQ(SingleInstanceLock::runtimeDir(), dir / ("kursvang-" + std::to_string(::getuid())));
        SingleInstanceLock first("KURSVANG TEST");
        EXPECT_TRUE(first.held());
        EXPECT_EQ(first.error(), 0);
        SingleInstanceLock second("KURSVANG TEST");
        EXPECT_FALSE(second.held());
        // Being refused because another holds the name is an ordinary answer, so no error is
        // reported with it.
        EXPECT_EQ(second.error(), 0);
    }
    ::unsetenv("TMPDIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(dir);
}

// The per-user files lie below $HOME; without it (or with it empty) below the
// home the user database gives, never below the working folder.
TEST(HomeFolder, HomeElseTheUserDatabasesNeverTheWorkingFolder) {
    const char* before = std::getenv("HOME");
    // Copied because the setenv calls below may invalidate the pointer that getenv gave.
    const std::string kept = before ? before : "";
    ::setenv("HOME", "/srv/kunder/", 1);
    EXPECT_EQ(HomeFolder(), "/srv/kunder");
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    for (const bool empty : {false, true}) {
        if (empty)
            ::setenv("HOME", "", 1);
        else
            ::unsetenv("HOME");
        // The expected path is normalised too, since the user database may hold it in another
        // spelling.
        EXPECT_EQ(HomeFolder(), fs::path(entry->pw_dir).lexically_normal().string()) << empty;
    }
    if (before)
        ::setenv("HOME", kept.c_str(), 1);
}

TEST(Process, CommandLineSplitsOnBlanksOutsideQuotes) {
    EXPECT_EQ(
        splitCommandLine("\"Tavlund.exe\" \"Software\\Ostrim Zendrup\\Ostrim:Kursvang 2016\" \"b c\""),
        (std::vector<std::string>{"Tavlund.exe", "Software\\Ostrim Zendrup\\Ostrim:Kursvang 2016", "b c"}));
    // Two blanks in a row separate only once, while an empty pair of quotes still yields an empty
    // argument.
    EXPECT_EQ(splitCommandLine("a  \"\" b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(Process, RunAndWaitReportsStatusAndMissingPrograms) {
    int pumps = 0;
    // With a pump interval of 20 ms, a sleep of 250 ms leaves time for about twelve calls; asking
    // for more than two leaves room for a loaded machine.
    auto status = runAndWait(
        {"sh", "-c", "sleep 0.25; exit 3"}, {}, [&] { ++pumps; }, std::chrono::milliseconds(20));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 3);
    EXPECT_GT(pumps, 2);
    // A program that cannot be found gives an empty result, distinct from any exit status.
    EXPECT_FALSE(runAndWait({"no-such-program-kursvang"}, {}));
    // A Windows-style name is found without its ".exe" ending, in the program folder first.
    char tmpl[] = "/tmp/kv-exe-XXXXXX";
    fs::path dir = ::mkdtemp(tmpl);
    std::ofstream(dir / "Tool") << "#!/bin/sh\nexit 0\n";
    // The execute permission is needed for the script to be run below.
    fs::permissions(dir / "Tool", fs::perms::owner_all);
    EXPECT_EQ(findExecutable("Tool.exe", dir), dir / "Tool");
    EXPECT_EQ(runAndWait({"Tool.exe"}, dir), 0);
    fs::remove_all(dir);
}
