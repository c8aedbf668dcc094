#pragma once
// The search in the maker's professional web portal: the subject areas, the
// search address and the run of one search, with the dialog and the browser
// behind seams so tests drive it without windows.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kursvang::services {

enum class TPerspective {
    perspectiveAlt,
    perspectiveSkat,
    perspectiveMoms,
    perspectiveRegnskab,
    perspectiveJura
};
inline constexpr int kPerspectiveCount = 5;

// "Søg i alt", "Skat", "Moms og afgifter", "Regnskab og Revision", "Generel jura".
std::string PerspectiveCaption(TPerspective p);
// The search filter: nothing, "perspective01" .. "perspective03", "perspective05".
std::string PerspectiveFilter(TPerspective p);

inline constexpr const char* kSoegeordPlaceholder = "Indtast søgeord";

// Percent-encodes UTF-8 text for a query value: every byte but the unreserved
// characters (letters, digits, "-", ".", "_", "~") becomes %XX.
std::string PercentEncode(std::string_view utf8);

// The portal's base address from the setting "PortalServer" of section
// "Server" ("http://host[:port]", no trailing "/"). None when the setting is
// empty or names anything but an http or https address: the search is then
// not offered.
std::optional<std::string> PortalBaseAddress();
std::optional<std::string> NormalisePortalBase(const std::string& setting);

class TSearchOstrim {
public:
    int Position = 4;
    TPerspective Perspective = TPerspective::perspectiveAlt;
    std::string Soegeord = kSoegeordPlaceholder;
    std::string ValgtSoegeord;
    bool EkskluderEksterne = false;
    int HelpContext = 0;
    int ProgramId = 0;
    int Aargang = 0;
    std::string Version;
    // With "/test": the results page instead of the redirect.
    bool ResultsPage = false;
    // The portal's base address (see PortalBaseAddress).
    std::string BaseAddress;
    // The kernel's major and minor release, sent as "&mami=".
    int OsMajor = 0;
    int OsMinor = 0;

    // The dialog: fills Perspective, ValgtSoegeord and EkskluderEksterne from
    // the user's choice; false when cancelled.
    std::function<bool(TSearchOstrim&)> AskSearch;
    // Opens an address in the browser.
    std::function<void(const std::string& address)> OpenAddress;

    // True when a search was started.
    bool Execute();
    // The address for the current choice (ValgtSoegeord, Perspective...).
    std::string SearchAddress() const;
};

} // namespace kursvang::services
