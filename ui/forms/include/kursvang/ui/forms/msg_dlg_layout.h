#pragma once
// The geometry of the message dialog built in code: button width, window
// width, label height and the centred button row, from the dialog's text
// measurements. Plain arithmetic, so the rules are tested without a window.

#include <functional>
#include <optional>
#include <vector>

namespace kursvang {

struct TMsgDlgMeasures {
    int buttonCount = 1;
    int widestCaption = 0; // text width of the widest chosen caption
    int iconWidth = 0, iconHeight = 0;
    int frameWidth = 0, frameHeight = 0; // outer size minus client size
    // The height of the message word-wrapped into a width.
    std::function<int(int width)> textHeight;
    // The height of the do-not-show-again box; none for the plain dialog.
    std::optional<int> checkBoxHeight;
    // The width the box needs for its text in the dialog's font; it is never
    // narrower than the design width.
    int checkBoxNeeded = 0;
    // The client width the caption needs in the title bar.
    int captionNeeded = 0;
};

struct TMsgDlgRect {
    int left = 0, top = 0, width = 0, height = 0;
};

struct TMsgDlgLayout {
    int outerWidth = 0, outerHeight = 0;
    int clientWidth = 0, clientHeight = 0;
    int buttonWidth = 0;
    int buttonTop = 0;
    std::vector<int> buttonLefts;
    TMsgDlgRect icon, label;
    std::optional<TMsgDlgRect> checkBox;
};

inline constexpr int kMsgDlgOuterWidth = 320;
inline constexpr int kMsgDlgOuterHeight = 185;
inline constexpr int kMsgDlgButtonHeight = 25;
inline constexpr int kMsgDlgCheckBoxWidth = 132;

TMsgDlgLayout LayoutMsgDlg(const TMsgDlgMeasures& m);

} // namespace kursvang
