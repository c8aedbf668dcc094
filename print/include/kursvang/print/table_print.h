#pragma once
// Writing table rows into a print component's document: cell handles onto
// the document's current table, row height and width, cell boundaries,
// table codes and the recorded table heading.

#include "kursvang/print/table.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::print {

class TProgPrint;
class TTablePrint;

/// A handle to one cell; its index is its place in the component's list, kept
/// up to date when cells before it are deleted, so handles stay valid.
class TSingCell {
public:
    TSingCell(TTablePrint& owner, int index)
        : owner_(owner)
        , index_(index) {}
    int Index() const { return index_; }
    void SetCellType(std::uint8_t type);
    double GetWidth() const;
    void SetWidth(double width);
    void SetLMargin(double v);
    void SetRMargin(double v);
    void SetTopLinW(int v);
    void SetBotLinW(int v);
    void SetLeftLinW(int v);
    void SetRightLinW(int v);
    void SetShadeColor(TColor v);
    bool GetAutoWidth() const;
    void SetAutoWidth(bool v);
    void SetClip(bool v);
    void SetWrap(bool v);
    void SetDoubleGap(double v);
    void SetFillChar(char v);
    void SetFillSpaces(std::uint8_t v);
    void SetFillOn(bool v);
    /// Sets any of the cell's attributes at once (a report row sets a dozen per cell): `set` is called with
    /// the bound cell's record, as each setter above would be.
    template <typename Set>
    void Edit(const Set& set) {
        Change(set);
    }

private:
    TCellObj* Cell() const;
    /// Sets a field of the bound cell: every row of a report sets every cell's fields anew.
    template <typename Set>
    void Change(const Set& set, bool changed = true);
    friend class TTablePrint;
    TTablePrint& owner_;
    int index_;
};

class TTablePrint {
public:
    TTablePrint() = default;
    ~TTablePrint();
    TTablePrint(const TTablePrint&) = delete;
    TTablePrint& operator=(const TTablePrint&) = delete;

    std::function<void(TProgPrint&, std::uint8_t mode, std::string& codeStr)> OnGetTableCode1;

    TSingCell& Cells(int index);
    void Rebind(const std::shared_ptr<TTableObj>& table);
    void Changed();
    void SetHeight(double height);
    void SetTableWidth(double width);
    int CellCount() const;
    bool DeleteCell(int index);
    void ClearCells();
    void BeginTableHead();
    void EndTableHead();
    void BeginCell(int index);
    void EndCell();
    void WriteTableCode(bool first, const std::string& text);

    /// While it lives, the bound table's cells are changed without laying the table out after each change;
    /// it is laid out once when the batch ends.
    class CellBatch {
    public:
        explicit CellBatch(TTablePrint& table);
        ~CellBatch();
        CellBatch(const CellBatch&) = delete;
        CellBatch& operator=(const CellBatch&) = delete;

    private:
        std::shared_ptr<TTableObj> table_;
    };

    void SetOwner(TProgPrint* owner) { owner_ = owner; }
    TProgPrint* Owner() const { return owner_; }
    const std::shared_ptr<TTableObj>& BoundTable() const { return table_; }

private:
    friend class TSingCell;
    /// A handle for the next cell, reusing one a row before let go: every row of a report sets its cells
    /// anew.
    void AddHandle();
    void DropHandle(std::size_t index);
    TProgPrint* owner_ = nullptr;
    std::shared_ptr<TTableObj> table_;
    std::vector<std::unique_ptr<TSingCell>> cells_;
    std::vector<std::unique_ptr<TSingCell>> spare_;
};

template <typename Set>
void TSingCell::Change(const Set& set, bool changed) {
    if (TCellObj* c = Cell()) {
        set(c->Rec);
        owner_.table_->Relayout();
        if (changed) {
            owner_.Changed();
        }
    }
}

} // namespace kursvang::print
