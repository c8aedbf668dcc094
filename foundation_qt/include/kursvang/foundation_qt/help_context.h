#pragma once
// Help contexts: the number of the help topic that a window, a control, a menu
// item or a table cell stands for. Every object keeps it in its "helpContext"
// property; the forms and buttons that have a HelpContext member publish that
// member under the same name, so one look-up serves them all.

class QObject;
class QWidget;

namespace kursvang {

inline constexpr const char* kHelpContextProperty = "helpContext";

void SetHelpContext(QObject* object, int context);
// The object's own help context; 0 when it has none.
int HelpContextOf(const QObject* object);

// The help context that help asked from a widget opens: the highlighted item's
// in a menu or menu bar, else the nearest one from the widget up through its
// parents to its window (a pop-up list counts as part of the control that
// opened it). 0 when none of them has one.
int HelpContextFor(const QWidget* widget);

// The help context of the highlighted item of a menu or menu bar: the item's
// own, else that of the sub-menu it opens, else that of the menus it lies in.
int ActiveMenuHelpContext(const QWidget* menuOrBar);

// What a help button does: shows the topic of HelpContextFor(button).
void ShowHelpFor(const QWidget* widget);

// Routes F1, in every window of the application, to the topic of
// HelpContextFor(the control with the focus). Installing twice changes nothing.
void InstallF1Help();

} // namespace kursvang
