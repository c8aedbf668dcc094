#pragma once
// The general settings of "Systemopsætning" without the form: loading them,
// the rules of the customer-list choice and the data-folder options, and
// storing them on OK. Messages go through the user-interface seam; the
// set-up object's data folder and its folder dialog are reached through
// the two functions the caller fills.

#include <functional>
#include <string>

namespace kursvang::services {

struct SystemSetupValues {
    bool TastNummer = true;
    bool LbNrList = true;
    bool UseSidstAnvendteFilplac = true;
    bool UseStandardFilplac = false;
    std::string AnvendteFilplac;
    bool HuskTabel = true;
    bool VisPapirantal = true;
    bool HuskValgteUdskrifter = false;
    bool DownloadKurser = true;
    // "Brug Dazeviruri Kundeliste" selected (else the ordinary file dialogs).
    bool BrugKundeliste = true;
    // Whether the user may change the customer-list choice ("VaelgBrugKundeliste").
    bool KundelisteChoiceEnabled = true;
    bool operator==(const SystemSetupValues&) const = default;
};

// Sizes and visibility that follow from the customer-list choice (unscaled pixels).
struct SystemSetupLayout {
    bool kundeNrVisible = true;
    bool folderPanelVisible = false;
    int formWidth = 480;
    int kundedataHeight = 73;
    int folderPanelWidth = 0; // the box's width less 220
};

inline constexpr const char* kDiskFreeQuestion = "Skal check af diskplads slås fra, ved kopiering af filer?";

class SystemSetupModel {
public:
    SystemSetupValues Values;

    // The set-up object's data folder, and its data-folder dialog.
    std::function<std::string()> GetDataSti;
    std::function<void()> EditDataPlaceringer;

    // "Velkar.INI" in the program's settings folder.
    static std::string VelkarIniName();

    // Reads every setting (and the customer-list choice) into Values.
    void Load();
    // Selects the customer list or the ordinary dialogs. With the ordinary
    // dialogs and neither data-folder option set, "&Standard datasti" is selected.
    void ChooseKundeliste(bool useList);
    SystemSetupLayout Layout() const;
    // The folder field and "Gennemse..." are enabled only with "&Standard datasti".
    bool FolderFieldEnabled() const { return Values.UseStandardFilplac; }
    // Whether OK shows the data-folder dialog: the customer list is chosen and
    // the data folder has no income-year folder.
    bool NeedsDataFolderDialog() const;
    // "&OK": the data-folder check, then every setting is written. Registry
    // errors propagate (ERegistryException).
    void Save();
    // "Undgå DiskFree check": asks, and on Yes writes "CheckFreeDisk" false.
    // True when it was switched off.
    static bool AvoidDiskFreeCheck();
};

// Where "Gennemse..." starts: the field's folder when it exists, else the
// documents folder when it exists, else the home folder.
std::string BrowseStartFolder(const std::string& fieldText, const std::string& documentsFolder,
                              const std::string& homeFolder);

} // namespace kursvang::services
