#include "kursvang/ui/forms/msg_dlg_layout.h"

#include <algorithm>

namespace kursvang {

TMsgDlgLayout LayoutMsgDlg(const TMsgDlgMeasures& m) {
    TMsgDlgLayout l;
    const int n = m.buttonCount;
    l.buttonWidth = std::max(50, m.widestCaption + 18);
    l.outerWidth =
        std::max({kMsgDlgOuterWidth, (n + 1) * l.buttonWidth + 10 * n + 20, m.captionNeeded + m.frameWidth});
    l.clientWidth = l.outerWidth - m.frameWidth;
    l.icon = {10, 10, m.iconWidth, m.iconHeight};

    // The label fills the width beside the icon and is never lower than it;
    // the buttons keep their distance from the bottom edge.
    const int labelWidth = l.clientWidth - m.iconWidth - 30;
    const int textHeight = m.textHeight ? m.textHeight(labelWidth) : 0;
    l.label = {m.iconWidth + 20, 10, labelWidth, std::max(textHeight, m.iconHeight)};
    l.clientHeight = l.label.height + 55;
    l.buttonTop = l.clientHeight - 35;

    if (m.checkBoxHeight) {
        const int h = *m.checkBoxHeight;
        const int boxWidth = std::max(kMsgDlgCheckBoxWidth, m.checkBoxNeeded);
        TMsgDlgRect box{10, l.clientHeight - h - 45, boxWidth, h};
        l.outerWidth = std::max(l.outerWidth, boxWidth + 20);
        l.clientWidth = l.outerWidth - m.frameWidth;
        l.clientHeight += h + 10;
        // Anchored to the bottom: the box and the buttons move down with it.
        box.top += h + 10;
        l.buttonTop += h + 10;
        l.checkBox = box;
    }
    l.outerHeight = l.clientHeight + m.frameHeight;

    const int s = n * l.buttonWidth;
    int left = (l.outerWidth - 8 * n - s + 8) / 2;
    for (int i = 0; i < n; ++i) {
        l.buttonLefts.push_back(left);
        left += l.buttonWidth + 8;
    }
    return l;
}

} // namespace kursvang
