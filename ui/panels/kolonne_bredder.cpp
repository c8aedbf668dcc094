#include "kursvang/ui/panels/kolonne_bredder.h"

#include "kursvang/ui/tables/table_manager.h"
#include "kursvang/ui/tables/table_model.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <algorithm>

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

} // namespace

int CellTextWidth(const TTableManager& manager, int row, int col) {
    const TLine& line = manager.Line(row);
    const TCell& cell = line.Cells.at(static_cast<std::size_t>(col));
    const TCellDef& def = *cell.Def;
    if (def.CellType() == csCheckBox)
        return 0;
    const QString text = QString::fromStdString(manager.GetCellText(cell));
    const QFontMetrics fm(TableFont(def.Font));
    // Where the painting starts the text (see the cell delegate).
    int indent = def.LeftMargin + def.RightMargin;
    if (col == 0 && manager.IsParentLine(row))
        indent += (manager.AutoIndent ? tg::kIndentPerLevel * line.Level : 0) + tg::kExpandTextOffset;
    else if (col == 0 && line.Level > 0 && manager.AutoIndentContent)
        indent += tg::kIndentPerLevel * line.Level + 2;
    const int gridLine = 1;
    return indent + widestPiece(text, fm, def.WordWrap == 1) + gridLine;
}

std::vector<int> KolonneBredderTilTekst(const TTableManager& manager, const std::vector<int>& designed) {
    std::vector<int> widths = designed;
    for (int row = 0; row < manager.LineCount(); ++row) {
        const int cols =
            std::min(static_cast<int>(widths.size()), static_cast<int>(manager.Line(row).Cells.size()));
        for (int col = 0; col < cols; ++col)
            widths[static_cast<std::size_t>(col)] =
                std::max(widths[static_cast<std::size_t>(col)], CellTextWidth(manager, row, col));
    }
    return widths;
}

} // namespace kursvang
