// The share purchases and sales panel on the large customer (500 shares x
// 200 movements shared by two persons): build the selected person's lines
// (movements filtered by person, in date order, running sums per share type),
// fill the table, then switch person and rebuild. Each step is timed beside
// a floor (PanelFloor below) that makes the same lines' texts (the share
// lines, the movement headers and the movements filtered, sorted and
// formatted with the running sums; the date texts in plain digits, checked
// once against the panel's own texts), then fits the table's columns to the
// texts and gives every row its height with the table's font metrics (checked
// once, before timing, against the panel table's column widths and row
// heights), three times; the output's "ratio" is the median step over the
// median floor (goal: 3 or less).

#include "bench_qt_app.h"
#include "kursvang/foundation/civil_days.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/model_context.h"
#include "kursvang/ui/panels/aktie_lines.h"
#include "kursvang/ui/panels/tab_ak_ks.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"
#include "large_customer.h"
#include "table_fit_floor.h"

#include <QApplication>
#include <algorithm>
#include <array>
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

// The panel's lines as plain texts, nine to a line: the header, then per
// share with movements of the person its line, the movement header and its
// movements filtered by person, sorted by date and formatted with the running
// sums per share type; then the table's columns fitted to the texts and every
// row's height, measured with the table's own font metrics (each distinct
// text once, the measures kept across iterations as the table's measurer
// keeps them). The kinds of line (cells, margins, least heights) and the
// columns' properties are recorded once from the panel's table.
class PanelFloor {
public:
    explicit PanelFloor(const TfTabAkKs& panel)
        : client_(panel.Table->ClientWidth())
        , cols_(bench::ColumnsOf(*panel.Manager)) {
        const std::vector<TAktieLine>& lines = panel.Lines();
        for (std::size_t r = 0; r < lines.size() && r < static_cast<std::size_t>(panel.Manager->LineCount());
             ++r) {
            bench::FloorLineKind& kind = kinds_[static_cast<std::size_t>(lines[r].Kind)];
            if (kind.defs.empty())
                kind = bench::RecordLineKind(*panel.Manager, static_cast<int>(r));
        }
    }

    // The texts of `person`'s lines; the number of lines.
    std::size_t Format(const TKunde& k, TPersonNavn person) {
        const bool selskab = k.GetBeskatning() == bSelskab;
        n_ = 0;
        std::string* t = line(TAktieLineKind::Header);
        const char* const header[] = {"ISIN-kode",           "Navn", "Styk", "Noteret", "Hoved- aktionær",
                                      "Investerings- bevis", "",     "",     ""};
        for (std::size_t c = 0; c < kCols; ++c)
            t[c] = header[c];
        for (std::int32_t i = 0; i < k.Aktier().Count(); ++i) {
            const TAktie* a = k.GetAktie(i);
            moves_.clear();
            const TBevagelseAktie* last = nullptr;
            double antal = 0;
            for (std::int32_t m = 0; m < a->Bevaegelser().Count(); ++m) {
                const auto* b = a->Bevaegelser().ItemAs<const TBevagelseAktie>(m);
                if (b->Person != person)
                    continue;
                moves_.push_back(b);
                antal += b->Antal;
                if (!last || b->Dato > last->Dato)
                    last = b;
            }
            if (moves_.empty())
                continue;
            std::stable_sort(
                moves_.begin(), moves_.end(),
                [](const TBevagelseAktie* x, const TBevagelseAktie* y) { return x->Dato < y->Dato; });
            const bool papir = a->VaerdipapirType == 1 || a->VaerdipapirType == 2;
            const TAktionarStat hoved = papir ? last->HovedAktienar : asNoStat;
            t = line(TAktieLineKind::Share);
            t[0] = a->Fondskode;
            t[1] = a->Navn;
            t[2] = FormatReal(0, 2, true, antal);
            t[3] = a->Noteret ? "Ja" : "Nej";
            t[4] = hoved == asHovedAktienar ? "Ja" : hoved == asEjHovedAktionar ? "Nej" : "(ikke angivet)";
            t[5] = a->InvBevis ? "Ja" : "Nej";
            t[6].clear();
            t[7].clear();
            t[8].clear();
            t = line(TAktieLineKind::MovementHeader);
            const char* const movementHeader[] = {"ISIN-kode",    "Dato",      "Styk",     "Stykstr.", "Kurs",
                                                  "Omkostninger", "Aktietype", "Styk sum", ""};
            for (std::size_t c = 0; c < kCols; ++c)
                t[c] = movementHeader[c];
            double tildelt = 0, tilkoebt = 0, oevrige = 0;
            for (const TBevagelseAktie* b : moves_) {
                double& sum = b->AktieType == aktTegningsRetTildelt ? tildelt
                              : b->AktieType == aktTegnTilkoebt     ? tilkoebt
                                                                    : oevrige;
                sum += b->AntalKorr;
                t = line(selskab && b->AutoSkift ? TAktieLineKind::AutoMovement : TAktieLineKind::Movement);
                t[0] = a->Fondskode;
                PlainDateText(b->Dato, t[1]);
                t[2] = FormatReal(0, 2, true, b->Antal);
                t[3] = FormatReal(0, 2, true, b->StykStr);
                t[4] = FormatReal(0, 5, true, b->Kurs);
                t[5] = FormatReal(0, 2, true, b->TransOmk);
                t[6] = AktieTypeToStr(b->AktieType);
                t[7] = FormatReal(0, 2, true, sum);
                t[8].clear();
            }
        }
        if (n_ == 1) {
            t = line(TAktieLineKind::Blank);
            for (std::size_t c = 0; c < kCols; ++c)
                t[c].clear();
        }
        return n_;
    }

    // The texts, then the column widths and the sum of the row heights.
    std::pair<std::vector<int>, long> Run(const TKunde& k, TPersonNavn person) {
        Format(k, person);
        std::vector<int> textWidths(cols_.size(), 0);
        for (std::size_t i = 0; i < n_; ++i)
            bench::WidenToTexts(kinds_[kindOf_[i]], &texts_[i * kCols], measurer_, textWidths);
        const std::vector<int> widths = bench::FittedColumnWidths(cols_, client_, textWidths);
        long total = 0;
        for (std::size_t i = 0; i < n_; ++i)
            total += bench::FloorRowHeight(kinds_[kindOf_[i]], &texts_[i * kCols], widths, measurer_);
        return {widths, total};
    }

private:
    static constexpr std::size_t kCols = kAktieTableColumns;
    // The next line's nine texts (their buffers kept from earlier runs).
    std::string* line(TAktieLineKind kind) {
        if (texts_.size() < (n_ + 1) * kCols)
            texts_.resize((n_ + 1) * kCols);
        if (kindOf_.size() < n_ + 1)
            kindOf_.resize(n_ + 1);
        kindOf_[n_] = static_cast<std::size_t>(kind);
        return &texts_[n_++ * kCols];
    }

    int client_;
    std::vector<TColProperty> cols_;
    std::array<bench::FloorLineKind, 6> kinds_;
    TQtTextMeasurer measurer_;
    std::vector<const TBevagelseAktie*> moves_;
    std::vector<std::string> texts_;
    std::vector<std::size_t> kindOf_;
    std::size_t n_ = 0;
};

// The floor, its kinds of line recorded from the panel's table as built for person 1.
PanelFloor& TheFloor() {
    static PanelFloor floor = [] {
        World& w = TheWorld();
        w.panel.Person = pPerson1;
        w.panel.ActivatePanel();
        return PanelFloor(w.panel);
    }();
    return floor;
}

// The floor's column widths and row heights must be the panel table's, for each person.
bool FloorFitsAsThePanel() {
    World& w = TheWorld();
    for (const TPersonNavn person : {pPerson1, pPerson2}) {
        w.panel.Person = person;
        w.panel.ActivatePanel();
        const auto [widths, heights] = TheFloor().Run(*w.customer, person);
        if (!bench::SameLayout(*w.panel.Manager, widths, heights))
            return false;
    }
    return true;
}

// `before`, untimed, runs ahead of each step.
void StepBesideFloor(benchmark::State& state, const std::function<void()>& step,
                     const std::function<void()>& floor, const std::function<void()>& before = {}) {
    static const bool datesMatch = PlainDatesMatch(*TheWorld().customer);
    if (!datesMatch) {
        state.SkipWithError("the floor's date texts differ from the panel's");
        return;
    }
    static const bool fits = FloorFitsAsThePanel();
    if (!fits) {
        state.SkipWithError("the floor's column widths or row heights differ from the panel table's");
        return;
    }
    std::vector<double> steps, floors;
    for (auto _ : state) {
        if (before)
            before();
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
        [&] { benchmark::DoNotOptimize(TheFloor().Format(*w.customer, pPerson1)); });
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
        [&] { benchmark::DoNotOptimize(TheFloor().Run(*w.customer, pPerson1)); },
        // The table shows the other person's lines first: a table that already shows these keeps them.
        [&] {
            w.panel.Person = pPerson2;
            w.panel.ActivatePanel();
        });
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
        [&] { benchmark::DoNotOptimize(TheFloor().Run(*w.customer, w.panel.Person)); });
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
