// The program's own dialogs, drawn offscreen.
#include "kursvang/ui/dialogs/msg_dlg.h"
#include "snapshot_registry.h"

#include <QDialog>
#include <QImage>
#include <stdexcept>
#include <string>

namespace {

void Save(QWidget& w, const std::string& outFile) {
    w.show();
    w.adjustSize();
    if (!w.grab().toImage().save(QString::fromStdString(outFile)))
        throw std::runtime_error(outFile + " kunne ikke gemmes");
}

const SnapshotRegistrar dontTell{
    {"dont-tell-message",
     "Meddelelsen om tegningsretter og fondsaktier med \"Vis ikke meddelelse igen\"",
     {".png"},
     [](const std::string& out) {
         kursvang::TDontTellMsgDlg dlg("Tegningsretter og fondsaktier",
                                       "Den valgte aktietype kræver særlige hensyn, hvorfor der henvises til "
                                       "hjælpen for beskrivelse af "
                                       "korrekt indtastning (benyt hjælpeknappen nedenfor)",
                                       kursvang::kMsgDlgInformation, kursvang::mbOK | kursvang::mbHelp, 1313,
                                       kursvang::mbOK, kursvang::TMsgDlgPosition::ScreenCenter);
         Save(*dlg.Window(), out);
     }}};

} // namespace
