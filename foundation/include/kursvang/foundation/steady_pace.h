#pragma once
// Lets the reports of a long loop through at a steady rate. A loop over
// thousands of items reports each one, and showing every report (a redraw and
// a pass of the event loop each) costs more than the work itself; a user needs
// to see it move a few times a second.

#include <chrono>
#include <functional>
#include <utility>

namespace kursvang {

class SteadyPace {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    /// The time read at each report; the steady clock unless tests give one.
    using Clock = std::function<TimePoint()>;
    static constexpr std::chrono::milliseconds kInterval{100};

    explicit SteadyPace(Clock clock = {}, std::chrono::milliseconds interval = kInterval)
        : clock_(clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now))
        , interval_(interval) {}

    /// True for the first report and then for the first one after each interval.
    bool Due() {
        const TimePoint now = clock_();
        if (started_ && now - last_ < interval_) {
            return false;
        }
        started_ = true;
        last_ = now;
        return true;
    }

private:
    Clock clock_;
    std::chrono::milliseconds interval_;
    TimePoint last_{};
    bool started_ = false;
};

} // namespace kursvang
