#pragma once
// The cell definitions every table form shares, and the helpers that
// remember a table's position in the customer.
//
// "STD_CELL_A".."STD_CELL_N" and "CELL_A".."CELL_ZZZ" are added to a manager
// before the form defines its lines; "CELL_K" and "CELL_K2" refuse percentages
// outside 0..100, "CELL_L" refuses a text that is no date.

#include "kursvang/ui/tables/table_manager.h"

#include <cstdint>
#include <string>

namespace kursvang {

class THuskTabObj;

/// The error code of a percentage outside 0..100 (or no number at all).
inline constexpr std::uint16_t kPercentError = 32769;
inline constexpr const char* kPercentMessage = "Celleværdien er en procentsats og må ikke overstige 100%";
inline constexpr const char* kInvalidDateMessage = "Den angivne dato er ugyldig.";
/// The font family the tables are drawn with (mapped to an installed font by
/// the program's font configuration).
inline constexpr const char* kTableFontFamily = "Tahoma";

/// Adds the fourteen "STD_CELL_*" definitions, in order.
void AddStandardCellDefs(TTableManager& manager);
/// Adds the thirty-two "CELL_*" definitions, in order, with the percentage and date checks.
void AddCommonCellDefs(TTableManager& manager);
/// Gives every definition of the manager the table font.
void SetTahomaFont(TTableManager& manager);

/// The validation of a percentage text: error kPercentError unless a number in 0..100.
void ValidatePercentText(const std::string& text, std::uint16_t& errorCode);

/// Remembers the table's scroll position and the given active cell in `pos`.
void SaveTablePos(const TTableManager& manager, int row, int col, THuskTabObj& pos);
/// With `remember`: scrolls to the remembered top row and activates the
/// remembered cell, lowering the row (and the column) to the cells present and
/// writing them back into `pos`. Without: activates the first cell of row 1.
/// Always scrolls to the first column and repaints.
void RestoreTablePos(TTableManager& manager, bool remember, THuskTabObj& pos);
/// Whether the table already stands where RestoreTablePos would put it (the
/// first column leftmost, the active cell and, with `remember`, the top row as
/// remembered, nothing to lower): a table whose lines were kept and that
/// stands there is shown again without being scrolled or repainted.
bool TablePosShown(const TTableManager& manager, bool remember, const THuskTabObj& pos);

} // namespace kursvang
