#include "kursvang/ui/panels/kolonne_bredder.h"

#include "kursvang/ui/tables/table_manager.h"
#include "kursvang/ui/tables/table_model.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace kursvang {

namespace {

namespace tg = table_geometry;

// The widest piece of `text` the font cannot break: the whole text unless it
// wraps, else the stretches between line-break chances, trailing spaces left out.
int widestPiece(const QString& text, const QFontMetrics& fm, bool wraps) {
    if (!wraps)
        return fm.horizontalAdvance(text);
    int widest = 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
        widest = std::max(widest, fm.horizontalAdvance(text.mid(start, end - start).trimmed()));
        start = end;
    }
    return widest;
}

// Where the painting starts the text of a cell (see the cell delegate), plus
// the grid line after it.
int indentOf(const TTableManager& manager, const TLine& line, const TCellDef& def, int row, int col) {
    int indent = def.LeftMargin + def.RightMargin;
    if (col == 0 && manager.IsParentLine(row))
        indent += (manager.AutoIndent ? tg::kIndentPerLevel * line.Level : 0) + tg::kExpandTextOffset;
    else if (col == 0 && line.Level > 0 && manager.AutoIndentContent)
        indent += tg::kIndentPerLevel * line.Level + 2;
    const int gridLine = 1;
    return indent + gridLine;
}

// The text widths of one cell definition's font and wrapping. A table shows
// the same dates, amounts and codes on row after row, and a definition is
// shared by a whole column, so each text is measured once per call.
class PieceWidths {
public:
    int Of(const TCellDef& def, const std::string& text) {
        Measured& m = measuredFor(def);
        if (const auto it = m.widths.find(text); it != m.widths.end())
            return it->second;
        const int width = widestPiece(QString::fromStdString(text), m.metrics, def.WordWrap == 1);
        m.widths.emplace(text, width);
        return width;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct Measured {
        QFontMetrics metrics;
        std::unordered_map<std::string, int, Hash, std::equal_to<>> widths;
    };

    Measured& measuredFor(const TCellDef& def) {
        auto it = byDef_.find(&def);
        if (it == byDef_.end())
            it = byDef_.emplace(&def, Measured{QFontMetrics(TableFont(def.Font)), {}}).first;
        return it->second;
    }

    std::unordered_map<const TCellDef*, Measured> byDef_;
};

int cellTextWidth(const TTableManager& manager, int row, int col, PieceWidths& pieces) {
    const TLine& line = manager.Line(row);
    const TCell& cell = line.Cells.at(static_cast<std::size_t>(col));
    const TCellDef& def = *cell.Def;
    if (def.CellType() == csCheckBox)
        return 0;
    return indentOf(manager, line, def, row, col) + pieces.Of(def, manager.GetCellText(cell));
}

} // namespace

int CellTextWidth(const TTableManager& manager, int row, int col) {
    PieceWidths pieces;
    return cellTextWidth(manager, row, col, pieces);
}

std::vector<int> KolonneBredderTilTekst(const TTableManager& manager, const std::vector<int>& designed) {
    std::vector<int> widths = designed;
    PieceWidths pieces;
    for (int row = 0; row < manager.LineCount(); ++row) {
        const int cols =
            std::min(static_cast<int>(widths.size()), static_cast<int>(manager.Line(row).Cells.size()));
        for (int col = 0; col < cols; ++col)
            widths[static_cast<std::size_t>(col)] =
                std::max(widths[static_cast<std::size_t>(col)], cellTextWidth(manager, row, col, pieces));
    }
    return widths;
}

} // namespace kursvang
