// Users and initials.

#include "kursvang/ui/main/users.h"

#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>

namespace kursvang {

namespace {

// Cuts blanks and control characters, that is bytes up to ' ', from both ends: " AB " gives b = 1
// and e = 3 and so "AB". The cast to unsigned char matters for Danish letters, whose UTF-8 bytes
// are above 127 and would count as negative, and be cut, where char is signed.
std::string trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

std::string std8(const QString& s) {
    return s.toStdString();
}

// One runner for the whole program, empty until SetBrugerDialogRunner stores one. While it is
// empty, runBruger falls back on the dialog's own exec.
BrugerDialogRunner& brugerRunner() {
    static BrugerDialogRunner runner;
    return runner;
}

// The answer is the modal result; both callers take anything but mrOk as a cancel.
int runBruger(TfBruger& dlg) {
    if (brugerRunner())
        return brugerRunner()(dlg);
    return dlg.exec();
}

// Gives null both when the loader answers null and when it throws a std::exception, so the callers
// have one thing to test and need no try of their own.
std::unique_ptr<TPrvdOprListObj> loadUsers(const std::string& file) {
    try {
        std::unique_ptr<TPrvdOprListObj> list = LoadPrvdOperatoerList(file);
        if (list)
            return list;
    } catch (const std::exception&) {
    }
    return nullptr;
}

// Exceptions end here, so a setting that cannot be written does not stop ValidateUser, which calls
// this as its last step. The section and names used there must match the ones LoadInitialer reads.
void writeAppStr(const std::string& name, const std::string& value) {
    bool warned = false, ok = true;
    try {
        WriteStrSetting(true, 0, ApplicationTitle(), 1, "DefaultSetting", name, true, "", "", "", value,
                        warned, ok);
    } catch (const std::exception&) {
    }
}

void writeAppBool(const std::string& name, bool value) {
    bool warned = false, ok = true;
    try {
        WriteBoolSetting(true, 0, ApplicationTitle(), 1, "DefaultSetting", name, true, "", "", "", value,
                         warned, ok);
    } catch (const std::exception&) {
    }
}

} // namespace

// Adds a slash only where one is needed: "/data" and "/data/" both give "/data/BRUGERID.DAT". An
// empty folder gets none, which leaves a name relative to the current directory instead of one at
// the root.
std::string UsersFileName(const std::string& systemFolder) {
    std::string folder = systemFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder + "BRUGERID.DAT";
}

// The layout that EntryInitials and EntryName take apart again: "AB" and "Navn" become "AB
// Navn", "ABC" and "Navn" become "ABC  Navn". A change of the widths must also be made in those
// two, in the heading width of TfBrugLst and in the entry that RetBtnClick puts together itself.
std::string UserListEntry(const std::string& id, const std::string& name) {
    std::string padded = id;
    if (padded.size() < 3)
        padded += ' ';
    return padded + "  " + name;
}

// The trim takes the padding off, so "AB   Navn" gives "AB", the form in which the handlers look a
// user up.
std::string EntryInitials(const std::string& entry) {
    return trimmed(entry.substr(0, 3));
}

// Cuts at the first blank, not at a fixed place: in "AB   Navn" that is the padding at index 2,
// and the trim removes the blanks after it. Blanks inside a name are kept, and an entry without a
// blank has an empty name.
std::string EntryName(const std::string& entry) {
    const auto blank = entry.find(' ');
    return blank == std::string::npos ? std::string() : trimmed(entry.substr(blank + 1));
}

// A save can fail by answering false or by throwing. Both end in the one message here, with the
// reason on a second line if there is one, so callers only have to act on the answer.
bool SaveUsersFile(const std::string& file, TPrvdOprListObj& list) {
    std::string error;
    bool saved = false;
    try {
        saved = SavePrvdOperatoerList(file, list, &error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!saved)
        ShowMessage("Brugerfilen " + file + " kunne ikke gemmes." + (error.empty() ? "" : "\r\n" + error),
                    MsgDlgType::Error, mbOK);
    return saved;
}

// Storing an empty runner brings the dialog's own exec back. A runner gets the dialog after the
// caller has filled its fields in.
void SetBrugerDialogRunner(BrugerDialogRunner runner) {
    brugerRunner() = std::move(runner);
}

// ---- TfBruger ----------------------------------------------------------------------------------

TfBruger::TfBruger(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fBruger"));
    setWindowTitle(QStringLiteral("Brugeroprettelse"));
    resize(326, 125);
    auto* layout = new QVBoxLayout(this);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(QStringLiteral("Initialer"), this));
    edId = new QLineEdit(this);
    edId->setMaxLength(3);
    // The initials are the key a user is found by, so this dialog only shows them. The callers
    // fill them in beforehand and read back nothing but the name.
    edId->setEnabled(false);
    // Initials are shown and kept in upper case (Danish letters included).
    UpperCaseTyping(edId);
    idRow->addWidget(edId);
    layout->addLayout(idRow);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Navn"), this));
    edNavn = new QLineEdit(this);
    SetHelpContext(edNavn, 51601);
    nameRow->addWidget(edNavn);
    layout->addLayout(nameRow);
    const TOkCancelHelpRow bottom = MakeOkCancelHelpRow(this, QStringLiteral("pnlBottom"));
    OkBtn = bottom.OK;
    CancelBtn = bottom.Cancel;
    HelpBtn = bottom.Help;
    OkBtn->setText(QStringLiteral("OK"));
    OkBtn->setDefault(true);
    CancelBtn->setText(QStringLiteral("&Annuller"));
    HelpBtn->setText(QStringLiteral("&Hjælp"));
    layout->addWidget(bottom.Panel);
    connect(OkBtn, &QPushButton::clicked, this, &TfBruger::OkClicked);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    SetHelpContext(this, 51600);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
}

// An empty name keeps the dialog open with the focus on the field; otherwise it closes with mrOk,
// the answer on which the callers store the name.
void TfBruger::OkClicked() {
    if (edNavn->text().isEmpty()) {
        ShowMessage("Brugers navn skal udfyldes. Prøv igen.", MsgDlgType::Error, mbOK);
        edNavn->setFocus();
        return;
    }
    done(mrOk);
}

void TfBruger::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The name is the one field that can be typed in, since edId is disabled.
    edNavn->setFocus();
}

// ---- TfStartValg -------------------------------------------------------------------------------

TfStartValg::TfStartValg(const std::string& systemFolder, QWidget* parent)
    : TfModalAnc(parent)
    , usersFile_(UsersFileName(systemFolder)) {
    setObjectName(QStringLiteral("fStartValg"));
    setWindowTitle(QStringLiteral("Opstart"));
    CheckOnClose = false;
    HelpContext = 1045;
    resize(ScaleSizeByDpi(266, 266), ScaleSizeByDpi(174, 174));
    auto* group = new QGroupBox(QStringLiteral(" Brugeridentifikation "), pnlClient);
    SetHelpContext(group, 200);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Initialer"), group));
    UserId = new QLineEdit(group);
    UserId->setObjectName(QStringLiteral("UserId"));
    UserId->setMaxLength(3);
    // Initials are shown and kept in upper case (Danish letters included).
    UpperCaseTyping(UserId);
    row->addWidget(UserId);
    cbGem = new QCheckBox(QStringLiteral("Gem initialer"), group);
    cbGem->setLayoutDirection(Qt::RightToLeft);
    row->addWidget(cbGem);
    auto* clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(8, 8, 8, 8);
    clientLayout->addWidget(group);
    btnOK->setText(QStringLiteral("&OK"));
    btnCancel->setText(QStringLiteral("&Annuller"));
    btnHelp->setText(QStringLiteral("&Hjælp"));
    // The OK closes only when the user is known (or created).
    disconnect(btnOK, &QPushButton::clicked, nullptr, nullptr);
    // Must come after the disconnect, which drops every receiver of the button's click and would
    // drop this one too. When ValidateUser answers false the dialog stays open for another try.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (ValidateUser()) {
            Accepted = true;
            done(mrOk);
        }
    });
    // Comes last because it fills UserId and cbGem, which must exist by then.
    LoadInitialer();
}

// HuskInitialer decides: only when it is set are the initials fetched and the box ticked,
// otherwise the field stays empty. Both values are the ones ValidateUser wrote at the last
// accepted start.
void TfStartValg::LoadInitialer() {
    SetHelpContext(UserId, 1041);
    if (ReadAppBool(0, "DefaultSetting", "HuskInitialer", false)) {
        UserId->setText(QString::fromStdString(ReadAppStr(0, "DefaultSetting", "Initialer", "")));
        cbGem->setChecked(true);
    }
}

void TfStartValg::showEvent(QShowEvent* e) {
    TfModalAnc::showEvent(e);
    UserId->setFocus();
}

// Finds the typed user or creates one, and makes that user the current one. Each refusal returns
// before the settings are written, so an abandoned try leaves the remembered initials as they
// were.
bool TfStartValg::ValidateUser() {
    if (UserId->text().isEmpty()) {
        ShowMessage("Bruger-initialer skal udfyldes.", MsgDlgType::Warning, mbOK);
        UserId->setFocus();
        UserId->selectAll();
        return false;
    }
    std::unique_ptr<TPrvdOprListObj> list;
    std::error_code ec;
    // With an error_code, exists answers false when the lookup fails instead of throwing.
    if (std::filesystem::exists(usersFile_, ec))
        list = loadUsers(usersFile_);
    if (!list) {
        // From here on the list is not null, so a first start goes on without users and reaches
        // the offer to create one. The empty file is written only if none exists; SaveUsersFile
        // reports a failure, but the start carries on.
        list = std::make_unique<TPrvdOprListObj>();
        if (!std::filesystem::exists(usersFile_, ec))
            SaveUsersFile(usersFile_, *list);
    }
    const std::string initials = trimmed(std8(UserId->text()));
    const std::int32_t index = list->IndexOfId(initials);
    if (index >= 0) {
        // The current user is taken from the stored record, not from the typed text.
        SetBrugerInitialer(list->GetOpr(index)->GetId());
        SetBrugerNavn(list->GetOpr(index)->GetName());
    } else {
        if (ShowMessage("Bruger (" + std8(UserId->text()) + ") findes ikke. Ønsker du at oprette bruger?",
                        MsgDlgType::Warning, mbYes | mbNo) != mrYes)
            return false;
        TfBruger dlg(parentWidget());
        dlg.edId->setText(QString::fromStdString(initials));
        if (runBruger(dlg) != mrOk)
            return false;
        auto opr = std::make_unique<TPrvdOprObj>();
        opr->SetId(initials.substr(0, 3));
        opr->SetName(trimmed(std8(dlg.edNavn->text())));
        // Both values are read before the move into the list, which leaves opr empty, and are set
        // before the save, so the user is current even if the file cannot be written.
        SetBrugerInitialer(opr->GetId());
        SetBrugerNavn(opr->GetName());
        list->Add(std::move(opr));
        // A user that cannot be stored still works for this run; the user is told.
        if (!SaveUsersFile(usersFile_, *list)) {
            UserNotSaved = true;
            ShowMessage("Brugeren " + BrugerInitialer() +
                            " gælder kun for denne kørsel, idet brugerfilen ikke kunne gemmes.",
                        MsgDlgType::Warning, mbOK);
        }
    }
    // There may be no set-up object; if there is one, it gets the same initials as the running
    // program.
    if (TAnSetupObj* setup = AnSetupObj())
        setup->Initialer = BrugerInitialer();
    writeAppBool("HuskInitialer", cbGem->isChecked());
    // With the box unticked an empty text is written, so initials remembered earlier do not stay
    // in the settings.
    writeAppStr("Initialer", cbGem->isChecked() ? std8(UserId->text()) : std::string());
    return true;
}

// ---- TfBrugLst ---------------------------------------------------------------------------------

TfBrugLst::TfBrugLst(const std::string& systemFolder, QWidget* parent)
    : QDialog(parent)
    , usersFile_(UsersFileName(systemFolder)) {
    setObjectName(QStringLiteral("fBrugLst"));
    setWindowTitle(QStringLiteral("Brugerhåndtering"));
    resize(510, 325);
    auto* layout = new QVBoxLayout(this);
    OprList = new QListWidget(this);
    // Rows stand in the order of their texts, which need not be the order of the file. A row
    // number is therefore no index into the user list, and the handlers look users up by their
    // initials.
    OprList->setSortingEnabled(true);
    // The entries line their names up by blanks, so they need a fixed-width font: the one of the
    // window's own size, not a larger one.
    QFont mono = font();
    mono.setFamily(QStringLiteral("Courier New"));
    // The hint makes font matching prefer a typewriter face where Courier New is not installed.
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    OprList->setFont(mono);
    // The headings stand where the entries' text begins and where their names begin: after the list's
    // frame and the item's text margin, and five characters further (three for the initials, two blanks).
    auto* heads = new QHBoxLayout;
    // Without a gap, the width of labInit alone decides where labNavn begins.
    heads->setSpacing(0);
    heads->setContentsMargins(
        OprList->frameWidth() +
            OprList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, OprList) + 1,
        0, 0, 0);
    auto* labInit = new QLabel(QStringLiteral("Init."), this);
    labInit->setObjectName(QStringLiteral("labInit"));
    labInit->setFixedWidth(QFontMetrics(mono).horizontalAdvance(QString(5, QLatin1Char(' '))));
    auto* labNavn = new QLabel(QStringLiteral("Navn"), this);
    labNavn->setObjectName(QStringLiteral("labNavn"));
    heads->addWidget(labInit);
    heads->addWidget(labNavn, 1);
    layout->addLayout(heads);
    layout->addWidget(OprList, 1);
    auto* buttons = new QHBoxLayout;
    auto* close = new TQwBmpBtn(this);
    close->setText(QStringLiteral("&Luk"));
    auto* help = new TQwBmpBtn(this);
    help->setText(QStringLiteral("&Hjælp"));
    auto* ret = new TQwBmpBtn(this);
    ret->setText(QStringLiteral("&Ret..."));
    auto* del = new TQwBmpBtn(this);
    del->setText(QStringLiteral("&Slet..."));
    for (auto* b : {close, help, ret, del})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    SetHelpContext(this, 51500);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
    connect(ret, &QPushButton::clicked, this, &TfBrugLst::RetBtnClick);
    connect(del, &QPushButton::clicked, this, &TfBrugLst::DelBtnClick);
    connect(OprList, &QListWidget::itemDoubleClicked, this, [this] { RetBtnClick(); });
    if (auto list = loadUsers(usersFile_))
        for (std::int32_t i = 0; i < list->Count(); ++i)
            OprList->addItem(
                QString::fromStdString(UserListEntry(list->GetOpr(i)->GetId(), list->GetOpr(i)->GetName())));
    // The buttons work on the current row, so one is chosen from the start unless the list is
    // empty.
    if (OprList->count() > 0)
        OprList->setCurrentRow(0);
}

// Reads the file again for each deletion and finds the user by initials. The file is changed first
// and the list box last, and the current user is refused before anything is read.
void TfBrugLst::DelBtnClick() {
    QListWidgetItem* item = OprList->currentItem();
    if (!item) {
        ShowMessage("Der er ingen bruger markeret i listen.", MsgDlgType::Information, mbOK);
        return;
    }
    const std::string entry = std8(item->text());
    const std::string initials = EntryInitials(entry);
    if (initials == BrugerInitialer()) {
        ShowMessage("Du kan ikke slette dig selv som bruger!", MsgDlgType::Information, mbOK);
        return;
    }
    auto list = loadUsers(usersFile_);
    // A list that could not be loaded is treated as a user who was not found.
    const std::int32_t index = list ? list->IndexOfId(initials) : -1;
    if (index < 0) {
        ShowMessage("Bruger ikke fundet!", MsgDlgType::Error, mbOK);
        return;
    }
    if (ShowMessage("Ønsker du at slette " + EntryName(entry) + " som bruger?", MsgDlgType::Confirmation,
                    mbYes | mbNo) != mrYes)
        return;
    list->Delete(index, true);
    // The list box follows the file: a user that could not be removed stays listed.
    if (!SaveUsersFile(usersFile_, *list))
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete OprList->takeItem(OprList->row(item));
    if (OprList->count() > 0)
        OprList->setCurrentRow(0);
}

// Changes only the name: the initials come from the chosen entry and are written back unchanged.
// As with deletion, the file is read again first, and the list box is touched only after a
// successful save.
void TfBrugLst::RetBtnClick() {
    QListWidgetItem* item = OprList->currentItem();
    if (!item) {
        ShowMessage("Der er ingen bruger markeret i listen.", MsgDlgType::Information, mbOK);
        return;
    }
    const std::string entry = std8(item->text());
    const std::string initials = EntryInitials(entry);
    auto list = loadUsers(usersFile_);
    const std::int32_t index = list ? list->IndexOfId(initials) : -1;
    if (index < 0) {
        ShowMessage("Bruger ikke fundet!", MsgDlgType::Error, mbOK);
        return;
    }
    TfBruger dlg(this);
    dlg.Setdata(QStringLiteral("Brugerrettelse"));
    dlg.edId->setText(QString::fromStdString(entry.substr(0, 3)));
    dlg.edNavn->setText(QString::fromStdString(EntryName(entry)));
    if (runBruger(dlg) != mrOk)
        return;
    // The record still belongs to the list, so changing it through this pointer changes what is
    // saved below.
    TPrvdOprObj* opr = list->GetOpr(index);
    opr->SetId(initials);
    opr->SetName(trimmed(std8(dlg.edNavn->text())));
    if (!SaveUsersFile(usersFile_, *list))
        return;
    // The item is gone after this line; entry is a copy of its text and can still be used.
    delete OprList->takeItem(OprList->row(item));
    // The first three characters of the old entry already hold the padding, so only the two blanks
    // and the new name are added. The sorted list puts the row in its place.
    OprList->addItem(QString::fromStdString(entry.substr(0, 3) + "  " + opr->GetName()));
    OprList->setCurrentRow(0);
    // Runs only after the save, so the current user's name does not change when the file could not
    // be written.
    if (initials == BrugerInitialer())
        SetBrugerNavn(opr->GetName());
}

} // namespace kursvang
