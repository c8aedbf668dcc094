// The buffer in front of a file, shared opens with their retry budget, and
// the copy and cut routines.
#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/test_support/processes.h"
#include "process_support.h"
#include "stream_test_support.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

using namespace kursvang;
using namespace kursvang::test;

namespace {
Bytes Counting(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) {
        b[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    return b;
}
} // namespace

TEST(BuffDskObj, BufferSizes) {
    bool ok = true;
    TBuffDskObj tooLarge(70000, ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(tooLarge.IsReady(false));
    TBuffDskObj unbuffered(0, ok);
    EXPECT_TRUE(ok);
    TBuffDskObj normal(65535, ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(normal.IsReady(true)); // no file yet
}

TEST(BuffDskObj, ReadAcrossTheBufferEnd) {
    TempDir dir;
    const std::string file = dir.File("8192.dat");
    const Bytes data = Counting(8192);
    WriteAll(file, data);
    UntypedFile f;
    ASSERT_TRUE(Resetfile(f, file, 0, 0));
    bool ok = false;
    TBuffDskObj buf(4096, ok);
    buf.SetFile(&f);
    buf.SetMode(TBuffDskObj::Read);
    buf.SeekPos(4094);
    std::uint8_t got4[4];
    std::int32_t got = 0;
    buf.ReadBuf(got4, 4, got);
    EXPECT_EQ(got, 4);
    EXPECT_EQ(Bytes(got4, got4 + 4), Slice(data, 4094, 4));
    EXPECT_EQ(buf.GetPos(), 4098);
    // Reading byte by byte from there on delivers every byte, in order, to the end.
    Bytes rest;
    std::uint8_t one = 0;
    while (true) {
        buf.ReadBuf(&one, 1, got);
        if (got == 0) {
            break;
        }
        rest.push_back(one);
    }
    EXPECT_EQ(rest, Slice(data, 4098, 8192 - 4098));
    // Near the end fewer bytes are delivered, without an error.
    buf.SeekPos(8190);
    std::uint8_t three[3];
    buf.ReadBuf(three, 3, got);
    EXPECT_EQ(got, 2);
    try {
        buf.WriteBuf(three, 1, got);
        FAIL();
    } catch (const EBuffDskError& e) {
        EXPECT_STREQ(e.what(), "TBuffDskObj.CheckMode:IS: Read mode Should be:Write mode");
    }
}

TEST(BuffDskObj, WritePositionsBeforeAndAfterFlush) {
    TempDir dir;
    const std::string file = dir.File("w.dat");
    UntypedFile f;
    ASSERT_TRUE(ReWritefile(f, file, 0));
    bool ok = false;
    TBuffDskObj buf(4096, ok);
    buf.SetFile(&f);
    buf.SetMode(TBuffDskObj::Write);
    buf.SeekPos(100);
    std::int32_t put = 0;
    buf.WriteBuf("0123456789", 10, put);
    EXPECT_EQ(buf.GetPos(), 110);
    EXPECT_TRUE(buf.Flush());
    EXPECT_EQ(buf.GetPos(), 110);
    EXPECT_FALSE(buf.Flush());
    const Bytes big = Counting(5000); // larger than the buffer: written directly
    buf.WriteBuf(big.data(), 5000, put);
    EXPECT_EQ(buf.GetPos(), 5110);
    f.Close();
    const Bytes b = ReadAll(file);
    ASSERT_EQ(b.size(), 5110u);
    EXPECT_EQ(std::string(b.begin() + 100, b.begin() + 110), "0123456789");
    EXPECT_EQ(Slice(b, 110, 5000), big);
}

TEST(SharedOpens, MissingFilesAndFolders) {
    TempDir dir;
    UntypedFile f;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Resetfile(f, dir.File("none"), 0, 3));
    EXPECT_EQ(FileResult(), FileNotFound);
    // No waiting: three waits for the clock second would take at least two
    // seconds; the bound leaves room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    try {
        ReWritefile(f, dir.File("nofolder/x"), 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "RunError:3");
    }
    EXPECT_EQ(ShareModeFileMode(0), 64);
    EXPECT_EQ(ShareModeFileMode(7), 17);
    EXPECT_EQ(ShareModeFileMode(11), 18);
}

TEST(SharedOpens, AFileHeldByAnotherProcessIsRetriedByTheBudget) {
    TempDir dir;
    const std::string file = dir.File("held.dat");
    WriteAll(file, Counting(10));
    HelperProcess holder([&](const std::function<void()>& signal, int waitFd) {
        UntypedFile f;
        if (!Resetfile(f, file, 11, 0)) {
            return 1;
        }
        signal();
        HelperProcess::WaitForParent(waitFd);
        return 0;
    });
    ASSERT_TRUE(holder.AwaitSignal());
    UntypedFile f;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Resetfile(f, file, 0, 0));
    EXPECT_EQ(FileResult(), FileInUse);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Resetfile(f, file, 0, 2)); // two attempts, each followed by a wait for the next second
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GT(waited, std::chrono::milliseconds(1000));
    EXPECT_LT(waited, std::chrono::milliseconds(6000)); // about two seconds; room for a loaded machine
    EXPECT_FALSE(ReWritefile(f, file, 0));
    EXPECT_EQ(ReadAll(file).size(), 10u); // the held file was not emptied
    holder.Release();
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_TRUE(Resetfile(f, file, 0, 0));
}

TEST(CopyAndCut, CutFileShiftsTheRestDown) {
    TempDir dir;
    for (const std::size_t behind : {std::size_t{5}, std::size_t{4096}, std::size_t{9000}}) {
        const std::string file = dir.File("cut.dat");
        const Bytes data = Counting(15 + behind);
        WriteAll(file, data);
        UntypedFile f;
        ASSERT_TRUE(Resetfile(f, file, 11, 0));
        EXPECT_EQ(CutFile(f, 10, 5), 5);
        f.Close();
        Bytes expected = Slice(data, 0, 10);
        const Bytes tail = Slice(data, 15, behind);
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(ReadAll(file), expected) << behind;
    }
}

TEST(CopyAndCut, CopyKeepsTheDateAndNeverCopiesOntoItself) {
    TempDir dir;
    const std::string source = dir.File("source.dat");
    const Bytes data = Counting(5000);
    WriteAll(source, data);
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    const std::string dest = dir.File("dest.dat");
    EXPECT_TRUE(CopyFileKeepDate(source, dest, true));
    EXPECT_EQ(ReadAll(dest), data);
    struct stat st {};
    stat(dest.c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);

    EXPECT_FALSE(CopyFileKeepDate(dir.File("none"), dest, true));
    // Another spelling of the source: the copy is refused and the source stays whole.
    const std::string sameFile = dir.Path().string() + "/./source.dat";
    EXPECT_THROW(CopyFileKeepDate(source, sameFile, true), ECopyFile);
    EXPECT_FALSE(CopyFileKeepDate(source, sameFile, false));
    EXPECT_EQ(ReadAll(source), data);
}

// A copy killed at any moment leaves the old target whole (or the finished
// copy), never a part of either; the next copy removes the work file it left.
TEST(CopyAndCut, AnInterruptedCopyLeavesTheOldTargetWhole) {
    TempDir dir;
    const std::string source = dir.File("source.dat");
    const Bytes data = Counting(4 << 20);
    WriteAll(source, data);
    const std::string dest = dir.File("dest.dat");
    const Bytes old = Counting(3000);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(CopyFileKeepDate(source, dir.File("probe.dat"), true));
    const long span = std::max<long>(200, 2 * std::chrono::duration_cast<std::chrono::microseconds>(
                                                  std::chrono::steady_clock::now() - start)
                                                  .count());
    std::mt19937 random(4711);
    const int rounds = test_support::StressRounds(20);
    int killed = 0;
    for (int round = 0; round < rounds; ++round) {
        WriteAll(dest, old);
        // Every other round kills early: a slow first probe on a busy disk must not stretch every
        // delay past the whole copy. The first round kills at once, so a machine too loaded to
        // interrupt any timed round still checks one interrupted copy.
        const long delay =
            round == 0 ? 0
                       : std::uniform_int_distribution<long>(0, round % 2 == 0 ? span / 10 : span)(random);
        killed += test_support::KillAfter(delay, [&] { CopyFileKeepDate(source, dest, false); }) ? 1 : 0;
        const Bytes now = ReadAll(dest);
        ASSERT_TRUE(now == old || now == data) << "round " << round << ": " << now.size() << " bytes";
    }
    EXPECT_GT(killed, 0);
    ASSERT_TRUE(CopyFileKeepDate(source, dest, true));
    EXPECT_EQ(ReadAll(dest), data);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".~kv"), std::string::npos) << entry.path();
    }
}

// A target another program holds is refused and left as it was; a target's
// permissions stay with the copy that replaces it.
TEST(CopyAndCut, CopyRespectsAHeldTargetAndKeepsItsPermissions) {
    TempDir dir;
    const std::string source = dir.File("source.dat");
    WriteAll(source, Counting(100));
    const std::string dest = dir.File("dest.dat");
    const Bytes old = Counting(10);
    WriteAll(dest, old);
    ASSERT_EQ(chmod(dest.c_str(), 0640), 0);
    {
        HelperProcess holder([&](const std::function<void()>& signal, int waitFd) {
            UntypedFile f;
            if (!Resetfile(f, dest, 11, 0)) {
                return 1;
            }
            signal();
            HelperProcess::WaitForParent(waitFd);
            return 0;
        });
        ASSERT_TRUE(holder.AwaitSignal());
        EXPECT_THROW(CopyFileKeepDate(source, dest, true), ECFOnWriteFileInUse);
        EXPECT_FALSE(CopyFileKeepDate(source, dest, false));
        EXPECT_EQ(ReadAll(dest), old);
        holder.Release();
        EXPECT_EQ(holder.Wait(), 0);
    }
    ASSERT_TRUE(CopyFileKeepDate(source, dest, true));
    EXPECT_EQ(ReadAll(dest), Counting(100));
    struct stat st {};
    ASSERT_EQ(stat(dest.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
