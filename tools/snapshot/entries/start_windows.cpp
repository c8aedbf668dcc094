// The windows around the start and the customer number, drawn with the
// program's folders pointed at a demo folder written for the picture: the
// splash, the busy window, the data-folder dialog, the user list and the
// user dialog, both customer-number dialogs, and the calculation library's
// record-size window and the calculation log.
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/diagnostics/dll_forms.h"
#include "kursvang/ui/main/kunde_nr_dialogs.h"
#include "kursvang/ui/main/splash.h"
#include "kursvang/ui/main/tree_anc.h"
#include "kursvang/ui/main/users.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/start/data_plac.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QLineEdit>
#include <fstream>
#include <stdexcept>

namespace {

using namespace kursvang;

// The demo folder with the program's settings and a set-up object on it.
struct DemoSetup {
    DemoSetup() { SetProgramArguments(std::vector<std::string>{}); }
    SnapshotDemoFolder demo;
    QuietUserInterface quiet;
    ScopedUserInterface scoped{quiet};
    TAnSetupObj setup;
};

void ShowDataFolders(const SnapshotLook& look) {
    DemoSetup d;
    TfDataPlac dlg;
    dlg.Setup(d.setup.Paths(), d.setup.Aar, "Velkar:Dazeviruri");
    look(dlg);
}

void ShowSplash(const SnapshotLook& look) {
    InitUiResources();
    TAlphaSplashForm splash;
    // The splash lives here, not until it closes.
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.Options = 0;
    splash.ShowSplash();
    look(splash);
}

void ShowBusy(const SnapshotLook& look) {
    TfMessage busy;
    busy.ShowBusy(QStringLiteral("Beregner..."));
    look(busy);
    busy.HideBusy();
}

// Three users in the demo's users file.
void WriteUsers(const std::string& systemFolder) {
    TPrvdOprListObj list;
    for (const auto& [id, name] :
         {std::pair{"TST", "Test Testesen"}, std::pair{"AMJ", "Anne-Marie Jørgensen"},
          std::pair{"KB", "Kristoffer Bøgh-Andersen"}}) {
        auto opr = std::make_unique<TPrvdOprObj>();
        opr->SetId(id);
        opr->SetName(name);
        list.Add(std::move(opr));
    }
    if (!SavePrvdOperatoerList(UsersFileName(systemFolder), list))
        throw std::runtime_error("brugerfilen kunne ikke skrives");
}

void ShowUserList(const SnapshotLook& look) {
    DemoSetup d;
    WriteUsers(d.setup.GetSystemSti());
    TfBrugLst dlg(d.setup.GetSystemSti());
    look(dlg);
}

void ShowUser(const SnapshotLook& look) {
    TfBruger dlg;
    dlg.Setdata(QStringLiteral("Ret bruger"));
    dlg.edId->setText(QStringLiteral("AMJ"));
    dlg.edNavn->setText(QStringLiteral("Anne-Marie Jørgensen"));
    look(dlg);
}

void ShowTastNr(const SnapshotLook& look) {
    DemoSetup d;
    TfTastNrNy dlg;
    dlg.Setup("6");
    look(dlg);
}

void ShowNytKundeNr(const SnapshotLook& look) {
    DemoSetup d;
    TfNytKundeNr dlg(nullptr, "6", d.setup.GetKundeSti());
    dlg.NytKundeNr->setText(QStringLiteral("10004"));
    look(dlg);
}

void ShowRecordSizes(const SnapshotLook& look) {
    TfDllMemo memo;
    memo.ShowRecordSizes();
    look(memo);
}

// The calculation log of a run, as the test menu shows it.
void ShowCalculationLog(const SnapshotLook& look) {
    DemoSetup d;
    const std::string file = d.demo.Root() + "/KalkyleLog.xml";
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n"
                           "<VelkarVaerdipapir>\n"
                           "  <VersionsInformation EXE=\"Kursvang 2016 1.20 (build 1.22)\" DLL=\"1,2\" />\n"
                           "  <BeregnAvanceAktie Person=\"1\" Aar=\"2016\" Resultat=\"0\" />\n"
                           "  <TestOverfoerAktier Person=\"1\" Resultat=\"0\" />\n"
                           "</VelkarVaerdipapir>\n";
    TfXMLMemo memo;
    memo.LoadFile(file);
    look(memo);
}

const SnapshotWindow dataFolders{"data-folders", "Vedligeholdelse af stihenvisninger (datamapper)",
                                 &ShowDataFolders};
const SnapshotWindow splash{"splash", "Velkomstbilledet ved en selvstændig start (uden at tone ind)",
                            &ShowSplash};
const SnapshotWindow busy{"busy-window", "Ventevinduet under en beregning", &ShowBusy};
const SnapshotWindow userList{"user-list", "Brugerhåndtering med tre brugere", &ShowUserList};
const SnapshotWindow user{"user-dialog", "Ret bruger: initialer og navn", &ShowUser};
const SnapshotWindow tastNr{"customer-number", "Indtast kundenummer (åbn en kunde efter nummer)",
                            &ShowTastNr};
const SnapshotWindow nytKundeNr{"new-customer-number", "Nyt kundenummer for en ny kunde", &ShowNytKundeNr};
const SnapshotWindow calculationLog{"calculation-log", "Beregningsloggen (XML) fra testmenuen",
                                    &ShowCalculationLog};
const SnapshotWindow recordSizes{"record-sizes", "Test af recordstørrelser mod beregningsbiblioteket",
                                 &ShowRecordSizes};

} // namespace
