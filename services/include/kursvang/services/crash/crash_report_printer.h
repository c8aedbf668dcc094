#pragma once
// How the crash-report browser prints: a text job of lines in one font on the
// program's printer. The program installs the print engine's text printer;
// until then a plain Qt printer serves.

#include <QFont>
#include <QStringList>

class QWidget;

namespace kursvang::crash {

class CrashReportPrinter {
public:
    virtual ~CrashReportPrinter() = default;
    // Whether the printer is in the middle of a job, which is then ended first.
    virtual bool JobRunning() const = 0;
    virtual void EndJob() = 0;
    // Shows the print dialog; true when the user chose to print.
    virtual bool ChoosePrinter(QWidget* parent) = 0;
    // Prints every line as a text line in the font, as one job.
    virtual void PrintLines(const QStringList& lines, const QFont& font) = 0;
};

// The printer in use.
CrashReportPrinter& CurrentCrashReportPrinter();
// Installs a printer (not owned); nullptr restores the plain Qt one.
void SetCrashReportPrinter(CrashReportPrinter* printer);

} // namespace kursvang::crash
