// Saves as a user's machine meets them: programs killed in the middle of a
// save, files an interrupted creation left, files of other programs.
//
// The kill tests run a few dozen rounds; KURSVANG_STRESS_ROUNDS=<n> runs n
// (the many-rounds check run on demand).

#include "datafiles_test_support.h"
#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_fil_writer.h"
#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/priv_data.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/platform/atomic_file.h"
#include "kursvang/test_support/processes.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>

namespace kursvang {
namespace {

using namespace testing_support;
using test_support::KillAfter;
using test_support::StressRounds;

const auto* const kLoaders = ::testing::AddGlobalTestEnvironment(new PrvdLoaders);

void Fill(TPrvdStamdataObj& block, char fill) {
    for (std::size_t i = 0; i < block.Record.size(); ++i) {
        block.Record[i] = static_cast<std::uint8_t>(fill + i % 7);
    }
}

// A customer file of a few sections, written as one save writes it.
void SaveCustomer(const std::string& file, char fill) {
    TPrvdStamdataObj master;
    Fill(master, fill);
    TPrvdLbnrKommentarObj comment;
    comment.Kommentar.SetValue(std::string(200, fill));
    WriteKundeFilSections(file, {{"STAMDATA", &master, nullptr, 3}, {"LBNRKOMMENTAR", &comment, nullptr, 8}});
}

int WorkFilesBeside(const TempDir& dir) {
    int n = 0;
    for (const auto& name : dir.Entries()) {
        n += name.find(platform::kWorkFileMark) != std::string::npos ? 1 : 0;
    }
    return n;
}

// How long one call takes here, so that kills fall inside it.
long MicrosOf(const std::function<void()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    const auto took = std::chrono::steady_clock::now() - start;
    return std::max<long>(
        50, static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
}

// ---- A new customer file ---------------------------------------------------------------------

// A program killed while it creates a customer file leaves no file or a whole
// one under the name, never an empty placeholder; the next save works.
TEST(InterruptedSaves, KilledCreationLeavesNoFileOrAWholeOne) {
    TempDir dir;
    const long span = 2 * MicrosOf([&] { SaveCustomer(dir.File("probe.6D1"), 'p'); });
    std::mt19937 random(12345);
    const int rounds = StressRounds(40);
    int killed = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string file = dir.File("k" + std::to_string(round) + ".6D1");
        const long delay = std::uniform_int_distribution<long>(0, span)(random);
        killed += KillAfter(delay, [&] { SaveCustomer(file, 'a'); }) ? 1 : 0;
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            KundeFilLayout layout;
            ASSERT_NO_THROW(layout = ReadKundeFilLayout(file)) << "round " << round;
            EXPECT_GE(layout.IndexOf("STAMDATA"), 0) << "round " << round;
        }
        ASSERT_NO_THROW(SaveCustomer(file, 'b')) << "round " << round;
        auto master = LoadPrvdStamdata(file);
        ASSERT_NE(master, nullptr) << "round " << round;
        EXPECT_EQ(master->Record[0], static_cast<std::uint8_t>('b'));
    }
    EXPECT_EQ(WorkFilesBeside(dir), 0);
    RecordProperty("killed", killed);
}

// Work files of killed saves are removed by the next save of that file, for
// the customer-file writer and for the one-block saves alike.
TEST(InterruptedSaves, WorkFilesOfKilledSavesGoWithTheNextSave) {
    TempDir dir;
    const std::string kundeFil = dir.File("12345.6D1");
    const std::string privFil = dir.File("OPERATOR.DAT");
    SaveCustomer(kundeFil, 'a');
    TPrvdStamdataObj master;
    Fill(master, 'a');
    ASSERT_TRUE(SavePrvdStamdata(privFil, master));
    const long span = 2 * MicrosOf([&] { SaveCustomer(kundeFil, 'a'); });
    std::mt19937 random(777);
    const int rounds = StressRounds(30);
    for (int round = 0; round < rounds; ++round) {
        const long delay = std::uniform_int_distribution<long>(0, span)(random);
        KillAfter(delay, [&] {
            for (;;) {
                SaveCustomer(kundeFil, 'c');
            }
        });
        KillAfter(delay, [&] {
            for (;;) {
                TPrvdStamdataObj m;
                Fill(m, 'c');
                SavePrvdStamdata(privFil, m);
            }
        });
    }
    SaveCustomer(kundeFil, 'd');
    TPrvdStamdataObj last;
    Fill(last, 'd');
    ASSERT_TRUE(SavePrvdStamdata(privFil, last));
    EXPECT_EQ(WorkFilesBeside(dir), 0) << ::testing::PrintToString(dir.Entries());
    auto back = LoadPrvdStamdata(kundeFil);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Record[0], static_cast<std::uint8_t>('d'));
}

// ---- Files an interrupted creation left --------------------------------------------------

class UnfinishedFile : public ::testing::TestWithParam<int> {};

// A file shorter than a stream header holds nothing: it is never read as a
// customer without data, and the next save of any kind replaces it.
TEST_P(UnfinishedFile, IsReportedOnReadAndReplacedBySaves) {
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    WriteBytes(file, std::string(static_cast<std::size_t>(GetParam()), '\0'));

    EXPECT_THROW(ReadAnlaegBlock(file), ESDDamagedFile);
    try {
        LoadPrvdStamdata(file);
        ADD_FAILURE() << "an unfinished file read as a file without master data";
    } catch (const ESDDamagedFile& e) {
        EXPECT_NE(std::string(e.what()).find("ufuldstændig"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(ReadKundeFilLayout(file).exists);

    ASSERT_NO_THROW(SaveCustomer(file, 'x'));
    EXPECT_NE(LoadPrvdStamdata(file), nullptr);

    WriteBytes(file, std::string(static_cast<std::size_t>(GetParam()), '\0'));
    TPrvdStamdataObj master;
    Fill(master, 'y');
    std::string error;
    ASSERT_TRUE(SavePrvdStamdata(file, master, &error)) << error;
    auto back = LoadPrvdStamdata(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Record[0], static_cast<std::uint8_t>('y'));
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnfinishedFile, ::testing::Values(0, 1, 267),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "_bytes";
                         });

// ---- The customer list ---------------------------------------------------------------------

std::unique_ptr<TPrvdKundeBlockObj> ListEntry(const std::string& navn) {
    auto e = std::make_unique<TPrvdKundeBlockObj>();
    e->SetKundeId("1001");
    e->SetNavn(navn);
    e->Year = 2016;
    return e;
}

// The header of an older list: four parts, so the first entry save brings it
// up to date (13 parts) together with the entry.
constexpr char kOldHeader[] = "PRVD STREAM\x02"
                              "100\x02"
                              "NORM\x02"
                              "fri";

void WriteOldList(const std::string& file) {
    TPrvdStrmObj strm;
    strm.OpenWriteStrm(file);
    strm.WriteHeaderStr(kOldHeader);
    auto e = ListEntry("gammel");
    strm.AddBookMark(0, e->GetKundeId());
    e->Save(strm);
    strm.CloseStrm();
}

// An entry save killed at any moment leaves the old entry under the old
// header or the new entry under the new header: one replacement of the file.
TEST(InterruptedSaves, KilledEntrySaveNeverMixesEntryAndHeader) {
    TempDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    auto save = [&] {
        TPrvdKundeListObj list;
        list.SaveEntry(file, false, *ListEntry("ny"), true);
    };
    WriteOldList(file);
    const long span = 2 * MicrosOf(save);
    std::mt19937 random(4242);
    const int rounds = StressRounds(60);
    int sawNew = 0;
    for (int round = 0; round < rounds; ++round) {
        WriteOldList(file);
        KillAfter(std::uniform_int_distribution<long>(0, span)(random), save);
        TPrvdKundeListObj list;
        auto entry = list.LoadEntry(file, "1001");
        ASSERT_NE(entry, nullptr) << "round " << round;
        TStrmDskObj strm;
        const std::string header = strm.ReadFileHeaderStr(file);
        const bool newHeader = header != kOldHeader;
        EXPECT_EQ(entry->GetNavn() == "ny", newHeader) << "round " << round << ": " << entry->GetNavn();
        sawNew += newHeader ? 1 : 0;
    }
    save(); // and the work file a kill left goes with the next save
    EXPECT_EQ(WorkFilesBeside(dir), 0);
    RecordProperty("new", sawNew);
}

// ---- Files of other programs ----------------------------------------------------------------

// A header whose file version this program does not read (another program's):
// a block written into it would leave a file the program refuses to read.
constexpr char kForeignHeader[] = "PRVD STREAM\x02"
                                  "101\x02"
                                  "NORM\x02"
                                  "100\x02"
                                  "100\x02"
                                  "102\x02"
                                  "100\x02"
                                  "100\x02"
                                  "220\x02"
                                  "102\x02"
                                  "100\x02"
                                  "100\x02";

TEST(ForeignHeader, ABlockIsNotWrittenIntoAFileTheProgramCouldNotReadAfterwards) {
    TempDir dir;
    const std::string file = dir.File("ANDET.DAT");
    {
        TPrvdStrmObj strm;
        strm.OpenWriteStrm(file);
        strm.WriteHeaderStr(kForeignHeader);
        TPrvdLbnrKommentarObj comment;
        comment.Kommentar.SetValue("andet program");
        strm.AddBookMark(0, "LBNRKOMMENTAR");
        comment.Save(strm);
        strm.CloseStrm();
    }
    const std::string before = ReadBytes(file);
    TPrivDataObj reader;
    ASSERT_FALSE(reader.LoadAll(file)); // the program does not read such a file

    TPrvdStamdataObj master;
    Fill(master, 's');
    TPrivDataObj plain;
    EXPECT_FALSE(plain.SaveBlock(file, false, master, true));
    EXPECT_NE(plain.ErrorText().find("andet program"), std::string::npos) << plain.ErrorText();
    EXPECT_EQ(ReadBytes(file), before);

    TPrvdOverfoerselObj transfer;
    TStrmBookMarkHeader header;
    TPrvdBlockHeaderValidatorObj validator;
    TPrivDataObj withHeader;
    EXPECT_FALSE(withHeader.SaveBlockWithHeader(file, false, validator, header, transfer, false));
    EXPECT_NE(withHeader.ErrorText().find("andet program"), std::string::npos) << withHeader.ErrorText();
    EXPECT_EQ(ReadBytes(file), before);
}

} // namespace
} // namespace kursvang

namespace kursvang {
namespace {

void WriteForeignFile(const std::string& file, const std::string& sectionName, const TObjStrmBase& block) {
    TPrvdStrmObj strm;
    strm.OpenWriteStrm(file);
    strm.WriteHeaderStr(kForeignHeader);
    strm.AddBookMark(0, sectionName);
    block.Save(strm);
    strm.CloseStrm();
}

// The customer-file writer refuses the same files: through the customer save
// (with the reason as its error text) and through the section writer itself.
TEST(ForeignHeader, TheCustomerFileWriterRefusesAFileItCouldNotReadAfterwards) {
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    TPrvdLbnrKommentarObj comment;
    comment.Kommentar.SetValue("andet program");
    WriteForeignFile(file, "LBNRKOMMENTAR", comment);
    const std::string before = ReadBytes(file);

    TPrvdStamdataObj master;
    Fill(master, 's');
    KundeFilBlocks blocks;
    blocks.stamdata = &master;
    KundeFilSaveResult result;
    ASSERT_NO_THROW(result = SaveKundeFilBlocks(file, blocks));
    EXPECT_FALSE(result.stamdataWritten);
    EXPECT_NE(result.errorText.find("andet program"), std::string::npos) << result.errorText;
    EXPECT_NE(result.errorText.find("12345.6D1"), std::string::npos) << result.errorText;
    EXPECT_EQ(ReadBytes(file), before);

    try {
        SaveCustomer(file, 'x');
        ADD_FAILURE() << "the write was not refused";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("andet program"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(file), before);

    // The program's own header is written over as before.
    const std::string own = dir.File("54321.6D1");
    SaveCustomer(own, 'a');
    result = SaveKundeFilBlocks(own, blocks);
    EXPECT_TRUE(result.stamdataWritten) << result.errorText;
}

// A customer list of another program: the entry is not written, the error
// text says why, and the list stays as it was.
TEST(ForeignHeader, TheCustomerListRefusesAnEntryItCouldNotReadAfterwards) {
    TempDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    auto old = ListEntry("andet program");
    WriteForeignFile(file, old->GetKundeId(), *old);
    const std::string before = ReadBytes(file);
    TPrvdKundeListObj reader;
    ASSERT_FALSE(reader.LoadFromFile(file)); // the program does not read such a list

    for (const bool checkHeader : {true, false}) {
        TPrvdKundeListObj list;
        EXPECT_FALSE(list.SaveEntry(file, false, *ListEntry("ny"), checkHeader)) << checkHeader;
        EXPECT_NE(list.ErrorText().find("andet program"), std::string::npos) << list.ErrorText();
        EXPECT_EQ(ReadBytes(file), before);
    }
}

} // namespace
} // namespace kursvang
