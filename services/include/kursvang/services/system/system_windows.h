#pragma once
// What the main window calls to open the system windows: system information,
// the about box, the registry viewer, the portal search, the printer set-up
// (printer_setup.h) and the system settings.

#include <QWidget>
#include <functional>
#include <string>

namespace kursvang::services {

// "S&ysteminformation": the window, centred on the screen. `systemFolder` is
// the program's system folder (the set-up object's GetSystemSti).
void ShowSysInfo(QWidget* owner, const std::string& systemFolder);

// "&Om programmet...": the about box for the running program, centred on the
// main window; its "&Systeminformation" runs `onSystemInfo` (hidden without).
void ShowAbout(QWidget* owner, std::function<void()> onSystemInfo);

// "Vis &registreringsdatabase": the viewer of the run, centred on the main
// window, values sorted by name. Later openings show the keys of the first.
bool ShowRegDBInfo(QWidget* owner);

// Whether the portal search is offered: the setting "PortalServer" of section
// "Server" names a web address.
bool PortalSearchAvailable();
// The portal search ("/test" given: the results page). True when a search
// was started. `openAddress` opens the address; empty: the desktop's browser.
bool RunPortalSearch(QWidget* owner, bool testMode,
                     std::function<void(const std::string& address)> openAddress = {});

// What the system settings need of the set-up object.
struct SystemSetupSeams {
    // The data folder (TAnSetupObj::GetDataSti). Empty: no data-folder check.
    std::function<std::string()> getDataSti;
    // The data-folder dialog (TAnSetupObj::EditDataPlaceringer). Empty: a
    // message tells the user that the folder of the income year is missing.
    std::function<void(QWidget* owner)> editDataPlaceringer;
};
// "&Systemopsætning...": modal, centred on the main window. True on "&OK".
bool ShowSystemSetup(QWidget* owner, SystemSetupSeams seams);

} // namespace kursvang::services
