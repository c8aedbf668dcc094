// Report sections as RTF rows against exact text.
#include "kursvang/print/rtf_rows.h"
#include "kursvang/print/section_report.h"

#include <gtest/gtest.h>

namespace kursvang::print {
namespace {

TEST(RtfRows, TextConversion) {
    // A hash sign works only together with a known letter: in "##B" the first is plain text and
    // the second turns bold on, and "#O" stays as it is. The blank after \b ends the control word
    // and is not printed. Backslash and braces are escaped because RTF reads them as syntax.
    const std::pair<std::string, std::string> cases[] = {
        {"#Bord#b", "\\b ord\\b0 "},
        {"#I#i#U#u", "\\i \\i0 \\ul \\ul0 "},
        {"æ", "\\'E6"},
        {"a_b", "a\\par\\ b"},
        {"C:\\x {y}", "C:\\\\x \\{y\\}"},
        {"##B", "#\\b "},
        {"#O", "#O"},
        {"50%", "50%"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(RtfText(in), out) << in;
    }
}

TEST(RtfRows, Twips) {
    // A centimetre is 1440 / 2.54 = 566.93 twips, and the result is rounded: 1133.9 to 1134,
    // 2834.6 to 2835 and 56.7 to 57.
    EXPECT_EQ(CmToTwips(2), 1134);
    EXPECT_EQ(CmToTwips(5), 2835);
    EXPECT_EQ(CmToTwips(0.1), 57);
}

TSectionDef Def(const std::string& name, std::vector<double> widths, std::vector<bool> autoWidth) {
    TSectionDef d(name);
    // The cell count is set before the lists are replaced, and is read from widths before that is
    // moved away.
    d.SetCellCount(static_cast<int>(widths.size()));
    d.Widths = std::move(widths);
    d.AutoWidth = std::move(autoWidth);
    d.Height = 0.5;
    return d;
}

TEST(RtfRows, RowDefinitionEdgesShadingAndBorders) {
    RtfRowContext ctx;
    ctx.PageWidthTw = 11000;
    ctx.LeftMarginTw = 1000;
    ctx.RightMarginTw = 1000;
    TSectionDef d = Def("L", {2, 3, 4}, {false, false, false});
    d.TopLines = {0, 2, 1};
    d.BotLines = {1, 0, 1};
    d.LeftLines = {0, 0, 3};
    d.RightLines = {0, 0, 0};
    d.ShadeColors = {clWhite, 0, clWhite};
    d.DoubleGaps = {0, 0, 0.2};
    // Cell edges add up the widths: 1134, then 1134 + 1701 = 2835, then 2835 + 2268 = 5103. A line
    // value of n gives \brdrw of 10 * n, white shades as 0 and black as 10000, and the gap in the
    // third cell makes its bottom line double.
    EXPECT_EQ(RtfRowDef(ctx, d),
              "\\trowd\\trrh283"
              "\\clshdng0\\clbrdrt\\brdrnone\\clbrdrb\\brdrs\\brdrw10\\clvertalb\\cellx1134"
              "\\clshdng10000\\clbrdrt\\brdrs\\brdrw20\\clbrdrb\\brdrnone\\clvertalb\\cellx2835"
              "\\clshdng0\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrdb\\brdrw10\\clbrdrl\\brdrs\\brdrw30"
              "\\clvertalb\\cellx5103");

    // One auto cell takes the free width next to a 5 cm cell on 9000 twips.
    TSectionDef a = Def("A", {1, 5}, {true, false});
    std::string row = RtfRowDef(ctx, a);
    // The free width is 11000 - 1000 - 1000 = 9000 twips. The fixed cell takes 2835, so the auto
    // cell ends at 6165 and its own width of 1 is not used.
    EXPECT_NE(row.find("\\cellx6165"), std::string::npos) << row;
    EXPECT_NE(row.find("\\cellx9000"), std::string::npos) << row;
}

TEST(RtfRows, SectionRows) {
    RtfRowContext ctx;
    ctx.PageWidthTw = 11000;
    ctx.LeftMarginTw = 1000;
    ctx.RightMarginTw = 1000;
    ctx.FontTable["Arial"] = 1;
    TSectionDef d = Def("Linie", {2, 3}, {false, false});
    d.CellJusts = {1, 2};
    d.Fonts = {PrintFont{"Arial", 10, fsBold}, PrintFont{"Arial", 9, 0}};
    TSection s;
    s.DefName = "Linie";
    s.Output = soBoth;
    s.Texts = {"#BSum#b {x}", std::string(15, ' ')};
    s.PageBreak = true;
    const std::string def = RtfRowDef(ctx, d);
    // Font sizes are in half points, so 10 points give \fs20. The cell of 15 blanks ends up empty:
    // the single blank after \fs18 only ends the control word.
    EXPECT_EQ(s.RenderRtfRow(ctx, &d), "\\pard" + def + "\\trkeep" +
                                           "\\intbl\\qc\\plain\\f1\\fs20\\b \\b Sum\\b0  \\{x\\}\\cell"
                                           "\\intbl\\qr\\li57\\ri57\\plain\\f1\\fs18 \\cell\\row\\page");
    EXPECT_TRUE(ctx.OrdinaryRow);

    // A section meant for print only writes no row, but its page break still reaches the RTF text.
    s.Output = soPrint;
    EXPECT_EQ(s.RenderRtfRow(ctx, &d), "\\pard\\page");
    s.DefName = "stdSpecLine1x";
    s.PageBreak = false;
    EXPECT_EQ(s.RenderRtfRow(ctx, &d), "\\pard");
    EXPECT_FALSE(ctx.OrdinaryRow);
    try {
        // The definition is required even here, where the output is still soPrint and no row would
        // be written. The message gives the name in capitals.
        s.RenderRtfRow(ctx, nullptr);
        ADD_FAILURE();
    } catch (const ERTFWriter& e) {
        EXPECT_STREQ(e.what(), "Ugyldigt sektionsdefinitionsnavn: STDSPECLINE1X");
    }
}

TEST(RtfRows, SmallerFontAfterLineBreaksAndKeepNext) {
    RtfRowContext ctx;
    TSectionDef d = Def("UdskriftOver3Venstre", {2}, {false});
    d.Fonts = {PrintFont{"Arial", 10, 0}};
    TSection s;
    s.DefName = d.Name;
    s.Output = soRtf;
    s.Texts = {"a_b"};
    s.BlockMarks = {1};
    std::string out = s.RenderRtfRow(ctx, &d);
    // After the line break the size falls from 10 points to 8, written as \fs16.
    EXPECT_NE(out.find("a\\par\\fs16\\ b\\cell"), std::string::npos) << out;
    EXPECT_NE(out.find("\\trkeep\\keepn"), std::string::npos) << out;
    // The mark is also left in the context, where it outlives this row.
    EXPECT_TRUE(ctx.KeepNext);
}

TEST(RtfRows, BlankRows) {
    RtfRowContext ctx;
    ctx.PageWidthTw = 9000;
    TBlankSection b;
    b.Height = 0.1;
    EXPECT_EQ(b.RenderRtfRow(ctx, nullptr), "\\pard");
    b.Output = soBoth;
    b.TableHead = true;
    b.PageBreak = true;
    // The negative height asks RTF for exactly 57 twips; a positive one would be a minimum that
    // the text could stretch.
    EXPECT_EQ(b.RenderRtfRow(ctx, nullptr),
              "\\pard\\trowd\\trrh-57\\cellx9000\\trhdr\\trkeep\\pard\\intbl\\cell\\row\\page");
}

} // namespace
} // namespace kursvang::print
