// The open customer's session without any window: open, change, save,
// reopen, save as, new, close with and without changes, and the lock of the
// open file held and released.

#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/setup_obj.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo data and every settings root in a private folder; a set-up object
// started without switches (stand-alone, locking on).
class CustomerSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world_ = new test_support::TempDir("kv-session");
        const std::string root = world_->Path().string();
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/demo/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (root + "/demo/windows").c_str(), 1);
        ::setenv("KURSVANG_PROGRAM_DIR", (root + "/demo/program").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root + "/demo/machine").c_str(), 1);
        fs::create_directories(root + "/home");
        fs::create_directories(root + "/run");
        tools::WriteDemoFolder(root + "/demo", false);
    }
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
    }

    void SetUp() override {
        SetProgramArguments(std::vector<std::string>{});
        RTParams = RTParamRec{};
        setup = std::make_unique<TAnSetupObj>();
        session = std::make_unique<CustomerSession>(*setup);
    }
    void TearDown() override {
        session.reset();
        setup.reset();
        EXPECT_EQ(HeldKundeLockCount(), 0);
    }

    static std::string data() { return world_->Path().string() + "/demo/data/2016"; }

    static test_support::TempDir* world_;
    ScriptedUserInterface ui;
    ScopedUserInterface scoped{ui};
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<CustomerSession> session;
};

test_support::TempDir* CustomerSessionTest::world_ = nullptr;

TEST_F(CustomerSessionTest, OpenChangeSaveReopenAndClose) {
    const std::string file = data() + "/10001.6D1";
    const std::string lock = data() + "/10001.LCK";
    const std::string before = readAll(file);
    ASSERT_TRUE(session->Open(file));
    ASSERT_TRUE(session->IsOpen());
    EXPECT_EQ(session->FileName(), file);
    EXPECT_TRUE(HoldsKundeLock(lock));
    EXPECT_FALSE(session->IsModified());

    session->Kunde()->Adr2 = "Bagbygningen";
    EXPECT_TRUE(session->IsModified());
    EXPECT_EQ(session->SaveTo(session->FileName()), CustomerSession::SaveResult::Saved);
    EXPECT_FALSE(session->IsModified());
    EXPECT_NE(readAll(file), before);

    session->Close();
    EXPECT_FALSE(session->IsOpen());
    EXPECT_TRUE(session->FileName().empty());
    EXPECT_FALSE(fs::exists(lock));

    ASSERT_TRUE(session->Open(file));
    EXPECT_EQ(session->Kunde()->Adr2, "Bagbygningen");
    EXPECT_FALSE(session->IsModified());
    session->Close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(CustomerSessionTest, CloseWithChangesWritesNothing) {
    const std::string file = data() + "/10003.6D1";
    const std::string before = readAll(file);
    ASSERT_TRUE(session->Open(file));
    session->Kunde()->Adr2 = "Ændret";
    ASSERT_TRUE(session->IsModified());
    session->Close();
    EXPECT_EQ(readAll(file), before);
    EXPECT_FALSE(fs::exists(data() + "/10003.LCK"));
    // Opened again, it is as it was on the disk.
    ASSERT_TRUE(session->Open(file));
    EXPECT_NE(session->Kunde()->Adr2, "Ændret");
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
    const std::string takenBytes = readAll(taken);
    ASSERT_TRUE(LockKundeFil("10002", data() + "/10002.LCK", false));
    int writes = 0;
    EXPECT_EQ(session->SaveTo(taken, [&](bool) { ++writes; }), CustomerSession::SaveResult::LockRefused);
    UnlockKundeFil(data() + "/10002.LCK");
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(readAll(taken), takenBytes);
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

} // namespace
} // namespace kursvang
