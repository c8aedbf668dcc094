// The demonstration report (standard header and footer from definition
// files, codes answered by a text parser), its preview at page 2, and the
// header definition dialog. Everything works in a folder of its own.
#include "kursvang/print/harness_report.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/ui/header_footer_dialog.h"
#include "kursvang/print/ui/preview.h"
#include "snapshot_environment.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
using namespace kursvang::print;

/// A private folder for the definition files and the window settings.
struct ScratchFolder {
    // Throws before a variable is changed if the folder could not be made.
    ScratchFolder() {
        if (!dir.isValid()) {
            throw std::runtime_error("Der kunne ikke oprettes en midlertidig mappe");
        }
        const std::string root = dir.path().toStdString();
        // From here the settings are looked up below the private folder and not in the user's own;
        // Qt uses XDG_CONFIG_HOME for this on Linux. The three names match the folders made in the
        // loop below.
        environment.Set("XDG_CONFIG_HOME", root + "/config");
        environment.Set("KURSVANG_MACHINE_DIR", root + "/machine");
        environment.Set("KURSVANG_WINDIR", root + "/windows");
        for (const char* d : {"config", "machine", "windows"}) {
            QDir().mkpath(dir.path() + "/" + d);
        }
        // The definition files go in the root itself, the same folder that Path() gives to the
        // reports and the header dialog.
        WriteHarnessHeaderFooterFiles(root);
    }
    std::string Path() const { return dir.path().toStdString(); }
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the variables stop pointing at the folder
    // before it is deleted.
    ScopedEnvironment environment;
};

// Prints the report to an image for a name ending in .png, otherwise to a PDF file. Here the PDF
// printer is given the path directly, so no file question has to be answered.
void RenderHarnessReport(const std::string& outFile) {
    ScratchFolder folder;
    std::unique_ptr<PrinterBackend> backend;
    if (outFile.size() > 4 && outFile.substr(outFile.size() - 4) == ".png") {
        backend = std::make_unique<ImageFilePrinterBackend>(outFile);
    } else {
        backend = std::make_unique<PdfFilePrinterBackend>(outFile);
    }
    TQwPrinter printer(std::move(backend));
    TProgPrint print(&printer);
    TTablePrint table;
    print.SetTable(&table);
    // Not named again, but it is attached to print and must still be alive when Print runs; a
    // temporary would be gone by then.
    HarnessReport report(print, folder.Path(), "Jens og Karen Hansen", 3);
    print.Print();
}

// The preview on page 2 of the report; `arrange` puts it in the mode shown.
void ShowPreview(const SnapshotLook& look, const std::function<void(TViewForm&)>& arrange) {
    ScratchFolder folder;
    // TProgPrint needs a printer even for a preview. Print is not called here, and should the file
    // be written, it disappears with the folder.
    TQwPrinter printer(std::make_unique<PdfFilePrinterBackend>(folder.Path() + "/unused.pdf"));
    TProgPrint print(&printer);
    TTablePrint table;
    print.SetTable(&table);
    TViewPrint viewer;
    print.SetViewer(&viewer);
    HarnessReport report(print, folder.Path(), "Jens og Karen Hansen", 3);
    TViewForm form(viewer, print);
    form.resize(1000, 800);
    form.Layout();
    // Pages count from 0, so 1 is page 2. It is chosen before arrange runs, so the zoom and
    // two-page modes start from that page.
    viewer.SetPage(1);
    // The plain preview passes an empty function, and calling one would throw
    // std::bad_function_call.
    if (arrange)
        arrange(form);
    look(form);
}

void ShowHeaderDialog(const SnapshotLook& look) {
    ScratchFolder folder;
    TPrintHeaderDlg dlg;
    dlg.FileName = folder.Path() + "/" + kHeaderFileName;
    dlg.PrintCodeList = ProgramPrintCodes();
    // Needs the file name set above, and comes before the form is made, so that the form opens on
    // the cells read from the file.
    dlg.Load();
    TfHeaderFooterDlg form(dlg);
    form.SelectCells(1);
    look(form);
}

void ShowFrameDialog(const SnapshotLook& look) {
    TfFrame form;
    // The braces start all four sides at their defaults; the indexes fsLeft and fsBottom then pick
    // the two to turn on. Only the left one gets a width of its own, so the bottom line shows the
    // default.
    std::array<FrameLine, 4> frames{};
    frames[fsLeft].On = true;
    frames[fsLeft].Width = 2;
    frames[fsBottom].On = true;

    form.Fill(frames);
    look(form);
}

// Shows the same list of codes that the header dialog above is given.
void ShowCodesDialog(const SnapshotLook& look) {
    TfPrintCodes form(ProgramPrintCodes());
    look(form);
}

const SnapshotRegistrar harness{{"harness-report",
                                 "Rapport med standard top- og bundtekster fra definitionsfilerne (3 sider)",
                                 {".pdf", ".png"},
                                 &RenderHarnessReport}};
const SnapshotWindow preview{"print-preview",
                             "Vis udskrift: rapporten med top- og bundtekster, side 2, zoom 1",
                             [](const SnapshotLook& look) { ShowPreview(look, {}); }};
// The toggle runs with page 2 already chosen, and the pair shown is then pages 1 and 2.
const SnapshotWindow previewTwoPages{
    "print-preview-two-pages", "Vis udskrift: side 1 og 2 side om side",
    [](const SnapshotLook& look) { ShowPreview(look, [](TViewForm& form) { form.ToggleTwoPages(); }); }};
const SnapshotWindow previewZoomed{"print-preview-zoomed", "Vis udskrift: side 2 zoomet to gange ind",
                                   [](const SnapshotLook& look) {
                                       // Each call goes one zoom step further in, so two calls
                                       // give the second step, counted from the zoom the form has
                                       // after Layout.
                                       ShowPreview(look, [](TViewForm& form) {
                                           form.ZoomIn();
                                           form.ZoomIn();
                                       });
                                   }};
const SnapshotWindow header{"header-dialog", "Definition af toptekster med forsidens celler",
                            &ShowHeaderDialog};
const SnapshotWindow frame{"frame-dialog", "Definition af ramme med venstre og nederste linie vist",
                           &ShowFrameDialog};
const SnapshotWindow codes{"print-codes-dialog", "Udskriftskoder, programmets koder", &ShowCodesDialog};

} // namespace
