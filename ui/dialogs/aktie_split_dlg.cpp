/*
 * Holds two dialogs about splitting shares. TfTabAkSp asks what to do when the unit size changes
 * between two movements without a split, and returns the answer without filing it. TfDelSalg
 * divides a share by a percentage into the old share and a new one. Both show the movements
 * through a hidden TfTabEAO whose pPanel is embedded in the dialog, and both need a copy in
 * BusinessObj before InitDialog is called. The rules about moments, percentages and codes are
 * called from here but kept elsewhere.
 */
#include "kursvang/ui/dialogs/aktie_split_dlg.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/ui/dialogs/del_salg_redigering.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/redigerings_kopi.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/views/tab_eao.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace kursvang {

namespace {

// Adding the widget to the host's layout also gives it a new parent, which is how TfDelSalg moves
// its one panel between two pages. The layout is made on the first call and reused afterwards.
void Indlejr(QWidget* vaert, QWidget* barn) {
    QLayout* l = vaert->layout();
    if (!l) {
        l = new QVBoxLayout(vaert);
        l->setContentsMargins(0, 0, 0, 0);
    }
    l->addWidget(barn);
}

std::string Klokkeslet(double moment) {
    const int minutter = static_cast<int>(std::floor((moment - std::floor(moment)) * 1440.0 + 0.5)) % 1440;
    char t[8];
    std::snprintf(t, sizeof t, "%02d:%02d", minutter / 60, minutter % 60);
    return t;
}

} // namespace

// ---- the missing share split ------------------------------------------------------

TfTabAkSp::TfTabAkSp(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fTabAkSp"));
    setWindowTitle(QStringLiteral("Manglende aktiesplit"));
    HelpContext = 1466;
    setMinimumSize(ScaleByDpi(542), ScaleByDpi(458));
    // The dialog answers the split to file; leaving it always works.
    CheckOnClose = false;
    pnNy->hide();
    auto* lay = new QVBoxLayout(pnlClient);
    pTop = new QWidget;
    pTop->setObjectName(QStringLiteral("pTop"));
    panBev = new QWidget;
    panBev->setObjectName(QStringLiteral("panBev"));
    lay->addWidget(pTop);
    lay->addWidget(panBev, 1);

    auto* grid = new QGridLayout(pTop);
    labAptiesplit = new QLabel;
    labAptiesplit->setWordWrap(true);
    grid->addWidget(labAptiesplit, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Behovet opstår mellem de to bevægelser der er markeret op.")),
                    1, 0, 1, 3);
    rbOpret = new QRadioButton(QStringLiteral("Opret manglende aktiesplit"));
    rbOpret->setObjectName(QStringLiteral("rbOpret"));
    rbOpret->setChecked(true);
    grid->addWidget(rbOpret, 2, 0, 1, 3);
    exBilagsnr = new QLineEdit;
    exBilagsnr->setObjectName(QStringLiteral("exBilagsnr"));
    exBilagsnr->setMaxLength(10);
    grid->addWidget(new QLabel(QStringLiteral("Bilagsnummer")), 3, 0);
    grid->addWidget(exBilagsnr, 3, 1);
    dePDato = new TDateEd;
    dePDato->setObjectName(QStringLiteral("dePDato"));
    eTime = new QLineEdit;
    eTime->setObjectName(QStringLiteral("eTime"));
    eTime->setInputMask(QStringLiteral("99:99;_"));
    grid->addWidget(new QLabel(QStringLiteral("Tidspunkt (dato / klokkeslet) for aktiesplit")), 4, 0);
    grid->addWidget(dePDato, 4, 1);
    grid->addWidget(eTime, 4, 2);
    rbIgnorer =
        new QRadioButton(QStringLiteral("Ignorer aktuel aktiesplit (dette er en fejl jeg selv retter)"));
    rbIgnorer->setObjectName(QStringLiteral("rbIgnorer"));
    rbIgnorerAlle = new QRadioButton(QStringLiteral("Ignorer alle behov for aktiesplit"));
    rbIgnorerAlle->setObjectName(QStringLiteral("rbIgnorerAlle"));
    grid->addWidget(rbIgnorer, 5, 0, 1, 3);
    grid->addWidget(rbIgnorerAlle, 6, 0, 1, 3);
    // A change of choice toggles two buttons, one off and one on, and reacting to the one going on
    // runs valgSkiftet once. Connecting after rbOpret was checked keeps it from running during
    // construction.
    for (QRadioButton* rb : {rbOpret, rbIgnorer, rbIgnorerAlle})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                valgSkiftet();
        });

    // The form itself stays hidden and serves as owner and logic; its pPanel is the part the user
    // sees, inside panBev.
    Panel = new TfTabEAO(this);
    Panel->hide();
    Panel->Table()->SetShowsAllColumns(true);
    Indlejr(panBev, Panel->pPanel);
}

TfTabAkSp::~TfTabAkSp() = default;

// Prepares the dialog for one finding. The person and j go to both the rules and the panel, so the
// marked movement and the proposed moment belong together. An answer from an earlier round is
// dropped.
void TfTabAkSp::InitDialog(TPersonNavn person, std::int32_t j) {
    auto& aktie = static_cast<TAktie&>(*BusinessObj);
    split_.reset();
    regler_ = std::make_unique<AktieSplitRegler>(aktie, person, j);
    Panel->BusinessObj = &aktie;
    Panel->MarkeretIndex = j;
    Panel->Person = person;
    Panel->Layout = TfTabEAO::LayoutBevaegelser;
    Panel->ActivatePanel();
    labAptiesplit->setText(
        QString::fromStdString("Ved aktie " + aktie.Fondskode +
                               " er der fundet behov for et aktiesplit, da stykstørrelsen har "
                               "ændret sig."));
    // The button is set silently, so valgSkiftet is called by hand to fill in the proposal; with
    // the signal alone nothing would happen if rbOpret was already checked.
    SetRBCheckedWithoutEvent(rbOpret, true);
    valgSkiftet();
}

// split_ is filled by OkAllowed when a split is to be created, so the answer carries a split only
// after an accepted OK.
AktieSplitSvar TfTabAkSp::Svar(bool ok) const {
    return SplitSvar(ok, Valg(), split_);
}

SplitValg TfTabAkSp::Valg() const {
    if (rbIgnorerAlle->isChecked())
        return SplitValg::IgnorerAlle;
    if (rbIgnorer->isChecked())
        return SplitValg::Ignorer;
    return SplitValg::Opret;
}

void TfTabAkSp::valgSkiftet() {
    const bool opret = Valg() == SplitValg::Opret;
    for (QWidget* w :
         {static_cast<QWidget*>(exBilagsnr), static_cast<QWidget*>(dePDato), static_cast<QWidget*>(eTime)})
        w->setEnabled(opret);
    // The fields are emptied at each change of choice. Going to an ignore choice and back
    // therefore replaces what was typed with the proposal.
    exBilagsnr->clear();
    dePDato->clear();
    eTime->clear();
    if (!opret || !regler_)
        return;
    const SplitForslag f = regler_->Forslag();
    // A moment of 0 means there is no proposal, and the user fills in the fields.
    if (f.Moment == 0)
        return;
    exBilagsnr->setText(QString::fromStdString(f.Bilag));
    dePDato->SetDate(std::floor(f.Moment));
    const std::string tid = Klokkeslet(f.Moment);
    // A proposal at midnight leaves the time field empty instead of showing 00:00.
    if (tid != "00:00")
        eTime->setText(QString::fromStdString(tid));
}

// Ignoring, or having no pair of movements to place the split between, needs no check and leaves
// split_ alone. Otherwise the time is read first, then the date, and the rules judge the combined
// moment.
bool TfTabAkSp::OkAllowed() {
    if (Valg() != SplitValg::Opret || !regler_ || !regler_->HarPar())
        return true;
    double brok = 0;
    // An unreadable date becomes 0 and is sent to KontrollerMoment as 0, so the message for a
    // missing date comes from the rules as well.
    const double dag = StrToDateDef(dePDato->text().toStdString(), 0);
    std::string fejl;
    if (!LaesKlokkeslet(eTime->text().toStdString(), brok))
        fejl = "Klokkeslettet skal angives som tt:mm.";
    else if (dag <= 0)
        fejl = regler_->KontrollerMoment(0);
    else
        fejl = regler_->KontrollerMoment(std::floor(dag) + brok);
    if (!fejl.empty()) {
        CenteredMessage(this, fejl, MsgDlgType::Error, mbOK);
        dePDato->setFocus();
        return false;
    }
    // The moment is the whole day plus the time as a fraction: day 45000 at 12:00 is stored as
    // 45000.5.
    split_ = ManglendeAktiesplit{std::floor(dag) + brok, exBilagsnr->text().toStdString()};
    return true;
}

AktieSplitSvar SpoergOmAktieSplit(const TAktie& aktie, TPersonNavn person, std::int32_t j) {
    // The dialog shows a copy of the share being read; the load files the
    // answered split itself.
    TfTabAkSp dlg(QApplication::activeWindow());
    dlg.EditCopy(aktie, 1, 1, 0);
    dlg.InitDialog(person, j);
    const int resultat = RunModal(dlg);
    return dlg.Svar(resultat == mrOk);
}

// Registers the dialog as the question asked about a missing split. An exception is reported here
// and answered with a default AktieSplitSvar, so it does not travel out through the code that
// asked.
void InstallerAktieSplitSpoergsmaal() {
    SetAktieSplitPrompt([](const TAktie& aktie, TPersonNavn person, std::int32_t j) {
        try {
            return SpoergOmAktieSplit(aktie, person, j);
        } catch (...) {
            crash::HandleCurrentException();
            return AktieSplitSvar{};
        }
    });
}

// ---- the partial split ------------------------------------------------------------

TfDelSalg::TfDelSalg(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fDelSalg"));
    HelpContext = 1466;
    setMinimumSize(ScaleByDpi(598), ScaleByDpi(458));
    pnNy->hide();
    auto* lay = new QVBoxLayout(pnlClient);
    pTop = new QWidget;
    pTop->setObjectName(QStringLiteral("pTop"));
    lay->addWidget(pTop);
    TabbedNotebook = new QTabWidget;
    TabbedNotebook->setObjectName(QStringLiteral("TabbedNotebook"));
    panBev = new QWidget;
    panBev->setObjectName(QStringLiteral("panBev"));
    panAar = new QWidget;
    panAar->setObjectName(QStringLiteral("panAar"));
    // The order of the tabs matters: Beregn, sideSkiftet and placerPanel take index 0 for the
    // movements and the other for the yearly figures.
    TabbedNotebook->addTab(panBev, QStringLiteral("Specifikation ved &bevægelser"));
    TabbedNotebook->addTab(panAar, QStringLiteral("Specifikation ved &årlige oplysninger"));
    lay->addWidget(TabbedNotebook, 1);

    auto* top = new QHBoxLayout(pTop);
    auto* gbAktie = new QGroupBox(QStringLiteral(" Aktieoplysninger "));
    auto* g1 = new QGridLayout(gbAktie);
    labFondskode = new QLabel;
    labNavn = new QLabel;
    pbNyDAnr = new QLineEdit;
    pbNyDAnr->setObjectName(QStringLiteral("pbNyDAnr"));
    pbNyDAnr->setMaxLength(12);
    SetHelpContext(pbNyDAnr, 1474);
    UpperCaseTyping(pbNyDAnr);
    pbNyDaNavn = new QLineEdit;
    pbNyDaNavn->setObjectName(QStringLiteral("pbNyDaNavn"));
    pbNyDaNavn->setMaxLength(30);
    SetHelpContext(pbNyDaNavn, 1487);
    FitLineEditTo(*pbNyDAnr, WidestIsin());
    FitLineEditTo(*pbNyDaNavn, WidestName(30));
    g1->addWidget(new QLabel(QStringLiteral("ISIN-kode:")), 0, 0);
    g1->addWidget(labFondskode, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Navn:")), 1, 0);
    g1->addWidget(labNavn, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("ISIN-kode for ny aktie")), 2, 0);
    g1->addWidget(pbNyDAnr, 2, 1);
    g1->addWidget(new QLabel(QStringLiteral("Navnet på den nye aktie")), 3, 0);
    g1->addWidget(pbNyDaNavn, 3, 1);
    top->addWidget(gbAktie, 1);
    auto* gbSplit = new QGroupBox(QStringLiteral(" Oplysninger om split "));
    auto* g2 = new QGridLayout(gbSplit);
    pbDelingsPct = new TPBNumEdit;
    pbDelingsPct->setObjectName(QStringLiteral("pbDelingsPct"));
    pbDelingsPct->SetDigits(3, 2);
    pbDelingsPct->setAlignment(Qt::AlignRight);
    SetHelpContext(pbDelingsPct, 1475);
    bBeregn = new QPushButton(QStringLiteral("Be&regn"));
    bBeregn->setObjectName(QStringLiteral("bBeregn"));
    g2->addWidget(new QLabel(QStringLiteral("Delingsprocent")), 0, 0);
    g2->addWidget(pbDelingsPct, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("%")), 0, 2);
    g2->addWidget(bBeregn, 1, 1);
    top->addWidget(gbSplit);
    // Qt does not support exceptions leaving a slot, so both handlers here catch them and pass
    // them to HandleException.
    connect(bBeregn, &QPushButton::clicked, this, [this] {
        try {
            Beregn();
        } catch (...) {
            HandleException();
        }
    });
    // Connected after the tabs are added, because adding the first tab also emits currentChanged,
    // and Panel does not exist until further down.
    connect(TabbedNotebook, &QTabWidget::currentChanged, this, [this](int side) {
        try {
            sideSkiftet(side);
        } catch (...) {
            HandleException();
        }
    });

    Panel = new TfTabEAO(this);
    Panel->hide();
    Panel->Table()->SetShowsAllColumns(true);
    Indlejr(panBev, Panel->pPanel);
}

TfDelSalg::~TfDelSalg() = default;

// The new share is kept by pointer and written to in OkAllowed, so it must live until the dialog
// has closed.
void TfDelSalg::InitDialog(TAktie& nyAktie, double pct) {
    auto& aktie = static_cast<TAktie&>(*BusinessObj);
    nyAktie_ = &nyAktie;
    brugtPct_ = pct;
    Panel->BusinessObj = &aktie;
    Panel->DelingsPct = pct;
    // Both layouts are activated with the flag on, the yearly one first, so that the panel ends in
    // the division layout belonging to the first tab.
    Panel->Genindlaes = true;
    Panel->NyAktie = &nyAktie;
    Panel->Layout = TfTabEAO::LayoutAarsposter;
    Panel->ActivatePanel();
    Panel->Layout = TfTabEAO::LayoutDeling;
    Panel->ActivatePanel();
    Panel->Genindlaes = false;
    pbDelingsPct->SetValue(pct);
    labFondskode->setText(QString::fromStdString(aktie.Fondskode));
    labNavn->setText(QString::fromStdString(aktie.GetNavn()));
    pbNyDAnr->setText(QString::fromStdString(aktie.Fondskode));
    // The field takes at most 30 characters, so a long name loses part of the addition: 25
    // characters plus the 8 of ", opdelt" are cut from 33 to 30.
    pbNyDaNavn->setText(QString::fromStdString(TrimBoth(aktie.Navn) + ", opdelt"));
}

// There is one panel for two pages. It is moved to the page first and then given that page's
// layout.
void TfDelSalg::placerPanel(int side) {
    Indlejr(side == 0 ? panBev : panAar, Panel->pPanel);
    Panel->Layout = side == 0 ? TfTabEAO::LayoutDeling : TfTabEAO::LayoutAarsposter;
    Panel->ActivatePanel();
}

void TfDelSalg::Beregn() {
    // Comes before the percentage is read, so that a field still being edited is dealt with first.
    Fields->CommitFocused(bBeregn);
    Panel->Genindlaes = true;
    const double pct = pbDelingsPct->Value();
    const std::string fejl = KontrollerDelingsPct(pct);
    if (!fejl.empty()) {
        CenteredMessage(this, fejl, MsgDlgType::Error, mbOK);
        pbDelingsPct->setFocus();
        return;
    }
    Panel->DelingsPct = pct;
    // The layout of the page not in view is activated first and the visible one last. Both take
    // the new percentage, and the panel ends up matching the open tab.
    const bool bevSide = TabbedNotebook->currentIndex() == 0;
    Panel->Layout = bevSide ? TfTabEAO::LayoutAarsposter : TfTabEAO::LayoutDeling;
    Panel->ActivatePanel();
    Panel->Layout = bevSide ? TfTabEAO::LayoutDeling : TfTabEAO::LayoutAarsposter;
    Panel->ActivatePanel();
    Panel->Genindlaes = false;
    brugtPct_ = pct;
}

// The tab has already changed when this runs. If the panel refuses to commit, the tab is set back
// with signals blocked, since the change back would otherwise call this method again.
void TfDelSalg::sideSkiftet(int side) {
    Panel->Genindlaes = false;
    if (!Panel->CommitPanel(false, true)) {
        const QSignalBlocker block(TabbedNotebook);
        TabbedNotebook->setCurrentIndex(side == 0 ? 1 : 0);
        return;
    }
    placerPanel(side);
}

// The order is commit, check, snapshot, write. Nothing is divided until the panel and the new code
// are accepted, and without a customer the code is not checked.
bool TfDelSalg::OkAllowed() {
    if (!Panel->CommitPanel(false, true))
        return false;
    const TKunde* k = GetKunde();
    const std::string kode = TrimBoth(pbNyDAnr->text().toStdString());
    const std::string fejl = k ? KontrollerNyFondskode(*k, kode) : std::string();
    if (!fejl.empty()) {
        CenteredMessage(this, fejl, MsgDlgType::Error, mbOK);
        pbNyDAnr->setFocus();
        return false;
    }
    // The division is written into the copy and the new share here, once; a
    // refused close check below puts the copy back.
    auto& aktie = static_cast<TAktie&>(*BusinessObj);
    // Must be taken before RefreshPanel; a later snapshot would already contain the division, and
    // done could not undo it.
    foer_ = RedigeringsKopi(aktie, 1);
    Panel->RefreshPanel();
    nyAktie_->Fondskode = kode;
    nyAktie_->Navn = TrimBoth(pbNyDaNavn->text().toStdString());
    return true;
}

// Reaching this point is the sign that the close went through; done reads the flag afterwards.
int TfDelSalg::FinalResult(int requested) {
    lukket_ = true;
    return TfFrrDlg::FinalResult(requested);
}

// Lets the base class try to close and then looks at lukket_. If the close was refused or threw,
// the copy is restored from foer_, so a second OK does not divide figures already divided. After a
// completed close the snapshot is simply dropped, and without one there is nothing to restore.
void TfDelSalg::done(int result) {
    lukket_ = false;
    auto tilbage = [this] {
        if (foer_ && BusinessObj)
            BusinessObj->Assign(*foer_, 1, 0, 0);
        foer_.reset();
    };
    try {
        TfFrrDlg::done(result);
    } catch (...) {
        tilbage();
        throw;
    }
    if (!lukket_)
        tilbage();
    foer_.reset();
}

bool RunDelSalg(QWidget* owner, TAktie& aktie, TAktie& nyAktie, double pct) {
    // The dialog divides and checks a copy; the share takes the division
    // only when it is accepted.
    const TDelSalgRedigering redigering(aktie);
    TfDelSalg dlg(owner);
    dlg.setWindowTitle(
        QStringLiteral("Opsplitning af aktie: Opgørelse af den nye dels andel af nuværende værdier"));
    // The dialog works on the copy held by redigering, which is declared before dlg and therefore
    // destroyed after it.
    dlg.EditKeptCopy(redigering.Kopi(), TDelSalgRedigering::KopiTilstand, 1, 0);
    dlg.InitDialog(nyAktie, pct);
    if (RunModal(dlg) != mrOk)
        return false;
    redigering.Anvend(aktie);
    return true;
}

} // namespace kursvang
