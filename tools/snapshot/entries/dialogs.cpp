// The program's own dialogs, drawn offscreen.
#include "kursvang/ui/forms/msg_dlg.h"
#include "snapshot_registry.h"

#include <QDialog>
#include <string>

namespace {

// Builds the message dialog with an OK and a help button and draws it without waiting for an
// answer: the window is shown, fitted to its contents and handed to look. The dialog is a local of
// the lambda, so look must be done with it when it returns.
const SnapshotWindow dontTell{
    "dont-tell-message", "Meddelelsen om tegningsretter og fondsaktier med \"Vis ikke meddelelse igen\"",
    [](const SnapshotLook& look) {
        kursvang::TDontTellMsgDlg dlg("Tegningsretter og fondsaktier",
                                      "Den valgte aktietype kræver særlige hensyn, hvorfor der henvises til "
                                      "hjælpen for beskrivelse af "
                                      "korrekt indtastning (benyt hjælpeknappen nedenfor)",
                                      kursvang::kMsgDlgInformation, kursvang::mbOK | kursvang::mbHelp, 1313,
                                      kursvang::mbOK, kursvang::TMsgDlgPosition::ScreenCenter);
        dlg.Window()->show();
        dlg.Window()->adjustSize();
        look(*dlg.Window());
    }};

} // namespace
