// The gains of the demo couple's shares as the result dialog shows them, and
// the gain simulation dialog filled in for one of their shares.
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/dialogs/simula.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QImage>
#include <stdexcept>
#include <string>

namespace {

using namespace kursvang;

// The demo couple, each selling a third of every holding in the income
// year, with a year-end price in every yearly record.
std::unique_ptr<TKunde> DemoPar() {
    RegisterKundeClasses();
    auto k = tools::MakeDemoKunde(tools::DemoKind::Couple, {"DK0010244508", "DK0060534915", "SE0000108656"});
    for (std::int32_t i = 0; i < k->Aktier().Count(); ++i) {
        auto& a = *static_cast<TAktie*>(k->Aktier().GetItem(i));
        for (TPersonNavn p : {pPerson1, pPerson2}) {
            const double antal = a.SumAntal(p);
            if (antal <= 0)
                continue;
            auto m = a.CreateBevaegelse();
            auto* b = static_cast<TBevagelseAktie*>(m.get());
            b->Dato = EncodeDate(2016, 5, 2 + i);
            b->Antal = -antal / 3;
            b->AntalKorr = b->Antal;
            b->StykStr = 100;
            b->NomBelob = b->Antal * 100;
            b->Kurs = 300 + 25 * i;
            b->Person = p;
            b->PostType = ptSalg;
            a.AddBevaegelse(std::move(m));
        }
    }
    k->OpdaterAarligOplAktier();
    for (std::int32_t i = 0; i < k->Aktier().Count(); ++i) {
        auto& a = *static_cast<TAktie*>(k->Aktier().GetItem(i));
        for (std::int32_t r = 0; r < a.CountAarligOpl(); ++r)
            a.GetAarligOpl(r)->SetKurs(150 + 10 * i);
    }
    return k;
}

void RenderGainsResult(const std::string& outFile) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    auto kunde = DemoPar();
    KalkyleLibrary library;
    TXMLLog log;
    TCallDll bridge(library, log);
    bridge.SetKunde(kunde.get());
    bridge.BeregnAvanceAktie(false);
    {
        TfResult dlg;
        dlg.Edit(&kunde->Aktier(), 1, 0);
        if (!dlg.Setup(TfResult::AktieAvance))
            throw std::runtime_error("avanceoversigten kunne ikke bygges");
        dlg.setWindowTitle(QStringLiteral("Avanceoversigt for aktier i året 2016"));
        dlg.show();
        QApplication::processEvents();
        SaveSnapshotImage(dlg.grab().toImage(), outFile);
    }
    bridge.SetKunde(nullptr);
}

void RenderSimulation(const std::string& outFile) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    const FixedClock clock(EncodeDate(2016, 6, 1));
    const ScopedClock scopedClock(clock);
    auto kunde = DemoPar();
    TfSimula dlg;
    dlg.Edit(&kunde->Aktier(), 0, 0);
    dlg.setWindowTitle(QStringLiteral("Simulation efter avance"));
    dlg.show();
    dlg.pbKursSalg->SetValue(250);
    dlg.deSimDato->SetDate(EncodeDate(2016, 10, 3));
    dlg.pbNominelInterval->SetValue(500);
    QApplication::processEvents();
    SaveSnapshotImage(dlg.grab().toImage(), outFile);
}

const SnapshotRegistrar gains{
    {"gains-result", "Avanceoversigten for ægteparrets aktier (beregnet)", {".png"}, &RenderGainsResult}};
const SnapshotRegistrar simulation{
    {"simulation", "Avancesimulationen udfyldt for ægteparrets første aktie", {".png"}, &RenderSimulation}};

} // namespace
