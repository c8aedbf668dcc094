// The table manager on the large customer (500 shares x 200 movements shared
// by two persons: about 50,500 lines for one person), shown in an offscreen
// view with real font metrics. Each step sits beside a floor that does the
// same essential work on the same data:
//   build       - filter and date-sort the movements, bind the lines  | floor: filter, sort, format every
//   cell text layout      - column widths and every row height measured          | floor: measure the same
//   texts, same metrics collapse    - collapse all                                         | floor: mark the
//   same rows hidden in a list unfold      - unfold every tenth share                              | floor:
//   mark the same rows shown in a list rebuild     - the table again for the other person, laid out        |
//   floor: build floor + layout floor
// The ratio step/floor is read from the output; the goal is 3x or less.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/model_context.h"
#include "kursvang/ui/tables/cell_number.h"
#include "kursvang/ui/tables/demo_table.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_model.h"
#include "large_customer.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace kursvang;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_tables";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

struct World {
    World() {
        App();
        customer = bench::MakeLargeCustomer();
    }
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    std::unique_ptr<TKunde> customer;
};

World& TheWorld() {
    static World w;
    return w;
}

// The rows of one person: each share with its movements of that person, in date order.
std::vector<TDemoSecurityRow> RowsFor(const TKunde& k, TPersonNavn person) {
    std::vector<TDemoSecurityRow> rows;
    rows.reserve(static_cast<std::size_t>(k.Aktier().Count()));
    for (std::int32_t i = 0; i < k.Aktier().Count(); ++i) {
        const TAktie* a = k.GetAktie(i);
        TDemoSecurityRow row;
        row.Fondskode = a->Fondskode;
        row.Navn = a->Navn;
        for (std::int32_t m = 0; m < a->Bevaegelser().Count(); ++m) {
            const auto* b = a->Bevaegelser().ItemAs<const TBevagelseAktie>(m);
            if (!b->IsForPerson(person))
                continue;
            TDemoMovementRow r;
            r.Dato = b->Dato;
            r.PostType = b->PostType == ptKob ? 1 : 2;
            r.Antal = b->Antal;
            r.Kurs = b->Kurs;
            r.Beloeb = b->Antal * b->Kurs;
            row.Beholdning += b->Antal;
            row.Movements.push_back(r);
        }
        std::stable_sort(row.Movements.begin(), row.Movements.end(),
                         [](const auto& x, const auto& y) { return x.Dato < y.Dato; });
        rows.push_back(std::move(row));
    }
    return rows;
}

// The table in its view, built once per benchmark.
struct Table {
    World& world = TheWorld(); // the application before any widget
    TTableManager tm;
    TOvcTableEx view;
    std::vector<TDemoSecurityRow> rows;
    Table() {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(900, 600);
        view.SetTabMan(&tm);
        view.show();
        QApplication::processEvents();
        DefineDemoTable(tm);
    }
    ~Table() { view.SetTabMan(nullptr); }
    void Build(TPersonNavn person) {
        rows = RowsFor(*world.customer, person);
        tm.SetAllowRedraw(false);
        tm.ClearLines();
        AddDemoLines(tm, rows);
        tm.SetAllowRedraw(true);
    }
    void UnfoldEveryTenth() {
        int share = 0;
        for (int r = 1; r < tm.LineCount(); ++r)
            if (tm.Line(r).Level == 0 && share++ % 10 == 0)
                tm.ExpandLine(r, false);
    }
};

// The floor's cell texts: the same values formatted with the same routines.
std::vector<std::string> FloorTexts(const std::vector<TDemoSecurityRow>& rows) {
    std::vector<std::string> texts;
    for (const auto& s : rows) {
        texts.push_back(s.Fondskode);
        texts.push_back(s.Navn);
        texts.push_back(FormatCellNumber(s.Beholdning, 2, true));
        for (const auto& m : s.Movements) {
            texts.push_back(FormatDateTimeStr("dd/mm/yyyy", m.Dato));
            texts.push_back(m.PostType == 1 ? "Køb" : "Salg");
            texts.push_back(FormatCellNumber(m.Antal, 2, true));
            texts.push_back(FormatCellNumber(m.Kurs, 4, true));
            texts.push_back(FormatCellNumber(m.Beloeb, 0, true));
            texts.push_back(FormatCellNumber(m.Procent, 2, true));
        }
    }
    return texts;
}

void SetLines(benchmark::State& state, const Table& t) {
    state.counters["lines"] = t.tm.LineCount();
}

void BM_Build(benchmark::State& state) {
    TheWorld();
    Table t;
    for (auto _ : state)
        t.Build(pPerson1);
    SetLines(state, t);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_BuildFloor(benchmark::State& state) {
    for (auto _ : state) {
        auto rows = RowsFor(*TheWorld().customer, pPerson1);
        auto texts = FloorTexts(rows);
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_BuildFloor)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& state) {
    Table t;
    t.Build(pPerson1);
    for (auto _ : state)
        t.tm.AdjustLayout();
    SetLines(state, t);
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

void BM_LayoutFloor(benchmark::State& state) {
    Table t; // the same fonts and column widths
    t.Build(pPerson1);
    t.tm.AdjustLayout();
    std::vector<std::pair<std::string, int>> cells; // text and width it is measured in
    for (int r = 0; r < t.tm.LineCount(); ++r)
        for (std::size_t c = 0; c < t.tm.Line(r).Cells.size(); ++c)
            cells.emplace_back(t.tm.GetCellText(t.tm.Line(r).Cells[c]),
                               t.tm.ColProperty(static_cast<int>(c)).ActualWidth - 5);
    const QFontMetrics fm(TableFont(t.tm.FindCellDef("CELL_N").Font));
    for (auto _ : state) {
        long total = 0;
        for (const auto& [text, width] : cells)
            total += text.empty()
                         ? fm.height()
                         : fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs,
                                           QString::fromStdString(text))
                               .height();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_LayoutFloor)->Unit(benchmark::kMillisecond);

void BM_CollapseAll(benchmark::State& state) {
    Table t;
    t.Build(pPerson1);
    t.tm.AdjustLayout();
    for (auto _ : state) {
        state.PauseTiming();
        t.tm.ExpandLine(0, true); // everything shown again
        for (int r = 1; r < t.tm.LineCount(); ++r)
            if (t.tm.Line(r).Level == 0)
                t.tm.ExpandLine(r, true);
        state.ResumeTiming();
        t.tm.CollapseAll();
    }
    SetLines(state, t);
}
BENCHMARK(BM_CollapseAll)->Unit(benchmark::kMillisecond);

void BM_UnfoldEveryTenth(benchmark::State& state) {
    Table t;
    t.Build(pPerson1);
    t.tm.AdjustLayout();
    for (auto _ : state) {
        state.PauseTiming();
        t.tm.CollapseAll();
        state.ResumeTiming();
        t.UnfoldEveryTenth();
    }
    SetLines(state, t);
}
BENCHMARK(BM_UnfoldEveryTenth)->Unit(benchmark::kMillisecond);

// A bare model of the same size for the folding floor.
class PlainModel : public QAbstractTableModel {
public:
    PlainModel(int rows, int cols)
        : rows_(rows)
        , cols_(cols) {}
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return cols_; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int rows_, cols_;
};

// Folding's floor: the same rows hidden, then every tenth share's rows shown,
// in a plain QTableView of the same size (what hiding rows costs in Qt itself).
void BM_FoldFloor(benchmark::State& state) {
    Table t;
    t.Build(pPerson1);
    std::vector<int> levels;
    for (int r = 1; r < t.tm.LineCount(); ++r)
        levels.push_back(t.tm.Line(r).Level);
    PlainModel model(static_cast<int>(levels.size()), t.tm.ColCount());
    QTableView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(900, 600);
    view.setModel(&model);
    view.show();
    const int n = static_cast<int>(levels.size());
    for (auto _ : state) {
        view.setUpdatesEnabled(false); // one batch, as the table does it
        for (int r = 0; r < n; ++r)
            view.setRowHidden(r, levels[static_cast<std::size_t>(r)] > 0);
        int share = 0;
        for (int r = 0; r < n; ++r)
            if (levels[static_cast<std::size_t>(r)] == 0 && share++ % 10 == 0)
                for (int k = r + 1; k < n && levels[static_cast<std::size_t>(k)] > 0; ++k)
                    view.setRowHidden(k, false);
        view.setUpdatesEnabled(true);
    }
}
BENCHMARK(BM_FoldFloor)->Unit(benchmark::kMillisecond);

void BM_RebuildOtherPerson(benchmark::State& state) {
    Table t;
    t.Build(pPerson1);
    t.tm.AdjustLayout();
    bool second = true;
    for (auto _ : state) {
        t.Build(second ? pPerson2 : pPerson1);
        t.tm.AdjustLayout();
        second = !second;
    }
    SetLines(state, t);
}
BENCHMARK(BM_RebuildOtherPerson)->Unit(benchmark::kMillisecond);

} // namespace
