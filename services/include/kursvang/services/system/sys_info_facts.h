#pragma once
// The facts the system-information window shows for support: the program
// file, its folders, the build, the operating system, the processor, memory,
// the screen and the mounted file systems. Collecting reads /proc and the
// program file; the formatting routines take the raw texts so tests can feed
// made-up ones.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kursvang::services {

struct SysInfoRow {
    std::string label;
    std::string value;
};

// Sizes from /proc/meminfo, in bytes.
struct MemFacts {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    std::uint64_t swapTotal = 0;
    std::uint64_t swapFree = 0;
};

// Reads MemTotal, MemAvailable (MemFree when the kernel has no MemAvailable),
// SwapTotal and SwapFree; none when MemTotal is missing.
std::optional<MemFacts> ParseMemInfo(std::string_view procMeminfo);
// "Total %n MB (%n fri)": megabytes with two decimals and thousands points.
std::string MemoryRowText(std::uint64_t totalBytes, std::uint64_t freeBytes);

// The first "model name" of /proc/cpuinfo, else "Ukendt".
std::string CpuModelName(std::string_view procCpuinfo);

// "<name>  <size with thousands points> bytes,  <date and time>".
std::string ProgramFileText(const std::string& fileName, std::uint64_t size, const std::string& dateTime);

struct SysInfoFacts {
    std::string programPath;                  // full path of the program file
    std::optional<std::uint64_t> programSize; // none when the file cannot be found
    std::string programDateTime;              // "dd-mm-yyyy hh:mm:ss"
    std::string compiler;                     // compiler and version
    std::string buildType;                    // build type and flags
    std::string currentFolder;
    std::string windowsFolder;
    std::string systemFolder;
    std::string buildInfo; // GetBuildInfoStr of the running program
    std::string osName;    // the distribution's name
    std::string kernelRelease;
    std::string cpu;
    std::optional<MemFacts> memory;
    int pixelsPerInch = 96;
};

// The fifteen rows of the page "&Program/system".
std::vector<SysInfoRow> ProgramSystemRows(const SysInfoFacts& facts);

// Everything but the screen's resolution, read from the running system.
// `systemFolder` is the program's system folder (the set-up object knows it).
SysInfoFacts CollectSysInfoFacts(const std::string& systemFolder, int pixelsPerInch);

// One mounted file system as the window system's storage list reports it.
struct VolumeFact {
    std::string mountPoint;
    std::string fsType;
    std::string device; // the device or the remote source
    bool ready = true;
    std::optional<std::uint64_t> freeBytes;
};

struct VolumeRow {
    std::string vol, filsystem, friPlads, net, alias;
};

// Kernel-only file systems that hold no user data (proc, sysfs, tmpfs...).
bool IsPseudoFileSystem(std::string_view fsType);
// nfs, nfs4, cifs, smb3, sshfs and fuse.sshfs.
bool IsNetworkFileSystem(std::string_view fsType);
// One row per volume, pseudo file systems left out, in the given order.
std::vector<VolumeRow> VolumeRows(const std::vector<VolumeFact>& volumes);

} // namespace kursvang::services
