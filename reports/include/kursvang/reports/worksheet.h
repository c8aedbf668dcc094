#pragma once
// Spreadsheet export: a worksheet kept in memory while a report or a table
// export writes its rows, saved as an .xlsx workbook when the user has chosen
// where. Nothing here raises: every operation records its outcome in
// LastResult, and the caller that finishes the export shows a failure.

#include "kursvang/model/excel_sink.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kursvang {
class TBusinessObjList;
}

namespace kursvang::reports {

/// One value for a cell: a text, a number, a date or a date and time (day numbers).
struct ExcelValue {
    enum Kind : std::uint8_t { Text, Number, Date, DateTime };
    Kind kind = Text;
    std::string text;
    double number = 0;
    /// A number's format ("#,##0.00"); empty: the number keeps the cell's format.
    std::string format;

    static ExcelValue OfText(std::string t) { return {Text, std::move(t), 0, {}}; }
    static ExcelValue OfNumber(double v) { return {Number, {}, v, {}}; }
    static ExcelValue OfDate(double day) { return {Date, {}, day, {}}; }
    static ExcelValue OfDateTime(double dayTime) { return {DateTime, {}, dayTime, {}}; }
};

/// A written cell: its value and its number format ("General" until set).
struct WorksheetCell {
    ExcelValue value;
    std::string numberFormat = "General";
};

/// A cell with its place: (row, column) from 1.
using WorksheetEntry = std::pair<std::pair<int, int>, WorksheetCell>;

/// The cells of the one worksheet of an export, by (row, column) from 1. They are kept in one array in
/// the order of their places (row, then column): a report writes its rows and their columns in that
/// order, so a cell goes in at the end without a search; a cell written again or before the last one
/// is found by a binary search.
class TWorksheet {
public:
    void Set(int row, int col, WorksheetCell cell) { At(row, col) = std::move(cell); }
    /// The cell at the place, made empty ("General") when there is none.
    WorksheetCell& At(int row, int col);
    const WorksheetCell* Find(int row, int col) const;
    /// Every cell with its place, in the order of the places.
    const std::vector<WorksheetEntry>& Cells() const { return cells_; }
    bool Empty() const { return cells_.empty(); }
    /// The highest row that holds a cell; 0 when empty.
    int LastRow() const;

private:
    std::vector<WorksheetEntry> cells_;
};

inline constexpr int kMaxWorksheetRow = 65536;
inline constexpr int kMaxWorksheetCol = 256;

/// Outcome codes of the last spreadsheet operation.
enum ExcelResult : std::uint8_t {
    erOk = 0,
    erNotReachable = 1,
    erNotConnected = 2,
    erComInit = 3,
    erRejected = 4,
    erKind2 = 5,
    erKind3 = 6,
    erKind4 = 7,
    erRowOutOfRange = 8,
    erColOutOfRange = 9,
    erOther = 10
};

/// The message of a LastResult code.
std::string ExcelResultText(std::uint8_t code);

/// One export's workbook with one worksheet.
class TMSExcel {
public:
    TMSExcel() = default;
    TMSExcel(const TMSExcel&) = delete;
    TMSExcel& operator=(const TMSExcel&) = delete;

    bool AutoDisconnect = true;
    bool DisplayAlerts = true;
    bool SpawnNewInstanceOnConnect = false;
    bool AddWorkbookOnConnect = true;

    bool Connected() const { return connected_; }
    std::uint8_t LastResult() const { return lastResult_; }
    /// The text of the last failure (empty after a success).
    const std::string& LastError() const { return lastError_; }

    /// Starts a new empty workbook (with AddWorkbookOnConnect).
    void Connect();
    /// Forgets the workbook, saved or not.
    void Disconnect();
    void AddWorkbook();
    /// Writes the workbook as .xlsx to `fileName` (replacing it whole). A
    /// workbook already saved under no change is not written again.
    void SaveWorkbookAs(const std::string& fileName);
    /// Rows 1..65536 and columns 1..256; outside them LastResult is 8 or 9
    /// and the cell is still written (the .xlsx holds more). A text gets the
    /// format "@"; a number its own format when it has one, else it keeps the
    /// cell's; a negative zero is kept as 0.
    void SetCellValue(int row, int col, const ExcelValue& value);
    void SetCellValue(int row, int col, ExcelValue&& value);
    /// A date cell ("dd-mm-yyyy") or a date-and-time cell ("dd-mm-yyyy hh:mm:ss").
    void SetDateCell(int row, int col, double day, bool withTime);

    bool HasWorkbook() const { return workbook_ != nullptr; }
    const TWorksheet* Worksheet() const { return workbook_.get(); }
    bool Saved() const { return saved_; }

private:
    void Fail(std::uint8_t code, std::string text);
    bool CheckIndexes(int row, int col);

    bool connected_ = false;
    bool saved_ = false;
    std::uint8_t lastResult_ = erOk;
    std::string lastError_;
    std::unique_ptr<TWorksheet> workbook_;
};

/// Writes a worksheet as an .xlsx file at `path` (written beside it and renamed
/// over it). False with a message when it could not be written.
bool WriteXlsx(const TWorksheet& sheet, const std::string& path, std::string& error);

/// What the export asks of the user: the GUI implements it, tests script it.
class SpreadsheetUi {
public:
    virtual ~SpreadsheetUi() = default;
    /// The file to save to, or nothing when the user cancelled.
    virtual std::optional<std::string> AskSaveFileName(const std::string& filter) = 0;
    /// Through the program's message seam unless overridden.
    virtual void ShowInfo(const std::string& message);
    virtual void ShowError(const std::string& message);
};
/// Installs the user interface of exports (not owned); nullptr: an export
/// saves nothing and says so.
void SetSpreadsheetUi(SpreadsheetUi* ui);
SpreadsheetUi* GetSpreadsheetUi();

/// What an export says when no save dialog is installed.
inline constexpr const char* kIngenGemDialog =
    "Regnearket blev ikke gemt: programmet har ingen dialog til at vælge filen.";

/// The save dialog's filter.
inline constexpr const char* kXlsxFilter = "Microsoft Excel Workbook (*.xlsx)";

/// A connected spreadsheet of its own with one empty workbook.
std::unique_ptr<TMSExcel> OpenSpreadsheet();
/// Asks for a file (".xlsx" added when no extension was typed), saves, and
/// tells where it was saved or why it could not be; then disconnects.
/// Answers the saved path, or nothing (cancelled or failed).
std::optional<std::string> FinishSpreadsheet(TMSExcel& excel);

void WriteTextRow(int row, TMSExcel& excel, const std::vector<std::string>& texts);
void WriteVariantRow(int row, TMSExcel& excel, std::vector<ExcelValue> values);

/// The model's cell writer, cell by cell and row by row.
class TSerialExcel final : public TExcelSink {
public:
    TSerialExcel();
    int Row = 0;
    int Col = 0;
    TMSExcel& Excel() { return *excel_; }

    void NewRow();
    void AddCell(const ExcelValue& value);
    void AddText(const std::string& text) override { AddCell(ExcelValue::OfText(text)); }
    void AddNumber(double value) override { AddCell(ExcelValue::OfNumber(value)); }
    void AddDate(double date) override;
    void AddDateTime(double dateTime) override;
    std::optional<std::string> Finish() { return FinishSpreadsheet(*excel_); }

private:
    std::unique_ptr<TMSExcel> excel_;
};

/// The rows of the two table exports into an open export.
void WritePapirBevagelser(const TBusinessObjList& papirer, TSerialExcel& serial);
void WritePapirAarligOpl(const TBusinessObjList& papirer, TSerialExcel& serial);

/// The movements of every security in the list, one row each, under the
/// header row of the first security that has movements.
std::optional<std::string> ExportPapirBevagelserToExcel(const TBusinessObjList& papirer);
/// The annual statements of every security; the header row only when the
/// first security has statements.
std::optional<std::string> ExportPapirAarligOplToExcel(const TBusinessObjList& papirer);

} // namespace kursvang::reports
