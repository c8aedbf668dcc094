// The converter's quiet run (set-up object, main window creation, open,
// export, close) on the large customer of 500 shares with 200 movements
// each, beside a floor that loads the file and writes its XML through the
// model directly. The ratio of the two is the converter's own overhead.

#include "bench_support.h"
#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/main/setup_obj.h"
#include "kursvang/ui/main/tree_main.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace kursvang;

struct Fixture {
    Fixture() {
        char tmpl[] = "/tmp/kv-bench-converter-XXXXXX";
        root = ::mkdtemp(tmpl);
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
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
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

void BM_ConverterQuietRun(benchmark::State& state) {
    Fixture& f = TheFixture();
    SetProgramArguments({"/Q", "/K=" + f.file, "/W=4", "/M=0", "/X=99999"});
    SetupOptions options;
    options.title = "Ostrim:Kursvang 2016";
    options.quiet = true;
    options.xmlProgramName = "Brimmel Ostrim:Kursvang 2016";
    for (auto _ : state) {
        TAnSetupObj setup(options);
        SetAnSetupObj(&setup);
        MainWindowServices services;
        services.startPriceUpdate = [](QObject*) {};
        TfTreeMain window(setup, services);
        window.CloseWithoutAsking = true;
        window.close();
        benchmark::DoNotOptimize(setup.LastExport());
        if (setup.LastExport().empty())
            state.SkipWithError("no export");
        SetAnSetupObj(nullptr);
    }
}
BENCHMARK(BM_ConverterQuietRun)->Unit(benchmark::kMillisecond);

void BM_ConverterFloor_LoadAndExport(benchmark::State& state) {
    Fixture& f = TheFixture();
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
BENCHMARK(BM_ConverterFloor_LoadAndExport)->Unit(benchmark::kMillisecond);

} // namespace
