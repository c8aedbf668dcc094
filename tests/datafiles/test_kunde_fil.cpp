// The customer-file frame: the customer block and its validator, refused and
// absent blocks, one-replacement saves with the section order of successive
// block writes, the master-data read rule, and crash safety.
//
// The customer here is a small stand-in of class 12600 registered with the
// loader, so that the frame is tested apart from the model.

#include "kunde_fil_test_support.h"
#include "kursvang/datafiles/anlaeg_block.h"
#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_fil_writer.h"
#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/frr_basis.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace kursvang {
namespace {

namespace fs = std::filesystem;
using test::Kunde;
using test::StandInKunde;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A transfer block stand-in: a named data block with a bookmark header.
std::unique_ptr<TPrvdDataBlockObj> TransferBlock(const std::string& name) {
    auto b = std::make_unique<TPrvdDataBlockObj>();
    b->SetBookMarkStr(name);
    return b;
}

std::unique_ptr<TStrmBookMarkHeader> TransferHeader(std::int32_t version) {
    auto h = std::make_unique<TStrmBookMarkHeader>();
    h->Version = version;
    h->SetDescStr("Kursvang");
    h->SetWrProgId(kKundeFilProgramTitle);
    h->WrProgVersion = kKundeFilWrProgVersion;
    return h;
}

std::unique_ptr<TPrvdStamdataObj> Stamdata(const std::string& kundeNr) {
    auto s = std::make_unique<TPrvdStamdataObj>();
    s->SetKundeNr(kundeNr);
    s->SetNavn("Hans Hansen");
    // Distinct bytes in the two groups that lie elsewhere in the file.
    s->Record[0x65D] = 0x11;
    s->Record[0x664] = 0x22;
    s->Record[0x4F8] = 0x33;
    s->Record[0x661] = 1;
    SetStamdataU16(s->Record, stamdata::kStartDag1, 42368);
    SetStamdataU16(s->Record, stamdata::kSlutDag1, 42733);
    SetStamdataI32(s->Record, stamdata::kPeriodeStart, 42368);
    SetStamdataI32(s->Record, stamdata::kPeriodeSlut, 42733);
    return s;
}

class KundeFilTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ClearAnlaegClasses();
        RegisterAnlaegClass(kKundeClassId, LoadObject<StandInKunde>);
        CreatePrvdLoadList();
        TPrvdObjLoad::Register(std::make_unique<TAnlaegObjLoad>());
        SetKundeFilProgramId("Kursvang");
        SetKundeFilVersionStr("1.20");
    }
    static void TearDownTestSuite() {
        FreePrvdLoadList();
        ClearAnlaegClasses();
    }
    void SetUp() override {
        char tmpl[] = "/tmp/kv-kundefil-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        file_ = (root_ / "12345.6D1").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Saves a full customer: master data, customer block and both transfer blocks.
    KundeFilSaveResult SaveFull(const StandInKunde& kunde, const TPrvdStamdataObj* stamdata = nullptr) {
        TAnlaegDataBlockObj block;
        block.SetKunde(const_cast<StandInKunde*>(&kunde));
        auto pr = TransferBlock(kAnlaeg2PrBlockName);
        auto sk = TransferBlock(kAnlaeg2SkBlockName);
        auto prHeader = TransferHeader(430);
        auto skHeader = TransferHeader(105);
        KundeFilBlocks blocks;
        blocks.stamdata = stamdata;
        blocks.anlaeg = &block;
        blocks.anlaeg2Pr = pr.get();
        blocks.anlaeg2PrHeader = prHeader.get();
        blocks.anlaeg2Sk = sk.get();
        blocks.anlaeg2SkHeader = skHeader.get();
        return SaveKundeFilBlocks(file_, blocks);
    }
    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        for (const auto& s : ReadKundeFilLayout(file_).sections) {
            names.push_back(s.name);
        }
        return names;
    }

    fs::path root_;
    std::string file_;
    FixedClock clock_{EncodeDate(2016, 5, 4) + 0.25};
    ScopedClock clockScope_{clock_};
};

TEST_F(KundeFilTest, FullSaveReadsBackEqual) {
    auto kunde = Kunde("Hansen & Søn", 10);
    auto stamdata = Stamdata("12345");
    const KundeFilSaveResult r = SaveFull(*kunde, stamdata.get());
    EXPECT_TRUE(r.stamdataWritten);
    EXPECT_TRUE(r.kundeWritten);
    EXPECT_TRUE(r.transferWritten);
    EXPECT_TRUE(r.errorText.empty());
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"STAMDATA", "ANLAEG", "ANLAEG2PR", "ANLAEG2SK"}));

    SetAnlaegFilVersion(0);
    auto back = LoadAnlaegDataObj(file_);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(kunde.get()));
    EXPECT_EQ(AnlaegFilVersion(), 716);

    // The customer block's bookmark header.
    TStrmDskObj strm;
    auto header = strm.ReadFileBookMarkHeader(file_, "ANLAEG");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Version, 716);
    EXPECT_EQ(header->BookMarkStr.GetValue(), "ANLAEG");
    EXPECT_EQ(header->WrProgId.GetValue(), "Kursvang");
    EXPECT_EQ(header->DescStr.GetValue(), "Kursvang 2016");
    EXPECT_EQ(header->VersionStr.GetValue(), "1.20");
    EXPECT_EQ(header->WrProgVersion, 860);
    EXPECT_EQ(header->GetWrDateTime(), clock_.Now());

    // STAMDATA lies in file order in the file and comes back in memory order.
    auto again = StamdataForSave(file_, [](TPrvdStamdataObj&) { FAIL() << "defaults used"; });
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Record, stamdata->Record);
    const std::string bytes = ReadAll(file_);
    const auto at = bytes.find("\x05"
                               "12345");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[at + 0x664]), 0x11);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[at + 0x65D]), 0x22);
    // A new file gets a full private-data header.
    EXPECT_EQ(ReadKundeFilLayout(file_).headerText, BuildPrvdHeader(""));
}

// Builds the same file two ways: by the successive single-block writes that
// the save replaces (each section cut out and appended anew, STAMDATA's
// header version updated), and by one SaveKundeFilBlocks. The bytes must agree.
TEST_F(KundeFilTest, OneReplacementEqualsSuccessiveBlockWrites) {
    const std::string sep(1, kPrvdSeparator);
    // A sibling's header: STAMDATA at 101, PRKUNDE at 180, a free text.
    const std::string header = "PRVD STREAM" + sep + "100" + sep + "NORM" + sep + "100" + sep + "100" + sep +
                               "101" + sep + "100" + sep + "100" + sep + "180" + sep + "100" + sep + "100" +
                               sep + "100" + sep + "fri tekst";
    auto oldKunde = Kunde("gammel", 3);
    TAnlaegDataBlockObj oldBlock;
    oldBlock.SetKunde(oldKunde.get());
    auto oldHeader = MakeAnlaegBookMarkHeader();
    auto komm = std::make_unique<TPrvdLbnrKommentarObj>();
    komm->Kommentar.SetValue("kommentar");
    auto oldStam = Stamdata("1");
    ExchangeStamdataOrder(oldStam->Record);
    auto pr = TransferBlock(kAnlaeg2PrBlockName);
    auto prHeader = TransferHeader(420);
    auto overf = std::make_unique<TPrvdOverfoerselObj>();
    overf->SidsteAar.SetValue("12345.5D1");
    {
        TPrvdStrmObj w;
        w.OpenWriteStrm(file_);
        w.WriteHeaderStr(header);
        w.AddBookMark(0, "LBNRKOMMENTAR");
        komm->Save(w);
        w.AddBookMark(0, "STAMDATA");
        oldStam->Save(w);
        w.AddBookMark(7, "ANLAEG"); // a value the replacement must keep
        oldHeader->SetBookMarkStr("ANLAEG");
        oldHeader->Save(w);
        oldBlock.Save(w);
        w.AddBookMark(0, "ANLAEG2PR");
        prHeader->SetBookMarkStr("ANLAEG2PR");
        prHeader->Save(w);
        pr->Save(w);
        w.AddBookMark(0, "OVERFOERSEL");
        overf->Save(w);
        w.CloseStrm();
    }
    const std::string copy = (root_ / "copy.6D1").string();
    fs::copy_file(file_, copy);

    auto newKunde = Kunde("ny", 5);
    auto newStam = Stamdata("12345");
    clock_.Set(clock_.Now() + 1.0);

    // Successive writes on the copy.
    {
        TPrvdStrmObj s;
        auto fileOrder = CloneAs(*newStam);
        ExchangeStamdataOrder(fileOrder->Record);
        s.UpdateBookMark(copy, "STAMDATA", *fileOrder);
        s.WriteFileHeaderStr(copy, UpdatePrvdHeaderVersion(s.ReadFileHeaderStr(copy), 3));
        TAnlaegDataBlockObj block;
        block.SetKunde(newKunde.get());
        auto h = MakeAnlaegBookMarkHeader();
        s.UpdateBookMarkExt(copy, "ANLAEG", h.get(), block);
        auto newPr = TransferBlock(kAnlaeg2PrBlockName);
        auto newPrHeader = TransferHeader(430);
        s.UpdateBookMarkExt(copy, "ANLAEG2PR", newPrHeader.get(), *newPr);
        auto newSk = TransferBlock(kAnlaeg2SkBlockName);
        auto newSkHeader = TransferHeader(105);
        s.UpdateBookMarkExt(copy, "ANLAEG2SK", newSkHeader.get(), *newSk);
    }
    // One replacement of the original.
    const KundeFilSaveResult r = SaveFull(*newKunde, newStam.get());
    EXPECT_TRUE(r.kundeWritten);

    EXPECT_EQ(ReadAll(file_), ReadAll(copy));
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"LBNRKOMMENTAR", "OVERFOERSEL", "STAMDATA", "ANLAEG",
                                                        "ANLAEG2PR", "ANLAEG2SK"}));
    const KundeFilLayout layout = ReadKundeFilLayout(file_);
    EXPECT_EQ(layout.sections[static_cast<std::size_t>(layout.IndexOf("ANLAEG"))].value, 7);
    // STAMDATA's version is brought up to 102; PRKUNDE's 180 and the free text stay.
    EXPECT_EQ(ParsePrvdHeader(layout.headerText, 3).version, 102);
    EXPECT_EQ(ParsePrvdHeader(layout.headerText, 6).version, 180);
    EXPECT_EQ(ParsePrvdHeader(layout.headerText, 0).freeText, "fri tekst");
    // No work file is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(root_)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2);
}

// Writes a customer block whose header carries `version`, then a STAMDATA block.
void WriteWithAnlaegVersion(const std::string& file, std::int32_t version) {
    auto k = Kunde("fremtidig", 2);
    TAnlaegDataBlockObj block;
    block.SetKunde(k.get());
    auto h = MakeAnlaegBookMarkHeader();
    h->Version = version;
    auto stam = Stamdata("9");
    TPrvdStrmObj w;
    w.OpenWriteStrm(file);
    w.WriteHeaderStr(BuildPrvdHeader(""));
    w.AddBookMark(0, "STAMDATA");
    stam->Save(w);
    w.AddBookMark(0, "ANLAEG");
    h->SetBookMarkStr("ANLAEG");
    h->Save(w);
    block.Save(w);
    w.CloseStrm();
}

TEST_F(KundeFilTest, RefusedBlockIsNeitherOpenedNorSaved) {
    WriteWithAnlaegVersion(file_, 717);
    const std::string before = ReadAll(file_);
    const AnlaegBlockInfo info = ExamineAnlaegBlock(file_);
    EXPECT_EQ(info.status, AnlaegBlockStatus::Refused);
    EXPECT_EQ(info.version, 717);
    SetAnlaegFilVersion(716);
    try {
        (void)LoadAnlaegDataObj(file_);
        FAIL() << "a refused block opened";
    } catch (const EAnlaegBlockRefused& e) {
        EXPECT_EQ(e.Version, 717);
        EXPECT_NE(std::string(e.what()).find("nyere programversion"), std::string::npos);
    }
    EXPECT_EQ(AnlaegFilVersion(), 716);

    // The block used to read as absent and the save still replaced the
    // transfer blocks with those of a nearly empty customer: now nothing at all
    // is written, and the result says why.
    auto kunde = Kunde("tom", 0);
    auto stamdata = Stamdata("12345");
    const KundeFilSaveResult r = SaveFull(*kunde, stamdata.get());
    EXPECT_FALSE(r.kundeWritten);
    EXPECT_FALSE(r.transferWritten);
    EXPECT_FALSE(r.stamdataWritten);
    EXPECT_NE(r.errorText.find("nyere programversion"), std::string::npos);
    EXPECT_EQ(ReadAll(file_), before);
    TAnlaegDataBlockObj block;
    block.SetKunde(kunde.get());
    EXPECT_FALSE(WriteAnlaegBlock(file_, block));
    EXPECT_EQ(ReadAll(file_), before);
}

TEST_F(KundeFilTest, OlderBlockSetsTheFileVersion) {
    WriteWithAnlaegVersion(file_, 650);
    SetAnlaegFilVersion(716);
    auto k = LoadAnlaegDataObj(file_);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(AnlaegFilVersion(), 650);
    EXPECT_EQ(ExamineAnlaegBlock(file_).status, AnlaegBlockStatus::Present);
    // Replacing it writes the current version; the replaced block's version
    // becomes the file version, as its header was validated first.
    TAnlaegDataBlockObj block;
    block.SetKunde(k.get());
    SetAnlaegFilVersion(716);
    EXPECT_TRUE(WriteAnlaegBlock(file_, block));
    EXPECT_EQ(AnlaegFilVersion(), 650);
    EXPECT_EQ(ExamineAnlaegBlock(file_).version, 716);
}

TEST_F(KundeFilTest, FileWithoutCustomerBlockIsAbsentNotRefused) {
    // As the sibling tax program makes them: master data only.
    {
        TPrvdStrmObj w;
        w.OpenWriteStrm(file_);
        w.WriteHeaderStr(BuildPrvdHeader(""));
        w.AddBookMark(0, "STAMDATA");
        Stamdata("1")->Save(w);
        w.CloseStrm();
    }
    EXPECT_EQ(ExamineAnlaegBlock(file_).status, AnlaegBlockStatus::Absent);
    EXPECT_EQ(LoadAnlaegDataObj(file_), nullptr);
    EXPECT_EQ(ExamineAnlaegBlock((root_ / "none.6D1").string()).status, AnlaegBlockStatus::Absent);
    // The first save adds the customer block behind the master data.
    auto kunde = Kunde("ny", 1);
    EXPECT_TRUE(SaveFull(*kunde).kundeWritten);
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"STAMDATA", "ANLAEG", "ANLAEG2PR", "ANLAEG2SK"}));
}

// Wrong objects where the customer belongs are a damaged customer block: the
// user reads that in Danish, never the stream reader's own text.
TEST_F(KundeFilTest, WrongObjectsAtTheCustomerBlock) {
    const auto expectDamaged = [this] {
        try {
            (void)ReadAnlaegBlock(file_);
            ADD_FAILURE() << "a wrong object read as the customer block";
        } catch (const EBeskadigetKundeFil& e) {
            EXPECT_STREQ(e.what(),
                         "Filen 12345.6D1 er beskadiget: kundens værdipapirdata kan ikke læses. Kunden er "
                         "ikke åbnet, og filen er ikke ændret.");
        }
    };
    // A record of another class where the customer belongs: the stream's wrong-identifier error.
    {
        TPrvdStrmObj w;
        w.OpenWriteStrm(file_);
        w.WriteHeaderStr(BuildPrvdHeader(""));
        w.AddBookMark(0, "ANLAEG");
        auto h = MakeAnlaegBookMarkHeader();
        h->SetBookMarkStr("ANLAEG");
        h->Save(w);
        TPrvdDataBlockObj part;
        part.SetBookMarkStr("ANLAEG");
        w.WriteU16(12520);
        w.WriteShortStr("");
        w.WriteShortStr("ANLAEG");
        w.WriteI32(0);
        TObjInteger wrong(5);
        wrong.Save(w);
        w.CloseStrm();
    }
    expectDamaged();
    // Another block class behind the header: an invalid cast.
    {
        TPrvdStrmObj w;
        w.OpenWriteStrm(file_);
        w.WriteHeaderStr(BuildPrvdHeader(""));
        w.AddBookMark(0, "ANLAEG");
        auto h = MakeAnlaegBookMarkHeader();
        h->SetBookMarkStr("ANLAEG");
        h->Save(w);
        TransferBlock("ANLAEG")->Save(w);
        w.CloseStrm();
    }
    expectDamaged();
}

TEST_F(KundeFilTest, RefusedStamdataVersionKeepsItsSection) {
    const std::string sep(1, kPrvdSeparator);
    {
        TPrvdStrmObj w;
        w.OpenWriteStrm(file_);
        w.WriteHeaderStr("PRVD STREAM" + sep + "100" + sep + "NORM" + sep + "100" + sep + "100" + sep +
                         "130");
        w.AddBookMark(0, "STAMDATA");
        Stamdata("1")->Save(w);
        w.CloseStrm();
    }
    auto kunde = Kunde("k", 1);
    auto stamdata = Stamdata("12345");
    const KundeFilSaveResult r = SaveFull(*kunde, stamdata.get());
    EXPECT_FALSE(r.stamdataWritten);
    EXPECT_TRUE(r.kundeWritten);
    EXPECT_FALSE(r.errorText.empty());
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"STAMDATA", "ANLAEG", "ANLAEG2PR", "ANLAEG2SK"}));
    EXPECT_EQ(ParsePrvdHeader(ReadKundeFilLayout(file_).headerText, 3).version, 130);
    // ...and such master data is never replaced by defaults either.
    EXPECT_THROW((void)StamdataForSave(file_, [](TPrvdStamdataObj&) {}), Exception);
}

TEST_F(KundeFilTest, MasterDataDefaultsOnlyWhenTrulyAbsent) {
    int defaults = 0;
    auto makeDefaults = [&](TPrvdStamdataObj& s) {
        ++defaults;
        s.SetKundeNr("DEFAULT");
    };
    // No file, and a file without STAMDATA: defaults.
    EXPECT_EQ(StamdataForSave(file_, makeDefaults)->GetKundeNr(), "DEFAULT");
    auto kunde = Kunde("k", 1);
    SaveFull(*kunde);
    EXPECT_EQ(StamdataForSave(file_, makeDefaults)->GetKundeNr(), "DEFAULT");
    EXPECT_EQ(defaults, 2);

    // The file's own block.
    auto stamdata = Stamdata("12345");
    SaveFull(*kunde, stamdata.get());
    EXPECT_EQ(StamdataForSave(file_, makeDefaults)->GetKundeNr(), "12345");
    EXPECT_EQ(defaults, 2);

    // A STAMDATA section that cannot be read: stop and report, never defaults.
    const std::string good = ReadAll(file_);
    const auto at = good.find("\x05"
                              "12345");
    ASSERT_NE(at, std::string::npos);
    std::string bad = good;
    // The block's class identifier (8030) lies before its description, name
    // "STAMDATA" and version: 2 + 1 + 9 + 4 bytes before the record.
    bad[at - 16] = 0x7F;
    bad[at - 15] = 0x7F;
    WriteAll(file_, bad);
    EXPECT_THROW((void)StamdataForSave(file_, makeDefaults), Exception);
    // A file that has lost its tail is damaged.
    WriteAll(file_, good.substr(0, good.size() - 20));
    EXPECT_THROW((void)StamdataForSave(file_, makeDefaults), Exception);
    EXPECT_EQ(defaults, 2);
}

TEST_F(KundeFilTest, DamagedFileIsNeverSavedOver) {
    auto kunde = Kunde("k", 1);
    SaveFull(*kunde);
    const std::string cut = ReadAll(file_).substr(0, 400);
    WriteAll(file_, cut);
    EXPECT_THROW(SaveFull(*kunde), ESDDamagedFile);
    EXPECT_EQ(ReadAll(file_), cut);
}

TEST(AnlaegLoader, ClassTable) {
    const std::uint16_t table[] = {9001,  12520, 12600, 12700, 12800, 12900, 13000, 13100, 13200,
                                   13300, 13400, 13500, 13800, 13900, 14000, 14100, 14600, 14700,
                                   14800, 14900, 15000, 15200, 15300, 15400, 15500, 15600, 15800,
                                   16100, 16200, 16300, 16400, 16600, 16700, 16800, 16900, 17000,
                                   17100, 17200, 17300, 17500, 17700, 17900, 18000, 18100};
    int count = 0;
    for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
        count += IsAnlaegClassId(static_cast<std::uint16_t>(id)) ? 1 : 0;
    }
    EXPECT_EQ(count, 44);
    for (std::uint16_t id : table) {
        EXPECT_TRUE(IsAnlaegClassId(id)) << id;
    }
    EXPECT_FALSE(IsAnlaegClassId(13600));
    EXPECT_THROW(RegisterAnlaegClass(13600, LoadObject<StandInKunde>), Exception);
}

TEST(AnlaegBlock, NewBlockAndCopies) {
    TAnlaegDataBlockObj block;
    EXPECT_EQ(block.GetBookMarkStr(), "ANLAEG");
    EXPECT_EQ(block.Version, 0);
    EXPECT_EQ(block.GetKunde(), nullptr);
    auto k = Kunde("a", 2);
    block.SetKunde(k.get());
    auto copy = CloneAs(block);
    EXPECT_NE(copy->GetKunde(), k.get());
    EXPECT_TRUE(copy->IsEqual(&block));
    auto other = Kunde("b", 2);
    TAnlaegDataBlockObj second;
    second.SetKunde(other.get());
    EXPECT_FALSE(second.IsEqual(&block));
    // The block does not own a customer given by SetKunde.
    EXPECT_EQ(block.TakeKunde(), nullptr);
    EXPECT_TRUE(k->IsEqual(Kunde("a", 2).get()));
}

// A child saves two versions of a customer by turns and is killed at random
// moments; afterwards the file always opens as one of the two.
TEST_F(KundeFilTest, KilledWhileSavingLeavesOldOrNew) {
    auto a = Kunde("A", 20000);
    auto b = Kunde("B", 20001);
    SaveFull(*a);
    std::mt19937 rng(20161231);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int i = 0;; ++i) {
                SaveFull(i % 2 == 0 ? *b : *a);
            }
        }
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        auto back = LoadAnlaegDataObj(file_);
        ASSERT_NE(back, nullptr) << "round " << round;
        ASSERT_TRUE(back->IsEqual(a.get()) || back->IsEqual(b.get())) << "round " << round;
        ASSERT_EQ(SectionNames(), (std::vector<std::string>{"ANLAEG", "ANLAEG2PR", "ANLAEG2SK"}));
    }
    // Work files of killed saves may stay behind; the customer file is intact.
    SaveFull(*a);
    EXPECT_TRUE(LoadAnlaegDataObj(file_)->IsEqual(a.get()));
}

TEST(Cpr, PackedConversions) {
    EXPECT_EQ(PackedCprToText(CprTextToPacked("1010700000")), "1010700000");
    EXPECT_EQ(PackedCprToText(CprTextToPacked("3112991234")), "3112991234");
}

} // namespace
} // namespace kursvang
