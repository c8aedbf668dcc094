#pragma once
// The text a bound cell shows for its value, shared by the table manager's
// cells and its layout.

#include "kursvang/ui/tables/table_manager.h"

#include <string>

namespace kursvang {

/// The text of a bound cell's value in its definition's format (a text value
/// is moved out of `v`).
std::string FormatCellValue(TCellValue& v, const TCellDef& def);

} // namespace kursvang
