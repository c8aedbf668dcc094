// The dividend split of 2000 and 2001, the share exchange, the missing share
// split, the partial split and the entry values, drawn on the demo couple.
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/dialogs/akt_omb.h"
#include "kursvang/ui/dialogs/aktie_split_dlg.h"
#include "kursvang/ui/dialogs/dialog_runner.h"
#include "kursvang/ui/dialogs/udbytte_dlg.h"
#include "kursvang/ui/panels/tab_eao.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <stdexcept>
#include <string>

namespace {

using namespace kursvang;

std::unique_ptr<TKunde> Demo() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    return tools::MakeDemoKunde(tools::DemoKind::Couple, {"DK0010244508", "DK0060534915", "SE0000108656"});
}

TAktie& FoersteAktie(TKunde& k) {
    for (std::int32_t i = 0; i < k.Aktier().Count(); ++i) {
        auto* a = static_cast<TAktie*>(k.Aktier().GetItem(i));
        if (a->CountBevaegelserPerson(k.PersonValgtNavn()) > 1)
            return *a;
    }
    throw std::runtime_error("demo-kunden har ingen aktie med to bevægelser");
}

// Shows the dialog the opener runs, saves its picture and cancels it.
void Fotografer(const std::string& out, const std::function<void()>& aabn) {
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    ScopedDialogRunner runner([&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        SaveSnapshotImage(d.grab().toImage(), out);
        return int(mrCancel);
    });
    aabn();
}

void RenderUdbytte(const std::string& out) {
    Demo();
    Fotografer(out, [] {
        Udbytte25Beloeb b{1200, 300, 800, 0, 0, 0, 150, 0};
        RunUdbytte25(nullptr, b, true);
    });
}

void RenderOmbytning(const std::string& out) {
    auto k = Demo();
    Fotografer(out, [&] { RunAktieOmbytning(nullptr, FoersteAktie(*k)); });
}

void RenderAktieSplit(const std::string& out) {
    auto k = Demo();
    TAktie& a = FoersteAktie(*k);
    auto* b = static_cast<TBevagelseAktie*>(a.GetBevaegelseForPerson(k->PersonValgtNavn(), 1));
    b->StykStr = b->StykStr / 2;
    Fotografer(out, [&] { SpoergOmAktieSplit(a, k->PersonValgtNavn(), 1); });
}

void RenderDelSalg(const std::string& out) {
    auto k = Demo();
    auto ny = k->CreateAktie();
    Fotografer(out, [&] { RunDelSalg(nullptr, FoersteAktie(*k), *ny, 50); });
}

void RenderIndgangsvaerdier(const std::string& out) {
    auto k = Demo();
    TAktieGranserPerson& gp = k->AktieGranserPerson();
    TAktieGranserAll& all = gp.CountAktieGraenseAll() > 0 ? gp.GetAktieGraenseAll(0)
                                                          : gp.AddAktieGraenseAll(gp.CreateAktieGraenseAll());
    if (all.CountAktieGranser() == 0) {
        for (int aar = 2012; aar <= 2016; ++aar)
            all.AddGranseDato(all.CreateGranseDato()).GraenseDato = EncodeDate(aar, 12, 31);
        for (std::int32_t i = 0; i < k->Aktier().Count(); ++i) {
            auto& r = all.AddAktieGranser(all.CreateAktieGranser());
            r.Fondskode = static_cast<TAktie*>(k->Aktier().GetItem(i))->Fondskode;
            for (int aar = 2012; aar <= 2016; ++aar)
                r.AddGranseObj(r.CreateGranseObj()).GraenseKurs =
                    aar == 2016 ? 0 : 100 + 5 * (aar - 2012) + i;
        }
    }
    TfTabEAO panel;
    panel.resize(900, 260);
    panel.Layout = TfTabEAO::LayoutIndgangsvaerdier;
    panel.BusinessObj = &all;
    panel.show();
    panel.ActivatePanel();
    QApplication::processEvents();
    SaveSnapshotImage(panel.grab().toImage(), out);
}

const SnapshotRegistrar udbytte{{"dividend-split",
                                 "Andel vedrørende 25% udbytteskat for et investeringsbevis",
                                 {".png"},
                                 &RenderUdbytte}};
const SnapshotRegistrar ombytning{
    {"share-exchange", "Skattefri aktieombytning af ægteparrets første aktie", {".png"}, &RenderOmbytning}};
const SnapshotRegistrar aktieSplit{
    {"share-split", "Manglende aktiesplit mellem to bevægelser", {".png"}, &RenderAktieSplit}};
const SnapshotRegistrar delSalg{
    {"share-division", "Opsplitning af en aktie med 50 % til den nye del", {".png"}, &RenderDelSalg}};
const SnapshotRegistrar indgang{
    {"yearly-entry-values", "Indgangsværdier for ægteparrets aktier", {".png"}, &RenderIndgangsvaerdier}};

} // namespace
