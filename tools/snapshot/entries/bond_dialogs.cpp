// The bond movement dialog over a purchase of a married couple's bond.
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/dialogs/ks_obl_dlg.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <string>

namespace {

// Gives the demo customer one bond with one purchase, has the calculation run, then opens the
// dialog on that movement. Customer, library, log and calculation are declared before the dialog,
// so they are destroyed after it.
void ShowBondMovement(const SnapshotLook& look) {
    using namespace kursvang;
    QApplication::setStyle(QStringLiteral("Fusion"));
    tools::PrepareCustomerFiles();
    auto kunde = tools::MakeDemoKunde(tools::DemoKind::Couple, {});
    auto o = kunde->CreateObligation();
    o->Fondskode = "DK0009922320";
    o->Navn = "4% Dansk Stat 2019";
    o->RenteSats = 4;
    TObligation* bond = kunde->AddObligation(std::move(o));
    auto m = bond->CreateBevaegelse();
    auto* bev = static_cast<TBevagelseObligation*>(m.get());
    // A date is a count of days with the time as a fraction: 10.5 / 24 = 0.4375 puts the trade at
    // 10:30, while the settlement date below has no time part.
    bev->Dato = EncodeDate(2016, 3, 1) + 10.5 / 24;
    bev->ValoerDato = EncodeDate(2016, 3, 3);
    bev->NomBelob = 100000;
    bev->Kurs = 98.5;
    bev->TransOmk = 50;
    bev->BilagNr = "17";
    bev->HandelsRente = 680.56;
    bev->PostType = ptKob;
    // bev was taken from m before this move. The move passes on ownership without relocating the
    // object, which is why bev can still be given to Edit below.
    bond->AddBevaegelse(std::move(m));
    // The accrued interest is worked out by the customer's calculation, as
    // in the program.
    KalkyleLibrary library;
    TXMLLog log;
    const auto beregning = NyBeregning(*kunde, library, log);
    TfKSObl dlg;
    dlg.Model.EditMode = true;
    dlg.Edit(bev, 1, 0);
    dlg.setWindowTitle(QStringLiteral("Obligationer - køb og salg m.v. (rediger bevægelse)"));
    look(dlg);
}

const SnapshotWindow bondMovement{"bond-movement-dialog",
                                  "Obligationer - køb og salg: en bevægelse redigeres", &ShowBondMovement};

} // namespace
