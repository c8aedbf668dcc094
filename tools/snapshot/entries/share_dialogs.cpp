// The small dialogs around a share and a bond of the demo couple: the
// listing change, the sale information of shares and of bonds, the status
// changes, the prices of the modified mark-to-market principle, the
// explanation of the entry values.
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/dialogs/ak_dialogs.h"
#include "kursvang/ui/dialogs/ind_vrdi.h"
#include "kursvang/ui/dialogs/ks_obl_model.h"
#include "kursvang/ui/dialogs/ob_yd_obl_dlg.h"
#include "kursvang/ui/dialogs/tab_modi_lager.h"
#include "kursvang/ui/dialogs/tab_status_skift.h"
#include "snapshot_dialogs.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace kursvang;

// Opens small dialogs on a demo couple built anew for each picture. The functions set the fields
// their dialog is about and then hand LookAtOpenedDialog a call that opens it, together with the
// look that takes the picture. The data must be in place before that call. The lambdas capture by
// reference and the shares belong to the customer, so the customer has to stay in scope until the
// dialog has closed.
std::unique_ptr<TKunde> Demo() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    tools::PrepareCustomerFiles();
    return tools::MakeDemoKunde(tools::DemoKind::Couple, {"DK0010244508", "DK0060534915", "SE0000108656"});
}

// Throws when the index is at or past the number of shares. Demo asks for three codes, and the
// functions below use the indexes 0, 1 and 2.
TAktie& Aktie(TKunde& k, int i) {
    if (k.Aktier().Count() <= i)
        throw std::runtime_error("demo-kunden har for få aktier");
    return *static_cast<TAktie*>(k.Aktier().GetItem(i));
}

void ShowAkNoter(const SnapshotLook& look) {
    auto k = Demo();
    TAktie& a = Aktie(*k, 0);
    a.OvergangDato = EncodeDate(2016, 9, 30);
    a.OvergangKurs = 1234.5;
    LookAtOpenedDialog(look, [&] {
        RunAkNoter(nullptr, a, QString::fromStdString(a.Fondskode), QString::fromStdString(a.GetNavn()));
    });
}

void ShowAkYdObl(const SnapshotLook& look) {
    auto k = Demo();
    TAktie& a = Aktie(*k, 1);
    a.Kurs190593 = 345.25;
    // The date passed, 1 March 1990, lies before 19 May 1993, the day of the price set above
    // according to the window's title.
    LookAtOpenedDialog(look, [&] { RunAkYdObl(nullptr, a, EncodeDate(1990, 3, 1), true); });
}

void ShowObYdObl(const SnapshotLook& look) {
    auto k = Demo();
    auto o = k->CreateObligation();
    o->Fondskode = "DK0009922320";
    o->Navn = "4% Dansk Stat 2019 (gammel serie)";
    // The customer takes over the bond and `o` is empty afterwards, so the rest works on the
    // returned pointer.
    TObligation* bond = k->AddObligation(std::move(o));
    TSalgsOplysningFlag flag;
    // All three flags are on, so one picture covers the prices of 1997, 1992 and 1990.
    flag.Kurs1997 = flag.Kurs1992 = flag.Kurs1990 = true;
    LookAtOpenedDialog(look, [&] { VisObligationSalgsOplysninger(nullptr, *bond, flag); });
}

void ShowStatusSkift(const SnapshotLook& look) {
    auto k = Demo();
    TAktie& a = Aktie(*k, 0);
    // Gives two changes, the oldest first: 1 March 2014 with type 0 and 1 March 2016 with type 1.
    for (const auto& [aar, type] : {std::pair{2014, 0}, std::pair{2016, 1}}) {
        auto s = a.CreateStatusSkift();
        s->Dato = EncodeDate(aar, 3, 1);
        s->Kurs = 512.75;
        s->ValKurs = 100;
        s->SkiftType = type;
        // The share takes over the change, so `s` must not be used after this.
        a.AddStatusSkift(std::move(s));
    }
    LookAtOpenedDialog(look, [&] { RunTabStatusSkift(nullptr, a, 1); });
}

void ShowModiLager(const SnapshotLook& look) {
    auto k = Demo();
    TAktie& a = Aktie(*k, 2);
    // The year end is set before the price entries are created.
    a.TilDato = EncodeDate(2016, 6, 30);
    a.CreateModificeredeKurser();
    // Gives each entry a price of its own, rising by 12.25: 150.5, 162.75, 175 and so on. With no
    // entries the loop does nothing.
    for (std::int32_t i = 0; i < a.CountModificeredeKurser(); ++i)
        a.GetModificeretKurs(i)->SetKurs(150.5 + 12.25 * i);
    LookAtOpenedDialog(look, [&] { RunTabModiLager(nullptr, a.ModificeredeKurser()); });
}

void ShowIndVrdi(const SnapshotLook& look) {
    // The customer is dropped at once; the call is made for its side effects, the style and the
    // customer files. The dialog itself takes no customer, just a callback, which is empty here.
    Demo();
    LookAtOpenedDialog(look, [] { RunIndVrdi(nullptr, [] {}); });
}

const SnapshotWindow akNoter{"share-listing-change", "Aktier - noteringsskift for ægteparrets første aktie",
                             &ShowAkNoter};
const SnapshotWindow akYdObl{"share-sale-information",
                             "Værdipapirer - yderligere oplysninger ved salg (kurs 19.05.1993)",
                             &ShowAkYdObl};
const SnapshotWindow obYdObl{"bond-sale-information",
                             "Obligationer - yderligere oplysninger ved salg (alle tre kurser)",
                             &ShowObYdObl};
const SnapshotWindow statusSkift{"status-changes", "Skift af aktietype med to skift", &ShowStatusSkift};
const SnapshotWindow modiLager{
    "modified-mark-to-market-prices",
    "Kurser til modificeret lagerprincip for et §19-selskab med indkomstår til 30/6", &ShowModiLager};
const SnapshotWindow indVrdi{"entry-values-explanation", "Indgangsværdier: forklaringen og valget af princip",
                             &ShowIndVrdi};

} // namespace
