/*
 * Runs the window where a user ticks reports for shares (Aktier) and bonds (Obligationer), then
 * prints, previews or exports them to a spreadsheet. The state of the choices lives in Rules:
 * clicks and edits go there first, and syncFromRules copies the result back to the widgets. Each
 * output button starts with PrintValider, then works from ValgListe, building a report before it
 * is printed or shown. Reports share a run that is made on first need and ended whenever a
 * setting, person, font or subgroup changes. Settings and remembered choices are read at the first
 * show and written when the window closes.
 */
#include "kursvang/ui/report_choice/print_valg.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/model/kunde.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/ui/header_footer_dialog.h"
#include "kursvang/print/ui/preview.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/reports/report_registry.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/services/system/printer_setup.h"
#include "kursvang/ui/commands/main_command_seams.h"
#include "kursvang/ui/dialogs/ugrp_vlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace kursvang {

using reports::ChoiceBox;
using reports::ChoiceDate;
using reports::ChoicePage;
using reports::ChoiceYear;

namespace {

// The bytes are taken as UTF-8, which matches what toStdString gives on the way back, so Danish
// letters survive the round trip.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

constexpr int kHelpDialog = 1024;
constexpr int kHelpDecimaler = 1485;
constexpr int kHelpObligationNoter = 1026;
constexpr int kHelpAfgraensning = 1483;

/// The report a box chooses alone and the one it chooses with its "Alle" or
/// "Detaljeret" box (0 when none).
std::pair<int, int> BoxReports(ChoicePage page, ChoiceBox box) {
    // The page decides most numbers, but the "Alle" reports are common to both pages.
    // Regnskabsnote gives 8 and 15 for Aktier and 24 and 15 for Obligationer, while Avance has a
    // detailed report for each page: 10 and 11, or 26 and 27.
    const bool a = page == ChoicePage::Aktier;
    switch (box) {
    case ChoiceBox::StamOpl:
        return {a ? 1 : 17, 0};
    case ChoiceBox::Status:
        return {a ? 2 : 18, 0};
    case ChoiceBox::Detail:
        return {a ? 7 : 19, 0};
    case ChoiceBox::Regnskabsnote:
        return {a ? 8 : 24, 15};
    case ChoiceBox::RegnskabsnoteAlle:
        return {15, 0};
    case ChoiceBox::Anlaegsnote:
        return {a ? 9 : 25, 16};
    case ChoiceBox::AnlaegsnoteAlle:
        return {16, 0};
    case ChoiceBox::BevaegNom:
        return {a ? 3 : 20, 0};
    case ChoiceBox::BevaegKurs:
        return {a ? 4 : 21, 0};
    case ChoiceBox::BevaegTotal:
        return {a ? 6 : 23, 14};
    case ChoiceBox::BevaegTotalAlle:
        return {14, 0};
    case ChoiceBox::Avance:
        return {a ? 10 : 26, a ? 11 : 27};
    case ChoiceBox::AvanceDetail:
        return {a ? 11 : 27, 0};
    case ChoiceBox::Noter:
        return {a ? 13 : 28, 0};
    }
    // Reached only by a value outside the enum. Since 0 means no report, BoxAvailable then answers
    // false.
    return {0, 0};
}

QFont ToQFont(const print::PrintFont& s) {
    QFont f(Q(s.Name));
    // Qt accepts only point sizes above zero, so a stored size of 0 or less becomes 10.
    f.setPointSize(s.Size > 0 ? s.Size : 10);
    f.setBold((s.Style & print::fsBold) != 0);
    f.setItalic((s.Style & print::fsItalic) != 0);
    f.setUnderline((s.Style & print::fsUnderline) != 0);
    f.setStrikeOut((s.Style & print::fsStrikeOut) != 0);
    return f;
}

// Copies the chosen font into the print font. QFont carries no colour, so the colour is kept apart
// in skriftFarve_.
void FromQFont(const QFont& f, print::PrintFont& s) {
    s.Name = f.family().toStdString();
    // pointSize() is -1 for a font whose size was set in pixels; the earlier size is then kept.
    if (f.pointSize() > 0)
        s.Size = f.pointSize();
    // The style is built from zero, so an attribute the user has switched off disappears instead
    // of lingering from the old value.
    int style = 0;
    if (f.bold())
        style |= print::fsBold;
    if (f.italic())
        style |= print::fsItalic;
    if (f.underline())
        style |= print::fsUnderline;
    if (f.strikeOut())
        style |= print::fsStrikeOut;
    s.Style = style;
}

/// A date field's text without the mask's separators when it holds nothing.
std::string DateFieldText(const QLineEdit* e) {
    // text() drops the mask's blanks but keeps its separators, so an untouched field reads "--". A
    // half-filled date such as "01--2020" is passed on as it stands.
    const std::string t = e->text().toStdString();
    return t == "--" ? std::string() : t;
}

// One slot shared by the whole program. As a static inside the function it is constructed at the
// first call, so it can be set from start-up code without depending on initialisation order. It is
// empty until SetIndgangsvaerdierRunner fills it.
std::function<void(QWidget*, TKunde&)>& IndgangsvaerdierRunner() {
    static std::function<void(QWidget*, TKunde&)> runner;
    return runner;
}

} // namespace

// The constructor of TfPrint copies the runner, so it must be set before the window is made; a
// window already open keeps the one it got.
void SetIndgangsvaerdierRunner(std::function<void(QWidget* owner, TKunde& kunde)> runner) {
    IndgangsvaerdierRunner() = std::move(runner);
}

// The order of construction matters: the print component gets its table and viewer first,
// buildPage fills both PageWidgets before other code reads them, and syncFromRules comes last
// because it touches widgets made throughout the body. The person and the stored choices are not
// handled here but at the first show.
TfPrint::TfPrint(TKunde& kunde, std::string kundeFilSti, QWidget* parent, PrintValgTargets targets)
    : TfOxBaseDialog(parent)
    , Rules(kunde)
    , kunde_(kunde)
    , kundeFilSti_(std::move(kundeFilSti)) {
    setObjectName(QStringLiteral("fPrint"));
    setWindowTitle(QStringLiteral("Valg af udskrifter"));
    HelpContext = kHelpDialog;
    setSizeGripEnabled(true);

    // The print components: the component on the given or the program's
    // printer, its table and viewer, and the report builder object.
    progPrint_ = std::make_unique<print::TProgPrint>(targets.printer);
    progPrint_->SetTable(&table_);
    // A viewer handed in stays the caller's. Without one the window makes its own and keeps it in
    // ownViewer_, which has to outlive progPrint_.
    if (targets.viewer) {
        progPrint_->SetViewer(targets.viewer);
    } else {
        ownViewer_ = std::make_unique<print::TViewPrint>();
        progPrint_->SetViewer(ownViewer_.get());
    }
    reports::AttachReport(*progPrint_, hiPrint_, std::string(), &kunde_, kundeFilSti_);
    print::SwitchOnSkipEmptyPageBreak();

    // The font dialog and the list window are called through function members, so a caller can put
    // something else in their place. An empty result means the user cancelled, which differs from
    // choosing the same font again.
    FontDialog = [](const QFont& current, QWidget* owner) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, owner, QStringLiteral("Skrifttype"));
        if (!ok)
            return std::nullopt;
        return f;
    };
    ShowList = [](reports::TfShowPrint& list) { list.exec(); };
    Indgangsvaerdier = IndgangsvaerdierRunner();

    auto* layout = new QVBoxLayout(this);
    Notebook = new QTabWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    // Both pages must exist before the hidden box below is made, because it takes its parent from
    // AktiePage.princip.
    Notebook->addTab(buildPage(ChoicePage::Aktier, AktiePage), QStringLiteral("A&ktier"));
    Notebook->addTab(buildPage(ChoicePage::Obligationer, ObligationPage), QStringLiteral("&Obligationer"));
    layout->addWidget(Notebook);

    // The 2010 box is never shown; a remembered choice of a company keeps it.
    NettokurstabskontoChk = new QCheckBox(QStringLiteral("Nettokurstabskonto (primo indkomståret 2010)"),
                                          AktiePage.princip->parentWidget());
    NettokurstabskontoChk->setObjectName(QStringLiteral("A_NettokurstabskontoChk"));
    NettokurstabskontoChk->setVisible(false);
    NettokurstabskontoChk->setEnabled(false);

    auto* gbGrafik = new QGroupBox(QStringLiteral(" Grafisk layout "), this);
    auto* grafik = new QHBoxLayout(gbGrafik);
    GrafikChk = new QCheckBox(QStringLiteral("Udskriv grafisk (streger, raster)"), gbGrafik);
    GrafikChk->setObjectName(QStringLiteral("GrafikChk"));
    UndertrykZeroChk = new QCheckBox(QStringLiteral("Undertryk nulbeløb"), gbGrafik);
    UndertrykZeroChk->setObjectName(QStringLiteral("UndertrykZeroChk"));
    cbDec = new QComboBox(gbGrafik);
    cbDec->setObjectName(QStringLiteral("cbDec"));
    // The entries run from 0 to 5 in order, so an index in the box is itself the number of
    // decimals. Other code stores and reads the index directly on that ground.
    for (int i = 0; i <= 5; ++i)
        cbDec->addItem(QString::number(i));
    SetHelpContext(cbDec, kHelpDecimaler);
    grafik->addWidget(GrafikChk);
    grafik->addWidget(UndertrykZeroChk);
    grafik->addStretch();
    grafik->addWidget(cbDec);
    grafik->addWidget(new QLabel(QStringLiteral("decimaler der vises"), gbGrafik));
    layout->addWidget(gbGrafik);

    gbAfgraensning = new QGroupBox(QStringLiteral(" Afgrænsning af udskrift "), this);
    auto* afgr = new QGridLayout(gbAfgraensning);
    labUndergrupper = new QLabel(gbAfgraensning);
    labUndergrupper->setObjectName(QStringLiteral("labUndergrupper"));
    Button1 = new QPushButton(QStringLiteral("Valg af under&gruppe"), gbAfgraensning);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button5 = new QPushButton(QStringLiteral("?"), gbAfgraensning);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setFixedWidth(28);
    rbPerson1 = new QRadioButton(QStringLiteral("Udskriften skal gælde for 'Person 1'"), gbAfgraensning);
    rbPerson1->setObjectName(QStringLiteral("rbPerson1"));
    rbPerson2 = new QRadioButton(QStringLiteral("Udskriften skal gælde for 'Person 2'"), gbAfgraensning);
    rbPerson2->setObjectName(QStringLiteral("rbPerson2"));
    afgr->addWidget(labUndergrupper, 0, 0);
    afgr->addWidget(Button1, 0, 1);
    afgr->addWidget(Button5, 0, 2);
    afgr->addWidget(rbPerson1, 1, 0, 1, 3);
    afgr->addWidget(rbPerson2, 2, 0, 1, 3);
    layout->addWidget(gbAfgraensning);

    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(name));
        // With auto-default off, a focused button of this row does not take over Return from
        // PrintBtn.
        b->setAutoDefault(false);
        return b;
    };
    PrintBtn = button("PrintBtn", "&Udskriv");
    // Return prints the chosen reports: without a default of its own a dialog
    // would press the first button after the field ("?", the help).
    PrintBtn->setDefault(true);
    ViewBtn = button("ViewBtn", "&Vis udskrift");
    LukBtn = button("LukBtn", "&Annuller");
    HelpBtn = button("HelpBtn", "&Hjælp");
    bSetup = button("bSetup", "&Printervalg");
    ExcelEksportBtn = button("ExcelEksportBtn", "&Excel eksport");
    Button3 = button("Button3", "&Toptekster");
    Button4 = button("Button4", "&Bundtekster");
    bSkrifttype = button("bSkrifttype", "Skri&fttype");
    auto* row1 = new QHBoxLayout;
    row1->addWidget(Button3);
    row1->addWidget(Button4);
    row1->addWidget(bSkrifttype);
    row1->addWidget(bSetup);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    row2->addWidget(PrintBtn);
    row2->addWidget(ViewBtn);
    row2->addWidget(ExcelEksportBtn);
    row2->addStretch();
    row2->addWidget(LukBtn);
    row2->addWidget(HelpBtn);
    layout->addLayout(row1);
    layout->addLayout(row2);

    // A company has no second person; nor has a single person, whose second
    // person's reports would be empty.
    if (kunde_.Beskatning == 2) {
        rbPerson1->setVisible(false);
        rbPerson2->setVisible(false);
    } else if (kunde_.CivilTilstand == 1) {
        rbPerson2->setEnabled(false);
    }

    // A run prints with the settings it was made with: a changed setting ends it, and the next report
    // prints in a new one made with the window's settings as they now stand.
    connect(GrafikChk, &QCheckBox::clicked, this, [this](bool on) {
        indstillinger_.UdenGrafik = !on;
        EndReportRun();
    });
    connect(UndertrykZeroChk, &QCheckBox::clicked, this, [this](bool on) {
        indstillinger_.UndertrykZero = on;
        EndReportRun();
    });
    connect(cbDec, &QComboBox::activated, this, [this](int index) {
        EndReportRun();
        // The calculation outside a report run rounds to the stored decimals: they are stored at once.
        guarded([this, index] {
            indstillinger_.AntalDecimaler = index;
            reports::WritePrintSettings(indstillinger_);
        });
    });
    // Persons are counted from zero: 0 is person 1 and 1 is person 2.
    connect(rbPerson1, &QRadioButton::clicked, this, [this] { choosePerson(0); });
    connect(rbPerson2, &QRadioButton::clicked, this, [this] { choosePerson(1); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { UndergruppeClick(); }); });
    SetHelpContext(Button5, kHelpAfgraensning);
    connect(Button5, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpAfgraensning); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { guarded([this] { PrintBtnClick(); }); });
    connect(ViewBtn, &QPushButton::clicked, this, [this] { guarded([this] { ViewBtnClick(); }); });
    connect(ExcelEksportBtn, &QPushButton::clicked, this,
            [this] { guarded([this] { ExcelEksportBtnClick(); }); });
    // Annuller also goes through done, so the settings and remembered choices are written here
    // just as after printing.
    connect(LukBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
    connect(bSetup, &QPushButton::clicked, this,
            [this] { guarded([this] { services::ExecutePrinterSetup(this); }); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { print::EditHeaderFooter(MainWindow() ? MainWindow() : this, false); });
    connect(Button4, &QPushButton::clicked, this,
            [this] { print::EditHeaderFooter(MainWindow() ? MainWindow() : this, true); });
    connect(bSkrifttype, &QPushButton::clicked, this, [this] { guarded([this] { SkrifttypeClick(); }); });

    // The window opens at 588 by 640 or larger, growing when the layout asks for more, for
    // instance with a wide system font.
    resize(std::max(588, sizeHint().width()), std::max(640, sizeHint().height()));

    Rules.ShowError = [](const std::string& text) { ShowMessage(text, MsgDlgType::Error); };
    // The font is read here, while the other print settings wait for the first show. Font and
    // colour are stored as a pair, so the colour is held until SkrifttypeClick writes both back.
    const reports::PrintFontSetting skrift = reports::ReadPrintFontSetting();
    indstillinger_.Skrift = skrift.font;
    skriftFarve_ = skrift.color;
    ShowUndergruppeStatus();
    syncFromRules();
}

TfPrint::~TfPrint() {
    // The builders hold nothing of the window; the component goes before its table and viewer.
    progPrint_.reset();
}

// Makes one tab page and records its controls in w, indexed by the enum values that Rules uses
// too. The three lambdas below create a control, give it its object name and connect it. Both
// pages share the code; x tells their names apart, giving "A_StatusChk" and "O_StatusChk", or
// "pbA_StatusPrEd" for a year field.
QWidget* TfPrint::buildPage(ChoicePage page, PageWidgets& w) {
    const bool aktier = page == ChoicePage::Aktier;
    const std::string x = aktier ? "A" : "O";
    auto* widget = new QWidget(this);
    auto* grid = new QGridLayout(widget);
    // The lambda holds widget by reference, so a control gets whatever parent widget points to at
    // the time of the call; the group box further down depends on this. The slot takes page and b
    // by value because it runs long after buildPage has returned.
    auto box = [&](ChoiceBox b, const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), widget);
        c->setObjectName(Q(x + name));
        w.boxes[static_cast<std::size_t>(b)] = c;
        connect(c, &QCheckBox::clicked, this, [this, page, b](bool on) { boxClicked(page, b, on); });
        return c;
    };
    auto year = [&](ChoiceYear y, const char* name, const char* label) {
        auto* e = new QLineEdit(widget);
        e->setObjectName(Q("pb" + x + name));
        e->setMaxLength(4);
        e->setFixedWidth(56);
        // An empty or unfinished year is accepted while typing, so Rules can receive "20" on the
        // way to "2024".
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), e));
        auto* l = new QLabel(QString::fromUtf8(label), widget);
        l->setBuddy(e);
        w.years[static_cast<std::size_t>(y)] = e;
        w.yearLabels[static_cast<std::size_t>(y)] = l;
        // textEdited reports only the user's typing. A setText from syncFromRules does not come
        // back to Rules.
        connect(e, &QLineEdit::textEdited, this,
                [this, page, y](const QString& t) { Rules.SetYear(page, y, t.toStdString()); });
        auto* h = new QHBoxLayout;
        h->addWidget(l);
        h->addWidget(e);
        return h;
    };
    auto date = [&](ChoiceDate d, const char* name, const char* label) {
        auto* e = new QLineEdit(widget);
        e->setObjectName(Q(x + name));
        // The part after the semicolon makes a space the mask's blank character. DateFieldText
        // relies on it to recognise an empty field.
        e->setInputMask(QStringLiteral("99-99-9999; "));
        e->setFixedWidth(96);
        auto* l = new QLabel(QString::fromUtf8(label), widget);
        l->setBuddy(e);
        w.dates[static_cast<std::size_t>(d)] = e;
        w.dateLabels[static_cast<std::size_t>(d)] = l;
        connect(e, &QLineEdit::textEdited, this,
                [this, page, d, e] { Rules.SetDate(page, d, DateFieldText(e)); });
        auto* h = new QHBoxLayout;
        h->addWidget(l);
        h->addWidget(e);
        return h;
    };

    // row is raised only by the last control of a line, so the controls before it land beside each
    // other in the same grid row.
    int row = 0;
    grid->addWidget(box(ChoiceBox::StamOpl, "_StamOplChk", "Stamoplysninger"), row++, 0);
    grid->addWidget(box(ChoiceBox::Status, "_StatusChk", "Statusoversigt"), row, 0);
    grid->addLayout(year(ChoiceYear::StatusPr, "_StatusPrEd", "Pr."), row++, 1);
    grid->addWidget(box(ChoiceBox::Detail, "_DetailChk", "Detailoversigt"), row, 0);
    grid->addLayout(date(ChoiceDate::DetailFra, "_DetailFraEd", "Fra"), row, 1);
    grid->addLayout(date(ChoiceDate::DetailTil, "_DetailTilEd", "Til"), row++, 2);
    grid->addWidget(box(ChoiceBox::Regnskabsnote, "_RegnskabsnoteChk", "Regnskabsnote"), row, 0);
    grid->addWidget(box(ChoiceBox::RegnskabsnoteAlle, "_RegnskabsnoteAlleChk", "Alle værdipapirer"), row++,
                    1);
    grid->addWidget(box(ChoiceBox::Anlaegsnote, "_AnlaegsnoteChk", "Anlægskartotek"), row, 0);
    grid->addWidget(box(ChoiceBox::AnlaegsnoteAlle, "_AnlaegsnoteAlleChk", "Alle værdipapirer"), row++, 1);
    grid->addWidget(box(ChoiceBox::Avance, "_AvanceChk", "Avanceberegning"), row, 0);
    grid->addWidget(box(ChoiceBox::AvanceDetail, "_AvanceDetailChk", "Detaljeret"), row, 1);
    grid->addLayout(year(ChoiceYear::AvanceFra, "_AvanceFraEd", "Fra år"), row, 2);
    grid->addLayout(year(ChoiceYear::AvanceTil, "_AvanceTilEd", "Til år"), row++, 3);
    if (aktier) {
        w.indgangsvaerdier = new QPushButton(QStringLiteral("Indgangsværdier (kurser)"), widget);
        w.indgangsvaerdier->setObjectName(QStringLiteral("bAktieAvanceIndgangsvrdi"));
        w.indgangsvaerdier->setAutoDefault(false);
        grid->addWidget(w.indgangsvaerdier, row++, 1, 1, 2);
        connect(w.indgangsvaerdier, &QPushButton::clicked, this, [this] {
            guarded([this] {
                // Without a runner nothing happens, and syncFromRules also keeps the button
                // disabled in that case.
                if (Indgangsvaerdier) {
                    // The entry values are handed in: the reports calculate anew, in a new run.
                    EndReportRun();
                    Indgangsvaerdier(this, kunde_);
                    // Ended once more, so that a run made while the runner was working cannot live
                    // on with values from before it finished. If the runner throws, this call is
                    // skipped, but the earlier one has already ended the old run.
                    EndReportRun();
                }
            });
        });
    }
    grid->addWidget(box(ChoiceBox::Noter, "_Noter", "Noter"), row, 0);
    // The index goes to Rules unchanged, so the order of the entries carries meaning. It also
    // depends on the page: index 1 is GNS for shares and the plain purchase price for bonds, and
    // index 2 exists for shares alone.
    w.princip = new QComboBox(widget);
    w.princip->setObjectName(Q(x + "_cbPrincip"));
    if (aktier)
        w.princip->addItems({QStringLiteral("Kursværdi"), QStringLiteral("Anskaffelsessum - GNS"),
                             QStringLiteral("Anskaffelsessum - Fifo")});
    else
        w.princip->addItems({QStringLiteral("Kursværdi"), QStringLiteral("Anskaffelsessum")});
    if (!aktier)
        SetHelpContext(w.boxes[static_cast<std::size_t>(ChoiceBox::Noter)], kHelpObligationNoter);
    connect(w.princip, &QComboBox::activated, this,
            [this, page](int index) { Rules.SetPrincip(page, index); });
    grid->addWidget(w.princip, row++, 1, 1, 2);

    auto* gb = new QGroupBox(QStringLiteral(" Bevægelsesoversigt "), widget);
    auto* g = new QGridLayout(gb);
    // Pointing widget at the group box makes the lambdas create the next controls as its children.
    // It must be set back afterwards, or the function would return the group box instead of the
    // tab page.
    auto* saved = widget;
    widget = gb;
    g->addWidget(box(ChoiceBox::BevaegNom, "_BevaegNomChk", "Nominel"), 0, 0);
    g->addLayout(year(ChoiceYear::BevaegFra, "_BevaegFraEd", "Fra år"), 0, 1);
    g->addLayout(year(ChoiceYear::BevaegTil, "_BevaegTilEd", "Til år"), 0, 2);
    g->addWidget(box(ChoiceBox::BevaegKurs, "_BevaegKursChk", "Kursværdi"), 1, 0);
    g->addLayout(year(ChoiceYear::BevaegKursFra, "_BevaegKursFraEd", "Fra år"), 1, 1);
    g->addLayout(year(ChoiceYear::BevaegKursTil, "_BevaegKursTilEd", "Til år"), 1, 2);
    g->addWidget(box(ChoiceBox::BevaegTotal, "_BevaegTotalChk", "Totaloversigt"), 2, 0);
    g->addWidget(box(ChoiceBox::BevaegTotalAlle, "_BevaegTotalAlleChk", "Alle værdipapirer"), 2, 1);
    widget = saved;
    grid->addWidget(gb, row++, 0, 1, 4);
    // The empty row below the last one takes the spare height, which keeps the controls together
    // at the top.
    grid->setRowStretch(row, 1);
    return widget;
}

// A box counts as available when at least one of its two reports has a builder. Avance for shares
// stays usable if the table has report 10 or report 11; a number of 0 is skipped.
bool TfPrint::BoxAvailable(ChoicePage page, ChoiceBox box) {
    const auto [alone, with] = BoxReports(page, box);
    const auto& table = reports::ReportBuilderTable::Instance();
    return (alone && table.HasBuilder(alone)) || (with && table.HasBuilder(with));
}

// Copies Rules to the widgets and never the other way. Call it after a change in Rules that should
// show in the window. Signals are blocked during the copying, so the changes are not taken for new
// input.
void TfPrint::syncFromRules() {
    for (ChoicePage page : {ChoicePage::Aktier, ChoicePage::Obligationer}) {
        const reports::PageControls& p = Rules.Page(page);
        PageWidgets& w = widgets(page);
        for (int i = 0; i < reports::kChoiceBoxCount; ++i) {
            const auto b = static_cast<ChoiceBox>(i);
            QCheckBox* c = w.boxes[static_cast<std::size_t>(i)];
            const QSignalBlocker block(c);
            c->setChecked(p.box(b).checked);
            // Both must agree: the rules may allow a box that still has to be disabled because no
            // builder exists for its reports.
            c->setEnabled(p.box(b).enabled && BoxAvailable(page, b));
        }
        for (int i = 0; i < reports::kChoiceYearCount; ++i) {
            const auto& y = p.years[static_cast<std::size_t>(i)];
            QLineEdit* e = w.years[static_cast<std::size_t>(i)];
            const QSignalBlocker block(e);
            // Text is set only when it differs, because setText moves the cursor to the end and
            // would disturb a field being edited.
            if (e->text().toStdString() != y.text)
                e->setText(Q(y.text));
            e->setEnabled(y.enabled);
            w.yearLabels[static_cast<std::size_t>(i)]->setEnabled(y.enabled);
        }
        for (int i = 0; i < 2; ++i) {
            const auto& d = p.dates[static_cast<std::size_t>(i)];
            QLineEdit* e = w.dates[static_cast<std::size_t>(i)];
            const QSignalBlocker block(e);
            // The comparison uses the cleaned text, so a field showing "--" equals an empty date
            // in Rules and is left alone.
            if (DateFieldText(e) != d.text)
                e->setText(Q(d.text));
            e->setEnabled(d.enabled);
            w.dateLabels[static_cast<std::size_t>(i)]->setEnabled(d.enabled);
        }
        {
            const QSignalBlocker block(w.princip);
            w.princip->setCurrentIndex(p.princip.index);
            w.princip->setEnabled(p.princip.enabled);
        }
        // buildPage makes this button for the Aktier page only, hence the test of the pointer.
        if (w.indgangsvaerdier)
            w.indgangsvaerdier->setEnabled(p.indgangsvaerdierEnabled && static_cast<bool>(Indgangsvaerdier));
    }
    const QSignalBlocker block(NettokurstabskontoChk);
    NettokurstabskontoChk->setChecked(Rules.Nettokurstabskonto);
}

// The sync runs even when Rules.Click throws, since guarded catches the exception. Qt has already
// flipped the tick at this point, so a click that Rules did not accept is turned back here.
void TfPrint::boxClicked(ChoicePage page, ChoiceBox box, bool checked) {
    guarded([&] { Rules.Click(page, box, checked); });
    syncFromRules();
}

// Changes person in three places that must agree: the window, Rules and the customer. The run is
// ended first because it was made for the former person. The customer receives the value Rules
// holds after SetPerson. The radio buttons are not touched here; showEvent sets them.
void TfPrint::choosePerson(std::uint8_t person) {
    EndReportRun();
    Person = person;
    Rules.SetPerson(person);
    kunde_.SetPersonValgt(Rules.Person);
}

void TfPrint::ShowUndergruppeStatus() {
    labUndergrupper->setText(kunde_.HasValgteUndergrupper()
                                 ? QStringLiteral("Der er valgt undergrupper.")
                                 : QStringLiteral("Der er ingen undergrupper valgt."));
}

void TfPrint::showEvent(QShowEvent* e) {
    // This waits for the first show because Person is assigned after construction, as RunPrintValg
    // does. Later shows skip it, so choices made meanwhile are not overwritten by the stored ones.
    if (!shownOnce_) {
        shownOnce_ = true;
        // The no-sales check of restored gain reports asks about this person.
        choosePerson(Person);
        guarded([this] {
            reports::TReportSettings& s = indstillinger_;
            reports::ReadPrintSettings(s);
            GrafikChk->setChecked(!s.UdenGrafik);
            UndertrykZeroChk->setChecked(s.UndertrykZero);
            // A stored number outside 0 to 5 leaves the box without a selection. With 7, the index
            // becomes -1 and the test further down keeps 7 in the settings until the user picks
            // another.
            cbDec->setCurrentIndex(s.AntalDecimaler >= 0 && s.AntalDecimaler <= 5 ? s.AntalDecimaler : -1);
            // Must be read before restoreChoices, which does nothing when HuskValg is off.
            HuskValg = reports::ReadHuskValg();
            Rules.HuskValg = HuskValg;
            restoreChoices();
            s.UndertrykZero = UndertrykZeroChk->isChecked();
            s.UdenGrafik = !GrafikChk->isChecked();
            if (cbDec->currentIndex() >= 0)
                s.AntalDecimaler = cbDec->currentIndex();
            EndReportRun();
        });
        // Activation.
        PrintBtn->setEnabled(true);
        (Person == 1 ? rbPerson2 : rbPerson1)->setChecked(true);
        // Only the answer matters here: the export button is enabled when a path is found, and the
        // path itself is not used.
        std::string excelPath;
        ExcelEksportBtn->setEnabled(GetExcelPath(excelPath));
        Notebook->setCurrentIndex(0);
        syncFromRules();
    }
    TfOxBaseDialog::showEvent(e);
    // Where person 2's choice is, relative to the window, for a walk under a real X server to click it (it
    // has no access letter).
    if (UiTraceOn() && rbPerson2->isVisible()) {
        const QPoint p = rbPerson2->mapTo(this, QPoint(8, rbPerson2->height() / 2));
        UiTrace(QStringLiteral("felt rbPerson2 %1 %2").arg(p.x()).arg(p.y()));
    }
}

void TfPrint::restoreChoices() {
    if (!HuskValg)
        return;
    // The second argument tells Rules whether the customer is a company.
    Rules.Restore(reports::ReadPrintvalg(), kunde_.Beskatning == 2);
    // A remembered report whose builder the program lacks is not chosen.
    for (ChoicePage page : {ChoicePage::Aktier, ChoicePage::Obligationer})
        for (int i = 0; i < reports::kChoiceBoxCount; ++i) {
            const auto b = static_cast<ChoiceBox>(i);
            // The box is cleared through Rules.Click, the same way as when the user removes the
            // tick, and not by changing the flag directly.
            if (Rules.Page(page).box(b).checked && !BoxAvailable(page, b))
                Rules.Click(page, b, false);
        }
}

// The print settings are written each time, the ticked reports only when HuskValg is on. With it
// off, the choices stored earlier stay as they were.
void TfPrint::saveChoices() {
    reports::WritePrintSettings(indstillinger_);
    if (HuskValg)
        reports::WritePrintvalg(Rules.State());
}

void TfPrint::done(int result) {
    // The flag is set before saving, so a second call, for instance while an error message is
    // open, does not save again. A failed save shows its message and the window still closes.
    if (!closed_) {
        closed_ = true;
        guarded([this] { saveChoices(); });
    }
    TfOxBaseDialog::done(result);
}

// Wraps the work behind the buttons so that no exception escapes into Qt's event handling. It
// stops the action where it failed and undoes nothing: what was printed or changed before the
// throw remains.
void TfPrint::guarded(const std::function<void()>& action) {
    try {
        // The action runs at once, before guarded returns. That is why boxClicked can pass a
        // lambda that captures its locals by reference.
        action();
    } catch (const print::EPrintCancelled&) {
        // The user said no to the PDF file: nothing to report.
    } catch (const std::exception& ex) {
        ShowMessage(ex.what(), MsgDlgType::Error);
    } catch (...) {
        ShowMessage("Der opstod en ukendt fejl.", MsgDlgType::Error);
    }
}

bool TfPrint::PrintValider() {
    // The member has the same name as the free function, so the namespace must be written out.
    // ValgListe is what the output buttons read afterwards, and they do so only when the answer is
    // true.
    const reports::ChoiceCheck check = reports::PrintValider(Rules.State(), kunde_, ValgListe);
    // A message of the information kind stops the output just like an error; only the look of the
    // message box differs.
    if (!check.ok)
        ShowMessage(check.message, check.information ? MsgDlgType::Information : MsgDlgType::Error);
    return check.ok;
}

void TfPrint::orient(int reportNo) {
    progPrint_->SetPrintOrient(reports::IsLandscapeReport(reportNo) ? print::TPrinterOrientation::poLandscape
                                                                    : print::TPrinterOrientation::poPortrait);
}

// Makes the run at the first request and returns the same one until it is ended, so reports
// printed in succession share it. Do not keep the reference across EndReportRun; ask for it again.
reports::RapportKoersel& TfPrint::RapportKoersel() {
    if (!rapportKoersel_)
        rapportKoersel_ = std::make_unique<reports::RapportKoersel>(kunde_, indstillinger_);
    return *rapportKoersel_;
}

// excel is null for print and preview and points to the open sheet for an export. The principle
// must be applied before RapportKoersel() is called in the argument list below, since that call
// may create the run that reads the customer.
void TfPrint::BuildReport(int reportNo, reports::TMSExcel* excel) {
    // A notes report's principle becomes the customer's before its run reads the customer.
    if (reports::AnvendNoterPrincip(kunde_, reportNo, ValgListe))
        EndReportRun();
    reports::BuildReport(reportNo, excel, hiPrint_, std::string(), Person, ValgListe, RapportKoersel(),
                         kundeFilSti_);
}

// Shows what BuildReport last made. The result goes back to the caller, and ViewBtnClick answers a
// 2 by printing the report.
int TfPrint::PreviewReport(int reportNo) {
    orient(reportNo);
    return progPrint_->Preview();
}

namespace {

// A print job's name: the report's person (0 person 1, 1 person 2) and the report's title, so that each
// report printed to a PDF file, of either spouse, proposes a file of its own.
std::string jobTitle(const TKunde& kunde, std::uint8_t person, int reportNo) {
    // The name is trimmed first, so one consisting of spaces counts as empty and the customer
    // number takes its place. With no name, number "123" and title "Status" the job is called "123
    // - Status".
    std::string navn = TrimBoth(person == 1 ? kunde.Person2().Navn : kunde.Person1().Navn);
    if (navn.empty())
        navn = TrimBoth(kunde.KundeNr);
    const std::string titel = reports::GetReportTitle(reportNo);
    // When one part is missing, the other stands alone without a dash; with both missing the job
    // name is empty.
    if (navn.empty() || titel.empty())
        return navn + titel;
    return navn + " - " + titel;
}

} // namespace

// Expects BuildReport to have run for the same number. Orientation and job name are set for each
// report, since neighbours in the list may differ in both.
void TfPrint::PrintReport(int reportNo) {
    orient(reportNo);
    progPrint_->JobTitle = jobTitle(kunde_, Person, reportNo);
    progPrint_->Print();
}

void TfPrint::PrintBtnClick() {
    if (!PrintValider())
        return;
    // The reports use the same hiPrint_, so each is printed before the next is built. If the user
    // declines a PDF file, the exception leaves the loop: the remaining reports are not printed,
    // done is not reached and the window stays open.
    for (int nr : ValgListe.Numbers()) {
        BuildReport(nr, nullptr);
        PrintReport(nr);
    }
    done(mrOk);
}

void TfPrint::ViewBtnClick() {
    if (!PrintValider())
        return;
    reports::TfShowPrint list(*this, this);
    // A single report is previewed directly, while a longer choice opens the list window. Neither
    // path closes this window, so the user can go on choosing.
    if (ValgListe.Count() == 1) {
        const int nr = ValgListe.Get(0)->Nr;
        reports::WritePrintSettings(indstillinger_);
        print::SwitchOnEqualCellLines();
        BuildReport(nr, nullptr);
        if (PreviewReport(nr) == 2)
            PrintReport(nr);
        return;
    }
    ShowList(list);
}

void TfPrint::ExcelEksportBtnClick() {
    if (!PrintValider())
        return;
    reports::TfShowPrint list(*this, this);
    // Marks the list as meant for the spreadsheet before it is shown; in ViewBtnClick the flag is
    // left untouched.
    list.TilRegneark = true;
    if (ValgListe.Count() >= 2) {
        ShowList(list);
        return;
    }
    auto excel = reports::OpenSpreadsheet();
    // Get(0) needs at least one entry, so the code counts on PrintValider answering false when
    // nothing is chosen. The sheet is only lent to BuildReport; the local excel owns it and lets
    // go of it even if building throws, in which case FinishSpreadsheet is not called.
    BuildReport(ValgListe.Get(0)->Nr, excel.get());
    reports::FinishSpreadsheet(*excel);
}

void TfPrint::SkrifttypeClick() {
    // The run is ended before the dialog opens, so the next report is made with the font as it
    // stands afterwards. After a cancel the font is unchanged and the same setting is written
    // again.
    EndReportRun();
    if (const std::optional<QFont> chosen = FontDialog(ToQFont(indstillinger_.Skrift), this))
        FromQFont(*chosen, indstillinger_.Skrift);
    reports::WritePrintFontSetting({indstillinger_.Skrift, skriftFarve_});
}

void TfPrint::UndergruppeClick() {
    // Ended before the selection changes, because a run made earlier would belong to the former
    // choice of subgroups. The label is refreshed once the selection window has closed.
    EndReportRun();
    if (kunde_.CountUndergrupper() > 0) {
        RunUndergruppeValg(this, kunde_.Undergrupper());
        ShowUndergruppeStatus();
        return;
    }
    ShowMessage("Der er ingen undergrupper oprettet, så alle oplysninger udskrives automatisk. Der kan "
                "oprettes undergrupper under System-menuen.",
                MsgDlgType::Information);
}

void RunPrintValg(QWidget* owner, TKunde& kunde, std::uint8_t person, const std::string& kundeFilSti) {
    TfPrint dlg(kunde, kundeFilSti, owner);
    // Must come between construction and exec: the first show passes Person on to Rules and the
    // customer and picks the radio button from it.
    dlg.Person = person;
    dlg.exec();
}

void RegisterPrintValgDialog(MainDialogs& dialogs, std::function<std::string()> kundeFil) {
    // The builders must be in the table before a window opens, because BoxAvailable disables the
    // boxes whose reports have none.
    reports::RegisterReportBuilders();
    dialogs.RegisterSimple(
        dlg::Print, [kundeFil = std::move(kundeFil)](QWidget* owner, const DialogCall& call) {
            DialogAnswer answer;
            if (!call.Kunde)
                return answer;
            // The path is asked for at each opening, so it follows the customer file in use at
            // that moment. Without a function it is empty.
            const std::string fil = kundeFil ? kundeFil() : std::string();
            // A person value other than 1 is treated as person 1, which is 0 here.
            RunPrintValg(owner, *call.Kunde, static_cast<std::uint8_t>(call.Person == 1 ? 1 : 0), fil);
            // The answer is mrOk however the window was closed, Annuller included. Only a call
            // without a customer returns the untouched default answer.
            answer.ModalResult = mrOk;
            return answer;
        });
}

} // namespace kursvang
