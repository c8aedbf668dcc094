// The version text with the library's version, the common calculation-error
// message and the limit control, against a fake bridge.
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/security_view.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace kursvang;

namespace {

class FakeBridge;

// The bound customer: its limit check is what the bridge's fake says.
class FakeKunde : public KundeView {
public:
    explicit FakeKunde(FakeBridge& bridge)
        : bridge_(bridge) {}
    double GetStartDato() const override { return 0; }
    double GetSlutDato() const override { return 0; }
    TBeskatning GetBeskatning() const override { return TBeskatning{}; }
    std::int32_t KontrollerGraenser(const BeregningsPeriode& periode) override;

private:
    FakeBridge& bridge_;
};

class FakeBridge : public CalcBridgeAccess {
public:
    bool HasKunde() const override { return bound; }
    KundeView* BundetKunde() const override { return bound ? &kunde : nullptr; }
    double Modtag_VersionsNummer() override {
        if (failWith == 1) {
            throw Exception("DllModtag_VersionsNummer:fejl");
        }
        return version;
    }
    bool bound = true;
    int failWith = 0;
    int result = 1;
    int runs = 0;
    double version = 1.05;
    mutable FakeKunde kunde{*this};
};

std::int32_t FakeKunde::KontrollerGraenser(const BeregningsPeriode& /*periode*/) {
    ++bridge_.runs;
    if (bridge_.failWith == 1) {
        throw Exception("DllBeregnGranseKontrol:Adgang nægtet");
    }
    if (bridge_.failWith == 2) {
        throw std::logic_error("not ours");
    }
    return bridge_.result;
}

class CalcRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCalcBridge(&bridge);
        context.path = "/data/2016/12345.6D1";
    }
    void TearDown() override { SetCalcBridge(nullptr); }
    FakeBridge bridge;
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext context;
    ScopedModelContext scopedContext{context};
};

} // namespace

TEST(DllVersionText, TwoDecimalsWithAPointAndNoLeadingZero) {
    EXPECT_EQ(FormatDllVersion(1.05), "1.05");
    EXPECT_EQ(FormatDllVersion(0.5), ".50");
    EXPECT_EQ(FormatDllVersion(6.4), "6.40");
    EXPECT_EQ(FormatDllVersion(12), "12.00");
    // A comma locale (scripts/install-deps makes it) changes nothing.
    ASSERT_NE(std::setlocale(LC_ALL, "da_DK.UTF-8"), nullptr) << "da_DK.UTF-8 is missing";
    EXPECT_EQ(FormatDllVersion(1.05), "1.05");
    std::setlocale(LC_ALL, "C");
}

TEST_F(CalcRoutinesTest, VersionWithDll) {
    std::string text = "unchanged";
    GetVersionWithDll(text);
    EXPECT_EQ(text, "16.0 (build 1.0) (dll: 1.05)");
    bridge.failWith = 1;
    text = "unchanged";
    GetVersionWithDll(text);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(ui.shown.size(), 1u);
}

TEST_F(CalcRoutinesTest, LimitControlResultAndNoCustomer) {
    EXPECT_EQ(RunGranseKontrol(), 1);
    bridge.bound = false;
    EXPECT_EQ(RunGranseKontrol(), 0);
    EXPECT_EQ(bridge.runs, 1);
    SetCalcBridge(nullptr);
    EXPECT_EQ(RunGranseKontrol(), 0);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(context.calcErrors.empty());
}

TEST_F(CalcRoutinesTest, FailingLimitControlIsShownOnceAndListed) {
    bridge.failWith = 1;
    EXPECT_EQ(RunGranseKontrol(), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].type, MsgDlgType::Error);
    EXPECT_EQ(ui.shown[0].buttons, mbOK);
    EXPECT_EQ(ui.shown[0].text,
              std::string("Der er opstået en utilsigtet fejl ved følgende beregningsrutine:\r\n"
                          "DllBeregnGranseKontrol:Adgang nægtet\r\n\r\n") +
                  kSupportSentence);
    ASSERT_EQ(context.calcErrors.size(), 1u);
    EXPECT_EQ(context.calcErrors[0], "/data/2016/12345.6D1: DllBeregnGranseKontrol:Adgang nægtet");
}

TEST_F(CalcRoutinesTest, ForeignExceptionsPassThrough) {
    bridge.failWith = 2;
    EXPECT_THROW(RunGranseKontrol(), std::logic_error);
    EXPECT_TRUE(ui.shown.empty());
}
