// Drawing the laid-out pages on the printer or the preview, and the trace.
#include "kursvang/print/document.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/placed.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/transform.h"
#include "text_chars.h"

#include <fstream>

namespace kursvang::print {

namespace {
// DecimCell cells line up on this character. With a comma, "1.234,50" is placed by the width of
// "1.234", and the point counts as ordinary text.
constexpr char kDecimalSeparator = ',';

// State of the table cell being drawn, living from BEGINCELL to ENDCELL within one OutputLine
// call. The horizontal positions are relative to the left margin, which is added at the moment of
// drawing.
struct OpenCell {
    bool open = false;
    TCellObj* cell = nullptr;
    DevRect rect;
    // Where the next text piece in the cell starts; it moves right by the width of each piece
    // drawn. In a cell with wrapped text it is the cell's left edge instead.
    double x = 0;
    double textStart = 0;
    double textEnd = 0;
    // Baseline of the last text drawn, so that a fill leader lands on the same line as the end of
    // the text.
    double base = 0;
    // Set for left-aligned cells with FillOn; ENDCELL then fills the space left over with a
    // leader.
    bool fillTracking = false;
};
} // namespace

// Prints the selected pages in the wanted number of copies. With ownJob false the caller has the
// print job open already, and this method neither begins, ends nor aborts it.
void TDocuObj::PrintPages(bool ownJob) {
    if (!trans_) {
        return;
    }
    TQwPrinter& printer = trans_->Printer();
    int savedMode = trans_->Mode();
    trans_->SetMode(1);
    try {
        if (ownJob) {
            printer.BeginDoc();
        }
        trans_->Refresh();
        int first = 0;
        int last = PageCount() - 1;
        // FromPage and ToPage are zero-based and count only when PrintRange is 2. Of 10 pages, 3
        // to 5 prints indexes 3, 4 and 5. A FromPage outside the document falls back to 0, and a
        // ToPage before the first page is ignored, so 3 to 1 prints 3 to 9.
        if (PrintRange == 2) {
            first = FromPage > 0 && FromPage <= PageCount() - 1 ? FromPage : 0;
            if (ToPage < last && ToPage >= first) {
                last = ToPage;
            }
        }
        if (!Collate) {
            for (int copy = 1; copy <= Copies; ++copy) {
                for (int p = first; p <= last; ++p) {
                    PrintPage(p);
                    // A page break goes between two pages and not after the last, as the job would
                    // otherwise end with a blank sheet.
                    if (p < last) {
                        printer.NewPage();
                    }
                }
                if (copy < Copies) {
                    printer.NewPage();
                }
            }
        } else {
            for (int p = first; p <= last; ++p) {
                for (int copy = 1; copy <= Copies; ++copy) {
                    PrintPage(p);
                    if (copy < Copies) {
                        printer.NewPage();
                    }
                }
                if (p < last) {
                    printer.NewPage();
                }
            }
        }
        if (ownJob) {
            printer.EndDoc();
        }
    } catch (...) {
        // Abort the job this method began, then put the earlier mode back before the same
        // exception goes on to the caller.
        if (ownJob) {
            printer.Abort();
        }
        trans_->SetMode(savedMode);
        trans_->Refresh();
        throw;
    }
    if (ownJob) {
        trans_->SetMode(0);
        trans_->Refresh();
    }
}

// Draws one page by its zero-based index, or that page and the next when two pages are shown side
// by side. An index outside the document draws nothing.
void TDocuObj::PrintPage(int index) {
    if (!trans_ || PageCount() == 0 || index < 0 || index >= PageCount()) {
        return;
    }
    trans_->ApplyMapping();
    if (trans_->TwoPages() && !trans_->IsPrinting()) {
        // Both halves are cleared before drawing, because the second is filled only if a following
        // page exists. When the last page stands alone, its neighbour must not keep the previous
        // picture.
        trans_->SetCurrentPage(1);
        trans_->ClearPage();
        trans_->SetCurrentPage(0);
        trans_->ClearPage();
        OutputPage(*Pages[static_cast<std::size_t>(index)]);
        if (index + 1 < PageCount()) {
            trans_->SetCurrentPage(1);
            trans_->ClearPage();
            OutputPage(*Pages[static_cast<std::size_t>(index + 1)]);
        }
        // Leave the first half as the current page, the same state the single-page branch ends in.
        trans_->SetCurrentPage(0);
    } else {
        trans_->SetCurrentPage(0);
        trans_->ClearPage();
        OutputPage(*Pages[static_cast<std::size_t>(index)]);
    }
}

// Draws header, body and footer, each with its own tab stops and settings. Settings are restored
// at the end, since the codes in the lines change them while drawing.
void TDocuObj::OutputPage(TDocuPageObj& page) {
    TSettingsRec saved = Settings;
    TTableObj* savedTable = outTable_;
    if (page.Header) {
        Tab = page.Header->Tab.get();
        outTable_ = page.Header->Table.get();
        ApplySettings(page.Header->Settings);
        OutputArea(*page.Header, Settings.TopMargin);
        // The header's table must not leak into the body. The body goes on with the table that was
        // current before the header, so a table begun on an earlier page still applies here.
        outTable_ = savedTable;
    }
    Tab = page.Tab.get();
    ApplySettings(page.Settings);
    double headerH = page.Header ? page.Header->Page->Height_Page : 0;
    // The body starts below the header: a top margin of 20 and a header height of 15 put its top
    // at 35. Without a header the margin alone counts.
    OutputArea(page, Settings.TopMargin + headerH);
    if (page.Footer) {
        Tab = page.Footer->Tab.get();
        // Taken again because the body may have switched tables. The next page must carry on with
        // the body's last table, not the footer's or the one from before this page.
        savedTable = outTable_;
        outTable_ = page.Footer->Table.get();
        ApplySettings(page.Footer->Settings);
        // The footer is placed from the bottom up, so its lower edge rests on the bottom margin
        // whatever its height. The margin is the one in the footer's own settings, applied just
        // above.
        OutputArea(*page.Footer, PaperHeight() - Settings.BotMargin - page.Footer->Page->Height_Page);
        outTable_ = savedTable;
    }
    ApplySettings(saved);
}

// Draws the lines of one area; top is the vertical position that each line's PosFromTop is
// measured from.
void TDocuObj::OutputArea(TSingDocuObj& area, double top) {
    if (area.Table) {
        area.Table->SetTrans(trans_);
    }
    for (auto& line : area.Page->Lines) {
        OutputLine(*line, top);
    }
}

// Draws the table frame for the part of the line from the given code up to the next CR. The scan
// runs before the text is drawn, so a table object found in that part is used at once, though
// outTable_ has not been switched yet.
void TDocuObj::DrawRowFrame(TLineObj& line, int from, double top) {
    if (!line.IsTableOn) {
        return;
    }
    TTableObj* table = outTable_;
    bool hasText = false;
    for (int i = from; i < line.CodeCount(); ++i) {
        TCodeBaseObj* c = line.Code(i);
        if (const auto* s = ExactCast<TCodeSingObj>(c); s && s->Kind == CR) {
            break;
        }
        if (auto* t = dynamic_cast<TTableObj*>(c)) {
            table = t;
        }
        if (PrintedText(c)) {
            hasText = true;
        }
    }
    // A part with no printed text gets no frame.
    if (!hasText || !table) {
        return;
    }
    table->SetTrans(trans_);
    // PosFromTop leads to the baseline, and taking LineTop away moves up to the top of the row.
    // The result of DrawRow is added to ONrOfLineTo, which WriteTrace reports.
    ONrOfLineTo += table->DrawRow(trans_->GetCanvas(), line.Height_Line, top + line.PosFromTop - line.LineTop,
                                  Settings.LeftMargin);
}

// Measures the text from one code to another, both included, stopping early at a TAB. Bold, italic
// and size codes are followed through Settings during the measuring, and Settings are put back
// afterwards. beforeSep receives the width that decimal alignment needs.
double TDocuObj::CellTextWidth(const TLineObj& line, int from, int upto, double& beforeSep, char sep,
                               bool decimal) {
    TSettingsRec saved = Settings;
    double total = 0;
    bool sepFound = false;
    beforeSep = 0;
    for (int i = from; i <= upto && i < line.CodeCount(); ++i) {
        const TCodeBaseObj* c = line.Code(i);
        if (const auto* s = ExactCast<TCodeSingObj>(c); s && s->Kind == TAB) {
            break;
        }
        if (const auto* b = ExactCast<TCodeBooleanObj>(c)) {
            if (b->Kind == BOLD) {
                Settings.FontBold = b->Value;
            } else if (b->Kind == ITALIC) {
                Settings.FontItalic = b->Value;
            }
            continue;
        }
        if (const auto* f = ExactCast<TCodeIntegerObj>(c); f && f->Kind == FONTSIZE) {
            Settings.FontSize = f->Value;
            continue;
        }
        if (const auto* t = ExactCast<TCodeStrObj>(c)) {
            double w = TextWidth(t->Text);
            if (decimal) {
                // The last separator counts. For "12" followed by ",5" beforeSep is the width of
                // "12", since nothing precedes the comma in the second piece.
                std::size_t p = t->Text.rfind(sep);
                if (p != std::string::npos) {
                    beforeSep = total + TextWidth(t->Text.substr(0, p));
                    // Once a separator is found, later pieces without one no longer move
                    // beforeSep. Until then it grows with the text, so a whole number ends where
                    // the separator would have stood.
                    sepFound = true;
                } else if (!sepFound) {
                    beforeSep = total + w;
                }
            }
            total += w;
        }
    }
    if (!decimal) {
        beforeSep = total;
    }
    Settings = saved;
    return total;
}

// Finds the horizontal position of a code, relative to the left margin, by replaying the line from
// its start. charCount adds that many characters of the text at index. Settings must hold the
// values from the start of the line on entry, as the font codes are replayed from there.
double TDocuObj::LinePos(const TLineObj& line, int index, int charCount) {
    TSettingsRec saved = Settings;
    double pos = 0;
    int tabNo = 0;
    for (int i = 0; i <= index && i < line.CodeCount(); ++i) {
        const TCodeBaseObj* c = line.Code(i);
        if (const auto* b = ExactCast<TCodeBooleanObj>(c)) {
            ApplyFontStyleSwitch(Settings, b->Kind, b->Value);
        } else if (const auto* f = ExactCast<TCodeIntegerObj>(c); f && f->Kind == FONTSIZE) {
            Settings.FontSize = f->Value;
        } else if (const auto* n = ExactCast<TCodeTxtObj>(c); n && n->TxtKind == FONTNAME) {
            Settings.FontName = n->Text;
        } else if (const auto* t = ExactCast<TCodeStrObj>(c)) {
            if (i < index) {
                pos += TextWidth(t->Text);
            } else if (charCount > 0) {
                pos += TextWidth(FirstChars(t->Text, static_cast<std::size_t>(charCount)));
            }
        } else if (const auto* s = ExactCast<TCodeSingObj>(c)) {
            if (s->Kind == TAB) {
                double stopPos = 0;
                std::uint8_t align = 0;
                if (Tab && Tab->GetStop(tabNo, stopPos, align)) {
                    // A tab stop is an absolute position and replaces the sum so far. With text
                    // ending at 12 and a stop at 50, the next text starts at 50. If no stop is
                    // found the position stays, but the tab is still counted.
                    pos = stopPos;
                }
                ++tabNo;
            } else if (s->Kind == CR) {
                // CR goes back to the left margin on the same line, so what follows is measured
                // from zero again.
                pos = 0;
            }
        }
    }
    Settings = saved;
    return pos;
}

// Walks through the codes of a line in order, drawing text and carrying out the switches between.
// Changes to Settings, Tab and outTable_ stay in force for the lines after this one.
void TDocuObj::OutputLine(TLineObj& line, double top) {
    if (line.Height_Line <= 0) {
        return;
    }
    Canvas& canvas = trans_->GetCanvas();
    // Kept because LinePos replays the font codes from the beginning of the line and needs the
    // settings that applied there.
    TSettingsRec lineStart = Settings;
    OpenCell cell;
    // The frame comes first so that the text is drawn on top of it.
    DrawRowFrame(line, 0, top);
    double base = top + line.PosFromTop;
    for (int i = 0; i < line.CodeCount(); ++i) {
        TCodeBaseObj* c = line.Code(i);
        if (const auto* b = ExactCast<TCodeBooleanObj>(c)) {
            if (b->Kind == TABLEON) {
                tableMode_ = b->Value;
            } else {
                ApplySettingsSwitch(Settings, b->Kind, b->Value);
            }
            SetCanvasFont();
        } else if (const auto* t = ExactCast<TCodeStrObj>(c)) {
            if (t->Text.empty()) {
                continue;
            }
            double x;
            if (cell.open) {
                x = cell.x;
            } else {
                TSettingsRec now = Settings;
                // Swap in the settings from the line start while measuring, then return to the
                // current ones for drawing.
                Settings = lineStart;
                x = LinePos(line, i, 0);
                Settings = now;
            }
            int dx = trans_->PosToDevX(Settings.LeftMargin + x);
            int dy = trans_->PosToDevY(base);
            if (cell.open && cell.cell->Rec.CellClipOn) {
                canvas.TextRect(cell.rect, dx, dy, t->Text);
            } else {
                canvas.TextOut(dx, dy, t->Text);
            }
            if (cell.open) {
                cell.x += TextWidth(t->Text);
                cell.textEnd = cell.x;
            }
        } else if (const auto* w = ExactCast<TCodeWrapObj>(c)) {
            if (!cell.open || !outTable_) {
                continue;
            }
            const CellRec& r = cell.cell->Rec;
            for (int part = 0; part < static_cast<int>(w->PartCount()); ++part) {
                double partBase = 0;
                // PartBaseLine counts parts from 1, while GetPartWidth and GetPart count from 0. A
                // part it gives no baseline for is skipped.
                if (!outTable_->PartBaseLine(*w, part + 1, base, partBase)) {
                    continue;
                }
                double pw = w->GetPartWidth(part);
                double x = cell.x;
                switch (r.CellTyp) {
                case LeftCell:
                    x += r.LMargin;
                    break;
                case CenterCell:
                    x += ((r.LMargin - r.RMargin) + r.Width) / 2 - pw / 2;
                    break;
                // Right-aligned and decimal cells are treated alike here: each part ends at the
                // right margin.
                default:
                    x += r.Width - r.RMargin - pw;
                    break;
                }
                std::string text = w->GetPart(part);
                if (text.empty()) {
                    continue;
                }
                int dx = trans_->PosToDevX(Settings.LeftMargin + x);
                int dy = trans_->PosToDevY(partBase);
                if (r.CellClipOn) {
                    canvas.TextRect(cell.rect, dx, dy, text);
                } else {
                    canvas.TextOut(dx, dy, text);
                }
                // Overwritten for each part drawn, so a leader follows the last line of the
                // wrapped text.
                cell.textEnd = x + pw;
                cell.base = partBase;
            }
        } else if (const auto* n = ExactCast<TCodeTxtObj>(c)) {
            if (n->TxtKind == FONTNAME) {
                Settings.FontName = n->Text;
                SetCanvasFont();
            }
        } else if (const auto* f = ExactCast<TCodeIntegerObj>(c)) {
            if (f->Kind == FONTSIZE) {
                Settings.FontSize = f->Value;
                SetCanvasFont();
            } else if (f->Kind == BEGINCELL && outTable_ && f->Value >= 0 &&
                       f->Value < outTable_->CellCount()) {
                // Look ahead for the end of the cell, because centred, right and decimal text
                // can't be placed until its full width is known. The search also shows whether the
                // cell holds wrapped text.
                int endIdx = -1;
                bool wrapped = false;
                for (int k = i + 1; k < line.CodeCount(); ++k) {
                    const auto* e = ExactCast<TCodeIntegerObj>(line.Code(k));
                    if (e && e->Kind == ENDCELL) {
                        endIdx = k;
                        break;
                    }
                    if (ExactCast<TCodeWrapObj>(line.Code(k))) {
                        wrapped = true;
                    }
                }
                // Without an ENDCELL on this line the cell is not opened.
                if (endIdx < 0) {
                    continue;
                }
                cell = OpenCell{};
                cell.cell = outTable_->CellAt(f->Value);
                const CellRec& r = cell.cell->Rec;
                outTable_->SetTrans(trans_);
                outTable_->CellRect(f->Value, Engine().prevRowBottom, line.Height_Line,
                                    top + line.PosFromTop - line.LineTop, Settings.LeftMargin, cell.rect);
                cell.open = true;
                cell.base = base;
                double start = outTable_->CoorX + r.XPos;
                if (wrapped) {
                    // Wrapped parts each add their own margin or alignment, so x stays at the
                    // cell's edge here.
                    cell.x = start;
                    cell.textStart = start + r.LMargin;
                } else {
                    double beforeSep = 0;
                    double width = CellTextWidth(line, i + 1, endIdx, beforeSep, kDecimalSeparator,
                                                 r.CellTyp == DecimCell);
                    double x = start;
                    switch (r.CellTyp) {
                    case LeftCell:
                        x += r.LMargin;
                        break;
                    case CenterCell:
                        // Centres between the margins. With width 40, margins 2 and 4 and text 10
                        // wide, the offset is 38 / 2 - 5 = 14, so the text spans 14 to 24 in the
                        // space from 2 to 36.
                        x += ((r.LMargin - r.RMargin) + r.Width) / 2 - width / 2;
                        break;
                    case RightCell:
                        // Text too wide for the cell starts at the cell's left edge instead of
                        // running out to the left of it.
                        if (r.Width - r.RMargin - width >= 0) {
                            x += r.Width - r.RMargin - width;
                        }
                        break;
                    default:
                        // Puts the separator DecimalOffset from the cell's right edge. With width
                        // 40, offset 10 and 12 before the separator, the text starts at 18 and the
                        // separator stands at 30.
                        if (r.Width - r.DecimalOffset - beforeSep >= 0) {
                            x += r.Width - r.DecimalOffset - beforeSep;
                        }
                        break;
                    }
                    cell.x = x;
                    cell.textStart = x;
                }
                cell.textEnd = cell.textStart;
                cell.fillTracking = r.CellTyp == LeftCell && r.FillOn;
            } else if (f->Kind == ENDCELL) {
                if (cell.open && cell.fillTracking) {
                    const CellRec& r = cell.cell->Rec;
                    // One step of the leader: FillSpace spaces and then the fill character, so 2
                    // and "." give two spaces and a point.
                    std::string pattern = std::string(r.FillSpace, ' ') + r.FillChar;
                    std::string fifty;
                    for (int k = 0; k < 50; ++k) {
                        fifty += pattern;
                    }
                    // The width of one step is averaged over fifty, which evens out rounding in
                    // the measured text width.
                    double pw = TextWidth(fifty) / 50;
                    double freeW = r.Width - (cell.textEnd - cell.textStart);
                    if (pw > 0 && freeW > 0) {
                        // Three steps are held back to leave air between text and leader. A width
                        // of 100, text of 40 and a step of 2 give 30 - 3 = 27 steps; three or
                        // fewer give no leader.
                        int count = static_cast<int>(freeW / pw) - 3;
                        if (count > 0) {
                            std::string leader;
                            for (int k = 0; k < count; ++k) {
                                leader += pattern;
                            }
                            double endX = cell.textStart + r.Width - r.RMargin;
                            // Set back from its right end, so leaders in rows below each other
                            // finish at the same place however long the texts are.
                            double x = endX - TextWidth(leader);
                            int dy = trans_->PosToDevY(cell.base);
                            if (dy > 0) {
                                canvas.TextOut(trans_->PosToDevX(Settings.LeftMargin + x), dy, leader);
                            }
                        }
                    }
                }
                // Closing the cell sends later text on the line back to positions from LinePos.
                cell = OpenCell{};
            }
        } else if (const auto* l = ExactCast<TCodeLongIntObj>(c); l && l->Kind == FONTCOLOR) {
            Settings.FontColor = static_cast<TColor>(l->Value);
            SetCanvasFont();
        } else if (const auto* s = ExactCast<TCodeSingObj>(c); s && s->Kind == CR) {
            // The frame drawn at the start of the line stopped at this CR, so the part after it
            // gets its own.
            DrawRowFrame(line, i + 1, top);
        } else if (const auto* d = ExactCast<TCodeDoubleObj>(c)) {
            switch (d->Kind) {
            // A new left margin moves the rest of this line too, as it is read afresh for each
            // piece of text.
            case LMARGIN:
                SetLeftMargin(d->Value);
                break;
            case RMARGIN:
                SetRightMargin(d->Value);
                break;
            case TMARGIN:
                SetTopMargin(d->Value);
                break;
            case BMARGIN:
                SetBotMargin(d->Value);
                break;
            default:
                break;
            }
        } else if (auto* tab = ExactCast<TCodeTabObj>(c)) {
            Tab = tab;
        } else if (auto* table = ExactCast<TTableObj>(c)) {
            outTable_ = table;
            outTable_->SetTrans(trans_);
        } else if (auto* cl = ExactCast<TCellLineObj>(c)) {
            if (outTable_) {
                // FirstColl counts from 1 and CellAt from 0. The lines are written into the table
                // itself, so they hold for the frames drawn from now on, while the one already
                // drawn for this line is unchanged.
                for (int k = cl->FirstColl; k < cl->FirstColl + cl->NrOfColls; ++k) {
                    if (TCellObj* target = outTable_->CellAt(k - 1)) {
                        target->Rec.CellLines = cl->CellLineArr;
                    }
                }
            }
        } else if (auto* placed = dynamic_cast<TPlacedObj*>(c)) {
            // Complete gets the position in the line and must come before Draw.
            placed->Complete(*trans_, Settings.LeftMargin + LinePos(line, i, 0), base);
            placed->Draw(*trans_);
        }
    }
}

// Writes a readable dump of the document: an analysis made on the spot, general values, settings,
// headers and footers, pages and the block structure.
void TDocuObj::WriteTrace(std::ostream& out) {
    out << "\nDOCUMENT\n--------\n\n";
    out << "ANALYSE-section\n---------------\n";
    TAnalyseObj analyse;
    analyse.Analyse(*this);
    analyse.WriteAnalyse(out, 3);
    out << "GENEREL INFO-section\n--------------------\n";
    out << "   "
        << "  FILENAME        ="
        << "\n";
    out << "   "
        << "  PRINTHEIGHT     =" << FormatLen(PrintHeight, 10, 3) << "\n";
    out << "   "
        << "  ODOUBLECELLLINES=" << ODoubleCellLines << "\n";
    out << "   "
        << "  ONROFLINETO     =" << ONrOfLineTo << "\n";
    WriteSettingsDump(out, Settings, 3);
    out << "CODE - section\n----------------\n";
    auto area = [&](const char* title, const std::unique_ptr<TSingDocuObj>& a) {
        // The title is written even when the area is missing, so the trace has the same sections
        // for every document.
        out << title << "\n";
        if (a) {
            a->WriteDocDump(out, 3);
        }
    };
    area("<*** FORMHEADER ***>", FormHeader);
    area("<*** NORMHEADER ***>", NormHeader);
    area("<*** FORMFOOTER ***>", FormFooter);
    area("<*** NORMFOOTER ***>", NormFooter);
    for (int p = 0; p < PageCount(); ++p) {
        out << "\nPAGE " << p << " - section\n-------------------\n";
        Pages[static_cast<std::size_t>(p)]->WriteDocDump(out, 3);
    }
    out << "BLOCKSTRUCT - section\n---------------------\n";
    if (Blocks) {
        Blocks->WriteDump(out, 1);
    }
}

// Writes the trace to a file, replacing one that exists, and throws if it can't be created or
// written.
void TDocuObj::WriteTraceFile(const std::string& fileName) {
    // Binary mode keeps the line ends as plain "\n" on Windows too.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw Exception("Filen \"" + fileName + "\" kan ikke oprettes");
    }
    WriteTrace(out);
    // Writes are buffered, so a full disk may not show until the flush. The check must come after
    // it, since the stream's destructor reports no error.
    out.flush();
    if (!out) {
        throw Exception("Filen \"" + fileName + "\" kan ikke skrives");
    }
}

} // namespace kursvang::print
