#pragma once
// The one clock of the program. "Now" and "today" are read through it so that
// tests (and file headers' write times) can be pinned to a fixed moment.

namespace kursvang {

/// Date-time values are days since 30-12-1899, the time of day as the fraction.
class Clock {
public:
    virtual ~Clock() = default;
    /// The current local date and time as a day number with fraction.
    virtual double Now() const = 0;
};

/// Reads the system's local time.
class SystemClock final : public Clock {
public:
    double Now() const override;
};

/// Always answers the same moment.
class FixedClock final : public Clock {
public:
    explicit FixedClock(double now)
        : now_(now) {}
    double Now() const override { return now_; }
    void Set(double now) { now_ = now; }

private:
    double now_;
};

/// The clock in use; the system clock unless one was installed.
const Clock& CurrentClock();
/// Installs a clock (not owned; it must outlive its use); nullptr restores the system clock.
void SetCurrentClock(const Clock* clock);

/// Keeps a clock installed for a scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};

/// CurrentClock().Now().
double NowDateTime();

} // namespace kursvang
