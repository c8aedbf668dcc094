// The demo folder's customer list printed by the program's own job, on the PDF printer (which prints to the
// very edge of the sheet) or on an image printer: the lines as the list window prints them, inside the
// reports' margins.
#include "kursvang/datafiles_qt/kunde_valg.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/ui/main/engine_printers.h"
#include "kursvang/ui/main/kunde_liste_valg.h"
#include "kursvang/ui/session/setup_obj.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace kursvang;

bool IsPng(const std::string& outFile) {
    return outFile.size() > 4 && outFile.substr(outFile.size() - 4) == ".png";
}

void RenderCustomerListPrint(const std::string& outFile) {
    SnapshotDemoFolder demo;
    SetProgramArguments(std::vector<std::string>{});
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    TAnSetupObj setup;
    TKundeValgListe liste(setup);
    if (!liste.RebuildKundeListe(1))
        throw std::runtime_error("kundelisten kunne ikke bygges");
    TfKundeValg window(nullptr, KundeListeFolders(setup));
    window.Setup(1, 2016, setup.AarCiffer);

    print::TQwPrinter& printer = print::QwPrinter();
    if (IsPng(outFile)) {
        printer.SetBackend(std::make_unique<print::ImageFilePrinterBackend>(outFile));
    } else {
        // The program's "PDF-fil" printer, its file question answered.
        printer.SetBackend(std::make_unique<print::QtPrinterBackend>());
        printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
        print::SetPdfFileQuestion([outFile]() -> std::optional<std::string> { return outFile; });
    }
    struct Restore {
        ~Restore() { print::SetPdfFileQuestion(nullptr); }
    } restore;
    EngineKundelistePrinter().PrintLines(window.PrintLines());
}

const SnapshotRegistrar customerListPrint{{"customer-list-print",
                                           "Kundelisten over demomappen udskrevet (inden for rapporternes "
                                           "margener)",
                                           {".pdf", ".png"},
                                           &RenderCustomerListPrint}};

} // namespace
