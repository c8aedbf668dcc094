#pragma once
// Whether a window shows every text whole at the size it stands in.
//
// Walks the widget tree of a shown window (and of what is open over it) and
// measures each text with its widget's font against the room the widget gives
// it: labels, button, check box and radio button captions, group box titles,
// combo boxes, line edits, tab titles, header sections and table cells (our
// own tables through the painter's own text rectangles). It also reports a
// text field whose text runs past what it can scroll to, a tool bar or menu
// bar that hides entries behind its overflow button, and a control that lies
// outside its window or over another control, and a dialog too narrow for
// its caption in the title bar. Every tab of a tab widget is looked at in turn.
//
// Each problem is one line naming the widget (its object name, or its class
// and text) and what is cut, with the pixels needed and given.

#include "snapshot_registry.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

std::vector<std::string> CheckWindowLayout(const SnapshotView& view);

// Calls `look` for the window as it is shown, then for every other enabled
// page of its visible tab widgets in turn, and shows each widget's page of
// before again at the end.
void ForEveryTabPage(QWidget* window, const std::function<void()>& look);
