// The price viewer with a share and its chart, and the calculation library's
// test window after a run on a demo customer.
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/ui/diagnostics/dll_forms.h"
#include "kursvang/ui/prices/vis_kursdata.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/setup_obj.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <stdexcept>

namespace {

// The viewer on the demo's price database, its share code box or a list of names chosen from.
void ShowPriceViewer(const SnapshotLook& look, bool byName) {
    // The folder comes first, since the setup object below takes the program's paths from it.
    SnapshotDemoFolder demo;
    kursvang::QuietUserInterface quiet;
    kursvang::ScopedUserInterface scoped(quiet);
    // Emptied so that the tool's own command line is not read as switches of the program.
    kursvang::SetProgramArguments(std::vector<std::string>{});
    kursvang::TAnSetupObj setup;
    // Declared before the dialog that is set up with it, so it is destroyed after the dialog.
    kursvang::TAutoKurser prices(setup.GetProgramSti() + "/XMLStamdata");
    // An unreadable database ends the entry with the loader's message instead of a picture of an
    // empty viewer.
    if (!prices.LoadPrices())
        throw std::runtime_error("kursdatabasen kunne ikke læses: " + prices.LastLoadError());
    kursvang::TfVisKursdata dlg;
    dlg.Setup(prices);
    if (!byName) {
        dlg.cbAktieIsin->setCurrentIndex(0);
    } else {
        // The longest name of a bond: its entry is longer than a name may be typed.
        int longest = 0;
        // Entry 0 is the starting guess, so the search begins at 1. The strict comparison keeps
        // the first of equals: lengths 12, 30 and 30 give index 1.
        for (int i = 1; i < dlg.cbOblNavn->count(); ++i)
            if (dlg.cbOblNavn->itemText(i).size() > dlg.cbOblNavn->itemText(longest).size())
                longest = i;
        dlg.cbOblNavn->setCurrentIndex(longest);
    }
    look(dlg);
}

void ShowDllTest(const SnapshotLook& look) {
    SnapshotDemoFolder demo;
    kursvang::QuietUserInterface quiet;
    kursvang::ScopedUserInterface scoped(quiet);
    kursvang::SetProgramArguments(std::vector<std::string>{});
    kursvang::TAnSetupObj setup;
    // The global pointer refers to a local, so both ways out below, the failed read and the normal
    // end, set it back to null.
    kursvang::SetAnSetupObj(&setup);
    bool notFound = false;
    auto kunde =
        kursvang::CustomerSession(setup).Read(setup.GetKundeSti() + "/10001.6D1", notFound, false, false);
    if (!kunde) {
        kursvang::SetAnSetupObj(nullptr);
        throw std::runtime_error("kunden 10001 kunne ikke læses");
    }
    kursvang::KalkyleLibrary library;
    kursvang::TXMLLog log;
    // Bound to the customer, so it is declared after it and destroyed before it; the same order
    // holds for the library and the log.
    const auto beregning = kursvang::NyBeregning(*kunde, library, log);
    {
        // The block ends the dialog, which was given plain pointers to the customer and the
        // calculation, while both still exist and the setup object is still set.
        kursvang::TfTest dlg(kunde.get(), &kursvang::Bro(*beregning));
        // A click, not a set value, so that whatever is connected to the box's click runs as it
        // does for a user. The test is run after it, and the second page is brought forward last.
        dlg.cbAlle->click();
        dlg.bTestAlleClick();
        dlg.Pages->setCurrentIndex(1);
        look(dlg);
    }
    kursvang::SetAnSetupObj(nullptr);
}

const SnapshotWindow priceViewer{"price-viewer", "Oversigt over de downloadede kursdata (en aktie med graf)",
                                 [](const SnapshotLook& look) { ShowPriceViewer(look, false); }};
const SnapshotWindow priceViewerByName{
    "price-viewer-bond-by-name",
    "Oversigt over de downloadede kursdata: obligationen med det længste navn valgt i navnelisten",
    [](const SnapshotLook& look) { ShowPriceViewer(look, true); }};
const SnapshotWindow dllTest{
    "dll-test", "Testvinduet for beregningsbiblioteket efter en kørsel på kunde 10001", &ShowDllTest};

} // namespace
