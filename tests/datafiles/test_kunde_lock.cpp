// Lock files of customer files: two processes, stale lock files, one handle
// per lock path, deletion only by the holder, the warning texts and the
// NoLocking switch.

#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/test_support/case_names.h"
#include "settings_root.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

// A temporary folder with its own settings stores, so that no real settings
// are read or written.
class LockTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "data");
        SetNoLocking(false);
        MarkMainThread();
    }
    void TearDown() override { SetNoLocking(false); }
    std::string Lck(const std::string& nr) const { return (root_ / "data" / (nr + ".LCK")).string(); }

    testing_support::SettingsRoot settings_{"kv-locks"};
    const fs::path root_ = settings_.Path();
    ScriptedUserInterface ui_;
    ScopedUserInterface scope_{ui_};
};

// A child process that runs `body` and reports its result as exit status.
template <class Body>
int RunChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Signals between the test and a child through two pipes.
struct Handshake {
    int toParent[2];
    int toChild[2];
    Handshake() {
        EXPECT_EQ(::pipe(toParent), 0);
        EXPECT_EQ(::pipe(toChild), 0);
    }
    ~Handshake() {
        for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) {
            ::close(fd);
        }
    }
    static void Send(int fd, char c) { EXPECT_EQ(::write(fd, &c, 1), 1); }
    static char Receive(int fd) {
        char c = 0;
        return ::read(fd, &c, 1) == 1 ? c : 0;
    }
};

TEST_F(LockTest, SecondProcessCannotLockAHeldCustomer) {
    const std::string lck = Lck("12345");
    ASSERT_TRUE(LockKundeFil("12345", lck, false));
    EXPECT_TRUE(fs::exists(lck));
    // The child has its own lock table: what it inherited is the parent's.
    const int childResult = RunChild([&] {
        ScriptedUserInterface childUi;
        ScopedUserInterface childScope(childUi);
        const bool refused = !LockKundeFil("12345", lck, false);
        return refused && childUi.shown.size() == 1 &&
               childUi.shown[0].text ==
                   "Kunde nr. 12345 er optaget. Vælg en anden kunde, eller vent til kunden er ledig";
    });
    EXPECT_EQ(childResult, 0);
    UnlockKundeFil(lck);
    EXPECT_FALSE(fs::exists(lck));
    EXPECT_EQ(RunChild([&] {
                  const bool ok = LockKundeFil("12345", lck, false);
                  UnlockKundeFil(lck);
                  return ok;
              }),
              0);
}

TEST_F(LockTest, LockHeldByAnotherProcessIsRefusedAndNeverDeleted) {
    const std::string lck = Lck("777");
    Handshake hs;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool ok = LockKundeFil("777", lck, false);
        Handshake::Send(hs.toParent[1], ok ? 'L' : 'F');
        Handshake::Receive(hs.toChild[0]); // hold until told to end
        ::_exit(0);                        // ends without releasing: a stale lock file stays
    }
    ASSERT_EQ(Handshake::Receive(hs.toParent[0]), 'L');
    EXPECT_FALSE(LockKundeFil("777", lck, true));
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].text, "Kunde nr. 777 er optaget - filerne bliver ikke slettet ");
    EXPECT_EQ(ui_.shown[0].type, MsgDlgType::Warning);
    // Not ours: an unlock must neither delete it nor break the holder's lock.
    UnlockKundeFil(lck);
    EXPECT_TRUE(fs::exists(lck));
    EXPECT_FALSE(LockKundeFil("777", lck, false));

    Handshake::Send(hs.toChild[1], 'x');
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The holder ended without releasing: its lock file is stale and is taken over.
    ASSERT_TRUE(fs::exists(lck));
    EXPECT_TRUE(LockKundeFil("777", lck, false));
    EXPECT_TRUE(HoldsKundeLock(lck));
    UnlockKundeFil(lck);
    EXPECT_FALSE(fs::exists(lck));
}

TEST_F(LockTest, StaleLockFileOnDiskIsTakenOver) {
    const std::string lck = Lck("4711");
    std::ofstream(lck) << "left behind";
    EXPECT_TRUE(LockKundeFil("4711", lck, false));
    EXPECT_EQ(fs::file_size(lck), 0u); // the lock file is emptied once held
    EXPECT_TRUE(ui_.shown.empty());
    UnlockKundeFil(lck);
}

TEST_F(LockTest, OneHandlePerLockPath) {
    const std::string a = Lck("100");
    const std::string b = Lck("200");
    ASSERT_TRUE(LockKundeFil("100", a, false));
    ASSERT_TRUE(LockKundeFil("200", b, true));
    EXPECT_EQ(HeldKundeLockCount(), 2);
    // Releasing the first keeps the second held, in this process and for others.
    UnlockKundeFil(a);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(HoldsKundeLock(b));
    EXPECT_EQ(RunChild([&] { return !LockKundeFil("200", b, false) && LockKundeFil("100", a, false); }), 0);
    UnlockKundeFil(b);
    EXPECT_EQ(HeldKundeLockCount(), 0);
}

TEST_F(LockTest, HeldLockIsNotGrantedTwice) {
    const std::string lck = Lck("55");
    ASSERT_TRUE(LockKundeFil("55", lck, false));
    EXPECT_FALSE(LockKundeFil("55", lck, false));
    EXPECT_EQ(ui_.shown.size(), 1u);
    // The first lock is still the one held, and the unlock releases it.
    EXPECT_TRUE(HoldsKundeLock(lck));
    EXPECT_EQ(RunChild([&] { return !LockKundeFil("55", lck, false); }), 0);
    UnlockKundeFil(lck);
    EXPECT_FALSE(HoldsKundeLock(lck));
    EXPECT_TRUE(LockKundeFil("55", (root_ / "data/../data/55.LCK").string(), false));
    EXPECT_TRUE(HoldsKundeLock(lck)); // the same path written another way
    UnlockKundeFil(lck);
}

TEST_F(LockTest, ReleasedAndRetakenLockNamesTheFileAtThePath) {
    const std::string lck = Lck("9");
    ASSERT_TRUE(LockKundeFil("9", lck, false));
    UnlockKundeFil(lck);
    ASSERT_TRUE(LockKundeFil("9", lck, false));
    struct stat st {};
    EXPECT_EQ(::stat(lck.c_str(), &st), 0);
    EXPECT_EQ(RunChild([&] { return !LockKundeFil("9", lck, false); }), 0);
    UnlockKundeFil(lck);
}

TEST_F(LockTest, CasesThatNeedNoLock) {
    // Lock-wanted false, NoLocking, diskette drives: true, and no file made.
    EXPECT_TRUE(LockKundeFil("1", Lck("1"), false, false));
    EXPECT_FALSE(fs::exists(Lck("1")));
    EXPECT_TRUE(LockKundeFil("1", "a:\\KUNDER\\1.LCK", false));
    EXPECT_TRUE(LockKundeFil("1", "B:/1.LCK", false));
    EXPECT_EQ(HeldKundeLockCount(), 0);
    // Only mode 2 is a lock request.
    EXPECT_FALSE(LockKundeFil("1", Lck("1"), false, true, 1));
    EXPECT_FALSE(fs::exists(Lck("1")));

    SetNoLocking(true);
    EXPECT_TRUE(LockKundeFil("1", Lck("1"), false));
    EXPECT_FALSE(fs::exists(Lck("1")));
    std::ofstream(Lck("2")) << "";
    UnlockKundeFil(Lck("2"));
    EXPECT_TRUE(fs::exists(Lck("2")));
    EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(LockTest, NoLockingIsTheInverseOfCheckLock) {
    InitNoLocking();
    EXPECT_FALSE(NoLocking()); // default: locking on
    const std::string ini = WindowsDirSlash() + ExeIniFileName();
    IniWriteBool(ini, "Multiuser", "CheckLock", false);
    InitNoLocking();
    EXPECT_TRUE(NoLocking());
    // The registry wins over the INI file.
    WriteBoolToRegDB(0, GetRegDBPath("Multiuser"), "CheckLock", true);
    InitNoLocking();
    EXPECT_FALSE(NoLocking());
}

TEST_F(LockTest, RefusalTexts) {
    const std::string lck = Lck("12345");
    std::ofstream(lck) << "";
    EXPECT_EQ(KundeLockRefusedText("12345", lck, true),
              "Kunde nr. 12345 er optaget - filerne bliver ikke slettet ");
    EXPECT_EQ(KundeLockRefusedText("12345", lck, false),
              "Kunde nr. 12345 er optaget. Vælg en anden kunde, eller vent til kunden er ledig");
    // A lock file that could not even be made on a local disk: still "optaget".
    EXPECT_EQ(KundeLockRefusedText("123456789", Lck("123456789"), false),
              "Kunde nr. 123456789 er optaget. Vælg en anden kunde, eller vent til kunden er ledig");
}

TEST_F(LockTest, LockFileNames) {
    EXPECT_EQ(KundeLockFileName("/data/12345.6D1"), "/data/12345.LCK");
    EXPECT_EQ(KundeLockFileName("12345.6D1"), "12345.LCK");
}

struct StripCase {
    const char* in;
    const char* out;
};

void PrintTo(const StripCase& c, std::ostream* os) {
    *os << '"' << c.in << '"';
}

class StripBackslashKundeTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripBackslashKundeTest, Strips) {
    EXPECT_EQ(StripBackslashKunde(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Paths, StripBackslashKundeTest,
                         ::testing::Values(StripCase{" C:\\data\\ ", "C:\\data"}, StripCase{"C:\\", "C:"},
                                           StripCase{"\tC:\\data\\\\\r\n", "C:\\data\\"},
                                           StripCase{"/home/a/data/", "/home/a/data"}, StripCase{"/", "/"},
                                           StripCase{"  ", ""}, StripCase{"C:\\data", "C:\\data"}),
                         ::kursvang::test_support::ReadableName());

} // namespace
} // namespace kursvang
