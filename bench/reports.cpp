// Every report of the report table on the large customer (500 shares x 200
// movements, 100 bonds x 20 movements): built into the report builder
// object, paginated on the virtual A4 printer and written into a worksheet,
// plus a reference report over every security that the frame alone builds.
// The floor does the same job the plainest way: each report's calculation
// calls made once (recorded from the work's print pass; its worksheet pass
// repeats them), each distinct laid-out string measured once with font metrics
// made once, and each report's worksheet cells copied into a worksheet.
// Read BM_Reports / BM_ReportsFloor (goal: within 2x).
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
#include "kursvang/print/document.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/transform.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/reports/report_registry.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/tools/demo_data.h"
#include "large_customer.h"
#include "recording_kalkyle.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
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

/// Lays the document out as a preview would and keeps its page count and,
/// when asked, its strings.
class LayoutViewer final : public print::TViewPrint0 {
public:
    int Execute(print::TProgPrint& p) override {
        p.LayoutForPreview();
        pages += p.PageCount();
        if (strings) {
            print::TDocuObj& doc = p.Document();
            for (int i = 0; i < doc.PageCount(); ++i)
                for (const auto& line : doc.Page(i)->Page->Lines)
                    for (const auto& code : line->Codes)
                        if (const auto* t = dynamic_cast<const print::TCodeStrObj*>(code.get()))
                            strings->push_back(t->Text);
        }
        return 1;
    }
    print::Canvas* PreviewCanvas() override { return nullptr; }
    print::DevRect PreviewRect() override { return {0, 0, 3267, 3267}; }
    int pages = 0;
    std::vector<std::string>* strings = nullptr;
};

/// One row per security: its code, name, number of movements and of yearly
/// records (fields the security keeps, so that the frame is what is measured).
void ReferenceReport(const BuildArgs& a) {
    ReportFrame frame(a.builder, a.excel, a.kunde, a.kundeFilSti);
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

struct Setup {
    Setup() {
        folders();
        bench::OffscreenApp("bench_reports");
        RegisterReportBuilders();
        ReportBuilderTable::Instance().Register(kReferenceReport, &ReferenceReport);
        kunde = bench::MakeLargeCustomer();
        tools::AddLargeBonds(*kunde);
        for (int nr = 0; nr <= kReportCount; ++nr) {
            if (nr == 12 || !ReportBuilderTable::Instance().Find(nr))
                continue;
            numbers.push_back(nr);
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
/// `betweenPasses` runs after the print pass.
template <typename BetweenPasses>
std::unique_ptr<TMSExcel> PrintThenSheet(Setup& s, int nr, print::TQwPrinter& printer, LayoutViewer& viewer,
                                         BetweenPasses betweenPasses) {
    print::TProgPrint prog(&printer);
    print::TTablePrint table;
    prog.SetTable(&table);
    prog.SetViewer(&viewer);
    print::THiPrintNT builder;
    AttachReport(prog, builder, std::string(), s.kunde.get(), "90000.6D1");
    prog.SetPrintOrient(IsLandscapeReport(nr) ? print::TPrinterOrientation::poLandscape
                                              : print::TPrinterOrientation::poPortrait);
    BuildReport(nr, nullptr, builder, std::string(), 0, s.liste, *s.kunde, "90000.6D1");
    prog.Preview();
    betweenPasses();
    auto excel = OpenSpreadsheet();
    BuildReport(nr, excel.get(), builder, std::string(), 0, s.liste, *s.kunde, "90000.6D1");
    return excel;
}

/// Every report once: printed into a laid-out document and written into a worksheet, the customer held
/// still as the report choice window holds it.
int BuildAll(Setup& s, print::TQwPrinter& printer, LayoutViewer& viewer) {
    GenbrugteBeregninger genbrug(*s.kunde);
    int cells = 0;
    for (int nr : s.numbers) {
        auto excel = PrintThenSheet(s, nr, printer, viewer, [] {});
        if (excel->Worksheet())
            cells += excel->Worksheet()->LastRow();
    }
    return cells;
}

void BM_Reports(benchmark::State& state) {
    Setup& s = setup();
    KalkyleLibrary lib;
    TXMLLog log;
    const auto beregning = NyBeregning(*s.kunde, lib, log);
    print::TQwPrinter printer(std::make_unique<VirtualOnly>());
    LayoutViewer viewer;
    int rows = 0;
    for (auto _ : state) {
        viewer.pages = 0;
        rows = BuildAll(s, printer, viewer);
    }
    state.counters["rapporter"] = static_cast<double>(s.numbers.size());
    state.counters["sider"] = viewer.pages;
    state.counters["regnearksrækker"] = rows;
}
BENCHMARK(BM_Reports)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

/// What the floor replays: each report's calculation calls of the print pass,
/// the laid-out strings of every report and each report's worksheet cells.
struct RecordedReports {
    bench::RecordingKalkyle recorder;
    std::vector<std::string> strings;
    std::vector<std::vector<std::pair<std::pair<int, int>, WorksheetCell>>> sheets;
    explicit RecordedReports(Setup& s) {
        TXMLLog log;
        const auto beregning = NyBeregning(*s.kunde, recorder, log);
        print::TQwPrinter printer(std::make_unique<VirtualOnly>());
        LayoutViewer viewer;
        viewer.strings = &strings;
        // Each calculation handed in once for the whole run, as in the program's report run.
        GenbrugteBeregninger genbrug(*s.kunde);
        for (int nr : s.numbers) {
            std::size_t printCalls = 0;
            auto excel = PrintThenSheet(s, nr, printer, viewer, [&] { printCalls = recorder.Calls.size(); });
            recorder.Calls.resize(printCalls); // a worksheet pass that asked again would not be replayed
            sheets.emplace_back();
            if (excel->Worksheet())
                for (const auto& cell : excel->Worksheet()->Cells())
                    sheets.back().push_back(cell);
        }
    }
};

void BM_ReportsFloor(benchmark::State& state) {
    Setup& s = setup();
    const RecordedReports recorded(s);
    KalkyleLibrary lib;
    // The report font's metrics on a 600 dpi PDF device, as the virtual printer measures.
    QPdfWriter device{QString()};
    device.setResolution(600);
    print::FontSpec font;
    font.Name = "Tahoma";
    font.Height = -static_cast<int>(600 * 10 / 72.0);
    const QFontMetricsF metrics(print::QtFontFor(font), &device);
    std::unordered_map<std::string, long> widths;
    int rows = 0;
    for (auto _ : state) {
        for (const auto& call : recorded.recorder.Calls)
            call(lib);
        widths.clear();
        long total = 0;
        for (const auto& t : recorded.strings) {
            auto it = widths.find(t);
            if (it == widths.end())
                it = widths.emplace(t, std::lround(metrics.horizontalAdvance(QString::fromStdString(t))))
                         .first;
            total += it->second;
        }
        benchmark::DoNotOptimize(total);
        rows = 0;
        for (const auto& cells : recorded.sheets) {
            TWorksheet sheet;
            for (const auto& [at, cell] : cells)
                sheet.Set(at.first, at.second, cell);
            rows += sheet.LastRow();
        }
    }
    state.counters["kald"] = static_cast<double>(recorded.recorder.Calls.size());
    state.counters["strenge"] = static_cast<double>(recorded.strings.size());
    state.counters["regnearksrækker"] = rows;
}
BENCHMARK(BM_ReportsFloor)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

} // namespace
