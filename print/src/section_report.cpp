/*
 * Keeps a report's section definitions and its lists of header, body and footer sections, and
 * prints them as table rows. A definition must exist before a section can refer to it by name, and
 * the name is looked up again when the row is printed. Block protection calls only leave marks,
 * which the next body section takes over and which are carried out when that section is printed.
 * Printing goes from a list, which handles marks, headings and line and page breaks, to the single
 * row, which sets up the cells and writes the texts. Column fitting is an optional step before the
 * body and applies only while it is printed.
 */
#include "kursvang/print/section_report.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/column_fit.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/table.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/wrap.h"

#include <algorithm>

namespace kursvang::print {

namespace {
// RenderRtfRow leaves out a text equal to these 15 spaces, so its own copy must have the same
// length.
const std::string kFiller(15, ' ');

/// Sets the first values of `target` from `values`; the rest take the last value.
template <typename T, typename U>
void Spread(std::vector<T>& target, const std::vector<U>& values) {
    // No values means no change, so the target keeps what it had, such as the defaults from
    // SetCellCount.
    if (values.empty()) {
        return;
    }
    for (std::size_t j = 0; j < target.size(); ++j) {
        // Four cells and the values 2, 3 give 2, 3, 3, 3. Values beyond the last cell are ignored.
        target[j] = static_cast<T>(j < values.size() ? values[j] : values.back());
    }
}

std::string Joined(const std::vector<std::string>& entries) {
    std::string joined;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        joined += entries[i];
        // A space follows each entry except an empty first one, so the result does not start with
        // a blank but can end with one: "", "A", "B" gives "A B ".
        if (i > 0 || !entries[i].empty()) {
            joined += ' ';
        }
    }
    return joined;
}
} // namespace

TSectionDef::TSectionDef(std::string name)
    : Name(std::move(name)) {}

// Keeps the per-cell arrays at one length, which lets other code index them by cell number. Cells
// that remain keep their values, new ones get the defaults here, and a negative count is treated
// as 0.
void TSectionDef::SetCellCount(int count) {
    auto n = static_cast<std::size_t>(std::max(count, 0));
    Widths.resize(n, 1.0);
    CellJusts.resize(n, 0);
    Fonts.resize(n, PrintFont{});
    AutoWidth.resize(n, true);
    TopLines.resize(n, 1);
    BotLines.resize(n, 1);
    LeftLines.resize(n, 1);
    RightLines.resize(n, 1);
    Wraps.resize(n, false);
    Clips.resize(n, true);
    ShadeColors.resize(n, clWhite);
    LeftMargins.resize(n, 0.1);
    RightMargins.resize(n, 0.1);
    FillLeaders.resize(n, false);
    FillChars.resize(n, '.');
    FillSpaces.resize(n, 0);
    Hidden.resize(n, false);
    // DoubleGaps may be shorter than the other arrays, and it is padded only when the number of
    // cells grows. Code that reads it therefore checks its size.
    if (DoubleGaps.size() > n || static_cast<int>(n) > cellCount_) {
        DoubleGaps.resize(n, 0.0);
    }
    // Set last, because the test above compares with the old count.
    cellCount_ = static_cast<int>(n);
}

// newIndex is the position after the text has been taken out: moving 4 to 2 in a, b, c, d, e gives
// a, b, e, c, d. An index outside the list leaves the order unchanged.
void TSection::MoveText(int currentIndex, int newIndex) {
    int n = static_cast<int>(Texts.size());
    if (currentIndex < 0 || currentIndex >= n || newIndex < 0 || newIndex >= n) {
        return;
    }
    std::string text = std::move(Texts[static_cast<std::size_t>(currentIndex)]);
    Texts.erase(Texts.begin() + currentIndex);
    Texts.insert(Texts.begin() + newIndex, std::move(text));
}

void THiPrintNT::DefineSection(const std::string& name, int cellCount, double height,
                               const std::vector<double>& widths, const std::vector<std::uint8_t>& cellJusts,
                               const std::vector<PrintFont>& fonts, const std::vector<bool>& autoWidth,
                               const std::vector<int>& topLines, const std::vector<int>& botLines,
                               const std::vector<int>& leftLines, const std::vector<int>& rightLines) {
    // Names are compared without regard to case, as FindSectionDef does. All checks come before
    // the definition is stored, so a failed call adds nothing.
    if (FindSectionDef(name)) {
        throw EHiPrintNT("Der findes allerede en sektions-definition med navnet \"" + name + "\"");
    }
    const std::pair<const char*, std::size_t> sizes[] = {
        {"Widths", widths.size()},       {"CellJusts", cellJusts.size()},  {"Fonts", fonts.size()},
        {"AutoWidth", autoWidth.size()}, {"TopLines", topLines.size()},    {"BotLines", botLines.size()},
        {"LeftLines", leftLines.size()}, {"RightLines", rightLines.size()}};
    for (const auto& [arrayName, size] : sizes) {
        // Fewer values than cells are allowed, since Spread repeats the last one. A negative cell
        // count is rejected here too, as even an empty array is larger.
        if (static_cast<int>(size) > cellCount) {
            throw EHiPrintNT(std::string("Der er angivet for mange ") + arrayName +
                             " i definitionen af sektion \"" + name + "\"");
        }
    }
    auto def = std::make_unique<TSectionDef>(name);
    def->SetCellCount(cellCount);
    def->Height = height;
    Spread(def->Widths, widths);
    Spread(def->CellJusts, cellJusts);
    Spread(def->Fonts, fonts);
    Spread(def->AutoWidth, autoWidth);
    Spread(def->TopLines, topLines);
    Spread(def->BotLines, botLines);
    Spread(def->LeftLines, leftLines);
    Spread(def->RightLines, rightLines);
    // The definition is held by pointer, so the addresses that FindSectionDef returns stay valid
    // when the list grows. The fitted layouts are looked up by that address.
    sectionDefs_.push_back(std::move(def));
}

void THiPrintNT::SetSectionCellAttributes(const std::string& name, const std::vector<bool>& wraps,
                                          const std::vector<bool>& clips,
                                          const std::vector<TColor>& shadeColors,
                                          const std::vector<double>& leftMargins,
                                          const std::vector<double>& rightMargins) {
    // The single 0.0 resets the double gaps of all cells, so gaps set by an earlier call do not
    // survive this one.
    SetSectionCellAttributesEx(name, wraps, clips, shadeColors, leftMargins, rightMargins, {0.0});
}

void THiPrintNT::SetSectionCellAttributesEx(const std::string& name, const std::vector<bool>& wraps,
                                            const std::vector<bool>& clips,
                                            const std::vector<TColor>& shadeColors,
                                            const std::vector<double>& leftMargins,
                                            const std::vector<double>& rightMargins,
                                            const std::vector<double>& doubleGaps) {
    TSectionDef* def = FindSectionDef(name);
    if (!def) {
        throw EHiPrintNT("Ugyldigt sektionsdefinitionsnavn: " + UpperStr(name));
    }
    Spread(def->Wraps, wraps);
    Spread(def->Clips, clips);
    Spread(def->ShadeColors, shadeColors);
    Spread(def->LeftMargins, leftMargins);
    Spread(def->RightMargins, rightMargins);
    // Brings DoubleGaps to the full cell count and clears it first. An empty argument therefore
    // means no gaps, while an empty array for the other attributes leaves the old values.
    def->DoubleGaps.assign(static_cast<std::size_t>(def->CellCount()), 0.0);
    Spread(def->DoubleGaps, doubleGaps);
}

SectionList* THiPrintNT::ListOfKind(std::uint8_t kind) {
    switch (kind) {
    case skPageHeader:
        return &pageHeader_;
    case skBody:
    // Table headings share the body's list, so they keep their place among the body rows.
    case skTableHead:
        return &body_;
    case skPageFooter:
        return &pageFooter_;
    case skFormHeader:
        return &formHeader_;
    case skFormFooter:
        return &formFooter_;
    default:
        return nullptr;
    }
}

void THiPrintNT::Store(std::uint8_t kind, std::unique_ptr<TSectionBase> section) {
    if (SectionList* list = ListOfKind(kind)) {
        list->push_back(std::move(section));
    } else {
        // A section of an unknown kind is handed back but kept nowhere: park
        // it so that the reference the caller gets stays valid.
        orphans_.push_back(std::move(section));
    }
}

TSection& THiPrintNT::AddSection(std::uint8_t kind, const std::string& defName,
                                 const std::vector<std::string>& texts) {
    TSectionDef* def = FindSectionDef(defName);
    if (!def) {
        throw EHiPrintNT("Ugyldigt sektionsdefinitionsnavn: " + defName);
    }
    if (static_cast<int>(texts.size()) > def->CellCount()) {
        throw EHiPrintNT("Der er angivet for mange celletekster (" + Joined(texts) + ")");
    }
    // Each cell gets an entry, with the filler where no text was given. The check above guarantees
    // that the copy fits.
    std::vector<std::string> entries(static_cast<std::size_t>(def->CellCount()), kFiller);
    std::copy(texts.begin(), texts.end(), entries.begin());
    const std::string joined = Joined(entries);
    // With the first cell hidden, each cell of this section gets the whole joined text, so it
    // shows in whichever cell is visible. The comparison is case-sensitive, although the
    // definition is found in any case.
    bool allJoined = defName == "SpecOverskrift" && def->CellCount() > 0 && def->Hidden[0];

    auto section = std::make_unique<TSection>();
    for (const auto& e : entries) {
        section->Texts.push_back(allJoined ? joined : e);
    }
    section->DefName = defName;
    if (defName == "VirkLine2Tal" || defName == "VirkTotal" || defName == "VirkHeader") {
        // Texts 0 1 2 3 4 5 become 0 1 4 2 3 5 and then 0 1 4 2 5 3. The second move counts
        // positions after the first, so the order matters. With fewer than five texts neither move
        // has an effect.
        section->MoveText(4, 2);
        section->MoveText(5, 4);
    }
    if (kind == skBody || kind == skTableHead) {
        // Only body sections and table headings take the waiting marks; a header or footer added
        // in between leaves them for the next body row. The explicit clear is needed because a
        // moved-from vector has no guaranteed content.
        section->BlockMarks = std::move(pendingMarks_);
        pendingMarks_.clear();
        // The first row of the body is preceded by a blank one 0.01 high. It carries no marks,
        // since the new section has already taken them.
        if (body_.empty()) {
            auto lead = std::make_unique<TBlankSection>();
            lead->Height = 0.01;
            body_.push_back(std::move(lead));
        }
    }
    section->TableHead = kind == skTableHead;
    // The reference is taken before ownership passes to the list. It stays valid because the
    // section itself does not move in memory.
    TSection& result = *section;
    Store(kind, std::move(section));
    return result;
}

TSection& THiPrintNT::AddSectionEx(std::uint8_t output, std::uint8_t kind, const std::string& defName,
                                   const std::vector<std::string>& texts) {
    TSection& s = AddSection(kind, defName, texts);
    s.Output = output;
    return s;
}

TBlankSection& THiPrintNT::AddBlankSection(std::uint8_t kind, double height) {
    auto section = std::make_unique<TBlankSection>();
    section->Height = height;
    // Takes the waiting marks just as AddSection does, but puts no extra blank row in front of an
    // empty body.
    if (kind == skBody || kind == skTableHead) {
        section->BlockMarks = std::move(pendingMarks_);
        pendingMarks_.clear();
    }
    section->TableHead = kind == skTableHead;
    TBlankSection& result = *section;
    Store(kind, std::move(section));
    return result;
}

TBlankSection& THiPrintNT::AddBlankSectionEx(std::uint8_t output, std::uint8_t kind, double height) {
    TBlankSection& s = AddBlankSection(kind, height);
    s.Output = output;
    return s;
}

TSectionBase& THiPrintNT::AddPageBreak() {
    // A break is a property of the row before it, so an empty body first gets a blank row to carry
    // it. A second call with no section added in between has no further effect.
    if (body_.empty()) {
        AddBlankSectionEx(soBoth, skBody, 0.1);
    }
    body_.back()->PageBreak = true;
    return *body_.back();
}

// Only records the start: the mark 1 waits for the next body section, so the block opens ahead of
// that row.
void THiPrintNT::StartBlockProtect() {
    pendingMarks_.push_back(1);
    ++startCount_;
}

void THiPrintNT::StopBlockProtect() {
    // A stop without an open start is ignored, so stopCount_ cannot pass startCount_ and only a
    // missing stop can make the two differ.
    if (startCount_ >= stopCount_ + 1) {
        pendingMarks_.push_back(0);
        ++stopCount_;
    }
}

void THiPrintNT::ClearBody() {
    body_.clear();
    pendingMarks_.clear();
    // The counts must go with the marks, or an unclosed start from the old body would make
    // PrintBody fail for the new one. Definitions, headers and footers are kept.
    startCount_ = 0;
    stopCount_ = 0;
}

TSectionDef* THiPrintNT::FindSectionDef(const std::string& name) const {
    for (const auto& d : sectionDefs_) {
        if (SameTextCi(d->Name, name)) {
            return d.get();
        }
    }
    return nullptr;
}

TProgPrint& THiPrintNT::Print() const {
    if (!ProgPrint) {
        throw EHiPrintNT("PropPrint er udefineret");
    }
    return *ProgPrint;
}

// Points the table wrapper at the document's current table. The header and footer methods do this
// before they write rows; PrintBody uses the table as it is bound.
void THiPrintNT::RebindTable() {
    TProgPrint& p = Print();
    if (TTablePrint* t = p.Table()) {
        t->Rebind(p.Document().CurrentTable());
    }
}

void THiPrintNT::PrintPageHeader() {
    RebindTable();
    RenderList(pageHeader_);
}
void THiPrintNT::PrintPageFooter() {
    RebindTable();
    RenderList(pageFooter_);
}
void THiPrintNT::PrintFormHeader() {
    RebindTable();
    RenderList(formHeader_);
}
void THiPrintNT::PrintFormFooter() {
    RebindTable();
    RenderList(formFooter_);
}

void THiPrintNT::PrintBody() {
    // Checked before any row is printed, so an unclosed block leaves no partial output.
    if (startCount_ != stopCount_) {
        throw EHiPrintNT("Der er registreret et ulige antal kald til Start- og StopBlockProtect");
    }
    TProgPrint& p = Print();
    fitted_.clear();
    if (FitColumnsToTexts) {
        std::vector<FitRow> rows;
        for (const auto& s : body_) {
            const auto* row = dynamic_cast<const TSection*>(s.get());
            // Rows meant only for RTF do not influence the printed widths, and blank sections drop
            // out because the cast gives null.
            if (row && row->Output != soRtf) {
                if (const TSectionDef* def = FindSectionDef(row->DefName)) {
                    rows.push_back({def, &row->Texts});
                }
            }
        }
        TDocuObj& doc = p.Document();
        fitted_ = FitColumns(rows, p.PageWidth() - (p.RightMargin() + p.LeftMargin()),
                             [&doc](const PrintFont& font, const std::string& text) {
                                 // The text is measured with the document's own settings, which
                                 // are changed to the cell's font and put back afterwards so that
                                 // printing continues with the font it had.
                                 const TSettingsRec saved = doc.Settings;
                                 doc.Settings.FontName = font.Name;
                                 doc.Settings.FontSize = font.Size;
                                 doc.Settings.FontBold = (font.Style & fsBold) != 0;
                                 doc.Settings.FontItalic = (font.Style & fsItalic) != 0;
                                 const double width = doc.TextWidth(text);
                                 doc.Settings = saved;
                                 return width;
                             });
    }
    RenderList(body_);
    // The fitted layouts are found by definition, so leaving them would also affect a header or
    // footer printed later with the same definition.
    fitted_.clear();
    // Marks set after the last section, typically a closing stop, have no row to carry them and
    // are applied here so that the block is ended.
    for (std::uint8_t mark : pendingMarks_) {
        ApplyMark(mark);
    }
    pendingMarks_.clear();
}

// Turns a recorded mark into a call on the print object: 0 ends a block, 1 begins one, and other
// values do nothing. The counter gives each block its own name.
void THiPrintNT::ApplyMark(std::uint8_t mark) {
    TProgPrint& p = Print();
    if (mark == 0) {
        p.EndBlock(bac_PageProtect);
    } else if (mark == 1) {
        p.BeginBlock("HiPrintNTBlock" + std::to_string(blockCounter_), bt_PageProtect);
        ++blockCounter_;
    }
}

void THiPrintNT::RenderList(const SectionList& list) {
    TProgPrint& p = Print();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TSectionBase& s = *list[i];
        // A row meant only for RTF is not drawn, but its page break still applies to the print.
        if (s.Output == soRtf) {
            if (s.PageBreak) {
                p.NewPage();
            }
            continue;
        }
        // Marks come before the row, so a start includes it in the block and a stop leaves it out.
        for (std::uint8_t mark : s.BlockMarks) {
            ApplyMark(mark);
        }
        TTablePrint* t = p.Table();
        // HeadPos lets a heading span several rows: 0 opens and closes the heading in one row, 1
        // opens it, 3 closes it, and other values leave it open in between.
        if (s.TableHead && (s.HeadPos == 0 || s.HeadPos == 1) && t) {
            t->BeginTableHead();
        }
        RenderRow(s);
        if (s.TableHead) {
            // The heading row is ended before the heading is closed, so the line belongs to what
            // is recorded.
            p.NewLine();
            if ((s.HeadPos == 0 || s.HeadPos == 3) && t) {
                t->EndTableHead();
            }
        }
        if (i + 1 == list.size()) {
            bool saved = p.NoPageBreak();
            // The new line after the last row must not start another page, so page breaks are held
            // back for this one call and the caller's setting is restored.
            p.SetNoPageBreak(true);
            p.NewLine();
            p.SetNoPageBreak(saved);
        } else if (i + 2 == list.size()) {
            // Tested before the heading case below, so a heading in last place gets a new line
            // ahead of it even without marks.
            p.NewLine();
        } else if (list[i + 1]->TableHead) {
            // A heading further on gets a new line ahead of it only if it carries block marks.
            if (!list[i + 1]->BlockMarks.empty()) {
                p.NewLine();
            }
        } else {
            p.NewLine();
        }
        if (s.PageBreak) {
            p.NewPage();
        }
    }
}

void THiPrintNT::RenderRow(const TSectionBase& section) {
    TProgPrint& p = Print();
    TTablePrint* t = p.Table();
    if (!t) {
        return;
    }
    if (const auto* blank = dynamic_cast<const TBlankSection*>(&section)) {
        p.SetTableMode(true);
        // A blank section is one empty cell that exists only for its height.
        t->ClearCells();
        t->SetHeight(blank->Height);
        t->BeginCell(0);
        p.Write("");
        t->EndCell();
        return;
    }
    const auto* row = dynamic_cast<const TSection*>(&section);
    const TSectionDef* def = row ? FindSectionDef(row->DefName) : nullptr;
    // A definition that cannot be found skips the row without an error, whereas AddSection throws.
    if (!def) {
        return;
    }
    const auto fit = fitted_.find(def);
    const FittedLayout* fitted = fit == fitted_.end() ? nullptr : &fit->second;
    p.SetTableMode(true);
    bool anyAuto = false;
    int hidden = 0;
    {
        // The row's cells are laid out once, after their attributes, the row's height and the fitted width.
        TTablePrint::CellBatch batch(*t);
        t->ClearCells();
        for (int j = 0; j < def->CellCount(); ++j) {
            auto k = static_cast<std::size_t>(j);
            if (def->Hidden[k]) {
                ++hidden;
                continue;
            }
            // Printed cells are numbered without gaps: with the middle of three cells hidden, the
            // third one becomes cell 1.
            TSingCell& c = t->Cells(j - hidden);
            // Every attribute of the cell in one change, as the cell's own setters would set them one by one.
            c.Edit([&](CellRec& r) {
                if (EnableLines) {
                    r.TopLinW = def->TopLines[k];
                    r.BotLinW = def->BotLines[k];
                    r.LeftLinW = def->LeftLines[k];
                    r.RightLinW = def->RightLines[k];
                    if (k < def->DoubleGaps.size()) {
                        r.DoubleGap = def->DoubleGaps[k];
                    }
                } else {
                    r.TopLinW = 0;
                    r.BotLinW = 0;
                    r.LeftLinW = 0;
                    r.RightLinW = 0;
                    r.DoubleGap = 0.0;
                }
                // The fitted layout replaces widths, wraps and fonts; the other attributes still
                // come from the definition.
                const double width = fitted ? fitted->Widths[k] : def->Widths[k];
                r.Width = width < 0 ? 0.0f : static_cast<float>(width);
                r.CellClipOn = def->Clips[k];
                // A justification outside left, centre and right leaves the cell type as it was.
                if (def->CellJusts[k] <= RightCell) {
                    r.CellTyp = def->CellJusts[k];
                }
                r.ShadeColor = EnableShades ? def->ShadeColors[k] : clWhite;
                r.LMargin = static_cast<float>(def->LeftMargins[k]);
                r.RMargin = static_cast<float>(def->RightMargins[k]);
                r.CellWrapOn = fitted ? fitted->Wraps[k] : def->Wraps[k];
                r.Autowidth = def->AutoWidth[k];
                r.FillOn = def->FillLeaders[k];
                r.FillChar = def->FillChars[k];
                r.FillSpace = def->FillSpaces[k];
            });
            anyAuto = c.GetAutoWidth() || anyAuto;
        }
        t->SetHeight(def->Height);
        // The table is set to the width between the margins only if some cell can adapt. With
        // fixed cells alone, their own widths decide.
        if (anyAuto) {
            t->SetTableWidth(p.PageWidth() - (p.RightMargin() + p.LeftMargin()));
        }
    }
    // Starts again because this second pass must arrive at the same cell numbers as the first.
    hidden = 0;
    for (std::size_t j = 0; j < row->Texts.size(); ++j) {
        if (j < def->Hidden.size() && def->Hidden[j]) {
            ++hidden;
            continue;
        }
        t->BeginCell(static_cast<int>(j) - hidden);
        if (j < def->Fonts.size()) {
            const PrintFont& f = fitted ? fitted->Fonts[j] : def->Fonts[j];
            p.SetFontFace(f.Name, f.Size, f.Style);
        }
        std::string rest = row->Texts[j];
        // Writes the text before each code pair and then the code itself: "Side #CPAGE#c af" gives
        // the text "Side ", the code "PAGE" and the rest " af". Each pass removes at least one
        // "#c", so the loop ends.
        while (rest.find("#C") != std::string::npos && rest.find("#c") != std::string::npos) {
            std::size_t end = rest.find("#c") + 2;
            std::string part = rest.substr(0, end);
            rest.erase(0, end);
            p.Write(TextBefore(part, "#C"));
            t->WriteTableCode(false, TextBefore(TextAfter(part, "#C"), "#c"));
        }
        // Also runs when nothing is left, so a cell with an empty text is still written.
        p.Write(rest);
        t->EndCell();
    }
}

// A section type without its own version adds nothing to the RTF text.
std::string TSectionBase::RenderRtfRow(RtfRowContext&, const TSectionDef*) const {
    return {};
}

} // namespace kursvang::print
