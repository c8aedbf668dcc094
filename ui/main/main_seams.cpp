// Stand-ins of the windows and services the main window reaches, and the
// default dialogs of the customer-file commands.

#include "kursvang/ui/main/main_seams.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/services/update/update_glue.h"
#include "kursvang/ui/main/kunde_liste_valg.h"
#include "kursvang/ui/main/kunde_nr_dialogs.h"
#include "kursvang/ui/main/users.h"
#include "kursvang/ui/panels/aarlig_opl_dock.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "kursvang/ui/panels/tab_ak_ks.h"
#include "kursvang/ui/panels/tab_ob_ks.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/start/overfoer_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kursvang {

namespace {

// "Text (*.a)|*.a|Text (*.b)|*.b" as a Qt filter list.
QString qtFilter(const std::string& filter) {
    // Splitting at the bars gives label, pattern, label, pattern. Only the labels go into the
    // result, because Qt reads the pattern from the parentheses inside the label: "Text
    // (*.a)|*.a|Text (*.b)|*.b" becomes "Text (*.a);;Text (*.b)".
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    // A last label with no pattern after it is left out, and an empty filter gives an empty
    // string.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

} // namespace

void PostUpdateMessage(QObject* receiver, long wParam, long lParam) {
    // The event must come from new, because postEvent takes it over and Qt deletes it after
    // delivery. The call returns before the receiver has seen the message.
    QCoreApplication::postEvent(receiver, new TPostedMessage(kMsgUpdate, wParam, lParam));
}

TStandInPanel::TStandInPanel(const QString& title, QWidget* parent)
    : TfTreePnl(parent) {
    auto* layout = new QVBoxLayout(this);
    Title = new QLabel(title, this);
    Title->setAlignment(Qt::AlignCenter);
    layout->addWidget(Title);
}

// The panel shows only a title and holds no input to store, so both arguments are ignored and
// leaving it is never refused.
bool TStandInPanel::CommitPanel(bool, bool) {
    return true;
}

// Each function is filled in only where the member is still empty. A caller can therefore set its
// own replacements first and keep them, and a second call changes nothing.
void MainWindowServices::FillDefaults() {
    if (!makeKundePanel)
        makeKundePanel = [](QWidget* owner) { return MakeKundePanel(owner); };
    if (!makeAktieTabel)
        makeAktieTabel = [](QWidget* owner) -> TfTreePnl* { return new TfTabAkKs(owner); };
    if (!makeAarligOpl)
        makeAarligOpl = [](QWidget* owner) { return MakeAarligOplPanel(owner); };
    if (!makeOblTabel)
        makeOblTabel = [](QWidget* owner) -> TfTreePnl* { return new TfTabObKS(owner); };
    // The two arguments change places here: the member takes forced first, RunUpdateCheck takes
    // the owner first.
    if (!runUpdateCheck)
        runUpdateCheck = [](bool forced, QWidget* owner) { RunUpdateCheck(owner, forced); };
    if (!getFaqLink)
        getFaqLink = [](const std::function<bool()>& stopRequested) { return GetFaqLink(stopRequested); };
    if (!openFile)
        openFile = [](const std::string& folder) { return ChooseKundeFilWithPreview(folder, nullptr); };
    if (!saveFile)
        saveFile = [](const std::string& folder, const std::string& proposed, const std::string& filter) {
            // An empty string stands for a cancelled dialog. Both returns are spelled as
            // std::string because the lambda has no declared return type and they must agree.
            QFileDialog dlg(nullptr, QStringLiteral("Gem kunde"), QString::fromStdString(folder),
                            qtFilter(filter));
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            // The program asks its own question before it replaces a file.
            dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
            if (!proposed.empty())
                dlg.selectFile(QString::fromStdString(proposed));
            if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
                return std::string();
            return dlg.selectedFiles().first().toStdString();
        };
    // One string carries three outcomes: the file name after mrOk, "cancel" after mrCancel and
    // "nil" for any other way the dialog ends. A caller must test for the two words before it uses
    // the text as a file name.
    if (!askKundeNr)
        askKundeNr = [](const std::string& yearDigit) {
            TfTastNrNy dlg;
            dlg.Setup(yearDigit);
            dlg.HelpContext = 1056;
            const int result = dlg.exec();
            if (result == mrOk)
                return dlg.GetFileName();
            return std::string(result == mrCancel ? "cancel" : "nil");
        };
    // Unlike askKundeNr, this one gives an empty string for every result but mrOk, so a caller
    // can't tell how the dialog was left.
    if (!askNytKundeNr)
        askNytKundeNr = [](const std::string& yearDigit, const std::string& folder) {
            TfNytKundeNr dlg(nullptr, yearDigit, folder);
            return dlg.exec() == mrOk ? dlg.GetFileName() : std::string();
        };
    if (!askInitials)
        askInitials = [](QWidget* owner) {
            // With no setup object in place the dialog is still shown, with an empty folder.
            TAnSetupObj* setup = AnSetupObj();
            TfStartValg dlg(setup ? setup->GetSystemSti() : std::string(), owner);
            return dlg.exec();
        };
    // MainWindow() is asked for when the function runs, not when it is stored, so the defaults can
    // be filled in before there is a main window.
    if (!showPrincipSkift)
        showPrincipSkift = [](const std::vector<std::string>& lines) {
            ShowPrincipSkift(MainWindow(), lines);
        };
    if (!showSkatBem)
        showSkatBem = [](const ProductNames& names) { ShowSkatBem(MainWindow(), names); };
}

} // namespace kursvang
