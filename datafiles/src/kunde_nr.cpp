/*
 * Decides which customer numbers can name a file, builds file names from them and finds the files
 * again on disk. A number is checked before it becomes part of a search mask, so the search relies
 * on the check. Lookup of a single path ignores letter case and answers the spelling found on
 * disk.
 */
#include "kursvang/datafiles/kunde_nr.h"

#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"

#include <algorithm>
#include <filesystem>

namespace kursvang {

// Bytes from 0x80 up pass, so letters outside ASCII are allowed; the cast keeps them from turning
// negative and counting as control characters. One dot passes, two in a row do not.
bool IsValidKundeNr(std::string_view kundeNr) {
    if (kundeNr.empty() || kundeNr.find("..") != std::string_view::npos) {
        return false;
    }
    return std::none_of(kundeNr.begin(), kundeNr.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos;
    });
}

std::string KundeNrRefusedText(std::string_view kundeNr) {
    std::string shown;
    for (char ch : kundeNr) {
        shown += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
    }
    return "Kundenummeret \"" + shown +
           "\" er ugyldigt. Et kundenummer må ikke indeholde \\ / : * ? \" < > |, \"..\" eller styretegn.";
}

// Number "ab12", year digit "9" and running number 2 give "AB12.9D2".
std::string KundeFilNavn(std::string_view kundeNr, std::string_view aarCiffer, int loebeNr) {
    return UpperStr(kundeNr) + "." + std::string(aarCiffer) + "D" + std::to_string(loebeNr);
}

std::vector<std::string> FindKundeFiler(const std::string& folder, std::string_view kundeNr,
                                        std::string_view suffixMask, bool subFolders) {
    std::vector<std::string> found;
    if (!IsValidKundeNr(kundeNr) || folder.empty()) {
        return found;
    }
    // A valid number holds neither "*" nor "?", the only wildcards of the
    // matcher, so it matches itself literally ("[" included).
    FindFilesInDir(folder, std::string(kundeNr) + std::string(suffixMask), false, found, subFolders, true);
    // Whatever the mask matched, only regular files stay; a folder with such a name, or a file
    // that has gone meanwhile, drops out.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const std::string& p) {
                                   std::error_code ec;
                                   return !std::filesystem::is_regular_file(p, ec);
                               }),
                found.end());
    return found;
}

// Answers the path unchanged when it exists or when no name in the folder matches, so the result
// also serves as the target of a new file.
std::string ResolveKundeFil(const std::string& path) {
    std::error_code ec;
    if (path.empty() || std::filesystem::exists(path, ec)) {
        return path;
    }
    const std::filesystem::path p(path);
    const std::string wanted = p.filename().string();
    const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (SameTextCi(name, wanted)) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        return path;
    }
    // Directory order is not fixed; sorting makes the choice stable when several names differ only
    // in case.
    std::sort(names.begin(), names.end());
    return p.has_parent_path() ? (p.parent_path() / names.front()).string() : names.front();
}

bool KundeFilFindes(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(ResolveKundeFil(path), ec);
}

int FolderYear(std::string_view folderName) {
    // The limit of four digits also keeps stoi within the range of int. "1979" and "2101" both
    // give 0.
    if (!IsAllDigits(std::string(folderName)) || folderName.size() > 4) {
        return 0;
    }
    const int year = std::stoi(std::string(folderName));
    return year >= 1980 && year <= 2100 ? year : 0;
}

} // namespace kursvang
