#include "kursvang/ui/dialogs/obligat_stam.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/dialogs/dialog_runner.h"
#include "kursvang/ui/dialogs/papir_stam_fields.h"
#include "kursvang/ui/dialogs/tab_modi_lager.h"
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

QWidget* row(std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : widgets)
        l->addWidget(c);
    l->addStretch();
    return w;
}

TCtl ctl(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return {w->isEnabled(), b && b->isChecked()};
}

void put(QWidget* w, const TCtl& c) {
    w->setEnabled(c.Enabled);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QSignalBlocker block(b);
        b->setChecked(c.Checked);
    }
}

void put(QLineEdit* e, const TTextCtl& c) {
    e->setEnabled(c.Enabled);
    if (e->text() != QString::fromStdString(c.Text))
        e->setText(QString::fromStdString(c.Text));
}

// The term-date field's text without the mask's separator when it is empty.
std::string terminText(const QLineEdit* e) {
    const std::string t = e->text().toStdString();
    return t == "-" ? std::string() : t;
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

std::function<void(TObligation&)>& TfObligat::RecomputeHandelsrenter() {
    static std::function<void(TObligation&)> recompute = [](TObligation& bond) {
        bond.BeregnHandelsrenter();
    };
    return recompute;
}

TfObligat::TfObligat(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fObligat"));
    HelpContext = 1422;
    setMinimumSize(550, 828);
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
        cbIsinkode->lineEdit()->setText(q(UpperStr(t.toStdString())));
        cbIsinkode->lineEdit()->setCursorPosition(pos);
    });
    cbNoteret = StamBox(QStringLiteral("Noteret"), "cbNoteret");
    cbInvBevis = StamBox(QStringLiteral("Investeringsbevis"), "cbInvBevis");
    labRente_ = new QLabel(QStringLiteral("Rentesats"));
    pbRentesats = new TPBNumEdit;
    pbRentesats->setObjectName(QStringLiteral("pbRentesats"));
    pbRentesats->SetDigits(3, 3);
    pbRentesats->Signed = false;
    pbRentesats->ThousandSep = true;
    pbRentesats->setMaximumWidth(100);
    labTilskriv_ = new QLabel(QStringLiteral("Tilskrivning"));
    cbTilskrivning = new QComboBox;
    cbTilskrivning->setObjectName(QStringLiteral("cbTilskrivning"));
    for (const std::string& t : TilskrivValg())
        cbTilskrivning->addItem(q(t));
    labTermin_ = new QLabel(QStringLiteral("Terminsdato"));
    pbTerminsdato = new QLineEdit;
    pbTerminsdato->setObjectName(QStringLiteral("pbTerminsdato"));
    pbTerminsdato->setInputMask(QStringLiteral("00-00"));
    pbTerminsdato->setMaximumWidth(60);
    cbOpfMinRente = StamBox(QStringLiteral("Opfyldte mindsterenten"), "cbOpfMinRente");
    labOpfMinRente_ =
        new QLabel(QStringLiteral("(ved fordringens stiftelse, kun relevant for køb før 27. januar 2010)"));
    labIndb_ = new QLabel(QStringLiteral("Indberettet til SKAT"));
    cbIndbTilSkatP1 = StamBox(QStringLiteral("for person 1"), "cbIndbTilSkatP1");
    cbIndbTilSkatP2 = StamBox(QStringLiteral("for person 2"), "cbIndbTilSkatP2");
    cbErhvFLaan = StamBox(QStringLiteral("Lånte midler"), "cbErhvFLaan");
    labLaan_ = new QLabel(QStringLiteral("(erhvervet for)"));
    cbPgf19 = StamBox(QStringLiteral("§19-investeringsbevis"), "cbPgf19");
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
    labNaering_ = new QLabel(QStringLiteral("Vederlagsnæring\n(erhvervet ved)"));
    cbNaeringP1 = StamBox(QStringLiteral("for person 1"), "cbNaeringP1");
    cbNaeringP2 = StamBox(QStringLiteral("for person 2"), "cbNaeringP2");
    p1Group_ = new QWidget;
    p2Group_ = new QWidget;
    rbP1Lagerprincip = StamRadio(QStringLiteral("Lagerprincip"), "rbP1Lagerprincip", p1Group_);
    labTidlRealP1 = new QLabel(QStringLiteral("(tidligere realisation!)"), p1Group_);
    rbP1Realisationsprincip =
        StamRadio(QStringLiteral("Realisationsprincip"), "rbP1Realisationsprincip", p1Group_);
    rbP2Lagerprincip = StamRadio(QStringLiteral("Lagerprincip"), "rbP2Lagerprincip", p2Group_);
    labTidlRealP2 = new QLabel(QStringLiteral("(tidligere realisation!)"), p2Group_);
    rbP2Realisationsprincip =
        StamRadio(QStringLiteral("Realisationsprincip"), "rbP2Realisationsprincip", p2Group_);
    for (auto [g, lager, tidl, real] :
         {std::tuple{p1Group_, rbP1Lagerprincip, labTidlRealP1, rbP1Realisationsprincip},
          std::tuple{p2Group_, rbP2Lagerprincip, labTidlRealP2, rbP2Realisationsprincip}}) {
        auto* l = new QVBoxLayout(g);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(row({lager, tidl}));
        l->addWidget(real);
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
    cbVPRegistret = StamBox(QStringLiteral("Værdipapircentralen"), "cbVPRegistret");
    cbPlaceriDepot = StamBox(QStringLiteral("Dansk depot"), "cbPlaceriDepot");
    cbUndergruppe = new QComboBox;
    cbUndergruppe->setObjectName(QStringLiteral("cbUndergruppe"));
    cbValuta = new QComboBox;
    cbValuta->setObjectName(QStringLiteral("cbValuta"));
    cbValuta->setEditable(true);
    cbValuta->setInsertPolicy(QComboBox::NoInsert);
    labPerson1 = new QLabel(QStringLiteral("Person 1"));
    labPerson2 = new QLabel(QStringLiteral("Person 2"));

    auto* form = new QFormLayout(pnlClient);
    form->addRow(QStringLiteral("ISIN-kode"), cbIsinkode);
    form->addRow(QStringLiteral("Navn"), cbNavn);
    form->addRow(QString(), cbNoteret);
    form->addRow(QStringLiteral("(ren obligation)"), cbInvBevis);
    form->addRow(labRente_, pbRentesats);
    form->addRow(labTilskriv_, cbTilskrivning);
    form->addRow(labTermin_, pbTerminsdato);
    opfRow_ = row({cbOpfMinRente});
    form->addRow(labOpfMinRente_, opfRow_);
    labOpfMinRente_->setWordWrap(true);
    indbRow_ = row({cbIndbTilSkatP1, cbIndbTilSkatP2});
    form->addRow(labIndb_, indbRow_);
    laanRow_ = row({cbErhvFLaan});
    form->addRow(labLaan_, laanRow_);
    form->addRow(QString(), cbPgf19);
    form->addRow(labPgf19Heading_);
    form->addRow(QString(), row({labFra_, deFra, labTil_, deTil}));
    form->addRow(labKurser_, bKurser);
    form->addRow(labNaering_, row({cbNaeringP1, cbNaeringP2}));
    auto* principles = new QWidget;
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
    form->addRow(QStringLiteral("(registreret i)"), cbVPRegistret);
    form->addRow(QStringLiteral("(placeret i)"), cbPlaceriDepot);
    form->addRow(QStringLiteral("Undergruppe"), cbUndergruppe);
    form->addRow(QStringLiteral("Valuta"), cbValuta);

    // The clicks that run the rules.
    for (QCheckBox* b : {cbNoteret, cbInvBevis, cbNaeringP1, cbNaeringP2, cbPgf19})
        connect(b, &QAbstractButton::clicked, this, [this] { opdaterPrincipper(true); });
    auto pair = [this](QRadioButton* clicked, QRadioButton* other) {
        connect(clicked, &QAbstractButton::clicked, this, [this, clicked, other] {
            clicked->setChecked(true);
            other->setChecked(false);
            opdaterPrincipper(true);
            modified_ = true;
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
    Fields->Track(cbIsinkode, [this](QWidget* next) {
        if (next != btnCancel && next != btnHelp)
            isinExit(false);
    });
    Fields->Track(cbNavn, [this](QWidget* next) {
        if (next != btnCancel && next != btnHelp)
            isinExit(true);
    });
    BindValutaCombo(cbValuta, Fields);
    fraField_ =
        new TPgf19FraField(this, deFra, deTil, Fields, [this] { return static_cast<TVaerdiPapir*>(bond()); });
    connect(bKurser, &QPushButton::clicked, this, [this] {
        try {
            kurserClicked();
        } catch (...) {
            HandleException();
        }
    });
    connect(cbIsinkode, &QComboBox::currentIndexChanged, this, [this] { colours(); });
    connect(cbNavn, &QComboBox::currentIndexChanged, this, [this] { colours(); });
}

TObligation* TfObligat::bond() const {
    return static_cast<TObligation*>(BusinessObj);
}

TObligationStamFakta TfObligat::fakta() const {
    TObligationStamFakta f;
    const TKunde* kunde = GetKunde();
    const TObligation* o = bond();
    f.Selskab = kunde && kunde->GetBeskatning() == bSelskab;
    f.CivilTilstand = kunde ? kunde->CivilTilstand : 0;
    if (o) {
        f.FraDato = o->FraDato;
        f.RenteSats = o->RenteSats;
        f.Tilskriv = o->Tilskriv;
        f.Termin = o->Termin;
        f.TidligereRealisationP1 = o->TidligereRealitationP1;
        f.TidligereRealisationP2 = o->TidligereRealitationP2;
    }
    return f;
}

TObligationStamKontroller TfObligat::readControls() const {
    TObligationStamKontroller k;
    k.Noteret = ctl(cbNoteret);
    k.InvBevis = ctl(cbInvBevis);
    k.OpfMinRente = ctl(cbOpfMinRente);
    k.OpfMinRenteLabel = ctl(labOpfMinRente_);
    k.IndbP1 = ctl(cbIndbTilSkatP1);
    k.IndbP2 = ctl(cbIndbTilSkatP2);
    k.IndbLabel = ctl(labIndb_);
    k.Pgf19 = ctl(cbPgf19);
    k.NaeringP1 = ctl(cbNaeringP1);
    k.NaeringP2 = ctl(cbNaeringP2);
    k.NaeringLabel = ctl(labNaering_);
    k.Person2Label = ctl(labPerson2);
    k.RenteLabel = ctl(labRente_);
    k.TilskrivLabel = ctl(labTilskriv_);
    k.TerminLabel = ctl(labTermin_);
    k.Rente = {pbRentesats->isEnabled(), pbRentesats->Value()};
    k.Tilskriv = {cbTilskrivning->isEnabled(), cbTilskrivning->currentIndex() >= 0
                                                   ? cbTilskrivning->currentText().toStdString()
                                                   : std::string()};
    k.Termin = {pbTerminsdato->isEnabled(), terminText(pbTerminsdato)};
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
    k.Pgf19Panel.Fra = {deFra->isEnabled(), deFra->IsEmpty() ? std::string() : deFra->text().toStdString()};
    k.Pgf19Panel.Til = {deTil->isEnabled(), deTil->IsEmpty() ? std::string() : deTil->text().toStdString()};
    return k;
}

void TfObligat::writeControls(const TObligationStamKontroller& k) {
    put(cbOpfMinRente, k.OpfMinRente);
    put(labOpfMinRente_, k.OpfMinRenteLabel);
    put(cbIndbTilSkatP1, k.IndbP1);
    put(cbIndbTilSkatP2, k.IndbP2);
    put(labIndb_, k.IndbLabel);
    put(cbPgf19, k.Pgf19);
    put(cbNaeringP1, k.NaeringP1);
    put(cbNaeringP2, k.NaeringP2);
    put(labNaering_, k.NaeringLabel);
    put(labPerson2, k.Person2Label);
    put(labRente_, k.RenteLabel);
    put(labTilskriv_, k.TilskrivLabel);
    put(labTermin_, k.TerminLabel);
    pbRentesats->setEnabled(k.Rente.Enabled);
    if (pbRentesats->Value() != k.Rente.Value || pbRentesats->text().isEmpty())
        pbRentesats->SetValue(k.Rente.Value);
    cbTilskrivning->setEnabled(k.Tilskriv.Enabled);
    cbTilskrivning->setCurrentIndex(k.Tilskriv.Text.empty() ? -1
                                                            : cbTilskrivning->findText(q(k.Tilskriv.Text)));
    put(pbTerminsdato, k.Termin);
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
    labTidlRealP1->setVisible(k.TidligereRealVistP1);
    labTidlRealP2->setVisible(k.TidligereRealVistP2);
    put(labPgf19Heading_, k.Pgf19Panel.Heading);
    put(labFra_, k.Pgf19Panel.FraLabel);
    put(labTil_, k.Pgf19Panel.TilLabel);
    put(bKurser, k.Pgf19Panel.Button);
    put(labKurser_, k.Pgf19Panel.Note);
    deFra->setEnabled(k.Pgf19Panel.Fra.Enabled);
    if (deFra->text() != q(k.Pgf19Panel.Fra.Text))
        deFra->setText(q(k.Pgf19Panel.Fra.Text));
    deTil->setEnabled(k.Pgf19Panel.Fra.Enabled); // shown, never typed in
    deTil->setText(q(k.Pgf19Panel.Til.Text));
}

void TfObligat::opdaterPrincipper(bool changed) {
    try {
        TObligationStamKontroller k = readControls();
        OpdaterObligationPrincipper(k, fakta(), changed, modified_);
        writeControls(k);
    } catch (...) {
        HandleException();
    }
}

void TfObligat::skiftClicked(QCheckBox* box, QLineEdit* year) {
    try {
        if (box->isEnabled() && box->isChecked()) {
            CenteredMessage(this, PrincipSkiftTekst(cbInvBevis->isChecked()), MsgDlgType::Information, mbOK);
            if (year->text().trimmed().isEmpty())
                year->setText(QStringLiteral("2016"));
        }
        opdaterPrincipper(true);
    } catch (...) {
        HandleException();
    }
}

void TfObligat::layoutFor(bool selskab, bool erhvFLaan) {
    auto* form = qobject_cast<QFormLayout*>(pnlClient->layout());
    if (!form)
        return;
    form->setRowVisible(opfRow_, !selskab);
    form->setRowVisible(indbRow_, !selskab);
    // "Lånte midler" belongs to bonds bought that way only.
    form->setRowVisible(laanRow_, !selskab && erhvFLaan);
    labPerson1->setText(selskab ? QStringLiteral("Selskab") : QStringLiteral("Person 1"));
    cbNaeringP1->setText(selskab ? QString() : QStringLiteral("for person 1"));
    for (QWidget* w : {static_cast<QWidget*>(labPerson2), static_cast<QWidget*>(p2Group_),
                       static_cast<QWidget*>(cbNaeringP2), static_cast<QWidget*>(cbBerprincipSkiftP2),
                       static_cast<QWidget*>(labSkiftP2_), static_cast<QWidget*>(pbBerprincipSkiftP2)})
        w->setVisible(!selskab);
}

void TfObligat::colours() {
    const TObligation* o = bond();
    if (!o)
        return;
    const TPosPapir code = EntryOfItem(*cbIsinkode, cbIsinkode->currentIndex());
    const TPosPapir name = EntryOfItem(*cbNavn, cbNavn->currentIndex());
    TintAndenPapir(cbNavn, cbIsinkode->currentIndex() >= 0 && code.Code != o->Fondskode);
    TintAndenPapir(cbIsinkode, cbNavn->currentIndex() >= 0 && name.Navn != o->Navn);
}

void TfObligat::ObjToForm(TBusinessObj* obj) {
    auto* o = static_cast<TObligation*>(obj);
    TKunde* kunde = GetKunde();
    const bool wasModified = modified_;
    const bool selskab = kunde && kunde->GetBeskatning() == bSelskab;

    // The price database's bonds, then the customer's bonds it lacks.
    cbIsinkode->clear();
    cbNavn->clear();
    const TAutoKurser& prices = AutoKurser();
    for (const auto& e : prices.GetObligationKodeListe())
        cbIsinkode->addItem(q(e.Text), QVariant::fromValue(e.Entry));
    for (const auto& e : prices.GetObligationNavnListe())
        cbNavn->addItem(q(e.Text), QVariant::fromValue(e.Entry));
    std::vector<const TVaerdiPapir*> securities;
    if (List)
        for (std::int32_t i = 0; i < List->Count(); ++i)
            if (auto* s = List->ItemAs<TObligation>(i)) {
                securities.push_back(s);
                if (s->Fondskode.empty() || prices.FindObligationIndex(s->Fondskode) >= 0)
                    continue;
                const TPosPapir entry{-1, s->Fondskode, s->Navn};
                cbIsinkode->addItem(q(s->Fondskode + "    (" + s->Navn + ")"), QVariant::fromValue(entry));
                cbNavn->addItem(q(s->Navn + "    (" + s->Fondskode + ")"), QVariant::fromValue(entry));
            }
    FillAutoKursCombo(*cbValuta, securities, prices);
    SelectKodeInCombo(q(o->Fondskode), *cbIsinkode);
    SelectNavnInCombo(q(o->Navn), *cbNavn);
    cbNavn->setToolTip(o->OldName.empty() ? QString() : q("Tidligere navn: " + o->OldName));

    // The stored interest terms; the rules keep them while the fields stay enabled.
    pbRentesats->setEnabled(true);
    pbRentesats->SetValue(o->RenteSats);
    cbTilskrivning->setEnabled(true);
    cbTilskrivning->setCurrentIndex(cbTilskrivning->findText(q(TilskrivTypeToStr(o->Tilskriv))));
    pbTerminsdato->setEnabled(true);
    pbTerminsdato->setText(q(o->Termin > 0 ? FormatDateTimeStr("dd/mm", o->Termin) : std::string()));

    layoutFor(selskab, o->ErhvFLaan);
    if (!selskab) {
        SetCBCheckedWithoutEvent(cbIndbTilSkatP1, o->IndbTilSkatP1);
        SetCBCheckedWithoutEvent(cbIndbTilSkatP2, o->IndbTilSkatP2);
    }
    SetCBCheckedWithoutEvent(cbNoteret, o->Noteret);
    cbUndergruppe->clear();
    if (kunde) {
        std::vector<std::string> names;
        kunde->GetUndergruppeNavne(names);
        for (const auto& n : names)
            cbUndergruppe->addItem(q(n));
        const std::int32_t index = kunde->IndexOfUndergruppe(o->Undergruppe);
        cbUndergruppe->setCurrentIndex(o->Undergruppe != 0 && index >= 0 ? index + 1 : 0);
    }
    if (!selskab)
        SetCBCheckedWithoutEvent(cbOpfMinRente, o->OpfMinRente);
    SetCBCheckedWithoutEvent(cbErhvFLaan, o->ErhvFLaan);
    SetCBCheckedWithoutEvent(cbNaeringP1, o->NaeringP1);
    SetCBCheckedWithoutEvent(cbNaeringP2, o->NaeringP2);
    SetCBCheckedWithoutEvent(cbPlaceriDepot, o->BorsNot);
    SetCBCheckedWithoutEvent(cbInvBevis, o->InvBevis);
    SetCBCheckedWithoutEvent(cbVPRegistret, o->VPRegistreret);
    SetCBCheckedWithoutEvent(cbPgf19, o->FraDato > 0);
    SelectComboText(q(o->GetValutaKode()), cbValuta);
    if (cbValuta->currentIndex() < 0 || cbValuta->currentText() != q(o->GetValutaKode()))
        cbValuta->setEditText(q(o->GetValutaKode()));
    SetRBCheckedWithoutEvent(rbP1Realisationsprincip, o->BeregningsPrincipP1 == 0);
    SetRBCheckedWithoutEvent(rbP1Lagerprincip, o->BeregningsPrincipP1 == 1);
    SetRBCheckedWithoutEvent(rbP2Realisationsprincip, o->BeregningsPrincipP2 == 0);
    SetRBCheckedWithoutEvent(rbP2Lagerprincip, o->BeregningsPrincipP2 == 1);
    for (auto [check, edit, principle, year] :
         {std::tuple{cbBerprincipSkiftP1, pbBerprincipSkiftP1, o->BeregningsPrincipP1, o->IndkomstAarP1},
          std::tuple{cbBerprincipSkiftP2, pbBerprincipSkiftP2, o->BeregningsPrincipP2, o->IndkomstAarP2}}) {
        const bool on = principle == 0 && year >= 1;
        SetCBCheckedWithoutEvent(check, on);
        edit->setText(on ? QString::number(year) : QString());
    }
    // The panel shows the bond's dates from the start.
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

QString TfObligat::snapshot() const {
    QStringList s;
    s << cbIsinkode->currentText() << cbNavn->currentText() << cbValuta->currentText()
      << QString::number(cbUndergruppe->currentIndex()) << pbRentesats->text()
      << QString::number(cbTilskrivning->currentIndex()) << pbTerminsdato->text() << deFra->text()
      << pbBerprincipSkiftP1->text() << pbBerprincipSkiftP2->text();
    for (const QAbstractButton* b :
         {static_cast<const QAbstractButton*>(cbNoteret), static_cast<const QAbstractButton*>(cbInvBevis),
          static_cast<const QAbstractButton*>(cbOpfMinRente),
          static_cast<const QAbstractButton*>(cbIndbTilSkatP1),
          static_cast<const QAbstractButton*>(cbIndbTilSkatP2),
          static_cast<const QAbstractButton*>(cbErhvFLaan), static_cast<const QAbstractButton*>(cbPgf19),
          static_cast<const QAbstractButton*>(cbNaeringP1), static_cast<const QAbstractButton*>(cbNaeringP2),
          static_cast<const QAbstractButton*>(cbVPRegistret),
          static_cast<const QAbstractButton*>(cbPlaceriDepot),
          static_cast<const QAbstractButton*>(rbP1Lagerprincip),
          static_cast<const QAbstractButton*>(rbP1Realisationsprincip),
          static_cast<const QAbstractButton*>(rbP2Lagerprincip),
          static_cast<const QAbstractButton*>(rbP2Realisationsprincip),
          static_cast<const QAbstractButton*>(cbBerprincipSkiftP1),
          static_cast<const QAbstractButton*>(cbBerprincipSkiftP2)})
        s << (b->isChecked() ? "1" : "0");
    return s.join('|');
}

bool TfObligat::IsModified() {
    if (cancelNew_)
        return false;
    return modified_ || snapshot() != loaded_;
}

void TfObligat::CancelClicked() {
    if (IsNew)
        cancelNew_ = true;
}

bool TfObligat::CheckTerminsdato() {
    if (kursvang::CheckTerminsdato(pbTerminsdato->isEnabled(), terminText(pbTerminsdato)))
        return true;
    CenteredMessage(this, kUgyldigTerminsdato, MsgDlgType::Error, mbOK | mbHelp, 14555);
    pbTerminsdato->setFocus();
    return false;
}

bool TfObligat::OkAllowed() {
    // The ISIN exit may have closed the dialog already.
    return isVisible() && CheckTerminsdato();
}

void TfObligat::visKursdata(std::int32_t recNo) {
    TPapirRecord r;
    if (!AutoKurser().ReadPapirRecord(recNo, kOblDataFile, r))
        return;
    SelectKodeInCombo(q(r.Isin), *cbIsinkode);
    SelectNavnInCombo(q(TrimBoth(r.Navn)), *cbNavn);
    SetCBCheckedWithoutEvent(cbNoteret, r.Noteret == 1);
    SetCBCheckedWithoutEvent(cbInvBevis, r.InvBevis == 1);
    if (r.Pgf19 == 1) {
        SetCBCheckedWithoutEvent(cbInvBevis, true);
        SetCBCheckedWithoutEvent(cbNaeringP1, false);
        SetCBCheckedWithoutEvent(cbNaeringP2, false);
        SetCBCheckedWithoutEvent(cbPgf19, true);
    } else {
        SetCBCheckedWithoutEvent(cbPgf19, false);
    }
    // The record's terms, kept by the rules unless it is a certificate.
    pbRentesats->setEnabled(true);
    pbRentesats->SetValue(r.RenteSats);
    cbTilskrivning->setEnabled(true);
    if (r.TilskrivType != 0)
        cbTilskrivning->setCurrentIndex(
            cbTilskrivning->findText(q(TilskrivTypeToStr(static_cast<TTilskrivType>(r.TilskrivType)))));
    pbTerminsdato->setEnabled(true);
    pbTerminsdato->setText(q(r.Termin).replace(QLatin1Char('/'), QLatin1Char('-')));
    SelectComboText(q(r.ValutaKode), cbValuta);
    TintAndenPapir(cbIsinkode, false);
    TintAndenPapir(cbNavn, false);
    opdaterPrincipper(true);
}

void TfObligat::isinExit(bool byName) {
    TObligation* o = bond();
    if (!o || !List)
        return;
    const std::string code = PapirKodeVedExit(cbIsinkode, cbNavn, *List, byName);
    if (byName && code.empty())
        return; // a new name for this bond
    if (code == o->Fondskode || code.empty()) {
        // The combo shows the bond's own entry again.
        if (!byName && cbIsinkode->currentText() != q(o->Fondskode))
            SelectKodeInCombo(q(o->Fondskode), *cbIsinkode);
        return;
    }
    // Another bond of the customer: offer to edit that one instead.
    for (std::int32_t i = 0; i < List->Count(); ++i) {
        auto* other = List->ItemAs<TObligation>(i);
        if (!other || other == o || other->Fondskode != code)
            continue;
        ExistingIsin = TilbydAndetPapir(this, IsNew, *other);
        CheckOnClose = false;
        done(mrCancel);
        return;
    }
    const TPosPapir e = byName ? EntryOfItem(*cbNavn, cbNavn->currentIndex())
                               : EntryOfItem(*cbIsinkode, cbIsinkode->currentIndex());
    if (e.RecNo >= 0 && e.Code == code)
        visKursdata(e.RecNo);
}

void TfObligat::kurserClicked() {
    TVaerdiPapir* p = bond();
    if (p && RunPgf19Kurser(this, *p, deTil))
        modified_ = true;
}

void TfObligat::FocusField(std::int32_t code) {
    switch (code) {
    case 12803:
        deFra->setFocus();
        break;
    case 12804:
        cbIsinkode->setFocus();
        break;
    case 13001:
        pbTerminsdato->setFocus();
        break;
    default:
        break;
    }
}

void TfObligat::FormToObj(TBusinessObj* obj) {
    auto* o = static_cast<TObligation*>(obj);
    TKunde* kunde = GetKunde();
    std::string code;
    GetPapirIsin(cbIsinkode, code);
    code = TrimBoth(code);
    if (code != o->Fondskode && List) {
        const std::int32_t i = TKunde::IndexOfFondskode(*List, code);
        if (i >= 0 && List->GetItem(i) != o) {
            isinExit(false);
            return;
        }
    }
    IsinChanged = code != o->Fondskode;
    o->Fondskode = code;
    o->Navn = TrimBoth(PapirNavnOf(cbNavn));
    o->Noteret = cbNoteret->isChecked();
    o->InvBevis = cbInvBevis->isChecked();
    // A certificate keeps the stored terms; a bond takes the fields'.
    if (!o->InvBevis) {
        const double rente = pbRentesats->Value();
        const TTilskrivType tilskriv = StrToTilskrivType(cbTilskrivning->currentText().toStdString());
        const double termin = TerminsdatoAfTekst(terminText(pbTerminsdato));
        RenteChanged = rente != o->RenteSats || tilskriv != o->Tilskriv || termin != o->Termin;
        o->RenteSats = rente;
        o->Tilskriv = tilskriv;
        o->Termin = termin;
    } else {
        RenteChanged = false;
    }
    const int sub = cbUndergruppe->currentIndex();
    o->Undergruppe = sub <= 0 || !kunde ? 0 : kunde->GetUndergruppe(sub - 1)->Nummer;
    o->VaerdipapirType = 2;
    const bool selskab = kunde && kunde->GetBeskatning() == bSelskab;
    if (!selskab) {
        o->OpfMinRente = cbOpfMinRente->isChecked();
        o->IndbTilSkatP1 = cbIndbTilSkatP1->isChecked();
        o->IndbTilSkatP2 = cbIndbTilSkatP2->isChecked();
    }
    o->ErhvFLaan = cbErhvFLaan->isChecked();
    o->NaeringP1 = cbNaeringP1->isChecked();
    o->NaeringP2 = cbNaeringP2->isChecked();
    o->BorsNot = cbPlaceriDepot->isChecked();
    o->VPRegistreret = cbVPRegistret->isChecked();
    o->Valuta().SetValutaKode(ValutaKodeOf(cbValuta));
    ReadBeregningsPrincip(rbP1Realisationsprincip, rbP1Lagerprincip, o->BeregningsPrincipP1);
    ReadBeregningsPrincip(rbP2Realisationsprincip, rbP2Lagerprincip, o->BeregningsPrincipP2);
    o->IndkomstAarP1 = pbBerprincipSkiftP1->text().trimmed().toInt();
    o->IndkomstAarP2 = pbBerprincipSkiftP2->text().trimmed().toInt();
    o->FraDato = deFra->IsEmpty() ? 0 : StrToDateDef(deFra->text().toStdString(), 0);
    o->TilDato = deTil->IsEmpty() ? 0 : StrToDateDef(deTil->text().toStdString(), 0);
}

bool TfObligat::EditObligation(QWidget* parent, TObligation& bond, TBusinessObjList& list,
                               std::string& existing) {
    existing.clear();
    TKunde* kunde = FindKunde(&bond);
    auto copy = std::unique_ptr<TObligation>(static_cast<TObligation*>(bond.NewCopy(bond.Owner()).release()));
    copy->Assign(bond, 1, 0, 0);
    TfObligat dlg(parent);
    dlg.List = &list;
    std::string navn;
    dlg.IsNew = !TKunde::FindPapirNavn(list, bond.Fondskode, navn);
    dlg.setWindowTitle(dlg.IsNew ? QStringLiteral("Obligationer - køb og salg m.v. (indsæt)")
                                 : QStringLiteral("Obligationer - køb og salg m.v. (rediger)"));
    dlg.Edit(copy.get(), 0, 0);
    const int result = RunModal(dlg);
    if (result == mrOk && dlg.IsModified()) {
        bond.Assign(*copy, 1, 0, 0);
        if (dlg.RenteChanged && RecomputeHandelsrenter())
            RecomputeHandelsrenter()(bond);
        if (dlg.IsinChanged && kunde) {
            bond.HentAutoKurser(kunde->SlutDato);
            bond.HentAutoValutaKurser(kunde->SlutDato);
        }
        return true;
    }
    existing = dlg.ExistingIsin;
    return false;
}

} // namespace kursvang
