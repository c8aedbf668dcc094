#include "kursvang/foundation_qt/window_focus.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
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

std::vector<QPushButton*> ClosingButtons(QWidget* window) {
    QPushButton* anchor = nullptr;
    static const QStringList closers = {QStringLiteral("OK"), QStringLiteral("Ok"), QStringLiteral("Luk"),
                                        QStringLiteral("Annuller"), QStringLiteral("Hjælp")};
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->window() != window)
            continue;
        if (b->isDefault()) {
            anchor = b;
            break;
        }
        if (!anchor && closers.contains(QString(b->text()).remove(QLatin1Char('&'))))
            anchor = b;
    }
    if (!anchor)
        return {};
    // The row: the layout that holds the anchor, or, laid out by hand, its siblings.
    std::vector<QPushButton*> row;
    auto add = [&](QWidget* w) {
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->window() == window)
            row.push_back(b);
    };
    for (QLayout* layout : window->findChildren<QLayout*>()) {
        if (layout->indexOf(anchor) < 0)
            continue;
        for (int i = 0; i < layout->count(); ++i)
            add(layout->itemAt(i)->widget());
        return row;
    }
    for (QObject* sibling : anchor->parent()->children())
        add(qobject_cast<QWidget*>(sibling));
    return row;
}

void InputsBeforeButtons(QWidget* window) {
    const std::vector<QWidget*> controls = tabControls(window);
    // The closing row goes last; a window without one (the main window, whose
    // panels have rows of their own) puts all its buttons last.
    const std::vector<QPushButton*> row = ClosingButtons(window);
    auto moves = [&](QWidget* w) {
        return row.empty() ? isPushButton(w) : std::find(row.begin(), row.end(), w) != row.end();
    };
    QWidget* lastStaying = nullptr;
    std::vector<QWidget*> moving;
    for (QWidget* w : controls) {
        if (moves(w))
            moving.push_back(w);
        else
            lastStaying = w;
    }
    if (!lastStaying)
        return;
    QWidget* previous = lastStaying;
    for (QWidget* b : moving) {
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
