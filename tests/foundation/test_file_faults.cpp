// Files as a user's machine meets them: writes the user may not make, new
// files that must appear whole, copies onto files another program holds,
// settings files two programs change at once, dates a file gets wrong.

#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/platform/atomic_file.h"
#include "kursvang/platform/file_lock.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kursvang {
namespace {

using test_support::ReadWholeFile;
using test_support::RunTogether;
using test_support::RunUnprivileged;
using test_support::TempDir;
using test_support::WriteWholeFile;

// A folder everyone may enter and a file in it that only its owner may write.
struct ReadOnlyFile {
    TempDir dir{"kv-readonly"};
    std::string file = dir.File("12345.6D1");
    ReadOnlyFile() {
        ::chmod(dir.Path().c_str(), 0755);
        WriteWholeFile(file, "indhold");
        ::chmod(file.c_str(), 0444);
    }
};

// ---- A write the user may not make --------------------------------------------------------

TEST(WriteRefused, IsNoFileInUseAndNamesTheFile) {
    ReadOnlyFile ro;
    // As root the child runs as "nobody", for whom the folder is read-only;
    // otherwise the folder is made read-only for the test.
    if (::geteuid() != 0) {
        ::chmod(ro.dir.Path().c_str(), 0555);
    }
    const int code = RunUnprivileged([&] {
        UntypedFile f;
        try {
            Resetfile(f, ro.file, 4 * 1 + 3, 3); // write access, exclusive, three seconds
            return 1;
        } catch (const EAccessDenied& e) {
            // Refused at once: a permission does not change by waiting.
            if (std::string(e.what()).find(ro.file) == std::string::npos || e.Code != 5) {
                return 2;
            }
        }
        TStrmDskObj strm;
        try {
            strm.OpenWriteStrm(ro.file);
            return 3;
        } catch (const ESDFileInUse&) {
            return 4;
        } catch (const ESDAccessDenied& e) {
            const std::string text = e.what();
            if (text != "Du har ikke tilladelse til at skrive i filen " + ro.file + ".") {
                return 5;
            }
        }
        try {
            TStrmDskObj other;
            other.OpenWriteStrm(ro.dir.File("ny.6D1")); // a folder the user may not write in
            other.WriteHeaderStr("");
            other.CloseStrm();
            return 6;
        } catch (const ESDAccessDenied&) {
        }
        return 0;
    });
    ::chmod(ro.dir.Path().c_str(), 0755);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadWholeFile(ro.file), "indhold");
}

// ---- A new file appears only whole --------------------------------------------------------

TEST(NewStreamFile, GetsItsNameOnlyWhenComplete) {
    TempDir dir("kv-newfile");
    const std::string file = dir.File("ny.strm");
    TStrmDskObj strm;
    strm.OpenWriteStrm(file);
    strm.WriteHeaderStr("tekst");
    EXPECT_FALSE(std::filesystem::exists(file)); // no empty placeholder under the name
    strm.CloseStrm();
    EXPECT_EQ(std::filesystem::file_size(file), 292u);
    EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST(NewStreamFile, TheSecondOfTwoCreatorsIsRefusedAsInUse) {
    TempDir dir("kv-newfile");
    const std::string file = dir.File("ny.strm");
    TStrmDskObj first;
    TStrmDskObj second;
    first.OpenWriteStrm(file);
    second.OpenWriteStrm(file);
    first.WriteHeaderStr("first");
    second.WriteHeaderStr("second");
    first.CloseStrm();
    EXPECT_THROW(second.CloseStrm(), ESDFileInUse);
    TStrmDskObj reader;
    EXPECT_EQ(reader.ReadFileHeaderStr(file), "first");
    EXPECT_EQ(dir.Entries().size(), 1u);
}

// ---- Copies onto a file another program holds -------------------------------------------------

TEST(CopyOneFileShares, WaitsForTheHolderAndKeepsTheTargetsPermissions) {
    TempDir dir("kv-copy");
    const std::string source = dir.File("kilde.6D1");
    const std::string target = dir.File("maal.6D1");
    WriteWholeFile(source, "ny kunde");
    WriteWholeFile(target, "gammel kunde");
    ::chmod(target.c_str(), 0600);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        int error = 0;
        platform::SharedFile held = platform::SharedFile::Open(target, platform::Access::ReadWrite,
                                                               platform::Sharing::Exclusive, error);
        (void)!::write(pipeFds[1], held.IsOpen() ? "h" : "x", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(pipeFds[0], &c, 1), 1);
    ASSERT_EQ(c, 'h');
    bool full = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CopyOneFile(source, target, full, false), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    int status = 0;
    ::waitpid(holder, &status, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // Not replaced under the holder: the copy came after it let go.
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
    EXPECT_EQ(ReadWholeFile(target), "ny kunde");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(dir.Entries().size(), 2u);
}

// ---- Settings files two programs change at once ---------------------------------------------

TEST(SharedIniFile, TwoProgramsWritingANewFileLoseNoKey) {
    TempDir dir("kv-ini");
    const std::string ini = dir.File("VelkarANL16.ini");
    constexpr int kKeys = 30;
    const auto codes = RunTogether(2, [&](int who) {
        try {
            for (int k = 0; k < kKeys; ++k) {
                IniWriteString(ini, "Sektion" + std::to_string(who), "Noegle" + std::to_string(k), "v");
            }
        } catch (...) {
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    for (int who = 0; who < 2; ++who) {
        for (int k = 0; k < kKeys; ++k) {
            EXPECT_TRUE(IniValueExists(ini, "Sektion" + std::to_string(who), "Noegle" + std::to_string(k)))
                << who << " " << k;
        }
    }
}

TEST(SharedIniFile, AWriteWithoutTheLockIsAClearError) {
    TempDir dir("kv-ini");
    const std::string ini = dir.File("VelkarANL16.ini");
    std::filesystem::create_directories(ini + ".lock"); // the lock cannot be taken
    try {
        IniWriteString(ini, "QwPath", "QwSti", "/data");
        ADD_FAILURE() << "written without the lock";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find(ini), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(ini));
}

// ---- A write date the file gets wrong ----------------------------------------------------------

class BookMarkHeaderDates : public ::testing::TestWithParam<double> {};

// The dump of a header read from a file shows a date that is no number or
// lies outside the calendar as invalid (converting it would overflow).
TEST_P(BookMarkHeaderDates, OutOfRangeDatesDumpAsInvalid) {
    TempDir dir("kv-dump");
    const std::string file = dir.File("header.strm");
    {
        TStrmDskObj w;
        w.OpenWriteStrm(file);
        w.WriteHeaderStr("");
        w.WriteU16(131);
        w.WriteI32(1);
        for (int i = 0; i < 4; ++i) {
            TObjString().Save(w);
        }
        w.WriteI32(2);
        w.WriteDouble(GetParam());
        w.CloseStrm();
    }
    TStrmDskObj r;
    r.OpenReadStrm(file);
    r.ReadHeaderStr();
    auto obj = r.ReadNext();
    r.CloseStrm();
    ASSERT_NE(obj, nullptr);
    std::ostringstream dump;
    obj->WriteDump(dump, 0);
    EXPECT_NE(dump.str().find("WrDateTime     =(ugyldig dato)"), std::string::npos) << dump.str();
}

std::string DateCaseName(const ::testing::TestParamInfo<double>& info) {
    static const char* const names[] = {"NaN",       "Infinity",    "Minus1e300",
                                        "Plus1e300", "BeforeYear1", "AfterYear9999"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(StreamDamaged, BookMarkHeaderDates,
                         ::testing::Values(std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(), -1e300, 1e300, -693594.0,
                                           2958466.0),
                         DateCaseName);

TEST(BookMarkHeaderDatesInRange, DumpAsDates) {
    TStrmBookMarkHeader h;
    std::ostringstream dump;
    h.WriteDump(dump, 0);
    EXPECT_NE(dump.str().find("WrDateTime     =01-01-0001 00:00:00"), std::string::npos) << dump.str();
}

} // namespace
} // namespace kursvang
