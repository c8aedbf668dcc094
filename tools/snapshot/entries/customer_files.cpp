// The customer-file windows, drawn on a demo folder written for the picture.
#include "kursvang/datafiles/kundeliste_texts.h"
#include "kursvang/datafiles_qt/kunde_valg_dialogs.h"
#include "kursvang/datafiles_qt/loebe_nr_dlg.h"
#include "kursvang/datafiles_qt/progress_dlg.h"
#include "kursvang/datafiles_qt/snapshots.h"
#include "kursvang/datafiles_qt/tidligere_filer_dlg.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <string>

namespace {

using kursvang::SnapshotWindowLook;

// Shows a customer-file window on a fresh demo folder.
std::function<void(const SnapshotLook&)>
OnDemo(std::function<void(const std::string&, const SnapshotWindowLook&)> show) {
    // The returned function copies show, because the parameter is gone by the time the window is
    // drawn. Each run makes its own demo folder, so files added by one window do not turn up in
    // another. The folder lives until show returns, and the inner lambda, which refers to look,
    // must not be kept beyond that.
    return [show](const SnapshotLook& look) {
        SnapshotDemoFolder demo;
        show(demo.Root(), [&](QWidget& w) { look(w); });
    };
}

// The flag passed on picks the folder: false lists the data folder, true the archive in the next
// entry.
const SnapshotWindow list{"customer-list", "Kundelisten over datamappen",
                          OnDemo([](const std::string& root, const SnapshotWindowLook& look) {
                              kursvang::ShowKundelisteSnapshot(root, false, look);
                          })};
const SnapshotWindow archive{"customer-list-archive", "Kundelisten over arkivet",
                             OnDemo([](const std::string& root, const SnapshotWindowLook& look) {
                                 kursvang::ShowKundelisteSnapshot(root, true, look);
                             })};
// This function already takes a root folder and a look, so it goes to OnDemo without a lambda
// around it.
const SnapshotWindow openDialog{"open-dialog", "Åbn kundefil med forhåndsvisning",
                                OnDemo(&kursvang::ShowOpenDialogSnapshot)};
// The couple 10002 with a second and a third running number.
const SnapshotWindow numbers{"running-numbers", "Valg af løbenummer for ægteparret 10002 med tre løbenumre",
                             OnDemo([](const std::string& root, const SnapshotWindowLook& look) {
                                 const std::filesystem::path year =
                                     std::filesystem::path(root) / "data" / "2016";
                                 // In the file name the digit after the dot is the last digit of
                                 // the year and the final digit is the running number: 10002.6D2
                                 // is number 2 of 2016. copy_file throws if the target exists, so
                                 // this relies on the folder being new for each run. The copies
                                 // are made before the window is shown, so that it finds all
                                 // three.
                                 for (const char* copy : {"10002.6D2", "10002.6D3"})
                                     std::filesystem::copy_file(year / "10002.6D1", year / copy);
                                 kursvang::ShowLoebeNrSnapshot(root, look);
                             })};

const SnapshotWindow search{"customer-search", "Søgning i kundelisten efter et navn",
                            OnDemo(&kursvang::ShowSoegningSnapshot)};

// Needs no demo folder, since year and customer name are handed over as plain texts and no file is
// named.
const SnapshotWindow remove{
    "customer-delete", "Slet kunde: hele kunden, dette år eller løbenumre", [](const SnapshotLook& look) {
        kursvang::TfDeleteDlg dlg;
        dlg.Setup(QStringLiteral("2016"), QStringLiteral("Jens og Karen Hansen"), true, true);
        look(dlg);
    }};

// The places of the couple's files of 2015 and 2014 in the demo's data folder.
const SnapshotWindow earlier{"earlier-years-files", "Tidligere års kundefiler for ægteparret 10002",
                             [](const SnapshotLook& look) {
                                 SnapshotDemoFolder demo;
                                 kursvang::TfTidligereFiler dlg;
                                 dlg.SetAar(2016);
                                 // The extension follows the year here too: 5D1 under 2015 and 4D1
                                 // under 2014. If the year set above is changed, both paths have
                                 // to follow.
                                 dlg.SetSidste(QString::fromStdString(demo.Root() + "/data/2015/10002.5D1"));
                                 dlg.SetForrige(QString::fromStdString(demo.Root() + "/data/2014/10002.4D1"));
                                 look(dlg);
                             }};

// The list of a customer's running numbers the customer list offers when
// the customer is opened or deleted.
const SnapshotWindow numberList{
    "customer-running-numbers", "Kundelistens valg blandt en kundes løbenumre", [](const SnapshotLook& look) {
        kursvang::TfLoebLstDlg dlg;
        dlg.SetCaption(QStringLiteral("Vælg løbenummer for Jens og Karen Hansen"));
        // Number and comment travel in one string with "#" between them, so "2#Rettet efter
        // revision af depotet" is running number 2 with that comment.
        for (const char* line : {"1#Oprindelig indberetning", "2#Rettet efter revision af depotet",
                                 "3#Beregning med faktiske anskaffelseskurser"})
            dlg.AddLoebeNr(line);
        look(dlg);
    }};

// The column dialog of the customer list, with the columns of the data folder.
const SnapshotWindow columns{"customer-list-columns", "Kundelistens kolonner (fKLCust) over datamappen",
                             [](const SnapshotLook& look) {
                                 kursvang::TfKLCust dlg(kursvang::kLokalMask);
                                 look(dlg);
                             }};

// The two small dialogs of the running-number choice.
const SnapshotWindow newNumber{
    "running-number-new", "Opret løbenummer: 2 og 3 findes, 4 foreslås, med en kommentar",
    [](const SnapshotLook& look) {
        kursvang::TfLbNrNew dlg;
        // The first argument lists the numbers on offer and the second the one suggested, which
        // should be among them: with 2 and 3 taken, the offer is 4 to 9 and the suggestion 4.
        dlg.Setup({4, 5, 6, 7, 8, 9}, 4);
        // The comment is typed into the field after Setup, so that Setup cannot overwrite it.
        dlg.edKommentar->setText(QStringLiteral("Beregning efter lagerprincippet"));
        look(dlg);
    }};
// This dialog is filled through its edit fields, with no Setup call. Number and comment are the
// same as in the second line of "customer-running-numbers", so the two pictures agree.
const SnapshotWindow numberComment{
    "running-number-comment", "Rediger kommentar til løbenummer 2", [](const SnapshotLook& look) {
        kursvang::TfLbNrEdit dlg;
        dlg.edLbNr->setText(QStringLiteral("2"));
        dlg.edKommentar->setText(QStringLiteral("Rettet efter revision af depotet"));
        look(dlg);
    }};

// The progress the customer list shows while it examines its files.
const SnapshotWindow progress{"customer-list-progress", "Kundelistens fremdrift: 37 af 100 filer undersøgt",
                              [](const SnapshotLook& look) {
                                  kursvang::TfProgressDlg dlg;
                                  dlg.setWindowTitle(QStringLiteral("Undersøger kundeliste..."));
                                  // Sets one fixed state, 37 of 100, so the picture does not
                                  // depend on how fast a real examination runs. The description
                                  // above repeats the figures and must be changed with them.
                                  dlg.SetProgress(37, 100);
                                  look(dlg);
                              }};

} // namespace
