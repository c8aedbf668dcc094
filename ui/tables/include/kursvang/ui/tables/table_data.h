#pragma once
// The base of the row objects a table form builds its lines from.

namespace kursvang {

/// A row of a table form: the form fills one per line from the model, binds
/// the cells to its fields, and writes the fields back to the model when the
/// table is committed. The fields of descendants are plain values; texts are
/// capped at 255 characters by the cell editor. A form owns its rows (for
/// example in a std::vector<std::unique_ptr<...>>), and they must outlive the
/// lines bound to them.
class TTableData {
public:
    TTableData() = default;
    TTableData(const TTableData&) = default;
    TTableData& operator=(const TTableData&) = default;
    virtual ~TTableData() = default;
};

} // namespace kursvang
