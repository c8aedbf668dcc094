/*
 * Keeps a table row as an ordered list of cells, and lays it out, measures it and draws it. Adding
 * or deleting cells and fitting widths end in Relayout, which derives x positions and device sizes
 * from the stored lengths; DrawRow and CellRect then rely on those positions. RowMetrics and
 * WrappedRowMetrics give the height and base line of a row from its text. DrawRow passes the row's
 * bottom edge and bottom line on through the engine, so adjoining rows have to be drawn in order
 * for their edges to meet. Deleted cells are kept and reused for new ones.
 */
#include "kursvang/print/table.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/lines.h"
#include "kursvang/print/transform.h"

#include <algorithm>
#include <cstdlib>

namespace kursvang::print {

// Pulls an edge onto the previous one when they are at most 4 device units apart, so that rounding
// leaves no gap or doubled line between neighbours. Snap(104, 100) gives 100, Snap(105, 100) gives
// 105.
int Snap(int value, int previous) {
    return std::abs(value - previous) <= 4 ? previous : value;
}

std::unique_ptr<TCodeBaseObj> TPosCodeObj::Clone() const {
    auto p = std::make_unique<TPosCodeObj>();
    p->CoorX = CoorX;
    p->CoorY = CoorY;
    return p;
}

// SameClass has to be tested first, since it is what makes the static_cast valid.
bool TPosCodeObj::IsEqual(const TCodeBaseObj& other) const {
    return SameClass(other) && PositionEqual(static_cast<const TPosCodeObj&>(other));
}

std::unique_ptr<TCodeBaseObj> TCellObj::Clone() const {
    auto c = std::make_unique<TCellObj>();
    c->Rec = Rec;
    return c;
}

bool TCellObj::IsEqual(const TCodeBaseObj& other) const {
    return SameClass(other) && static_cast<const TCellObj&>(other).Rec == Rec;
}

// Holds one line kind per byte, lowest byte first: top, centre, bottom. A zero byte keeps the kind
// already set, so this can add or replace a line but not remove one. 0x020001 sets the top to 1
// and the bottom to 2 and leaves the centre alone.
void TCellObj::SetCellLines(std::uint32_t packed) {
    for (int i = 0; i < 3; ++i) {
        auto b = static_cast<std::uint8_t>((packed >> (8 * i)) & 0xFF);
        if (b != 0) {
            Rec.CellLines[static_cast<std::size_t>(i)] = b;
        }
    }
}

void TCellObj::WriteDump(std::ostream& out, int indent) const {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    std::string pad3(static_cast<std::size_t>(indent + 3), ' ');
    out << pad << "<TCellObj>\n";
    static const char* typs[] = {"LeftCell", "CenterCell", "RightCell", "DecimCell"};
    // There are four names, so a larger type is printed as a number instead of indexing past the
    // array.
    if (Rec.CellTyp < 4) {
        out << pad3 << "CellTyp=" << typs[Rec.CellTyp] << "\n";
    } else {
        out << pad3 << "Ukendt CellTyp=" << int(Rec.CellTyp) << "\n";
    }
    out << pad3 << "Height=" << FormatLen(Rec.Height) << "\n";
    out << pad3 << "HeightPix=" << Rec.HeightPix << "\n";
    out << pad3 << "Width=" << FormatLen(Rec.Width) << "\n";
    out << pad3 << "WidthPix=" << Rec.WidthPix << "\n";
    out << pad3 << "LMargin=" << FormatLen(Rec.LMargin) << "\n";
    out << pad3 << "RMargin=" << FormatLen(Rec.RMargin) << "\n";
    out << pad3 << "XPos=" << FormatLen(Rec.XPos) << "\n";
    out << pad3 << "XPosPix=" << Rec.XPosPix << "\n";
    out << pad3 << "FrameColor=" << Rec.FrameColor << "\n";
    out << pad3 << "ShadeColor=" << Rec.ShadeColor << "\n";
    out << pad3 << "TopLinW=" << Rec.TopLinW << "\n";
    out << pad3 << "BotLinW=" << Rec.BotLinW << "\n";
    out << pad3 << "LeftLinW=" << Rec.LeftLinW << "\n";
    out << pad3 << "RightLinW=" << Rec.RightLinW << "\n";
    out << pad3 << "Autowidth=" << BoolToText(Rec.Autowidth) << "\n";
    out << pad3 << "LeftFixOn=" << BoolToText(Rec.FixFlags & 1) << "\n";
    out << pad3 << "RightFixOn=" << BoolToText(Rec.FixFlags & 2) << "\n";
    out << pad3 << "RightFixLastOn=" << BoolToText(Rec.FixFlags & 4) << "\n";
    out << pad3 << "CellWrapOn    =" << BoolToText(Rec.CellWrapOn) << "\n";
}

std::unique_ptr<TCodeBaseObj> TTableObj::Clone() const {
    return CloneTable();
}

std::unique_ptr<TTableObj> TTableObj::CloneTable() const {
    auto t = std::make_unique<TTableObj>();
    CopyTo(*t);
    return t;
}

// Appends to dest.Cells and does not clear it, so cells that dest already has stay in front. The
// computed positions come along inside Rec, hence no Relayout. Spare cells and a pending relayout
// hold are not copied.
void TTableObj::CopyTo(TTableObj& dest) const {
    dest.CoorX = CoorX;
    dest.CoorY = CoorY;
    dest.Rec = Rec;
    dest.Cells.reserve(dest.Cells.size() + Cells.size());
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        // Only Rec is copied, which would lose whatever a derived cell adds, so another class is
        // refused. When this throws, dest already has the cells before i.
        if (typeid(*Cells[i]) != typeid(TCellObj)) {
            throw EPrtTableWidth("CellError: i=" + std::to_string(i));
        }
        auto c = std::make_unique<TCellObj>();
        c->Rec = Cells[i]->Rec;
        dest.Cells.push_back(std::move(c));
    }
    dest.Trans = Trans;
}

// Numbers the table first and then its cells from left to right, the order in which CloneTable
// creates them.
void TTableObj::NumberAsClone(std::uint32_t& last) {
    TCodeBaseObj::NumberAsClone(last);
    for (const auto& c : Cells) {
        c->NumberAsClone(last);
    }
}

bool TTableObj::IsEqual(const TCodeBaseObj& other) const {
    if (!SameClass(other)) {
        return false;
    }
    const auto& o = static_cast<const TTableObj&>(other);
    // The cell counts must be known to be equal before the loop, which uses the same index in both
    // lists.
    if (!PositionEqual(o) || !(Rec == o.Rec) || Cells.size() != o.Cells.size()) {
        return false;
    }
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        if (!Cells[i]->IsEqual(*o.Cells[i])) {
            return false;
        }
    }
    return true;
}

// Creates missing cells up to index, each with the record of the cell before it: asking for cell 3
// in a row of one cell adds three that look like the first. The index is cut to 16 bits, so it
// must lie between 0 and 65535. The reference survives later additions, because the list holds
// pointers.
TCellObj& TTableObj::Cell(int index) {
    auto wanted = static_cast<std::uint16_t>(index);
    bool added = false;
    if (Cells.empty()) {
        Cells.push_back(NewCell(CellRec{}));
        added = true;
    }
    while (Cells.size() <= wanted) {
        Cells.push_back(NewCell(Cells.back()->Rec));
        added = true;
    }
    if (added) {
        Relayout();
    }
    return *Cells[wanted];
}

// Looks up without creating: an index outside the row gives nullptr, where Cell would extend the
// row.
TCellObj* TTableObj::CellAt(int index) const {
    return index >= 0 && index < CellCount() ? Cells[static_cast<std::size_t>(index)].get() : nullptr;
}

// The cell must not be null, as Relayout dereferences each entry. The result is the index of the
// new cell.
int TTableObj::AddCell(std::unique_ptr<TCellObj> cell) {
    Cells.push_back(std::move(cell));
    Relayout();
    return CellCount() - 1;
}

// Cells to the right move down one index. The removed object goes to the spare list and is not
// freed, so an old pointer to it may later refer to a different cell.
bool TTableObj::DeleteCell(int index) {
    if (index < 0 || index >= CellCount()) {
        return false;
    }
    spareCells_.push_back(std::move(Cells[static_cast<std::size_t>(index)]));
    Cells.erase(Cells.begin() + index);
    Relayout();
    return true;
}

// Has the effect of deleting cell 0 count times, but with one erase and one layout. The count is
// clamped: 10 in a row of 3 deletes 3, and a negative count deletes nothing.
void TTableObj::DeleteFirstCells(int count) {
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, CellCount()));
    if (n == 0) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        spareCells_.push_back(std::move(Cells[i]));
    }
    Cells.erase(Cells.begin(), Cells.begin() + static_cast<std::ptrdiff_t>(n));
    Relayout();
}

// Takes the most recently deleted cell if there is one. Its Rec is replaced whole, so no setting
// of the deleted cell shows through in the new one.
std::unique_ptr<TCellObj> TTableObj::NewCell(const CellRec& rec) {
    if (spareCells_.empty()) {
        auto c = std::make_unique<TCellObj>();
        c->Rec = rec;
        return c;
    }
    auto c = std::move(spareCells_.back());
    spareCells_.pop_back();
    c->TakeIdentitiesOfClone();
    c->Rec = rec;
    return c;
}

// Places the cells side by side from 0: widths 2, 3 and 4 give positions 0, 2 and 5. Device
// positions are converted from the running length, not added up from rounded widths, so rounding
// errors do not pile up along the row. Without Trans the device fields keep their old values.
void TTableObj::Relayout() {
    // While a hold is on, the request is only noted. Positions and device sizes are out of date
    // until the last release.
    if (relayoutHolds_ > 0) {
        relayoutDue_ = true;
        return;
    }
    float x = 0;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        CellRec& r = Cells[i]->Rec;
        r.XPos = i == 0 ? 0.0f : x;
        x = r.XPos + r.Width;
        if (Trans) {
            r.XPosPix = static_cast<std::uint16_t>(Trans->LenToDevX(r.XPos));
            r.HeightPix = static_cast<std::uint16_t>(Trans->LenToDevY(r.Height));
            r.WidthPix = static_cast<std::uint16_t>(Trans->LenToDevX(r.Width));
        }
    }
}

// Holds nest: only the release that brings the count to 0 runs the layout, and only if one was
// requested meanwhile. A release without a hold does nothing.
void TTableObj::ReleaseRelayout() {
    if (relayoutHolds_ > 0 && --relayoutHolds_ == 0 && relayoutDue_) {
        relayoutDue_ = false;
        Relayout();
    }
}

// Adds up in float, as Relayout does, so both arrive at the same right edge.
double TTableObj::TotalWidth() const {
    float sum = 0;
    for (const auto& c : Cells) {
        sum += c->Rec.Width;
    }
    return sum;
}

// Brings the row to the width avail by scaling the Autowidth cells with one factor; the others
// keep their width. Take widths 2, 3 and 5, the last two automatic, and avail 8: the excess is 2
// of 8, the factor 0.75, and the widths become 2, 2.25 and 3.75. In a row that is too narrow the
// excess is negative and the factor above 1.
void TTableObj::FitWidth(double avail) {
    if (Cells.empty()) {
        return;
    }
    double total = TotalWidth();
    double autoSum = 0;
    for (const auto& c : Cells) {
        if (c->Rec.Autowidth) {
            autoSum += c->Rec.Width;
        }
    }
    // With no automatic width to scale, the last cell takes up the whole difference. It stays
    // marked, so later calls scale it as well.
    if (autoSum == 0) {
        Cells.back()->Rec.Autowidth = true;
        autoSum = Cells.back()->Rec.Width;
    }
    // A width of zero cannot be scaled and would be a division by zero below.
    if (autoSum <= 0) {
        return;
    }
    double excess = total - avail;
    // Taking off this much would leave the automatic cells with no width or a negative one, so the
    // widths stay as they are.
    if (autoSum <= excess) {
        return;
    }
    double f = 1 - excess / autoSum;
    for (auto& c : Cells) {
        if (c->Rec.Autowidth) {
            c->Rec.Width = static_cast<float>(f * c->Rec.Width);
        }
    }
    Relayout();
}

// Zero switches the fixed height off, but the cells keep the height they were last given. Another
// value is passed on to the cells only when Region is 0; otherwise just the row record changes.
void TTableObj::SetRowHeight(double h) {
    if (IsZero(h)) {
        Rec.TableHeightCalled = false;
        Rec.TableHeight = 0;
        return;
    }
    Rec.TableHeightCalled = true;
    Rec.TableHeight = static_cast<float>(h);
    if (Rec.Region == 0) {
        for (auto& c : Cells) {
            c->Rec.Height = static_cast<float>(h);
        }
        Relayout();
    }
}

// Where both neighbours have a line on their shared edge, the left cell takes the wider one and
// the right cell gives up its own, so the edge is drawn once: 1 beside 3 becomes 3 and 0. An edge
// with a single line is left alone. Returns the number of edges merged.
int TTableObj::MergeVertLines() {
    int merged = 0;
    for (std::size_t i = 0; i + 1 < Cells.size(); ++i) {
        CellRec& l = Cells[i]->Rec;
        CellRec& r = Cells[i + 1]->Rec;
        if (l.RightLinW > 0 && r.LeftLinW > 0) {
            l.RightLinW = std::max(l.RightLinW, r.LeftLinW);
            r.LeftLinW = 0;
            ++merged;
        }
    }
    return merged;
}

RowMetricsResult TTableObj::RowMetrics(double ascent, double descent, bool useFixedHeight) const {
    double t = ascent + descent;
    RowMetricsResult r;
    r.Height = t * (1 + double(Rec.CellUpFact) + double(Rec.CellDownFact));
    r.BaseLine = ascent + t * double(Rec.CellUpFact);
    if (useFixedHeight && Rec.TableHeightCalled) {
        r.Height = Rec.TableHeight;
        r.BaseLine = ascent + (double(Rec.TableHeight) - t) / 2;
    }
    return r;
}

RowMetricsResult TTableObj::WrappedRowMetrics(const TLineObj& line, double ascent, double descent) const {
    // A row with wrapped cells is as tall as its tallest wrapped cell, and its
    // base line is that of the last lines of its wrapped cells: the cells that
    // did not wrap stand beside the last line, as an amount stands beside the
    // last line of its text in accounts. A fixed row height does not apply.
    bool any = false;
    double wh = 0;
    double wb = 0;
    for (const auto& code : line.Codes) {
        const auto* w = ExactCast<TCodeWrapObj>(code.get());
        // A wrap code with one part or none counts as unwrapped text.
        if (!w || w->PartCount() <= 1) {
            continue;
        }
        const double f = double(w->Ascent) + double(w->Descent);
        const double n = static_cast<double>(w->PartCount());
        const double gap = Rec.CellLineGap;
        // The product counts a gap after each line, and the last term takes off the one after the
        // final line. For text height 10, 3 lines, gap 0.1, up 0.2 and down 0.3 this is 33 + 4 =
        // 37: 30 of text, 2 of gaps and 5 of space.
        const double h = f * n * (1 + gap) + f * (double(Rec.CellUpFact) + double(Rec.CellDownFact) - gap);
        const double b = h - f * double(Rec.CellDownFact) - double(w->Descent);
        // Height and base line are maximised separately and may come from different cells.
        wh = any ? std::max(wh, h) : h;
        wb = any ? std::max(wb, b) : b;
        any = true;
    }
    if (!any) {
        return RowMetrics(ascent, descent);
    }
    // Tall enough for the unwrapped texts too, their base line on the last
    // wrapped lines', and never less space under it than an unwrapped row has.
    const RowMetricsResult n = RowMetrics(ascent, descent, false);
    // Here and in the next step the extra height goes in above the text, so the base line moves
    // down by the same amount and the space under it is unchanged.
    if (wb < n.BaseLine) {
        wh += n.BaseLine - wb;
        wb = n.BaseLine;
    }
    if (wh < n.Height) {
        wb += n.Height - wh;
        wh = n.Height;
    }
    // Only the space under the text grows here; the base line stays.
    if (wh - wb < n.Height - n.BaseLine) {
        wh = wb + n.Height - n.BaseLine;
    }
    return {wh, wb};
}

// Parts count from 1 and are placed backwards from the last one, which sits on lastBase. With 3
// parts, 11 from line to line and lastBase 32, part 1 is at 10. A part the text does not have
// gives false and leaves base as it was.
bool TTableObj::PartBaseLine(const TCodeWrapObj& wrap, int partNo, double lastBase, double& base) const {
    const int count = static_cast<int>(wrap.PartCount());
    if (partNo > count) {
        return false;
    }
    base = lastBase -
           (count - partNo) * (double(wrap.Ascent) + double(wrap.Descent)) * (1 + double(Rec.CellLineGap));
    return true;
}

// Works through the cells from the first, because each left edge snaps to the right edge of the
// one before. Right and bottom are the last units inside: left 100 and a width of 50 give 149.
// Snapping moves only the left and top edges. On false, rect is not written.
bool TTableObj::CellRect(int index, int prevBottom, double minHeight, double y, double x,
                         DevRect& rect) const {
    if (index < 0 || index >= CellCount() || !Trans) {
        return false;
    }
    int prevRight = 0;
    int top = Trans->PosToDevY(y);
    int snappedTop = Snap(top, prevBottom);
    int bottom = top + Trans->LenToDevY(std::max(minHeight, double(Cells[0]->Rec.Height))) - 1;
    for (int i = 0; i <= index; ++i) {
        const CellRec& r = Cells[static_cast<std::size_t>(i)]->Rec;
        int left = Trans->PosToDevX(x + r.XPos);
        int right = left + Trans->LenToDevX(r.Width) - 1;
        int snappedLeft = Snap(left, prevRight);
        if (i == index) {
            rect = {snappedLeft, snappedTop, right, bottom};
        }
        prevRight = right;
    }
    return true;
}

// Draws shading, frame lines and cell rules, but no text, and returns the number of lines drawn;
// fills are not counted. Any held relayout must be released first, since the stored positions are
// used. A row without cells or Trans leaves the engine state alone.
int TTableObj::DrawRow(Canvas& canvas, double minHeight, double y, double x) {
    if (Cells.empty() || !Trans) {
        return 0;
    }
    EngineContext& eng = Engine();
    int drawn = 0;
    double h = std::max(RowHeight(), minHeight);
    // Stays above zero only if all cells have the same line width, in which case one stroke across
    // the row replaces the separate ones. Widths 2, 2, 2 give 2, while 2, 2, 1 give 0.
    int commonTop = Cells[0]->Rec.TopLinW;
    int commonBottom = Cells[0]->Rec.BotLinW;
    for (const auto& c : Cells) {
        if (c->Rec.TopLinW != commonTop) {
            commonTop = 0;
        }
        if (c->Rec.BotLinW != commonBottom) {
            commonBottom = 0;
        }
    }
    int top = Snap(Trans->PosToDevY(y), eng.prevRowBottom);
    int bottom = Trans->PosToDevY(y) + Trans->LenToDevY(h) - 1;
    int prevRight = 0;
    int rowLeft = 0;
    int lastRight = 0;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        CellRec& r = Cells[i]->Rec;
        TColor pen = r.FrameColor;
        int left = Trans->PosToDevX(x + r.XPos);
        int right = left + Trans->LenToDevX(r.Width) - 1;
        left = Snap(left, prevRight);
        if (i == 0) {
            rowLeft = left;
        }
        if (eng.tableLinesOn) {
            bool shaded = r.ShadeColor != clWhite;
            if (shaded) {
                canvas.FillRect({left, top + 2, right, bottom + 2}, r.ShadeColor);
            }
            // A shaded cell draws its own top line even when the width is common, since the common
            // line may be left out further down.
            if ((commonTop == 0 || shaded) && r.TopLinW > 0) {
                canvas.Line(left, top, right, top, r.TopLinW, pen);
                ++drawn;
            }
            if ((commonBottom == 0 || shaded) && (r.BotLinW > 0 || r.DoubleGap > 0.0001)) {
                canvas.Line(left, bottom, right, bottom, r.BotLinW, pen);
                ++drawn;
                if (r.DoubleGap > 0.0001) {
                    int y2 = bottom - Trans->LenToDevY(r.DoubleGap);
                    canvas.Line(left, y2, right, y2, r.BotLinW, pen);
                    ++drawn;
                }
            }
            if (r.LeftLinW > 0) {
                canvas.Line(left, top, left, bottom, r.LeftLinW, pen);
                ++drawn;
            }
            if (r.RightLinW > 0) {
                canvas.Line(right, top, right, bottom, r.RightLinW, pen);
                ++drawn;
            }
        }
        // Draws the rules set by SetCellLines, whether or not table lines are on. The second
        // position matters only for a double rule.
        auto rule = [&](std::uint8_t kind, int y1, int y2) {
            if (kind == Sing) {
                canvas.Line(left, y1, right, y1, 1, pen);
                ++drawn;
            } else if (kind == Dobb) {
                canvas.Line(left, y1, right, y1, 1, pen);
                canvas.Line(left, y2, right, y2, 1, pen);
                drawn += 2;
            }
        };
        rule(r.CellLines[0], top, top + 5);
        int m = (top + bottom) / 2;
        if (r.CellLines[1] == Sing) {
            rule(Sing, m, m);
        } else {
            // A double rule straddles the middle: with top 100 and bottom 140 the lines are at 118
            // and 123.
            rule(r.CellLines[1], m - 2, m - 2 + 5);
        }
        rule(r.CellLines[2], bottom, bottom - 5);
        // Cell rules hold for one drawing only and must be set again for the next row.
        r.CellLines = {None, None, None};
        prevRight = right;
        lastRight = right;
    }
    if (eng.tableLinesOn) {
        if (commonTop > 0) {
            const BottomLine& last = eng.lastBottomLine;
            // The previous row's bottom line serves as this top line if it matches in place and
            // extent within 4 units and is at least as wide. A thinner one does not count, so the
            // wider top line is still drawn.
            bool covered = last.valid && std::abs(last.y - top) <= 4 && std::abs(last.left - rowLeft) <= 4 &&
                           std::abs(last.left + last.length - lastRight) <= 4 && last.width >= commonTop;
            if (!covered) {
                canvas.Line(rowLeft, top, lastRight, top, commonTop, Cells[0]->Rec.FrameColor);
                ++drawn;
            }
        }
        if (commonBottom > 0) {
            canvas.Line(rowLeft, bottom, lastRight, bottom, commonBottom, Cells[0]->Rec.FrameColor);
            ++drawn;
            eng.lastBottomLine = {true, rowLeft, bottom, lastRight - rowLeft, commonBottom};
        } else {
            // Forget the older line, or a later row could take it for one that covers its top.
            eng.lastBottomLine = BottomLine{};
        }
    }
    // The next row snaps its top to this, even when no lines were drawn.
    eng.prevRowBottom = bottom;
    return drawn;
}

void TTableObj::WriteDump(std::ostream& out, int indent) const {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    std::string pad5(static_cast<std::size_t>(indent + 5), ' ');
    std::string pad8(static_cast<std::size_t>(indent + 8), ' ');
    out << pad << "****TTableObj****" << Identity() << "\n";
    out << pad5 << "CellUpFact   =" << FormatLen(Rec.CellUpFact) << "\n";
    out << pad5 << "CellDownFact =" << FormatLen(Rec.CellDownFact) << "\n";
    out << pad5 << "CellCount    =" << Cells.size() << "\n";
    out << pad5 << "**Reg_Body**"
        << "\n";
    out << pad8 << "TableHeightCalled =" << BoolToText(Rec.TableHeightCalled) << "\n";
    out << pad8 << "TableHeight       =" << FormatLen(Rec.TableHeight) << "\n";
    out << pad8 << "TableLMarginCalled =" << BoolToText(Rec.TableLMarginCalled) << "\n";
    out << pad8 << "TableLMargin       =" << FormatLen(Rec.TableLMargin) << "\n";
    out << pad8 << "TableRMarginCalled =" << BoolToText(Rec.TableRMarginCalled) << "\n";
    out << pad8 << "TableRMargin       =" << FormatLen(Rec.TableRMargin) << "\n";
    out << pad5 << "*Table-Body*"
        << "\n";
    for (const auto& c : Cells) {
        c->WriteDump(out, indent + 8);
    }
}

std::unique_ptr<TCodeBaseObj> TCellLineObj::Clone() const {
    auto c = std::make_unique<TCellLineObj>();
    c->FirstColl = FirstColl;
    c->NrOfColls = NrOfColls;
    c->CellLineArr = CellLineArr;
    return c;
}

bool TCellLineObj::IsEqual(const TCodeBaseObj& other) const {
    if (!SameClass(other)) {
        return false;
    }
    const auto& o = static_cast<const TCellLineObj&>(other);
    return FirstColl == o.FirstColl && NrOfColls == o.NrOfColls && CellLineArr == o.CellLineArr;
}

void TCellLineObj::WriteDump(std::ostream& out, int indent) const {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    static const char* names[] = {"None", "Sing", "Dobb"};
    // Kinds above 2 have no name and print as a question mark instead of reading past the array.
    auto name = [](std::uint8_t k) { return k < 3 ? names[k] : "?"; };
    out << pad << "<TCellLineObj>\n";
    out << pad << "   FirstColl=" << FirstColl << "\n";
    out << pad << "   NrOfColls=" << NrOfColls << "\n";
    out << pad << "   CellLineArr[Top]=" << name(CellLineArr[0]) << "\n";
    out << pad << "   CellLineArr[Center]=" << name(CellLineArr[1]) << "\n";
    out << pad << "   CellLineArr[Bot]=" << name(CellLineArr[2]) << "\n";
}

} // namespace kursvang::print
