/*
 * Finds the user's home folder as an absolute path: `HOME` first, then the user database, then the
 * working folder, with `/` when even that cannot be read.
 */
#include "kursvang/platform/home_folder.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace kursvang::platform {

namespace {

std::string userDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return {};
    // Copied into the returned string, since `pw_dir` points into the local buffer.
    return found->pw_dir;
}

} // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    std::string folder = home != nullptr ? home : "";
    if (folder.empty())
        folder = userDatabaseHome();
    std::error_code ec;
    if (folder.empty() || folder.front() != '/') {
        const std::filesystem::path working = std::filesystem::current_path(ec);
        // An empty folder joined to `/srv` gives `/srv/`, which the loop below trims; a lone `/`
        // stays.
        folder = ec ? std::string("/") : (working / folder).string();
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace kursvang::platform
