/*
 * Opens the system dialogs and the portal search on behalf of an owner window. Each dialog
 * function fills an info object or model with this program's fixed values and runs the dialog
 * inside Guarded. The functions that report a result set a local flag in the guarded body, so a
 * body that ends early leaves it false. PortalSearchAvailable and RunPortalSearch rest on the same
 * address lookup and therefore agree on whether a search is possible.
 */
#include "kursvang/services/system/system_windows.h"

#include "form_placement.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/address_opener.h"
#include "kursvang/services/system/about_form.h"
#include "kursvang/services/system/reg_db_form.h"
#include "kursvang/services/system/search_form.h"
#include "kursvang/services/system/sys_info_form.h"
#include "kursvang/services/system/system_setup_form.h"

#include <filesystem>

namespace kursvang::services {

void ShowSysInfo(QWidget* owner, const std::string& systemFolder) {
    Guarded(owner, [&] {
        TSystemInfo info;
        info.SystemFolder = systemFolder;
        info.HelpContext = 1047;
        info.Execute(owner);
    });
}

void ShowAbout(QWidget* owner, std::function<void()> onSystemInfo) {
    Guarded(owner, [&] {
        TAboutInfo info;
        info.ProgramName = ApplicationTitle();
        info.Version = GetVersionText();
        info.FirstYear = 1999;
        info.LastYear = 2016;
        info.OnSystemInfo = std::move(onSystemInfo);
        info.Position = 6;
        info.FontName = "Tahoma";
        ShowAboutForm(info, owner);
    });
}

bool ShowRegDBInfo(QWidget* owner) {
    // The initialiser runs on the first call only, so the keys are added once and later calls work
    // on the same list.
    static TRegDBInfo viewer = [] {
        TRegDBInfo v;
        AddMainWindowRegDBKeys(v);
        return v;
    }();
    bool closed = false;
    Guarded(owner, [&] { closed = ExecuteRegDBInfo(viewer, owner, 6); });
    return closed;
}

bool PortalSearchAvailable() {
    return PortalBaseAddress().has_value();
}

bool RunPortalSearch(QWidget* owner, bool testMode,
                     std::function<void(const std::string& address)> openAddress) {
    bool started = false;
    Guarded(owner, [&] {
        // The address is looked up on each call. Without a usable one the body returns here and
        // the result stays false.
        const auto base = PortalBaseAddress();
        if (!base)
            return;
        TSearchOstrim search;
        search.BaseAddress = *base;
        search.ResultsPage = testMode;
        search.Position = 6;
        search.HelpContext = 60000;
        search.ProgramId = 4;
        search.Aargang = 2016;
        search.Version = GetVersionNumber();
        GetWindowsVersion(search.OsMajor, search.OsMinor);
        // Execute calls this only while the search word is still the placeholder; a false answer
        // ends the search without opening an address.
        search.AskSearch = [owner](TSearchOstrim& s) { return AskPortalSearch(s, owner); };
        search.OpenAddress = openAddress ? std::move(openAddress) : [](const std::string& address) {
            OpenAddress(QString::fromStdString(address));
        };
        started = search.Execute();
    });
    return started;
}

bool ShowSystemSetup(QWidget* owner, SystemSetupSeams seams) {
    bool ok = false;
    Guarded(owner, [&] {
        SystemSetupModel model;
        model.Load();
        model.GetDataSti = seams.getDataSti;
        auto edit = seams.editDataPlaceringer;
        const auto dataSti = seams.getDataSti;
        // The callbacks are captured by value, so the model carries its own copies when it is
        // moved into the form. Without an edit callback the user only gets a message naming the
        // missing year folder.
        model.EditDataPlaceringer = [owner, edit, dataSti] {
            if (edit) {
                edit(owner);
                return;
            }
            const std::string folder = dataSti ? dataSti() : std::string();
            ShowMessage("Datamappen for indkomståret findes ikke:\n" +
                            (std::filesystem::path(folder) / kProgramYear).string(),
                        MsgDlgType::Information);
        };
        TfSystemSetup form(std::move(model), owner);
        PlaceForm(&form, 6, owner);
        ok = form.exec() == QDialog::Accepted;
    });
    return ok;
}

} // namespace kursvang::services
