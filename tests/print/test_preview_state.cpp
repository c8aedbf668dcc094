// The preview's rules without its window: paging, two-page mode, zoom,
// labels and buttons; and the hit test on the letterboxed page.
#include "kursvang/print/preview_state.h"
#include "print_test_support.h"

#include <gtest/gtest.h>

namespace kursvang::print::testing {
namespace {

TEST(PreviewState, OnePageDisablesPaging) {
    PreviewState s;
    s.SetPageCount(1);
    EXPECT_FALSE(s.PrevEnabled());
    EXPECT_FALSE(s.NextEnabled());
    EXPECT_FALSE(s.TwoPagesEnabled());
    EXPECT_EQ(s.Label(), "Side 1 / 1");
}

TEST(PreviewState, PagesStayWithinTheDocument) {
    PreviewState s;
    EXPECT_EQ(s.Label(), "Side 1 / 0");
    s.SetPage(5);
    EXPECT_EQ(s.PageIndex(), 0);
    EXPECT_FALSE(s.PrevEnabled());
    EXPECT_FALSE(s.NextEnabled());
    s.SetPageCount(6);
    s.SetPage(6);
    EXPECT_EQ(s.PageIndex(), 5); // the last page, never one past it
    EXPECT_FALSE(s.NextEnabled());
    s.Next();
    EXPECT_EQ(s.PageIndex(), 5);
    s.SetPage(-3);
    EXPECT_EQ(s.PageIndex(), 0);
    s.Prev();
    EXPECT_EQ(s.PageIndex(), 0);
    s.Next();
    EXPECT_EQ(s.Label(), "Side 2 / 6");
}

TEST(PreviewState, TwoPageModeKeepsTheLeftPageEven) {
    PreviewState s;
    s.SetPageCount(6);
    s.SetPage(3);
    s.ToggleTwoPages();
    EXPECT_EQ(s.PageIndex(), 2);
    EXPECT_EQ(s.Label(), "Side 3+4 / 6");
    EXPECT_EQ(s.TwoPagesCaption(), "1 side");
    s.Next();
    EXPECT_EQ(s.Label(), "Side 5+6 / 6");
    EXPECT_FALSE(s.NextEnabled());
    s.Prev();
    EXPECT_EQ(s.PageIndex(), 2);
    // An odd count: the last left page has no right page.
    s.SetPageCount(5);
    s.SetPage(4);
    EXPECT_EQ(s.Label(), "Side 5 / 5");
    EXPECT_FALSE(s.HasRightPage());
    s.ToggleTwoPages();
    EXPECT_EQ(s.TwoPagesCaption(), "2 sider");
}

TEST(PreviewState, ZoomLevels) {
    PreviewState s;
    s.SetPageCount(3);
    s.ToggleTwoPages();
    s.ZoomIn();
    EXPECT_FALSE(s.TwoPages()); // zooming leaves two-page mode first
    EXPECT_FALSE(s.TwoPagesEnabled());
    for (int i = 0; i < 10; ++i) {
        s.ZoomIn();
    }
    EXPECT_EQ(s.Zoom(), 8);
    EXPECT_FALSE(s.ZoomInEnabled());
    EXPECT_TRUE(s.ZoomOutEnabled());
    for (int i = 0; i < 10; ++i) {
        s.ZoomOut();
    }
    EXPECT_EQ(s.Zoom(), 1);
    EXPECT_FALSE(s.ZoomOutEnabled());
    EXPECT_TRUE(s.TwoPagesEnabled());

    // A click on the right page of a pair shows that page, zoomed.
    s.ToggleTwoPages();
    s.SetPage(0);
    s.ClickZoomIn(true);
    EXPECT_EQ(s.PageIndex(), 1);
    EXPECT_EQ(s.Zoom(), 2);
    EXPECT_FALSE(s.TwoPages());
}

class LetterboxTest : public PrintEngineTest {};

// A wide viewport: the square logical window is centred in it, and a click
// is measured against the same rectangle the page is drawn in.
TEST_F(LetterboxTest, HitsAreMeasuredInTheCentredViewport) {
    RecordingCanvas screen;
    TTransObj t(printer, &screen);
    t.SetViewport(0, 0, 2000, 1000);
    const PageRect v = t.MappedViewport();
    EXPECT_NEAR(v.Width, 1000, 1);
    EXPECT_EQ(v.Height, v.Width);
    EXPECT_EQ(v.Left, (2000 - v.Width) / 2);
    EXPECT_EQ(v.Top, (1000 - v.Height) / 2);

    int page = -1;
    int xp = -1;
    int yp = -1;
    ASSERT_TRUE(t.PointToPage(1000, 500, page, xp, yp));
    EXPECT_EQ(page, 0);
    EXPECT_EQ(xp, 50);
    EXPECT_EQ(yp, 50);
    // Left of the letterbox, and in the grey margin beside the page.
    EXPECT_FALSE(t.PointToPage(v.Left - 1, 500, page, xp, yp));
    EXPECT_FALSE(t.PointToPage(v.Left + 10, 500, page, xp, yp));
    // The page's left edge: the first column inside it is 0 %, the one before misses.
    const PageRect& r = t.PageRectAt(0);
    int edge = v.Left + (r.Left * v.Width + t.WindowExtX() - 1) / t.WindowExtX();
    ASSERT_TRUE(t.PointToPage(edge + 1, 500, page, xp, yp));
    EXPECT_EQ(xp, 0);
    EXPECT_FALSE(t.PointToPage(edge - 2, 500, page, xp, yp));
    // The bottom right corner of the page still hits, just below it misses.
    int right = v.Left + (r.Left + r.Width - 1) * v.Width / t.WindowExtX();
    int bottom = v.Top + (r.Top + r.Height - 1) * v.Height / t.WindowExtY();
    ASSERT_TRUE(t.PointToPage(right - 1, bottom - 1, page, xp, yp));
    EXPECT_EQ(xp, 99);
    EXPECT_EQ(yp, 99);
    EXPECT_FALSE(t.PointToPage(right, bottom + 2, page, xp, yp));
}

} // namespace
} // namespace kursvang::print::testing
