/*
 * A dialog that converts a share holding to a new number of shares and a new size per share, as in
 * a tax-free exchange. ObjToForm fetches the starting figures for the chosen person, and Tal
 * combines them with the two editable fields for both the nominal amounts and the final check.
 * OkAllowed validates, asks and then converts a copy held by the AktieOmbytning object. If the
 * dialog does not close after that, done takes the conversion back. RunAktieOmbytning applies the
 * outcome to the real share and its customer after mrOk.
 */
#include "kursvang/ui/dialogs/akt_omb.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QGridLayout>
#include <QLabel>

namespace kursvang {

namespace {

// Builds one unsigned, right-aligned number field; aktiv false makes it display only. It has no
// parent yet, and the grid layout gives it one when it is added.
TPBNumEdit* NytFelt(const char* navn, int heltal, bool aktiv) {
    auto* e = new TPBNumEdit;
    e->setObjectName(QString::fromLatin1(navn));
    e->SetDigits(heltal, 2);
    e->Signed = false;
    e->ThousandSep = true;
    e->setAlignment(Qt::AlignRight);
    e->setEnabled(aktiv);
    return e;
}

} // namespace

TfAktOmb::TfAktOmb(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fAktOmb"));
    HelpContext = 1482;
    setMinimumSize(ScaleByDpi(492), ScaleByDpi(204));
    pnNy->hide();
    labFondskode = new QLabel;
    labNavn = new QLabel;
    pbNuvaerende = NytFelt("pbNuvaerende", 8, false);
    pbNuvaerendeStr = NytFelt("pbNuvaerendeStr", 8, false);
    pbNuvaerendeNominel = NytFelt("pbNuvaerendeNominel", 12, false);
    pbNyAktiebeh = NytFelt("pbNyAktiebeh", 8, true);
    pbNyNuvaerendeStr = NytFelt("pbNyNuvaerendeStr", 8, true);
    pbNyNominel = NytFelt("pbNyNominel", 12, false);
    auto* grid = new QGridLayout(pnlClient);
    grid->addWidget(new QLabel(QStringLiteral("ISIN-kode:")), 0, 0);
    grid->addWidget(labFondskode, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Navn:")), 1, 0);
    grid->addWidget(labNavn, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Styk")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stykstørrelse")), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Nominel")), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Nuværende aktiebeholdning i styk")), 3, 0);
    grid->addWidget(pbNuvaerende, 3, 1);
    grid->addWidget(pbNuvaerendeStr, 3, 2);
    grid->addWidget(pbNuvaerendeNominel, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Indtast ny aktiebeholdning i styk")), 4, 0);
    grid->addWidget(pbNyAktiebeh, 4, 1);
    grid->addWidget(pbNyNuvaerendeStr, 4, 2);
    grid->addWidget(pbNyNominel, 4, 3);
    grid->setRowStretch(5, 1);
    // Only the two editable fields trigger the recalculation. Qt sends textEdited for typing but
    // not for setText, so ObjToForm has to call beregnNominel itself.
    for (TPBNumEdit* e : {pbNyAktiebeh, pbNyNuvaerendeStr}) {
        Fields->Track(e, [this](QWidget*) { beregnNominel(); });
        connect(e, &QLineEdit::textEdited, this, [this] { beregnNominel(); });
    }
}

// Without a current customer the first person is used. Both the starting figures and the check in
// OkAllowed go through here, so they concern the same person.
TPersonNavn TfAktOmb::person() const {
    const TKunde* k = GetKunde();
    return k ? k->PersonValgtNavn() : pPerson1;
}

void TfAktOmb::ObjToForm(TBusinessObj* obj) {
    auto& a = static_cast<TAktie&>(*obj);
    labFondskode->setText(QString::fromStdString(a.Fondskode));
    labNavn->setText(QString::fromStdString(a.GetNavn()));
    start_ = OmbytningsUdgangspunkt(a, person());
    pbNuvaerende->SetValue(start_.NuvBeh);
    pbNyAktiebeh->SetValue(start_.NyBeh);
    pbNuvaerendeStr->SetValue(start_.NuvStr);
    pbNyNuvaerendeStr->SetValue(start_.NyStr);
    // The texts are kept after the values are set, so IsModified compares text as the fields
    // format it.
    indlaest_ = {pbNyAktiebeh->text(), pbNyNuvaerendeStr->text()};
    annulleret_ = false;
    pbNyAktiebeh->setFocus();
    beregnNominel();
}

// Starts from the loaded figures and replaces only the two the user can edit. The current holding
// and size thus come from start_ and not from the text of the disabled fields.
OmbytningsTal TfAktOmb::Tal() const {
    OmbytningsTal t = start_;
    t.NyBeh = pbNyAktiebeh->Value();
    t.NyStr = pbNyNuvaerendeStr->Value();
    return t;
}

void TfAktOmb::beregnNominel() {
    const OmbytningsTal t = Tal();
    pbNuvaerendeNominel->SetValue(t.NuvNominel());
    pbNyNominel->SetValue(t.NyNominel());
}

bool TfAktOmb::IsModified() {
    // Must come first, since changed fields would otherwise still report a modification after a
    // cancel. The flag stays set until ObjToForm loads an object again.
    if (annulleret_)
        return false;
    return TfFrrDlg::IsModified() || pbNyAktiebeh->text() != indlaest_[0] ||
           pbNyNuvaerendeStr->text() != indlaest_[1];
}

void TfAktOmb::CancelClicked() {
    // "Annuller" leaves without the question whether to save.
    annulleret_ = true;
}

// Needs a loaded object, as BusinessObj is used without a null test. A failed check shows its
// message, moves the focus to the new size or the new holding when one of these is at fault, and
// returns false with nothing converted.
bool TfAktOmb::OkAllowed() {
    auto& aktie = static_cast<TAktie&>(*BusinessObj);
    const OmbytningsTal t = Tal();
    // The entered values are checked before anything is converted.
    const OmbytningsFejl fejl = KontrollerOmbytning(aktie, person(), t);
    if (fejl != OmbytningsFejl::Ingen) {
        CenteredMessage(this, OmbytningsFejlTekst(fejl), MsgDlgType::Error, mbOK);
        if (fejl == OmbytningsFejl::NyStr)
            pbNyNuvaerendeStr->setFocus();
        else if (fejl == OmbytningsFejl::NyBeh)
            pbNyAktiebeh->setFocus();
        return false;
    }
    if (CenteredMessage(
            this,
            "Alle køb og salg samt alle indtastede kurser vil blive omregnet for at passe til den nye "
            "beholdning. Vil du fortsætte?",
            MsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return true;
    // Converts through the object set by RunAktieOmbytning, which works on the copy; the caller's
    // share is not changed here.
    if (Ombytning)
        Ombytning->Udfoer(t);
    return true;
}

void TfAktOmb::fortryd() {
    if (Ombytning)
        Ombytning->Fortryd();
}

// Marks that the close went through; done reads the mark after the base class returns.
int TfAktOmb::FinalResult(int requested) {
    lukket_ = true;
    return TfFrrDlg::FinalResult(requested);
}

void TfAktOmb::done(int result) {
    // Cleared on each attempt, so a mark from an earlier attempt cannot hide a refused close.
    lukket_ = false;
    try {
        TfFrrDlg::done(result);
    } catch (...) {
        // An exception also takes the conversion back before it is passed on, so the copy is not
        // left converted in a dialog that is still open.
        fortryd();
        throw;
    }
    // A refused close check: the copy goes back, so a second OK converts the
    // original values once.
    if (!lukket_)
        fortryd();
}

bool RunAktieOmbytning(QWidget* owner, TAktie& aktie) {
    // Declared before the dialog, so it is destroyed after it; the dialog holds a plain pointer to
    // this object and edits its copy.
    AktieOmbytning ombytning(aktie);
    TfAktOmb dlg(owner);
    dlg.setWindowTitle(QStringLiteral("Skattefri aktieombytning"));
    dlg.Ombytning = &ombytning;
    dlg.EditKeptCopy(ombytning.Kopi(), 1, 1, 0);
    if (RunModal(dlg) != mrOk)
        return false;
    // The accepted exchange reaches the customer here, in one step.
    ombytning.Anvend(aktie, FindKunde(&aktie));
    return true;
}

} // namespace kursvang
