#include "kursvang/platform/shared_file_waits.h"

#include <algorithm>
#include <atomic>

namespace kursvang::platform {

namespace {
std::atomic<SharedFileWaits*> current{nullptr};
} // namespace

SharedFileWaits::SharedFileWaits(std::chrono::milliseconds total)
    : left_(std::max(total, std::chrono::milliseconds(0))) {}

std::chrono::milliseconds SharedFileWaits::Next(std::chrono::milliseconds wanted) const {
    std::lock_guard lock(mutex_);
    return givenUpOn_.empty() ? std::min(wanted, left_) : std::chrono::milliseconds(0);
}

void SharedFileWaits::Spent(std::chrono::milliseconds waited, bool gaveUp, const std::string& file) {
    std::lock_guard lock(mutex_);
    left_ = std::max(left_ - waited, std::chrono::milliseconds(0));
    if (gaveUp && givenUpOn_.empty())
        givenUpOn_ = file;
}

std::string SharedFileWaits::GivenUpOn() const {
    std::lock_guard lock(mutex_);
    return givenUpOn_;
}

ScopedSharedFileWaits::ScopedSharedFileWaits(SharedFileWaits& waits)
    : before_(current.exchange(&waits)) {}

ScopedSharedFileWaits::~ScopedSharedFileWaits() {
    current.store(before_);
}

SharedFileWaits* CurrentSharedFileWaits() {
    return current.load();
}

} // namespace kursvang::platform
