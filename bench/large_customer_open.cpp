// Opening the large customer (500 shares x 200 movements shared by two
// persons) in the main window as the program builds it, and filling its share
// panel by a click on the tree's share node, in a fresh process each time: the
// first opening pays for what no earlier one has made ready. The same process
// then closes the customer, opens it again and fills the panel again: what a
// later opening costs. The benchmark starts this program again with "--child
// FOLDER" for each process; the folder (written once per run) holds the demo
// world with the large customer.
//
// The same is timed on the customer with two and four times the movements
// (`make-demo --large --scale N`): an opening should grow with the customer,
// not faster.
//
// After the first fill the process computes the share gains as the menu's
// command does (its checks, the limit control and the calculation, the
// customer kept unchanged), up to the result window, which is not shown; then
// the bond overview, which for this customer without bonds says so, and the
// share panel is shown again.
//
// Counters (seconds, the median of the processes): first_open, first_fill,
// later_open, later_fill, first_gains, bond_overview (goal for the first two
// and the gains: under 1 s), and beside each
// the process's processor time in that step (first_open_cpu, ...): on a
// loaded machine the wall time grows with the waits, the processor time not.
// And the page faults the process took in that step (first_open_faults, ...):
// a fresh process pays for every page it touches first, and on some machines
// a fresh page costs more than the work done on it.
// The same at twice and four times the movements (first_open_2x, ...,
// first_open_4x_cpu, ...), and the growth per size factor of each step from 1x
// to 4x: its time at 4x over its time at 1x, over 4 (first_open_growth, ...;
// goal 1.1).

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/tools/demo_folder.h"
#include "kursvang/ui/commands/main_command_seams.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

using namespace kursvang;
namespace fs = std::filesystem;

namespace {

// The private world's settings roots below `root` (as the program's tests set them).
void UseWorld(const std::string& root) {
    tools::UseDemoWorld(root);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

double ProcessorSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double PageFaults() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_minflt + u.ru_majflt);
}

// What one step took: its wall time, the process's processor time and the page faults it took.
struct StepCost {
    double wall = 0, cpu = 0, faults = 0;
};

// Under callgrind (`valgrind --tool=callgrind bench_large_customer_open --child FOLDER`) each step
// is dumped on its own, named by `step`: its instructions are the step's alone.
StepCost Measure(const char* step, const std::function<void()>& f) {
    CALLGRIND_ZERO_STATS;
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = ProcessorSeconds();
    const double faults0 = PageFaults();
    f();
    const StepCost cost{std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                        ProcessorSeconds() - cpu0, PageFaults() - faults0};
    CALLGRIND_DUMP_STATS_AT(step);
    return cost;
}

constexpr std::size_t kSteps = 6;
// Per step: the wall time, the processor time and the page faults.
constexpr std::size_t kFigures = 3 * kSteps;

// The child: the window as the program builds it, then the timed steps;
// prints the wall times "first_open first_fill later_open later_fill
// first_gains bond_overview", then their processor times and their page faults in the same order.
int RunChild(const std::string& root) {
    UseWorld(root);
    int argc = 1;
    char name[] = "bench_large_customer_open";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QuietUserInterface ui;
    SetUserInterface(&ui);
    SetBrugerInitialer("TST");
    auto setup = std::make_unique<TAnSetupObj>(SetupOptions{});
    SetAnSetupObj(setup.get());
    MainWindowServices s;
    s.startPriceUpdate = [](QObject*) {};
    s.askInitials = [](QWidget*) { return int(mrOk); };
    s.showPrincipSkift = [](const std::vector<std::string>&) {};
    s.showSkatBem = [](const ProductNames&) {};
    auto window = std::make_unique<TfTreeMain>(*setup, std::move(s));
    window->SetKursOpdateringKoerer(false);
    window->resize(1200, 800);
    // The gains' result window would wait for the user: the step ends where it would open.
    window->Dialogs().RegisterSimple(dlg::Result, [](QWidget*, const DialogCall&) { return DialogAnswer{}; });
    window->show();
    QApplication::processEvents();
    const std::string file = root + "/demo/data/2016/90000.6D1";
    std::array<StepCost, kSteps> t{};
    for (int round = 0; round < 2; ++round) {
        t[static_cast<std::size_t>(2 * round)] = Measure(round == 0 ? "first_open" : "later_open", [&] {
            window->OpenKundeFil(file);
            QApplication::processEvents();
        });
        if (!window->WorkingKunde())
            throw std::runtime_error("the large customer did not open");
        t[static_cast<std::size_t>(2 * round + 1)] = Measure(round == 0 ? "first_fill" : "later_fill", [&] {
            window->TreeView->setCurrentItem(window->Tree().NodeAktieKS());
            QApplication::processEvents();
        });
        if (round == 0) {
            t[4] = Measure("first_gains", [&] {
                window->AvanceAktier();
                QApplication::processEvents();
            });
            if (window->Session().IsModified())
                throw std::runtime_error("the gains marked the large customer changed");
            // The customer has no bonds: the command tells so, and the share panel is shown again.
            t[5] = Measure("bond_overview", [&] {
                window->AvanceObligationer();
                QApplication::processEvents();
            });
        }
        window->TreeView->setCurrentItem(window->Tree().NodeKunde());
        window->SetCloseWithoutAsking(true);
        window->CloseKunde();
    }
    // Written in the C locale's digits whatever the desktop's: the parent reads them with scanf, and Qt set
    // the numeric locale from the environment (a Danish desktop writes "0,97").
    std::string line;
    auto put = [&line](double seconds) {
        char digits[32];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed, 6).ptr;
        line.append(digits, end).push_back(' ');
    };
    for (const auto& step : t)
        put(step.wall);
    for (const auto& step : t)
        put(step.cpu);
    for (const auto& step : t)
        put(step.faults);
    std::printf("%s\n", line.c_str());
    window.reset();
    SetAnSetupObj(nullptr);
    setup.reset();
    SetUserInterface(nullptr);
    return 0;
}

// The demo world with the large customer at `scale` below `root`.
void WriteWorld(const std::string& root, int scale) {
    fs::create_directories(root + "/home");
    fs::create_directories(root + "/run");
    tools::DemoFolderOptions options;
    options.large = true;
    options.largeScale = scale;
    tools::WriteDemoFolder(root + "/demo", options);
    std::FILE* f = std::fopen((root + "/demo/program/libKalkyle.so").c_str(), "w");
    if (f) {
        std::fputs("x", f);
        std::fclose(f);
    }
}

// The world the children share: written once, removed at the end of the run.
struct World {
    explicit World(int scale) {
        char pattern[] = "/tmp/kv-bench-open-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        root = pattern;
        WriteWorld(root, scale);
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string root;
};

std::array<double, kFigures> RunFreshProcess(const std::string& root) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --child '" + root + "' 2>/dev/null";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        throw std::runtime_error("the child did not start");
    std::array<double, kFigures> t{};
    std::size_t read = 0;
    while (read < t.size() && std::fscanf(p, "%lf", &t[read]) == 1)
        ++read;
    if (::pclose(p) != 0 || read != t.size())
        throw std::runtime_error("the child failed");
    return t;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr std::array<int, 3> kScales{1, 2, 4};

// The median of three fresh processes per step: wall times, processor times, page faults.
std::array<double, kFigures> MedianOfThreeProcesses(int scale) {
    World world(scale);
    std::array<std::vector<double>, kFigures> runs;
    for (int i = 0; i < 3; ++i) {
        const std::array<double, kFigures> t = RunFreshProcess(world.root);
        for (std::size_t k = 0; k < t.size(); ++k)
            runs[k].push_back(t[k]);
    }
    std::array<double, kFigures> median{};
    for (std::size_t k = 0; k < median.size(); ++k)
        median[k] = Median(runs[k]);
    return median;
}

void BM_FirstOpenAndFill(benchmark::State& state) {
    std::array<std::array<double, kFigures>, kScales.size()> at{};
    for (auto _ : state) {
        for (std::size_t s = 0; s < kScales.size(); ++s)
            at[s] = MedianOfThreeProcesses(kScales[s]);
        state.SetIterationTime(at[0][0] + at[0][1]);
    }
    const char* names[kSteps] = {"first_open", "first_fill",  "later_open",
                                 "later_fill", "first_gains", "bond_overview"};
    for (std::size_t s = 0; s < kScales.size(); ++s) {
        const std::string suffix = kScales[s] == 1 ? "" : "_" + std::to_string(kScales[s]) + "x";
        for (std::size_t k = 0; k < kSteps; ++k) {
            state.counters[names[k] + suffix] = at[s][k];
            state.counters[std::string(names[k]) + suffix + "_cpu"] = at[s][kSteps + k];
            state.counters[std::string(names[k]) + suffix + "_faults"] = at[s][2 * kSteps + k];
        }
    }
    const double factor = static_cast<double>(kScales.back()) / kScales.front();
    for (std::size_t k = 0; k < kSteps; ++k) {
        state.counters[std::string(names[k]) + "_growth"] = at.back()[k] / at.front()[k] / factor;
        state.counters[std::string(names[k]) + "_growth_cpu"] =
            at.back()[kSteps + k] / at.front()[kSteps + k] / factor;
    }
}
BENCHMARK(BM_FirstOpenAndFill)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child")
        return RunChild(argv[2]);
    // "--world FOLDER [SCALE]": writes a child's world and keeps it, to run a child under a profiler.
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--world") {
        WriteWorld(argv[2], argc == 4 ? std::atoi(argv[3]) : 1);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
