/*
 * Builds the ready-made cell definitions of a table from two constant lists, and saves, restores
 * and checks a table's scroll and focus position. Make turns one list row into a definition; the
 * two Add functions then set what a row cannot express, such as handlers or the button side, and
 * hand the definition over to the manager. The manager must therefore be filled before
 * SetTahomaFont, which reaches only definitions already there. SaveTablePos writes a THuskTabObj
 * that RestoreTablePos later clamps and applies, and TablePosShown tests for the state that
 * RestoreTablePos aims at.
 */
#include "kursvang/ui/tables/standard_cells.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/tables/cell_number.h"
#include "kursvang/ui/tables/picture_mask.h"

#include <algorithm>
#include <memory>
#include <string>

namespace kursvang {

namespace {

// One row of a cell set: kind, read-only, alignment, data type, decimals,
// mask, lower limit, background, text colour.
struct CellSpec {
    const char* name;
    TCellType type;
    // Not used for csSubSpec and csStatic, which SetCellType makes read-only by itself.
    bool readOnly;
    TCellAlignment align;
    TDataType dataType;
    int decimals;
    // Must not be null, since Make reads its first character; an empty string means that no mask
    // is set.
    const char* mask;
    TColor color;
    TColor font;
};

constexpr int kNoDecimals = -1; // keep the definition's default

// The type has to be set first: both SetReadOnly and SetPictureMask look at it to decide what they
// do.
std::unique_ptr<TCellDef> Make(const CellSpec& s) {
    auto def = std::make_unique<TCellDef>(s.name);
    def->SetCellType(s.type);
    if (s.type != csSubSpec && s.type != csStatic)
        def->SetReadOnly(s.readOnly);
    def->Alignment = s.align;
    def->DataType = s.dataType;
    // Set before the mask, so that for csPicture and csSubSpec a non-empty mask has the last word
    // on the decimals.
    if (s.decimals != kNoDecimals)
        def->Decimals = s.decimals;
    // Passing an empty mask on would replace the decimals just set with those worked out from an
    // empty text.
    if (*s.mask)
        def->SetPictureMask(s.mask); // the decimals follow the mask
    def->Color = s.color;
    def->Font.Color = s.font;
    return def;
}

// Rows for AddStandardCellDefs. The names here and in kCommon must differ, because one manager may
// receive both lists and AddCellDef throws on a name it already has.
const CellSpec kStandard[] = {
    {"STD_CELL_A", csStatic, true, caLeft, dtString, kNoDecimals, "", clActiveCaption, clCaptionText},
    {"STD_CELL_B", csPicture, false, caRight, dtDouble, 0, "#########", clWindow, clWindowText},
    {"STD_CELL_C", csPicture, false, caRight, dtDouble, 0, "iiiiiiiii", clWindow, clWindowText},
    {"STD_CELL_D", csStatic, true, caLeft, dtString, kNoDecimals, "", clBtnFace, clBtnText},
    {"STD_CELL_E", csStatic, true, caRight, dtString, kNoDecimals, "", clBtnFace, clBtnText},
    {"STD_CELL_F", csPicture, true, caRight, dtDouble, 0, "", clBtnFace, clBtnText},
    {"STD_CELL_G", csSubSpec, true, caLeft, dtDouble, 0, "", clBtnFace, clBtnText},
    {"STD_CELL_H", csSubSpec, true, caRight, dtDouble, 0, "", clBtnFace, clBtnText},
    {"STD_CELL_I", csStatic, true, caLeft, dtString, kNoDecimals, "", clBtnShadow, clBtnText},
    {"STD_CELL_J", csStatic, true, caRight, dtString, kNoDecimals, "", clBtnShadow, clBtnText},
    {"STD_CELL_K", csPicture, true, caRight, dtDouble, 0, "", clBtnShadow, clBtnText},
    {"STD_CELL_L", csStatic, true, caLeft, dtString, kNoDecimals, "", clBtnFace, clActiveCaption},
    {"STD_CELL_M", csStatic, true, caLeft, dtString, kNoDecimals, "", clBtnShadow, clCaptionText},
    {"STD_CELL_N", csPicture, true, caRight, dtDouble, 0, "", clBtnShadow, clCaptionText},
};

// Rows for AddCommonCellDefs. CELL_K and CELL_K2 are equal here and differ only in the handlers
// they get there.
const CellSpec kCommon[] = {
    {"CELL_A", csStatic, true, caLeft, dtString, kNoDecimals, "", clBtnShadow, clCaptionText},
    {"CELL_B", csStatic, true, caRight, dtString, kNoDecimals, "", clBtnShadow, clCaptionText},
    {"CELL_C", csCheckBox, true, caCenter, dtBoolean, kNoDecimals, "", clBtnFace, clBtnText},
    {"CELL_D", csStatic, true, caCenter, dtString, kNoDecimals, "", clAqua, clBtnText},
    {"CELL_D1", csStatic, true, caRight, dtString, kNoDecimals, "", clAqua, clBtnText},
    {"CELL_D2", csStatic, true, caLeft, dtString, kNoDecimals, "", clAqua, clBtnText},
    // From here to CELL_ZZZ the numbers are shown without thousands points.
    {"CELL_E", csPicture, true, caRight, dtLongInt, kNoDecimals, "", clBtnFace, clBtnText},
    {"CELL_T", csSubSpec, true, caRight, dtString, kNoDecimals, "", clBtnFace, clBtnText},
    {"CELL_H", csPicture, true, caLeft, dtLongInt, kNoDecimals, "", clBtnFace, clBtnText},
    {"CELL_G", csPicture, true, caRight, dtString, kNoDecimals, "", clBtnFace, clBtnText},
    {"CELL_F", csPicture, true, caLeft, dtString, kNoDecimals, "", clBtnFace, clBtnText},
    {"CELL_F2", csPicture, true, caRight, dtString, kNoDecimals, "", clBtnFace, clBtnText},
    {"CELL_Y", csPicture, true, caRight, dtString, kNoDecimals, "", clBtnShadow, clBtnText},
    {"CELL_Z", csPicture, true, caLeft, dtString, kNoDecimals, "", clBtnShadow, clBtnText},
    {"CELL_YY", csStatic, true, caRight, dtString, kNoDecimals, "", clActiveBorder, clBtnText},
    {"CELL_ZZ", csStatic, true, caLeft, dtString, kNoDecimals, "", clActiveBorder, clBtnText},
    {"CELL_ZZZ", csStatic, true, caCenter, dtString, kNoDecimals, "", clActiveBorder, clBtnText},
    // Editable cells.
    {"CELL_L", csPicture, false, caLeft, dtDate, kNoDecimals, "dd/mm/yyyy", clWindow, clWindowText},
    {"CELL_M", csPicture, false, caRight, dtDouble, 0, "iii,iii,iii,iii", clWindow, clWindowText},
    {"CELL_N", csPicture, false, caRight, dtDouble, 2, "iii,iii,iii,iii.ii", clWindow, clWindowText},
    {"CELL_I", csPicture, false, caLeft, dtString, kNoDecimals, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", clWindow,
     clWindowText},
    {"CELL_K", csPicture, false, caRight, dtDouble, 2, "999.99", clWindow, clWindowText},
    {"CELL_K2", csPicture, false, caRight, dtDouble, 2, "999.99", clWindow, clWindowText},
    {"CELL_Q", csPicture, false, caRight, dtDouble, 2, "99,999,999.99", clWindow, clWindowText},
    {"CELL_V", csPicture, false, caRight, dtDouble, 2, "9,999.99", clWindow, clWindowText},
    {"CELL_O", csPicture, false, caRight, dtDouble, 3, "999.999", clWindow, clWindowText},
    {"CELL_R", csPicture, false, caRight, dtDouble, 4, "99,999,999.9999", clWindow, clWindowText},
    {"CELL_U", csPicture, false, caRight, dtDouble, 5, "99,999,999.99999", clWindow, clWindowText},
    {"CELL_S", csPicture, false, caRight, dtDouble, 2, "999,999,999,999.99", clWindow, clWindowText},
    {"CELL_P", csPicture, false, caRight, dtDouble, 0, "99,999,999", clWindow, clWindowText},
    {"CELL_J", csPicture, false, caLeft, dtString, kNoDecimals, "AAA", clWindow, clWindowText},
    {"CELL_X", csStatic, true, caLeft, dtString, kNoDecimals, "", clGrey, clBtnText},
};

// Compares whole names, so CELL_Y does not cover CELL_YY. A row added to that group of kCommon
// needs its name here too, or its numbers get the separator.
bool WithoutThousandPoints(const std::string& name) {
    static const char* const names[] = {"CELL_E", "CELL_T", "CELL_H",  "CELL_G",  "CELL_F",  "CELL_F2",
                                        "CELL_Y", "CELL_Z", "CELL_YY", "CELL_ZZ", "CELL_ZZZ"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// Reached through the manager's reportInvalid once an entry is refused; a code other than
// kPercentError passes without a message.
void PercentError(TTableManager&, TCell&, std::uint16_t code, const std::string&) {
    if (code == kPercentError)
        ShowMessage(kPercentMessage, MsgDlgType::Error, mbOK);
}

// A text that cannot be read as a date gets the fallback 0 and so fails the same test as a date
// that is not above zero.
void ValidateDate(TTableManager&, TCell&, const std::string& text, std::uint16_t& code) {
    const double date = StrToDateDef(text, 0);
    if (date <= 0) {
        ShowMessage(kInvalidDateMessage, MsgDlgType::Error, mbOK);
        // Refused, so the typed text stays for correction and the bound date keeps its value.
        code = kTableErrorBadEntry;
    }
}

} // namespace

// Leaves errorCode alone when the text is accepted, so the caller must start it at 0. Both limits
// belong to the range: 0 and 100 pass, 100.5 is refused.
void ValidatePercentText(const std::string& text, std::uint16_t& errorCode) {
    double value = 0;
    // A text that is no number (an empty one included) is refused like a value out of range.
    if (!ParseCellNumber(text, value) || value < 0 || value > 100)
        errorCode = kPercentError;
}

// May run once per manager: a second run throws at the first name, which is then already taken.
void AddStandardCellDefs(TTableManager& manager) {
    for (const CellSpec& s : kStandard) {
        auto def = Make(s);
        // Position 1 puts the dot button at the right edge of the cell, where AcceptsClick looks
        // for it.
        if (s.type == csSubSpec)
            def->ButtonPosition = 1;
        if (std::string(s.name) == "STD_CELL_C")
            def->RangeLo = "0";
        // The definition belongs to the manager from here on and def is empty, so each setting has
        // to be made above this line.
        manager.AddCellDef(std::move(def));
    }
}

void AddCommonCellDefs(TTableManager& manager) {
    for (const CellSpec& s : kCommon) {
        auto def = Make(s);
        // FormatCellValue reads this for whole numbers and doubles only; on the text cells of the
        // list it changes nothing there.
        def->ThousandSeparator = !WithoutThousandPoints(s.name);
        const std::string name = s.name;
        if (name == "CELL_K" || name == "CELL_K2") {
            // Adapts the text check to the handler's signature; the code it sets travels back
            // through Validate.
            def->OnValidate = [](TTableManager&, TCell&, const std::string& text, std::uint16_t& code) {
                ValidatePercentText(text, code);
            };
            def->OnError = PercentError;
        }
        if (name == "CELL_K2") {
            def->OnChange = [](TCell&) {};
            def->OnKeyUp = [](TCell&, int&, unsigned) {};
            def->OnExit = [](TCell&) {};
        }
        // Runs before CommitText reads the date itself, so an entry refused here never reaches the
        // bound value.
        if (name == "CELL_L")
            def->OnValidate = ValidateDate;
        if (name == "CELL_C")
            def->DataType = dtBoolean;
        manager.AddCellDef(std::move(def));
    }
}

// Definitions added after this call keep the font family they came with.
void SetTahomaFont(TTableManager& manager) {
    for (const auto& def : manager.CellDefs())
        def->Font.Family = kTableFontFamily;
}

// Row and column come from the caller and are stored unchecked; RestoreTablePos does the clamping.
// Without a table the top row and left column are saved as 0.
void SaveTablePos(const TTableManager& manager, int row, int col, THuskTabObj& pos) {
    pos.TopRow = manager.GetTopRow();
    pos.LeftCol = manager.GetLeftCol();
    pos.FocusRow = row;
    pos.FocusCol = col;
}

// Without remember the focus goes to the second line, or to the first if there is no other: 5
// lines give row 1, 1 line gives row 0. pos is changed only when remember is set and there are
// lines.
void RestoreTablePos(TTableManager& manager, bool remember, THuskTabObj& pos) {
    TTablePort* table = manager.OvcTable();
    if (!table)
        throw ETableManager("OvcTable er ikke defineret");
    if (remember) {
        manager.SetAllowRedraw(false);
        manager.SetTopRow(pos.TopRow);
        if (manager.LineCount() > 0) {
            // The position comes from the customer file: keep it inside the
            // lines and inside the row's cells, and store what was used.
            pos.FocusRow = std::clamp(pos.FocusRow, 0, manager.LineCount() - 1);
            // The row is clamped first because the number of cells depends on it. With 10 lines of
            // 4 cells, a stored 50/7 becomes 9/3. The inner max keeps the upper bound at 0 for a
            // row without cells, as std::clamp needs bounds in order.
            const int cells = static_cast<int>(manager.Line(pos.FocusRow).Cells.size());
            pos.FocusCol = std::clamp(pos.FocusCol, 0, std::max(cells - 1, 0));
            table->SetActiveCell(pos.FocusRow, pos.FocusCol);
        }
        manager.SetAllowRedraw(true);
    } else if (manager.LineCount() > 0) {
        table->SetActiveCell(std::min(1, manager.LineCount() - 1), 0);
    }
    // Both branches end at the first column, which TablePosShown takes for granted.
    manager.SetLeftCol(0);
    manager.InvalidateTable();
}

bool TablePosShown(const TTableManager& manager, bool remember, const THuskTabObj& pos) {
    const int lines = manager.LineCount();
    if (lines == 0 || manager.GetLeftCol() != 0)
        return false;
    // The same default cell as in RestoreTablePos; the two must be changed together.
    if (!remember)
        return manager.GetActiveRow() == std::min(1, lines - 1) && manager.GetActiveCol() == 0;
    // The range tests come first so that Line and its cells are read only for a row that exists. A
    // stored position out of range gives false and is not clamped here.
    return pos.FocusRow >= 0 && pos.FocusRow < lines && pos.FocusCol >= 0 &&
           pos.FocusCol < static_cast<int>(manager.Line(pos.FocusRow).Cells.size()) &&
           manager.GetTopRow() == pos.TopRow && manager.GetActiveRow() == pos.FocusRow &&
           manager.GetActiveCol() == pos.FocusCol;
}

} // namespace kursvang
