#pragma once
// Column widths that fit the texts of a securities table. The designed widths
// assume a narrower font than the one the table is drawn with, so codes,
// amounts and headings would be cut; each column keeps its designed width
// where its texts fit and grows where one would not.

#include <string>
#include <vector>

namespace kursvang {

class TCell;
class TTableManager;

// The width a cell of `manager` needs to show its longest unbreakable piece
// of text (a wrapping cell may break at spaces and hyphens; its row grows),
// with the indent and button of its place and the grid line.
int CellTextWidth(const TTableManager& manager, int row, int col);

// The widths of `designed` (one per column, pixels), each raised to what
// every line's cell of that column needs: headings, folded lines and hidden
// columns included, so folding changes nothing.
std::vector<int> KolonneBredderTilTekst(const TTableManager& manager, const std::vector<int>& designed);

} // namespace kursvang
