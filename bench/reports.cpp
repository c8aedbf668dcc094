// Every report of the report table on the large customer (500 shares x 200
// movements, 100 bonds x 20 movements): built into the report builder
// object, paginated on the virtual A4 printer and written into a worksheet,
// plus a reference report over every security that the frame alone builds;
// each run is the first after loading the customer.
// The floor does the same job the plainest way: the run's calculation
// questions fixed by the report table and the customer (report_questions.h),
// one session each with each security it needs handed in once, checked before
// timing to give every answer the work's run was given; every figure of the
// reports' rows formatted, each report's body columns fitted to their widest
// texts as the reports fit them (checked before timing against the reports'
// own fitting rule), each row's cells set side by side in the page's printable
// width, every cell text measured (each distinct string once per font,
// metrics made once, measured and turned into cm as the print engine does),
// wrapped at its blanks when wider than its cell, and placed in its cell by
// its justification; each row's height taken and the body set on pages
// (checked before timing to give each report the work's number of pages), the
// page's header and footer rows once per page; and each report's worksheet
// cells copied into a worksheet. Read BM_Reports / BM_ReportsFloor (goal:
// within 3x).
// Every report of the report table printed to its own PDF file as the program prints a report to a file,
// beside the same pages (recorded once from the work) drawn with QPainter on a QPdfWriter and written as
// the printer writes. Read BM_PrintEveryReport / BM_PrintEveryReportFloor (goal: within 1.5x).
#include "answer_log.h"
#include "bench_qt_app.h"
#include "bench_support.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/print/codes.h"
#include "kursvang/print/column_fit.h"
#include "kursvang/print/document.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/section_report.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/transform.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/reports/report_registry.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/tools/demo_data.h"
#include "large_customer.h"
#include "recorded_pdf.h"
#include "report_fit_floor.h"
#include "report_page_floor.h"
#include "report_questions.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using namespace kursvang;
using namespace kursvang::reports;

/// The reference report's number in the report table of this program only.
constexpr int kReferenceReport = 0;

class VirtualOnly : public print::PrinterBackend {
public:
    std::vector<std::string> PrinterNames() override { return {}; }
    std::string DefaultPrinterName() override { return {}; }
    std::unique_ptr<print::PrinterDevice> OpenPrinter(const std::string&) override { return nullptr; }
    std::unique_ptr<print::PrinterDevice> OpenVirtualPrinter() override {
        return print::QtPrinterDevice::Pdf("");
    }
};

/// Lays the document out as a preview would and counts its pages.
class LayoutViewer final : public print::TViewPrint0 {
public:
    int Execute(print::TProgPrint& p) override {
        p.LayoutForPreview();
        pages += p.PageCount();
        printable = p.PageWidth() - (p.RightMargin() + p.LeftMargin());
        if (const print::TTransObj* trans = p.Trans()) {
            cmPerPixel = trans->GetPrinterPage().WidthCm / trans->GetPrinterPage().WidthPx;
            cmPerPixelY = trans->GetPrinterPage().HeightCm / trans->GetPrinterPage().HeightPx;
        }
        const print::TDocuObj& doc = p.Document();
        frame.printHeight = doc.PrintHeight;
        for (int page = 0; page < std::min(doc.PageCount(), 2); ++page) {
            const print::TDocuPageObj& pg = *doc.Page(page);
            const double header = pg.Header ? pg.Header->Page->Height_Page : 0;
            const double footer = pg.Footer ? pg.Footer->Page->Height_Page : 0;
            if (page == 0)
                frame.firstHeader = frame.header = header, frame.firstFooter = frame.footer = footer;
            else
                frame.header = header, frame.footer = footer;
        }
        return 1;
    }
    print::Canvas* PreviewCanvas() override { return nullptr; }
    print::DevRect PreviewRect() override { return {0, 0, 3267, 3267}; }
    int pages = 0;
    /// The printable width of the pages last laid out, in cm.
    double printable = 0;
    /// The printer's page width over its width in device pixels, as the document turns pixels into cm, and
    /// the same of its height.
    double cmPerPixel = 2.54 / 600;
    double cmPerPixelY = 2.54 / 600;
    /// The page of the document last laid out: its printable height and its header's and footer's heights.
    bench::PageFloorFrame frame;
};

/// One row per security: its code, name, number of movements and of yearly
/// records (fields the security keeps, so that the frame is what is measured).
void ReferenceReport(const BuildArgs& a) {
    ReportFrame frame(a.builder, a.excel, a.kunde, a.kundeFilSti, a.koersel.Indstillinger());
    frame.DefineStandardLayouts({{"ISIN-kode", 3.0, 0, false, false},
                                 {"Navn", 5.0, 0, true, false},
                                 {"Bevægelser", 2.5, 0, false, true},
                                 {"Årlige opl.", 3.0, 0, false, true}});
    frame.AddTitleRows("Referencerapport for alle værdipapirer");
    frame.AddColumnHeadings();
    auto rows = [&](const TBusinessObjList& papirer) {
        for (std::int32_t i = 0; i < papirer.Count(); ++i) {
            const auto* p = static_cast<const TVaerdiPapir*>(papirer.GetItem(i));
            frame.AddSecurityRow({ReportCell::Text(p->Fondskode), ReportCell::Text(p->Navn),
                                  ReportCell::Amount(p->CountBevaegelser(2)),
                                  ReportCell::Amount(p->CountAarligOpl())});
        }
    };
    rows(a.kunde.Aktier());
    rows(a.kunde.Obligationer());
    frame.AddTotalsRow();
    frame.AddReportFooter();
}

/// Settings and program folders of the run's own, so that no other program's
/// settings lock slows the reports' settings reads.
const std::filesystem::path& folders() {
    static bench::TempFolder folder("reports");
    static const std::filesystem::path root = [] {
        for (const char* sub : {"config", "windows", "machine", "program"})
            std::filesystem::create_directories(folder.Path() / sub);
        ::setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (folder.Path() / "windows").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (folder.Path() / "machine").c_str(), 1);
        ::setenv("KURSVANG_PROGRAM_DIR", (folder.Path() / "program").c_str(), 1);
        return folder.Path();
    }();
    return root;
}

/// The large customer with its bonds, as a run finds it after loading.
std::unique_ptr<TKunde> LoadedCustomer() {
    auto kunde = bench::MakeLargeCustomer();
    tools::AddLargeBonds(*kunde);
    return kunde;
}

struct Setup {
    Setup() {
        folders();
        bench::OffscreenApp("bench_reports");
        RegisterReportBuilders();
        ReportBuilderTable::Instance().Register(kReferenceReport, &ReferenceReport);
        kunde = LoadedCustomer();
        numbers = ReportBuilderTable::Instance().Numbers();
        for (int nr : numbers) {
            TPrValgObj& v = liste.Add();
            v.Nr = static_cast<std::uint8_t>(nr);
            const bool status = nr == 2 || nr == 18;
            v.FraDato = status ? kunde->SlutDato : kunde->StartDato;
            v.TilDato = kunde->SlutDato;
        }
    }
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    std::unique_ptr<TKunde> kunde;
    TPrValgListObj liste;
    std::vector<int> numbers;
};

Setup& setup() {
    static Setup s;
    return s;
}

/// One report printed into a laid-out document, then written into a worksheet;
/// `betweenPasses` runs after the print pass with the builder as the print pass left it.
template <typename BetweenPasses>
std::unique_ptr<TMSExcel> PrintThenSheet(const Setup& s, TKunde& kunde, RapportKoersel& koersel, int nr,
                                         print::TQwPrinter& printer, LayoutViewer& viewer,
                                         BetweenPasses betweenPasses) {
    print::TProgPrint prog(&printer);
    print::TTablePrint table;
    prog.SetTable(&table);
    prog.SetViewer(&viewer);
    print::THiPrintNT builder;
    AttachReport(prog, builder, std::string(), &kunde, "90000.6D1");
    prog.SetPrintOrient(IsLandscapeReport(nr) ? print::TPrinterOrientation::poLandscape
                                              : print::TPrinterOrientation::poPortrait);
    BuildReport(nr, nullptr, builder, std::string(), 0, s.liste, koersel, "90000.6D1");
    prog.Preview();
    betweenPasses(static_cast<const print::THiPrintNT&>(builder),
                  static_cast<const print::TProgPrint&>(prog));
    auto excel = OpenSpreadsheet();
    BuildReport(nr, excel.get(), builder, std::string(), 0, s.liste, koersel, "90000.6D1");
    return excel;
}

/// Every report once: printed into a laid-out document and written into a worksheet, in one report run as
/// the report choice window runs them.
int BuildAll(const Setup& s, TKunde& kunde, print::TQwPrinter& printer, LayoutViewer& viewer) {
    RapportKoersel koersel(kunde, TReportSettings{});
    int cells = 0;
    for (int nr : s.numbers) {
        auto excel = PrintThenSheet(s, kunde, koersel, nr, printer, viewer,
                                    [](const print::THiPrintNT&, const print::TProgPrint&) {});
        if (excel->Worksheet())
            cells += excel->Worksheet()->LastRow();
    }
    return cells;
}

/// A report font as the floor measures it on its 600 dpi device.
QFont FloorFont(const print::PrintFont& f) {
    print::FontSpec spec;
    spec.Name = f.Name;
    spec.Height = -static_cast<int>(600 * f.Size / 72.0);
    spec.Style = f.Style;
    return print::QtFontFor(spec);
}

/// Texts measured in cm on a 600 dpi device, each font's metrics made once.
class CmMeasure {
public:
    CmMeasure()
        : device_(QString()) {
        device_.setResolution(600);
    }
    double operator()(const print::PrintFont& font, const std::string& text) {
        auto it =
            std::find_if(metrics_.begin(), metrics_.end(), [&](const auto& m) { return m.first == font; });
        if (it == metrics_.end())
            it = metrics_.insert(metrics_.end(), {font, QFontMetricsF(FloorFont(font), &device_)});
        return print::RoundEven(it->second.horizontalAdvance(QString::fromStdString(text))) * cmPerPixel_;
    }
    void SetCmPerPixel(double cmPerPixel) { cmPerPixel_ = cmPerPixel; }

private:
    QPdfWriter device_;
    std::vector<std::pair<print::PrintFont, QFontMetricsF>> metrics_;
    double cmPerPixel_ = 2.54 / 600;
};

/// The columns of the report's body as the work's own rule fits them on the printable width (cm).
std::map<const print::TSectionDef*, print::FittedLayout> WorkFit(const print::THiPrintNT& builder,
                                                                 double available, CmMeasure& measure) {
    std::vector<print::FitRow> rows;
    for (const auto& section : builder.Body())
        if (const auto* row = dynamic_cast<const print::TSection*>(section.get());
            row && row->Output != print::soRtf)
            if (const print::TSectionDef* def = builder.FindSectionDef(row->DefName))
                rows.push_back({def, &row->Texts});
    return print::FitColumns(
        rows, available,
        [&measure](const print::PrintFont& font, const std::string& text) { return measure(font, text); });
}

/// A loaded customer and the calculation made for it, dropped in this order.
struct LoadedRun {
    TXMLLog log;
    std::unique_ptr<TKunde> kunde = LoadedCustomer();
    std::unique_ptr<KundensBeregning> beregning;
    explicit LoadedRun(IKalkyle& lib)
        : beregning(NyBeregning(*kunde, lib, log)) {}
};

void BM_Reports(benchmark::State& state) {
    Setup& s = setup();
    KalkyleLibrary lib;
    print::TQwPrinter printer(std::make_unique<VirtualOnly>());
    LayoutViewer viewer;
    int rows = 0;
    for (auto _ : state) {
        // Each run is the first after loading: a customer of its own with its calculation made for it.
        state.PauseTiming();
        auto loaded = std::make_unique<LoadedRun>(lib);
        state.ResumeTiming();
        viewer.pages = 0;
        rows = BuildAll(s, *loaded->kunde, printer, viewer);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    state.counters["rapporter"] = static_cast<double>(s.numbers.size());
    state.counters["sider"] = viewer.pages;
    state.counters["regnearksrækker"] = rows;
}
BENCHMARK(BM_Reports)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

/// One cell of a report's row as the floor lays it out: a figure (formatted by the floor) or a text, in a
/// font, with its cell's width as its layout defines it (device pixels at 600 dpi), whether it takes its part
/// of what the page leaves, its margins, justification and whether it wraps.
struct FloorCell {
    /// The cell's place in its layout, and whether a code turns its text bold.
    std::size_t cell = 0;
    bool bold = false;
    std::string text;
    bool figure = false;
    double value = 0;
    int decimals = 0;
    int font = 0;
    double width = 0;
    bool autoWidth = false;
    double lMargin = 0;
    double rMargin = 0;
    std::uint8_t just = print::LeftCell;
    bool wraps = false;
};
/// A row of a report: its cells and, for a body row, its layout's place in the report's layouts.
struct FloorRow {
    int layout = -1;
    std::vector<FloorCell> cells;
};

/// A row of the body as the page takes it: its row of cells (-1: a blank row of a fixed height, or a row
/// that prints nothing) and the height its layout fixes (0: as its fonts give).
struct FloorItem {
    bench::PageFloorItem page;
    int row = -1;
    double fixedHeight = 0;
};

/// A report's rows: the body once, the page header and footer rows on each of its pages (the first page's
/// form header and footer stand in their place), and the printable width of its pages. The body's layouts
/// as the floor fits them, their rows, and the fonts of their cells at each step down the fitting may take
/// (`fontOf[layout][step][cell * 2 + bold]`).
struct FloorReport {
    std::vector<FloorRow> body;
    std::vector<FloorRow> pageRows;
    int pages = 0;
    double printable = 0;
    /// Device pixels per cm as the work turns its measures into cm.
    double pxPerCm = 600 / 2.54;
    std::vector<bench::FitFloorLayout> layouts;
    /// The layouts' names; while the report is recorded, the layouts themselves.
    std::vector<std::string> names;
    std::vector<const print::TSectionDef*> defs;
    std::vector<std::vector<int>> rowsOf;
    std::vector<std::vector<std::vector<int>>> fontOf;
    /// The body in the order it prints, the page it is set on, and the printer's page height over its height
    /// in device pixels, as the document turns font metrics into cm.
    std::vector<FloorItem> items;
    bench::PageFloorFrame frame;
    double cmPerPixelY = 2.54 / 600;
    /// Where each body row's texts start in the run's texts of the body.
    std::vector<std::size_t> textAt;
    std::size_t texts = 0;
};

/// The number a report wrote as "1.234.567,89" (Danish, thousands points), when the report's own amount
/// formatting writes exactly that text again at those decimals.
bool ParseFigure(const std::string& text, double& value, int& decimals) {
    if (text.empty() || text.find_first_not_of("-0123456789.,") != std::string::npos)
        return false;
    std::string plain;
    decimals = 0;
    bool comma = false;
    for (char c : text) {
        if (c == '.')
            continue;
        if (c == ',') {
            comma = true;
            plain += '.';
            continue;
        }
        decimals += comma ? 1 : 0;
        plain += c;
    }
    char* end = nullptr;
    value = std::strtod(plain.c_str(), &end);
    return end && *end == '\0' && FormatReportAmount(decimals, value) == text;
}

/// The fonts of the recorded rows, each made once with its metrics on the virtual printer's device.
class FloorFonts {
public:
    int Index(const print::PrintFont& font, bool bold) {
        print::PrintFont f = font;
        if (bold)
            f.Style |= print::fsBold;
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == f)
                return static_cast<int>(i);
        fonts_.push_back(f);
        return static_cast<int>(fonts_.size() - 1);
    }
    const std::vector<print::PrintFont>& All() const { return fonts_; }

private:
    std::vector<print::PrintFont> fonts_;
};

/// A row's cells as its layout `def` prints them.
FloorRow RecordRow(const print::TSectionDef* def, const print::TSection& row, FloorFonts& fonts,
                   double pxPerCm) {
    FloorRow out;
    auto& cells = out.cells;
    if (!def)
        return out;
    for (std::size_t k = 0; k < row.Texts.size() && k < static_cast<std::size_t>(def->CellCount()); ++k) {
        if (def->Hidden[k])
            continue;
        const print::PlainCellText plain = print::PlainTextOfCell(row.Texts[k]);
        FloorCell c;
        c.cell = k;
        c.bold = plain.Bold;
        c.text = plain.Text;
        c.figure = ParseFigure(plain.Text, c.value, c.decimals);
        c.font = fonts.Index(def->Fonts[k], plain.Bold);
        c.width = def->Widths[k] * pxPerCm;
        c.autoWidth = def->AutoWidth[k];
        c.lMargin = def->LeftMargins[k] * pxPerCm;
        c.rMargin = def->RightMargins[k] * pxPerCm;
        c.just = def->CellJusts[k];
        c.wraps = def->Wraps[k];
        cells.push_back(std::move(c));
    }
    return out;
}

void RecordRows(const print::THiPrintNT& builder, const print::SectionList& list, FloorFonts& fonts,
                double pxPerCm, std::vector<FloorRow>& rows) {
    for (const auto& section : list)
        if (const auto* row = dynamic_cast<const print::TSection*>(section.get());
            row && row->Output != print::soRtf)
            rows.push_back(RecordRow(builder.FindSectionDef(row->DefName), *row, fonts, pxPerCm));
}

/// The slack the fitting gives a column beyond its widest text, in cm.
constexpr double kFitSlack = 0.02;

/// The place of `def` in the report's layouts, recorded the first time it is asked for: as the floor fits it
/// (a layout with one text column and no hidden cell; any other prints as defined), with its fonts at each
/// step down to `steps`.
int LayoutOf(const print::TSectionDef& def, FloorFonts& fonts, int steps, FloorReport& r) {
    const auto at = std::find(r.defs.begin(), r.defs.end(), &def);
    if (at != r.defs.end())
        return static_cast<int>(at - r.defs.begin());
    r.defs.push_back(&def);
    r.names.push_back(def.Name);
    r.rowsOf.emplace_back();
    bench::FitFloorLayout& l = r.layouts.emplace_back();
    const auto cells = static_cast<std::size_t>(def.CellCount());
    const auto autoCell = std::find(def.AutoWidth.begin(), def.AutoWidth.end(), true);
    if (std::count(def.AutoWidth.begin(), def.AutoWidth.end(), true) == 1 &&
        std::find(def.Hidden.begin(), def.Hidden.end(), true) == def.Hidden.end())
        l.autoCell = static_cast<int>(autoCell - def.AutoWidth.begin());
    for (std::size_t k = 0; k < cells; ++k) {
        l.widths.push_back(def.Widths[k]);
        l.margins.push_back(def.LeftMargins[k] + def.RightMargins[k] + kFitSlack);
        l.amounts.push_back(def.CellJusts[k] == print::RightCell || def.CellJusts[k] == print::DecimCell);
        l.wraps.push_back(def.Wraps[k]);
        l.sizes.push_back(def.Fonts[k].Size);
    }
    auto& byStep = r.fontOf.emplace_back();
    for (int step = 0; step <= steps; ++step) {
        auto& f = byStep.emplace_back();
        for (std::size_t k = 0; k < cells; ++k)
            for (bool bold : {false, true}) {
                print::PrintFont font = def.Fonts[k];
                font.Size = std::max(1, font.Size - step);
                f.push_back(fonts.Index(font, bold));
            }
    }
    return static_cast<int>(r.layouts.size() - 1);
}

/// The report's body in the order it prints: each section as the page takes it, and each row of cells with
/// its layout (LayoutOf).
void RecordBody(const print::THiPrintNT& builder, FloorFonts& fonts, int steps, FloorReport& r) {
    for (const auto& section : builder.Body()) {
        FloorItem& item = r.items.emplace_back();
        item.page.pageBreak = section->PageBreak;
        if (section->Output == print::soRtf)
            continue; // only its page break prints
        item.page.marks = section->BlockMarks;
        item.page.tableHead = section->TableHead;
        item.page.headPos = section->HeadPos;
        if (const auto* blank = dynamic_cast<const print::TBlankSection*>(section.get()))
            item.page.height = static_cast<float>(blank->Height);
        const auto* row = dynamic_cast<const print::TSection*>(section.get());
        if (!row)
            continue;
        const print::TSectionDef* def = builder.FindSectionDef(row->DefName);
        if (!def)
            continue; // a row without its layout prints nothing
        FloorRow recorded = RecordRow(def, *row, fonts, r.pxPerCm);
        item.row = static_cast<int>(r.body.size());
        item.fixedHeight = def->Height;
        for (const FloorCell& c : recorded.cells)
            item.page.printable =
                item.page.printable || c.figure || c.text.find_first_not_of(" \t") != std::string::npos;
        recorded.layout = LayoutOf(*def, fonts, steps, r);
        if (r.layouts[static_cast<std::size_t>(recorded.layout)].autoCell >= 0)
            r.rowsOf[static_cast<std::size_t>(recorded.layout)].push_back(static_cast<int>(r.body.size()));
        r.textAt.push_back(r.texts);
        r.texts += recorded.cells.size();
        r.body.push_back(std::move(recorded));
    }
}

/// The first difference between the work's answers and the floor's (every answer the work was given must be
/// one the floor asks for, to the last bit); empty when there is none. `extra` counts the floor's answers
/// the work did not ask for.
std::string DifferenceOfAnswers(const std::map<std::string, std::string>& work,
                                const std::map<std::string, std::string>& floor, long& extra) {
    extra = 0;
    for (const auto& [question, answer] : floor)
        extra += work.count(question) == 0 ? 1 : 0;
    for (const auto& [question, answer] : work) {
        const auto it = floor.find(question);
        if (it == floor.end())
            return "the floor does not ask " + question;
        if (it->second != answer)
            return "the floor's answer differs for " + question;
    }
    return {};
}

/// What the floor replays, made before any timing: each report's rows, layouts, page frame and worksheet
/// cells (recorded from one run of the work on a loaded customer, with the work's number of pages and its
/// fitted columns to check the floor's against), and the calculation questions of the run, made from the
/// report table and the customer (bench::QuestionsOfReports) and checked against that run's answers.
struct RecordedReports {
    FloorFonts fonts;
    std::vector<FloorReport> reports;
    /// Per report, per body layout, the work's own fitting of its columns (empty widths: not fitted).
    std::vector<std::vector<print::FittedLayout>> fits;
    std::vector<std::vector<std::pair<std::pair<int, int>, WorksheetCell>>> sheets;
    bench::ReportCalls calls;
    std::string difference;
    long workSessions = 0, floorSessions = 0, workAnswers = 0, extraAnswers = 0;
    explicit RecordedReports(Setup& s) {
        KalkyleLibrary lib;
        bench::AnswerLog work(lib);
        LoadedRun loaded(work);
        TKunde& kunde = *loaded.kunde;
        print::TQwPrinter printer(std::make_unique<VirtualOnly>());
        LayoutViewer viewer;
        CmMeasure measure;
        // Each calculation handed in once for the whole run, as in the program's report run.
        RapportKoersel koersel(kunde, TReportSettings{});
        for (int nr : s.numbers) {
            const int pagesBefore = viewer.pages;
            auto excel = PrintThenSheet(
                s, kunde, koersel, nr, printer, viewer,
                [&](const print::THiPrintNT& builder, const print::TProgPrint&) {
                    FloorReport& r = reports.emplace_back();
                    r.pages = viewer.pages - pagesBefore;
                    const double available = viewer.printable;
                    r.pxPerCm = 1 / viewer.cmPerPixel;
                    r.cmPerPixelY = viewer.cmPerPixelY;
                    r.frame = viewer.frame;
                    r.printable = available * r.pxPerCm;
                    measure.SetCmPerPixel(viewer.cmPerPixel);
                    const auto workFit = WorkFit(builder, available, measure);
                    int steps = 0;
                    for (const auto& [def, fitted] : workFit)
                        for (std::size_t k = 0; k < fitted.Fonts.size(); ++k)
                            steps = std::max(steps, def->Fonts[k].Size - fitted.Fonts[k].Size);
                    RecordBody(builder, fonts, steps, r);
                    auto& fitted = fits.emplace_back();
                    for (const print::TSectionDef* def : r.defs) {
                        const auto it = workFit.find(def);
                        fitted.push_back(it == workFit.end() ? print::FittedLayout{} : it->second);
                    }
                    r.defs.clear();
                    for (const auto* list : {&builder.PageHeader(), &builder.PageFooter()})
                        RecordRows(builder, *list, fonts, r.pxPerCm, r.pageRows);
                });
            sheets.emplace_back();
            if (excel->Worksheet())
                for (const auto& cell : excel->Worksheet()->Cells())
                    sheets.back().push_back(cell);
        }
        // The questions, from the report table and the customer as the run's reports read it.
        calls = bench::QuestionsOfReports(kunde, s.numbers, s.liste, koersel.AntalDecimaler());
        bench::AnswerLog floor(lib);
        bench::ReplayBuffers buffers;
        bench::ReplayQuestions(calls, floor, buffers);
        difference = DifferenceOfAnswers(work.Answers, floor.Answers, extraAnswers);
        workSessions = work.Sessions;
        floorSessions = floor.Sessions;
        workAnswers = static_cast<long>(work.Answers.size());
    }
};

/// The plainest layout of the recorded rows: figures formatted, texts measured (each distinct one once per
/// font per run), wrapped at blanks when wider than their cell, and placed by their cell's justification.
class PlainLayout {
public:
    explicit PlainLayout(const FloorFonts& fonts)
        : device_(QString()) {
        device_.setResolution(600);
        for (const print::PrintFont& f : fonts.All()) {
            metrics_.emplace_back(FloorFont(f), &device_);
            ascents_.push_back(print::RoundEven(metrics_.back().ascent()));
            descents_.push_back(print::RoundEven(metrics_.back().descent()));
        }
        widths_.resize(metrics_.size());
    }
    void Clear() {
        for (auto& w : widths_)
            w.clear();
    }
    /// The sum of the placed strings' left edges (a figure nothing can skip). `texts` are the row's cell
    /// texts; a fitted row takes its cells' widths, wrapping and fonts from `fit`. A row with cells that take
    /// their part of the page's width spreads what the `printable` width leaves (or lacks) over them in
    /// proportion to their widths, as the table print does.
    /// `height`, when given, gets the row's height in cm: `fixedHeight` unless a cell wraps (0: as the
    /// fonts give), as the table print makes it.
    double Place(const FloorRow& row, const std::string* texts, double printable, const FloorReport& r,
                 const bench::FitFloorResult* fit, double fixedHeight = 0, double* height = nullptr) {
        auto widthOf = [&](const FloorCell& c) { return fit ? fit->widths[c.cell] * r.pxPerCm : c.width; };
        double total = 0, autoSum = 0;
        for (const FloorCell& c : row.cells) {
            total += widthOf(c);
            autoSum += c.autoWidth ? widthOf(c) : 0;
        }
        const double excess = total - printable;
        const double factor = autoSum > 0 && autoSum > excess ? 1 - excess / autoSum : 1;
        double placed = 0, left = 0;
        RowHeight rowHeight;
        for (std::size_t n = 0; n < row.cells.size(); ++n) {
            const FloorCell& c = row.cells[n];
            const double width = c.autoWidth ? widthOf(c) * factor : widthOf(c);
            const bool wraps = fit ? fit->wraps[c.cell] : c.wraps;
            const int font = fit ? FontOf(r, row.layout, fit->step, c) : c.font;
            const double cellLeft = left;
            left += width;
            const std::string& text = texts[n];
            const double inner = width - c.lMargin - c.rMargin;
            const double ascent = ascents_[static_cast<std::size_t>(font)] * r.cmPerPixelY;
            const double descent = descents_[static_cast<std::size_t>(font)] * r.cmPerPixelY;
            rowHeight.Font(ascent, descent);
            double w = Width(font, text);
            if (w <= inner || !wraps) {
                placed += At(c, cellLeft, width, w);
                continue;
            }
            int parts = 1;
            // Wrapped at blanks: as many words on a line as fit.
            const double blank = Width(font, " ");
            double line = 0;
            std::size_t start = 0;
            while (start < text.size()) {
                std::size_t end = text.find(' ', start);
                if (end == std::string::npos)
                    end = text.size();
                const double word = Width(font, std::string_view(text).substr(start, end - start));
                if (line > 0 && line + blank + word > inner) {
                    placed += At(c, cellLeft, width, line);
                    line = word;
                    ++parts;
                } else {
                    line += (line > 0 ? blank : 0) + word;
                }
                start = end + 1;
            }
            placed += At(c, cellLeft, width, line);
            if (parts > 1)
                rowHeight.Wrapped(ascent, descent, parts);
        }
        if (height)
            *height = rowHeight.Height(fixedHeight);
        return placed;
    }

    /// A table row's height (cm): the row's fixed height, or what its fonts need (the tallest font with the
    /// table's room above and below); a row with wrapped cells as tall as its tallest wrapped cell's lines,
    /// with the room an unwrapped row has above its base line and below it.
    class RowHeight {
    public:
        void Font(double ascent, double descent) {
            ascent_ = std::max(ascent_, ascent);
            descent_ = std::max(descent_, descent);
        }
        void Wrapped(double ascent, double descent, int parts) {
            const double f = ascent + descent;
            const double h = f * parts * (1 + kGap) + f * (kUp + kDown - kGap);
            const double b = h - f * kDown - descent;
            wrapped_ = true;
            height_ = std::max(height_, h);
            base_ = std::max(base_, b);
        }
        double Height(double fixed) const {
            const double t = ascent_ + descent_;
            const double unwrapped = t * (1 + kUp + kDown);
            if (!wrapped_)
                return fixed > 0 ? static_cast<float>(fixed) : unwrapped;
            double h = height_, b = base_;
            const double base = ascent_ + t * kUp;
            if (b < base) {
                h += base - b;
                b = base;
            }
            if (h < unwrapped) {
                b += unwrapped - h;
                h = unwrapped;
            }
            if (h - b < unwrapped - base)
                h = b + unwrapped - base;
            return static_cast<float>(h);
        }

    private:
        // The table's room above and below a cell's text and between its lines, in parts of the font's
        // height, as a table keeps it.
        static constexpr print::TableRec kRoom{};
        static constexpr double kUp = kRoom.CellUpFact, kDown = kRoom.CellDownFact, kGap = kRoom.CellLineGap;
        double ascent_ = 0, descent_ = 0, height_ = 0, base_ = 0;
        bool wrapped_ = false;
    };

    /// The width of `text` in device pixels, each distinct text measured once per font.
    double Width(int font, std::string_view text) {
        auto& widths = widths_[static_cast<std::size_t>(font)];
        auto it = widths.find(text);
        if (it == widths.end())
            it = widths
                     .emplace(std::string(text),
                              print::RoundEven(metrics_[static_cast<std::size_t>(font)].horizontalAdvance(
                                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))))
                     .first;
        return it->second;
    }

    static int FontOf(const FloorReport& r, int layout, int step, const FloorCell& c) {
        const auto& byStep = r.fontOf[static_cast<std::size_t>(layout)];
        const auto& fonts = byStep[std::min(static_cast<std::size_t>(step), byStep.size() - 1)];
        return fonts[c.cell * 2 + (c.bold ? 1 : 0)];
    }

private:
    static double At(const FloorCell& c, double left, double width, double w) {
        switch (c.just) {
        case print::RightCell:
            return left + width - c.rMargin - w;
        case print::CenterCell:
            return left + (width - w) / 2;
        default:
            return left + c.lMargin;
        }
    }
    QPdfWriter device_;
    std::vector<QFontMetricsF> metrics_;
    std::vector<int> ascents_, descents_;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::unordered_map<std::string, double, Hash, std::equal_to<>>> widths_;
};

/// Each cell text of `row` as the report prints it (figures formatted), appended to `out`.
void FormatTexts(const FloorRow& row, std::vector<std::string>& out) {
    for (const FloorCell& c : row.cells)
        out.push_back(c.figure ? FormatReportAmount(c.decimals, c.value) : c.text);
}

/// The report's body layouts fitted to `texts` (the body's cell texts, as FormatTexts gives them).
std::vector<bench::FitFloorResult> FitBody(const FloorReport& r, const std::vector<std::string>& texts,
                                           PlainLayout& layout) {
    return bench::FitReportColumns(
        r.layouts, r.rowsOf, r.printable / r.pxPerCm, print::CellBreakChar,
        [&](std::size_t, int row, std::size_t cell) {
            const FloorRow& fr = r.body[static_cast<std::size_t>(row)];
            if (cell >= fr.cells.size())
                return std::pair<std::string_view, bool>{};
            return std::pair<std::string_view, bool>{texts[r.textAt[static_cast<std::size_t>(row)] + cell],
                                                     fr.cells[cell].bold};
        },
        [&](std::size_t i, std::size_t cell, bool bold, int step, std::string_view text) {
            FloorCell c;
            c.cell = cell;
            c.bold = bold;
            return layout.Width(PlainLayout::FontOf(r, static_cast<int>(i), step, c), text) / r.pxPerCm;
        });
}

/// The report's body laid out: its figures formatted, its columns fitted, each row placed and its height
/// taken, and the rows set on pages; the number of pages. `placed` and `cells` grow by what was placed.
int LayOutBody(const FloorReport& r, PlainLayout& layout, std::vector<std::string>& texts,
               std::vector<bench::PageFloorItem>& pageItems, double& placed, std::size_t& cells) {
    texts.clear();
    for (const FloorRow& row : r.body)
        FormatTexts(row, texts);
    const auto fits = FitBody(r, texts, layout);
    pageItems.resize(r.items.size());
    for (std::size_t i = 0; i < r.items.size(); ++i) {
        const FloorItem& item = r.items[i];
        bench::PageFloorItem& page = pageItems[i];
        page = item.page;
        if (item.row < 0)
            continue;
        const auto n = static_cast<std::size_t>(item.row);
        const FloorRow& row = r.body[n];
        const bench::FitFloorResult* fit =
            row.layout >= 0 && !fits[static_cast<std::size_t>(row.layout)].widths.empty()
                ? &fits[static_cast<std::size_t>(row.layout)]
                : nullptr;
        placed += layout.Place(row, texts.data() + r.textAt[n], r.printable, r, fit, item.fixedHeight,
                               &page.height);
        cells += row.cells.size();
    }
    return bench::PaginateBody(pageItems, r.frame);
}

/// The first report whose body the floor sets on another number of pages than the work; empty when none.
std::string DifferenceOfPages(const RecordedReports& recorded, PlainLayout& layout) {
    std::vector<std::string> texts;
    std::vector<bench::PageFloorItem> pageItems;
    double placed = 0;
    std::size_t cells = 0;
    std::string out;
    for (std::size_t n = 0; n < recorded.reports.size(); ++n) {
        const int pages = LayOutBody(recorded.reports[n], layout, texts, pageItems, placed, cells);
        if (pages != recorded.reports[n].pages)
            out += "report " + std::to_string(n) + ": " + std::to_string(pages) +
                   " pages against the work's " + std::to_string(recorded.reports[n].pages) + "; ";
    }
    return out;
}

/// The first difference between the work's fitted columns and the floor's; empty when there is none.
std::string DifferenceOfFits(const RecordedReports& recorded, PlainLayout& layout) {
    // Both measure on a 600 dpi device; the work's search for how far the columns give way stops within
    // a billionth of the exact point the floor works out.
    constexpr double kTolerance = 1e-6;
    std::vector<std::string> texts;
    for (std::size_t n = 0; n < recorded.reports.size(); ++n) {
        const FloorReport& r = recorded.reports[n];
        texts.clear();
        for (const FloorRow& row : r.body)
            FormatTexts(row, texts);
        const auto floor = FitBody(r, texts, layout);
        for (std::size_t i = 0; i < r.layouts.size(); ++i) {
            const print::FittedLayout& work = recorded.fits[n][i];
            const bench::FitFloorResult& mine = floor[i];
            const std::string where = "report " + std::to_string(n) + ", layout " + r.names[i];
            if (work.Widths.size() != mine.widths.size())
                return where + ": fitted by one and not the other";
            for (std::size_t k = 0; k < mine.widths.size(); ++k) {
                const int step = r.layouts[i].sizes[k] - work.Fonts[k].Size;
                if (std::abs(work.Widths[k] - mine.widths[k]) > kTolerance ||
                    work.Wraps[k] != mine.wraps[k] || (step != mine.step && mine.widths.size() > 1))
                    return where + ", cell " + std::to_string(k) + ": " + std::to_string(work.Widths[k]) +
                           " cm against " + std::to_string(mine.widths[k]) + " cm";
            }
        }
    }
    return {};
}

const RecordedReports& recordedReports() {
    static const RecordedReports r(setup());
    return r;
}

/// Whether a check before timing found a `difference`: then the benchmark says `what` and runs nothing.
bool Refused(benchmark::State& state, const std::string& what, const std::string& difference) {
    if (difference.empty())
        return false;
    std::fprintf(stderr, "bench_reports: %s: %s\n", what.c_str(), difference.c_str());
    state.SkipWithError((what + ": " + difference).c_str());
    for (auto _ : state) {
    }
    return true;
}

void BM_ReportsFloor(benchmark::State& state) {
    const RecordedReports& recorded = recordedReports();
    if (Refused(state, "the floor's calculation calls do not give the reports' figures", recorded.difference))
        return;
    KalkyleLibrary lib;
    PlainLayout layout(recorded.fonts);
    if (Refused(state, "the floor fits the columns otherwise than the work",
                DifferenceOfFits(recorded, layout)) ||
        Refused(state, "the floor paginates otherwise than the work", DifferenceOfPages(recorded, layout)))
        return;
    int rows = 0;
    std::size_t cells = 0;
    bench::ReplayBuffers buffers;
    std::vector<std::string> texts, pageTexts;
    std::vector<bench::PageFloorItem> pageItems;
    int allPages = 0;
    for (auto _ : state) {
        // The first run: every question asked, every text measured anew.
        bench::ReplayQuestions(recorded.calls, lib, buffers);
        benchmark::DoNotOptimize(buffers.sum);
        layout.Clear();
        double placed = 0;
        cells = 0;
        allPages = 0;
        for (const FloorReport& r : recorded.reports) {
            const int pages = LayOutBody(r, layout, texts, pageItems, placed, cells);
            allPages += pages;
            for (int page = 0; page < pages; ++page)
                for (const FloorRow& row : r.pageRows) {
                    pageTexts.clear();
                    FormatTexts(row, pageTexts);
                    placed += layout.Place(row, pageTexts.data(), r.printable, r, nullptr);
                    cells += row.cells.size();
                }
        }
        benchmark::DoNotOptimize(placed);
        rows = 0;
        for (const auto& sheetCells : recorded.sheets) {
            TWorksheet sheet;
            for (const auto& [at, cell] : sheetCells)
                sheet.Set(at.first, at.second, cell);
            rows += sheet.LastRow();
        }
    }
    state.counters["sessioner"] = static_cast<double>(recorded.calls.questions.size());
    state.counters["arbejdets_sessioner"] = static_cast<double>(recorded.workSessions);
    state.counters["svar"] = static_cast<double>(recorded.workAnswers);
    state.counters["ekstra_svar"] = static_cast<double>(recorded.extraAnswers);
    state.counters["celler"] = static_cast<double>(cells);
    state.counters["sider"] = allPages;
    state.counters["regnearksrækker"] = rows;
}
BENCHMARK(BM_ReportsFloor)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

/// Every report printed to its own PDF file as the program prints a report to a file (a new printer, print
/// job, builder and table print each), in one report run as the report choice window runs them.
/// `backendFor` gives each report's printer.
template <typename BackendFor>
void PrintEveryReport(Setup& s, const BackendFor& backendFor) {
    RapportKoersel koersel(*s.kunde, TReportSettings{});
    for (int nr : s.numbers)
        PrintReportOn(backendFor(nr), nr, koersel, 0, s.liste, std::string(), "90000.6D1");
}

std::string PdfOf(const bench::TempFolder& folder, int nr) {
    return folder.File("rapport" + std::to_string(nr) + ".pdf");
}

void BM_PrintEveryReport(benchmark::State& state) {
    Setup& s = setup();
    KalkyleLibrary lib;
    TXMLLog log;
    const auto beregning = NyBeregning(*s.kunde, lib, log);
    const bench::TempFolder folder("print-every-report");
    for (auto _ : state)
        PrintEveryReport(s, [&](int nr) { return ReportFilePrinter(PdfOf(folder, nr)); });
    std::uintmax_t bytes = 0;
    for (int nr : s.numbers)
        bytes += std::filesystem::file_size(PdfOf(folder, nr));
    state.counters["rapporter"] = static_cast<double>(s.numbers.size());
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintEveryReport)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

void BM_PrintEveryReportFloor(benchmark::State& state) {
    Setup& s = setup();
    const bench::TempFolder folder("print-every-report-floor");
    // Each report's pages as the work's printer drew them, recorded once.
    std::vector<std::vector<bench::DrawOp>> pages(s.numbers.size());
    std::vector<print::FontSpec> specs;
    {
        KalkyleLibrary lib;
        TXMLLog log;
        const auto beregning = NyBeregning(*s.kunde, lib, log);
        std::size_t at = 0;
        PrintEveryReport(s, [&](int nr) {
            return std::make_unique<bench::TeeBackend>(PdfOf(folder, nr), pages[at++], specs);
        });
    }
    std::vector<QFont> fonts;
    for (const print::FontSpec& f : specs)
        fonts.push_back(print::QtFontFor(f));
    std::size_t ops = 0;
    for (const auto& report : pages)
        ops += report.size();
    for (auto _ : state)
        for (std::size_t i = 0; i < s.numbers.size(); ++i)
            bench::DrawRecorded(pages[i], fonts, PdfOf(folder, s.numbers[i]));
    std::uintmax_t bytes = 0;
    for (int nr : s.numbers)
        bytes += std::filesystem::file_size(PdfOf(folder, nr));
    state.counters["draw_ops"] = static_cast<double>(ops);
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintEveryReportFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::kMinSeconds)
    ->UseRealTime();

} // namespace
