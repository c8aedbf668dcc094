// The sale information of a bond.

#include "kursvang/ui/dialogs/ob_yd_obl_dlg.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/dialogs/salgsoplysning_redigering.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/form_binding.h"

#include <QGridLayout>
#include <QLabel>

namespace kursvang {

TfObYdObl::TfObYdObl(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fObYdObl"));
    HelpContext = 1051;
    pnNy->hide();
    const int w = ScaleSizeByDpi(366, 366), h = ScaleSizeByDpi(234, 234);
    setMinimumSize(w, h);
    resize(w, h);
    auto* g = new QGridLayout(pnlClient);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setBold(true);
    auto* isin = new QLabel(QStringLiteral("ISIN-kode:"), pnlClient);
    auto* navn = new QLabel(QStringLiteral("Navn:"), pnlClient);
    isin->setFont(bold);
    navn->setFont(bold);
    labFondskode = new QLabel(pnlClient);
    labNavn = new QLabel(pnlClient);
    g->addWidget(isin, 0, 0);
    g->addWidget(labFondskode, 0, 1);
    g->addWidget(navn, 1, 0);
    g->addWidget(labNavn, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Kurs"), pnlClient), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Pr. Dato"), pnlClient), 2, 2);
    // Builds one price row: the edit in column 1 and its date in column 2. The panel is parent to
    // both and deletes them.
    auto edit = [this, g](int row, const QString& dato) {
        auto* e = new TPBNumEdit(pnlClient);
        e->SetDigits(8, 2);
        e->ThousandSep = true;
        g->addWidget(e, row, 1);
        g->addWidget(new QLabel(dato, pnlClient), row, 2);
        return e;
    };
    pbDato311297 = edit(3, QStringLiteral("31.12.1997"));
    pbDato160692 = edit(4, QStringLiteral("16.06.1992"));
    pbDato311290 = edit(5, QStringLiteral("31.12.1990 (ved køb 27.12.1990 eller tidligere)"));
    // The empty row below the last edit takes the spare height, which keeps the fields together at
    // the top.
    g->setRowStretch(6, 1);
    g->setColumnStretch(2, 1);
}

namespace {

// The edits of the bond's sale prices, in the order of the prices' list.
std::array<form::Number<TObligation>, 3> kurser(const TfObYdObl& d) {
    // Prices and edits are paired by position, so the list must run 1997, 1992, 1990. Loading and
    // storing both use this pairing and therefore can't disagree.
    const auto kurs = SalgsKurserObligation();
    return {{{kurs[0], d.pbDato311297}, {kurs[1], d.pbDato160692}, {kurs[2], d.pbDato311290}}};
}

} // namespace

// Fills the fields from the bond and opens only the prices that Flag asks for. Flag is read here
// and nowhere else, so it must be set before this runs. An object of another type is ignored.
void TfObYdObl::ObjToForm(TBusinessObj* obj) {
    auto* bond = dynamic_cast<TObligation*>(obj);
    if (!bond)
        return;
    labFondskode->setText(QString::fromStdString(bond->Fondskode));
    labNavn->setText(ShortenTextToWidth(QString::fromStdString(bond->Navn), 150, labNavn->fontMetrics()));
    form::Show(*bond, kurser(*this));
    const bool flag[3] = {Flag.Kurs1997, Flag.Kurs1992, Flag.Kurs1990};
    TPBNumEdit* edits[3] = {pbDato311297, pbDato160692, pbDato311290};
    QWidget* first = nullptr;
    for (int i = 0; i < 3; ++i) {
        edits[i]->setEnabled(flag[i]);
        // Taken after form::Show, so IsModified compares against the text as the edit itself
        // formats it.
        loaded_[i] = edits[i]->text();
        if (flag[i] && !first)
            first = edits[i];
    }
    // Focus goes to the first open price in the order 1997, 1992, 1990, and is left alone when
    // none is open.
    if (first)
        first->setFocus();
}

void TfObYdObl::FormToObj(TBusinessObj* obj) {
    auto* bond = dynamic_cast<TObligation*>(obj);
    if (!bond)
        return;
    // The disabled edits are part of the pairing too; they still hold what ObjToForm showed.
    form::Read(kurser(*this), *bond);
}

// Compares texts rather than tracking keystrokes, so a price typed over and then restored counts
// as unchanged.
bool TfObYdObl::IsModified() {
    const TPBNumEdit* edits[3] = {pbDato311297, pbDato160692, pbDato311290};
    for (int i = 0; i < 3; ++i)
        if (edits[i]->text() != loaded_[i])
            return true;
    return false;
}

// Puts the cursor in the price a validation code refers to. The codes run opposite to the rows:
// 13002 is the bottom edit and 13004 the top one. Other codes leave the focus where it is.
void TfObYdObl::FocusField(std::int32_t code) {
    if (code == 13002)
        pbDato311290->setFocus();
    else if (code == 13003)
        pbDato160692->setFocus();
    else if (code == 13004)
        pbDato311297->setFocus();
}

void VisObligationSalgsOplysninger(QWidget* owner, TObligation& bond, const TSalgsOplysningFlag& flag) {
    // The dialog writes into and checks a copy; the bond changes only when
    // the information is accepted.
    const TSalgsOplysningRedigering redigering(bond);
    // Declared after redigering and so destroyed before it, which keeps the copy alive for as long
    // as the dialog works on it.
    TfObYdObl dlg(owner);
    dlg.EditKeptCopy(redigering.Kopi(), TSalgsOplysningRedigering::KopiTilstand, 0, 0);
    // Must be in place before RunModal, or the wrong prices would be open for entry.
    dlg.Flag = flag;
    dlg.setWindowTitle(QStringLiteral("Obligationer - yderligere oplysninger ved salg"));
    // Any result other than mrOk drops the copy together with what was typed.
    if (RunModal(dlg) == mrOk)
        redigering.Anvend(bond);
}

} // namespace kursvang
