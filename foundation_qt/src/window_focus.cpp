#include "kursvang/foundation_qt/window_focus.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <vector>

namespace kursvang {

namespace {

bool isPushButton(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
}

// The controls of the window in its focus chain that Tab can reach; a widget
// whose focus goes to another stands for nothing of its own.
std::vector<QWidget*> tabControls(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            controls.push_back(w);
    return controls;
}

bool canTakeFocus(const QWidget* w, const QWidget* window) {
    return w->isVisibleTo(window) && w->isEnabled();
}

// The radio button of the group that the arrow keys move from: the checked one.
QWidget* checkedOfGroup(QRadioButton* radio) {
    if (radio->isChecked() || !radio->autoExclusive())
        return radio;
    if (QAbstractButton* checked = radio->group() ? radio->group()->checkedButton() : nullptr)
        return checked;
    if (QWidget* parent = radio->parentWidget())
        for (QRadioButton* sibling : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (sibling->isChecked() && sibling->autoExclusive() && !sibling->group() && sibling->isEnabled())
                return sibling;
    return radio;
}

} // namespace

bool IsInputControl(const QWidget* w) {
    return w && (w->focusPolicy() & Qt::TabFocus) && !isPushButton(w) && !qobject_cast<const QTabBar*>(w);
}

void InputsBeforeButtons(QWidget* window) {
    const std::vector<QWidget*> controls = tabControls(window);
    QWidget* lastInput = nullptr;
    std::vector<QWidget*> buttons;
    for (QWidget* w : controls) {
        if (isPushButton(w))
            buttons.push_back(w);
        else
            lastInput = w;
    }
    if (!lastInput)
        return;

    // Every button after the last input, in the order they had.
    QWidget* previous = lastInput;
    for (QWidget* b : buttons) {
        QWidget::setTabOrder(previous, b);
        previous = b;
    }
    QWidget* focused = window->focusWidget();
    if (focused && focused->window() == window && IsInputControl(focused) && canTakeFocus(focused, window))
        return;
    for (QWidget* w : controls) {
        if (!IsInputControl(w) || !canTakeFocus(w, window))
            continue;
        QWidget* target = w;
        if (auto* radio = qobject_cast<QRadioButton*>(w))
            target = checkedOfGroup(radio);
        target->setFocus(Qt::TabFocusReason);
        return;
    }
}

} // namespace kursvang
