/*
 * Collects error lines in one process-wide list, with a single mutex guarding adding, copying and
 * clearing.
 */
#include "kursvang/ui/session/err_logger.h"

#include <mutex>

namespace kursvang {

namespace {

std::mutex& errMutex() {
    // Built on first use, so logging works even during static initialisation.
    static std::mutex m;
    return m;
}

} // namespace

TErrLogger& TErrLogger::Instance() {
    static TErrLogger instance;
    return instance;
}

void TErrLogger::Add(const std::string& line) {
    std::lock_guard<std::mutex> lock(errMutex());
    Instance().lines_.push_back(line);
}

std::vector<std::string> TErrLogger::Lines() const {
    std::lock_guard<std::mutex> lock(errMutex());
    // Copied under the lock.
    return lines_;
}

void TErrLogger::Clear() {
    std::lock_guard<std::mutex> lock(errMutex());
    lines_.clear();
}

} // namespace kursvang
