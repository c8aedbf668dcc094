/*
 * Replaces percent codes in header and footer texts and turns the stored cell layout into
 * definitions and sections for the print builder. Cells become TCellDef values, three of them form
 * a TLineDef for each switched-on row, and TDynamicHiPrint passes the rows to the builder.
 * Sections are then added under the same names as the definitions, with cell codes such as HEADER4
 * that ParseHeadFootCode can split again. Cell numbers run from 1 to 9, three per row.
 */
#include "kursvang/print/print_codes.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/text_utils.h"

#include <cstdio>

namespace kursvang::print {

namespace {
/// The first place from `from` where `needle` stands in any case (Windows-1252 bytes).
std::size_t FindCi(const std::string& hay, const std::string& needle, std::size_t from) {
    if (needle.empty() || hay.size() < needle.size()) {
        return std::string::npos;
    }
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < needle.size() && same; ++k) {
            same = Cp1252Upper(static_cast<unsigned char>(hay[i + k])) ==
                   Cp1252Upper(static_cast<unsigned char>(needle[k]));
        }
        if (same) {
            return i;
        }
    }
    return std::string::npos;
}

// Only the first %d is filled in, so "FPHeaderLine%d" with 2 gives "FPHeaderLine2"; a format
// without it comes back unchanged and names its rows alike.
std::string Formatted(const std::string& format, int n) {
    std::string out;
    std::size_t p = format.find("%d");
    if (p == std::string::npos) {
        return format;
    }
    out = format.substr(0, p) + std::to_string(n) + format.substr(p + 2);
    return out;
}
} // namespace

int TCustomKode::Replace(std::string& text) const {
    if (Code.empty()) {
        return 0;
    }
    // In Windows-1252 each character is one byte, so upper and lower case can be compared byte by
    // byte and a match is as long as the code.
    std::string bytes = Utf8ToCp1252(text);
    const std::string code = Utf8ToCp1252(Code);
    const std::string value = Utf8ToCp1252(Value);
    int count = 0;
    std::size_t from = 0;
    // An exact-case hit keeps the loop going, but the replacement goes to the first hit in upper
    // or lower case: "%side% %Side%" has both codes replaced, while "%side%" alone stays.
    while (bytes.find(code, from) != std::string::npos) {
        std::size_t at = FindCi(bytes, code, from);
        if (at == std::string::npos) {
            break;
        }
        bytes.replace(at, code.size(), value);
        // Continuing behind the inserted value keeps a value that contains its own code from being
        // replaced again without end.
        from = at + value.size();
        ++count;
    }
    if (count > 0) {
        text = Cp1252ToUtf8(bytes);
    }
    return count;
}

int TKodeParser::Parse(std::string& text) const {
    int sum = 0;
    for (int i = 0; i < Codes.Count(); ++i) {
        // Each code works on the result of those before it, so a value that brings in a later code
        // is replaced in the same pass.
        sum += Codes.Items(i).Replace(text);
    }
    return sum;
}

TKodeParser& TPrtTextParser::Parser() {
    if (!registered_) {
        // Set before the call so that RegisterCodes can use Parser() itself without registering
        // again.
        registered_ = true;
        RegisterCodes();
    }
    return parser_;
}

void TPrtTextParser::GetCellText(int page, int cellNo, std::string& text) {
    CellText(printDlg_.CellList(page), cellNo, text);
}

void TPrtTextParser::CellText(const TPrtCellList& cells, int cellNo, std::string& text) {
    // The old content of text is overwritten, and a cell number outside the list gives an empty
    // string.
    text = cellNo >= 1 && cellNo <= static_cast<int>(cells.size())
               ? cells[static_cast<std::size_t>(cellNo - 1)].Text
               : std::string();
    Parser().Parse(text);
}

// Maps the stored adjustment to the section's numbering, in which 1 and 2 trade places. The
// editor's SetAdjustment clamps to 0 to 2, the only values accepted here.
std::uint8_t GetCellJust(std::uint8_t adjustment) {
    switch (adjustment) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        throw Exception("GetCellJust: Unknown cellajustmenttype");
    }
}

TCellDef CellDefOf(const TPrtCell& cell) {
    TCellDef d;
    d.Width = cell.Width;
    d.CellJust = GetCellJust(cell.Adjustment);
    d.AutoWidth = cell.AutoWidth;
    // A frame side that is switched off counts as width 0, whatever width it still stores.
    auto side = [&](FrameSide s) { return cell.FrameArr[s].On ? cell.FrameArr[s].Width : 0; };
    d.TopLine = side(fsTop);
    d.BotLine = side(fsBottom);
    d.LeftLine = side(fsLeft);
    d.RightLine = side(fsRight);
    d.Wrap = cell.Wrap;
    d.Clip = cell.Clip;
    d.ShadeColor = cell.Shades;
    d.Font = cell.Font;
    return d;
}

int TLineDef::AddCell(const TCellDef& cell) {
    cells_.push_back(cell);
    return Count() - 1;
}

const TCellDef& TLineDef::GetCell(int index) const {
    if (index < 0 || index >= Count()) {
        throw Exception("TLineDef.GetCell: Index out of bounds : " + std::to_string(index));
    }
    return cells_[static_cast<std::size_t>(index)];
}

void TLineDef::Apply(THiPrintNT& builder) const {
    auto def = std::make_unique<TSectionDef>(Name);
    def->Height = Height;
    // Has to precede the loop, which writes the per-cell arrays by index.
    def->SetCellCount(Count());
    def->DoubleGaps.clear();
    for (std::size_t j = 0; j < cells_.size(); ++j) {
        const TCellDef& c = cells_[j];
        def->Widths[j] = c.Width;
        def->CellJusts[j] = c.CellJust;
        def->Fonts[j] = c.Font;
        def->AutoWidth[j] = c.AutoWidth;
        def->TopLines[j] = c.TopLine;
        def->BotLines[j] = c.BotLine;
        def->LeftLines[j] = c.LeftLine;
        def->RightLines[j] = c.RightLine;
        def->Wraps[j] = c.Wrap;
        def->Clips[j] = c.Clip;
        def->ShadeColors[j] = c.ShadeColor;
        def->LeftMargins[j] = c.LeftMargin;
        def->RightMargins[j] = c.RightMargin;
        def->FillLeaders[j] = c.FillLeader;
        def->FillChars[j] = c.FillChar;
        def->FillSpaces[j] = c.FillSpaces;
        def->Hidden[j] = c.Hidden;
    }
    builder.AppendSectionDef(std::move(def));
}

// Lines are held by pointer, so the returned reference stays valid when further lines are added.
TLineDef& TDynamicHiPrint::AddLine(const std::string& name) {
    lines_.push_back(std::make_unique<TLineDef>(name));
    return *lines_.back();
}

void TDynamicHiPrint::Apply() const {
    if (!Builder) {
        return;
    }
    for (const auto& line : lines_) {
        line->Apply(*Builder);
    }
}

// Empty formats are filled with the defaults and handed back through the references. Page 0 is the
// first page and page 1 the remaining ones; the result is the number of rows made, at most 6.
int BuildDynamicLines(TPrintDlg& printDlg, TDynamicHiPrint& dyn, std::string& firstFormat,
                      std::string& restFormat) {
    bool header = printDlg.IsHeader();
    if (firstFormat.empty()) {
        firstFormat = header ? "FPHeaderLine%d" : "FPFooterLine%d";
    }
    if (restFormat.empty()) {
        restFormat = header ? "RPHeaderLine%d" : "RPFooterLine%d";
    }
    int made = 0;
    for (int page = 0; page <= 1; ++page) {
        const LineFlagArray flags = printDlg.LineFlags(page);
        const TPrtCellList cells = printDlg.CellList(page);
        for (int n = 1; n <= 3; ++n) {
            if (!flags[static_cast<std::size_t>(n - 1)]) {
                continue;
            }
            TLineDef& line = dyn.AddLine(Formatted(page == 0 ? firstFormat : restFormat, n));
            // Row 2 covers cells 4 to 6, read at indexes 3 to 5.
            for (int k = 3 * n - 2; k <= 3 * n; ++k) {
                line.AddCell(CellDefOf(cells[static_cast<std::size_t>(k - 1)]));
            }
            ++made;
        }
    }
    return made;
}

namespace {
void AddStandardRows(THiPrintNT& builder, TPrintDlg& dlg, const std::string& folder, const char* fileName,
                     bool header) {
    dlg.FileName = folder + fileName;
    {
        // The definitions go to the builder before the sections below name them. The empty formats
        // select the default names, which match those sections only if header agrees with
        // dlg.IsHeader().
        TDynamicHiPrint dyn(&builder);
        std::string first, rest;
        BuildDynamicLines(dlg, dyn, first, rest);
        dyn.Apply();
    }
    const std::uint8_t formKind = header ? skFormHeader : skFormFooter;
    const std::uint8_t pageKind = header ? skPageHeader : skPageFooter;
    const std::string code = header ? "HEADER" : "FOOTER";
    const std::string word = header ? "Header" : "Footer";
    builder.AddBlankSectionEx(soPrint, formKind, 0.1);
    builder.AddBlankSectionEx(soPrint, pageKind, 0.1);
    for (int page = 0; page <= 1; ++page) {
        const LineFlagArray flags = dlg.LineFlags(page);
        for (int n = 1; n <= 3; ++n) {
            if (!flags[static_cast<std::size_t>(n - 1)]) {
                continue;
            }
            std::vector<std::string> texts;
            for (int k = 3 * n - 2; k <= 3 * n; ++k) {
                // Header row 2 yields HEADER4 to HEADER6, for the first page and the remaining
                // pages alike.
                texts.push_back("#C" + code + std::to_string(k) + "#c");
            }
            builder.AddSectionEx(soBoth, page == 0 ? formKind : pageKind,
                                 (page == 0 ? "FP" : "RP") + word + "Line" + std::to_string(n), texts);
        }
    }
    if (header) {
        builder.AddBlankSectionEx(soPrint, formKind, 0.35);
        builder.AddBlankSectionEx(soPrint, pageKind, 0.35);
    }
}
} // namespace

void BuildPrnHeadFootSections(THiPrintNT& builder, const std::string& folder) {
    const std::string f = folder.empty() ? ProgramFolder() : AddBackslash(folder);
    TPrintHeaderDlg header;
    AddStandardRows(builder, header, f, kHeaderFileName, true);
    TPrintFooterDlg footer;
    AddStandardRows(builder, footer, f, kFooterFileName, false);
}

// Accepts exactly seven characters with the word in capitals: "FOOTER5" gives a footer and cell 5,
// while "HEADER0", "HEADER10" and "header1" are not accepted.
HeadFootCode ParseHeadFootCode(const std::string& code) {
    HeadFootCode r;
    if (code.size() == 7 && code[6] >= '1' && code[6] <= '9') {
        std::string word = code.substr(0, 6);
        if (word == "HEADER" || word == "FOOTER") {
            r.valid = true;
            r.footer = word == "FOOTER";
            r.cellNo = code[6] - '0';
        }
    }
    return r;
}

void ReplacePageCodes(std::string& text, int page, int totalPages) {
    // The closing percent sign keeps "%Side%" from matching inside "%Sider ialt%", so on page 2 of
    // 9 the text "%Side% / %Sider ialt%" becomes "2 / 9".
    TCustomKode("Side", "%Side%", std::to_string(page)).Replace(text);
    TCustomKode("Sider ialt", "%Sider ialt%", std::to_string(totalPages)).Replace(text);
}

} // namespace kursvang::print
