/*
 * Holds an EventSettingsWait around each event's delivery, until GuardedApplication's notify has
 * returned.
 */
#include "kursvang/ui/main/window_application.h"

#include "kursvang/foundation_qt/settings_waits.h"

namespace kursvang {

bool WindowApplication::notify(QObject* receiver, QEvent* event) {
    const EventSettingsWait bound;
    return GuardedApplication::notify(receiver, event);
}

} // namespace kursvang
