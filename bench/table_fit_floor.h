#pragma once
// The plain fitting of a table's columns to its texts and of its rows to
// their heights, for floors beside the table manager: what a cell gives up
// around its text (margins, indents, buttons) is recorded once per kind of
// line from the table, the columns' properties once; the texts are measured
// with the table's own font metrics.

#include "kursvang/ui/tables/table_manager.h"
#include "kursvang/ui/tables/table_model.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kursvang::bench {

// One kind of line as the table lays it out.
struct FloorLineKind {
    std::vector<const TCellDef*> defs;
    std::vector<int> insets; // left and right together, per cell
    int height = 0;          // the line definition's least height
};

// The kind of line of `row` of the table.
inline FloorLineKind RecordLineKind(const TTableManager& tm, int row) {
    FloorLineKind kind;
    const TLine& line = tm.Line(row);
    kind.height = line.LineDef->Height;
    for (std::size_t c = 0; c < line.Cells.size(); ++c) {
        kind.defs.push_back(line.Cells[c].Def);
        const TTextInsets in = tm.TextInsets(row, static_cast<int>(c));
        kind.insets.push_back(in.Left + in.Right);
    }
    return kind;
}

inline std::vector<TColProperty> ColumnsOf(const TTableManager& tm) {
    std::vector<TColProperty> cols;
    for (int c = 0; c < tm.ColCount(); ++c)
        cols.push_back(tm.ColProperty(c));
    return cols;
}

// Widens column `c` of `textWidths` to `shown`, a text a line of `kind`
// shows there (a check box shows none).
inline void WidenToText(const FloorLineKind& kind, std::size_t c, const std::string& shown,
                        TTextMeasurer& measurer, std::vector<int>& textWidths) {
    const TCellDef& def = *kind.defs[c];
    if (shown.empty() || def.CellType() == csCheckBox)
        return;
    textWidths[c] =
        std::max(textWidths[c], kind.insets[c] + 1 + measurer.TextWidth(shown, def.Font, def.WordWrap == 1));
}

// Widens `textWidths` to the texts a line shows (`shown`, one per cell).
inline void WidenToTexts(const FloorLineKind& kind, const std::string* shown, TTextMeasurer& measurer,
                         std::vector<int>& textWidths) {
    const std::size_t cols = std::min(kind.defs.size(), textWidths.size());
    for (std::size_t c = 0; c < cols; ++c)
        WidenToText(kind, c, shown[c], measurer, textWidths);
}

// A fixed column grows to its texts; a stretching one takes its share of the
// rest of `client`, never less than its texts need.
inline std::vector<int> FittedColumnWidths(const std::vector<TColProperty>& cols, int client,
                                           const std::vector<int>& textWidths) {
    int fixedSum = 0, weightSum = 0;
    for (std::size_t c = 0; c < cols.size(); ++c)
        if (!cols[c].Hidden)
            (cols[c].Fixed ? fixedSum : weightSum) +=
                cols[c].Fixed ? std::max(cols[c].Width, textWidths[c]) : cols[c].Width;
    weightSum = std::max(weightSum, 1);
    std::vector<int> widths;
    for (std::size_t c = 0; c < cols.size(); ++c) {
        const TColProperty& p = cols[c];
        if (p.Hidden)
            widths.push_back(p.Width);
        else if (p.Fixed)
            widths.push_back(std::max(p.Width, textWidths[c]));
        else
            widths.push_back(std::max(
                {static_cast<int>(static_cast<long long>(client - fixedSum - 1) * p.Width / weightSum),
                 p.MinWidth, textWidths[c], 1}));
    }
    return widths;
}

// A line's height in the fitted `widths`: its least height, or its tallest
// wrapped text.
inline int FloorRowHeight(const FloorLineKind& kind, const std::string* texts, const std::vector<int>& widths,
                          TTextMeasurer& measurer) {
    int height = kind.height;
    for (std::size_t c = 0; c < kind.defs.size(); ++c) {
        const TCellDef& def = *kind.defs[c];
        if (def.WordWrap != 1)
            continue;
        const int width = std::max((c < widths.size() ? widths[c] : 0) - kind.insets[c] - 1, 1);
        height = std::max(height, measurer.TextHeight(texts[c], def.Font, width, def.Alignment, true) + 5);
    }
    return height;
}

// The floor's column widths and sum of row heights against the table's.
inline bool SameLayout(const TTableManager& tm, const std::vector<int>& widths, long heights) {
    long total = 0;
    for (int r = 0; r < tm.LineCount(); ++r)
        total += tm.Line(r).Height;
    if (static_cast<int>(widths.size()) != tm.ColCount())
        return false;
    for (int c = 0; c < tm.ColCount(); ++c)
        if (tm.ColProperty(c).ActualWidth != widths[static_cast<std::size_t>(c)])
            return false;
    return total == heights;
}

} // namespace kursvang::bench
