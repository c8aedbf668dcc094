// The report choice's stored settings in a registry of the test's own: the
// graphic layout, the print font with its swapped style keys, and the
// remembered choices with the other report kinds' values deleted on save.

#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/print/canvas.h"
#include "kursvang/reports/report_settings_store.h"
#include "kursvang/test_support/files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kursvang::reports {
namespace {

// Checks that settings written through the store come back the same, and looks at single stored
// values to pin down how they are laid out. Environment variables point the home, configuration,
// machine, Windows and program folders into a temporary directory. GoogleTest builds a new fixture
// for each test, so values stored by one test are not there for the next.
class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() {
        for (const char* d : {"home/.config", "machine", "windows", "program"})
            std::filesystem::create_directories(dir.Folder(d));
    }
    // Must stay the first member: the variables below take their paths from it while they are
    // initialised, and being destroyed in reverse order they go before the folder does.
    test_support::TempDir dir{"kv-reports"};
    test_support::ScopedEnv home{"HOME", dir.File("home")};
    test_support::ScopedEnv config{"XDG_CONFIG_HOME", dir.File("home/.config")};
    test_support::ScopedEnv machine{"KURSVANG_MACHINE_DIR", dir.File("machine")};
    test_support::ScopedEnv windows{"KURSVANG_WINDIR", dir.File("windows")};
    test_support::ScopedEnv program{"KURSVANG_PROGRAM_DIR", dir.File("program")};
};

TEST_F(SettingsStoreTest, PrintSettingsDefaultToTheCurrentValuesAndRoundTrip) {
    TReportSettings s;
    s.UdenGrafik = true;
    s.AntalDecimaler = 3;
    TReportSettings read = s;
    // Nothing is stored yet, so the values already in the struct must survive the read.
    ReadPrintSettings(read);
    EXPECT_TRUE(read.UdenGrafik);
    EXPECT_EQ(read.AntalDecimaler, 3);
    s.UdenGrafik = false;
    s.UndertrykZero = true;
    s.AntalDecimaler = 0;
    WritePrintSettings(s);
    TReportSettings again;
    // Set opposite to the stored value, so the false expected below can only come from the store.
    again.UdenGrafik = true;
    ReadPrintSettings(again);
    EXPECT_FALSE(again.UdenGrafik);
    EXPECT_TRUE(again.UndertrykZero);
    EXPECT_EQ(again.AntalDecimaler, 0);
    // The key holds the inverse of the field: UdenGrafik false is stored as Grafik true. The
    // fallback is false, so a missing key would fail here.
    EXPECT_TRUE(ReadAppBool(0, "Print", "Grafik", false));
}

TEST_F(SettingsStoreTest, PrintFontKeepsTheSwappedStyleKeys) {
    PrintFontSetting def = ReadPrintFontSetting();
    EXPECT_EQ(def.font, (PrintFont{"Tahoma", 10, 0}));
    PrintFontSetting s;
    s.font = PrintFont{"Liberation Sans", 9, print::fsUnderline | print::fsBold};
    s.color = 255;
    WritePrintFontSetting(s);
    // Both fallbacks are the opposite of what is expected, so a key that was never written fails
    // the check.
    EXPECT_TRUE(ReadAppBool(0, "PrintFont", "StyleStrikeout", false)) << "this key holds the underline flag";
    EXPECT_FALSE(ReadAppBool(0, "PrintFont", "StyleUnderline", true));
    const PrintFontSetting back = ReadPrintFontSetting();
    EXPECT_EQ(back.font, s.font);
    EXPECT_EQ(back.color, 255);
    // The other half of the swap: strikeout without underline must also come back as itself,
    // together with italic.
    s.font.Style = print::fsStrikeOut | print::fsItalic;
    WritePrintFontSetting(s);
    EXPECT_EQ(ReadPrintFontSetting().font.Style, print::fsStrikeOut | print::fsItalic);
}

TEST_F(SettingsStoreTest, RememberedChoicesRoundTripAndForeignValuesGo) {
    const std::string key = GetRegDBPath("Printvalg");
    // Two values that saving must delete, and a third, Andet, that it must leave alone.
    WriteBoolToRegDB(0, key, "AN_StamOplChk", true);
    WriteIntToRegDB(0, key, "EJ_MomsRegForAar", 2015);
    WriteBoolToRegDB(0, key, "Andet", true);

    ReportChoiceState s;
    s.Aktier.Status = true;
    s.Aktier.StatusPr = "2015";
    s.Aktier.AvanceFra = "abc";
    s.Obligationer.Detail = true;
    s.Obligationer.DetailFra = "01-02-2016";
    s.Obligationer.PrincipIndex = 2;
    s.Nettokurstabskonto = true;
    WritePrintvalg(s);

    EXPECT_FALSE(RegDBValueExists(0, key, "AN_StamOplChk"));
    EXPECT_FALSE(RegDBValueExists(0, key, "EJ_MomsRegForAar"));
    EXPECT_TRUE(RegDBValueExists(0, key, "Andet"));

    const ReportChoiceState back = ReadPrintvalg();
    EXPECT_TRUE(back.Aktier.Status);
    // Detail was set for Obligationer only, so this fails if the two groups share a stored value;
    // PrincipIndex is checked likewise below, 2 against 0.
    EXPECT_FALSE(back.Aktier.Detail);
    EXPECT_EQ(back.Aktier.StatusPr, "2015");
    EXPECT_EQ(back.Aktier.AvanceFra, "") << "a year without digits is stored as 0";
    EXPECT_EQ(back.Obligationer.DetailFra, "01-02-2016");
    EXPECT_EQ(back.Obligationer.DetailTil, "");
    EXPECT_EQ(back.Obligationer.PrincipIndex, 2);
    EXPECT_EQ(back.Aktier.PrincipIndex, 0);
    EXPECT_TRUE(back.Nettokurstabskonto);
    EXPECT_FALSE(ReadHuskValg());
}

} // namespace
} // namespace kursvang::reports
