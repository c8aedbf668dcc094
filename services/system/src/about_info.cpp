/*
 * Builds the texts and link addresses of an about window purely from its arguments.
 */
#include "kursvang/services/system/about_info.h"

namespace kursvang::services {

std::string AboutCaption(const TAboutInfo& info) {
    return "Om " + info.ProgramName + "...";
}

std::string AboutVersionText(const TAboutInfo& info) {
    std::string text = "Version " + info.Version;
    if (!info.Build.empty())
        text += " build " + info.Build;
    return text;
}

// Zero means that a year is not given: (0, 0) gives an empty text, (1999, 0) gives "1999", (0,
// 2016) gives "2016" and (1999, 2016) gives "1999-2016".
std::string CopyrightYears(int firstYear, int lastYear) {
    if (lastYear == 0)
        return firstYear == 0 ? std::string() : std::to_string(firstYear);
    if (firstYear == 0 || firstYear == lastYear)
        return std::to_string(lastYear);
    return std::to_string(firstYear) + "-" + std::to_string(lastYear);
}

std::string CopyrightNotice(int firstYear, int lastYear) {
    const std::string years = CopyrightYears(firstYear, lastYear);
    // The space belongs to the years, so leaving them out does not put two spaces before the
    // publisher.
    return "Copyright © " + (years.empty() ? std::string() : years + " ") + kPublisherName;
}

std::string MailAddress(const std::string& email) {
    // "mailto:" takes the address directly; "mailto://" is no address mail
    // programs accept.
    return "mailto:" + email;
}

std::string WebAddress(const std::string& web) {
    return "http://" + web;
}

} // namespace kursvang::services
