// The main window's start page and the File menu's recent files.

#include "kursvang/ui/main/start_page.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/ui/session/path_parts.h"

#include <QPainter>

namespace kursvang {

namespace {

// The program's name drawn as the start page's application picture.
QPixmap programNamePicture(const QString& title) {
    QPixmap pix(213, 61);
    pix.fill(QColor(171, 204, 226));
    QPainter p(&pix);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 102));
    // The text area is 199 pixels wide (213 less 10 on the left and 4 on the right); a title wider
    // than that in this font is cut off, not wrapped or shrunk.
    p.drawText(pix.rect().adjusted(10, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    return pix;
}

} // namespace

// The callbacks set below capture this, so the object must stay alive and in place for as long as
// the dialog or the history can call them.
StartPage::StartPage(QWidget* window, QWidget* holder, QMenu* fileMenu, const std::string& title,
                     Actions actions)
    : actions_(std::move(actions)) {
    using V = TVisibleObject;
    dialog_ = new TAppStartDialog(window);
    dialog_->SetOwnerControl(holder);
    dialog_->SetVisibleObjects({V::votCreateNew, V::votOpen, V::votLastUsed});
    dialog_->SetDisplayStyle(TDisplayStyle::dstPlaceInsideControl);
    TCaptionsObj& c = dialog_->CaptionsObj();
    c.Set(TCaptionsObj::CreateNew, "Oprettelse af ny kunde");
    c.Set(TCaptionsObj::CreateNewAction, "Opret kunde");
    c.Set(TCaptionsObj::Open, "Åbn eksisterende kunde");
    c.Set(TCaptionsObj::OpenAction, "Åbn kunde");
    c.Set(TCaptionsObj::CustomerList, "Åbn kundeliste");
    c.Set(TCaptionsObj::CustomerListAction, "Kundeliste");
    c.Set(TCaptionsObj::LastUsed, "Senest benyttede kunde(r)");
    // The list was read with the stored count; the window's own count replaces it.
    dialog_->SetFileCount(5);
    dialog_->SetHelpContext(5000);
    dialog_->SetDialogHeight(529);
    dialog_->SetDialogStyle(TDialogStyle::dsNewStyle);
    dialog_->SetApplicationPicture(programNamePicture(QString::fromStdString(title)));
    dialog_->ActionEvent = [this](QObject*) { act(); };

    history_ = new TFileHistory(window, "fTreeMain");
    history_->SetCharCase(TCharCase::ccAsIs);
    history_->SetPersistens(THistoryPersistens::ptRegistry);
    history_->SetSavePath(true);
    history_->SetIniSectionName("AppStartDialog");
    // The choice is made each time a text is asked for: a customer number when the customer list
    // is in use, otherwise the whole stored entry.
    history_->OnGetMenuText = [](const std::string& entry) {
        return IsKundelisteUsed() ? " kundenr. " + FileNameOnly(entry) : " kundefil " + entry;
    };
    // Menu positions count from 1 and the history's items from 0, so position 1 opens Items(0).
    // Errors are shown here so that no exception runs out into the event handling.
    history_->OnMenuClick = [this](int menuIndex) {
        try {
            actions_.open(history_->Items(menuIndex - 1));
        } catch (const std::exception& e) {
            ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        }
    };
    history_->SetMenu(fileMenu);
    // Unlike the dialog above, the history gets its count before its list is loaded.
    history_->SetHistoryCount(5);
    history_->LoadHistory();
    history_->SetBeforeMenu("&Afslut");
}

void StartPage::act() const {
    const TActionObj* action = dialog_->SelectedAction();
    if (!action)
        return;
    // The action may open a customer, which rebuilds the page under the click.
    const TActionType type = action->Action;
    // An action need not carry a file; the name then stays empty instead of a null FileObj being
    // read.
    const std::string file = action->FileObj ? action->FileObj->FileName : std::string();
    try {
        // Open and last used share one callback: an empty name stands for a plain open, a filled
        // one names the file. Other action types do nothing.
        if (type == TActionType::atCreateNew)
            actions_.createNew();
        else if (type == TActionType::atOpen)
            actions_.open({});
        else if (type == TActionType::atLastUsed)
            actions_.open(file);
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
    }
}

QWidget* StartPage::Show() const {
    dialog_->ShowDialog();
    return dialog_->Page();
}

void StartPage::SetFolder(const std::string& folder) const {
    // The page and the File menu get the same filter, so the two lists keep to the same folder.
    // The main window passes an empty folder when the customer list is not in use.
    dialog_->SetFolderFilter(folder);
    history_->SetFolderFilter(folder);
}

void StartPage::AddRecent(const std::string& file) const {
    // The start page writes the list; the File menu then reads it again.
    dialog_->AddLastUsed(file, "");
    history_->AddFile(file);
}

void StartPage::RemoveFromHistory(const std::string& fileName) const {
    // Entries are compared by their file name alone, so the caller need not know the folder. Only
    // the first match goes, and the loop stops there because the removal changes the list it is
    // walking.
    for (const std::string& entry : history_->List().Entries())
        if (SameTextCi(ui_paths::fileNameOf(entry), fileName)) {
            history_->RemoveFile(entry);
            break;
        }
}

} // namespace kursvang
