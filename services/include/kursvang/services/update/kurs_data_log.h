#pragma once
// The short history of the price update in the settings section "KursDataLog":
// string values "01" (the newest line) to "10", each a text followed by the
// moment it was added.

#include <string>
#include <vector>

namespace kursvang {

class KursDataLog {
public:
    static constexpr const char* kSection = "KursDataLog";
    static constexpr std::size_t kMaxLines = 10;

    // Reads "10" down to "01"; a value reading "xxx" (the default of a missing
    // one) is skipped, so the list holds the stored lines oldest first.
    void Load();
    // Appends the text with the time stamp of the current clock.
    void Add(const std::string& text);
    // Keeps the ten newest lines and writes them, the newest as "01". With
    // fewer lines the higher names keep what older runs wrote there.
    void Save();

    const std::vector<std::string>& Lines() const { return lines_; }

    // "          (dd.mm.yyyy hh:mm:ss)" of a date-time day number.
    static std::string Stamp(double dateTime);

private:
    std::vector<std::string> lines_;
};

} // namespace kursvang
