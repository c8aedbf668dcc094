// A table report of about 200 pages: its layout on the virtual A4 printer,
// its output to a PDF file, and a floor that only measures the report's
// strings once each with the same font metrics. Read the ratio
// BM_PrintLayout / BM_MeasureFloor (goal: within 5x).
#include "bench_support.h"
#include "kursvang/print/document.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/sample_documents.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/transform.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using namespace kursvang::print;

constexpr int kRows = 9000;

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench_print_layout";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    static_cast<void>(app);
}

// The virtual printer: the same device whether or not printers are installed.
class VirtualOnly : public PrinterBackend {
public:
    std::vector<std::string> PrinterNames() override { return {}; }
    std::string DefaultPrinterName() override { return {}; }
    std::unique_ptr<PrinterDevice> OpenPrinter(const std::string&) override { return nullptr; }
    std::unique_ptr<PrinterDevice> OpenVirtualPrinter() override { return QtPrinterDevice::Pdf(""); }
};

struct Strings {
    std::vector<std::string> texts;
    int pages = 0;
};

// The texts of the laid-out report, in the order they stand.
Strings CollectStrings() {
    TQwPrinter printer(std::make_unique<VirtualOnly>());
    TProgPrint print(&printer);
    TTablePrint table;
    print.SetTable(&table);
    SetUpSampleTableReport(print, table, kRows);
    print.LayoutForPreview();
    Strings s;
    TDocuObj& doc = print.Document();
    s.pages = doc.PageCount();
    for (int p = 0; p < doc.PageCount(); ++p) {
        for (const auto& line : doc.Page(p)->Page->Lines) {
            for (const auto& code : line->Codes) {
                if (const auto* t = dynamic_cast<const TCodeStrObj*>(code.get())) {
                    s.texts.push_back(t->Text);
                }
            }
        }
    }
    return s;
}

void BM_MeasureFloor(benchmark::State& state) {
    EnsureApp();
    Strings s = CollectStrings();
    TQwPrinter printer(std::make_unique<VirtualOnly>());
    TTransObj trans(printer);
    FontSpec font;
    font.Name = "Times New Roman";
    font.Height = trans.PointsToHeight(10);
    trans.ShadowDC().SetFont(font);
    for (auto _ : state) {
        long total = 0;
        for (const auto& t : s.texts) {
            total += trans.ShadowDC().TextWidth(t);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["strings"] = static_cast<double>(s.texts.size());
}
BENCHMARK(BM_MeasureFloor)->Unit(benchmark::kMillisecond);

void BM_PrintLayout(benchmark::State& state) {
    EnsureApp();
    TQwPrinter printer(std::make_unique<VirtualOnly>());
    TProgPrint print(&printer);
    TTablePrint table;
    print.SetTable(&table);
    SetUpSampleTableReport(print, table, kRows);
    int pages = 0;
    for (auto _ : state) {
        print.LayoutForPreview();
        pages = print.PageCount();
        print.Document().DestroyProc();
        print.Document().Init(false);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintLayout)->Unit(benchmark::kMillisecond);

void BM_PrintToPdf(benchmark::State& state) {
    EnsureApp();
    const kursvang::bench::TempFolder folder("print");
    const std::string file = folder.File("report.pdf");
    TQwPrinter printer(std::make_unique<PdfFilePrinterBackend>(file));
    TProgPrint print(&printer);
    TTablePrint table;
    print.SetTable(&table);
    SetUpSampleTableReport(print, table, kRows);
    for (auto _ : state) {
        print.Print();
    }
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
