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
#include "snapshot_registry.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
using namespace kursvang::print;

/// A private folder for the definition files and the window settings.
struct ScratchFolder {
    ScratchFolder() {
        if (!dir.isValid()) {
            throw std::runtime_error("Der kunne ikke oprettes en midlertidig mappe");
        }
        const std::string root = dir.path().toStdString();
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root + "/machine").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (root + "/windows").c_str(), 1);
        for (const char* d : {"config", "machine", "windows"}) {
            QDir().mkpath(dir.path() + "/" + d);
        }
        WriteHarnessHeaderFooterFiles(root);
    }
    std::string Path() const { return dir.path().toStdString(); }
    QTemporaryDir dir;
};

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
    HarnessReport report(print, folder.Path(), "Jens og Karen Hansen", 3);
    print.Print();
}

void RenderPreview(const std::string& outFile) {
    ScratchFolder folder;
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
    viewer.SetPage(1);
    if (!form.grab().save(QString::fromStdString(outFile))) {
        throw std::runtime_error("Billedet kunne ikke gemmes: " + outFile);
    }
}

void RenderHeaderDialog(const std::string& outFile) {
    ScratchFolder folder;
    TPrintHeaderDlg dlg;
    dlg.FileName = folder.Path() + "/" + kHeaderFileName;
    dlg.PrintCodeList = ProgramPrintCodes();
    dlg.Load();
    TfHeaderFooterDlg form(dlg);
    form.SelectCells(1);
    if (!form.grab().save(QString::fromStdString(outFile))) {
        throw std::runtime_error("Billedet kunne ikke gemmes: " + outFile);
    }
}

const SnapshotRegistrar harness{{"harness-report",
                                 "Rapport med standard top- og bundtekster fra definitionsfilerne (3 sider)",
                                 {".pdf", ".png"},
                                 &RenderHarnessReport}};
const SnapshotRegistrar preview{{"print-preview",
                                 "Vis udskrift: rapporten med top- og bundtekster, side 2, zoom 1",
                                 {".png"},
                                 &RenderPreview}};
const SnapshotRegistrar header{
    {"header-dialog", "Definition af toptekster med forsidens celler", {".png"}, &RenderHeaderDialog}};

} // namespace
