#include "kursvang/platform/atomic_file.h"
#include "kursvang/platform/file_lock.h"
#include "kursvang/platform/shared_file_waits.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <new>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kursvang::platform;
using kursvang::test_support::HeldFileLock;
using kursvang::test_support::ReadWholeFile;
using kursvang::test_support::RunTogether;
using kursvang::test_support::StressRounds;
using kursvang::test_support::TempDir;
using kursvang::test_support::WriteWholeFile;

namespace {

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::set<std::string> WorkFilesIn(const TempDir& dir) {
    std::set<std::string> found;
    for (const auto& name : dir.Entries()) {
        if (name.find(kWorkFileMark) != std::string::npos) {
            found.insert(name);
        }
    }
    return found;
}

// A writer that died leaves its work file of `target` behind: one is made in
// a child process that ends at once, as a killed program would.
void LeaveOrphanWorkFile(const std::string& target) {
    const auto codes = RunTogether(1, [&](int) {
        int err = 0;
        WorkFile w = WorkFile::Create(target, "", err);
        ::_exit(w.IsOpen() ? 0 : 1);
        return 0;
    });
    ASSERT_EQ(codes[0], 0);
}

} // namespace

TEST(AtomicFile, ReplacementKeepsTheTargetsPermissions) {
    TempDir dir("kv-atomic");
    const std::string file = dir.File("settings.ini");
    WriteWholeFile(file, "old");
    ::chmod(file.c_str(), 0600);
    ASSERT_TRUE(writeFileAtomically(file, "new"));
    EXPECT_EQ(ReadWholeFile(file), "new");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_TRUE(WorkFilesIn(dir).empty());
}

TEST(AtomicFile, WorkFilesAreNamedHeldAndGetTheTargetsPermissions) {
    TempDir dir("kv-atomic");
    const std::string target = dir.File("12345.6D1");
    WriteWholeFile(target, "data");
    ::chmod(target.c_str(), 0640);
    int err = 0;
    WorkFile work = WorkFile::Create(target, "new", err);
    ASSERT_TRUE(work.IsOpen()) << err;
    EXPECT_EQ(work.Path().rfind(target + kWorkFileMark + "new", 0), 0u) << work.Path();
    EXPECT_EQ(ModeOf(work.Path()), 0640u);
    // A living writer's work file is never taken for an orphan.
    EXPECT_EQ(RemoveOrphanWorkFiles(target), 0);
    EXPECT_TRUE(std::filesystem::exists(work.Path()));
    ASSERT_EQ(::write(work.Fd(), "new data", 8), 8);
    ASSERT_TRUE(work.Replace(target, false, err)) << err;
    EXPECT_EQ(ReadWholeFile(target), "new data");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_TRUE(WorkFilesIn(dir).empty());
}

TEST(AtomicFile, OrphansOfDeadWritersGoOthersStay) {
    TempDir dir("kv-atomic");
    const std::string target = dir.File("kunde.6D1");
    WriteWholeFile(target, "data");
    LeaveOrphanWorkFile(target);
    ASSERT_EQ(WorkFilesIn(dir).size(), 1u);
    // Files of other names, and other targets' work files, are not touched.
    WriteWholeFile(dir.File("kunde.6D1.bak"), "x");
    WriteWholeFile(dir.File("kunde.6D2" + std::string(kWorkFileMark) + "abcdef"), "x");
    int err = 0;
    WorkFile living = WorkFile::Create(target, "", err);
    ASSERT_TRUE(living.IsOpen());
    EXPECT_EQ(RemoveOrphanWorkFiles(target), 1);
    const auto left = WorkFilesIn(dir);
    EXPECT_EQ(left.size(), 2u);
    EXPECT_TRUE(left.count(std::filesystem::path(living.Path()).filename().string()));
    EXPECT_TRUE(std::filesystem::exists(dir.File("kunde.6D1.bak")));
}

// A target whose name is near the longest a name may be gets a work file
// whose name holds as much of it as fits, is replaced as any other, and the
// orphans such writers leave go as any others do.
TEST(AtomicFile, ATargetWithANameNearTheLongestIsReplacedAsAnyOther) {
    TempDir dir("kv-atomic");
    const std::string name = std::string(246, 'L') + ".xml";
    const std::string target = dir.File(name);
    ASSERT_TRUE(writeFileAtomically(target, "first")) << std::strerror(errno);
    EXPECT_EQ(ReadWholeFile(target), "first");
    for (const std::string tag : {"", "new"}) {
        int err = 0;
        WorkFile work = WorkFile::Create(target, tag, err);
        ASSERT_TRUE(work.IsOpen()) << std::strerror(err);
        const std::string workName = std::filesystem::path(work.Path()).filename().string();
        EXPECT_LE(workName.size(), 255u);
        EXPECT_EQ(workName.rfind(name.substr(0, 200), 0), 0u) << workName;
    }
    LeaveOrphanWorkFile(target);
    ASSERT_EQ(WorkFilesIn(dir).size(), 1u);
    EXPECT_EQ(RemoveOrphanWorkFiles(target), 1);
    EXPECT_TRUE(WorkFilesIn(dir).empty());
    ASSERT_TRUE(writeFileAtomically(target, "second"));
    EXPECT_EQ(ReadWholeFile(target), "second");
}

TEST(AtomicFile, ANewFileIsCreatedOnlyWhenTheNameIsFree) {
    TempDir dir("kv-atomic");
    const std::string target = dir.File("new.lst");
    int err = 0;
    WorkFile first = WorkFile::Create(target, "", err);
    WorkFile second = WorkFile::Create(target, "", err);
    ASSERT_EQ(::write(first.Fd(), "first", 5), 5);
    ASSERT_EQ(::write(second.Fd(), "second", 6), 6);
    ASSERT_TRUE(first.Replace(target, true, err));
    EXPECT_FALSE(second.Replace(target, true, err));
    EXPECT_EQ(err, EEXIST);
    second.Discard();
    EXPECT_EQ(ReadWholeFile(target), "first");
    EXPECT_TRUE(WorkFilesIn(dir).empty());
}

// Two programs adding keys to one settings file that does not exist yet: the
// lock covers the creation too, so no key is lost.
TEST(AtomicFile, LockedUpdatesOfANewFileLoseNothing) {
    TempDir dir("kv-atomic");
    const std::string file = dir.File("shared.ini");
    constexpr int kKeys = 40;
    const auto codes = RunTogether(2, [&](int who) {
        for (int k = 0; k < kKeys; ++k) {
            try {
                UpdateFileLocked(file, [&](std::string& text, bool) {
                    text += std::to_string(who) + ":" + std::to_string(k) + "\n";
                    return true;
                });
            } catch (...) {
                return 1;
            }
        }
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    const std::string text = ReadWholeFile(file);
    for (int who = 0; who < 2; ++who) {
        for (int k = 0; k < kKeys; ++k) {
            EXPECT_NE(text.find(std::to_string(who) + ":" + std::to_string(k) + "\n"), std::string::npos)
                << who << ":" << k;
        }
    }
}

TEST(AtomicFile, AnUpdateWithoutItsLockIsAnErrorNeverAWrite) {
    TempDir dir("kv-atomic");
    const std::string file = dir.File("shared.ini");
    // The lock file cannot be made: a folder has its name.
    std::filesystem::create_directories(file + ".lock");
    bool called = false;
    EXPECT_THROW(UpdateFileLocked(file,
                                  [&](std::string& text, bool) {
                                      called = true;
                                      text = "x";
                                      return true;
                                  }),
                 FileUpdateError);
    EXPECT_FALSE(called);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Another program holds a settings file's lock for as long as it likes: the
// run waits what it has left, then writes no further setting, on that file or
// any other, without waiting again; the next run writes as before.
TEST(AtomicFile, ARunThatMetAHeldLockWritesNoFurtherSetting) {
    using namespace std::chrono;
    TempDir dir("kv-atomic");
    const std::string held = dir.File("registry.ini");
    const std::string free = dir.File("Ostrim.ini");
    HeldFileLock holder(held);
    ASSERT_TRUE(holder.Held());
    const auto write = [](const std::string& file) {
        UpdateFileLocked(file, [](std::string& text, bool) {
            text = "x";
            return true;
        });
    };
    {
        SharedFileWaits waits(milliseconds(300));
        const ScopedSharedFileWaits run(waits);
        const auto start = steady_clock::now();
        EXPECT_THROW(write(held), SharedFileHeld);
        const auto first = steady_clock::now() - start;
        EXPECT_GE(first, milliseconds(300));
        EXPECT_THROW(write(free), SharedFileHeld);
        EXPECT_THROW(write(held), SharedFileHeld);
        EXPECT_LT(steady_clock::now() - start - first, milliseconds(100));
        EXPECT_EQ(waits.GivenUpOn(), held);
        EXPECT_FALSE(std::filesystem::exists(free));
    }
    SharedFileWaits next(milliseconds(300));
    const ScopedSharedFileWaits run(next);
    write(free);
    EXPECT_EQ(ReadWholeFile(free), "x");
    holder.Release();
}

// A bound belongs to the thread that installed it: another thread's writes neither see it nor spend it. A
// bound installed inside another (a modal window's input inside the input that opened it) counts its own
// writes; when it goes, the one outside applies again with what it had left, whatever the inner one met.
TEST(AtomicFile, ABoundIsItsThreadsAndAnInnerOneGivesWayToTheOuterAsItWas) {
    using namespace std::chrono;
    TempDir dir("kv-atomic");
    const std::string held = dir.File("registry.ini");
    HeldFileLock holder(held);
    ASSERT_TRUE(holder.Held());
    const auto write = [&held](int waitMs) {
        UpdateFileLocked(
            held,
            [](std::string& text, bool) {
                text = "x";
                return true;
            },
            waitMs);
    };
    SharedFileWaits outer(milliseconds(600));
    const ScopedSharedFileWaits run(outer);
    {
        SharedFileWaits inner(milliseconds(200));
        const ScopedSharedFileWaits modal(inner);
        EXPECT_EQ(CurrentSharedFileWaits(), &inner);
        const auto start = steady_clock::now();
        EXPECT_THROW(write(10000), SharedFileHeld);
        EXPECT_GE(steady_clock::now() - start, milliseconds(200));
        EXPECT_EQ(inner.GivenUpOn(), held);
    }
    EXPECT_EQ(CurrentSharedFileWaits(), &outer);
    EXPECT_TRUE(outer.GivenUpOn().empty());
    EXPECT_EQ(outer.Next(seconds(10)), milliseconds(600));
    std::thread other([&] {
        EXPECT_EQ(CurrentSharedFileWaits(), nullptr);
        // Its own wait, none of the other thread's bound.
        const auto start = steady_clock::now();
        EXPECT_THROW(write(700), SharedFileHeld);
        EXPECT_GE(steady_clock::now() - start, milliseconds(700));
    });
    other.join();
    EXPECT_EQ(outer.Next(seconds(10)), milliseconds(600));
    holder.Release();
    write(10000);
    EXPECT_EQ(ReadWholeFile(held), "x");
}

// Two programs taking the same lock file at the same instant: exactly one of
// them gets it, every round. (Racing opens used to refuse each other in about
// one round of two hundred on a busy machine; the many-rounds check on demand
// finds that surely, the rounds of a normal run usually.) Each holds what it got until both have tried, so
// that a slow start of one on a loaded machine cannot pass for a race.
TEST(FileLockRace, ExactlyOneOfTwoRacingCreatesWins) {
    TempDir dir("kv-race");
    const std::string lock = dir.File("12345.LCK");
    auto* tried = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(tried, MAP_FAILED);
    const int rounds = StressRounds(100);
    int bad = 0;
    for (int round = 0; round < rounds && bad <= 3; ++round) {
        new (tried) std::atomic<int>(0);
        const auto codes = RunTogether(2, [&](int) {
            int error = 0;
            SharedFile f = SharedFile::Create(lock, error);
            const int result = f.IsOpen() ? 0 : (error == kErrSharingViolation ? 1 : 2);
            tried->fetch_add(1);
            while (tried->load() < 2) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            return result;
        });
        const int winners = (codes[0] == 0) + (codes[1] == 0);
        if (winners != 1 || codes[0] == 2 || codes[1] == 2) {
            ++bad;
            ADD_FAILURE() << "round " << round << ": " << codes[0] << " " << codes[1];
        }
        ::unlink(lock.c_str());
    }
    ::munmap(tried, sizeof(std::atomic<int>));
}
