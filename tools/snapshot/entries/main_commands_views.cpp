// The main window with its calculation menu open on a demo customer.
#include "kursvang/ui/main/snapshot_views.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <stdexcept>

namespace {

const SnapshotRegistrar beregning{
    {"main-window-beregning",
     "Hovedvinduet med ægteparret 10002 åbent og menuen \"Beregning\" foldet ud",
     {".png"},
     [](const std::string& out) {
         SnapshotDemoFolder demo;
         if (kursvang::RenderMainSnapshot("main-window-beregning", out) != 0)
             throw std::runtime_error("main-window-beregning kunne ikke tegnes");
     }}};

} // namespace
