/*
 * Offers cell handles and table commands on top of the current table object. A handle finds its
 * cell by index, and its setters edit that cell's record. Handles and table cells are separate
 * lists that are kept in step by index: Rebind makes one handle per cell, and DeleteCell and
 * ClearCells remove from both. Commands for heads, cells and table codes flush the owner's links
 * before they reach the document.
 */
#include "kursvang/print/table_print.h"

#include "kursvang/print/prog_print.h"

#include <algorithm>

namespace kursvang::print {

// The table's Cell creates what is missing, so even reading a width can add cells to the row. The
// result is nullptr only for a negative index or when no table is bound.
TCellObj* TSingCell::Cell() const {
    int i = Index();
    if (i < 0 || !owner_.table_) {
        return nullptr;
    }
    return &owner_.table_->Cell(i);
}

// Any type above RightCell is stored as DecimCell, so no unknown type gets into the record this
// way.
void TSingCell::SetCellType(std::uint8_t type) {
    Change([&](CellRec& r) { r.CellTyp = type <= RightCell ? type : static_cast<std::uint8_t>(DecimCell); });
}
double TSingCell::GetWidth() const {
    TCellObj* c = Cell();
    return c ? c->Rec.Width : 0.0;
}
// A negative width becomes 0, because Relayout would otherwise place the next cell on top of this
// one.
void TSingCell::SetWidth(double width) {
    Change([&](CellRec& r) { r.Width = width < 0 ? 0.0f : static_cast<float>(width); });
}
void TSingCell::SetLMargin(double v) {
    Change([&](CellRec& r) { r.LMargin = static_cast<float>(v); });
}
void TSingCell::SetRMargin(double v) {
    Change([&](CellRec& r) { r.RMargin = static_cast<float>(v); });
}
void TSingCell::SetTopLinW(int v) {
    Change([&](CellRec& r) { r.TopLinW = v; });
}
void TSingCell::SetBotLinW(int v) {
    Change([&](CellRec& r) { r.BotLinW = v; });
}
void TSingCell::SetLeftLinW(int v) {
    Change([&](CellRec& r) { r.LeftLinW = v; });
}
void TSingCell::SetRightLinW(int v) {
    Change([&](CellRec& r) { r.RightLinW = v; });
}
void TSingCell::SetShadeColor(TColor v) {
    Change([&](CellRec& r) { r.ShadeColor = v; });
}
bool TSingCell::GetAutoWidth() const {
    TCellObj* c = Cell();
    return c && c->Rec.Autowidth;
}
void TSingCell::SetAutoWidth(bool v) {
    Change([&](CellRec& r) { r.Autowidth = v; });
}
void TSingCell::SetClip(bool v) {
    Change([&](CellRec& r) { r.CellClipOn = v; });
}
void TSingCell::SetWrap(bool v) {
    Change([&](CellRec& r) { r.CellWrapOn = v; });
}
void TSingCell::SetDoubleGap(double v) {
    Change([&](CellRec& r) { r.DoubleGap = v; });
}
void TSingCell::SetFillChar(char v) {
    Change([&](CellRec& r) { r.FillChar = v; }, false);
}
void TSingCell::SetFillSpaces(std::uint8_t v) {
    Change([&](CellRec& r) { r.FillSpace = v; }, false);
}
void TSingCell::SetFillOn(bool v) {
    Change([&](CellRec& r) { r.FillOn = v; }, false);
}

// The owner may have been given another table by now, so its pointer is cleared only if it still
// refers to this one.
TTablePrint::~TTablePrint() {
    if (owner_ && owner_->Table() == this) {
        owner_->SetTable(nullptr);
    }
}

// Adds handles up to index and reports the change once, however many were added. Table cells are
// not created until a handle asks for its own. The index must not be negative.
TSingCell& TTablePrint::Cells(int index) {
    bool added = false;
    while (static_cast<int>(cells_.size()) <= index) {
        AddHandle();
        added = true;
    }
    if (added) {
        Changed();
    }
    return *cells_[static_cast<std::size_t>(index)];
}

void TTablePrint::AddHandle() {
    const int index = static_cast<int>(cells_.size());
    if (spare_.empty()) {
        cells_.push_back(std::make_unique<TSingCell>(*this, index));
    } else {
        cells_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        // A reused handle still has the index of its former place.
        cells_.back()->index_ = index;
    }
}

// The handles behind the gap move down one place and are renumbered, or they would reach their
// neighbour's cell.
void TTablePrint::DropHandle(std::size_t index) {
    spare_.push_back(std::move(cells_[index]));
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < cells_.size(); ++i) {
        cells_[i]->index_ = static_cast<int>(i);
    }
}

// Handles are dropped from the back, so none needs renumbering on the way. A null table leaves no
// handles. References from before may afterwards stand for other cells, since dropped handles are
// reused.
void TTablePrint::Rebind(const std::shared_ptr<TTableObj>& table) {
    while (!cells_.empty()) {
        DropHandle(cells_.size() - 1);
    }
    table_ = table;
    if (table_) {
        for (int i = 0; i < table_->CellCount(); ++i) {
            AddHandle();
        }
    }
}

// Postpones the layout while the batch lives, so that setting up many cells costs one pass when it
// ends.
TTablePrint::CellBatch::CellBatch(TTablePrint& table)
    : table_(table.table_) {
    if (table_) {
        table_->HoldRelayout();
    }
}

TTablePrint::CellBatch::~CellBatch() {
    if (table_) {
        table_->ReleaseRelayout();
    }
}

void TTablePrint::Changed() {
    if (owner_) {
        owner_->MarkTableChanged();
    }
}

void TTablePrint::SetHeight(double height) {
    if (table_) {
        table_->SetRowHeight(static_cast<float>(height));
    }
    Changed();
}

void TTablePrint::SetTableWidth(double width) {
    if (table_) {
        table_->FitWidth(width);
    }
}

int TTablePrint::CellCount() const {
    return table_ ? table_->CellCount() : 0;
}

bool TTablePrint::DeleteCell(int index) {
    bool ok = false;
    // The table's cell goes first, and the handle only if that succeeded, so the lists stay in
    // step.
    if (owner_ && index >= 0 && index < static_cast<int>(cells_.size()) && table_ &&
        table_->DeleteCell(index)) {
        DropHandle(static_cast<std::size_t>(index));
        ok = true;
    }
    Changed();
    return ok;
}

void TTablePrint::ClearCells() {
    // As deleting the first cell while one is left, in one step: every row of a report starts from no cells.
    if (owner_ && table_) {
        // The lists can differ in length, as Cells adds handles without cells. With 5 handles and
        // 3 cells, 3 of each go and the two handles left are renumbered 0 and 1.
        const std::size_t n = std::min(cells_.size(), static_cast<std::size_t>(table_->CellCount()));
        table_->DeleteFirstCells(static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            spare_.push_back(std::move(cells_[i]));
        }
        cells_.erase(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(n));
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            cells_[i]->index_ = static_cast<int>(i);
        }
    }
    Changed();
}

void TTablePrint::BeginTableHead() {
    if (!owner_) {
        return;
    }
    owner_->FlushLinks();
    owner_->Document().BeginTableHeadDef();
    // The document may now have a different current table, and the old handles would still edit
    // the previous one.
    Rebind(owner_->Document().CurrentTable());
}

void TTablePrint::EndTableHead() {
    if (!owner_) {
        return;
    }
    owner_->FlushLinks();
    owner_->Document().EndTableHeadDef();
    Rebind(owner_->Document().CurrentTable());
}

void TTablePrint::BeginCell(int index) {
    if (!owner_) {
        return;
    }
    owner_->FlushLinks();
    owner_->Document().BeginCell(index);
}

void TTablePrint::EndCell() {
    if (!owner_) {
        return;
    }
    owner_->FlushLinks();
    owner_->Document().EndCell();
}

void TTablePrint::WriteTableCode(bool first, const std::string& text) {
    if (!owner_) {
        return;
    }
    owner_->FlushLinks();
    owner_->Document().WriteTableCode(first, text);
}

} // namespace kursvang::print
