#pragma once
// What the about box shows: the caller's description of the program and the
// publisher's texts and support contacts.

#include <functional>
#include <string>
#include <vector>

namespace kursvang::services {

inline constexpr const char* kPublisherName = "Ostrim Zendrup";
inline constexpr const char* kSupportTelefon = "70 20 16 16";
inline constexpr const char* kSupportWeb = "www.ostrim-zendrup.dk";
inline constexpr const char* kSupportEmail = "support@ostrim-zendrup.dk";

struct TAboutInfo {
    std::string ProgramName;
    std::string Version;
    std::string Build;
    std::vector<std::string> ExtraLines;
    int FirstYear = 0;
    int LastYear = 0;
    std::string PictureFile;
    // Run by "&Systeminformation"; the button is hidden without it.
    std::function<void()> OnSystemInfo;
    int Position = 4;
    std::string FontName = "MS Sans Serif";
};

// "Om <program>...".
std::string AboutCaption(const TAboutInfo& info);
// "Version <version>", with " build <build>" when a build is given.
std::string AboutVersionText(const TAboutInfo& info);
// "1999-2016"; the last year alone when the first is 0 or the same.
std::string CopyrightYears(int firstYear, int lastYear);
// "Copyright © <years> <publisher>".
std::string CopyrightNotice(int firstYear, int lastYear);
inline constexpr const char* kAllRightsReserved = "Alle rettigheder forbeholdes.";
// What the e-mail and web labels open.
std::string MailAddress(const std::string& email);
std::string WebAddress(const std::string& web);

} // namespace kursvang::services
