/*
 * Breaks the texts of table cells into lines, finds empty pages, keeps the tree of text blocks and
 * counts a document's codes. WrapCells walks a line's codes, using the document's settings as
 * running state, and returns a list of changes without touching the line. ApplyCellCodeChanges
 * carries that list out, or PassOverCellCodeChanges only advances the object numbering for it.
 * TBlockStruct grows its tree through paired BeginBlock and EndBlock calls, with `current_` as the
 * innermost open block. TAnalyseObj gathers its counts in one array whose slot layout the counting
 * and the writing share.
 */
#include "kursvang/print/wrap.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/document.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/placed.h"
#include "text_chars.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace kursvang::print {

namespace {
// A wrapped cell text holds at most this many parts; the last takes the rest.
constexpr std::size_t kMaxParts = 255;

std::string Trimmed(std::string_view s) {
    return TrimBoth(s);
}

// The marks only tell where a word may be divided, so they have to go before a line is measured or
// stored.
std::string RemoveMarks(std::string_view s) {
    std::string out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t p = s.find(SoftHyphenMark, pos);
        if (p == std::string_view::npos) {
            out.append(s.substr(pos));
            break;
        }
        out.append(s.substr(pos, p - pos));
        pos = p + SoftHyphenMark.size();
    }
    return out;
}

// The longest prefix (at least one character) whose width fits.
std::size_t FittingChars(TDocuObj& doc, std::string_view s, double width) {
    // The result is a length in bytes, so callers cut with it directly; it grows by whole
    // characters and therefore does not split one.
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t next = pos + CharLen(s, pos);
        // The whole prefix is measured each time, not the single character, so the comparison uses
        // the width the line will have.
        if (doc.TextWidth(std::string(s.substr(0, next))) > width) {
            break;
        }
        pos = next;
    }
    // Even a width too small for one character yields one, so each step shortens the text and the
    // breaking comes to an end.
    if (pos == 0 && !s.empty()) {
        pos = CharLen(s, 0);
    }
    return pos;
}

// One plain step: returns the line and leaves the rest in `rest`.
std::string PlainStep(TDocuObj& doc, std::string& rest, double width) {
    rest = Trimmed(rest);
    if (doc.TextWidth(rest) <= width) {
        std::string line = rest;
        rest.clear();
        return line;
    }
    std::string candidate = rest;
    while (true) {
        std::size_t p = candidate.rfind(' ');
        if (p == std::string::npos) {
            break;
        }
        // One word is dropped from the right per pass, so the first candidate that fits is the
        // longest. If "one two three" is too wide but "one two" fits, that is the line and `rest`
        // becomes "three".
        candidate = TrimTrailing(candidate.substr(0, p));
        if (!candidate.empty() && doc.TextWidth(candidate) <= width) {
            // `rest` was trimmed before, so the candidate is its exact beginning and its size is
            // the place to cut.
            rest = Trimmed(rest.substr(candidate.size()));
            return candidate;
        }
    }
    // Reached when even the first word is wider than the line; it is then cut between two
    // characters.
    std::size_t n = FittingChars(doc, rest, width);
    std::string line = rest.substr(0, n);
    rest = Trimmed(rest.substr(n));
    return line;
}

// One step that may divide a word at a soft hyphen mark.
std::string HyphenStep(TDocuObj& doc, std::string& rest, double width) {
    rest = Trimmed(rest);
    std::string clean = RemoveMarks(rest);
    if (doc.TextWidth(clean) <= width) {
        rest.clear();
        return clean;
    }
    // Try break points from the right: blanks and division marks.
    for (std::size_t end = rest.size(); end-- > 0;) {
        bool blank = rest[end] == ' ';
        bool mark = rest.compare(end, SoftHyphenMark.size(), SoftHyphenMark) == 0;
        if (!blank && !mark) {
            continue;
        }
        // Marks to the left of the break point are not used for this line, so they must not count
        // in its width.
        std::string line = TrimTrailing(RemoveMarks(rest.substr(0, end)));
        if (line.empty()) {
            continue;
        }
        // The hyphen is added before measuring because it needs room too. For a mark between
        // "wrap" and "per", "wrap" with its hyphen must fit, and `rest` then starts at "per".
        if (mark) {
            line += HyphenMark;
        }
        if (doc.TextWidth(line) <= width) {
            // The cut skips the whole mark, which can be longer than one byte, or the single
            // blank.
            rest = Trimmed(rest.substr(end + (mark ? SoftHyphenMark.size() : 1)));
            return line;
        }
    }
    // No break point fits. What goes back into `rest` comes from the text without marks, so later
    // steps can break it only at blanks or between characters.
    std::size_t n = FittingChars(doc, clean, width);
    std::string line = clean.substr(0, n);
    rest = Trimmed(clean.substr(n));
    return line;
}

// The break result of one text code in a cell. `Whole` is a view into that code's text, so a
// record is usable only as long as the text exists unchanged. Either `IsWhole` is set and `Lines`
// is empty, or the lines stand in `Lines`.
struct WrapRec {
    int CellIndex = -1;
    int CodeIndex = -1;
    /// The cell's lines, when its text does not stand on one line as it is.
    WrappedLines Lines;
    /// Most cell texts stand on one line as they are: then this is that line (a part of the code's text)
    /// and `Lines` stays empty.
    bool IsWhole = false;
    std::string_view Whole;
    /// The length of the code's text (`Whole` of the same length is all of it).
    std::size_t SourceSize = 0;
    double WholeWidth = 0;
    double Descent = 0;
    double Ascent = 0;
    bool Overflow = false;
    bool FillOn = false;

    std::size_t LineCount() const { return IsWhole ? 1 : Lines.size(); }
    // Needs a LineCount() of at least 1, which WrapCells tests before asking.
    std::string FirstText() const { return IsWhole ? std::string(Whole) : Lines[0].Text; }
    /// The one line as a line of `Lines`, before lines are added to it.
    void KeepLines() {
        if (IsWhole) {
            Lines.push_back({std::string(Whole), WholeWidth});
            IsWhole = false;
        }
    }
};
} // namespace

namespace TDivCalcObj {

bool LineHasNoText(const TLineObj& line) {
    for (const auto& c : line.Codes) {
        // TCodeTxtObj carries settings such as the font name, so it does not count as text. An
        // empty TCodeStrObj does count, unlike in LineIsEmpty.
        if (dynamic_cast<const TCodeStrObj*>(c.get()) && !dynamic_cast<const TCodeTxtObj*>(c.get())) {
            return false;
        }
    }
    return true;
}

namespace {
/// The lines of a text broken at its blanks (or soft hyphen marks) to `width`.
void BreakIntoLines(TDocuObj& doc, const std::string& text, double width, WrappedLines& out) {
    bool hyphen = text.find(SoftHyphenMark) != std::string::npos;
    std::string rest = text;
    while (!rest.empty()) {
        std::size_t before = rest.size();
        // True once 254 lines are stored, so the 255th takes whatever is left.
        if (out.size() + 1 >= kMaxParts) {
            // The last part takes the rest; the output clips it at the cell's edge.
            std::string last = Trimmed(hyphen ? RemoveMarks(rest) : rest);
            out.push_back({last, doc.TextWidth(last)});
            break;
        }
        std::string line = hyphen ? HyphenStep(doc, rest, width) : PlainStep(doc, rest, width);
        out.push_back({line, doc.TextWidth(line)});
        // If a step did not shorten `rest`, the next would do the same again; its line is kept and
        // the loop ends.
        if (rest.size() >= before) {
            break;
        }
    }
    if (out.empty()) {
        out.push_back({"", 0});
    }
}

/// WrapText for a text that most often stands on one line as it is: then `whole` is that line (the text, or
/// the text without its outer blanks) and `wholeWidth` its width, and nothing is added to `out`; otherwise
/// false, with the lines in `out`. The same lines as WrapText, without copying the text of a line that fits.
bool WrapTextOrWhole(TDocuObj& doc, const std::string& text, bool noWrap, double width, bool& numberCheck,
                     WrappedLines& out, std::string_view& whole, double& wholeWidth) {
    if (text.empty() || noWrap) {
        whole = text;
        wholeWidth = doc.TextWidth(text);
        return true;
    }
    if (numberCheck) {
        // From here on the flag is an answer for the caller: it turns true again only if stars
        // take the number's place.
        numberCheck = false;
        bool isNumber = false;
        doc.IsStringANumber(text, isNumber);
        if (isNumber) {
            double w = doc.TextWidth(text);
            if (w <= width) {
                whole = text;
                wholeWidth = w;
                return true;
            }
            // A number is not broken over lines, since its parts would read as other numbers; it
            // becomes as many whole stars as fit. With a width of 2 and stars of 0.3, that is 6. A
            // width below one star leaves an empty line.
            double starW = doc.TextWidth(std::string(50, '*')) / 50;
            int n = starW > 0 ? static_cast<int>(width / starW) : 0;
            std::string stars(static_cast<std::size_t>(std::max(n, 0)), '*');
            out.push_back({stars, doc.TextWidth(stars)});
            numberCheck = true;
            return false;
        }
    }
    // A text with marks cannot be returned as a view of the source, because the marks have to come
    // out first; it goes straight to BreakIntoLines.
    if (text.find(SoftHyphenMark) == std::string::npos) {
        // The first step of the break: the text without its outer blanks, when it fits, is the only line.
        std::string_view trimmed = text;
        while (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) <= ' ') {
            trimmed.remove_prefix(1);
        }
        while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= ' ') {
            trimmed.remove_suffix(1);
        }
        const double w = doc.TextWidth(trimmed);
        if (w <= width) {
            whole = trimmed;
            wholeWidth = w;
            return true;
        }
    }
    BreakIntoLines(doc, text, width, out);
    return false;
}
} // namespace

WrappedLines WrapText(TDocuObj& doc, const std::string& text, bool noWrap, double width, bool& numberCheck) {
    WrappedLines out;
    std::string_view whole;
    double wholeWidth = 0;
    if (WrapTextOrWhole(doc, text, noWrap, width, numberCheck, out, whole, wholeWidth)) {
        // The view is copied into a string of its own, so the result does not depend on `text`
        // staying alive.
        out.push_back({std::string(whole), wholeWidth});
    }
    return out;
}

namespace {
/// The lines of one cell text: `rec` takes the cell, the code, the font's metrics and the text's lines.
void WrapCellText(TDocuObj& doc, const TCodeStrObj& txt, int codeIndex, const CellRec& r, int cellIndex,
                  bool wrapOn, const LineMetricsRec& m, bool& replaced, WrapRec& rec) {
    // A cell 5 wide with margins of 0.2 on both sides leaves 4.6 for the text.
    double width = double(r.Width) - double(r.LMargin) - double(r.RMargin);
    rec.CellIndex = cellIndex;
    rec.CodeIndex = codeIndex;
    rec.FillOn = r.FillOn;
    rec.Ascent = m.Ascent;
    rec.Descent = m.Descent;
    bool numberCell = r.CellTyp == RightCell || r.CellTyp == DecimCell;
    std::size_t start = 0;
    const std::string& text = txt.Text;
    rec.SourceSize = text.size();
    // Without a forced break the record can point into the code's text, which saves the copies
    // made below.
    if (text.find(CellBreakChar) == std::string::npos) {
        bool check = numberCell;
        rec.IsWhole = WrapTextOrWhole(doc, text, !wrapOn, width, check, rec.Lines, rec.Whole, rec.WholeWidth);
        if (check) {
            rec.Overflow = true;
            replaced = true;
        }
        return;
    }
    while (true) {
        std::size_t p = text.find(CellBreakChar, start);
        std::string part = text.substr(start, p == std::string::npos ? std::string::npos : p - start);
        // The flag starts anew for each part, so a number that is too wide turns into stars while
        // the parts around it keep their text.
        bool check = numberCell;
        // Two breaks in a row give an empty part, for which WrapText still returns one line, so
        // the blank line survives.
        WrappedLines lines = WrapText(doc, part, !wrapOn, width, check);
        if (check) {
            rec.Overflow = true;
            replaced = true;
        }
        for (auto& l : lines) {
            // The limit holds for all parts of the cell together; lines beyond the 255th are
            // dropped.
            if (rec.Lines.size() < kMaxParts) {
                rec.Lines.push_back(std::move(l));
            }
        }
        if (p == std::string::npos) {
            break;
        }
        start = p + 1;
    }
}
} // namespace

std::vector<CellCodeChange> WrapCells(TDocuObj& doc, const TLineObj& line, bool& replaced, TTableObj* table) {
    // The walk below changes the settings and metrics of the document itself, because measuring
    // depends on them. Both are put back at the end, so a new exit in between has to restore them
    // as well.
    TSettingsRec savedSettings = doc.Settings;
    LineMetricsRec savedMetrics = doc.LineMetrics;
    // One store of cell records for every line a layout wraps: cleared, not freed.
    static thread_local std::vector<WrapRec> recs;
    // Records of the previous call hold views into texts that may be gone, so they are dropped
    // before anything reads them. As the store is shared within a thread, WrapCells must not be
    // entered again while it is running.
    recs.clear();
    int cellIndex = -1;
    bool wrapOn = true;
    TTableObj* current = table;
    // The font's metrics depend only on the font settings: asked again only after a setting changed them.
    bool fontChanged = true;
    LineMetricsRec font;
    auto fontMetrics = [&] {
        if (fontChanged) {
            // The cleared metrics and the state 1 serve this query alone. The state goes back at
            // once, the metrics at the end of WrapCells.
            doc.LineMetrics = {};
            std::uint8_t state = doc.LineState;
            doc.LineState = 1;
            doc.UpdateLineMetrics();
            doc.LineState = state;
            font = doc.LineMetrics;
            fontChanged = false;
        }
        return font;
    };
    const int codeCount = line.CodeCount();
    for (int i = 0; i < codeCount; ++i) {
        const TCodeBaseObj* c = line.Codes[static_cast<std::size_t>(i)].get();
        // One look at the class identifier picks the code's kind; only a descendant that kept its parent's
        // identifier is then told apart by its type.
        const int id = c->RegId();
        switch (id) {
        case TCodeBooleanObj::kRegId:
            if (const auto* b = ExactCast<TCodeBooleanObj>(c, id)) {
                const TSettingsRec& s = doc.Settings;
                // `s` refers to the live settings, so the four flags are copied before the switch
                // changes them; otherwise the comparison would find no difference.
                const bool bold = s.FontBold, italic = s.FontItalic, underline = s.FontUnderline;
                const bool strikeOut = s.FontStrikeOut;
                ApplySettingsSwitch(doc.Settings, b->Kind, b->Value);
                fontChanged = fontChanged || bold != s.FontBold || italic != s.FontItalic ||
                              underline != s.FontUnderline || strikeOut != s.FontStrikeOut;
            }
            break;
        case TCodeIntegerObj::kRegId:
            if (const auto* n = ExactCast<TCodeIntegerObj>(c, id)) {
                if (n->Kind == FONTSIZE) {
                    // An earlier change stays noted until fontMetrics is asked, so several font
                    // codes in a row cost one query.
                    fontChanged = fontChanged || doc.Settings.FontSize != n->Value;
                    doc.Settings.FontSize = n->Value;
                } else if (n->Kind == BEGINCELL) {
                    // A BEGINCELL inside an open cell, without a table, or with a number outside
                    // the table leaves no cell open. Texts are then passed over until a later
                    // BEGINCELL succeeds.
                    if (cellIndex < 0 && current && n->Value >= 0 && n->Value < current->CellCount()) {
                        cellIndex = n->Value;
                    } else {
                        cellIndex = -1;
                    }
                } else if (n->Kind == ENDCELL) {
                    cellIndex = -1;
                    // CELLNOWRAP thus holds up to the next ENDCELL and does not reach the cells
                    // after it.
                    wrapOn = true;
                }
            }
            break;
        case TCodeTxtObj::kRegId:
            if (const auto* t = ExactCast<TCodeTxtObj>(c, id); t && t->TxtKind == FONTNAME) {
                if (doc.Settings.FontName != t->Text) {
                    doc.Settings.FontName = t->Text;
                    fontChanged = true;
                }
            }
            break;
        case TCodeSingObj::kRegId:
            if (const auto* s = ExactCast<TCodeSingObj>(c, id); s && s->Kind == CELLNOWRAP) {
                wrapOn = false;
            }
            break;
        case TCodeStrObj::kRegId:
            if (const auto* txt = ExactCast<TCodeStrObj>(c, id)) {
                if (cellIndex < 0 || !current) {
                    continue;
                }
                WrapCellText(doc, *txt, i, current->CellAt(cellIndex)->Rec, cellIndex, wrapOn, fontMetrics(),
                             replaced, recs.emplace_back());
            }
            break;
        case TTableObj::kRegId:
            if (const auto* tab = CodeAs<TTableObj>(c)) {
                // A table defined within the line takes over from the one passed in, for the cells
                // that follow it.
                current = const_cast<TTableObj*>(tab);
            }
            break;
        default:
            break;
        }
    }
    // The cell with the most lines decides how the whole line is treated below.
    std::size_t most = 0;
    for (const auto& r : recs) {
        most = std::max(most, r.LineCount());
    }
    std::vector<CellCodeChange> changes;
    auto firstText = [&](const WrapRec& r) {
        // Space is reserved with the first change, so a line without changes allocates nothing
        // here.
        if (changes.empty()) {
            changes.reserve(recs.size());
        }
        CellCodeChange change;
        change.CodeIndex = r.CodeIndex;
        if (r.IsWhole && r.Whole.size() == r.SourceSize) {
            // ApplyCellCodeChanges then leaves the text where it is, and no copy travels in the
            // change.
            change.KeepsText = true;
        } else {
            change.Text = r.FirstText();
        }
        changes.push_back(std::move(change));
    };
    if (most <= 1) {
        // The flag is not cleared on the way here, so a true passed in by the caller counts too.
        // Filled cells are then listed along with the overflowing ones, even if their text stays
        // the same.
        if (replaced) {
            for (const auto& r : recs) {
                if ((r.Overflow || r.FillOn) && r.LineCount() > 0) {
                    firstText(r);
                }
            }
        }
    } else {
        if (Engine().equalCellLines) {
            for (auto& r : recs) {
                double blank = doc.TextWidth(" ");
                // The single line has to move into `Lines` first; padding alone would leave the
                // cell's text out. If the tallest cell has 3 lines, a cell of one line gets two
                // blank ones and is then written as wrapped too.
                r.KeepLines();
                while (r.Lines.size() < most) {
                    r.Lines.push_back({" ", blank});
                }
            }
        }
        for (const auto& r : recs) {
            if (r.LineCount() >= 2) {
                CellCodeChange change;
                change.CodeIndex = r.CodeIndex;
                change.Wrapped = true;
                // The lines are joined into one text with a break between neighbours: 3 lines give
                // 2 break characters and 3 widths, so width `k` belongs to part `k`.
                for (std::size_t k = 0; k < r.Lines.size(); ++k) {
                    if (k > 0) {
                        change.Text += CellBreakChar;
                    }
                    change.Text += r.Lines[k].Text;
                    change.PartWidths.push_back(static_cast<float>(r.Lines[k].Width));
                }
                change.Ascent = static_cast<float>(r.Ascent);
                change.Descent = static_cast<float>(r.Descent);
                changes.push_back(std::move(change));
            } else if ((r.Overflow || r.FillOn) && r.LineCount() > 0) {
                firstText(r);
            }
        }
        // After a wrap to several lines the flag comes back false; it can stay true only if each
        // cell has at most one line.
        replaced = false;
    }
    doc.Settings = savedSettings;
    doc.LineMetrics = savedMetrics;
    return changes;
}

// Expects a line with the same codes as the one WrapCells read, since the changes refer to them by
// index. Each change edits or replaces a single code in place, so later indices stay valid. The
// result is true if nothing but object numbers changed: no text, no kind and no class.
bool ApplyCellCodeChanges(TLineObj& line, const std::vector<CellCodeChange>& changes) {
    line.TakeIdentitiesOfClone();
    bool onlyNumbers = true;
    for (const auto& c : changes) {
        if (c.Wrapped) {
            auto wrap = std::make_unique<TCodeWrapObj>(c.Text);
            wrap->PartWidths = c.PartWidths;
            wrap->Ascent = c.Ascent;
            wrap->Descent = c.Descent;
            line.ReplaceCode(c.CodeIndex, std::move(wrap));
            onlyNumbers = false;
        } else if (auto* text = ExactCast<TCodeStrObj>(line.Code(c.CodeIndex))) {
            // The text code itself takes the new text, numbered as the new code that used to replace it.
            onlyNumbers = onlyNumbers && text->Kind == 0;
            text->Kind = 0;
            if (!c.KeepsText && text->Text != c.Text) {
                text->Text = c.Text;
                onlyNumbers = false;
            }
            text->TakeIdentitiesOfClone();
        } else {
            const auto* str = dynamic_cast<const TCodeStrObj*>(line.Code(c.CodeIndex));
            // The old text is copied into the new code before ReplaceCode runs, so the old code
            // still exists at that moment.
            line.ReplaceCode(c.CodeIndex,
                             std::make_unique<TCodeStrObj>(0, c.KeepsText && str ? str->Text : c.Text));
            onlyNumbers = false;
        }
    }
    return onlyNumbers;
}

void PassOverCellCodeChanges(const TLineObj& line, const std::vector<CellCodeChange>& changes) {
    // Counts the line's own objects plus one per change, matching the single code that
    // ApplyCellCodeChanges renumbers or creates for each, so objects numbered later get the same
    // identities either way.
    SkipObjectIdentities(line.ObjectsInClone() + static_cast<std::uint32_t>(changes.size()));
}

// Looks only at the codes before a table head; what follows it does not make the line full. A text
// of blanks counts as content, as do wrapped texts and pictures.
bool LineIsEmpty(const TLineObj& line) {
    for (const auto& c : line.Codes) {
        if (dynamic_cast<const TTblHeadObj*>(c.get())) {
            break;
        }
        if (const auto* s = ExactCast<TCodeSingObj>(c.get()); s && s->Kind == TBLHEAD) {
            break;
        }
        if (const auto* t = ExactCast<TCodeStrObj>(c.get()); t && !t->Text.empty()) {
            return false;
        }
        if (ExactCast<TCodeWrapObj>(c.get()) || ExactCast<TPicObj>(c.get())) {
            return false;
        }
    }
    return true;
}

bool PageIsEmpty(const TPageObj& page) {
    for (const auto& l : page.Lines) {
        if (!LineIsEmpty(*l)) {
            return false;
        }
    }
    return true;
}

int TrailingEmptyPages(const TDocuObj& doc) {
    if (doc.PageCount() < 2) {
        return 0;
    }
    int n = 0;
    // Counting runs from the back and stops at the first page with content: text, empty, empty
    // gives 2. Three empty pages give 3, the first included. Headers and footers are not looked
    // at.
    for (int p = doc.PageCount() - 1; p >= 0; --p) {
        if (!PageIsEmpty(*doc.Page(p)->Page)) {
            break;
        }
        ++n;
    }
    return n;
}

} // namespace TDivCalcObj

TBlockObj::TBlockObj(std::string name, TBlockObj* parent, TTransObj* trans)
    : BlockId(std::move(name))
    , StartSettings(InitSettings())
    , EndSettings(InitSettings())
    , ParentBlock(parent)
    , Trans(trans)
    , Identity(NewObjectIdentity()) {}

TBlockObj::~TBlockObj() = default;

TBlockObj* TBlockObj::Child(int index) const {
    return index >= 0 && index < ChildCount() ? Children[static_cast<std::size_t>(index)].get() : nullptr;
}

// Exactly one index is set on success: `childIdx` if the line comes from a child, at whatever
// depth, or `lineIdx` if it is the block's own. Both stay -1 when there is no line.
TLineObj* TBlockObj::LastLine(int& childIdx, int& lineIdx) const {
    childIdx = -1;
    lineIdx = -1;
    if (Dropped()) {
        return nullptr;
    }
    int ownLast = BlockPage ? BlockPage->LineCount() - 1 : -1;
    for (int i = ChildCount() - 1; i >= 0; --i) {
        const TBlockObj& c = *Children[static_cast<std::size_t>(i)];
        if (c.Dropped() || c.AfterParLinNr < ownLast) {
            continue;
        }
        int ci = -1;
        int li = -1;
        if (TLineObj* l = c.LastLine(ci, li)) {
            childIdx = i;
            return l;
        }
    }
    if (ownLast >= 0) {
        lineIdx = ownLast;
        return BlockPage->Line(ownLast);
    }
    return nullptr;
}

// Searches from `index` backwards and ignores the block's own lines. The child's index is returned
// so that the caller can compare where that child is anchored.
int TBlockObj::LastLineOfChildren(int index, TLineObj*& line) const {
    for (int i = std::min(index, ChildCount() - 1); i >= 0; --i) {
        const TBlockObj& c = *Children[static_cast<std::size_t>(i)];
        if (c.Dropped()) {
            continue;
        }
        int ci = -1;
        int li = -1;
        if (TLineObj* l = c.LastLine(ci, li)) {
            line = l;
            return i;
        }
    }
    line = nullptr;
    return -1;
}

// Looks first inside the block, then in the parent. `fromParent` tells which of the two the
// indices refer to. A null line, one not on this page and the block's first line all lead to the
// parent.
TLineObj* TBlockObj::PrevLine(const TLineObj* line, bool& fromParent, int& lineIdx, int& childIdx) const {
    fromParent = false;
    lineIdx = -1;
    childIdx = -1;
    int idx = line && BlockPage ? BlockPage->IndexOf(line) : -1;
    if (idx > 0) {
        for (int i = ChildCount() - 1; i >= 0; --i) {
            const TBlockObj& c = *Children[static_cast<std::size_t>(i)];
            if (c.AfterParLinNr == idx - 1 && !c.Dropped()) {
                int ci = -1;
                int li = -1;
                if (TLineObj* l = c.LastLine(ci, li)) {
                    childIdx = i;
                    return l;
                }
            }
        }
        lineIdx = idx - 1;
        return BlockPage->Line(idx - 1);
    }
    if (!ParentBlock) {
        return nullptr;
    }
    fromParent = true;
    TLineObj* l = nullptr;
    // `ParentListNr` is this block's place among its siblings, so the search covers only those
    // begun earlier.
    int found = ParentBlock->LastLineOfChildren(ParentListNr - 1, l);
    if (found >= 0 &&
        ParentBlock->Children[static_cast<std::size_t>(found)]->AfterParLinNr == AfterParLinNr) {
        childIdx = found;
        return l;
    }
    if (AfterParLinNr >= 0 && ParentBlock->BlockPage) {
        lineIdx = AfterParLinNr;
        return ParentBlock->BlockPage->Line(AfterParLinNr);
    }
    // Nothing stands before the block in its parent; the search does not climb any further.
    return nullptr;
}

// Pointers to blocks below this one become invalid here. The page object itself stays, without
// lines.
void TBlockObj::ReleaseAll() {
    Children.clear();
    if (BlockPage) {
        BlockPage->Lines.clear();
    }
}

void TBlockObj::WriteDump(std::ostream& out, int indent) const {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    static const char* types[] = {"bt_None", "bt_PageProtect", "bt_Other"};
    static const char* actions[] = {"bac_None", "bac_PageProtect", "bac_WrBlock", "bac_DropBlock"};
    out << "\n";
    out << pad << "****TBlock****" << Identity << "\n";
    out << pad << "BlockId=" << BlockId << "\n";
    out << pad << Column("HeightPage=", TrimBoth(FormatLen(HeightPage))) << "\n";
    out << pad << Column("HeightTree=", TrimBoth(FormatLen(HeightTree))) << "\n";
    out << pad << "AfterParLinNr=" << AfterParLinNr << "\n";
    out << pad << "ParentBlock=" << (ParentBlock ? ParentBlock->Identity : std::string(":00000000")) << "\n";
    out << pad << "ParentListNr=" << ParentListNr << "\n";
    // A value past the end of the name table prints as "?" instead of reading beyond it; the
    // action is handled likewise.
    out << pad << "BlockType=" << (BlockType < 3 ? types[BlockType] : "?") << "\n";
    out << pad << "BlockAction=" << (BlockAction < 4 ? actions[BlockAction] : "?") << "\n";
    out << pad << "BlockPage=" << (BlockPage ? BlockPage->Identity() : std::string(":00000000")) << "\n";
    if (BlockPage) {
        out << pad << Column("NrOfLines=", TrimBoth(FormatLen(BlockPage->LineCount()))) << "\n";
        for (int i = 0; i < BlockPage->LineCount(); ++i) {
            out << pad << "  " << (i + 1) << "  " << BlockPage->Line(i)->GetDescription() << "\n";
        }
    }
    for (const auto& c : Children) {
        c->WriteDump(out, indent + 5);
    }
}

TBlockStruct::TBlockStruct(TTransObj* trans)
    : root_(std::make_unique<TBlockObj>("ROOT", nullptr, trans))
    , current_(root_.get())
    , trans_(trans)
    , identity_(NewObjectIdentity()) {}

TBlockObj& TBlockStruct::BeginBlock(const std::string& name, std::uint8_t blockType, double extLead,
                                    const TSettingsRec& settings) {
    auto child = std::make_unique<TBlockObj>(name, current_, trans_);
    child->BlockType = blockType;
    child->StartExtLead = extLead;
    child->StartSettings = settings;
    // Read before the child is added, so the number equals its index in the parent: the first
    // child gets 0. PrevLine relies on this.
    child->ParentListNr = current_->ChildCount();
    // The pointer is taken before ownership moves into the parent's list. `current_` only refers
    // to the block, and a growing list does not move it.
    TBlockObj* raw = child.get();
    current_->Children.push_back(std::move(child));
    current_ = raw;
    return *raw;
}

bool TBlockStruct::EndBlock(std::uint8_t action, const TSettingsRec& settings, double extLead) {
    // The root is not a block that can be closed, so an EndBlock without a matching BeginBlock
    // changes nothing.
    if (current_ == root_.get()) {
        return false;
    }
    current_->BlockAction = action;
    if (action == bac_DropBlock) {
        // Dropping reaches the whole subtree and overwrites the actions with which inner blocks
        // were closed earlier.
        std::vector<TBlockObj*> stack{current_};
        while (!stack.empty()) {
            TBlockObj* b = stack.back();
            stack.pop_back();
            b->BlockAction = bac_DropBlock;
            for (auto& c : b->Children) {
                stack.push_back(c.get());
            }
        }
    }
    current_->EndSettings = settings;
    current_->EndExtLead = extLead;
    current_ = current_->ParentBlock;
    // True tells the caller that the outermost block has just been closed and no block is open
    // now.
    return current_ == root_.get();
}

void TBlockStruct::SetTrans(TTransObj* trans) {
    // Each block keeps its own copy of the pointer, so all of them are updated; `trans_` serves
    // the blocks begun later.
    trans_ = trans;
    std::vector<TBlockObj*> stack{root_.get()};
    while (!stack.empty()) {
        TBlockObj* b = stack.back();
        stack.pop_back();
        b->Trans = trans;
        for (auto& c : b->Children) {
            stack.push_back(c.get());
        }
    }
}

namespace {
void CalcBlock(TBlockObj& b) {
    b.HeightPage = 0;
    if (b.BlockPage) {
        for (const auto& l : b.BlockPage->Lines) {
            b.HeightPage += l->Height_Line;
        }
    }
    b.HeightTree = 0;
    for (auto& c : b.Children) {
        CalcBlock(*c);
        // The children are calculated first because their sums go in here. `HeightTree` leaves out
        // the block's own page: a child with a page of 3 and a tree of 2 adds 5.
        b.HeightTree += c->HeightPage + c->HeightTree;
    }
}
} // namespace

void TBlockStruct::CalcHeights() {
    CalcBlock(*root_);
}

void TBlockStruct::WriteDump(std::ostream& out, int indent) const {
    out << std::string(static_cast<std::size_t>(indent), ' ') << "****TBlockStruct****" << identity_ << "\n";
    root_->WriteDump(out, indent + 3);
}

// The slots are 0 to 12 for single codes, 13 to 17 integer, 18 and 19 long, 20 to 32 double, 33 to
// 48 boolean and 49 to 58 for the remaining classes. WriteAnalyse reads the same layout, so both
// have to change together. Other kinds and classes are not counted.
void TAnalyseObj::Count(const TCodeBaseObj& code) {
    const TCodeBaseObj* c = &code;
    auto bump = [&](int i) {
        if (i >= 0 && i < 59) {
            ++counters_[static_cast<std::size_t>(i)];
        }
    };
    if (const auto* s = ExactCast<TCodeSingObj>(c)) {
        if (s->Kind < 13) {
            bump(s->Kind);
        }
    } else if (const auto* i = ExactCast<TCodeIntegerObj>(c)) {
        if (i->Kind < 5) {
            bump(13 + i->Kind);
        }
    } else if (const auto* l = ExactCast<TCodeLongIntObj>(c)) {
        if (l->Kind < 2) {
            bump(18 + l->Kind);
        }
    } else if (const auto* d = ExactCast<TCodeDoubleObj>(c)) {
        if (d->Kind < 13) {
            bump(20 + d->Kind);
        }
    } else if (const auto* b = ExactCast<TCodeBooleanObj>(c)) {
        if (b->Kind < 8) {
            // Each boolean kind has two slots, off and then on: kind 2 uses 37 and 38.
            bump(33 + b->Kind * 2 + (b->Value ? 1 : 0));
        }
    } else if (ExactCast<TCodeStrObj>(c)) {
        bump(49);
    } else if (ExactCast<TCodeTxtObj>(c)) {
        bump(50);
    } else if (ExactCast<TCodeWrapObj>(c)) {
        bump(51);
    } else if (ExactCast<TCellLineObj>(c)) {
        bump(52);
    } else if (ExactCast<TPosCodeObj>(c)) {
        bump(53);
    } else if (ExactCast<TStregObj>(c)) {
        bump(54);
    } else if (ExactCast<TBoxObj>(c)) {
        bump(55);
    } else if (ExactCast<TPicObj>(c)) {
        bump(56);
    } else if (ExactCast<TTableObj>(c)) {
        bump(57);
    } else if (ExactCast<TFontExtObj>(c)) {
        bump(58);
    }
}

// Adds to the counters without clearing them, so a second call accumulates. Headers and footers
// are counted once for each page that has them.
void TAnalyseObj::Analyse(const TDocuObj& doc) {
    auto lines = [&](const TPageObj& page) {
        for (const auto& l : page.Lines) {
            for (const auto& c : l->Codes) {
                Count(*c);
            }
        }
    };
    for (int p = 0; p < doc.PageCount(); ++p) {
        const TDocuPageObj* page = doc.Page(p);
        if (page->Header) {
            lines(*page->Header->Page);
        }
        lines(*page->Page);
        if (page->Footer) {
            lines(*page->Footer->Page);
        }
    }
}

void TAnalyseObj::WriteAnalyse(std::ostream& out, int indent) const {
    // The identity is drawn at the first write and kept for later ones, so an analysis that is not
    // written uses up no number.
    if (identity_.empty()) {
        const_cast<std::string&>(identity_) = NewObjectIdentity();
    }
    std::string pad(static_cast<std::size_t>(indent), ' ');
    std::string pad3(static_cast<std::size_t>(indent + 3), ' ');
    out << pad << "****ANALYSE****" << identity_ << "\n";
    static const char* names[] = {
        "SRT",        "HRT",       "SPG",     "HPG",       "TAB",     "BLOCK",     "TMP",
        "CR",         "TBLON",     "TBLHEAD", "",          "",        "",          "",
        "FONTSIZE",   "BEGINCELL", "ENDCELL", "SUMCOLINT", "",        "FONTCOLOR", "LINESPACE",
        "LMARGIN",    "RMARGIN",   "TMARGIN", "BMARGIN",   "HORZPOS", "VERTPOS",   "HORZPOSREL",
        "VERTPOSREL", "EXTLEAD",   "",        "",          "DOUBLE"};
    static const char* boolNames[] = {"",          "BOLD",     "ITALIC",  "UNDERLINE",
                                      "STRIKEOUT", "PORTRAIT", "TABLEON", "TBLLINESON"};
    static const char* classNames[] = {"StrObj",   "TxtObj", "WrapObj", "CellLineObj", "PosCodeObj",
                                       "StregObj", "BoxObj", "PicObj",  "TableObj",    "FontExtObj"};
    auto line = [&](int count, const std::string& name) {
        out << pad3 << std::setw(7) << count << " : <" << name << ">\n";
    };
    for (int i = 0; i < 33; ++i) {
        line(counters_[static_cast<std::size_t>(i)], names[i]);
    }
    for (int k = 0; k < 8; ++k) {
        // "On" is written first although its slot is the second of the pair: for kind 1, slot 36
        // and then 35.
        line(counters_[static_cast<std::size_t>(33 + k * 2 + 1)], std::string(boolNames[k]) + " on");
        line(counters_[static_cast<std::size_t>(33 + k * 2)], std::string(boolNames[k]) + " off");
    }
    for (int i = 0; i < 10; ++i) {
        line(counters_[static_cast<std::size_t>(49 + i)], classNames[i]);
    }
}

} // namespace kursvang::print
