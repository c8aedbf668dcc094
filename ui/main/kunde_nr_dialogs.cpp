// The customer-number dialogs.

#include "kursvang/ui/main/kunde_nr_dialogs.h"

#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kursvang {

namespace {

// Turns a typed customer number into a customer file name, either to open a customer or to save
// one under a new number. TfTastNrNy needs Setup before it is shown, since that sets the year
// digit, the field's length limit and the history file; a blank field then gives an empty file
// name. TfNytKundeNr answers OK once Validate has passed the number through NytKundeNrRefusal, and
// its GetFileName relies on the dotless text that Validate leaves in the field.
std::string withoutDots(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '.')
            out += c;
    return out;
}

std::string programIni() {
    return WindowsFolder() + "/" + InitialApplicationTitle() + ".ini";
}

} // namespace

// Dots are only a typing aid: "12.345" with year digit '6' goes to KundeFilNavn as "12345" and
// "6". Blank input, or nothing but dots, returns an empty name.
std::string TastNrFileName(const std::string& typed, char yearDigit) {
    const std::string number = withoutDots(typed);
    if (number.empty())
        return {};
    return KundeFilNavn(number, std::string(1, yearDigit), 1);
}

// Returns the text to show, or an empty string when the number can be used. The number is also an
// output: it loses its dots once the character and length checks have passed, so those refusals
// leave it as typed.
std::string NytKundeNrRefusal(std::string& number, const std::string& kundeSti,
                              const std::string& yearDigit) {
    if (number.empty())
        return "Kundenummer skal altid udfyldes.";
    const std::string plain = withoutDots(number);
    if (plain.find_first_of("\"*/:<>?\\|") != std::string::npos)
        return std::string("Kundenummer må ikke indeholde følgende karakterer: \\ / : * ?") + " " + "\"" +
               " " + "< > |";
    const std::string path = StripBackslashKunde(kundeSti) + "/" + plain + "." + yearDigit + "D1";
    // The length counts characters as the file system's names did (one per letter).
    const int length = QString::fromStdString(path).size();
    // Exactly 80 is still accepted. With a 60-character folder and a one-digit year, the slash and
    // the ending take 5, which leaves 15 for the number.
    if (length > 80)
        return "Kundenummer incl. datasti må ikke fylde mere end 80 karakterer.\r\nDatasti: " + kundeSti +
               "\r\nDet valgte kundenummer fylder incl. datastien " + std::to_string(length) + " karakterer";
    // Set before the lookup, so a number refused as taken also comes back without dots.
    number = plain;
    // A name taken in another case is taken as well: on a case-sensitive file
    // system two such files would be one customer to the sibling programs.
    if (KundeFilFindes(path))
        return "Kunde med kundenummer '" + plain +
               "' er allerede oprettet. Indtast et andet kundenummer for at gemme.";
    return {};
}

// ---- TfTastNrNy --------------------------------------------------------------------------------

TfTastNrNy::TfTastNrNy(QWidget* parent)
    : TfModalAnc(parent) {
    setObjectName(QStringLiteral("fTastNrNy"));
    setWindowTitle(QStringLiteral("Indtast kundenummer..."));
    auto* group = new QGroupBox(QStringLiteral(" Indtast et kundenummer (blank for kundeliste) "), pnlClient);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(8, 4, 8, 6);
    edKundeNr = new THistoryCombo(group);
    edKundeNr->setEditable(true);
    // An editable combo box completes from its list by default, which could turn a short number
    // into an earlier, longer one while it is typed.
    edKundeNr->setCompleter(nullptr);
    edKundeNr->SetIniSectionName("TastHistory");
    groupLayout->addWidget(edKundeNr);
    auto* clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(8, 8, 8, 0);
    clientLayout->addWidget(group);
    // The small window of the design: the panels keep their own borders.
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(0);
    pnlBottom->layout()->setContentsMargins(8, 6, 8, 8);
    // The number is typed at once; Enter then opens it.
    setFocusProxy(edKundeNr);
    edKundeNr->setFocus();
    // Drops the connections already made to the button's click, so that the handler below alone
    // decides how OK ends the dialog.
    disconnect(btnOK, &QPushButton::clicked, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        edKundeNr->AddTextToHistory();
        Accepted = true;
        done(mrOk);
    });
}

void TfTastNrNy::Setup(const std::string& yearDigit) {
    CheckOnClose = false;
    // Only the first character counts, and an empty text falls back to '6'.
    yearDigit_ = yearDigit.empty() ? '6' : yearDigit[0];
    long_ = ReadBoolSetting(0, ApplicationTitle(), 1, "DefaultSetting", "LangKundeID", programIni(),
                            "DefaultSetting", "LangKundeID", false, false);
    // The limit applies to the text as typed, so dots use up places although they are removed
    // later.
    edKundeNr->lineEdit()->setMaxLength(long_ ? 76 : 8);
    edKundeNr->setFixedWidth(long_ ? 300 : 180);
    // One field and the buttons: the design's 104 pixels, or what the layout needs.
    resize(long_ ? 350 : 265, 104);
    edKundeNr->SetIniFileName(programIni());
    edKundeNr->setEditText(QString());
}

std::string TfTastNrNy::GetFileName() const {
    return TastNrFileName(edKundeNr->currentText().toStdString(), yearDigit_);
}

// ---- TfNytKundeNr ------------------------------------------------------------------------------

TfNytKundeNr::TfNytKundeNr(QWidget* owner, const std::string& yearDigit, const std::string& kundeSti)
    : QDialog(owner)
    , yearDigit_(yearDigit)
    , kundeSti_(kundeSti) {
    setObjectName(QStringLiteral("fNytKundeNr"));
    setWindowTitle(QStringLiteral("Gem kunde"));
    resize(350, 91);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Indtast kundenummer:"), this));
    NytKundeNr = new QLineEdit(this);
    NytKundeNr->setMaxLength(76);
    NytKundeNr->setFixedWidth(300);
    layout->addWidget(NytKundeNr);
    const TOkCancelHelpRow bottom = MakeOkCancelHelpRow(this, QStringLiteral("pnlBottom"));
    OkBtn = bottom.OK;
    CancelBtn = bottom.Cancel;
    OkBtn->setText(QStringLiteral("OK"));
    CancelBtn->setText(QStringLiteral("Annuller"));
    bottom.Help->setText(QStringLiteral("&Hjælp"));
    layout->addWidget(bottom.Panel);
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (Validate())
            done(mrOk);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    SetHelpContext(this, 54200);
    connect(bottom.Help, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
    NytKundeNr->setFocus();
}

// Runs on each OK click; a refusal keeps the dialog open with the focus back in the field.
bool TfNytKundeNr::Validate() {
    std::string number = NytKundeNr->text().toStdString();
    const std::string refusal = NytKundeNrRefusal(number, kundeSti_, yearDigit_);
    // The field takes over the dotless number even when it is refused as taken, so the user sees
    // the form that was checked.
    if (number != NytKundeNr->text().toStdString())
        NytKundeNr->setText(QString::fromStdString(number));
    if (refusal.empty())
        return true;
    QApplication::beep();
    ShowMessage(refusal, MsgDlgType::Error, mbOK);
    NytKundeNr->setFocus();
    return false;
}

// Removes no dots itself, so call it after the dialog has ended with OK.
std::string TfNytKundeNr::GetFileName() const {
    return KundeFilNavn(NytKundeNr->text().toStdString(), yearDigit_, 1);
}

} // namespace kursvang
