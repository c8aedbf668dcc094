#pragma once
// How long a run waits, in all, for other programs' locks on the shared
// settings files it writes (UpdateFileLocked). A program that holds such a
// lock for minutes must not hold every settings write of the run for its own
// wait: once a write found a file held past what the run had left, the run
// writes no further setting and each later write is refused at once (its
// caller notes what it could not save). The run owns the value (the programs'
// main block) and installs it for its life; without one, each write waits on
// its own.

#include <chrono>
#include <mutex>
#include <string>

namespace kursvang::platform {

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
    std::string GivenUpOn() const;

private:
    mutable std::mutex mutex_;
    std::chrono::milliseconds left_;
    std::string givenUpOn_;
};

/// The run's waits for a scope: UpdateFileLocked asks them while it lives.
class ScopedSharedFileWaits {
public:
    explicit ScopedSharedFileWaits(SharedFileWaits& waits);
    ~ScopedSharedFileWaits();
    ScopedSharedFileWaits(const ScopedSharedFileWaits&) = delete;
    ScopedSharedFileWaits& operator=(const ScopedSharedFileWaits&) = delete;

private:
    SharedFileWaits* before_;
};

/// The waits of the run installed now; none outside a run.
SharedFileWaits* CurrentSharedFileWaits();

} // namespace kursvang::platform
