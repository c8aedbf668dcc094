#pragma once
// Where the program's files live: the data and archive folders of the customer
// files, the system and program folders, the per-user data root (help files,
// crash file), the per-user folder of the text log, and the legacy INI name.
// Also the text log and the copying of customer files. Paths are native Linux
// paths joined with "/".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kursvang {

struct TGlobalRec {
    std::string DataSti;
    std::string ArkivSti;
    std::string DataAarSti;
    std::string ArkivAarSti;
    std::string SystemSti;
    std::string ProgramSti; // without trailing separator
};

// Fills all six fields (see the settings "DataPlaceringer" and "Kundeliste" of
// the common scope, "QwDATA.INI" in the Windows folder and the settings file's
// section "PathSetting").
void GetDataPaths(const std::string& programYear, const std::string& settingsFolder,
                  const std::string& settingsFileName, TGlobalRec& rec);
void SetPathSettingKey(const std::string& key);
std::string PathSettingKey();

// The Windows folder + "VelkarANL16.ini".
std::string GetLegacyIniName();
// "6".
std::string GetProgramYearDigit();

// The program's help file, in the program folder.
inline constexpr const char* kHelpFileName = "Kursvang.hjaelp";
inline constexpr const char* kHelpFilePattern = "*.hjaelp";

// Sets the per-user data root ($HOME/.ostrim) and copies every help file of the
// program folder that is missing or older in its "help" folder. Always true.
bool InstallHelpFiles();
std::string UserDataRoot(); // empty until InstallHelpFiles ran
// The per-user data root InstallHelpFiles sets, worked out without setting or
// copying anything.
std::string PerUserDataRoot();
// The help file the program reads: the copy in the per-user "help" folder when
// it is there, else the program folder's.
std::string HelpFilePath();

// $XDG_CONFIG_HOME/Ostrim Zendrup/<title, ":" as blank>/<short version>/<file name part>;
// the folder is created.
std::string GetUserFilePath(const std::string& fileName);
// Creates the folder part of a path with its parents; failures are ignored.
void EnsureDirExists(const std::string& path);

// Appends a line (CR LF) to the log, only in "/logfile" mode; an empty file
// name means "LOG.TXT" in the per-user folder. Lines of several threads never
// interleave. A folder that cannot be created is reported through the
// user-interface seam, which on a worker thread only logs it.
void WriteLogLine(const std::string& fileName, const std::string& line);

// Copies one customer file: 0 on success (also when source and target are the
// same file under any spelling: nothing is touched), 1 on failure. The target
// is written as a work file and renamed (the platform's atomic replacement,
// keeping the target's permissions), so a failed or interrupted copy never
// leaves a partial target. An existing target is held exclusively for the
// copy: while another program has it open the copy waits (about ten
// seconds), and a target still held then raises the I/O error 103, so a
// holder's later writes never go into a file replaced under it. A local target with 8192 bytes or
// less free sets diskFull and shows "Disken er fuld - Kopieringen afbrudt".
int CopyOneFile(const std::string& source, const std::string& target, bool& diskFull, bool progress);
// Copies one file, or every file matching a "?" pattern with the target name
// pattern; the number copied, or -1 as soon as one copy failed (it stays -1).
int CopyFilesWithProgress(const std::string& sourceFolder, const std::string& targetFolder,
                          const std::string& sourceName, bool progress, const std::string& targetName);
// The target name that the pattern copy gives a found file.
std::string PatternTargetName(const std::string& foundName, const std::string& targetPattern);

// Free bytes of the file system holding `folder`; tests replace it.
using FreeSpaceProvider = std::function<std::optional<std::uint64_t>(const std::string& folder)>;
void SetFreeSpaceProvider(FreeSpaceProvider provider); // empty restores statvfs

} // namespace kursvang
