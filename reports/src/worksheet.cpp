/*
 * Collects cells in memory and writes them as an xlsx file with libxlsxwriter. TMSExcel checks
 * positions and keeps the latest result, TWorksheet stores the cells sorted by row and column, and
 * WriteXlsx turns them into a file. An export connects, fills the cells, and ends with
 * FinishSpreadsheet, which asks for a name, saves and disconnects. TSerialExcel adds a running row
 * and column on top, and the security exports at the end use it. Rows and columns count from 1
 * until WriteXlsx converts them to the library's count from 0.
 */
#include "kursvang/reports/worksheet.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/numeric_locale.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <xlsxwriter.h>

namespace kursvang::reports {

namespace {

constexpr const char* kDateFormat = "dd-mm-yyyy";
constexpr const char* kDateTimeFormat = "dd-mm-yyyy hh:mm:ss";

// Shared by the whole program and not owned here; null means that no save dialog is available.
SpreadsheetUi* g_ui = nullptr;

std::string Formatted(const char* pattern, int index, int low, int high) {
    // Longer texts are cut at 159 characters by snprintf and still end with a zero.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, index, low, high);
    return buffer;
}

// Orders entries by position alone, row first and then column, which is the order the binary
// searches below rely on.
bool BeforePlace(const WorksheetEntry& entry, const std::pair<int, int>& at) {
    return entry.first < at;
}

} // namespace

// Finds the cell or creates it in its sorted place. The reference is good only until the next cell
// is added, since an insertion can move the entries.
WorksheetCell& TWorksheet::At(int row, int col) {
    const std::pair<int, int> at{row, col};
    // Exports write from left to right and downwards, so most cells can be put at the end without
    // a search: (3, 1) comes after (2, 9).
    if (cells_.empty() || cells_.back().first < at)
        return cells_.emplace_back(at, WorksheetCell{}).second;
    auto it = std::lower_bound(cells_.begin(), cells_.end(), at, BeforePlace);
    // lower_bound gives the first entry not before the position, which may be a later cell; then
    // the new one goes in front of it.
    if (it == cells_.end() || it->first != at)
        it = cells_.emplace(it, at, WorksheetCell{});
    return it->second;
}

const WorksheetCell* TWorksheet::Find(int row, int col) const {
    const std::pair<int, int> at{row, col};
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), at, BeforePlace);
    // Null means that the cell was not written; unlike At, this does not create it.
    return it == cells_.end() || it->first != at ? nullptr : &it->second;
}

int TWorksheet::LastRow() const {
    // The entries are sorted by row first, so the last one has the highest row. An empty sheet
    // gives 0, which is not a valid row.
    return cells_.empty() ? 0 : cells_.back().first.first;
}

std::string ExcelResultText(std::uint8_t code) {
    switch (code) {
    case erOk:
        return "";
    case erNotReachable:
        return "Regnearket kunne ikke oprettes.";
    case erNotConnected:
        return "Der er ikke forbindelse til regnearket.";
    case erComInit:
        return "Regnearket kunne ikke startes.";
    case erRejected:
        return "Regnearket afviste skrivningen.";
    case erRowOutOfRange:
        return "Rækkenummeret er uden for regnearkets grænser.";
    case erColOutOfRange:
        return "Kolonnenummeret er uden for regnearkets grænser.";
    case erKind2:
    case erKind3:
    case erKind4:
    case erOther:
    // Codes without a text of their own, and unknown ones, share the general message, so a failure
    // does not end with an empty text.
    default:
        return "Regnearket kunne ikke skrives.";
    }
}

void TMSExcel::Fail(std::uint8_t code, std::string text) {
    lastResult_ = code;
    // The caller's text goes first; without one the standard text of the code is used.
    lastError_ = text.empty() ? ExcelResultText(code) : std::move(text);
}

void TMSExcel::Connect() {
    lastResult_ = erOk;
    lastError_.clear();
    // Must be set before AddWorkbook, which does nothing while not connected.
    connected_ = true;
    if (AddWorkbookOnConnect)
        AddWorkbook();
}

void TMSExcel::Disconnect() {
    // Disconnecting also clears the last result and error, so a caller must read them first. Cells
    // that were not saved are lost with the workbook.
    lastResult_ = erOk;
    lastError_.clear();
    workbook_.reset();
    connected_ = false;
}

void TMSExcel::AddWorkbook() {
    lastResult_ = erOk;
    lastError_.clear();
    if (!connected_)
        return;
    // Replaces the current workbook, so cells that were not saved are dropped.
    workbook_ = std::make_unique<TWorksheet>();
    saved_ = false;
}

void TMSExcel::SaveWorkbookAs(const std::string& fileName) {
    lastResult_ = erOk;
    lastError_.clear();
    if (!connected_) {
        Fail(erNotConnected, {});
        return;
    }
    if (!workbook_ || saved_)
        return;
    std::string error;
    if (!WriteXlsx(*workbook_, fileName, error)) {
        // The code is general, but the text from WriteXlsx is kept, so the user sees the actual
        // cause.
        Fail(erOther, error);
        return;
    }
    saved_ = true;
}

bool TMSExcel::CheckIndexes(int row, int col) {
    // The row is tested first and only one error is kept: row 0 with column 0 reports the row.
    if (row < 1 || row > kMaxWorksheetRow) {
        Fail(erRowOutOfRange,
             Formatted("Row index out of bounds.\n\rRow index = %d.\n\rMinimum: %d, maximum: %d.", row, 1,
                       kMaxWorksheetRow));
    } else if (col < 1 || col > kMaxWorksheetCol) {
        Fail(erColOutOfRange,
             Formatted("Column index out of bounds.\n\rColumn index = %d.\n\rMinimum: %d, maximum: %d.", col,
                       1, kMaxWorksheetCol));
    }
    // The cell is written in any case; only a position before the first
    // row or column has no place in a workbook.
    return row >= 1 && col >= 1;
}

void TMSExcel::SetCellValue(int row, int col, const ExcelValue& value) {
    // Copies the value so that the moving overload can do the work; the caller's value stays
    // unchanged.
    SetCellValue(row, col, ExcelValue(value));
}

void TMSExcel::SetCellValue(int row, int col, ExcelValue&& value) {
    lastResult_ = erOk;
    lastError_.clear();
    // The position is checked first, so a bad index is reported even when there is no workbook.
    // Without a workbook and with a good index the call does nothing and the result stays erOk.
    if (!CheckIndexes(row, col) || !workbook_)
        return;
    // A cell written again keeps its number format unless the value brings one.
    WorksheetCell& cell = workbook_->At(row, col);
    // The kind and format are read before the value is moved into the cell below.
    switch (value.kind) {
    case ExcelValue::Text:
        cell.numberFormat = "@";
        break;
    case ExcelValue::Date:
        cell.numberFormat = kDateFormat;
        break;
    case ExcelValue::DateTime:
        cell.numberFormat = kDateTimeFormat;
        break;
    case ExcelValue::Number:
        // A plain number written over a date cell keeps the date format and is therefore shown as
        // a date.
        if (!value.format.empty())
            cell.numberFormat = value.format;
        break;
    }
    cell.value = std::move(value);
    // A workbook shows a negative zero as "-0"; every zero is written as 0.
    if (cell.value.kind != ExcelValue::Text && cell.value.number == 0)
        cell.value.number = 0.0;
    // A change after a save makes the next SaveWorkbookAs write the file again.
    saved_ = false;
}

void TMSExcel::SetDateCell(int row, int col, double day, bool withTime) {
    SetCellValue(row, col, withTime ? ExcelValue::OfDateTime(day) : ExcelValue::OfDate(day));
}

// Writes to a work file first and puts it in place of the target only when everything succeeded,
// so a failed write leaves an existing file as it was.
bool WriteXlsx(const TWorksheet& sheet, const std::string& path, std::string& error) {
    int err = 0;
    platform::RemoveOrphanWorkFiles(path);
    platform::WorkFile work = platform::WorkFile::Create(path, "xl", err);
    if (!work.IsOpen()) {
        error = std::strerror(err);
        return false;
    }
    // The library writes its numbers (cells, margins) with printf: on a Danish
    // desktop "0,7" would make the file unreadable.
    const CNumericLocale cNumbers;
    lxw_workbook* book = workbook_new(work.Path().c_str());
    if (!book) {
        error = "Arbejdsbogen kunne ikke oprettes.";
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    // One library format for each number format text, shared by the cells that use it. The formats
    // belong to the workbook, which frees them when it is closed.
    std::unordered_map<std::string, lxw_format*> formats;
    auto formatOf = [&](const std::string& numberFormat) -> lxw_format* {
        // Null gives the cell the library's default format.
        if (numberFormat.empty() || numberFormat == "General")
            return nullptr;
        auto it = formats.find(numberFormat);
        if (it != formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(book);
        format_set_num_format(f, numberFormat.c_str());
        formats.emplace(numberFormat, f);
        return f;
    };
    lxw_error result = LXW_NO_ERROR;
    for (const auto& [pos, cell] : sheet.Cells()) {
        // From counting from 1 to the library's counting from 0: cell (1, 1) becomes (0, 0).
        const auto row = static_cast<lxw_row_t>(pos.first - 1);
        const auto col = static_cast<lxw_col_t>(pos.second - 1);
        lxw_format* format = formatOf(cell.numberFormat);
        lxw_error r = LXW_NO_ERROR;
        // An empty text becomes a blank cell that still carries its format. Dates have no branch
        // of their own: they are written as numbers, and the format makes them look like dates.
        if (cell.value.kind == ExcelValue::Text)
            r = cell.value.text.empty()
                    ? worksheet_write_blank(ws, row, col, format)
                    : worksheet_write_string(ws, row, col, cell.value.text.c_str(), format);
        else
            r = worksheet_write_number(ws, row, col, cell.value.number, format);
        // Keeps the first error, which is the one reported; later cells are still tried.
        if (r != LXW_NO_ERROR && result == LXW_NO_ERROR)
            result = r;
    }
    // Called after a cell error too, because it also frees the workbook. It is here that the file
    // is put together, so the locale object above must still be alive.
    const lxw_error closed = workbook_close(book);
    if (result == LXW_NO_ERROR)
        result = closed;
    if (result != LXW_NO_ERROR) {
        error = lxw_strerror(result);
        return false;
    }
    // Comes after the close, since the work file is not complete before that.
    if (!work.Replace(path, false, err)) {
        error = std::strerror(err);
        return false;
    }
    return true;
}

void SpreadsheetUi::ShowInfo(const std::string& message) {
    ShowMessage(message, MsgDlgType::Information);
}

void SpreadsheetUi::ShowError(const std::string& message) {
    ShowMessage(message, MsgDlgType::Error);
}

// Only the pointer is kept, so the object must live until another one or null is set.
void SetSpreadsheetUi(SpreadsheetUi* ui) {
    g_ui = ui;
}

SpreadsheetUi* GetSpreadsheetUi() {
    return g_ui;
}

std::unique_ptr<TMSExcel> OpenSpreadsheet() {
    auto excel = std::make_unique<TMSExcel>();
    excel->SpawnNewInstanceOnConnect = true;
    excel->Connect();
    return excel;
}

// Ends the export and gives the path of the saved file, or nothing when the user cancelled, saving
// failed or no dialog is set. The worksheet is disconnected in each of these cases, so its cells
// are gone afterwards.
std::optional<std::string> FinishSpreadsheet(TMSExcel& excel) {
    std::optional<std::string> saved;
    if (SpreadsheetUi* ui = g_ui) {
        // A cancelled dialog or an empty name is not an error and gives no message.
        if (std::optional<std::string> chosen = ui->AskSaveFileName(kXlsxFilter);
            chosen && !chosen->empty()) {
            std::string path = *chosen;
            // "rapport" becomes "rapport.xlsx"; a name that already has an extension is kept as it
            // is.
            if (std::filesystem::path(path).extension().empty())
                path += ".xlsx";
            excel.SaveWorkbookAs(path);
            // Read here because Disconnect below clears both the result and the error text.
            if (excel.LastResult() == erOk) {
                ui->ShowInfo("Regnearket er gemt i \"" + path + "\".");
                saved = path;
            } else {
                ui->ShowError("Regnearket kunne ikke gemmes i \"" + path + "\":\n" + excel.LastError());
            }
        }
    } else {
        // An export that cannot ask where to save must not end as if it had saved.
        ShowMessage(kIngenGemDialog, MsgDlgType::Error);
    }
    excel.DisplayAlerts = false;
    excel.Disconnect();
    return saved;
}

void WriteTextRow(int row, TMSExcel& excel, const std::vector<std::string>& texts) {
    // Raised before each use, so the first text lands in column 1. An empty text still takes up
    // its column.
    int col = 0;
    for (const std::string& text : texts)
        excel.SetCellValue(row, ++col, ExcelValue::OfText(text));
}

void WriteVariantRow(int row, TMSExcel& excel, std::vector<ExcelValue> values) {
    int col = 0;
    // The loop variable is a plain reference, so the values can be moved into the cells instead of
    // copied.
    for (ExcelValue& value : values)
        excel.SetCellValue(row, ++col, std::move(value));
}

TSerialExcel::TSerialExcel()
    : excel_(OpenSpreadsheet()) {}

void TSerialExcel::NewRow() {
    ++Row;
    // AddCell raises the column before writing, so 0 here makes the next cell land in column 1.
    // Without a call to NewRow, cells continue on the same row.
    Col = 0;
}

void TSerialExcel::AddCell(const ExcelValue& value) {
    ++Col;
    excel_->SetCellValue(Row, Col, value);
}

void TSerialExcel::AddDate(double date) {
    AddCell(ExcelValue::OfDate(date));
}

void TSerialExcel::AddDateTime(double dateTime) {
    AddCell(ExcelValue::OfDateTime(dateTime));
}

namespace {
const TVaerdiPapir* PapirAt(const TBusinessObjList& list, std::int32_t i) {
    return list.ItemAs<TVaerdiPapir>(i);
}
} // namespace

void WritePapirBevagelser(const TBusinessObjList& papirer, TSerialExcel& serial) {
    // The header row comes from the first security that has movements, so a
    // first security without any does not empty the whole export.
    const TBevagelse* headerSource = nullptr;
    // Stops at the first movement found, because the condition also tests headerSource.
    for (std::int32_t i = 0; i < papirer.Count() && !headerSource; ++i)
        if (const TVaerdiPapir* p = PapirAt(papirer, i); p && p->CountBevaegelser(2) > 0)
            headerSource = p->GetBevaegelse(0);
    // Without any movement nothing is written, not even a header row.
    if (!headerSource)
        return;
    serial.NewRow();
    headerSource->WriteExcel(true, serial);
    for (std::int32_t i = 0; i < papirer.Count(); ++i) {
        const TVaerdiPapir* p = PapirAt(papirer, i);
        // Entries that give no security are passed over without leaving an empty row.
        if (!p)
            continue;
        // Uses the same count argument as the header search above, so both look at the same
        // movements.
        for (std::int32_t m = 0; m < p->CountBevaegelser(2); ++m) {
            serial.NewRow();
            p->GetBevaegelse(m)->WriteExcel(false, serial);
        }
    }
}

void WritePapirAarligOpl(const TBusinessObjList& papirer, TSerialExcel& serial) {
    if (papirer.Count() > 0) {
        const TVaerdiPapir* first = PapirAt(papirer, 0);
        if (first && first->CountAarligOpl() > 0) {
            serial.NewRow();
            first->GetAarligOpl(0)->WriteExcel(true, serial);
        }
    }
    for (std::int32_t i = 0; i < papirer.Count(); ++i) {
        const TVaerdiPapir* p = PapirAt(papirer, i);
        if (!p)
            continue;
        // A new row is started for each entry, so a security without entries takes up no row.
        for (std::int32_t a = 0; a < p->CountAarligOpl(); ++a) {
            serial.NewRow();
            p->GetAarligOpl(a)->WriteExcel(false, serial);
        }
    }
}

std::optional<std::string> ExportPapirBevagelserToExcel(const TBusinessObjList& papirer) {
    // The worksheet belongs to this call, so each export starts on an empty one.
    TSerialExcel serial;
    WritePapirBevagelser(papirer, serial);
    return serial.Finish();
}

std::optional<std::string> ExportPapirAarligOplToExcel(const TBusinessObjList& papirer) {
    TSerialExcel serial;
    WritePapirAarligOpl(papirer, serial);
    return serial.Finish();
}

} // namespace kursvang::reports
