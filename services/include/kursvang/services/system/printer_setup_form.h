#pragma once
// The printer set-up window "Printervalg": the program's printers as every
// print knows them (the system's, then "PDF-fil", the PDF printer that
// "Udskriv" uses where the system has none), the paper, the orientation and
// the number of copies.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/print/printer_device.h"

#include <string>
#include <vector>

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace kursvang::services {

class TfPrinterValg : public TfOxBaseDialog {
    Q_OBJECT
public:
    /// `printers`: the names the printer list offers, in its order.
    explicit TfPrinterValg(const std::vector<std::string>& printers, QWidget* parent = nullptr);
    /// Shows the settings: their printer chosen (the first when it is not listed), their paper and
    /// orientation and copies.
    void SetSettings(const print::PrinterSettings& settings);
    /// The settings as chosen.
    print::PrinterSettings Settings() const;

    QComboBox* cbPrinter;
    QComboBox* cbPapir;
    QRadioButton* rbStaaende;
    QRadioButton* rbLiggende;
    QSpinBox* seKopier;
    TQwBmpBtn* OkBtn;
    TQwBmpBtn* CancelBtn;
    TQwBmpBtn* HelpBtn;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kursvang::services
