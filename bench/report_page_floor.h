#pragma once
// The plain pagination of a report's body, for the reports floor. Rows go
// down the page until the next one would reach into the footer; a row that
// breaks the page ends its page (an empty page is not broken); the rows kept
// together (a protected block) start a new page when the whole block does not
// fit where it would start and the page already holds text, and a block kept
// together inside another never breaks; the table heading last written takes
// no room where it is written and is repeated at the top of each new page.
// Heights are in cm.

#include <cstdint>
#include <vector>

namespace kursvang::bench {

/// One row of the body as the pagination sees it.
struct PageFloorItem {
    double height = 0;
    bool pageBreak = false;
    /// Applied before the row: 1 opens a block kept together, 0 closes the innermost.
    std::vector<std::uint8_t> marks;
    bool tableHead = false;
    /// Place in a heading of several rows: 0 a one-row heading, 1 first, 2 middle, 3 last.
    std::uint8_t headPos = 0;
    /// Whether the row prints any text (a page of blank rows holds no text).
    bool printable = false;
};

/// The page a report's body is set on: its printable height, and the heights its header and footer take
/// on the first page and on the pages after it.
struct PageFloorFrame {
    double printHeight = 0;
    double firstHeader = 0, firstFooter = 0, header = 0, footer = 0;
};

/// The number of pages `items` take on `frame`.
inline int PaginateBody(const std::vector<PageFloorItem>& items, const PageFloorFrame& frame) {
    // Each block's height (blocks in the order they open), for the look whether it fits where it starts.
    std::vector<double> blockHeight;
    {
        std::vector<std::size_t> open;
        for (const PageFloorItem& item : items) {
            for (std::uint8_t mark : item.marks) {
                if (mark == 1) {
                    open.push_back(blockHeight.size());
                    blockHeight.push_back(0);
                } else if (!open.empty()) {
                    open.pop_back();
                }
            }
            for (std::size_t block : open)
                blockHeight[block] += item.height;
        }
    }
    std::size_t nextBlock = 0;
    int pages = 1;
    double y = 0, head = 0, headBeingWritten = 0;
    bool holdsText = false;
    int depth = 0;
    auto header = [&] { return pages == 1 ? frame.firstHeader : frame.header; };
    auto footer = [&] { return pages == 1 ? frame.firstFooter : frame.footer; };
    auto fits = [&](double h) { return header() + y + h + footer() <= frame.printHeight; };
    auto breakPage = [&] {
        ++pages;
        y = head;
        holdsText = false;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PageFloorItem& item = items[i];
        for (std::uint8_t mark : item.marks) {
            if (mark == 1) {
                ++depth;
                if (!fits(blockHeight[nextBlock++]) && holdsText)
                    breakPage();
            } else if (depth > 0) {
                --depth;
            }
        }
        if (item.tableHead) {
            // A heading row is kept for the pages to come, not printed where it is written.
            if (item.headPos <= 1)
                headBeingWritten = 0;
            headBeingWritten += item.height;
            if (item.headPos == 0 || item.headPos == 3)
                head = headBeingWritten;
        } else {
            // The body's last row closes the body and never breaks the page.
            if (depth <= 1 && i + 1 < items.size() && !fits(item.height))
                breakPage();
            y += item.height;
            holdsText = holdsText || item.printable;
        }
        if (item.pageBreak && holdsText)
            breakPage();
    }
    return pages;
}

} // namespace kursvang::bench
