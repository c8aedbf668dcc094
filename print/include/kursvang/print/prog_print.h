#pragma once
// The print component: owns one document, keeps the page set-up while no run
// is under way, and runs a print or a preview. The content is written by its
// OnCreatePrint handler at every run.

#include "kursvang/print/document.h"
#include "kursvang/print/printer_device.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kursvang::print {

class TProgPrint;
class TQwPrinter;
class TTablePrint;
class TTransObj;

/// The preview window as the print component sees it (the preview builds on this).
class TViewPrint0 {
public:
    virtual ~TViewPrint0() = default;
    /// Shows the document modally: 1 closed, 2 the user pressed print.
    virtual int Execute(TProgPrint& print) = 0;
    /// The canvas and rectangle (top, left, width, height) the preview draws in.
    virtual Canvas* PreviewCanvas() = 0;
    virtual DevRect PreviewRect() = 0;
};

enum TPrintRange : std::uint8_t { prAllPages = 0, prSelection = 1, prPageNums = 2 };

/// The document whose notifications fire the events of the component that began the last run.
class TShellDocuObj : public TDocuObj {
public:
    void GetHeader(bool isFormHeader) override;
    void GetFooter(bool isFormFooter) override;
    void GetUserCode1(std::uint8_t mode, std::string& codeStr) override;
    void GetUserCode2(std::uint8_t mode, int page, int totPages, std::string& codeStr) override;
    void GetTableCode1(std::uint8_t mode, std::string& codeStr) override;
    void IsStringANumber(const std::string& s, bool& isNumber) override;
    bool FormFooterFirst() const override;
};

class TProgPrint {
public:
    explicit TProgPrint(TQwPrinter* printer = nullptr);
    ~TProgPrint();
    TProgPrint(const TProgPrint&) = delete;
    TProgPrint& operator=(const TProgPrint&) = delete;

    // Events.
    std::function<void(TProgPrint&, bool isFormHeader)> OnGetHeader;
    std::function<void(TProgPrint&, bool isFormFooter)> OnGetFooter;
    std::function<void(TProgPrint&)> OnCreatePrint;
    std::function<void(TProgPrint&, std::uint8_t mode, std::string& codeStr)> OnGetUserCode1;
    std::function<void(TProgPrint&, std::uint8_t mode, int page, int totPages, std::string& codeStr)>
        OnGetUserCode2;
    std::function<void(TProgPrint&, const std::string& s, bool& isNumber)> OnIsStringANumber;

    // Links.
    void SetTable(TTablePrint* table);
    TTablePrint* Table() const { return table_; }
    void SetViewer(TViewPrint0* viewer) { viewer_ = viewer; }
    TViewPrint0* Viewer() const { return viewer_; }

    // Properties.
    double LineSpace() const { return doc_.LineSpace(); }
    void SetLineSpace(double v);
    double TopMargin() const;
    double BotMargin() const;
    double LeftMargin() const;
    double RightMargin() const;
    void SetTopMargin(double v);
    void SetBotMargin(double v);
    void SetLeftMargin(double v);
    void SetRightMargin(double v);
    double LeftIndent() const { return doc_.Settings.LeftIndent; }
    double RightIndent() const { return doc_.Settings.RightIndent; }
    void SetLeftIndent(double v);
    void SetRightIndent(double v);
    const std::string& FontName() const { return doc_.Settings.FontName; }
    void SetFontName(const std::string& v);
    int FontSize() const { return doc_.Settings.FontSize; }
    void SetFontSize(int v);
    bool FontBold() const { return doc_.Settings.FontBold; }
    void SetFontBold(bool v);
    bool FontItalic() const { return doc_.Settings.FontItalic; }
    void SetFontItalic(bool v);
    bool FontUnderline() const { return doc_.Settings.FontUnderline; }
    void SetFontUnderline(bool v);
    bool FontStrikeOut() const { return doc_.Settings.FontStrikeOut; }
    void SetFontStrikeOut(bool v);
    /// Name, size and style (FontStyleBits) at once, as the six setters above in that order (a report sets
    /// all six for every cell).
    void SetFontFace(const std::string& name, int size, int style);
    TColor FontColor() const { return doc_.Settings.FontColor; }
    void SetFontColor(TColor v);
    TPrinterOrientation PrintOrient() const;
    void SetPrintOrient(TPrinterOrientation v);
    TPrintRange PrintRange() const { return static_cast<TPrintRange>(doc_.PrintRange); }
    void SetPrintRange(TPrintRange v) { doc_.PrintRange = v; }
    int FromPage() const { return doc_.FromPage; }
    void SetFromPage(int v) { doc_.FromPage = v; }
    int ToPage() const { return doc_.ToPage; }
    void SetToPage(int v) { doc_.ToPage = v; }
    bool Collate() const { return doc_.Collate; }
    void SetCollate(bool v) { doc_.Collate = v; }
    int Copies() const { return doc_.Copies; }
    void SetCopies(int v) { doc_.Copies = v; }
    /// The name of the print job `Print` starts (a PDF printer proposes it as the file's name).
    std::string JobTitle;
    bool PrtDebugOn = false;
    const std::string& PrtDebugFile() const { return prtDebugFile_; }
    void SetPrtDebugFile(const std::string& v);
    /// Once set it stays set: the first page takes the form header and footer.
    void SetFormFooterFirst() { formFooterFirst_ = true; }
    bool FormFooterFirst() const { return formFooterFirst_; }

    // The component's own page set-up (what a new settings record takes).
    double ComponentLeftMargin() const { return leftMargin_; }
    double ComponentRightMargin() const { return rightMargin_; }
    double ComponentTopMargin() const { return topMargin_; }
    double ComponentBotMargin() const { return botMargin_; }
    TPrinterOrientation ComponentPrintOrient() const { return printOrient_; }

    // Content operations.
    void Write(const std::string& text);
    void WriteUserCode(bool first, const std::string& text);
    void NewLine();
    void NewPage();
    void BeginBlock(const std::string& name, std::uint8_t blockType);
    void EndBlock(std::uint8_t action);
    void SetTableMode(bool on);
    bool NoPageBreak() const { return doc_.NoPageBreak; }
    void SetNoPageBreak(bool on) { doc_.NoPageBreak = on; }
    double PageWidth() const;
    int PageCount() const { return created_ ? doc_.PageCount() : 0; }
    TShellDocuObj& Document() { return doc_; }
    void FlushLinks();
    void MarkTableChanged() { tableChanged_ = true; }
    void WriteTrace(const std::string& fileName);
    void ShowPage(int index);
    TTransObj* Trans() const { return trans_.get(); }
    TQwPrinter& Printer() { return *printer_; }

    /// Printing the same content again. With it on, Print() keeps the document it laid out, and the next
    /// Print() prints those pages again without running OnCreatePrint, while the printer, its capabilities,
    /// the orientation, the page set-up and the engine's switches are those it was laid out for. Writing
    /// into the document, a preview and ContentChanged() drop the kept layout. For an owner that knows when
    /// what OnCreatePrint writes changes (page codes keep the values of the first print).
    void SetKeepLayout(bool on);
    bool KeepsLayout() const { return keepLayout_; }
    bool HasKeptLayout() const { return kept_.has_value(); }
    void ContentChanged() { DropKeptLayout(); }

    // Runs.
    void Print();
    /// 1 closed, 2 the user chose print in the preview (nothing printed), 3 no viewer.
    int Preview();
    void LayoutForPreview();
    bool Printing() const { return printing_; }
    bool Outputting() const { return outputting_; }
    bool Created() const { return created_; }

private:
    void BeginPrint(bool forPreview);
    void EndPrint();
    void SyncPageSetup(bool push, bool orientationOnly);
    bool InRun() const { return printing_ || outputting_; }
    /// Every failure of a run: discard the job, reset the document, clear the state.
    void AbandonRun();

    /// What a layout depends on besides its content.
    struct LayoutKey {
        int printer = -1;
        DeviceCaps caps;
        TPrinterOrientation orientation = TPrinterOrientation::poPortrait;
        double margins[4] = {0, 0, 0, 0};
        bool skipEmptyPageBreak = false;
        bool equalCellLines = false;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey CurrentLayoutKey();
    void DropKeptLayout();

    TQwPrinter* printer_;
    TShellDocuObj doc_;
    std::unique_ptr<TTransObj> trans_;
    TTablePrint* table_ = nullptr;
    TViewPrint0* viewer_ = nullptr;
    bool tableChanged_ = false;
    bool created_ = false;
    bool previewLayout_ = false;
    bool printing_ = false;
    bool outputting_ = false;
    bool formFooterFirst_ = false;
    bool keepLayout_ = false;
    std::optional<LayoutKey> kept_;
    std::string prtDebugFile_;
    TPrinterOrientation printOrient_ = TPrinterOrientation::poPortrait;
    double leftMargin_ = 0;
    double rightMargin_ = 0;
    double topMargin_ = 0;
    double botMargin_ = 0;
};

} // namespace kursvang::print
