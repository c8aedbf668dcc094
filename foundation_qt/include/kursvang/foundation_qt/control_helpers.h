#pragma once
// Helpers the forms share: the table look, combo selection, reading any edit
// control as text, enabling and disabling edit controls and panels, colours,
// redraw control and screen scaling.

#include <QColor>
#include <QString>

class QComboBox;
class QFontMetrics;
class QLineEdit;
class QTableView;
class QWidget;

namespace kursvang {

// Sets DpiFactor from the primary screen's logical dots per inch.
bool GetScreenDpiFactor();
QString ShortenTextToWidth(const QString& text, int width, const QFontMetrics& metrics);
void InitOvcTable(QTableView* table, bool rowBrowse);
void SelectComboText(const QString& text, QComboBox* combo);
// Keys typed into the edit come out upper-cased (Danish letters included),
// the cursor staying where it was: codes are typed in capitals. The edit
// gets the property kUpperCaseTyping, so that a look at a window knows it.
void UpperCaseTyping(QLineEdit* edit);
inline constexpr const char* kUpperCaseTyping = "kursvangUpperCaseTyping";
// An editable combo box whose items show more than the field takes (a name
// with its code after it) completes no typed text into an item's text: the
// completed text would be cut to the field's length and kept as typed.
void NoItemCompletion(QComboBox* combo);
// Return in an editable combo box whose typed text a completion has
// finished (the rest selected) keeps the completed text and goes on to the
// window, as from a plain field: the default button answers it.
void ReturnReachesWindow(QComboBox* combo);
// Raises kursvang::Exception "'<class>' is unsupported in 'GetVisualControlStr'".
QString GetVisualControlStr(const QWidget* control);
// By the control's exact class; descendants are left alone.
void DisableEditControl(QWidget* control, bool clear);
void EnableEditControl(QWidget* control);
// Number edits and combo boxes (and descendants) only; others raise
// "'<class>' is unsupported in 'SetColor'".
void SetControlColor(QWidget* control, const QColor& colour);
QColor ButtonFaceColour();
QColor WindowColour();
void DisablePanel(QWidget* panel);
void EnablePanel(QWidget* panel);
void SetRedraw(QWidget* form, bool off);

} // namespace kursvang
