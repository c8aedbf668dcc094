// The dialogs that edit settings of the open customer: the valuation choice,
// the subgroups and the choice of them for printing, the transfer from an earlier year's file, the remarks on
// the transfer to the sibling tax program and the automatic principle changes; and the master-data dialogs of
// a company's share and bond.
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/dialogs/aktie_stam.h"
#include "kursvang/ui/dialogs/obligat_stam.h"
#include "kursvang/ui/dialogs/ugrp_vlg.h"
#include "kursvang/ui/dialogs/vaerdiansaettelse_dlg.h"
#include "kursvang/ui/start/overfoer_dialogs.h"
#include "snapshot_demo_folder.h"
#include "snapshot_dialogs.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace kursvang;

// Common start for the windows that need a customer: the widget style is set before a dialog
// exists, and the customer files are prepared before the customer is made. The caller owns the
// result and must keep it until its dialog is done.
std::unique_ptr<TKunde> Demo(tools::DemoKind kind = tools::DemoKind::Couple) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    tools::PrepareCustomerFiles();
    return tools::MakeDemoKunde(kind, {"DK0010244508", "DK0060534915", "SE0000108656"});
}

// The lambda holds k by reference, so the dialog has to be opened and closed inside the
// LookAtOpenedDialog call, while k is still on the stack. The other windows using that helper
// depend on the same thing.
void ShowVurdering(const SnapshotLook& look) {
    auto k = Demo();
    LookAtOpenedDialog(look, [&] { RunVurderingsprincip(nullptr, *k); });
}

// The demo couple with three subgroups.
std::unique_ptr<TKunde> DemoWithSubgroups() {
    auto k = Demo();
    int nr = 1;
    for (const char* navn : {"Pensionsdepot", "Frie midler", "Børneopsparing, Anna"}) {
        auto g = k->CreateUndergruppe();
        // Numbers run 1, 2, 3 in the order of the names. Both fields are filled before the move,
        // since g is empty afterwards.
        g->Nummer = nr++;
        g->Tekst = navn;
        k->AddUndergruppe(std::move(g));
    }
    return k;
}

void ShowUndergrupper(const SnapshotLook& look) {
    auto k = DemoWithSubgroups();
    LookAtOpenedDialog(look, [&] { RunUndergrupper(nullptr, *k); });
}

// The choice of subgroups the report choice offers, over the same three.
void ShowUndergruppeValg(const SnapshotLook& look) {
    auto k = DemoWithSubgroups();
    LookAtOpenedDialog(look, [&] { RunUndergruppeValg(nullptr, k->Undergrupper()); });
}

// Works on files rather than a customer in memory: the path names the couple's 2016 file in the
// demo folder. demo must therefore live until the dialog has closed.
void ShowOverfoer(const SnapshotLook& look) {
    SnapshotDemoFolder demo;
    LookAtOpenedDialog(look, [&] { ChooseOverfoerFil(nullptr, demo.Root() + "/data/2016/10002.6D1"); });
}

// The empty list shows the dialog as it looks without a single remark.
void ShowSkatBemaerkninger(const SnapshotLook& look) {
    SnapshotDemoFolder demo;
    LookAtOpenedDialog(look, [] { ShowSkatBem(nullptr, {}); });
}

// The texts are passed ready-made, with no calculation behind them. The list has five entries: a
// heading and a line for shares, an empty string as spacer, then a heading and a line for bonds.
// The last two literals have no comma between them and join into one entry; a comma there would
// split the bond's line in two.
void ShowPrincipSkifte(const SnapshotLook& look) {
    SnapshotDemoFolder demo;
    LookAtOpenedDialog(look, [] {
        ShowPrincipSkift(
            nullptr,
            {"Aktier:", "DK0060534915 Novo Nordisk B, lagerbeskattet til realisationsbeskattet (Person 1)",
             "", "Obligationer:",
             "DK0060076552 Obligationsbasis Invest, realisationsbeskattet til "
             "lagerbeskattet (person 2)"});
    });
}

// From the help menu on a customer whose securities changed nothing.
void ShowIngenPrincipSkifte(const SnapshotLook& look) {
    SnapshotDemoFolder demo;
    LookAtOpenedDialog(look, [] { ShowPrincipSkift(nullptr, {}); });
}

// The company's first share and a bond of its own in their master-data dialogs.
void ShowSelskabsAktie(const SnapshotLook& look) {
    auto k = Demo(tools::DemoKind::Company);
    // Stops with a clear message when the demo company has no shares, since item 0 is fetched
    // below.
    if (k->Aktier().Count() == 0)
        throw std::runtime_error("selskabet har ingen aktier");
    // quiet is declared before scoped so that it is still there when scoped is destroyed; the
    // dialog comes after both and is gone before either.
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    TfAktie dlg;
    dlg.List = &k->Aktier();
    dlg.Edit(k->Aktier().GetItem(0), 0, 0);
    dlg.setWindowTitle(QStringLiteral("Aktier - køb og salg m.v. (rediger)"));
    look(dlg);
}

// "Nyt papir" on the company, the demo's price database loaded: a new listed share, whose only principle is
// shown chosen.
void ShowSelskabsNyAktie(const SnapshotLook& look) {
    SnapshotDemoFolder demo;
    auto k = Demo(tools::DemoKind::Company);
    // The new share is not added to the customer: fresh keeps ownership, and the dialog works on a
    // bare pointer to it. ShowSelskabsObligation differs in that its bond is added first and then
    // edited as an existing one.
    auto fresh = k->CreateAktie();
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    TAutoKurser prices(demo.Root() + "/program/XMLStamdata");
    // A failed load ends the snapshot with the reason, instead of giving a picture drawn without
    // prices.
    if (!prices.LoadPrices())
        throw std::runtime_error("kursdatabasen kunne ikke læses: " + prices.LastLoadError());
    TfAktie dlg;
    // Price database, list and the mark for a new share are all in place before Edit fills the
    // dialog.
    dlg.SetPrisDatabase(&prices);
    dlg.List = &k->Aktier();
    dlg.IsNew = true;
    dlg.Edit(fresh.get(), 0, 0);
    dlg.setWindowTitle(QStringLiteral("Aktier - køb og salg m.v. (indsæt)"));
    look(dlg);
}

// The bond is made here instead of being taken from the demo data, so no check for an empty list
// is needed, unlike for the share above.
void ShowSelskabsObligation(const SnapshotLook& look) {
    auto k = Demo(tools::DemoKind::Company);
    auto o = k->CreateObligation();
    o->Fondskode = "DK0009922320";
    o->Navn = "4% Dansk Stat 2019";
    o->RenteSats = 4;
    // o is empty after the move; the returned pointer is the one to use, and the customer owns the
    // bond.
    TObligation* bond = k->AddObligation(std::move(o));
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    TfObligat dlg;
    dlg.List = &k->Obligationer();
    dlg.Edit(bond, 0, 0);
    dlg.setWindowTitle(QStringLiteral("Obligationer - køb og salg m.v. (rediger)"));
    look(dlg);
}

// Each constant below ties a window's name and Danish description to the function that draws it.
// They are built during static initialization, so nothing in this file calls the functions
// directly.
const SnapshotWindow vurdering{"valuation-choice", "Værdiansættelse, værdipapirer for ægteparret",
                               &ShowVurdering};
const SnapshotWindow undergrupper{"subgroups", "Redigering af undergrupper med tre undergrupper",
                                  &ShowUndergrupper};
const SnapshotWindow undergruppeValg{
    "subgroup-choice", "Valg af undergrupper der skal udskrives (tre undergrupper)", &ShowUndergruppeValg};
const SnapshotWindow overfoer{"transfer-earlier-year",
                              "Valg af fil hvorfra overførsel skal ske (fra ægteparrets fil i 2016)",
                              &ShowOverfoer};
const SnapshotWindow skatBem{"transfer-remarks", "Bemærkninger vedr. overførsler til skatteprogrammet",
                             &ShowSkatBemaerkninger};
const SnapshotWindow principSkift{
    "principle-change", "Automatisk principskifte for en aktie og en obligation", &ShowPrincipSkifte};
// Same dialog as "principle-change", but opened with an empty list, so the two names cover both
// states.
const SnapshotWindow ingenPrincipSkift{"principle-change-none",
                                       "Automatisk principskifte fra menuen, når intet papir har skiftet princip",
                                       &ShowIngenPrincipSkifte};
const SnapshotWindow selskabsAktie{"share-master-data-company",
                                   "Aktiens stamoplysninger (rediger) for et selskab", &ShowSelskabsAktie};
const SnapshotWindow selskabsNyAktie{"share-master-data-company-new",
                                     "Aktiens stamoplysninger (indsæt) for et selskab: en ny noteret aktie",
                                     &ShowSelskabsNyAktie};
// The suffix "-company" keeps this name apart from "bond-master-data", which shows the same dialog
// for the couple.
const SnapshotWindow selskabsObligation{"bond-master-data-company",
                                        "Obligationens stamoplysninger (rediger) for et selskab",
                                        &ShowSelskabsObligation};

} // namespace
