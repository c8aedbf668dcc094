// The data-folder dialog, drawn with the program's folders pointed at a demo
// folder written for the picture.
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/main/setup_obj.h"
#include "kursvang/ui/start/data_plac.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace {

void RenderDataFolders(const std::string& outFile) {
    SnapshotDemoFolder demo;
    kursvang::QuietUserInterface quiet;
    kursvang::ScopedUserInterface scoped(quiet);
    kursvang::SetProgramArguments(std::vector<std::string>{});
    kursvang::TAnSetupObj setup;
    kursvang::TfDataPlac dlg;
    dlg.Setup(setup.Paths(), setup.Aar, "Velkar:Dazeviruri");
    dlg.show();
    QApplication::processEvents();
    SaveSnapshotImage(dlg.grab().toImage(), outFile);
}

const SnapshotRegistrar dataFolders{
    {"data-folders", "Vedligeholdelse af stihenvisninger (datamapper)", {".png"}, &RenderDataFolders}};

} // namespace
