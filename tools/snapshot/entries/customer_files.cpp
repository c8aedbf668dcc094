// The customer-file windows, drawn on a demo folder written for the picture.
#include "kursvang/datafiles_qt/snapshots.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <string>

namespace {

void RenderCustomerList(const std::string& outFile) {
    SnapshotDemoFolder demo;
    SaveSnapshotImage(kursvang::RenderKundelisteSnapshot(demo.Root(), false), outFile);
}

void RenderCustomerListArchive(const std::string& outFile) {
    SnapshotDemoFolder demo;
    SaveSnapshotImage(kursvang::RenderKundelisteSnapshot(demo.Root(), true), outFile);
}

void RenderOpenDialog(const std::string& outFile) {
    SnapshotDemoFolder demo;
    SaveSnapshotImage(kursvang::RenderOpenDialogSnapshot(demo.Root()), outFile);
}

void RenderRunningNumbers(const std::string& outFile) {
    SnapshotDemoFolder demo;
    SaveSnapshotImage(kursvang::RenderLoebeNrSnapshot(demo.Root()), outFile);
}

const SnapshotRegistrar list{{"customer-list", "Kundelisten over datamappen", {".png"}, &RenderCustomerList}};
const SnapshotRegistrar archive{
    {"customer-list-archive", "Kundelisten over arkivet", {".png"}, &RenderCustomerListArchive}};
const SnapshotRegistrar openDialog{
    {"open-dialog", "Åbn kundefil med forhåndsvisning", {".png"}, &RenderOpenDialog}};
const SnapshotRegistrar numbers{{"running-numbers", "Valg af løbenummer", {".png"}, &RenderRunningNumbers}};

} // namespace
