#pragma once
// How a form shows its values in its controls again after a rule ran, and
// what it reads back from them.
//
// A form that keeps its values apart from its controls reads every control,
// runs a rule and shows every value again, often on each key typed. Writing
// a line edit's text resets its cursor to the end and clears its undo
// history, even when the text is the one it shows: writing back the text the
// user is typing would move the cursor behind it at every key (a masked date
// would take only its first digit). So each Show* writes only a value the
// control does not show yet.
//
// The value a form reads back from a control is what the form keeps for it:
// a form with values of its own registers a reader per control
// (SetBoundValue); any other form reads the control itself (BoundValue).

#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kursvang {

class TCPREdit;
class TDateEd;
class TPBNumEdit;

void ShowText(QLineEdit* edit, const QString& text);
// The combo box's edit text of an editable combo box.
void ShowEditText(QComboBox* combo, const QString& text);
// The number in the field's picture, unless the field holds that number
// already (typed as "12" while it has the focus, it stays so until left).
void ShowNumber(TPBNumEdit* edit, double value);
// The ten places of a CPR number without the dash.
void ShowCpr(TCPREdit* edit, const QString& digits);

// Marks a text field that takes digits only where its control does not
// tell (a CVR number, checked when it is left), so that a look at the
// window knows what to type into it.
inline constexpr const char* kTakesDigits = "kursvangTakesDigits";

// The value the form keeps for `field`, as text in the field's picture.
// Readers live as long as their field.
void SetBoundValue(QWidget* field, std::function<QString()> reader);
// The registered reader's answer; without one, what a form reads from the
// field: the number of a number field in its picture, the date of a date
// field, the text of a text field or an editable combo box.
QString BoundValue(QWidget* field);

} // namespace kursvang
