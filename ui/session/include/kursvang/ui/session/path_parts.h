#pragma once
// Small path helpers of the main window and the set-up object. Paths handed
// over by the sibling tax program may use "\" as well as "/".

#include <filesystem>
#include <string>

namespace kursvang::ui_paths {

inline bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

inline bool dirExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

/// The part after the last separator.
inline std::string fileNameOf(const std::string& path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

/// The part before the last separator; empty without one.
inline std::string folderOf(const std::string& path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

/// The path with its extension (from the last "." of the file name on)
/// replaced by `ext`, or `ext` appended when the name has none.
inline std::string replaceExtension(const std::string& name, const std::string& ext) {
    const auto slash = name.find_last_of("/\\");
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + ext;
    return name.substr(0, dot) + ext;
}

/// The folder with a trailing separator ("/" added when it has none).
inline std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder;
    return folder + "/";
}

} // namespace kursvang::ui_paths
