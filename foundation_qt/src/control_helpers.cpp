/*
 * Helps forms with their Qt controls: shortening and reading texts, enabling and colouring fields,
 * and steering what typing and Return do. The functions keep no state of their own; what must last
 * is stored on the control as its palette, a property, a signal connection or an event filter it
 * owns. Enabling and disabling go by a control's exact class and pass over unknown ones silently,
 * while reading and colouring also take derived classes and throw for the rest. The grey and
 * normal colours are fetched from the application's palette at each call.
 */
#include "kursvang/foundation_qt/control_helpers.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

namespace kursvang {

namespace {
// Unlike qobject_cast this does not accept a derived class that has its own meta object, so each
// field type must be named where it is to be handled.
template <typename T>
bool isExactly(const QWidget* w) {
    return w->metaObject() == &T::staticMetaObject;
}
QString className(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className());
}
// Sets two roles, because fields paint their background with Base while some styles paint a combo
// box with Button.
void setBaseColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}
} // namespace

bool GetScreenDpiFactor() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen 96 dots per inch are assumed.
    return GetDpiFactor(screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96);
}

// A text counts as fitting with 5 pixels to spare; once it must be cut, 10 more are kept for the
// dots. With a width of 100, a text of 96 does not fit and is cut to 85 or less. If no letter
// fits, the dots alone are returned, however narrow the width.
QString ShortenTextToWidth(const QString& text, int width, const QFontMetrics& metrics) {
    QString t = text.trimmed();
    if (width >= metrics.horizontalAdvance(t) + 5)
        return t;
    while (!t.isEmpty() && metrics.horizontalAdvance(t) + 5 > width - 10)
        t.chop(1);
    return t + QStringLiteral("...");
}

void InitOvcTable(QTableView* table, bool rowBrowse) {
    table->setFrameShape(QFrame::Box);
    table->setFrameShadow(QFrame::Plain);
    table->setShowGrid(true);
    table->setGridStyle(Qt::SolidLine);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->hide();
    QPalette p = table->palette();
    p.setColor(QPalette::Window, ButtonFaceColour());
    if (rowBrowse) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The selected row is painted in the ordinary field and text colours, so it does not stand
        // out from the others.
        p.setColor(QPalette::Highlight, WindowColour());
        p.setColor(QPalette::HighlightedText, QApplication::palette().color(QPalette::WindowText));
    }
    table->setPalette(p);
    table->setFocusPolicy(Qt::StrongFocus);
}

void SelectComboText(const QString& text, QComboBox* combo) {
    // Removing the choice also empties the edit, so the text is set afterwards. If no entry
    // matches, nothing is chosen and an editable box keeps the text given.
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(text);
    // Outer blanks and case do not count: " dkk" finds "DKK", and an editable box then shows the
    // entry's spelling. The first match wins.
    const QString wanted = text.trimmed().toUpper();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).trimmed().toUpper() == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
}

void UpperCaseTyping(QLineEdit* edit) {
    edit->setProperty(kUpperCaseTyping, true);
    // textEdited comes from the user's typing and not from setText(), so the correction below does
    // not call itself, and text set by the program keeps its case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
        const QString upper = QString::fromStdString(UpperStr(typed.toStdString()));
        if (upper == typed)
            return;
        // setText() moves the cursor to the end; without this, typing in the middle of a word
        // would jump.
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

void NoItemCompletion(QComboBox* combo) {
    // An editable QComboBox has a completer by default, which can extend a typed text to a longer
    // entry. Without it the text stays as typed.
    combo->setCompleter(nullptr);
}

namespace {

// Watches Return and Enter without consuming them: each path returns false, so the key still
// reaches its control. The box owns the filter.
class ReturnPassesOn : public QObject {
public:
    explicit ReturnPassesOn(QComboBox* combo)
        : QObject(combo)
        , combo_(combo) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        const QCompleter* completer = combo_->completer();
        // While the completer's list is open, Return chooses from it, and the selection is left
        // alone.
        const bool listing = completer && completer->popup() && completer->popup()->isVisible();
        // With nothing selected the edit lets the key go on to the window.
        if (!listing && combo_->lineEdit())
            combo_->lineEdit()->deselect();
        return false;
    }

private:
    QComboBox* combo_;
};

} // namespace

// An editable box must be made editable before this call, as only the edit it has now is watched.
void ReturnReachesWindow(QComboBox* combo) {
    // The key reaches the box or its edit, whichever has the focus.
    auto* filter = new ReturnPassesOn(combo);
    combo->installEventFilter(filter);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

QString GetVisualControlStr(const QWidget* control) {
    // The special fields are tried before plain QLineEdit, since what they show can differ from
    // text(): a mask adds its fixed characters and a picture field its number format.
    if (auto* cpr = qobject_cast<const TCustomDateCprEdit*>(control))
        return cpr->displayText();
    if (auto* pic = qobject_cast<const TOvcPictureFieldEx*>(control))
        return pic->PaintedText();
    if (auto* mask = qobject_cast<const TPBMaskEdit*>(control))
        return mask->displayText();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* check = qobject_cast<const QCheckBox*>(control))
        return QString::fromStdString(BoolText(check->isChecked()));
    if (auto* radio = qobject_cast<const QRadioButton*>(control))
        return QString::fromStdString(BoolText(radio->isChecked()));
    throw Exception("'" + className(control).toStdString() + "' is unsupported in 'GetVisualControlStr'");
}

void DisableEditControl(QWidget* control, bool clear) {
    // These have no contents to empty, so clear has no effect on them.
    if (isExactly<QLabel>(control) || isExactly<QRadioButton>(control) || isExactly<QPushButton>(control)) {
        control->setEnabled(false);
    } else if (isExactly<TOvcPictureFieldEx>(control) || isExactly<TPBEdit>(control) ||
               isExactly<TPBNumEdit>(control) || isExactly<TPBMaskEdit>(control)) {
        control->setEnabled(false);
        if (clear)
            static_cast<QLineEdit*>(control)->clear();
    } else if (isExactly<QComboBox>(control)) {
        control->setEnabled(false);
        setBaseColour(control, ButtonFaceColour());
        if (clear)
            static_cast<QComboBox*>(control)->setCurrentIndex(-1);
    } else if (isExactly<TDateEd>(control)) {
        control->setEnabled(false);
        setBaseColour(control, ButtonFaceColour());
        if (clear)
            static_cast<QLineEdit*>(control)->clear();
    } else if (isExactly<QCheckBox>(control)) {
        if (clear)
            static_cast<QCheckBox*>(control)->setChecked(false);
        control->setEnabled(false);
    }
}

// The counterpart of DisableEditControl(). Contents cleared there do not come back; the caller
// fills the field again.
void EnableEditControl(QWidget* control) {
    if (isExactly<QLabel>(control) || isExactly<QRadioButton>(control) || isExactly<QPushButton>(control) ||
        isExactly<TOvcPictureFieldEx>(control) || isExactly<TPBEdit>(control) ||
        isExactly<TPBNumEdit>(control) || isExactly<TPBMaskEdit>(control) || isExactly<QCheckBox>(control)) {
        control->setEnabled(true);
    } else if (isExactly<QComboBox>(control) || isExactly<TDateEd>(control)) {
        control->setEnabled(true);
        setBaseColour(control, WindowColour());
    }
}

void SetControlColor(QWidget* control, const QColor& colour) {
    if (!qobject_cast<TPBNumEdit*>(control) && !qobject_cast<QComboBox*>(control))
        throw Exception("'" + className(control).toStdString() + "' is unsupported in 'SetColor'");
    setBaseColour(control, colour);
}

QColor ButtonFaceColour() {
    return QApplication::palette().color(QPalette::Button);
}
// Takes the Base role, the background of fields, not the Window role its name suggests.
QColor WindowColour() {
    return QApplication::palette().color(QPalette::Base);
}

// Qt disables the children with their panel; only their colour is set here. Each direct child must
// be a TPBNumEdit or a QComboBox, because SetControlColor() throws for others.
void DisablePanel(QWidget* panel) {
    panel->setEnabled(false);
    for (QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        SetControlColor(child, ButtonFaceColour());
}

void EnablePanel(QWidget* panel) {
    panel->setEnabled(true);
    for (QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        SetControlColor(child, WindowColour());
}

void SetRedraw(QWidget* form, bool off) {
    if (!form)
        return;
    // The switch is not counted: one call with off false ends any number of earlier ones, and the
    // repaint it asks for shows what changed meanwhile.
    form->setUpdatesEnabled(!off);
    if (!off)
        form->update();
}

} // namespace kursvang
