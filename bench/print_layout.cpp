// A table report of about 200 pages: its layout on the virtual A4 printer,
// its output to a PDF file, and their floors: measuring the report's strings
// once each with the same font metrics; for the PDF also writing the same
// PDF bytes in blocks, as unsynced as the printer leaves its file. Read the
// ratios BM_PrintLayout / BM_MeasureFloor (goal: within 5x) and
// BM_PrintToPdf / BM_PrintToPdfFloor.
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
#include <cstdlib>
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
    // Offscreen unless the caller chose a platform: the layout needs no display.
    if (!QGuiApplication::instance() && !std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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

// Every string of the report measured once with the report's body font.
class Measurer {
public:
    Measurer()
        : texts_(CollectStrings().texts)
        , printer_(std::make_unique<VirtualOnly>())
        , trans_(printer_) {
        FontSpec font;
        font.Name = "Times New Roman";
        font.Height = trans_.PointsToHeight(10);
        trans_.ShadowDC().SetFont(font);
    }
    long Run() {
        long total = 0;
        for (const auto& t : texts_) {
            total += trans_.ShadowDC().TextWidth(t);
        }
        return total;
    }
    std::size_t Count() const { return texts_.size(); }

private:
    std::vector<std::string> texts_;
    TQwPrinter printer_;
    TTransObj trans_;
};

void BM_MeasureFloor(benchmark::State& state) {
    EnsureApp();
    Measurer measure;
    for (auto _ : state) {
        benchmark::DoNotOptimize(measure.Run());
    }
    state.counters["strings"] = static_cast<double>(measure.Count());
}
BENCHMARK(BM_MeasureFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

// A report lays itself out once: every iteration is a new report on the same
// printer, laid out whole.
void BM_PrintLayout(benchmark::State& state) {
    EnsureApp();
    TQwPrinter printer(std::make_unique<VirtualOnly>());
    int pages = 0;
    for (auto _ : state) {
        TProgPrint print(&printer);
        TTablePrint table;
        print.SetTable(&table);
        SetUpSampleTableReport(print, table, kRows);
        print.LayoutForPreview();
        pages = print.PageCount();
    }
    state.counters["pages"] = pages;
    if (pages < 100)
        state.SkipWithError("the report was not laid out whole");
}
BENCHMARK(BM_PrintLayout)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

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
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->MinTime(kursvang::bench::kMinSeconds)->UseRealTime();

// The PDF's floor: the strings measured, and the bytes of the same PDF
// (printed once) written in blocks.
void BM_PrintToPdfFloor(benchmark::State& state) {
    EnsureApp();
    const kursvang::bench::TempFolder folder("print-floor");
    const std::string file = folder.File("report.pdf");
    std::vector<char> pdf;
    {
        TQwPrinter printer(std::make_unique<PdfFilePrinterBackend>(file));
        TProgPrint print(&printer);
        TTablePrint table;
        print.SetTable(&table);
        SetUpSampleTableReport(print, table, kRows);
        print.Print();
        pdf = kursvang::bench::FileBytes(file);
    }
    Measurer measure;
    for (auto _ : state) {
        benchmark::DoNotOptimize(measure.Run());
        kursvang::bench::WriteFilePlain(file, pdf.data(), pdf.size());
    }
    state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_PrintToPdfFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

} // namespace
