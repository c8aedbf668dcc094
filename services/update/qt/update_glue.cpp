/*
 * Connects the update services to the Qt user interface. PriceUpdateController owns the worker
 * that updates prices and turns its posts into signals on the controller's own thread.
 * RunUpdateCheck and RunScheduleSettings drive the version check from the main window, supply
 * ShowScheduleDialog as a callback and turn exceptions into dialogs. GetFaqLink fetches the help
 * link and answers with an empty string on failure.
 */
#include "kursvang/services/update/update_glue.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/services/update/download_thread.h"
#include "kursvang/services/update/update_forms.h"
#include "kursvang/services/update/version_kontrol.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QVBoxLayout>
#include <filesystem>

namespace kursvang {

namespace {

constexpr const char* kProgramName = "Kursvang 2016";

// The small status window shown while the main thread waits for the server.
class StatusNotice {
public:
    // The frame is sized before it is moved, since centring needs its final size. Without an owner
    // it stays where the window system puts it.
    StatusNotice(QWidget* owner, const QString& text)
        : frame_(new QFrame(owner, Qt::Tool | Qt::FramelessWindowHint)) {
        frame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        auto* layout = new QVBoxLayout(frame_);
        layout->addWidget(new QLabel(text, frame_));
        frame_->adjustSize();
        if (owner != nullptr) {
            frame_->move(CenteredPosition(owner->frameGeometry(), frame_->size()));
        }
        frame_->show();
        // Lets the frame be painted now: the caller goes on to block this thread, and no paint
        // event would be handled until it is done.
        QApplication::processEvents();
    }
    ~StatusNotice() { delete frame_; }
    StatusNotice(const StatusNotice&) = delete;
    StatusNotice& operator=(const StatusNotice&) = delete;

private:
    QFrame* frame_;
};

} // namespace

// A database passed in is borrowed and must outlive the controller. With null the controller
// creates its own, whose AutoKurserDatabase works on ownKurser_ and is therefore built second.
PriceUpdateController::PriceUpdateController(QObject* parent, PriceDatabase* database)
    : QObject(parent)
    , database_(database) {
    if (database_ == nullptr) {
        ownKurser_ = std::make_unique<TAutoKurser>();
        ownDatabase_ = std::make_unique<AutoKurserDatabase>(*ownKurser_);
        database_ = ownDatabase_.get();
    }
}

PriceUpdateController::~PriceUpdateController() {
    // The worker holds references to this object and to the database, so it must have ended before
    // any member goes.
    StopAndWait();
}

// Allows one run at a time: returns false and changes nothing while a worker is active.
bool PriceUpdateController::Start(PriceUpdateSettings settings) {
    if (Running()) {
        return false;
    }
    thread_.reset(); // a finished run: its worker has ended
    thread_ = std::make_unique<TOpstartThread>(std::move(settings), static_cast<PriceUpdateSink&>(*this),
                                               *database_);
    return true;
}

// False both before the first Start and after a run has ended, although thread_ still holds the
// finished worker.
bool PriceUpdateController::Running() const {
    return thread_ && thread_->Running();
}

// Blocks the caller until the worker has ended. The stop request comes first; otherwise Wait would
// last for the whole run. Does nothing if no run was ever started.
void PriceUpdateController::StopAndWait() {
    if (thread_) {
        thread_->RequestStop();
        thread_->Wait();
    }
}

// The lambda carries copies of both numbers, and Qt drops the queued call if this object is
// destroyed first. Because nothing waits for delivery, StopAndWait can block the receiving thread
// without the worker getting stuck here.
void PriceUpdateController::Post(int kind, int value) {
    // Runs on the worker: queue the pair to this object's thread, never wait for it.
    QMetaObject::invokeMethod(
        this, [this, kind, value] { emit Message(kind, value); }, Qt::QueuedConnection);
}

// Blocks until the download has ended. The stop test is polled on the download's worker thread, so
// it must be callable from there. A failed transfer is swallowed by that worker and gives an empty
// link without a log line; only exceptions raised on this thread are logged.
std::string GetFaqLink(const std::function<bool()>& stopRequested) {
    try {
        const std::string folder = (std::filesystem::path(ProgramFolder()) / "XMLStamdata").string();
        TDownloadThread::Options options;
        options.caFile = TrustedCertificatesFile();
        options.stopRequested = stopRequested;
        // The program id is compared exactly with the Id attributes in the downloaded file, so it
        // is kept apart from kProgramName, which is for display.
        return FetchFaqLink(KursServerBase(), folder, "OstrimVaerdipapir2016", GetVersionNumber(), options);
    } catch (const std::exception& e) {
        CurrentUserInterface().Log(std::string("Hjælpelinket kunne ikke hentes: ") + e.what());
        return {};
    }
}

std::string LatestVersionText(const std::string& programName, const std::string& versionNumber) {
    return "Programpakken " + programName + " version " + versionNumber +
           " er seneste version. Opdatering er derfor ikke påkrævet.";
}

std::string NoVersionServerText(const std::string& programName) {
    return "Der er ikke angivet nogen server til programopdatering, så det kan ikke undersøges, om der findes "
           "en nyere version af " +
           programName +
           ". Serveren angives i programmets indstillinger (VersionServer i afsnittet Server).";
}

std::string CheckFailedText() {
    return "Det var ikke muligt at udføre en programopdateringen,\n"
           "tjek om du har adgang til internettet? Hvis ja bedes du\n"
           "kontakte Ostrim Zendrup's support.";
}

// Returns the chosen index, or nothing if the dialog was cancelled or closed without a choice.
std::optional<int> ShowScheduleDialog(QWidget* parent, int current) {
    TfrmUpdateVelkar dialog(parent);
    dialog.setData(current);
    if (parent != nullptr) {
        // Before it is shown the dialog does not have its final size, which the centring needs.
        dialog.adjustSize();
        dialog.move(CenteredPosition(parent->frameGeometry(), dialog.size()));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.SelectedSchedule() < 0) {
        return std::nullopt;
    }
    return dialog.SelectedSchedule();
}

// Returns the dialog filled in and sized but not shown; the third choice (index 2) is marked.
std::unique_ptr<QDialog> MakeScheduleDialogPreview() {
    auto dialog = std::make_unique<TfrmUpdateVelkar>();
    dialog->setData(2);
    dialog->adjustSize();
    return dialog;
}

std::unique_ptr<QDialog> MakeNewerVersionPreview() {
    auto notice = std::make_unique<TVisVersionsInfo>();
    notice->SetVersionText("1.21 (build 1.23)", kProgramName, GetVersionNumber());
    notice->adjustSize();
    return notice;
}

// A forced check always ends in a dialog if the program is up to date or no server is set; an
// unforced one says nothing when the version is current. Failures are shown either way.
// VersionControlException gets the general text, while any other standard exception shows its own
// message in TVisFejlInfo.
void RunUpdateCheck(QWidget* mainWindow, bool forced) {
    // The dialogs below run event loops in which the main window may be destroyed. The guarded
    // pointer then turns null, and later dialogs simply open without a parent.
    QPointer<QWidget> owner(mainWindow);
    try {
        TAnlaegVers anlaeg([owner](int current) { return ShowScheduleDialog(owner, current); });
        anlaeg.Position = 6;
        TVersionKontrol kontrol(anlaeg);
        // Without a server nobody can be asked; the user who asked is told
        // that, not that the internet may be out of reach.
        if (forced && !kontrol.HasServer()) {
            CenteredMessageDlg(NoVersionServerText(kProgramName), MsgDlgType::Information, mbOK, owner, 0);
            return;
        }
        bool current = true;
        try {
            // The notice lives only in this block: it is removed before the handler below or the
            // result dialog opens.
            StatusNotice notice(mainWindow, QStringLiteral("Opdateringskontrol..."));
            current = kontrol.CheckVersion(forced);
        } catch (const VersionControlException&) {
            CenteredMessageDlg(CheckFailedText(), MsgDlgType::Information, mbOK, owner, 0);
            return;
        }
        if (!current && kontrol.GetVersionInfo() != nullptr) {
            TVisVersionsInfo info(owner);
            info.SetVersionText(kontrol.GetVersionInfo()->Version, kProgramName, GetVersionNumber());
            info.exec();
        } else if (forced) {
            CenteredMessageDlg(LatestVersionText(kProgramName, GetVersionNumber()), MsgDlgType::Information,
                               mbOK, owner, 0);
        }
    } catch (const std::exception& e) {
        TVisFejlInfo fejl(owner);
        fejl.SetFejlTekst(e.what());
        fejl.exec();
    }
}

// A standard exception ends as a message box here and does not reach the caller.
void RunScheduleSettings(QWidget* mainWindow) {
    QPointer<QWidget> owner(mainWindow);
    try {
        TAnlaegVers anlaeg([owner](int current) { return ShowScheduleDialog(owner, current); });
        anlaeg.Position = 6;
        TVersionKontrol kontrol(anlaeg);
        kontrol.SaveSchedule();
    } catch (const std::exception& e) {
        CenteredMessageDlg(std::string("Indstillingen kunne ikke gemmes: ") + e.what(), MsgDlgType::Error,
                           mbOK, owner, 0);
    }
}

} // namespace kursvang
