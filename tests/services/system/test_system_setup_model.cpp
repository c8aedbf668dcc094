// The system-settings model on a temporary settings store and program folder.
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/registry.h"
#include "kursvang/services/system/system_setup_model.h"
#include "settings_test_env.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::services;
using platform::Registry;
using platform::RegRoot;
using platform::RegValue;

namespace {

// Checks the model behind the system settings: loading, the rules between the choices, the layout
// that follows from them, and saving. Values come from the registry store and from Velkar.INI, so
// a test writes those before it calls Load. It then changes Values or calls ChooseKundeliste, and
// reads the result from the model, its Layout or the store after Save. The fixture keeps the
// store, the INI files and the program folder under one temporary root.
constexpr const char* kDefault = "Software\\Ostrim Zendrup\\Kursvang 2016\\DefaultSetting";

class SystemSetup : public ::testing::Test {
protected:
    // The INI path is built from env.root, which is ready because members are built before this
    // body runs.
    SystemSetup() {
        SetApplicationTitle("Kursvang 2016");
        SetAppIniName((env.root / "windows" / "VelkarANL16.ini").string());
    }
    // The INI name is global state; clearing it keeps a later test from using a path in this
    // test's folder.
    ~SystemSetup() override { SetAppIniName(""); }
    // Has to be called before Load to have an effect on the model.
    void Velkar(const std::string& text) {
        test::SettingsEnv::write(env.root / "program/Indstillinger/Velkar.INI", text);
    }
    // Gives no value when nothing is stored, which the disk check test needs to tell apart from a
    // stored 0.
    static std::optional<RegValue> Stored(const std::string& name) {
        return Registry::read(RegRoot::CurrentUser, kDefault, name);
    }
    test::SettingsEnv env;
};

} // namespace

TEST_F(SystemSetup, DefaultsWhenNothingIsStored) {
    SystemSetupModel m;
    m.Load();
    EXPECT_EQ(m.Values, SystemSetupValues{});
    EXPECT_TRUE(m.Values.KundelisteChoiceEnabled);
    EXPECT_TRUE(m.Values.BrugKundeliste);
}

TEST_F(SystemSetup, ChoiceLockedByIniShowsTheIniValue) {
    // The first entry takes the choice away from the user and the second one fixes it. The
    // registry says 1 below, so the result also shows that a locked INI value beats the stored
    // one.
    Velkar("[Kundeliste]\r\nVaelgBrugKundeliste=0\r\nBrugKundeliste=0\r\n");
    Registry::write(RegRoot::CurrentUser, "Software\\Ostrim Zendrup\\Fælles indstillinger\\Kundeliste",
                    "BrugKundeliste", RegValue::ofInt(1));
    SystemSetupModel m;
    m.Load();
    EXPECT_FALSE(m.Values.KundelisteChoiceEnabled);
    EXPECT_FALSE(m.Values.BrugKundeliste);
    // While the choice is locked, this call leaves the value as it was.
    m.ChooseKundeliste(true);
    EXPECT_FALSE(m.Values.BrugKundeliste);
}

TEST_F(SystemSetup, CommonSettingDecidesWhenTheUserMayChoose) {
    // Without the VaelgBrugKundeliste entry the user may choose. Then the stored 0 wins over the
    // INI's 1.
    Velkar("[Kundeliste]\r\nBrugKundeliste=1\r\n");
    Registry::write(RegRoot::CurrentUser, "Software\\Ostrim Zendrup\\Fælles indstillinger\\Kundeliste",
                    "BrugKundeliste", RegValue::ofInt(0));
    SystemSetupModel m;
    m.Load();
    EXPECT_TRUE(m.Values.KundelisteChoiceEnabled);
    EXPECT_FALSE(m.Values.BrugKundeliste);
}

TEST_F(SystemSetup, OrdinaryDialogsWidenAndSelectStandardFolder) {
    SystemSetupModel m;
    m.Load();
    EXPECT_EQ(m.Layout().formWidth, 480);
    EXPECT_EQ(m.Layout().kundedataHeight, 73);
    EXPECT_FALSE(m.Layout().folderPanelVisible);
    // Clears both folder options, so that the switch to ordinary dialogs has to pick one; it picks
    // the standard folder.
    m.Values.UseSidstAnvendteFilplac = false;
    m.Values.UseStandardFilplac = false;
    m.ChooseKundeliste(false);
    const auto l = m.Layout();
    EXPECT_EQ(l.formWidth, 620);
    EXPECT_EQ(l.kundedataHeight, 101);
    EXPECT_TRUE(l.folderPanelVisible);
    EXPECT_FALSE(l.kundeNrVisible);
    EXPECT_TRUE(m.Values.UseStandardFilplac);
    EXPECT_TRUE(m.FolderFieldEnabled());
    // A folder option already set stays.
    SystemSetupModel k;
    k.Load();
    k.ChooseKundeliste(false);
    // This option is on by default, so the switch has nothing to pick and leaves the standard
    // folder off.
    EXPECT_TRUE(k.Values.UseSidstAnvendteFilplac);
    EXPECT_FALSE(k.Values.UseStandardFilplac);
}

TEST_F(SystemSetup, OkWritesSettingsDeletesMomsBelobAndForgetsPrintChoices) {
    // A leftover value that Save is expected to remove.
    Registry::write(RegRoot::CurrentUser, kDefault, "MomsBelob", RegValue::ofInt(25));
    Registry::write(RegRoot::CurrentUser, "Software\\Ostrim Zendrup\\Kursvang 2016\\Printvalg", "Aktier",
                    RegValue::ofInt(1));
    IniWriteBool(AppIniName(), "Printvalg", "Aktier", true);
    // A second section, which must survive when the print choices are deleted from the same INI
    // file.
    IniWriteBool(AppIniName(), "Andet", "Behold", true);
    SystemSetupModel m;
    m.Load();
    m.Values.TastNummer = false;
    m.Values.AnvendteFilplac = "/srv/kunder";
    m.Values.DownloadKurser = false;
    m.Values.BrugKundeliste = false;
    m.Save();
    EXPECT_FALSE(Registry::valueExists(RegRoot::CurrentUser, kDefault, "MomsBelob"));
    EXPECT_FALSE(
        Registry::keyExists(RegRoot::CurrentUser, "Software\\Ostrim Zendrup\\Kursvang 2016\\Printvalg"));
    EXPECT_FALSE(IniValueExists(AppIniName(), "Printvalg", "Aktier"));
    EXPECT_TRUE(IniValueExists(AppIniName(), "Andet", "Behold"));
    SystemSetupModel again;
    again.Load();
    // Compares the whole set of values, so a setting that Save or Load passes over shows up once
    // it differs from its default.
    EXPECT_EQ(again.Values, m.Values);
    // This choice is stored under the common settings key, not with the others under
    // DefaultSetting.
    EXPECT_FALSE(Registry::read(RegRoot::CurrentUser,
                                "Software\\Ostrim Zendrup\\Fælles indstillinger\\Kundeliste",
                                "BrugKundeliste")
                     ->number);
}

TEST_F(SystemSetup, RememberedPrintChoicesStayWhenKept) {
    Registry::write(RegRoot::CurrentUser, "Software\\Ostrim Zendrup\\Kursvang 2016\\Printvalg", "Aktier",
                    RegValue::ofInt(1));
    SystemSetupModel m;
    m.Load();
    // This alone makes Save spare the Printvalg key; the test above leaves it at its default and
    // the key is deleted.
    m.Values.HuskValgteUdskrifter = true;
    m.Save();
    EXPECT_TRUE(
        Registry::keyExists(RegRoot::CurrentUser, "Software\\Ostrim Zendrup\\Kursvang 2016\\Printvalg"));
}

TEST_F(SystemSetup, DataFolderDialogOnlyWhenTheYearFolderIsMissing) {
    const auto data = env.root / "data";
    // Creates the data folder but not the 2016 folder below it, which is the one that counts.
    std::filesystem::create_directories(data);
    int shown = 0;
    SystemSetupModel m;
    m.Load();
    m.GetDataSti = [&] { return data.string(); };
    // Counts the calls in place of a dialog. It creates no folder, so the need remains after the
    // first Save.
    m.EditDataPlaceringer = [&] { ++shown; };
    EXPECT_TRUE(m.NeedsDataFolderDialog());
    m.Save();
    EXPECT_EQ(shown, 1);
    std::filesystem::create_directories(data / "2016");
    // No new Load is needed: the folder is looked up on disk at each call.
    EXPECT_FALSE(m.NeedsDataFolderDialog());
    m.Save();
    EXPECT_EQ(shown, 1);
    // With the ordinary dialogs the customer list's folder does not matter.
    std::filesystem::remove(data / "2016");
    m.Values.BrugKundeliste = false;
    EXPECT_FALSE(m.NeedsDataFolderDialog());
}

TEST_F(SystemSetup, DiskFreeCheckSwitchedOffOnlyAfterYes) {
    ScriptedUserInterface ui;
    ScopedUserInterface scope(ui);
    // The answer must be queued before the call that asks the question.
    ui.Answer(mrNo);
    EXPECT_FALSE(SystemSetupModel::AvoidDiskFreeCheck());
    // After No there is no stored value at all, not a stored 1.
    EXPECT_FALSE(Stored("CheckFreeDisk"));
    ui.Answer(mrYes);
    EXPECT_TRUE(SystemSetupModel::AvoidDiskFreeCheck());
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, kDiskFreeQuestion);
    EXPECT_EQ(ui.shown[0].buttons, mbYes | mbNo);
    ASSERT_TRUE(Stored("CheckFreeDisk"));
    // 0 stands for a check that is switched off.
    EXPECT_EQ(Stored("CheckFreeDisk")->number, 0);
}

TEST_F(SystemSetup, BrowseStartsAtFieldThenDocumentsThenHome) {
    const auto docs = env.root / "home/Dokumenter";
    std::filesystem::create_directories(docs);
    const std::string field = (env.root / "program").string();
    EXPECT_EQ(BrowseStartFolder(field, docs.string(), "/home/x"), field);
    // The field names a folder that does not exist, so the documents folder is next in line.
    EXPECT_EQ(BrowseStartFolder(field + "/mangler", docs.string(), "/home/x"), docs.string());
    // With neither the field nor the documents folder to use, the home folder is the last resort.
    EXPECT_EQ(BrowseStartFolder("", (env.root / "nej").string(), "/home/x"), "/home/x");
}
