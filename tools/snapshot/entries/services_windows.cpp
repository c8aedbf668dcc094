// The update check's windows and the crash browser.
#include "kursvang/services/crash/crash_browser.h"
#include "kursvang/services/update/update_glue.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

void SaveDialog(QDialog& dialog, const std::string& outFile) {
    dialog.show();
    QApplication::processEvents();
    const bool saved = dialog.grab().save(QString::fromStdString(outFile), "PNG");
    dialog.hide();
    if (!saved)
        throw std::runtime_error("Kunne ikke skrive " + outFile);
}

void RenderUpdateSettings(const std::string& outFile) {
    SaveDialog(*kursvang::MakeScheduleDialogPreview(), outFile);
}

void RenderUpdateResult(const std::string& outFile) {
    SaveDialog(*kursvang::MakeNewerVersionPreview(), outFile);
}

void RenderCrashBrowser(const std::string& outFile) {
    const auto& args = SnapshotArguments();
    if (args.size() != 1)
        throw std::runtime_error("Brug: snapshot crash-browser UDFIL.png PROGRAMSTI");
    if (!kursvang::crash::SnapshotCrashBrowser(args[0], QString::fromStdString(outFile)))
        throw std::runtime_error("Ingen fejlrapport ved " + args[0] + ", eller billedet kunne ikke skrives");
}

const SnapshotRegistrar settings{
    {"update-settings", "Indstillinger for programopdatering", {".png"}, &RenderUpdateSettings}};
const SnapshotRegistrar result{
    {"update-result", "Besked om en nyere version", {".png"}, &RenderUpdateResult}};
const SnapshotRegistrar crash{{"crash-browser",
                               "Fejlrapporten ved et program (argument efter udfilen: programmets sti)",
                               {".png"},
                               &RenderCrashBrowser}};

} // namespace
