#include "kursvang/foundation/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace kursvang {
namespace {

std::atomic<const Clock*> g_clock{nullptr};

// Days from 1-1-1970 to the civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

} // namespace

double SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
    // 25569 is the day number of 1-1-1970 counted from 30-12-1899.
    const double day =
        static_cast<double>(DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                          static_cast<unsigned>(local.tm_mday)) +
                            25569);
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

ScopedClock::ScopedClock(const Clock& clock)
    : previous_(g_clock.exchange(&clock)) {}
ScopedClock::~ScopedClock() {
    g_clock.store(previous_);
}

double NowDateTime() {
    return CurrentClock().Now();
}

} // namespace kursvang
