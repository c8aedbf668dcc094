/*
 * Applies dialog edits to the numbered cells, 1 to 9, of a print header or footer. Select stores a
 * current cell and a cleaned multi-selection, Targets turns them into the cells to change, and the
 * setters send their change through ForTargets to those cells. The current cell is kept per tab,
 * while the selection is dropped on a tab switch. CopyFirstPage works on the dialog's page
 * settings instead.
 */
#include "kursvang/print/header_footer_editor.h"

#include <algorithm>

namespace kursvang::print {

void HeaderFooterEditor::SetTab(int tab) {
    // Anything but 1 falls back to tab 0, so tab_ can index current_.
    tab_ = tab == 1 ? 1 : 0;
    selection_.clear();
}

void HeaderFooterEditor::Select(int currentCell, std::vector<int> selection) {
    current_[tab_] = std::clamp(currentCell, 1, 9);
    // Numbers outside 1 to 9 go first, then the sort brings duplicates together, since unique only
    // drops neighbours: {3, 12, 1, 3} ends as {1, 3}.
    selection.erase(std::remove_if(selection.begin(), selection.end(), [](int k) { return k < 1 || k > 9; }),
                    selection.end());
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    selection_ = std::move(selection);
}

std::vector<int> HeaderFooterEditor::Targets() const {
    // A selection of one cell is passed over in favour of the current cell.
    if (selection_.size() > 1) {
        return selection_;
    }
    return {current_[tab_]};
}

template <typename F>
void HeaderFooterEditor::ForTargets(F change) {
    for (int k : Targets()) {
        change(Cells()[static_cast<std::size_t>(k - 1)]);
    }
}

void HeaderFooterEditor::SetText(const std::string& text) {
    ForTargets([&](TPrtCell& c) { c.Text = text; });
}
void HeaderFooterEditor::SetWidth(double width) {
    ForTargets([&](TPrtCell& c) { c.Width = std::max(width, 0.0); });
}
void HeaderFooterEditor::SetShadesPct(int pct) {
    ForTargets([&](TPrtCell& c) { c.SetShadesPct(pct); });
}
void HeaderFooterEditor::SetAdjustment(int adjustment) {
    ForTargets([&](TPrtCell& c) { c.Adjustment = static_cast<std::uint8_t>(std::clamp(adjustment, 0, 2)); });
}
void HeaderFooterEditor::SetWrap(bool on) {
    ForTargets([&](TPrtCell& c) { c.Wrap = on; });
}
void HeaderFooterEditor::SetClip(bool on) {
    ForTargets([&](TPrtCell& c) { c.Clip = on; });
}
void HeaderFooterEditor::SetAutoWidth(bool on) {
    ForTargets([&](TPrtCell& c) { c.AutoWidth = on; });
}
void HeaderFooterEditor::SetFrames(const std::array<FrameLine, 4>& frames) {
    // The current cell gets the frames even when the multi-selection leaves it out.
    Current().FrameArr = frames;
    ForTargets([&](TPrtCell& c) { c.FrameArr = frames; });
}
void HeaderFooterEditor::SetFont(const PrintFont& font) {
    ForTargets([&](TPrtCell& c) { c.Font = font; });
}

// Several cells each keep their own text and gain the code at the end; a single cell takes the
// editor's text plus the code in place of its stored text.
std::string HeaderFooterEditor::AppendCode(const std::string& codeName, const std::string& editorText) {
    const std::string code = "%" + codeName + "%";
    if (MultiSelection()) {
        ForTargets([&](TPrtCell& c) { c.Text += code; });
    } else {
        Current().Text = editorText + code;
    }
    return Current().Text;
}

std::string HeaderFooterEditor::CopyQuestion() const {
    return "Ønsker du at kopiere \"" + dlg_.Text_PageOne + "\" til \"" + dlg_.Text_RemainingPage + "\" ?";
}

void HeaderFooterEditor::CopyFirstPage() {
    dlg_.PrtCellsRemainPages = dlg_.PrtCellsPageOne;
    dlg_.IncludeLineRemainPages = dlg_.IncludeLinePageOne;
}

std::string HeaderFooterEditor::StyleText(int style) {
    return FontStyleNames(style);
}

} // namespace kursvang::print
