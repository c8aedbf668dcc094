#include "kursvang/ui/dialogs/aktie_stam.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/dialogs/ak_dialogs.h"
#include "kursvang/ui/dialogs/dialog_runner.h"
#include "kursvang/ui/dialogs/papir_stam_fields.h"
#include "kursvang/ui/dialogs/tab_modi_lager.h"
#include "kursvang/ui/dialogs/tab_status_skift.h"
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

namespace kursvang {

namespace {

TCtl ctl(const QAbstractButton* b) {
    return {b->isEnabled(), b->isChecked()};
}

void put(QAbstractButton* b, const TCtl& c) {
    const QSignalBlocker block(b);
    b->setEnabled(c.Enabled);
    b->setChecked(c.Checked);
}

void put(QWidget* w, const TCtl& c) {
    w->setEnabled(c.Enabled);
}

void put(QLineEdit* e, const TTextCtl& c) {
    e->setEnabled(c.Enabled);
    e->setText(QString::fromStdString(c.Text));
}

} // namespace

std::function<void(QWidget*, TAktie&)>& TfAktie::ListingChange() {
    static std::function<void(QWidget*, TAktie&)> open = [](QWidget* owner, TAktie& share) {
        RunAkNoter(owner, share, QString::fromStdString(share.Fondskode), QString::fromStdString(share.Navn));
    };
    return open;
}

TfAktie::TfAktie(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fAktie"));
    HelpContext = 1418;
    setMinimumSize(548, 600);
    pnNy->hide();

    cbIsinkode = new QComboBox;
    cbIsinkode->setObjectName(QStringLiteral("cbIsinkode"));
    cbNavn = new QComboBox;
    cbNavn->setObjectName(QStringLiteral("cbNavn"));
    for (QComboBox* c : {cbIsinkode, cbNavn}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(260);
    }
    cbIsinkode->lineEdit()->setMaxLength(12);
    cbNavn->lineEdit()->setMaxLength(30);
    connect(cbIsinkode->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = cbIsinkode->lineEdit()->cursorPosition();
        cbIsinkode->lineEdit()->setText(t.toUpper());
        cbIsinkode->lineEdit()->setCursorPosition(pos);
    });
    cbAktietype = new QComboBox;
    cbAktietype->setObjectName(QStringLiteral("cbAktietype"));
    std::vector<std::string> types;
    FillSelskabAktieTypeList(types);
    for (const auto& t : types)
        cbAktietype->addItem(QString::fromStdString(t));
    bStatusskifte = new QPushButton(QStringLiteral("&Aktietype skifte"));
    bStatusskifte->setObjectName(QStringLiteral("bStatusskifte"));
    cbNoteret = StamBox(QStringLiteral("Noteret"), "cbNoteret");
    labNoteretStatus = new QLabel;
    cbInvBevis = StamBox(QStringLiteral("Investeringsbevis"), "cbInvBevis");
    labIndb = new QLabel(QStringLiteral("Indberettet til SKAT"));
    cbIndbTilSkatP1 = StamBox(QStringLiteral("for person 1"), "cbIndbTilSkatP1");
    cbIndbTilSkatP2 = StamBox(QStringLiteral("for person 2"), "cbIndbTilSkatP2");
    cbPgf19 = StamBox(QStringLiteral("§19-aktie (investeringsselskab)"), "cbPgf19");
    labPgf19Heading_ = new QLabel(QStringLiteral("Angiv §19-selskabets/-foreningens indkomstår"));
    labFra_ = new QLabel(QStringLiteral("Fra"));
    labTil_ = new QLabel(QStringLiteral("Til"));
    deFra = new TDateEd;
    deFra->setObjectName(QStringLiteral("deFra"));
    deFra->AllowEmpty = true;
    deTil = new TDateEd;
    deTil->setObjectName(QStringLiteral("deTil"));
    deTil->AllowEmpty = true;
    deTil->setReadOnly(true);
    labKurser_ = new QLabel(QStringLiteral(
        "Hvis §19-selskabets/-foreningens indkomstår er forskelligt fra skatteydernes indkomstår, så angiv "
        "§19-selskabets/foreningens ultimo kurser"));
    labKurser_->setWordWrap(true);
    bKurser = new QPushButton(QStringLiteral("Kurser"));
    bKurser->setObjectName(QStringLiteral("bKurser"));
    labNaering = new QLabel(QStringLiteral("Næringsaktie"));
    cbNaeringsaktieP1 = StamBox(QStringLiteral("for person 1"), "cbNaeringsaktieP1");
    cbNaeringsaktieP2 = StamBox(QStringLiteral("for person 2"), "cbNaeringsaktieP2");
    p1Group_ = new QWidget;
    p2Group_ = new QWidget;
    rbP1Lagerprincip = StamRadio(QStringLiteral("Lagerprincip"), "rbP1Lagerprincip", p1Group_);
    rbP1Realisationsprincip =
        StamRadio(QStringLiteral("Realisationsprincip"), "rbP1Realisationsprincip", p1Group_);
    rbP2Lagerprincip = StamRadio(QStringLiteral("Lagerprincip"), "rbP2Lagerprincip", p2Group_);
    rbP2Realisationsprincip =
        StamRadio(QStringLiteral("Realisationsprincip"), "rbP2Realisationsprincip", p2Group_);
    for (QWidget* g : {p1Group_, p2Group_}) {
        auto* l = new QVBoxLayout(g);
        l->setContentsMargins(0, 0, 0, 0);
        for (QObject* c : g->children())
            if (auto* r = qobject_cast<QRadioButton*>(c))
                l->addWidget(r);
    }
    cbBerprincipSkiftP1 = StamBox(QStringLiteral("Skift til lagerprincip"), "cbBerprincipSkiftP1");
    cbBerprincipSkiftP2 = StamBox(QStringLiteral("Skift til lagerprincip"), "cbBerprincipSkiftP2");
    labSkiftP1_ = new QLabel(QStringLiteral("Angiv første indkomstår for anvendelse af lagerprincip"));
    labSkiftP2_ = new QLabel(QStringLiteral("Angiv første indkomstår for anvendelse af lagerprincip"));
    labSkiftP1_->setWordWrap(true);
    labSkiftP2_->setWordWrap(true);
    pbBerprincipSkiftP1 = new QLineEdit;
    pbBerprincipSkiftP1->setObjectName(QStringLiteral("pbBerprincipSkiftP1"));
    pbBerprincipSkiftP2 = new QLineEdit;
    pbBerprincipSkiftP2->setObjectName(QStringLiteral("pbBerprincipSkiftP2"));
    for (QLineEdit* e : {pbBerprincipSkiftP1, pbBerprincipSkiftP2}) {
        e->setInputMask(QStringLiteral("0000"));
        e->setMaximumWidth(60);
    }
    cbHovedaktionaer = StamBox(QStringLiteral("Hovedaktionær"), "cbHovedaktionaer");
    cbHovedaktionaer->setEnabled(false);
    cbDanskDepot = StamBox(QStringLiteral("Placeret i dansk depot "), "cbDanskDepot");
    cbValuta = new QComboBox;
    cbValuta->setObjectName(QStringLiteral("cbValuta"));
    cbValuta->setEditable(true);
    cbValuta->setInsertPolicy(QComboBox::NoInsert);
    cbUndergruppe = new QComboBox;
    cbUndergruppe->setObjectName(QStringLiteral("cbUndergruppe"));

    auto* form = new QFormLayout(pnlClient);
    form->addRow(QStringLiteral("ISIN-kode"), cbIsinkode);
    form->addRow(QStringLiteral("Navn"), cbNavn);
    auto* typeRow = new QWidget;
    auto* tl = new QHBoxLayout(typeRow);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(cbAktietype, 1);
    tl->addWidget(bStatusskifte);
    form->addRow(QStringLiteral("Aktietype (seneste)"), typeRow);
    typeRow_ = typeRow;
    auto* noteret = new QWidget;
    auto* nl = new QHBoxLayout(noteret);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(cbNoteret);
    nl->addWidget(labNoteretStatus, 1);
    form->addRow(QString(), noteret);
    form->addRow(QString(), cbInvBevis);
    auto* indb = new QWidget;
    auto* il = new QHBoxLayout(indb);
    il->setContentsMargins(0, 0, 0, 0);
    il->addWidget(cbIndbTilSkatP1);
    il->addWidget(cbIndbTilSkatP2);
    form->addRow(labIndb, indb);
    form->addRow(QString(), cbPgf19);
    form->addRow(labPgf19Heading_);
    auto* dates = new QWidget;
    auto* dl = new QHBoxLayout(dates);
    dl->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(labFra_), static_cast<QWidget*>(deFra),
                       static_cast<QWidget*>(labTil_), static_cast<QWidget*>(deTil)})
        dl->addWidget(w);
    form->addRow(QString(), dates);
    form->addRow(labKurser_, bKurser);
    auto* naering = new QWidget;
    auto* nal = new QHBoxLayout(naering);
    nal->setContentsMargins(0, 0, 0, 0);
    nal->addWidget(cbNaeringsaktieP1);
    nal->addWidget(cbNaeringsaktieP2);
    form->addRow(labNaering, naering);
    auto* principles = new QWidget;
    auto* pg = new QGridLayout(principles);
    pg->setContentsMargins(0, 0, 0, 0);
    pg->addWidget(new QLabel(QStringLiteral("Person 1")), 0, 0);
    pg->addWidget(new QLabel(QStringLiteral("Person 2")), 0, 1);
    pg->addWidget(p1Group_, 1, 0);
    pg->addWidget(p2Group_, 1, 1);
    pg->addWidget(cbBerprincipSkiftP1, 2, 0);
    pg->addWidget(cbBerprincipSkiftP2, 2, 1);
    pg->addWidget(labSkiftP1_, 3, 0);
    pg->addWidget(labSkiftP2_, 3, 1);
    pg->addWidget(pbBerprincipSkiftP1, 4, 0);
    pg->addWidget(pbBerprincipSkiftP2, 4, 1);
    form->addRow(QStringLiteral("Beregningsprincip\n(skattemæssigt)"), principles);
    form->addRow(QString(), cbHovedaktionaer);
    form->addRow(QString(), cbDanskDepot);
    form->addRow(QStringLiteral("Valuta"), cbValuta);
    form->addRow(QStringLiteral("Undergruppe"), cbUndergruppe);

    // The clicks that run the rules.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(cbInvBevis), static_cast<QAbstractButton*>(cbPgf19),
          static_cast<QAbstractButton*>(cbNaeringsaktieP1), static_cast<QAbstractButton*>(cbNaeringsaktieP2)})
        connect(b, &QAbstractButton::clicked, this, [this] { opdaterPrincipper(true); });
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
    auto pair = [this](QRadioButton* clicked, QRadioButton* other) {
        connect(clicked, &QAbstractButton::clicked, this, [this, clicked, other] {
            clicked->setChecked(true);
            other->setChecked(false);
            modified_ = true;
            opdaterPrincipper(true);
        });
    };
    pair(rbP1Lagerprincip, rbP1Realisationsprincip);
    pair(rbP1Realisationsprincip, rbP1Lagerprincip);
    pair(rbP2Lagerprincip, rbP2Realisationsprincip);
    pair(rbP2Realisationsprincip, rbP2Lagerprincip);
    for (auto [check, edit] : {std::pair{cbBerprincipSkiftP1, pbBerprincipSkiftP1},
                               std::pair{cbBerprincipSkiftP2, pbBerprincipSkiftP2}})
        connect(check, &QAbstractButton::clicked, this, [this, check, edit] {
            if (check->isEnabled() && check->isChecked() && edit->text().trimmed().isEmpty())
                edit->setText(QStringLiteral("2016"));
            opdaterPrincipper(true);
        });
    Fields->Track(cbIsinkode, [this](QWidget* next) {
        if (next != btnCancel && next != btnHelp)
            isinExit(false);
    });
    Fields->Track(cbNavn, [this](QWidget* next) {
        if (next != btnCancel && next != btnHelp)
            isinExit(true);
    });
    fraField_ = new TPgf19FraField(this, deFra, deTil, Fields,
                                   [this] { return static_cast<TVaerdiPapir*>(share()); });
    BindValutaCombo(cbValuta, Fields);
    connect(bKurser, &QPushButton::clicked, this, [this] {
        try {
            kurserClicked();
        } catch (...) {
            HandleException();
        }
    });
    connect(bStatusskifte, &QPushButton::clicked, this, [this] {
        try {
            // Only portfolio and subsidiary or group shares change status.
            if (share() && cbAktietype->currentIndex() <= 1) {
                RunTabStatusSkift(this, *share(), cbAktietype->currentIndex());
                modified_ = true;
                visSelskabAktieType();
            }
        } catch (...) {
            HandleException();
        }
    });
    connect(cbAktietype, &QComboBox::activated, this, [this](int index) {
        try {
            aktietypeChanged(index);
        } catch (...) {
            HandleException();
        }
    });
    connect(cbIsinkode, &QComboBox::currentIndexChanged, this, [this] { colours(); });
    connect(cbNavn, &QComboBox::currentIndexChanged, this, [this] { colours(); });
}

TAktie* TfAktie::share() const {
    return static_cast<TAktie*>(BusinessObj);
}

TAktieStamKontroller TfAktie::readControls() const {
    TAktieStamKontroller k;
    k.Noteret = ctl(cbNoteret);
    k.InvBevis = ctl(cbInvBevis);
    k.IndbP1 = ctl(cbIndbTilSkatP1);
    k.IndbP2 = ctl(cbIndbTilSkatP2);
    k.IndbLabel = {labIndb->isEnabled(), false};
    k.Pgf19 = ctl(cbPgf19);
    k.NaeringP1 = ctl(cbNaeringsaktieP1);
    k.NaeringP2 = ctl(cbNaeringsaktieP2);
    k.NaeringLabel = {labNaering->isEnabled(), false};
    k.LagerP1 = ctl(rbP1Lagerprincip);
    k.RealP1 = ctl(rbP1Realisationsprincip);
    k.LagerP2 = ctl(rbP2Lagerprincip);
    k.RealP2 = ctl(rbP2Realisationsprincip);
    k.SkiftP1 = ctl(cbBerprincipSkiftP1);
    k.SkiftP2 = ctl(cbBerprincipSkiftP2);
    k.SkiftLabelP1 = {labSkiftP1_->isEnabled(), false};
    k.SkiftLabelP2 = {labSkiftP2_->isEnabled(), false};
    k.AarP1 = {pbBerprincipSkiftP1->isEnabled(), pbBerprincipSkiftP1->text().trimmed().toStdString()};
    k.AarP2 = {pbBerprincipSkiftP2->isEnabled(), pbBerprincipSkiftP2->text().trimmed().toStdString()};
    k.Pgf19Panel.Heading = {labPgf19Heading_->isEnabled(), false};
    k.Pgf19Panel.FraLabel = {labFra_->isEnabled(), false};
    k.Pgf19Panel.TilLabel = {labTil_->isEnabled(), false};
    k.Pgf19Panel.Button = {bKurser->isEnabled(), false};
    k.Pgf19Panel.Note = {labKurser_->isEnabled(), false};
    k.Pgf19Panel.Fra = {deFra->isEnabled(), deFra->IsEmpty() ? std::string() : deFra->text().toStdString()};
    k.Pgf19Panel.Til = {deTil->isEnabled(), deTil->IsEmpty() ? std::string() : deTil->text().toStdString()};
    return k;
}

void TfAktie::writeControls(const TAktieStamKontroller& k) {
    put(static_cast<QAbstractButton*>(cbIndbTilSkatP1), k.IndbP1);
    put(static_cast<QAbstractButton*>(cbIndbTilSkatP2), k.IndbP2);
    put(static_cast<QWidget*>(labIndb), k.IndbLabel);
    put(static_cast<QAbstractButton*>(cbPgf19), k.Pgf19);
    put(static_cast<QAbstractButton*>(cbNaeringsaktieP1), k.NaeringP1);
    put(static_cast<QAbstractButton*>(cbNaeringsaktieP2), k.NaeringP2);
    put(static_cast<QWidget*>(labNaering), k.NaeringLabel);
    put(static_cast<QAbstractButton*>(rbP1Lagerprincip), k.LagerP1);
    put(static_cast<QAbstractButton*>(rbP1Realisationsprincip), k.RealP1);
    put(static_cast<QAbstractButton*>(rbP2Lagerprincip), k.LagerP2);
    put(static_cast<QAbstractButton*>(rbP2Realisationsprincip), k.RealP2);
    put(static_cast<QAbstractButton*>(cbBerprincipSkiftP1), k.SkiftP1);
    put(static_cast<QAbstractButton*>(cbBerprincipSkiftP2), k.SkiftP2);
    put(static_cast<QWidget*>(labSkiftP1_), k.SkiftLabelP1);
    put(static_cast<QWidget*>(labSkiftP2_), k.SkiftLabelP2);
    put(pbBerprincipSkiftP1, k.AarP1);
    put(pbBerprincipSkiftP2, k.AarP2);
    put(static_cast<QWidget*>(labPgf19Heading_), k.Pgf19Panel.Heading);
    put(static_cast<QWidget*>(labFra_), k.Pgf19Panel.FraLabel);
    put(static_cast<QWidget*>(labTil_), k.Pgf19Panel.TilLabel);
    put(static_cast<QWidget*>(bKurser), k.Pgf19Panel.Button);
    put(static_cast<QWidget*>(labKurser_), k.Pgf19Panel.Note);
    deFra->setEnabled(k.Pgf19Panel.Fra.Enabled);
    deFra->setText(QString::fromStdString(k.Pgf19Panel.Fra.Text));
    deTil->setEnabled(k.Pgf19Panel.Fra.Enabled); // shown, never typed in
    deTil->setText(QString::fromStdString(k.Pgf19Panel.Til.Text));
}

void TfAktie::opdaterPrincipper(bool changed) {
    try {
        TKunde* kunde = GetKunde();
        TAktieStamFakta f;
        f.Selskab = kunde && kunde->GetBeskatning() == bSelskab;
        f.CivilTilstand = kunde ? kunde->CivilTilstand : 0;
        f.FraDato = share() ? share()->FraDato : 0;
        TAktieStamKontroller k = readControls();
        OpdaterAktiePrincipper(k, f, changed, modified_);
        writeControls(k);
    } catch (...) {
        HandleException();
    }
}

void TfAktie::visNoteringsStatus() {
    const TAktie* a = share();
    if (!a || cbNoteret->isChecked() || a->OvergangDato == 0 || a->OvergangKurs == 0) {
        labNoteretStatus->clear();
        return;
    }
    labNoteretStatus->setText(QString::fromStdString(
        "(Er overgårt fra noteret til unoteret d. " + FormatDateTimeStr("dd/mm/yyyy", a->OvergangDato) +
        " til kurs " + FormatReal(0, 2, false, a->OvergangKurs) + ")"));
}

void TfAktie::colours() {
    const TAktie* a = share();
    if (!a)
        return;
    const TPosPapir code = EntryOfItem(*cbIsinkode, cbIsinkode->currentIndex());
    const TPosPapir name = EntryOfItem(*cbNavn, cbNavn->currentIndex());
    TintAndenPapir(cbNavn, cbIsinkode->currentIndex() >= 0 && code.Code != a->Fondskode);
    TintAndenPapir(cbIsinkode, cbNavn->currentIndex() >= 0 && name.Navn != a->Navn);
}

void TfAktie::ObjToForm(TBusinessObj* obj) {
    auto* a = static_cast<TAktie*>(obj);
    TKunde* kunde = GetKunde();
    const bool wasModified = modified_;
    const bool selskab = kunde && kunde->GetBeskatning() == bSelskab;

    // The price database's shares, then the customer's shares it lacks.
    cbIsinkode->clear();
    cbNavn->clear();
    const TAutoKurser& prices = AutoKurser();
    for (const auto& e : prices.GetAktieKodeListe())
        cbIsinkode->addItem(QString::fromStdString(e.Text), QVariant::fromValue(e.Entry));
    for (const auto& e : prices.GetAktieNavnListe())
        cbNavn->addItem(QString::fromStdString(e.Text), QVariant::fromValue(e.Entry));
    std::vector<const TVaerdiPapir*> securities;
    if (List)
        for (std::int32_t i = 0; i < List->Count(); ++i)
            if (auto* s = List->ItemAs<TAktie>(i)) {
                securities.push_back(s);
                if (prices.FindAktieIndex(s->Fondskode) >= 0)
                    continue;
                const TPosPapir entry{-1, s->Fondskode, s->Navn};
                cbIsinkode->addItem(QString::fromStdString(s->Fondskode + "    (" + s->Navn + ")"),
                                    QVariant::fromValue(entry));
                cbNavn->addItem(QString::fromStdString(s->Navn + "    (" + s->Fondskode + ")"),
                                QVariant::fromValue(entry));
            }
    FillAutoKursCombo(*cbValuta, securities, prices);
    SelectKodeInCombo(QString::fromStdString(a->Fondskode), *cbIsinkode);
    SelectNavnInCombo(QString::fromStdString(a->Navn), *cbNavn);

    SetCBCheckedWithoutEvent(cbNoteret, a->Noteret);
    visNoteringsStatus();
    if (auto* form = qobject_cast<QFormLayout*>(pnlClient->layout()))
        form->setRowVisible(typeRow_, selskab);
    cbAktietype->setCurrentIndex(static_cast<int>(a->SelskabAktieType));
    visSelskabAktieType();
    entryType_ = cbAktietype->currentIndex();
    bStatusskifte->setEnabled(entryType_ != 2);
    labIndb->setVisible(!selskab);
    cbIndbTilSkatP1->setVisible(!selskab);
    cbIndbTilSkatP2->setVisible(!selskab);
    cbNaeringsaktieP2->setVisible(!selskab);
    p2Group_->setVisible(!selskab);
    for (QWidget* w :
         {static_cast<QWidget*>(cbBerprincipSkiftP1), static_cast<QWidget*>(cbBerprincipSkiftP2),
          static_cast<QWidget*>(labSkiftP1_), static_cast<QWidget*>(labSkiftP2_),
          static_cast<QWidget*>(pbBerprincipSkiftP1), static_cast<QWidget*>(pbBerprincipSkiftP2)})
        w->setVisible(!selskab);
    SetCBCheckedWithoutEvent(cbIndbTilSkatP1, a->IndbTilSkatP1);
    SetCBCheckedWithoutEvent(cbIndbTilSkatP2, a->IndbTilSkatP2);
    const auto* last =
        kunde ? static_cast<const TBevagelseAktie*>(a->GetSidsteBevaegelse(kunde->PersonValgtNavn()))
              : nullptr;
    SetCBCheckedWithoutEvent(cbHovedaktionaer, last && last->HovedAktienar == asHovedAktienar);
    SetCBCheckedWithoutEvent(cbInvBevis, a->InvBevis);
    SetCBCheckedWithoutEvent(cbNaeringsaktieP1, a->NaeringP1);
    SetCBCheckedWithoutEvent(cbNaeringsaktieP2, a->NaeringP2);
    SetCBCheckedWithoutEvent(cbPgf19, a->Pgf19Aktie);
    SetCBCheckedWithoutEvent(cbDanskDepot, a->DanskDepot);
    cbUndergruppe->clear();
    if (kunde) {
        std::vector<std::string> names;
        kunde->GetUndergruppeNavne(names);
        for (const auto& n : names)
            cbUndergruppe->addItem(QString::fromStdString(n));
        const std::int32_t index = kunde->IndexOfUndergruppe(a->Undergruppe);
        cbUndergruppe->setCurrentIndex(a->Undergruppe != 0 && index >= 0 ? index + 1 : 0);
    }
    SelectComboText(QString::fromStdString(a->GetValutaKode()), cbValuta);
    if (cbValuta->currentIndex() < 0)
        cbValuta->setEditText(QString::fromStdString(a->GetValutaKode()));
    SetRBCheckedWithoutEvent(rbP1Realisationsprincip, a->BeregningsPrincipP1 == 0);
    SetRBCheckedWithoutEvent(rbP1Lagerprincip, a->BeregningsPrincipP1 == 1);
    SetRBCheckedWithoutEvent(rbP2Realisationsprincip, a->BeregningsPrincipP2 == 0);
    SetRBCheckedWithoutEvent(rbP2Lagerprincip, a->BeregningsPrincipP2 == 1);
    for (auto [check, edit, principle, year] :
         {std::tuple{cbBerprincipSkiftP1, pbBerprincipSkiftP1, a->BeregningsPrincipP1, a->IndkomstAarP1},
          std::tuple{cbBerprincipSkiftP2, pbBerprincipSkiftP2, a->BeregningsPrincipP2, a->IndkomstAarP2}}) {
        const bool on = !selskab && principle == 0 && year >= 1;
        SetCBCheckedWithoutEvent(check, on);
        edit->setText(on ? QString::number(year) : QString());
    }
    // The panel shows the share's dates from the start.
    deFra->setEnabled(false);
    opdaterPrincipper(false);
    fraField_->Loaded();
    modified_ = wasModified;
    colours();
    loaded_ = snapshot();
    if (AutoKurser().Active())
        cbNavn->setFocus();
    else
        cbIsinkode->setFocus();
}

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

bool TfAktie::IsModified() {
    if (cancelNew_)
        return false;
    return modified_ || snapshot() != loaded_;
}

void TfAktie::CancelClicked() {
    if (NewShare)
        cancelNew_ = true;
}

void TfAktie::fillFromRecord(std::int32_t recNo) {
    TPapirRecord r;
    if (!AutoKurser().ReadPapirRecord(recNo, kAktieDataFile, r))
        return;
    SelectKodeInCombo(QString::fromStdString(r.Isin), *cbIsinkode);
    SelectNavnInCombo(QString::fromStdString(TrimBoth(r.Navn)), *cbNavn);
    SetCBCheckedWithoutEvent(cbNoteret, r.Noteret == 1);
    SetCBCheckedWithoutEvent(cbInvBevis, r.InvBevis == 1);
    if (r.Pgf19 == 1) {
        SetCBCheckedWithoutEvent(cbNaeringsaktieP1, false);
        SetCBCheckedWithoutEvent(cbNaeringsaktieP2, false);
        SetCBCheckedWithoutEvent(cbPgf19, true);
    } else {
        SetCBCheckedWithoutEvent(cbPgf19, false);
    }
    SelectComboText(QString::fromStdString(r.ValutaKode), cbValuta);
    TintAndenPapir(cbIsinkode, false);
    TintAndenPapir(cbNavn, false);
    visNoteringsStatus();
    opdaterPrincipper(true);
}

void TfAktie::isinExit(bool byName) {
    TAktie* a = share();
    if (!a || !List)
        return;
    const std::string code = PapirKodeVedExit(cbIsinkode, cbNavn, *List, byName);
    if (byName && code.empty())
        return; // a new name for this share
    if (code == a->Fondskode || code.empty())
        return;
    // Another share of the customer: offer to edit that one instead.
    for (std::int32_t i = 0; i < List->Count(); ++i) {
        auto* other = List->ItemAs<TAktie>(i);
        if (!other || other->Fondskode != code)
            continue;
        Existing = TilbydAndetPapir(this, NewShare, *other);
        CheckOnClose = false;
        done(mrCancel);
        return;
    }
    const TPosPapir e = EntryOfItem(*cbIsinkode, cbIsinkode->currentIndex());
    if (!byName && e.RecNo >= 0 && e.Code == code)
        fillFromRecord(e.RecNo);
    else if (byName) {
        const TPosPapir n = EntryOfItem(*cbNavn, cbNavn->currentIndex());
        if (n.RecNo >= 0)
            fillFromRecord(n.RecNo);
    }
}

void TfAktie::visSelskabAktieType() {
    TAktie* a = share();
    if (!a || a->CountStatusSkift() == 0)
        return;
    if (a->GetStatusSkift(a->CountStatusSkift() - 1)->SkiftType == -1)
        a->NormaliserStatusSkift();
    const int last = a->GetStatusSkift(a->CountStatusSkift() - 1)->SkiftType;
    if (last == 0)
        cbAktietype->setCurrentIndex(1);
    else if (last == 1)
        cbAktietype->setCurrentIndex(0);
}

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
    if (index <= 1) {
        RunTabStatusSkift(this, *a, index);
        visSelskabAktieType();
    }
}

void SetSidsteStatusSkift(TAktie& share, int type) {
    const std::int32_t n = share.CountStatusSkift();
    if (n == 0 || share.GetStatusSkift(n - 1)->SkiftType == type)
        return;
    for (std::int32_t i = n - 1; i >= 0; --i) {
        share.GetStatusSkift(i)->SkiftType = type;
        type = 1 - type;
    }
}

void TfAktie::kurserClicked() {
    TVaerdiPapir* p = share();
    if (p && RunPgf19Kurser(this, *p, deTil))
        modified_ = true;
}

void TfAktie::FocusField(std::int32_t code) {
    switch (code) {
    case 12803:
        deFra->setFocus();
        break;
    case 12804:
        cbIsinkode->setFocus();
        break;
    case 12902:
        cbHovedaktionaer->setFocus();
        break;
    case 12903:
        cbNoteret->setFocus();
        break;
    default:
        break;
    }
}

void TfAktie::FormToObj(TBusinessObj* obj) {
    auto* a = static_cast<TAktie*>(obj);
    TKunde* kunde = GetKunde();
    std::string code;
    GetPapirIsin(cbIsinkode, code);
    code = TrimBoth(code);
    if (code != a->Fondskode && List && TKunde::IndexOfFondskode(*List, code) >= 0) {
        isinExit(false);
        return;
    }
    // The limit data follow a new code once the dialog is accepted (EditAktie).
    IsinChanged = code != a->Fondskode;
    a->Fondskode = code;
    a->Navn = TrimBoth(PapirNavnOf(cbNavn));
    a->Noteret = cbNoteret->isChecked();
    if (a->Noteret) {
        a->OvergangDato = 0;
        a->OvergangKurs = 0;
    }
    const bool selskab = kunde && kunde->GetBeskatning() == bSelskab;
    if (!selskab) {
        a->IndbTilSkatP1 = cbIndbTilSkatP1->isChecked();
        a->IndbTilSkatP2 = cbIndbTilSkatP2->isChecked();
    } else {
        a->SelskabAktieType = static_cast<TSelskabAktieType>(std::max(0, cbAktietype->currentIndex()));
    }
    a->HovedAktionar = cbHovedaktionaer->isChecked() ? asHovedAktienar : asEjHovedAktionar;
    a->InvBevis = cbInvBevis->isChecked();
    a->NaeringP1 = cbNaeringsaktieP1->isChecked();
    a->NaeringP2 = cbNaeringsaktieP2->isChecked();
    a->Pgf19Aktie = cbPgf19->isChecked();
    a->DanskDepot = cbDanskDepot->isChecked();
    a->VaerdipapirType = 1;
    const int sub = cbUndergruppe->currentIndex();
    a->Undergruppe = sub <= 0 || !kunde ? 0 : kunde->GetUndergruppe(sub - 1)->Nummer;
    a->Valuta().SetValutaKode(ValutaKodeOf(cbValuta));
    ReadBeregningsPrincip(rbP1Realisationsprincip, rbP1Lagerprincip, a->BeregningsPrincipP1);
    ReadBeregningsPrincip(rbP2Realisationsprincip, rbP2Lagerprincip, a->BeregningsPrincipP2);
    a->FraDato = deFra->IsEmpty() ? 0 : deFra->Date();
    a->TilDato = deTil->IsEmpty() ? 0 : deTil->Date();
    if (!selskab) {
        a->IndkomstAarP1 = pbBerprincipSkiftP1->text().trimmed().toInt();
        a->IndkomstAarP2 = pbBerprincipSkiftP2->text().trimmed().toInt();
    }
}

bool TfAktie::EditAktie(QWidget* parent, TAktie& share, TBusinessObjList& list, std::string& existing) {
    existing.clear();
    TKunde* kunde = FindKunde(&share);
    auto copy = std::unique_ptr<TAktie>(static_cast<TAktie*>(share.NewCopy(share.Owner()).release()));
    copy->Assign(share, 1, 0, 0);
    TfAktie dlg(parent);
    dlg.List = &list;
    std::string navn;
    dlg.NewShare = !TKunde::FindPapirNavn(list, share.Fondskode, navn);
    dlg.setWindowTitle(dlg.NewShare ? QStringLiteral("Aktier - køb og salg m.v. (indsæt)")
                                    : QStringLiteral("Aktier - køb og salg m.v. (rediger)"));
    dlg.Edit(copy.get(), 0, 0);
    const int result = RunModal(dlg);
    if (result == mrOk && dlg.IsModified()) {
        const std::string oldCode = share.Fondskode;
        share.Assign(*copy, 1, 0, 0);
        if (dlg.IsinChanged && kunde) {
            kunde->RenameGranseFondskode(oldCode, share.Fondskode);
            share.HentAutoKurser(kunde->SlutDato);
            share.HentAutoValutaKurser(kunde->SlutDato);
        }
        return true;
    }
    existing = dlg.Existing;
    return false;
}

} // namespace kursvang
