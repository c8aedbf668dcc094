/*
 * Lets the user enter, correct and file a customer's share movements in a modal dialog.
 * EditBevaegelse drives it: ObjToForm loads a movement into the controls, Felter takes a snapshot
 * of them for the checks, FormToObj writes them back, and ArkiverAktieBevaegelse files the result.
 * While the dialog is open the controls hold the state, and loaded_ is the snapshot that
 * IsModified compares them with. Changes of type, ISIN code, date or amounts work out the share
 * size and the settlement amount again. Aktier has to be set before loading, since the combo boxes
 * and the share lookups draw on it.
 */
#include "kursvang/ui/dialogs/ks_aktie.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/dialogs/ak_dialogs.h"
#include "kursvang/ui/dialogs/bevaegelse_redigering.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/msg_dlg.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace kursvang {

namespace {

// The captions are plain UTF-8 bytes, so they have to go through QString::fromUtf8; read as
// Latin-1 the Danish letters would be garbled.
constexpr const char* kCaptionNy = "Aktier - køb og salg m.v. (indsæt bevægelse)";
constexpr const char* kCaptionRet = "Aktier - køb og salg m.v. (rediger bevægelse)";

// Moves the widgets into one new panel, left-aligned by the trailing stretch. Because Qt disables
// children along with their parent, the callers can lock a whole row by disabling the returned
// panel.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets) {
        x->setParent(w);
        l->addWidget(x);
    }
    l->addStretch();
    return w;
}

// The edit is created without a parent; it gets one when row() or the form layout takes it in, so
// a field made here must be placed in the layout or it leaks.
TPBNumEdit* numEdit(int digits, int decimals) {
    auto* e = new TPBNumEdit;
    e->SetDigits(digits, decimals);
    e->Signed = false;
    e->ThousandSep = true;
    return e;
}

// A text the list lacks is appended and then selected, so a stored value outside the standard
// types is still shown and survives a save. An empty text that is not in the list gives index -1,
// which leaves nothing selected.
void selectText(QComboBox* combo, const QString& text) {
    int i = combo->findText(text);
    if (i < 0 && !text.isEmpty()) {
        combo->addItem(text);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

// The first movement (in date order) of a person, null when none.
const TBevagelse* foersteFor(const TAktie& a, TPersonNavn p) {
    return a.GetFoersteBevaegelse(p);
}

} // namespace

// Returns a reference to one function shared by the whole program, so assigning to it changes what
// every later call opens. It may also be set empty: openSaleInformation tests for that and then
// does nothing.
std::function<void(QWidget*, TAktie&, double, bool)>& TfKSAktie::SaleInformation() {
    static std::function<void(QWidget*, TAktie&, double, bool)> open =
        [](QWidget* owner, TAktie& share, double refDato, bool hovedAktionaer) {
            RunAkYdObl(owner, share, refDato, hovedAktionaer);
        };
    return open;
}

// With force the message is first reset under its name, and the text speaks of both share types in
// general; without it the text speaks of the type just chosen.
void TfKSAktie::ShowAktietypeNotice(bool force) {
    const std::string name = "TegningsretterFondsaktier";
    if (force)
        TDontTellMsgDlg::ResetMsg(name);
    const std::string subject =
        force ? "Aktietyperne for tegningsretter og fondsaktier kræver" : "Den valgte aktietype kræver";
    TDontTellMsgDlg::ShowMsg(name, "Tegningsretter og fondsaktier",
                             subject + " særlige hensyn, hvorfor der henvises til hjælpen for beskrivelse af "
                                       "korrekt indtastning (benyt hjælpeknappen nedenfor)",
                             kMsgDlgInformation, mbOK | mbHelp, 1313, mbOK, TMsgDlgPosition::MainFormCenter);
}

TfKSAktie::TfKSAktie(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fKSAktie"));
    setWindowTitle(QString::fromUtf8(kCaptionNy));
    HelpContext = 1417;
    setMinimumSize(437, 454);

    cbIsinkode = new QComboBox;
    cbIsinkode->setObjectName(QStringLiteral("cbIsinkode"));
    cbIsinnavn = new QComboBox;
    cbIsinnavn->setObjectName(QStringLiteral("cbIsinnavn"));
    // Typed text is not added to the lists; isinExit looks it up when the field is left and clears
    // it if no share matches.
    for (QComboBox* c : {cbIsinkode, cbIsinnavn}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        UpperCaseTyping(c->lineEdit());
    }
    cbIsinkode->setMinimumWidth(130);
    cbIsinnavn->setMinimumWidth(180);
    cbPerson = new QComboBox;
    cbPerson->setObjectName(QStringLiteral("cbPerson"));
    pbBilagsnr = new QLineEdit;
    pbBilagsnr->setObjectName(QStringLiteral("pbBilagsnr"));
    pbBilagsnr->setMaxLength(9);
    pbValKurs = numEdit(8, 5);
    pbValKurs->setObjectName(QStringLiteral("pbValKurs"));
    pbValuta = new QLineEdit;
    pbValuta->setObjectName(QStringLiteral("pbValuta"));
    // The currency follows from the share and is filled in by ObjToForm and isinExit, so the user
    // cannot type it.
    pbValuta->setEnabled(false);
    pbValuta->setMaximumWidth(50);
    dePDato = new TDateEd;
    dePDato->setObjectName(QStringLiteral("dePDato"));
    dePDato->AllowEmpty = true;
    dePDato->setMinimumWidth(95);
    pbTime = new QLineEdit;
    pbTime->setObjectName(QStringLiteral("pbTime"));
    // In the mask 9 is an optional digit and 0 a required one, so the first hour digit may be left
    // out while the minutes need both of theirs.
    pbTime->setInputMask(QStringLiteral("90:00"));
    pbTime->setMaximumWidth(60);
    cbHovedaktionaer = new QCheckBox(QStringLiteral("Hovedaktionær"));
    cbHovedaktionaer->setObjectName(QStringLiteral("cbHovedaktionaer"));
    cbAktietype = new QComboBox;
    cbAktietype->setObjectName(QStringLiteral("cbAktietype"));
    // One vector serves both type lists, which relies on FillPostTypeAktieList replacing its
    // contents; were they appended to, the share types would turn up among the movement types.
    std::vector<std::string> list;
    FillAktieTypeList(list);
    for (const auto& t : list)
        cbAktietype->addItem(QString::fromStdString(t));
    exStykStr = numEdit(4, 2);
    exStykStr->setObjectName(QStringLiteral("exStykStr"));
    cbBevType = new QComboBox;
    cbBevType->setObjectName(QStringLiteral("cbBevType"));
    FillPostTypeAktieList(list);
    for (const auto& t : list)
        cbBevType->addItem(QString::fromStdString(t));
    pbAntal = numEdit(7, 2);
    pbAntal->setObjectName(QStringLiteral("pbAntal"));
    bNomBelob = new QPushButton(QStringLiteral("..."));
    bNomBelob->setObjectName(QStringLiteral("bNomBelob"));
    bNomBelob->setFixedWidth(30);
    pbKurs = numEdit(8, 4);
    pbKurs->setObjectName(QStringLiteral("pbKurs"));
    pbOmkostninger = numEdit(12, 2);
    pbOmkostninger->setObjectName(QStringLiteral("pbOmkostninger"));
    pbSubtotal = numEdit(12, 2);
    pbSubtotal->setObjectName(QStringLiteral("pbSubtotal"));

    auto* form = new QFormLayout(pnlClient);
    panelIsinkode = row(pnlClient, {cbIsinkode, cbIsinnavn});
    panelPerson = row(pnlClient, {cbPerson});
    panelAktietype = row(pnlClient, {cbAktietype});
    panelStykStr = row(pnlClient, {exStykStr});
    // The settlement amount is calculated by opdaterSubtotal, so its panel is locked for good.
    auto* subtotalPanel = row(pnlClient, {pbSubtotal});
    subtotalPanel->setEnabled(false);
    form->addRow(QStringLiteral("ISIN-kode"), panelIsinkode);
    form->addRow(QStringLiteral("Ejer"), panelPerson);
    form->addRow(QStringLiteral("Bilagsnr."), pbBilagsnr);
    form->addRow(QStringLiteral("Valutakurs"), row(pnlClient, {pbValKurs, pbValuta}));
    form->addRow(QStringLiteral("Handelsdato / klokkeslæt\n(optionel)"), row(pnlClient, {dePDato, pbTime}));
    form->addRow(QString(), cbHovedaktionaer);
    form->addRow(QStringLiteral("Aktie&type\n(Ctrl+T)"), panelAktietype);
    form->addRow(QStringLiteral("Stykstørrelse"), panelStykStr);
    form->addRow(QStringLiteral("&Bevægelsestype\n(Ctrl+B)"), cbBevType);
    form->addRow(QStringLiteral("Antal stk."), row(pnlClient, {pbAntal, bNomBelob}));
    form->addRow(QStringLiteral("Kurs"), pbKurs);
    form->addRow(QStringLiteral("Omk. i DKK"), pbOmkostninger);
    form->addRow(QStringLiteral("Afregningsbeløb"), subtotalPanel);

    cbIsinkode->setToolTip(QString());
    // Help contexts of the fields.
    const std::pair<QWidget*, int> help[] = {
        {cbIsinkode, 1355},       {cbIsinnavn, 1355},  {cbPerson, 1338},  {pbBilagsnr, 1328},
        {pbValKurs, 1409},        {pbValuta, 1409},    {dePDato, 1332},   {pbTime, 14555},
        {cbHovedaktionaer, 1348}, {cbAktietype, 1313}, {exStykStr, 1396}, {cbBevType, 1326},
        {pbAntal, 1322},          {bNomBelob, 1050},   {pbKurs, 1360},    {pbOmkostninger, 1379}};
    for (const auto& [widget, context] : help)
        SetHelpContext(widget, context);

    // Shortcuts of this window only.
    auto* ctrlT = new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this);
    ctrlT->setContext(Qt::WindowShortcut);
    connect(ctrlT, &QShortcut::activated, this, [this] {
        // A split locks the share type panel, and the shortcut then does nothing.
        if (panelAktietype->isEnabled())
            cbAktietype->setFocus();
    });
    auto* ctrlB = new QShortcut(QKeySequence(QStringLiteral("Ctrl+B")), this);
    ctrlB->setContext(Qt::WindowShortcut);
    connect(ctrlB, &QShortcut::activated, this, [this] { cbBevType->setFocus(); });

    // The two security combo boxes follow each other.
    connect(cbIsinkode, &QComboBox::activated, this, [this](int i) {
        // activated is sent for a choice by the user and not for an index set by code, so updating
        // the other combo box here does not call back and forth.
        if (const TVaerdiPapir* s = SecurityOfItem(*cbIsinkode, i))
            SelectComboText(QString::fromStdString(TrimBoth(s->Navn)), cbIsinnavn);
    });
    connect(cbIsinnavn, &QComboBox::activated, this, [this](int i) {
        if (const TVaerdiPapir* s = SecurityOfItem(*cbIsinnavn, i))
            SelectComboText(QString::fromStdString(s->Fondskode), cbIsinkode);
    });
    // Qt does not support exceptions leaving a slot, so they are caught here and handed to
    // HandleException.
    connect(cbBevType, &QComboBox::activated, this, [this] {
        try {
            bevTypeChanged();
        } catch (...) {
            HandleException();
        }
    });
    // The notice concerns types other than the two ordinary ones. Loading a movement, or the type
    // that bevTypeChanged picks for a split, does not bring it up, since activated is sent for
    // user choices alone.
    connect(cbAktietype, &QComboBox::activated, this, [this] {
        const QString t = cbAktietype->currentText();
        if (t != QLatin1String("Aktie") && t != QStringLiteral("Næringsaktie"))
            ShowAktietypeNotice(false);
    });
    connect(bNomBelob, &QPushButton::clicked, this, [this] { openSaleInformation(); });
    connect(bNy, &QPushButton::clicked, this, [this] { newEntryClicked(); });

    // Field exits.
    Fields->Track(cbIsinkode, [this](QWidget* next) { isinExit(next); });
    Fields->Track(cbIsinnavn, [this](QWidget* next) { isinExit(next); });
    Fields->Track(pbTime, [this](QWidget*) { opdaterStykStr(); });
    Fields->Track(pbAntal, [this](QWidget*) {
        // The sale information opens by itself when the number was really changed, the type is a
        // sale (the button is enabled for nothing else) and the person's first movement lies
        // before 19 May 1993. A first movement on 18-05-1993 opens it; one on 19-05-1993 does not,
        // nor does one without a date.
        if (pbAntal->text() != antalAtEnter_ && bNomBelob->isEnabled()) {
            const TAktie* share = shareOfIsin();
            const auto* first =
                share ? foersteFor(*share, cbPerson->currentIndex() == 0 ? pPerson1 : pPerson2) : nullptr;
            if (first && first->Dato > 0 && first->Dato < EncodeDate(1993, 5, 19))
                openSaleInformation();
        }
        // Remembering the text that was just handled keeps a second exit without a change from
        // opening the sale information again.
        antalAtEnter_ = pbAntal->text();
        opdaterSubtotal();
    });
    for (TPBNumEdit* e : {pbKurs, pbOmkostninger, pbValKurs})
        Fields->Track(e, [this](QWidget*) { opdaterSubtotal(); });
    // The size is looked up by date, so it is updated after a bad date has had its chance to be
    // cleared on the way to Cancel.
    dePDato->BeforeExit = [this](TCustomDateCprEdit*, bool& doValidate) {
        ClearBadDateTowardsCancel(dePDato, doValidate);
        opdaterStykStr();
    };
    // The signal covers the whole application, hence the test for pbAntal. It records the text on
    // entry, which the exit rule above compares with. Using this as context ends the connection
    // with the dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == pbAntal)
            antalAtEnter_ = pbAntal->text();
    });
    // isinExit leaves the code unchecked when the user goes to Help; putting the focus back makes
    // sure the field is left again and its check gets to run.
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (isinLeftOpen_ && panelIsinkode->isEnabled())
            cbIsinkode->setFocus();
    });
}

// The cast is unchecked: BusinessObj must be a share movement or null, and callers have to allow
// for null.
TBevagelseAktie* TfKSAktie::movement() const {
    return static_cast<TBevagelseAktie*>(BusinessObj);
}

TAktie* TfKSAktie::shareOfIsin() const {
    // An existing movement is edited inside a copy of its share: the checks
    // and the figures shown read that copy, which holds the edit as it stands.
    if (Edited() && movement()) {
        auto* own = dynamic_cast<TAktie*>(movement()->Owner());
        // The copy counts only while its code is the one in the field; with another code the
        // search goes on among the customer's shares.
        if (own && own->Fondskode == TrimBoth(cbIsinkode->currentText().toStdString()))
            return own;
    }
    return customerShareOfIsin();
}

// Returns the first share whose code equals the trimmed text of the field, or null when there is
// no list or no match. The comparison is exact, which is why the field turns typing into upper
// case.
TAktie* TfKSAktie::customerShareOfIsin() const {
    if (!Aktier)
        return nullptr;
    const std::string isin = TrimBoth(cbIsinkode->currentText().toStdString());
    for (std::int32_t i = 0; i < Aktier->Count(); ++i)
        if (auto* a = Aktier->ItemAs<TAktie>(i); a && a->Fondskode == isin)
            return a;
    return nullptr;
}

TPostType TfKSAktie::postType() const {
    return static_cast<TPostType>(PostTypeToInt(cbBevType->currentText().toStdString()));
}

// Reads the controls as they stand into a plain value, so that checks and calculations need no
// widgets. A person index of -1 (nothing selected) counts as the first person.
TAktieBevFelter TfKSAktie::Felter() const {
    TAktieBevFelter f;
    f.Person = cbPerson->currentIndex() <= 0 ? 0 : 1;
    f.BilagNr = pbBilagsnr->text().toStdString();
    f.ValutaKode = pbValuta->text().toStdString();
    f.ValutaKurs = pbValKurs->Value();
    // An empty date field is passed on as an empty string, so that leftovers of the field's mask
    // are not taken for a date.
    f.DatoText = dePDato->IsEmpty() ? std::string() : dePDato->text().toStdString();
    f.TimeText = pbTime->displayText().toStdString();
    f.HovedAktionaer = cbHovedaktionaer->isChecked();
    f.BevType = cbBevType->currentText().toStdString();
    f.AktieType = cbAktietype->currentText().toStdString();
    f.StykStr = exStykStr->Value();
    f.Antal = pbAntal->Value();
    f.Kurs = pbKurs->Value();
    f.Omkostninger = pbOmkostninger->Value();
    return f;
}

// Fills the controls from the movement. The order matters: the combo boxes come first, then the
// values, then bevTypeChanged, which reads those values, and last the snapshot in loaded_. Taken
// any earlier, the snapshot would miss what bevTypeChanged sets, and an untouched movement would
// look edited.
void TfKSAktie::ObjToForm(TBusinessObj* obj) {
    auto* b = static_cast<TBevagelseAktie*>(obj);
    auto* owner = dynamic_cast<TAktie*>(b->Owner());
    TKunde* kunde = GetKunde();
    // An existing movement stays with its share, so the code is locked while editing, and so is
    // the button that goes on to another new movement.
    panelIsinkode->setEnabled(!EditMode);
    bNy->setEnabled(!EditMode);
    if (!EditMode)
        NewEntry = false;
    modifiedCleared_ = false;
    isinLeftOpen_ = false;

    std::vector<const TVaerdiPapir*> securities;
    if (Aktier)
        for (std::int32_t i = 0; i < Aktier->Count(); ++i)
            if (auto* a = Aktier->ItemAs<TAktie>(i))
                securities.push_back(a);
    FillVaerdiPapirCombos(*cbIsinkode, *cbIsinnavn, securities,
                          owner ? QString::fromStdString(owner->Fondskode) : QString());
    cbPerson->clear();
    int person = 0;
    if (kunde) {
        std::vector<std::string> names;
        kunde->GetKundeNavne(names);
        for (const auto& n : names)
            cbPerson->addItem(QString::fromStdString(n));
        // An existing movement shows its own person; a new one starts with the person chosen for
        // the customer.
        person = EditMode ? (b->Person == pPerson1 ? 0 : 1) : (kunde->PersonValgt == 0 ? 0 : 1);
        panelPerson->setEnabled(kunde->CivilTilstand != 1);
    }
    // Keeps the index within the list: person 1 with a single name gives 0, and an empty list
    // gives -1, meaning no selection.
    cbPerson->setCurrentIndex(std::min(person, cbPerson->count() - 1));

    const TAktieBevFelter f = FelterFraBevaegelse(*b, cbPerson->currentIndex() <= 0 ? 0 : 1);
    pbBilagsnr->setText(QString::fromStdString(f.BilagNr));
    pbValuta->setText(QString::fromStdString(f.ValutaKode));
    pbValKurs->SetValue(f.ValutaKurs);
    // Danish kroner need no exchange rate, so the field is closed for them.
    pbValKurs->setEnabled(f.ValutaKode != "DKK");
    if (b->Dato > 0)
        dePDato->SetDate(DateOf(b->Dato));
    else
        dePDato->clear();
    pbTime->setText(QString::fromStdString(f.TimeText));
    SetCBCheckedWithoutEvent(cbHovedaktionaer, f.HovedAktionaer);
    // This property has no control of its own; it is kept here and handed back in FormToObj, so
    // that an edit does not lose it.
    udenKorrektion_ = UdenKorrektion(*b);
    selectText(cbBevType, QString::fromStdString(f.BevType));
    pbAntal->SetValue(f.Antal);
    pbKurs->SetValue(f.Kurs);
    pbOmkostninger->SetValue(f.Omkostninger);
    exStykStr->SetValue(f.StykStr);
    selectText(cbAktietype, QString::fromStdString(f.AktieType));
    // Setting the index from code sends no activated signal, so the rules for the type have to be
    // run by hand.
    bevTypeChanged();
    // The date and person from before the edit are kept on the movement itself, as the fields are
    // about to change.
    b->OrgDato = b->Dato;
    b->OrgPerson = static_cast<std::uint8_t>(cbPerson->currentIndex() <= 0 ? 0 : 1);
    // A disabled widget cannot take the focus, so the next field gets it when the owner is locked.
    if (panelPerson->isEnabled())
        cbPerson->setFocus();
    else
        pbBilagsnr->setFocus();
    opdaterSubtotal();
    loaded_ = Felter();
    antalAtEnter_ = pbAntal->text();
}

// Opens and locks fields to suit the movement type. Being read-only also serves as the mark that
// the previous type was a split, so that flag must be read before it is reset.
void TfKSAktie::bevTypeChanged() {
    const TPostType type = postType();
    bNomBelob->setEnabled(type == ptSalg);
    auto* b = movement();
    if (type == ptAktiesplit) {
        // A split has a fixed share type and neither number, price nor costs; what remains to be
        // entered is the new share size.
        selectText(cbAktietype, QStringLiteral("Fondsaktie, tildelt"));
        panelAktietype->setEnabled(false);
        panelStykStr->setEnabled(true);
        for (TPBNumEdit* e : {pbAntal, pbKurs, pbOmkostninger, pbSubtotal}) {
            e->clear();
            e->setReadOnly(true);
        }
    } else {
        // Coming from a split the fields come back with the movement's values;
        // otherwise what the user typed stays.
        if (pbAntal->isReadOnly() && b) {
            // The number field takes no sign, so the movement's own sign is dropped here: a stored
            // -100 is shown as 100.
            pbAntal->SetValue(std::fabs(b->Antal));
            pbKurs->SetValue(b->Kurs);
            pbOmkostninger->SetValue(b->TransOmk);
        }
        for (TPBNumEdit* e : {pbAntal, pbKurs, pbOmkostninger, pbSubtotal})
            e->setReadOnly(false);
        // A locked share type was set by a split and not chosen by the user, so it goes back to
        // the ordinary one.
        if (!panelAktietype->isEnabled()) {
            panelAktietype->setEnabled(true);
            selectText(cbAktietype, QStringLiteral("Aktie"));
        }
        // The share decides from type and date whether the size may still be typed; with no share
        // found there is nothing to go by and the field is open. The date is the one in the
        // fields, not the movement's stored one.
        const TAktie* share = shareOfIsin();
        const double dato = DatoTid(Felter().DatoText, Felter().TimeText);
        if (share) {
            panelStykStr->setEnabled(!share->IsDatoEfterFoersteBevaegelse(type, dato));
        } else {
            panelStykStr->setEnabled(true);
        }
        if (share && !cbIsinkode->currentText().trimmed().isEmpty())
            exStykStr->SetValue(share->GetStykStr(cbPerson->currentIndex() <= 0 ? pPerson1 : pPerson2,
                                                  exStykStr->Value(), dato));
    }
    opdaterSubtotal();
}

// Looks up the share size for the date and person in the fields. What is typed stays as it is when
// there is no share, no customer, no movement for the customer's chosen person, or no date.
void TfKSAktie::opdaterStykStr() {
    const TAktie* share = shareOfIsin();
    TKunde* kunde = GetKunde();
    if (!share || !kunde || share->CountBevaegelserPerson(kunde->PersonValgtNavn()) == 0)
        return;
    const TAktieBevFelter f = Felter();
    const double dato = DatoTid(f.DatoText, f.TimeText);
    if (dato != 0)
        exStykStr->SetValue(share->GetStykStr(f.Person == 0 ? pPerson1 : pPerson2, exStykStr->Value(), dato));
}

void TfKSAktie::opdaterSubtotal() {
    const TAktieBevFelter f = Felter();
    const TPostType type = postType();
    // A split settles no money, so the field is left blank rather than showing a zero.
    if (type == ptAktiesplit) {
        pbSubtotal->clear();
        return;
    }
    pbSubtotal->SetValue(Afregningsbeloeb(type, f.Antal, f.ValutaKurs, f.Kurs, f.Omkostninger));
}

// Runs when either security combo box is left, and settles which share the movement belongs to. On
// the way to Cancel or Help nothing is looked up, so a half-typed code does not stop the user.
void TfKSAktie::isinExit(QWidget* next) {
    if (next == btnCancel || next == btnHelp) {
        isinLeftOpen_ = true;
        return;
    }
    isinLeftOpen_ = false;
    SelectComboText(cbIsinkode->currentText().trimmed(), cbIsinkode);
    if (TAktie* share = shareOfIsin()) {
        // A new movement has to follow the chosen share, or the checks and its later handling
        // would refer to the share it was created on.
        if (movement() && movement()->Owner() != share)
            movement()->SetOwner(share);
        pbValuta->setText(QString::fromStdString(share->GetValutaKode()));
        SelectComboText(QString::fromStdString(TrimBoth(share->Navn)), cbIsinnavn);
    } else {
        cbIsinkode->setCurrentIndex(-1);
        cbIsinkode->setEditText(QString());
        cbIsinnavn->setCurrentIndex(-1);
        cbIsinnavn->setEditText(QString());
        isinLeftOpen_ = true;
        // The user is held in the field until the code matches, but without a next widget the
        // focus is left alone.
        if (next)
            cbIsinkode->setFocus();
    }
    opdaterStykStr();
}

void TfKSAktie::openSaleInformation() {
    TAktie* share = shareOfIsin();
    // The sale information belongs to the customer's share, whatever the
    // movement's edit comes to: its dialog works on a copy of its own and
    // applies the accepted information to the customer's share in one step.
    TAktie* customerShare = customerShareOfIsin();
    TKunde* kunde = GetKunde();
    if (!share || !customerShare || !kunde || !SaleInformation())
        return;
    const TAktieBevFelter f = Felter();
    const double entered = StrToDateDef(f.DatoText, 0);
    const auto* first = foersteFor(*share, f.Person == 0 ? pPerson1 : pPerson2);
    const double firstDato = first ? DateOf(first->Dato) : 0;
    // The reference date is the earlier of the two. With a first movement on 10 May and 3 May
    // entered it is 3 May; if either date is missing it counts as 0 and the result is 0.
    const double ref = firstDato >= entered ? entered : firstDato;
    // Whether the owner counts as principal shareholder is read from the person's last movement;
    // with none the answer is no.
    const auto* last =
        static_cast<const TBevagelseAktie*>(share->GetSidsteBevaegelse(kunde->PersonValgtNavn()));
    SaleInformation()(this, *customerShare, ref, last && last->HovedAktienar == asHovedAktienar);
    // The copy the movement is edited in shows the share as it now stands.
    if (share != customerShare)
        share->Kurs190593 = customerShare->Kurs190593;
}

// Tells whether date or time differ from the movement's. Dates are compared as parsed values, so
// the way they are written does not matter, while the time is compared as text: a movement at
// 14:05 matches only "14:05". Without a movement the answer is yes.
bool TfKSAktie::datoAendret() const {
    const auto* b = movement();
    if (!b)
        return true;
    const TAktieBevFelter f = Felter();
    const std::string dato = b->Dato > 0 ? FormatDateTimeStr("dd/mm/yyyy", b->Dato) : std::string();
    const std::string tid = b->Dato > 0 ? FormatDateTimeStr("hh:nn", b->Dato) : std::string("00:00");
    return StrToDateDef(f.DatoText, 0) != StrToDateDef(dato, 0) || f.TimeText != tid;
}

// Checks the fields without touching the movement, so a refusal leaves nothing to undo. The focus
// is moved for errors in time and exchange rate; for others it stays where it was.
bool TfKSAktie::checkAndReport() {
    const auto fejl = CheckBevaegelse(Felter(), shareOfIsin(), !EditMode || NewEntry, datoAendret());
    if (!fejl)
        return true;
    CenteredMessage(this, fejl->Tekst, MsgDlgType::Error, fejl->Knapper, fejl->HelpContext);
    if (fejl->Felt == TAktieBevFelt::Tid)
        pbTime->setFocus();
    else if (fejl->Felt == TAktieBevFelt::ValutaKurs)
        pbValKurs->setFocus();
    return false;
}

bool TfKSAktie::OkAllowed() {
    if (cbIsinkode->currentText().trimmed().isEmpty()) {
        CenteredMessage(this, "Der er indtastet en tom ISIN-kode. Denne skal angives for at komme videre.",
                        MsgDlgType::Error, mbOK | mbCancel);
        cbIsinkode->setFocus();
        return false;
    }
    // An empty date is let through here, since the field allows it; whether the movement can do
    // without one is left to checkAndReport.
    if (!dePDato->IsEmpty() && !dePDato->CheckDate())
        return false;
    return checkAndReport();
}

void TfKSAktie::CancelClicked() {
    // With this flag IsModified answers no, so a new movement can be cancelled without a question
    // about unsaved changes.
    if (!EditMode)
        modifiedCleared_ = true;
    NewEntry = false;
}

void TfKSAktie::newEntryClicked() {
    try {
        // The focused field must be committed before the checks, as its exit rule may still change
        // the fields they read.
        Fields->CommitFocused(bNy);
        if (!OkAllowed())
            return;
        CloseForNewEntry();
    } catch (...) {
        HandleException();
    }
}

// Compares the fields with the snapshot from loading, not with the movement, so values that
// loading derived do not count as changes. Dates are compared as parsed values. A new ISIN code
// alone does not count, since the snapshot does not hold it.
bool TfKSAktie::IsModified() {
    if (modifiedCleared_)
        return false;
    const TAktieBevFelter f = Felter();
    return f.Person != loaded_.Person || f.BilagNr != loaded_.BilagNr || f.ValutaKurs != loaded_.ValutaKurs ||
           StrToDateDef(f.DatoText, 0) != StrToDateDef(loaded_.DatoText, 0) ||
           f.TimeText != loaded_.TimeText || f.HovedAktionaer != loaded_.HovedAktionaer ||
           f.BevType != loaded_.BevType || f.AktieType != loaded_.AktieType || f.StykStr != loaded_.StykStr ||
           f.Antal != loaded_.Antal || f.Kurs != loaded_.Kurs || f.Omkostninger != loaded_.Omkostninger;
}

// Takes the user to the field a validation code belongs to; a code for another field leaves the
// focus where it is.
void TfKSAktie::FocusField(std::int32_t code) {
    switch (FeltOfValideringsKode(code)) {
    case TAktieBevFelt::Dato:
        dePDato->setFocus();
        break;
    case TAktieBevFelt::BevType:
        cbBevType->setFocus();
        break;
    case TAktieBevFelt::AktieType:
        cbAktietype->setFocus();
        break;
    case TAktieBevFelt::Kurs:
        pbKurs->setFocus();
        break;
    case TAktieBevFelt::Antal:
        pbAntal->setFocus();
        break;
    case TAktieBevFelt::StykStr:
        exStykStr->setFocus();
        break;
    default:
        break;
    }
}

void TfKSAktie::FormToObj(TBusinessObj* obj) {
    // EditBevaegelse needs the code after the dialog has closed, to file the movement under the
    // right share.
    ChosenIsin = cbIsinkode->currentText().trimmed();
    FelterTilBevaegelse(Felter(), udenKorrektion_, *static_cast<TBevagelseAktie*>(obj));
}

// On entry movement is the one to edit, or null for a new one. On return it is the movement last
// filed, or null when none was, so callers should not count on keeping the pointer after a
// cancelled edit.
bool TfKSAktie::EditBevaegelse(QWidget* parent, TBevagelseAktie*& movement, TBusinessObjList& aktier,
                               TAktie& owner) {
    TfKSAktie dlg(parent);
    dlg.Aktier = &aktier;
    TKunde* kunde = FindKunde(&owner);
    TBevagelseAktie* original = movement;
    // Cleared at once, so that every way out without filing returns null.
    movement = nullptr;
    if (original) {
        // An existing movement is edited on a copy of its share, so a
        // cancelled or refused edit leaves the customer as it was; the
        // accepted edit is applied and filed here, in one step.
        const TBevaegelsesRedigering redigering(*original);
        dlg.EditMode = true;
        dlg.EditKeptCopy(redigering.Kandidat(), TBevaegelsesRedigering::KopiTilstand, 1, 0);
        dlg.setWindowTitle(QString::fromUtf8(kCaptionRet));
        const int result = RunModal(dlg);
        if (result != mrOk && result != mrRetry)
            return false;
        dlg.ApplyEdit(*original);
        // The original already exists with the customer, so there is no new movement to hand over
        // and this stays empty.
        std::unique_ptr<TBevagelse> none;
        const TArkiveretAktieBev filed =
            ArkiverAktieBevaegelse(kunde, dlg.ChosenIsin.toStdString(), original, none);
        if (!filed.Aktie)
            return false;
        movement = filed.Bevaegelse;
        return true;
    }
    // fresh owns the new movement until it is filed, and current merely points into it. Both have
    // to be renewed together.
    std::unique_ptr<TBevagelse> fresh = owner.CreateBevaegelse();
    auto* current = static_cast<TBevagelseAktie*>(fresh.get());
    bool accepted = false;
    dlg.Edit(current, 1, 0);
    dlg.setWindowTitle(QString::fromUtf8(kCaptionNy));
    int result = RunModal(dlg);
    // mrRetry means file this one and go on with another. If the first is filed that way and the
    // second cancelled, the loop ends with accepted still true and movement pointing at the first.
    while (result == mrOk || result == mrRetry) {
        // The dialog only edits the movement; the accepted one is filed here, in one step.
        const TArkiveretAktieBev filed =
            ArkiverAktieBevaegelse(kunde, dlg.ChosenIsin.toStdString(), current, fresh);
        TAktie* target = filed.Aktie;
        if (target) {
            movement = filed.Bevaegelse;
            accepted = true;
        }
        if (result == mrOk || !target)
            break;
        // The next movement is created on the share just filed under, so the user goes on with the
        // same ISIN code.
        fresh = target->CreateBevaegelse();
        current = static_cast<TBevagelseAktie*>(fresh.get());
        dlg.Edit(current, 1, 0);
        dlg.setWindowTitle(QString::fromUtf8(kCaptionNy));
        result = RunModal(dlg);
    }
    return accepted;
}

} // namespace kursvang
