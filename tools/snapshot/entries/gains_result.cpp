// The gains of the demo couple's shares as the result dialog shows them, and
// the gain simulation dialog filled in for one of their shares, and its result.
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/demo_gains.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/dialogs/simula.h"
#include "kursvang/ui/dialogs/simula_regler.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace kursvang;

// The demo couple with their 2016 sales and a calculation of their own, in the look of the result dialog.
struct CoupleWithCalculation {
    CoupleWithCalculation() { QApplication::setStyle(QStringLiteral("Fusion")); }
    QuietUserInterface quiet;
    ScopedUserInterface scoped{quiet};
    std::unique_ptr<TKunde> kunde = tools::MakeDemoCoupleWithSales2016();
    KalkyleLibrary library;
    TXMLLog log;
    std::unique_ptr<KundensBeregning> beregning = NyBeregning(*kunde, library, log);
};

// The result dialog of `kind` on `object`, under the caption.
void ShowResult(const SnapshotLook& look, TBusinessObj& object, std::uint8_t kind, const std::string& note,
                const std::string& caption) {
    TfResult dlg;
    dlg.Edit(&object, 1, 0);
    dlg.Note = note;
    if (!dlg.Setup(kind))
        throw std::runtime_error("resultatet kunne ikke vises: " + caption);
    dlg.setWindowTitle(QString::fromStdString(caption));
    look(dlg);
}

void ShowGainsResult(const SnapshotLook& look) {
    CoupleWithCalculation c;
    TKunde& kunde = *c.kunde;
    kunde.AnvendAvanceAktier(kunde.StartetBeregning().AvanceAktier(kunde.GetBeregningsRamme(), false));
    ShowResult(look, kunde.Aktier(), TfResult::AktieAvance, {}, "Avanceoversigt for aktier i året 2016");
}

void ShowSimulation(const SnapshotLook& look) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    const FixedClock clock(EncodeDate(2016, 6, 1));
    const ScopedClock scopedClock(clock);
    auto kunde = tools::MakeDemoCoupleWithSales2016();
    TfSimula dlg;
    dlg.Edit(&kunde->Aktier(), 0, 0);
    dlg.setWindowTitle(QStringLiteral("Simulation efter avance"));
    dlg.show();
    dlg.pbKursSalg->SetValue(250);
    dlg.deSimDato->SetDate(EncodeDate(2016, 10, 3));
    dlg.pbNominelInterval->SetValue(500);
    look(dlg);
}

// The simulation's result for the first share sold at a price, its nominal step typed too large for
// twenty rows of the holding: the line above the rows names the step taken.
void ShowSimulationResult(const SnapshotLook& look) {
    const FixedClock clock(EncodeDate(2016, 6, 1));
    const ScopedClock scopedClock(clock);
    CoupleWithCalculation c;
    TKunde& kunde = *c.kunde;
    TAktie* aktie = kunde.GetAktie(0);
    if (!aktie)
        throw std::runtime_error("ægteparret har ingen aktier");
    aktie->KursSalg = 250;
    aktie->SimDato = EncodeDate(2016, 10, 3);
    aktie->NominelInterval = 5000;
    kunde.AnvendSimAvance(kunde.StartetBeregning().SimAvance(0, kunde.GetBeregningsRamme()));
    ShowResult(look, kunde.SimAvance(), TfResult::Simulation,
               BrugtNominelIntervalTekst(aktie->NominelInterval, kunde.SimAvance()),
               "Avancesimulation - " + aktie->Fondskode + ": " + aktie->GetNavn());
}

const SnapshotWindow gains{"gains-result", "Avanceoversigten for ægteparrets aktier (beregnet)",
                           &ShowGainsResult};
const SnapshotWindow simulation{"simulation", "Avancesimulationen udfyldt for ægteparrets første aktie",
                                &ShowSimulation};
const SnapshotWindow simulationResult{"simulation-result",
                                      "Avancesimulationens rækker med det nominelle interval, den tog",
                                      &ShowSimulationResult};

} // namespace
