#pragma once
// Fitting the columns of a report's tables to the texts they print, in the
// fonts they print in. The body's layouts that have one auto-width cell (the
// text column that gives way) make up the tables; the other cells of those
// layouts line up from the page's left edge (the cells before the text
// column) and from its right edge (the cells after it), so a column is the
// cells of all layouts at the same place counted from that side. A column
// whose heading or widest value does not fit widens, never below the width
// its layouts define; the text column takes what is left of the page and
// wraps its texts when they do not fit. When the page cannot hold the
// widened columns beside the text column's longest word, headings and other
// texts wrap at their blanks; amounts never wrap. As a last resort the
// table's font steps down a point at a time until its columns fit.

#include "kursvang/print/section_report.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kursvang::print {

/// One body row to fit: its layout and its cell texts (with their inline codes).
struct FitRow {
    const TSectionDef* Def = nullptr;
    const std::vector<std::string>* Texts = nullptr;
};

/// The width of a text in a font, in cm.
using TextMeasure = std::function<double(const PrintFont& font, const std::string& text)>;

/// The fitted layouts of `rows` on a printable width of `available` cm. A
/// layout without exactly one auto-width cell, or with hidden cells, is not
/// in the result: it prints as defined.
std::map<const TSectionDef*, FittedLayout> FitColumns(const std::vector<FitRow>& rows, double available,
                                                      const TextMeasure& measure);

/// `visit` for each part of `text` between `separator`s, without its outer
/// blanks, that is not empty: the lines of a cell text, the words of a line.
template <class Visit>
void ForEachTrimmedPart(std::string_view text, char separator, Visit&& visit) {
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        std::string_view part =
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        while (!part.empty() && static_cast<unsigned char>(part.front()) <= ' ')
            part.remove_prefix(1);
        while (!part.empty() && static_cast<unsigned char>(part.back()) <= ' ')
            part.remove_suffix(1);
        if (!part.empty())
            visit(part);
        if (at == std::string_view::npos)
            return;
        start = at + 1;
    }
}

/// The text a cell prints without the inline codes, and whether a bold code
/// turns any of it bold.
struct PlainCellText {
    std::string Text;
    bool Bold = false;
};
PlainCellText PlainTextOfCell(const std::string& text);

} // namespace kursvang::print
