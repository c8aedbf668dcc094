#pragma once
// Print codes ("%Dato%" and the like) in header and footer cell texts, the
// parser that gives a cell's text with its codes replaced, and the standard
// header and footer sections every report takes from the definition files.

#include "kursvang/print/header_footer.h"
#include "kursvang/print/section_report.h"

#include <memory>
#include <string>
#include <vector>

namespace kursvang::print {

/// One print code: the name the user sees, the code text and its value.
class TCustomKode {
public:
    TCustomKode(std::string name, std::string code, std::string value)
        : Name(std::move(name))
        , Code(std::move(code))
        , Value(std::move(value)) {}
    virtual ~TCustomKode() = default;
    std::string Name;
    std::string Code;
    std::string Value;
    /// Replaces the code in the text by the value; answers how many times.
    /// A code is looked for only while the text holds it in its exact case,
    /// and the search goes on after each inserted value, so a value holding
    /// its own code is inserted once per occurrence.
    int Replace(std::string& text) const;
};

class TKode : public TCustomKode {
public:
    using TCustomKode::TCustomKode;
};

class TKodeList {
public:
    void Add(std::unique_ptr<TCustomKode> code) { codes_.push_back(std::move(code)); }
    int Count() const { return static_cast<int>(codes_.size()); }
    TCustomKode& Items(int i) const { return *codes_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<std::unique_ptr<TCustomKode>> codes_;
};

class TKodeParser {
public:
    TKodeList Codes;
    /// Applies every code in list order; the sum of their counts.
    int Parse(std::string& text) const;
};

/// The text of one header or footer cell with its codes replaced. Each kind
/// of report derives a parser that registers its codes.
class TPrtTextParser {
public:
    explicit TPrtTextParser(TPrintDlg& printDlg)
        : printDlg_(printDlg) {}
    virtual ~TPrtTextParser() = default;
    /// Page 0 the first-page grid, 1 the remaining pages; cell 1..9. Reads the file anew.
    virtual void GetCellText(int page, int cellNo, std::string& text);
    /// The same of cells already read: cell 1..9 of `cells` (empty beyond them), its codes replaced.
    void CellText(const TPrtCellList& cells, int cellNo, std::string& text);
    TKodeParser& Parser();
    TPrintDlg& PrintDlg() { return printDlg_; }

protected:
    virtual void RegisterCodes() = 0;

private:
    TPrintDlg& printDlg_;
    TKodeParser parser_;
    bool registered_ = false;
};

/// The layout of one header or footer cell as a section cell.
struct TCellDef {
    double Width = 1.0;
    std::uint8_t CellJust = 0;
    bool AutoWidth = false;
    int TopLine = 0, BotLine = 0, LeftLine = 0, RightLine = 0;
    bool Wrap = true;
    bool Clip = false;
    TColor ShadeColor = clWhite;
    double LeftMargin = 0.1, RightMargin = 0.1;
    bool FillLeader = false;
    char FillChar = '.';
    std::uint8_t FillSpaces = 1;
    bool Hidden = false;
    PrintFont Font;
};

/// A header or footer cell's justification (0 left, 1 right, 2 centre) as a
/// section cell's (0 left, 1 centre, 2 right).
std::uint8_t GetCellJust(std::uint8_t adjustment);
TCellDef CellDefOf(const TPrtCell& cell);

class TLineDef {
public:
    explicit TLineDef(std::string name)
        : Name(std::move(name)) {}
    std::string Name;
    double Height = 0.6;
    int AddCell(const TCellDef& cell);
    int Count() const { return static_cast<int>(cells_.size()); }
    const TCellDef& GetCell(int index) const;
    /// Adds the layout to the builder (without the duplicate-name check).
    void Apply(THiPrintNT& builder) const;

private:
    std::vector<TCellDef> cells_;
};

class TDynamicHiPrint {
public:
    explicit TDynamicHiPrint(THiPrintNT* builder)
        : Builder(builder) {}
    THiPrintNT* Builder;
    TLineDef& AddLine(const std::string& name);
    void Apply() const;
    const std::vector<std::unique_ptr<TLineDef>>& Lines() const { return lines_; }

private:
    std::vector<std::unique_ptr<TLineDef>> lines_;
};

/// Adds a line layout for every included grid line of both pages; empty
/// formats take the header or footer names ("FPHeaderLine%d" and so on).
int BuildDynamicLines(TPrintDlg& printDlg, TDynamicHiPrint& dyn, std::string& firstFormat,
                      std::string& restFormat);

/// The standard header and footer sections of a report from "PrnHead.dat"
/// and "PrnFood.dat" in `folder` (the program folder when empty).
void BuildPrnHeadFootSections(THiPrintNT& builder, const std::string& folder = {});

/// The table code of a header or footer cell: "HEADER1".."HEADER9", "FOOTER1".."FOOTER9".
struct HeadFootCode {
    bool valid = false;
    bool footer = false;
    int cellNo = 0;
};
HeadFootCode ParseHeadFootCode(const std::string& code);

/// Replaces "%Side%" by the page number and "%Sider ialt%" by the page count.
void ReplacePageCodes(std::string& text, int page, int totalPages);

} // namespace kursvang::print
