// The dialogs around the hand-over to the sibling tax program.

#include "kursvang/ui/start/overfoer_dialogs.h"

#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/datafiles_qt/open_preview_dialog.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kursvang {

namespace {

// The box's letter lets the keyboard reach it past the read-only text above it.
const char* const kVisIkke = "&Vis ikke denne meddelelse (kan genaktiveres under menupunktet 'Hjælp')";

// Stores one flag under DefaultSetting. A failure is shown in a message box and ends here, so the
// caller carries on: its dialog still closes with OK when the setting could not be written.
void writeDefaultBool(const std::string& name, bool value) {
    try {
        WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), name, value);
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
    }
}

// An empty path, a missing file and a folder all give false. Both the OK button of the file dialog
// and the result of ChooseOverfoerFil() rest on this test.
bool existingFile(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}

} // namespace

// ---- transfer remarks ------------------------------------------------------------------------

TfSkatBem::TfSkatBem(QWidget* parent, const ProductNames& names)
    : TfModalAnc(parent) {
    setObjectName(QStringLiteral("fSkatBem"));
    setWindowTitle(QStringLiteral("Bemærkninger vedr. overførsler til Velkar:Skat"));
    CheckOnClose = false;
    HelpContext = 53210;
    resize(410, 383);
    btnCancel->hide();
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* top = new QLabel(
        QString::fromStdString("Følgende forhold bør bemærkes i relation til overførslen af "
                               "data fra " +
                               names.product + " til " + names.skat + " og PR (regnskabsmodulet):"),
        pnlClient);
    top->setWordWrap(true);
    layout->addWidget(top);
    RichEdit1 = new QTextEdit(pnlClient);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    // Read-only alone would still let the text take the focus and a selection; disabled, it is
    // also skipped by Tab.
    RichEdit1->setEnabled(false);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setPlainText(QString::fromStdString(
        "I relation til udenlandske værdipapirer overføres gevinst, tab, udbytte, udlodning og renter ikke "
        "til udlandsmodulet. Disse beløb skal således indtastes manuelt i udlandsmodulet for at opnå en "
        "korrekt skatteberegning. Sondringen mellem danske og udenlandske papirer foretages på baggrund af "
        "de "
        "første to cifre i ISIN-koden. Starter ISIN-koden således med ”DK” anses papiret for at være dansk.\n"
        "\n"
        "Kildeartsbegrænsede tab i relation til værdipapirer overføres ikke. Disse håndteres/indtastes i " +
        names.skat + "."));
    layout->addWidget(RichEdit1, 1);
    chkVisIkke = new QCheckBox(QString::fromUtf8(kVisIkke), pnlClient);
    chkVisIkke->setObjectName(QStringLiteral("chkVisIkke"));
    // Read under the same name that btnOKClick() writes. True means that the message is not
    // wanted, so the value goes into the box as it is.
    chkVisIkke->setChecked(ReadAppBool(0, "DefaultSetting", "AfslutningsinfoVedOpstartViaSkat", false));
    layout->addWidget(chkVisIkke);
    // Drops the connections from the click to this object before the new one is made, so that
    // btnOKClick() is the one handler of this dialog that runs. In the opposite order the new
    // connection would be dropped too, since this is its context object.
    disconnect(btnOK, &QPushButton::clicked, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

// VisIkke and Accepted are set before done(), so whatever done() sets off already finds them in
// place. A failed write has been reported by then and does not hold the dialog open.
void TfSkatBem::btnOKClick() {
    VisIkke = chkVisIkke->isChecked();
    writeDefaultBool("AfslutningsinfoVedOpstartViaSkat", VisIkke);
    Accepted = true;
    done(mrOk);
}

// ---- principle change ------------------------------------------------------------------------

TfPrincipSkift::TfPrincipSkift(QWidget* parent)
    : TfModalAnc(parent) {
    setObjectName(QStringLiteral("fPrincipSkift"));
    setWindowTitle(QStringLiteral("Automatisk principskifte"));
    CheckOnClose = false;
    HelpContext = 1450;
    resize(550, 383);
    btnCancel->hide();
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(8, 8, 8, 8);
    labOverskrift =
        new QLabel(QStringLiteral("Det bør bemærkes at følgende papirer, grundet regelændringer, automatisk "
                                  "har ændret princip: "),
                   pnlClient);
    labOverskrift->setObjectName(QStringLiteral("labOverskrift"));
    labOverskrift->setWordWrap(true);
    layout->addWidget(labOverskrift);
    Memo1 = new QPlainTextEdit(pnlClient);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumHeight(191);
    // With the bar shown from the start the text keeps its width, so lines do not wrap anew when
    // the list outgrows the memo.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(Memo1, 1);
    auto* versions =
        new QLabel(QStringLiteral("Det automatiske principskifte blev indført i 2010-versionen 1.30 og "
                                  "i 2011-versionen 1.10."),
                   pnlClient);
    versions->setWordWrap(true);
    layout->addWidget(versions);
    chkVisIkke = new QCheckBox(QString::fromUtf8(kVisIkke), pnlClient);
    chkVisIkke->setObjectName(QStringLiteral("chkVisIkke"));
    // This setting is the opposite of the box: it holds whether to show the dialog. A stored false
    // therefore ticks the box.
    chkVisIkke->setChecked(!ReadAppBool(0, "DefaultSetting", "VisPrincipskifteDialog", true));
    layout->addWidget(chkVisIkke);
    disconnect(btnOK, &QPushButton::clicked, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

// Sets the whole text anew from lines_ at each call. The lines "A", "" and "B" give three lines
// with a blank one in the middle. Text put straight into Memo1 would be lost at the next call.
void TfPrincipSkift::TilfoejLinje(const std::string& line) {
    // An empty first line must stay: the memo is the list of lines joined.
    lines_ << QString::fromStdString(line);
    Memo1->setPlainText(lines_.join(QLatin1Char('\n')));
}

// Gives the dialog its form for an empty list. Nothing here shows the memo again, so call this
// instead of TilfoejLinje(), not before it.
void TfPrincipSkift::IngenSkift() {
    labOverskrift->setText(
        QStringLiteral("Ingen af kundens papirer har automatisk ændret princip grundet regelændringer."));
    // The room of the list stays below the heading.
    auto* layout = static_cast<QVBoxLayout*>(pnlClient->layout());
    // The memo sits at index 1, after the heading; the stretch takes that index and the memo moves
    // to 2. It has the memo's stretch factor of 1, so the version text and the box stay at the
    // bottom once the memo is hidden.
    layout->insertStretch(layout->indexOf(Memo1), 1);
    Memo1->hide();
}

void TfPrincipSkift::btnOKClick() {
    VisIkke = chkVisIkke->isChecked();
    // Inverted to match the constructor: a ticked box stores false.
    writeDefaultBool("VisPrincipskifteDialog", !VisIkke);
    Accepted = true;
    done(mrOk);
}

// ---- earlier year's file ---------------------------------------------------------------------

TfOverfoerData::TfOverfoerData(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fOverfoerData"));
    setWindowTitle(QStringLiteral("Valg af fil hvorfra overførsel skal ske"));
    resize(395, 149);
    KeepCaptionWhole(*this);
    auto* layout = new QVBoxLayout(this);
    auto* client = new QFrame(this);
    client->setObjectName(QStringLiteral("pnlClient"));
    client->setFrameShape(QFrame::Panel);
    client->setFrameShadow(QFrame::Sunken);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(8, 8, 8, 8);
    auto* box = new QGroupBox(QStringLiteral(" Placering af tidligere årsfil "), client);
    auto* row = new QHBoxLayout(box);
    eFil = new QLineEdit(box);
    eFil->setObjectName(QStringLiteral("eFil"));
    btnHentTidligere = new QPushButton(QStringLiteral("&Gennemse..."), box);
    btnHentTidligere->setObjectName(QStringLiteral("btnHentTidligere"));
    row->addWidget(eFil, 1);
    row->addWidget(btnHentTidligere);
    clientLayout->addWidget(box);
    layout->addWidget(client, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Annuller"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("&Hjælp"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->hide();
    for (QPushButton* b : {btnOK, btnCancel, btnHelp})
        bottom->addWidget(b);
    layout->addLayout(bottom);
    // The field starts empty and textChanged comes only with a change, so the first state has to
    // be set by hand.
    btnOK->setEnabled(false);
    connect(eFil, &QLineEdit::textChanged, this, [this] { eFilChange(); });
    // An exception must not travel through Qt's event handling. It is reported here, and the
    // dialog stays open for another try.
    connect(btnHentTidligere, &QPushButton::clicked, this, [this] {
        try {
            btnHentTidligereClick();
        } catch (const std::exception& e) {
            ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        }
    });
    // ChosenFile is filled on OK only; Cancel leaves it as it was.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        ChosenFile = eFil->text().toStdString();
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfOverfoerData::~TfOverfoerData() = default;

// The field is filled when the dialog is shown, not in the constructor, because
// ChooseOverfoerFil() sets CurrentFile after construction.
void TfOverfoerData::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    try {
        FormActivate();
    } catch (const std::exception& ex) {
        ShowMessage(ex.what(), MsgDlgType::Error, mbOK);
    }
}

// Proposes the path held in SidsteAar of the current file's block. Without a current file or a
// block the field is left alone. Setting the text triggers eFilChange(), so a proposed path that
// no longer exists is shown but leaves OK disabled.
void TfOverfoerData::FormActivate() {
    if (!existingFile(QString::fromStdString(CurrentFile)))
        return;
    if (auto block = LoadPrvdOverfoersel(CurrentFile))
        eFil->setText(QString::fromStdString(block->SidsteAar.GetValue()));
}

void TfOverfoerData::eFilChange() {
    btnOK->setEnabled(existingFile(eFil->text()));
}

void TfOverfoerData::btnHentTidligereClick() {
    // Made at the first click and kept for later ones; index, filter and file name are set again
    // each time.
    if (!openDialog_)
        openDialog_ = new TVelkarOpenPreviewDialog(this);
    openDialog_->SetAarIndex(1);
    openDialog_->SetFilterAar(1u << 1);
    openDialog_->SetFileName(eFil->text());
    // RunOpenDialog, when set, takes the place of Execute() and receives the dialog fully
    // prepared.
    const bool picked = RunOpenDialog ? RunOpenDialog(*openDialog_) : openDialog_->Execute();
    if (picked)
        eFil->setText(openDialog_->FileName());
    // Needed besides the signal: setting the same path again sends no textChanged, and the file
    // may have appeared or gone while the open dialog was up.
    eFilChange();
}

// ---- openers ---------------------------------------------------------------------------------

void ShowSkatBem(QWidget* owner, const ProductNames& names) {
    // The stored setting does not stop the dialog here; it only presets the box. Whether to show
    // the message at all is up to the caller.
    TfSkatBem dlg(owner, names);
    RunModal(dlg);
}

// The lines are in place before the modal run starts. An empty vector gives the "none changed"
// text, while a vector with one empty string still shows the memo, with a blank line.
void ShowPrincipSkift(QWidget* owner, const std::vector<std::string>& lines) {
    TfPrincipSkift dlg(owner);
    for (const std::string& line : lines)
        dlg.TilfoejLinje(line);
    if (lines.empty())
        dlg.IngenSkift();
    RunModal(dlg);
}

// Returns the chosen path, or an empty string both for a cancelled dialog and for a file that is
// gone; the caller cannot tell the two apart.
std::string ChooseOverfoerFil(QWidget* owner, const std::string& currentFile) {
    TfOverfoerData dlg(owner);
    dlg.CurrentFile = currentFile;
    if (RunModal(dlg) != mrOk)
        return {};
    // Tested once more, as the check behind the OK button dates from the last change of the field.
    return existingFile(QString::fromStdString(dlg.ChosenFile)) ? dlg.ChosenFile : std::string();
}

} // namespace kursvang
