#pragma once
// The print engine behind the two plain-text print jobs of the program: the
// crash-report browser and the customer list. Both print lines through the
// program's printer object.

#include "kursvang/datafiles_qt/kundeliste_printer.h"
#include "kursvang/services/crash/crash_report_printer.h"

namespace kursvang {

class EngineCrashReportPrinter final : public crash::CrashReportPrinter {
public:
    bool JobRunning() const override;
    void EndJob() override;
    /// The print dialog on the current printer; the chosen printer becomes current.
    bool ChoosePrinter(QWidget* parent) override;
    void PrintLines(const QStringList& lines, const QFont& font) override;
};

/// The first line in Courier New 14 points bold, the others in 12 points.
class EngineKundelistePrinter final : public KundelistePrinter {
public:
    void PrintLines(const std::vector<std::string>& lines) override;
};

/// Installs both as the program's printers (start-up, after the printers).
void InstallEngineTextPrinters();

/// The program's printing, as start-up sets it up: the system's printers and
/// the PDF printer with its file dialog in the printer object, both plain-text
/// jobs and the header and footer dialog.
void InstallPrinting();

} // namespace kursvang
