/*
 * Builds a dialog for printer, paper, copies and orientation, and converts between its controls
 * and PrinterSettings. The constructor fills the printer list from the names it is given and the
 * paper list from a fixed table; SetSettings then selects the entries that match, and Settings
 * reads the controls back into a new value. The dialog does not touch a printer itself, so the
 * caller applies the result after exec returns mrOk.
 */
#include "kursvang/services/system/printer_setup_form.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/ui_trace.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace kursvang::services {

namespace {

// The papers offered: the name the printer object keeps, and the text shown.
struct Papir {
    // Kept as the item's data and returned by Settings, so the wording of text can change without
    // altering the stored paper name.
    const char* key;
    const char* text;
};
constexpr Papir kPapirer[] = {{"A4", "A4 (210 x 297 mm)"},
                              {"A3", "A3 (297 x 420 mm)"},
                              {"A5", "A5 (148 x 210 mm)"},
                              {"Letter", "Letter (216 x 279 mm)"},
                              {"Legal", "Legal (216 x 356 mm)"}};

} // namespace

TfPrinterValg::TfPrinterValg(const std::vector<std::string>& printers, QWidget* parent)
    : TfOxBaseDialog(parent) {
    setObjectName(QStringLiteral("fPrinterValg"));
    setWindowTitle(QStringLiteral("Printervalg"));
    HelpContext = 1025;
    auto* layout = new QVBoxLayout(this);

    auto* printerBox = new QGroupBox(QStringLiteral(" Printer "), this);
    auto* printerForm = new QFormLayout(printerBox);
    cbPrinter = new QComboBox(printerBox);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    for (const std::string& name : printers)
        cbPrinter->addItem(QString::fromStdString(name));
    cbPrinter->setMinimumContentsLength(24);
    printerForm->addRow(QStringLiteral("&Navn:"), cbPrinter);
    layout->addWidget(printerBox);

    auto* paperRow = new QHBoxLayout;
    auto* paperBox = new QGroupBox(QStringLiteral(" Papir "), this);
    auto* paperForm = new QFormLayout(paperBox);
    cbPapir = new QComboBox(paperBox);
    cbPapir->setObjectName(QStringLiteral("cbPapir"));
    for (const Papir& p : kPapirer)
        cbPapir->addItem(QString::fromUtf8(p.text), QString::fromLatin1(p.key));
    paperForm->addRow(QStringLiteral("St&ørrelse:"), cbPapir);
    seKopier = new QSpinBox(paperBox);
    seKopier->setObjectName(QStringLiteral("seKopier"));
    // setValue clamps to this range: a stored count of 0 is shown, and later returned, as 1, and
    // 150 as 99.
    seKopier->setRange(1, 99);
    paperForm->addRow(QStringLiteral("Antal &kopier:"), seKopier);
    paperRow->addWidget(paperBox, 1);

    auto* orientationBox = new QGroupBox(QStringLiteral(" Retning "), this);
    auto* orientationLayout = new QVBoxLayout(orientationBox);
    // The two buttons share a parent, which makes them exclusive: checking one clears the other.
    rbStaaende = new QRadioButton(QStringLiteral("&Stående"), orientationBox);
    rbStaaende->setObjectName(QStringLiteral("rbStaaende"));
    rbLiggende = new QRadioButton(QStringLiteral("&Liggende"), orientationBox);
    rbLiggende->setObjectName(QStringLiteral("rbLiggende"));
    rbStaaende->setChecked(true);
    orientationLayout->addWidget(rbStaaende);
    orientationLayout->addWidget(rbLiggende);
    paperRow->addWidget(orientationBox);
    layout->addLayout(paperRow);

    const TOkCancelHelpRow bottom = MakeOkCancelHelpRow(this, QStringLiteral("pnlBottom"));
    OkBtn = bottom.OK;
    CancelBtn = bottom.Cancel;
    HelpBtn = bottom.Help;
    layout->addWidget(bottom.Panel);
    // The caller tests exec against mrOk, so the buttons end the dialog with these codes.
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
    cbPrinter->setFocus();
}

void TfPrinterValg::SetSettings(const print::PrinterSettings& settings) {
    // The name must match exactly, including case. An unknown printer selects the first in the
    // list; with an empty list nothing is selected and Settings returns an empty name.
    const int printer = cbPrinter->findText(QString::fromStdString(settings.PrinterName));
    cbPrinter->setCurrentIndex(printer >= 0 ? printer : 0);
    // MatchFixedString ignores case, so "a4" finds the A4 entry and Settings then returns it as
    // "A4".
    int papir =
        cbPapir->findData(QString::fromStdString(settings.PaperName), Qt::UserRole, Qt::MatchFixedString);
    // A paper set elsewhere stays as it is.
    if (papir < 0 && !settings.PaperName.empty()) {
        // The unknown name serves as both text and data, so Settings hands it back unchanged.
        cbPapir->addItem(QString::fromStdString(settings.PaperName),
                         QString::fromStdString(settings.PaperName));
        papir = cbPapir->count() - 1;
    }
    // An empty paper name leaves papir at -1, which becomes 0, the first paper.
    cbPapir->setCurrentIndex(std::max(papir, 0));
    (settings.Orientation == print::TPrinterOrientation::poLandscape ? rbLiggende : rbStaaende)
        ->setChecked(true);
    seKopier->setValue(settings.Copies);
}

print::PrinterSettings TfPrinterValg::Settings() const {
    // Starts from a default value, so a field with no control here would not carry over from
    // SetSettings.
    print::PrinterSettings settings;
    settings.PrinterName = cbPrinter->currentText().toStdString();
    settings.PaperName = cbPapir->currentData().toString().toStdString();
    settings.Orientation = rbLiggende->isChecked() ? print::TPrinterOrientation::poLandscape
                                                   : print::TPrinterOrientation::poPortrait;
    settings.Copies = seKopier->value();
    return settings;
}

void TfPrinterValg::showEvent(QShowEvent* e) {
    TfOxBaseDialog::showEvent(e);
    // The walk under a real X server reads the list from the trace.
    QStringList names;
    // The names are taken from the combo box, so the trace shows what the user can pick, in the
    // same order.
    for (int i = 0; i < cbPrinter->count(); ++i)
        names << cbPrinter->itemText(i);
    UiTrace(QStringLiteral("printers ") + names.join(QStringLiteral(" ; ")));
}

} // namespace kursvang::services
