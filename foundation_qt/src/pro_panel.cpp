/*
 * A panel that rearranges its direct children in proportion when it is resized. The first resize
 * that finds children measures them once along both axes: order, share of the reference size, gaps
 * and far margin. Later resizes place them from these records, along the axes PropMode names. The
 * children must therefore be created and positioned before that first resize. The small helpers
 * take h as true for the horizontal axis and false for the vertical one, so that one algorithm
 * serves both.
 */
#include "kursvang/foundation_qt/pro_panel.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace kursvang {

namespace {
int startOf(const QWidget* w, bool h) {
    return h ? w->x() : w->y();
}
int extentOf(const QWidget* w, bool h) {
    return h ? w->width() : w->height();
}
void setStart(QWidget* w, bool h, int v) {
    h ? w->move(v, w->y()) : w->move(w->x(), v);
}
void setExtent(QWidget* w, bool h, int v) {
    h ? w->resize(v, w->height()) : w->resize(w->width(), v);
}
double round4(double v) {
    return std::nearbyint(v * 10000.0) / 10000.0;
}

void sortByStart(std::vector<QWidget*>& order, bool h) {
    std::stable_sort(order.begin(), order.end(),
                     [h](const QWidget* a, const QWidget* b) { return startOf(a, h) < startOf(b, h); });
}
// Columns (rows): the number of changes of the start edge in sorted order,
// counted from 0, at least 1.
int countColumns(const std::vector<QWidget*>& order, bool h) {
    // Starts of 10, 100 and 200 give 3, while 0, 100 and 200 give 2, because a first start of 0 is
    // no change. The minimum of 1 keeps place from dividing by zero.
    int count = 0, previous = 0;
    for (const QWidget* w : order) {
        if (startOf(w, h) != previous)
            ++count;
        previous = startOf(w, h);
    }
    return std::max(count, 1);
}
} // namespace

TProPanel::TProPanel(QWidget* parent, AlignProType mode)
    : QFrame(parent)
    , PropMode(mode) {
    // The reference is the size of the parent's top-level window at construction, not that of the
    // panel. Without a parent it is invalid, and measure then records fractions of 0.
    ReferenceSize = parent ? parent->window()->size() : QSize();
}

// Needs at least one child, since it reads the front and back of the order; resizeEvent checks
// this first. Children with a negative start are moved to 0.
void TProPanel::measure(Axis& axis, bool h) {
    axis = Axis{};
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (startOf(w, h) < 0)
            setStart(w, h, 0);
        axis.order.push_back(w);
    }
    sortByStart(axis.order, h);
    const bool along = PropMode == AlignProType::pmBoth ||
                       (h ? PropMode == AlignProType::pmHorizontal : PropMode == AlignProType::pmVertical);
    if (along && axis.order.size() >= 2) {
        // Overlapping children share a column.
        for (std::size_t i = 1; i < axis.order.size(); ++i) {
            QWidget* prev = axis.order[i - 1];
            // A child at 60 after one at 10 with extent 100 starts before 110, so it moves to 10.
            // The comparison uses the previous child's start after its own move, so a chain of
            // overlaps ends up in one column.
            if (startOf(axis.order[i], h) < startOf(prev, h) + extentOf(prev, h))
                setStart(axis.order[i], h, startOf(prev, h));
        }
        sortByStart(axis.order, h);
    }
    axis.count = countColumns(axis.order, h);
    const int reference = h ? ReferenceSize.width() : ReferenceSize.height();
    axis.first = startOf(axis.order.front(), h);
    for (std::size_t i = 0; i < axis.order.size(); ++i) {
        QWidget* w = axis.order[i];
        axis.fraction.push_back(reference > 0 ? round4(double(extentOf(w, h)) / reference) : 0.0);
        axis.recordedStart.push_back(startOf(w, h));
        // Negative for children that share a column, but place does not use the gap there.
        axis.gap.push_back(
            i + 1 < axis.order.size() ? startOf(axis.order[i + 1], h) - (startOf(w, h) + extentOf(w, h)) : 0);
    }
    QWidget* last = axis.order.back();
    axis.margin = reference - (startOf(last, h) + extentOf(last, h));
}

// Lays out twice: first by fractions alone, then with the leftover space shared out. Say extents
// 100 and 200 at 10 and 120 were measured against 400, giving fractions 0.25 and 0.5, gap 10 and
// margin 80. In a panel of 800 the first pass gives 200 and 400, ending at 620. The extra is (800
// - 620 - 80) / 2 = 50, so the second gives 250 and 450, ending at 720 with the margin of 80 kept.
void TProPanel::place(Axis& axis, bool h, int panelExtent) {
    auto layout = [&](int extra) {
        for (std::size_t i = 0; i < axis.order.size(); ++i) {
            QWidget* w = axis.order[i];
            // The extent is set before the start, because the next child's start is computed from
            // this child's new end.
            setExtent(w, h, static_cast<int>(std::nearbyint(panelExtent * axis.fraction[i])) + extra);
            if (i == 0) {
                setStart(w, h, axis.first);
            } else if (axis.recordedStart[i] == axis.recordedStart[i - 1]) {
                setStart(w, h, startOf(axis.order[i - 1], h));
            } else {
                QWidget* prev = axis.order[i - 1];
                setStart(w, h, startOf(prev, h) + extentOf(prev, h) + axis.gap[i - 1]);
            }
        }
    };
    layout(0);
    int maxEnd = 0;
    for (QWidget* w : axis.order)
        maxEnd = std::max(maxEnd, startOf(w, h) + extentOf(w, h));
    const int extra = (panelExtent - maxEnd - axis.margin) / axis.count;
    if (extra != 0)
        layout(extra);
}

void TProPanel::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    if (findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
        return;
    // Measured once only: measuring again would take the scaled sizes as the new originals, and
    // rounding errors would add up.
    if (!measured_) {
        measured_ = true;
        measure(h_, true);
        measure(v_, false);
    }
    if (PropMode == AlignProType::pmNone)
        return;
    if (PropMode == AlignProType::pmHorizontal || PropMode == AlignProType::pmBoth)
        place(h_, true, width());
    if (PropMode == AlignProType::pmVertical || PropMode == AlignProType::pmBoth)
        place(v_, false, height());
}

} // namespace kursvang
