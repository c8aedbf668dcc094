#pragma once
// The table manager: turns a grid into a tree-shaped, read-mostly table of
// typed cells. A table is described in two layers:
//  - definitions, made once: named cell definitions (kind, data type,
//    alignment, colours, font, mask, events) and named line definitions (one
//    cell definition per column and a row height);
//  - lines, rebuilt whenever the data changes: each line is made from one line
//    definition, holds one cell per column bound to the caller's data, has a
//    nesting level (0 = top) and refers to the model object it shows.
// Row n of the table is line n, the header line counting as row 0 (remembered
// table positions in the customer file count the same way). Folding hides rows;
// the lines stay.
//
// Plain C++: the grid that shows the table implements TTablePort, and text is
// measured through TTextMeasurer, so every rule here is testable without a window.
//
// Usual order: construct, link the table, set ColCount, set column widths and
// kinds, add cell definitions, add line definitions; then after every data
// change: SetAllowRedraw(false), ClearLines, AddLine..., fold, AdjustLayout,
// SetAllowRedraw(true).

#include "kursvang/ui/tables/kept_cell_text.h"
#include "kursvang/ui/tables/line_store.h"
#include "kursvang/ui/tables/table_types.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace kursvang {

class TTableManager;
class TLine;
class TCell;

/// Geometry of the painted cell, shared by the painter and the click rule.
namespace table_geometry {
inline constexpr int kIndentPerLevel = 12;   ///< indent of the expand button per level
inline constexpr int kExpandButton = 12;     ///< the expand button is a 12 x 12 square
inline constexpr int kExpandTextOffset = 14; ///< text of a parent cell starts 14 px after the button
inline constexpr int kDotButton = 14;        ///< the dot button is a 14 x 14 square
inline constexpr int kButtonTop = 2;         ///< buttons sit 2 px below the cell's top
} // namespace table_geometry

/// Key modifier flags of the key events.
enum TShiftState : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

/// A named cell definition: what every cell made from it is and does.
class TCellDef {
public:
    explicit TCellDef(std::string name);

    std::string Name; ///< trimmed; unique within a manager without regard to case
    TCellType CellType() const { return cellType_; }
    /// Makes the definition another kind of cell; csSubSpec and csStatic become read-only.
    void SetCellType(TCellType type);
    bool ReadOnly() const { return readOnly_; }
    /// Raises for a csSubSpec or csStatic definition made writable.
    void SetReadOnly(bool value);

    TCellAlignment Alignment = caLeft;
    std::uint8_t WordWrap = 1; ///< 1: text wraps and the row grows to fit it
    TColor Color = clWindow;   ///< background of enabled cells
    TDataType DataType = dtString;
    int Decimals = 2; ///< decimals of dtDouble values
    std::vector<TDropDownValue> DropDownValues;
    TCellFont Font;
    int LeftMargin = 2;
    int RightMargin = 2;
    std::uint8_t ButtonKind = 0;     ///< only 0, a dot button, exists
    std::uint8_t ButtonPosition = 0; ///< dot button: 0 at the left, 1 at the right
    bool ShowDefaultText = false;    ///< initial ShowDefaultText of the cells
    std::string DefaultText;         ///< shown instead of the value while a cell's ShowDefaultText is set
    bool ThousandSeparator = true;

    /// The picture mask of picture cells; setting it also sets the decimals to
    /// the characters after its first "." (see PictureMask).
    const std::string& PictureMask() const { return pictureMask_; }
    void SetPictureMask(const std::string& mask);
    /// The lowest value a picture cell accepts (empty: none).
    std::string RangeLo;

    // Events. The cell is the active cell, except for OnMouseDown.
    std::function<void(TTableManager&, TCell&, const std::string& text, std::uint16_t& errorCode)> OnValidate;
    std::function<void(TTableManager&, TCell&, std::uint16_t errorCode, const std::string& message)> OnError;
    std::function<void(TCell&)> OnExit;
    std::function<void(TCell&, int row, int col)> OnClick;
    /// Keys in the cell's editor; a handler that sets the key to 0 consumes it.
    std::function<void(TCell&, int& key, unsigned shift)> OnKeyDown;
    std::function<void(TCell&, int& key, unsigned shift)> OnKeyUp;
    std::function<void(TCell&)> OnChange;

    TTableManager* Manager = nullptr; ///< set by AddCellDef

private:
    TCellType cellType_ = csPicture;
    bool readOnly_ = false;
    std::string pictureMask_;
};

/// A named line definition: one cell definition per column and a row height.
struct TLineDef {
    std::string Name;
    std::vector<TCellDef*> CellDefs; ///< not owned; exactly ColCount entries
    int Height = 19;
};

/// One column's layout properties. The widths given are designed for a
/// narrower font than the one the table may be drawn with: a column keeps its
/// width where its texts fit and grows where one would be cut.
struct TColProperty {
    int Width = 100;  ///< pixels for a fixed column, a weight for a stretching one
    int MinWidth = 0; ///< lower limit of a stretching column
    bool Fixed = false;
    bool Hidden = false;
    int ActualWidth = 100; ///< the width the last AdjustLayout gave the column
    /// The width the longest unbreakable text of the column's cells needs
    /// (headings and folded lines included, so folding changes nothing); the
    /// least width the column gets. Measured by AdjustLayout after the lines
    /// or their texts changed.
    int TextWidth = 0;
};

/// The pixels a cell's text gives up inside its cell: before it (margin,
/// indent, expand or dot button) and after it (margin, dot button). The
/// painter and the layout both place the text by them.
struct TTextInsets {
    int Left = 0;
    int Right = 0;
};

/// A cell of a line, bound to the caller's data.
class TCell {
public:
    TCell(TCellDef& def, TLine& line);

    TCellDef* Def;
    TLine* Line;
    bool ReadOnly;
    TColor Color;
    TColor FontColor;
    TColor DisabledColor = clBtnFace;
    TColor DisabledFontColor = clGrayText;
    TCellBinding Data;    ///< the caller's data (for csStatic: empty, see Text)
    std::string Text;     ///< the text of a csStatic cell
    bool HasText = false; ///< whether a csStatic cell got a text
    int ItemIndex = 0;    ///< selected drop-down entry of a combo-box cell
    bool Enabled = true;  ///< a disabled cell is read-only and drawn disabled
    int HelpContext = 0;
    bool ShowDefaultText;
    bool Valid = true;          ///< result of the last validation
    bool IgnoreInvalid = false; ///< a failed validation is recorded but the value accepted
    bool SavedShowDefaultText = false;

    /// Whether the cell has data to show.
    bool HasData() const { return Def->CellType() == csStatic ? HasText : Data.HasData(); }
    /// Rebinds the cell to another definition, keeping data and state.
    void SetDef(TCellDef& def);

private:
    friend class TTableManager;
    /// Where the manager keeps the text last formatted for the cell (an index
    /// in its store, so that a cell stays small and folding stays fast).
    mutable std::uint32_t keptText_ = kNoKeptText;
    static constexpr std::uint32_t kNoKeptText = 0xFFFFFFFF;
    /// The value group (see TTableManager::ValueGroup) the last fit put the cell in; -1: none.
    mutable std::int32_t valueGroup_ = -1;
};

/// A run-time line of the table.
class TLine {
public:
    /// `store`: where the cells are kept (the manager keeps a rebuild's lines and cells together).
    TLine(TTableManager& manager, TLineDef& def,
          std::pmr::memory_resource* store = std::pmr::get_default_resource());

    std::pmr::vector<TCell> Cells; ///< one per column (never resized once built)
    bool Expandable = true;
    int Level = 0;
    TLineDef* LineDef;
    TTableManager* Manager;
    TLine* Parent = nullptr; ///< the nearest earlier line with a lower level
    bool Hidden = false;     ///< hidden by folding
    int Height = 19;         ///< the row height the last layout gave the line

    TCell& Cell(int col) { return Cells.at(static_cast<std::size_t>(col)); }

    /// The object the line shows (a row of the form, a security, a movement);
    /// set by the caller, never owned, and read back as exactly the type it was
    /// set with.
    template <class T>
    void SetData(T* object) {
        data_ = const_cast<std::remove_const_t<T>*>(object);
        dataType_ = object ? &typeid(std::remove_const_t<T>) : nullptr;
    }
    /// The object, or nullptr when the line shows none or one of another type.
    template <class T>
    T* DataAs() const {
        return dataType_ && *dataType_ == typeid(std::remove_const_t<T>) ? static_cast<T*>(data_) : nullptr;
    }
    bool HasData() const { return data_ != nullptr; }

private:
    void* data_ = nullptr;
    const std::type_info* dataType_ = nullptr;
};

/// What the manager needs of the grid that shows it. The Qt view implements it;
/// TMemoryTablePort keeps the same state for tests and benchmarks.
class TTablePort {
public:
    virtual ~TTablePort() = default;
    /// Width of the grid's client area in pixels.
    virtual int ClientWidth() const = 0;
    /// The grid's own redrawing (suspended while lines are rebuilt).
    virtual bool UpdatesEnabled() const = 0;
    virtual void SetUpdatesEnabled(bool on) = 0;
    /// Lines, columns or definitions changed: everything is read again.
    virtual void LinesChanged() = 0;
    /// Rows in [firstRow, endRow) were shown or hidden (one call per fold operation).
    virtual void RowsShownChanged(int firstRow, int endRow) = 0;
    /// Column widths, hidden columns or row heights changed.
    virtual void LayoutChanged() = 0;
    /// Repaint every cell.
    virtual void Repaint() = 0;
    virtual int TopRow() const = 0;
    virtual void SetTopRow(int row) = 0;
    virtual int LeftCol() const = 0;
    virtual void SetLeftCol(int col) = 0;
    /// The active cell, -1 for none.
    virtual int ActiveRow() const = 0;
    virtual int ActiveCol() const = 0;
    virtual void SetActiveCell(int row, int col) = 0;
    /// The grid's help context.
    virtual void SetHelpContext(int context) = 0;
    /// The manager is going away: the grid must not use it any more.
    virtual void ManagerDestroyed() {}
};

/// A grid without a window: keeps what the manager sets.
class TMemoryTablePort : public TTablePort {
public:
    int Width = 500;
    bool Updates = true;
    int Top = 1, Left = 0, Row = -1, Col = -1, Help = 0;
    int LinesChangedCount = 0, RowsShownCount = 0, LayoutCount = 0, RepaintCount = 0;

    int ClientWidth() const override { return Width; }
    bool UpdatesEnabled() const override { return Updates; }
    void SetUpdatesEnabled(bool on) override { Updates = on; }
    void LinesChanged() override { ++LinesChangedCount; }
    void RowsShownChanged(int, int) override { ++RowsShownCount; }
    void LayoutChanged() override { ++LayoutCount; }
    void Repaint() override { ++RepaintCount; }
    int TopRow() const override { return Top; }
    void SetTopRow(int row) override { Top = row; }
    int LeftCol() const override { return Left; }
    void SetLeftCol(int col) override { Left = col; }
    int ActiveRow() const override { return Row; }
    int ActiveCol() const override { return Col; }
    void SetActiveCell(int row, int col) override {
        Row = row;
        Col = col;
    }
    void SetHelpContext(int context) override { Help = context; }
};

/// Measures texts as the grid draws them.
class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    /// Height in pixels of `text` drawn with `font` in a rectangle `width`
    /// pixels wide, tabs expanded, no mnemonic, broken at words when `wordWrap`.
    virtual int TextHeight(const std::string& text, const TCellFont& font, int width,
                           TCellAlignment alignment, bool wordWrap) = 0;
    /// The least width in pixels `text` needs in `font`: the whole text, or
    /// when it may wrap, its widest piece between line-break chances. None
    /// by default (the columns then keep their widths).
    virtual int TextWidth(const std::string& /*text*/, const TCellFont& /*font*/, bool /*wordWrap*/) {
        return 0;
    }
    /// Whether every text that differs from `text` only in which digits it
    /// holds takes exactly the width and height of `text` in `font` (its digits
    /// are equally wide, and what stands beside a digit is spaced alike
    /// whichever digit it is). Then a column of numbers or dates is as wide as
    /// the text of its least or greatest value, and only those are formatted.
    /// False by default: every text is measured on its own.
    virtual bool DigitsInterchangeable(const std::string& /*text*/, const TCellFont& /*font*/) {
        return false;
    }
};

/// What the grid needs to paint or edit one cell.
struct TCellAttributes {
    const TCellFont* Font = nullptr;
    bool ReadOnly = true;
    TColor Background = clWindow;
    TColor TextColor = clWindowText;
    bool LeaveBackground = false; ///< the row highlight of a browse-row grid paints it
    bool LeaveTextColor = false;
};

/// The outcome of an edit handed to the manager.
enum class TEditOutcome {
    Stored,  ///< the value reached the bound data
    Refused, ///< validation refused it; the bound data is unchanged
    NoCell,  ///< no cell at that position
};

/// The table manager (see the top of this file).
class TTableManager {
public:
    static constexpr const char* kVersion = "0.93";

    TTableManager();
    ~TTableManager();
    TTableManager(const TTableManager&) = delete;
    TTableManager& operator=(const TTableManager&) = delete;

    // ---- properties ---------------------------------------------------------------
    /// The expand button is indented 12 px per level.
    bool AutoIndent = true;
    /// The first cell's text of a nested line is indented 12 px per level + 2.
    bool AutoIndentContent = false;
    /// Every cell is shown read-only.
    bool ReadOnly = false;
    bool HandlesHelpContext = false; ///< the grid's help context follows the active cell's row
    /// With a browse-row grid the active row's highlight replaces the enabled colours.
    bool BrowseRow = false;
    std::string Version() const { return kVersion; }

    int ColCount() const { return colCount_; }
    /// Discards all lines and line definitions and makes new columns, each 50 wide.
    void SetColCount(int value);
    int DefaultLineHeight() const { return defaultLineHeight_; }
    void SetDefaultLineHeight(int value) { defaultLineHeight_ = value; }

    // Events of the manager.
    std::function<void(TCell&, int row, int col)> OnClick;
    std::function<void(TTableManager&, TCell&, int row, int col, bool& allowIt)> OnBeginEdit;
    std::function<void(TTableManager&, TCell&, int row, int col)> OnDoneEdit;
    std::function<void(TTableManager&, TCell* activeCell, int row, int col, int& key, unsigned shift)>
        OnKeyDown;

    // ---- the grid -----------------------------------------------------------------
    /// Links the grid (not owned; nullptr unlinks). Clears the lines and makes the columns again.
    void SetOvcTable(TTablePort* table);
    TTablePort* OvcTable() const { return table_; }
    void SetTextMeasurer(TTextMeasurer* measurer) { measurer_ = measurer; }

    // ---- cell definitions ---------------------------------------------------------
    /// Adds a definition; raises when one of the same name exists (without regard to case).
    TCellDef& AddCellDef(std::unique_ptr<TCellDef> def);
    /// The definition of exactly that name (case-sensitive); raises when there is none.
    TCellDef& FindCellDef(const std::string& name) const;
    const std::vector<std::unique_ptr<TCellDef>>& CellDefs() const { return cellDefs_; }

    // ---- line definitions ---------------------------------------------------------
    /// A line definition with the named cell definitions per column; the last
    /// name repeats for the remaining columns. Height -1: DefaultLineHeight.
    TLineDef& AddLineDef(const std::string& name, int height, const std::vector<std::string>& cellDefNames);
    TLineDef& ReplaceLineDef(const std::string& name, int height,
                             const std::vector<std::string>& cellDefNames);
    void ClearLineDefs();
    TLineDef& FindLineDef(const std::string& name) const;
    int LineDefCount() const { return static_cast<int>(lineDefs_.size()); }

    // ---- lines --------------------------------------------------------------------
    /// Builds a line and appends it. One value per column (extra values are
    /// ignored, missing ones leave the cell without data); the help contexts carry
    /// forward, the last one given repeating for the columns after it.
    TLine& AddLine(const std::string& lineDefName, const std::vector<TLineValue>& values, int level = 0,
                   const std::vector<int>& helpContexts = {});
    /// The same for values written in place: a line of a long table is built
    /// without a list of its values made and copied first.
    TLine& AddLine(const std::string& lineDefName, std::initializer_list<TLineValue> values, int level = 0,
                   std::initializer_list<int> helpContexts = {});
    void ClearLines();
    /// The bytes the store of the lines and cells holds (kept across rebuilds).
    std::size_t LineStoreCapacity() const { return lineStore_.Capacity(); }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    TLine& Line(int row) const { return *lines_.at(static_cast<std::size_t>(row)); }
    /// Raises for a position outside the lines or outside that line's cells.
    TCell& GetCell(int row, int col) const;
    /// Like GetCell, but none instead of raising, and none while redrawing is off.
    TCell* FindCell(int row, int col) const;
    /// The position of a cell, -1 and -1 when it is not in the table.
    void FindCellPos(const TCell& cell, int& row, int& col) const;
    TLine* FindCellLine(const TCell& cell) const;
    TCell* GetActiveCell() const;
    TLine* GetActiveLine() const;
    int GetActiveRow() const;
    int GetActiveCol() const;
    /// Whether the line has children (the next line's level is higher).
    bool IsParentLine(int row) const;

    // ---- columns and layout -------------------------------------------------------
    /// Sets the widths of the first columns; the others take the last width given.
    void SetColWidths(const std::vector<int>& widths);
    void SetColFixed(int col);
    void SetColMinWidth(int col, int minWidth);
    /// Hides or shows a column; turns the grid's redrawing off when it was on
    /// (SetAllowRedraw(true) turns it on again).
    void SetColHidden(int col, bool hidden);
    const TColProperty& ColProperty(int col) const { return colProps_.at(static_cast<std::size_t>(col)); }
    /// The widths the columns get in a client area of that width (fixed and hidden
    /// columns keep Width; stretching ones share the rest by weight, cut down,
    /// raised to MinWidth and to 1).
    std::vector<int> ComputeColumnWidths(int clientWidth) const;
    /// The height of a row laid out with the given column widths.
    int ComputeRowHeight(int row, const std::vector<int>& colWidths, TTextMeasurer& measurer) const;
    /// Where the text of a cell sits inside it (see TTextInsets).
    TTextInsets TextInsets(int row, int col) const;
    /// The width a cell needs to show its text (see TColProperty::TextWidth),
    /// the grid line after it included; 0 for a cell without text.
    int CellTextWidth(int row, int col, TTextMeasurer& measurer) const;
    /// The column of a cell being edited grows, where it must, to show `text` (the editor's text) whole
    /// while it is typed, as it shows the values it holds; the next fit is to the values held again.
    void FitTypedText(int row, int col, const std::string& text);
    /// When an editor closes: the columns fit the values held again, a value just stored included and a
    /// text typed but not kept left out.
    void FitAfterEdit();
    /// Column widths and row heights from the grid's client width.
    void AdjustLayout();
    /// The text shown in a cell, also used for measuring.
    std::string GetCellText(const TCell& cell) const;
    /// The texts of a line's columns that are not hidden, joined by `separator`.
    std::string ShownTexts(int row, std::string_view separator) const;
    /// The text an editor starts with: the value (never the default text), empty for no date.
    std::string GetCellEditText(const TCell& cell) const;

    // ---- redrawing, scrolling, active cell ----------------------------------------
    /// While off the manager answers no data and FindCell none. Raises without a grid.
    void SetAllowRedraw(bool value);
    bool AllowRedraw() const { return allowRedraw_; }
    void InvalidateTable();
    /// Repaints the given cells.
    void InvalidateCells(const std::vector<const TCell*>& cells);
    void SetActiveCell(const TCell& cell);
    /// Set the first visible row or scrolling column; leave the redrawing on.
    void SetTopRow(int row);
    void SetLeftCol(int col);
    int GetTopRow() const;
    int GetLeftCol() const;

    // ---- folding ------------------------------------------------------------------
    /// Expand when the next row is hidden, else collapse; nothing on the last line.
    void ToggleLine(int row);
    /// Shows the direct children (all descendants when recursive).
    void ExpandLine(int row, bool recursive);
    void ExpandLineOf(const TLine& line, bool recursive);
    /// Hides every descendant.
    void CollapseLine(int row);
    /// Collapses every line of level 0.
    void CollapseAll();
    /// The rows after `row` that belong to it: [row + 1, end).
    int ChildrenEnd(int row) const;

    // ---- the grid's questions and the user's actions --------------------------------
    /// Font, read-only state and colours of a cell; `activeRow` is the grid's active row.
    TCellAttributes GetCellAttributes(int row, int col) const;
    /// Whether a mouse press at (x, y), measured from the cell's top left corner,
    /// raises OnClick: the cell must be the active one; csPicture and csStatic
    /// count outside the last line, in column 0 of a parent line only on the
    /// expand button; csSubSpec only on its dot button.
    bool AcceptsClick(int row, int col, int x, int y, int colWidth) const;
    /// A mouse press: raises OnClick when AcceptsClick (returns whether it did),
    /// then the definition's OnClick (check boxes raise it once toggled, in CommitCheck).
    bool MouseDown(int row, int col, int x, int y, int colWidth);
    /// Before an edit: OnBeginEdit may forbid it.
    bool BeginEdit(int row, int col);
    /// Entering a cell's editor (keeps ShowDefaultText for a later exit).
    void CellEnter(int row, int col);
    /// The editor's text was changed by the user.
    void CellChange(int row, int col);
    /// The editor closes; `modified` whether the user typed in it.
    void CellExit(int row, int col, bool modified);
    /// Validates a typed text (OnValidate, Valid, IgnoreInvalid, OnError). Returns the error code left.
    std::uint16_t Validate(int row, int col, const std::string& text);
    /// Validates and stores a typed text in the cell's data, then OnDoneEdit.
    TEditOutcome CommitText(int row, int col, const std::string& text);
    /// Stores a check box's new state, then OnDoneEdit.
    TEditOutcome CommitCheck(int row, int col, bool checked);
    /// Selects a combo-box entry, writes its integer value, raises OnChange, then OnDoneEdit.
    TEditOutcome CommitComboIndex(int row, int col, int index);
    /// A key in the grid: OnKeyDown with the active cell. Returns the key left (0 = handled).
    int KeyDown(int key, unsigned shift);
    /// The active cell moved: the help context follows the row.
    void ActiveCellMoved(int row, int col);

private:
    friend class TCell;
    void requireTable() const;
    TLine& addLine(const std::string& lineDefName, std::span<const TLineValue> values, int level,
                   std::span<const int> helpContexts);
    /// A column's last text measured in one layout, with its measure (a
    /// width, or a height in a width): a column repeats its text row after row
    /// (a code, a kind, a price), and comparing it with the row above is
    /// cheaper than finding it among every text measured. Lives for one
    /// layout, while no cell definition changes.
    struct MeasureAbove {
        const TCellDef* Def = nullptr;
        int Width = 0;
        std::string Text;
        int Measure = 0;
    };
    /// TextInsets and CellTextWidth of a cell of a line, whether the line is a parent given.
    TTextInsets textInsets(const TLine& line, const TCell& cell, int col, bool parent) const;
    int cellTextWidth(const TLine& line, const TCell& cell, int col, bool parent, TTextMeasurer& measurer,
                      MeasureAbove* above = nullptr) const;
    void fillCells(TLine& line, TLineDef& def, std::span<const TLineValue> values,
                   std::span<const int> helpContexts);
    /// GetCellText without a copy; valid until the next text is asked for (of
    /// any cell: the store of kept texts may grow).
    const std::string& cellText(const TCell& cell) const;
    void linesChanged();
    void foldDone(int firstRow, int endRow);
    /// The columns' text widths (table_fit.cpp): by value groups where the
    /// measurer allows it, else cell by cell.
    void fitColumnsToText(TTextMeasurer& measurer);
    /// One fit; with `byGroups` false when a group's texts are not
    /// interchangeable in their font (nothing it fitted counts then).
    bool fitColumns(TTextMeasurer& measurer, bool byGroups);
    /// Puts a cell showing a number, a date or a truth value in its group; false for any other.
    bool joinValueGroup(const TCell& cell, int col, int insets, std::vector<int>& lastGroupOfCol);
    /// The height each group's cells ask of their rows in the columns `widths`, where one holds for all.
    void measureValueGroups(const std::vector<int>& widths, TTextMeasurer& measurer);
    /// ComputeRowHeight, taking the groups' heights when `byGroups`, and the
    /// height of the row above's text where a cell's is the same (`above`, one per column).
    int rowHeight(int row, const std::vector<int>& colWidths, TTextMeasurer& measurer, bool byGroups,
                  std::vector<MeasureAbove>* above = nullptr) const;
    std::uint16_t reportInvalid(TCell& cell, std::uint16_t code, const std::string& message);

    int colCount_ = 3;
    int defaultLineHeight_ = 19;
    bool allowRedraw_ = false;
    TTablePort* table_ = nullptr;
    TTextMeasurer* measurer_ = nullptr;
    std::vector<std::unique_ptr<TCellDef>> cellDefs_;
    std::vector<TColProperty> colProps_;
    std::vector<std::unique_ptr<TLineDef>> lineDefs_;
    std::vector<std::unique_ptr<TLineDef>> retiredLineDefs_;
    mutable TLineDef* lineDefFound_ =
        nullptr; // the one FindLineDef found last (lines come in runs of one kind)
    /// The lines and their cells live in one store of large blocks, kept from
    /// one rebuild to the next: a rebuild of 50,000 lines made two allocations
    /// and two frees per line.
    struct DestroyInStore {
        void operator()(TLine* line) const { std::destroy_at(line); }
    };
    TLineStore lineStore_;
    std::vector<std::unique_ptr<TLine, DestroyInStore>> lines_;
    mutable std::vector<TKeptCellText> keptTexts_; // the cells' formatted texts, emptied with the lines
    /// The cells of one column, definition, indent and kind of value that show
    /// numbers, dates or truth values. Their texts differ only in their digits
    /// (a longer number is a wider text), so when the measurer finds digits
    /// interchangeable the widest is the text of the least or the greatest
    /// value, and while that fits on one line every cell's does.
    struct ValueGroup {
        int Col = 0;
        const TCellDef* Def = nullptr;
        int Insets = 0;       ///< left and right together
        std::size_t Kind = 0; ///< the alternative of the values
        TCellValue Least, Greatest;
        int Height = -1; ///< what each of its cells asks of its row; -1: measured cell by cell
    };
    std::vector<ValueGroup> valueGroups_; // of the last fit
    int layoutWidth_ = -1;
    bool textWidthsDirty_ = true; // lines or texts changed since the columns were fitted
    bool linesDirty_ = false;     // lines changed while redrawing was off
    bool foldDirty_ = false;      // rows shown or hidden while redrawing was off
    int helpRow_ = -1;
};

/// The picture field's error code for a typed text it cannot read.
inline constexpr std::uint16_t kTableErrorBadEntry = 0x8100;

} // namespace kursvang
