// Line ends, page breaks, kept-together blocks and the end of the document.
#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/document.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/transform.h"

#include <algorithm>
#include <typeinfo>

namespace kursvang::print {

namespace {
double LineBottom(const TLineObj& l) {
    return l.PosFromTop - l.LineTop + l.Height_Line;
}

/// Makes `table` a copy of `source` as a clone of it would be, with the identities a clone takes. Every
/// line of a kept-together block names its table: the copy made for the line before is reused when nothing
/// else holds it.
void CopyTableInto(std::shared_ptr<TTableObj>& table, const TTableObj& source) {
    // Overwriting is allowed only for a sole owner, since another holder would see its table
    // change. The exact types matter because a derived table or cell could carry fields that the
    // copying below does not know.
    bool reusable = table && table.use_count() == 1 && typeid(*table) == typeid(TTableObj) &&
                    table->CellCount() == source.CellCount();
    for (int i = 0; reusable && i < source.CellCount(); ++i) {
        reusable = typeid(*source.Cells[static_cast<std::size_t>(i)]) == typeid(TCellObj);
    }
    if (!reusable) {
        table = std::shared_ptr<TTableObj>(source.CloneTable());
        return;
    }
    table->TakeIdentitiesOfClone();
    table->CoorX = source.CoorX;
    table->CoorY = source.CoorY;
    table->Rec = source.Rec;
    for (std::size_t i = 0; i < source.Cells.size(); ++i) {
        table->Cells[i]->Rec = source.Cells[i]->Rec;
    }
    table->Trans = source.Trans;
}

// Gives the measured row of a wrapped line, or null if the line has none. The line keeps
// ownership.
TCodeWrap0Obj* WrapRecord(TLineObj& line) {
    int i = line.Wrap0Index();
    return i < 0 ? nullptr : static_cast<TCodeWrap0Obj*>(line.SpecObj(i));
}
} // namespace

// At the start of a line the font's values replace the old ones; after text was written the larger
// ones win. Ascent 0.3 and descent 0.1 merged with 0.4 and 0.05 give 0.4 and 0.1.
void TDocuObj::UpdateLineMetrics() {
    if (!trans_) {
        return;
    }
    const TextMetrics& m = LineFontMetrics();
    double asc = trans_->PrnDevToLenY(m.Ascent);
    double desc = trans_->PrnDevToLenY(m.Descent);
    if (LineState == 1) {
        LineMetrics = {asc, desc};
    } else {
        LineMetrics.Ascent = std::max(LineMetrics.Ascent, asc);
        LineMetrics.Descent = std::max(LineMetrics.Descent, desc);
    }
}

// Zeroing first leaves the values of the current font alone, whatever LineState is. Without a
// transform they stay zero, which is why callers test for zero again afterwards.
void TDocuObj::ResetLineMetrics() {
    LineMetrics = {};
    UpdateLineMetrics();
}

double TDocuObj::MeasureArea(const TPageObj& page) {
    TSettingsRec saved = Settings;
    LineMetricsRec savedMetrics = LineMetrics;
    double sum = 0;
    for (const auto& line : page.Lines) {
        ResetLineMetrics();
        for (const auto& code : line->Codes) {
            if (const auto* b = ExactCast<TCodeBooleanObj>(code.get())) {
                if (!ApplyFontStyleSwitch(Settings, b->Kind, b->Value)) {
                    continue;
                }
                UpdateLineMetrics();
            } else if (const auto* i = ExactCast<TCodeIntegerObj>(code.get()); i && i->Kind == FONTSIZE) {
                Settings.FontSize = i->Value;
                UpdateLineMetrics();
            } else if (const auto* t = ExactCast<TCodeTxtObj>(code.get()); t && t->TxtKind == FONTNAME) {
                Settings.FontName = t->Text;
                UpdateLineMetrics();
            }
        }
        sum += (LineMetrics.Ascent + LineMetrics.Descent) * (1 + ExtLead);
    }
    Settings = saved;
    SetCanvasFont();
    LineMetrics = savedMetrics;
    return sum;
}

// Remembers the settings a line starts with, so that InsertLeadFontCodes can turn them into codes
// later. A second call on the same line changes nothing.
void TDocuObj::GiveLeadSettings(TLineObj& line) {
    if (line.LeadSettingsIndex() < 0) {
        line.SpecObjList.push_back(std::make_unique<TSettingsLeadObj>(Settings));
    }
}

// Fixes the height and base line of the current line from CurY, without moving CurY past it;
// NextLine and NextTableLine do that. A zero height asks for measuring with the current font. The
// offset o counts only in table mode.
void TDocuObj::CloseLine(double h, double o) {
    if (!CurLine) {
        if (CurPage->LineCount() == 0) {
            CurPage->AddNewLine();
        }
        CurLine = CurPage->LastLine();
        LineNo = CurPage->LineCount() - 1;
    }
    TLineObj& line = *CurLine;
    double asc = LineMetrics.Ascent;
    double desc = LineMetrics.Descent;
    if (tableMode_) {
        if (IsZero(h) || IsZero(asc + desc)) {
            ResetLineMetrics();
            asc = LineMetrics.Ascent;
            desc = LineMetrics.Descent;
            // The measuring table is held weakly and may be gone, in which case the current table
            // stands in.
            auto table = MeasureTable.lock();
            if (!table) {
                table = Table;
            }
            RowMetricsResult rm = table->RowMetrics(asc, desc);
            h = rm.Height;
            o = rm.BaseLine;
        }
        // With no height even after measuring, the line keeps the position it had.
        if (IsZero(h)) {
            return;
        }
        // Pulls a row up to the bottom of the row above, so that no gap opens between them. The
        // small margin keeps rounding differences from counting as a gap.
        int idx = CurPage->IndexOf(&line);
        if (CurPage->LineCount() > 1 && idx > 0) {
            double prevBottom = LineBottom(*CurPage->Line(idx - 1));
            if (prevBottom + 0.000001 < CurY) {
                CurY = prevBottom;
            }
        }
        // A wrapped row was measured with its broken cells, so its record outranks the height
        // passed in.
        if (TCodeWrap0Obj* w = WrapRecord(line)) {
            h = w->LineHeight;
            o = w->BaseLinePos;
            asc = w->MaxAscent;
            desc = w->MaxDescent;
        }
        line.PosFromTop = CurY + o;
        line.Height_Line = h;
        line.MaxDescent = desc;
        line.LineTop = line.PosFromTop - CurY;
        return;
    }
    if (TCodeWrap0Obj* w = WrapRecord(line)) {
        h = w->LineHeight;
        asc = w->MaxAscent;
        desc = w->MaxDescent;
    }
    if (IsZero(h) || IsZero(asc + desc)) {
        ResetLineMetrics();
        asc = LineMetrics.Ascent;
        desc = LineMetrics.Descent;
        h = (asc + desc) * (1 + ExtLead);
    }
    if (IsZero(h)) {
        return;
    }
    // The extra leading lies above the text. With CurY 2, ascent 0.3, descent 0.1 and ExtLead 0.8
    // the base line is at 2 + 0.32 + 0.3 = 2.62, and the line ends at 2.72, one descent below it.
    line.PosFromTop = CurY + (asc + desc) * ExtLead + asc;
    line.Height_Line = h;
    line.MaxDescent = desc;
    line.LineTop = line.PosFromTop - CurY;
}

// Closes the current line, moves CurY to its bottom and opens the next one. The new line's
// position is provisional, taken from the current font, and CloseLine sets it again when the line
// ends.
void TDocuObj::NextLine(double h) {
    MeasureTable = Table;
    CloseLine(h, 0);
    if (CurLine) {
        LineTop = CurLine->PosFromTop;
        LineDescent = CurLine->MaxDescent;
        CurY = LineBottom(*CurLine);
    }
    LineNo = CurPage->AddNewLine();
    CurLine = CurPage->LastLine();
    ResetLineMetrics();
    double a = LineMetrics.Ascent;
    double d = LineMetrics.Descent;
    CurLine->PosFromTop = CurY + (a + d) * ExtLead + a;
    CurLine->LineTop = CurLine->PosFromTop - CurY;
    CurLine->Height_Line = (a + d) * (1 + ExtLead);
    // Left at zero, the metrics make CloseLine measure the font then in force, unless a font set
    // on this line fills them first.
    LineMetrics = {};
    LastLineTop = CurLine->PosFromTop;
    CurLine->LineSpace = Settings.LineSpace;
    CodeNo = 0;
    GiveLeadSettings(*CurLine);
}

// Breaks the cells of the ending row and stores the resulting row height on the line. The result
// tells NextTableLine how much to repeat: Settled means nothing, Renumbered means applying the
// same changes again, Changed means a full new look.
TDocuObj::EndingLineLook TDocuObj::WrapEndingLine() {
    if (!CurLine || WrapRecord(*CurLine)) {
        return EndingLineLook::Settled;
    }
    auto table = MeasureTable.lock();
    if (!table) {
        table = Table;
    }
    bool replaced = false;
    endingLineChanges_ = TDivCalcObj::WrapCells(*this, *CurLine, replaced, table.get());
    const std::vector<CellCodeChange>& changes = endingLineChanges_;
    if (changes.empty()) {
        return EndingLineLook::Settled;
    }
    bool wrapped = false;
    for (const auto& c : changes) {
        // More than one part width means that the cell's text was broken over several lines.
        wrapped = wrapped || c.PartWidths.size() > 1;
    }
    const bool onlyNumbers = TakeEndingLineChanges();
    if (!wrapped) {
        return onlyNumbers ? EndingLineLook::Renumbered : EndingLineLook::Changed;
    }
    // The row is measured with the font now in force. Without usable metrics no record is made,
    // and the line counts as changed.
    if (ResetLineMetrics(), IsZero(LineMetrics.Ascent + LineMetrics.Descent)) {
        return EndingLineLook::Changed;
    }
    // The row is measured by its own table (the last one its codes name): a row
    // written into a table of its own, as a table heading is, keeps its own row
    // height rather than that of the table written before it.
    const TTableObj* own = table.get();
    for (const auto& c : CurLine->Codes)
        if (const auto* t = CodeAs<TTableObj>(c.get()))
            own = t;
    RowMetricsResult rm = own->WrappedRowMetrics(*CurLine, LineMetrics.Ascent, LineMetrics.Descent);
    auto rec = std::make_unique<TCodeWrap0Obj>();
    rec->LineHeight = static_cast<float>(rm.Height);
    rec->BaseLinePos = static_cast<float>(rm.BaseLine);
    rec->MaxAscent = static_cast<float>(LineMetrics.Ascent);
    rec->MaxDescent = static_cast<float>(LineMetrics.Descent);
    // Once the line has this record, later calls return at the top, so a row is not wrapped twice.
    CurLine->SpecObjList.push_back(std::move(rec));
    return EndingLineLook::Settled;
}

// Tells whether the line still reads as before. That holds without question when the changes are
// passed over, as the line's text is then not touched.
bool TDocuObj::TakeEndingLineChanges() {
    // Only the line being written takes its wrapped cells.
    if (CurPage->LastLine() == CurLine) {
        return TDivCalcObj::ApplyCellCodeChanges(*CurLine, endingLineChanges_);
    }
    TDivCalcObj::PassOverCellCodeChanges(*CurLine, endingLineChanges_);
    return true;
}

// The table counterpart of NextLine. The wrapping comes first, because CloseLine takes the row's
// height from the record it leaves.
void TDocuObj::NextTableLine(double h, double o, EndingLineLook endingLine) {
    if (endingLine == EndingLineLook::Changed) {
        WrapEndingLine();
    } else if (endingLine == EndingLineLook::Renumbered) {
        // The line reads as it did at the last look, so that look's changes are what a look would find again.
        TakeEndingLineChanges();
    }
    MeasureTable = Table;
    CloseLine(h, o);
    if (CurLine) {
        LineTop = CurLine->PosFromTop;
        LineDescent = CurLine->MaxDescent;
        CurY = LineBottom(*CurLine);
    }
    LineNo = CurPage->AddNewLine();
    CurLine = CurPage->LastLine();
    CurLine->IsTableOn = true;
    // The new row gets provisional measures from the table and the current font. They are replaced
    // when the row is closed.
    ResetLineMetrics();
    RowMetricsResult rm = Table->RowMetrics(LineMetrics.Ascent, LineMetrics.Descent);
    CurLine->Height_Line = rm.Height;
    CurLine->PosFromTop = CurY + rm.BaseLine;
    CurLine->LineTop = rm.BaseLine;
    LineMetrics = {};
    LastLineTop = CurLine->PosFromTop;
    CurLine->LineSpace = Settings.LineSpace;
    CodeNo = 0;
    GiveLeadSettings(*CurLine);
}

// Ends the current line and opens the next, choosing plain or table layout and testing for a page
// break only in the body. Headings, areas and blocks just grow; where a block's lines fall is
// decided by PlaceBlock.
void TDocuObj::NewLine() {
    // The first line end after the start of the body or an area stores the settings reached by
    // then as those of the page or area.
    if (Building != 0) {
        if (Building == 5) {
            if (!Pages.empty()) {
                Pages.front()->Settings = Settings;
            }
        } else if (buildingArea_) {
            buildingArea_->Settings = Settings;
        }
        Building = 0;
    }
    // The first line of a page was not opened by NextLine or NextTableLine, so it gets its lead
    // settings here.
    if (CurPage && CurPage->LineCount() == 1 && CurLine) {
        GiveLeadSettings(*CurLine);
    }
    // Measures a row even when no font was merged on this line. The metrics are put back to zero
    // afterwards, so CloseLine can still see that nothing was set.
    auto rowMetrics = [&] {
        double a = LineMetrics.Ascent;
        double d = LineMetrics.Descent;
        if (IsZero(a + d)) {
            LineMetricsRec saved = LineMetrics;
            ResetLineMetrics();
            a = LineMetrics.Ascent;
            d = LineMetrics.Descent;
            LineMetrics = saved;
        }
        return Table->RowMetrics(a, d);
    };
    switch (Section) {
    case secBody:
        if (TableState == 1) {
            RowMetricsResult rm = rowMetrics();
            NextTableLine(rm.Height, rm.BaseLine);
        } else if (tableMode_) {
            RowMetricsResult rm = rowMetrics();
            if (NoPageBreak) {
                NextTableLine(rm.Height, rm.BaseLine);
            } else {
                // The ending line's real height includes its wrapped cells.
                MeasureTable = Table;
                // NextTableLine looks at the ending line again only as far as this look leaves it to.
                const EndingLineLook look = WrapEndingLine();
                double h = rm.Height;
                if (CurLine) {
                    if (TCodeWrap0Obj* w = WrapRecord(*CurLine)) {
                        h = w->LineHeight;
                    }
                }
                // The row must fit between header and footer. With header 1.5, CurY 22, row 1,
                // footer 2 and PrintHeight 26 the sum of 26.5 forces a break, while an exact 26
                // would still fit.
                if (CurHeader->Page->Height_Page + CurY + h + CurFooter->Page->Height_Page > PrintHeight) {
                    // The line is closed before the break, because BreakPage carries it over with
                    // the height and base line set here.
                    CloseLine(rm.Height, rm.BaseLine);
                    BreakPage();
                } else {
                    NextTableLine(rm.Height, rm.BaseLine, look);
                }
            }
        } else {
            LineMetricsRec m = LineMetrics;
            if (IsZero(m.Ascent + m.Descent)) {
                ResetLineMetrics();
                m = LineMetrics;
            }
            double h = (m.Ascent + m.Descent) * (1 + ExtLead);
            if (NoPageBreak) {
                NextLine(h);
            } else if (CurHeader->Page->Height_Page + CurY + h + CurFooter->Page->Height_Page > PrintHeight) {
                CloseLine(h, 0);
                BreakPage();
            } else {
                NextLine(h);
            }
        }
        break;
    case secHeader:
    case secFooter:
    case secBlock:
        if (tableMode_) {
            RowMetricsResult rm = rowMetrics();
            NextTableLine(rm.Height, rm.BaseLine);
        } else {
            // A height of 0 makes CloseLine measure the line itself.
            NextLine(0);
        }
        break;
    default:
        break;
    }
    // The next font set on the new line replaces its metrics instead of being merged with them.
    LineState = 1;
}

// Repeated headings and blank text do not make a page count as filled. Both flags are gathered
// over the whole line first, since the heading code may stand behind the text.
bool TDocuObj::PageHoldsPrintableText(const TPageObj& page) const {
    for (const auto& line : page.Lines) {
        bool hasHead = false;
        bool hasText = false;
        for (const auto& c : line->Codes) {
            if (CodeAs<TTblHeadObj>(c.get())) {
                hasHead = true;
            }
            if (const auto* single = ExactCast<TCodeSingObj>(c.get()); single && single->Kind == TBLHEAD) {
                hasHead = true;
            }
            if (const auto* s = PrintedText(c.get()); s && !TrimBoth(s->Text).empty()) {
                hasText = true;
            }
        }
        if (hasText && !hasHead) {
            return true;
        }
    }
    return false;
}

// Finishes the page with its footer, opens the next one with header and repeated table heading,
// and moves the line in progress there. CurLine, CurPage, CurHeader and CurFooter all point into
// the new page afterwards.
void TDocuObj::BreakPage() {
    // Leaving here changes nothing, so the caller's line and CurY stay on the same page.
    if (Engine().skipEmptyPageBreak && !PageHoldsPrintableText(*CurPage)) {
        return;
    }
    // The line in progress moves to the new page.
    std::unique_ptr<TLineObj> carried;
    TSettingsRec settingsBefore = Settings;
    // The carried row will need its table on the new page. The copy is made now, from the
    // measuring table if that still exists.
    std::unique_ptr<TTableObj> tableCopy;
    if (auto mt = MeasureTable.lock()) {
        tableCopy = mt->CloneTable();
    } else {
        tableCopy = Table->CloneTable();
    }
    if (CurPage->LineCount() > 0 && CurLine) {
        // The clone travels on while the original leaves the old page. CurLine is cleared because
        // it pointed to that original.
        carried = CurLine->CloneLine();
        int idx = CurPage->IndexOf(CurLine);
        if (idx >= 0) {
            CurPage->TakeLine(idx);
        }
        CurLine = nullptr;
    }
    // The old page's footer.
    Section = secFooter;
    // The form footer goes on the first page only if FormFooterFirst says so; other pages that end
    // here get the normal footer.
    TakeArea(FirstPage && FormFooterFirst() ? 3 : 2);
    // A new page.
    auto page = std::make_unique<TDocuPageObj>();
    page->Header->Table->SetTrans(trans_);
    page->Footer->Table->SetTrans(trans_);
    page->Settings = CurDocuPage->Settings;
    page->Header->Settings = CurDocuPage->Header->Settings;
    page->Footer->Settings = CurDocuPage->Footer->Settings;
    Pages.push_back(std::move(page));
    CurDocuPage = Pages.back().get();
    // The number is put aside because the counters stand at 0 while the header is taken.
    int oldPageNo = PageNo;
    PageNo = LineNo = CodeNo = 0;
    CurPage = CurDocuPage->Page.get();
    CurHeader = CurDocuPage->Header.get();
    CurFooter = CurDocuPage->Footer.get();
    // The new footer has no lines yet, but NewLine already needs its height for the break test.
    CurFooter->Page->Height_Page = NormFooter ? NormFooter->Page->Height_Page : 0;
    Section = secHeader;
    TakeArea(1);
    PageNo = oldPageNo + 1;
    Section = secBody;
    CurY = 0;
    LineTop = LineDescent = 0;
    // The heading is cloned line by line to the top of the page, and CurY grows by each height, so
    // the body starts right below it. TBLUSERCODE1 keys are resolved in the clones, which leaves
    // TblHead ready for the next page.
    if (tableMode_ && TblHead) {
        CurPage->Lines.clear();
        TPageObj& hp = *TblHead->Page;
        for (int i = 0; i < hp.LineCount(); ++i) {
            TLineObj* hl = hp.Line(i);
            if (i == hp.LineCount() - 1 && hl->CodeCount() == 0) {
                continue;
            }
            auto copy = hl->CloneLine();
            for (auto& code : copy->Codes) {
                const auto* t = CodeAs<TCodeTxtObj>(code.get());
                if (t && t->TxtKind == TBLUSERCODE1) {
                    std::string s = t->Text;
                    GetTableCode1(1, s);
                    code = std::make_unique<TCodeStrObj>(0, s);
                }
            }
            copy->IsTableOn = true;
            // LineTop is the offset within the line and holds on any page, so adding CurY gives
            // the new base line.
            copy->PosFromTop = CurY + copy->LineTop;
            CurY += copy->Height_Line;
            CurPage->AddLine(std::move(copy));
        }
        CurPage->AddNewLine();
    }
    if (CurPage->LineCount() == 0) {
        CurPage->AddNewLine();
    }
    CurLine = CurPage->LastLine();
    CurLine->ClearCodes();
    // Recording the settings on the first free line makes the page start with the font in force
    // before the break.
    SetAllSettings(settingsBefore);
    // An empty carried line is not needed when the heading has already left an open line below it.
    if (carried && carried->CodeCount() == 0 && CurPage->LineCount() > 1) {
        carried.reset();
    }
    if (carried) {
        CurLine->LineTop = carried->LineTop;
        CurLine->Height_Line = carried->Height_Line;
        CurLine->PosFromTop = CurY + carried->LineTop;
        CurY += carried->Height_Line;
        for (auto& c : carried->Codes) {
            CurLine->Codes.push_back(std::move(c));
        }
        for (auto& s : carried->SpecObjList) {
            CurLine->SpecObjList.push_back(std::move(s));
        }
        if (tableMode_) {
            // The table goes in front, so the row's cells find their column layout on this page
            // too.
            CurLine->InsertCode(0, std::move(tableCopy), true);
            CurLine->HasTableCode = true;
        }
        bool hasText = false;
        for (const auto& c : CurLine->Codes) {
            const auto* s = PrintedText(c.get());
            if (s && !s->Text.empty()) {
                hasText = true;
            }
        }
        // A carried line with text is complete, so a new line is opened below it for what follows.
        // One without text stays current and is written on.
        if (hasText) {
            LineTop = CurLine->PosFromTop;
            LineDescent = CurLine->MaxDescent;
            CurPage->AddNewLine();
            CurLine = CurPage->LastLine();
            ResetLineMetrics();
            double a = LineMetrics.Ascent;
            double d = LineMetrics.Descent;
            if (tableMode_) {
                RowMetricsResult rm = Table->RowMetrics(a, d);
                CurLine->Height_Line = rm.Height;
                CurLine->LineTop = rm.BaseLine;
            } else {
                CurLine->Height_Line = (a + d) * (1 + ExtLead);
                CurLine->LineTop = (a + d) * ExtLead + a;
            }
            CurLine->PosFromTop = CurY + CurLine->LineTop;
            LineMetrics = {};
            GiveLeadSettings(*CurLine);
        }
    }
    CodeNo = 0;
    if (tableMode_) {
        CurLine->IsTableOn = true;
    }
    LineNo = CurPage->LineCount() - 1;
    CurLine->LineSpace = Settings.LineSpace;
    // The body height is what the normal header and footer leave of the printable height.
    CurPage->Height_Page = PrintHeight - (NormHeader ? NormHeader->Page->Height_Page : 0) -
                           (NormFooter ? NormFooter->Page->Height_Page : 0);
    FirstPage = false;
}

// Kept-together blocks.

void TDocuObj::BeginBlock(const std::string& name, std::uint8_t blockType) {
    // The line in progress moves from the page to the block, so the block begins with it.
    // Everything up to EndBlock is then written to the block's own page, with positions that start
    // at 0.
    TBlockObj& block = Blocks->BeginBlock(name, blockType, ExtLead, Settings);
    block.Table = Table->CloneTable();
    block.BlockPage = std::make_unique<TPageObj>();
    block.BlockPage->Lines.clear();
    block.HasPage = true;
    int idx = CurLine ? CurPage->IndexOf(CurLine) : -1;
    if (idx >= 0) {
        block.BlockPage->AddLine(CurPage->TakeLine(idx));
    } else {
        block.BlockPage->AddNewLine();
    }
    // The state is saved after the line was taken away, so it describes the parent as it ends just
    // before the block.
    BlockSavedState& s = block.Saved;
    s.PageNo = PageNo;
    s.CodeNo = CodeNo;
    s.LineNo = LineNo > 0 ? LineNo - 1 : 0;
    s.Line = CurPage->Line(s.LineNo);
    block.AfterParLinNr = LineNo - 1;
    s.Page = CurPage;
    if (CurPage->LineCount() >= 1) {
        TLineObj* l = CurPage->LastLine();
        s.LineTop = l->PosFromTop;
        s.LineDescent = l->MaxDescent;
        s.CurY = LineBottom(*l);
    }
    PageNo = LineNo = CodeNo = 0;
    CurPage = block.BlockPage.get();
    CurLine = CurPage->LastLine();
    LineTop = LineDescent = CurY = 0;
    ResetLineMetrics();
    Section = secBlock;
}

// Closes the innermost block and resumes its parent. Blocks are placed on real pages only when the
// outermost one ends, since the heights of the whole tree are known only then.
void TDocuObj::EndBlock(std::uint8_t action) {
    if (!Blocks->InBlock()) {
        // Without an open block there is nothing to end.
        return;
    }
    TBlockObj& block = Blocks->Current();
    TPageObj& bp = *block.BlockPage;
    if (TLineObj* last = bp.LastLine()) {
        // A last line that holds nothing but table codes prints nothing. Its codes move to the
        // line before, so the table change is kept without an extra line.
        bool allTables = last->CodeCount() > 0;
        for (const auto& c : last->Codes) {
            if (!CodeAs<TTableObj>(c.get())) {
                allTables = false;
            }
        }
        if (last->CodeCount() == 0) {
            bp.DeleteLineBeyondEnd(bp.LineCount() - 1);
        } else if (allTables) {
            if (bp.LineCount() > 1) {
                TLineObj* before = bp.Line(bp.LineCount() - 2);
                before->AddCode(std::make_unique<TCodeSingObj>(CR));
                before->AppendLineClones(*last);
                bp.DeleteLineBeyondEnd(bp.LineCount() - 1);
            } else {
                bool fromParent = false;
                int li = -1;
                int ci = -1;
                if (TLineObj* prev = block.PrevLine(last, fromParent, li, ci)) {
                    prev->AppendLineClones(*last);
                    bp.DeleteLineBeyondEnd(bp.LineCount() - 1);
                }
            }
        }
    }
    // The saved state belongs to the block and is used up before Blocks->EndBlock is called.
    const BlockSavedState& s = block.Saved;
    PageNo = s.PageNo;
    LineNo = s.LineNo;
    CodeNo = s.CodeNo;
    CurPage = s.Page;
    CurLine = CurPage->LastLine();
    LineTop = s.LineTop;
    LineDescent = s.LineDescent;
    CurY = s.CurY;
    bool outermost = Blocks->EndBlock(action, Settings, ExtLead);
    if (outermost) {
        Section = secBody;
        // PlaceBlock reads these heights to decide whether a protected block still fits on the
        // page.
        Blocks->CalcHeights();
        if (CurLine) {
            LineTop = CurLine->PosFromTop;
            LineDescent = CurLine->MaxDescent;
            CurY = LineBottom(*CurLine);
        } else {
            LineTop = LineDescent = CurY = 0;
        }
        std::shared_ptr<TTableObj> keep = Table;
        PlaceBlock(Blocks->Root());
        std::unique_ptr<TTableObj> measureCopy;
        if (auto mt = MeasureTable.lock()) {
            measureCopy = mt->CloneTable();
        }
        Blocks->Root().ReleaseAll();
        if (!MeasureTableAlive() && measureCopy) {
            // The measuring table went with the blocks: its copy takes its place.
            Table = std::shared_ptr<TTableObj>(std::move(measureCopy));
            MeasureTable = Table;
        }
        Table = keep;
        if (CurLine) {
            // Steps back to the top of the last placed line, because the NewLine below closes that
            // line once more from CurY. If it runs from 4.0 to 4.5, CurY goes to 4.0 and returns
            // to 4.5 there.
            LineTop -= CurLine->Height_Line;
            CurY -= CurLine->Height_Line;
        } else {
            LineTop = LineDescent = CurY = 0;
        }
    } else {
        Section = secBlock;
        // A nested block ends inside its parent, so writing goes on at the end of the parent's own
        // page.
        CurPage = Blocks->Current().BlockPage.get();
        CurLine = CurPage->LastLine();
    }
    NewLine();
}

// Looks at the enclosing blocks and not at the block itself, so a protected block taller than a
// page can still break between its own lines.
bool TDocuObj::InsideProtectBlock(const TBlockObj& block) const {
    for (const TBlockObj* p = block.ParentBlock; p; p = p->ParentBlock) {
        if (p->BlockType == bt_PageProtect) {
            return true;
        }
    }
    return false;
}

// Moves one line of a block onto the current page, breaking the page first if the line does not
// fit. Ownership of the line passes to the page.
void TDocuObj::PlaceBlockLine(TBlockObj& block, std::unique_ptr<TLineObj> line) {
    double footH = CurFooter->Page->Height_Page;
    double headH = CurHeader->Page->Height_Page;
    // Inside a protected block no test is made, since the fit was judged for that block as a
    // whole.
    bool fits = InsideProtectBlock(block) || headH + CurY + line->Height_Line + footH <= PrintHeight;
    // A line keeps the place of its text within its height that it was given
    // where it was written: a table row's text stays in the middle of a fixed
    // row height (or on the last line of a wrapped row) rather than dropping
    // to the row's bottom because the row was kept together with others.
    if (TCodeWrap0Obj* w = WrapRecord(*line)) {
        line->PosFromTop = CurY + w->BaseLinePos;
    } else if (line->LineTop > 0 && line->LineTop < line->Height_Line) {
        line->PosFromTop = CurY + line->LineTop;
    } else {
        line->PosFromTop = CurY + line->Height_Line - line->MaxDescent;
    }
    // The offset within the line is stored before a possible break, because the position is worked
    // out again from it. With LineTop 0.4 and a new CurY of 1.2 below a repeated heading, the base
    // line lands at 1.6.
    line->LineTop = line->PosFromTop - CurY;
    if (!fits) {
        if (CurLine && CurLine->CodeCount() == 0 && CurPage->LastLine() == CurLine) {
            CurPage->DeleteLineBeyondEnd(CurPage->LineCount() - 1);
            CurLine = CurPage->LastLine();
        }
        BreakPage();
        line->PosFromTop = CurY + line->LineTop;
    }
    // The line was written under the settings of its block, so its starting font goes along as
    // codes.
    InsertLeadFontCodes(*line);
    // An empty last line is replaced, so that it leaves no gap above the placed one.
    if (CurLine && CurLine->CodeCount() == 0 && CurPage->LastLine() == CurLine) {
        CurPage->SetLine(CurPage->LineCount() - 1, std::move(line));
    } else {
        CurPage->AddLine(std::move(line));
    }
    CurLine = CurPage->LastLine();
    LineTop = CurLine->PosFromTop;
    LineDescent = CurLine->MaxDescent;
    CurY = LineBottom(*CurLine);
}

// Places a block and its children depth first, in the order they were written. The block's table
// and heading are in force meanwhile, and the outer ones return at the end. A dropped block is
// skipped together with its children.
void TDocuObj::PlaceBlock(TBlockObj& block) {
    if (block.Dropped()) {
        return;
    }
    std::shared_ptr<TTableObj> prevTable = Table;
    std::unique_ptr<TTblHeadObj> prevHead;
    if (block.Table) {
        Table = std::shared_ptr<TTableObj>(block.Table->CloneTable());
        Table->SetTrans(trans_);
    }
    // BreakPage repeats whatever TblHead holds, so a break inside this block shows the block's
    // heading.
    if (block.TableHead) {
        prevHead = std::move(TblHead);
        TblHead = block.TableHead->CloneHead();
    }
    if (block.BlockType == bt_PageProtect) {
        double need = CurHeader->Page->Height_Page + CurY + block.HeightPage + block.HeightTree +
                      CurFooter->Page->Height_Page;
        // With header 1.5, CurY 18, a block of 6 and footer 2 the need is 27.5, which breaks a
        // page of 26. A page without printable text is not broken, since a new one would offer no
        // more room.
        if (need > PrintHeight && PageHoldsPrintableText(*CurPage)) {
            // End the current line first, so that only the block moves.
            if (!CurLine || CurLine->CodeCount() > 0 || CurPage->LastLine() != CurLine) {
                CurPage->AddNewLine();
                CurLine = CurPage->LastLine();
            }
            BreakPage();
        }
    }
    // Children follow the parent line they were begun after. The loop relies on their being in
    // rising order of that number and goes on where it last stopped.
    auto placeChildrenAfter = [&](int lineIdx, std::size_t& next) {
        while (next < block.Children.size() && block.Children[next]->AfterParLinNr <= lineIdx) {
            PlaceBlock(*block.Children[next]);
            ++next;
        }
    };
    std::size_t nextChild = 0;
    TPageObj* page = block.BlockPage.get();
    int lineCount = page ? page->LineCount() : 0;
    placeChildrenAfter(-1, nextChild);
    for (int i = 0; i < lineCount; ++i) {
        // The line leaves an empty slot in the block's page, so nothing may read those lines
        // before they are cleared below.
        std::unique_ptr<TLineObj> line = std::move(page->Lines[static_cast<std::size_t>(i)]);
        // Table follows the last table named on the line, so that a break there copies the right
        // one. The outer table is not overwritten: prevTable also holds it, which makes
        // CopyTableInto create a new one.
        for (const auto& c : line->Codes) {
            if (const auto* t = CodeAs<TTableObj>(c.get())) {
                CopyTableInto(Table, *t);
                Table->SetTrans(trans_);
            }
        }
        PlaceBlockLine(block, std::move(line));
        placeChildrenAfter(i, nextChild);
    }
    if (page) {
        page->Lines.clear();
    }
    // Takes children begun after a line number that the block no longer has, for instance because
    // its last line was removed.
    while (nextChild < block.Children.size()) {
        PlaceBlock(*block.Children[nextChild]);
        ++nextChild;
    }
    Table = prevTable;
    if (prevHead) {
        TblHead = std::move(prevHead);
    }
}

// The end of the document.

void TDocuObj::FinishLineCodes(TLineObj& line, std::uint8_t mode, int page, int total) {
    // The plain text just before code `i`: a plain text at `i` is joined into it.
    TCodeStrObj* joinTo = nullptr;
    // The codes a replacement wrote stand before this index: they are joined, never replaced again.
    std::size_t writtenUntil = 0;
    // The index moves on only when a code stays in place. After a replacement or a join the same
    // index is looked at again.
    for (std::size_t i = 0; i < line.Codes.size();) {
        // One look at the class identifier per code: the exact text and page-code tests are the cheap ones
        // on every code of every page, the type compared only for a code of their identifier.
        TCodeBaseObj* c = line.Codes[i].get();
        const int id = c ? c->RegId() : 0;
        if (id == TCodeTxtObj::kRegId && i >= writtenUntil) {
            auto* t = ExactCast<TCodeTxtObj>(c, id);
            if (t && (t->TxtKind == USERCODE2 || t->TxtKind == TBLUSERCODE2)) {
                std::string s = t->Text;
                GetUserCode2(mode, page, total, s);
                if (s.find('#') == std::string::npos) {
                    line.Codes[i] = std::make_unique<TCodeStrObj>(0, s);
                } else {
                    // A replacement with inline codes is written like any text.
                    TLineObj temp;
                    TLineObj* savedLine = CurLine;
                    int savedCodeNo = CodeNo;
                    bool savedForce = ForceCodes;
                    bool savedRecording = recording_;
                    TSettingsRec savedSettings = Settings;
                    CurLine = &temp;
                    ForceCodes = true;
                    recording_ = true;
                    Write(s);
                    recording_ = savedRecording;
                    ForceCodes = savedForce;
                    Settings = savedSettings;
                    CurLine = savedLine;
                    CodeNo = savedCodeNo;
                    line.Codes.erase(line.Codes.begin() + static_cast<std::ptrdiff_t>(i));
                    line.Codes.insert(line.Codes.begin() + static_cast<std::ptrdiff_t>(i),
                                      std::make_move_iterator(temp.Codes.begin()),
                                      std::make_move_iterator(temp.Codes.end()));
                    // Moving the codes out empties the pointers but leaves the size of the vector,
                    // so the count is still right.
                    writtenUntil = i + temp.Codes.size();
                }
                // The code now at `i` is looked at again, to be joined.
                continue;
            }
        }
        auto* text = id == TCodeStrObj::kRegId && IsExactly<TCodeStrObj>(*c, id)
                         ? static_cast<TCodeStrObj*>(c)
                         : nullptr;
        if (text && text->Kind != 0) {
            text = nullptr;
        }
        if (text && joinTo) {
            // Joining turns "Page ", a resolved "3" and " of " into the one text "Page 3 of ".
            // joinTo stays valid through the erase, because the vector holds pointers and the text
            // object itself does not move.
            joinTo->Text += text->Text;
            line.Codes.erase(line.Codes.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the written codes one place down, so their end moves as well.
            if (writtenUntil > i) {
                --writtenUntil;
            }
            continue;
        }
        // A code that is not plain text clears joinTo, so texts on either side of a font switch
        // stay apart.
        joinTo = text;
        ++i;
    }
}

// Resolves the codes that need the page total, so pages must not be added or dropped afterwards.
// The mode tells GetUserCode2 the place: 0 first header, 1 later header, 4 body, 2 footer, 3 last
// footer. With three pages the footers get 2, 2 and 3. Page numbers start at 1.
void TDocuObj::FinishPageCodes() {
    int total = PageCount();
    for (int p = 0; p < total; ++p) {
        TDocuPageObj& page = *Pages[static_cast<std::size_t>(p)];
        if (page.Header) {
            for (auto& l : page.Header->Page->Lines) {
                FinishLineCodes(*l, p == 0 ? 0 : 1, p + 1, total);
            }
        }
        for (auto& l : page.Page->Lines) {
            FinishLineCodes(*l, 4, p + 1, total);
        }
        if (page.Footer) {
            for (auto& l : page.Footer->Page->Lines) {
                FinishLineCodes(*l, p == total - 1 ? 3 : 2, p + 1, total);
            }
        }
    }
}

// Completes the last page and resolves the remaining codes. The recording flag guards this part,
// so a second call does not repeat it.
void TDocuObj::EndDocument() {
    if (recording_) {
        Section = secFooter;
        // The last page gets the form footer, unless that footer went on the first page of a
        // longer document.
        TakeArea(FirstPage || !FormFooterFirst() ? 3 : 2);
        // Trailing empty pages go before the codes are resolved, so the page total counts only
        // pages that remain.
        int drop = TDivCalcObj::TrailingEmptyPages(*this);
        for (int i = 0; i < drop; ++i) {
            Pages.pop_back();
        }
        FinishPageCodes();
        SetRecording(false);
    }
    Table = std::make_shared<TTableObj>();
    MeasureTable.reset();
    if (trans_ && !trans_->IsPrinting()) {
        trans_->ApplyMapping();
    }
}

} // namespace kursvang::print
