/*
 * Renders report sections as RTF table rows: a row definition with cell edges, shading and
 * borders, then the cell texts, the row end and any page break. Texts are converted to code page
 * 1252 and escaped on the way, and their inline style codes become RTF control words. The
 * RtfRowContext is shared from row to row and carries the keep-with-next state, so the rows of a
 * document need one context and must be rendered in order. It also carries a pending font size
 * from a cell's properties to the step that rewrites the cell's line breaks.
 */
#include "kursvang/print/rtf_rows.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/section_report.h"

#include <cstdio>
#include <vector>

namespace kursvang::print {

namespace {
bool StartsWithCi(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameTextCi(text.substr(0, prefix.size()), prefix);
}

std::string Num(long long v) {
    return std::to_string(v);
}

/// Shading in hundredths of a per cent; black has no value by the formula and is full shading.
long long Shading(TColor color) {
    // Drops the top byte, so only the 24 colour bits count. White gives 0, and the grey 0xE0E0E0
    // gives 16777215 / 14737632 - 1 = 0.1383, which is cut to 1383.
    color &= 0xFFFFFF;
    if (color == 0) {
        return 10000;
    }
    return static_cast<long long>((16777215.0 / color - 1.0) * 10000.0);
}

// Only the first mark decides: 1 turns keeping on, another value turns it off. A row without marks
// keeps the state of the row before it, which is how the rows between a start and a stop also get
// the control word.
void KeepNextMarks(RtfRowContext& context, const TSectionBase& s, std::string& out) {
    if (!s.BlockMarks.empty()) {
        context.KeepNext = s.BlockMarks.front() == 1;
    }
    if (context.KeepNext) {
        out += "\\keepn";
    }
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again. The searched text must not be empty, as it would then be found at
    // each position.
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}
} // namespace

// An inch is 2.54 cm or 1440 twips, so 1 cm is 566.93 and becomes 567.
std::int32_t CmToTwips(double cm) {
    return RoundEven(cm / 2.54 * 1440.0);
}

std::string RtfText(std::string_view utf8Text) {
    // Conversion comes first because the loop works byte by byte: in code page 1252 each character
    // is one byte, which the hexadecimal escape below relies on.
    const std::string bytes = Utf8ToCp1252(utf8Text);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        // A '#' at the very end has no letter after it and is written as it is. So is one followed
        // by an unknown letter, which the next pass then handles as ordinary text. "#BSum#b"
        // becomes "\b Sum\b0 ".
        if (c == '#' && i + 1 < bytes.size()) {
            const char* word = nullptr;
            switch (bytes[i + 1]) {
            case 'B':
                word = "\\b ";
                break;
            case 'I':
                word = "\\i ";
                break;
            case 'U':
                word = "\\ul ";
                break;
            case 'b':
                word = "\\b0 ";
                break;
            case 'i':
                word = "\\i0 ";
                break;
            case 'u':
                word = "\\ul0 ";
                break;
            default:
                break;
            }
            if (word) {
                out += word;
                ++i;
                continue;
            }
        }
        if (c == CellBreakChar) {
            // RenderRtfRow searches for exactly this sequence when it changes the font size after
            // a line break, so the two must stay the same.
            out += "\\par\\ ";
        } else if (c == '\\' || c == '{' || c == '}') {
            // The source text's own backslashes and braces, never the control words made above.
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) >= 128) {
            // Four characters and the terminating zero fit easily; the byte E6 gives \'E6. The
            // cast to unsigned keeps a signed char from being printed as a longer, negative
            // number.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string RtfCellProps(RtfRowContext& context, const TSectionDef& def, int j) {
    auto k = static_cast<std::size_t>(j);
    std::string out = "\\intbl";
    std::uint8_t just = def.CellJusts[k];
    if (just == 0) {
        out += "\\ql";
    } else if (just == 1) {
        out += "\\qc";
    } else if (just == 2) {
        out += "\\qr";
    }
    // A centred cell gets no indents, so its margins have no effect in RTF.
    if (just != 1) {
        out += "\\li" + Num(CmToTwips(def.LeftMargins[k])) + "\\ri" + Num(CmToTwips(def.RightMargins[k]));
    }
    const PrintFont& font = def.Fonts[k];
    auto f = context.FontTable.find(font.Name);
    // \plain resets the character formatting, so it must come before the font, size and styles.
    // RTF counts sizes in half-points: 10 points give \fs20. A font missing from the table falls
    // back to number 0.
    out += "\\plain\\f" + Num(f == context.FontTable.end() ? 0 : f->second) + "\\fs" + Num(2 * font.Size);
    if (StartsWithCi(def.Name, "UDSKRIFTOVER3VENSTRE")) {
        // Text after a line break in these sections is two points smaller: a 10-point cell gives
        // \fs16. The other branch clears the value so that it cannot reach a later cell.
        context.PendingFontSize = "\\fs" + Num(2 * font.Size - 4);
    } else {
        context.PendingFontSize.clear();
    }
    if (font.Style & fsBold) {
        out += "\\b";
    }
    if (font.Style & fsItalic) {
        out += "\\i";
    }
    if (font.Style & fsUnderline) {
        out += "\\ul";
    }
    return out;
}

std::string RtfRowDef(const RtfRowContext& context, const TSectionDef& def) {
    const auto n = static_cast<std::size_t>(def.CellCount());
    std::vector<long long> widths(n, 0);
    long long fixed = 0;
    long long autoNominal = 0;
    int autoCount = 0;
    // Hidden cells keep the width 0. Fixed cells get their width at once, while automatic cells
    // are only summed, because their share depends on all the fixed ones.
    for (std::size_t j = 0; j < n; ++j) {
        if (def.Hidden[j]) {
            continue;
        }
        if (def.AutoWidth[j]) {
            ++autoCount;
            autoNominal += CmToTwips(def.Widths[j]);
        } else {
            widths[j] = CmToTwips(def.Widths[j]);
            fixed += widths[j];
        }
    }
    if (autoCount > 0) {
        // Fixed cells wider than the usable width leave nothing to share, and the limit at 0 keeps
        // the automatic widths from going negative.
        long long free = std::max<long long>(0, context.UsableWidthTw() - fixed);
        for (std::size_t j = 0; j < n; ++j) {
            if (def.Hidden[j] || !def.AutoWidth[j]) {
                continue;
            }
            // A single automatic cell takes all the free width whatever its nominal width is.
            // Several share it in proportion: with 6000 free, nominal widths of 1000 and 2000
            // become 2000 and 4000.
            if (autoCount == 1) {
                widths[j] = free;
            } else if (autoNominal > 0) {
                widths[j] = static_cast<long long>(static_cast<double>(free) * CmToTwips(def.Widths[j]) /
                                                   static_cast<double>(autoNominal));
            }
        }
    }
    std::string out = "\\trowd\\trrh" + Num(CmToTwips(def.Height));
    long long edge = 0;
    for (std::size_t j = 0; j < n; ++j) {
        // \cellx takes the right edge and not the width, hence the running sum: widths of 1000 and
        // 2000 give edges 1000 and 3000. Hidden cells add 0.
        edge += widths[j];
        if (def.Hidden[j]) {
            continue;
        }
        out += "\\clshdng" + Num(Shading(def.ShadeColors[j]));
        out += def.TopLines[j] < 1 ? std::string("\\clbrdrt\\brdrnone")
                                   : "\\clbrdrt\\brdrs\\brdrw" + Num(def.TopLines[j] * 10LL);
        int bot = def.BotLines[j];
        // DoubleGaps can be shorter than the cell count, so the index is checked before use.
        if (j < def.DoubleGaps.size() && def.DoubleGaps[j] > 0.0001) {
            out += bot * 10 > 80 ? std::string("\\clbrdrb\\brdrnone")
                                 : "\\clbrdrb\\brdrdb\\brdrw" + Num(bot * 10LL);
        } else {
            out += bot < 1 ? std::string("\\clbrdrb\\brdrnone") : "\\clbrdrb\\brdrs\\brdrw" + Num(bot * 10LL);
        }
        if (def.LeftLines[j] > 0) {
            out += "\\clbrdrl\\brdrs\\brdrw" + Num(def.LeftLines[j] * 10LL);
        }
        if (def.RightLines[j] > 0) {
            out += "\\clbrdrr\\brdrs\\brdrw" + Num(def.RightLines[j] * 10LL);
        }
        // \cellx ends the definition of a cell, so its shading, borders and alignment must be
        // written before this.
        out += "\\clvertalb\\cellx" + Num(edge);
    }
    return out;
}

std::string TSection::RenderRtfRow(RtfRowContext& context, const TSectionDef* def) const {
    context.OrdinaryRow = !StartsWithCi(DefName, "STDSPECLINE1");
    std::string out = "\\pard";
    // The definition is required even when the section's output does not include RTF.
    if (!def) {
        throw ERTFWriter("Ugyldigt sektionsdefinitionsnavn: " + UpperStr(DefName));
    }
    if (Output == soRtf || Output == soBoth) {
        out += RtfRowDef(context, *def);
        if (TableHead) {
            out += "\\trhdr";
        }
        out += "\\trkeep";
        KeepNextMarks(context, *this, out);
        // AddSection pads absent cell texts with the same 15 spaces. Such a cell is written empty.
        static const std::string filler(15, ' ');
        for (std::size_t j = 0; j < Texts.size() && j < static_cast<std::size_t>(def->CellCount()); ++j) {
            if (def->Hidden[j]) {
                continue;
            }
            out += RtfCellProps(context, *def, static_cast<int>(j)) + " ";
            std::string text = RtfText(Texts[j]);
            if (text != filler) {
                out += text;
            }
            out += "\\cell";
            if (!context.PendingFontSize.empty()) {
                // Runs on the whole row so far, but breaks in earlier cells have already been
                // rewritten and no longer match. Clearing the size afterwards limits the change to
                // this cell.
                ReplaceAll(out, "\\par\\ ", "\\par" + context.PendingFontSize + "\\ ");
                context.PendingFontSize.clear();
            }
        }
        out += "\\row";
    }
    // The page break stands outside the output test, so it reaches the RTF text even when the row
    // itself does not.
    if (PageBreak) {
        out += "\\page";
    }
    return out;
}

std::string TBlankSection::RenderRtfRow(RtfRowContext& context, const TSectionDef*) const {
    std::string out = "\\pard";
    if (Output == soRtf || Output == soBoth) {
        // A negative row height is exact in RTF, while a positive one is a minimum. The sign lets
        // a very low blank row stay lower than a line of text. One cell spans the usable width.
        out += "\\trowd\\trrh" + Num(-CmToTwips(Height)) + "\\cellx" + Num(context.UsableWidthTw());
        if (TableHead) {
            out += "\\trhdr";
        }
        out += "\\trkeep";
        KeepNextMarks(context, *this, out);
        out += "\\pard\\intbl\\cell\\row";
    }
    if (PageBreak) {
        out += "\\page";
    }
    return out;
}

} // namespace kursvang::print
