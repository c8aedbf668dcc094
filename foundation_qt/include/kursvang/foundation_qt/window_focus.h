#pragma once
// Where the keyboard is when a window opens: in its first input field, with
// Tab running through the fields before the buttons, so that what the user
// types goes into the window and Return in a field presses the default
// button (never a button Tab happened to reach first).

#include <vector>

class QPushButton;
class QWidget;

namespace kursvang {

/// Set (true) on a window that opens with the focus on its default button
/// although it has a control to choose in: a message, whose box "Vis ikke
/// meddelelse igen" is no answer to it. A look at the windows reads it.
inline constexpr const char* kFocusOnDefaultButton = "kursvangFocusOnDefaultButton";

/// A control the user types or chooses in: one that takes the focus by Tab
/// and is no push button (a tab bar only leads to its pages' controls).
bool IsInputControl(const QWidget* w);

/// The row of buttons that closes the window (OK, "Annuller", "&Hjælp" ...):
/// the push buttons laid out with its default button, or, without one, with
/// a button captioned OK, Ok, Luk, Annuller or Hjælp. Empty when it has none.
std::vector<QPushButton*> ClosingButtons(QWidget* window);

/// Puts the window's closing row after its other controls in the Tab order
/// (a window without one, all its push buttons), a button beside a field
/// ("Beregn", "Gennemse...") staying where it is; and, unless an input
/// control of the window has the focus already, gives the focus to the first
/// one that can take it; in a group of radio buttons that is the checked one,
/// where the arrow keys then move the choice. A window without input
/// controls keeps its focus (its default button).
void InputsBeforeButtons(QWidget* window);

} // namespace kursvang
