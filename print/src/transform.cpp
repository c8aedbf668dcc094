/*
 * Converts lengths, positions and font sizes into device units for a preview canvas or the
 * printer, and places one or two pages in the preview window. `mode_` picks the unit: 0 works in
 * tenths of a millimetre, which the canvas mapping scales to pixels, and 1 in printer pixels.
 * Relayout derives page sizes, window extents and page rectangles from the capabilities, the zoom
 * and the two-page flag, so a change of these takes effect through it. The hit test runs the same
 * mapping backwards.
 */
#include "kursvang/print/transform.h"

#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"

#include <algorithm>
#include <cmath>

namespace kursvang::print {

TShadowDC::TShadowDC(TTransObj& trans)
    : trans_(trans) {}

void TShadowDC::SetFontPoints(int points) {
    // At 600 dots per inch, 10 points give 83.3, cut to -83. PointsToHeight uses the same formula
    // in mode 1.
    font_.Height = -static_cast<int>(trans_.PrinterCaps().LogPixelsY * points / 72.0);
}

int TShadowDC::TextWidth(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    return trans_.MetricsCanvas().TextWidthIn(font_, text);
}

int TShadowDC::TextWidthDC(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // This measures with the font the canvas has selected, while TextWidth passes `font_`.
    return trans_.MetricsCanvas().TextWidth(text);
}

TextMetrics TShadowDC::GetTextMetrics() {
    Canvas& c = trans_.MetricsCanvas();
    FontSpec saved = c.Font();
    // The canvas is shared, so its own font goes back after the query; otherwise TextWidthDC would
    // go on measuring with `font_`.
    c.SetFont(font_);
    TextMetrics m = c.GetTextMetrics();
    c.SetFont(saved);
    return m;
}

TTransObj::TTransObj(TQwPrinter& printer, Canvas* previewCanvas)
    : printer_(printer)
    , canvas_(previewCanvas)
    , shadow_(*this) {
    try {
        printerCaps_ = printer_.Caps();
    } catch (const std::exception&) {
        // Without readable capabilities the sizes start from the defaults, whereas Refresh keeps
        // the last ones it had.
        printerCaps_ = DeviceCaps{};
    }
    mode_ = canvas_ ? 0 : 1;
    Relayout();
}

Canvas& TTransObj::GetCanvas() {
    return mode_ == 0 && canvas_ ? *canvas_ : printer_.GetCanvas();
}

Canvas& TTransObj::MetricsCanvas() {
    // Text is measured on the printer in both modes, so the preview works with the widths of the
    // paper.
    return printer_.GetCanvas();
}

void TTransObj::Refresh() {
    try {
        printerCaps_ = printer_.Caps();
    } catch (const std::exception&) {
    }
    Relayout();
}

void TTransObj::Relayout() {
    if (mode_ == 0 && canvas_) {
        DevRect clip = canvas_->ClipBox();
        screenPage_.WidthPx = clip.Right - clip.Left;
        screenPage_.HeightPx = clip.Bottom - clip.Top;
        // 960 of 1920 pixels on a screen 480 mm wide give 24 cm. A resolution of 0 gives 0, which
        // PageSizeInScreenPixels refuses.
        screenPage_.WidthCm = screenCaps_.HorzRes ? screenPage_.WidthPx / double(screenCaps_.HorzRes) *
                                                        screenCaps_.HorzSize / 10.0
                                                  : 0;
        screenPage_.HeightCm = screenCaps_.VertRes ? screenPage_.HeightPx / double(screenCaps_.VertRes) *
                                                         screenCaps_.VertSize / 10.0
                                                   : 0;
    }
    printerPage_.WidthPx = printerCaps_.HorzRes;
    printerPage_.HeightPx = printerCaps_.VertRes;
    printerPage_.WidthCm = printerCaps_.HorzSize / 10.0;
    printerPage_.HeightCm = printerCaps_.VertSize / 10.0;
    windowExtX_ = printerCaps_.HorzSize * 10;
    windowExtY_ = printerCaps_.VertSize * 10;
    pageRects_[0] = PageRect{};
    pageRects_[1] = PageRect{};
    if (mode_ == 1 || zoom_ >= 2) {
        pageRects_[0] = {0, 0, windowExtX_, windowExtY_};
    } else if (!twoPages_) {
        // The window becomes a square with at least a tenth to spare. For A4, 2100 by 2970, the
        // side is 3267 and the page starts at 583, 148. The extents are overwritten last because
        // the rectangle needs the bare page size.
        int s = std::max(static_cast<int>(windowExtX_ * 1.1), static_cast<int>(windowExtY_ * 1.1));
        pageRects_[0] = {(s - windowExtX_) / 2, (s - windowExtY_) / 2, windowExtX_, windowExtY_};
        windowExtX_ = s;
        windowExtY_ = s;
    } else {
        int s = std::max(static_cast<int>(windowExtX_ * 2 * 1.1), static_cast<int>(windowExtY_ * 1.1));
        // The spare width is split into four: one part outside each page and two between them. For
        // A4 the side is 4620, `q` is 105 and the pages start at 105 and 2415.
        int q = (s - 2 * windowExtX_) / 4;
        int top = (s - windowExtY_) / 2;
        pageRects_[0] = {q, top, windowExtX_, windowExtY_};
        pageRects_[1] = {3 * q + windowExtX_, top, windowExtX_, windowExtY_};
        windowExtX_ = s;
        windowExtY_ = s;
    }
    // Tenths of a millimetre per point: 12 points are 42.3 units, so PointsToHeight gives -42.
    fontFactor_ = 254.0 / 72.0;
    ApplyMapping();
}

void TTransObj::ApplyMapping() {
    if (mode_ == 0 && canvas_) {
        // The page keeps its proportions at zoom 1 whether or not the
        // document is recording: the window goes into the centred,
        // letterboxed viewport that the hit test uses as well.
        PageRect v = MappedViewport();
        canvas_->SetMapping(false, windowExtX_, windowExtY_, v.Left, v.Top, v.Width, v.Height);
    }
}

int TTransObj::LenToDevX(double len) const {
    if (mode_ == 1) {
        return printerPage_.WidthCm == 0 ? 0 : RoundEven(len * printerPage_.WidthPx / printerPage_.WidthCm);
    }
    // 2.5 cm are 250 units. Negative lengths become 0 here, but keep their sign in mode 1.
    return len >= 0 ? static_cast<int>(len * 100) : 0;
}

int TTransObj::LenToDevY(double len) const {
    if (mode_ == 1) {
        return printerPage_.HeightCm == 0 ? 0
                                          : RoundEven(len * printerPage_.HeightPx / printerPage_.HeightCm);
    }
    return len >= 0 ? static_cast<int>(len * 100) : 0;
}

int TTransObj::PosToDevX(double pos) const {
    // Only the preview adds the page's offset, as its window can hold two pages; in print the page
    // starts at 0.
    return mode_ == 1 ? LenToDevX(pos) : LenToDevX(pos) + pageRects_[currentPage_].Left;
}

int TTransObj::PosToDevY(double pos) const {
    return mode_ == 1 ? LenToDevY(pos) : LenToDevY(pos) + pageRects_[currentPage_].Top;
}

double TTransObj::DevToLenX(int units) const {
    if (mode_ == 1) {
        return PrnDevToLenX(units);
    }
    return units / 100.0;
}

double TTransObj::DevToLenY(int units) const {
    if (mode_ == 1) {
        return PrnDevToLenY(units);
    }
    return units / 100.0;
}

double TTransObj::PrnDevToLenX(int units) const {
    return printerPage_.WidthPx == 0 ? 0.0 : units * printerPage_.WidthCm / printerPage_.WidthPx;
}

double TTransObj::PrnDevToLenY(int units) const {
    return printerPage_.HeightPx == 0 ? 0.0 : units * printerPage_.HeightCm / printerPage_.HeightPx;
}

int TTransObj::PointsToHeight(int points) const {
    if (mode_ == 1) {
        return -static_cast<int>(printerCaps_.LogPixelsY * points / 72.0);
    }
    return -RoundEven(points * fontFactor_);
}

void TTransObj::SetViewport(int top, int left, int width, int height) {
    // The box is only stored; the canvas follows at the next ApplyMapping, while the hit test uses
    // it at once.
    viewportTop_ = top;
    viewportLeft_ = left;
    viewportWidth_ = width;
    viewportHeight_ = height;
}

void TTransObj::SetZoom(int zoom) {
    if (!canvas_ || twoPages_ || zoom == zoom_) {
        return;
    }
    zoom_ = zoom;
    Relayout();
}

void TTransObj::SetTwoPages(bool on) {
    if (!canvas_ || on == twoPages_) {
        return;
    }
    twoPages_ = on;
    // From zoom 2 on, Relayout fills only the first rectangle, so two pages need zoom 1. SetZoom
    // keeps it so by refusing changes while two pages are shown.
    zoom_ = 1;
    SetCurrentPage(0);
    Relayout();
}

void TTransObj::SetCurrentPage(int index) {
    currentPage_ = (index == 0 || index == 1) && twoPages_ ? index : 0;
}

void TTransObj::ClearPage() {
    if (mode_ == 0 && canvas_) {
        const PageRect& r = pageRects_[currentPage_];
        // The last unit belongs to the page, hence the - 1, as in the hit test of PointToPage.
        canvas_->FillRect({r.Left, r.Top, r.Left + r.Width - 1, r.Top + r.Height - 1}, clWhite);
    }
}

bool TTransObj::PageSizeInScreenPixels(int& width, int& height) const {
    if (mode_ == 1 || !canvas_ || screenPage_.WidthCm == 0 || screenPage_.HeightCm == 0) {
        return false;
    }
    width = static_cast<int>(printerPage_.WidthCm / screenPage_.WidthCm * screenPage_.WidthPx);
    height = static_cast<int>(printerPage_.HeightCm / screenPage_.HeightCm * screenPage_.HeightPx);
    // Zoom 2 shows the page at its real size and zoom 3 at twice that.
    if (zoom_ > 1) {
        width *= zoom_ - 1;
        height *= zoom_ - 1;
    }
    return true;
}

bool TTransObj::PointToPage(int x, int y, int& page, int& xPercent, int& yPercent) const {
    page = 0;
    if (zoom_ == 1) {
        if (viewportWidth_ == 0 || viewportHeight_ == 0) {
            return false;
        }
        PageRect v = MappedViewport();
        if (v.Width <= 0 || v.Height <= 0 || x < v.Left || y < v.Top) {
            return false;
        }
        // Pixels go back to window units. Points past the right or bottom edge land beyond the
        // window and so miss both rectangles.
        int lx = static_cast<int>(static_cast<double>(x - v.Left) * windowExtX_ / v.Width);
        int ly = static_cast<int>(static_cast<double>(y - v.Top) * windowExtY_ / v.Height);
        auto inside = [&](const PageRect& r) {
            return r.Width > 0 && r.Height > 0 && r.Left <= lx && lx <= r.Left + r.Width - 1 && r.Top <= ly &&
                   ly <= r.Top + r.Height - 1;
        };
        const PageRect* hit = nullptr;
        if (inside(pageRects_[0])) {
            hit = &pageRects_[0];
        } else if (twoPages_ && inside(pageRects_[1])) {
            hit = &pageRects_[1];
            page = 1;
        }
        if (!hit) {
            return false;
        }
        xPercent = (lx - hit->Left) * 100 / hit->Width;
        yPercent = (ly - hit->Top) * 100 / hit->Height;
        return true;
    }
    if (!canvas_) {
        return false;
    }
    DevRect clip = canvas_->ClipBox();
    int w = clip.Right - clip.Left;
    int h = clip.Bottom - clip.Top;
    return BoxToPercent(x, y, w, h, xPercent, yPercent);
}

PageRect TTransObj::MappedViewport() const {
    PageRect v{viewportLeft_, viewportTop_, viewportWidth_, viewportHeight_};
    if (zoom_ >= 2 || windowExtX_ <= 0 || windowExtY_ <= 0 || v.Width <= 0 || v.Height <= 0) {
        return v;
    }
    // The smaller scale serves both axes: a 3000 by 3000 window in a 900 by 600 box gets 0.2, so
    // it is 600 wide and moves 150 to the right.
    double scale = std::min(double(v.Width) / windowExtX_, double(v.Height) / windowExtY_);
    int w = static_cast<int>(windowExtX_ * scale);
    int h = static_cast<int>(windowExtY_ * scale);
    return {v.Left + (v.Width - w) / 2, v.Top + (v.Height - h) / 2, w, h};
}

bool TTransObj::BoxToPercent(int x, int y, int width, int height, int& xPercent, int& yPercent) {
    if (width <= 0 || height <= 0 || x < 0 || x > width - 1 || y < 0 || y > height - 1) {
        return false;
    }
    // The range test above keeps the result within 0 to 99: 150 of 200 gives 75.
    xPercent = x * 100 / width;
    yPercent = y * 100 / height;
    return true;
}

} // namespace kursvang::print
