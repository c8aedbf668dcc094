/*
 * Keeps the page position, zoom level and one- or two-page view of a print preview. SetPage holds
 * the page index, counted from 0, within the page count, while Label shows pages from 1. Zooming
 * in ends the two-page view, and turning that view on resets the zoom to 1.
 */
#include "kursvang/print/preview_state.h"

#include <algorithm>

namespace kursvang::print {

void PreviewState::SetPageCount(int count) {
    pageCount_ = std::max(count, 0);
    SetPage(pageIndex_);
}

void PreviewState::SetPage(int index) {
    // With no pages the upper bound is -1, so the outer max has to come last to give 0.
    pageIndex_ = std::max(0, std::min(index, pageCount_ - 1));
}

void PreviewState::Prev() {
    if (!PrevEnabled()) {
        return;
    }
    if (!twoPages_) {
        SetPage(pageIndex_ - 1);
    } else if (pageIndex_ >= 2) {
        SetPage(pageIndex_ - 2);
    }
}

void PreviewState::Next() {
    if (!NextEnabled()) {
        return;
    }
    SetPage(pageIndex_ + (twoPages_ ? 2 : 1));
}

void PreviewState::ToggleTwoPages() {
    if (!twoPages_ && Zoomed()) {
        return;
    }
    twoPages_ = !twoPages_;
    if (twoPages_) {
        // Pairs start on an even index: index 3 steps back to 2, which shows pages 3+4.
        if (pageIndex_ > 0 && pageIndex_ % 2 == 1) {
            --pageIndex_;
        }
        zoom_ = 1;
    }
}

void PreviewState::ZoomIn() {
    if (zoom_ >= MaxZoom) {
        return;
    }
    twoPages_ = false;
    ++zoom_;
}

void PreviewState::ZoomOut() {
    if (zoom_ > 1) {
        --zoom_;
    }
}

void PreviewState::ClickZoomIn(bool rightPage) {
    if (zoom_ >= MaxZoom) {
        return;
    }
    if (twoPages_) {
        // Asked before twoPages_ is cleared, while the pair is still on show.
        bool right = rightPage && HasRightPage();
        twoPages_ = false;
        if (right) {
            SetPage(pageIndex_ + 1);
        }
    }
    ++zoom_;
}

std::string PreviewState::Label() const {
    if (HasRightPage()) {
        return "Side " + std::to_string(pageIndex_ + 1) + "+" + std::to_string(pageIndex_ + 2) + " / " +
               std::to_string(pageCount_);
    }
    return "Side " + std::to_string(pageIndex_ + 1) + " / " + std::to_string(pageCount_);
}

bool PreviewState::PrevEnabled() const {
    return pageCount_ > 1 && pageIndex_ > 0;
}

bool PreviewState::NextEnabled() const {
    if (pageCount_ <= 1) {
        return false;
    }
    return twoPages_ ? pageIndex_ + 2 < pageCount_ : pageIndex_ + 1 != pageCount_;
}

bool PreviewState::TwoPagesEnabled() const {
    return pageCount_ > 1 && !Zoomed();
}

} // namespace kursvang::print
