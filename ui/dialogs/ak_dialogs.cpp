/*
 * Two modal dialogs for extra facts about one share: the date and price of its move from listed to
 * unlisted, and its price of 19 May 1993. In both, ObjToForm fills the fields and keeps their
 * texts in loaded_, which IsModified later compares with what the fields hold. Small binding
 * functions pair a member of TAktie with its edit field, and the same pair serves for showing and
 * for reading back. The first dialog writes straight into the caller's share when OK is allowed.
 * The second works on a copy, which RunAkYdObl carries over to the share only after mrOk.
 */
#include "kursvang/ui/dialogs/ak_dialogs.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/model/aktie.h"
#include "kursvang/ui/dialogs/salgsoplysning_redigering.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/form_binding.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace kursvang {

// Text that fits is returned unchanged; otherwise characters are dropped from the end until the
// rest plus three dots fits. With a font of 10 pixels per character and a width of 60, an
// eight-character text keeps its first three characters, as 3 + 3 characters fill exactly 60.
QString ShortenTextToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QString cut = text;
    // The dots are measured together with the text, since kerning and their own width count too.
    // The empty check ends the loop when even the dots are too wide, and the result is then the
    // dots alone, wider than asked.
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + QStringLiteral("...")) > width)
        cut.chop(1);
    return cut + QStringLiteral("...");
}

// ---- listed to unlisted -----------------------------------------------------------

TfAkNoter::TfAkNoter(const QString& isin, const QString& navn, QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fAkNoter"));
    setWindowTitle(QStringLiteral("Aktier - noteringsskift"));
    setMinimumSize(406, 184);
    resize(406, 184);
    HelpContext = 1061;
    pnNy->hide();
    // The dialog writes the share itself when OK is pressed.
    CheckOnClose = false;
    labNr = new QLabel(isin);
    labNavn = new QLabel(navn);
    deDato = new TDateEd;
    deDato->setObjectName(QStringLiteral("deDato"));
    // An empty date is a valid answer here; OkAllowed skips its date check for it.
    deDato->AllowEmpty = true;
    deDato->ErrorMessage = QStringLiteral("Datoen er ygyldig");
    SetHelpContext(deDato, 1432);
    pbKurs = new TPBNumEdit;
    pbKurs->setObjectName(QStringLiteral("pbKurs"));
    pbKurs->SetDigits(8, 2);
    SetHelpContext(pbKurs, 1433);
    auto* form = new QFormLayout(pnlClient);
    form->addRow(QStringLiteral("ISIN-kode:"), labNr);
    form->addRow(QStringLiteral("Navn:"), labNavn);
    form->addRow(QStringLiteral("Hvilken dato er aktien overgået fra noteret til unoteret?"), deDato);
    form->addRow(QStringLiteral("Hvilken kurs var aktien noteret til på overgangsdagen?"), pbKurs);
}

namespace {

// The listing change's date and price, by their names in the share's table.
std::array<form::Date<TAktie>, 1> overgangDato(const TfAkNoter& d) {
    // The member is looked up by its text name in the share's field table, so a renamed table
    // entry must be changed here as well.
    return {{{felt::Member<TAktie, double>(TAktie::Felter(), "OvergangDato"), d.deDato}}};
}

std::array<form::Number<TAktie>, 1> overgangKurs(const TfAkNoter& d) {
    return {{{felt::Member<TAktie, double>(TAktie::Felter(), "OvergangKurs"), d.pbKurs}}};
}

std::array<form::Number<TAktie>, 1> salgsKurs(const TfAkYdObl& d) {
    return {{{SalgsKurserAktie()[0], d.pbDato190593}}};
}

} // namespace

void TfAkNoter::ObjToForm(TBusinessObj* obj) {
    auto* a = static_cast<TAktie*>(obj);
    form::Show(*a, overgangDato(*this));
    form::Show(*a, overgangKurs(*this));
    // Taken after both fields are filled, so the formatting done by the fields themselves does not
    // count as a change. The bar keeps the two texts apart, so characters moved from one field to
    // the other cannot give the same joined text.
    loaded_ = deDato->text() + '|' + pbKurs->text();
}

void TfAkNoter::FormToObj(TBusinessObj* obj) {
    auto* a = static_cast<TAktie*>(obj);
    form::Read(overgangDato(*this), *a);
    form::Read(overgangKurs(*this), *a);
}

bool TfAkNoter::IsModified() {
    return deDato->text() + '|' + pbKurs->text() != loaded_;
}

bool TfAkNoter::OkAllowed() {
    // Runs before FormToObj, so a filled-in date that CheckDate refuses leaves the share
    // untouched.
    if (!deDato->IsEmpty() && !deDato->CheckDate())
        return false;
    // This is where the values reach the share; without a loaded object there is nothing to write
    // to and OK is still allowed.
    if (BusinessObj)
        FormToObj(BusinessObj);
    return true;
}

// The share must outlive the modal run, because the dialog edits it directly and not a copy.
int RunAkNoter(QWidget* owner, TAktie& share, const QString& isin, const QString& navn) {
    TfAkNoter dlg(isin, navn, owner);
    dlg.Edit(&share, 0, 0);
    return RunModal(dlg);
}

// ---- the price of 19 May 1993 -----------------------------------------------------

TfAkYdObl::TfAkYdObl(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fAkYdObl"));
    setWindowTitle(QStringLiteral("Værdipapirer - yderligere oplysninger ved salg"));
    setMinimumSize(520, 176);
    resize(520, 176);
    HelpContext = 1050;
    pnNy->hide();
    labFondskode = new QLabel;
    labNavn = new QLabel;
    cbNoteret = new QCheckBox;
    cbNoteret->setEnabled(false);
    cbHovedaktionaer = new QCheckBox;
    cbHovedaktionaer->setEnabled(false);
    pbDato190593 = new TPBNumEdit;
    pbDato190593->setObjectName(QStringLiteral("pbDato190593"));
    pbDato190593->SetDigits(8, 2);
    auto* form = new QFormLayout(pnlClient);
    form->addRow(QStringLiteral("ISIN-kode:"), labFondskode);
    form->addRow(QStringLiteral("Navn:"), labNavn);
    form->addRow(QStringLiteral("Noteret"), cbNoteret);
    form->addRow(QStringLiteral("Hovedaktionær"), cbHovedaktionaer);
    auto* price = new QWidget;
    auto* row = new QHBoxLayout(price);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pbDato190593);
    row->addWidget(new QLabel(QStringLiteral("Pr. Dato")));
    row->addWidget(new QLabel(QStringLiteral("19.05.1993")));
    form->addRow(QStringLiteral("Kurs"), price);
}

void TfAkYdObl::ObjToForm(TBusinessObj* obj) {
    auto* a = static_cast<TAktie*>(obj);
    labFondskode->setText(QString::fromStdString(a->Fondskode));
    labNavn->setText(ShortenTextToWidth(QString::fromStdString(a->Navn), labNavn->fontMetrics(), 120));
    SetCBCheckedWithoutEvent(cbNoteret, a->Noteret);
    // This flag comes from the caller through RunAkYdObl, while the listed flag above is read from
    // the share.
    SetCBCheckedWithoutEvent(cbHovedaktionaer, HovedAktionaer);
    form::Show(*a, salgsKurs(*this));
    // Only a holding from before 19 May 1993 has a price of that day.
    pbDato190593->setEnabled(!(ReferenceDate > EncodeDate(1993, 5, 19)));
    // A disabled field cannot take the focus. A reference date of 19 May 1993 itself leaves the
    // field open, 20 May closes it.
    if (pbDato190593->isEnabled())
        pbDato190593->setFocus();
    loaded_ = pbDato190593->text();
}

void TfAkYdObl::FormToObj(TBusinessObj* obj) {
    form::Read(salgsKurs(*this), *static_cast<TAktie*>(obj));
}

bool TfAkYdObl::IsModified() {
    return pbDato190593->text() != loaded_;
}

int RunAkYdObl(QWidget* owner, TAktie& share, double referenceDate, bool hovedAktionaer) {
    // The dialog writes into and checks a copy; the share changes only when
    // the information is accepted.
    const TSalgsOplysningRedigering redigering(share);
    TfAkYdObl dlg(owner);
    // ObjToForm reads both values to set the check box and to open or close the price field, so
    // they are set before the copy is handed over.
    dlg.ReferenceDate = referenceDate;
    dlg.HovedAktionaer = hovedAktionaer;
    dlg.EditKeptCopy(redigering.Kopi(), TSalgsOplysningRedigering::KopiTilstand, 0, 0);
    const int result = RunModal(dlg);
    // Any other result drops the copy together with the local object, and the share keeps its old
    // price.
    if (result == mrOk)
        redigering.Anvend(share);
    return result;
}

} // namespace kursvang
