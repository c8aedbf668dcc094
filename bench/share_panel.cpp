// The share purchases and sales panel on the large customer (500 shares x
// 200 movements shared by two persons): build the selected person's lines
// (movements filtered by person, in date order, running sums per share type),
// fill the table, then switch person and rebuild. Each step is timed beside
// a floor that filters, sorts and formats the same values (the date texts in
// plain digits, checked once against the panel's own texts), three times; the
// output's "ratio" is the median step over the median floor (goal: 3 or less).

#include "bench_qt_app.h"
#include "kursvang/foundation/civil_days.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/model_context.h"
#include "kursvang/ui/panels/aktie_lines.h"
#include "kursvang/ui/panels/tab_ak_ks.h"
#include "large_customer.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>

using namespace kursvang;

namespace {

QApplication& App() {
    return bench::OffscreenApp("bench_share_panel");
}

struct World {
    World() {
        customer = bench::MakeLargeCustomer();
        panel.BusinessObj = &customer->Aktier();
        panel.resize(1000, 700);
        panel.show();
    }
    QApplication& app = App(); // before any widget
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    std::unique_ptr<TKunde> customer;
    TfTabAkKs panel;
};

World& TheWorld() {
    static World w;
    return w;
}

double Ms(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "dd-mm-yyyy, kl. hh:nn" of a day number with its time, in plain digits:
// the civil date of the whole day, the time of its fraction to the millisecond.
void PlainDateText(double dato, std::string& out) {
    out.clear();
    if (dato <= 0)
        return;
    const double day = std::floor(dato);
    long long ms = static_cast<long long>(std::floor((dato - day) * 86400000.0 + 0.5));
    if (ms >= 86400000)
        ms = 86399999;
    const CivilDate c = CivilFromDays(static_cast<long long>(day) - kDateOf1970);
    const int d = c.day;
    const int m = c.month;
    const int y = static_cast<int>(c.year);
    const int hh = static_cast<int>(ms / 3600000);
    const int nn = static_cast<int>(ms / 60000 % 60);
    const char text[] = {char('0' + d / 10),
                         char('0' + d % 10),
                         '-',
                         char('0' + m / 10),
                         char('0' + m % 10),
                         '-',
                         char('0' + y / 1000 % 10),
                         char('0' + y / 100 % 10),
                         char('0' + y / 10 % 10),
                         char('0' + y % 10),
                         ',',
                         ' ',
                         'k',
                         'l',
                         '.',
                         ' ',
                         char('0' + hh / 10),
                         char('0' + hh % 10),
                         ':',
                         char('0' + nn / 10),
                         char('0' + nn % 10)};
    out.assign(text, sizeof text);
}

// The floor's date texts must be the panel's, byte for byte.
bool PlainDatesMatch(const TKunde& k) {
    std::string plain;
    for (std::int32_t i = 0; i < k.Aktier().Count(); ++i) {
        const TAktie* a = k.GetAktie(i);
        for (std::int32_t m = 0; m < a->Bevaegelser().Count(); ++m) {
            const double dato = a->Bevaegelser().ItemAs<const TBevagelseAktie>(m)->Dato;
            PlainDateText(dato, plain);
            if (plain != BevaegelseDatoText(dato))
                return false;
        }
    }
    return true;
}

// The same values filtered by person, sorted by date and formatted, with the
// running sums, and nothing else.
std::size_t Floor(const TKunde& k, TPersonNavn person) {
    std::size_t cells = 0;
    std::vector<const TBevagelseAktie*> moves;
    std::vector<std::string> texts;
    std::string date;
    for (std::int32_t i = 0; i < k.Aktier().Count(); ++i) {
        const TAktie* a = k.GetAktie(i);
        moves.clear();
        for (std::int32_t m = 0; m < a->Bevaegelser().Count(); ++m) {
            const auto* b = a->Bevaegelser().ItemAs<const TBevagelseAktie>(m);
            if (b->Person == person)
                moves.push_back(b);
        }
        std::stable_sort(moves.begin(), moves.end(), [](const TBevagelseAktie* x, const TBevagelseAktie* y) {
            return x->Dato < y->Dato;
        });
        double sum = 0;
        for (const TBevagelseAktie* b : moves) {
            sum += b->AntalKorr;
            PlainDateText(b->Dato, date);
            texts = {a->Fondskode,
                     date,
                     FormatReal(0, 2, true, b->Antal),
                     FormatReal(0, 2, true, b->StykStr),
                     FormatReal(0, 5, true, b->Kurs),
                     FormatReal(0, 2, true, b->TransOmk),
                     AktieTypeToStr(b->AktieType),
                     FormatReal(0, 2, true, sum)};
            cells += texts.size();
        }
    }
    return cells;
}

void StepBesideFloor(benchmark::State& state, const std::function<void()>& step,
                     const std::function<void()>& floor) {
    static const bool datesMatch = PlainDatesMatch(*TheWorld().customer);
    if (!datesMatch) {
        state.SkipWithError("the floor's date texts differ from the panel's");
        return;
    }
    std::vector<double> steps, floors;
    for (auto _ : state) {
        const double ms = Ms(step);
        state.SetIterationTime(ms / 1000);
        steps.push_back(ms);
        floors.push_back(Ms(floor));
    }
    state.counters["lines"] = static_cast<double>(TheWorld().panel.Lines().size());
    state.counters["floor_ms"] = Median(floors);
    state.counters["ratio"] = Median(steps) / std::max(Median(floors), 1e-6);
}

// The line builder alone (no table): the plain C++ part of the build.
void BM_LinesOnly(benchmark::State& state) {
    World& w = TheWorld();
    StepBesideFloor(
        state,
        [&] {
            const auto lines = BuildAktieLines(w.customer->Aktier(), pPerson1, false, false);
            benchmark::DoNotOptimize(lines.size());
        },
        [&] { benchmark::DoNotOptimize(Floor(*w.customer, pPerson1)); });
}
BENCHMARK(BM_LinesOnly)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BuildPerson1(benchmark::State& state) {
    World& w = TheWorld();
    StepBesideFloor(
        state,
        [&] {
            w.panel.Person = pPerson1;
            w.panel.ActivatePanel();
        },
        [&] { benchmark::DoNotOptimize(Floor(*w.customer, pPerson1)); });
}
BENCHMARK(BM_BuildPerson1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SwitchPersonAndRebuild(benchmark::State& state) {
    World& w = TheWorld();
    TPersonNavn next = pPerson2;
    StepBesideFloor(
        state,
        [&] {
            w.panel.Person = next;
            w.panel.ActivatePanel();
            next = next == pPerson1 ? pPerson2 : pPerson1;
        },
        [&] { benchmark::DoNotOptimize(Floor(*w.customer, next)); });
}
BENCHMARK(BM_SwitchPersonAndRebuild)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- Leaving the panel with nothing edited ---------------------------------------------------
// What leaving costs the panel: its commit (the main window asks it before it
// shows another node). Nothing was edited, so it should cost next to nothing
// whatever the number of movements. The counter "seconds" is the median leave
// of the large customer (goal: 0.1 at most); "time_growth" the leave of 500
// shares with 800 movements each over that of 200 each (100 shares), divided
// by the size factor 4 (goal: 1.1 at most: linear or better).

// The median of five batches of a hundred leaves, per leave: one leave is too
// short for the clock.
double MedianLeave(TfTabAkKs& panel) {
    constexpr int kPerBatch = 100;
    std::vector<double> ms;
    for (int batch = 0; batch < 5; ++batch)
        ms.push_back(Ms([&] {
                         for (int i = 0; i < kPerBatch; ++i)
                             if (!panel.CommitPanel(false, false))
                                 throw std::runtime_error("the commit was refused");
                     }) /
                     kPerBatch);
    return Median(ms);
}

void BM_LeaveUnedited(benchmark::State& state) {
    World& w = TheWorld();
    w.panel.Person = pPerson1;
    w.panel.ActivatePanel();
    w.panel.CommitPanel(false, false); // the yearly records marked when the customer was made
    double ms = 0;
    for (auto _ : state) {
        ms = MedianLeave(w.panel);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["seconds"] = ms / 1000;
}
BENCHMARK(BM_LeaveUnedited)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// For comparison: leaving after an edit, when every movement is validated.
void BM_LeaveEdited(benchmark::State& state) {
    World& w = TheWorld();
    w.panel.Person = pPerson1;
    w.panel.ActivatePanel();
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            w.panel.Edited = true;
            ms.push_back(Ms([&] { w.panel.CommitPanel(false, false); }));
        }
        state.SetIterationTime(Median(ms) / 1000);
    }
    state.counters["seconds"] = Median(ms) / 1000;
}
BENCHMARK(BM_LeaveEdited)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The leave of 500 shares with 800 movements each over that of 200 each (100
// shares), divided by the size factor 4; `edited`: after an edit, when every
// movement is validated.
void LeaveGrowth(benchmark::State& state, bool edited) {
    (void)App();
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    const auto leaveAt = [edited](int movements) {
        RegisterKundeClasses();
        auto k = tools::MakeLargeKunde(100, movements);
        k->OpdaterAarligOplAktier();
        TfTabAkKs panel;
        panel.BusinessObj = &k->Aktier();
        panel.resize(1000, 700);
        panel.show();
        panel.ActivatePanel();
        panel.CommitPanel(false, false);
        if (!edited)
            return MedianLeave(panel);
        std::vector<double> ms;
        for (int i = 0; i < 3; ++i) {
            panel.Edited = true;
            ms.push_back(Ms([&] { panel.CommitPanel(false, false); }));
        }
        return Median(ms);
    };
    double small = 0, large = 0;
    for (auto _ : state) {
        small = leaveAt(bench::kLargeMovementsPerShare);
        large = leaveAt(4 * bench::kLargeMovementsPerShare);
        state.SetIterationTime(large / 1000);
    }
    state.counters["ms_200"] = small;
    state.counters["ms_800"] = large;
    state.counters["time_growth"] = large / std::max(small, 1e-6) / 4;
}

void BM_LeaveGrowth(benchmark::State& state) {
    LeaveGrowth(state, false);
}
BENCHMARK(BM_LeaveGrowth)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LeaveEditedGrowth(benchmark::State& state) {
    LeaveGrowth(state, true);
}
BENCHMARK(BM_LeaveEditedGrowth)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
