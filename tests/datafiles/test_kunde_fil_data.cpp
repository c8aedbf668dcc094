// Saving, reading and exporting a whole customer: master data copies, the
// transfer blocks, stand-alone rules and the XML export's partial failure.

#include "kunde_fil_test_support.h"
#include "kursvang/datafiles/kunde_defaults.h"
#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_fil_writer.h"
#include "kursvang/datafiles/kundeliste_service.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/model_context.h"
#include "kursvang/test_support/case_names.h"
#include "process_support.h"
#include "settings_root.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace kursvang {
namespace {

namespace fs = std::filesystem;
using namespace stamdata;
using test::Kunde;
using test::StandInKunde;
using test::StandInModel;

// Reads the raw bytes with no newline or character conversion, so two results can be compared byte
// for byte. A file that cannot be opened gives an empty string, not an error, so a test that
// relies on the content should also make sure the file is there.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KundeFilDataTest : public ::testing::Test {
protected:
    // The loader list is shared by the whole process, so it is built once for the suite and freed
    // at its end. It must exist before loaders are registered in it. The two transfer-block
    // loaders stand beside the customer one because tests here read those blocks back through
    // LoadASData2Sk and LoadAPData2Pr.
    static void SetUpTestSuite() {
        ClearAnlaegClasses();
        RegisterAnlaegClass(kKundeClassId, LoadObject<StandInKunde>);
        CreatePrvdLoadList();
        TPrvdObjLoad::Register(std::make_unique<TASObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAPObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAnlaegObjLoad>());
        SetKundeFilProgramId("Kursvang");
        SetKundeFilVersionStr("1.20");
    }
    static void TearDownTestSuite() {
        FreePrvdLoadList();
        ClearAnlaegClasses();
    }
    // Resets the state that outlives a test. The assigned context drops, for example, a standAlone
    // that an earlier test set to false; tests that expect master data to be written without
    // setting it rely on the default. The creator "OPR" and day 40000 are put in afterwards, so
    // that a save carrying them into the record can be told from one that stamps the current user
    // "NY" and the fixed clock's day.
    void SetUp() override {
        file_ = (root_ / "12345.6D1").string();
        MarkMainThread();
        SetBrugerInitialer("NY");
        CurrentKundeFilContext() = KundeFilContext{};
        CurrentKundeFilContext().kundeInitialer = "OPR";
        CurrentKundeFilContext().kundeOprettet = 40000;
        CurrentKundeFilBusyWait() = KundeFilBusyWait{};
    }
    // Some tests leave an onBusy callback that captures their local variables by reference. Those
    // locals are gone when the test body returns, so the callback is dropped here before anything
    // else can call it.
    void TearDown() override { CurrentKundeFilBusyWait() = KundeFilBusyWait{}; }
    // A save as the program's: the transfer figures a save hands over, then the write.
    WriteAnlaegDataResult WriteWithTransfer(const std::string& file, StandInKunde& kunde) {
        // The figures are worked out before the write and handed over by pointer; a failure while
        // computing them travels in the same object and comes out as transferFejl. Asking the
        // model for Overfoersel does not by itself count as a call: a company customer passes
        // through here and model_.calls stays 0.
        OverfoerselTal overfoersel;
        BeregnOverfoerselTalTilGem(kunde, model_, overfoersel, model_.Overfoersel(kunde));
        return WriteAnlaegData(file, kunde, &overfoersel);
    }
    // An export as the program's: the transfer figures, then the XML.
    ExportKundeXMLStatus Export(const std::string& xml, StandInKunde& kunde, const std::string& programName,
                                bool quiet = false) {
        // As in WriteWithTransfer, the figures are computed first and a failure is carried along
        // in them, where ExportKundeXML turns it into the status Partial instead of throwing.
        OverfoerselTal overfoersel;
        BeregnOverfoerselTal(overfoersel, model_.Overfoersel(kunde));
        return ExportKundeXML(xml, kunde, model_, overfoersel, programName, "1.20", quiet);
    }
    // The names come in the order the sections lie in the file, so a comparison with a list checks
    // the order as well as the presence of the sections.
    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        for (const auto& s : ReadKundeFilLayout(file_).sections) {
            names.push_back(s.name);
        }
        return names;
    }

    // The order of these members matters. root_ is initialised from settings_, and each scope
    // object refers to the member declared just before it, so that member must be built first and
    // destroyed last. Moving a scope above its object would leave the global pointing at something
    // not yet built or already gone.
    testing_support::SettingsRoot settings_{"kv-kundedata"};
    const fs::path root_ = settings_.Path();
    std::string file_;
    StandInModel model_;
    ScriptedUserInterface ui_;
    ScopedUserInterface uiScope_{ui_};
    ScriptedModelContext context_;
    ScopedModelContext contextScope_{context_};
    // Noon on 1 June 2016: the half is the time of day. Day numbers stored in master data drop it,
    // so a save under this clock stores the day 42520, counted from 1 January 1900 as day 0.
    FixedClock clock_{EncodeDate(2016, 6, 1) + 0.5};
    ScopedClock clockScope_{clock_};
};

// Follows the transfer figures of a person through a save: the model is asked once, the amount
// lands in the block, and both transfer blocks get their own bookmark headers.
TEST_F(KundeFilDataTest, PersonCustomerGetsTransferBlocks) {
    auto kunde = Kunde("person", 3); // last amount 2.5 goes to field 214
    const WriteAnlaegDataResult r = WriteWithTransfer(file_, *kunde);
    EXPECT_TRUE(r.kundeWritten);
    EXPECT_TRUE(r.transferWritten);
    EXPECT_FALSE(r.transferFejl);
    EXPECT_EQ(model_.calls, 1);
    TASData2SkValidatorObj v;
    auto sk = LoadASData2Sk(file_, v);
    // Stops the test here when the block is missing, since the next check dereferences it.
    ASSERT_NE(sk, nullptr);
    EXPECT_EQ(sk->P1.Felt214, 2.5);
    TStrmDskObj strm;
    auto h = strm.ReadFileBookMarkHeader(file_, "ANLAEG2SK");
    ASSERT_NE(h, nullptr);
    // The version stands twice in the header, as a number and as text with two decimals: 105 and
    // "1.05" here, 430 and "4.30" for ANLAEG2PR. A change of one must be followed by the other.
    EXPECT_EQ(h->Version, 105);
    EXPECT_EQ(h->VersionStr.GetValue(), "1.05");
    // The texts lie the other way round than in the customer block's header: there the description
    // is "Kursvang 2016" and the program id "Kursvang", while a transfer header has "Kursvang" as
    // description and "Kursvang 2016" as program id.
    EXPECT_EQ(h->DescStr.GetValue(), "Kursvang");
    EXPECT_EQ(h->WrProgId.GetValue(), "Kursvang 2016");
    EXPECT_EQ(h->WrProgVersion, 860);
    auto hp = strm.ReadFileBookMarkHeader(file_, "ANLAEG2PR");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->Version, 430);
    EXPECT_EQ(hp->VersionStr.GetValue(), "4.30");
    TAPData2PrValidatorObj pv;
    EXPECT_NE(LoadAPData2Pr(file_, pv), nullptr);
}

// Two ways to get empty transfer blocks: a company (Beskatning 2), although figures are handed
// over, and a person saved with a null figures pointer. In both cases the model is left alone, but
// the two sections are still written, so that old figures cannot remain in the file.
TEST_F(KundeFilDataTest, CompanyOrNoTransferWritesEmptyBlocksWithoutTheBridge) {
    auto kunde = Kunde("firma", 3);
    kunde->Stamdata.Beskatning = 2;
    WriteWithTransfer(file_, *kunde);
    auto person = Kunde("person", 3);
    WriteAnlaegData((root_ / "b.6D1").string(), *person, nullptr);
    EXPECT_EQ(model_.calls, 0);
    TASData2SkValidatorObj v;
    auto sk = LoadASData2Sk(file_, v);
    ASSERT_NE(sk, nullptr);
    // Compared with a default-built value, which covers all fields at once: a single figure that
    // slipped through would make the blocks differ.
    EXPECT_TRUE(sk->P1 == TASFelter{});
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"ANLAEG", "ANLAEG2PR", "ANLAEG2SK"}));
}

TEST_F(KundeFilDataTest, FailedTransferIsShownAndTheCustomerSaved) {
    // Must be set before WriteWithTransfer, which computes the figures before it writes.
    model_.failTransfer = true;
    auto kunde = Kunde("person", 3);
    const WriteAnlaegDataResult r = WriteWithTransfer(file_, *kunde);
    EXPECT_TRUE(r.transferFejl);
    EXPECT_TRUE(r.kundeWritten);
    // The failure is shown once. The assertion also guards the index into the list on the
    // following line.
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_NE(ui_.shown[0].text.find("beregningen fejlede"), std::string::npos);
    auto back = LoadAnlaegDataObj(file_);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(kunde.get()));
}

// A low-level error, here from a file that is cut short, leaves WriteAnlaegData as one general
// exception with a fixed text. Callers can therefore not tell the cause from the message.
TEST_F(KundeFilDataTest, WriteFailureIsTheGeneralException) {
    auto kunde = Kunde("k", 1);
    WriteAnlaegData(file_, *kunde, nullptr);
    const std::string good = ReadAll(file_);
    // The stream is a temporary, so it is flushed and closed at the end of this statement; the
    // bytes are in the file before the next save opens it.
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << good.substr(0, 300); // lost its tail
    try {
        WriteAnlaegData(file_, *kunde, nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "WriteAnlaegData fejlede");
    }
    // The failed save must not touch the damaged file: what is left of it may be all that can be
    // rescued.
    EXPECT_EQ(ReadAll(file_), good.substr(0, 300));
}

// ---- a customer file another program reads ---------------------------------------------

TEST_F(KundeFilDataTest, SaveMeetingAReaderSaysTheFileIsInUseAndLosesNothing) {
    auto kunde = Kunde("k", 1);
    WriteAnlaegData(file_, *kunde, nullptr);
    const std::string before = ReadAll(file_);
    // Short, because this reader does not let go during the save and the whole wait is spent
    // before the error comes.
    CurrentKundeFilBusyWait().wait = std::chrono::milliseconds(300);
    auto changed = Kunde("k", 2);
    {
        test::HelperProcess reader(test::HoldsOpen(file_, 0));
        // Blocks until the helper process reports that it has the file open. Without this the save
        // could run first, meet no reader and succeed.
        ASSERT_TRUE(reader.AwaitSignal());
        try {
            SaveKundeFil(file_, *changed, model_, nullptr);
            FAIL() << "saved over a file another program reads";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find("Kundefilen 12345.6D1 er i brug af et andet program"),
                      std::string::npos)
                << e.what();
        }
        // Checked while the reader still holds the file, so it shows that the refused save left
        // the old bytes in place, not that a later step restored them.
        EXPECT_EQ(ReadAll(file_), before);
        // Releasing only asks the helper to let go; waiting for its exit makes sure the hold is
        // gone before the next save starts. Exit code 0 shows that the helper itself met no error.
        reader.Release();
        EXPECT_EQ(reader.Wait(), 0);
    }
    // The customer is still at hand and saves once the other program is done.
    EXPECT_TRUE(SaveKundeFil(file_, *changed, model_, nullptr).kundeWritten);
    auto back = LoadAnlaegDataObj(file_);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(changed.get()));
}

TEST_F(KundeFilDataTest, SaveWaitsForAReaderThatLetsGo) {
    auto kunde = Kunde("k", 1);
    WriteAnlaegData(file_, *kunde, nullptr);
    test::HelperProcess reader(test::HoldsOpen(file_, 0));
    ASSERT_TRUE(reader.AwaitSignal());
    // The reader lets go when the save has found the file held once; the wait is generous.
    int found = 0;
    // An upper bound and not a delay: the callback frees the file at the first meeting, so the
    // save normally goes on long before the minute is up.
    CurrentKundeFilBusyWait().wait = std::chrono::seconds(60);
    CurrentKundeFilBusyWait().onBusy = [&] {
        // The callback may run several times while the save keeps trying. The counter lets the
        // first call alone release the helper, and its final value tells whether the hold was met
        // at all.
        if (found++ == 0) {
            reader.Release();
        }
    };
    auto changed = Kunde("k", 2);
    EXPECT_TRUE(SaveKundeFil(file_, *changed, model_, nullptr).kundeWritten);
    // Without this check the test would also pass if the save had gone through without noticing
    // the reader.
    EXPECT_GE(found, 1);
    EXPECT_EQ(reader.Wait(), 0);
    auto back = LoadAnlaegDataObj(file_);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(changed.get()));
}

// Every read of a customer file (its customer block, its master data) that
// meets another program's hold waits as a save does, then says in Danish that
// the file is in use; nothing is read and the file is unchanged. A holder that
// lets go within the wait is waited for.
TEST_F(KundeFilDataTest, AReadMeetingAHolderWaitsThenSaysTheFileIsInUse) {
    auto kunde = Kunde("k", 1);
    // A stand-alone save writes STAMDATA as well. The second reader in the table needs that
    // section, since LoadKundeStamdata returns false for a file without it.
    CurrentKundeFilContext().standAlone = true;
    ASSERT_TRUE(SaveKundeFil(file_, *kunde, model_, nullptr).kundeWritten);
    const std::string before = ReadAll(file_);
    // Pairs a label for the failure trace with a read to try, so that both kinds of read go
    // through the same two phases: a holder that stays, then a holder that lets go.
    struct Read {
        const char* name;
        std::function<bool()> read; // true when it read what the file holds
    };
    const Read reads[] = {
        {"customer block", [&] { return LoadAnlaegDataObj(file_) != nullptr; }},
        {"master data",
         [&] {
             // Loads into a throwaway customer, because LoadKundeStamdata copies the master data
             // into the object it is given.
             StandInKunde into;
             return LoadKundeStamdata(file_, into, model_);
         }},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        // Also drops the onBusy callback of the previous round, which refers to that round's
        // holder and counter, both destroyed by now.
        CurrentKundeFilBusyWait() = KundeFilBusyWait{};
        CurrentKundeFilBusyWait().wait = std::chrono::milliseconds(300);
        {
            test::HelperProcess holder(test::HoldsOpen(file_, 11));
            ASSERT_TRUE(holder.AwaitSignal());
            // Started after the helper has signalled, so that its start-up time does not count
            // towards the wait measured below.
            const auto start = std::chrono::steady_clock::now();
            try {
                r.read();
                // Records the failure without leaving the function, unlike FAIL, so the holder is
                // still released and waited for.
                ADD_FAILURE() << "read a file another program holds";
            } catch (const EKundeFilIBrug& e) {
                EXPECT_NE(std::string(e.what()).find("Kundefilen 12345.6D1 er i brug af et andet program og "
                                                     "kunne ikke åbnes"),
                          std::string::npos)
                    << e.what();
            }
            // Only the lower bound is checked: the read must have used its full 300 ms before
            // giving up. An upper bound would depend on how busy the machine is.
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
            holder.Release();
            EXPECT_EQ(holder.Wait(), 0);
        }
        EXPECT_EQ(ReadAll(file_), before);

        // A second helper for the phase in which the file is freed; the first has ended with its
        // block, so exactly one program holds the file here.
        test::HelperProcess holder(test::HoldsOpen(file_, 11));
        ASSERT_TRUE(holder.AwaitSignal());
        int found = 0;
        CurrentKundeFilBusyWait().wait = std::chrono::seconds(60);
        CurrentKundeFilBusyWait().onBusy = [&] {
            if (found++ == 0) {
                holder.Release();
            }
        };
        EXPECT_TRUE(r.read());
        EXPECT_GE(found, 1);
        EXPECT_EQ(holder.Wait(), 0);
    }
}

// Checks a full stand-alone save field by field: what is taken from the customer, what from the
// context, the user and the clock, and what from the defaults for a file that has no master data
// yet.
TEST_F(KundeFilDataTest, StandAloneSaveWritesMasterDataFirst) {
    auto kunde = Kunde("k", 1);
    // Longer than the record's fields on purpose: 60 characters go into 50 and 45 into 40. The
    // excess must be cut off, not spill into the neighbouring fields.
    kunde->Stamdata.By = std::string(60, 'x');
    kunde->Stamdata.Tlf = std::string(45, '7');
    kunde->Stamdata.CivilTilstand = 2; // cohabiting
    kunde->Stamdata.Beskatning = 1;
    // The period is stored as day numbers from 1 January 1900 as day 0. The 116 years up to 2016
    // give 116 * 365 = 42340 days plus 28 leap days, that is 42368; 31 December lies 365 days
    // later in a leap year, at 42733.
    kunde->Stamdata.StartDato = EncodeDate(2016, 1, 1);
    kunde->Stamdata.SlutDato = EncodeDate(2016, 12, 31);
    // Two persons, each as name and number. The master data takes its names from here and not from
    // the customer's own Navn, which is "k" in this test.
    kunde->Personer = {"Hans", "0101601234", "Grete", "0202625678"};
    const WriteAnlaegDataResult r = SaveKundeFil(file_, *kunde, model_, nullptr);
    EXPECT_TRUE(r.stamdataWritten);
    EXPECT_TRUE(r.kundeWritten);
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"STAMDATA", "ANLAEG", "ANLAEG2PR", "ANLAEG2SK"}));

    auto block = LoadPrvdStamdata(file_);
    ASSERT_NE(block, nullptr);
    const StamdataBytes& rec = block->Record;
    EXPECT_EQ(block->GetKundeNr(), "12345");
    EXPECT_EQ(block->GetNavn(), "Hans");
    EXPECT_EQ(block->GetNavn2(), "Grete");
    EXPECT_EQ(PackedCprToText(StamdataI32(rec, kCpr1)), "0101601234");
    EXPECT_EQ(StamdataText(rec, kBy, 50), std::string(50, 'x'));
    EXPECT_EQ(StamdataText(rec, kTlf, 40), std::string(40, '7'));
    // The customer's CivilTilstand and the stored code are numbered differently: 2 in the customer
    // becomes 3 in the record. The mapping test below lists the pairs.
    EXPECT_EQ(StamdataByte(rec, kCivilStatus), 3);
    EXPECT_EQ(StamdataByte(rec, kFirma), 0);
    // Creator and creation day come from the context filled in SetUp, while the last change is
    // stamped with the current user and the clock's day.
    EXPECT_EQ(block->GetOprOpr(), "OPR");
    EXPECT_EQ(StamdataU16(rec, kOprDato), 40000);
    EXPECT_EQ(block->GetRetOpr(), "NY");
    EXPECT_EQ(StamdataU16(rec, kRetDato), DMYToDayNo(1, 6, 2016));
    EXPECT_EQ(StamdataI32(rec, kPeriodeStart), 42368);
    EXPECT_EQ(StamdataI32(rec, kPeriodeSlut), 42733);
    // From the new-customer defaults: the municipality conversion flag and the 999 fields.
    EXPECT_EQ(StamdataByte(rec, kKommuneKonverteret), 1);
    EXPECT_EQ(StamdataU16(rec, kKommune999_1), 999);

    // A company customer sets the company byte.
    kunde->Stamdata.Beskatning = 2;
    EXPECT_TRUE(SaveKundeStamdata(file_, *kunde, model_));
    EXPECT_EQ(StamdataByte(LoadPrvdStamdata(file_)->Record, kFirma), 1);
}

TEST_F(KundeFilDataTest, HandedOverFileKeepsItsMasterData) {
    // Stands for a file handed over by another program, whose master data this program must leave
    // alone.
    CurrentKundeFilContext().standAlone = false;
    auto kunde = Kunde("k", 1);
    std::string error = "x";
    // Refuses without creating the file. The full save below still writes the customer and
    // transfer blocks, just without a STAMDATA section.
    EXPECT_FALSE(SaveKundeStamdata(file_, *kunde, model_, &error));
    EXPECT_FALSE(fs::exists(file_));
    const WriteAnlaegDataResult r = SaveKundeFil(file_, *kunde, model_, nullptr);
    EXPECT_FALSE(r.stamdataWritten);
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"ANLAEG", "ANLAEG2PR", "ANLAEG2SK"}));
}

TEST_F(KundeFilDataTest, UnreadableMasterDataIsReportedNotReplaced) {
    auto kunde = Kunde("k", 1);
    SaveKundeFil(file_, *kunde, model_, nullptr);
    // The STAMDATA section holds a record of an unknown class.
    std::string bytes = ReadAll(file_);
    // Finds the start of the record by the customer number as stored: a length byte 5 and then the
    // digits. The literal is in two pieces because a hex escape swallows all hex digits that
    // follow, so "\x0512345" would be read as one single character.
    const auto at = bytes.find("\x05"
                               "12345");
    ASSERT_NE(at, std::string::npos);
    // The block starts 16 bytes ahead of its record, and its first two bytes are the class
    // identifier. Overwriting them gives an identifier for which no loader is registered, while
    // the section and the file's layout stay intact; so the file can be saved but this block
    // cannot be read.
    bytes[at - 16] = 0x7F;
    bytes[at - 15] = 0x7F;
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes;
    kunde->Navn = "ændret";
    const WriteAnlaegDataResult r = SaveKundeFil(file_, *kunde, model_, nullptr);
    EXPECT_FALSE(r.stamdataWritten);
    EXPECT_TRUE(r.kundeWritten); // the customer's work is kept
    EXPECT_NE(r.errorText.find("kunne ikke læses"), std::string::npos);
    const std::string after = ReadAll(file_);
    // Searched for anew, because the save may have moved the section to another place in the file.
    const auto again = after.find("\x05"
                                  "12345");
    ASSERT_NE(again, std::string::npos);
    // Compares 1715 bytes from the start of the record and the 16 ahead of it, including the
    // spoilt identifier. A block that cannot be read has to be carried over byte for byte, so that
    // nothing in it is lost.
    EXPECT_EQ(after.substr(again - 16, 1715 + 16), bytes.substr(at - 16, 1715 + 16));
    std::string error;
    // Saving the master data alone follows the same rule and gives the reason through its out
    // parameter instead of the result's errorText.
    EXPECT_FALSE(SaveKundeStamdata(file_, *kunde, model_, &error));
    EXPECT_NE(error.find("kunne ikke læses"), std::string::npos);
}

TEST_F(KundeFilDataTest, LoadKundeStamdataCopiesIntoTheCustomer) {
    auto kunde = Kunde("k", 1);
    EXPECT_THROW(LoadKundeStamdata(file_ + "x", *kunde, model_), EStrmDskError); // a missing file is an error
    // A file as the sibling program makes it: master data only.
    TPrvdStamdataObj block;
    // The master data is built field by field with values unlike those of the customer and of
    // SetUp's context, so each check further down shows that something was really copied.
    block.SetKundeNr("999");
    block.SetNavn("Anna");
    SetStamdataI32(block.Record, kCpr1, CprTextToPacked("1505801234"));
    SetStamdataByte(block.Record, kCivilStatus, 1);
    SetStamdataByte(block.Record, kGiftHeleAaret, 1);
    SetStamdataByte(block.Record, kGiftFlag2, 1);
    SetStamdataText(block.Record, kOprOpr, 3, "ABC");
    SetStamdataU16(block.Record, kOprDato, 41000);
    SetStamdataI32(block.Record, kPeriodeStart, 42368);
    SetStamdataI32(block.Record, kPeriodeSlut, 42733);
    ASSERT_TRUE(SavePrvdStamdata(file_, block));
    // Shows that the file has no customer block: the master data can be loaded without one.
    EXPECT_EQ(LoadAnlaegDataObj(file_), nullptr);
    ASSERT_TRUE(LoadKundeStamdata(file_, *kunde, model_));
    EXPECT_EQ(kunde->Stamdata.KundeNr, "999");
    // Name and number go to the first person, not to the customer's Navn; the packed number is
    // turned back into its ten digits.
    EXPECT_EQ(kunde->Personer.navn1, "Anna");
    EXPECT_EQ(kunde->Personer.cprNr1, "1505801234");
    // Stored code 1 becomes 0 in the customer, by the same mapping as CivilTilstandFromCode.
    EXPECT_EQ(kunde->Stamdata.CivilTilstand, 0);
    EXPECT_EQ(kunde->Stamdata.GiftHeleAaret, 0); // the second marital flag is set
    EXPECT_EQ(kunde->Stamdata.StartDato, EncodeDate(2016, 1, 1));
    EXPECT_EQ(kunde->Stamdata.SlutDato, EncodeDate(2016, 12, 31));
    // The creator is not kept in the customer but in the context, from where the next save writes
    // it back. The values here replace the "OPR" and 40000 from SetUp.
    EXPECT_EQ(CurrentKundeFilContext().kundeInitialer, "ABC");
    EXPECT_EQ(CurrentKundeFilContext().kundeOprettet, 41000);
}

// A new customer (no master data read) is stamped with the current user and
// today as creator and day of creation, never with a day 0 (shown as
// 01-01-1900) or the creator of the customer open before; the following
// saves keep them, and the customer list shows them.
TEST_F(KundeFilDataTest, ANewCustomerIsStampedWithItsCreatorAndDay) {
    const std::uint16_t june1 = DMYToDayNo(1, 6, 2016);
    // A customer opened before holds another creator.
    const std::string opened = (root_ / "555.6D1").string();
    TPrvdStamdataObj other;
    SetStamdataText(other.Record, kOprOpr, 3, "ABC");
    SetStamdataU16(other.Record, kOprDato, 41000);
    ASSERT_TRUE(SavePrvdStamdata(opened, other));
    auto kunde = Kunde("k", 1);
    ASSERT_TRUE(LoadKundeStamdata(opened, *kunde, model_));
    EXPECT_EQ(CurrentKundeFilContext().kundeInitialer, "ABC");

    // Must come between the customer opened before and the save of the new one. Without it the
    // context still holds "ABC" and day 41000, and the new file would be stamped with them.
    ForgetKundeCreator(); // a new customer
    auto fresh = Kunde("ny", 2);
    ASSERT_TRUE(SaveKundeFil(file_, *fresh, model_, nullptr).stamdataWritten);
    auto block = LoadPrvdStamdata(file_);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetOprOpr(), "NY");
    EXPECT_EQ(StamdataU16(block->Record, kOprDato), june1);

    // A later save by another user on another day keeps the creator.
    FixedClock later{EncodeDate(2016, 9, 15) + 0.5};
    // Lies over the fixture's clock until the end of the test, so all saves below happen on 15
    // September 2016. The clock is declared before its scope and therefore outlives it.
    ScopedClock laterScope{later};
    SetBrugerInitialer("REV");
    ASSERT_TRUE(SaveKundeFil(file_, *fresh, model_, nullptr).stamdataWritten);
    block = LoadPrvdStamdata(file_);
    EXPECT_EQ(block->GetOprOpr(), "NY");
    EXPECT_EQ(StamdataU16(block->Record, kOprDato), june1);
    EXPECT_EQ(block->GetRetOpr(), "REV");
    EXPECT_EQ(StamdataU16(block->Record, kRetDato), DMYToDayNo(15, 9, 2016));

    // Builds the customer-list entry from the master data just saved, to see that the creator also
    // reaches the list.
    TPrvdKundeBlockObj entry;
    ASSERT_TRUE(MakeKundeBlock(file_, *block, 2016, entry));
    EXPECT_EQ(entry.GetOprOpr(), "NY");
    EXPECT_EQ(static_cast<std::uint16_t>(entry.OprDato), june1);

    // A file without master data leaves no creator of the customer before.
    ASSERT_TRUE(LoadKundeStamdata(opened, *kunde, model_));
    const std::string handedOver = (root_ / "777.6D1").string();
    // Off for this one save, so the file is written without STAMDATA; on again for the save
    // further down, which is to add it.
    CurrentKundeFilContext().standAlone = false;
    SaveKundeFil(handedOver, *kunde, model_, nullptr);
    CurrentKundeFilContext().standAlone = true;
    // False means that no master data was found. The load has to clear the creator all the same,
    // since loading the first file put "ABC" back into the context.
    EXPECT_FALSE(LoadKundeStamdata(handedOver, *kunde, model_));
    EXPECT_TRUE(KundeCreatorForgotten(CurrentKundeFilContext()));
    ASSERT_TRUE(SaveKundeFil(handedOver, *kunde, model_, nullptr).stamdataWritten);
    // With the creator forgotten, the save stamps the user and day now in force: "REV" and 15
    // September, not those of the file opened before.
    block = LoadPrvdStamdata(handedOver);
    EXPECT_EQ(block->GetOprOpr(), "REV");
    EXPECT_EQ(StamdataU16(block->Record, kOprDato), DMYToDayNo(15, 9, 2016));
}

// The way back has its own expected value because the mapping is not one to one: the unknown codes
// 0 and 7 both become 1 and are written back as 2, so reading and saving such a record changes its
// code.
struct CivilCase {
    std::uint8_t code;
    std::uint8_t tilstand;
    std::uint8_t codeBack;
};

class CivilMapping : public ::testing::TestWithParam<CivilCase> {};

TEST_P(CivilMapping, BothWays) {
    // The second check starts from the expected value and not from the result of the first, so an
    // error in one direction does not hide or cause one in the other.
    EXPECT_EQ(CivilTilstandFromCode(GetParam().code), GetParam().tilstand);
    EXPECT_EQ(CivilCodeFromTilstand(GetParam().tilstand), GetParam().codeBack);
}

// code -> CivilTilstand (0 Gift, 1 Ugift, 2 Samboende) -> code written back
INSTANTIATE_TEST_SUITE_P(Codes, CivilMapping,
                         ::testing::Values(CivilCase{1, 0, 1}, CivilCase{2, 1, 2}, CivilCase{3, 2, 3},
                                           CivilCase{0, 1, 2}, CivilCase{7, 1, 2}),
                         ::kursvang::test_support::ReadableName());

TEST_F(KundeFilDataTest, ExportWritesTheCustomerAndTheTransferFields) {
    auto kunde = Kunde("Hansen & Søn", 2);
    const std::string xml = (root_ / "VP" / "12345.6D1.xml").string();
    EXPECT_EQ(Export(xml, *kunde, "Brimmel Kursvang 2016"), ExportKundeXMLStatus::Complete);
    const std::string text = ReadAll(xml);
    // A search backwards from position 0 can match at the very start and nowhere else, so this
    // tests what the text begins with.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    // The ampersand must be escaped, and the letter ø must be the single byte F8, not the two
    // bytes it has in UTF-8.
    EXPECT_NE(text.find("Hansen &amp; S\xF8n"), std::string::npos); // Windows-1252
    EXPECT_NE(text.find("Overfoersel"), std::string::npos);
    EXPECT_NE(text.find("ASData2SkObj"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST_F(KundeFilDataTest, ExportReportsAFailedTransferAsPartial) {
    // The failure is raised while Export computes the figures, before the XML is written; the
    // export learns of it from the figures object.
    model_.failTransfer = true;
    auto kunde = Kunde("Hansen", 2);
    const std::string xml = (root_ / "VP" / "x.xml").string();
    // The export used to report success here; the result now says the
    // transfer elements are missing, while the customer's own are written.
    EXPECT_EQ(Export(xml, *kunde, "Brimmel Ostrim:Kursvang 2016", true), ExportKundeXMLStatus::Partial);
    // The failure is shown to the user even though the export runs in quiet mode.
    EXPECT_EQ(ui_.shown.size(), 1u);
    const std::string text = ReadAll(xml);
    // The customer's own elements must be there although the transfer elements are left out; that
    // is the difference between Partial and no export at all.
    EXPECT_NE(text.find("StandInKunde"), std::string::npos);
    EXPECT_EQ(text.find("ASData2SkObj"), std::string::npos);
    // Quiet: no document head and no root.
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_EQ(text.find("<Data"), std::string::npos);
}

// The export is written into a work file as it is built: the file appears
// only when committed, with the bytes of the export, and an export given up
// leaves neither the file nor its work file.
TEST_F(KundeFilDataTest, AnExportWrittenInPiecesAppearsOnlyWhenCommitted) {
    auto kunde = Kunde("Hansen & Søn", 2);
    const std::string whole = (root_ / "VP" / "whole.xml").string();
    // Gives the reference bytes for the comparison below and leaves one file in the folder, which
    // the counts below take into account.
    ASSERT_EQ(Export(whole, *kunde, "Brimmel Kursvang 2016"), ExportKundeXMLStatus::Complete);
    const std::string xml = (root_ / "VP" / "pieces.xml").string();
    OverfoerselTal overfoersel;
    BeregnOverfoerselTal(overfoersel, model_.Overfoersel(*kunde));
    {
        // Goes out of scope without Commit, which is how an export is given up; its destructor has
        // to remove the work file. An empty Missing shows that no transfer part was left out.
        KundeXmlFil given(xml, *kunde, model_, overfoersel, "Brimmel Kursvang 2016", "1.20");
        EXPECT_TRUE(given.Missing().empty());
    }
    // One entry: whole.xml. A work file left behind, or a pieces.xml that appeared too early,
    // would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "VP"), fs::directory_iterator()), 1);
    KundeXmlFil kept(xml, *kunde, model_, overfoersel, "Brimmel Kursvang 2016", "1.20");
    // The object is built and its content produced, yet the target name must not exist until
    // Commit.
    EXPECT_FALSE(fs::exists(xml));
    kept.Commit();
    EXPECT_EQ(ReadAll(xml), ReadAll(whole));
    // Two entries, whole.xml and pieces.xml. The object is still alive here, so it is Commit
    // itself that must have done away with the work file, not the destructor.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "VP"), fs::directory_iterator()), 2);
}

} // namespace
} // namespace kursvang
