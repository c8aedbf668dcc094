/*
 * Limits the total time a thread may spend waiting, through a budget installed for the life of a
 * scope object; Next caps a wait and Spent deducts it.
 */
#include "kursvang/platform/shared_file_waits.h"

#include <algorithm>
#include <utility>

namespace kursvang::platform {

namespace {
// A bound counts the writes of the thread that installed it only.
thread_local SharedFileWaits* current = nullptr;
} // namespace

SharedFileWaits::SharedFileWaits(std::chrono::milliseconds total)
    : left_(std::max(total, std::chrono::milliseconds(0))) {}

std::chrono::milliseconds SharedFileWaits::Next(std::chrono::milliseconds wanted) const {
    // Once one file has been given up on, no further waiting is granted, even with time left.
    return givenUpOn_.empty() ? std::min(wanted, left_) : std::chrono::milliseconds(0);
}

void SharedFileWaits::Spent(std::chrono::milliseconds waited, bool gaveUp, const std::string& file) {
    left_ = std::max(left_ - waited, std::chrono::milliseconds(0));
    if (gaveUp && givenUpOn_.empty())
        givenUpOn_ = file;
}

// Remembers the outer budget so that scopes can nest.
ScopedSharedFileWaits::ScopedSharedFileWaits(SharedFileWaits& waits)
    : before_(std::exchange(current, &waits)) {}

ScopedSharedFileWaits::~ScopedSharedFileWaits() {
    current = before_;
}

SharedFileWaits* CurrentSharedFileWaits() {
    return current;
}

} // namespace kursvang::platform
