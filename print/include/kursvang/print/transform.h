#pragma once
// Centimetres and points to device units: printer pixels on the printer, or
// tenths of a millimetre in the preview's logical window. The shadow device
// measures text on the printer (or the virtual printer) in both modes.

#include "kursvang/print/canvas.h"

#include <string_view>

namespace kursvang::print {

class TQwPrinter;

struct PageSize {
    int WidthPx = 0;
    int HeightPx = 0;
    double WidthCm = 0;
    double HeightCm = 0;
};

struct PageRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

class TTransObj;

class TShadowDC {
public:
    explicit TShadowDC(TTransObj& trans);
    void SetFont(const FontSpec& font) { font_ = font; }
    void SetFontPoints(int points);
    const FontSpec& Font() const { return font_; }
    /// Width of the text in the shadow font, in printer pixels.
    int TextWidth(std::string_view text);
    /// Width in the font selected on the printer's canvas, in printer pixels.
    int TextWidthDC(std::string_view text);
    /// Metrics of the shadow font on the printer, in printer pixels.
    TextMetrics GetTextMetrics();

private:
    TTransObj& trans_;
    FontSpec font_;
};

class TTransObj {
public:
    /// A preview transform draws on `previewCanvas`; without one it is a printer transform.
    TTransObj(TQwPrinter& printer, Canvas* previewCanvas = nullptr);

    void Refresh();
    Canvas& GetCanvas();
    /// The canvas measuring happens on: always the printer's.
    Canvas& MetricsCanvas();
    bool IsPrinting() const { return mode_ == 1; }
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }

    int LenToDevX(double len) const;
    int LenToDevY(double len) const;
    int PosToDevX(double pos) const;
    int PosToDevY(double pos) const;
    double DevToLenX(int units) const;
    double DevToLenY(int units) const;
    double PrnDevToLenX(int units) const;
    double PrnDevToLenY(int units) const;
    int PointsToHeight(int points) const;

    void SetViewport(int top, int left, int width, int height);
    /// The preview canvas's device (screen pixels and millimetres), for the
    /// page size in screen pixels; the preview sets it before Refresh.
    void SetScreenCaps(const DeviceCaps& caps) { screenCaps_ = caps; }
    void ApplyMapping();
    int Zoom() const { return zoom_; }
    void SetZoom(int zoom);
    bool TwoPages() const { return twoPages_; }
    void SetTwoPages(bool on);
    int CurrentPage() const { return currentPage_; }
    void SetCurrentPage(int index);
    void ClearPage();
    bool PageSizeInScreenPixels(int& width, int& height) const;
    PageSize GetPrinterPage() const { return printerPage_; }
    bool PointToPage(int x, int y, int& page, int& xPercent, int& yPercent) const;
    /// The viewport the window is mapped into: at zoom 1 the largest centred
    /// rectangle of the page's proportions, otherwise the whole viewport.
    PageRect MappedViewport() const;
    static bool BoxToPercent(int x, int y, int width, int height, int& xPercent, int& yPercent);

    const PageRect& PageRectAt(int index) const { return pageRects_[index == 1 ? 1 : 0]; }
    int WindowExtX() const { return windowExtX_; }
    int WindowExtY() const { return windowExtY_; }
    const DeviceCaps& PrinterCaps() const { return printerCaps_; }
    TShadowDC& ShadowDC() { return shadow_; }
    TQwPrinter& Printer() { return printer_; }

private:
    void Relayout();

    TQwPrinter& printer_;
    Canvas* canvas_;
    DeviceCaps screenCaps_;
    DeviceCaps printerCaps_;
    int mode_ = 1;
    PageSize screenPage_;
    PageSize printerPage_;
    double fontFactor_ = 254.0 / 72.0;
    int windowExtX_ = 0;
    int windowExtY_ = 0;
    int zoom_ = 1;
    bool twoPages_ = false;
    PageRect pageRects_[2];
    int currentPage_ = 0;
    int viewportTop_ = 0;
    int viewportLeft_ = 0;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    TShadowDC shadow_;
};

} // namespace kursvang::print
