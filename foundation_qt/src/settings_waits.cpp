#include "kursvang/foundation_qt/settings_waits.h"

#include <QThread>

namespace kursvang {

namespace {

// The level of the event loop running when this thread's bound began; -1 while none did. An event handed
// over at another level came from a loop that began after the bound: a modal window's.
thread_local int boundLoop = -1;

int loopLevel() {
    return QThread::currentThread()->loopLevel();
}

} // namespace

SettingsWaitScope::SettingsWaitScope(std::chrono::milliseconds total)
    : waits_(total)
    , installed_(waits_)
    , loopBefore_(boundLoop) {
    boundLoop = loopLevel();
}

SettingsWaitScope::~SettingsWaitScope() {
    boundLoop = loopBefore_;
}

EventSettingsWait::EventSettingsWait() {
    if (loopLevel() != boundLoop)
        own_.emplace();
}

} // namespace kursvang
