// The dividend split of 2000 and 2001, the share exchange, the missing share
// split, the partial split and the entry values, drawn on the demo couple.
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/dialogs/akt_omb.h"
#include "kursvang/ui/dialogs/aktie_split_dlg.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/views/tab_eao.h"
#include "kursvang/ui/views/udbytte_dlg.h"
#include "snapshot_demo_folder.h"
#include "snapshot_dialogs.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QDialog>
#include <stdexcept>
#include <string>

namespace {

using namespace kursvang;

// Draws the yearly and split dialogs on a demo couple built anew for each picture. Most functions
// prepare the couple and let LookAtOpenedDialog open the dialog; the table of entry values is a
// plain panel and is looked at directly. FoersteAktie finds a share with enough movements for the
// exchange and the splits, and DemoGranser supplies the limits behind both pictures of entry
// values. What these two return belongs to the customer, who must therefore outlive the dialog or
// panel.
std::unique_ptr<TKunde> Demo() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    return tools::MakeDemoKunde(tools::DemoKind::Couple, {"DK0010244508", "DK0060534915", "SE0000108656"});
}

// Returns the first share with at least two movements for the selected person and throws if there
// is none. ShowAktieSplit depends on this, as it reads the movement at index 1.
TAktie& FoersteAktie(TKunde& k) {
    for (std::int32_t i = 0; i < k.Aktier().Count(); ++i) {
        auto* a = static_cast<TAktie*>(k.Aktier().GetItem(i));
        if (a->CountBevaegelserPerson(k.PersonValgtNavn()) > 1)
            return *a;
    }
    throw std::runtime_error("demo-kunden har ingen aktie med to bevægelser");
}

void ShowUdbytte(const SnapshotLook& look) {
    // The customer is not kept; the dialog works on the amounts below, and the call leaves the
    // style set.
    Demo();
    LookAtOpenedDialog(look, [] {
        Udbytte25Beloeb b{1200, 300, 800, 0, 0, 0, 150, 0};
        RunUdbytte25(nullptr, b, true);
    });
}

void ShowOmbytning(const SnapshotLook& look) {
    auto k = Demo();
    LookAtOpenedDialog(look, [&] { RunAktieOmbytning(nullptr, FoersteAktie(*k)); });
}

void ShowAktieSplit(const SnapshotLook& look) {
    auto k = Demo();
    TAktie& a = FoersteAktie(*k);
    auto* b = static_cast<TBevagelseAktie*>(a.GetBevaegelseForPerson(k->PersonValgtNavn(), 1));
    // Halving the value, for example from 100 to 50, makes a break between this movement and the
    // one before it. The same index 1 is then given to the question.
    b->StykStr = b->StykStr / 2;
    LookAtOpenedDialog(look, [&] { SpoergOmAktieSplit(a, k->PersonValgtNavn(), 1); });
}

void ShowDelSalg(const SnapshotLook& look) {
    auto k = Demo();
    // The new share is created by the customer but not added to its list, so this local pointer
    // keeps it alive while the dialog runs.
    auto ny = k->CreateAktie();
    LookAtOpenedDialog(look, [&] { RunDelSalg(nullptr, FoersteAktie(*k), *ny, 50); });
}

// Limits of every share at five year ends, the last one not filled in.
TAktieGranserAll& DemoGranser(TKunde& k) {
    TAktieGranserPerson& gp = k.AktieGranserPerson();
    // Takes the first set of limits if the customer has one and otherwise adds a new one, so
    // calling this again does not pile up sets.
    TAktieGranserAll& all = gp.CountAktieGraenseAll() > 0 ? gp.GetAktieGraenseAll(0)
                                                          : gp.AddAktieGraenseAll(gp.CreateAktieGraenseAll());
    // Filled only when there are no rows yet; existing limits are left as they are.
    if (all.CountAktieGranser() == 0) {
        // The dates are added in the same order, 2012 to 2016, as the prices of each row below, so
        // that the two line up by position.
        for (int aar = 2012; aar <= 2016; ++aar)
            all.AddGranseDato(all.CreateGranseDato()).GraenseDato = EncodeDate(aar, 12, 31);
        for (std::int32_t i = 0; i < k.Aktier().Count(); ++i) {
            auto& r = all.AddAktieGranser(all.CreateAktieGranser());
            // The code ties the row to its share.
            r.Fondskode = static_cast<TAktie*>(k.Aktier().GetItem(i))->Fondskode;
            for (int aar = 2012; aar <= 2016; ++aar)
                r.AddGranseObj(r.CreateGranseObj()).GraenseKurs =
                    aar == 2016 ? 0 : 100 + 5 * (aar - 2012) + i;
        }
    }
    return all;
}

void ShowIndgangsvaerdier(const SnapshotLook& look) {
    auto k = Demo();
    TAktieGranserAll& all = DemoGranser(*k);
    TfTabEAO panel;
    panel.resize(900, 260);
    // The layout is chosen before the panel gets its data and is activated.
    panel.Layout = TfTabEAO::LayoutIndgangsvaerdier;
    panel.BusinessObj = &all;
    panel.show();
    panel.ActivatePanel();
    look(panel);
}

// The entry values as the main window's command shows them: the result
// dialog with the yearly-information panel inside.
void ShowIndgangsDialog(const SnapshotLook& look) {
    auto k = Demo();
    TAktieGranserAll& all = DemoGranser(*k);
    LookAtOpenedDialog(look, [&] {
        // The year passed is 2016, the last of the five, for which new rows from DemoGranser hold
        // 0.
        RunResult(nullptr, all, 1, TfResult::Indgangsvaerdier, "Aktier - indgangsværdier (kurser)", 2016);
    });
}

const SnapshotWindow udbytte{"dividend-split", "Andel vedrørende 25% udbytteskat for et investeringsbevis",
                             &ShowUdbytte};
const SnapshotWindow ombytning{"share-exchange", "Skattefri aktieombytning af ægteparrets første aktie",
                               &ShowOmbytning};
const SnapshotWindow aktieSplit{
    "share-split", "Manglende aktiesplit mellem to bevægelser (bevægelsernes tabel)", &ShowAktieSplit};
const SnapshotWindow delSalg{
    "share-division", "Opsplitning af en aktie med 50 % til den nye del (bevægelser og årlige oplysninger)",
    &ShowDelSalg};
const SnapshotWindow indgang{"yearly-entry-values", "Indgangsværdier for ægteparrets aktier (tabellen alene)",
                             &ShowIndgangsvaerdier};
const SnapshotWindow indgangsDialog{"entry-values-dialog",
                                    "Aktier - indgangsværdier (kurser) i resultatvinduet for ægteparret",
                                    &ShowIndgangsDialog};

} // namespace
