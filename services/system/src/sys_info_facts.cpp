/*
 * Gathers facts about the running program, the machine and its volumes and turns them into display
 * rows. CollectSysInfoFacts does the reading, from /proc, stat, uname and the foundation
 * functions, and fills one SysInfoFacts. ProgramSystemRows and VolumeRows only format what they
 * are given, and the /proc parsers take plain text, so these can run on made-up input. A fact that
 * could not be read does not stop the collection; its row shows a substitute such as "Ukendt", "?"
 * or an empty text.
 */
#include "kursvang/services/system/sys_info_facts.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/system_info.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/utsname.h>

#ifndef KURSVANG_BUILD_TYPE
// The empty default lets the file compile when the build defines no type; BuildType then shows
// "(ingen byggetype)".
#define KURSVANG_BUILD_TYPE ""
#endif
#ifndef KURSVANG_BUILD_FLAGS
#define KURSVANG_BUILD_FLAGS ""
#endif

namespace kursvang::services {
namespace fs = std::filesystem;

namespace {

// The result is a view into the caller's text and is valid only as long as that text. A carriage
// return is removed at the end only, which copes with lines ending in CR LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Calls f(key, value) for each "key: value" line.
template <typename F>
void ForEachField(std::string_view text, F&& f) {
    while (!text.empty()) {
        // A last line without a newline is handled too: npos makes substr take the rest, and the
        // text is then emptied to end the loop.
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // The split is at the first colon, so a value may contain colons itself. Lines without one
        // are skipped.
        auto colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        f(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

// Reads the leading digits and ignores the unit after them: "2048 kB" gives 2048 * 1024 = 2097152
// bytes. A value that does not start with a digit gives nothing, which keeps it apart from a real
// zero.
std::optional<std::uint64_t> KiloBytes(std::string_view value) {
    std::uint64_t n = 0;
    bool any = false;
    for (char c : value) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
        any = true;
    }
    if (!any)
        return std::nullopt;
    return n * 1024;
}

std::string ReadText(const char* file) {
    // Files in /proc report a size of zero, so the stream is copied to its end instead of reading
    // by size. A file that can't be opened gives an empty text, which the parsers accept.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Megabytes(std::uint64_t bytes) {
    return FormatReal(0, 2, true, static_cast<double>(bytes) / 1048576.0);
}

std::string Compiler() {
#if defined(__clang__)
    return "Clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "Ukendt";
#endif
}

std::string BuildType() {
    std::string type = KURSVANG_BUILD_TYPE;
    std::string flags = KURSVANG_BUILD_FLAGS;
    if (type.empty())
        type = "(ingen byggetype)";
    return flags.empty() ? type : type + " " + flags;
}

} // namespace

std::optional<MemFacts> ParseMemInfo(std::string_view procMeminfo) {
    std::optional<std::uint64_t> total, available, free, swapTotal, swapFree;
    ForEachField(procMeminfo, [&](std::string_view key, std::string_view value) {
        if (key == "MemTotal")
            total = KiloBytes(value);
        else if (key == "MemAvailable")
            available = KiloBytes(value);
        else if (key == "MemFree")
            free = KiloBytes(value);
        else if (key == "SwapTotal")
            swapTotal = KiloBytes(value);
        else if (key == "SwapFree")
            swapFree = KiloBytes(value);
    });
    // The total is the one required figure; without it the memory rows stay empty.
    if (!total)
        return std::nullopt;
    MemFacts m;
    m.total = *total;
    // MemAvailable also counts memory the kernel can reclaim, so it is preferred; MemFree stands
    // in where the kernel does not report it.
    m.available = available ? *available : free.value_or(0);
    m.swapTotal = swapTotal.value_or(0);
    m.swapFree = swapFree.value_or(0);
    return m;
}

std::string MemoryRowText(std::uint64_t totalBytes, std::uint64_t freeBytes) {
    return "Total " + Megabytes(totalBytes) + " MB (" + Megabytes(freeBytes) + " fri)";
}

std::string CpuModelName(std::string_view procCpuinfo) {
    std::string model;
    ForEachField(procCpuinfo, [&](std::string_view key, std::string_view value) {
        // /proc/cpuinfo repeats the name for each logical processor, so the first one that is not
        // empty is kept.
        if (model.empty() && key == "model name" && !value.empty())
            model = std::string(value);
    });
    return model.empty() ? std::string("Ukendt") : model;
}

std::string ProgramFileText(const std::string& fileName, std::uint64_t size, const std::string& dateTime) {
    return fileName + "  " + FormatReal(0, 0, true, static_cast<double>(size)) + " bytes,  " + dateTime;
}

std::vector<SysInfoRow> ProgramSystemRows(const SysInfoFacts& f) {
    std::vector<SysInfoRow> rows;
    rows.reserve(15);
    std::string program = "?";
    // The size is filled in together with the date, and only when stat succeeded, so it decides
    // for the whole text. Otherwise the row shows "?".
    if (f.programSize)
        program =
            ProgramFileText(fs::path(f.programPath).filename().string(), *f.programSize, f.programDateTime);
    rows.push_back({"Program", program});
    // Linux paths are case-sensitive: the path is shown as it is.
    rows.push_back({"Programsti", f.programPath});
    rows.push_back({"LIB Build", "1.00"});
    rows.push_back({"Compiler direktiver", f.compiler});
    // The empty label makes this row read as a second line of the compiler row above.
    rows.push_back({"", f.buildType});
    rows.push_back({"Nuværende bibliotek", f.currentFolder});
    rows.push_back({"Windows bibliotek", f.windowsFolder});
    rows.push_back({"System bibliotek", f.systemFolder});
    rows.push_back({"Version/build", f.buildInfo});
    rows.push_back({"", ""});
    std::string os;
    if (!f.osName.empty())
        os = f.kernelRelease.empty() ? f.osName : f.osName + " (kerne " + f.kernelRelease + ")";
    rows.push_back({"Styresystem", os});
    rows.push_back({"CPU", f.cpu.empty() ? std::string("Ukendt") : f.cpu});
    rows.push_back(
        {"Fysisk hukommelse", f.memory ? MemoryRowText(f.memory->total, f.memory->available) : ""});
    // The figures under this label are those of the swap space, not of a process's address space.
    rows.push_back(
        {"Virtuel hukommelse", f.memory ? MemoryRowText(f.memory->swapTotal, f.memory->swapFree) : ""});
    rows.push_back({"\"Pixels pr tomme\"", std::to_string(f.pixelsPerInch)});
    return rows;
}

SysInfoFacts CollectSysInfoFacts(const std::string& systemFolder, int pixelsPerInch) {
    SysInfoFacts f;
    std::error_code ec;
    // The link points to the running program's own file. The error_code form gives an empty path
    // on failure where the other overload would throw, and the test below then skips stat.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    f.programPath = exe.string();
    struct stat st {};
    if (!f.programPath.empty() && ::stat(f.programPath.c_str(), &st) == 0) {
        f.programSize = static_cast<std::uint64_t>(st.st_size);
        std::tm tm{};
        time_t t = st.st_mtime;
        localtime_r(&t, &tm);
        // The formatted time takes 19 characters and a terminator, as in "31-12-2016 23:59:59", so
        // it fits. The time is local, not UTC.
        std::array<char, 32> buf{};
        std::strftime(buf.data(), buf.size(), "%d-%m-%Y %H:%M:%S", &tm);
        f.programDateTime = buf.data();
    }
    f.compiler = Compiler();
    f.buildType = BuildType();
    f.currentFolder = fs::current_path(ec).string();
    f.windowsFolder = WindowsFolder();
    f.systemFolder = systemFolder;
    f.buildInfo = GetBuildInfoStr();
    f.osName = GetWindowsVersionName();
    struct utsname u {};
    // If uname fails the release stays empty and the system row shows the name without the kernel
    // part.
    if (::uname(&u) == 0)
        f.kernelRelease = u.release;
    f.cpu = CpuModelName(ReadText("/proc/cpuinfo"));
    f.memory = ParseMemInfo(ReadText("/proc/meminfo"));
    f.pixelsPerInch = pixelsPerInch;
    return f;
}

// The comparison is exact and case-sensitive. An empty type is not in the list, so such a volume
// is still shown, with "Ukendt" as its file system.
bool IsPseudoFileSystem(std::string_view t) {
    static constexpr std::array<std::string_view, 24> pseudo = {
        "proc",        "sysfs",  "devtmpfs", "devpts",   "tmpfs",      "ramfs",   "cgroup",    "cgroup2",
        "securityfs",  "pstore", "debugfs",  "tracefs",  "configfs",   "fusectl", "mqueue",    "hugetlbfs",
        "binfmt_misc", "autofs", "bpf",      "efivarfs", "rpc_pipefs", "nsfs",    "selinuxfs", "none"};
    for (auto p : pseudo)
        if (t == p)
            return true;
    return false;
}

bool IsNetworkFileSystem(std::string_view t) {
    return t == "nfs" || t == "nfs4" || t == "cifs" || t == "smb3" || t == "sshfs" || t == "fuse.sshfs";
}

std::vector<VolumeRow> VolumeRows(const std::vector<VolumeFact>& volumes) {
    std::vector<VolumeRow> rows;
    for (const auto& v : volumes) {
        if (IsPseudoFileSystem(v.fsType))
            continue;
        VolumeRow r;
        r.vol = v.mountPoint;
        r.filsystem = v.fsType.empty() ? std::string("Ukendt") : v.fsType;
        // The free space is shown only for a ready volume. The integer division rounds down:
        // 1572864 bytes show as "1 MB".
        if (v.ready && v.freeBytes)
            r.friPlads = std::to_string(*v.freeBytes / 1048576) + " MB";
        else
            r.friPlads = "Ukendt";
        const bool net = IsNetworkFileSystem(v.fsType);
        r.net = net ? "Ja" : "Nej";
        r.alias = v.device;
        // Only a network volume gets "Ukendt" for a missing device; a local one keeps an empty
        // alias.
        if (net && r.alias.empty())
            r.alias = "Ukendt";
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace kursvang::services
