/*
 * Edits the program's setup values in one dialog. The form owns its SystemSetupModel: loadControls
 * fills the controls from model_.Values, the model's Layout decides what is visible and how wide
 * the form is, and StoreControls writes the controls back before Save. Switching between customer
 * list and file dialogs goes through the model at once, and the folder choice and layout are then
 * read back from it. OK closes the dialog only when saving succeeded; Fortryd closes it without
 * saving.
 */
#include "kursvang/services/system/system_setup_form.h"

#include "form_placement.h"
#include "kursvang/foundation/app_utils.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

namespace kursvang::services {

namespace {

// Makes a titled box below what into already holds and gives it a vertical layout, which Add and
// the cast for gbKundedata rely on.
QGroupBox* Group(QWidget* parent, const QString& title, QVBoxLayout* into) {
    auto* box = new QGroupBox(title, parent);
    into->addWidget(box);
    new QVBoxLayout(box);
    return box;
}

// Returns the widget with its own type, so that it can be created, added and assigned in one
// expression. Adding it to the layout also makes the box its parent and owner.
template <typename W>
W* Add(QGroupBox* box, W* widget) {
    box->layout()->addWidget(widget);
    return widget;
}

} // namespace

TfSystemSetup::TfSystemSetup(SystemSetupModel model, QWidget* parent)
    : TfOxBaseDialog(parent)
    , model_(std::move(model)) {
    setObjectName(QStringLiteral("fSystemSetup"));
    setWindowTitle(QStringLiteral("Systemopsætning"));
    HelpContext = 51300;
    DialogPos->SavePosition = false;
    auto* layout = new QVBoxLayout(this);

    auto* gbTabeller = Group(this, QStringLiteral(" Indtastningstabeller "), layout);
    cbHuskTabel = Add(gbTabeller, new QCheckBox(QStringLiteral("&Husk senest valgte række")));

    gbKundedata = Group(this, QStringLiteral(" Kundedata "), layout);
    auto* kundeRow = new QHBoxLayout;
    // The plain QLayout that layout() returns has no addLayout; the cast holds because Group
    // always installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(gbKundedata->layout())->addLayout(kundeRow);
    auto* kundeLeft = new QVBoxLayout;
    kundeRow->addLayout(kundeLeft);
    // These two are exclusive because they share gbKundedata as parent; the folder buttons sit in
    // pnDataSti and so form a separate choice.
    rbKundeliste = new QRadioButton(QStringLiteral("&Brug Dazeviruri Kundeliste"), gbKundedata);
    rbFilDialoger = new QRadioButton(QStringLiteral("Brug al&m. Fil åbn/Fil gem dialoger"), gbKundedata);
    cbTastNummer = new QCheckBox(QStringLiteral("&Indtast kundenummer ifm. kundevalg"), gbKundedata);
    cbLbNrList = new QCheckBox(QStringLiteral("Vælg kunde fra &løbenummerliste"), gbKundedata);
    for (QWidget* w : std::initializer_list<QWidget*>{rbKundeliste, rbFilDialoger, cbTastNummer, cbLbNrList})
        kundeLeft->addWidget(w);
    kundeLeft->addStretch();
    pnDataSti = new QWidget(gbKundedata);
    auto* panel = new QVBoxLayout(pnDataSti);
    panel->setContentsMargins(0, 0, 0, 0);
    rbSidstAnvendte = new QRadioButton(QStringLiteral("&Anvend sidst benyttede datasti"), pnDataSti);
    rbStandard = new QRadioButton(QStringLiteral("&Standard datasti"), pnDataSti);
    auto* folderGroup = new QButtonGroup(this);
    folderGroup->addButton(rbSidstAnvendte);
    folderGroup->addButton(rbStandard);
    cbDataSti = new THistoryCombo(pnDataSti);
    cbDataSti->setObjectName(QStringLiteral("cbDataSti"));
    bnGennemse = new QPushButton(QStringLiteral("&Gennemse..."), pnDataSti);
    panel->addWidget(rbSidstAnvendte);
    panel->addWidget(rbStandard);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(cbDataSti, 1);
    folderRow->addWidget(bnGennemse);
    panel->addLayout(folderRow);
    kundeRow->addWidget(pnDataSti, 1);

    auto* gbAntal = Group(this, QStringLiteral(" Antals angivelser "), layout);
    cbVisPapirantal =
        Add(gbAntal, new QCheckBox(QStringLiteral("&Vis antallet af papirer for hver enkelt modul")));
    auto* gbUdskrift = Group(this, QStringLiteral(" Udskrift "), layout);
    cbHuskUdskrifter =
        Add(gbUdskrift, new QCheckBox(QStringLiteral("Husk til/-fravalg af &udskrifter i udskriftmenuen")));
    auto* gbKurser = Group(this, QStringLiteral(" Automatiske kurser "), layout);
    cbDownloadKurser =
        Add(gbKurser, new QCheckBox(QStringLiteral(
                          "Opdater/&download automatisk eventuelle nye kursdata ved programopstart")));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bnOK = new TQwBmpBtn(this, TBitBtnKind::bkOK);
    bnOK->setText(QStringLiteral("&OK"));
    bnOK->setDefault(true);
    bnFortryd = new TQwBmpBtn(this, TBitBtnKind::bkCancel);
    bnFortryd->setText(QStringLiteral("&Fortryd"));
    bnHjaelp = new TQwBmpBtn(this, TBitBtnKind::bkHelp);
    // "&Husk senest valgte række" has the H.
    bnHjaelp->setText(QStringLiteral("H&jælp"));
    for (auto* b : {bnOK, bnFortryd, bnHjaelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // The hidden item of the context menu: only its shortcut reaches it.
    acDiskFree = new QAction(QStringLiteral("Undgå DiskFree check"), this);
    acDiskFree->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F10));
    acDiskFree->setShortcutContext(Qt::WindowShortcut);
    addAction(acDiskFree);
    connect(acDiskFree, &QAction::triggered, this,
            [this] { Guarded(this, [] { SystemSetupModel::AvoidDiskFreeCheck(); }); });

    connect(bnOK, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(bnFortryd, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(bnHjaelp, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
    connect(bnGennemse, &QPushButton::clicked, this, [this] {
        Guarded(this, [this] {
            // BrowseStartFolder gets the typed path, the Documents folder and the home folder, and
            // its result is where the folder dialog starts.
            std::string folder = BrowseStartFolder(
                cbDataSti->currentText().trimmed().toStdString(),
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(),
                QDir::homePath().toStdString());
            // folder goes in as the start and comes back as the choice; on a cancel the field
            // keeps its text.
            if (AskFolder && AskFolder(folder))
                cbDataSti->setEditText(QString::fromStdString(folder));
        });
    });
    // The folder dialog sits behind a member, so another function can take its place without
    // changing the button's handler. It writes folder only when it returns true.
    AskFolder = [this](std::string& folder) {
        TDirDlg dlg(this);
        dlg.DirStr = folder;
        if (!dlg.Execute())
            return false;
        folder = dlg.DirStr;
        return true;
    };

    loadControls();
    // Connected after loading, so loading does not run the layout rules.
    for (QRadioButton* rb : {rbKundeliste, rbFilDialoger})
        connect(rb, &QRadioButton::clicked, this, [this] {
            // The model gets the folder buttons as they stand before ChooseKundeliste runs, since
            // they may have changed since loading.
            model_.Values.UseSidstAnvendteFilplac = rbSidstAnvendte->isChecked();
            model_.Values.UseStandardFilplac = rbStandard->isChecked();
            model_.ChooseKundeliste(rbKundeliste->isChecked());
            // Shows the model's choice after the switch; checking rbStandard clears
            // rbSidstAnvendte through the button group.
            rbStandard->setChecked(model_.Values.UseStandardFilplac);
            applyLayout();
        });
    // toggled also fires when code checks a button, so the folder field follows the change made
    // just above.
    for (QRadioButton* rb : {rbSidstAnvendte, rbStandard})
        connect(rb, &QRadioButton::toggled, this, [this] { updateFolderField(); });
    applyLayout();
}

void TfSystemSetup::loadControls() {
    const SystemSetupValues& v = model_.Values;
    cbTastNummer->setChecked(v.TastNummer);
    cbLbNrList->setChecked(v.LbNrList);
    rbSidstAnvendte->setChecked(v.UseSidstAnvendteFilplac);
    rbStandard->setChecked(v.UseStandardFilplac);
    cbDataSti->SetIniSectionName("DataSti");
    cbDataSti->setEditText(QString::fromStdString(v.AnvendteFilplac));
    cbHuskTabel->setChecked(v.HuskTabel);
    cbVisPapirantal->setChecked(v.VisPapirantal);
    cbHuskUdskrifter->setChecked(v.HuskValgteUdskrifter);
    cbDownloadKurser->setChecked(v.DownloadKurser);
    rbKundeliste->setChecked(v.BrugKundeliste);
    rbFilDialoger->setChecked(!v.BrugKundeliste);
    rbKundeliste->setEnabled(v.KundelisteChoiceEnabled);
    rbFilDialoger->setEnabled(v.KundelisteChoiceEnabled);
    // Called directly, as the toggled signals are not connected yet when the constructor loads.
    updateFolderField();
}

void TfSystemSetup::applyLayout() {
    const SystemSetupLayout l = model_.Layout();
    cbTastNummer->setVisible(l.kundeNrVisible);
    cbTastNummer->setEnabled(l.kundeNrVisible);
    cbLbNrList->setVisible(l.kundeNrVisible);
    cbLbNrList->setEnabled(l.kundeNrVisible);
    pnDataSti->setVisible(l.folderPanelVisible);
    if (l.folderPanelVisible)
        pnDataSti->setMinimumWidth(ScaleByDpi(l.folderPanelWidth) / 2);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The widths of the layout, or wider when the texts need it.
    const QSize hint = sizeHint();
    // With a scaled layout width of 500 and a hint of 540 the form becomes 540 wide.
    const int width = std::max(ScaleByDpi(l.formWidth), hint.width());
    const int height = std::max(ScaleSizeByDpi(407, 407), hint.height());
    setFixedSize(width, height);
}

void TfSystemSetup::updateFolderField() {
    const bool enabled = rbStandard->isChecked();
    cbDataSti->setEnabled(enabled);
    bnGennemse->setEnabled(enabled);
}

// Counterpart of loadControls; a new setting needs a line in both. The values reach model_ here,
// before Save, so they stay there if Save fails.
void TfSystemSetup::StoreControls() {
    SystemSetupValues& v = model_.Values;
    v.TastNummer = cbTastNummer->isChecked();
    v.LbNrList = cbLbNrList->isChecked();
    v.UseSidstAnvendteFilplac = rbSidstAnvendte->isChecked();
    v.UseStandardFilplac = rbStandard->isChecked();
    v.AnvendteFilplac = cbDataSti->currentText().trimmed().toStdString();
    v.HuskTabel = cbHuskTabel->isChecked();
    v.VisPapirantal = cbVisPapirantal->isChecked();
    v.HuskValgteUdskrifter = cbHuskUdskrifter->isChecked();
    v.DownloadKurser = cbDownloadKurser->isChecked();
    v.BrugKundeliste = rbKundeliste->isChecked();
}

void TfSystemSetup::OkClicked() {
    // Guarded swallows the exception after showing it, so this flag is how the code below learns
    // that all steps went through.
    bool saved = false;
    Guarded(this, [this, &saved] {
        StoreControls();
        model_.Save();
        // Comes after Save, so a save that throws adds nothing to the history.
        cbDataSti->AddTextToHistory();
        cbDataSti->SaveHistory();
        saved = true;
    });
    if (saved)
        done(QDialog::Accepted);
}

} // namespace kursvang::services
