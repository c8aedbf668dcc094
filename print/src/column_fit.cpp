#include "kursvang/print/column_fit.h"

#include "kursvang/foundation/kept_measures.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/table.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace kursvang::print {

namespace {

/// Measuring rounds to the printer's pixels and the text is drawn by another
/// device than the one it is measured on: a column is this much wider than
/// its widest text, in cm.
constexpr double kSlack = 0.02;
/// The table's font steps down no further than this, in points.
constexpr int kLeastFontSize = 4;
constexpr double kTiny = 1e-9;

/// Measures each text once per font: every font step measures the columns' texts again, and one word
/// stands in many texts.
class KeptMeasure {
public:
    explicit KeptMeasure(const TextMeasure& measureOnce)
        : measureOnce_(measureOnce) {}
    double operator()(const PrintFont& font, std::string_view text) {
        return kept_.Get(font, text, [&] { return measureOnce_(font, std::string(text)); });
    }

private:
    const TextMeasure& measureOnce_;
    KeptMeasures<PrintFont, double> kept_;
};

bool IsAmountCell(const TSectionDef& def, std::size_t cell) {
    return def.CellJusts[cell] == RightCell || def.CellJusts[cell] == DecimCell;
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

/// The distinct texts of one layout's cells over all its rows: a column's need is its widest text, so a
/// text repeated in row after row (a date, an amount, a heading) is measured once.
struct LayoutTexts {
    const TSectionDef* def = nullptr;
    std::size_t autoCell = 0;
    /// Per cell, its distinct plain texts and its distinct bold ones.
    std::vector<TextSet> plain, bold;
    std::size_t CellCount() const { return plain.size(); }
    /// Adds a cell's text as it stands in the row, with its inline codes.
    void Add(std::size_t cell, const std::string& text) {
        // Most cells hold no code: their text is what they print, and a text seen before costs no copy.
        if (text.find('#') == std::string::npos) {
            if (!plain[cell].contains(std::string_view(text)))
                plain[cell].insert(text);
            return;
        }
        PlainCellText p = PlainTextOfCell(text);
        (p.Bold ? bold : plain)[cell].insert(std::move(p.Text));
    }
};

/// What one layout's cells need at a font size: the widest line (`need`) and,
/// for texts that may wrap, the widest word (`least`), both with the margins.
struct Needs {
    std::vector<double> need, least;
};

Needs Measure(const LayoutTexts& layout, int fontStep, KeptMeasure& measure) {
    const TSectionDef& def = *layout.def;
    Needs out;
    for (std::size_t j = 0; j < layout.CellCount(); ++j) {
        const double margins = def.LeftMargins[j] + def.RightMargins[j] + kSlack;
        double need = 0, least = 0;
        PrintFont plain = def.Fonts[j];
        plain.Size = std::max(1, plain.Size - fontStep);
        PrintFont bold = plain;
        bold.Style |= fsBold;
        const bool amount = IsAmountCell(def, j);
        for (const bool isBold : {false, true}) {
            const PrintFont& font = isBold ? bold : plain;
            for (const std::string& text : (isBold ? layout.bold : layout.plain)[j]) {
                ForEachTrimmedPart(text, CellBreakChar, [&](std::string_view line) {
                    need = std::max(need, measure(font, line) + margins);
                    if (amount)
                        return;
                    ForEachTrimmedPart(line, ' ', [&](std::string_view word) {
                        least = std::max(least, measure(font, word) + margins);
                    });
                });
            }
        }
        out.need.push_back(need);
        out.least.push_back(IsAmountCell(def, j) ? need : least);
    }
    return out;
}

/// A column of the table: the cells at one place counted from the left (before
/// the text column) or from the right (after it).
using ColumnKey = std::pair<int, std::size_t>;

ColumnKey KeyOf(const LayoutTexts& layout, std::size_t cell) {
    if (cell < layout.autoCell)
        return {0, cell};
    return {1, layout.CellCount() - 1 - cell};
}

struct Column {
    double part = 0, need = 0, least = 0;
    /// The width between the least and the needed width: 0 gives the least, 1 the need.
    double At(double t) const { return least + t * (need - least); }
};

/// Fits the layouts that make up one table; a layout's text column takes what the others leave.
void FitTable(const std::vector<LayoutTexts>& layouts, double available, KeptMeasure& measure,
              std::map<const TSectionDef*, FittedLayout>& result) {
    if (layouts.empty())
        return;
    int largestFont = 1;
    for (const LayoutTexts& l : layouts)
        for (const PrintFont& f : l.def->Fonts)
            largestFont = std::max(largestFont, f.Size);

    for (int step = 0;; ++step) {
        std::vector<Needs> needs;
        std::map<ColumnKey, Column> columns;
        for (const LayoutTexts& l : layouts) {
            needs.push_back(Measure(l, step, measure));
            for (std::size_t j = 0; j < l.CellCount(); ++j) {
                if (j == l.autoCell)
                    continue;
                Column& c = columns[KeyOf(l, j)];
                c.part = std::max(c.part, l.def->Widths[j]);
                c.need = std::max({c.need, c.part, needs.back().need[j]});
                c.least = std::max({c.least, c.part, needs.back().least[j]});
            }
        }
        // Every column is at least as wide as its layouts define it (the same in each).
        for (auto& [key, c] : columns) {
            c.need = std::max(c.need, c.part);
            c.least = std::max(c.least, c.part);
        }
        auto rest = [&](std::size_t i, double t) {
            double used = 0;
            for (std::size_t j = 0; j < layouts[i].CellCount(); ++j)
                if (j != layouts[i].autoCell)
                    used += columns[KeyOf(layouts[i], j)].At(t);
            return available - used;
        };
        auto fits = [&](double t) {
            for (std::size_t i = 0; i < layouts.size(); ++i)
                if (rest(i, t) < needs[i].least[layouts[i].autoCell] - kTiny)
                    return false;
            return true;
        };
        double t = 1;
        const bool lastStep = largestFont - step <= kLeastFontSize;
        if (!fits(1)) {
            if (!fits(0) && !lastStep)
                continue;
            // The widest the wrapping columns may be while the text column keeps its longest word.
            double lo = 0, hi = 1;
            for (int k = 0; k < 40; ++k) {
                const double mid = (lo + hi) / 2;
                (fits(mid) ? lo : hi) = mid;
            }
            t = lo;
        }
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            const LayoutTexts& l = layouts[i];
            FittedLayout out;
            out.Fonts = l.def->Fonts;
            for (PrintFont& f : out.Fonts)
                f.Size = std::max(1, f.Size - step);
            for (std::size_t j = 0; j < l.CellCount(); ++j) {
                const double width =
                    j == l.autoCell ? std::max(rest(i, t), needs[i].least[j]) : columns[KeyOf(l, j)].At(t);
                out.Widths.push_back(width);
                out.Wraps.push_back(l.def->Wraps[j] || needs[i].need[j] > width + kTiny);
            }
            result[l.def] = std::move(out);
        }
        return;
    }
}

} // namespace

PlainCellText PlainTextOfCell(const std::string& text) {
    PlainCellText out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '#' || i + 1 >= text.size()) {
            out.Text += text[i];
            continue;
        }
        const char code = text[i + 1];
        if (code == 'C') {
            // A table code: its text comes later and is not measured.
            const std::size_t end = text.find("#c", i + 2);
            if (end != std::string::npos) {
                i = end + 1;
                continue;
            }
        }
        if (code == '#') {
            out.Text += '#';
        } else if (code == 'T') {
            out.Text += ' ';
        } else if (code == 'B') {
            out.Bold = true;
        } else if (std::strchr("bIiUuOo([", code) == nullptr) {
            out.Text += text[i];
            continue;
        }
        ++i;
    }
    return out;
}

std::map<const TSectionDef*, FittedLayout> FitColumns(const std::vector<FitRow>& rows, double available,
                                                      const TextMeasure& measureOnce) {
    KeptMeasure measure(measureOnce);
    std::vector<LayoutTexts> layouts;
    for (const FitRow& row : rows) {
        const TSectionDef& def = *row.Def;
        const auto autoCells = std::count(def.AutoWidth.begin(), def.AutoWidth.end(), true);
        if (autoCells != 1 || std::find(def.Hidden.begin(), def.Hidden.end(), true) != def.Hidden.end())
            continue;
        auto it =
            std::find_if(layouts.begin(), layouts.end(), [&](const LayoutTexts& l) { return l.def == &def; });
        if (it == layouts.end()) {
            LayoutTexts l;
            l.def = &def;
            l.autoCell = static_cast<std::size_t>(
                std::find(def.AutoWidth.begin(), def.AutoWidth.end(), true) - def.AutoWidth.begin());
            l.plain.resize(static_cast<std::size_t>(def.CellCount()));
            l.bold.resize(l.plain.size());
            layouts.push_back(std::move(l));
            it = layouts.end() - 1;
        }
        for (std::size_t j = 0; j < row.Texts->size() && j < it->CellCount(); ++j)
            it->Add(j, (*row.Texts)[j]);
    }

    // A layout of one cell spans the page (a title line) and is fitted on its own.
    std::map<const TSectionDef*, FittedLayout> result;
    std::vector<LayoutTexts> table;
    for (LayoutTexts& l : layouts) {
        if (l.CellCount() > 1) {
            table.push_back(std::move(l));
            continue;
        }
        FittedLayout& out = result[l.def];
        out.Fonts = l.def->Fonts;
        out.Widths = {available};
        out.Wraps = {l.def->Wraps[0] || Measure(l, 0, measure).need[0] > available + kTiny};
    }
    FitTable(table, available, measure, result);
    return result;
}

} // namespace kursvang::print
