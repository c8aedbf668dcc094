/*
 * Turns a search into a web address and hands it to a callback that opens it. The base address
 * comes from a setting and is checked by NormalisePortalBase before use. Execute first settles the
 * search words, from Soegeord or by asking, and then has SearchAddress join the base, a page and
 * the query.
 */
#include "kursvang/services/system/portal_search.h"

#include "kursvang/foundation/settings.h"

#include <cctype>

namespace kursvang::services {

std::string PerspectiveCaption(TPerspective p) {
    switch (p) {
    case TPerspective::perspectiveAlt:
        return "Søg i alt";
    case TPerspective::perspectiveSkat:
        return "Skat";
    case TPerspective::perspectiveMoms:
        return "Moms og afgifter";
    case TPerspective::perspectiveRegnskab:
        return "Regnskab og Revision";
    case TPerspective::perspectiveJura:
        return "Generel jura";
    }
    return {};
}

// An empty filter makes SearchAddress leave out the searchfilter parameter, which is how a search
// in everything is expressed.
std::string PerspectiveFilter(TPerspective p) {
    switch (p) {
    case TPerspective::perspectiveAlt:
        return {};
    case TPerspective::perspectiveSkat:
        return "perspective01";
    case TPerspective::perspectiveMoms:
        return "perspective02";
    case TPerspective::perspectiveRegnskab:
        return "perspective03";
    case TPerspective::perspectiveJura:
        return "perspective05";
    }
    return {};
}

// Works byte by byte, so a UTF-8 letter of two bytes becomes two escapes: "ø" is C3 B8 and gives
// "%C3%B8". A space gives "%20".
std::string PercentEncode(std::string_view utf8) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8) {
        // isalnum depends on the locale; the second test keeps bytes from 0x80 upwards escaped in
        // every locale.
        if (std::isalnum(c) && c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> NormalisePortalBase(const std::string& setting) {
    std::string base = setting;
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.front())))
        base.erase(base.begin());
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back())))
        base.pop_back();
    if (base.empty())
        return std::nullopt;
    auto scheme = base.find("://");
    if (scheme == std::string::npos) {
        base = "http://" + base;
    } else {
        // Only this copy is put in lower case for the comparison; the returned address keeps its
        // own spelling.
        std::string s = base.substr(0, scheme);
        for (auto& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only a web address may reach the browser: any other scheme could
        // open a local file or start a program.
        if (s != "http" && s != "https")
            return std::nullopt;
    }
    const auto host = base.find("://") + 3;
    if (host >= base.size())
        return std::nullopt;
    // A '?' or '#' in the base would start the query or fragment before the page is appended.
    for (std::size_t i = host; i < base.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(base[i]);
        if (c <= ' ' || c == '?' || c == '#' || c == '"' || c == '<' || c == '>' || c == '\\')
            return std::nullopt;
    }
    while (base.size() > host && base.back() == '/')
        base.pop_back();
    return base;
}

std::optional<std::string> PortalBaseAddress() {
    return NormalisePortalBase(ReadAppStr(0, "Server", "PortalServer", ""));
}

std::string TSearchOstrim::SearchAddress() const {
    // Each part starts with '&' because both page texts already open the query with '?' and an
    // action.
    std::string query;
    if (!ValgtSoegeord.empty())
        query += "&searchvalue=" + PercentEncode(ValgtSoegeord);
    if (const std::string filter = PerspectiveFilter(Perspective); !filter.empty())
        query += "&searchfilter=" + filter;
    query += std::string("&extSource=") + (EkskluderEksterne ? "False" : "True");
    if (ProgramId != 0)
        query += "&programId=" + std::to_string(ProgramId);
    if (Aargang != 0)
        query += "&aargang=" + std::to_string(Aargang);
    if (Version.find_first_not_of(' ') != std::string::npos)
        query += "&ver=" + PercentEncode(Version);
    query += "&mami=" + std::to_string(OsMajor) + "." + std::to_string(OsMinor);
    const char* page =
        ResultsPage ? "/Soegeresultat.aspx?searchaction=search" : "/contentredirect.aspx?action=search";
    return BaseAddress + page + query;
}

bool TSearchOstrim::Execute() {
    if (BaseAddress.empty())
        return false;
    if (Soegeord != kSoegeordPlaceholder) {
        ValgtSoegeord = Soegeord;
    } else {
        if (!AskSearch || !AskSearch(*this))
            return false;
    }
    // A placeholder that comes back from the question counts as no search word, so searchvalue is
    // left out of the address.
    if (ValgtSoegeord == kSoegeordPlaceholder)
        ValgtSoegeord.clear();
    if (OpenAddress)
        OpenAddress(SearchAddress());
    return true;
}

} // namespace kursvang::services
