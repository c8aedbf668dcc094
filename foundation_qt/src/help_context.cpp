#include "kursvang/foundation_qt/help_context.h"

#include "kursvang/foundation_qt/message_dlg.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>

namespace kursvang {

void SetHelpContext(QObject* object, int context) {
    if (object)
        object->setProperty(kHelpContextProperty, context);
}

int HelpContextOf(const QObject* object) {
    return object ? object->property(kHelpContextProperty).toInt() : 0;
}

namespace {

QAction* activeAction(const QWidget* w) {
    if (const auto* menu = qobject_cast<const QMenu*>(w))
        return menu->activeAction();
    if (const auto* bar = qobject_cast<const QMenuBar*>(w))
        return bar->activeAction();
    return nullptr;
}

// A menu's own context lies on the menu or on the action that opens it.
int menuContext(const QMenu* menu) {
    if (const int own = HelpContextOf(menu))
        return own;
    return HelpContextOf(menu->menuAction());
}

// F1 in any window: once the control with the focus and its parents have let
// the key pass, the window shows the topic of the nearest help context. (A
// pop-up menu is a window of its own: its highlighted item answers.)
class F1Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow())
            return false;
        QWidget* focus = QApplication::focusWidget();
        const QWidget* from = focus && focus->window() == window ? focus : window;
        ShowHelpContext(HelpContextFor(from));
        return true;
    }
};

} // namespace

int ActiveMenuHelpContext(const QWidget* menuOrBar) {
    QAction* active = activeAction(menuOrBar);
    if (!active)
        return 0;
    if (const int own = HelpContextOf(active))
        return own;
    if (active->menu())
        if (const int sub = menuContext(active->menu()))
            return sub;
    for (const QWidget* w = menuOrBar; w; w = w->parentWidget())
        if (const auto* menu = qobject_cast<const QMenu*>(w))
            if (const int context = menuContext(menu))
                return context;
    return 0;
}

int HelpContextFor(const QWidget* widget) {
    if (activeAction(widget))
        return ActiveMenuHelpContext(widget);
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const int context = HelpContextOf(w))
            return context;
        // A window ends the search, except a pop-up (a combo box's list), which
        // belongs to the control below it.
        if (w->isWindow() && w->windowType() != Qt::Popup)
            break;
    }
    return 0;
}

void ShowHelpFor(const QWidget* widget) {
    ShowHelpContext(HelpContextFor(widget));
}

void InstallF1Help() {
    static QPointer<F1Filter> filter;
    if (!filter && qApp) {
        filter = new F1Filter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace kursvang
