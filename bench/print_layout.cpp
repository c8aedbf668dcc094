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
//   file and renamed over it as the printer does (no sync, like the printer).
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

/// A 600 dpi A4 PDF device, as the virtual printer measures on.
std::unique_ptr<QPdfWriter> PdfDevice(const QString& file) {
    auto w = std::make_unique<QPdfWriter>(file);
    w->setResolution(600);
    w->setPageSize(QPageSize(QPageSize::A4));
    w->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return w;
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

// One drawing step of a printed page, as the work's canvas received it.
struct DrawOp {
    enum Kind { Text, ClippedText, Line, Fill, Box, AngledText, Page } kind;
    int font = 0; // index into the recorded fonts
    int x = 0, y = 0, x2 = 0, y2 = 0, pen = 0, style = 0, angle = 0;
    TColor color = 0, fill = 0;
    bool filled = false;
    DevRect rect{};
    QString text;
};

// A canvas that passes every call on to the printer's canvas and records the
// drawing, so that the floor can draw the very same pages.
class TeeCanvas final : public Canvas {
public:
    TeeCanvas(Canvas& inner, std::vector<DrawOp>& ops, std::vector<FontSpec>& fonts)
        : inner_(inner)
        , ops_(ops)
        , fonts_(fonts) {}
    void SetFont(const FontSpec& font) override { inner_.SetFont(font); }
    const FontSpec& Font() const override { return inner_.Font(); }
    int TextWidth(std::string_view text) override { return inner_.TextWidth(text); }
    TextMetrics GetTextMetrics() override { return inner_.GetTextMetrics(); }
    void TextOut(int x, int y, std::string_view text) override {
        inner_.TextOut(x, y, text);
        ops_.push_back({DrawOp::Text, font(), x, y, 0, 0, 0, 0, 0, Font().Color, 0, false, {}, q(text)});
    }
    void TextRect(const DevRect& clip, int x, int y, std::string_view text) override {
        inner_.TextRect(clip, x, y, text);
        ops_.push_back(
            {DrawOp::ClippedText, font(), x, y, 0, 0, 0, 0, 0, Font().Color, 0, false, clip, q(text)});
    }
    void Line(int x1, int y1, int x2, int y2, int penWidth, TColor color, int penStyle) override {
        inner_.Line(x1, y1, x2, y2, penWidth, color, penStyle);
        ops_.push_back({DrawOp::Line, 0, x1, y1, x2, y2, penWidth, penStyle, 0, color, 0, false, {}, {}});
    }
    void FillRect(const DevRect& rect, TColor color) override {
        inner_.FillRect(rect, color);
        ops_.push_back({DrawOp::Fill, 0, 0, 0, 0, 0, 0, 0, 0, color, 0, false, rect, {}});
    }
    void Rectangle(const DevRect& rect, int penWidth, TColor color, bool filled, TColor fill) override {
        inner_.Rectangle(rect, penWidth, color, filled, fill);
        ops_.push_back({DrawOp::Box, 0, 0, 0, 0, 0, penWidth, 0, 0, color, fill, filled, rect, {}});
    }
    void TextOutAngle(int x, int y, int angle, std::string_view text) override {
        inner_.TextOutAngle(x, y, angle, text);
        ops_.push_back(
            {DrawOp::AngledText, font(), x, y, 0, 0, 0, 0, angle, Font().Color, 0, false, {}, q(text)});
    }
    bool DrawPicture(const DevRect& rect, const std::string& fileName) override {
        return inner_.DrawPicture(rect, fileName); // the sample report has no pictures
    }
    void SetMapping(bool isotropic, int windowX, int windowY, int viewLeft, int viewTop, int viewWidth,
                    int viewHeight) override {
        inner_.SetMapping(isotropic, windowX, windowY, viewLeft, viewTop, viewWidth, viewHeight);
    }
    DevRect ClipBox() const override { return inner_.ClipBox(); }

private:
    static QString q(std::string_view t) {
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }
    int font() {
        const FontSpec& f = Font();
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == f)
                return static_cast<int>(i);
        fonts_.push_back(f);
        return static_cast<int>(fonts_.size() - 1);
    }
    Canvas& inner_;
    std::vector<DrawOp>& ops_;
    std::vector<FontSpec>& fonts_;
};

// The work's PDF printer with its drawing recorded.
class TeeDevice final : public PrinterDevice {
public:
    TeeDevice(std::unique_ptr<PrinterDevice> inner, std::vector<DrawOp>& ops, std::vector<FontSpec>& fonts)
        : inner_(std::move(inner))
        , ops_(ops)
        , canvas_(inner_->GetCanvas(), ops, fonts) {}
    DeviceCaps Caps() override { return inner_->Caps(); }
    Canvas& GetCanvas() override { return canvas_; }
    void SetOrientation(TPrinterOrientation o) override { inner_->SetOrientation(o); }
    TPrinterOrientation Orientation() const override { return inner_->Orientation(); }
    void SetCopies(int copies) override { inner_->SetCopies(copies); }
    void SetPaper(const std::string& paper) override { inner_->SetPaper(paper); }
    void BeginJob() override { inner_->BeginJob(); }
    void NewPage() override {
        inner_->NewPage();
        ops_.push_back({DrawOp::Page, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, {}, {}});
    }
    void EndJob() override { inner_->EndJob(); }
    void AbortJob() override { inner_->AbortJob(); }

private:
    std::unique_ptr<PrinterDevice> inner_;
    std::vector<DrawOp>& ops_;
    TeeCanvas canvas_;
};

class TeeBackend final : public PrinterBackend {
public:
    TeeBackend(const std::string& file, std::vector<DrawOp>& ops, std::vector<FontSpec>& fonts)
        : pdf_(file)
        , ops_(ops)
        , fonts_(fonts) {}
    std::vector<std::string> PrinterNames() override { return pdf_.PrinterNames(); }
    std::string DefaultPrinterName() override { return pdf_.DefaultPrinterName(); }
    std::unique_ptr<PrinterDevice> OpenPrinter(const std::string& name) override {
        auto inner = pdf_.OpenPrinter(name);
        return inner ? std::make_unique<TeeDevice>(std::move(inner), ops_, fonts_) : nullptr;
    }
    std::unique_ptr<PrinterDevice> OpenVirtualPrinter() override { return pdf_.OpenVirtualPrinter(); }

private:
    PdfFilePrinterBackend pdf_;
    std::vector<DrawOp>& ops_;
    std::vector<FontSpec>& fonts_;
};

// The recorded pages drawn with QPainter on a QPdfWriter, the fonts made once.
void DrawRecorded(const std::vector<DrawOp>& ops, const std::vector<QFont>& fonts, const std::string& file) {
    const std::string work = file + ".new";
    {
        auto writer = PdfDevice(QString::fromStdString(work));
        QPainter p(writer.get());
        p.setBackgroundMode(Qt::TransparentMode);
        int font = -1;
        for (const DrawOp& op : ops) {
            switch (op.kind) {
            case DrawOp::Page:
                writer->newPage();
                break;
            case DrawOp::Text:
            case DrawOp::ClippedText:
            case DrawOp::AngledText:
                if (op.font != font) {
                    font = op.font;
                    p.setFont(fonts[static_cast<std::size_t>(font)]);
                }
                p.setPen(QtColorFor(op.color));
                if (op.kind == DrawOp::Text) {
                    p.drawText(QPointF(op.x, op.y), op.text);
                } else if (op.kind == DrawOp::ClippedText) {
                    p.save();
                    p.setClipRect(QRect(op.rect.Left, op.rect.Top, op.rect.Right - op.rect.Left + 1,
                                        op.rect.Bottom - op.rect.Top + 1));
                    p.drawText(QPointF(op.x, op.y), op.text);
                    p.restore();
                } else {
                    p.save();
                    p.translate(op.x, op.y);
                    p.rotate(-op.angle / 10.0);
                    p.drawText(QPointF(0, 0), op.text);
                    p.restore();
                }
                break;
            case DrawOp::Line: {
                QPen pen(QtColorFor(op.color));
                pen.setWidth(op.pen <= 1 ? 0 : op.pen);
                pen.setStyle(op.style == 0 ? Qt::SolidLine : Qt::DashLine);
                p.save();
                p.setPen(pen);
                p.drawLine(op.x, op.y, op.x2, op.y2);
                p.restore();
                break;
            }
            case DrawOp::Fill:
                p.fillRect(QRect(op.rect.Left, op.rect.Top, op.rect.Right - op.rect.Left + 1,
                                 op.rect.Bottom - op.rect.Top + 1),
                           QtColorFor(op.color));
                break;
            case DrawOp::Box: {
                QPen pen(QtColorFor(op.color));
                pen.setWidth(op.pen <= 1 ? 0 : op.pen);
                p.save();
                p.setPen(pen);
                if (op.filled)
                    p.setBrush(QtColorFor(op.fill));
                else
                    p.setBrush(Qt::NoBrush);
                p.drawRect(QRect(op.rect.Left, op.rect.Top, op.rect.Right - op.rect.Left,
                                 op.rect.Bottom - op.rect.Top));
                p.restore();
                break;
            }
            }
        }
    }
    std::filesystem::rename(work, file);
}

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
