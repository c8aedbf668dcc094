/*
 * Gives the current local time as a day number with the time of day as its fraction, so 06:00 adds
 * 0.25. NowDateTime asks the clock set in g_clock, or the system clock when that is null.
 */
#include "kursvang/foundation/clock.h"

#include "kursvang/foundation/civil_days.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace kursvang {
namespace {

std::atomic<const Clock*> g_clock{nullptr};

} // namespace

double SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
    const double day = static_cast<double>(
        DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + kDateOf1970);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + micros / 1e6;
    return day + seconds / 86400.0;
}

const Clock& CurrentClock() {
    static const SystemClock systemClock;
    const Clock* c = g_clock.load();
    return c ? *c : systemClock;
}

void SetCurrentClock(const Clock* clock) {
    g_clock.store(clock);
}

// Only the pointer is kept, so `clock` must outlive this object. Nested ones must end in reverse
// order to restore the right clock.
ScopedClock::ScopedClock(const Clock& clock)
    : previous_(g_clock.exchange(&clock)) {}
ScopedClock::~ScopedClock() {
    g_clock.store(previous_);
}

double NowDateTime() {
    return CurrentClock().Now();
}

} // namespace kursvang
