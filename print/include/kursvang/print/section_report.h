#pragma once
// The section report builder: a report declares named row layouts and adds
// rows ("sections") of cell texts to six places of the page; the print
// component's events then render each place into the document through the
// table print component. Body rows may carry block marks (rows kept on one
// page) and page breaks.

#include "kursvang/foundation/exception.h"
#include "kursvang/print/canvas.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::print {

class TProgPrint;
struct RtfRowContext;

/// Errors of the section report builder.
class EHiPrintNT : public Exception {
public:
    using Exception::Exception;
};
/// Errors of the RTF row writer.
class ERTFWriter : public Exception {
public:
    using Exception::Exception;
};

/// A font as the builder hands it on: name, size in points and the style bits
/// (fsBold, fsItalic, fsUnderline, fsStrikeOut). A new one is the platform's
/// default font.
struct PrintFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;
    int Style = 0;
    bool operator==(const PrintFont&) const = default;
};

/// One named row layout; every per-cell list holds exactly CellCount values.
class TSectionDef {
public:
    explicit TSectionDef(std::string name = {});

    std::string Name;
    int CellCount() const { return cellCount_; }
    /// Growing appends cells with the values a new cell has; shrinking drops the last ones.
    void SetCellCount(int count);
    double Height = 20.0;

    std::vector<double> Widths;
    std::vector<std::uint8_t> CellJusts;
    std::vector<PrintFont> Fonts;
    std::vector<bool> AutoWidth;
    std::vector<int> TopLines, BotLines, LeftLines, RightLines;
    std::vector<bool> Wraps;
    std::vector<bool> Clips;
    std::vector<TColor> ShadeColors;
    std::vector<double> LeftMargins, RightMargins;
    std::vector<bool> FillLeaders;
    std::vector<char> FillChars;
    std::vector<std::uint8_t> FillSpaces;
    std::vector<bool> Hidden;
    /// May be shorter than the cell count (layouts made from header files have none).
    std::vector<double> DoubleGaps;

private:
    int cellCount_ = 0;
};

/// How a layout prints after its columns were fitted to the texts: a value per cell.
struct FittedLayout {
    std::vector<double> Widths;
    std::vector<bool> Wraps;
    std::vector<PrintFont> Fonts;
};

enum SectionKind : std::uint8_t {
    skPageHeader = 0,
    skBody = 1,
    skTableHead = 2,
    skPageFooter = 3,
    skFormHeader = 4,
    skFormFooter = 5
};
/// Where a section goes: printing only, RTF only, or both.
enum SectionOutput : std::uint8_t { soPrint = 0, soRtf = 1, soBoth = 2 };

class TSectionBase {
public:
    virtual ~TSectionBase() = default;
    bool PageBreak = false;
    /// 1 opens a protected block, 0 closes the innermost one; applied before the row.
    std::vector<std::uint8_t> BlockMarks;
    bool TableHead = false;
    std::uint8_t Output = soPrint;
    /// Place in a heading of several rows: 0 a one-row heading, 1 first, 2 middle, 3 last.
    std::uint8_t HeadPos = 0;

    /// The row as RTF; the base writes nothing.
    virtual std::string RenderRtfRow(RtfRowContext& context, const TSectionDef* definition) const;
    virtual void MoveText(int /*currentIndex*/, int /*newIndex*/) {}
};

class TSection : public TSectionBase {
public:
    std::vector<std::string> Texts;
    std::string DefName;
    std::string RenderRtfRow(RtfRowContext& context, const TSectionDef* definition) const override;
    void MoveText(int currentIndex, int newIndex) override;
};

class TBlankSection : public TSectionBase {
public:
    double Height = 0;
    std::string RenderRtfRow(RtfRowContext& context, const TSectionDef* definition) const override;
};

using SectionList = std::vector<std::unique_ptr<TSectionBase>>;

class THiPrintNT {
public:
    THiPrintNT() = default;
    THiPrintNT(const THiPrintNT&) = delete;
    THiPrintNT& operator=(const THiPrintNT&) = delete;

    TProgPrint* ProgPrint = nullptr;
    bool EnableLines = true;
    bool EnableShades = true;
    /// The body's columns widen to hold their texts in the fonts they print in
    /// (column_fit.h); off, every layout prints with the widths it defines.
    bool FitColumnsToTexts = false;
    static constexpr const char* Version = "0.91";

    /// Header and footer cell texts for an RTF writer (nothing in the builder raises them).
    using RtfHeaderFooterEvent = std::function<void(THiPrintNT&, std::uint8_t cellNo, std::string& cellText)>;
    RtfHeaderFooterEvent OnRTFFirstPageHeader, OnRTFPageHeader, OnRTFLeftPageHeader, OnRTFRightPageHeader;
    RtfHeaderFooterEvent OnRTFFirstPageFooter, OnRTFPageFooter, OnRTFLeftPageFooter, OnRTFRightPageFooter;

    void DefineSection(const std::string& name, int cellCount, double height,
                       const std::vector<double>& widths, const std::vector<std::uint8_t>& cellJusts,
                       const std::vector<PrintFont>& fonts, const std::vector<bool>& autoWidth,
                       const std::vector<int>& topLines, const std::vector<int>& botLines,
                       const std::vector<int>& leftLines, const std::vector<int>& rightLines);
    void SetSectionCellAttributes(const std::string& name, const std::vector<bool>& wraps,
                                  const std::vector<bool>& clips, const std::vector<TColor>& shadeColors,
                                  const std::vector<double>& leftMargins,
                                  const std::vector<double>& rightMargins);
    void SetSectionCellAttributesEx(const std::string& name, const std::vector<bool>& wraps,
                                    const std::vector<bool>& clips, const std::vector<TColor>& shadeColors,
                                    const std::vector<double>& leftMargins,
                                    const std::vector<double>& rightMargins,
                                    const std::vector<double>& doubleGaps);

    TSection& AddSection(std::uint8_t kind, const std::string& defName,
                         const std::vector<std::string>& texts);
    TSection& AddSectionEx(std::uint8_t output, std::uint8_t kind, const std::string& defName,
                           const std::vector<std::string>& texts);
    TBlankSection& AddBlankSection(std::uint8_t kind, double height);
    TBlankSection& AddBlankSectionEx(std::uint8_t output, std::uint8_t kind, double height);
    TSectionBase& AddPageBreak();
    void StartBlockProtect();
    void StopBlockProtect();

    void ClearSectionDefs() { sectionDefs_.clear(); }
    void ClearPageHeader() { pageHeader_.clear(); }
    void ClearPageFooter() { pageFooter_.clear(); }
    void ClearFormHeader() { formHeader_.clear(); }
    void ClearFormFooter() { formFooter_.clear(); }
    /// Also forgets the pending marks and the start and stop counts; block names keep counting.
    void ClearBody();

    void PrintPageHeader();
    void PrintPageFooter();
    void PrintFormHeader();
    void PrintFormFooter();
    void PrintBody();

    TSectionDef* FindSectionDef(const std::string& name) const;
    /// Appends a layout as it is, without the duplicate-name check.
    void AppendSectionDef(std::unique_ptr<TSectionDef> def) { sectionDefs_.push_back(std::move(def)); }

    const std::vector<std::unique_ptr<TSectionDef>>& SectionDefs() const { return sectionDefs_; }
    const SectionList& PageHeader() const { return pageHeader_; }
    const SectionList& Body() const { return body_; }
    const SectionList& PageFooter() const { return pageFooter_; }
    const SectionList& FormHeader() const { return formHeader_; }
    const SectionList& FormFooter() const { return formFooter_; }
    const std::vector<std::uint8_t>& PendingMarks() const { return pendingMarks_; }
    std::int32_t BlockCounter() const { return blockCounter_; }

private:
    SectionList* ListOfKind(std::uint8_t kind);
    void Store(std::uint8_t kind, std::unique_ptr<TSectionBase> section);
    void RenderList(const SectionList& list);
    void RenderRow(const TSectionBase& section);
    void ApplyMark(std::uint8_t mark);
    TProgPrint& Print() const;
    void RebindTable();

    std::vector<std::unique_ptr<TSectionDef>> sectionDefs_;
    SectionList pageHeader_, body_, pageFooter_, formHeader_, formFooter_;
    /// Sections of an unknown kind: handed back to the caller, never rendered.
    SectionList orphans_;
    std::vector<std::uint8_t> pendingMarks_;
    std::int32_t startCount_ = 0;
    std::int32_t stopCount_ = 0;
    std::int32_t blockCounter_ = 0;
    /// The body's layouts as fitted for the print run under way.
    std::map<const TSectionDef*, FittedLayout> fitted_;
};

} // namespace kursvang::print
