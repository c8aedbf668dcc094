// The open customer's session without any window: open, change, save,
// reopen, save as, new, close with and without changes, the lock of the
// open file held and released, the gains calculated on the customer, and the
// end of a run that keeps the customer or hands it back to the sibling program.

#include "../../foundation/process_support.h"
#include "../../model/old_kunde_fixture.h"
#include "kursvang/datafiles/anlaeg_block.h"
#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/datafiles/kunde_fil_writer.h"
#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kundens_graenser.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/demo_folder.h"
#include "kursvang/tools/demo_gains.h"
#include "kursvang/tools/kunde_bygning.h"
#include "kursvang/tools/par_foer_2006.h"
#include "kursvang/tools/par_over_graensen.h"
#include "kursvang/tools/price_files.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/setup_obj.h"
#include "plain_demo_world.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

// The demo data and every settings root in a private folder; a set-up object
// started without switches (stand-alone, locking on); the calculation library
// behind the session, as the program has it.
class CustomerSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world_ = new test::PlainDemoWorld; }
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
    }

    void SetUp() override { StartWith({}); }
    // A run started with the command line `args`.
    void StartWith(const std::vector<std::string>& args) {
        session.reset();
        setup.reset();
        SetProgramArguments(args);
        ResetSwitchCaches();
        RTParams = RTParamRec{};
        setup = std::make_unique<TAnSetupObj>();
        session = std::make_unique<CustomerSession>(*setup);
        session->SetKalkyle(&kalkyle);
    }
    void TearDown() override {
        session.reset();
        setup.reset();
        EXPECT_EQ(HeldKundeLockCount(), 0);
    }

    static std::string data() { return world_->data(); }

    static test::PlainDemoWorld* world_;
    ScriptedUserInterface ui;
    ScopedUserInterface scoped{ui};
    KalkyleLibrary library;
    TXMLLog log;
    KalkyleForbindelse kalkyle{library, log};
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<CustomerSession> session;
};

test::PlainDemoWorld* CustomerSessionTest::world_ = nullptr;

TEST_F(CustomerSessionTest, OpenChangeSaveReopenAndClose) {
    const std::string file = data() + "/10001.6D1";
    const std::string lock = data() + "/10001.LCK";
    const std::string before = test_support::ReadWholeFile(file);
    ASSERT_TRUE(session->Open(file));
    ASSERT_TRUE(session->IsOpen());
    EXPECT_EQ(session->FileName(), file);
    EXPECT_TRUE(HoldsKundeLock(lock));
    EXPECT_FALSE(session->IsModified());

    session->Kunde()->Adr2 = "Bagbygningen";
    EXPECT_TRUE(session->IsModified());
    EXPECT_EQ(session->SaveTo(session->FileName()), CustomerSession::SaveResult::Saved);
    EXPECT_FALSE(session->IsModified());
    EXPECT_NE(test_support::ReadWholeFile(file), before);

    session->Close();
    EXPECT_FALSE(session->IsOpen());
    EXPECT_TRUE(session->FileName().empty());
    EXPECT_FALSE(fs::exists(lock));

    const std::string saved = test_support::ReadWholeFile(file);
    ASSERT_TRUE(session->Open(file));
    EXPECT_EQ(session->Kunde()->Adr2, "Bagbygningen");
    EXPECT_FALSE(session->IsModified());
    // Closed without changes: nothing is written, the lock goes.
    session->Close();
    EXPECT_EQ(test_support::ReadWholeFile(file), saved);
    EXPECT_FALSE(fs::exists(lock));
    test_support::WriteWholeFile(file, before);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// Opening a customer applies the program's price database: a yearly record
// with an automatic price takes the database's price of its month, and
// without a database it keeps the price the file holds.
TEST_F(CustomerSessionTest, OpeningACustomerAppliesTheProgramsPriceDatabase) {
    const std::string file = data() + "/10001.6D1";
    const std::string before = test_support::ReadWholeFile(file);
    auto statement = [this]() -> TAarligOpl& {
        TAktie* aktie = session->Kunde()->GetAktie(0);
        const std::int32_t i = aktie->IndexOfAarligOpl(2016, pPerson1);
        EXPECT_GE(i, 0);
        return *aktie->GetAarligOpl(i);
    };
    ASSERT_TRUE(session->Open(file));
    ASSERT_GT(session->Kunde()->CountAktier(true), 0);
    const std::string isin = session->Kunde()->GetAktie(0)->Fondskode;
    statement().UsedAutoKurs = true;
    statement().SetKurs(1);
    ASSERT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Saved);
    session->Close();

    const test_support::TempDir folder("kv-session-prices");
    tools::PriceDatabase db;
    tools::PriceSecurity share;
    share.Isin = isin;
    share.Navn = "Aktie";
    share.Kurser.fill(321.5);
    db.Aktier.push_back(share);
    tools::WritePriceDatabase(db, folder.Path().string());
    TAutoKurser prices(folder.Path().string());
    ASSERT_TRUE(prices.LoadPrices());

    TAutoKurser* databases[] = {nullptr, &prices};
    for (TAutoKurser* given : databases) {
        setup->SetPrisDatabase(given);
        ASSERT_TRUE(session->Open(file));
        EXPECT_EQ(statement().Kurs, given ? 321.5 : 1);
        session->Close();
    }
    test_support::WriteWholeFile(file, before);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// Every field a user edits in a bond movement counts as a change, the index
// too: the comparison once left the index out, so an edit of only the index
// gave no save prompt and was lost on closing.
TEST_F(CustomerSessionTest, AnEditedBondMovementIsAChange) {
    const std::string file = data() + "/10002.6D1";
    ASSERT_TRUE(session->Open(file));
    TKunde& kunde = *session->Kunde();
    ASSERT_GT(kunde.CountObligationer(2, true), 0);
    auto* bevaegelse = dynamic_cast<TBevagelseObligation*>(kunde.GetObligation(0)->GetBevaegelse(0));
    ASSERT_NE(bevaegelse, nullptr);
    struct Redigering {
        const char* felt;
        std::function<void(TBevagelseObligation&)> aendr;
    };
    const std::vector<Redigering> redigeringer = {
        {"Indeks", [](TBevagelseObligation& b) { b.Indeks += 1; }},
        {"PostType", [](TBevagelseObligation& b) { b.PostType = b.PostType == ptKob ? ptSalg : ptKob; }},
        {"KursB", [](TBevagelseObligation& b) { b.KursB += 1; }},
    };
    const double indeks = bevaegelse->Indeks;
    const auto postType = bevaegelse->PostType;
    const double kursB = bevaegelse->KursB;
    for (const Redigering& r : redigeringer) {
        EXPECT_FALSE(session->IsModified()) << r.felt;
        r.aendr(*bevaegelse);
        EXPECT_TRUE(session->IsModified()) << r.felt;
        bevaegelse->Indeks = indeks;
        bevaegelse->PostType = postType;
        bevaegelse->KursB = kursB;
    }
    session->Close();
}

// A modified mark-to-market price and a status change are typed in their own
// tables of the share's master data; an edit of only one of their fields must
// count as a change, or closing gives no save prompt and the edit is lost.
// A remembered table position is where the user stood, kept in memory only:
// moving about is no change.
TEST_F(CustomerSessionTest, AnEditedPriceTableRowIsAChange) {
    const std::string file = data() + "/10003.6D1";
    const std::string before = test_support::ReadWholeFile(file);
    ASSERT_TRUE(session->Open(file));
    TKunde& kunde = *session->Kunde();
    ASSERT_GT(kunde.CountAktier(true), 0);
    TAktie& aktie = *kunde.GetAktie(0);
    auto kurs = aktie.CreateModificeretKurs();
    kurs->Dato = EncodeDate(2016, 12, 31);
    kurs->SetKurs(125.5);
    kurs->ValKurs = 100;
    TModificeretLagerprincipKurser& modKurs = *aktie.AddModificeretKurs(std::move(kurs));
    auto skift = aktie.CreateStatusSkift();
    skift->Dato = EncodeDate(2016, 6, 30);
    skift->Kurs = 210;
    skift->ValKurs = 100;
    skift->SkiftType = stskPortefoeljeTilDatterKoncern;
    TStatusSkifte& statusSkift = *aktie.AddStatusSkift(std::move(skift));
    ASSERT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Saved);

    struct Redigering {
        const char* felt;
        bool erAendring;
        std::function<void(TKunde&)> aendr;
    };
    const std::vector<Redigering> redigeringer = {
        {"modificeret Dato", true, [&](TKunde&) { modKurs.Dato += 1; }},
        {"modificeret Kurs", true, [&](TKunde&) { modKurs.SetKurs(modKurs.Kurs + 1); }},
        {"modificeret ValKurs", true, [&](TKunde&) { modKurs.ValKurs += 1; }},
        {"statusskift Dato", true, [&](TKunde&) { statusSkift.Dato += 1; }},
        {"statusskift Kurs", true, [&](TKunde&) { statusSkift.Kurs += 1; }},
        {"statusskift ValKurs", true, [&](TKunde&) { statusSkift.ValKurs += 1; }},
        {"statusskift SkiftType", true,
         [&](TKunde&) { statusSkift.SkiftType = stskDatterKoncernTilPortefoelje; }},
        {"tabelposition", false,
         [](TKunde& k) {
             k.HuskTab(0).TopRow += 3;
             k.HuskTab(0).FocusCol += 2;
         }},
    };
    for (const Redigering& r : redigeringer) {
        ASSERT_FALSE(session->IsModified()) << r.felt;
        r.aendr(kunde);
        EXPECT_EQ(session->IsModified(), r.erAendring) << r.felt;
        ASSERT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Saved);
    }
    session->Close();
    test_support::WriteWholeFile(file, before);
}

TEST_F(CustomerSessionTest, CloseWithChangesWritesNothing) {
    const std::string file = data() + "/10003.6D1";
    const std::string before = test_support::ReadWholeFile(file);
    ASSERT_TRUE(session->Open(file));
    session->Kunde()->Adr2 = "Ændret";
    ASSERT_TRUE(session->IsModified());
    session->Close();
    EXPECT_EQ(test_support::ReadWholeFile(file), before);
    EXPECT_FALSE(fs::exists(data() + "/10003.LCK"));
    // Opened again, it is as it was on the disk.
    ASSERT_TRUE(session->Open(file));
    EXPECT_NE(session->Kunde()->Adr2, "Ændret");
    session->Close();
}

// Opening another customer while one is open: the lock goes over to the new
// file. A refused open (another user holds the file, or its bytes are no
// customer) leaves the open customer as it was: its changes, its name and
// its lock; the other file is neither written nor left locked.
TEST_F(CustomerSessionTest, AnOpenMovesTheLockAndARefusedOpenKeepsTheOpenCustomerAndItsLock) {
    const std::string file = data() + "/10001.6D1";
    const std::string lock = data() + "/10001.LCK";
    ASSERT_TRUE(session->Open(data() + "/10003.6D1"));
    ASSERT_TRUE(session->Open(file));
    EXPECT_EQ(session->FileName(), file);
    EXPECT_TRUE(HoldsKundeLock(lock));
    EXPECT_FALSE(fs::exists(data() + "/10003.LCK"));
    EXPECT_EQ(HeldKundeLockCount(), 1);

    struct Case {
        const char* name;
        std::string other;
        bool heldByAnother;
        std::string otherBytes; // written first when not empty
    };
    const std::string unreadable = [] {
        std::string bytes(5000, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
        return bytes;
    }();
    const Case cases[] = {
        {"held by another user", data() + "/10002.6D1", true, {}},
        {"no customer in the file", data() + "/10098.6D1", false, unreadable},
    };
    session->Kunde()->Adr2 = "Ændret, ikke gemt";
    const TKunde* open = session->Kunde();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.otherBytes.empty())
            test_support::WriteWholeFile(c.other, c.otherBytes);
        const std::string otherLock = data() + "/" + fs::path(c.other).stem().string() + ".LCK";
        if (c.heldByAnother) {
            ASSERT_TRUE(LockKundeFil(fs::path(c.other).stem().string(), otherLock, false));
        }
        const std::string otherBefore = test_support::ReadWholeFile(c.other);
        ui.shown.clear();

        EXPECT_FALSE(session->Open(c.other));
        EXPECT_FALSE(ui.shown.empty());
        EXPECT_EQ(session->Kunde(), open);
        EXPECT_EQ(session->Kunde()->Adr2, "Ændret, ikke gemt");
        EXPECT_TRUE(session->IsModified());
        EXPECT_EQ(session->FileName(), file);
        EXPECT_TRUE(HoldsKundeLock(lock));
        EXPECT_EQ(test_support::ReadWholeFile(c.other), otherBefore);
        if (c.heldByAnother) {
            UnlockKundeFil(otherLock);
        } else {
            EXPECT_FALSE(fs::exists(otherLock));
        }
        EXPECT_EQ(HeldKundeLockCount(), 1);
        if (!c.otherBytes.empty())
            fs::remove(c.other);
    }
    // Closed with its changes: nothing is written and the lock goes.
    const std::string bytes = test_support::ReadWholeFile(file);
    session->Close();
    EXPECT_EQ(test_support::ReadWholeFile(file), bytes);
    EXPECT_FALSE(fs::exists(lock));
}

// The demo couple's customer file damaged every way a disk or a copy damages
// it: cut short at points across the file, and a byte flipped at points
// across it. Each is read, or refused in Danish: a damaged file
// with "Filen … er beskadiget:", what was damaged and that the customer is
// not opened and the file not changed; the reader's own text
// goes to the text log, never to the user. The file is never changed and no
// lock is left.
TEST_F(CustomerSessionTest, EveryDamagedCustomerFileIsReadOrRefusedInDanish) {
    StartWith({"/logfile"});
    const std::string good = test_support::ReadWholeFile(data() + "/10002.6D1");
    const std::string file = data() + "/10098.6D1";
    std::vector<std::pair<std::string, std::string>> damaged; // what was done, the bytes
    for (std::size_t k = 1; k < 40; ++k) {
        const std::size_t cut = good.size() * k / 40;
        damaged.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
    }
    // The couple's file as it once reached the user with the reader's "ID wrong" text.
    const std::string once = test_support::ReadWholeFile(std::string(KURSVANG_SOURCE_DIR) +
                                                         "/tests/fuzz/corpus/customer-file/flipped-class-id");
    ASSERT_FALSE(once.empty());
    damaged.emplace_back("the file once refused with the reader's text", once);
    std::vector<std::size_t> flips;
    for (std::size_t at = 268; at < good.size(); at += good.size() / 120)
        flips.push_back(at);
    for (const std::size_t at : flips) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        damaged.emplace_back("byte " + std::to_string(at) + " flipped", bytes);
    }
    // Texts the stream reader and the record readers write, in English.
    const char* readerWords[] = {"TStrmDskObj", "IO-error", "ID wrong", "RegId", "OpenReadStrm", "RunError",
                                 "error",       "Error",    "Invalid",  "Tail",  "Bookmark",     "Cannot"};
    int refusedAsDamaged = 0;
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        test_support::WriteWholeFile(file, bytes);
        ui.shown.clear();
        if (session->Open(file)) {
            session->Close();
        } else {
            ASSERT_FALSE(ui.shown.empty());
            const std::string& text = ui.shown.back().text;
            const bool damagedText = text.rfind("Filen 10098.6D1 er beskadiget: ", 0) == 0;
            refusedAsDamaged += damagedText ? 1 : 0;
            // What an opening refused: the customer, not opened, and the file, not changed.
            const std::string notOpened = "Kunden er ikke åbnet, og filen er ikke ændret.";
            if (damagedText) {
                EXPECT_TRUE(text.size() >= notOpened.size() &&
                            text.compare(text.size() - notOpened.size(), notOpened.size(), notOpened) == 0)
                    << text;
            }
        }
        if (bytes == once) {
            ASSERT_FALSE(ui.shown.empty());
            EXPECT_EQ(ui.shown.back().text.rfind("Filen 10098.6D1 er beskadiget: kundens værdipapirdata", 0),
                      0u)
                << ui.shown.back().text;
        }
        for (const auto& shown : ui.shown)
            for (const char* word : readerWords)
                EXPECT_EQ(shown.text.find(word), std::string::npos) << shown.text;
        EXPECT_EQ(test_support::ReadWholeFile(file), bytes);
        EXPECT_FALSE(fs::exists(data() + "/10098.LCK"));
    }
    EXPECT_GT(refusedAsDamaged, 10);
    fs::remove(file);
    // What the reader said is in the text log, for whoever looks into the file.
    const std::string log = test_support::ReadWholeFile(GetUserFilePath("LOG.TXT"));
    EXPECT_NE(log.find("Kundefilen " + file + " er beskadiget (kundens værdipapirdata): "),
              std::string::npos);
    EXPECT_NE(log.find("TStrmDskObj"), std::string::npos);
}

// A customer file another program holds (a save in progress, a backup) is
// waited for as a save waits, then refused with the Danish text that it is in
// use: the customer open before stays open with its changes and its lock, and
// the held file is not locked or changed.
TEST_F(CustomerSessionTest, AnOpenMeetingAnotherProgramsHoldWaitsThenSaysTheFileIsInUse) {
    const std::string file = data() + "/10001.6D1";
    const std::string held = data() + "/10003.6D1";
    ASSERT_TRUE(session->Open(file));
    session->Kunde()->Adr2 = "Ændret, ikke gemt";
    const TKunde* open = session->Kunde();
    const std::string heldBefore = test_support::ReadWholeFile(held);
    CurrentKundeFilBusyWait().wait = std::chrono::milliseconds(500);
    test::HelperProcess holder(test::HoldsOpen(held, 11));
    ASSERT_TRUE(holder.AwaitSignal());
    ui.shown.clear();
    EXPECT_FALSE(session->Open(held));
    holder.Release();
    EXPECT_EQ(holder.Wait(), 0);
    CurrentKundeFilBusyWait() = KundeFilBusyWait{};
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(
        ui.shown[0].text.rfind("Kundefilen 10003.6D1 er i brug af et andet program og kunne ikke åbnes", 0),
        0u)
        << ui.shown[0].text;
    EXPECT_EQ(session->Kunde(), open);
    EXPECT_EQ(session->Kunde()->Adr2, "Ændret, ikke gemt");
    EXPECT_EQ(session->FileName(), file);
    EXPECT_TRUE(HoldsKundeLock(data() + "/10001.LCK"));
    EXPECT_FALSE(fs::exists(data() + "/10003.LCK"));
    EXPECT_EQ(test_support::ReadWholeFile(held), heldBefore);
    // Once the other program is done, the customer opens.
    EXPECT_TRUE(session->Open(held));
    session->Close();
}

// Another program's lock on the whole customer file never makes the window
// wait for ever: a write lock refuses the open and the save after the wait
// with the Danish text that the file is in use; a reader's read lock lets
// the open read the file and refuses only the save. The holder lets go by
// itself after 20 seconds, so an open that would wait for it ends, late.
TEST_F(CustomerSessionTest, AnotherProgramsLockOnTheWholeFileIsWaitedForAtMostTheWait) {
    const std::string file = data() + "/10003.6D1";
    const std::string bytes = test_support::ReadWholeFile(file);
    CurrentKundeFilBusyWait().wait = std::chrono::milliseconds(500);
    for (const test::WholeFileLock kind : {test::WholeFileLock::PosixWrite, test::WholeFileLock::OfdWrite,
                                           test::WholeFileLock::PosixRead, test::WholeFileLock::OfdRead}) {
        SCOPED_TRACE(test::WholeFileLockName(kind));
        const bool reader = kind == test::WholeFileLock::PosixRead || kind == test::WholeFileLock::OfdRead;
        std::optional<test::HelperProcess> holder;
        holder.emplace(test::HoldsWholeFile(file, kind, 20000));
        ASSERT_TRUE(holder->AwaitSignal());
        ui.shown.clear();
        auto start = std::chrono::steady_clock::now();
        const bool opened = session->Open(file);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(opened, reader);
        if (!opened) {
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.shown[0].text.rfind(
                          "Kundefilen 10003.6D1 er i brug af et andet program og kunne ikke åbnes", 0),
                      0u)
                << ui.shown[0].text;
            holder.reset();
            ASSERT_TRUE(session->Open(file));
            holder.emplace(test::HoldsWholeFile(file, kind, 20000));
            ASSERT_TRUE(holder->AwaitSignal());
        }
        ui.shown.clear();
        session->Kunde()->Adr2 = "Ændret, ikke gemt";
        start = std::chrono::steady_clock::now();
        EXPECT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Failed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        ASSERT_FALSE(ui.shown.empty());
        EXPECT_EQ(ui.shown.back().text.rfind(
                      "Kundefilen 10003.6D1 er i brug af et andet program og kunne ikke gemmes", 0),
                  0u)
            << ui.shown.back().text;
        holder->Release();
        EXPECT_EQ(holder->Wait(), 0);
        EXPECT_EQ(test_support::ReadWholeFile(file), bytes);
        session->Close();
    }
    CurrentKundeFilBusyWait() = KundeFilBusyWait{};
}

// Settings that cannot be written (their folder lies below a file) are no
// damaged customer: what a read notes in them is left out, and the customer
// opens as its file holds it.
TEST_F(CustomerSessionTest, SettingsThatCannotBeWrittenAreNoDamagedCustomer) {
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    const std::string blocked = data() + "/indstillinger-i-en-fil";
    test_support::WriteWholeFile(blocked, "ingen mappe");
    ::setenv("XDG_CONFIG_HOME", (blocked + "/config").c_str(), 1);
    ui.shown.clear();
    const bool opened = session->Open(data() + "/10002.6D1");
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    fs::remove(blocked);
    EXPECT_TRUE(opened);
    for (const auto& shown : ui.shown)
        ADD_FAILURE() << shown.text;
    session->Close();
}

TEST_F(CustomerSessionTest, SaveAsMovesTheLockAndAHeldLockRefusesTheSave) {
    ASSERT_TRUE(session->Open(data() + "/10001.6D1"));
    const std::string copy = data() + "/10019.6D1";
    EXPECT_EQ(session->SaveTo(copy), CustomerSession::SaveResult::Saved);
    EXPECT_EQ(session->FileName(), copy);
    EXPECT_TRUE(HoldsKundeLock(data() + "/10019.LCK"));
    EXPECT_FALSE(fs::exists(data() + "/10001.LCK"));

    // Another user holds the number saved to: nothing is written, the name and lock stay.
    const std::string taken = data() + "/10002.6D1";
    const std::string takenBytes = test_support::ReadWholeFile(taken);
    ASSERT_TRUE(LockKundeFil("10002", data() + "/10002.LCK", false));
    int writes = 0;
    EXPECT_EQ(session->SaveTo(taken, [&](bool) { ++writes; }), CustomerSession::SaveResult::LockRefused);
    UnlockKundeFil(data() + "/10002.LCK");
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(test_support::ReadWholeFile(taken), takenBytes);
    EXPECT_EQ(session->FileName(), copy);
    EXPECT_TRUE(HoldsKundeLock(data() + "/10019.LCK"));
    session->Close();
    fs::remove(copy);
}

TEST_F(CustomerSessionTest, ANewCustomerIsSavedUnderItsFirstName) {
    session->Adopt(nullptr);
    ASSERT_TRUE(session->IsOpen());
    EXPECT_TRUE(session->FileName().empty());
    EXPECT_FALSE(session->IsModified());
    session->Kunde()->Adr2 = "Ny";
    EXPECT_TRUE(session->IsModified());
    const std::string file = data() + "/10077.6D1";
    std::vector<bool> writing;
    EXPECT_EQ(session->SaveTo(file, [&](bool w) { writing.push_back(w); }),
              CustomerSession::SaveResult::Saved);
    EXPECT_EQ(writing, (std::vector<bool>{true, false}));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(session->IsModified());
    session->Close();
    ASSERT_TRUE(session->Open(file));
    EXPECT_EQ(session->Kunde()->Adr2, "Ny");
    session->Close();
    fs::remove(file);
}

// A customer file whose customer block holds `record` as a program of file version `version` wrote it.
void WriteKundeFilAfVersion(const std::string& file, std::int32_t version,
                            const std::vector<std::uint8_t>& record) {
    struct Record : TObjStrmBase {
        explicit Record(const std::vector<std::uint8_t>& b)
            : bytes(b) {}
        void Save(TStrmDskObj& s) const override {
            s.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        }
        const std::vector<std::uint8_t>& bytes;
    };
    Record kunde(record);
    TAnlaegDataBlockObj block;
    block.SetKunde(&kunde);
    std::unique_ptr<TStrmBookMarkHeader> header = MakeAnlaegBookMarkHeader();
    header->Version = version;
    WriteKundeFilSections(file, {{"ANLAEG", &block, header.get(), -1}});
    block.SetKunde(nullptr);
}

// A file of version 680 or older has its bonds' accrued interest computed anew when it is opened, by the
// library; reading the file alone computes nothing.
TEST_F(CustomerSessionTest, OpeningAFileUpTo680ComputesTheAccruedInterestAnew) {
    const std::string file = data() + "/10680.6D1";
    WriteKundeFilAfVersion(file, 680, testing::Kunde680MedObligation());
    auto read = LoadAnlaegData(file);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->CountObligationer(2, true), 1);
    EXPECT_EQ(read->GetObligation(0)->GetBevaegelse(0)->HandelsRente, -1);

    ASSERT_TRUE(session->Open(file));
    const TObligation& o = *session->Kunde()->GetObligation(0);
    const double rente = o.BeregnHandelsrente(1000, EncodeDate(2015, 1, 7));
    EXPECT_NE(rente, -1);
    EXPECT_EQ(o.GetBevaegelse(0)->HandelsRente, rente);
    EXPECT_EQ(o.GetBevaegelse(1)->HandelsRente, -1); // locked
    session->Close();
    fs::remove(file);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// The sale lines the library calculated for the selected person's shares.
int gainLines(const TKunde& kunde) {
    int lines = 0;
    for (std::int32_t i = 0; i < kunde.Aktier().Count(); ++i) {
        auto& aktie = *static_cast<TAktie*>(kunde.Aktier().GetItem(i));
        lines += aktie.GetNySalgPerson(kunde.PersonValgt)->CountAvanceObj();
    }
    return lines;
}

TEST_F(CustomerSessionTest, TheLibraryCalculatesTheGainsOfTheOpenCustomer) {
    session->Adopt(tools::MakeDemoCoupleWithSales2016());
    ASSERT_EQ(gainLines(*session->Kunde()), 0);
    EXPECT_TRUE(session->Validate({0, 1, 2}));
    EXPECT_TRUE(session->BeregnAvanceAktier());
    EXPECT_GT(gainLines(*session->Kunde()), 0);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    // The calculation was made for the open customer and goes with it.
    ASSERT_NE(session->Bridge(), nullptr);
    EXPECT_EQ(session->Bridge()->Kunde(), session->Kunde());
    session->Close();
    EXPECT_EQ(session->Bridge(), nullptr);
}

// The gains of either person of the couple are figures kept where the reports and the next save read them, no
// change of the user's: the customer stays unchanged and the file keeps its bytes; what the user enters after
// them is a change.
TEST_F(CustomerSessionTest, FiguresShownAreNoChangeAndWhatTheUserEntersIs) {
    const std::string file = data() + "/10002.6D1";
    const std::string before = test_support::ReadWholeFile(file);
    for (const std::uint8_t person : {0, 1}) {
        for (const bool indtastet : {false, true}) {
            // The selected person is stored with the customer: the file is saved with it first.
            ASSERT_TRUE(session->Open(file)) << int(person);
            session->Kunde()->SetPersonValgt(person);
            ASSERT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Saved);
            const std::string saved = test_support::ReadWholeFile(file);
            ASSERT_FALSE(session->IsModified());
            ASSERT_TRUE(session->BeregnAvanceAktier()) << int(person);
            EXPECT_GT(gainLines(*session->Kunde()), 0) << int(person);
            if (indtastet)
                session->Kunde()->Adr2 = "Bagbygningen";
            EXPECT_EQ(session->IsModified(), indtastet) << int(person);
            session->Close();
            EXPECT_EQ(test_support::ReadWholeFile(file), saved) << int(person);
            test_support::WriteWholeFile(file, before);
        }
    }
}

// The gains of the closing lines and the tax classes of the parcel lines of a share's sales of person 1.
struct SalgAfAktie {
    std::vector<double> avancer;
    std::vector<std::int32_t> parcelKlasser;
};
SalgAfAktie SalgAf(const TKunde& kunde, const std::string& isin) {
    SalgAfAktie s;
    const TAktie* aktie = kunde.FindAktie(isin);
    if (!aktie || aktie->CountNySalgPerson() == 0)
        return s;
    const TNySalgPerson& salg = *aktie->GetNySalgPerson(0);
    for (std::int32_t i = 0; i < salg.CountAvanceObj(); ++i) {
        const TAvanceObj& l = salg.GetAvanceObj(i);
        if (l.Beskatning == 20)
            s.avancer.push_back(std::round(l.Avance * 100) / 100); // to the øre, as shown
        else
            s.parcelKlasser.push_back(l.Beskatning);
    }
    return s;
}

// A share bought before 2006 whose limits lack entry prices: the limit control asks for them
// however often it ran before (a report or a save runs it too), and no longer once they are
// keyed in; the sale's gain is then tax-free (the couple's holding at 31-12-2005 lies under the
// limit of 2005), the 2016 share's gain taxed.
TEST_F(CustomerSessionTest, AShareBoughtBefore2006AsksForItsEntryPricesUntilTheyAreKeyedIn) {
    session->Adopt(tools::MakeParMedAktieFoer2006());
    TKunde& kunde = *session->Kunde();
    EXPECT_TRUE(session->Validate({0, 1, 2}));
    for (int gang = 0; gang < 3; ++gang)
        EXPECT_EQ(session->GranseKontrol(), 1) << gang;
    EXPECT_TRUE(ManglerIndgangsvaerdier(kunde));
    tools::TastIndgangskurser(kunde);
    EXPECT_FALSE(ManglerIndgangsvaerdier(kunde));
    EXPECT_EQ(session->GranseKontrol(), 0);

    ASSERT_TRUE(session->BeregnAvanceAktier());
    const SalgAfAktie oestjysk = SalgAf(kunde, tools::foer2006::kOestjysk);
    EXPECT_EQ(oestjysk.avancer, std::vector<double>{5900});
    EXPECT_EQ(oestjysk.parcelKlasser, std::vector<std::int32_t>{ssSkattefri});
    const SalgAfAktie limfjord = SalgAf(kunde, tools::foer2006::kLimfjord);
    EXPECT_EQ(limfjord.avancer, std::vector<double>{5895});
    EXPECT_EQ(limfjord.parcelKlasser, std::vector<std::int32_t>{ssAINot});
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    session->Close();
}

// The value of the field `felt` in the first section of the customer's XML whose opening line
// begins with `section`; empty when there is none.
std::string XmlFelt(const std::string& xml, const std::string& section, const std::string& felt) {
    const std::size_t at = xml.find(section);
    if (at == std::string::npos)
        return {};
    const std::string body = xml.substr(at, xml.find("</Section>", at) - at);
    const std::string aab = "<Felt id=\"" + felt + "\">";
    const std::size_t f = body.find(aab);
    return f == std::string::npos
               ? std::string()
               : body.substr(f + aab.size(), body.find('<', f + aab.size()) - f - aab.size());
}

// Half an øre in a sale's acquisition sum rounds as the double holding it does, halves away from zero:
// one share bought at 1,005 (held as 1,00499999...) costs 1,00 and one at 0,285 costs 0,28, while one
// at 0,125 (held exactly) costs 0,13; each is sold at 2,00 in 2016.
TEST_F(CustomerSessionTest, HalfAnOereInAnAcquisitionSumRoundsAsItsDoubleDoes) {
    auto kunde = tools::bygning::NyKunde(tools::bygning::KundeArt::Person, "10007");
    const struct {
        const char* isin;
        double kurs, anskaffelse;
    } tilfaelde[] = {
        {"DK0060000027", 1.005, 1.00}, {"DK0060000035", 0.285, 0.28}, {"DK0060000043", 0.125, 0.13}};
    for (const auto& t : tilfaelde) {
        TAktie& aktie = *tools::bygning::NyAktie(*kunde, {t.isin, t.isin});
        tools::bygning::AktieBevaegelse(aktie, pPerson1, EncodeDate(2016, 2, 1), 1, t.kurs);
        tools::bygning::AktieBevaegelse(aktie, pPerson1, EncodeDate(2016, 6, 1), -1, 2);
        tools::bygning::AktieOpl(aktie, pPerson1, 2016, 2);
    }
    session->Adopt(std::move(kunde));
    EXPECT_TRUE(session->Validate({0, 1, 2}));
    ASSERT_TRUE(session->BeregnAvanceAktier());
    for (const auto& t : tilfaelde) {
        const TAktie& aktie = *session->Kunde()->FindAktie(t.isin);
        ASSERT_GT(aktie.CountNySalgPerson(), 0) << t.isin;
        const TNySalgPerson& salg = *aktie.GetNySalgPerson(0);
        std::vector<double> anskaffelser;
        for (std::int32_t i = 0; i < salg.CountAvanceObj(); ++i)
            if (salg.GetAvanceObj(i).Beskatning == 20)
                anskaffelser.push_back(std::fabs(salg.GetAvanceObj(i).AnskfSum));
        EXPECT_EQ(anskaffelser, std::vector<double>{t.anskaffelse}) << t.kurs;
    }
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    session->Close();
}

// A couple whose listed holding at 31-12-2005 lies between one person's limit and the doubled
// limit of a couple married all year: "Personerne er gift i hele indkomståret" decides whether
// the gain of 40.000 on the parcel bought in 2004 is taxed. The choice is saved and read back,
// and the gains after the reopening, and field 502 of the export, follow it.
TEST_F(CustomerSessionTest, MarriedAllYearIsKeptThroughASaveAndDecidesTheLimitOf2005) {
    struct Tilfaelde {
        bool giftHeleAaret;
        std::int32_t klasse;
        const char* felt502;
    };
    for (const Tilfaelde t : {Tilfaelde{false, ssAINot, "45000"}, Tilfaelde{true, ssSkattefri, "5000"}}) {
        SCOPED_TRACE(t.giftHeleAaret ? "married all year" : "not married all year");
        const std::string file = data() + "/10005.6D1";
        session->Adopt(tools::MakeParOverGraensen(t.giftHeleAaret, false));
        EXPECT_TRUE(session->Validate({0, 1, 2}));
        EXPECT_EQ(session->GranseKontrol(), 1);
        tools::TastIndgangskurserOverGraensen(*session->Kunde(), tools::overgraensen::kVesthavn);
        EXPECT_EQ(session->GranseKontrol(), 0);
        ASSERT_TRUE(session->BeregnAvanceAktier());
        EXPECT_EQ(SalgAf(*session->Kunde(), tools::overgraensen::kVesthavn).parcelKlasser,
                  std::vector<std::int32_t>{t.klasse});
        ASSERT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Saved);
        session->Close();

        ASSERT_TRUE(session->Open(file));
        TKunde& kunde = *session->Kunde();
        EXPECT_EQ(kunde.GiftHeleAaret, t.giftHeleAaret ? 1 : 0);
        EXPECT_EQ(session->GranseKontrol(), 0);
        ASSERT_TRUE(session->BeregnAvanceAktier());
        const SalgAfAktie vesthavn = SalgAf(kunde, tools::overgraensen::kVesthavn);
        EXPECT_EQ(vesthavn.avancer, std::vector<double>{40000});
        EXPECT_EQ(vesthavn.parcelKlasser, std::vector<std::int32_t>{t.klasse});
        const std::string xml = test_support::ReadWholeFile(session->ExportXml());
        EXPECT_EQ(XmlFelt(xml, "<Section id=\"ASData2SkObj\" person=\"1\"",
                          "Felt502AndenAktieIndkNoteredeAktierUdenIndeholdtSkat"),
                  t.felt502);
        session->Close();
        fs::remove(file);
    }
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// A married couple's limits are one table with both spouses' shares: the entry prices of the
// other spouse's share bought before 2006 are asked for whichever spouse is selected, and they
// decide the gain. With Inger's share the couple's holding at 31-12-2005 (290.000) lies over
// the doubled limit, so Jens's gain of 40.000 is taxed; without its prices it would look tax-free.
TEST_F(CustomerSessionTest, AMarriedCouplesEntryPricesAreAskedForBothSpouses) {
    using namespace tools::overgraensen;
    for (std::uint8_t valgt : {0, 1}) {
        SCOPED_TRACE(valgt == 0 ? "person 1 selected" : "person 2 selected");
        session->Adopt(tools::MakeParOverGraensen(true, true));
        TKunde& kunde = *session->Kunde();
        kunde.PersonValgt = valgt;
        EXPECT_TRUE(session->Validate({0, 1, 2}));
        EXPECT_EQ(session->GranseKontrol(), 1);
        // The selected spouse's own share first: the other's is still missing.
        tools::TastIndgangskurserOverGraensen(kunde, valgt == 0 ? kVesthavn : kSkagen);
        EXPECT_TRUE(ManglerIndgangsvaerdier(kunde));
        EXPECT_EQ(session->GranseKontrol(), 1);
        tools::TastIndgangskurserOverGraensen(kunde, valgt == 0 ? kSkagen : kVesthavn);
        EXPECT_FALSE(ManglerIndgangsvaerdier(kunde));
        EXPECT_EQ(session->GranseKontrol(), 0);

        kunde.PersonValgt = 0;
        ASSERT_TRUE(session->BeregnAvanceAktier());
        const SalgAfAktie vesthavn = SalgAf(kunde, kVesthavn);
        EXPECT_EQ(vesthavn.avancer, std::vector<double>{40000});
        EXPECT_EQ(vesthavn.parcelKlasser, std::vector<std::int32_t>{ssAINot});
        session->Close();
    }
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// Keys every price the limits of the customer still lack as `kurs`, as a user fills the entry-value
// table once the limit control has made its rows.
void TastAlleIndgangskurser(TKunde& kunde, double kurs) {
    TAktieGranserPerson& granser = kunde.AktieGranserPerson();
    for (std::int32_t p = 0; p < granser.CountAktieGraenseAll(); ++p) {
        TAktieGranserAll& all = granser.GetAktieGraenseAll(p);
        for (std::int32_t r = 0; r < all.CountAktieGranser(); ++r) {
            TGransePrAktieObj& row = all.GetAktieGranser(r);
            for (std::int32_t v = 0; v < row.CountGranseObj() && v < all.CountGranseDatoer(); ++v)
                if (row.GetGranseObj(v).GraenseNom > 0 && row.GetGranseObj(v).GraenseKurs == 0)
                    row.GetGranseObj(v).SetVaerdi(kurs);
        }
    }
}

// The limit of 2005 is on the value of all of the group's listed shares, so one holding bought on
// 01-03-2004 at 700 a share gives the same figures as one share or split over two shares with the
// same dates and the same total: half of it is sold on 10-05-2016 at 1.100 (a gain of 400 a share),
// tax-free when the holding at 31-12-2005 was worth no more than the limit (136.600 for a person or a
// couple not married all year, 273.100 for a couple married all year), otherwise taxed in field 502.
TEST_F(CustomerSessionTest, OneHoldingSplitOrNotMeetsTheLimitOf2005Alike) {
    struct Tilfaelde {
        const char* navn;
        tools::bygning::KundeArt art;
        bool giftHeleAaret;
        double antal;   // shares held at 31-12-2005, at 700
        bool beskattet; // over the limit
    };
    const Tilfaelde tilfaelde[] = {
        {"person over (140.000)", tools::bygning::KundeArt::Person, false, 200, true},
        {"person under (131.600)", tools::bygning::KundeArt::Person, false, 188, false},
        {"couple not married all year, over (140.000)", tools::bygning::KundeArt::Par, false, 200, true},
        {"couple not married all year, under (131.600)", tools::bygning::KundeArt::Par, false, 188, false},
        {"couple married all year, over (280.000)", tools::bygning::KundeArt::Par, true, 400, true},
        {"couple married all year, under (271.600)", tools::bygning::KundeArt::Par, true, 388, false},
    };
    const std::string file = data() + "/10008.6D1";
    for (const Tilfaelde& t : tilfaelde) {
        const double avance = t.antal / 2 * 400;
        for (const int dele : {1, 2}) {
            SCOPED_TRACE(std::string(t.navn) + (dele == 1 ? ", one share" : ", two shares"));
            auto kunde = tools::bygning::NyKunde(t.art, "10008");
            kunde->GiftHeleAaret = t.giftHeleAaret ? 1 : 0;
            const char* const isins[] = {"DK0060000050", "DK0060000068"};
            for (int d = 0; d < dele; ++d) {
                TAktie& aktie = *tools::bygning::NyAktie(*kunde, {isins[d], isins[d]});
                tools::bygning::AktieBevaegelse(aktie, pPerson1, EncodeDate(2004, 3, 1), t.antal / dele, 700);
                tools::bygning::AktieBevaegelse(aktie, pPerson1, EncodeDate(2016, 5, 10), -t.antal / 2 / dele,
                                                1100);
                tools::bygning::AktieOpl(aktie, pPerson1, 2015, 1000);
                tools::bygning::AktieOpl(aktie, pPerson1, 2016, 1100);
            }
            session->Adopt(std::move(kunde));
            TKunde& k = *session->Kunde();
            EXPECT_TRUE(session->Validate({0, 1, 2}));
            // The control makes the rows of every share and asks for their prices.
            EXPECT_EQ(session->GranseKontrol(), 1);
            EXPECT_TRUE(ManglerIndgangsvaerdier(k));
            std::string tekst;
            EXPECT_TRUE(k.CheckIndgangsvaerdier(tekst, true)) << tekst;
            EXPECT_TRUE(k.HarNoteretAktieFoer2006(pPerson1));
            TastAlleIndgangskurser(k, 700);
            EXPECT_EQ(session->GranseKontrol(), 0);
            ASSERT_TRUE(session->BeregnAvanceAktier());

            double sum = 0;
            std::vector<std::int32_t> klasser;
            for (int d = 0; d < dele; ++d) {
                const SalgAfAktie salg = SalgAf(k, isins[d]);
                for (const double a : salg.avancer)
                    sum += a;
                klasser.insert(klasser.end(), salg.parcelKlasser.begin(), salg.parcelKlasser.end());
            }
            EXPECT_DOUBLE_EQ(sum, avance);
            EXPECT_EQ(klasser, std::vector<std::int32_t>(static_cast<std::size_t>(dele),
                                                         t.beskattet ? ssAINot : ssSkattefri));
            ASSERT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Saved);
            const std::string xml = test_support::ReadWholeFile(session->ExportXml());
            EXPECT_EQ(XmlFelt(xml, "<Section id=\"ASData2SkObj\" person=\"1\"",
                              "Felt502AndenAktieIndkNoteredeAktierUdenIndeholdtSkat"),
                      t.beskattet ? std::to_string(static_cast<int>(avance)) : std::string());
            session->Close();
            fs::remove(file);
        }
    }
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// The customer's XML without the lines that name a bond's term date and the time it was written.
std::string UdenTerminOgTid(const std::string& xml) {
    std::string ud;
    std::size_t fra = 0;
    while (fra < xml.size()) {
        std::size_t til = xml.find('\n', fra);
        til = til == std::string::npos ? xml.size() : til + 1;
        const std::string linie = xml.substr(fra, til - fra);
        if (linie.find("<Felt id=\"Termin\">") == std::string::npos &&
            linie.find("<Meta ") == std::string::npos)
            ud += linie;
        fra = til;
    }
    return ud;
}

// One bond, whichever of its payment dates is typed as its term: the year's coupons are those paid
// on or before the end of the income year, so every choice gives the same yearly statements,
// interest, field 233 and XML. 4 % of 100.000 (4.000 a year), bought with its accrued interest
// keyed in (negative); the interest of 2016 is worked out by hand below.
TEST_F(CustomerSessionTest, OneBondGivesTheSameInterestWhicheverPaymentDateIsItsTerm) {
    struct Tilfaelde {
        const char* navn;
        tools::bygning::KundeArt art;
        TTilskrivType tilskriv;
        std::vector<double> terminer;
        double koebt;
        double handelsRente;
        double rente2016;
    };
    const Tilfaelde tilfaelde[] = {
        // 15.12.2015-15.12.2016: 17/365 + 349/366
        {"yearly",
         tools::bygning::KundeArt::Person,
         tsAarlig,
         {EncodeDate(2001, 12, 15)},
         EncodeDate(2014, 1, 2),
         0,
         4000.51},
        // 15.12.2015-15.06.2016 17/365 + 166/366 (2.000,51) + 15.06-15.12.2016 183/366 (2.000,00)
        {"half-yearly, bought before June",
         tools::bygning::KundeArt::Person,
         tsHalvAar,
         {EncodeDate(2001, 6, 15), EncodeDate(2001, 12, 15)},
         EncodeDate(2016, 2, 1),
         -525.10, // 15.12.2015-01.02.2016: 17/365 + 31/366
         4000.51 - 525.10},
        // The December coupon, less 15.06-01.08.2016: 47/366 (513,66)
        {"half-yearly, bought after June",
         tools::bygning::KundeArt::Person,
         tsHalvAar,
         {EncodeDate(2001, 6, 15), EncodeDate(2001, 12, 15)},
         EncodeDate(2016, 8, 1),
         -513.66,
         2000.00 - 513.66},
        // 01.12.2015-01.03.2016 31/365 + 60/366 (995,46), 92/366 (1.005,46) twice, 91/366 (994,54);
        // bought after the June payment: the last two, less 01.06-15.07.2016 44/366 (480,87)
        {"quarterly, bought after June",
         tools::bygning::KundeArt::Person,
         tsKvartal,
         {EncodeDate(2001, 3, 1), EncodeDate(2001, 6, 1), EncodeDate(2001, 9, 1), EncodeDate(2001, 12, 1)},
         EncodeDate(2016, 7, 15),
         -480.87,
         2000.00 - 480.87},
        // A company's year 01.07.2015-30.06.2016: 15.06-15.12.2015 183/365 (2.005,48) and
        // 15.12.2015-15.06.2016 (2.000,51), less 15.06-01.10.2015 108/365 (1.183,56)
        {"company, half-yearly, bought before December",
         tools::bygning::KundeArt::Selskab,
         tsHalvAar,
         {EncodeDate(2001, 6, 15), EncodeDate(2001, 12, 15)},
         EncodeDate(2015, 10, 1),
         -1183.56,
         4005.99 - 1183.56},
        // 15.06-15.09.2015 92/365 (1.008,22), 91/365 (997,26), 17/365 + 74/366 (995,04), 92/366
        // (1.005,46); bought after the December payment: the last two, less 17/365 + 9/366 (284,66)
        {"company, quarterly, bought after December",
         tools::bygning::KundeArt::Selskab,
         tsKvartal,
         {EncodeDate(2001, 3, 15), EncodeDate(2001, 6, 15), EncodeDate(2001, 9, 15),
          EncodeDate(2001, 12, 15)},
         EncodeDate(2016, 1, 10),
         -284.66,
         2000.50 - 284.66},
        // The September payment of 2015 is the company's year's: 15.09.2014-15.09.2015, 365/365
        {"company, yearly after the year-end month",
         tools::bygning::KundeArt::Selskab,
         tsAarlig,
         {EncodeDate(2001, 9, 15)},
         EncodeDate(2013, 1, 2),
         0,
         4000.00},
    };
    const std::string file = data() + "/10009.6D1";
    for (const Tilfaelde& t : tilfaelde) {
        std::optional<std::string> foersteXml;
        for (const double termin : t.terminer) {
            SCOPED_TRACE(std::string(t.navn) + ", term " + FormatDateTimeStr("dd-mm", termin));
            auto kunde = tools::bygning::NyKunde(t.art, "10009");
            if (t.art == tools::bygning::KundeArt::Selskab) {
                kunde->StartDato = EncodeDate(2015, 7, 1);
                kunde->SlutDato = EncodeDate(2016, 6, 30);
            }
            TObligation& o = *tools::bygning::NyObligation(*kunde, "DK0009900019", "Kystkredit 4 %", 4, 0);
            o.Tilskriv = t.tilskriv;
            o.Termin = termin;
            tools::bygning::ObligationBevaegelse(o, pPerson1, t.koebt, 100000, 100, t.handelsRente);
            session->Adopt(std::move(kunde));
            TKunde& k = *session->Kunde();
            EXPECT_TRUE(session->Validate({0, 1, 2}));
            k.BeregnAarligOplObligationer();
            const TObligation& beregnet = *k.FindObligation("DK0009900019");
            const std::int32_t i = beregnet.IndexOfAarligOpl(2016, pPerson1);
            ASSERT_GE(i, 0);
            EXPECT_NEAR(static_cast<const TAarligOplObligation*>(beregnet.GetAarligOpl(i))->Rente,
                        t.rente2016, 0.005);
            ASSERT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Saved);
            const std::string xml = UdenTerminOgTid(test_support::ReadWholeFile(session->ExportXml()));
            if (t.art != tools::bygning::KundeArt::Selskab) {
                char felt[32];
                std::snprintf(felt, sizeof felt, "%.0f", std::round(t.rente2016));
                EXPECT_EQ(
                    XmlFelt(xml, "<Section id=\"ASData2SkObj\" person=\"1\"", "Felt233KapIndkUdbytteObl"),
                    felt);
            }
            if (!foersteXml)
                foersteXml = xml;
            else
                EXPECT_EQ(xml, *foersteXml);
            session->Close();
            fs::remove(file);
        }
    }
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// An unlisted §19 share under the mark-to-market principle whose income year ends 31-08, held by a
// company from 01-09-2015: its gain comes from the price typed in its table of the modified
// principle. Without that price its row is worked out at a price of 0 (a loss of all of it), so the
// prices it lacks are named; with the price the row shows 100 x 1.100 = 110.000 against 100.000.
TEST_F(CustomerSessionTest, AParagraph19ShareNamesThePricesItsGainsNeed) {
    auto kunde = tools::bygning::NyKunde(tools::bygning::KundeArt::Selskab, "10006");
    tools::bygning::AktieStam stam{"DK0060000019", "Limfjorden Invest A/S"};
    stam.noteret = false;
    TAktie& aktie = *tools::bygning::NyAktie(*kunde, stam);
    aktie.Pgf19Aktie = true;
    aktie.BeregningsPrincipP1 = 1; // mark-to-market
    aktie.FraDato = EncodeDate(2015, 9, 1);
    aktie.TilDato = EncodeDate(2016, 8, 31);
    tools::bygning::AktieBevaegelse(aktie, pPerson1, EncodeDate(2015, 9, 1), 100, 1000);
    tools::bygning::AktieOpl(aktie, pPerson1, 2015, 1000);
    tools::bygning::AktieOpl(aktie, pPerson1, 2016, 1100);
    aktie.CreateModificeredeKurser();
    session->Adopt(std::move(kunde));
    TKunde& k = *session->Kunde();
    TAktie& a = *k.FindAktie("DK0060000019");
    auto linier = [&] {
        std::vector<std::vector<double>> l;
        for (std::int32_t i = 0; a.CountNySalgPerson() > 0 && i < a.GetNySalgPerson(0)->CountAvanceObj();
             ++i) {
            const TAvanceObj& line = a.GetNySalgPerson(0)->GetAvanceObj(i);
            if (line.Beskatning == 20)
                l.push_back({line.SalgsSum, std::fabs(line.AnskfSum), line.Avance});
        }
        return l;
    };
    EXPECT_TRUE(session->Validate({0, 1, 2}));
    ASSERT_TRUE(session->BeregnAvanceAktier());
    EXPECT_EQ(ManglendeModificeredeKurser(k),
              std::vector<std::string>{"DK0060000019 Limfjorden Invest A/S: 31-08-2016"});
    EXPECT_EQ(linier(), (std::vector<std::vector<double>>{{0, 100000, -100000}}));

    for (std::int32_t i = 0; i < a.CountModificeredeKurser(); ++i)
        if (std::floor(a.GetModificeretKurs(i)->Dato) == EncodeDate(2016, 8, 31))
            a.GetModificeretKurs(i)->SetKurs(1100);
    EXPECT_TRUE(ManglendeModificeredeKurser(k).empty());
    ASSERT_TRUE(session->BeregnAvanceAktier());
    EXPECT_EQ(linier(), (std::vector<std::vector<double>>{{110000, 100000, 10000}}));
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    session->Close();
}

TEST_F(CustomerSessionTest, CalculationsRunOnTheOpenCustomerAndAFailureIsShown) {
    std::vector<const TKunde*> ranOn;
    SessionCalculations calc;
    calc.GranseKontrol = [&](TKunde& k) {
        ranOn.push_back(&k);
        return 1;
    };
    calc.AvanceAktie = [&](TKunde& k) {
        ranOn.push_back(&k);
        throw Exception("BeregnAktieAvanceDllException: ingen forbindelse");
    };
    calc.AvanceObligation = [&](TKunde& k) { ranOn.push_back(&k); };
    calc.SimAvance = [&](TKunde& k, int index) {
        ranOn.push_back(&k);
        EXPECT_EQ(index, 2);
    };
    session->SetCalculations(calc);

    // Without a customer nothing runs and nothing is shown.
    EXPECT_EQ(session->GranseKontrol(), 0);
    EXPECT_FALSE(session->BeregnAvanceAktier());
    EXPECT_FALSE(session->BeregnAvanceObligationer());
    EXPECT_FALSE(session->BeregnSimAvance(2));
    EXPECT_FALSE(session->Validate({0}));
    EXPECT_TRUE(ranOn.empty());
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;

    session->Adopt(nullptr);
    EXPECT_EQ(session->GranseKontrol(), 1);
    EXPECT_TRUE(session->BeregnAvanceObligationer());
    EXPECT_TRUE(session->BeregnSimAvance(2));
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    EXPECT_FALSE(session->BeregnAvanceAktier());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("Der er opstået en utilsigtet fejl ved følgende beregningsrutine:\r\n"
                                    "BeregnAktieAvanceDllException: ingen forbindelse"),
              std::string::npos);
    EXPECT_EQ(ui.shown[0].type, MsgDlgType::Error);
    EXPECT_EQ(ranOn, (std::vector<const TKunde*>(4, session->Kunde())));
    session->Close();
}

// The yearly records of the shares (true) or bonds of the selected person.
int yearlyRecords(const TKunde& kunde, bool aktier) {
    int records = 0;
    const TBusinessObjList& list = aktier ? kunde.Aktier() : kunde.Obligationer();
    for (std::int32_t i = 0; i < list.Count(); ++i)
        records +=
            static_cast<const TVaerdiPapir*>(list.GetItem(i))->CountAarligOplPerson(kunde.PersonValgtNavn());
    return records;
}

TEST_F(CustomerSessionTest, TheLibraryRecalculatesTheYearlyInformationAndSimulatesEveryShare) {
    // Without a customer nothing runs.
    session->BeregnAarligOpl(true);
    session->Aarsrulning();
    session->BeregnSimAvanceAlleAktier();
    session->TestOverfoerAktier();

    session->Adopt(tools::MakeDemoCoupleWithSales2016());
    TKunde& kunde = *session->Kunde();
    for (std::int32_t i = 0; i < kunde.Aktier().Count(); ++i)
        static_cast<TVaerdiPapir*>(kunde.Aktier().GetItem(i))->ClearAarligOpl();
    ASSERT_EQ(yearlyRecords(kunde, true), 0);
    session->BeregnAarligOpl(true);
    EXPECT_GT(yearlyRecords(kunde, true), 0);

    ASSERT_EQ(kunde.SimAvance().CountSingSimAvance(), 0);
    session->BeregnSimAvanceAlleAktier();
    EXPECT_GT(kunde.SimAvance().CountSingSimAvance(), 0);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    session->Close();
}

// Every figure the session computes of a saved demo customer, asked one after the other, leaves it as its
// file holds it: it is not marked changed, and a save writes the bytes that were read. The files are
// written anew under a fixed clock, so that the save's own time stamps are the ones the file holds.
TEST_F(CustomerSessionTest, AskingForFiguresChangesNoDemoCustomer) {
    const FixedClock clock(NowDateTime());
    const ScopedClock pinned(clock);
    // Saved by the user who wrote the files: a save records who saved.
    const std::string initials = BrugerInitialer();
    SetBrugerInitialer("DEM");
    for (tools::DemoKunde kind :
         {tools::DemoKunde::Person, tools::DemoKunde::Par, tools::DemoKunde::Selskab}) {
        auto demo = tools::MakeDemoCustomer(kind);
        const std::string file = data() + "/" + demo->KundeNr + ".6D1";
        SCOPED_TRACE(file);
        const std::string kept = test_support::ReadWholeFile(file);
        tools::WriteDemoKundeFil(file, *demo);
        // Saved once by the session: the master data's own forms of a missing CPR number and of an unmarried
        // customer's flags, and the yearly records the opening brings up to date, are written as a save
        // writes them.
        ASSERT_TRUE(session->Open(file));
        ASSERT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Saved);
        session->Close();
        const std::string before = test_support::ReadWholeFile(file);

        ASSERT_TRUE(session->Open(file));
        EXPECT_FALSE(session->IsModified());
        const TKunde& kunde = *session->Kunde();
        session->GranseKontrol();
        EXPECT_TRUE(session->BeregnAvanceAktier());
        EXPECT_TRUE(session->BeregnAvanceObligationer());
        for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i)
            EXPECT_TRUE(session->BeregnSimAvance(i));
        session->BeregnSimAvanceAlleAktier();
        session->TestOverfoerAktier();
        EXPECT_FALSE(session->IsModified());
        EXPECT_EQ(session->SaveTo(file), CustomerSession::SaveResult::Saved);
        EXPECT_TRUE(test_support::ReadWholeFile(file) == before) << "the save wrote other bytes";
        session->Close();
        test_support::WriteWholeFile(file, kept);
    }
    SetBrugerInitialer(initials);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// The large demo customer at every scale the demo offers passes the check before the gains: none of its
// movements lies after today, however many each share has.
TEST_F(CustomerSessionTest, TheScaledLargeDemoCustomerPassesTheCheckBeforeTheGains) {
    for (int scale : {1, 2, 4}) {
        SCOPED_TRACE(scale);
        session->Adopt(tools::MakeLargeKunde(3, 200 * scale));
        EXPECT_TRUE(session->KontrolFoerAvance());
        session->Close();
    }
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// The large customer with the report benchmark's bonds, which are made in memory without a term date (no
// bond a user types or opens lacks one): the check before the gains refuses it and says why, so a gains
// command on it never ends without a word.
TEST_F(CustomerSessionTest, TheLargeCustomerWithTheBenchmarksBondsIsRefusedWithAReason) {
    auto kunde = tools::MakeLargeKunde(5, 20);
    tools::AddLargeBonds(*kunde, 10, 20);
    session->Adopt(std::move(kunde));
    EXPECT_FALSE(session->KontrolFoerAvance());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown.front().text, "Obligation : Terminsdato skal angives på formen dd/mm.");
    session->Close();
}

TEST_F(CustomerSessionTest, AllSharesButOneAreDeletedOnlyForAShareTheCustomerHas) {
    EXPECT_FALSE(session->BeholdKunAktie("DK0010244508"));
    session->Adopt(tools::MakeDemoCoupleWithSales2016());
    TKunde& kunde = *session->Kunde();
    const std::int32_t before = kunde.CountAktier(true);
    ASSERT_GT(before, 1);
    for (const std::string unknown : {"DK9999999999", ""}) {
        ui.shown.clear();
        EXPECT_FALSE(session->BeholdKunAktie(unknown));
        EXPECT_EQ(kunde.CountAktier(true), before);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text,
                  "Kunden har ingen aktie med ISIN-koden \"" + unknown + "\". Ingen aktier er slettet.");
    }
    const std::string keep = static_cast<TVaerdiPapir*>(kunde.Aktier().GetItem(before - 1))->Fondskode;
    ui.shown.clear();
    EXPECT_TRUE(session->BeholdKunAktie(keep));
    ASSERT_EQ(kunde.CountAktier(true), 1);
    EXPECT_EQ(static_cast<TVaerdiPapir*>(kunde.Aktier().GetItem(0))->Fondskode, keep);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    session->Close();
}

// The end of a run: the customer kept, or handed back to the sibling program
// that started the run, is checked, its gains calculated and saved; the
// lock goes only when the run may end.
class FinishRunTest : public CustomerSessionTest {
protected:
    void SetUp() override {
        CustomerSessionTest::SetUp();
        calc.AvanceAktie = [this](TKunde& k) {
            ran.push_back("aktier");
            EXPECT_EQ(k.AvanceFraDato, 0);
            EXPECT_EQ(k.AvanceTilDato, 0);
        };
        calc.AvanceObligation = [this](TKunde&) { ran.push_back("obligationer"); };
    }
    void StartHandedOver(const std::string& file) {
        StartWith({"/K=" + file, "/W=4", "/M=0", "/X=99999"});
        ASSERT_TRUE(session->HandedOver());
    }
    // A save that records itself and answers `result`.
    std::function<bool()> save(bool result) {
        return [this, result] {
            ran.push_back("gem");
            return result;
        };
    }
    SessionCalculations calc;
    std::vector<std::string> ran;
};

TEST_F(FinishRunTest, AHandedOverCustomerIsCalculatedAndSavedEvenWhenNotAskedToKeep) {
    const std::string file = data() + "/10001.6D1";
    StartHandedOver(file);
    session->SetCalculations(calc);
    ASSERT_TRUE(session->Open(file));
    session->Kunde()->AvanceFraDato = 42000;
    session->Kunde()->AvanceTilDato = 42300;
    EXPECT_TRUE(session->FinishRun(false, save(true)));
    EXPECT_EQ(ran, (std::vector<std::string>{"aktier", "obligationer", "gem"}));
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    session->Close();
}

TEST_F(FinishRunTest, AStandAloneRunEndsWithoutCalculatingUnlessKept) {
    const std::string file = data() + "/10001.6D1";
    const std::string lock = data() + "/10001.LCK";
    session->SetCalculations(calc);
    EXPECT_FALSE(session->HandedOver());
    ASSERT_TRUE(session->Open(file));
    ASSERT_TRUE(HoldsKundeLock(lock));
    EXPECT_TRUE(session->FinishRun(false, save(true)));
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(HoldsKundeLock(lock));
    EXPECT_TRUE(session->IsOpen());
    session->Close();

    ASSERT_TRUE(session->Open(file));
    EXPECT_TRUE(session->FinishRun(true, save(true)));
    EXPECT_EQ(ran, (std::vector<std::string>{"aktier", "obligationer", "gem"}));
    EXPECT_FALSE(HoldsKundeLock(lock));
    session->Close();

    // Without a customer there is nothing to keep.
    ran.clear();
    EXPECT_TRUE(session->FinishRun(true, save(true)));
    EXPECT_TRUE(ran.empty());
}

TEST_F(FinishRunTest, AnInvalidCustomerIsShownAsAnErrorAndKeepsTheRunAndItsLock) {
    const std::string lock = data() + "/10001.LCK";
    session->SetCalculations(calc);
    ASSERT_TRUE(session->Open(data() + "/10001.6D1"));
    session->Kunde()->OnskAfskPct[0] = 31.0;
    EXPECT_FALSE(session->FinishRun(true, save(true)));
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Ønsket afskrivningsprocent må ikke overstige 30.");
    EXPECT_EQ(ui.shown[0].type, MsgDlgType::Error);
    EXPECT_TRUE(HoldsKundeLock(lock));
    session->Close();
}

TEST_F(FinishRunTest, AFailedCalculationIsShownAndTheOtherAndTheSaveStillRun) {
    calc.AvanceAktie = [this](TKunde&) {
        ran.push_back("aktier");
        // Also a failure not of the system's own kinds ends no run.
        throw std::runtime_error("ingen forbindelse");
    };
    session->SetCalculations(calc);
    ASSERT_TRUE(session->Open(data() + "/10001.6D1"));
    EXPECT_TRUE(session->FinishRun(true, save(true)));
    EXPECT_EQ(ran, (std::vector<std::string>{"aktier", "obligationer", "gem"}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("ingen forbindelse"), std::string::npos);
    EXPECT_EQ(ui.shown[0].type, MsgDlgType::Error);
    session->Close();
}

TEST_F(FinishRunTest, AFailedSaveKeepsAStandAloneRunAndAsksWhenHandedOver) {
    const char* const question = "Kunden kunne ikke gemmes. Afslut uden at gemme?";
    session->SetCalculations(calc);
    ASSERT_TRUE(session->Open(data() + "/10001.6D1"));
    EXPECT_FALSE(session->FinishRun(true, save(false)));
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
    EXPECT_TRUE(HoldsKundeLock(data() + "/10001.LCK"));
    session->Close();

    const std::string file = data() + "/10002.6D1";
    for (const int answer : {int(mrNo), int(mrYes)}) {
        StartHandedOver(file);
        session->SetCalculations(calc);
        ASSERT_TRUE(session->Open(file));
        ui.shown.clear();
        ui.Answer(answer);
        EXPECT_EQ(session->FinishRun(false, save(false)), answer == mrYes);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, question);
        EXPECT_EQ(ui.shown[0].type, MsgDlgType::Confirmation);
        session->Close();
    }
}

TEST_F(FinishRunTest, TheTransferRemarksEndOnlyAHandedOverRunAndCanBeTurnedOff) {
    EXPECT_FALSE(session->ShowsTransferRemarks());
    StartHandedOver(data() + "/10001.6D1");
    EXPECT_TRUE(session->ShowsTransferRemarks());
    WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "AfslutningsinfoVedOpstartViaSkat", true);
    EXPECT_FALSE(session->ShowsTransferRemarks());
    WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "AfslutningsinfoVedOpstartViaSkat", false);
}

} // namespace
} // namespace kursvang
