/*
 * Answers questions about the host, the program's own version and the folders it works in, asking
 * Linux sources such as uname, /proc and statfs behind functions with Windows names. Version texts
 * take one path: a TMajorMinorReleaseBuild picks up the built-in numbers when the named file is
 * the running executable, and FormatVersion lays them out. The write checks find their answer by
 * creating something on disk for a moment. No state is kept between calls.
 */
#include "kursvang/foundation/system_info.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/version_config.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace kursvang {

namespace fs = std::filesystem;

int GetWinVersionEx() {
    return 10;
}

bool IsWindowsXPOrLater() {
    return true;
}

std::string GetWindowsVersionName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        // The 12 characters cut off below are the key with its equals sign, and a surrounding pair
        // of quotes goes too. Without such a line, the kernel name and release from uname are
        // used.
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string v = line.substr(12);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    struct utsname u {};
    if (::uname(&u) == 0)
        return std::string(u.sysname) + " " + u.release;
    return {};
}

// Both outputs keep the caller's values when uname fails or the release does not begin with two
// numbers, so set them beforehand. A release of 6.8.0-45-generic gives 6 and 8.
void GetWindowsVersion(int& major, int& minor) {
    struct utsname u {};
    if (::uname(&u) != 0)
        return;
    int ma = 0, mi = 0;
    if (std::sscanf(u.release, "%d.%d", &ma, &mi) == 2) {
        major = ma;
        minor = mi;
    }
}

TMajorMinorReleaseBuild::TMajorMinorReleaseBuild(const std::string& fileName) {
    std::error_code ec;
    // An empty name means the running program. Any other name must lead to the same file as
    // /proc/self/exe, so a link to the executable counts as well; a missing file sets ec and is
    // not self.
    bool self =
        fileName.empty() || fs::equivalent(fs::path(fileName), fs::read_symlink("/proc/self/exe", ec), ec);
    if (!self)
        return;
    hasVersionInfo_ = true;
    Major = KURSVANG_VERSION_MAJOR;
    Minor = KURSVANG_VERSION_MINOR;
    Release = KURSVANG_VERSION_RELEASE;
    Build = KURSVANG_VERSION_BUILD;
}

// The position of a placeholder picks its value, in the order Major, Minor, Release, Build; %d and
// %s are treated alike. Only a Minor of 0 is widened, to 00. With 3, 0, 2 and 15, "%d.%s%d build
// %d" gives "3.002 build 15".
std::string TMajorMinorReleaseBuild::FormatVersion(const std::string& format) const {
    std::string minor = Minor == 0 ? std::string("00") : std::to_string(Minor);
    std::string out;
    int arg = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's')) {
            switch (arg++) {
            case 0:
                out += std::to_string(Major);
                break;
            case 1:
                out += minor;
                break;
            case 2:
                out += std::to_string(Release);
                break;
            default:
                out += std::to_string(Build);
                break;
            }
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string TMajorMinorReleaseBuild::ShortVersion() const {
    return FormatVersion("%d.%s");
}

std::string GetVersionNumber() {
    return TMajorMinorReleaseBuild().ShortVersion();
}

std::string GetVersionText() {
    return TMajorMinorReleaseBuild().FormatVersion("%d.%s (build %d.%d)");
}

std::string GetBuildInfoStr(const std::string& fileName) {
    TMajorMinorReleaseBuild v(fileName);
    if (!v.HasVersionInfo())
        return "NA";
    return v.FormatVersion("%d.%s%d build %d");
}

bool IsRemotePath(const std::string& path) {
    struct statfs st {};
    if (::statfs(path.empty() ? "." : path.c_str(), &st) != 0)
        return false;
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x564C:     // NCP
    case 0x65735546: // FUSE (sshfs and friends)
        return true;
    default:
        return false;
    }
}

bool IsRemoteDrive(char) {
    return false;
}

bool DirExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool MakeDir(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec))
        return fs::is_directory(path, ec);
    return fs::create_directory(path, ec);
}

bool RemoveDir(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        return true;
    if (!fs::is_directory(path, ec))
        return false;
    // Deletes the directory only when it is empty, so a folder with contents stays and the result
    // is false.
    return fs::remove(path, ec);
}

bool IsFolderWritable(const std::string& folder) {
    std::string name = AddBackslash(folder) + "$A$B$C$D.TMP";
    // O_EXCL makes the open fail when a file of this name is already there, so the unlink below
    // can only hit the file just created. The answer is then false.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

bool CanWriteDir(const std::string& folder, const std::string& subFolder) {
    if (DirExists(folder)) {
        std::string sub = AddBackslash(folder) + subFolder;
        if (DirExists(sub))
            return IsFolderWritable(sub);
        bool created = MakeDir(sub);
        RemoveDir(sub);
        return created;
    }
    std::string p = folder;
    // Climbs to the nearest existing ancestor: for /data/a/b with only /data present, p becomes
    // /data/a, then /data, which is probed. Cutting at the root's separator leaves nothing, so "/"
    // is put back. A relative path with no existing part ends empty and yields false.
    while (!p.empty() && !DirExists(p)) {
        auto pos = p.find_last_of("/\\");
        if (pos == std::string::npos) {
            p.clear();
        } else {
            p.resize(pos);
            if (p.empty() && folder[0] == '/') {
                p.assign(1, '/');
            }
        }
    }
    return !p.empty() && IsFolderWritable(p);
}

std::string StripBackslash(const std::string& text) {
    return RemoveTrailingBackslash(TrimBoth(text));
}

std::string RemoveTrailingBackslash(const std::string& text) {
    if (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        return text.substr(0, text.size() - 1);
    return text;
}

std::string GetShortPath(const std::string& path) {
    return path;
}

// Matches are appended to list. With subFolders set, only the immediate subfolders are searched,
// neither folder itself nor deeper levels. Directories whose names match are listed like files.
void FindFilesInDir(const std::string& folder, const std::string& mask, bool firstOnly,
                    std::vector<std::string>& list, bool subFolders, bool withPath) {
    if (!list.empty() && firstOnly)
        return;
    std::error_code ec;
    auto search = [&](const std::string& dir, const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (MatchesWildcardCi(e.path().filename().string(), mask))
                names.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting makes the result repeatable and
        // decides which name firstOnly picks.
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            list.push_back(withPath ? prefix + n : n);
            if (firstOnly)
                return true;
        }
        return false;
    };
    if (!subFolders) {
        search(folder, AddBackslash(folder));
        return;
    }
    std::vector<std::string> dirs;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_directory(ec))
            dirs.push_back(e.path().filename().string());
    std::sort(dirs.begin(), dirs.end());
    for (const auto& d : dirs)
        if (search(AddBackslash(folder) + d, AddBackslash(AddBackslash(folder) + d)))
            return;
}

bool IsAllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string CutAtNullChar(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

} // namespace kursvang
