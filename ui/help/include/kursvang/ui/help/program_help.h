#pragma once
// The program's help handler: every help button, help menu item and F1 opens
// the topic of the active help context in the one help window, which stands
// beside the program and never blocks (nor is blocked by) a modal dialog.

#include <QRect>
#include <QString>

namespace kursvang {

class HelpWindow;

// Registers the help handler (ShowHelpContext) and routes F1, in every window,
// to the help context of the control that has the focus. Called once by the
// main block; calling it again changes nothing.
void InstallProgramHelp();

// Shows the topic of a help context; a context without a topic shows the
// contents page. When the help file is missing or damaged, one message names
// it and nothing else happens.
void ShowProgramHelp(int helpContext);

// The help window, once help has been shown (nullptr before).
HelpWindow* ProgramHelpWindow();

// Where the help window stands (its frame) beside the program's frame within the
// screen's free area: right of it when there is room for the wanted size, else
// left of it, else narrower (not below `narrowest`, the least width the window
// can show its buttons in, nor below 360 pixels) on the wider side, else over
// the program at the screen's right edge. As high as the program, within the area.
QRect HelpWindowPlace(const QRect& program, const QRect& area, const QSize& wanted, int narrowest = 360);

// The message shown when the help file is missing, and when it is damaged.
QString MissingHelpFileText(const QString& path);
QString DamagedHelpFileText(const QString& path);

} // namespace kursvang
