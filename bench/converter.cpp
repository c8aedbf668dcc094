// The converter's quiet run (set-up object, main window creation, open,
// export, close) on the large customer of 500 shares with 200 movements
// each, beside two floors:
// - the model directly: load the file and write its XML through the model;
//   the ratio is the converter's own overhead;
// - the plainest code: read the customer file with plain block reads, make
//   the calculation-library calls the export made (recorded from one export)
//   on the library alone, and write the same XML bytes the same safe way
//   (blocks, sync, rename, folder sync).

#include "bench_support.h"
#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "recording_kalkyle.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace kursvang;

struct Fixture {
    Fixture() {
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "demo/config").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (root / "demo/windows").c_str(), 1);
        ::setenv("KURSVANG_PROGRAM_DIR", (root / "demo/program").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root / "demo/machine").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        fs::create_directories(root / "home");
        SetUserInterface(&quiet);
        tools::WriteDemoFolder((root / "demo").string(), true);
        file = (root / "demo/data/2016/90000.6D1").string();
        app = std::make_unique<QApplication>(argc, argv);
    }
    ~Fixture() {
        app.reset();
        SetUserInterface(nullptr);
    }
    bench::TempFolder folder{"converter"};
    fs::path root = folder.Path();
    std::string file;
    QuietUserInterface quiet;
    int argc = 1;
    char name[16] = "bench_converter";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

Fixture& TheFixture() {
    static Fixture f;
    return f;
}

// One quiet run: the set-up object, the window that opens the customer,
// exports it and closes; the export's file name.
std::string QuietRun(const SetupOptions& options) {
    TAnSetupObj setup(options);
    SetAnSetupObj(&setup);
    MainWindowServices services;
    services.startPriceUpdate = [](QObject*) {};
    TfTreeMain window(setup, services);
    window.CloseWithoutAsking = true;
    window.close();
    SetAnSetupObj(nullptr);
    return setup.LastExport();
}

SetupOptions QuietOptions(const Fixture& f) {
    SetProgramArguments({"/Q", "/K=" + f.file, "/W=4", "/M=0", "/X=99999"});
    SetupOptions options;
    options.title = "Ostrim:Kursvang 2016";
    options.quiet = true;
    options.xmlProgramName = "Brimmel Ostrim:Kursvang 2016";
    return options;
}

// The fixture after one quiet run: the pinned heap has grown to the largest
// of the runs once, so that no benchmark pays for its first touch because it
// happened to run first.
Fixture& WarmFixture() {
    static Fixture& f = []() -> Fixture& {
        Fixture& fx = TheFixture();
        QuietRun(QuietOptions(fx));
        return fx;
    }();
    return f;
}

void BM_ConverterQuietRun(benchmark::State& state) {
    Fixture& f = WarmFixture();
    const SetupOptions options = QuietOptions(f);
    for (auto _ : state) {
        const std::string exported = QuietRun(options);
        benchmark::DoNotOptimize(exported.data());
        if (exported.empty())
            state.SkipWithError("no export");
    }
}
BENCHMARK(BM_ConverterQuietRun)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

void BM_ConverterFloor_LoadAndExport(benchmark::State& state) {
    Fixture& f = WarmFixture();
    // The same calculation bridge the window installs computes the transfer rows.
    tools::PrepareCustomerFiles();
    const std::string out = (f.root / "floor.xml").string();
    for (auto _ : state) {
        std::unique_ptr<TKunde> kunde = LoadAnlaegData(f.file);
        LoadKundeStamdata(f.file, *kunde);
        ExportKundeXML(out, *kunde, "Brimmel Ostrim:Kursvang 2016", "16.0", true);
        benchmark::DoNotOptimize(kunde.get());
    }
}
BENCHMARK(BM_ConverterFloor_LoadAndExport)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::kMinSeconds)
    ->UseRealTime();

// The export once through a recording library: its calculation calls and its XML bytes.
struct RecordedExport {
    bench::RecordingKalkyle recorder;
    std::vector<char> xml;
    explicit RecordedExport(const Fixture& f) {
        tools::PrepareCustomerFiles();
        CalcBridgeAccess* before = CurrentCalcBridge();
        TXMLLog log;
        TCallDll bridge(recorder, log);
        SetCalcBridge(&bridge);
        {
            std::unique_ptr<TKunde> kunde = LoadAnlaegData(f.file);
            LoadKundeStamdata(f.file, *kunde);
            // Only the export's calls: those of loading the customer are not replayed.
            recorder.Calls.clear();
            const std::string out = (f.root / "recorded.xml").string();
            ExportKundeXML(out, *kunde, "Brimmel Ostrim:Kursvang 2016", "16.0", true);
            xml = bench::FileBytes(out);
            fs::remove(out);
        }
        SetCalcBridge(before);
    }
};

void BM_ConverterFloor_Plain(benchmark::State& state) {
    Fixture& f = WarmFixture();
    const RecordedExport recorded(f);
    const std::string out = (f.root / "plain.xml").string();
    KalkyleLibrary lib;
    std::vector<char> customer;
    for (auto _ : state) {
        bench::ReadFilePlain(f.file, customer);
        for (const auto& call : recorded.recorder.Calls)
            call(lib);
        bench::WriteFileDurably(out, recorded.xml.data(), recorded.xml.size());
        benchmark::DoNotOptimize(customer.data());
    }
    state.counters["kald"] = static_cast<double>(recorded.recorder.Calls.size());
    state.counters["xml_bytes"] = static_cast<double>(recorded.xml.size());
}
BENCHMARK(BM_ConverterFloor_Plain)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

} // namespace
