// The bond movement dialog.

#include "kursvang/ui/dialogs/ks_obl_dlg.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/form_fields.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/dialogs/bevaegelse_redigering.h"
#include "kursvang/ui/dialogs/ob_yd_obl_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace kursvang {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Fields refuse a sign unless asked otherwise; the trade interest is the one that asks, since it
// can go either way.
TPBNumEdit* numEdit(QWidget* parent, int digits, int decimals, bool isSigned = false) {
    auto* e = new TPBNumEdit(parent);
    e->SetDigits(digits, decimals);
    e->Signed = isSigned;
    e->ThousandSep = true;
    return e;
}

const QString kCaptionNy = QStringLiteral("Obligationer - køb og salg m.v. (indsæt bevægelse)");
const QString kCaptionRet = QStringLiteral("Obligationer - køb og salg m.v. (rediger bevægelse)");

} // namespace

TfKSObl::TfKSObl(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fKSObl"));
    HelpContext = 1419;
    // The model calls back through this to show the sale information, which keeps widgets out of
    // its rules. Capturing this is sound because Model is a member and lives no longer than the
    // dialog.
    Model.VisSalgsOplysninger = [this](TObligation& bond, const TSalgsOplysningFlag& flag) {
        VisObligationSalgsOplysninger(this, bond, flag);
    };
    const int w = ScaleSizeByDpi(437, 437), h = ScaleSizeByDpi(454, 454);
    setMinimumSize(w, h);
    resize(w, h);
    auto* g = new QGridLayout(pnlClient);
    // The label goes into the current row, so row must be raised with the last widget of a line
    // and not before; raised earlier, the rest of the line would slip down one row.
    int row = 0;
    auto label = [&](const QString& text) { g->addWidget(new QLabel(text, pnlClient), row, 0); };

    label(QStringLiteral("ISIN-kode"));
    panelIsinkode = new QWidget(pnlClient);
    auto* li = new QHBoxLayout(panelIsinkode);
    li->setContentsMargins(0, 0, 0, 0);
    cbIsinkode = new QComboBox(panelIsinkode);
    cbIsinkode->setObjectName(QStringLiteral("cbIsinkode"));
    cbIsinkode->setEditable(true);
    // A typed code is looked up when the field is left, never added to the list.
    cbIsinkode->setInsertPolicy(QComboBox::NoInsert);
    UpperCaseTyping(cbIsinkode->lineEdit());
    // textEdited is sent for typing alone, so a code remembered as unknown is forgotten when the
    // user changes it, but not when isinExit clears the field.
    connect(cbIsinkode->lineEdit(), &QLineEdit::textEdited, this, [this] { ukendtIsin_.clear(); });
    cbIsinnavn = new QComboBox(panelIsinkode);
    cbIsinnavn->setObjectName(QStringLiteral("cbIsinnavn"));
    li->addWidget(cbIsinkode);
    li->addWidget(cbIsinnavn, 1);
    g->addWidget(panelIsinkode, row++, 1, 1, 3);

    label(QStringLiteral("Ejer"));
    panelPerson = new QWidget(pnlClient);
    auto* lp = new QHBoxLayout(panelPerson);
    lp->setContentsMargins(0, 0, 0, 0);
    cbPerson = new QComboBox(panelPerson);
    lp->addWidget(cbPerson, 1);
    g->addWidget(panelPerson, row++, 1, 1, 3);

    label(QStringLiteral("Bilagsnr."));
    pbBilagsnr = new QLineEdit(pnlClient);
    pbBilagsnr->setMaxLength(9);
    g->addWidget(pbBilagsnr, row++, 1);

    label(QStringLiteral("Valutakurs"));
    pbValKurs = numEdit(pnlClient, 8, 5);
    pbValuta = new QLineEdit(pnlClient);
    pbValuta->setMaxLength(3);
    pbValuta->setEnabled(false);
    g->addWidget(pbValKurs, row, 1);
    g->addWidget(pbValuta, row++, 2);

    label(QStringLiteral("Handelsdato / klokkeslæt"));
    deHandelsDato = new TDateEd(pnlClient);
    deHandelsDato->AllowEmpty = true;
    pbTime = new QLineEdit(pnlClient);
    pbTime->setInputMask(QStringLiteral("90:00;_"));
    g->addWidget(deHandelsDato, row, 1);
    g->addWidget(pbTime, row, 2);
    g->addWidget(new QLabel(QStringLiteral("(optionel)"), pnlClient), row++, 3);

    label(QStringLiteral("Valørdato"));
    deValoerDato = new TDateEd(pnlClient);
    deValoerDato->AllowEmpty = true;
    g->addWidget(deValoerDato, row++, 1);

    label(QStringLiteral("Bevægelsestype"));
    cbBevType = new QComboBox(pnlClient);
    std::vector<std::string> typer;
    FillPostTypeOblList(typer);
    for (const std::string& t : typer)
        cbBevType->addItem(q(t));
    g->addWidget(cbBevType, row, 1);
    g->addWidget(new QLabel(QStringLiteral("(Ctrl+T)"), pnlClient), row++, 2);
    auto* ctrlT = new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this);
    connect(ctrlT, &QShortcut::activated, cbBevType, [this] { cbBevType->setFocus(); });

    label(QStringLiteral("Nominel beløb"));
    pbNominel = numEdit(pnlClient, 8, 4);
    bNomBelob = new QPushButton(QStringLiteral("..."), pnlClient);
    // A click must not take the focus from the field being edited, or that field's exit rule would
    // run before the button's own.
    bNomBelob->setFocusPolicy(Qt::NoFocus);
    bNomBelob->setEnabled(false);
    bNomBelob->setFixedWidth(30);
    g->addWidget(pbNominel, row, 1);
    g->addWidget(bNomBelob, row++, 2, Qt::AlignLeft);

    label(QStringLiteral("Indeks"));
    pbIndex = numEdit(pnlClient, 3, 3);
    g->addWidget(pbIndex, row++, 1);
    label(QStringLiteral("Kurs"));
    pbKurs = numEdit(pnlClient, 8, 4);
    g->addWidget(pbKurs, row++, 1);
    label(QStringLiteral("Omk. i DKK"));
    pbOmkostninger = numEdit(pnlClient, 12, 2);
    g->addWidget(pbOmkostninger, row++, 1);
    label(QStringLiteral("Afregningsbeløb"));
    pbSubtotal = numEdit(pnlClient, 12, 2);
    pbSubtotal->setEnabled(false);
    g->addWidget(pbSubtotal, row++, 1);
    label(QStringLiteral("Handelsrente"));
    pbHandelsrente = numEdit(pnlClient, 12, 2, true);
    pbHandelsrente->setEnabled(false);
    cbHandelsrente = new QCheckBox(QStringLiteral("(manuel indtastning)"), pnlClient);
    g->addWidget(pbHandelsrente, row, 1);
    g->addWidget(cbHandelsrente, row++, 2, 1, 2);
    g->setRowStretch(row, 1);
    g->setColumnStretch(3, 1);
    // Room for the whole texts of the masked and coded fields.
    for (QWidget* w : std::initializer_list<QWidget*>{deHandelsDato, deValoerDato})
        w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 16);
    cbIsinkode->setMinimumWidth(cbIsinkode->fontMetrics().horizontalAdvance(QStringLiteral("DK00000000000")) +
                                40);

    // Help contexts.
    const std::pair<QWidget*, int> help[] = {
        {cbIsinkode, 1355},   {cbIsinnavn, 1355}, {cbPerson, 1338},      {pbBilagsnr, 1328},
        {pbValKurs, 1409},    {pbValuta, 1488},   {deHandelsDato, 1332}, {pbTime, 14555},
        {deValoerDato, 1410}, {cbBevType, 1326},  {pbNominel, 1375},     {bNomBelob, 1375},
        {pbIndex, 1351},      {pbKurs, 1360},     {pbOmkostninger, 1379}};
    for (const auto& [widget, context] : help)
        SetHelpContext(widget, context);

    // The rules, each with the fields read first and shown after.
    connect(cbIsinkode, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The two lists must have the same order, since they are linked by index. Choosing row 3
        // here sets the name to row 3; that handler sets the code to row 3, which is no change and
        // sends nothing, and then it fetches the currency. So the pair settles after one round.
        if (filling_ || i < 0)
            return;
        cbIsinnavn->setCurrentIndex(i);
    });
    connect(cbIsinnavn, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || i < 0)
            return;
        cbIsinkode->setCurrentIndex(i);
        handle([this] {
            // Written to the model rather than the field: handle has read the fields already and
            // shows the model afterwards, so a text set directly in the field would be
            // overwritten.
            if (TObligation* bond = Model.ValgtObligation())
                Model.Form.ValutaKode = bond->GetValutaKode();
        });
    });
    connect(cbBevType, &QComboBox::currentIndexChanged, this, [this] {
        // showForm sets this combo box too; without the guard, showing the result of a rule would
        // start the rule again.
        if (!filling_)
            handle([this] { Model.BevTypeChange(); });
    });
    connect(deHandelsDato, &QLineEdit::textChanged, this, [this] {
        // textChanged is sent for each keystroke but also for texts set by code, and the latter
        // must not count as a new date.
        if (!filling_)
            handle([this] { Model.HandelsDatoChange(); });
    });
    // clicked, unlike toggled, is not sent when showForm sets the box, so no guard is needed here.
    connect(cbHandelsrente, &QCheckBox::clicked, this, [this](bool checked) {
        handle([this, checked] { Model.LaasKlik(checked); });
        if (checked)
            pbHandelsrente->setFocus();
    });
    connect(bNomBelob, &QPushButton::clicked, this,
            [this] { handle([this] { Model.SalgsOplysninger(true); }); });
    auto track = [this](QWidget* field, bool subtotal) {
        // One remembered text per tracked field, shared by the copies of the lambda and kept alive
        // by them. The exit compares with it to tell a visit from a change.
        auto entry = std::make_shared<QString>();
        Fields->Track(field, [this, field, entry, subtotal](QWidget*) {
            const auto* edit = qobject_cast<QLineEdit*>(field);
            const QString now = edit ? edit->text() : QString();
            if (now != *entry)
                Model.FeltAendret();
            *entry = now;
            // Fields that enter into the amounts have the settlement worked out again on exit;
            // document number, dates and time do not.
            if (subtotal)
                handle([this] { Model.SubTotal(); });
        });
    };
    for (QWidget* w : std::initializer_list<QWidget*>{pbBilagsnr, deHandelsDato, pbTime, deValoerDato})
        track(w, false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{pbValKurs, pbIndex, pbKurs, pbOmkostninger, pbHandelsrente})
        track(w, true);
    Fields->Track(cbIsinkode, [this](QWidget* next) { isinExit(next); });
    Fields->Track(cbIsinnavn, [this](QWidget* next) { isinExit(next); });
    for (TDateEd* dato : {deHandelsDato, deValoerDato})
        dato->BeforeExit = [this, dato](TCustomDateCprEdit*, bool& doValidate) {
            ClearBadDateTowardsCancel(dato, doValidate);
        };
    // OK's date checks on the fields themselves: a date the field has just
    // reported on leaving is not reported twice.
    Model.KontrollerDato = [this](TKSOblFelt felt) {
        TDateEd* dato = felt == TKSOblFelt::HandelsDato ? deHandelsDato : deValoerDato;
        return dato->IsEmpty() || dato->CheckDate();
    };
    connect(btnHelp, &QAbstractButton::clicked, this, [this] {
        if (isinLeftOpen_ && panelIsinkode->isEnabled())
            cbIsinkode->setFocus();
    });
    Fields->Track(pbNominel, [this](QWidget*) {
        handle([this] {
            const double before = Model.Form.Nominel;
            readForm();
            if (Model.Form.Nominel != before) {
                Model.FeltAendret();
                if (Model.ErSalg())
                    Model.SalgsOplysninger(false);
            }
            Model.SubTotal();
        });
    });

    // This drops the button's earlier connections to the dialog, as the rules here replace them.
    // It has to come before connect, since it would remove the new connection as well. The same
    // goes for the two buttons below.
    disconnect(btnOK, &QAbstractButton::clicked, this, nullptr);
    connect(btnOK, &QAbstractButton::clicked, this, [this] {
        try {
            okClicked();
        } catch (...) {
            HandleException();
        }
    });
    disconnect(bNy, &QAbstractButton::clicked, this, nullptr);
    connect(bNy, &QAbstractButton::clicked, this, [this] {
        try {
            nyClicked();
        } catch (...) {
            HandleException();
        }
    });
    disconnect(btnCancel, &QAbstractButton::clicked, this, nullptr);
    connect(btnCancel, &QAbstractButton::clicked, this, [this] {
        // Leaving a new movement asks nothing.
        if (!Model.EditMode)
            Model.Modified = false;
        // The flag is held both in the model and in the base dialog, and the two have to be reset
        // together.
        Model.NewEntry = false;
        NewEntry = false;
        done(mrCancel);
    });
    bindValues();
}

void TfKSObl::handle(const std::function<void()>& rule) {
    try {
        readForm();
        rule();
    } catch (...) {
        HandleException();
    }
    showForm();
}

void TfKSObl::readForm() {
    // While the fields are being filled they are a mix of old and new values, and reading them
    // would overwrite the model with that mix.
    if (filling_)
        return;
    TKSOblForm& f = Model.Form;
    f.Isin = cbIsinkode->currentText().trimmed().toStdString();
    // No selection gives index -1, which is read as the first person so that the model has a valid
    // index.
    f.Person = std::max(0, cbPerson->currentIndex());
    f.BilagNr = pbBilagsnr->text().toStdString();
    f.ValutaKurs = pbValKurs->Value();
    f.ValutaKode = pbValuta->text().toStdString();
    f.HandelsDato = deHandelsDato->text().toStdString();
    f.Tid = pbTime->text().toStdString();
    f.ValoerDato = deValoerDato->text().toStdString();
    f.BevType = cbBevType->currentText().toStdString();
    f.Nominel = pbNominel->Value();
    f.Indeks = pbIndex->Value();
    f.Kurs = pbKurs->Value();
    f.Omk = pbOmkostninger->Value();
    // The settlement amount is shown but not read back, since the model calculates it.
    f.LaasHandelsrente = cbHandelsrente->isChecked();
    f.Handelsrente = pbHandelsrente->Value();
}

void TfKSObl::showForm() {
    // The earlier state is restored rather than set to false, because ObjToForm calls this with
    // filling_ already on and needs it to stay on.
    const bool was = filling_;
    filling_ = true;
    const TKSOblForm& f = Model.Form;
    // The ISIN code is not shown from here; fillCombos and isinExit look after those two combo
    // boxes. The person is kept within the list: 1 with a single name gives 0.
    cbPerson->setCurrentIndex(std::min(f.Person, cbPerson->count() - 1));
    ShowText(pbBilagsnr, q(f.BilagNr));
    ShowNumber(pbValKurs, f.ValutaKurs);
    ShowText(pbValuta, q(f.ValutaKode));
    pbValKurs->setEnabled(f.ValutaKode != "DKK");
    ShowText(deHandelsDato, q(f.HandelsDato));
    ShowText(pbTime, q(f.Tid));
    ShowText(deValoerDato, q(f.ValoerDato));
    // A type that is not in the list gives -1 and leaves the combo box without a selection.
    cbBevType->setCurrentIndex(cbBevType->findText(q(f.BevType)));
    ShowNumber(pbNominel, f.Nominel);
    bNomBelob->setEnabled(f.NomBelobKnap);
    ShowNumber(pbIndex, f.Indeks);
    ShowNumber(pbKurs, f.Kurs);
    ShowNumber(pbOmkostninger, f.Omk);
    ShowNumber(pbSubtotal, f.Afregning);
    cbHandelsrente->setChecked(f.LaasHandelsrente);
    // The interest can be typed only while manual entry is ticked; otherwise the figure is the
    // model's.
    pbHandelsrente->setEnabled(f.LaasHandelsrente);
    ShowNumber(pbHandelsrente, f.Handelsrente);
    filling_ = was;
}

void TfKSObl::bindValues() {
    // What the form keeps for each field, read from the fields as the rules read them.
    auto text = [this](QWidget* field, std::string TKSOblForm::*member) {
        // The reader is called long after this method has returned, so it captures the member
        // pointer by value; a reference to the local would dangle.
        SetBoundValue(field, [this, member] {
            readForm();
            return q(Model.Form.*member);
        });
    };
    text(cbIsinkode, &TKSOblForm::Isin);
    text(pbBilagsnr, &TKSOblForm::BilagNr);
    text(deHandelsDato, &TKSOblForm::HandelsDato);
    text(pbTime, &TKSOblForm::Tid);
    text(deValoerDato, &TKSOblForm::ValoerDato);
    auto number = [this](TPBNumEdit* field, double TKSOblForm::*member) {
        SetBoundValue(field, [this, field, member] {
            readForm();
            // Formatted with the field's own decimals and separator, so that the text matches what
            // the field itself shows.
            return QString::fromStdString(
                FormatReal(0, field->Decimals(), field->ThousandSep, Model.Form.*member));
        });
    };
    number(pbValKurs, &TKSOblForm::ValutaKurs);
    number(pbNominel, &TKSOblForm::Nominel);
    number(pbIndex, &TKSOblForm::Indeks);
    number(pbKurs, &TKSOblForm::Kurs);
    number(pbOmkostninger, &TKSOblForm::Omk);
    number(pbHandelsrente, &TKSOblForm::Handelsrente);
}

// Fills the bond lists with the movement's own bond selected, and the owner list with the
// customer's names. Both are filled without guarding against their signals, so the caller must
// have filling_ on.
void TfKSObl::fillCombos(const TBevagelseObligation& bev) {
    std::vector<const TVaerdiPapir*> bonds;
    if (obligationer_)
        for (std::int32_t i = 0; i < obligationer_->Count(); ++i)
            bonds.push_back(static_cast<const TVaerdiPapir*>(obligationer_->GetItem(i)));
    const auto* owner = dynamic_cast<const TObligation*>(bev.Owner());
    FillVaerdiPapirCombos(*cbIsinkode, *cbIsinnavn, bonds, owner ? q(owner->Fondskode) : QString());
    cbPerson->clear();
    std::vector<std::string> navne;
    if (const TKunde* kunde = Model.Kunde)
        kunde->GetKundeNavne(navne);
    for (const std::string& n : navne)
        cbPerson->addItem(q(n));
}

// Loads a movement into the model and then shows it. filling_ stays on from before the combo boxes
// are filled until the fields are shown, or the index changes on the way would run rules on
// half-loaded values.
void TfKSObl::ObjToForm(TBusinessObj* obj) {
    auto* bev = dynamic_cast<TBevagelseObligation*>(obj);
    if (!bev)
        return;
    filling_ = true;
    Model.Kunde = FindKunde(bev);
    // Without a list from the caller the customer's own bonds are used; a list set by
    // EditBevaegelse is kept.
    if (!obligationer_ && Model.Kunde)
        obligationer_ = &Model.Kunde->Obligationer();
    panelIsinkode->setEnabled(!Model.EditMode);
    bNy->setEnabled(!Model.EditMode);
    fillCombos(*bev);
    const auto* owner = dynamic_cast<const TObligation*>(bev->Owner());
    Model.ObjToForm(*bev, owner ? owner->Fondskode : std::string(), StartPerson);
    // The owner can be chosen unless the customer's CivilTilstand is 1, and also when there is no
    // customer to ask.
    panelPerson->setEnabled(!Model.Kunde || Model.Kunde->CivilTilstand != 1);
    showForm();
    filling_ = false;
    (panelPerson->isEnabled() ? static_cast<QWidget*>(cbPerson) : pbBilagsnr)->setFocus();
}

void TfKSObl::FormToObj(TBusinessObj* obj) {
    auto* bev = dynamic_cast<TBevagelseObligation*>(obj);
    if (!bev)
        return;
    // Reads once more, so that the movement gets what the fields hold now and not what the last
    // rule left in the model.
    readForm();
    ValgtIsin = Model.Form.Isin;
    // A new movement moves to the chosen bond. One being edited must stay on the copy it was
    // opened in; its code is locked anyway.
    if (TObligation* bond = Model.ValgtObligation(); bond && !Model.EditMode)
        bev->SetOwner(bond);
    Model.FormToObj(*bev);
}

void TfKSObl::FocusField(std::int32_t code) {
    FocusFelt(KSOblFeltOfValideringskode(code));
}

void TfKSObl::FocusFelt(TKSOblFelt felt) {
    QWidget* w = nullptr;
    switch (felt) {
    case TKSOblFelt::Isin:
        w = cbIsinkode;
        break;
    case TKSOblFelt::Tid:
        w = pbTime;
        break;
    case TKSOblFelt::ValutaKurs:
        w = pbValKurs;
        break;
    case TKSOblFelt::HandelsDato:
        w = deHandelsDato;
        break;
    case TKSOblFelt::ValoerDato:
        w = deValoerDato;
        break;
    case TKSOblFelt::Nominel:
        w = pbNominel;
        break;
    case TKSOblFelt::BevType:
        w = cbBevType;
        break;
    case TKSOblFelt::Kurs:
        w = pbKurs;
        break;
    case TKSOblFelt::Indeks:
        w = pbIndex;
        break;
    case TKSOblFelt::Ingen:
        break;
    }
    // Ingen gives no widget, so the focus stays where it is.
    if (w)
        w->setFocus();
}

// Settles the bond when either security combo box is left: a known code selects the pair and moves
// a new movement to that bond, while an unknown one empties both. On the way to Cancel or Help the
// text is left as typed.
void TfKSObl::isinExit(QWidget* next) {
    if (next == btnCancel || next == btnHelp) {
        isinLeftOpen_ = true;
        return;
    }
    isinLeftOpen_ = false;
    const QString code = cbIsinkode->currentText().trimmed();
    TObligation* bond = Model.Kunde ? Model.Kunde->FindObligation(code.toStdString()) : nullptr;
    // Keeps the index handlers quiet while both combo boxes are set here. They would otherwise
    // fetch the currency, so that is done by hand at the end.
    filling_ = true;
    if (bond) {
        SelectComboText(code, cbIsinkode);
        cbIsinnavn->setCurrentIndex(cbIsinkode->currentIndex());
        if (auto* bev = dynamic_cast<TBevagelseObligation*>(BusinessObj); bev && !Model.EditMode)
            bev->SetOwner(bond);
        ukendtIsin_.clear();
    } else {
        // A code that names none of the customer's bonds is not kept; OK
        // names it when it refuses the movement.
        if (!code.isEmpty())
            ukendtIsin_ = code.toStdString();
        cbIsinkode->setCurrentIndex(-1);
        cbIsinkode->setEditText(QString());
        cbIsinnavn->setCurrentIndex(-1);
        // Moving between the two combo boxes counts as still choosing a bond, so a later click on
        // Help returns the focus there.
        isinLeftOpen_ = next == cbIsinkode || next == cbIsinnavn;
    }
    filling_ = false;
    if (bond) {
        pbValuta->setText(q(bond->GetValutaKode()));
        pbValKurs->setEnabled(bond->GetValutaKode() != "DKK");
    }
}

// The checks shared by OK and the button for another new movement. The ISIN code comes first, and
// the other checks run only when it has passed. On failure the field at fault gets the focus and
// the dialog stays open.
bool TfKSObl::okChecks(QWidget* button) {
    auto* bev = dynamic_cast<TBevagelseObligation*>(BusinessObj);
    if (!bev)
        return false;
    // Committing runs the focused field's exit rule, so it has to come before the read. Type the
    // unknown code DK123 and press OK: the exit clears the field and keeps DK123 in ukendtIsin_,
    // the read finds an empty code, and CheckIsin gets DK123 to report.
    Fields->CommitFocused(button);
    readForm();
    // A code that the exit has just cleared is refused by its name.
    const std::string isin = Model.Form.Isin.empty() ? ukendtIsin_ : Model.Form.Isin;
    // The code is used for one refusal only; the next OK starts afresh.
    ukendtIsin_.clear();
    TKSOblFelt felt = Model.CheckIsin(isin);
    if (felt == TKSOblFelt::Ingen)
        felt = Model.CheckOk(*bev, false);
    if (felt == TKSOblFelt::Ingen)
        return true;
    FocusFelt(felt);
    Fields->RearmFocused();
    return false;
}

void TfKSObl::okClicked() {
    if (!okChecks(btnOK))
        return;
    // Has to be set before done, which ends the modal run that EditBevaegelse is waiting on.
    Accepted = true;
    done(mrOk);
}

void TfKSObl::nyClicked() {
    if (!okChecks(bNy))
        return;
    // Set before closing so that the flag is in place while the close checks run.
    Model.NewEntry = true;
    CloseForNewEntry();
    // A failed close check leaves no new-entry flag behind.
    if (isVisible())
        Model.NewEntry = false;
}

// On entry bev is the movement to edit, or null for a new one. A cancelled edit leaves it as it
// was. For new movements a true answer can come with bev null: file one, go on to the next and
// cancel that, and the cancelled one is still held by ny, which clears bev at the end.
bool TfKSObl::EditBevaegelse(TBevagelseObligation*& bev, TBusinessObjList& obligationer, TObligation& owner,
                             QWidget* parent) {
    TfKSObl dlg(parent);
    dlg.obligationer_ = &obligationer;
    if (bev) {
        // An existing movement is edited on a copy of its bond, so a
        // cancelled or refused edit leaves the customer as it was; the
        // accepted edit is applied and filed here, in one step.
        TBevagelseObligation* original = bev;
        // The copy has to outlive the modal run, since the dialog edits the movement inside it.
        const TBevaegelsesRedigering redigering(*original);
        dlg.Model.EditMode = true;
        dlg.Model.RedigeretObligation = dynamic_cast<const TObligation*>(&redigering.Papir());
        dlg.EditKeptCopy(redigering.Kandidat(), TBevaegelsesRedigering::KopiTilstand, 1, 0);
        dlg.setWindowTitle(kCaptionRet);
        const int result = RunModal(dlg);
        // The bond belongs to redigering, which is destroyed before the dialog is, so the model
        // must not keep pointing at it.
        dlg.Model.RedigeretObligation = nullptr;
        if (result != mrOk && result != mrRetry)
            return false;
        // The original is changed here for the first time, after the dialog has been accepted.
        // Filing follows, as the movement's place may depend on its new values.
        dlg.ApplyEdit(*original);
        std::unique_ptr<TBevagelseObligation> none;
        const TArkiveretOblBev filed =
            ArkiverObligationBevaegelse(FindKunde(&owner), dlg.ValgtIsin, original, none);
        if (!filed.Obligation) {
            ShowMessage("Bevægelsen kunne ikke gemmes: ISIN-koden " + dlg.ValgtIsin +
                            " findes ikke blandt kundens obligationer.",
                        MsgDlgType::Error, mbOK);
            return false;
        }
        bev = filed.Bevaegelse;
        return true;
    }
    // ny owns the movement being entered until filing takes it over; bev is a plain pointer to the
    // same object.
    std::unique_ptr<TBevagelseObligation> ny;
    // Creates a movement on the given bond and puts it in ny, deleting any that is still there.
    // The unchecked cast relies on a bond creating bond movements.
    auto nyBev = [&ny](TObligation& bond) {
        std::unique_ptr<TBevagelse> m = bond.CreateBevaegelse();
        ny.reset(static_cast<TBevagelseObligation*>(m.release()));
        return ny.get();
    };
    // A new movement starts with the person the main window has chosen.
    if (const TKunde* kunde = FindKunde(&owner))
        dlg.StartPerson = kunde->PersonValgt == 1 ? 1 : 0;
    bev = nyBev(owner);
    dlg.Edit(bev, 1, 0);
    dlg.setWindowTitle(kCaptionNy);
    bool answer = false;
    int result = RunModal(dlg);
    // mrRetry files the movement and starts another, mrOk files and ends, and anything else ends
    // without filing. Movements filed in earlier rounds stay filed, and answer stays true.
    while (result == mrOk || result == mrRetry) {
        // The dialog only edits the movement; the accepted one is filed here, in one step.
        const TArkiveretOblBev filed = ArkiverObligationBevaegelse(FindKunde(&owner), dlg.ValgtIsin, bev, ny);
        TObligation* bond = filed.Obligation;
        if (!bond) {
            // The dialog files under one of the customer's bonds only; should
            // one still be missing, the user is told rather than left believing.
            ShowMessage("Bevægelsen kunne ikke gemmes: ISIN-koden " + dlg.ValgtIsin +
                            " findes ikke blandt kundens obligationer.",
                        MsgDlgType::Error, mbOK);
            break;
        }
        answer = true;
        bev = filed.Bevaegelse;
        if (result == mrOk)
            break;
        // The next movement starts on the bond just used and not on the one the dialog was opened
        // for.
        bev = nyBev(*bond);
        dlg.Edit(bev, 1, 0);
        dlg.setWindowTitle(kCaptionNy);
        result = RunModal(dlg);
    }
    // A new movement that was never filed goes with its dialog.
    if (ny)
        bev = nullptr;
    return answer;
}

} // namespace kursvang
