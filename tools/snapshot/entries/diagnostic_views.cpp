// The main window in test mode with the gains of the married couple 10002 in
// its diagnostic tree ("Se aktieavance struktur"), for 2010, the year of the
// demo customer's sales.
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <stdexcept>

namespace {

// Opens a customer in a main window running under the /test switch, narrows the period to 2010,
// triggers the gains action and hands the window to look. The program arguments and the setup
// object are global state, so they are set before the window is made and cleared once its block
// has ended.
void ShowDiagGains(const SnapshotLook& look) {
    SnapshotDemoFolder demo;
    kursvang::QuietUserInterface quiet;
    kursvang::ScopedUserInterface scoped(quiet);
    kursvang::SetProgramArguments(std::vector<std::string>{"/test"});
    kursvang::ResetSwitchCaches();
    kursvang::TAnSetupObj setup;
    kursvang::SetAnSetupObj(&setup);
    setup.Initialer = "TST";
    kursvang::MainWindowServices services;
    services.startPriceUpdate = [](QObject*) {};
    services.askInitials = [](QWidget*) { return int(kursvang::mrOk); };
    bool opened = false;
    {
        kursvang::TfTreeMain window(setup, services);
        window.OpenKundeFil(setup.GetKundeSti() + "/10002.6D1");
        if (kursvang::TKunde* kunde = window.WorkingKunde()) {
            // Set ahead of the trigger, so that the action meets the whole of 2010 as the
            // customer's period.
            kunde->StartDato = kursvang::EncodeDate(2010, 1, 1);
            kunde->SlutDato = kursvang::EncodeDate(2010, 12, 31);
            window.resize(1400, 700);
            window.Action(QStringLiteral("mmiSeAktieAvance"))->trigger();
            opened = true;
            look(window);
        }
        window.SetCloseWithoutAsking(true);
        window.CloseKunde();
    }
    // setup is a local of this function, so the global pointer to it must go before the function
    // returns.
    kursvang::SetAnSetupObj(nullptr);
    kursvang::SetProgramArguments(std::vector<std::string>{});
    kursvang::ResetSwitchCaches();
    // Checked last, so a customer that does not open still gets the window closed and the
    // arguments cleared.
    if (!opened)
        throw std::runtime_error("kunden 10002 kunne ikke åbnes");
}

const SnapshotWindow diagGains{
    "diag-gains", "Hovedvinduet i testtilstand med aktieavancerne 2010 for 10002 i diagnosetræet",
    &ShowDiagGains};

} // namespace
