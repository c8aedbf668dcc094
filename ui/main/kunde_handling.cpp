// The main window's customer files: new, open, save, close, caption.

#include "kursvang/datafiles/kunde_preview.h"
#include "kursvang/datafiles/kunde_stamdata_copy.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/ui/main/main_caption.h"
#include "kursvang/ui/main/save_file_choice.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/path_parts.h"

#include <QFontMetrics>
#include <QMenu>
#include <QTreeWidgetItem>
#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

using namespace ui_paths;

namespace {
// Moves the main window between having a customer open and showing the start page, and saves the
// open customer to its file. The session owns the customer, its file name and its lock, while the
// code here asks the user, updates the tree, menus and caption, and reports failures. Leaving a
// customer starts with CheckSaveKunde, whose answer decides whether CloseKunde or an opening may
// follow. Every opening, of a new or a loaded customer, ends in setUpKunde, which must run after
// the session has taken the customer over. Saving goes through SaveKundeFil, where SaveFileChoice
// names the target and the session writes it.
constexpr const char* kLukUdenAtGemme = "Ønsker du at lukke kunden uden at gemme ændringerne?";
} // namespace

void TfTreeMain::SetUpKunde(std::unique_ptr<TKunde> loaded) {
    // Read before the move, which leaves the pointer null. A null customer means a new one, and a
    // new one skips the check of principle changes.
    const bool wasLoaded = loaded != nullptr;
    session_.Adopt(std::move(loaded));
    setUpKunde(wasLoaded);
}

bool TfTreeMain::OpenKunde(const std::string& name, const std::string& picked) {
    if (!session_.Open(name, picked))
        return false;
    setUpKunde(true);
    return true;
}

// Expects the session to hold a customer already, since Kunde() is used without a test. The checks
// come before showKunde, so the panels first show the customer as the checks left it.
void TfTreeMain::setUpKunde(bool loaded) {
    if (loaded)
        CheckPrincipSkift(true);
    session_.Kunde()->CheckRegnskabsperiode(true);
    kundeSetUp_ = true;
    startPage_->Hide();
    showKunde();
}

void TfTreeMain::showKunde() {
    // Repainting is held back so that the steps between node selection and caption are not seen
    // one by one. There must be no early return before it is switched on again, or the window
    // stays frozen.
    setUpdatesEnabled(false);
    TreeView->expandAll();
    SelectTreeNode(tree_.NodeKunde(), TreeView, 2);
    SelectTreeNode(tree_.NodeKunde(), TreeView, 1);
    if (setup_.StandAlone && kundePanel_)
        kundePanel_->setEnabled(true);
    UpdateMenus();
    // PersonValgt counts from zero, so 1 picks the second person. Any other value, or no customer,
    // picks the first.
    SelectPerson(session_.Kunde() && session_.Kunde()->PersonValgt == 1);
    UpdateMainCaption();
    setUpdatesEnabled(true);
    traceTree();
}

// Asks nothing and drops unsaved changes, so a caller that wants them kept runs CheckSaveKunde
// first. The session lets go of the customer before the tree and menus are refreshed, as both are
// worked out from what is open.
void TfTreeMain::CloseKunde() {
    // The customer goes, and a text left in one of its date or CPR fields with it: the field is not
    // checked as the focus leaves it when the start page comes.
    for (TCustomDateCprEdit* field : findChildren<TCustomDateCprEdit*>())
        field->setModified(false);
    kundeSetUp_ = false;
    session_.Close();
    resetTree();
    UpdateMenus();
    ShowStartPanel();
    UpdateMainCaption();
    traceTree();
}

void TfTreeMain::resetTree() {
    // The tree as it stands before any customer is opened: no node chosen,
    // no securities counted, only the customer node unfolded.
    menuNode_ = nullptr;
    TreeView->OnKeyDown = nullptr;
    SelectTreeNode(nullptr, TreeView, 2);
    TreeView->collapseAll();
    if (tree_.NodeKunde())
        tree_.NodeKunde()->setExpanded(true);
    // Comes last, when CloseKunde has already emptied the session, so the captions are counted
    // without a customer.
    UpdateNodeCaptions();
}

bool TfTreeMain::IsKundeModified() const {
    return session_.IsModified();
}

// The return value and the answer say different things: "Nej" gives false with 7, a finished save
// gives true with 6. The callers in this file look only at the answer and stop only at 2.
bool TfTreeMain::CheckSaveKunde(bool commit, int& answer) {
    answer = 0;
    // Without a customer or a shown panel there is no question, and the answer stays 0.
    if (!session_.Kunde() || !CurrentPanel)
        return true;
    if (!CurrentPanel->CommitPanel(true, true)) {
        // The customer is being left: what the panel refuses is said once, with the choice of
        // leaving without the changes ("Nej", as to the save question) or staying to mend them.
        const std::string why =
            CurrentPanel->Refusal.empty() ? "Billedets data kan ikke gemmes." : CurrentPanel->Refusal;
        // The question here is the reverse of the save question: "Ja" means leaving without the
        // changes and so becomes 7, the code for "Nej" to saving. Anything else keeps the customer
        // with 2.
        answer = ShowMessage(why + "\r\n\r\n" + kLukUdenAtGemme, MsgDlgType::Warning, mbYes | mbNo) == mrYes
                     ? 7
                     : 2;
        return false;
    }
    if (!IsKundeModified())
        return true;
    // Nothing is asked here and the answer stays 0, so a caller that tests for 2 goes on.
    if (session_.HandedOver())
        return false;
    const int reply =
        ShowMessage("Data er ændrede. Skal ændringerne gemmes?", MsgDlgType::Confirmation, mbYesNoCancel);
    if (reply == mrYes) {
        answer = 6;
        if (CurrentPanel->CommitPanel(commit, true) && SaveKundeFil(true, false))
            return true;
        // A save that failed keeps the customer: the caller goes on as after Cancel.
        answer = 2;
        return false;
    }
    // Only an explicit "Nej" gives up the changes; any other reply counts as Cancel.
    answer = reply == mrNo ? 7 : 2;
    return false;
}

void TfTreeMain::NewKunde(const std::string& saveAs) {
    int answer = 0;
    // When OpenKundeFil has already been told to drop the changes, the check is skipped, the
    // answer stays 0 and the customer is replaced without a second question.
    if (!aendringerFravalgt_)
        CheckSaveKunde(false, answer);
    if (answer == 2)
        return;
    if (session_.Kunde())
        CloseKunde();
    // The new customer is not the one before: its first save stamps its creator.
    ForgetKundeCreator();
    SetUpKunde(nullptr);
    if (!saveAs.empty()) {
        // Naming the file first gives SaveKundeFil a kept file, so the save goes there without
        // asking for a name. The panel is not committed, as nothing has been typed into it yet.
        session_.SetFileName(saveAs);
        SaveKundeFil(false, false);
    }
}

// An empty name lets the user pick: by number or from the list when the customer list is used,
// else through the open dialog. With the customer list, a named file that is missing or cannot be
// opened closes the present customer.
void TfTreeMain::OpenKundeFil(const std::string& name) {
    int answer = 0;
    CheckSaveKunde(true, answer);
    // Clears the flag however the function is left, by an exception too. A flag left standing
    // would let a later NewKunde discard changes unasked.
    struct Fravalg {
        bool& flag;
        ~Fravalg() { flag = false; }
    } fravalg{aendringerFravalgt_};
    aendringerFravalgt_ = answer == 7;
    if (answer != 2) {
        if (IsKundelisteUsed()) {
            if (!name.empty()) {
                // A name that is just the customer folder with its slash holds no file, so the
                // customer already open, if there is one, is shown again.
                if (name == withSlash(setup_.GetKundeSti())) {
                    if (session_.Kunde())
                        showKunde();
                } else if (!fileExists(ResolveKundeFil(name)) || !OpenKunde(name)) {
                    CloseKunde();
                }
            } else if (setup_.GetDataSti().empty()) {
                ShowMessage(
                    "Der kan ikke åbnes nogle kunder idet datastien ikke er tilgængelig eller tom, denne "
                    "kan rettes under Filplaceringer i Systemmenuen.",
                    MsgDlgType::Error, mbOK);
            } else {
                // The error code keeps a failed creation from throwing. The directory test below
                // decides, and without a folder no customer is chosen.
                std::error_code ec;
                fs::create_directories(setup_.GetDataSti(), ec);
                if (fs::is_directory(setup_.GetDataSti(), ec)) {
                    if (ReadAppBool(0, "DefaultSetting", "TastNummer", true))
                        OpenKundeByNumber();
                    else
                        ChooseKundeFromList();
                }
            }
            kundeSetUp_ = true;
        } else {
            if (!name.empty()) {
                OpenKunde(name);
            } else {
                // The last used folder goes before the standard one, and the customer folder
                // serves when both settings are off or the chosen folder no longer exists.
                std::string folder = setup_.GetKundeSti();
                if (ReadAppBool(0, "DefaultSetting", "UseSidstAnvendteFilplac", true))
                    folder = ReadAppStr(0, "DefaultSetting", "SidstAnvendteFilplac", folder);
                else if (ReadAppBool(0, "DefaultSetting", "UseStandardFilplac", true))
                    folder = ReadAppStr(0, "DefaultSetting", "AnvendteFilplac", folder);
                std::error_code ec;
                if (!fs::is_directory(folder, ec))
                    folder = setup_.GetKundeSti();
                InitVelkarPreview(setup_.Options().names.product, 2016);
                const std::string picked = services_.openFile(folder);
                if (!picked.empty()) {
                    setup_.SetKundeSti(folderOf(picked));
                    if (ReadAppBool(0, "DefaultSetting", "UseSidstAnvendteFilplac", true)) {
                        bool warned = false, ok = true;
                        // Remembering the folder is a convenience, so a failure to write the
                        // setting does not stop the opening.
                        try {
                            WriteStrSetting(true, 0, ApplicationTitle(), 1, "DefaultSetting",
                                            "SidstAnvendteFilplac", true, "", "", "",
                                            withSlash(folderOf(picked)), warned, ok);
                        } catch (const std::exception&) {
                        }
                    }
                    std::string toOpen = picked;
                    const auto dot = fileNameOf(picked).find_last_of('.');
                    const std::string ext =
                        dot == std::string::npos ? std::string() : fileNameOf(picked).substr(dot + 1);
                    if (ext.size() < 2 || ext[1] != setup_.AarCiffer[0])
                        toOpen = folderOf(picked) + "/" + RemoveExtension(fileNameOf(picked)) + "." +
                                 setup_.AarCiffer + "D1";
                    // A file of another year is this year's file of the customer, taken over from it when
                    // there is none yet.
                    OpenKunde(toOpen, picked);
                }
            }
        }
    }
    if (session_.Kunde()) {
        TreeView->expandAll();
    }
}

void TfTreeMain::OpenKundeByNumber() {
    // Four outcomes share one string: "cancel" changes nothing, "nil" closes the customer, an
    // empty string moves on to the customer list, and anything else is the file to open.
    const std::string result = services_.askKundeNr(setup_.AarCiffer);
    if (result == "cancel")
        return;
    if (result == "nil") {
        CloseKunde();
        return;
    }
    if (result.empty()) {
        ChooseKundeFromList();
        return;
    }
    OpenKunde(result);
}

void TfTreeMain::ChooseKundeFromList() {
    // The session has done the opening itself, so only the window's part remains. If nothing was
    // opened, the start page comes back only when the initials dialog ran in this run.
    if (session_.OpenFromList())
        setUpKunde(true);
    else if (initialsDialogShown_)
        CloseKunde();
}

std::string TfTreeMain::AskSaveFileName(const std::string& folder, const std::string& proposed,
                                        const std::string& filter) {
    return services_.saveFile(folder, proposed, filter);
}

bool TfTreeMain::SaveKundeFil(bool withPanel, bool saveAs) {
    if (!session_.Kunde())
        return false;
    // A panel that refuses its data stops the save before any file is chosen. Callers pass false
    // for withPanel when the panel does not yet hold this customer's data.
    if (withPanel && CurrentPanel && !CurrentPanel->CommitPanel(false, true))
        return false;
    SaveFileQuestions questions;
    questions.askKundeNr = services_.askNytKundeNr;
    questions.askFile = services_.saveFile;
    questions.showError = [](const std::string& text) { ShowMessage(text, MsgDlgType::Error, mbOK); };
    questions.confirm = [](const std::string& text) {
        return ShowMessage(text, MsgDlgType::Warning, mbYes | mbNo) == mrYes;
    };
    SaveFileFacts facts;
    facts.keptFile = session_.FileName();
    facts.saveAs = saveAs;
    facts.kundelisteUsed = IsKundelisteUsed();
    facts.aarCiffer = setup_.AarCiffer;
    facts.product = setup_.Options().names.product;
    facts.kundeSti = setup_.GetKundeSti();
    const SaveFileTarget target = SaveFileChoice(std::move(questions)).Choose(facts);
    // Taken over before the test for an empty file, so the folder is kept even if the user then
    // gives up the save.
    if (target.kundeSti)
        setup_.SetKundeSti(*target.kundeSti);
    if (target.file.empty())
        return false;
    const std::string& file = target.file;
    // The session calls back with true as writing begins and false when it is over, which puts the
    // busy window up and takes it down.
    const CustomerSession::SaveResult result = session_.SaveTo(file, [this](bool writing) {
        if (writing)
            busyWindow_->ShowBusy(QStringLiteral("Gemmer..."));
        else
            busyWindow_->HideBusy();
    });
    // A refused lock leaves the caption alone. Other failures still refresh it, but only Saved is
    // reported as success.
    if (result == CustomerSession::SaveResult::LockRefused)
        return false;
    UpdateMainCaption();
    return result == CustomerSession::SaveResult::Saved;
}

void TfTreeMain::UpdateMainCaption() {
    MainCaptionFacts facts;
    facts.title = setup_.Options().title;
    facts.file = session_.FileName();
    if (const TKunde* kunde = session_.Kunde()) {
        facts.kundeOpen = true;
        facts.personName = kunde->Person1().Navn;
    }
    facts.kundelisteUsed = IsKundelisteUsed();
    facts.testMode = IsTestMode();
    if (facts.testMode)
        facts.lastOpenedFileVersion = ReadAppInt(0, "Generel", "LastOpendFileVer", 0);
    const MainCaption caption = MainCaption::Of(facts);
    const QString front = QString::fromStdString(caption.front);
    QString file = QString::fromStdString(caption.file);
    captionFitting_ = caption.fitted;
    if (caption.fitted) {
        const QFontMetrics metrics(font());
        // The path gets what the front text and a fixed 225 pixels leave: a window 1000 wide with
        // a front of 300 gives 475. The lower bound of 0 covers a window too narrow for any path.
        file = MinimizePath(file, metrics, std::max(0, width() - 225 - metrics.horizontalAdvance(front)));
    }
    setWindowTitle(front + file + QString::fromStdString(caption.tail));
    // A new customer whose file is not written yet stays out of the recent files.
    if (fileExists(facts.file))
        startPage_->AddRecent(facts.file);
    UpdateMenus();
}

bool TfTreeMain::EditDataPlaceringer() {
    DialogCall call;
    call.Dialog = dlg::DataFolders;
    // A dialog that is not registered gives false, just as a cancelled one does.
    return Dialogs().Has(dlg::DataFolders) && Dialogs().Run(this, call).ModalResult == mrOk;
}

void TfTreeMain::Status(const std::string& text) {
    // An empty text hides the window and never creates it.
    if (text.empty()) {
        if (statusWindow_)
            statusWindow_->HideText();
        return;
    }
    if (!statusWindow_)
        statusWindow_ = new TfPopup(this);
    statusWindow_->ShowText(QString::fromStdString(text));
}

void TfTreeMain::CheckPrincipSkift(bool afterLoad) {
    if (!session_.Kunde())
        return;
    // After a load the window shows the changes the customer reports (unless the user turned it off); the
    // menu always shows it.
    const std::vector<std::string> lines =
        afterLoad ? session_.PrincipSkiftVedAabning([this] { SaveKundeFil(false, false); })
                  : session_.PrincipSkiftLinjer();
    // The lines are fetched before this test, so the session's work on them, including a save it
    // asks for, is done even when nothing is shown. From the menu an empty list is shown too.
    if ((afterLoad && lines.empty()) || !services_.showPrincipSkift)
        return;
    services_.showPrincipSkift(lines);
}

bool TfTreeMain::CloseKundeFirst(const std::string& question) {
    if (!session_.Kunde())
        return true;
    if (ShowMessage(question, MsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return false;
    int answer = 0;
    CheckSaveKunde(false, answer);
    if (answer != 2)
        CloseKunde();
    // Cancel can only be answered while a panel is shown, so a panel still standing here tells the
    // caller that the customer was not closed.
    return CurrentPanel == nullptr;
}

} // namespace kursvang
