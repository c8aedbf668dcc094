// The version text with the library's version, the common calculation-error
// message and the limit control, against a fake bridge and a fake customer.
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/security_view.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace kursvang;

namespace {

// With failWith at 1 the version query throws the project's Exception; with other values it
// returns the version field. The fields are public so that one test can switch the same object
// from answering to failing.
class FakeBridge : public CalcBridgeAccess {
public:
    double Modtag_VersionsNummer() override {
        if (failWith == 1) {
            throw Exception("DllModtag_VersionsNummer:fejl");
        }
        return version;
    }
    int failWith = 0;
    double version = 1.05;
};

// A customer whose limit check answers what the test says.
class FakeKunde : public KundeView {
public:
    double GetStartDato() const override { return 0; }
    double GetSlutDato() const override { return 0; }
    TBeskatning GetBeskatning() const override { return TBeskatning{}; }
    // The run is counted before the outcome is chosen, so runs includes calls that end in an
    // exception. Mode 1 throws the project's own Exception, mode 2 a standard exception that the
    // caller is expected not to handle.
    std::int32_t KontrollerGraenser(const BeregningsPeriode& /*periode*/) override {
        ++runs;
        if (failWith == 1) {
            throw Exception("DllBeregnGranseKontrol:Adgang nægtet");
        }
        if (failWith == 2) {
            throw std::logic_error("not ours");
        }
        return result;
    }
    int failWith = 0;
    int result = 1;
    int runs = 0;
};

// The member order matters: each scoped object takes a reference to the object declared just
// before it, and destruction runs in reverse, so the scope ends while its target still exists.
class CalcRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override { context.path = "/data/2016/12345.6D1"; }
    FakeBridge bridge;
    FakeKunde kunde;
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext context;
    ScopedModelContext scopedContext{context};
};

} // namespace

TEST(DllVersionText, TwoDecimalsWithAPointAndNoLeadingZero) {
    EXPECT_EQ(FormatDllVersion(1.05), "1.05");
    // The zero before the point is dropped, but the decimals are padded to two: 0.5 gives ".50"
    // and 12 gives "12.00".
    EXPECT_EQ(FormatDllVersion(0.5), ".50");
    EXPECT_EQ(FormatDllVersion(6.4), "6.40");
    EXPECT_EQ(FormatDllVersion(12), "12.00");
    // A comma locale (scripts/install-deps makes it) changes nothing.
    ASSERT_NE(std::setlocale(LC_ALL, "da_DK.UTF-8"), nullptr) << "da_DK.UTF-8 is missing";
    EXPECT_EQ(FormatDllVersion(1.05), "1.05");
    // The locale belongs to the whole process, so it is set back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

TEST_F(CalcRoutinesTest, VersionWithDll) {
    std::string text = "unchanged";
    GetVersionWithDll(text, &bridge);
    EXPECT_EQ(text, "16.0 (build 1.0) (dll: 1.05)");
    // A failing query leaves the caller's text untouched and shows one message. A null bridge also
    // leaves the text alone.
    bridge.failWith = 1;
    text = "unchanged";
    GetVersionWithDll(text, &bridge);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(ui.shown.size(), 1u);
    text = "unchanged";
    GetVersionWithDll(text, nullptr);
    EXPECT_EQ(text, "unchanged");
}

TEST_F(CalcRoutinesTest, LimitControlResultAndNoCustomer) {
    EXPECT_EQ(RunGranseKontrol(&kunde), 1);
    EXPECT_EQ(RunGranseKontrol(nullptr), 0);
    // The null call returned 0 without reaching the customer, so the count stays at one, and
    // neither call reported anything.
    EXPECT_EQ(kunde.runs, 1);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(context.calcErrors.empty());
}

TEST_F(CalcRoutinesTest, FailingLimitControlIsShownOnceAndListed) {
    kunde.failWith = 1;
    // A failed check returns 0, the same value as having no customer. Only the message and the
    // list entry tell the two apart.
    EXPECT_EQ(RunGranseKontrol(&kunde), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].type, MsgDlgType::Error);
    EXPECT_EQ(ui.shown[0].buttons, mbOK);
    EXPECT_EQ(ui.shown[0].text,
              std::string("Der er opstået en utilsigtet fejl ved følgende beregningsrutine:\r\n"
                          "DllBeregnGranseKontrol:Adgang nægtet\r\n\r\n") +
                  kSupportSentence);
    ASSERT_EQ(context.calcErrors.size(), 1u);
    // The list entry puts the context's path from SetUp before the bare exception text, without
    // the introduction and support sentence of the dialog.
    EXPECT_EQ(context.calcErrors[0], "/data/2016/12345.6D1: DllBeregnGranseKontrol:Adgang nægtet");
}

TEST_F(CalcRoutinesTest, ForeignExceptionsPassThrough) {
    kunde.failWith = 2;
    // Only the project's Exception is turned into a message and a 0. A std::logic_error leaves the
    // function with nothing shown.
    EXPECT_THROW(RunGranseKontrol(&kunde), std::logic_error);
    EXPECT_TRUE(ui.shown.empty());
}
