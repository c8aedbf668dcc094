// The main window's views, drawn with the program's folders pointed at a demo
// folder written for the picture.
#include "kursvang/ui/main/snapshot_views.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <stdexcept>
#include <string>

namespace {

void RenderView(const std::string& view, const std::string& outFile) {
    SnapshotDemoFolder demo;
    if (kursvang::RenderMainSnapshot(view, outFile) != 0)
        throw std::runtime_error(view + " kunne ikke tegnes");
}

const SnapshotRegistrar mainWindow{
    {"main-window", "Hovedvinduet med ægteparret 10002 åbent", {".png"}, [](const std::string& out) {
         RenderView("main-window", out);
     }}};
const SnapshotRegistrar startPanel{
    {"start-panel", "Hovedvinduet uden åben kunde", {".png"}, [](const std::string& out) {
         RenderView("start-panel", out);
     }}};
const SnapshotRegistrar initials{
    {"initials", "Valg af brugerens initialer", {".png"}, [](const std::string& out) {
         RenderView("initials", out);
     }}};

} // namespace
