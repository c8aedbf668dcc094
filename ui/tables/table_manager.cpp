/*
 * Holds a table's definitions, lines and cells, turns bound values into text and typed text back
 * into values, and tells the attached table what changed. Cell definitions come first, line
 * definitions refer to them by name, and lines are built from line definitions, so they are torn
 * down in the opposite order. Changes set dirty flags while redrawing is off, and
 * SetAllowRedraw(true) passes them on in one go. An edit runs through BeginEdit, Validate and one
 * of the Commit methods, which write through the cell's binding before OnDoneEdit is called. Most
 * methods work without a table; those that cannot call requireTable.
 */
#include "kursvang/ui/tables/table_manager.h"

#include "cell_value_text.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/ui/tables/cell_number.h"
#include "kursvang/ui/tables/picture_mask.h"

#include <algorithm>
#include <string>

namespace kursvang {

namespace tg = table_geometry;

namespace {

const char* const kNoManager = "Der er ikke tilknyttet et Manager";
const char* const kNoTable = "OvcTable er ikke defineret";

// Puts the name in quotes after the message: head "navn" and name CELL_A give navn "CELL_A".
std::string Quoted(const char* head, const std::string& name) {
    return std::string(head) + " \"" + name + "\"";
}

} // namespace

// Takes v by reference because a string is moved out of it, so the caller cannot count on v's text
// afterwards. A value that does not fit the definition's data type gives an empty text.
std::string FormatCellValue(TCellValue& v, const TCellDef& def) {
    switch (def.DataType) {
    case dtString:
        if (auto* s = std::get_if<std::string>(&v))
            return std::move(*s);
        break;
    case dtLongInt:
        if (const auto* i = std::get_if<std::int32_t>(&v))
            return FormatCellNumber(*i, 0, def.ThousandSeparator);
        break;
    case dtDouble:
        // A double column also takes a bound whole number, which is then written with the column's
        // decimals.
        if (const auto* d = std::get_if<double>(&v))
            return FormatCellNumber(*d, def.Decimals, def.ThousandSeparator);
        if (const auto* i = std::get_if<std::int32_t>(&v))
            return FormatCellNumber(*i, def.Decimals, def.ThousandSeparator);
        break;
    case dtBoolean:
        if (const auto* b = std::get_if<bool>(&v))
            return *b ? "True" : "False";
        break;
    case dtDate:
        if (const auto* d = std::get_if<double>(&v)) {
            // Zero and below stand for no date and show only the separators between blanks;
            // GetCellEditText gives an empty text for the same value.
            if (*d <= 0)
                return std::string("  ") + kDateSeparator + "  " + kDateSeparator;
            return FormatDateTimeStr(def.PictureMask().empty() ? "dd/mm/yyyy" : def.PictureMask(), *d);
        }
        break;
    case dtTime:
        // No test for zero as with dates: 0 is a time of day like the others.
        if (const auto* d = std::get_if<double>(&v))
            return FormatDateTimeStr(def.PictureMask().empty() ? "hh:nn" : def.PictureMask(), *d);
        break;
    }
    // Reached when the value is empty or of a type the column does not show.
    return {};
}

// ---- TCellBinding ----------------------------------------------------------------------

TCellValue TCellBinding::Get() const {
    // A plain binding reads the bound variable at each call, so the variable must outlive the
    // cell. An unbound cell, or an accessor without a getter, gives an empty value.
    return std::visit(
        [](const auto& t) -> TCellValue {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::shared_ptr<const Accessor>>)
                return t->get ? t->get() : TCellValue{};
            else
                return TCellValue(t.get());
        },
        target_);
}

// Const although it writes: the change lands in the bound variable or the accessor, not in the
// binding.
void TCellBinding::Set(const TCellValue& value) const {
    std::visit(
        [&value](const auto& t) {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<const Accessor>>) {
                // Without a setter the write is dropped and the caller is not told.
                if (t->set)
                    t->set(value);
            } else if constexpr (!std::is_same_v<T, std::monostate>) {
                using V = typename T::type;
                // Written only when the value has exactly the variable's type. A double meant for
                // a bound int32 is dropped, which is why CommitText converts it beforehand.
                if (const V* v = std::get_if<V>(&value))
                    t.get() = *v;
            }
        },
        target_);
}

// ---- TCellDef --------------------------------------------------------------------------

TCellDef::TCellDef(std::string name)
    : Name(TrimBoth(name)) {}

// Sets read-only for the two types that cannot be edited, but does not clear it when the type
// later changes to another.
void TCellDef::SetCellType(TCellType type) {
    cellType_ = type;
    if (type == csSubSpec || type == csStatic)
        readOnly_ = true;
}

// Depends on the current type, so SetCellType must come first.
void TCellDef::SetReadOnly(bool value) {
    if ((cellType_ == csSubSpec || cellType_ == csStatic) && !value)
        throw ETableManager("Celler af typen csSubSpec eller csStatic kan kun være read-only");
    readOnly_ = value;
}

// For csPicture and csSubSpec the mask also decides the decimals, overriding an earlier value; for
// other types Decimals stays as it is. The type must therefore be set before the mask.
void TCellDef::SetPictureMask(const std::string& mask) {
    pictureMask_ = mask;
    if (cellType_ == csPicture || cellType_ == csSubSpec)
        Decimals = MaskDecimals(mask);
}

// ---- TCell and TLine -------------------------------------------------------------------

TCell::TCell(TCellDef& def, TLine& line)
    : Def(&def)
    , Line(&line)
    , ReadOnly(def.ReadOnly())
    , Color(def.Color)
    , FontColor(def.Font.Color)
    , ShowDefaultText(def.ShowDefaultText) {}

// Swaps only the definition. The colours, read-only state and default-text flag that the
// constructor copied from the former definition stay with the cell.
void TCell::SetDef(TCellDef& def) {
    if (!Line || !Line->Manager)
        throw ETableManager(kNoManager);
    Def = &def;
}

// The cells take their memory from the given store, so a line must be destroyed before that store
// is reset. Height is the definition's until AdjustLayout works out a new one.
TLine::TLine(TTableManager& manager, TLineDef& def, std::pmr::memory_resource* store)
    : Cells(store)
    , LineDef(&def)
    , Manager(&manager)
    , Height(def.Height) {}

// ---- TTableManager: set-up --------------------------------------------------------------

TTableManager::TTableManager() {
    // Also creates the column properties, so the column setters have something to index from the
    // start.
    SetColCount(3);
}

TTableManager::~TTableManager() {
    // The table is told while the lines still exist, since it may hold on to this manager until
    // then.
    if (table_)
        table_->ManagerDestroyed();
    lines_.clear(); // before their store
}

// Drops all lines and line definitions, because both are built for a fixed number of columns; cell
// definitions stay. A count below 1 becomes 1.
void TTableManager::SetColCount(int value) {
    colCount_ = std::max(1, value);
    ClearLines();
    ClearLineDefs();
    colProps_.assign(static_cast<std::size_t>(colCount_), TColProperty{});
    for (int c = 0; c < colCount_; ++c)
        SetColHidden(c, false);
    // One width serves all columns, as SetColWidths repeats the last one given.
    SetColWidths({50});
}

// Attaching a table empties the lines and line definitions, so they have to be added afterwards. A
// null pointer only detaches and leaves them in place. The manager does not own the table.
void TTableManager::SetOvcTable(TTablePort* table) {
    table_ = table;
    if (!table_)
        return;
    SetColCount(colCount_);
    ClearLines();
    helpRow_ = -1;
}

// For methods that make no sense without a table; getters such as GetTopRow answer with a default
// instead.
void TTableManager::requireTable() const {
    if (!table_)
        throw ETableManager(kNoTable);
}

// ---- cell and line definitions ---------------------------------------------------------------

TCellDef& TTableManager::AddCellDef(std::unique_ptr<TCellDef> def) {
    // The clash is tested with SameTextCi, whereas FindCellDef wants the exact name. On a clash
    // the new definition is destroyed and the list is unchanged.
    for (const auto& d : cellDefs_)
        if (SameTextCi(d->Name, def->Name))
            throw ETableManager(Quoted("Der eksisterer allerede en celledefinition med navnet", def->Name));
    def->Manager = this;
    cellDefs_.push_back(std::move(def));
    // The reference stays good as the list grows, because the list holds pointers and the
    // definitions themselves do not move.
    return *cellDefs_.back();
}

// Throws for an unknown name, so callers need no null test.
TCellDef& TTableManager::FindCellDef(const std::string& name) const {
    for (const auto& d : cellDefs_)
        if (d->Name == name)
            return *d;
    throw ETableManager(Quoted("Der findes ikke en TCellDef med navn", name));
}

// The last name given fills the remaining columns: with 4 columns, the names A and B give A, B, B,
// B. Names beyond the column count are not looked at.
TLineDef& TTableManager::AddLineDef(const std::string& name, int height,
                                    const std::vector<std::string>& cellDefNames) {
    auto def = std::make_unique<TLineDef>();
    def->Name = name;
    // -1 asks for the manager's default height as it is now; a later change of the default does
    // not reach this definition.
    def->Height = height == -1 ? defaultLineHeight_ : height;
    TCellDef* last = nullptr;
    for (int c = 0; c < colCount_; ++c) {
        if (c < static_cast<int>(cellDefNames.size()))
            last = &FindCellDef(cellDefNames[static_cast<std::size_t>(c)]);
        // Happens only with an empty name list, as an unknown name already throws in FindCellDef.
        if (!last)
            throw ETableManager(Quoted("Der findes ikke en TCellDef med navn", ""));
        def->CellDefs.push_back(last);
    }
    // Added only once every name is resolved, so a throw above leaves the list as it was.
    lineDefs_.push_back(std::move(def));
    return *lineDefs_.back();
}

// Every definition with this name gives way to one new one; if there is none, this is a plain
// AddLineDef.
TLineDef& TTableManager::ReplaceLineDef(const std::string& name, int height,
                                        const std::vector<std::string>& cellDefNames) {
    // Lines made from a replaced definition keep using it, so it is retired, not freed.
    lineDefFound_ = nullptr;
    // Moves the matches to the end in their old order, so they can be taken out as one range. They
    // must be out before the new one is added, or FindLineDef would still meet the old one first.
    auto keep = std::stable_partition(lineDefs_.begin(), lineDefs_.end(),
                                      [&](const auto& d) { return d->Name != name; });
    std::vector<std::unique_ptr<TLineDef>> removed;
    std::move(keep, lineDefs_.end(), std::back_inserter(removed));
    lineDefs_.erase(keep, lineDefs_.end());
    try {
        TLineDef& added = AddLineDef(name, height, cellDefNames);
        retiredLineDefs_.insert(retiredLineDefs_.end(), std::make_move_iterator(removed.begin()),
                                std::make_move_iterator(removed.end()));
        return added;
    } catch (...) {
        for (auto& d : removed) // a failing call changes nothing
            lineDefs_.push_back(std::move(d));
        throw;
    }
}

// The lines go first since they point to these definitions. After that nothing uses the retired
// ones, so they can be freed as well, and the remembered pointer must not outlive its target.
void TTableManager::ClearLineDefs() {
    ClearLines();
    lineDefFound_ = nullptr;
    lineDefs_.clear();
    retiredLineDefs_.clear();
}

// Remembers the last hit, as long runs of lines tend to use the same definition. Code that frees
// or replaces definitions has to reset lineDefFound_, as ClearLineDefs and ReplaceLineDef do.
TLineDef& TTableManager::FindLineDef(const std::string& name) const {
    if (lineDefFound_ && lineDefFound_->Name == name)
        return *lineDefFound_;
    for (const auto& d : lineDefs_)
        if (d->Name == name) {
            lineDefFound_ = d.get();
            return *d;
        }
    throw ETableManager(Quoted("Der findes ikke en TLineDef med navn", name));
}

// ---- lines ---------------------------------------------------------------------------------

TLine& TTableManager::AddLine(const std::string& lineDefName, const std::vector<TLineValue>& values,
                              int level, const std::vector<int>& helpContexts) {
    return addLine(lineDefName, values, level, helpContexts);
}

TLine& TTableManager::AddLine(const std::string& lineDefName, std::initializer_list<TLineValue> values,
                              int level, std::initializer_list<int> helpContexts) {
    return addLine(lineDefName, values, level, helpContexts);
}

// Values and help contexts are only viewed here, so they need to live just until the call returns.
// The line is completed on its own and joins the table at the end.
TLine& TTableManager::addLine(const std::string& lineDefName, std::span<const TLineValue> values, int level,
                              std::span<const int> helpContexts) {
    TLineDef& def = FindLineDef(lineDefName);
    // The memory comes from lineStore_ and is given back as a whole in ClearLines; the deleter
    // belongs to that arrangement, so an ordinary unique_ptr would not do.
    std::unique_ptr<TLine, DestroyInStore> line(new (lineStore_.allocate(sizeof(TLine), alignof(TLine)))
                                                    TLine(*this, def, &lineStore_));
    // Done before the line is appended: if a value does not fit its cell and this throws, the
    // table holds no half-filled line.
    fillCells(*line, def, values, helpContexts);
    line->Level = level;
    if (level > 0 && !lines_.empty()) {
        // The lines between a line and its parent all lie deeper than the
        // line, so the parents' chain from the last line passes over no
        // candidate (a walk back line by line costs as much as the siblings).
        TLine* parent = lines_.back().get();
        // With levels 0, 1, 2 in the table, a new line of level 1 steps from the 2 to the 1 and
        // then to the 0, which becomes its parent. If the chain runs out, the line has no parent.
        while (parent && parent->Level >= level)
            parent = parent->Parent;
        line->Parent = parent;
    }
    lines_.push_back(std::move(line));
    // With redrawing on, the table is notified for each line; switch it off around a longer build
    // so that it reads them once.
    linesChanged();
    return *lines_.back();
}

// Columns without a value stay empty and surplus values are ignored. A static cell takes text or a
// whole number; all other types take a binding.
void TTableManager::fillCells(TLine& line, TLineDef& def, std::span<const TLineValue> values,
                              std::span<const int> helpContexts) {
    // One allocation for the whole row; growing step by step would move the cells and use up more
    // of the store.
    line.Cells.reserve(static_cast<std::size_t>(colCount_));
    int help = 0;
    for (int c = 0; c < colCount_; ++c) {
        TCellDef& cd = *def.CellDefs[static_cast<std::size_t>(c)];
        TCell& cell = line.Cells.emplace_back(cd, line);
        if (c < static_cast<int>(values.size())) {
            const TLineValue& v = values[static_cast<std::size_t>(c)];
            const auto invalid = [c] {
                return ETableManager("De angivne data i kolonne " + std::to_string(c) +
                                     " er invalide for celletypen");
            };
            if (std::holds_alternative<std::monostate>(v)) {
                // no data
            } else if (cd.CellType() == csStatic) {
                // A whole number is written as plain digits, 12345 as "12345", whatever the
                // definition says about separators.
                if (const auto* s = std::get_if<std::string>(&v))
                    cell.Text = *s;
                else if (const auto* i = std::get_if<std::int64_t>(&v))
                    cell.Text = std::to_string(*i);
                else
                    throw invalid();
                // cellText shows Text only with this flag set.
                cell.HasText = true;
            } else {
                const auto* b = std::get_if<TCellBinding>(&v);
                if (!b)
                    throw invalid();
                cell.Data = *b;
            }
        }
        // The last help context given carries on to the right: 10 and 20 over four columns give
        // 10, 20, 20, 20. Without a list it is 0.
        if (c < static_cast<int>(helpContexts.size()))
            help = helpContexts[static_cast<std::size_t>(c)];
        cell.HelpContext = help;
        // Finds the entry whose value equals the bound whole number. If several match, the last
        // one wins; if none does, ItemIndex keeps its starting value. The lookup happens here
        // only, so a later change of the bound variable does not move the index.
        if (cd.CellType() == csComboBox && cell.Data.HasData()) {
            const TCellValue v = cell.Data.Get();
            if (const auto* i = std::get_if<std::int32_t>(&v))
                for (std::size_t k = 0; k < cd.DropDownValues.size(); ++k)
                    if (cd.DropDownValues[k].Value == *i)
                        cell.ItemIndex = static_cast<int>(k);
        }
    }
}

// The lines must be gone before their store is reset. The kept texts go too, as cells refer to
// them by number. Resetting helpRow_ makes the next move set the help context even if it lands on
// the same row number.
void TTableManager::ClearLines() {
    lines_.clear();
    lineStore_.Reset();
    keptTexts_.clear();
    helpRow_ = -1;
    linesChanged();
}

void TTableManager::linesChanged() {
    // Set even without a table, so that the first layout after attaching one fits the columns.
    textWidthsDirty_ = true;
    if (!table_)
        return;
    if (allowRedraw_)
        table_->LinesChanged();
    else
        linesDirty_ = true; // read once when the redrawing comes on again
}

// Throws on bad coordinates and works while redrawing is off; FindCell is the version that returns
// null in both cases.
TCell& TTableManager::GetCell(int row, int col) const {
    if (row < 0 || row >= LineCount() || col < 0 || col >= static_cast<int>(Line(row).Cells.size()))
        throw ETableManager("Ugyldige koordinater i kald til GetCell(). Række " + std::to_string(row) +
                            ", Kolonne " + std::to_string(col));
    return Line(row).Cell(col);
}

// Also null while redrawing is off, since the lines may be half built then. Validation, commits
// and attribute queries that start here do nothing during that time.
TCell* TTableManager::FindCell(int row, int col) const {
    if (!allowRedraw_ || row < 0 || row >= LineCount() || col < 0 ||
        col >= static_cast<int>(Line(row).Cells.size()))
        return nullptr;
    return &Line(row).Cell(col);
}

// Looks for the cell by address, not by content, through the whole table. Both results are -1 if
// the cell is not in it.
void TTableManager::FindCellPos(const TCell& cell, int& row, int& col) const {
    row = col = -1;
    for (int r = 0; r < LineCount(); ++r)
        for (std::size_t c = 0; c < lines_[static_cast<std::size_t>(r)]->Cells.size(); ++c)
            if (&lines_[static_cast<std::size_t>(r)]->Cells[c] == &cell) {
                row = r;
                col = static_cast<int>(c);
                return;
            }
}

// Searches instead of reading cell.Line, so a cell that is not in this table gives null.
TLine* TTableManager::FindCellLine(const TCell& cell) const {
    int row, col;
    FindCellPos(cell, row, col);
    return row < 0 ? nullptr : lines_[static_cast<std::size_t>(row)].get();
}

int TTableManager::GetActiveRow() const {
    return table_ ? table_->ActiveRow() : -1;
}

int TTableManager::GetActiveCol() const {
    return table_ ? table_->ActiveCol() : -1;
}

// Without a table the coordinates are -1, which FindCell turns into null.
TCell* TTableManager::GetActiveCell() const {
    return FindCell(GetActiveRow(), GetActiveCol());
}

TLine* TTableManager::GetActiveLine() const {
    TCell* cell = GetActiveCell();
    return cell ? cell->Line : nullptr;
}

// A parent is a line directly followed by a deeper one: levels 1, 2 make the first a parent,
// levels 1, 1 do not. The last line is never one.
bool TTableManager::IsParentLine(int row) const {
    return row >= 0 && row + 1 < LineCount() && Line(row + 1).Level > Line(row).Level;
}

// ---- columns and layout -------------------------------------------------------------------

void TTableManager::SetColWidths(const std::vector<int>& widths) {
    // A short list repeats its last width: 80 and 50 over four columns give 80, 50, 50, 50. An
    // empty list changes nothing, one that is too long throws.
    if (static_cast<int>(widths.size()) > colCount_)
        throw ETableManager("Der er angivet for mange cellevidder i kald til \"SetColWidths\"");
    if (widths.empty())
        return;
    for (int c = 0; c < colCount_; ++c)
        colProps_[static_cast<std::size_t>(c)].Width =
            widths[std::min(static_cast<std::size_t>(c), widths.size() - 1)];
}

// A fixed column treats Width as pixels, a stretching one as its weight in the shared space.
void TTableManager::SetColFixed(int col) {
    if (col >= 0 && col < colCount_)
        colProps_[static_cast<std::size_t>(col)].Fixed = true;
}

// Matters only for stretching columns; ComputeColumnWidths does not look at it for fixed ones.
void TTableManager::SetColMinWidth(int col, int minWidth) {
    if (col >= 0 && col < colCount_)
        colProps_[static_cast<std::size_t>(col)].MinWidth = minWidth;
}

void TTableManager::SetColHidden(int col, bool hidden) {
    if (col < 0 || col >= colCount_)
        return;
    colProps_[static_cast<std::size_t>(col)].Hidden = hidden;
    if (table_) {
        if (table_->UpdatesEnabled())
            table_->SetUpdatesEnabled(false);
        table_->LayoutChanged();
    }
}

// Example: client width 501, one fixed column of 100 and two stretching ones with weights 50 and
// 150. That leaves 501 - 100 - 1 = 400, so they get 100 and 300. Minimum and text widths can push
// the total beyond the client width.
std::vector<int> TTableManager::ComputeColumnWidths(int clientWidth) const {
    // A fixed column grows to its texts; a stretching one takes its share of
    // the rest, but never less than its texts need.
    const auto fixedWidth = [](const TColProperty& p) { return std::max(p.Width, p.TextWidth); };
    int fixedSum = 0, weightSum = 0;
    for (const auto& p : colProps_) {
        if (p.Hidden)
            continue;
        (p.Fixed ? fixedSum : weightSum) += p.Fixed ? fixedWidth(p) : p.Width;
    }
    // Avoids a division by zero when the visible stretching columns all have weight 0.
    weightSum = std::max(weightSum, 1);
    std::vector<int> widths;
    widths.reserve(colProps_.size());
    for (const auto& p : colProps_) {
        // Hidden columns take no part in the sums but still get an entry, so that the result can
        // be indexed by column number.
        if (p.Hidden) {
            widths.push_back(p.Width);
            continue;
        }
        if (p.Fixed) {
            widths.push_back(fixedWidth(p));
            continue;
        }
        // Calculated in long long, as the product can exceed an int. If the fixed columns need
        // more than the client width the share is negative, and the limits below lift it to at
        // least 1.
        const long long share =
            static_cast<long long>(clientWidth - fixedSum - 1) * p.Width / weightSum; // cut toward zero
        widths.push_back(std::max({static_cast<int>(share), p.MinWidth, p.TextWidth, 1}));
    }
    return widths;
}

// The row must exist; a column beyond the row's cells throws through at().
TTextInsets TTableManager::TextInsets(int row, int col) const {
    const TLine& line = Line(row);
    return textInsets(line, line.Cells.at(static_cast<std::size_t>(col)), col, IsParentLine(row));
}

// Gives the space left and right of a text. Column widths and row heights both build on it, so a
// change here shifts the whole layout.
TTextInsets TTableManager::textInsets(const TLine& line, const TCell& cell, int col, bool parent) const {
    const TCellDef& def = *cell.Def;
    TTextInsets in{def.LeftMargin, def.RightMargin};
    // A parent's first cell makes room for the expand button after the indent and is then done: no
    // room for a dot button is added.
    if (col == 0 && parent) {
        in.Left += (AutoIndent ? tg::kIndentPerLevel * line.Level : 0) + tg::kExpandTextOffset;
        return in;
    }
    // For lines that are not parents a different switch, AutoIndentContent, decides on the indent.
    // Level 2 adds two indents and 2 pixels.
    if (col == 0 && line.Level > 0 && AutoIndentContent)
        in.Left += tg::kIndentPerLevel * line.Level + 2;
    if (def.CellType() == csSubSpec) {
        // The dot button takes its square at one side, and the text keeps
        // its margins from the button as from the cell's edge.
        (def.ButtonPosition == 0 ? in.Left : in.Right) += tg::kDotButton;
        // With margins of 4 and the button on the right, the left inset is 8 and the right one 8
        // plus the button's width.
        in.Left += def.LeftMargin;
        in.Right += def.RightMargin;
    }
    return in;
}

int TTableManager::CellTextWidth(int row, int col, TTextMeasurer& measurer) const {
    const TLine& line = Line(row);
    return cellTextWidth(line, line.Cells.at(static_cast<std::size_t>(col)), col, IsParentLine(row),
                         measurer);
}

// Returns 0 for a check box or an empty text, so neither widens its column. above remembers the
// last text measured, which saves repeated measuring when neighbouring lines show the same text.
int TTableManager::cellTextWidth(const TLine& line, const TCell& cell, int col, bool parent,
                                 TTextMeasurer& measurer, MeasureAbove* above) const {
    const TCellDef& def = *cell.Def;
    if (def.CellType() == csCheckBox)
        return 0;
    static const std::string kNone;
    const std::string* text = &cellText(cell);
    if (def.CellType() == csComboBox) {
        // A choice shows its entry's name, not the bound number; an index outside the list counts
        // as an empty text.
        const auto& values = def.DropDownValues;
        text = cell.ItemIndex >= 0 && cell.ItemIndex < static_cast<int>(values.size())
                   ? &values[static_cast<std::size_t>(cell.ItemIndex)].Text
                   : &kNone;
    }
    if (text->empty())
        return 0;
    const TTextInsets in = textInsets(line, cell, col, parent);
    const int gridLine = 1;
    // A number is never broken over two lines.
    const bool number =
        def.CellType() == csPicture && (def.DataType == dtDouble || def.DataType == dtLongInt);
    const bool wraps = def.WordWrap == 1 && !number;
    if (!above)
        return in.Left + in.Right + gridLine + measurer.TextWidth(*text, def.Font, wraps);
    // Font and wrapping both come from the definition, so definition and text are enough to
    // recognise a measurement. The insets are not remembered, as they vary with the line's level.
    if (above->Def != &def || above->Text != *text) {
        above->Def = &def;
        above->Text.assign(*text);
        above->Measure = measurer.TextWidth(*text, def.Font, wraps);
    }
    return in.Left + in.Right + gridLine + above->Measure;
}

std::string TTableManager::GetCellText(const TCell& cell) const {
    return cellText(cell);
}

// A hidden column adds neither text nor separator, but an empty visible cell keeps its place: A,
// empty and C joined with ";" give "A;;C".
std::string TTableManager::ShownTexts(int row, std::string_view separator) const {
    std::string out;
    const TLine& line = Line(row);
    const int cells = std::min(ColCount(), static_cast<int>(line.Cells.size()));
    bool first = true;
    for (int col = 0; col < cells; ++col) {
        if (ColProperty(col).Hidden)
            continue;
        if (!first)
            out += separator;
        out += cellText(line.Cells[static_cast<std::size_t>(col)]);
        first = false;
    }
    return out;
}

// The result may refer to a kept text, the cell or the definition. Use or copy it before the next
// call, which may add to the kept texts.
const std::string& TTableManager::cellText(const TCell& cell) const {
    static const std::string kEmpty;
    const TCellDef& def = *cell.Def;
    if (def.CellType() == csStatic)
        return cell.HasText ? cell.Text : kEmpty;
    if (!cell.Data.HasData())
        return kEmpty;
    // Comes after the data test: an unbound cell stays empty even if it is set to show the default
    // text.
    if (def.CellType() == csPicture && cell.ShowDefaultText)
        return def.DefaultText;
    TCellValue v = cell.Data.Get();
    // The mask influences only the text of dates and times, so only there is it part of what a
    // kept text is compared by.
    const bool timed = def.DataType == dtDate || def.DataType == dtTime;
    const TCellTextFormat format{def.DataType, def.Decimals, def.ThousandSeparator,
                                 timed ? std::string_view(def.PictureMask()) : std::string_view()};
    // A number beyond the list means that the cell has no slot yet; it gets the next free one the
    // first time its text is needed.
    if (cell.keptText_ >= keptTexts_.size()) {
        cell.keptText_ = static_cast<std::uint32_t>(keptTexts_.size());
        keptTexts_.emplace_back();
    }
    TKeptCellText& kept = keptTexts_[cell.keptText_];
    // The value was read afresh above, so a bound variable changed from outside is noticed and
    // only the formatting is saved.
    if (const std::string* text = kept.Find(v, format))
        return *text;
    std::string text = FormatCellValue(v, def);
    return kept.Keep(v, format, std::move(text));
}

// Gives the text an edit starts from, which differs from the shown one for missing dates, numbers
// and default texts.
std::string TTableManager::GetCellEditText(const TCell& cell) const {
    if (!cell.Data.HasData() || cell.Def->CellType() == csStatic)
        return GetCellText(cell);
    TCellValue v = cell.Data.Get();
    // An editor should open empty for a missing date instead of showing bare separators;
    // CommitText reads an empty text back as 0.
    if (cell.Def->DataType == dtDate)
        if (const auto* d = std::get_if<double>(&v); d && *d <= 0)
            return {};
    if (cell.Def->DataType == dtDouble || cell.Def->DataType == dtLongInt) {
        // Edited without thousands points, as it is typed.
        const int dec = cell.Def->DataType == dtDouble ? cell.Def->Decimals : 0;
        if (const auto* d = std::get_if<double>(&v))
            return FormatCellNumber(*d, dec, false);
        if (const auto* i = std::get_if<std::int32_t>(&v))
            return FormatCellNumber(*i, dec, false);
    }
    // As shown, but never the default text.
    return FormatCellValue(v, *cell.Def);
}

// ---- redrawing, scrolling, active cell ----------------------------------------------------

void TTableManager::SetAllowRedraw(bool value) {
    // A plain switch, not a counter: after two calls with false, a single one with true turns
    // redrawing on again.
    requireTable();
    const bool changed = allowRedraw_ != value;
    allowRedraw_ = value;
    if (value) {
        // Reading all lines again covers the folding too, so one notice settles both flags.
        if (linesDirty_) {
            linesDirty_ = foldDirty_ = false;
            table_->LinesChanged(); // lines built while off are read again at once
        } else if (foldDirty_) {
            foldDirty_ = false;
            // Which rows were folded in the meantime was not recorded, so the whole table is
            // reported.
            table_->RowsShownChanged(0, LineCount());
        }
        if (changed)
            table_->Repaint();
        // Last, so that the table paints only after it has heard of the changes.
        if (!table_->UpdatesEnabled())
            table_->SetUpdatesEnabled(true);
    } else if (table_->UpdatesEnabled()) {
        table_->SetUpdatesEnabled(false);
    }
}

void TTableManager::InvalidateTable() {
    if (!table_)
        return;
    // The previous state is put back, so a call made while updates are off does not turn them on.
    const bool wasOn = table_->UpdatesEnabled();
    if (wasOn)
        table_->SetUpdatesEnabled(false);
    table_->Repaint();
    if (wasOn)
        table_->SetUpdatesEnabled(true);
}

void TTableManager::InvalidateCells(const std::vector<const TCell*>& cells) {
    // The grid repaints what is visible; a repaint of a few cells costs no
    // more than one of the whole table.
    if (!cells.empty())
        InvalidateTable();
}

// Does nothing without a table or for a cell that is not in the table.
void TTableManager::SetActiveCell(const TCell& cell) {
    int row, col;
    FindCellPos(cell, row, col);
    if (row >= 0 && table_)
        table_->SetActiveCell(row, col);
}

void TTableManager::SetTopRow(int row) {
    // Throws without a table, while GetTopRow then answers 0.
    requireTable();
    table_->SetUpdatesEnabled(false);
    table_->SetTopRow(row);
    table_->SetUpdatesEnabled(true);
}

void TTableManager::SetLeftCol(int col) {
    requireTable();
    table_->SetUpdatesEnabled(false);
    table_->SetLeftCol(col);
    table_->SetUpdatesEnabled(true);
}

int TTableManager::GetTopRow() const {
    return table_ ? table_->TopRow() : 0;
}

int TTableManager::GetLeftCol() const {
    return table_ ? table_->LeftCol() : 0;
}

// ---- folding ------------------------------------------------------------------------------

int TTableManager::ChildrenEnd(int row) const {
    // A line's children run up to the next line of its own level or a lower one:
    // a lower level starts another branch of the tree.
    const int level = Line(row).Level;
    // With levels 0, 1, 2, 1, 0 the children of row 0 end at 4 and those of row 1 at 3. A line
    // without children gives row + 1, an empty range. The row must exist.
    int end = row + 1;
    while (end < LineCount() && Line(end).Level > level)
        ++end;
    return end;
}

// Called after each folding with the range of rows whose Hidden flag may have changed. Without a
// table the flags are all there is to keep.
void TTableManager::foldDone(int firstRow, int endRow) {
    if (!table_)
        return;
    if (allowRedraw_)
        table_->RowsShownChanged(firstRow, endRow);
    else
        foldDirty_ = true;
    // Showing or hiding rows can add or remove the vertical scroll bar. While
    // lines are being built the form lays the table out itself afterwards.
    if (allowRedraw_ && table_->ClientWidth() != layoutWidth_)
        AdjustLayout();
}

// Without recursive only direct children appear: under levels 0, 1, 2, 1 row 0 brings back rows 1
// and 3, while row 2 keeps its state.
void TTableManager::ExpandLine(int row, bool recursive) {
    if (row < 0 || row >= LineCount())
        return;
    const int level = Line(row).Level;
    const int end = ChildrenEnd(row);
    for (int r = row + 1; r < end; ++r)
        if (recursive || Line(r).Level == level + 1)
            Line(r).Hidden = false;
    foldDone(row + 1, end);
}

// Finds the row by the line's address; a line that is not in the table changes nothing.
void TTableManager::ExpandLineOf(const TLine& line, bool recursive) {
    for (int r = 0; r < LineCount(); ++r)
        if (&Line(r) == &line) {
            ExpandLine(r, recursive);
            return;
        }
}

// Hides the whole branch, nested children included, so that a later plain ExpandLine opens one
// level only.
void TTableManager::CollapseLine(int row) {
    if (row < 0 || row >= LineCount())
        return;
    const int end = ChildrenEnd(row);
    for (int r = row + 1; r < end; ++r)
        Line(r).Hidden = true;
    foldDone(row + 1, end);
}

// The first line below decides the direction. For a line without children the range is empty in
// either direction, so no flag changes.
void TTableManager::ToggleLine(int row) {
    if (row < 0 || row + 1 >= LineCount())
        return;
    if (Line(row + 1).Hidden)
        ExpandLine(row, false);
    else
        CollapseLine(row);
}

void TTableManager::CollapseAll() {
    // One pass: every line below a level-0 line is hidden.
    bool underTop = false;
    for (int r = 0; r < LineCount(); ++r) {
        TLine& line = Line(r);
        // Lines above the first level-0 line have no top line to fold into and keep their state.
        if (line.Level == 0)
            underTop = true;
        else if (underTop)
            line.Hidden = true;
    }
    foldDone(0, LineCount());
}

// ---- attributes, clicks, edits, keys --------------------------------------------------------

TCellAttributes TTableManager::GetCellAttributes(int row, int col) const {
    TCellAttributes a;
    const TCell* cell = FindCell(row, col);
    // Without a cell, or with redrawing off, the caller gets the default attributes.
    if (!cell)
        return a;
    a.Font = &cell->Def->Font;
    // On the active row in browse mode the Leave flags are set. A disabled cell sets only the one
    // for the background, so its own text colour still applies there.
    const bool browse = BrowseRow && row == GetActiveRow();
    if (cell->Enabled) {
        a.ReadOnly = ReadOnly || cell->ReadOnly;
        a.TextColor = cell->FontColor;
        a.Background = cell->Color;
        a.LeaveTextColor = a.LeaveBackground = browse;
    } else {
        a.ReadOnly = true;
        a.TextColor = cell->DisabledFontColor;
        a.Background = cell->DisabledColor;
        a.LeaveBackground = browse;
    }
    return a;
}

// x and y are relative to the cell. Picture and static cells need to be active and not on the last
// line; in a parent's first column only the expand button counts.
bool TTableManager::AcceptsClick(int row, int col, int x, int y, int colWidth) const {
    if (row < 0 || row >= LineCount() || col < 0 || col >= static_cast<int>(Line(row).Cells.size()))
        return false;
    const TCell& cell = GetCell(row, col);
    const TCellDef& def = *cell.Def;
    const bool active = row == GetActiveRow() && col == GetActiveCol();
    switch (def.CellType()) {
    case csPicture:
    case csStatic: {
        if (!active || row == LineCount() - 1)
            return false;
        if (!IsParentLine(row) || col != 0)
            return true;
        // The same indent as in textInsets, without the offset that makes room for this button.
        // Both edges belong to the button.
        const int left = def.LeftMargin + (AutoIndent ? tg::kIndentPerLevel * Line(row).Level : 0);
        return x >= left && x <= left + tg::kExpandButton && y >= tg::kButtonTop &&
               y <= tg::kButtonTop + tg::kExpandButton;
    }
    case csSubSpec: {
        if (!active)
            return false;
        // The button's place must agree with the side textInsets reserves. With a column of 100
        // and a right margin of 4, a button on the right starts at 96 minus its width.
        int left = 0;
        if (def.ButtonPosition == 0)
            left = def.LeftMargin;
        else if (def.ButtonPosition == 1)
            left = colWidth - def.RightMargin - tg::kDotButton;
        else
            throw ETableManager("Der opstod en ukendt fejl");
        return x >= left && x <= left + tg::kDotButton && y >= tg::kButtonTop &&
               y <= tg::kButtonTop + tg::kDotButton;
    }
    // Choices and check boxes do not reach the table's OnClick; their definitions have handlers of
    // their own.
    default:
        return false;
    }
}

bool TTableManager::MouseDown(int row, int col, int x, int y, int colWidth) {
    const bool accepted = OnClick && AcceptsClick(row, col, x, y, colWidth);
    // The handler may rebuild the lines, so the cell is looked up again below and not carried
    // over.
    if (accepted)
        OnClick(GetCell(row, col), row, col);
    // The definition hears every click on its cells; a check box's once its new state is stored.
    if (TCell* cell = FindCell(row, col); cell && cell->Def->OnClick && cell->Def->CellType() != csCheckBox)
        cell->Def->OnClick(*cell, row, col);
    return accepted;
}

bool TTableManager::BeginEdit(int row, int col) {
    TCell& cell = GetCell(row, col);
    // The starting answer from the table's, the cell's and the enabled state; OnBeginEdit runs
    // afterwards and has the last word.
    bool allow = !(ReadOnly || cell.ReadOnly || !cell.Enabled);
    if (OnBeginEdit)
        OnBeginEdit(*this, cell, row, col, allow);
    return allow;
}

// Saves the default-text flag for CellExit. CellChange clears it at the first change, and leaving
// the cell unmodified brings it back.
void TTableManager::CellEnter(int row, int col) {
    if (TCell* cell = FindCell(row, col); cell && cell->Def->CellType() == csPicture)
        cell->SavedShowDefaultText = cell->ShowDefaultText;
}

void TTableManager::CellChange(int row, int col) {
    TCell& cell = GetCell(row, col);
    if (cell.Def->CellType() == csPicture)
        cell.ShowDefaultText = false;
    else if (cell.Def->CellType() == csComboBox && cell.Def->OnChange)
        cell.Def->OnChange(cell);
}

void TTableManager::CellExit(int row, int col, bool modified) {
    TCell* cell = FindCell(row, col);
    if (!cell)
        return;
    if (cell->Def->CellType() == csPicture && !modified)
        cell->ShowDefaultText = cell->SavedShowDefaultText;
    if (cell->Def->OnExit)
        cell->Def->OnExit(*cell);
}

// Hands the code back unchanged, so callers can report and return in one step. Code 0 means
// accepted and calls no handler.
std::uint16_t TTableManager::reportInvalid(TCell& cell, std::uint16_t code, const std::string& message) {
    if (code != 0 && cell.Def->OnError)
        cell.Def->OnError(*this, cell, code, message);
    return code;
}

// Returns 0 for an accepted text and also where there is no cell. The handler gets the text
// trimmed.
std::uint16_t TTableManager::Validate(int row, int col, const std::string& text) {
    TCell* cell = FindCell(row, col);
    if (!cell)
        return 0;
    cell->Valid = true;
    std::uint16_t code = 0;
    if (cell->Def->OnValidate) {
        code = 0;
        cell->Def->OnValidate(*this, *cell, TrimBoth(text), code);
    }
    // Valid records the handler's real verdict before IgnoreInvalid clears the code, so a cell can
    // be marked invalid and still let its entry through.
    cell->Valid = code == 0;
    if (cell->IgnoreInvalid)
        code = 0;
    return reportInvalid(*cell, code, {});
}

// Validates, converts to the column's type, stores, then reports. Each refusal returns before
// Data.Set, so the bound value is untouched by it.
TEditOutcome TTableManager::CommitText(int row, int col, const std::string& text) {
    TCell* cell = FindCell(row, col);
    if (!cell)
        return TEditOutcome::NoCell;
    const TCellDef& def = *cell->Def;
    if (Validate(row, col, text) != 0)
        return TEditOutcome::Refused;
    // Read the text as the bound type; a text the type cannot hold is refused
    // and the bound data keeps its value.
    const PictureMask mask(def.PictureMask());
    // Refusals from here are not covered by IgnoreInvalid, which acts only inside Validate: a text
    // that cannot be converted has no value to store.
    const auto refuse = [&](const char* message) {
        reportInvalid(*cell, kTableErrorBadEntry, message);
        return TEditOutcome::Refused;
    };
    TCellValue value;
    switch (def.DataType) {
    case dtString:
        // The text is cut to 255 bytes before the mask is applied.
        value = mask.Normalize(text.substr(0, 255));
        break;
    case dtLongInt:
    case dtDouble: {
        double d = 0;
        // An empty entry counts as 0 and is no error.
        if (!TrimBoth(text).empty() && !ParseCellNumber(text, d))
            return refuse("Ugyldigt tal");
        if (def.DataType == dtLongInt) {
            // The range is tested before the cast, as casting a double that does not fit an int32
            // is undefined. 3000000000 is refused, while 12.7 is cut to 12.
            if (d < -2147483648.0 || d > 2147483647.0)
                return refuse("Ugyldigt tal");
            value = static_cast<std::int32_t>(d);
        } else {
            value = d;
        }
        break;
    }
    case dtDate: {
        const std::string t = TrimBoth(text);
        // The fallback -1 tells an unreadable date from an empty entry, which is stored as 0.
        const double d = t.empty() ? 0 : StrToDateDef(t, -1);
        if (d < 0)
            return refuse("Den angivne dato er ugyldig.");
        value = d;
        break;
    }
    case dtTime:
    case dtBoolean:
        // Times and truth values cannot be typed in; a check box is stored through CommitCheck. No
        // error is reported.
        return TEditOutcome::Refused;
    }
    // A bound double also takes whole numbers.
    const TCellValue old = cell->Data.Get();
    // A double column may be bound to an int32, and Set would drop a double there. The number is
    // cut to a whole one first: 7.9 is stored as 7.
    if (std::holds_alternative<std::int32_t>(old) && std::holds_alternative<double>(value))
        value = static_cast<std::int32_t>(std::get<double>(value));
    cell->Data.Set(value);
    textWidthsDirty_ = true; // the next layout fits the column to the new text
    // Called last, with the new value in place. Nothing touches the cell afterwards, so the
    // handler may rebuild the lines.
    if (OnDoneEdit)
        OnDoneEdit(*this, *cell, row, col);
    return TEditOutcome::Stored;
}

// Stores before calling the definition's OnClick, so the handler sees the new state; MouseDown
// leaves check boxes out for that reason. OnClick must not clear the lines, as the cell is still
// passed to OnDoneEdit.
TEditOutcome TTableManager::CommitCheck(int row, int col, bool checked) {
    TCell* cell = FindCell(row, col);
    if (!cell)
        return TEditOutcome::NoCell;
    cell->Data.Set(checked);
    if (cell->Def->OnClick)
        cell->Def->OnClick(*cell, row, col);
    if (OnDoneEdit)
        OnDoneEdit(*this, *cell, row, col);
    return TEditOutcome::Stored;
}

TEditOutcome TTableManager::CommitComboIndex(int row, int col, int index) {
    TCell* cell = FindCell(row, col);
    if (!cell)
        return TEditOutcome::NoCell;
    const auto& values = cell->Def->DropDownValues;
    if (index < 0 || index >= static_cast<int>(values.size()))
        return TEditOutcome::Refused;
    // Has to be worked out before ItemIndex is overwritten; picking the same entry again then
    // skips OnChange but still stores and reports.
    const bool changed = cell->ItemIndex != index;
    cell->ItemIndex = index;
    // OnChange runs before the value is stored: it sees the new ItemIndex but still reads the old
    // bound value. It must not clear the lines, since the cell is used below.
    if (changed)
        CellChange(row, col);
    cell->Data.Set(values[static_cast<std::size_t>(index)].Value);
    textWidthsDirty_ = true;
    if (OnDoneEdit)
        OnDoneEdit(*this, *cell, row, col);
    return TEditOutcome::Stored;
}

// Returns the key as the handler leaves it. The cell passed on is null when no cell is active or
// redrawing is off.
int TTableManager::KeyDown(int key, unsigned shift) {
    if (OnKeyDown)
        OnKeyDown(*this, GetActiveCell(), GetActiveRow(), GetActiveCol(), key, shift);
    return key;
}

// Sets the help context when the active row changes; a move within the same row returns early.
// Where FindCell gives no cell the context becomes 0.
void TTableManager::ActiveCellMoved(int row, int col) {
    if (!HandlesHelpContext || !table_ || row == helpRow_)
        return;
    const TCell* cell = FindCell(row, col);
    table_->SetHelpContext(cell ? cell->HelpContext : 0);
    helpRow_ = row;
}

} // namespace kursvang
