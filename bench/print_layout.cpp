// A table report of about 200 pages: its layout on the virtual A4 printer,
// its output to a PDF file, and their floors:
// - layout: every laid-out string of the report placed on its line (its left
//   edge the sum of the widths before it), each distinct string measured once
//   with font metrics made once on a 600 dpi PDF device;
// - PDF: the report printed to a PDF file as the program prints a report to
//   a file: a new printer and print job each time, laid out and printed; the
//   floor lays out as the layout's floor does and draws the same pages
//   (recorded once from the work's own print: texts, fonts, lines and boxes
//   at the same places) with QPainter on a QPdfWriter, written beside the
//   file, synced and renamed over it as the printer does.
// Read the ratios BM_PrintLayout / BM_MeasureFloor (goal: within 5x) and
// BM_PrintToPdf / BM_PrintToPdfFloor (goal: within 1.5x).
#include "bench_support.h"
#include "kursvang/print/document.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/sample_documents.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/transform.h"
#include "recorded_pdf.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
using namespace kursvang::print;
using kursvang::bench::DrawOp;
using kursvang::bench::DrawRecorded;
using kursvang::bench::PdfDevice;
using kursvang::bench::TeeBackend;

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

// The laid-out report's strings, line by line, in the order they stand.
struct Strings {
    std::vector<std::vector<std::string>> lines;
    std::size_t count = 0;
};

Strings CollectStrings() {
    TQwPrinter printer(std::make_unique<VirtualOnly>());
    TProgPrint print(&printer);
    TTablePrint table;
    print.SetTable(&table);
    SetUpSampleTableReport(print, table, kRows);
    print.LayoutForPreview();
    Strings s;
    TDocuObj& doc = print.Document();
    for (int p = 0; p < doc.PageCount(); ++p) {
        for (const auto& line : doc.Page(p)->Page->Lines) {
            s.lines.emplace_back();
            for (const auto& code : line->Codes) {
                if (const auto* t = dynamic_cast<const TCodeStrObj*>(code.get())) {
                    s.lines.back().push_back(t->Text);
                    ++s.count;
                }
            }
        }
    }
    return s;
}

// Every string of the report placed on its line, each distinct string
// measured once with the report's body font, the metrics made once.
class Placer {
public:
    Placer()
        : strings_(CollectStrings())
        , device_(PdfDevice(QString())) {
        FontSpec font;
        font.Name = "Times New Roman";
        font.Height = -static_cast<int>(600 * 10 / 72.0);
        metrics_ = std::make_unique<QFontMetricsF>(QtFontFor(font), device_.get());
        positions_.reserve(strings_.count);
    }
    long Run() {
        widths_.clear();
        positions_.clear();
        long total = 0;
        for (const auto& line : strings_.lines) {
            long x = 0;
            for (const auto& t : line) {
                auto it = widths_.find(t);
                if (it == widths_.end())
                    it = widths_
                             .emplace(t, std::lround(metrics_->horizontalAdvance(QString::fromStdString(t))))
                             .first;
                positions_.push_back(x);
                x += it->second;
            }
            total += x;
        }
        return total;
    }
    std::size_t Count() const { return strings_.count; }

private:
    Strings strings_;
    std::unique_ptr<QPdfWriter> device_;
    std::unique_ptr<QFontMetricsF> metrics_;
    std::unordered_map<std::string, long> widths_;
    std::vector<long> positions_;
};

void BM_MeasureFloor(benchmark::State& state) {
    EnsureApp();
    Placer place;
    for (auto _ : state) {
        benchmark::DoNotOptimize(place.Run());
    }
    state.counters["strings"] = static_cast<double>(place.Count());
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

// A report printed to a file as the program prints one: its own printer and
// print job, laid out and printed.
void BM_PrintToPdf(benchmark::State& state) {
    EnsureApp();
    const kursvang::bench::TempFolder folder("print");
    const std::string file = folder.File("report.pdf");
    for (auto _ : state) {
        TQwPrinter printer(std::make_unique<PdfFilePrinterBackend>(file));
        TProgPrint print(&printer);
        TTablePrint table;
        print.SetTable(&table);
        SetUpSampleTableReport(print, table, kRows);
        print.Print();
    }
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->MinTime(kursvang::bench::kMinSeconds)->UseRealTime();

void BM_PrintToPdfFloor(benchmark::State& state) {
    EnsureApp();
    const kursvang::bench::TempFolder folder("print-floor");
    const std::string file = folder.File("report.pdf");
    std::vector<DrawOp> ops;
    std::vector<FontSpec> specs;
    {
        TQwPrinter printer(std::make_unique<TeeBackend>(folder.File("work.pdf"), ops, specs));
        TProgPrint print(&printer);
        TTablePrint table;
        print.SetTable(&table);
        SetUpSampleTableReport(print, table, kRows);
        print.Print();
    }
    std::vector<QFont> fonts;
    for (const FontSpec& f : specs)
        fonts.push_back(QtFontFor(f));
    Placer place;
    for (auto _ : state) {
        benchmark::DoNotOptimize(place.Run());
        DrawRecorded(ops, fonts, file);
    }
    state.counters["draw_ops"] = static_cast<double>(ops.size());
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_PrintToPdfFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

} // namespace
