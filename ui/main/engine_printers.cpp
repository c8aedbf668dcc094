// Plain-text print jobs on the print engine.

#include "kursvang/ui/main/engine_printers.h"

#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/printer_text_file.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/ui/header_footer_dialog.h"
#include "kursvang/print/ui/pdf_file_dialog.h"
#include "kursvang/reports/report_print.h"

#include <QPrintDialog>
#include <QPrinter>

namespace kursvang {

namespace {

// Plain lines lie inside the margins the reports use: on a printer that prints to the edge of the
// sheet (the PDF printer) they would otherwise start at its very edge.
void UseReportMargins(print::PrinterTextFile& file) {
    file.SetMargins(reports::kRapportMargenVenstre, reports::kRapportMargenTop, reports::kRapportMargenHoejre,
                    reports::kRapportMargenBund);
}

} // namespace

bool EngineCrashReportPrinter::JobRunning() const {
    return print::QwPrinter().Printing();
}

void EngineCrashReportPrinter::EndJob() {
    print::QwPrinter().EndDoc();
}

bool EngineCrashReportPrinter::ChoosePrinter(QWidget* parent) {
    print::TQwPrinter& printer = print::QwPrinter();
    QPrinter qprinter;
    const std::string current = printer.GetPrinter().PrinterName;
    if (current == print::kPdfFilePrinterName)
        qprinter.setOutputFormat(QPrinter::PdfFormat);
    else if (!current.empty())
        qprinter.setPrinterName(QString::fromStdString(current));
    QPrintDialog dialog(&qprinter, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A printer the program knows becomes its current one, a file the PDF
    // printer (which asks for the file when the job starts); anything else
    // keeps the current printer.
    const std::string chosen = qprinter.outputFormat() == QPrinter::PdfFormat
                                   ? std::string(print::kPdfFilePrinterName)
                                   : qprinter.printerName().toStdString();
    const auto& printers = printer.Printers();
    for (std::size_t i = 0; i < printers.size(); ++i) {
        if (printers[i].Device.Device == chosen) {
            printer.SetPrinterIndex(static_cast<int>(i));
            break;
        }
    }
    return true;
}

void EngineCrashReportPrinter::PrintLines(const QStringList& lines, const QFont& font) {
    print::TQwPrinter& printer = print::QwPrinter();
    print::PrinterTextFile file(printer);
    UseReportMargins(file);
    try {
        file.Rewrite();
    } catch (const print::EPrintCancelled&) {
        return;
    }
    const int points = font.pointSize() > 0 ? font.pointSize() : 12;
    const int style = font.bold() ? print::fsBold : 0;
    printer.GetCanvas().SetFont(print::PrinterFont(printer, font.family().toStdString(), points, style));
    for (const QString& line : lines)
        file.WriteLn(line.toStdString());
    file.Close();
}

void EngineKundelistePrinter::PrintLines(const std::vector<std::string>& lines) {
    print::TQwPrinter& printer = print::QwPrinter();
    print::PrinterTextFile file(printer);
    UseReportMargins(file);
    try {
        file.Rewrite();
    } catch (const print::EPrintCancelled&) {
        // The user said no to the PDF file.
        return;
    }
    bool first = true;
    for (const std::string& line : lines) {
        printer.GetCanvas().SetFont(
            print::PrinterFont(printer, "Courier New", first ? 14 : 12, first ? print::fsBold : 0));
        file.WriteLn(line);
        first = false;
    }
    file.Close();
}

void InstallPrinting() {
    print::InstallQtPrinters();
    print::InstallPdfFileDialog();
    InstallEngineTextPrinters();
    print::InstallHeaderFooterDialog();
}

void InstallEngineTextPrinters() {
    static EngineCrashReportPrinter crashReportPrinter;
    static EngineKundelistePrinter kundelistePrinter;
    crash::SetCrashReportPrinter(&crashReportPrinter);
    SetKundelistePrinter(&kundelistePrinter);
}

} // namespace kursvang
