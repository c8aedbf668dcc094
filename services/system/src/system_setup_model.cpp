/*
 * Holds the settings of the setup dialog between reading and writing them. Load fills Values from
 * the stored settings and Velkar.INI, ChooseKundeliste changes them, Layout derives the form's
 * measures from them, and Save writes them back. GetDataSti and EditDataPlaceringer are optional
 * callbacks that Save uses, so they have to be set before it runs.
 */
#include "kursvang/services/system/system_setup_model.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/user_interface.h"

#include <filesystem>

namespace kursvang::services {
namespace fs = std::filesystem;

namespace {
constexpr const char* kSection = "DefaultSetting";

bool ReadFlag(const char* name, bool def) {
    return ReadAppBool(0, kSection, name, def);
}
} // namespace

std::string SystemSetupModel::VelkarIniName() {
    // No separator is inserted, so the program folder has to end with one.
    return ProgramFolder() + "Indstillinger/Velkar.INI";
}

void SystemSetupModel::Load() {
    // The values are gathered in a local object and assigned last, so an exception on the way
    // leaves the old Values whole.
    SystemSetupValues v;
    v.TastNummer = ReadFlag("TastNummer", true);
    v.LbNrList = ReadFlag("LbNrList", true);
    v.UseSidstAnvendteFilplac = ReadFlag("UseSidstAnvendteFilplac", true);
    v.UseStandardFilplac = ReadFlag("UseStandardFilplac", false);
    v.AnvendteFilplac = ReadAppStr(0, kSection, "AnvendteFilplac", "");
    v.HuskTabel = ReadFlag("HuskTabel", true);
    v.VisPapirantal = ReadFlag("VisPapirantal", true);
    v.HuskValgteUdskrifter = ReadFlag("HuskValgteUdskrifter", false);
    v.DownloadKurser = ReadFlag("DownloadKurser", true);

    const std::string ini = VelkarIniName();
    // The INI file decides whether the user may choose. If not, its own BrugKundeliste applies,
    // with true as the default; the open choice goes through the layered settings instead.
    v.KundelisteChoiceEnabled = IniReadBool(ini, "Kundeliste", "VaelgBrugKundeliste", true);
    if (v.KundelisteChoiceEnabled)
        v.BrugKundeliste = ReadBoolSetting(0, "", 0, "Kundeliste", "BrugKundeliste", ini, "Kundeliste",
                                           "BrugKundeliste", false, true);
    else
        v.BrugKundeliste = IniReadBool(ini, "Kundeliste", "BrugKundeliste", true);
    Values = v;
}

void SystemSetupModel::ChooseKundeliste(bool useList) {
    if (!Values.KundelisteChoiceEnabled)
        return;
    Values.BrugKundeliste = useList;
    // Without the client list at least one folder option must be on, so the standard folder is
    // chosen when both are off. Turning the list on again does not undo this.
    if (!useList && !Values.UseSidstAnvendteFilplac && !Values.UseStandardFilplac)
        Values.UseStandardFilplac = true;
}

SystemSetupLayout SystemSetupModel::Layout() const {
    SystemSetupLayout l;
    if (Values.BrugKundeliste) {
        l.kundeNrVisible = true;
        l.folderPanelVisible = false;
        l.formWidth = 480;
        l.kundedataHeight = 73;
    } else {
        l.kundeNrVisible = false;
        l.folderPanelVisible = true;
        l.formWidth = 620;
        l.kundedataHeight = 101;
    }
    // The group boxes stand 8 pixels in from each side of the form.
    l.folderPanelWidth = l.formWidth - 16 - 220;
    return l;
}

bool SystemSetupModel::NeedsDataFolderDialog() const {
    if (!Values.BrugKundeliste)
        return false;
    // An unset callback counts as an empty folder, and that alone calls for the dialog. Otherwise
    // the folder's subfolder for the program year must exist.
    const std::string dataSti = GetDataSti ? GetDataSti() : std::string();
    if (dataSti.empty())
        return true;
    return !DirExists((fs::path(dataSti) / kProgramYear).string());
}

void SystemSetupModel::Save() {
    // This comes before the writing, but its outcome is not tested: the settings are saved even if
    // the folder is still missing.
    if (NeedsDataFolderDialog() && EditDataPlaceringer)
        EditDataPlaceringer();
    const std::string key = GetRegDBPath(kSection);
    const SystemSetupValues& v = Values;
    WriteBoolToRegDB(0, key, "TastNummer", v.TastNummer);
    WriteBoolToRegDB(0, key, "LbNrList", v.LbNrList);
    WriteBoolToRegDB(0, key, "UseSidstAnvendteFilplac", v.UseSidstAnvendteFilplac);
    WriteBoolToRegDB(0, key, "UseStandardFilplac", v.UseStandardFilplac);
    WriteStrToRegDB(0, key, "AnvendteFilplac", v.AnvendteFilplac);
    WriteBoolToRegDB(0, key, "HuskTabel", v.HuskTabel);
    DeleteRegDBValue(0, key, "MomsBelob");
    WriteBoolToRegDB(0, key, "VisPapirantal", v.VisPapirantal);
    WriteBoolToRegDB(0, key, "HuskValgteUdskrifter", v.HuskValgteUdskrifter);
    // Turning the option off also removes the print selections already stored, in both the INI
    // file and the registry, so old ones can't come back.
    if (!v.HuskValgteUdskrifter) {
        if (!AppIniName().empty())
            IniEraseSection(AppIniName(), "Printvalg");
        DeleteRegDBKey(0, GetRegDBPath("Printvalg"));
    }
    WriteBoolToRegDB(0, key, "DownloadKurser", v.DownloadKurser);
    // This value goes under the common settings key, unlike the others, which belong to the
    // program's own section.
    WriteBoolToRegDB(0, GetCommonSettingsKey("Kundeliste"), "BrugKundeliste", v.BrugKundeliste);
}

bool SystemSetupModel::AvoidDiskFreeCheck() {
    // Any answer but yes leaves the setting untouched and returns false.
    if (ShowMessage(kDiskFreeQuestion, MsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return false;
    WriteBoolToRegDB(0, GetRegDBPath(kSection), "CheckFreeDisk", false);
    return true;
}

std::string BrowseStartFolder(const std::string& fieldText, const std::string& documentsFolder,
                              const std::string& homeFolder) {
    if (!fieldText.empty() && DirExists(fieldText))
        return fieldText;
    if (!documentsFolder.empty() && DirExists(documentsFolder))
        return documentsFolder;
    // The last resort is returned without checking that it exists, so the caller may get a missing
    // or empty folder.
    return homeFolder;
}

} // namespace kursvang::services
