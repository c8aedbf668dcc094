#pragma once
// The rules of the header and footer dialog without its window: the active
// grid, the selected cells an edit applies to, and the edits themselves,
// made directly in the component's cell lists.

#include "kursvang/print/header_footer.h"

#include <string>
#include <vector>

namespace kursvang::print {

class HeaderFooterEditor {
public:
    explicit HeaderFooterEditor(TPrintDlg& dlg)
        : dlg_(dlg) {}

    TPrintDlg& Dlg() { return dlg_; }
    /// 0 the first page, 1 the remaining pages.
    int Tab() const { return tab_; }
    void SetTab(int tab);
    /// The grid's current cell (1..9) and the cells of a range selection.
    void Select(int currentCell, std::vector<int> selection = {});
    int CurrentCell() const { return current_[tab_]; }
    bool MultiSelection() const { return selection_.size() > 1; }
    /// The cells an edit changes: the selection when it holds more than one cell, else the current cell.
    std::vector<int> Targets() const;

    TPrtCellList& Cells() { return tab_ == 0 ? dlg_.PrtCellsPageOne : dlg_.PrtCellsRemainPages; }
    TPrtCell& Current() { return Cells()[static_cast<std::size_t>(CurrentCell() - 1)]; }
    LineFlagArray& Lines() { return tab_ == 0 ? dlg_.IncludeLinePageOne : dlg_.IncludeLineRemainPages; }

    void SetText(const std::string& text);
    void SetWidth(double width);
    void SetShadesPct(int pct);
    void SetAdjustment(int adjustment);
    void SetWrap(bool on);
    void SetClip(bool on);
    void SetAutoWidth(bool on);
    void SetFrames(const std::array<FrameLine, 4>& frames);
    void SetFont(const PrintFont& font);
    /// Appends "%name%": to each selected cell's own text, or for a single
    /// cell to the text in the editor. Answers the current cell's new text.
    std::string AppendCode(const std::string& codeName, const std::string& editorText);
    void SetLine(int line, bool on) { Lines()[static_cast<std::size_t>(line - 1)] = on; }
    void SetMargin(bool on) { dlg_.Margin = on; }
    /// The question before the first page is copied to the remaining pages.
    std::string CopyQuestion() const;
    /// Copies the first page's cells and line choices to the remaining pages.
    void CopyFirstPage();

    /// The font's styles as the dialog names them ("Fed, Italic").
    static std::string StyleText(int style);

private:
    template <typename F>
    void ForTargets(F change);

    TPrintDlg& dlg_;
    int tab_ = 0;
    int current_[2] = {1, 1};
    std::vector<int> selection_;
};

} // namespace kursvang::print
