#pragma once
// The application object of the window program: the last resort at the event boundary
// (crash::GuardedApplication), and each input handled with a bound of its own on its waits for other
// programs' locks on the settings files (foundation_qt/settings_waits.h), so that a lock held long costs the
// input that met it its settings, never a later one.

#include "kursvang/services/crash/guarded_application.h"

namespace kursvang {

class WindowApplication final : public crash::GuardedApplication {
public:
    using GuardedApplication::GuardedApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kursvang
