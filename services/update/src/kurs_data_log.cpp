/*
 * Keeps a bounded history of message lines in the program settings: Load fills the list oldest
 * first, Add appends a time-stamped line in memory, and Save trims the list and writes it back, so
 * a line added without a later Save is lost.
 */
#include "kursvang/services/update/kurs_data_log.h"

#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"

#include <cstdio>

namespace kursvang {

namespace {

std::string valueName(std::size_t n) {
    char name[24];
    std::snprintf(name, sizeof name, "%.2zu", n);
    return name;
}

} // namespace

void KursDataLog::Load() {
    lines_.clear();
    // Counts down because the highest number holds the oldest line; Save numbers them the same
    // way.
    for (std::size_t n = kMaxLines; n >= 1; --n) {
        std::string line = ReadAppStr(0, kSection, valueName(n), "xxx");
        // The default marks an absent number, so gaps in the stored numbering are closed up.
        if (line != "xxx") {
            lines_.push_back(std::move(line));
        }
    }
}

std::string KursDataLog::Stamp(double dateTime) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    DecodeDate(dateTime, year, month, day);
    DecodeTime(dateTime, hour, minute, second);
    char text[64];
    std::snprintf(text, sizeof text, "          (%.2d.%.2d.%.2d %.2d:%.2d:%.2d)", day, month, year, hour,
                  minute, second);
    return text;
}

void KursDataLog::Add(const std::string& text) {
    lines_.push_back(text + Stamp(NowDateTime()));
}

void KursDataLog::Save() {
    if (lines_.size() > kMaxLines) {
        lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(kMaxLines));
    }
    const std::string key = GetRegDBPath(kSection);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // The newest line gets 01: with three lines, lines_[0] goes to 03 and lines_[2] to 01.
        WriteStrToRegDB(0, key, valueName(lines_.size() - i), lines_[i]);
    }
}

} // namespace kursvang
