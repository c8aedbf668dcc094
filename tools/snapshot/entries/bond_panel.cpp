// The bond purchases and sales panel and the bond master-data dialog, drawn
// on the demo couple with three bonds bought and sold by both persons.
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/tools/kunde_bygning.h"
#include "kursvang/ui/dialogs/obligat_stam.h"
#include "kursvang/ui/panels/tab_ob_ks.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <cmath>
#include <string>

namespace {

using namespace kursvang;

// Adds a bond to the customer and returns a plain pointer to it; the caller must not delete it or
// use it after the customer is gone. Day comes before month in the parameters, so 15, 11 means 15
// November.
TObligation* bond(TKunde& k, const char* isin, const char* navn, double rente, TTilskrivType tilskriv,
                  int dag, int maaned) {
    TObligation* o = tools::bygning::NyObligation(k, isin, navn, rente, 0);
    o->Tilskriv = tilskriv;
    // Just the day and month come from the caller; the year is fixed at 1900. EncodeDate takes the
    // month first, hence the swapped arguments.
    o->Termin = EncodeDate(1900, maaned, dag);
    return o;
}

// A trade as a user types it: settled two days on, with costs, the accrued interest open to
// the calculation, a sale entered as "Salg/udtrækning".
void movement(TObligation& o, double dato, double nominel, double kurs, double omk, double rente,
              TPersonNavn person = pPerson1) {
    TBevagelseObligation& b = tools::bygning::ObligationBevaegelse(o, person, dato, nominel, kurs, rente);
    // The time is cut off before the two days are added: a trade on 2 March 2015 at 10:30 settles
    // on 4 March at midnight. These are calendar days, with no regard to weekends.
    b.ValoerDato = std::floor(dato) + 2;
    b.TransOmk = omk;
    b.LaasHandelsRente = false;
    // The sign of the nominal amount decides: -40000.5 becomes a sale, while a positive amount
    // keeps the post type the helper gave it.
    if (nominel < 0)
        b.PostType = ptSalgUdt;
}

// Builds a new customer on each call, so the two windows below share no state. The first bond
// leaves person 1 with 100000 - 40000.5 = 59999.5 and person 2 with 25000; the half units show how
// fractions are drawn.
std::unique_ptr<TKunde> demoCouple() {
    tools::PrepareCustomerFiles();
    auto k = tools::MakeDemoKunde(tools::DemoKind::Couple, {});
    TObligation* a = bond(*k, "DK0009922320", "4% Dansk Stat 2019", 4, tsAarlig, 15, 11);
    movement(*a, EncodeDate(2015, 3, 2) + 10.5 / 24, 100000, 118.45, 50, 1200.55);
    movement(*a, EncodeDate(2016, 5, 10) + 14.0 / 24, -40000.5, 112.1, 25, 776.45);
    movement(*a, EncodeDate(2015, 6, 1), 25000, 117.3, 0, 600, pPerson2);
    TObligation* b = bond(*k, "DK0009798563", "2% Realkredit 2035", 2, tsKvartal, 1, 10);
    movement(*b, EncodeDate(2014, 9, 15) + 9.25 / 24, 250000.5, 99.875, 125, 1031.25);
    movement(*b, EncodeDate(2016, 1, 4), 50000.5, 101.2, 40, 25.5);
    TObligation* c = bond(*k, "DK0060076552", "Obligationsbasis Invest", 0, tsNoTilskriv, 1, 1);
    c->InvBevis = true;
    // Clears the 1 January 1900 that bond() stored from the arguments 1, 1, as this paper pays no
    // interest and has no term date.
    c->Termin = 0;
    movement(*c, EncodeDate(2016, 2, 1), 1500, 103.5, 19, 0);
    return k;
}

const SnapshotWindow bondPanel{"bond-panel", "Obligationer - køb og salg for et ægtepar, udfoldet",
                               [](const SnapshotLook& look) {
                                   QApplication::setStyle(QStringLiteral("Fusion"));
                                   QuietUserInterface quiet;
                                   ScopedUserInterface scoped(quiet);
                                   auto k = demoCouple();
                                   TfTabObKS panel;
                                   // The panel gets a bare pointer into the customer, so k is
                                   // declared first and outlives it. The list and person are set
                                   // before the rows are unfolded.
                                   panel.BusinessObj = &k->Obligationer();
                                   panel.Person = k->PersonValgtNavn();
                                   panel.resize(820, 420);
                                   panel.show();
                                   panel.UnfoldAll();
                                   panel.ActivatePanel();
                                   look(panel);
                               }};

const SnapshotWindow bondMasterData{
    "bond-master-data", "Obligationens stamoplysninger (rediger) for et ægtepar",
    [](const SnapshotLook& look) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QuietUserInterface quiet;
        ScopedUserInterface scoped(quiet);
        auto k = demoCouple();
        TfObligat dlg;
        // The dialog needs its list before Edit opens the bond at index 0 of the same customer.
        dlg.List = &k->Obligationer();
        dlg.Edit(k->GetObligation(0), 0, 0);
        dlg.setWindowTitle(QStringLiteral("Obligationer - køb og salg m.v. (rediger)"));
        look(dlg);
    }};

} // namespace
