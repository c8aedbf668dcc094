/*
 * Holds the part of the security form that shares and bonds have in common: the controls, their
 * signals, loading and reading of common fields, and the track of whether anything was changed. A
 * derived dialog builds the rows with StartForm, AddPgf19Rows and AddPrincipRow, sets the three
 * pointers to its business controls, and supplies the rules through opdaterPrincipper. Loading
 * ends with FinishLoading, which runs those rules and records a snapshot for IsModified. Leaving
 * the code or name field runs isinExit, which may fill the form from a price record or close it in
 * favour of another security.
 */
#include "kursvang/ui/dialogs/papir_stam.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/ui/dialogs/obligat_stam_rules.h"
#include "kursvang/ui/dialogs/papir_stam_fields.h"
#include "kursvang/ui/dialogs/papir_stam_rules.h"
#include "kursvang/ui/forms/field_tracker.h"
#include "kursvang/ui/forms/form_binding.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>
#include <cstdint>

namespace kursvang {

namespace {

// The fields both kinds show as stored, by their names in the securities' table: the listing, and each
// person's principle as a pair of buttons (realisation 0, mark-to-market 1; with neither checked the
// principle stays as it was). The other common fields are worked out both ways by hand.
std::array<form::Flag<TVaerdiPapir>, 1> noteretFlag(const TfPapirStam& d) {
    // LoadNoteret and ReadKodeNavn both go through this pair, so showing and storing cannot come
    // to differ.
    constexpr auto noteret = felt::Member<TVaerdiPapir, bool>(TVaerdiPapir::Felter(), "Noteret");
    return {{{noteret, d.cbNoteret}}};
}

std::array<form::Choice<TVaerdiPapir, std::uint8_t, 2>, 2> principValg(const TfPapirStam& d) {
    using P = TVaerdiPapir;
    constexpr auto p1 = felt::Member<P, std::uint8_t>(P::Felter(), "BeregningsPrincipP1");
    constexpr auto p2 = felt::Member<P, std::uint8_t>(P::Felter(), "BeregningsPrincipP2");
    return {{{p1, {{{d.rbP1Realisationsprincip, 0}, {d.rbP1Lagerprincip, 1}}}},
             {p2, {{{d.rbP2Realisationsprincip, 0}, {d.rbP2Lagerprincip, 1}}}}}};
}

// Typed text does not become an entry when Return is pressed, so every entry is one that
// LoadKodeNavnCombos added together with its TPosPapir data.
QComboBox* papirCombo(const char* name, int maxLength) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(260);
    c->lineEdit()->setMaxLength(maxLength);
    ReturnReachesWindow(c);
    return c;
}

// The date may be empty, because a security without a §19 period has none.
TDateEd* datoFelt(const char* name) {
    auto* e = new TDateEd;
    e->setObjectName(QString::fromLatin1(name));
    e->AllowEmpty = true;
    return e;
}

// The mask admits up to four digits and none is required, so a blank year is possible and is
// stored as 0.
QLineEdit* aarFelt(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setInputMask(QStringLiteral("0000"));
    e->setMaximumWidth(60);
    return e;
}

// Gives the rules an empty text for an empty date, whatever the field itself returns then.
std::string dateText(const TDateEd* e) {
    return e->IsEmpty() ? std::string() : e->text().toStdString();
}

// The text wraps, so its height depends on the width; fitToTexts takes that into account.
QLabel* skiftLabel() {
    auto* l = new QLabel(QStringLiteral("Angiv første indkomstår for anvendelse af lagerprincip"));
    l->setWordWrap(true);
    return l;
}

} // namespace

// Creates and connects the shared controls but places none of them in the form; the derived
// constructor does that. The rules must not run before it has set the business pointers. The name
// prisFil is kept for reading price records later.
TfPapirStam::TfPapirStam(QWidget* parent, const QString& pgf19Caption, const char* prisFil)
    : TfFrrDlg(parent)
    , prisFil_(prisFil) {
    pnNy->hide();

    cbIsinkode = papirCombo("cbIsinkode", 12);
    cbNavn = papirCombo("cbNavn", 30);
    NoItemCompletion(cbNavn);
    UpperCaseTyping(cbIsinkode->lineEdit());
    cbNoteret = StamBox(QStringLiteral("Noteret"), "cbNoteret");
    cbInvBevis = StamBox(QStringLiteral("Investeringsbevis"), "cbInvBevis");
    labIndb = new QLabel(QStringLiteral("Indberettet til SKAT"));
    cbIndbTilSkatP1 = StamBox(QStringLiteral("for person 1"), "cbIndbTilSkatP1");
    cbIndbTilSkatP2 = StamBox(QStringLiteral("for person 2"), "cbIndbTilSkatP2");
    cbPgf19 = StamBox(pgf19Caption, "cbPgf19");
    labPgf19Heading_ = new QLabel(QStringLiteral("Angiv §19-selskabets/-foreningens indkomstår"));
    labFra_ = new QLabel(QStringLiteral("Fra"));
    labTil_ = new QLabel(QStringLiteral("Til"));
    deFra = datoFelt("deFra");
    deTil = datoFelt("deTil");
    // The user types the start date only; the end date is filled in for display.
    deTil->setReadOnly(true);
    labKurser_ = new QLabel(QStringLiteral(
        "Hvis §19-selskabets/-foreningens indkomstår er forskelligt fra skatteydernes indkomstår, så angiv "
        "§19-selskabets/foreningens ultimo kurser"));
    labKurser_->setWordWrap(true);
    bKurser = new QPushButton(QStringLiteral("&Kurser"));
    bKurser->setObjectName(QStringLiteral("bKurser"));
    labPerson1 = new QLabel(QStringLiteral("Person 1"));
    labPerson2 = new QLabel(QStringLiteral("Person 2"));
    // One parent for each person's buttons, so that AddPrincipRow can stack them and a dialog can
    // hide the second person's in one go.
    p1Group_ = new QWidget;
    p2Group_ = new QWidget;
    rbP1Lagerprincip = StamRadio(QStringLiteral("Lagerprincip"), "rbP1Lagerprincip", p1Group_);
    rbP1Realisationsprincip =
        StamRadio(QStringLiteral("Realisationsprincip"), "rbP1Realisationsprincip", p1Group_);
    rbP2Lagerprincip = StamRadio(QStringLiteral("Lagerprincip"), "rbP2Lagerprincip", p2Group_);
    rbP2Realisationsprincip =
        StamRadio(QStringLiteral("Realisationsprincip"), "rbP2Realisationsprincip", p2Group_);
    cbBerprincipSkiftP1 = StamBox(QStringLiteral("Skift til lagerprincip"), "cbBerprincipSkiftP1");
    cbBerprincipSkiftP2 = StamBox(QStringLiteral("Skift til lagerprincip"), "cbBerprincipSkiftP2");
    labSkiftP1_ = skiftLabel();
    labSkiftP2_ = skiftLabel();
    pbBerprincipSkiftP1 = aarFelt("pbBerprincipSkiftP1");
    pbBerprincipSkiftP2 = aarFelt("pbBerprincipSkiftP2");
    cbValuta = new QComboBox;
    cbValuta->setObjectName(QStringLiteral("cbValuta"));
    cbValuta->setEditable(true);
    cbValuta->setInsertPolicy(QComboBox::NoInsert);
    cbUndergruppe = new QComboBox;
    cbUndergruppe->setObjectName(QStringLiteral("cbUndergruppe"));

    // A person's two principle buttons exclude each other only when clicked:
    // the rules may leave both clear.
    auto pair = [this](QRadioButton* clicked, QRadioButton* other) {
        // The state is set by hand on both buttons: clicking a checked button again must not clear
        // it, and the other one must go out. The rules run after that, so they see the finished
        // pair.
        connect(clicked, &QAbstractButton::clicked, this, [this, clicked, other] {
            clicked->setChecked(true);
            other->setChecked(false);
            modified_ = true;
            opdaterPrincipper(true);
            // Only the first person's realisation button leads to this call, and only after the
            // rules have run.
            if (clicked == rbP1Realisationsprincip)
                realisationValgt();
        });
    };
    pair(rbP1Lagerprincip, rbP1Realisationsprincip);
    pair(rbP1Realisationsprincip, rbP1Lagerprincip);
    pair(rbP2Lagerprincip, rbP2Realisationsprincip);
    pair(rbP2Realisationsprincip, rbP2Lagerprincip);
    connect(cbBerprincipSkiftP1, &QAbstractButton::clicked, this,
            [this] { skiftClicked(cbBerprincipSkiftP1, pbBerprincipSkiftP1); });
    connect(cbBerprincipSkiftP2, &QAbstractButton::clicked, this,
            [this] { skiftClicked(cbBerprincipSkiftP2, pbBerprincipSkiftP2); });
    // Leaving for Cancel or Help looks nothing up.
    Fields->Track(cbIsinkode, [this](QWidget* next) {
        if (next != btnCancel && next != btnHelp)
            isinExit(false);
    });
    // The same exit as for the code field, except that the security is looked up by its name.
    Fields->Track(cbNavn, [this](QWidget* next) {
        if (next != btnCancel && next != btnHelp)
            isinExit(true);
    });
    BindValutaCombo(cbValuta, Fields);
    // The security and the price database are passed as functions, because neither is known yet
    // while the constructor runs.
    fraField_ = new TPgf19FraField(
        this, deFra, deTil, Fields, [this] { return security(); },
        [this] { return prisDatabase().Active(); });
    connect(bKurser, &QPushButton::clicked, this, [this] {
        try {
            kurserClicked();
        } catch (...) {
            HandleException();
        }
    });
    // Each change of selection in either combo compares both of them with the security again.
    connect(cbIsinkode, &QComboBox::currentIndexChanged, this, [this] { colours(); });
    connect(cbNavn, &QComboBox::currentIndexChanged, this, [this] { colours(); });
}

// Labels and other widgets that are no buttons report Checked as false, so one struct serves all
// of them. The widget must exist.
TCtl TfPapirStam::ctl(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return {w->isEnabled(), b && b->isChecked()};
}

// Signals are held back while the box is set, so writing the rules' result does not look like a
// change made elsewhere. For a label only the enabling applies.
void TfPapirStam::put(QWidget* w, const TCtl& c) {
    w->setEnabled(c.Enabled);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QSignalBlocker block(b);
        b->setChecked(c.Checked);
    }
}

void TfPapirStam::put(QLineEdit* e, const TTextCtl& c) {
    e->setEnabled(c.Enabled);
    // An unchanged text stays, and with it the cursor.
    if (e->text() != QString::fromStdString(c.Text))
        e->setText(QString::fromStdString(c.Text));
}

// The derived part is already destroyed here, so an exit rule that reached opdaterPrincipper would
// find no override left.
TfPapirStam::~TfPapirStam() {
    // The exit rules need the whole dialog: the focus that leaves as the
    // window goes runs none of them.
    disconnect(qApp, nullptr, Fields, nullptr);
}

void TfPapirStam::TraceAccepted(const TVaerdiPapir& security) {
    if (!UiTraceOn())
        return;
    // Every value other than 1 is written as the realisation principle.
    auto princip = [](std::uint8_t p) {
        return p == 1 ? QStringLiteral("Lagerprincip") : QStringLiteral("Realisationsprincip");
    };
    UiTrace(QStringLiteral("papir %1 ; %2 ; %3 ; %4 ; %5")
                .arg(QString::fromStdString(security.Fondskode), QString::fromStdString(security.Navn),
                     security.Noteret ? QStringLiteral("noteret") : QStringLiteral("unoteret"),
                     princip(security.BeregningsPrincipP1), princip(security.BeregningsPrincipP2)));
}

// The size is remembered apart from the minimum, because fitToTexts raises the minimum and has to
// start from the designed size again at each load.
void TfPapirStam::SetDesignSize(int width, int height) {
    designSize_ = QSize(width, height);
    setMinimumSize(designSize_);
}

// An unchecked cast, null while nothing is attached. Slots can run that early, so callers test the
// result.
TVaerdiPapir* TfPapirStam::security() const {
    return static_cast<TVaerdiPapir*>(BusinessObj);
}

// The margins are zero so that the widgets line up with fields that stand alone in their row. With
// packLeft a stretch at the end takes the spare width instead of the widgets.
QWidget* TfPapirStam::Row(std::initializer_list<QWidget*> widgets, bool packLeft) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : widgets)
        l->addWidget(c);
    if (packLeft)
        l->addStretch();
    return w;
}

// Call it first and once. It gives pnlClient the form layout that fitToTexts looks for afterwards.
QFormLayout* TfPapirStam::StartForm() {
    auto* form = new QFormLayout(pnlClient);
    form->addRow(QStringLiteral("ISIN-kode"), cbIsinkode);
    form->addRow(QStringLiteral("Navn"), cbNavn);
    return form;
}

void TfPapirStam::AddPgf19Rows(QFormLayout* form, bool packLeft) {
    form->addRow(QString(), cbPgf19);
    // Added without a label, so the heading spans both columns.
    form->addRow(labPgf19Heading_);
    form->addRow(QString(), Row({labFra_, deFra, labTil_, deTil}, packLeft));
    form->addRow(labKurser_, bKurser);
}

// Builds one column for each person. The widgets passed in stand to the right of the
// mark-to-market buttons and may be null, in which case the button stands alone.
void TfPapirStam::AddPrincipRow(QFormLayout* form, QWidget* besideLagerP1, QWidget* besideLagerP2) {
    for (auto [group, lager, beside, real] :
         {std::tuple{p1Group_, rbP1Lagerprincip, besideLagerP1, rbP1Realisationsprincip},
          std::tuple{p2Group_, rbP2Lagerprincip, besideLagerP2, rbP2Realisationsprincip}}) {
        auto* l = new QVBoxLayout(group);
        l->setContentsMargins(0, 0, 0, 0);
        if (beside)
            l->addWidget(Row({lager, beside}, true));
        else
            l->addWidget(lager);
        l->addWidget(real);
    }
    auto* principles = new QWidget;
    // A shared grid keeps the two persons' headings, buttons, switch boxes, labels and years level
    // with each other, even when one column needs more height.
    auto* pg = new QGridLayout(principles);
    pg->setContentsMargins(0, 0, 0, 0);
    pg->addWidget(labPerson1, 0, 0);
    pg->addWidget(labPerson2, 0, 1);
    pg->addWidget(p1Group_, 1, 0);
    pg->addWidget(p2Group_, 1, 1);
    pg->addWidget(cbBerprincipSkiftP1, 2, 0);
    pg->addWidget(cbBerprincipSkiftP2, 2, 1);
    pg->addWidget(labSkiftP1_, 3, 0);
    pg->addWidget(labSkiftP2_, 3, 1);
    pg->addWidget(pbBerprincipSkiftP1, 4, 0);
    pg->addWidget(pbBerprincipSkiftP2, 4, 1);
    form->addRow(QStringLiteral("Beregningsprincip\n(skattemæssigt)"), principles);
}

// Ticking the box shows the message and proposes a year; unticking goes straight to the rules.
void TfPapirStam::skiftClicked(QCheckBox* box, QLineEdit* year) {
    try {
        if (box->isEnabled() && box->isChecked()) {
            skiftValgt();
            // The proposed year goes into an empty field only, so a year already typed stays.
            if (year->text().trimmed().isEmpty())
                year->setText(QStringLiteral("2016"));
        }
        // Runs after the year is in place, so the rules see the box and the year together.
        opdaterPrincipper(true);
    } catch (...) {
        HandleException();
    }
}

void TfPapirStam::kurserClicked() {
    TVaerdiPapir* p = security();
    // The §19 prices are not part of the snapshot, so a change to them has to be recorded in
    // modified_.
    if (p && RunPgf19Kurser(this, *p, deTil))
        modified_ = true;
}

// Marks a mismatch crosswise: an entry with another code tints the name combo, and an entry with
// another name tints the code combo. Without a selected entry, index -1, that side causes no tint.
void TfPapirStam::colours() {
    const TVaerdiPapir* p = security();
    // The combos also send their signal before a security is attached, and there is nothing to
    // compare with then.
    if (!p)
        return;
    const TPosPapir code = EntryOfItem(*cbIsinkode, cbIsinkode->currentIndex());
    const TPosPapir name = EntryOfItem(*cbNavn, cbNavn->currentIndex());
    TintAndenPapir(cbNavn, cbIsinkode->currentIndex() >= 0 && code.Code != p->Fondskode);
    TintAndenPapir(cbIsinkode, cbNavn->currentIndex() >= 0 && name.Navn != p->Navn);
}

// Fills both combos with the price database's entries first and the customer's own securities
// after them. The function iDatabasen tells which codes the database already covers, so those are
// not listed twice. The selection is made at the end, when the entries exist.
void TfPapirStam::LoadKodeNavnCombos(const TVaerdiPapir& p, const std::vector<TAutoKurser::ListEntry>& koder,
                                     const std::vector<TAutoKurser::ListEntry>& navne,
                                     const std::function<bool(const std::string& code)>& iDatabasen) {
    cbIsinkode->clear();
    cbNavn->clear();
    for (const auto& e : koder)
        cbIsinkode->addItem(QString::fromStdString(e.Text), QVariant::fromValue(e.Entry));
    for (const auto& e : navne)
        cbNavn->addItem(QString::fromStdString(e.Text), QVariant::fromValue(e.Entry));
    std::vector<const TVaerdiPapir*> securities;
    if (List)
        for (std::int32_t i = 0; i < List->Count(); ++i)
            if (auto* s = List->ItemAs<TVaerdiPapir>(i)) {
                // Collected before the test below, because the currency combo is to know the
                // currencies of all the customer's securities, also those found in the database.
                securities.push_back(s);
                if (iDatabasen(s->Fondskode))
                    continue;
                // Record number -1 marks an entry that has no price record; isinExit loads a
                // record only for numbers from 0 up.
                const TPosPapir entry{-1, s->Fondskode, s->Navn};
                cbIsinkode->addItem(QString::fromStdString(s->Fondskode + "    (" + s->Navn + ")"),
                                    QVariant::fromValue(entry));
                cbNavn->addItem(QString::fromStdString(s->Navn + "    (" + s->Fondskode + ")"),
                                QVariant::fromValue(entry));
            }
    FillAutoKursCombo(*cbValuta, securities, prisDatabase());
    SelectKodeInCombo(QString::fromStdString(p.Fondskode), *cbIsinkode);
    SelectNavnInCombo(QString::fromStdString(p.Navn), *cbNavn);
}

// Shows the subgroup, the principles and the switch years. It leaves enabling alone; the rules
// settle that in FinishLoading.
void TfPapirStam::LoadFaelles(const TVaerdiPapir& p, bool skiftMulig) {
    cbUndergruppe->clear();
    if (TKunde* kunde = GetKunde()) {
        std::vector<std::string> names;
        kunde->GetUndergruppeNavne(names);
        for (const auto& n : names)
            cbUndergruppe->addItem(QString::fromStdString(n));
        const std::int32_t index = kunde->IndexOfUndergruppe(p.Undergruppe);
        // The combo has "no subgroup" in front, hence the + 1: a subgroup found at index 2 is
        // entry 3. Number 0 or a number the customer does not have selects entry 0. ReadFaelles
        // takes the 1 off again.
        cbUndergruppe->setCurrentIndex(p.Undergruppe != 0 && index >= 0 ? index + 1 : 0);
    }
    for (const auto& valg : principValg(*this))
        form::ShowChoice(p, valg);
    // A switch year shows only with a switch possible and the realisation principle.
    for (auto [check, edit, principle, year] :
         {std::tuple{cbBerprincipSkiftP1, pbBerprincipSkiftP1, p.BeregningsPrincipP1, p.IndkomstAarP1},
          std::tuple{cbBerprincipSkiftP2, pbBerprincipSkiftP2, p.BeregningsPrincipP2, p.IndkomstAarP2}}) {
        // A stored year 2012 with principle 0 ticks the box and shows 2012. With principle 1 the
        // same year leaves box and field empty.
        const bool on = skiftMulig && principle == 0 && year >= 1;
        SetCBCheckedWithoutEvent(check, on);
        edit->setText(on ? QString::number(year) : QString());
    }
}

// The last step of loading. The rules come first, because they still change controls; only then
// can the snapshot, the colours and the size be taken from the final state.
void TfPapirStam::FinishLoading(bool wasModified) {
    // The panel shows the security's dates from the start.
    deFra->setEnabled(false);
    // A new security has no choice of its own to show: each person's buttons get the valid one at
    // once (a company's listed share the mark-to-market principle), as when a field changes.
    opdaterPrincipper(IsNew);
    fraField_->Loaded();
    // Undoes what the rules may have set during loading.
    modified_ = wasModified;
    colours();
    // Taken after the rules, so that what they filled in belongs to the starting point and not to
    // the user's changes.
    loaded_ = snapshot();
    fitToTexts();
    if (prisDatabase().Active())
        cbNavn->setFocus();
    else
        cbIsinkode->setFocus();
}

// Widens and heightens the dialog until the shown fields fit in the font in use. It does nothing
// until both the dialog and the form panel have a layout.
void TfPapirStam::fitToTexts() {
    auto* form = qobject_cast<QFormLayout*>(pnlClient->layout());
    if (!layout() || !form)
        return;
    // An explicit minimum keeps the layout from enforcing its own, and the
    // form gives its labels their preferred width first: at the designed size
    // a field may get less than it needs in our font. Laid out at that size,
    // the dialog widens by the largest shortfall of a shown field.
    const QSize before = size();
    setMinimumSize(designSize_);
    resize(designSize_);
    // Forces the layout through at once, so the widths measured below are those at the designed
    // size.
    layout()->activate();
    int shortfall = 0;
    for (int row = 0; row < form->rowCount(); ++row) {
        const QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole);
        // Hidden rows are skipped, as they need no room. A field that wants 230 and was given 200
        // makes a shortfall of 30, and a designed width of 550 becomes 580.
        if (QWidget* field = item ? item->widget() : nullptr; field && form->isRowVisible(row))
            shortfall = std::max(shortfall, field->minimumSizeHint().width() - field->width());
    }
    const int width = designSize_.width() + shortfall;
    // Wrapped labels grow downwards in their column.
    const int height =
        std::max(designSize_.height(), layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                                     : layout()->totalMinimumSize().height());
    // The result becomes the new minimum. A window that was larger before keeps its size in that
    // direction.
    setMinimumSize(width, height);
    resize(before.expandedTo(minimumSize()));
}

// Two sources are needed: modified_ holds what a slot or the rules reported, and the snapshot
// catches typed text, which nobody reports. A cancelled new security counts as unchanged whatever
// was entered.
bool TfPapirStam::IsModified() {
    if (cancelNew_)
        return false;
    return modified_ || snapshot() != loaded_;
}

// Nothing is lost when a new security is dropped, so IsModified answers false from here on. For an
// existing one the changes still count.
void TfPapirStam::CancelClicked() {
    if (IsNew)
        cancelNew_ = true;
}

void TfPapirStam::FocusField(std::int32_t code) {
    if (code == 12803)
        deFra->setFocus();
    else if (code == 12804)
        cbIsinkode->setFocus();
}

// Decides what the code or name left behind means: this security, another one of the customer's,
// or an entry of the price database. The order matters, because a security the customer already
// has must not be entered a second time from a price record.
void TfPapirStam::isinExit(bool byName) {
    TVaerdiPapir* p = security();
    if (!p || !List)
        return;
    const std::string code = PapirKodeVedExit(cbIsinkode, cbNavn, *List, byName);
    if (byName && code.empty())
        return; // a new name for this security
    if (code == p->Fondskode || code.empty()) {
        // Only the code field is set back to its own entry; after a name exit nothing is touched.
        if (!byName)
            egenKodeValgt();
        return;
    }
    // Another security of the customer: offer to edit that one instead.
    for (std::int32_t i = 0; i < List->Count(); ++i) {
        auto* other = List->ItemAs<TVaerdiPapir>(i);
        // The security being edited is passed over, so it cannot be found as its own duplicate.
        if (!other || other == p || other->Fondskode != code)
            continue;
        // The answer is left in ExistingIsin for whoever opened the dialog. The closing check is
        // turned off before done, because this form is being given up on purpose.
        ExistingIsin = TilbydAndetPapir(this, IsNew, *other);
        CheckOnClose = false;
        done(mrCancel);
        return;
    }
    const TPosPapir e = byName ? EntryOfItem(*cbNavn, cbNavn->currentIndex())
                               : EntryOfItem(*cbIsinkode, cbIsinkode->currentIndex());
    // The selected entry must still match the code that was worked out, since typing can leave an
    // older entry selected. Entries with record number -1 have nothing to load.
    if (e.RecNo >= 0 && e.Code == code)
        visPrisRecord(e.RecNo);
}

// Callers get a reference and need no null test: without a price database they all share one
// default-constructed object.
const TAutoKurser& TfPapirStam::prisDatabase() const {
    static const TAutoKurser ingen;
    return prisDatabase_ != nullptr ? *prisDatabase_ : ingen;
}

// Takes over a record from the price database. If it cannot be read, the form stays untouched. The
// boxes are set without their events and the rules run once at the end, so they never see a
// half-filled form.
void TfPapirStam::visPrisRecord(std::int32_t recNo) {
    TPapirRecord r;
    if (!prisDatabase().ReadPapirRecord(recNo, prisFil_, r))
        return;
    SelectKodeInCombo(QString::fromStdString(r.Isin), *cbIsinkode);
    SelectNavnInCombo(QString::fromStdString(TrimBoth(r.Navn)), *cbNavn);
    SetCBCheckedWithoutEvent(cbNoteret, r.Noteret == 1);
    SetCBCheckedWithoutEvent(cbInvBevis, r.InvBevis == 1);
    // A §19 security is no business holding.
    if (r.Pgf19 == 1) {
        // These must go out before the rules run, because a ticked business box would make them
        // clear the §19 box set below.
        SetCBCheckedWithoutEvent(naeringP1_, false);
        SetCBCheckedWithoutEvent(naeringP2_, false);
    }
    SetCBCheckedWithoutEvent(cbPgf19, r.Pgf19 == 1);
    // The derived dialog adds its own fields here, while there is still time before the rules.
    visEgneFelter(r);
    SelectComboText(QString::fromStdString(r.ValutaKode), cbValuta);
    // Selecting the new entries tinted the combos, as the security still has its old code and
    // name. The record was taken over on purpose, so the tint is removed.
    TintAndenPapir(cbIsinkode, false);
    TintAndenPapir(cbNavn, false);
    opdaterPrincipper(true);
}

// Works for both kinds of struct as long as they use the same member names. The business controls
// are reached through the pointers that the derived constructor sets.
template <class Kontroller>
void TfPapirStam::readFaelles(Kontroller& k) const {
    k.Noteret = ctl(cbNoteret);
    k.InvBevis = ctl(cbInvBevis);
    k.IndbP1 = ctl(cbIndbTilSkatP1);
    k.IndbP2 = ctl(cbIndbTilSkatP2);
    k.IndbLabel = ctl(labIndb);
    k.Pgf19 = ctl(cbPgf19);
    k.NaeringP1 = ctl(naeringP1_);
    k.NaeringP2 = ctl(naeringP2_);
    k.NaeringLabel = ctl(naeringLabel_);
    k.LagerP1 = ctl(rbP1Lagerprincip);
    k.RealP1 = ctl(rbP1Realisationsprincip);
    k.LagerP2 = ctl(rbP2Lagerprincip);
    k.RealP2 = ctl(rbP2Realisationsprincip);
    k.SkiftP1 = ctl(cbBerprincipSkiftP1);
    k.SkiftP2 = ctl(cbBerprincipSkiftP2);
    k.SkiftLabelP1 = ctl(labSkiftP1_);
    k.SkiftLabelP2 = ctl(labSkiftP2_);
    k.AarP1 = {pbBerprincipSkiftP1->isEnabled(), pbBerprincipSkiftP1->text().trimmed().toStdString()};
    k.AarP2 = {pbBerprincipSkiftP2->isEnabled(), pbBerprincipSkiftP2->text().trimmed().toStdString()};
    k.Pgf19Panel.Heading = ctl(labPgf19Heading_);
    k.Pgf19Panel.FraLabel = ctl(labFra_);
    k.Pgf19Panel.TilLabel = ctl(labTil_);
    k.Pgf19Panel.Button = ctl(bKurser);
    k.Pgf19Panel.Note = ctl(labKurser_);
    k.Pgf19Panel.Fra = {deFra->isEnabled(), dateText(deFra)};
    k.Pgf19Panel.Til = {deTil->isEnabled(), dateText(deTil)};
}

// Writes back what readFaelles read, apart from the listing and certificate boxes: those are input
// to the rules and stay as the user left them.
template <class Kontroller>
void TfPapirStam::writeFaelles(const Kontroller& k) {
    put(cbIndbTilSkatP1, k.IndbP1);
    put(cbIndbTilSkatP2, k.IndbP2);
    put(labIndb, k.IndbLabel);
    put(cbPgf19, k.Pgf19);
    put(naeringP1_, k.NaeringP1);
    put(naeringP2_, k.NaeringP2);
    put(naeringLabel_, k.NaeringLabel);
    put(rbP1Lagerprincip, k.LagerP1);
    put(rbP1Realisationsprincip, k.RealP1);
    put(rbP2Lagerprincip, k.LagerP2);
    put(rbP2Realisationsprincip, k.RealP2);
    put(cbBerprincipSkiftP1, k.SkiftP1);
    put(cbBerprincipSkiftP2, k.SkiftP2);
    put(labSkiftP1_, k.SkiftLabelP1);
    put(labSkiftP2_, k.SkiftLabelP2);
    put(pbBerprincipSkiftP1, k.AarP1);
    put(pbBerprincipSkiftP2, k.AarP2);
    put(labPgf19Heading_, k.Pgf19Panel.Heading);
    put(labFra_, k.Pgf19Panel.FraLabel);
    put(labTil_, k.Pgf19Panel.TilLabel);
    put(bKurser, k.Pgf19Panel.Button);
    put(labKurser_, k.Pgf19Panel.Note);
    deFra->setEnabled(k.Pgf19Panel.Fra.Enabled);
    if (deFra->text() != QString::fromStdString(k.Pgf19Panel.Fra.Text))
        deFra->setText(QString::fromStdString(k.Pgf19Panel.Fra.Text));
    deTil->setEnabled(k.Pgf19Panel.Fra.Enabled); // shown, never typed in
    // Written without comparing first, because nobody types in this field and there is no cursor
    // to keep.
    deTil->setText(QString::fromStdString(k.Pgf19Panel.Til.Text));
}

// The template bodies stand in this source file, so the versions for the two kinds are made here.
// A further kind of struct needs its own pair of lines, or the derived dialog will not link.
template void TfPapirStam::readFaelles(TAktieStamKontroller&) const;
template void TfPapirStam::readFaelles(TObligationStamKontroller&) const;
template void TfPapirStam::writeFaelles(const TAktieStamKontroller&);
template void TfPapirStam::writeFaelles(const TObligationStamKontroller&);

// Reads the code first and stops before anything is stored if another security in the list has it.
// The caller must then leave the object alone.
bool TfPapirStam::ReadKodeNavn(TVaerdiPapir& p) {
    // Code and name are stored trimmed, and the code only when no other security of the customer has it.
    std::string code;
    GetPapirIsin(cbIsinkode, code);
    code = TrimBoth(code);
    if (code != p.Fondskode && List) {
        const std::int32_t i = TKunde::IndexOfFondskode(*List, code);
        if (i >= 0 && List->GetItem(i) != &p) {
            // Handled like leaving the field: the other security is offered and this dialog
            // closes.
            isinExit(false);
            return false;
        }
    }
    // Compared before the old code is overwritten. The caller uses the flag to fetch prices for
    // the new code.
    IsinChanged = code != p.Fondskode;
    p.Fondskode = code;
    p.Navn = TrimBoth(PapirNavnOf(cbNavn));
    form::Read(noteretFlag(*this), p);
    return true;
}

// The listing is stored by ReadKodeNavn, not by ReadFaelles, so the two directions are not paired
// by name.
void TfPapirStam::LoadNoteret(const TVaerdiPapir& p) {
    form::Show(p, noteretFlag(*this));
}

void TfPapirStam::ReadFaelles(TVaerdiPapir& p) {
    TKunde* kunde = GetKunde();
    // The combo lists the customer's subgroups by name behind "no subgroup": its index is not the number.
    const int sub = cbUndergruppe->currentIndex();
    // Entry 3 is the customer's subgroup at index 2, and its number is what gets stored. Entry 0,
    // no selection or no customer gives 0, meaning no subgroup.
    p.Undergruppe = sub <= 0 || !kunde ? 0 : kunde->GetUndergruppe(sub - 1)->Nummer;
    // The currency is set through its own object, from a price-database entry or the typed letters.
    p.Valuta().SetValutaKode(ValutaKodeOf(cbValuta));
    for (const auto& valg : principValg(*this))
        form::ReadChoice(valg, p);
}

} // namespace kursvang
