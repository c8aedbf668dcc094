// The share purchases and sales panel and the share movement dialog, drawn
// on the demo couple 10002 of a demo folder written for the picture.
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/ui/dialogs/aktie_stam.h"
#include "kursvang/ui/dialogs/ks_aktie.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/tab_ak_ks.h"
#include "kursvang/ui/session/setup_obj.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <stdexcept>
#include <string>

namespace {

using namespace kursvang;

// Opens the demo couple in a main window and hands its customer to `draw`.
void WithDemoCouple(const std::function<void(TKunde&)>& draw) {
    // Declared first and therefore destroyed last, so the folder outlasts the set-up object and
    // the window that work in it.
    SnapshotDemoFolder demo;
    QuietUserInterface quiet;
    // Refers to `quiet`, which must be declared before it so that it is destroyed after it.
    ScopedUserInterface scoped(quiet);
    // An empty list, so that code asking for the program's arguments finds none.
    SetProgramArguments(std::vector<std::string>{});
    TAnSetupObj setup;
    // Publishes the address of a local object. It has to be withdrawn before `setup` goes out of
    // scope, hence the calls with nullptr below.
    SetAnSetupObj(&setup);
    MainWindowServices services;
    // Both services are replaced: the price update does nothing, and the question about initials
    // is answered with OK without showing a window.
    services.startPriceUpdate = [](QObject*) {};
    services.askInitials = [](QWidget*) { return int(mrOk); };
    setup.Initialer = "TST";
    {
        // The window has a block of its own, so it is destroyed while the set-up object is still
        // published.
        TfTreeMain window(setup, services);
        window.OpenKundeFil(setup.GetKundeSti() + "/10002.6D1");
        // A failed opening shows as a missing customer, so this is checked before the pointer is
        // followed.
        if (!window.WorkingKunde()) {
            SetAnSetupObj(nullptr);
            throw std::runtime_error("kunden 10002 kunne ikke åbnes");
        }
        // The customer is closed right after this call, so `draw` must not keep the reference or
        // leave a panel or dialog behind that uses it.
        draw(*window.WorkingKunde());
        // Set before CloseKunde, so that closing the customer does not stop at a question.
        window.SetCloseWithoutAsking(true);
        window.CloseKunde();
    }
    SetAnSetupObj(nullptr);
}

const SnapshotWindow sharePanel{"share-panel", "Aktier - køb og salg for ægteparret 10002, udfoldet",
                                [](const SnapshotLook& look) {
                                    WithDemoCouple([&](TKunde& k) {
                                        TfTabAkKs panel;
                                        // The list and the person are both set before the panel is
                                        // shown and activated.
                                        panel.BusinessObj = &k.Aktier();
                                        panel.Person = k.PersonValgtNavn();
                                        panel.resize(900, 520);
                                        panel.show();
                                        panel.UnfoldAll();
                                        panel.ActivatePanel();
                                        look(panel);
                                    });
                                }};

const SnapshotWindow movementDialog{
    "share-movement-dialog", "Aktiebevægelsen (rediger) for ægteparret 10002", [](const SnapshotLook& look) {
        WithDemoCouple([&](TKunde& k) {
            // The count is checked first, so GetAktie is not asked for a share of an empty list;
            // null then leads to the same error as a share without movements.
            TAktie* share = k.CountAktier(true) > 0 ? k.GetAktie(0) : nullptr;
            if (!share || share->CountBevaegelser(2) == 0)
                throw std::runtime_error("ægteparret har ingen aktiebevægelser");
            TfKSAktie dlg;
            // The dialog gets its list and its mode before Edit hands it the movement.
            dlg.Aktier = &k.Aktier();
            dlg.EditMode = true;
            dlg.Edit(share->GetBevaegelse(0), 1, 0);
            dlg.setWindowTitle(QStringLiteral("Aktier - køb og salg m.v. (rediger bevægelse)"));
            look(dlg);
        });
    }};

const SnapshotWindow masterData{"share-master-data", "Aktiens stamoplysninger (rediger) for ægteparret 10002",
                                [](const SnapshotLook& look) {
                                    WithDemoCouple([&](TKunde& k) {
                                        // Unlike the movement dialog, this one accepts a share
                                        // without movements, since the share itself is what gets
                                        // edited.
                                        TAktie* share = k.CountAktier(true) > 0 ? k.GetAktie(0) : nullptr;
                                        if (!share)
                                            throw std::runtime_error("ægteparret har ingen aktier");
                                        TfAktie dlg;
                                        dlg.List = &k.Aktier();
                                        dlg.Edit(share, 0, 0);
                                        dlg.setWindowTitle(
                                            QStringLiteral("Aktier - køb og salg m.v. (rediger)"));
                                        look(dlg);
                                    });
                                }};

} // namespace
