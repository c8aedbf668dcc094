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

/// The folder with a trailing separator ("/" added when it has none).
inline std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder;
    return folder + "/";
}

} // namespace kursvang::ui_paths
