// The print engine's sample documents, printed on a PDF or image printer.
#include "kursvang/print/printer.h"
#include "kursvang/print/printer_text_file.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/sample_documents.h"
#include "kursvang/print/table_print.h"
#include "snapshot_registry.h"

#include <memory>
#include <optional>
#include <string>

namespace {
using namespace kursvang::print;

// Prints two sample documents to a file whose ending picks the printer: .png gives an image file
// printer, anything else the program's own PDF printer. SamplePrinter makes that choice for both
// documents and answers the PDF printer's file question for as long as it lives. One document is a
// table report driven by TProgPrint, the other is lines of text written straight to the printer.
bool IsPng(const std::string& outFile) {
    // The length test keeps substr within the string and turns down a bare ".png". Case counts:
    // "a.PNG" goes to the PDF printer.
    return outFile.size() > 4 && outFile.substr(outFile.size() - 4) == ".png";
}

// A PDF goes through the program's own PDF printer, its file question answered.
struct SamplePrinter {
    explicit SamplePrinter(const std::string& outFile)
        : printer(IsPng(outFile)
                      ? std::unique_ptr<PrinterBackend>(std::make_unique<ImageFilePrinterBackend>(outFile))
                      : std::make_unique<QtPrinterBackend>()) {
        if (!IsPng(outFile)) {
            // The PDF printer is taken to be the last in the list: of three printers, index 2.
            printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
            // The path is copied into the answer, which is kept outside this object.
            SetPdfFileQuestion([outFile]() -> std::optional<std::string> { return outFile; });
        }
    }
    ~SamplePrinter() { SetPdfFileQuestion(nullptr); }
    // A copy's destructor would withdraw the answer while the first object still needed it.
    SamplePrinter(const SamplePrinter&) = delete;
    SamplePrinter& operator=(const SamplePrinter&) = delete;
    TQwPrinter printer;
};

void RenderPrintSample(const std::string& outFile) {
    SamplePrinter sample(outFile);
    TProgPrint print(&sample.printer);
    TTablePrint table;
    print.SetTable(&table);
    SetUpSampleTableReport(print, table, 120);
    print.Print();
}

void RenderTextLines(const std::string& outFile) {
    SamplePrinter sample(outFile);
    TQwPrinter& printer = sample.printer;
    PrinterTextFile f(printer);
    f.Rewrite();
    printer.GetCanvas().SetFont(PrinterFont(printer, "Courier New", 14, fsBold));
    f.WriteLn("Kundeliste");
    printer.GetCanvas().SetFont(PrinterFont(printer, "Courier New", 12));
    // Eighty rows, numbered 1001 to 1080, with tabs between the three columns.
    for (int i = 1; i <= 80; ++i) {
        f.WriteLn(std::to_string(1000 + i) + "\tKunde nr. " + std::to_string(i) + "\tKøbenhavn");
    }
    f.Close();
}

const SnapshotRegistrar sample{
    {"print-sample",
     "Tabelrapport: sidehoved, gentagne overskrifter, ombrudte og decimaljusterede celler",
     {".pdf", ".png"},
     &RenderPrintSample}};
const SnapshotRegistrar lines{{"print-text-lines",
                               "Linjeudskrift gennem printerens tekstfil (som kundelisten)",
                               {".pdf", ".png"},
                               &RenderTextLines}};
} // namespace
