// The customer panel filled with a demo customer: the married couple, and the
// company; the post-number lists come from the demo's system folder.
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <string>

namespace {

// Draws the panel for either kind of customer. Demo folder and customer are declared before the
// panel, which holds a bare pointer to the customer and so must go first.
void ShowKundePanel(kursvang::tools::DemoKind kind, const SnapshotLook& look) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    SnapshotDemoFolder demo;
    kursvang::tools::PrepareCustomerFiles();
    auto kunde = kursvang::tools::MakeDemoKunde(kind, {});
    // Post number and town are chosen by the same test and must stay a pair: 8000 with Aarhus C,
    // 2100 with København Ø.
    kunde->PostNr = kind == kursvang::tools::DemoKind::Company ? 8000 : 2100;
    kunde->By = kind == kursvang::tools::DemoKind::Company ? "Aarhus C" : "København Ø";
    kunde->Email = "kunde@eksempel.dk";
    kursvang::TfKunde panel;
    const std::string system = demo.Root() + "/system";
    // The folder is set before ObjToForm fills the fields, so the post-number lists can be found
    // by then. The lambda keeps its own copy of the path.
    panel.SystemFolder = [system] { return system; };
    panel.Model.Host.StandAlone = [] { return true; };
    panel.BusinessObj = kunde.get();
    panel.resize(720, 560);
    panel.ObjToForm(kunde.get());
    look(panel);
}

// The lambda fixes the kind of customer, since the window's function takes just the look.
const SnapshotWindow person{
    "customer-panel-person", "Kundebilledet med et ægtepar",
    [](const SnapshotLook& look) { ShowKundePanel(kursvang::tools::DemoKind::Couple, look); }};
const SnapshotWindow company{
    "customer-panel-company", "Kundebilledet med et selskab",
    [](const SnapshotLook& look) { ShowKundePanel(kursvang::tools::DemoKind::Company, look); }};

} // namespace
