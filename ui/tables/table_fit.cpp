// The table's layout: the columns fitted to their texts and every row's
// height. A rebuilt table of tens of thousands of movements would format and
// measure every cell; the cells that show numbers, dates or truth values are
// fitted by value groups instead (see TTableManager::ValueGroup), and only the
// least and the greatest value of each group is formatted.

#include "cell_value_text.h"
#include "kursvang/ui/tables/table_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace kursvang {

namespace {

// Whether every date a picture formats has its digits in the same places for
// the same number of year digits: each day, month, hour, minute and second is
// written with two digits.
bool FixedDigitPicture(std::string_view picture) {
    for (std::size_t i = 0; i < picture.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(picture[i])));
        if (c == '"' || c == '\'') {
            const std::size_t end = picture.find(picture[i], i + 1);
            i = end == std::string_view::npos ? picture.size() : end + 1;
            continue;
        }
        std::size_t n = 1;
        while (i + n < picture.size() && std::tolower(static_cast<unsigned char>(picture[i + n])) == c)
            ++n;
        if (n == 1 && std::string_view("dmhns").find(c) != std::string_view::npos)
            return false;
        i += n;
    }
    return true;
}

// The value of a cell whose text is a number, a date or a truth value formatted
// from it, else false. Values formatted as words (not finite, no date) are
// left to be measured on their own.
bool RegularValue(const TCell& cell, TCellValue& v) {
    const TCellDef& def = *cell.Def;
    const TCellType type = def.CellType();
    if (type == csStatic || !cell.Data.HasData() || (type == csPicture && cell.ShowDefaultText))
        return false;
    v = cell.Data.Get();
    switch (def.DataType) {
    case dtLongInt:
        return std::holds_alternative<std::int32_t>(v);
    case dtDouble:
        if (const auto* d = std::get_if<double>(&v))
            return std::isfinite(*d);
        return std::holds_alternative<std::int32_t>(v);
    case dtBoolean:
        return std::holds_alternative<bool>(v);
    case dtDate:
        if (const auto* d = std::get_if<double>(&v))
            return *d > 0 && FixedDigitPicture(def.PictureMask().empty() ? "dd/mm/yyyy" : def.PictureMask());
        return false;
    default:
        return false;
    }
}

// a < b for two values of the same alternative.
bool Less(const TCellValue& a, const TCellValue& b) {
    return std::visit(
        [&b](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return false;
            else
                return x < std::get<T>(b);
        },
        a);
}

std::string TextOf(TCellValue v, const TCellDef& def) {
    return FormatCellValue(v, def);
}

// Wide enough for any text on one line.
constexpr int kOneLine = 1 << 20;

// A number is never broken over two lines: its width is that of its whole text.
bool NumberType(TDataType type) {
    return type == dtDouble || type == dtLongInt;
}

} // namespace

bool TTableManager::joinValueGroup(const TCell& cell, int col, int insets, std::vector<int>& lastGroupOfCol) {
    TCellValue v;
    if (!RegularValue(cell, v))
        return false;
    const auto matches = [&](const ValueGroup& g) {
        return g.Col == col && g.Def == cell.Def && g.Insets == insets && g.Kind == v.index();
    };
    int& hit = lastGroupOfCol[static_cast<std::size_t>(col)];
    if (hit < 0 || !matches(valueGroups_[static_cast<std::size_t>(hit)])) {
        const auto it = std::find_if(valueGroups_.begin(), valueGroups_.end(), matches);
        if (it == valueGroups_.end()) {
            valueGroups_.push_back({col, cell.Def, insets, v.index(), v, v, -1});
            hit = static_cast<int>(valueGroups_.size()) - 1;
        } else {
            hit = static_cast<int>(it - valueGroups_.begin());
        }
    }
    ValueGroup& g = valueGroups_[static_cast<std::size_t>(hit)];
    if (Less(v, g.Least))
        g.Least = v;
    else if (Less(g.Greatest, v))
        g.Greatest = v;
    cell.valueGroup_ = hit;
    return true;
}

bool TTableManager::fitColumns(TTextMeasurer& measurer, bool byGroups) {
    for (auto& p : colProps_)
        p.TextWidth = 0;
    valueGroups_.clear();
    std::vector<int> lastGroupOfCol(static_cast<std::size_t>(colCount_), -1);
    std::vector<MeasureAbove> above(static_cast<std::size_t>(colCount_));
    for (int r = 0; r < LineCount(); ++r) {
        const TLine& line = Line(r);
        const bool parent = IsParentLine(r);
        for (const TCell& cell : line.Cells)
            cell.valueGroup_ = -1;
        const int cols = std::min(colCount_, static_cast<int>(line.Cells.size()));
        for (int c = 0; c < cols; ++c) {
            const TCell& cell = line.Cells[static_cast<std::size_t>(c)];
            int width = 0;
            if (byGroups) {
                const TTextInsets in = textInsets(line, cell, c, parent);
                // A choice shows its entry's name and a check box no text: theirs
                // are measured as before; the group only gives their heights.
                if (joinValueGroup(cell, c, in.Left + in.Right, lastGroupOfCol)) {
                    if (cell.Def->CellType() == csComboBox)
                        width = cellTextWidth(line, cell, c, parent, measurer,
                                              &above[static_cast<std::size_t>(c)]);
                } else {
                    width =
                        cellTextWidth(line, cell, c, parent, measurer, &above[static_cast<std::size_t>(c)]);
                }
            } else {
                width = cellTextWidth(line, cell, c, parent, measurer, &above[static_cast<std::size_t>(c)]);
            }
            TColProperty& p = colProps_[static_cast<std::size_t>(c)];
            p.TextWidth = std::max(p.TextWidth, width);
        }
    }
    for (const ValueGroup& g : valueGroups_) {
        const TCellDef& def = *g.Def;
        for (const TCellValue* v : {&g.Least, &g.Greatest}) {
            const std::string text = TextOf(*v, def);
            if (!measurer.DigitsInterchangeable(text, def.Font))
                return false;
            if (text.empty() || def.CellType() == csComboBox || def.CellType() == csCheckBox)
                continue;
            TColProperty& p = colProps_[static_cast<std::size_t>(g.Col)];
            const bool wraps = def.WordWrap == 1 && !NumberType(def.DataType);
            p.TextWidth = std::max(p.TextWidth, g.Insets + 1 + measurer.TextWidth(text, def.Font, wraps));
        }
    }
    return true;
}

void TTableManager::FitTypedText(int row, int col, const std::string& text) {
    const TCell* cell = FindCell(row, col);
    if (!cell || !measurer_ || !table_ || col < 0 || col >= colCount_)
        return;
    const TTextInsets in = textInsets(Line(row), *cell, col, IsParentLine(row));
    // The line editor keeps a few pixels of its own on either side of its text.
    constexpr int kEditorMargins = 6;
    const int needed =
        in.Left + in.Right + 1 + kEditorMargins + measurer_->TextWidth(text, cell->Def->Font, false);
    // The columns fit the values held first, the typed text on top of them.
    if (textWidthsDirty_)
        AdjustLayout();
    TColProperty& p = colProps_[static_cast<std::size_t>(col)];
    if (needed <= p.ActualWidth)
        return;
    p.TextWidth = std::max(p.TextWidth, needed);
    AdjustLayout();
    // The next layout fits the columns to the values held again.
    textWidthsDirty_ = true;
}

void TTableManager::FitAfterEdit() {
    if (table_ && measurer_ && textWidthsDirty_ && allowRedraw_)
        AdjustLayout();
}

void TTableManager::fitColumnsToText(TTextMeasurer& measurer) {
    if (!fitColumns(measurer, true)) {
        fitColumns(measurer, false);
        valueGroups_.clear();
    }
    textWidthsDirty_ = false;
}

void TTableManager::measureValueGroups(const std::vector<int>& widths, TTextMeasurer& measurer) {
    for (ValueGroup& g : valueGroups_) {
        g.Height = -1;
        const TCellDef& def = *g.Def;
        if (def.WordWrap != 1)
            continue;
        const int col = static_cast<int>(widths.size()) > g.Col ? widths[static_cast<std::size_t>(g.Col)] : 0;
        const int width = std::max(col - g.Insets - 1, 1);
        int height = -1;
        for (const TCellValue* v : {&g.Least, &g.Greatest}) {
            const std::string text = TextOf(*v, def);
            const int h = measurer.TextHeight(text, def.Font, width, def.Alignment, true);
            // Wrapped, a text of the group may break elsewhere: each cell is measured then.
            if (h != measurer.TextHeight(text, def.Font, kOneLine, def.Alignment, true)) {
                height = -1;
                break;
            }
            height = std::max(height, h + 4 + 1);
        }
        g.Height = height;
    }
}

int TTableManager::rowHeight(int row, const std::vector<int>& colWidths, TTextMeasurer& measurer,
                             bool byGroups, std::vector<MeasureAbove>* above) const {
    const TLine& line = Line(row);
    const bool parent = IsParentLine(row);
    int height = line.LineDef->Height;
    for (std::size_t c = 0; c < line.Cells.size(); ++c) {
        const TCell& cell = line.Cells[c];
        const TCellDef& def = *cell.Def;
        if (def.WordWrap != 1)
            continue;
        if (byGroups && cell.valueGroup_ >= 0) {
            if (const int h = valueGroups_[static_cast<std::size_t>(cell.valueGroup_)].Height; h >= 0) {
                height = std::max(height, h);
                continue;
            }
        }
        const TTextInsets in = textInsets(line, cell, static_cast<int>(c), parent);
        const int width = (c < colWidths.size() ? colWidths[c] : 0) - in.Left - in.Right - 1;
        const std::string& text = cellText(cell);
        if (above && c < above->size()) {
            MeasureAbove& last = (*above)[c];
            if (last.Def != &def || last.Width != width || last.Text != text) {
                last.Def = &def;
                last.Width = width;
                last.Text.assign(text);
                last.Measure =
                    measurer.TextHeight(text, def.Font, std::max(width, 1), def.Alignment, true) + 4 + 1;
            }
            height = std::max(height, last.Measure);
            continue;
        }
        const int h = measurer.TextHeight(text, def.Font, std::max(width, 1), def.Alignment, true) + 4 + 1;
        height = std::max(height, h);
    }
    return height;
}

int TTableManager::ComputeRowHeight(int row, const std::vector<int>& colWidths,
                                    TTextMeasurer& measurer) const {
    return rowHeight(row, colWidths, measurer, false);
}

void TTableManager::AdjustLayout() {
    requireTable();
    const bool wasOn = table_->UpdatesEnabled();
    if (wasOn)
        table_->SetUpdatesEnabled(false);
    const int client = table_->ClientWidth();
    // The groups hold the values of this fit only: data changed behind the
    // table since an earlier one is measured cell by cell.
    const bool fitNow = measurer_ && textWidthsDirty_;
    if (fitNow)
        fitColumnsToText(*measurer_);
    const bool byGroups = fitNow && !valueGroups_.empty();
    const std::vector<int> widths = ComputeColumnWidths(client);
    for (std::size_t c = 0; c < colProps_.size(); ++c)
        colProps_[c].ActualWidth = widths[c];
    if (byGroups)
        measureValueGroups(widths, *measurer_);
    else // a text is then kept for nearly every cell: room for them at once
        keptTexts_.reserve(lines_.size() * colProps_.size());
    std::vector<MeasureAbove> above(widths.size());
    for (int r = 0; r < LineCount(); ++r)
        Line(r).Height =
            measurer_ ? rowHeight(r, widths, *measurer_, byGroups, &above) : Line(r).LineDef->Height;
    table_->LayoutChanged();
    if (wasOn)
        table_->SetUpdatesEnabled(true);
    layoutWidth_ = client;
}

} // namespace kursvang
