#pragma once
// The bounds of the window program's waits for other programs' locks on the shared settings files
// (platform/shared_file_waits.h).
//
// In the window "the run" a bound covers is one input: each event an event loop hands the program (a key, a
// click, a window that closes, a timer, a message another thread posted), inside a modal window's loop as
// well, may wait kWindowSettingsWait in all, shared by the writes made while it is handled; an event sent
// while another is handled is part of that one. When a modal window's loop ends, the bound of the event that
// opened it applies again with what it had left. An input that met a lock held past its bound saves no
// further setting (each one is noted in the text log) and goes on; the next input starts afresh. The
// program's start and its end have a bound of their own (SettingsWaitScope). A bound belongs to the thread
// that made it: another thread's writes never spend it.

#include "kursvang/platform/shared_file_waits.h"

#include <chrono>
#include <optional>

namespace kursvang {

/// A bound of its own for this thread's settings writes from here to the end of the scope, counted from the
/// event loop running now; the bound before applies again afterwards with what it had left.
class SettingsWaitScope {
public:
    explicit SettingsWaitScope(std::chrono::milliseconds total = platform::kWindowSettingsWait);
    ~SettingsWaitScope();
    SettingsWaitScope(const SettingsWaitScope&) = delete;
    SettingsWaitScope& operator=(const SettingsWaitScope&) = delete;

private:
    platform::SharedFileWaits waits_;
    platform::ScopedSharedFileWaits installed_;
    int loopBefore_;
};

/// Held by the application while it hands an event to its receiver: an event that an event loop hands over
/// gets a bound of its own, one sent while another event of the same loop is handled shares that one's.
class EventSettingsWait {
public:
    EventSettingsWait();
    EventSettingsWait(const EventSettingsWait&) = delete;
    EventSettingsWait& operator=(const EventSettingsWait&) = delete;

private:
    std::optional<SettingsWaitScope> own_;
};

} // namespace kursvang
