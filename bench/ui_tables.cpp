// The table manager on the large customer (500 shares x 200 movements shared
// by two persons: about 50,500 lines for one person), shown in an offscreen
// view with real font metrics. Every step is timed beside a floor that does
// the same essential work on the same data, in turn, for at least two seconds
// of steps; the output's "ratio" is the median step over the median floor
// (goal: 3 or less). The floors' buffers are kept across iterations.
//
// Steps and their floors:
// - Build: filter and date-sort one person's movements and bind the lines.
//   Floor: the same rows, and one record per line: a security line with the
//   two texts the work formats, a movement line with its seven cells bound to
//   the row's fields (the work binds them, it does not format them).
// - Layout: column widths and every row height. Floor: the row heights from
//   the same texts in the same widths with the same font metrics, each
//   distinct text measured once and its height kept, as the table keeps it.
// - CollapseAll, and UnfoldEveryTenth share. Floor: hide (show) the same rows
//   in a bare QTableView of the same size, updates suspended once.
// - RebuildOtherPerson: build and lay out for the other person. Floor: the
//   build floor, the texts fitted as the table fits them (each movement
//   column by its least and greatest value), the columns fitted to them and
//   the row heights (RebuildFloor below; checked once against the table's
//   layout).

#include "bench_qt_app.h"
#include "bench_support.h"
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
#include "table_fit_floor.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QTableView>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <unordered_map>

using namespace kursvang;

namespace {

QApplication& App() {
    return bench::OffscreenApp("bench_tables");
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

// The floor's lines: one plain record per line of the table, in a buffer kept
// from the last time. A security line keeps the texts the work formats for it;
// a movement line points at the seven fields its cells are bound to.
struct FloorLine {
    int level = 0;
    const void* data = nullptr;
    std::string heading; // security lines: code and name
    std::string holding; // security lines: the formatted holding
    std::array<const void*, 7> bound{};
};

void FloorLines(std::vector<TDemoSecurityRow>& rows, std::vector<FloorLine>& lines) {
    lines.clear();
    lines.push_back({0, nullptr, "Fondskode og dato", {}, {}});
    for (auto& s : rows) {
        lines.push_back({0, &s, s.Fondskode + "  " + s.Navn, FormatCellNumber(s.Beholdning, 2, true), {}});
        for (auto& m : s.Movements)
            lines.push_back(
                {1, &m, {}, {}, {&m.Dato, &m.PostType, &m.Antal, &m.Kurs, &m.Beloeb, &m.Procent, &m.Medtag}});
    }
}

void FloorBuild(const TKunde& k, TPersonNavn person, std::vector<TDemoSecurityRow>& rows,
                std::vector<FloorLine>& lines) {
    rows = RowsFor(k, person);
    FloorLines(rows, lines);
}

// A bare model of the same size for the folding floors.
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

double Ms(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs `prepare` untimed, then times `step` and, after `prepareFloor`, `floor`,
// three times; reports the step's time and the ratio of the medians.
void StepBesideFloor(benchmark::State& state, int lines, const std::function<void()>& prepare,
                     const std::function<void()>& step, const std::function<void()>& prepareFloor,
                     const std::function<void()>& floor) {
    std::vector<double> steps, floors;
    for (auto _ : state) {
        prepare();
        const double ms = Ms(step);
        state.SetIterationTime(ms / 1000);
        steps.push_back(ms);
        prepareFloor();
        floors.push_back(Ms(floor));
    }
    state.counters["lines"] = lines;
    state.counters["floor_ms"] = Median(floors);
    state.counters["ratio"] = Median(steps) / std::max(Median(floors), 1e-6);
}

// The layout's floor: the row heights from the same strings in the same
// widths, fonts and flags, each distinct string of a width measured once and
// its height kept (as the table's measurer keeps it) in a map reused across
// iterations.
class MeasureFloor {
public:
    explicit MeasureFloor(const Table& t) {
        namespace tg = table_geometry;
        const std::vector<int> widths = t.tm.ComputeColumnWidths(t.view.ClientWidth());
        for (int r = 0; r < t.tm.LineCount(); ++r) {
            const TLine& line = t.tm.Line(r);
            const bool parent = t.tm.IsParentLine(r);
            rows_.push_back({line.LineDef->Height, cells_.size()});
            for (std::size_t c = 0; c < line.Cells.size(); ++c) {
                const TCellDef& def = *line.Cells[c].Def;
                if (def.WordWrap != 1)
                    continue;
                int indent = def.LeftMargin + def.RightMargin;
                if (c == 0 && parent)
                    indent += tg::kIndentPerLevel * line.Level + tg::kExpandButton;
                const int width = std::max((c < widths.size() ? widths[c] : 0) - indent - 1, 1);
                const int flags = (def.Alignment == caRight    ? Qt::AlignRight
                                   : def.Alignment == caCenter ? Qt::AlignHCenter
                                                               : Qt::AlignLeft) |
                                  Qt::TextExpandTabs | Qt::TextWordWrap;
                cells_.push_back(
                    {t.tm.GetCellText(line.Cells[c]), groupOf(TableFont(def.Font), width, flags)});
            }
        }
        rows_.push_back({0, cells_.size()});
    }
    void Run() {
        long total = 0;
        for (std::size_t r = 0; r + 1 < rows_.size(); ++r) {
            int height = rows_[r].base;
            for (std::size_t c = rows_[r].first; c < rows_[r + 1].first; ++c) {
                Group& g = groups_[cells_[c].group];
                const std::string& text = cells_[c].text;
                int h = g.metrics.height();
                if (!text.empty()) {
                    auto it = g.heights.find(text);
                    if (it == g.heights.end())
                        it = g.heights
                                 .emplace(text, g.metrics
                                                    .boundingRect(QRect(0, 0, g.width, 1 << 20), g.flags,
                                                                  QString::fromStdString(text))
                                                    .height())
                                 .first;
                    h = it->second;
                }
                height = std::max(height, h + 5);
            }
            total += height;
        }
        benchmark::DoNotOptimize(total);
    }

private:
    struct Group {
        QFont font;
        QFontMetrics metrics;
        int width;
        int flags;
        std::unordered_map<std::string, int> heights;
    };
    struct Cell {
        std::string text;
        std::size_t group;
    };
    struct Row {
        int base;
        std::size_t first;
    };
    std::size_t groupOf(const QFont& font, int width, int flags) {
        for (std::size_t g = 0; g < groups_.size(); ++g)
            if (groups_[g].width == width && groups_[g].flags == flags && groups_[g].font == font)
                return g;
        groups_.push_back({font, QFontMetrics(font), width, flags, {}});
        return groups_.size() - 1;
    }
    std::vector<Group> groups_;
    std::vector<Cell> cells_;
    std::vector<Row> rows_;
};

// The rebuild's floor: the build floor, then the lines' texts formatted as
// the table formats them (the same number and date formatting; of a movement
// column's numbers, dates and truth values only the least and the greatest,
// as the table fits them), each column
// fitted to its widest text and every row's height taken from its texts in the
// fitted widths, each distinct text measured once (the measures kept across
// iterations, as the table's measurer keeps them). What a cell gives up
// around its text (margins, indents, buttons) is recorded once per kind of
// line from the table; so are the header's texts.
class RebuildFloor {
public:
    explicit RebuildFloor(const Table& t)
        : client_(t.view.ClientWidth())
        , cols_(bench::ColumnsOf(t.tm)) {
        for (int r = 0; r < t.tm.LineCount(); ++r) {
            const TLine& line = t.tm.Line(r);
            bench::FloorLineKind& kind =
                kinds_[kindOf(line.Level, r == 0 ? nullptr : &line, t.tm.IsParentLine(r))];
            if (!kind.defs.empty())
                continue;
            kind = bench::RecordLineKind(t.tm, r);
            if (r == 0)
                for (const TCell& cell : line.Cells)
                    header_.push_back(t.tm.GetCellText(cell));
        }
    }

    // The column widths and the sum of the row heights for `person`. The
    // movement lines' numbers, dates and truth values are fitted by their
    // least and greatest value per column, as the table fits them (the
    // choice's names and the dates without a value each on their own); where
    // the digits are not interchangeable or a wrapped text may break
    // elsewhere, every cell is formatted and measured.
    std::pair<std::vector<int>, long> Run(const TKunde& k, TPersonNavn person) {
        FloorBuild(k, person, rows_, lines_);
        const std::size_t cols = cols_.size();
        texts_.resize(lines_.size() * cols);
        shownTexts_.resize(lines_.size() * cols);
        std::vector<int> textWidths(cols, 0);
        Groups groups;
        const bench::FloorLineKind& movement = kinds_[3];
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const FloorLine& l = lines_[i];
            if (l.data != nullptr && l.level == 1) {
                const auto& m = *static_cast<const TDemoMovementRow*>(l.data);
                for (std::size_t c = 0; c < kMovementCells; ++c)
                    if (regular(m, c))
                        groups[c].Join(valueOf(m, c));
                    else
                        widen(movement, c, text(m, c, *movement.defs[c]), textWidths);
                widen(movement, 1, choiceName(m, *movement.defs[1]), textWidths);
                continue;
            }
            const bool parent = i + 1 < lines_.size() && lines_[i + 1].level > l.level;
            const bench::FloorLineKind& kind = kinds_[kindOf(l.level, l.data, parent)];
            formatLine(l, kind, &texts_[i * cols], &shownTexts_[i * cols]);
            bench::WidenToTexts(kind, &shownTexts_[i * cols], measurer_, textWidths);
        }
        for (std::size_t c = 0; c < kMovementCells; ++c) {
            const TCellDef& def = *movement.defs[c];
            for (const std::string& t : groups[c].Texts(c, def)) {
                if (!measurer_.DigitsInterchangeable(t, def.Font))
                    return RunCellByCell(k, person);
                if (c != 1)
                    widen(movement, c, t, textWidths);
            }
        }
        const std::vector<int> widths = bench::FittedColumnWidths(cols_, client_, textWidths);
        std::array<int, kMovementCells> groupHeights{};
        for (std::size_t c = 0; c < kMovementCells; ++c)
            groupHeights[c] = groupHeight(groups[c], c, movement, widths);
        long total = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const FloorLine& l = lines_[i];
            if (l.data != nullptr && l.level == 1) {
                const auto& m = *static_cast<const TDemoMovementRow*>(l.data);
                int height = movement.height;
                for (std::size_t c = 0; c < kMovementCells; ++c) {
                    const TCellDef& def = *movement.defs[c];
                    if (def.WordWrap != 1)
                        continue;
                    if (groupHeights[c] >= 0 && regular(m, c)) {
                        height = std::max(height, groupHeights[c]);
                        continue;
                    }
                    const int width = std::max(widths[c] - movement.insets[c] - 1, 1);
                    height = std::max(
                        height,
                        measurer_.TextHeight(text(m, c, def), def.Font, width, def.Alignment, true) + 5);
                }
                total += height;
                continue;
            }
            const bool parent = i + 1 < lines_.size() && lines_[i + 1].level > l.level;
            total += bench::FloorRowHeight(kinds_[kindOf(l.level, l.data, parent)], &texts_[i * cols], widths,
                                           measurer_);
        }
        return {widths, total};
    }

    // The same fit with every movement cell formatted and measured on its own.
    std::pair<std::vector<int>, long> RunCellByCell(const TKunde& k, TPersonNavn person) {
        FloorBuild(k, person, rows_, lines_);
        const std::size_t cols = cols_.size();
        std::vector<int> textWidths(cols, 0);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const FloorLine& l = lines_[i];
            const bool parent = i + 1 < lines_.size() && lines_[i + 1].level > l.level;
            const bench::FloorLineKind& kind = kinds_[kindOf(l.level, l.data, parent)];
            formatLine(l, kind, &texts_[i * cols], &shownTexts_[i * cols]);
            bench::WidenToTexts(kind, &shownTexts_[i * cols], measurer_, textWidths);
        }
        const std::vector<int> widths = bench::FittedColumnWidths(cols_, client_, textWidths);
        long total = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const FloorLine& l = lines_[i];
            const bool parent = i + 1 < lines_.size() && lines_[i + 1].level > l.level;
            total += bench::FloorRowHeight(kinds_[kindOf(l.level, l.data, parent)], &texts_[i * cols], widths,
                                           measurer_);
        }
        return {widths, total};
    }

private:
    // The header, a security line (with or without movements under it) or a movement line.
    static std::size_t kindOf(int level, const void* data, bool parent) {
        return data == nullptr ? 0 : level == 1 ? 3 : parent ? 1 : 2;
    }
    static std::string formatted(double value, const TCellDef& def) {
        if (def.DataType == dtDate)
            return value <= 0 ? std::string("  -  -")
                              : FormatDateTimeStr(
                                    def.PictureMask().empty() ? "dd/mm/yyyy" : def.PictureMask(), value);
        return FormatCellNumber(value, def.DataType == dtDouble ? def.Decimals : 0, def.ThousandSeparator);
    }
    // Each cell's text (what its height is measured from) and the text it shows
    // (what its column is fitted to): a choice shows its value's name.
    void formatLine(const FloorLine& l, const bench::FloorLineKind& kind, std::string* text,
                    std::string* shown) const {
        const std::size_t cols = cols_.size();
        if (l.data == nullptr) {
            for (std::size_t c = 0; c < cols; ++c)
                text[c] = shown[c] = header_[c];
            return;
        }
        if (l.level == 0) {
            for (std::size_t c = 0; c < cols; ++c)
                text[c].clear();
            text[0] = l.heading;
            text[4] = l.holding;
            for (std::size_t c = 0; c < cols; ++c)
                shown[c] = text[c];
            return;
        }
        const auto& m = *static_cast<const TDemoMovementRow*>(l.data);
        const double numbers[] = {m.Dato, 0, m.Antal, m.Kurs, m.Beloeb, m.Procent};
        for (std::size_t c = 0; c < 6; ++c)
            if (c != 1)
                shown[c] = text[c] = formatted(numbers[c], *kind.defs[c]);
        const TCellDef& choice = *kind.defs[1];
        text[1] = FormatCellNumber(m.PostType, 0, choice.ThousandSeparator);
        shown[1].clear();
        for (const TDropDownValue& v : choice.DropDownValues)
            if (v.Value == m.PostType)
                shown[1] = v.Text;
        text[6] = m.Medtag ? "True" : "False";
        shown[6].clear();
    }

    static constexpr std::size_t kMovementCells = 7;

    // The least and the greatest value a movement column holds.
    struct Group {
        bool any = false;
        double least = 0, greatest = 0;
        void Join(double v) {
            if (!any) {
                any = true;
                least = greatest = v;
            } else if (v < least) {
                least = v;
            } else if (v > greatest) {
                greatest = v;
            }
        }
        std::vector<std::string> Texts(std::size_t c, const TCellDef& def) const {
            if (!any)
                return {};
            return {valueText(least, c, def), valueText(greatest, c, def)};
        }
    };
    using Groups = std::array<Group, kMovementCells>;

    static double valueOf(const TDemoMovementRow& m, std::size_t c) {
        const double values[] = {m.Dato,
                                 static_cast<double>(m.PostType),
                                 m.Antal,
                                 m.Kurs,
                                 m.Beloeb,
                                 m.Procent,
                                 m.Medtag ? 1.0 : 0.0};
        return values[c];
    }
    // A date without a value is a word, not digits: it is measured on its own.
    static bool regular(const TDemoMovementRow& m, std::size_t c) { return c != 0 || m.Dato > 0; }
    static std::string valueText(double v, std::size_t c, const TCellDef& def) {
        if (c == 6)
            return v != 0 ? "True" : "False";
        if (c == 1)
            return FormatCellNumber(v, 0, def.ThousandSeparator);
        return formatted(v, def);
    }
    static std::string text(const TDemoMovementRow& m, std::size_t c, const TCellDef& def) {
        return valueText(valueOf(m, c), c, def);
    }
    static std::string choiceName(const TDemoMovementRow& m, const TCellDef& choice) {
        for (const TDropDownValue& v : choice.DropDownValues)
            if (v.Value == m.PostType)
                return v.Text;
        return {};
    }
    void widen(const bench::FloorLineKind& kind, std::size_t c, const std::string& shown,
               std::vector<int>& textWidths) {
        bench::WidenToText(kind, c, shown, measurer_, textWidths);
    }
    // The height every value of a wrapped column's group takes, or -1 when a
    // text of it may break elsewhere in the fitted width.
    int groupHeight(const Group& g, std::size_t c, const bench::FloorLineKind& kind,
                    const std::vector<int>& widths) {
        const TCellDef& def = *kind.defs[c];
        if (def.WordWrap != 1 || !g.any)
            return -1;
        const int width = std::max(widths[c] - kind.insets[c] - 1, 1);
        int height = -1;
        for (const std::string& t : g.Texts(c, def)) {
            const int h = measurer_.TextHeight(t, def.Font, width, def.Alignment, true);
            if (h != measurer_.TextHeight(t, def.Font, 1 << 20, def.Alignment, true))
                return -1;
            height = std::max(height, h + 5);
        }
        return height;
    }

    int client_;
    std::vector<TColProperty> cols_;
    std::array<bench::FloorLineKind, 4> kinds_;
    std::vector<std::string> header_;
    TQtTextMeasurer measurer_;
    std::vector<TDemoSecurityRow> rows_;
    std::vector<FloorLine> lines_;
    std::vector<std::string> texts_, shownTexts_;
};

// Hiding and showing the same rows in a bare view.
struct FoldFloor {
    std::vector<int> levels; // of the rows below the header
    PlainModel model;
    QTableView view;
    explicit FoldFloor(const Table& t)
        : levels(Levels(t))
        , model(static_cast<int>(levels.size()), t.tm.ColCount()) {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(900, 600);
        view.setModel(&model);
        view.show();
    }
    static std::vector<int> Levels(const Table& t) {
        std::vector<int> l;
        for (int r = 1; r < t.tm.LineCount(); ++r)
            l.push_back(t.tm.Line(r).Level);
        return l;
    }
    void Set(bool collapsed, bool onlyEveryTenth) {
        view.setUpdatesEnabled(false);
        const int n = static_cast<int>(levels.size());
        int share = 0;
        bool open = false;
        for (int r = 0; r < n; ++r) {
            const int level = levels[static_cast<std::size_t>(r)];
            if (level == 0) {
                open = !onlyEveryTenth || share++ % 10 == 0;
                continue;
            }
            if (onlyEveryTenth && !open)
                continue;
            view.setRowHidden(r, collapsed);
        }
        view.setUpdatesEnabled(true);
    }
};

void BM_Build(benchmark::State& state) {
    Table t;
    std::vector<TDemoSecurityRow> rows;
    std::vector<FloorLine> lines;
    StepBesideFloor(
        state, 0, [] {}, [&] { t.Build(pPerson1); }, [] {},
        [&] { FloorBuild(*t.world.customer, pPerson1, rows, lines); });
    state.counters["lines"] = t.tm.LineCount();
}
BENCHMARK(BM_Build)->UseManualTime()->MinTime(bench::kMinSeconds)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& state) {
    Table t;
    t.Build(pPerson1);
    MeasureFloor floor(t);
    StepBesideFloor(
        state, t.tm.LineCount(), [] {}, [&] { t.tm.AdjustLayout(); }, [] {}, [&] { floor.Run(); });
}
BENCHMARK(BM_Layout)->UseManualTime()->MinTime(bench::kMinSeconds)->Unit(benchmark::kMillisecond);

void BM_CollapseAll(benchmark::State& state) {
    Table t;
    t.Build(pPerson1);
    t.tm.AdjustLayout();
    FoldFloor floor(t);
    StepBesideFloor(
        state, t.tm.LineCount(),
        [&] {
            for (int r = 1; r < t.tm.LineCount(); ++r)
                if (t.tm.Line(r).Level == 0)
                    t.tm.ExpandLine(r, true);
        },
        [&] { t.tm.CollapseAll(); }, [&] { floor.Set(false, false); }, [&] { floor.Set(true, false); });
}
BENCHMARK(BM_CollapseAll)->UseManualTime()->MinTime(bench::kMinSeconds)->Unit(benchmark::kMillisecond);

void BM_UnfoldEveryTenth(benchmark::State& state) {
    Table t;
    t.Build(pPerson1);
    t.tm.AdjustLayout();
    FoldFloor floor(t);
    StepBesideFloor(
        state, t.tm.LineCount(), [&] { t.tm.CollapseAll(); }, [&] { t.UnfoldEveryTenth(); },
        [&] { floor.Set(true, false); }, [&] { floor.Set(false, true); });
}
BENCHMARK(BM_UnfoldEveryTenth)->UseManualTime()->MinTime(bench::kMinSeconds)->Unit(benchmark::kMillisecond);

// Rebuilding for person 2 from person 1, each time, beside the floor.
void RebuildBesideFloor(benchmark::State& state, Table& t, RebuildFloor& floor) {
    StepBesideFloor(
        state, t.tm.LineCount(),
        [&] {
            t.Build(pPerson1);
            t.tm.AdjustLayout();
        },
        [&] {
            t.Build(pPerson2);
            t.tm.AdjustLayout();
        },
        [] {}, [&] { benchmark::DoNotOptimize(floor.Run(*t.world.customer, pPerson2)); });
}

void BM_RebuildOtherPerson(benchmark::State& state) {
    Table t;
    t.Build(pPerson2);
    t.tm.AdjustLayout();
    RebuildFloor floor(t); // the other person's kinds of line
    const auto [widths, heights] = floor.Run(*t.world.customer, pPerson2);
    if (!bench::SameLayout(t.tm, widths, heights)) {
        state.SkipWithError("the floor's column widths or row heights differ from the table's");
        return;
    }
    RebuildBesideFloor(state, t, floor);
}
BENCHMARK(BM_RebuildOtherPerson)->UseManualTime()->MinTime(bench::kMinSeconds)->Unit(benchmark::kMillisecond);

// For comparison: the same rebuild with every cell formatted and measured on
// its own (a measurer that never lets digits stand in for each other), as the
// table laid itself out before value groups.
void BM_RebuildOtherPersonCellByCell(benchmark::State& state) {
    struct EachOnItsOwn : TQtTextMeasurer {
        bool DigitsInterchangeable(const std::string&, const TCellFont&) override { return false; }
    } each;
    Table t;
    t.tm.SetTextMeasurer(&each);
    t.Build(pPerson2);
    t.tm.AdjustLayout();
    RebuildFloor floor(t);
    RebuildBesideFloor(state, t, floor);
}
BENCHMARK(BM_RebuildOtherPersonCellByCell)
    ->UseManualTime()
    ->MinTime(bench::kMinSeconds)
    ->Unit(benchmark::kMillisecond);

} // namespace
