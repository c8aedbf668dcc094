#pragma once
// How long a run waits, in all, for other programs' locks on the shared settings files it writes
// (UpdateFileLocked). A program that holds such a lock for minutes must not hold a run for its own wait: the
// writes of a run together wait no longer than its bound, and once a write found a file held past what the
// run had left, the run writes no further setting and each later write is refused at once (SharedFileHeld;
// its caller notes what it could not save). What "a run" is, each program says where it installs its bounds:
// the converter's whole run; in the window each input, the program's start, its end and each run of the price
// update. A bound is installed for the thread that installs it and counts that thread's writes only; a thread
// without one waits each write's own time.

#include <chrono>
#include <string>

namespace kursvang::platform {

/// The converter's bound: its whole run.
inline constexpr std::chrono::milliseconds kConverterSettingsWait{5000};
/// The window program's bound of one input, of its start, of its end and of a run of the price update.
inline constexpr std::chrono::milliseconds kWindowSettingsWait{1000};

class SharedFileWaits {
public:
    explicit SharedFileWaits(std::chrono::milliseconds total);
    SharedFileWaits(const SharedFileWaits&) = delete;
    SharedFileWaits& operator=(const SharedFileWaits&) = delete;

    /// The wait the next write may spend: what is left of the run's, at most `wanted`.
    std::chrono::milliseconds Next(std::chrono::milliseconds wanted) const;
    /// What a write spent waiting, and whether it was given up; one given up ends the run's writes.
    void Spent(std::chrono::milliseconds waited, bool gaveUp, const std::string& file);
    /// The file a write of this run was given up on; empty while none was.
    const std::string& GivenUpOn() const { return givenUpOn_; }

private:
    std::chrono::milliseconds left_;
    std::string givenUpOn_;
};

/// A run's waits installed for the calling thread for a scope: UpdateFileLocked asks them while it lives. The
/// waits installed before on the thread apply again afterwards, with what they had left.
class ScopedSharedFileWaits {
public:
    explicit ScopedSharedFileWaits(SharedFileWaits& waits);
    ~ScopedSharedFileWaits();
    ScopedSharedFileWaits(const ScopedSharedFileWaits&) = delete;
    ScopedSharedFileWaits& operator=(const ScopedSharedFileWaits&) = delete;

private:
    SharedFileWaits* before_;
};

/// The waits of the calling thread's run installed now; none outside a run.
SharedFileWaits* CurrentSharedFileWaits();

} // namespace kursvang::platform
