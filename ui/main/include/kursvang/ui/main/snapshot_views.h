#pragma once
// The main window's views drawn into PNG files for a look without a display:
// "main-window" (the couple 10002 open), "main-window-beregning" (the same
// with the calculation menu open), "start-panel" and "initials"; and, to be
// shown, "menu:NAME" with any menu of the window open ("menu:PARENT/NAME"
// for a submenu, opened beside its parent), "test-menu:NAME" the same with
// the program in test mode, and "node:NAME" with a tree node chosen ("kunde",
// "aktie", "aktie-ks", "aktie-aarlig", "obligation", "obligation-ks",
// "obligation-aarlig"). The settings and folders come
// from the environment as for the program (see scripts/run); the snapshot
// program dispatches these names here.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kursvang {

/// What a shown view is handed to: the window, and the menus open over it
/// (outermost first).
using MainSnapshotLook = std::function<void(QWidget& window, const std::vector<QWidget*>& openMenus)>;

/// The names RenderMainSnapshot knows.
std::vector<std::string> MainSnapshotViews();

/// Draws the view into the file; 0 on success, else a message on standard
/// error and a non-zero code. Needs a QApplication.
int RenderMainSnapshot(const std::string& view, const std::string& pngFile);

/// Shows the view and hands it to `look` while it stands; 0 on success, else
/// a message on standard error and a non-zero code.
int ShowMainSnapshot(const std::string& view, const MainSnapshotLook& look);

} // namespace kursvang
