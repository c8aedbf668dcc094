#pragma once
// The header and footer definition dialog with its frame-line dialog and
// print-code chooser. The edits go to the component's cell lists through a
// HeaderFooterEditor; the component saves on OK.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/print/header_footer_editor.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace kursvang {
class TQwBmpBtn;
}

namespace kursvang::print {

/// "Definition af ramme": the four frame lines of a cell.
class TfFrame : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfFrame(QWidget* parent = nullptr);
    void Fill(const std::array<FrameLine, 4>& frames);
    std::array<FrameLine, 4> Read() const;
    /// Left, right, top, bottom.
    std::array<QCheckBox*, 4> Boxes;
    std::array<QSpinBox*, 4> Widths;
    QWidget* PbEks;
    TQwBmpBtn* BtnOk;
    TQwBmpBtn* BtnCancel;
};

/// "Udskriftskoder": the code chooser.
class TfPrintCodes : public TfOxBaseDialog {
    Q_OBJECT
public:
    TfPrintCodes(const TPrintCodeList& codes, QWidget* parent = nullptr);
    QListWidget* LbPrtCodes;
    /// The chosen code's name, empty until the dialog closed with a choice.
    std::string ChosenCode;
    bool DoubleClicked = false;
    void done(int result) override;
};

/// The editors of one tab.
struct HeaderFooterPage {
    QTableWidget* Grid = nullptr;
    std::array<QCheckBox*, 3> Lines{};
    QLineEdit* Text = nullptr;
    QDoubleSpinBox* Width = nullptr;
    QSpinBox* Shades = nullptr;
    QFrame* Color = nullptr;
    QComboBox* Adjustment = nullptr;
    QCheckBox* Wrap = nullptr;
    QCheckBox* Clip = nullptr;
    QCheckBox* AutoWidth = nullptr;
    TQwBmpBtn* Frame = nullptr;
    TQwBmpBtn* Codes = nullptr;
    TQwBmpBtn* Fonts = nullptr;
    QLabel* FontName = nullptr;
    QLabel* Attr = nullptr;
    QLabel* Size = nullptr;
};

class TfHeaderFooterDlg : public TfOxBaseDialog {
    Q_OBJECT
public:
    TfHeaderFooterDlg(TPrintDlg& dlg, QWidget* parent = nullptr);

    HeaderFooterEditor& Editor() { return editor_; }
    /// Selects grid cells on the active tab: the current cell and, for a range, its far corner.
    void SelectCells(int currentCell, int toCell = 0);
    void SetTab(int tab);
    void ShowCell();
    /// The edits of the buttons with their dialog's answer given.
    void ApplyFrames(const std::array<FrameLine, 4>& frames);
    void ApplyCode(const std::string& codeName);
    void ApplyFont(const PrintFont& font);
    void CopyFirstPage();

    /// The modal steps; tests replace them.
    std::function<std::optional<std::array<FrameLine, 4>>(const std::array<FrameLine, 4>&)> AskFrames;
    std::function<std::optional<std::string>()> AskCode;
    std::function<std::optional<PrintFont>(const PrintFont&)> AskFont;

    QTabWidget* OnbPages;
    std::array<HeaderFooterPage, 2> Pages;
    TQwBmpBtn* BtnCopy;
    QWidget* MarginPanel;
    QCheckBox* CbHeaderMargin;
    TQwBmpBtn* BtnOk;
    TQwBmpBtn* BtnCancel;
    TQwBmpBtn* Button1;
    QMenu* PopupMenu;

private:
    QWidget* BuildPage(int tab);
    HeaderFooterPage& Active() { return Pages[static_cast<std::size_t>(editor_.Tab())]; }
    void RedrawGrid(int tab);
    void GridSelectionChanged(int tab);
    void Guarded(const std::function<void()>& action);

    TPrintDlg& dlg_;
    HeaderFooterEditor editor_;
    bool updating_ = false;
};

/// Opens the header (false) or footer (true) definitions of the program
/// folder's "PrnHead.dat" / "PrnFood.dat" in the dialog; saves on OK.
/// Answers 1 when the user confirmed, 0 otherwise. Errors are shown, never thrown.
int EditHeaderFooter(QWidget* owner, bool footer);

/// Makes TPrintDlg::Execute show the dialog (program start-up).
void InstallHeaderFooterDialog();

} // namespace kursvang::print
