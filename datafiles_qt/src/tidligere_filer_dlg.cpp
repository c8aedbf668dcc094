/*
 * Lets the user point out the customer files of the two preceding years for a given customer file,
 * and stores the choice. TTidligereFiler::Execute drives it: it loads the model, fills the form,
 * runs it modally and, once accepted, copies the two texts back and saves. Inside the form, both
 * edit fields feed UpdateOK, which decides whether OK can be pressed. The browse buttons share one
 * preview dialog, which PrepareBrowse sets up anew for the year in question before it opens.
 */
#include "kursvang/datafiles_qt/tidligere_filer_dlg.h"

#include "kursvang/datafiles/setup_services.h"
#include "kursvang/datafiles_qt/open_preview_dialog.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/window_focus.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kursvang {

TfTidligereFiler::TfTidligereFiler(QWidget* parent)
    : QDialog(parent) {
    setObjectName("fTidligereFiler");
    setWindowTitle("Tidligere års kundefiler");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(" Placering ", this);
    auto* grid = new QGridLayout(group);
    // Both year labels hold placeholder text until SetAar replaces it.
    lblFraSidste = new QLabel("2007", group);
    edSidste = new QLineEdit(group);
    edSidste->setObjectName("edSidste");
    edSidste->setMinimumWidth(360);
    // The two "Gennemse..." buttons get a letter each.
    btnHentSidste = new QPushButton("&Gennemse...", group);
    lblFraForrige = new QLabel("2006", group);
    edForrige = new QLineEdit(group);
    edForrige->setObjectName("edForrige");
    btnHentForrige = new QPushButton("G&ennemse...", group);
    grid->addWidget(lblFraSidste, 0, 0);
    grid->addWidget(edSidste, 0, 1);
    grid->addWidget(btnHentSidste, 0, 2);
    grid->addWidget(lblFraForrige, 1, 0);
    grid->addWidget(edForrige, 1, 1);
    grid->addWidget(btnHentForrige, 1, 2);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    QwOk1 = new QPushButton("OK", this);
    QwOk1->setDefault(true);
    QwCancel1 = new QPushButton("Annuller", this);
    QwHelp1 = new QPushButton("&Hjælp", this);
    buttons->addStretch(1);
    for (QPushButton* b : {QwOk1, QwCancel1, QwHelp1}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(QwOk1, &QPushButton::clicked, this, &QDialog::accept);
    connect(QwCancel1, &QPushButton::clicked, this, &QDialog::reject);
    SetHelpContext(this, 650);
    connect(QwHelp1, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
    // textChanged also fires when code sets the text, so SetSidste and SetForrige re-evaluate OK
    // when they change it.
    connect(edSidste, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    connect(edForrige, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    // The year index is 1 for last year and 0 for the year before; PrepareBrowse relies on the
    // same numbering.
    connect(btnHentSidste, &QPushButton::clicked, this, [this] { Browse(1, edSidste); });
    connect(btnHentForrige, &QPushButton::clicked, this, [this] { Browse(0, edForrige); });
}

TfTidligereFiler::~TfTidligereFiler() = default;

// For year 2016 the labels read 2015 and 2014. The year is an input to the OK test but raises no
// textChanged, hence the explicit UpdateOK.
void TfTidligereFiler::SetAar(int year) {
    year_ = year;
    lblFraSidste->setText(QString::number(year - 1));
    lblFraForrige->setText(QString::number(year - 2));
    UpdateOK();
}

QString TfTidligereFiler::Sidste() const {
    return edSidste->text();
}

void TfTidligereFiler::SetSidste(const QString& file) {
    edSidste->setText(file);
}

QString TfTidligereFiler::Forrige() const {
    return edForrige->text();
}

void TfTidligereFiler::SetForrige(const QString& file) {
    edForrige->setText(file);
}

// The form becomes the Qt parent and so deletes the dialog with itself. Passing the window flags
// along keeps it a separate window, since setParent without them would clear the window type and
// embed it in the form.
void TfTidligereFiler::SetDialog(TVelkarOpenPreviewDialog* dialog) {
    dialog_ = dialog;
    if (dialog_ != nullptr) {
        dialog_->setParent(this, dialog_->windowFlags());
    }
}

void TfTidligereFiler::SetCheck(TidligereCheck check) {
    check_ = std::move(check);
    UpdateOK();
}

void TfTidligereFiler::UpdateOK() {
    QwOk1->setEnabled(
        TidligereFilerOk(edSidste->text().toStdString(), edForrige->text().toStdString(), year_, check_));
}

void TfTidligereFiler::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    UpdateOK();
    InputsBeforeButtons(this);
}

// Creates the preview dialog on first use if SetDialog supplied none. The filter is a bit mask
// with one bit per year index: index 1 gives 2, index 0 gives 1.
void TfTidligereFiler::PrepareBrowse(int aarIndex) {
    if (dialog_ == nullptr) {
        SetDialog(new TVelkarOpenPreviewDialog(this));
    }
    dialog_->SetAarIndex(aarIndex);
    dialog_->SetFilterAar(static_cast<std::uint8_t>(1u << aarIndex));
    dialog_->SetFileName(aarIndex == 1 ? edSidste->text() : edForrige->text());
}

// Exceptions are turned into a message here so that none escapes through Qt's event handling. The
// closing UpdateOK runs after a cancel or an error too, and when the chosen name equals the old
// text, which emits no textChanged.
void TfTidligereFiler::Browse(int aarIndex, QLineEdit* edit) {
    try {
        PrepareBrowse(aarIndex);
        if (dialog_->Execute()) {
            edit->setText(dialog_->FileName());
        }
    } catch (const std::exception& e) {
        CenteredMessageDlg(QString::fromStdString(e.what()), MsgDlgType::Error, mbOK, this, 0);
    }
    UpdateOK();
}

// The dialog keeps its own starting folder when the setup gives an empty path.
TVelkarOpenPreviewDialog* TTidligereFiler::CreateDialog(QWidget* owner) {
    auto* dialog = new TVpOpenPreviewDialog(owner);
    const std::string folder = CurrentSetupServices().DataAarSti();
    if (!folder.empty()) {
        dialog->SetInitialDir(QString::fromStdString(folder));
    }
    return dialog;
}

// Answers false when the model cannot be loaded or the user cancels, and nothing is saved then.
// True means the user accepted, even if the save failed and was reported.
bool TTidligereFiler::Execute(const std::string& kundeFil, int year, QWidget* owner) {
    TidligereFilerModel model;
    if (!model.Load(kundeFil, year)) {
        return false;
    }
    TfTidligereFiler form(owner);
    form.SetDialog(CreateDialog(&form));
    form.SetCheck(&TTidligereFiler::CheckFil);
    form.SetSidste(QString::fromStdString(model.sidste));
    form.SetForrige(QString::fromStdString(model.forrige));
    // Set last, so the UpdateOK it runs sees the check, both file names and the year together.
    form.SetAar(year);
    if (form.exec() != QDialog::Accepted) {
        return false;
    }
    model.sidste = form.Sidste().toStdString();
    model.forrige = form.Forrige().toStdString();
    std::string error;
    if (!model.Save(&error)) {
        // The message belongs to the owner, because the form has already closed when exec returns.
        CenteredMessageDlg(QString::fromStdString(std::string(kTidligereFilerSaveFailed) + "\n" + error),
                           MsgDlgType::Error, mbOK, owner, 0);
    }
    return true;
}

} // namespace kursvang
