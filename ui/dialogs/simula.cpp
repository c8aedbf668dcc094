/*
 * Shows the form where a share, a target and a step are chosen for a simulated sale, and hands the
 * choice to the opener. ObjToForm fills the two parallel combo boxes, and each radio click copies
 * the fields into regler_, applies one rule and copies the outcome back. On OK the same regler_
 * checks the input; a refusal is remembered in retry_, which FinalResult turns into mrRetry.
 * FormToObj stores the accepted values on the chosen share, and SimulationDialog wraps the form
 * and translates its result into a DialogAnswer.
 */
#include "kursvang/ui/dialogs/simula.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace kursvang {

namespace {

constexpr int kKursSalgType = 4;
constexpr int kIntervalType = 34;

} // namespace

TfSimula::TfSimula(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fSimula"));
    HelpContext = 1022;
    setMinimumSize(ScaleSizeByDpi(340, 340), ScaleSizeByDpi(365, 365));
    resize(ScaleSizeByDpi(340, 340), ScaleSizeByDpi(365, 365));
    pnNy->hide();
    pnNy->lower();

    cbFondskode = new QComboBox;
    cbFondskode->setObjectName(QStringLiteral("cbFondskode"));
    SetHelpContext(cbFondskode, 1355);
    cbNavn = new QComboBox;
    cbNavn->setObjectName(QStringLiteral("cbNavn"));
    SetHelpContext(cbNavn, 1378);
    rbForventetKurs = new QRadioButton(QStringLiteral("Forventet kurs ved salg"));
    rbForventetKurs->setObjectName(QStringLiteral("rbForventetKurs"));
    pbKursSalg = new TPBNumEdit;
    pbKursSalg->setObjectName(QStringLiteral("pbKursSalg"));
    SetHelpContext(pbKursSalg, 1385);
    rbOnsketAvan = new QRadioButton(QStringLiteral("Ønsket avance"));
    rbOnsketAvan->setObjectName(QStringLiteral("rbOnsketAvan"));
    pbAvance = new TPBNumEdit;
    pbAvance->setObjectName(QStringLiteral("pbAvance"));
    SetHelpContext(pbAvance, 1390);
    deSimDato = new TDateEd;
    deSimDato->setObjectName(QStringLiteral("deSimDato"));
    // An empty date is let through here so that the rules can refuse it with their own message.
    deSimDato->AllowEmpty = true;
    deSimDato->ErrorMessage = QStringLiteral("Datoen er ygyldig");
    SetHelpContext(deSimDato, 1601);
    deSimDato->setMinimumWidth(100);
    rbKursInterval = new QRadioButton(QStringLiteral("Kurs interval"));
    rbKursInterval->setObjectName(QStringLiteral("rbKursInterval"));
    pbKursInterval = new TPBNumEdit;
    pbKursInterval->setObjectName(QStringLiteral("pbKursInterval"));
    SetHelpContext(pbKursInterval, 1602);
    rbNominelInterval = new QRadioButton(QStringLiteral("Nominel interval"));
    rbNominelInterval->setObjectName(QStringLiteral("rbNominelInterval"));
    pbNominelInterval = new TPBNumEdit;
    pbNominelInterval->setObjectName(QStringLiteral("pbNominelInterval"));
    SetHelpContext(pbNominelInterval, 1603);

    // Two radio groups: the kind of target and the kind of step.
    auto* maal = new QButtonGroup(this);
    // Radio buttons with the same parent exclude each other by default, which would allow one
    // choice among all four. The groups allow one target and one step at the same time.
    maal->addButton(rbForventetKurs);
    maal->addButton(rbOnsketAvan);
    auto* trin = new QButtonGroup(this);
    trin->addButton(rbKursInterval);
    trin->addButton(rbNominelInterval);

    auto* grid = new QGridLayout(pnlClient);
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("Vælg aktie til simulation:")), r++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ISIN-kode")), r, 0);
    grid->addWidget(cbFondskode, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Navn")), r, 0);
    grid->addWidget(cbNavn, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Angiv data til simulation:")), r++, 0, 1, 2);
    grid->addWidget(rbForventetKurs, r, 0);
    grid->addWidget(pbKursSalg, r++, 1);
    grid->addWidget(rbOnsketAvan, r, 0);
    grid->addWidget(pbAvance, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Forventet salgsdato")), r, 0);
    grid->addWidget(deSimDato, r++, 1);
    grid->addWidget(rbKursInterval, r, 0);
    grid->addWidget(pbKursInterval, r++, 1);
    grid->addWidget(rbNominelInterval, r, 0);
    grid->addWidget(pbNominelInterval, r++, 1);
    grid->setRowStretch(r, 1);

    // Qt does not support exceptions leaving a slot, so each handler is wrapped and anything
    // thrown ends in HandleException.
    auto guarded = [this](auto fn) {
        return [this, fn] {
            try {
                fn();
            } catch (...) {
                HandleException();
            }
        };
    };
    // The activated signal comes from user choices only, so the handlers can set each other's
    // combo box without calling one another in a loop.
    connect(cbFondskode, &QComboBox::activated, this, guarded([this] { cbFondskodeChange(); }));
    connect(cbNavn, &QComboBox::activated, this, guarded([this] { cbNavnChange(); }));
    connect(rbForventetKurs, &QRadioButton::clicked, this,
            guarded([this] { radio(&SimulaRegler::VaelgForventetKurs); }));
    connect(rbOnsketAvan, &QRadioButton::clicked, this,
            guarded([this] { radio(&SimulaRegler::VaelgOnsketAvance); }));
    connect(rbKursInterval, &QRadioButton::clicked, this,
            guarded([this] { radio(&SimulaRegler::VaelgKursInterval); }));
    connect(rbNominelInterval, &QRadioButton::clicked, this,
            guarded([this] { radio(&SimulaRegler::VaelgNominelInterval); }));
}

// Copies the typed values and the date field's enabled state into the rules. An empty date becomes
// 0, the value Kontroller treats as missing.
void TfSimula::readFields() {
    regler_.KursSalg = pbKursSalg->Value();
    regler_.Avance = pbAvance->Value();
    regler_.SalgsDato = deSimDato->IsEmpty() ? 0 : deSimDato->Date();
    regler_.KursInterval = pbKursInterval->Value();
    regler_.NominelInterval = pbNominelInterval->Value();
    regler_.DatoAktiv = deSimDato->isEnabled();
}

// Brings buttons, enabled states and cleared amounts in line with the rules. The buttons are set
// without events so that showing a state does not trigger another rule.
void TfSimula::writeFields() {
    SetRBCheckedWithoutEvent(rbForventetKurs, regler_.ForventetKurs);
    SetRBCheckedWithoutEvent(rbOnsketAvan, regler_.OnsketAvance);
    SetRBCheckedWithoutEvent(rbKursInterval, regler_.KursIntervalValgt);
    SetRBCheckedWithoutEvent(rbNominelInterval, regler_.NominelIntervalValgt);
    pbKursSalg->setEnabled(regler_.KursSalgAktiv);
    pbAvance->setEnabled(regler_.AvanceAktiv);
    rbKursInterval->setEnabled(regler_.KursIntervalKnapAktiv);
    pbKursInterval->setEnabled(regler_.KursIntervalAktiv);
    pbNominelInterval->setEnabled(regler_.NominelIntervalAktiv);
    // Only values the rules cleared are written back; a typed text stays as typed.
    auto clear = [](TPBNumEdit* edit, double value) {
        if (value == 0 && edit->Value() != 0)
            edit->SetValue(0);
    };
    clear(pbKursSalg, regler_.KursSalg);
    clear(pbAvance, regler_.Avance);
    clear(pbKursInterval, regler_.KursInterval);
    clear(pbNominelInterval, regler_.NominelInterval);
}

// The fields must be read before the rule runs. Otherwise a price typed since the last read could
// still be 0 in regler_, and writeFields would take that as cleared and wipe it.
void TfSimula::radio(void (SimulaRegler::*rule)()) {
    readFields();
    (regler_.*rule)();
    writeFields();
}

// Both boxes are filled in the same order, so one index names the same share in each. AktieTekst
// is built after the other box has followed, or it would pair a code with the previous name.
void TfSimula::cbFondskodeChange() {
    const int i = cbFondskode->currentIndex();
    if (i >= 0 && i < cbNavn->count())
        cbNavn->setCurrentIndex(i);
    AktieTekst =
        SimulationsTekst(cbFondskode->currentText().toStdString(), cbNavn->currentText().toStdString());
}

void TfSimula::cbNavnChange() {
    const int i = cbNavn->currentIndex();
    if (i >= 0 && i < cbFondskode->count())
        cbFondskode->setCurrentIndex(i);
    AktieTekst =
        SimulationsTekst(cbFondskode->currentText().toStdString(), cbNavn->currentText().toStdString());
}

// A snapshot of share and date for IsModified. The amounts and radio choices are not part of it,
// so changing those alone does not count as a modification.
QString TfSimula::listTexts() const {
    return cbFondskode->currentText() + '|' + cbNavn->currentText() + '|' + deSimDato->text();
}

// Prepares one showing from a list, which obj must be, as the cast is unchecked. Person1 and
// Person2 must be set beforehand, because they decide which shares are offered.
void TfSimula::ObjToForm(TBusinessObj* obj) {
    auto& liste = static_cast<TBusinessObjList&>(*obj);
    SetPBNumEditType(pbKursSalg, kKursSalgType);
    // The wanted gain: whole kroner, up to twelve digits.
    pbAvance->ThousandSep = true;
    pbAvance->Signed = false;
    pbAvance->SetDigits(12, 0);
    SetPBNumEditType(pbKursInterval, kIntervalType);
    SetPBNumEditType(pbNominelInterval, kIntervalType);

    // A share chosen at an earlier showing is never simulated: only an OK of
    // this showing chooses one.
    ValgtAktie = nullptr;
    retry_ = false;
    checksPassed_ = false;
    cancelled_ = false;
    aktier_ = SimulationsAktier(liste, Person1, Person2);
    {
        const QSignalBlocker b1(cbFondskode);
        const QSignalBlocker b2(cbNavn);
        cbFondskode->clear();
        cbNavn->clear();
        for (TAktie* a : aktier_) {
            cbFondskode->addItem(QString::fromStdString(a->Fondskode));
            cbNavn->addItem(QString::fromStdString(a->GetNavn()));
        }
        // With no shares the index is -1, which selectedAktie reports as no choice.
        cbFondskode->setCurrentIndex(cbFondskode->count() > 0 ? 0 : -1);
    }
    // The signals were blocked and are not sent for changes made by code, so the name box and
    // AktieTekst are brought in step by hand.
    cbFondskodeChange();
    // Amounts left in the fields are read first so that Indlaes and writeFields work on them
    // rather than on older values.
    readFields();
    regler_.Indlaes();
    writeFields();
    // Taken last, once the boxes agree, so an untouched form compares equal.
    loaded_ = listTexts();
}

// Looks the displayed code up in the full list rather than by combo index, since the boxes leave
// out some shares and their positions can differ. Returns null without a list, a selection or a
// match.
TAktie* TfSimula::selectedAktie() const {
    if (!BusinessObj)
        return nullptr;
    const auto& liste = static_cast<const TBusinessObjList&>(*BusinessObj);
    const std::int32_t i = TKunde::IndexOfFondskode(liste, cbFondskode->currentText().toStdString());
    if (i < 0 || cbFondskode->currentIndex() < 0)
        return nullptr;
    return dynamic_cast<TAktie*>(liste.GetItem(i));
}

// The edited object is the whole list, so the values go to the selected share instead. Without one
// ValgtAktie stays null, and SimulationDialog::Show then answers with a cancel.
void TfSimula::FormToObj(TBusinessObj*) {
    TAktie* a = selectedAktie();
    if (!a)
        return;
    readFields();
    ValgtAktie = a;
    regler_.Skriv(*a);
}

// After Cancel nothing counts as changed, whatever the boxes show.
bool TfSimula::IsModified() {
    return !cancelled_ && listTexts() != loaded_;
}

void TfSimula::FocusField(std::int32_t) {
    cbFondskode->setFocus();
}

// Runs the rules on the current fields, shows the first error and moves the focus to its field.
// retry_ is set before the check and lifted only on success, so it stays set if the check throws.
bool TfSimula::kontroller() {
    readFields();
    retry_ = true;
    const std::optional<SimFejl> fejl = regler_.Kontroller(selectedAktie(), Today(), IsTestMode());
    if (fejl) {
        CenteredMessage(this, fejl->Tekst, MsgDlgType::Error, mbOK);
        QWidget* felt = nullptr;
        // A new SimFelt value needs a case here, because felt is dereferenced after the switch.
        switch (fejl->Felt) {
        case SimFelt::Aktie:
            felt = cbFondskode;
            break;
        case SimFelt::KursSalg:
            felt = pbKursSalg;
            break;
        case SimFelt::Avance:
            felt = pbAvance;
            break;
        case SimFelt::Dato:
            felt = deSimDato;
            break;
        case SimFelt::KursInterval:
            felt = pbKursInterval;
            break;
        case SimFelt::NominelInterval:
            felt = pbNominelInterval;
            break;
        }
        felt->setFocus();
        return false;
    }
    retry_ = false;
    checksPassed_ = true;
    return true;
}

bool TfSimula::OkAllowed() {
    // The dialog closes in every case; a refused check closes it with Retry
    // and the opener shows it again.
    kontroller();
    return true;
}

// Lifts a retry left by a refused check, which would otherwise make FinalResult answer mrRetry and
// reopen the form.
void TfSimula::CancelClicked() {
    cancelled_ = true;
    retry_ = false;
}

// Chooses the modal result at closing. A check already refused on OK is answered first, so its
// message is not shown a second time by the check below.
int TfSimula::FinalResult(int requested) {
    if (retry_)
        return mrRetry;
    // A close that saves without OK (Yes to the close question) must pass the
    // same checks before anything is simulated.
    if (Accepted && !checksPassed_ && !kontroller())
        return mrRetry;
    return TfFrrDlg::FinalResult(requested);
}

// Person number 0 selects the first person and any other value the second, so exactly one flag is
// set. The flags come before Edit because the share filter depends on them. The list is held by
// reference and must outlive the dialog.
SimulationDialog::SimulationDialog(QWidget* owner, TBusinessObjList& aktier, std::uint8_t personValgt,
                                   const std::string& caption)
    : dlg_(owner)
    , aktier_(aktier) {
    dlg_.Person1 = personValgt == 0;
    dlg_.Person2 = personValgt != 0;
    dlg_.Edit(&aktier_, 0, 0);
    dlg_.setWindowTitle(QString::fromStdString(caption));
}

// An OK is passed on only with a chosen share, whose code and display text go into the answer.
DialogAnswer SimulationDialog::Show() {
    DialogAnswer answer;
    answer.ModalResult = RunModal(dlg_);
    if (answer.ModalResult == mrOk && dlg_.ValgtAktie) {
        answer.Isin = dlg_.ValgtAktie->Fondskode;
        answer.Text = dlg_.AktieTekst;
    } else if (answer.ModalResult == mrOk) {
        // Nothing chosen: nothing to simulate.
        answer.ModalResult = mrCancel;
    }
    return answer;
}

} // namespace kursvang
