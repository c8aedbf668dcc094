#pragma once
// A trace of what the windows show, for a test that drives the real program
// from outside: when the environment variable KURSVANG_UI_TRACE names a file,
// each line is appended to it (message boxes, the panel a tree node shows,
// where the tree's nodes are on the screen). Without it nothing is written.

#include <QString>

namespace kursvang {

/// True when the trace is switched on.
bool UiTraceOn();
/// Appends one line (line breaks in it become " | ").
void UiTrace(const QString& line);

} // namespace kursvang
