// The system windows, filled from the running system or a small sample store.
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/platform/registry.h"
#include "kursvang/services/system/about_form.h"
#include "kursvang/services/system/printer_setup_form.h"
#include "kursvang/services/system/reg_db_form.h"
#include "kursvang/services/system/search_form.h"
#include "kursvang/services/system/sys_info_form.h"
#include "kursvang/services/system/system_setup_form.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {
using namespace kursvang;
using namespace kursvang::services;

// Shows the system windows, each built as a local form, filled and handed to the look. The system
// information is collected from the running machine, while the registry viewer and the settings
// window read a SampleRegistry that must exist before they load and stay until the picture is
// taken. The printer choice and most of the about box get fixed values. Two functions serve two
// pictures each: ShowSysInfo by page number and ShowSettings by a flag.
void ShowSysInfo(const SnapshotLook& look, int page) {
    TfSysInfo form;
    form.Fill(CollectSysInfoFacts("/opt/kursvang/system", 96), CollectVolumes());
    form.Notebook->setCurrentIndex(page);
    form.resize(760, form.height());
    look(form);
}

// A registry store of its own in a temporary folder, removed afterwards, so the
// picture shows the same keys on every machine and the user's store is untouched.
class SampleRegistry {
public:
    // The order matters: make the folder, remember the old variables, redirect them, and only then
    // write. Keys written before the redirection would end up in the user's own store.
    SampleRegistry() {
        // mkdtemp replaces the six X's in place, so this must be a writable array; afterwards it
        // holds the name of the new folder.
        char pattern[] = "/tmp/kv-snapshot-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("Ingen midlertidig mappe");
        root_ = pattern;
        // The slot numbers must be the same as in the destructor: 0 for the first variable, 1 for
        // the second.
        Keep("XDG_CONFIG_HOME", 0);
        Keep("KURSVANG_MACHINE_DIR", 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root_ / "machine").c_str(), 1);
        // The title equals the last part of the key path written below.
        SetApplicationTitle("Kursvang 2016");
        using platform::Registry;
        using platform::RegRoot;
        using platform::RegValue;
        const std::string own = "Software\\Ostrim Zendrup\\Kursvang 2016";
        Registry::write(RegRoot::CurrentUser, own, "KursDataLog",
                        RegValue::ofText("12-01-2016 08:15 Kursdata hentet"));
        Registry::write(RegRoot::CurrentUser, own + "\\DefaultSetting", "HuskTabel", RegValue::ofInt(1));
        Registry::write(RegRoot::CurrentUser, own + "\\DefaultSetting", "AnvendteFilplac",
                        RegValue::ofText("/srv/kunder"));
        // Three bytes with a zero in the middle, so that the store holds a binary value besides
        // texts and numbers.
        Registry::write(RegRoot::CurrentUser, own + "\\Print", "Marker", RegValue::ofBinary({'A', 0, 'B'}));
        Registry::write(RegRoot::CurrentUser, "Software\\Ostrim Zendrup\\Ostrim:Kursvang 2016\\Print",
                        "Papir", RegValue::ofText("A4"));
        Registry::write(RegRoot::CurrentUser, "Software\\Ostrim Zendrup\\Velkar\\Kundeliste",
                        "BrugKundeliste", RegValue::ofInt(1));
    }
    // Puts the environment back before the folder is deleted, so the variables no longer point
    // into it when it goes.
    ~SampleRegistry() {
        Restore("XDG_CONFIG_HOME", 0);
        Restore("KURSVANG_MACHINE_DIR", 1);
        std::error_code ec;
        // With an error code a failed deletion is ignored instead of thrown from the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // Not copyable: two objects would restore the same variables and delete the same folder.
    SampleRegistry(const SampleRegistry&) = delete;
    SampleRegistry& operator=(const SampleRegistry&) = delete;

private:
    // Records whether the variable existed as well as its text, because an unset variable and an
    // empty one are different things. The text is copied, since a later setenv may invalidate the
    // pointer from getenv.
    void Keep(const char* name, int i) {
        const char* v = std::getenv(name);
        had_[i] = v != nullptr;
        old_[i] = v ? v : "";
    }
    // Expects Keep to have filled the same slot. A variable that was not set before is removed,
    // not set to an empty text.
    void Restore(const char* name, int i) {
        if (had_[i])
            ::setenv(name, old_[i].c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::filesystem::path root_;
    bool had_[2] = {};
    std::string old_[2];
};

void ShowRegistry(const SnapshotLook& look) {
    // Comes before the tree is built, so that the keys are read from the sample.
    SampleRegistry sample;
    TRegDBInfo info;
    AddMainWindowRegDBKeys(info);
    info.SelectedNode = "Kursvang 2016";
    TfRegDBInfo form;
    form.ShowTree(info.BuildTree());
    look(form);
}

void ShowAbout(const SnapshotLook& look) {
    TAboutInfo info;
    info.ProgramName = "Kursvang 2016";
    info.Version = GetVersionText();
    info.FirstYear = 1999;
    info.LastYear = 2016;
    info.FontName = "Tahoma";
    // A handler that can be called but does nothing, so no second window opens from here.
    info.OnSystemInfo = [] {};
    TfAbout form(info);
    look(form);
}

void ShowSearch(const SnapshotLook& look) {
    TfSearchOstrim form;
    look(form);
}

void ShowSettings(const SnapshotLook& look, bool ordinaryDialogs) {
    SampleRegistry sample;
    SystemSetupModel model;
    // Load comes after the sample is in place and before the choice below, which changes the
    // loaded model; the form is built from the finished model.
    model.Load();
    if (ordinaryDialogs)
        model.ChooseKundeliste(false);
    TfSystemSetup form(model);
    look(form);
}

void ShowPrinterValg(const SnapshotLook& look) {
    TfPrinterValg form({"HP LaserJet 4250 (2. sal)", "PDF-fil"});
    print::PrinterSettings settings;
    // Must be one of the names given to the form above; this is the second.
    settings.PrinterName = "PDF-fil";
    form.SetSettings(settings);
    look(form);
}

const SnapshotWindow sysinfo{"system-info", "Systeminformation, siden Program/system",
                             [](const SnapshotLook& look) { ShowSysInfo(look, 0); }};
const SnapshotWindow disks{"system-info-disks", "Systeminformation, siden Disk status",
                           [](const SnapshotLook& look) { ShowSysInfo(look, 1); }};
const SnapshotWindow registry{"registry-viewer", "Informationer fra registreringsdatabase (eksempeldata)",
                              &ShowRegistry};
const SnapshotWindow about{"about", "Om programmet", &ShowAbout};
const SnapshotWindow printerValg{"printer-setup", "Printervalg (en systemprinter og PDF-filen)",
                                 &ShowPrinterValg};
const SnapshotWindow search{"portal-search", "Søg faglig information", &ShowSearch};
const SnapshotWindow settings{"system-settings", "Systemopsætning (med kundeliste)",
                              [](const SnapshotLook& look) { ShowSettings(look, false); }};
const SnapshotWindow settingsFiles{"system-settings-files", "Systemopsætning (alm. fildialoger)",
                                   [](const SnapshotLook& look) { ShowSettings(look, true); }};

} // namespace
