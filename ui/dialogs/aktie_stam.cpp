/*
 * Edits the master data of one share in a form whose rows depend on whether the customer is a
 * person or a company. EditAktie runs the dialog on a copy; ObjToForm fills the controls,
 * FormToObj reads them back, and the share takes the result only after OK with a change. Clicks
 * send the shared controls through the principle rules by way of opdaterPrincipper. The company's
 * share type is tied to the share's list of status changes, so the combo and that list are kept in
 * step. Fields common to securities are handled by TfPapirStam.
 */
#include "kursvang/ui/dialogs/aktie_stam.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/dialogs/ak_dialogs.h"
#include "kursvang/ui/dialogs/papir_stam_fields.h"
#include "kursvang/ui/dialogs/tab_modi_lager.h"
#include "kursvang/ui/dialogs/tab_status_skift.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/form_binding.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <array>

namespace kursvang {

namespace {

// The share's flags the form shows as they are, by their names in the share's field tables. The
// reporting flags are read back for a person only: a company has none.
template <class Table>
constexpr bool TAktie::*flag(const Table& table, const char* name) {
    return felt::Member<TAktie, bool>(table, name);
}

// Pairs each flag with its box, so that ObjToForm and FormToObj go through the same list and
// cannot drift apart. The member pointers are constexpr and are therefore looked up at compile
// time.
std::array<form::Flag<TAktie>, 2> indberetningsFlag(const TfAktie& d) {
    constexpr auto p1 = flag(TVaerdiPapir::Felter(), "IndbTilSkatP1");
    constexpr auto p2 = flag(TVaerdiPapir::Felter(), "IndbTilSkatP2");
    return {{{p1, d.cbIndbTilSkatP1}, {p2, d.cbIndbTilSkatP2}}};
}

// These flags are shown and read for persons and companies alike. The main shareholder box is not
// among them, because it is set from a movement and stored as an enum value.
std::array<form::Flag<TAktie>, 5> aktieFlag(const TfAktie& d) {
    constexpr auto invBevis = flag(TAktie::Felter(), "InvBevis");
    constexpr auto naeringP1 = flag(TVaerdiPapir::Felter(), "NaeringP1");
    constexpr auto naeringP2 = flag(TVaerdiPapir::Felter(), "NaeringP2");
    constexpr auto pgf19 = flag(TAktie::Felter(), "Pgf19Aktie");
    constexpr auto danskDepot = flag(TAktie::Felter(), "DanskDepot");
    return {{{invBevis, d.cbInvBevis},
             {naeringP1, d.cbNaeringsaktieP1},
             {naeringP2, d.cbNaeringsaktieP2},
             {pgf19, d.cbPgf19},
             {danskDepot, d.cbDanskDepot}}};
}

} // namespace

// Returns a reference to a static function object, so the step can be replaced by assigning to it.
// An empty function turns it off, since the click handler tests it before the call.
std::function<void(QWidget*, TAktie&)>& TfAktie::ListingChange() {
    static std::function<void(QWidget*, TAktie&)> open = [](QWidget* owner, TAktie& share) {
        RunAkNoter(owner, share, QString::fromStdString(share.Fondskode), QString::fromStdString(share.Navn));
    };
    return open;
}

TfAktie::TfAktie(QWidget* parent)
    : TfPapirStam(parent, QStringLiteral("§19-aktie (investeringsselskab)"), kAktieDataFile) {
    setObjectName(QStringLiteral("fAktie"));
    HelpContext = 1418;
    SetDesignSize(548, 600);

    cbAktietype = new QComboBox;
    cbAktietype->setObjectName(QStringLiteral("cbAktietype"));
    std::vector<std::string> types;
    // The index in the combo is cast directly to TSelskabAktieType and back, so the list must come
    // in the order of that enum.
    FillSelskabAktieTypeList(types);
    for (const auto& t : types)
        cbAktietype->addItem(QString::fromStdString(t));
    bStatusskifte = new QPushButton(QStringLiteral("&Aktietype skifte"));
    // The A belongs to "&Aktietype skifte" here.
    btnCancel->setText(QStringLiteral("Ann&uller"));
    bStatusskifte->setObjectName(QStringLiteral("bStatusskifte"));
    labNoteretStatus = new QLabel;
    labNaering = new QLabel(QStringLiteral("Næringsaktie"));
    cbNaeringsaktieP1 = StamBox(QStringLiteral("for person 1"), "cbNaeringsaktieP1");
    cbNaeringsaktieP2 = StamBox(QStringLiteral("for person 2"), "cbNaeringsaktieP2");
    naeringLabel_ = labNaering;
    naeringP1_ = cbNaeringsaktieP1;
    naeringP2_ = cbNaeringsaktieP2;
    cbHovedaktionaer = StamBox(QStringLiteral("Hovedaktionær"), "cbHovedaktionaer");
    // The box is for display: ObjToForm sets it from the latest movement, and the user cannot
    // change it here.
    cbHovedaktionaer->setEnabled(false);
    cbDanskDepot = StamBox(QStringLiteral("Placeret i dansk depot "), "cbDanskDepot");

    QFormLayout* form = StartForm();
    auto* typeRow = new QWidget;
    auto* tl = new QHBoxLayout(typeRow);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(cbAktietype, 1);
    tl->addWidget(bStatusskifte);
    form->addRow(QStringLiteral("Aktietype (seneste)"), typeRow);
    // Kept so that ObjToForm can hide the whole row, label included, for a customer who is not a
    // company.
    typeRow_ = typeRow;
    auto* noteret = new QWidget;
    auto* nl = new QHBoxLayout(noteret);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(cbNoteret);
    nl->addWidget(labNoteretStatus, 1);
    form->addRow(QString(), noteret);
    form->addRow(QString(), cbInvBevis);
    form->addRow(labIndb, Row({cbIndbTilSkatP1, cbIndbTilSkatP2}, false));
    AddPgf19Rows(form, false);
    form->addRow(labNaering, Row({cbNaeringsaktieP1, cbNaeringsaktieP2}, false));
    AddPrincipRow(form);
    form->addRow(QString(), cbHovedaktionaer);
    form->addRow(QString(), cbDanskDepot);
    form->addRow(QStringLiteral("Valuta"), cbValuta);
    form->addRow(QStringLiteral("Undergruppe"), cbUndergruppe);
    // Help contexts of the fields.
    const std::pair<QWidget*, int> help[] = {
        {cbIsinkode, 1355},       {cbNavn, 1372},       {cbNoteret, 1376}, {cbInvBevis, 1354},
        {cbHovedaktionaer, 1348}, {cbDanskDepot, 1439}, {cbValuta, 1488},  {cbUndergruppe, 1483}};
    for (const auto& [widget, context] : help)
        SetHelpContext(widget, context);

    // The clicks that run the rules.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(cbInvBevis), static_cast<QAbstractButton*>(cbPgf19),
          static_cast<QAbstractButton*>(cbNaeringsaktieP1), static_cast<QAbstractButton*>(cbNaeringsaktieP2)})
        connect(b, &QAbstractButton::clicked, this, [this] { opdaterPrincipper(true); });
    // Unticking opens the listing step before the status text and the principles are refreshed, so
    // both see what it may have changed in the share. The clicked signal comes from the user's
    // click and not from setChecked, so loading the form does not start this.
    connect(cbNoteret, &QAbstractButton::clicked, this, [this](bool checked) {
        try {
            if (!checked && ListingChange() && share())
                ListingChange()(this, *share());
            visNoteringsStatus();
            opdaterPrincipper(true);
        } catch (...) {
            HandleException();
        }
    });
    connect(bStatusskifte, &QPushButton::clicked, this, [this] {
        try {
            // Only portfolio and subsidiary or group shares change status.
            if (share() && cbAktietype->currentIndex() <= 1) {
                RunTabStatusSkift(this, *share(), cbAktietype->currentIndex());
                // Set whenever the status dialog has been open, without asking whether it changed
                // anything. The combo is then brought in line with the last change in the list.
                modified_ = true;
                visSelskabAktieType();
            }
        } catch (...) {
            HandleException();
        }
    });
    // The activated signal is sent for a choice by the user and not for setCurrentIndex, so the
    // code can move the combo without triggering the question about status changes.
    connect(cbAktietype, &QComboBox::activated, this, [this](int index) {
        try {
            aktietypeChanged(index);
        } catch (...) {
            HandleException();
        }
    });
}

// Can be null before an object is set, so callers test the result. The cast relies on this form
// being given shares and nothing else.
TAktie* TfAktie::share() const {
    return static_cast<TAktie*>(BusinessObj);
}

// Copies the controls into a plain struct, lets the rules work on it together with the customer's
// facts, and writes the struct back. Exceptions are handled here, which is why the click handlers
// can call it without a try of their own. Without a customer or share the facts fall back to not a
// company, 0 and 0.
void TfAktie::opdaterPrincipper(bool changed) {
    try {
        TKunde* kunde = GetKunde();
        TAktieStamFakta f;
        f.Selskab = kunde && kunde->GetBeskatning() == bSelskab;
        f.CivilTilstand = kunde ? kunde->CivilTilstand : 0;
        f.FraDato = share() ? share()->FraDato : 0;
        TAktieStamKontroller k;
        readFaelles(k);
        OpdaterAktiePrincipper(k, f, changed, modified_);
        writeFaelles(k);
    } catch (...) {
        HandleException();
    }
}

// This informs and changes nothing in the other shares. It appears only for an unlisted share of
// type 0 when the customer already has others counted by CountUnoteredeLagerAktier.
void TfAktie::realisationValgt() {
    TKunde* kunde = GetKunde();
    // A company's unlisted portfolio shares follow one principle.
    if (kunde && kunde->GetBeskatning() == bSelskab && cbAktietype->currentIndex() == 0 &&
        !cbNoteret->isChecked() && kunde->CountUnoteredeLagerAktier() > 0)
        CenteredMessage(this,
                        "Ved valg af realisationsprincippet skal dette princip også vælges for alle andre "
                        "unoterede porteføljeaktier.",
                        MsgDlgType::Information, mbOK);
}

// The text needs both the date and the price of the move from listed to unlisted. If either is 0,
// or the share is ticked as listed, the label is emptied.
void TfAktie::visNoteringsStatus() {
    const TAktie* a = share();
    if (!a || cbNoteret->isChecked() || a->OvergangDato == 0 || a->OvergangKurs == 0) {
        labNoteretStatus->clear();
        return;
    }
    labNoteretStatus->setText(QString::fromStdString(
        "(Er overgået fra noteret til unoteret d. " + FormatDateTimeStr("dd/mm/yyyy", a->OvergangDato) +
        " til kurs " + FormatReal(0, 2, false, a->OvergangKurs) + ")"));
    // The text comes while the dialog is open, after it was laid out for its
    // opening: it grows to show the date and the price whole.
    if (isVisible())
        fitToTexts();
}

void TfAktie::ObjToForm(TBusinessObj* obj) {
    auto* a = static_cast<TAktie*>(obj);
    TKunde* kunde = GetKunde();
    // Filling the controls may touch modified_, so the earlier value is saved here and handed to
    // FinishLoading at the end.
    const bool wasModified = modified_;
    const bool selskab = kunde && kunde->GetBeskatning() == bSelskab;

    // The price database's shares, then the customer's shares it lacks.
    const TAutoKurser& prices = prisDatabase();
    LoadKodeNavnCombos(*a, prices.GetAktieKodeListe(), prices.GetAktieNavnListe(),
                       [&prices](const std::string& code) { return prices.FindAktieIndex(code) >= 0; });

    LoadNoteret(*a);
    visNoteringsStatus();
    if (auto* form = qobject_cast<QFormLayout*>(pnlClient->layout()))
        form->setRowVisible(typeRow_, selskab);
    // The stored type is shown first, then visSelskabAktieType lets the last status change
    // overrule it. entryType_ is read after both, so it holds the type really shown, and
    // aktietypeChanged can return to it.
    cbAktietype->setCurrentIndex(static_cast<int>(a->SelskabAktieType));
    visSelskabAktieType();
    entryType_ = cbAktietype->currentIndex();
    // Index 2 takes no status changes, so the button is off; aktietypeChanged applies the same
    // rule.
    bStatusskifte->setEnabled(entryType_ != 2);
    labIndb->setVisible(!selskab);
    cbIndbTilSkatP1->setVisible(!selskab);
    cbIndbTilSkatP2->setVisible(!selskab);
    // A company has one column: "Selskab", with an unnamed business box.
    labPerson1->setText(selskab ? QStringLiteral("Selskab") : QStringLiteral("Person 1"));
    cbNaeringsaktieP1->setText(selskab ? QString() : QStringLiteral("for person 1"));
    labPerson2->setVisible(!selskab);
    cbNaeringsaktieP2->setVisible(!selskab);
    p2Group_->setVisible(!selskab);
    for (QWidget* w :
         {static_cast<QWidget*>(cbBerprincipSkiftP1), static_cast<QWidget*>(cbBerprincipSkiftP2),
          static_cast<QWidget*>(labSkiftP1_), static_cast<QWidget*>(labSkiftP2_),
          static_cast<QWidget*>(pbBerprincipSkiftP1), static_cast<QWidget*>(pbBerprincipSkiftP2)})
        w->setVisible(!selskab);
    form::Show(*a, indberetningsFlag(*this));
    // The latest movement of the chosen person decides whether the main shareholder box is ticked.
    // With no customer or no movement it is left unticked.
    const auto* last =
        kunde ? static_cast<const TBevagelseAktie*>(a->GetSidsteBevaegelse(kunde->PersonValgtNavn()))
              : nullptr;
    SetCBCheckedWithoutEvent(cbHovedaktionaer, last && last->HovedAktienar == asHovedAktienar);
    form::Show(*a, aktieFlag(*this));
    LoadFaelles(*a, !selskab);
    SelectComboText(QString::fromStdString(a->GetValutaKode()), cbValuta);
    // A currency code missing from the list is shown as typed text, so it stays visible instead of
    // leaving the field blank.
    if (cbValuta->currentIndex() < 0)
        cbValuta->setEditText(QString::fromStdString(a->GetValutaKode()));
    FinishLoading(wasModified);
}

// Packs the contents of the fields into one string with bars between, so two states can be
// compared in one step. A control that is not listed here makes no difference to the string, so a
// new editable field must be added.
QString TfAktie::snapshot() const {
    QStringList s;
    s << cbIsinkode->currentText() << cbNavn->currentText() << cbValuta->currentText()
      << QString::number(cbUndergruppe->currentIndex()) << QString::number(cbAktietype->currentIndex())
      << deFra->text() << pbBerprincipSkiftP1->text() << pbBerprincipSkiftP2->text();
    for (const QAbstractButton* b :
         {static_cast<const QAbstractButton*>(cbNoteret), static_cast<const QAbstractButton*>(cbInvBevis),
          static_cast<const QAbstractButton*>(cbIndbTilSkatP1),
          static_cast<const QAbstractButton*>(cbIndbTilSkatP2), static_cast<const QAbstractButton*>(cbPgf19),
          static_cast<const QAbstractButton*>(cbNaeringsaktieP1),
          static_cast<const QAbstractButton*>(cbNaeringsaktieP2),
          static_cast<const QAbstractButton*>(cbDanskDepot),
          static_cast<const QAbstractButton*>(rbP1Lagerprincip),
          static_cast<const QAbstractButton*>(rbP1Realisationsprincip),
          static_cast<const QAbstractButton*>(rbP2Lagerprincip),
          static_cast<const QAbstractButton*>(rbP2Realisationsprincip),
          static_cast<const QAbstractButton*>(cbBerprincipSkiftP1),
          static_cast<const QAbstractButton*>(cbBerprincipSkiftP2)})
        s << (b->isChecked() ? "1" : "0");
    return s.join('|');
}

void TfAktie::visEgneFelter(const TPapirRecord&) {
    visNoteringsStatus();
}

// Sets the combo from the last status change: type 0 leads to index 1, and type 1 to index 0.
// Without changes the combo is left alone.
void TfAktie::visSelskabAktieType() {
    TAktie* a = share();
    if (!a || a->CountStatusSkift() == 0)
        return;
    // A last type of -1 is not settled yet, so the list is normalised first. The last change is
    // then fetched again, since normalising may have altered it.
    if (a->GetStatusSkift(a->CountStatusSkift() - 1)->SkiftType == -1)
        a->NormaliserStatusSkift();
    const int last = a->GetStatusSkift(a->CountStatusSkift() - 1)->SkiftType;
    if (last == 0)
        cbAktietype->setCurrentIndex(1);
    else if (last == 1)
        cbAktietype->setCurrentIndex(0);
}

// Without status changes the new type is simply accepted, and FormToObj stores it later. With
// changes the user must agree to have them turned around; a no puts back the combo, and the button
// follows it.
void TfAktie::aktietypeChanged(int index) {
    bStatusskifte->setEnabled(index != 2);
    TAktie* a = share();
    if (!a || index == entryType_ || a->CountStatusSkift() == 0) {
        entryType_ = index;
        return;
    }
    if (CenteredMessage(
            this,
            "Papiret indeholder oplysninger om statusskift, disse vil blive tilrettet så sidste skift "
            "går til det netop ønskede. Ok?",
            MsgDlgType::Confirmation, mbYes | mbNo) != mrYes) {
        const QSignalBlocker block(cbAktietype);
        cbAktietype->setCurrentIndex(entryType_);
        bStatusskifte->setEnabled(entryType_ != 2);
        return;
    }
    a->SelskabAktieType = static_cast<TSelskabAktieType>(index);
    // The last change leads to the chosen type: portfolio (0) comes from a
    // change of type 1, a subsidiary or group share (1) from one of type 0.
    SetSidsteStatusSkift(*a, index == 0 ? 1 : 0);
    entryType_ = index;
    modified_ = true;
    // Type 2 has its changes turned in the same way as type 1, but opens no status dialog.
    if (index <= 1) {
        RunTabStatusSkift(this, *a, index);
        visSelskabAktieType();
    }
}

// Gives the last change the wanted type and lets the earlier ones alternate backwards from it: 0,
// 1, 0 with type 1 becomes 1, 0, 1. The type must be 0 or 1 for the flip to work. An empty list,
// or one already ending in the type, is left untouched.
void SetSidsteStatusSkift(TAktie& share, int type) {
    const std::int32_t n = share.CountStatusSkift();
    if (n == 0 || share.GetStatusSkift(n - 1)->SkiftType == type)
        return;
    for (std::int32_t i = n - 1; i >= 0; --i) {
        share.GetStatusSkift(i)->SkiftType = type;
        type = 1 - type;
    }
}

void TfAktie::FocusField(std::int32_t code) {
    switch (code) {
    case 12902:
        cbHovedaktionaer->setFocus();
        break;
    case 12903:
        cbNoteret->setFocus();
        break;
    default:
        TfPapirStam::FocusField(code);
        break;
    }
}

void TfAktie::FormToObj(TBusinessObj* obj) {
    auto* a = static_cast<TAktie*>(obj);
    TKunde* kunde = GetKunde();
    // If the code and name cannot be read, the rest of the form is not read either.
    if (!ReadKodeNavn(*a))
        return;
    // A listed share has no move to unlisted, so an old date and price are cleared and cannot turn
    // up again in the status text.
    if (a->Noteret) {
        a->OvergangDato = 0;
        a->OvergangKurs = 0;
    }
    const bool selskab = kunde && kunde->GetBeskatning() == bSelskab;
    if (!selskab) {
        form::Read(indberetningsFlag(*this), *a);
    } else {
        // An empty combo has index -1 and is stored as 0. For a person the stored type is left as
        // it was, since the row is hidden.
        a->SelskabAktieType = static_cast<TSelskabAktieType>(std::max(0, cbAktietype->currentIndex()));
    }
    a->HovedAktionar = cbHovedaktionaer->isChecked() ? asHovedAktienar : asEjHovedAktionar;
    form::Read(aktieFlag(*this), *a);
    a->VaerdipapirType = 1;
    ReadFaelles(*a);
    // The §19 dates through the date edit's own reading of its shown text, as a share has always read them
    // (a bond reads the edits' texts through its date bindings).
    a->FraDato = deFra->IsEmpty() ? 0 : deFra->Date();
    a->TilDato = deTil->IsEmpty() ? 0 : deTil->Date();
    // A switch year is typed as a text, and a company has none.
    if (!selskab) {
        // An empty or unreadable year becomes 0, because toInt gives 0 on failure.
        a->IndkomstAarP1 = pbBerprincipSkiftP1->text().trimmed().toInt();
        a->IndkomstAarP2 = pbBerprincipSkiftP2->text().trimmed().toInt();
    }
}

// Returns true only when OK was pressed and something changed; then the share has been updated.
// Otherwise the share is left as it was, and existing receives the dialog's ExistingIsin, which
// may be empty.
bool TfAktie::EditAktie(QWidget* parent, TAktie& share, TBusinessObjList& list, std::string& existing,
                        const TAutoKurser* priser) {
    existing.clear();
    TKunde* kunde = FindKunde(&share);
    TfAktie dlg(parent);
    dlg.List = &list;
    dlg.SetPrisDatabase(priser);
    std::string navn;
    // The title and the insert mode depend on whether the list already holds the share's code; the
    // name found along the way is not used.
    dlg.IsNew = !TKunde::FindPapirNavn(list, share.Fondskode, navn);
    dlg.setWindowTitle(dlg.IsNew ? QStringLiteral("Aktier - køb og salg m.v. (indsæt)")
                                 : QStringLiteral("Aktier - køb og salg m.v. (rediger)"));
    dlg.EditCopy(share, 1, 0, 0);
    const int result = RunModal(dlg);
    if (result == mrOk && dlg.IsModified()) {
        // Saved before ApplyEdit overwrites it, because the customer's limits are still filed
        // under the old code and have to be renamed from it. Prices and currency rates are then
        // fetched again for the new code.
        const std::string oldCode = share.Fondskode;
        dlg.ApplyEdit(share);
        TraceAccepted(share);
        if (dlg.IsinChanged && kunde) {
            kunde->RenameGranseFondskode(oldCode, share.Fondskode);
            share.HentAutoKurser(kunde->Kurser(), kunde->SlutDato);
            share.HentAutoValutaKurser(kunde->Kurser(), kunde->SlutDato);
        }
        return true;
    }
    existing = dlg.ExistingIsin;
    return false;
}

} // namespace kursvang
