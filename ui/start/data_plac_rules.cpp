// The data-folder dialog's rules.

#include "kursvang/ui/start/data_plac_rules.h"

#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"

#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

// Decides which data and archive folders may be used, creates their year folders and stores the
// accepted paths. The two "usable" tests answer yes or no while the user edits. On OK,
// CheckYearFolders looks for unwanted subfolders before CreateYearFolders touches the disk; both
// return a message for the user, or nullopt when all is well. StoreDataPaths comes last and fills
// the record and the settings. A blank archive path is allowed throughout and means that there is
// no archive.
const char* const kPair = "\n\r";

// Accepts both kinds of slash: "D:\Data\2023" gives "2023", and a text without a slash is returned
// whole.
std::string lastFolderName(const std::string& path) {
    const std::string folder = TypedFolder(path);
    const auto pos = folder.find_last_of("/\\");
    return pos == std::string::npos ? folder : folder.substr(pos + 1);
}

bool hasSubfolder(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    // A folder that is missing or can't be opened counts as having no subfolder, so a year folder
    // not yet created passes.
    if (ec)
        return false;
    for (const fs::directory_entry& e : it)
        if (e.is_directory(ec))
            return true;
    return false;
}

// Whether any all-digit folder directly below the path holds a subfolder.
bool numericFolderHasSubfolder(const std::string& path) {
    std::error_code ec;
    fs::directory_iterator it(fs::path(TypedFolder(path)), ec);
    if (ec)
        return false;
    // Looks exactly two levels down: "2022\gammel" under the path is a hit, while "gammel\2022" is
    // not, since "gammel" isn't all digits.
    for (const fs::directory_entry& e : it)
        if (e.is_directory(ec) && IsAllDigits(e.path().filename().string()) &&
            hasSubfolder(e.path().string()))
            return true;
    return false;
}

} // namespace

bool IsTypingUncServer(const std::string& text, int caretPosition) {
    if (text.size() <= 3 || text.compare(0, 2, "\\\\") != 0 || caretPosition <= 2)
        return false;
    const auto slash = text.find('\\', 2);
    // For \\srv\data the next backslash is at index 5, so p is 4. Caret 5, right after "srv",
    // gives 3 < 4 and is inside the server name; caret 6, past the backslash, gives 4 < 4 and is
    // outside.
    const int p = slash == std::string::npos ? 0 : static_cast<int>(slash - 2) + 1;
    return caretPosition - 2 < p;
}

std::string TypedFolder(const std::string& text) {
    return RemoveTrailingBackslash(text);
}

bool DataPathUsable(const std::string& data, const std::string& arkiv, const std::string& year) {
    // The comparison ignores case, so "D:\Data" and "d:\data" count as one folder and are refused
    // as a pair.
    return CanWriteDir(TypedFolder(data), year) &&
           UpperStr(TypedFolder(arkiv)) != UpperStr(TypedFolder(data));
}

bool ArkivPathUsable(const std::string& data, const std::string& arkiv, const std::string& year) {
    // Only an archive path with some text in it has to be writable. The data folder is tested
    // again because this result alone sets the OK button.
    return CanWriteDir(TypedFolder(data), year) &&
           (TrimBoth(arkiv).empty() || CanWriteDir(TypedFolder(arkiv), year)) &&
           UpperStr(TypedFolder(arkiv)) != UpperStr(TypedFolder(data));
}

bool EndsInNumericFolder(const std::string& path) {
    // The second test keeps an empty name from counting as a number, whatever IsAllDigits answers
    // for an empty text.
    return IsAllDigits(lastFolderName(path)) && !lastFolderName(path).empty();
}

std::string YearFolder(const std::string& folder, const std::string& year) {
    return AddBackslash(folder) + year;
}

std::optional<std::string> CheckYearFolders(const std::string& product, const std::string& data,
                                            const std::string& arkiv, const std::string& year) {
    const std::string dataYear = YearFolder(data, year);
    const std::string head = product + " " + year + " kundefiler læses i mappen " + dataYear + ".";
    // The chosen year's folder is tested before the other numeric folders. The wider test below
    // would find it too, but its message speaks of other years.
    if (hasSubfolder(dataYear))
        return head + kPair + kPair +
               "Denne mappe må kun indeholde filer. Mappen indeholder i øjeblikket også undermapper." +
               kPair + "Kontrollér derfor indholdet af din datasti.";
    if (numericFolderHasSubfolder(data))
        return head + kPair + "Andre årganges kundefiler læses i tilsvarende årstalsmappper under " + data +
               "." + kPair + kPair +
               "Disse mapper må kun indeholde filer. Mappen indeholder i øjeblikket også undermapper." +
               kPair + "Kontrollér derfor indholdet af din datasti.";
    if (!TrimBoth(arkiv).empty() && numericFolderHasSubfolder(arkiv))
        return std::string("Mapperne under arkivstien må kun indeholde filer.") + kPair +
               "Mindst en af mapperne indeholder i øjeblikket også undermapper." + kPair +
               "Kontrollér derfor indholdet af din arkivsti.";
    return std::nullopt;
}

std::optional<std::string> CreateYearFolders(const std::string& data, const std::string& arkiv,
                                             const std::string& year) {
    std::vector<std::string> folders{YearFolder(data, year)};
    if (!TrimBoth(arkiv).empty())
        folders.push_back(YearFolder(arkiv, year));
    for (const std::string& folder : folders) {
        std::error_code ec;
        fs::create_directories(fs::path(folder), ec);
        // create_directories also returns false for a folder that already exists, so success is
        // judged by whether the folder is there afterwards. The first failure ends the loop, and
        // folders made before it stay.
        if (!fs::is_directory(fs::path(folder), ec))
            return "Mappen " + folder + " kunne ikke oprettes.";
    }
    return std::nullopt;
}

void StoreDataPaths(TGlobalRec& rec, const std::string& data, const std::string& arkiv,
                    const std::string& year) {
    rec.DataSti = StripBackslash(data);
    rec.ArkivSti = StripBackslash(arkiv);
    rec.DataAarSti = rec.DataSti + "/" + year;
    // Without this case an empty archive path with the year 2023 would become "/2023", a folder at
    // the root.
    rec.ArkivAarSti = rec.ArkivSti.empty() ? std::string() : rec.ArkivSti + "/" + year;
    bool warned = false, ok = true;
    // The settings get the base folders without the year; the year paths are kept only in the
    // record.
    WriteStrSetting(true, 0, "", 0, "DataPlaceringer", "DataSti", true, "", "", "", rec.DataSti, warned, ok);
    WriteStrSetting(true, 0, "", 0, "DataPlaceringer", "ArkivSti", true, "", "", "", rec.ArkivSti, warned,
                    ok);
}

} // namespace kursvang
