// The main window's views, drawn with the program's folders pointed at a demo
// folder written for the picture: the window with and without a customer,
// the initials, and every menu of the window open.
#include "kursvang/ui/main/snapshot_views.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QWidget>
#include <stdexcept>
#include <string>

namespace {

// Turns the name of a view into a function that draws it; the entries below are built on it. A
// name is plain, such as main-window, or starts with menu:, test-menu: or node: and then says what
// to open or select. When the function runs, it makes a demo folder, has ShowMainSnapshot build
// the view and passes the window with its menus on to look. A result other than 0 becomes an
// exception naming the view.
std::function<void(const SnapshotLook&)> View(std::string view) {
    // The name is captured by value, because the returned function lives on after this call and
    // its parameter are gone.
    return [view](const SnapshotLook& look) {
        // Made first, so that the folder outlasts the window ShowMainSnapshot draws from it.
        SnapshotDemoFolder demo;
        if (kursvang::ShowMainSnapshot(
                view, [&](QWidget& window, const std::vector<QWidget*>& menus) { look(window, menus); }) != 0)
            throw std::runtime_error(view + " kunne ikke vises");
    };
}

const SnapshotWindow mainWindow{"main-window", "Hovedvinduet med ægteparret 10002 åbent",
                                View("main-window")};
const SnapshotWindow startPanel{"start-panel", "Hovedvinduet uden åben kunde", View("start-panel")};
const SnapshotWindow initials{"initials", "Valg af brugerens initialer", View("initials")};

// Each menu of the window with the couple 10002 open.
struct Menu {
    const char* entry;
    // The menus to open from the outside in, parted by a slash. With its prefix,
    // mmiRediger/mmiAktier reaches View as menu:mmiRediger/mmiAktier.
    const char* path;
    const char* caption;
};
// Holds nothing but pointers to literals, so it is ready before any constructor of this file runs,
// and the one of menus can read it.
const Menu kMenus[] = {
    {"main-window-filer", "mmiFile", "\"Filer\""},
    {"main-window-rediger", "mmiRediger", "\"Redigér\""},
    {"main-window-rediger-aktier", "mmiRediger/mmiAktier", "\"Redigér\" med \"Aktier\""},
    {"main-window-rediger-obligationer", "mmiRediger/mmiObligationer", "\"Redigér\" med \"Obligationer\""},
    {"main-window-vis", "mmiVis", "\"Vis\""},
    {"main-window-beregning", "mmiBeregning", "\"Beregning\""},
    {"main-window-beregning-aktier", "mmiBeregning/mmiAvanceAktier", "\"Beregning\" med \"Avance aktier\""},
    {"main-window-system", "mmiSystem", "\"System\""},
    {"main-window-system-support", "mmiSystem/mmiSupportmenu", "\"System\" med \"Support\""},
    {"main-window-datahaandtering", "mmiDatahndtering", "\"Datahåndtering\""},
    {"main-window-web", "mmiWeb", "\"Web\""},
    {"main-window-hjaelp", "mmiHelp", "\"Hjælp\""},
};

const SnapshotWindow testMenu{"main-window-ostrim",
                              "Hovedvinduet i testtilstand med ægteparret 10002 åbent og menuen \"Ostrim\" "
                              "foldet ud",
                              View("test-menu:mmiOstrimInternMenu")};

// The panels of the tree's nodes as the window shows them at its opening size.
const SnapshotWindow sharePurchases{"main-window-share-purchases",
                                    "Hovedvinduet med ægteparret 10002 og aktiernes køb og salg",
                                    View("node:aktie-ks")};
const SnapshotWindow shareYearly{"main-window-share-yearly",
                                 "Hovedvinduet med ægteparret 10002 og aktiernes årlige oplysninger",
                                 View("node:aktie-aarlig")};
const SnapshotWindow bondPurchases{"main-window-bond-purchases",
                                   "Hovedvinduet med ægteparret 10002 og obligationernes køb og salg (ingen)",
                                   View("node:obligation-ks")};
const SnapshotWindow bondYearly{
    "main-window-bond-yearly",
    "Hovedvinduet med ægteparret 10002 og obligationernes årlige oplysninger (ingen)",
    View("node:obligation-aarlig")};

// A loop cannot stand at namespace scope, so the constructor of the one object menus runs it. Each
// SnapshotWindow in it is a temporary, gone at the end of its statement; the entry has to be
// registered by its constructor.
struct MenuEntries {
    MenuEntries() {
        for (const Menu& m : kMenus)
            SnapshotWindow(m.entry,
                           std::string("Hovedvinduet med ægteparret 10002 åbent og menuen ") + m.caption +
                               " foldet ud",
                           View(std::string("menu:") + m.path));
    }
} const menus;

} // namespace
