#pragma once
// The main window's views drawn into PNG files for a look without a display:
// "main-window" (the couple 10002 open), "main-window-beregning" (the same
// with the calculation menu open), "start-panel" and "initials". The
// settings and folders come from the environment as for the program (see
// scripts/run); the snapshot program dispatches these names here.

#include <string>
#include <vector>

namespace kursvang {

/// The names RenderMainSnapshot knows.
std::vector<std::string> MainSnapshotViews();

/// Draws the view into the file; 0 on success, else a message on standard
/// error and a non-zero code. Needs a QApplication.
int RenderMainSnapshot(const std::string& view, const std::string& pngFile);

} // namespace kursvang
