#include "kursvang/platform/file_lock.h"
#include "kursvang/platform/folder_lock.h"
#include "kursvang/test_support/case_names.h"
#include "kursvang/test_support/files.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kursvang::platform;

namespace {

struct TempDir {
    kursvang::test_support::TempDir dir{"kv-locks"};
    const std::filesystem::path& path = dir.Path();
    std::string File(const char* name, const char* content = "data") const {
        const auto p = (path / name).string();
        kursvang::test_support::WriteWholeFile(p, content);
        return p;
    }
};

// Runs `check` in a child process and answers its exit code.
template <class F>
int InChild(F check) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(check());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

int TryOpen(const std::string& path, int index) {
    Access a{};
    Sharing s{};
    ShareIndexToModes(index, a, s);
    int error = 0;
    SharedFile f = SharedFile::Open(path, a, s, error);
    return error;
}

} // namespace

TEST(FileLock, ErrorNumbers) {
    TempDir dir;
    int error = 0;
    EXPECT_FALSE(
        SharedFile::Open((dir.path / "missing").string(), Access::Read, Sharing::DenyNone, error).IsOpen());
    EXPECT_EQ(error, kErrFileNotFound);
    EXPECT_FALSE(SharedFile::Create((dir.path / "nofolder" / "x").string(), error).IsOpen());
    EXPECT_EQ(error, kErrPathNotFound);
    EXPECT_FALSE(SharedFile::Open(dir.path.string(), Access::Read, Sharing::DenyNone, error).IsOpen());
    EXPECT_EQ(error, kErrAccessDenied);
    EXPECT_EQ(ErrnoToWinError(ENOSPC), kErrDiskFull);
}

// Rows: share index of the first open, share index of the second, does the second succeed.
struct ShareCase {
    int first;
    int second;
    bool allowed;
};

class ShareModes : public testing::TestWithParam<ShareCase> {};

TEST_P(ShareModes, SecondOpenInAnotherProcess) {
    TempDir dir;
    const std::string file = dir.File("f.dat");
    Access a{};
    Sharing s{};
    ShareIndexToModes(GetParam().first, a, s);
    int error = 0;
    SharedFile held = SharedFile::Open(file, a, s, error);
    ASSERT_TRUE(held.IsOpen());
    const int second = GetParam().second;
    const int code = InChild([&] { return TryOpen(file, second); });
    EXPECT_EQ(code, GetParam().allowed ? kErrNone : kErrSharingViolation);
    // The same process gets the same answer: locks belong to the open, not the process.
    EXPECT_EQ(TryOpen(file, second), GetParam().allowed ? kErrNone : kErrSharingViolation);
}

INSTANTIATE_TEST_SUITE_P(FileLock, ShareModes,
                         testing::Values(ShareCase{0, 0, true},   // read shared / read shared
                                         ShareCase{0, 8, true},   // read shared / read-write shared
                                         ShareCase{0, 11, false}, // exclusive needs nobody else
                                         ShareCase{11, 0, false}, //
                                         ShareCase{2, 0, true},   // deny write lets readers in
                                         ShareCase{2, 4, false},  // ... but not writers
                                         ShareCase{4, 2, false},  // a writer is there: cannot deny write
                                         ShareCase{1, 4, true},   // deny read lets a pure writer in
                                         ShareCase{1, 0, false},  //
                                         ShareCase{3, 3, false}),
                         ::kursvang::test_support::ReadableName());

TEST(FileLock, CreateNeverEmptiesAHeldFile) {
    TempDir dir;
    const std::string file = dir.File("held.dat", "precious");
    int error = 0;
    SharedFile held = SharedFile::Open(file, Access::Read, Sharing::DenyWrite, error);
    ASSERT_TRUE(held.IsOpen());
    const int code = InChild([&] {
        int e = 0;
        SharedFile::Create(file, e);
        return e;
    });
    EXPECT_EQ(code, kErrSharingViolation);
    EXPECT_EQ(std::filesystem::file_size(file), 8u);
    held.Close();
    SharedFile created = SharedFile::Create(file, error);
    EXPECT_TRUE(created.IsOpen());
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(FileLock, ALockOnAReplacedInodeIsNotKept) {
    TempDir dir;
    const std::string file = dir.File("x.dat", "old");
    int error = 0;
    SharedFile first = SharedFile::Open(file, Access::ReadWrite, Sharing::Exclusive, error);
    ASSERT_TRUE(first.IsOpen());
    // A save replaces the file by rename while the old inode is still locked.
    const std::string tmp = dir.File("x.tmp", "new");
    std::filesystem::rename(tmp, file);
    SharedFile second = SharedFile::Open(file, Access::ReadWrite, Sharing::Exclusive, error);
    EXPECT_TRUE(second.IsOpen()) << error; // the new inode is free
}

// Another program's lock (POSIX or OFD on the whole file, which covers our
// share bytes and the gate, or on a few bytes of its data; or `flock`) never
// makes an open wait: a write lock refuses every open at once, as held; a
// read lock is a reader's and refuses only opens that write or deny reading.
// The holder lets go by itself after a while, so that an open that waits for
// it ends, and fails on its time.
enum class Held { Posix, Ofd, PosixRange, Flock };

struct ForeignLockCase {
    const char* name;
    Held held;
    bool write;
    int index;
    bool granted;
};

class ForeignLocks : public testing::TestWithParam<ForeignLockCase> {};

TEST_P(ForeignLocks, AnOpenIsAnsweredAtOnce) {
    const ForeignLockCase c = GetParam();
    TempDir dir;
    const std::string file = dir.File("kunde.6D1", std::string(4096, 'k').c_str());
    int locked[2];
    int release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(locked[0]);
        close(release[1]);
        const int fd = ::open(file.c_str(), c.write ? O_RDWR : O_RDONLY);
        struct flock fl {};
        fl.l_type = c.write ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        if (c.held == Held::PosixRange)
            fl.l_len = 100;
        const bool taken =
            fd >= 0 &&
            (c.held == Held::Flock ? flock(fd, c.write ? LOCK_EX : LOCK_SH) == 0
                                   : fcntl(fd, c.held == Held::Ofd ? F_OFD_SETLK : F_SETLK, &fl) == 0);
        if (!taken) {
            _exit(1);
        }
        (void)!write(locked[1], "x", 1);
        pollfd released{release[0], POLLIN, 0};
        poll(&released, 1, 20000);
        _exit(0);
    }
    close(locked[1]);
    close(release[0]);
    pollfd ready{locked[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 60000), 1);
    const auto start = std::chrono::steady_clock::now();
    const int error = TryOpen(file, c.index);
    const auto took = std::chrono::steady_clock::now() - start;
    close(release[1]);
    int status = 0;
    waitpid(holder, &status, 0);
    close(locked[0]);
    EXPECT_EQ(error, c.granted ? kErrNone : kErrSharingViolation);
    EXPECT_LT(took, std::chrono::seconds(3));
}

INSTANTIATE_TEST_SUITE_P(
    FileLock, ForeignLocks,
    testing::Values(ForeignLockCase{"posix_write_read", Held::Posix, true, 0, false},
                    ForeignLockCase{"posix_write_save", Held::Posix, true, 11, false},
                    ForeignLockCase{"ofd_write_read", Held::Ofd, true, 0, false},
                    ForeignLockCase{"ofd_write_save", Held::Ofd, true, 11, false},
                    ForeignLockCase{"range_write_read", Held::PosixRange, true, 0, false},
                    ForeignLockCase{"range_write_save", Held::PosixRange, true, 11, false},
                    ForeignLockCase{"flock_write_read", Held::Flock, true, 0, false},
                    ForeignLockCase{"flock_write_save", Held::Flock, true, 11, false},
                    ForeignLockCase{"posix_read_read", Held::Posix, false, 0, true},
                    ForeignLockCase{"posix_read_read_deny_write", Held::Posix, false, 2, true},
                    ForeignLockCase{"posix_read_read_deny_read", Held::Posix, false, 1, false},
                    ForeignLockCase{"posix_read_write", Held::Posix, false, 8, false},
                    ForeignLockCase{"ofd_read_read", Held::Ofd, false, 0, true},
                    ForeignLockCase{"ofd_read_save", Held::Ofd, false, 11, false},
                    ForeignLockCase{"range_read_read", Held::PosixRange, false, 0, true},
                    ForeignLockCase{"range_read_save", Held::PosixRange, false, 11, false},
                    ForeignLockCase{"flock_read_read", Held::Flock, false, 0, true},
                    ForeignLockCase{"flock_read_save", Held::Flock, false, 11, false}),
    [](const testing::TestParamInfo<ForeignLockCase>& info) { return info.param.name; });

// One holder of a folder at a time, across processes: another waits its
// time and is refused while the holder lives, and takes the folder once it
// ends, however it ends. Nothing is made in the folder.
TEST(FolderLock, OneHolderAtATimeAndNoFileInTheFolder) {
    TempDir dir;
    const std::string folder = dir.path.string();
    using std::chrono::milliseconds;
    int err = 0;
    {
        FolderLock held = FolderLock::Take(folder, milliseconds(0), err);
        ASSERT_TRUE(held.Held()) << err;
        EXPECT_EQ(InChild([&] {
                      int childErr = 0;
                      const auto start = std::chrono::steady_clock::now();
                      const FolderLock other = FolderLock::Take(folder, milliseconds(200), childErr);
                      const bool waited = std::chrono::steady_clock::now() - start >= milliseconds(200);
                      return !other.Held() && childErr == EWOULDBLOCK && waited ? 0 : 1;
                  }),
                  0);
    }
    EXPECT_EQ(InChild([&] {
                  int childErr = 0;
                  return FolderLock::Take(folder, milliseconds(0), childErr).Held() ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    const FolderLock missing = FolderLock::Take(folder + "/mangler", milliseconds(0), err);
    EXPECT_FALSE(missing.Held());
    EXPECT_EQ(err, ENOENT);
}
