// The coordinate transform and the table geometry.
#include "kursvang/print/lines.h"
#include "kursvang/print/placed.h"
#include "kursvang/print/table.h"
#include "print_test_support.h"

#include <gtest/gtest.h>

namespace kursvang::print::testing {
namespace {

using TransformTest = PrintEngineTest;

// The expected numbers show the page the recording printer reports: 21.0 cm across 4960 pixels, so
// 2.5 cm is 590.48 pixels and rounds to 590. Nothing is added for a left edge here, which is why
// length and position agree.
TEST_F(TransformTest, PrinterModeConvertsToPixels) {
    TTransObj t(printer);
    EXPECT_TRUE(t.IsPrinting());
    EXPECT_EQ(t.LenToDevX(2.5), 590); // 2.5 x 4960 / 21.0, halves to even
    EXPECT_EQ(t.PosToDevX(2.5), 590);
    // The height is negative, the Windows font convention for character height rather than cell
    // height. 12 points at 600 dpi are 12 / 72 x 600 = 100 pixels.
    EXPECT_EQ(t.PointsToHeight(12), -100);
    EXPECT_NEAR(t.DevToLenX(590), 2.498, 0.001);
}

// Passing a canvas turns the transform into a preview with units of 0.01 cm. The window is a
// square a tenth larger than the longest side shown, 2970 x 1.1 = 3267, with the page centred in
// it: (3267 - 2100) / 2 gives 583 and (3267 - 2970) / 2 gives 148, the halves dropped.
TEST_F(TransformTest, PreviewNumbersOfAnA4Page) {
    RecordingCanvas screen;
    TTransObj t(printer, &screen);
    EXPECT_FALSE(t.IsPrinting());
    EXPECT_EQ(t.WindowExtX(), 3267);
    EXPECT_EQ(t.PageRectAt(0).Left, 583);
    EXPECT_EQ(t.PageRectAt(0).Top, 148);
    EXPECT_EQ(t.LenToDevX(2.5), 250);
    // A negative length counts as 0. A position, unlike a length, includes the left edge of the
    // page: 583 + 250 = 833.
    EXPECT_EQ(t.LenToDevX(-1), 0);
    EXPECT_EQ(t.PosToDevX(2.5), 833);
    // 12 points are 12 / 72 x 2.54 = 0.4233 cm, which is 42 preview units.
    EXPECT_EQ(t.PointsToHeight(12), -42);

    // Side by side the width decides the window: 2 x 2100 x 1.1 = 4620. Each page is centred in
    // its own half of 2310, so the left edges are (2310 - 2100) / 2 = 105 and 2310 + 105 = 2415,
    // and both tops are (4620 - 2970) / 2 = 825.
    t.SetTwoPages(true);
    EXPECT_EQ(t.WindowExtX(), 4620);
    EXPECT_EQ(t.PageRectAt(0).Left, 105);
    EXPECT_EQ(t.PageRectAt(1).Left, 2415);
    EXPECT_EQ(t.PageRectAt(0).Top, 825);
    EXPECT_EQ(t.PageRectAt(1).Top, 825);
    // With two pages shown, a zoom of 3 does not take effect; 1 is read back.
    t.SetZoom(3);
    EXPECT_EQ(t.Zoom(), 1);
    t.SetCurrentPage(1);
    EXPECT_EQ(t.CurrentPage(), 1);
    // Going back to one page also moves the current page back to 0, and asking for page 1
    // afterwards changes nothing.
    t.SetTwoPages(false);
    EXPECT_EQ(t.CurrentPage(), 0);
    t.SetCurrentPage(1);
    EXPECT_EQ(t.CurrentPage(), 0);
}

TEST_F(TransformTest, PointsAt300DpiAndNothingDividesByZero) {
    // Half the resolution gives half the height: 12 / 72 x 300 = 50.
    backend->caps.LogPixelsX = backend->caps.LogPixelsY = 300;
    TTransObj t(printer);
    EXPECT_EQ(t.PointsToHeight(12), -50);

    TQwPrinter none(std::make_unique<RecordingPrinterBackend>(std::vector<std::string>{"Nul"}));
    static_cast<void>(none);
    RecordingCanvas screen;
    TTransObj preview(printer, &screen);
    int page = -1;
    int xp = 0;
    int yp = 0;
    // A screen point is scaled by the viewport, so until one is set both calls answer false
    // instead of working with a size of zero.
    EXPECT_FALSE(preview.PointToPage(10, 10, page, xp, yp)); // no viewport yet
    int w = 0;
    int h = 0;
    EXPECT_FALSE(preview.PageSizeInScreenPixels(w, h));
    // A viewport as large as the window makes one screen pixel one preview unit. The point is then
    // 1050 of 2100 units into the page and at its top edge, and the answer is in percent: 50 and
    // 0.
    preview.SetViewport(0, 0, 3267, 3267);
    EXPECT_TRUE(preview.PointToPage(583 + 1050, 148, page, xp, yp));
    EXPECT_EQ(xp, 50);
    EXPECT_EQ(yp, 0);
    // The page starts at 583, 148, so this point lies beside it and the call answers false.
    EXPECT_FALSE(preview.PointToPage(10, 10, page, xp, yp));
}

TEST_F(TransformTest, ZeroCapabilitiesGiveZero) {
    // With every capability zero there is no scale in either direction; conversions must return 0
    // rather than an infinity or NaN that would spread into the layout.
    backend->caps = DeviceCaps{};
    TTransObj t(printer);
    EXPECT_EQ(t.LenToDevX(3), 0);
    EXPECT_EQ(t.DevToLenX(100), 0.0);
    EXPECT_EQ(t.DevToLenY(100), 0.0);
    EXPECT_EQ(t.PrnDevToLenX(100), 0.0);
}

class TableTest : public PrintEngineTest {
protected:
    // The table is given the address of the transform. Members are destroyed in reverse order, so
    // trans must stay declared before table to outlive it.
    TableTest()
        : trans(printer) {
        table.SetTrans(&trans);
    }
    TTransObj trans;
    TTableObj table;
};

TEST_F(TableTest, CellAppendsCopiesOfTheLastCell) {
    TTableObj empty;
    empty.Cell(0);
    EXPECT_EQ(empty.CellCount(), 1);
    table.Cell(0).SetWidth(2);
    // Asking for cell 3 creates cells 1 to 3, each with the width of 2 taken from the cell before
    // it, which puts the left edges at 0, 2, 4 and 6. Settings meant for all cells must therefore
    // be made before the later ones are created.
    table.Cell(3);
    ASSERT_EQ(table.CellCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(table.Cell(i).Rec.XPos, 2.0f * static_cast<float>(i));
    }
    // 2 x 4960 / 21.0 = 472.38, so the pixel position is filled in along with the one in cm.
    EXPECT_EQ(table.Cell(1).Rec.XPosPix, 472);
    table.Cell(0).SetWidth(-2);
    EXPECT_EQ(table.Cell(0).Rec.Width, 0.0f);
}

TEST_F(TableTest, FitWidthThroughAutoCells) {
    struct Case {
        std::vector<double> widths;
        int autoCell;
        double avail;
        std::vector<double> expected;
    };
    // The widths 4, 6 and 5 add up to 15. For 12 the automatic cell gives up 3 and for 20 it gains
    // 5; with no automatic cell the last one shrinks. In the final case the cell would have to go
    // from 1 to -5, so the widths stay as they were.
    for (const Case& c : {Case{{4, 6, 5}, 1, 12, {4, 3, 5}}, Case{{4, 6, 5}, 1, 20, {4, 11, 5}},
                          Case{{4, 6, 5}, -1, 12, {4, 6, 2}}, Case{{10, 1}, 1, 5, {10, 1}}}) {
        TTableObj t;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            t.Cell(static_cast<int>(i)).SetWidth(c.widths[i]);
            // The flag is written for every cell, also when false: a new cell copies the one
            // before it, so cell 2 would otherwise inherit the flag from cell 1.
            t.Cell(static_cast<int>(i)).Rec.Autowidth = static_cast<int>(i) == c.autoCell;
        }
        t.FitWidth(c.avail);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(t.Cell(static_cast<int>(i)).Rec.Width, c.expected[i], 1e-5)
                << c.avail << " cell " << i;
        }
    }
}

TEST_F(TableTest, RowHeightsAndMetrics) {
    table.Cell(1);
    table.SetRowHeight(0.8);
    EXPECT_TRUE(table.Rec.TableHeightCalled);
    EXPECT_FLOAT_EQ(table.Cell(1).Rec.Height, 0.8f);
    // A fixed height centres the text: the 0.4 left over in 0.8 is split evenly, which puts the
    // base line at 0.2 + 0.3 = 0.5.
    RowMetricsResult fixed = table.RowMetrics(0.3, 0.1);
    EXPECT_NEAR(fixed.Height, 0.8, 1e-6);
    EXPECT_NEAR(fixed.BaseLine, 0.3 + (0.8 - 0.4) / 2, 1e-6);
    // So small a height switches the fixed height off, but the cells keep their 0.8. The flag, not
    // the cell height, tells whether the row is fixed.
    table.SetRowHeight(0.0005);
    EXPECT_FALSE(table.Rec.TableHeightCalled);
    EXPECT_FLOAT_EQ(table.Cell(1).Rec.Height, 0.8f);
    RowMetricsResult plain = table.RowMetrics(0.3, 0.1);
    EXPECT_NEAR(plain.Height, 0.48, 1e-6);
    EXPECT_NEAR(plain.BaseLine, 0.34, 1e-6);
}

// A row with a wrapped cell: as tall as the wrapped lines need, its base line
// (where the cells that did not wrap stand) on their last line, with room for
// a taller unwrapped text; a fixed row height does not apply to it.
TEST_F(TableTest, WrappedRowMetrics) {
    struct Case {
        const char* name;
        double ascent, descent; // the row's unwrapped text
        const char* text;       // the wrapped cell's parts, "_" between them
        double fixedHeight;     // 0: none
        double height, baseLine;
    };
    // Three lines of 0.4 with a gap of 5 %: 0.4 x 3 x 1.05 + 0.4 x 0.15 = 1.32, the base line
    // 0.04 + 0.1 above the bottom. A text of 1.2 needs 1.12 above its base line and 0.32 under it.
    const Case cases[] = {
        {"three lines", 0.3, 0.1, "a_b_c", 0, 1.32, 1.18},
        {"fixed height", 0.3, 0.1, "a_b_c", 0.8, 1.32, 1.18},
        {"taller unwrapped text", 1.0, 0.2, "a_b", 0, 1.62, 1.30},
    };
    // In the last case the two wrapped lines alone need only 0.4 x 2 x 1.05 + 0.06 = 0.90, so the
    // unwrapped text decides. The base line at 1.30 leaves it the 1.12 it needs above, and 1.30 +
    // 0.32 gives the height of 1.62.
    for (const Case& c : cases) {
        TTableObj t;
        t.SetTrans(&trans);
        t.Cell(1);
        t.SetRowHeight(c.fixedHeight);
        TLineObj line;
        auto wrap = std::make_unique<TCodeWrapObj>(c.text);
        wrap->Ascent = 0.3f;
        wrap->Descent = 0.1f;
        line.AddCode(std::move(wrap));
        const RowMetricsResult m = t.WrappedRowMetrics(line, c.ascent, c.descent);
        EXPECT_NEAR(m.Height, c.height, 1e-5) << c.name;
        EXPECT_NEAR(m.BaseLine, c.baseLine, 1e-5) << c.name;
    }
}

// The parts of a wrapped cell stand upwards from the row's base line, the last part on it.
TEST_F(TableTest, PartBaseLinesCountUpwardsFromTheLast) {
    // Lines are 0.4 x 1.05 = 0.42 apart, so with the row's base line at 1.18 the parts stand at
    // 0.34, 0.76 and 1.18. Parts count from 1, and a number past the last one answers false.
    TCodeWrapObj w("a_b_c");
    w.Ascent = 0.3f;
    w.Descent = 0.1f;
    double base = 0;
    EXPECT_TRUE(table.PartBaseLine(w, 1, 1.18, base));
    EXPECT_NEAR(base, 1.18 - 2 * 0.42, 1e-5);
    EXPECT_TRUE(table.PartBaseLine(w, 2, 1.18, base));
    EXPECT_NEAR(base, 1.18 - 0.42, 1e-5);
    EXPECT_TRUE(table.PartBaseLine(w, 3, 1.18, base));
    EXPECT_NEAR(base, 1.18, 1e-5);
    EXPECT_FALSE(table.PartBaseLine(w, 4, 1.18, base));
}

TEST_F(TableTest, RowsShareTheirCommonLines) {
    RecordingCanvas canvas;
    table.Cell(0).SetWidth(2);
    // Set before cell 1 exists, so that the copy has a bottom line too and the line runs across
    // the whole row.
    table.Cell(0).Rec.BotLinW = 1;
    table.Cell(1);
    table.DrawRow(canvas, 0.5, 1.0, 1.0);
    // Cell left lines, then the row-wide top and bottom lines.
    std::vector<std::string> first = {"line 236 236 236 353 w1", "line 707 236 707 353 w1",
                                      "line 236 236 1180 236 w1", "line 236 353 1180 353 w1"};
    EXPECT_EQ(canvas.calls, first);
    canvas.calls.clear();
    // This row starts where the first one ended, 1.0 + 0.5. Its vertical lines begin at pixel 353,
    // on the bottom line already drawn, so the rows share one pixel line instead of showing a
    // double one.
    table.DrawRow(canvas, 0.5, 1.5, 1.0);
    // The top of the second row is the bottom line of the first: not drawn again.
    std::vector<std::string> second = {"line 236 353 236 471 w1", "line 707 353 707 471 w1",
                                       "line 236 471 1180 471 w1"};
    EXPECT_EQ(canvas.calls, second);
}

TEST_F(TableTest, ShadingAndRules) {
    RecordingCanvas canvas;
    table.Cell(0).SetWidth(2);
    table.Cell(0).Rec.ShadeColor = 0x0000FF;
    table.Cell(0).Rec.LeftLinW = 0;
    table.Cell(0).SetCellLines(0x020000);
    table.DrawRow(canvas, 0.5, 0, 0);
    std::vector<std::string> expected = {"fill 0 2 471 119 color=255", "line 0 0 471 0 w1",
                                         "line 0 117 471 117 w1", "line 0 112 471 112 w1"};
    // Only the first four calls are compared: the shading comes first, since a fill drawn later
    // would cover the lines.
    EXPECT_EQ(std::vector<std::string>(canvas.calls.begin(), canvas.calls.begin() + 4), expected);
    EXPECT_EQ(table.Cell(0).Rec.CellLines[2], None);
}

TEST_F(TableTest, CopiesCompareAndRefuseForeignCells) {
    table.Cell(1);
    auto copy = table.CloneTable();
    EXPECT_TRUE(copy->IsEqual(table));
    // The table's own settings count in the comparison, not just its cells.
    copy->Rec.CellUpFact = 0.2f;
    EXPECT_FALSE(copy->IsEqual(table));
    EXPECT_EQ(table.MergeVertLines(), 0);
    // Both cells now have a line on their common edge, 2 on the right of cell 0 and 1 on the left
    // of cell 1. Merging keeps the first and sets the other to 0, so the edge is drawn once; the
    // result counts the merged edges.
    table.Cell(0).Rec.RightLinW = 2;
    EXPECT_EQ(table.MergeVertLines(), 1);
    EXPECT_EQ(table.Cell(0).Rec.RightLinW, 2);
    EXPECT_EQ(table.Cell(1).Rec.LeftLinW, 0);
}

} // namespace
} // namespace kursvang::print::testing

namespace kursvang::print::testing {
namespace {

class PlacedTest : public PrintEngineTest {
protected:
    // Placed objects draw on the printer's canvas, which needs an open document. The calls
    // recorded while opening it are cleared so that the tests see just their own.
    PlacedTest()
        : trans(printer) {
        printer.BeginDoc();
        Calls().clear();
    }
    // Ends the document opened in the constructor, also when a test has failed.
    ~PlacedTest() override { printer.Abort(); }
    TTransObj trans;
};

TEST_F(PlacedTest, RulesAndBoxes) {
    TStregObj rule;
    rule.Len = 1.0;
    rule.CoorX = 1.0;
    rule.CoorY = 2.0;
    rule.Draw(trans);
    rule.StregType = 1;
    rule.Draw(trans);
    // An unknown type draws nothing, so only the two lines above are expected: type 0 runs across
    // and type 1 down. Lines end one pixel short of the full length, 472 - 1 = 471.
    rule.StregType = 7;
    rule.Draw(trans);
    TBoxObj box;
    box.XLen = 1.0;
    box.YLen = 1.0;
    box.Draw(trans);
    std::vector<std::string> expected = {"line 236 472 471 472 w1", "line 236 472 236 707 w1",
                                         "rect 0 0 235 235 w2 color=0"};
    EXPECT_EQ(Calls(), expected);
    auto copy = box.Clone();
    EXPECT_TRUE(copy->IsEqual(box));
    EXPECT_FALSE(static_cast<TBoxObj&>(*copy).HasBrush);
}

TEST_F(PlacedTest, PicturesAndAngledTexts) {
    TPicObj missing("/ikke/her.bmp");
    EXPECT_EQ(missing.OXFilePix, -1);
    EXPECT_EQ(missing.OYFilePix, -1);
    // A picture that cannot be read has the size -1 x -1 and leaves no trace on the page; it does
    // not stop the printing.
    missing.Draw(trans);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(TPicObj("a.bmp").IsEqual(TPicObj("A.bmp")));

    // Drawing at an angle needs a font of its own, so the canvas must get the earlier font back or
    // the texts that follow would change.
    FontSpec before = printer.GetCanvas().Font();
    TFontExtObj text("Lodret");
    text.Angle = 900;
    text.Draw(trans);
    EXPECT_EQ(Calls(), std::vector<std::string>{"angle 0 0 900 \"Lodret\""});
    EXPECT_EQ(printer.GetCanvas().Font(), before);
}

} // namespace
} // namespace kursvang::print::testing
