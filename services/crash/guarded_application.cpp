/*
 * Catches whatever an event handler lets escape at Qt's event boundary, hands it to the last
 * resort and reports the event as not handled.
 */
#include "kursvang/services/crash/guarded_application.h"

#include "kursvang/services/crash/crash_hook.h"

namespace kursvang::crash {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}

} // namespace kursvang::crash
