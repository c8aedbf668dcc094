/*
 * Sorts command line words into report options and the rest. ReadReportOptions takes the word
 * after a known option as its value and has Number or OnOff turn it into a typed one; both throw
 * with the option's name when the value does not fit.
 */
#include "snapshot_report_options.h"

#include <stdexcept>

namespace {

bool OnOff(const std::string& option, const std::string& value) {
    if (value == "on")
        return true;
    if (value == "off")
        return false;
    throw std::runtime_error(option + " skal være on eller off, ikke " + value);
}

int Number(const std::string& option, const std::string& value, int least, int most) {
    std::size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(value, &used);
    } catch (const std::exception&) {
        // A text that is no number, or one too large for int, ends with zero characters used and
        // fails the length test below.
        used = 0;
    }
    // The whole word must be a number: "12pt" uses 2 of 4 characters and is refused. An empty
    // value would pass that comparison as 0 of 0, hence its own test.
    if (used != value.size() || value.empty() || n < least || n > most)
        throw std::runtime_error(option + " skal være et tal fra " + std::to_string(least) + " til " +
                                 std::to_string(most) + ", ikke " + value);
    return n;
}

} // namespace

kursvang::reports::ReportOptions ReadReportOptions(const std::vector<std::string>& words,
                                                   std::vector<std::string>* rest) {
    kursvang::reports::ReportOptions options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const bool known = word == "--font" || word == "--size" || word == "--decimals" ||
                           word == "--zero-suppression" || word == "--grid";
        if (!known) {
            if (rest)
                rest->push_back(word);
            continue;
        }
        if (i + 1 >= words.size())
            throw std::runtime_error(word + " mangler sin værdi");
        const std::string& value = words[++i];
        // The last branch stands for --grid, so a new option needs a branch before it as well as a
        // place in known.
        if (word == "--font")
            options.font.Name = value;
        else if (word == "--size")
            options.font.Size = Number(word, value, 4, 72);
        else if (word == "--decimals")
            options.decimals = Number(word, value, 0, 5);
        else if (word == "--zero-suppression")
            options.zeroSuppression = OnOff(word, value);
        else
            options.grid = OnOff(word, value);
    }
    return options;
}
