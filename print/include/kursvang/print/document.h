#pragma once
// The document: what a print run writes (texts with inline codes, cells,
// tables, settings), laid out into pages while it is written, and drawn on
// the printer or the preview afterwards.

#include "kursvang/foundation/kept_measures.h"
#include "kursvang/print/lines.h"
#include "kursvang/print/settings.h"
#include "kursvang/print/table.h"
#include "kursvang/print/wrap.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kursvang::print {

class TTransObj;
class TQwPrinter;

enum DocSection : std::uint8_t { secNone = 0, secBody = 1, secHeader = 2, secFooter = 3, secBlock = 4 };

struct TStatusRec {
    TSettingsRec Settings;
    int PageNo = 0;
    int LineNo = 0;
    int CodeNo = 0;
    std::uint8_t Section = 0;
    double LastLineTop = 0;
    int CurrentCell = -1;
    double ExtLead = 0.8;
    TLineObj* CurLine = nullptr;
    TPageObj* CurPage = nullptr;
    double LineTop = 0;
    double LineDescent = 0;
    double CurY = 0;
};

struct LineMetricsRec {
    double Ascent = 0;
    double Descent = 0;
};

class TDocuObj {
public:
    TDocuObj();
    virtual ~TDocuObj();
    TDocuObj(const TDocuObj&) = delete;
    TDocuObj& operator=(const TDocuObj&) = delete;

    // Notifications to the print component.
    virtual void GetHeader(bool /*isFormHeader*/) {}
    virtual void GetFooter(bool /*isFormFooter*/) {}
    virtual void GetUserCode1(std::uint8_t /*mode*/, std::string& /*codeStr*/) {}
    virtual void GetUserCode2(std::uint8_t /*mode*/, int /*page*/, int /*totPages*/,
                              std::string& /*codeStr*/) {}
    virtual void GetTableCode1(std::uint8_t /*mode*/, std::string& /*codeStr*/) {}
    virtual void IsStringANumber(const std::string& s, bool& isNumber);
    /// The first page takes the form header and footer, later pages the norm ones.
    virtual bool FormFooterFirst() const { return false; }

    // Lifecycle.
    void Init(bool resetPrintOptions);
    void Reset() { Init(false); }
    void BeginDocument(TTransObj* trans);
    void EndDocument();
    void DestroyProc();
    int PageCount() const { return static_cast<int>(Pages.size()); }
    TDocuPageObj* Page(int index) const;

    // Settings.
    double LineSpace() const { return Settings.LineSpace; }
    void SetLineSpace(double v);
    void SetLeftMargin(double v);
    void SetRightMargin(double v);
    void SetTopMargin(double v);
    void SetBotMargin(double v);
    void SetFontName(const std::string& v);
    void SetFontSize(int v);
    void SetFontBold(bool v);
    void SetFontItalic(bool v);
    void SetFontUnderline(bool v);
    void SetFontStrikeOut(bool v);
    /// The six font settings at once (`style` of FontStyleBits), as SetFontName, SetFontSize, SetFontBold,
    /// SetFontItalic, SetFontUnderline and SetFontStrikeOut in that order would make them: the same six
    /// codes, the line's metrics merged for each font the settings pass through, the canvas font set once.
    void SetFontFace(const std::string& name, int size, int style);
    void SetFontColor(TColor v);
    void SetPrintOrient(TPrinterOrientation v);
    void SetAllSettings(const TSettingsRec& s);
    void ApplySettings(const TSettingsRec& s);
    TStatusRec GetStatus() const;
    void SetStatus(const TStatusRec& s);
    void SetRecording(bool on);
    bool Recording() const { return recording_; }
    /// Width of the text in cm in the current font, measured on the printer.
    double TextWidth(std::string_view text);
    double PaperWidth() const;
    double PaperHeight() const;

    // Input.
    void Write(const std::string& text);
    void WriteTab();
    void NewLine();
    void NewPage() { BreakPage(); }
    void SetTabulator(TCodeTabObj* tab);
    void SetTableObj(const std::shared_ptr<TTableObj>& table);
    void WriteUserCode(bool areaCode, const std::string& key);
    void WriteTableCode(bool headCode, const std::string& key);
    void BeginCell(int column);
    void EndCell();
    void SetTableMode(bool on);
    bool TableMode() const { return tableMode_; }
    void BeginTableHeadDef();
    void EndTableHeadDef();
    void BeginBlock(const std::string& name, std::uint8_t blockType);
    void EndBlock(std::uint8_t action);

    // Layout.
    void BreakPage();
    double MeasureArea(const TPageObj& page);
    void UpdateLineMetrics();
    void ResetLineMetrics();

    // Output.
    void PrintPages(bool ownJob);
    void PrintPage(int index);
    double LinePos(const TLineObj& line, int index, int charCount);
    double CellTextWidth(const TLineObj& line, int from, int upto, double& beforeSep, char sep, bool decimal);
    void WriteTrace(std::ostream& out);
    /// Writes the trace to a file; a file that cannot be created raises.
    void WriteTraceFile(const std::string& fileName);

    /// The current table, shared with the table print component.
    const std::shared_ptr<TTableObj>& CurrentTable() const { return Table; }
    /// The measuring table is alive while the document still holds it.
    bool MeasureTableAlive() const { return !MeasureTable.expired(); }
    TTransObj* Trans() const { return trans_; }
    /// The printer the orientation goes to (the program's printer unless set).
    void UsePrinter(TQwPrinter* printer) { printer_ = printer; }

    // Document state (read by the layout helpers and tests).
    TSettingsRec Settings;
    int PageNo = 0;
    int LineNo = 0;
    int CodeNo = 0;
    std::uint8_t Section = secNone;
    std::uint8_t TableState = 0;
    std::uint8_t SavedTableState = 0;
    TStatusRec Status;
    double LastLineTop = 0;
    double PrintHeight = 0;
    int CurrentCell = -1;
    double ExtLead = 0.8;

    std::unique_ptr<TSingDocuObj> FormHeader;
    std::unique_ptr<TSingDocuObj> NormHeader;
    std::unique_ptr<TSingDocuObj> NormFooter;
    std::unique_ptr<TSingDocuObj> FormFooter;
    std::vector<std::unique_ptr<TDocuPageObj>> Pages;
    TLineObj* CurLine = nullptr;
    TPageObj* CurPage = nullptr;
    TDocuPageObj* CurDocuPage = nullptr;
    TSingDocuObj* CurHeader = nullptr;
    TSingDocuObj* CurFooter = nullptr;
    TCodeTabObj* Tab = nullptr;
    std::shared_ptr<TTableObj> Table;
    std::weak_ptr<TTableObj> MeasureTable;
    std::unique_ptr<TTblHeadObj> TblHead;
    bool Fresh = true;
    double LineTop = 0;
    double LineDescent = 0;
    double CurY = 0;
    LineMetricsRec LineMetrics;
    std::unique_ptr<TBlockStruct> Blocks;
    std::uint8_t Building = 0;
    std::uint8_t PrintRange = 0;
    int FromPage = 0;
    int ToPage = 0;
    bool Collate = false;
    int Copies = 1;
    bool HasContent = false;
    int OTblHeadCount = 0;
    bool ForceCodes = false;
    int ODoubleCellLines = 0;
    int ONrOfLineTo = 0;
    std::uint8_t LineState = 0;
    bool NoPageBreak = false;
    bool FirstPage = true;

private:
    friend class DocumentOutput;
    /// Inline: a report's layout adds some ten codes for every cell of every row through here.
    int AddCode(CodePtr code) {
        if (!CurLine) {
            TakeLastLine();
        }
        CodeNo = CurLine->AddCode(std::move(code));
        return CodeNo;
    }
    /// The page's last line becomes the current one (a line made for it on a page without lines).
    void TakeLastLine();
    void AddText(std::string text);
    void SetCanvasFont();
    FontSpec FontAt(int height) const;
    /// Whether the shadow font made last still has the settings' size and face.
    bool ShadowFontCurrent() const;
    /// The shadow font of the current settings, selected on `trans_`'s shadow DC; made again only when a
    /// font setting changed (every cell of a report sets its font and measures its text).
    const FontSpec& SelectShadowFont();
    /// The shadow font's metrics on the printer.
    TextMetrics ShadowFontMetrics();
    /// The metrics of the settings' font, without selecting it on the shadow DC when they are known (a cell
    /// sets its font six times; every measure on the shadow DC selects the font it needs itself).
    const TextMetrics& LineFontMetrics();
    void ForgetShadowFont();
    void CloseLine(double h, double o);
    void NextLine(double h);
    /// What a look at the ending line's cells did to the line, and so what a second look would do.
    enum class EndingLineLook {
        /// Nothing changed, or the line was marked as wrapped: a second look changes nothing.
        Settled,
        /// Only the numbers of the line's objects were renewed (every changed cell kept its text): a second
        /// look finds the same changes and renews the numbers again.
        Renumbered,
        /// Cell texts were replaced without marking the line as wrapped: a second look must read them again.
        Changed
    };
    /// `endingLine`: what WrapEndingLine just did to the ending line (`Changed` when nobody looked yet).
    void NextTableLine(double h, double o, EndingLineLook endingLine = EndingLineLook::Changed);
    /// Wraps the ending line's cells.
    EndingLineLook WrapEndingLine();
    /// Puts the last look's changes into the ending line (numbers passed over when it is not the page's
    /// last line); true when they renewed only numbers.
    bool TakeEndingLineChanges();
    void GiveLeadSettings(TLineObj& line);
    void TakeArea(int kind);
    void BuildAreaTemplates();
    std::unique_ptr<TSingDocuObj> BuildArea(bool header, bool form, std::uint8_t building);
    bool PageHoldsPrintableText(const TPageObj& page) const;
    void PlaceBlock(TBlockObj& block);
    void PlaceBlockLine(TBlockObj& block, std::unique_ptr<TLineObj> line);
    bool InsideProtectBlock(const TBlockObj& block) const;
    /// The end of the document in one walk over every line of every page: each page code replaced by its
    /// text for that page, then each run of plain texts joined into its first text.
    void FinishPageCodes();
    void FinishLineCodes(TLineObj& line, std::uint8_t mode, int page, int total);
    void InsertLeadFontCodes(TLineObj& line);
    // Output.
    void OutputPage(TDocuPageObj& page);
    void OutputArea(TSingDocuObj& area, double top);
    void OutputLine(TLineObj& line, double top);
    void DrawRowFrame(TLineObj& line, int from, double top);

    TTransObj* trans_ = nullptr;
    /// Widths measured on `trans_`'s printer, in its pixels, per shadow font:
    /// a report measures the same cell texts on page after page.
    KeptMeasures<FontSpec> widths_;
    /// The shadow fonts' metrics on that printer (kept under the empty text).
    KeptMeasures<FontSpec, TextMetrics> metrics_;
    /// The last shadow font made, the font size it was made for, and its metrics once asked.
    FontSpec shadowFont_;
    int shadowFontSize_ = 0;
    bool shadowFontValid_ = false;
    TextMetrics shadowMetrics_;
    bool shadowMetricsValid_ = false;
    /// The changes the last look at the ending line made, kept for a second look that would find them again.
    std::vector<CellCodeChange> endingLineChanges_;
    /// The font last selected on the canvas for the settings (a cell sets its font six times).
    FontSpec canvasFont_;
    bool canvasFontValid_ = false;
    TQwPrinter* printer_ = nullptr;
    bool recording_ = false;
    bool tableMode_ = false;
    std::shared_ptr<TTableObj> savedTable_;
    std::unique_ptr<TTblHeadObj> savedTblHead_;
    TTableObj* outTable_ = nullptr;
    TSingDocuObj* buildingArea_ = nullptr;
};

} // namespace kursvang::print
