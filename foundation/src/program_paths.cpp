/*
 * Works out where the program keeps its data, archive, help, settings and log files, and does the
 * file work that goes with those places. GetDataPaths fills the global record from the registry
 * and ini files and writes what it found back to the settings. InstallHelpFiles sets the per-user
 * root that UserDataRoot and HelpFilePath read later, so until it has run, help comes from the
 * program folder. WriteLogLine appends to a log and reports what kept a line out.
 * CopyFilesWithProgress copies one file or a set matched by pattern through CopyOneFile, which
 * swaps in a finished copy.
 */
#include "kursvang/foundation/program_paths.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/log_failure.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/atomic_file.h"
#include "kursvang/platform/home_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kursvang {

namespace fs = std::filesystem;

namespace {
// Guards pathSettingKey and userDataRoot. The mutex is not recursive, so code that holds it must
// not call PathSettingKey, SetPathSettingKey or UserDataRoot. Being a local static, it is built on
// first use and also works during static initialisation elsewhere.
std::mutex& pathMutex() {
    static std::mutex m;
    return m;
}
std::string& pathSettingKey() {
    static std::string k = "System";
    return k;
}
std::string& userDataRoot() {
    static std::string r;
    return r;
}
FreeSpaceProvider& freeSpaceProvider() {
    static FreeSpaceProvider p;
    return p;
}

const char* kDataPlaceringer = "DataPlaceringer";

// Stops at one character so that the root "/" survives; "/opt/app//" becomes "/opt/app".
std::string withoutTrailingSlash(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\'))
        s.pop_back();
    return s;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return AddBackslash(folder) + name;
}

// Folder part of a path up to its last separator ("/" or "\").
std::string parentOf(const std::string& path) {
    // "a/b/c.txt" gives "a/b". Without a separator, or with the only one at the start, the result
    // is empty, which the callers take as "no folder to look at".
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

bool dirExists(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

std::string readCommonStr(const std::string& section, const std::string& name) {
    return ReadStrSetting(0, "", 0, section, name, "", "", "", false, "");
}
// A failed write is logged and goes no further, so GetDataPaths carries on with the value it has
// in hand.
void writeCommonStr(const std::string& section, const std::string& name, const std::string& value) {
    bool warned = false, ok = true;
    try {
        WriteStrSetting(true, 0, "", 0, section, name, true, "", "", "", value, warned, ok);
    } catch (const std::exception& e) {
        CurrentUserInterface().Log(e.what());
    }
}

// An installed provider takes precedence over statvfs. Nothing is returned when the file system
// cannot be asked, and CopyOneFile then copies without a space check.
std::optional<std::uint64_t> freeBytes(const std::string& folder) {
    if (freeSpaceProvider())
        return freeSpaceProvider()(folder);
    struct statvfs st {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return std::nullopt;
    // Widened before multiplying, so that large volumes do not overflow where the block count is a
    // narrower type.
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

// The packed stamp a directory search reports: whole seconds, even (FAT resolution).
long long fileTimeStamp(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return 0;
    // Integer division drops the odd second: 1001 becomes 1000, so files stamped 1000 and 1001
    // count as equally old. A missing file gives 0 above and thus ranks older than one with a
    // later stamp.
    return static_cast<long long>(st.st_mtim.tv_sec) / 2 * 2;
}

// Appends to text, so the caller passes it in empty. After a read error it returns false and text
// may hold the first part of the file.
bool readWholeFile(const fs::path& p, std::string& text) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f)
        return false;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Separate from pathMutex; it keeps log lines written by several threads from mixing.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
} // namespace

void SetPathSettingKey(const std::string& key) {
    std::lock_guard lock(pathMutex());
    pathSettingKey() = key;
}

std::string PathSettingKey() {
    std::lock_guard lock(pathMutex());
    return pathSettingKey();
}

// The order matters: DataSti must be settled before the year folder, which is built from it or
// falls back on it. The settings are written as well as read here, so a call can change what the
// next one finds.
void GetDataPaths(const std::string& programYear, const std::string& settingsFolder,
                  const std::string& settingsFileName, TGlobalRec& rec) {
    rec.ProgramSti = withoutTrailingSlash(ProgramFolder());
    const std::string settingsFile = joinPath(settingsFolder, settingsFileName);
    const std::string qwData = WindowsDirSlash() + "QwDATA.INI";
    std::error_code ec;
    const bool haveSettingsFile = fs::exists(settingsFile, ec);
    const bool haveQwData = fs::exists(qwData, ec);

    rec.SystemSti = haveSettingsFile ? IniReadString(settingsFile, "PathSetting", PathSettingKey(), "") : "";
    writeCommonStr(kDataPlaceringer, "SystemSti", rec.SystemSti);

    // Looks in the registry first, then in QwDATA.INI if the registry lacks the value, and last in
    // the settings file if the result is still empty. A value that is present but empty in the
    // registry skips QwDATA.INI but still reaches the settings file.
    auto folderOf = [&](const char* regName, const char* qwKey, const char* defaultKey) {
        const bool inRegistry = RegDBValueExists(0, GetCommonSettingsKey(kDataPlaceringer), regName);
        std::string v = inRegistry ? readCommonStr(kDataPlaceringer, regName) : std::string();
        if (!inRegistry && haveQwData)
            v = IniReadString(qwData, "QwPath", qwKey, "");
        if (v.empty() && haveSettingsFile)
            v = IniReadString(settingsFile, "PathSetting", defaultKey, "");
        // Stored even when empty, which makes the value exist in the registry for later runs.
        writeCommonStr(kDataPlaceringer, regName, v);
        return v;
    };
    rec.DataSti = folderOf("DataSti", "QwSti", "DefaultDataSti");
    rec.ArkivSti = folderOf("ArkivSti", "QwArkivSti", "DefaultArkivSti");

    if (ReadBoolSetting(0, "", 0, "Kundeliste", "BrugKundeliste", "", "", "", false, true)) {
        rec.DataAarSti = joinPath(rec.DataSti, programYear);
    } else {
        // Without the customer list, the folder last used counts, not the program year. If
        // "/kunder/2023" is gone but "/kunder" exists, "/kunder" is used and stored; failing that,
        // DataSti. If none exists the user is warned, and the old value is kept in the record.
        std::string last = readCommonStr("Kundeliste", "DataSti");
        if (!dirExists(last)) {
            std::string parent = parentOf(last);
            if (dirExists(parent)) {
                last = parent;
                writeCommonStr("Kundeliste", "DataSti", last);
            } else if (dirExists(rec.DataSti)) {
                last = rec.DataSti;
                writeCommonStr("Kundeliste", "DataSti", last);
            } else {
                ShowMessage("Programmet kan ikke finde den seneste placering af kundefiler.\n\r"
                            "Sæt den ved at gemme kundefilen umiddelbart.",
                            MsgDlgType::Warning, mbOK);
            }
        }
        rec.DataAarSti = last;
    }
    // joinPath with an empty folder returns the bare year, a path relative to the current
    // directory, so an empty archive folder must stay empty.
    rec.ArkivAarSti = rec.ArkivSti.empty() ? std::string() : joinPath(rec.ArkivSti, programYear);
}

std::string GetLegacyIniName() {
    return WindowsDirSlash() + "VelkarANL" + kProgramYear2 + ".ini";
}

std::string GetProgramYearDigit() {
    return std::string(1, kProgramYear2[1]);
}

std::string PerUserDataRoot() {
    if (GetWinVersionEx() > 5) {
        return platform::HomeFolder() + "/.ostrim";
    }
    return WindowsFolder();
}

bool InstallHelpFiles() {
    const std::string root = PerUserDataRoot();
    {
        // The lock covers only the assignment and is released before the slow file copying.
        std::lock_guard lock(pathMutex());
        userDataRoot() = root;
    }
    fs::path help = fs::path(root) / "help";
    std::error_code ec;
    fs::create_directories(help, ec);
    fs::path program(ProgramFolder());
    for (const auto& entry : fs::directory_iterator(program, ec)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !MatchesWildcardCi(name, kHelpFilePattern))
            continue;
        // A help file not yet installed has stamp 0 and is therefore copied; one at least as new
        // as the program's is left alone.
        if (fileTimeStamp(help / name) >= fileTimeStamp(entry.path()))
            continue;
        // Replaced whole: a program reading the old copy meanwhile never
        // meets half a file. A failed copy leaves the old one.
        std::string text;
        if (readWholeFile(entry.path(), text))
            platform::writeFileAtomically((help / name).string(), text);
    }
    return true;
}

std::string HelpFilePath() {
    const std::string root = UserDataRoot();
    std::error_code ec;
    if (!root.empty()) {
        const fs::path copy = fs::path(root) / "help" / kHelpFileName;
        if (fs::is_regular_file(copy, ec))
            return copy.string();
    }
    // The name is appended directly, so this relies on ProgramFolder ending in a separator;
    // GetDataPaths strips that separator for its own use.
    return ProgramFolder() + kHelpFileName;
}

std::string UserDataRoot() {
    std::lock_guard lock(pathMutex());
    return userDataRoot();
}

// Creates the folder as a side effect and drops any folder given in fileName. The version number
// is part of the path, so each version has its own set of files.
std::string GetUserFilePath(const std::string& fileName) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string appData;
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) {
        appData = xdg;
    } else {
        appData = platform::HomeFolder() + "/.config";
    }
    std::string folder = (appData.empty() ? std::string() : AddBackslash(appData)) + "Ostrim Zendrup/" +
                         ReplaceChar(ApplicationTitle(), ':', ' ') + "/" + GetVersionNumber() + "/";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder + FileNameOnly(fileName);
}

// Takes the path of a file and creates the folders above it: "a/b/c.txt" creates "a/b". A folder
// passed in must end in a separator to be created itself.
void EnsureDirExists(const std::string& path) {
    std::string folder = parentOf(path);
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec))
        fs::create_directories(folder, ec);
}

namespace {

LogFailureHandler& logFailureHandler() {
    static LogFailureHandler h;
    return h;
}

// Appends the line; what kept it out of the log, or nothing. Never throws.
std::optional<LogFailure> appendLogLine(const std::string& file, const std::string& line) {
    const std::string folder = parentOf(file);
    std::error_code ec;
    if (!folder.empty())
        fs::create_directories(folder, ec);
    std::error_code isFolder;
    // Whether the folder is there decides, not whether creating it succeeded. The creation error
    // is reported first, then the error of the check, and ENOTDIR if neither gave one. The final
    // true marks a folder failure, which WriteLogLine words differently.
    if (!folder.empty() && !fs::is_directory(folder, isFolder))
        return LogFailure{file, ec ? ec.value() : (isFolder ? isFolder.value() : ENOTDIR), true};
    std::lock_guard lock(logMutex());
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (!f)
        return LogFailure{file, errno, false};
    const std::string bytes = line + "\r\n";
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved at once because fclose may overwrite errno. A short line usually sits in the buffer
    // until fclose, so a full disk may show only there; hence both results are tested.
    const int writeError = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed)
        return LogFailure{file, written ? errno : writeError, false};
    return std::nullopt;
}

} // namespace

// An empty handler brings back the message box and exception of WriteLogLine.
void SetLogFailureHandler(LogFailureHandler handler) {
    logFailureHandler() = std::move(handler);
}

// A failure goes to the handler if there is one. Otherwise a folder failure shows a message and
// any other throws Exception, so callers without a handler must be ready for that. The log lock is
// already released by then.
void WriteLogLine(const std::string& fileName, const std::string& line) {
    if (!IsLogFileMode())
        return;
    // What reports a failure may write to the log again (a message box that
    // logs its text): that line is lost, rather than the report repeated
    // without end.
    thread_local bool reporting = false;
    if (reporting)
        return;
    const std::string file = fileName.empty() ? GetUserFilePath("LOG.TXT") : fileName;
    const std::optional<LogFailure> failure = appendLogLine(file, line);
    if (!failure)
        return;
    reporting = true;
    // Clears the flag on every way out, including the throw below; otherwise this thread would
    // never log again.
    struct Reported {
        ~Reported() { reporting = false; }
    } reported;
    if (const LogFailureHandler& handler = logFailureHandler()) {
        handler(*failure);
        return;
    }
    if (failure->folder) {
        ShowMessage("New directory add failed with error : " + std::to_string(failure->error),
                    MsgDlgType::Information, mbOK);
        return;
    }
    throw Exception("I/O error " + std::to_string(failure->error) + ": " + file);
}

void SetFreeSpaceProvider(FreeSpaceProvider provider) {
    freeSpaceProvider() = std::move(provider);
}

// Returns 0 for a finished copy or when both names mean the same file, and 1 for failure. diskFull
// is only ever set, never cleared, so the caller initialises it.
int CopyOneFile(const std::string& source, const std::string& target, bool& diskFull, bool /*progress*/) {
    const std::string src = TrimBoth(source), dst = TrimBoth(target);
    if (src == dst)
        return 0;
    std::error_code ec;
    // Another spelling of the same file (symlink, "..", doubled separators):
    // opening the target for writing would empty the source before it is read.
    if (fs::exists(dst, ec) && fs::equivalent(src, dst, ec))
        return 0;
    // The source is opened as every customer file is: waiting up to about ten
    // seconds while another program holds it.
    UntypedFile source_file;
    try {
        if (!Resetfile(source_file, src, 0, 10))
            return 1;
    } catch (const std::exception&) {
        return 1;
    }
    // The target is held as a create-or-empty open would hold it: a target
    // another program has open is waited for (about ten seconds) and never
    // replaced under it; a target it still holds after that makes the copy
    // fail with the error of writing to a file that could not be opened.
    UntypedFile held_target;
    bool held = false;
    try {
        held = fs::exists(dst, ec) && Resetfile(held_target, dst, 11, 10);
    } catch (const std::exception&) {
        return 1; // a target that cannot be opened (a folder, no permission) is a failed copy
    }
    // This case throws instead of returning 1. The existence test is repeated because the target
    // may have vanished during the wait; it is then created as a new file.
    if (!held && FileResult() == FileInUse && fs::exists(dst, ec))
        throw EInOutError("I/O error 103", 103);
    const int in = source_file.Fd();
    const std::string folder =
        fs::path(dst).parent_path().empty() ? "." : fs::path(dst).parent_path().string();
    // The copy is written beside the target and renamed over it once whole; it
    // keeps the target's permissions (a new target gets the usual ones).
    platform::RemoveOrphanWorkFiles(dst);
    int err = 0;
    platform::WorkFile work = platform::WorkFile::Create(dst, "", err);
    if (!work.IsOpen())
        return 1;
    const int out = work.Fd();
    auto fail = [&]() {
        source_file.Close();
        work.Discard();
        return 1;
    };
    const bool remote = IsRemotePath(folder);
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail();
        if (n == 0)
            break;
        if (!remote) {
            auto free = freeBytes(folder);
            // Checked before each block of up to 4096 bytes, so copying stops while a little space
            // remains. Remote folders are not checked.
            if (free && *free <= 8192) {
                diskFull = true;
                // Run before the message box, so the source is closed and the partial copy
                // discarded while the user reads.
                fail();
                CurrentUserInterface().SetBusyCursor(false);
                ShowMessage("Disken er fuld - Kopieringen afbrudt\r\nKopier fra : " + src +
                                "\r\nKopier til : " + dst,
                            MsgDlgType::Error, mbOK);
                return 1;
            }
        }
        ssize_t done = 0;
        // write may take less than asked: after 1000 of 4096 bytes, the next call starts at offset
        // 1000 with 3096 left. A result of 0 counts as failure, since retrying could loop forever.
        while (done < n) {
            ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return fail();
            done += w;
        }
    }
    source_file.Close();
    // A target that did not exist is created only when nobody made it meanwhile.
    if (!work.Replace(dst, !held, err))
        return fail();
    return 0;
}

std::string PatternTargetName(const std::string& foundName, const std::string& targetPattern) {
    std::string name;
    auto dot = foundName.find('.');
    if (dot == std::string::npos) {
        name = targetPattern.substr(0, std::min(foundName.size(), targetPattern.size()));
    } else {
        name = targetPattern.substr(0, std::min(dot, targetPattern.size())) + ".";
        auto pdot = targetPattern.find('.');
        if (pdot != std::string::npos)
            name += targetPattern.substr(pdot + 1, 3);
    }
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == '?' && i < foundName.size())
            name[i] = foundName[i];
    return name;
}

// Returns the number of files copied, or -1 if any failed. Only "?" makes sourceName a pattern; a
// name with just "*" is taken literally. The folders are joined to the names as they stand, so
// they must end in a separator.
int CopyFilesWithProgress(const std::string& sourceFolder, const std::string& targetFolder,
                          const std::string& sourceName, bool progress, const std::string& targetName) {
    bool diskFull = false;
    if (sourceName.find('?') == std::string::npos) {
        int r = CopyOneFile(sourceFolder + sourceName, targetFolder + targetName, diskFull, progress);
        return diskFull || r != 0 ? -1 : 1;
    }
    std::error_code ec;
    // Names are collected before copying starts, so files created in the same folder by the
    // copying are not picked up. No match, or a folder that cannot be opened, gives 0 rather than
    // -1.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(sourceFolder.empty() ? "." : sourceFolder, ec))
        if (entry.is_regular_file(ec) && MatchesWildcardCi(entry.path().filename().string(), sourceName))
            found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    int count = 0;
    bool failed = false;
    for (const auto& name : found) {
        int r = CopyOneFile(sourceFolder + name, targetFolder + PatternTargetName(name, targetName), diskFull,
                            progress);
        // A full disk ends the whole run, while other failures let the remaining files be tried.
        if (diskFull)
            return -1;
        // A failure is final: later successes must not turn it back into a count.
        if (r != 0)
            failed = true;
        else
            ++count;
    }
    return failed ? -1 : count;
}

} // namespace kursvang
