/*
 * Keeps one process-wide pointer to the current SetupServices and falls back to a default object
 * while none is set; ScopedSetupServices installs another for a scope and then restores the
 * previous one.
 */
#include "kursvang/datafiles/setup_services.h"

#include "kursvang/foundation/app_globals.h"

#include <atomic>

namespace kursvang {
namespace {

std::atomic<SetupServices*> g_services{nullptr};

} // namespace

std::string SetupServices::Initialer() const {
    return BrugerInitialer();
}

SetupServices& CurrentSetupServices() {
    static SetupServices fallback;
    SetupServices* s = g_services.load();
    return s != nullptr ? *s : fallback;
}

void SetSetupServices(SetupServices* services) {
    // Only the pointer is stored, so the object has to live for as long as it is current.
    g_services.store(services);
}

ScopedSetupServices::ScopedSetupServices(SetupServices& services)
    : previous_(g_services.load()) {
    SetSetupServices(&services);
}

ScopedSetupServices::~ScopedSetupServices() {
    SetSetupServices(previous_);
}

} // namespace kursvang
