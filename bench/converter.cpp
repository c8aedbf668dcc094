// The converter's quiet run as the converter makes it, with no window (set-up
// object, customer session, open, export, close) on the large customer of 500
// shares with 200 movements each, beside two floors:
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
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/main/main_block.h"
#include "kursvang/ui/session/setup_obj.h"
#include "recording_kalkyle.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// One quiet run: the set-up object and the converter's windowless run that
// opens the customer, exports it and closes; the export's file name.
std::string QuietRun(const SetupOptions& options) {
    TAnSetupObj setup(options);
    SetAnSetupObj(&setup);
    const ConversionOutcome outcome = RunConverterWithoutWindow(setup);
    SetAnSetupObj(nullptr);
    return outcome.exported;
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
    // The real library computes the transfer rows, as in the converter's run.
    tools::PrepareCustomerFiles();
    const std::string out = (f.root / "floor.xml").string();
    for (auto _ : state) {
        std::unique_ptr<TKunde> kunde = LoadAnlaegData(f.file);
        LoadKundeStamdata(f.file, *kunde, TKundeFilModel{});
        const auto beregning = tools::DemoBeregning(*kunde);
        OverfoerselTal overfoersel;
        BeregnOverfoerselTal(*kunde, overfoersel);
        ExportKundeXML(out, *kunde, TKundeFilModel{}, overfoersel, "Brimmel Ostrim:Kursvang 2016", "16.0",
                       true);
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
    explicit RecordedExport(const Fixture& f)
        : RecordedExport(f, f.file) {}
    RecordedExport(const Fixture& f, const std::string& file) {
        tools::PrepareCustomerFiles();
        TXMLLog log;
        {
            std::unique_ptr<TKunde> kunde = LoadAnlaegData(file);
            LoadKundeStamdata(file, *kunde, TKundeFilModel{});
            // Only the export's calls: those of loading the customer are not replayed.
            recorder.Calls.clear();
            const std::string out = (f.root / "recorded.xml").string();
            const auto beregning = NyBeregning(*kunde, recorder, log);
            OverfoerselTal overfoersel;
            BeregnOverfoerselTal(*kunde, overfoersel);
            ExportKundeXML(out, *kunde, TKundeFilModel{}, overfoersel, "Brimmel Ostrim:Kursvang 2016", "16.0",
                           true);
            xml = bench::FileBytes(out);
            fs::remove(out);
        }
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

// ---- The XML export alone ------------------------------------------------------------------
// The loaded large customer's XML built through the model and written
// durably (the export with the transfer figures handed in), beside a floor
// that writes the same bytes with plain code: the document's lines recorded
// once from the work's own file (for each field line its depth, id and value
// as texts, every other line whole), then each field line put together with
// plain appends into one buffer (id and value escaped by a plain loop), the
// buffer converted to Windows-1252 and written durably. The floor walks no
// model and formats no figures (the value texts are recorded), so if anything
// it is too fast.

struct RecordedLines {
    struct Line {
        std::size_t depth = 0; // blanks before the line
        bool felt = false;
        std::string id, value, whole; // in UTF-8; id and value unescaped
    };
    std::vector<Line> lines;
    std::size_t bytes = 0;

    static std::string Unescaped(std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '&') {
                out += text[i];
                continue;
            }
            const std::size_t end = text.find(';', i);
            const std::string_view entity = text.substr(i + 1, end - i - 1);
            if (entity == "amp")
                out += '&';
            else if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "quot")
                out += '"';
            else
                out += static_cast<char>(std::stoi(std::string(entity.substr(1))));
            i = end;
        }
        return out;
    }

    explicit RecordedLines(const std::vector<char>& xml) {
        bytes = xml.size();
        const std::string text = Cp1252ToUtf8(std::string_view(xml.data(), xml.size()));
        constexpr std::string_view open = "<Felt id=\"", middle = "\">", close = "</Felt>";
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find("\r\n", at), text.size());
            const std::string_view line(text.data() + at, end - at);
            at = end + 2;
            Line l;
            l.depth = std::min(line.find_first_not_of(' '), line.size());
            const std::string_view rest = line.substr(l.depth);
            const std::size_t idEnd = rest.find(middle);
            // A field of a person's (a second attribute) is kept whole.
            if (rest.starts_with(open) && rest.ends_with(close) && idEnd != std::string_view::npos &&
                rest.substr(open.size(), idEnd - open.size()).find('"') == std::string_view::npos) {
                l.felt = true;
                l.id = Unescaped(rest.substr(open.size(), idEnd - open.size()));
                l.value = Unescaped(
                    rest.substr(idEnd + middle.size(), rest.size() - close.size() - idEnd - middle.size()));
            } else {
                l.whole = std::string(rest);
            }
            lines.push_back(std::move(l));
        }
    }
};

void PlainEscaped(std::string& out, const std::string& text, bool quote) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"' && quote)
            out += "&quot;";
        else if (c == '>' && i >= 2 && text[i - 1] == ']' && text[i - 2] == ']')
            out += "&gt;";
        else if (u < 0x20)
            out += "&#" + std::to_string(u) + ";";
        else
            out += c;
    }
}

struct LoadedLarge {
    std::unique_ptr<TKunde> kunde;
    std::unique_ptr<KundensBeregning> beregning; // held as the export is, for every run
    OverfoerselTal overfoersel;
    std::unique_ptr<RecordedLines> recorded;
    explicit LoadedLarge(const Fixture& f) {
        tools::PrepareCustomerFiles();
        kunde = LoadAnlaegData(f.file);
        LoadKundeStamdata(f.file, *kunde, TKundeFilModel{});
        beregning = tools::DemoBeregning(*kunde);
        BeregnOverfoerselTal(*kunde, overfoersel);
        const std::string out = (f.root / "recorded-lines.xml").string();
        ExportKundeXML(out, *kunde, TKundeFilModel{}, overfoersel, "Brimmel Ostrim:Kursvang 2016", "16.0",
                       true);
        recorded = std::make_unique<RecordedLines>(bench::FileBytes(out));
        fs::remove(out);
    }
};

LoadedLarge& TheLoadedLarge(const Fixture& f) {
    static LoadedLarge loaded(f);
    return loaded;
}

void BM_XmlExport(benchmark::State& state) {
    Fixture& f = WarmFixture();
    LoadedLarge& l = TheLoadedLarge(f);
    const std::string out = (f.root / "export.xml").string();
    for (auto _ : state) {
        ExportKundeXML(out, *l.kunde, TKundeFilModel{}, l.overfoersel, "Brimmel Ostrim:Kursvang 2016", "16.0",
                       true);
    }
    state.counters["xml_bytes"] = static_cast<double>(l.recorded->bytes);
}
BENCHMARK(BM_XmlExport)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

void BM_XmlExportFloor(benchmark::State& state) {
    Fixture& f = WarmFixture();
    const RecordedLines& recorded = *TheLoadedLarge(f).recorded;
    const std::string out = (f.root / "export-floor.xml").string();
    std::string text;
    for (auto _ : state) {
        text.clear();
        for (const auto& l : recorded.lines) {
            text.append(l.depth, ' ');
            if (l.felt) {
                text += "<Felt id=\"";
                PlainEscaped(text, l.id, true);
                text += "\">";
                PlainEscaped(text, l.value, false);
                text += "</Felt>";
            } else {
                text += l.whole;
            }
            text += "\r\n";
        }
        Utf8ToCp1252InPlace(text);
        bench::WriteFileDurably(out, text.data(), text.size());
    }
    if (text.size() != recorded.bytes)
        state.SkipWithError(("the floor's bytes differ from the export's: " + std::to_string(text.size()) +
                             " " + std::to_string(recorded.bytes))
                                .c_str());
    state.counters["xml_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_XmlExportFloor)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

} // namespace

#if defined(KURSVANG_KONVERTER) && defined(KURSVANG_MAKE_DEMO)
// ---- The converter as a process ---------------------------------------------------------------
// KursvangKonverter run as its own process on the large customer that
// make-demo writes, beside a plain process that does the same job: this
// program forked, reading the customer file in blocks, making the calculation
// calls the export made (recorded once) and writing the same XML bytes
// durably. The plain process is spared starting a program and reading the
// customer's records out of the file, so if anything it is too fast. The
// converter's peak memory is stated against the file's size (goal: 8x).

namespace {

struct ProcessRun {
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the process
    double peakBytes = 0;  // the largest resident size the process reached
    bool ok = false;
};

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProcessRun Waited(pid_t pid, double started) {
    ProcessRun r;
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        r.seconds = Now() - started;
        r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        r.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return r;
}

// A process started from this one has this one's peak memory counted as its
// own (the kernel keeps the larger of the two when the new program starts),
// and this one holds a loaded customer. So a program whose peak is measured is
// started by a fresh copy of this program that stays small:
//   bench_converter --peak-of FILE PROGRAM ARGUMENTS...
// runs PROGRAM as its own child and writes its wall time and processor time
// in seconds and its peak in bytes into FILE; it exits as PROGRAM did.
const char* const kPeakOf = "--peak-of";

[[noreturn]] void RunAsPeakHelper(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::size_t i = 3; i < args.size(); ++i)
        argv.push_back(const_cast<char*>(args[i].c_str()));
    argv.push_back(nullptr);
    const double started = Now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const ProcessRun r = Waited(pid, started);
    if (FILE* out = std::fopen(args[2].c_str(), "w")) {
        std::fprintf(out, "%.6f %.6f %.0f\n", r.seconds, r.cpuSeconds, r.peakBytes);
        std::fclose(out);
    }
    ::_exit(r.ok ? 0 : 1);
}

// Before anything else of this program: the helper needs none of it.
const bool kStartedAsPeakHelper = [] {
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(cmdline, arg, '\0');)
        args.push_back(arg);
    if (args.size() >= 4 && args[1] == kPeakOf)
        RunAsPeakHelper(args);
    return false;
}();

/// Runs a program with the given arguments and environment and waits for it.
ProcessRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const double started = Now();
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? Waited(pid, started) : ProcessRun{};
}

/// A demo folder written by make-demo, and the environment a program started on it gets.
struct DemoFolder {
    fs::path root;
    std::string customer;
    std::vector<std::string> env;
    bool ok = false;
    DemoFolder(const fs::path& folder, const std::vector<std::string>& options)
        : root(folder) {
        std::vector<std::string> args = {KURSVANG_MAKE_DEMO, root.string(), "--large"};
        args.insert(args.end(), options.begin(), options.end());
        fs::create_directories(root / "home");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        env = {"HOME=" + (root / "home").string(),
               "XDG_RUNTIME_DIR=" + (root / "run").string(),
               "KURSVANG_PROGRAM_DIR=" + (root / "program").string(),
               "XDG_CONFIG_HOME=" + (root / "config").string(),
               "KURSVANG_WINDIR=" + (root / "windows").string(),
               "KURSVANG_MACHINE_DIR=" + (root / "machine").string(),
               "PATH=/usr/bin:/bin"};
        customer = (root / "data/2016/90000.6D1").string();
        ok = RunProgram(args, env).ok && fs::exists(customer);
    }
    std::string Xml() const { return (root / "home/.ostrim/VP/90000.xml").string(); }
    ProcessRun Convert() const {
        // Through a fresh copy of this program (see RunAsPeakHelper), which times the converter itself.
        const fs::path measured = root / "peak.txt";
        ProcessRun r =
            RunProgram({fs::read_symlink("/proc/self/exe").string(), kPeakOf, measured.string(),
                        KURSVANG_KONVERTER, "/Q", "/K=" + customer, "/W=4", "/M=0", "/X=99999", "/noautomem"},
                       env);
        std::ifstream in(measured);
        if (!(in >> r.seconds >> r.cpuSeconds >> r.peakBytes))
            r.ok = false;
        return r;
    }
};

const DemoFolder& LargeDemo() {
    static bench::TempFolder folder("converter-process");
    static const DemoFolder demo(folder.Path() / "demo", {});
    return demo;
}

void BM_ConverterProcess(benchmark::State& state) {
    const DemoFolder& demo = LargeDemo();
    if (!demo.ok) {
        state.SkipWithError("make-demo failed");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const ProcessRun r = demo.Convert();
        if (!r.ok || !fs::exists(demo.Xml())) {
            state.SkipWithError("the converter failed");
            break;
        }
        state.SetIterationTime(r.cpuSeconds);
        peak = std::max(peak, r.peakBytes);
    }
    const double fileBytes = static_cast<double>(fs::file_size(demo.customer));
    state.counters["peak_mb"] = peak / 1e6;
    state.counters["file_mb"] = fileBytes / 1e6;
    state.counters["peak_per_file"] = peak / fileBytes;
}
BENCHMARK(BM_ConverterProcess)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseManualTime();

// The same job in a plain process: the customer file read through the model
// and its XML built and written durably through the model directly, with the
// transfer figures the export hands in; no program start, no window, no
// session. Both are timed by their processor time: waits for the disk or a
// loaded machine belong to neither job.
void BM_ConverterProcessFloor(benchmark::State& state) {
    const DemoFolder& demo = LargeDemo();
    if (!demo.ok) {
        state.SkipWithError("make-demo failed");
        return;
    }
    WarmFixture();
    tools::PrepareCustomerFiles();
    const std::string out = (demo.root / "plain.xml").string();
    for (auto _ : state) {
        const double started = Now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::unique_ptr<TKunde> kunde = LoadAnlaegData(demo.customer);
            LoadKundeStamdata(demo.customer, *kunde, TKundeFilModel{});
            const auto beregning = tools::DemoBeregning(*kunde);
            OverfoerselTal overfoersel;
            BeregnOverfoerselTal(*kunde, overfoersel);
            ExportKundeXML(out, *kunde, TKundeFilModel{}, overfoersel, "Brimmel Ostrim:Kursvang 2016", "16.0",
                           true);
            ::_exit(0);
        }
        const ProcessRun r = Waited(pid, started);
        if (!r.ok) {
            state.SkipWithError("the plain process failed");
            break;
        }
        state.SetIterationTime(r.cpuSeconds);
    }
}
BENCHMARK(BM_ConverterProcessFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::kMinSeconds)
    ->UseManualTime();

// ---- Growth ----------------------------------------------------------------------------------------
// The converter as a process on customers of 250 shares with 200 x N movements
// each, N = 1, 2, 4, 8 (make-demo --large --shares 250 --scale N). The counters
// "time_growth" and "memory_growth" are the 8x run's processor time and peak
// memory over the 2x run's, divided by the size factor 4 (goal: 1.1 at most):
// the 1x run carries the program's fixed start, which would hide growth.
// "time_growth_1_8" is the same from 1x to 8x (size factor 8).

void BM_ConverterGrowth(benchmark::State& state) {
    static bench::TempFolder folder("converter-growth");
    static const std::vector<DemoFolder> demos = [] {
        std::vector<DemoFolder> d;
        for (int n : {1, 2, 4, 8})
            d.emplace_back(folder.Path() / ("x" + std::to_string(n)),
                           std::vector<std::string>{"--shares", "250", "--scale", std::to_string(n)});
        return d;
    }();
    for (const auto& d : demos)
        if (!d.ok) {
            state.SkipWithError("make-demo failed");
            return;
        }
    std::vector<ProcessRun> runs(demos.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < demos.size(); ++i) {
            runs[i] = demos[i].Convert();
            if (!runs[i].ok) {
                state.SkipWithError("the converter failed");
                return;
            }
        }
    }
    for (std::size_t i = 0; i < demos.size(); ++i) {
        const std::string x = std::to_string(1 << i) + "x";
        state.counters["cpu_seconds_" + x] = runs[i].cpuSeconds;
        state.counters["peak_mb_" + x] = runs[i].peakBytes / 1e6;
    }
    state.counters["time_growth"] = runs[3].cpuSeconds / runs[1].cpuSeconds / 4;
    state.counters["time_growth_1_8"] = runs[3].cpuSeconds / runs[0].cpuSeconds / 8;
    state.counters["memory_growth"] = runs[3].peakBytes / runs[1].peakBytes / 4;
}
BENCHMARK(BM_ConverterGrowth)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
#endif
