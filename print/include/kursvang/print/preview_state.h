#pragma once
// The rules of the print preview without its window: the page shown, one or
// two pages, the zoom level, the page label and which buttons are enabled.

#include <string>

namespace kursvang::print {

class PreviewState {
public:
    static constexpr int MaxZoom = 8;

    void SetPageCount(int count);
    int PageCount() const { return pageCount_; }
    int PageIndex() const { return pageIndex_; }
    bool TwoPages() const { return twoPages_; }
    int Zoom() const { return zoom_; }
    bool Zoomed() const { return zoom_ > 1; }
    /// Kept within the document: max(0, min(index, count - 1)).
    void SetPage(int index);

    void Prev();
    void Next();
    void ToggleTwoPages();
    void ZoomIn();
    void ZoomOut();
    /// A left click on a page: one-page mode (the right page becomes the
    /// current one) and one level in.
    void ClickZoomIn(bool rightPage);

    bool HasRightPage() const { return twoPages_ && pageIndex_ + 1 < pageCount_; }
    std::string Label() const;
    bool PrevEnabled() const;
    bool NextEnabled() const;
    bool TwoPagesEnabled() const;
    bool ZoomInEnabled() const { return zoom_ < MaxZoom; }
    bool ZoomOutEnabled() const { return zoom_ > 1; }
    std::string TwoPagesCaption() const { return twoPages_ ? "1 side" : "2 sider"; }

private:
    int pageCount_ = 0;
    int pageIndex_ = 0;
    bool twoPages_ = false;
    int zoom_ = 1;
};

} // namespace kursvang::print
