#pragma once
// What the program knows about the system it runs on and about its own
// version and folders. On Linux the Windows version code is always 10 ("any
// later system"); the version name is the distribution's name.

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

// 10: every system the program runs on counts as a later Windows version.
int GetWinVersionEx();
bool IsWindowsXPOrLater();
// The running system's name (the distribution's PRETTY_NAME, else the kernel's).
std::string GetWindowsVersionName();
// Major and minor release of the kernel; unchanged when they cannot be read.
void GetWindowsVersion(int& major, int& minor);

// The four version numbers of a program file. Only the running program carries
// them (set at build time); any other file has none (all 0).
class TMajorMinorReleaseBuild {
public:
    // Empty name: the running program.
    explicit TMajorMinorReleaseBuild(const std::string& fileName = {});
    bool HasVersionInfo() const { return hasVersionInfo_; }
    std::uint16_t Major = 0, Minor = 0, Release = 0, Build = 0;
    // `format` takes major, minor text ("00" for 0), release and build in order.
    std::string FormatVersion(const std::string& format) const;
    std::string ShortVersion() const; // "%d.%s"

private:
    bool hasVersionInfo_ = false;
};

std::string GetVersionNumber(); // "1.20"
std::string GetVersionText();   // "1.20 (build 1.22)"
// "1.201 build 22"; "NA" for a file without version information.
std::string GetBuildInfoStr(const std::string& fileName = {});

// True for a folder on a network file system (NFS, SMB/CIFS, ...).
bool IsRemotePath(const std::string& path);
// Drive letters do not exist here: always false.
bool IsRemoteDrive(char driveLetter);
bool DirExists(const std::string& path);
bool MakeDir(const std::string& path);
bool RemoveDir(const std::string& path);
bool IsFolderWritable(const std::string& folder);
bool CanWriteDir(const std::string& folder, const std::string& subFolder);
// Trimmed, then one trailing "\" or "/" dropped.
std::string StripBackslash(const std::string& text);
std::string RemoveTrailingBackslash(const std::string& text);
// There are no short names: the path itself.
std::string GetShortPath(const std::string& path);
// Mask matching is case-insensitive, as on the file systems the masks come from.
void FindFilesInDir(const std::string& folder, const std::string& mask, bool firstOnly,
                    std::vector<std::string>& list, bool subFolders, bool withPath);
bool IsAllDigits(const std::string& text);
std::string CutAtNullChar(const std::string& text);

} // namespace kursvang
