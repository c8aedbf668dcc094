#pragma once
// The plain fitting of a report's table columns to their texts, for the
// reports floor. The body's layouts with one text column make up the table;
// the other cells line up from the page's left edge (before the text column)
// and from its right edge (after it). Each column is as wide as its widest
// text with its margins, never narrower than its layouts define it, and the
// text column takes what the page leaves. When the page cannot hold that, the
// columns give way together towards their widest words (amounts keep their
// width), and when even those do not fit the table's font steps down a point.
// A layout of one cell spans the page. Widths are in cm.

#include "kursvang/print/column_fit.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kursvang::bench {

/// One layout of a report's body as the floor fits it, recorded once from the layout.
struct FitFloorLayout {
    std::vector<double> widths;  // as the layout defines them
    std::vector<double> margins; // left and right margins together, with the fit's slack
    std::vector<bool> amounts;   // amounts never wrap: their widest word is their widest text
    std::vector<bool> wraps;     // as the layout defines them
    std::vector<int> sizes;      // font sizes as the layout defines them
    /// The text column; -1 when the layout prints as defined.
    int autoCell = -1;
};

/// How a fitted layout prints: a width and whether it wraps per cell, and the font's step down.
struct FitFloorResult {
    std::vector<double> widths;
    std::vector<bool> wraps;
    int step = 0;
};

constexpr double kFitFloorTiny = 1e-9;
/// The table's font steps down no further than this, in points.
constexpr int kFitFloorLeastFont = 4;

/// The widest line (`need`) and widest word (`least`) of each cell of one layout over its rows.
/// `texts(row, cell)` gives a row's cell text and whether it is bold; `measure(cell, bold, step, text)` its
/// width in cm.
template <class Texts, class Measure>
void MeasureLayout(const FitFloorLayout& layout, const std::vector<int>& rows, char lineBreak, int step,
                   Texts&& texts, Measure&& measure, std::vector<double>& need, std::vector<double>& least) {
    const std::size_t cells = layout.widths.size();
    need.assign(cells, 0);
    least.assign(cells, 0);
    for (int row : rows)
        for (std::size_t j = 0; j < cells; ++j) {
            const auto [text, bold] = texts(row, j);
            print::ForEachTrimmedPart(text, lineBreak, [&](std::string_view line) {
                need[j] = std::max(need[j], measure(j, bold, step, line) + layout.margins[j]);
                if (!layout.amounts[j])
                    print::ForEachTrimmedPart(line, ' ', [&](std::string_view word) {
                        least[j] = std::max(least[j], measure(j, bold, step, word) + layout.margins[j]);
                    });
            });
        }
    for (std::size_t j = 0; j < cells; ++j)
        if (layout.amounts[j])
            least[j] = need[j];
}

/// Fits the report's layouts on `available` cm. `rowsOf[i]` are the body rows of `layouts[i]`;
/// `texts(layout, row, cell)` and `measure(layout, cell, bold, step, text)` as for MeasureLayout.
template <class Texts, class Measure>
std::vector<FitFloorResult> FitReportColumns(const std::vector<FitFloorLayout>& layouts,
                                             const std::vector<std::vector<int>>& rowsOf, double available,
                                             char lineBreak, Texts&& texts, Measure&& measure) {
    std::vector<FitFloorResult> out(layouts.size());
    std::vector<std::size_t> table;
    std::vector<double> need, least;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const FitFloorLayout& l = layouts[i];
        if (l.autoCell < 0 || rowsOf[i].empty())
            continue;
        if (l.widths.size() > 1) {
            table.push_back(i);
            continue;
        }
        MeasureLayout(
            l, rowsOf[i], lineBreak, 0, [&](int row, std::size_t cell) { return texts(i, row, cell); },
            [&](std::size_t cell, bool bold, int step, std::string_view text) {
                return measure(i, cell, bold, step, text);
            },
            need, least);
        out[i].widths = {available};
        out[i].wraps = {l.wraps[0] || need[0] > available + kFitFloorTiny};
    }
    if (table.empty())
        return out;

    int largestFont = 1;
    for (std::size_t i : table)
        for (int size : layouts[i].sizes)
            largestFont = std::max(largestFont, size);
    struct Column {
        double part = 0, need = 0, least = 0;
    };
    std::vector<std::vector<double>> needs(table.size()), leasts(table.size());
    for (int step = 0;; ++step) {
        std::map<std::pair<int, std::size_t>, Column> columns;
        auto keyOf = [&](std::size_t i, std::size_t j) {
            const auto autoCell = static_cast<std::size_t>(layouts[i].autoCell);
            return j < autoCell ? std::pair<int, std::size_t>{0, j}
                                : std::pair<int, std::size_t>{1, layouts[i].widths.size() - 1 - j};
        };
        for (std::size_t n = 0; n < table.size(); ++n) {
            const std::size_t i = table[n];
            MeasureLayout(
                layouts[i], rowsOf[i], lineBreak, step,
                [&](int row, std::size_t cell) { return texts(i, row, cell); },
                [&](std::size_t cell, bool bold, int s, std::string_view text) {
                    return measure(i, cell, bold, s, text);
                },
                needs[n], leasts[n]);
            for (std::size_t j = 0; j < layouts[i].widths.size(); ++j) {
                if (static_cast<int>(j) == layouts[i].autoCell)
                    continue;
                Column& c = columns[keyOf(i, j)];
                c.part = std::max(c.part, layouts[i].widths[j]);
                c.need = std::max(c.need, needs[n][j]);
                c.least = std::max(c.least, leasts[n][j]);
            }
        }
        for (auto& [key, c] : columns) {
            c.need = std::max(c.need, c.part);
            c.least = std::max(c.least, c.part);
        }
        // What each layout's text column gets is linear in how far the other columns give way (0: their
        // widest words, 1: their widest texts); the text column must keep its widest word.
        double give = 1;
        bool anyShort = false;
        for (std::size_t n = 0; n < table.size(); ++n) {
            const std::size_t i = table[n];
            double leastSum = 0, spread = 0;
            for (std::size_t j = 0; j < layouts[i].widths.size(); ++j)
                if (static_cast<int>(j) != layouts[i].autoCell) {
                    const Column& c = columns[keyOf(i, j)];
                    leastSum += c.least;
                    spread += c.need - c.least;
                }
            const double room = available - leastSum -
                                leasts[n][static_cast<std::size_t>(layouts[i].autoCell)] + kFitFloorTiny;
            if (room < 0)
                anyShort = true;
            if (spread > 0)
                give = std::min(give, room / spread);
        }
        if (anyShort && largestFont - step > kFitFloorLeastFont)
            continue;
        give = std::clamp(give, 0.0, 1.0);
        for (std::size_t n = 0; n < table.size(); ++n) {
            const std::size_t i = table[n];
            const FitFloorLayout& l = layouts[i];
            FitFloorResult& r = out[i];
            r.step = step;
            double used = 0;
            for (std::size_t j = 0; j < l.widths.size(); ++j)
                if (static_cast<int>(j) != l.autoCell) {
                    const Column& c = columns[keyOf(i, j)];
                    used += c.least + give * (c.need - c.least);
                }
            for (std::size_t j = 0; j < l.widths.size(); ++j) {
                const Column* c = static_cast<int>(j) == l.autoCell ? nullptr : &columns[keyOf(i, j)];
                const double width =
                    c ? c->least + give * (c->need - c->least) : std::max(available - used, leasts[n][j]);
                r.widths.push_back(width);
                r.wraps.push_back(l.wraps[j] || needs[n][j] > width + kFitFloorTiny);
            }
        }
        return out;
    }
}

} // namespace kursvang::bench
